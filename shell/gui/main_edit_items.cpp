// The main window's Edit items that go through the clipboard, and the
// selection fill and clear with their keys (Insert, Delete).
#include "commands/clipboard_exchange.h"
#include "commands/copy_paste.h"
#include "commands/edit_change.h"
#include "commands/selection_fill.h"
#include "commands/vector_clipboard.h"
#include "document/manga_engine.h"
#include "layerpanels/gui/object_win.h"
#include "layerpanels/object_actions.h"
#include "layerpanels/object_window_host.h"
#include "platform/gui/menus.h"
#include "platform/key_state.h"
#include "platform/system_hooks.h"
#include "platform/tick_clock.h"
#include "script/gui/script_manage_win.h"
#include "shell/clipboard_probe.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "shell/gui/menu_helpers.h"
#include "shell/gui/paint_panel_hosts.h"
#include "shell/gui/progress_win.h"
#include "shell/timer_rules.h"
#include "shell/ui_text.h"
#include "toolpanels/gui/brush_win.h"

namespace vorn {

namespace {

// The fill and clear keys pass by the Edit menu and its enabling: they wait
// while selected pixels are lifted for a transform and while a gesture is
// under way (a drag of lifted pixels among them), whose own step would be
// recorded after theirs and over the lifted pixels' hole; and while a save
// or a print, pumping the events, reads the document.
bool EditKeysWait(const TMDIChild& child)
{
    return child.View.transforming || child.Event.buttonDown || IsProgressWindowVisible();
}

}  // namespace

void TMainForm::BuildEditClipboardItems()
{
    AddItem(EditItem, "-");
    EditCutItem = AddItem(EditItem, "切り取り(&X)", Handler(this, &TMainForm::EditCutItemClick), scCtrl | 'X');
    EditCopyItem = AddItem(EditItem, "コピー(&C)", Handler(this, &TMainForm::EditCopyItemClick), scCtrl | 'C');
    EditCopyCombinedItem = AddItem(EditItem, "コピー / 統合状態(&B)", Handler(this, &TMainForm::EditCopyCombinedItemClick),
                                   scCtrl | scShift | 'C');
    EditPasteItem = AddItem(EditItem, "貼り付け(&V)...", Handler(this, &TMainForm::EditPasteItemClick), scCtrl | 'V');
    AddItem(EditItem, "-");
    EditFillItem = AddItem(EditItem, "塗りつぶし(&F)", [this](TObject*) {
        FillShortcut();
        RefreshAfterCommand();
    });
    EditFillTextureItem = AddItem(EditItem, "テクスチャ塗りつぶし(&T)...", [this](TObject*) {
        FillTextureShortcut();
        RefreshAfterCommand();
    });
    EditClearItem = AddItem(EditItem, "クリア(&D)", [this](TObject*) {
        ClearShortcut();
        RefreshAfterCommand();
    });
}

void TMainForm::EnableEditClipboardItems()
{
    TEditSources sources;
    sources.image = ClipboardHasDib();
    sources.xml = ClipboardHasXml();
    sources.textureChosen = ChosenTexturePage() != nullptr;
    sources.objects = CanPasteVector();
    const TEditMenuState m = EditMenuState(MenuDocumentState(), sources);
    EditCutItem->Enabled = m.cut;
    EditCopyItem->Enabled = m.copy;
    EditCopyCombinedItem->Enabled = m.copyCombined;
    EditPasteItem->Enabled = m.paste;
    EditFillItem->Enabled = m.fill;
    EditFillTextureItem->Enabled = m.fillTexture;
    EditClearItem->Enabled = m.clear;
}

// On a vector layer cut, copy and paste act on the selected objects through
// the object window's clipboard block.

void TMainForm::EditCutItemClick(TObject*)
{
    TMDIChild* child = ActiveChild();
    if (!child || !child->Engine || IsScriptManagerActive()) return;
    const CMangaLayer* layer = child->Engine->GetActiveLayer();
    if (layer && layer->prop.locked) {
        // A locked layer is only reported: no command, no tail.
        ShowMessageBox(this, GetUIText(kTextLayerLocked), kMbIconWarning, kMbOk);
        return;
    }
    IObjectWindowHost* objects = GetObjectWindowHost();
    if (layer && layer->kind != kLayerVector)
        UpdateWindows(RefreshForChange(EditCut(child->Event)));
    else if (layer && objects)
        CutVectors(*objects);
    RefreshAfterCommand();
}

void TMainForm::EditCopyItemClick(TObject*)
{
    TMDIChild* child = ActiveChild();
    if (!child || !child->Engine || IsScriptManagerActive()) return;
    const CMangaLayer* layer = child->Engine->GetActiveLayer();
    IObjectWindowHost* objects = GetObjectWindowHost();
    if (layer && layer->kind != kLayerVector) {
        // The image replaces any copied or cut objects, and their marks.
        ClearClipboard();
        if (objects) MarkCutObjects(*objects);
        EditCopy(child->Event);
    } else if (layer && objects) {
        CopyVectors(*objects);
    }
    RefreshAfterCommand();
}

void TMainForm::EditCopyCombinedItemClick(TObject*)
{
    TMDIChild* child = ActiveChild();
    if (!child || !child->Engine || IsScriptManagerActive()) return;
    ClearClipboard();
    if (IObjectWindowHost* objects = GetObjectWindowHost()) MarkCutObjects(*objects);
    EditCopyCombined(child->Event);
    RefreshAfterCommand();
}

void TMainForm::EditPasteItemClick(TObject*)
{
    TMDIChild* child = ActiveChild();
    if (!child || !child->Engine || IsScriptManagerActive()) return;
    const CMangaLayer* layer = child->Engine->GetActiveLayer();
    // An image pastes as pixels even onto a vector layer.
    IObjectWindowHost* objects = GetObjectWindowHost();
    if (ClipboardHasDib() || (layer && layer->kind != kLayerVector))
        UpdateWindows(RefreshForChange(EditPaste(child->Event)));
    else if (layer && objects)
        PasteVectors(*objects);
    RefreshAfterCommand();
}

void TMainForm::RunEditShortcut(const std::function<void(TMDIChild&)>& action)
{
    TMDIChild* child = ActiveChild();
    if (!child || !child->Engine || EditKeysWait(*child) ||
        !GuardPassed(GetTickMs(), LastShortcutTick, kShortcutGuardMs))
        return;
    action(*child);
    // The guard runs from the end of the action: the release of a tap waits
    // in the queue behind a clear that outlasts the guard, and the next poll
    // would see the key still down and act again.
    LastShortcutTick = GetTickMs();
}

void TMainForm::FillShortcut()
{
    if (!MangaControl) return;
    RunEditShortcut([this](TMDIChild& child) {
        CWait wait;
        UpdateWindows(RefreshForChange(EditFillSelected(child.Event, MangaControl->GetForeColor())));
    });
}

void TMainForm::FillTextureShortcut()
{
    if (!FormBrush) return;
    RunEditShortcut([](TMDIChild&) { FormBrush->PasteSelectedTexture(); });
}

void TMainForm::ClearShortcut()
{
    RunEditShortcut([this](TMDIChild& child) {
        CWait wait;
        // On a vector layer Delete removes the selected objects.
        const CMangaLayer* layer = child.Engine->GetActiveLayer();
        if (layer && layer->kind != kLayerVector)
            UpdateWindows(RefreshForChange(EditClearSelected(child.Event)));
        else if (layer && FormObject)
            FormObject->ObjectDeleteItemClick(FormObject);
    });
}

void TMainForm::PollEditShortcutKeys()
{
    // A tap shorter than the poll counts as well as a held key.
    const bool insert = TakeKeyPressOrHeld(kVkInsert);
    const bool del = TakeKeyPressOrHeld(kVkDelete);
    // Shift is read once: the texture paste runs a dialog, during which
    // Shift is let go, and must not be followed by the plain fill. A quick
    // Shift+Insert has let Shift go before the poll: it counts as pressed.
    if (insert) {
        if (IsKeyDown(kVkShift) || PressedWithShift(kVkInsert))
            FillTextureShortcut();
        else
            FillShortcut();
    }
    if (del) ClearShortcut();
}

}  // namespace vorn
