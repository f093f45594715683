/*
 * Builds the layer window's menus and carries out their commands on the active document. Opening a
 * menu works out which of its items are enabled, and a click goes through one of a few runners:
 * RunLayerCommand for changes that report a layer result, RunEditCommand for those that return a
 * change mask, and RunAreaCommand for those that need a radius. The runners put up the wait cursor
 * or progress around the work and turn the outcome into a refresh of the windows. The two property
 * dialogs preview on the layer itself, so their handlers keep a copy to restore or to commit
 * against.
 */
#include <QAction>

#include <string>

#include "brush/manga_control.h"
#include "commands/edit_change.h"
#include "commands/layer_area.h"
#include "commands/layer_mirror.h"
#include "commands/layer_property.h"
#include "commands/layer_stack.h"
#include "document/manga_engine.h"
#include "foundation/number_text.h"
#include "foundation/ui_text_id.h"
#include "layerpanels/gui/layer_halftone_win.h"
#include "layerpanels/gui/layer_property_win.h"
#include "layerpanels/gui/layer_win.h"
#include "layerpanels/gui/layer_window_host.h"
#include "layerpanels/layer_menu_rules.h"
#include "layerpanels/layer_window_texts.h"
#include "platform/gui/menus.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "platform/system_hooks.h"
#include "view/controller_host.h"
#include "view/manga_event.h"
#include "view/manga_view.h"
#include "view/program_host.h"

namespace vorn {

namespace {

// Indexed by the target layer kind, so the order must follow kLayer1, kLayer8, kLayer32. Each text
// begins with a particle because it continues the layer's name.
constexpr const char* kConvertQuestion[] = {"を 1bppレイヤーに変換しますか？", "を 8bppレイヤーに変換しますか？",
                                            "を 32bppレイヤーに変換しますか？"};

TMenuItem* AddItem(TMenuContainer* parent, const std::string& caption, TNotifyEvent onClick = nullptr,
                   const std::string& hint = std::string())
{
    auto* item = new TMenuItem(parent);
    item->Caption = caption;
    item->OnClick = std::move(onClick);
    // The hint is set on the underlying Qt action as its status tip; items without one are left
    // alone.
    if (!hint.empty()) item->Action()->setStatusTip(QString::fromStdString(hint));
    return item;
}

void Enable(std::initializer_list<std::pair<TMenuItem*, bool>> items)
{
    // Pairs keep each item beside its condition, so one flag can serve several items.
    for (const auto& [item, on] : items) item->Enabled = on;
}

void UpdateWindows(uint32_t mask)
{
    ProgramHost().UpdateWindows(mask);
}

}  // namespace

void TFormLayer::BuildMenus()
{
    MainMenu = new TMainMenu(this);
    // The three top items have click handlers of their own, which set the enabled state of the
    // items below them.
    LayerItem = AddItem(MainMenu, "レイヤー(&L)", Handler(this, &TFormLayer::LayerItemClick));
    LayerAdd1Item = AddItem(LayerItem, "追加・1bpp / モノクロ(&M)", [this](TObject*) { AddLayerItemClick(kLayer1); },
                            "二値レイヤーを追加します");
    LayerAdd8Item = AddItem(LayerItem, "追加・8bpp / グレー(&G)", [this](TObject*) { AddLayerItemClick(kLayer8); },
                            "8bpp (濃度) レイヤーを追加します");
    LayerAdd32Item = AddItem(LayerItem, "追加・32bpp / カラー(&T)", [this](TObject*) { AddLayerItemClick(kLayer32); },
                             "32bpp (ARGB) レイヤーを追加します");
    LayerAddVectorItem = AddItem(LayerItem, "追加・ベクター(&V)",
                                 [this](TObject*) { AddLayerItemClick(kLayerVector); },
                                 "Vectorオブジェクトレイヤーを追加します");
    AddItem(LayerItem, "-");
    LayerCopyItem = AddItem(LayerItem, "複製(&C)", Handler(this, &TFormLayer::LayerCopyItemClick));
    LayerRasterItem = AddItem(LayerItem, "ラスタライズ(&R)...", Handler(this, &TFormLayer::LayerRasterItemClick));
    AddItem(LayerItem, "-");
    LayerPropertyItem = AddItem(LayerItem, "プロパティ(&P)...", Handler(this, &TFormLayer::LayerPropertyItemClick));
    AddItem(LayerItem, "-");
    LayerDeleteItem = AddItem(LayerItem, "削除(&D)", Handler(this, &TFormLayer::LayerDeleteItemClick));

    EditItem = AddItem(MainMenu, "編集(&E)", Handler(this, &TFormLayer::EditItemClick));
    EditCombineItem = AddItem(EditItem, "下のレイヤに統合(&L)", Handler(this, &TFormLayer::EditCombineItemClick));
    AddItem(EditItem, "-");
    EditZoomItem = AddItem(EditItem, "拡大縮小(&Z)...", Handler(this, &TFormLayer::EditZoomItemClick));
    // It has no handler because it only holds the two mirror items; EditItemClick enables it
    // together with them.
    EditRotateItem = AddItem(EditItem, "レイヤーの回転(&R)");
    EditRotateMirrorItem = AddItem(EditRotateItem, "左右反転(&M)", Handler(this, &TFormLayer::EditRotateMirrorItemClick));
    EditRotateUpsideItem = AddItem(EditRotateItem, "上下反転(&U)", Handler(this, &TFormLayer::EditRotateUpsideItemClick));
    AddItem(EditItem, "-");
    EditExtendItem = AddItem(EditItem, "領域の拡張(&E)...", Handler(this, &TFormLayer::EditExtendItemClick));
    EditShrinkItem = AddItem(EditItem, "領域の収縮(&S)...", Handler(this, &TFormLayer::EditShrinkItemClick));

    ConvertItem = AddItem(MainMenu, "変換(&C)", Handler(this, &TFormLayer::ConvertItemClick));
    Convert1bppItem = AddItem(ConvertItem, "&1bppレイヤーに変換...", [this](TObject*) { ConvertLayerItemClick(kLayer1); });
    Convert8bppItem = AddItem(ConvertItem, "&8bppレイヤーに変換...", [this](TObject*) { ConvertLayerItemClick(kLayer8); });
    Convert32bppItem =
        AddItem(ConvertItem, "&32bppレイヤーに変換...", [this](TObject*) { ConvertLayerItemClick(kLayer32); });
    AddItem(ConvertItem, "-");
    ConvertAlphaItem = AddItem(ConvertItem, "透過部分の不透明化(&O)...", Handler(this, &TFormLayer::ConvertAlphaItemClick));
    ConvertBrightItem = AddItem(ConvertItem, "主線に変換(&L)...", Handler(this, &TFormLayer::ConvertBrightItemClick));
}

bool TFormLayer::EditsWait() const
{
    // A gesture whose release went elsewhere (a menu opened under the
    // button) records its step when it ends: a change of the layers before
    // it would take the pixels painted so far into its own step.
    const CMangaEvent* event = ActiveEvent();
    // Without an active event nothing is under way, so the answer is false.
    return event && (event->view->transforming || event->buttonDown);
}

void TFormLayer::LayerItemClick(TObject*)
{
    // The state is worked out afresh on each click of the menu, so it takes in the present
    // document and any gesture still running.
    const TLayerMenuState s = LayerMenuState(ActiveDocument(), EditsWait());
    Enable({{LayerAdd1Item, s.add}, {LayerAdd8Item, s.add}, {LayerAdd32Item, s.add}, {LayerAddVectorItem, s.add},
            {LayerCopyItem, s.copy}, {LayerRasterItem, s.rasterize}, {LayerPropertyItem, s.property},
            {LayerDeleteItem, s.remove}});
}

void TFormLayer::EditItemClick(TObject*)
{
    const TLayerEditMenuState s = LayerEditMenuState(ActiveDocument(), EditsWait());
    // The rotate submenu and its two items share one flag, so the submenu doesn't open onto items
    // that can't be used.
    Enable({{EditCombineItem, s.combine}, {EditZoomItem, s.resize}, {EditRotateItem, s.rotate},
            {EditRotateMirrorItem, s.rotate}, {EditRotateUpsideItem, s.rotate}, {EditExtendItem, s.extend},
            {EditShrinkItem, s.shrink}});
}

void TFormLayer::ConvertItemClick(TObject*)
{
    const TLayerConvertMenuState s = LayerConvertMenuState(ActiveDocument(), EditsWait());
    Enable({{Convert1bppItem, s.to1}, {Convert8bppItem, s.to8}, {Convert32bppItem, s.to32}, {ConvertAlphaItem, s.opaque},
            {ConvertBrightItem, s.line}});
}

void TFormLayer::ReportFailure(TLayerResult r)
{
    CMangaEvent* event = ActiveEvent();
    // Only a full layer stack and lack of memory get a message; other results, success among them,
    // end here silently.
    if (!event || (r != TLayerResult::kFull && r != TLayerResult::kNoMemory)) return;
    const std::string text = r == TLayerResult::kFull ? FullLayerStackText() : event->GetUIText(kTextNoMemory);
    event->ShowMessageBox(text, kMbIconWarning, kMbOk);
}

void TFormLayer::RefreshAfterStackChange()
{
    UpdateWindows(RefreshForChange(kChangeLayerStack));
}

template <class TCommand>
bool TFormLayer::RunLayerCommand(bool withProgress, TCommand command)
{
    // The undo history is required, since the command receives it by reference and records its
    // step there.
    CMangaEvent* event = ActiveEvent();
    if (!event || !event->undo) return false;
    // Under a save's progress window a layer taken away or added would
    // change the list the writer walks.
    ILayerWindowHost* host = GetLayerWindowHost();
    if (host && host->LongOperationRuns()) return false;
    // The cursor goes up first and comes down last, with the progress inside it. Both have ended
    // before ReportFailure opens its message box, so the user doesn't answer it under a wait
    // cursor.
    const TCursorHandle cursor = BeginWaitCursor();
    if (withProgress) event->BeginProgress(false);
    // Fetched after BeginProgress. It is an empty function when no progress is wanted or the event
    // has no host, so a command must cope with an empty callback.
    const TProgressProc progress =
        withProgress && event->host ? event->host->GetProgressCallback() : TProgressProc();
    const TLayerResult result = command(*event->view->engine, *event->undo, progress);
    if (withProgress) event->EndProgress();
    EndWaitCursor(cursor);
    ReportFailure(result);
    // Only kDone counts as success; callers use this to skip their refresh when the command did
    // not complete.
    return result == TLayerResult::kDone;
}

void TFormLayer::RunStackCommand(TStackCommand command)
{
    // The wrapper gives a two-argument stack command the three-argument shape that RunLayerCommand
    // calls, and drops the progress callback it has no use for.
    if (RunLayerCommand(false, [command](CMangaEngine& d, CMangaUndo& u, const TProgressProc&) { return command(d, u); }))
        RefreshAfterStackChange();
}

template <class TCommand>
void TFormLayer::RunConversion(const char* question, TCommand command)
{
    // The question comes before any work, so declining it leaves the layer and the undo history as
    // they were.
    if (!ActiveEvent() || !AskAboutActiveLayer(question)) return;
    const bool done = RunLayerCommand(true, command);
    // The controls are synced whether the command succeeded or not; resizing the document windows
    // and the stack refresh follow only on success.
    SyncLayerControls();
    if (!done) return;
    if (ILayerWindowHost* host = GetLayerWindowHost()) host->ResizeDocumentWindows();
    RefreshAfterStackChange();
}

void TFormLayer::AddLayerItemClick(uint8_t kind)
{
    // Success also means that there was an active event, which is why the view can be reached
    // below without another check.
    if (!RunLayerCommand(false, [&](CMangaEngine& d, CMangaUndo& u, const TProgressProc&) {
            return AddLayer(d, u, kind);
        }))
        return;
    // A vector layer is drawn by the view before the window shows it.
    if (kind == kLayerVector) ActiveEvent()->view->UpdateViewport(true, false, -1);
    RefreshAfterStackChange();
}

void TFormLayer::LayerCopyItemClick(TObject*)
{
    RunStackCommand(CopyActiveLayer);
}

void TFormLayer::LayerRasterItemClick(TObject*)
{
    RunStackCommand(RasterizeActiveLayer);
}

void TFormLayer::LayerDeleteItemClick(TObject*)
{
    RunStackCommand(DeleteActiveLayer);
}

void TFormLayer::LayerPropertyItemClick(TObject*)
{
    // The property command works on the active layer, whereas EditProperty takes any index.
    if (CMangaEngine* document = ActiveDocument()) EditProperty(document->layers.GetCurrentIndex());
}

void TFormLayer::EditCombineItemClick(TObject*)
{
    RunStackCommand(MergeActiveLayerDown);
}

bool TFormLayer::AskAboutActiveLayer(const char* question)
{
    CMangaEvent* event = ActiveEvent();
    const CMangaLayer* layer = ActiveLayer();
    // The tests run from left to right, so the name is read only when there is a layer. With no
    // event or no layer the answer counts as a refusal.
    return event && layer &&
           event->ShowMessageBox(LayerQuestionText(layer->prop.name, question), kMbIconInformation, kMbOkCancel) ==
               kAnswerOk;
}

void TFormLayer::ConvertLayerItemClick(uint8_t toKind)
{
    // Keeps the index inside the question table; a vector layer is not a target of conversion.
    if (toKind > kLayer32) return;
    // Capturing toKind by reference works because RunConversion runs the command before it returns
    // and doesn't keep it.
    RunConversion(kConvertQuestion[toKind], [&](CMangaEngine& d, CMangaUndo& u, const TProgressProc& p) {
        return ConvertActiveLayer(d, u, toKind, p);
    });
}

void TFormLayer::ConvertAlphaItemClick(TObject*)
{
    RunConversion("の透過部分を不透明化しますか？", [](CMangaEngine& d, CMangaUndo& u, const TProgressProc& p) {
        return MakeActiveLayerOpaque(d, u, p);
    });
}

void TFormLayer::ConvertBrightItemClick(TObject*)
{
    const CMangaControl* settings = ProgramHost().ToolSettings();
    // The colour is read before the question opens and is the one the command uses; without tool
    // settings it is opaque black.
    const TBpp32 colour = settings ? settings->GetForeColor() : 0xFF000000u;
    RunConversion("を前景色で主線に変換 (輝度->透明度化) しますか？",
                  [&](CMangaEngine& d, CMangaUndo& u, const TProgressProc& p) {
                      return ActiveLayerToLine(d, u, colour, p);
                  });
}

void TFormLayer::EditZoomItemClick(TObject*)
{
    CMangaEvent* event = ActiveEvent();
    const CMangaLayer* layer = ActiveLayer();
    ILayerWindowHost* host = GetLayerWindowHost();
    if (!event || !event->undo || !layer || !host) return;
    CMangaEngine& document = *event->view->engine;
    // The dialog starts from the layer's present size and writes its answer back into these two
    // values, which LayerResizeSide then turns into whole pixel sides.
    double width = layer->GetWidth(), height = layer->GetHeight();
    if (!host->AskLayerSize(document.dpi, width, height)) return;
    const int32_t w = LayerResizeSide(width), h = LayerResizeSide(height);
    // The extra question comes only when the size enlarges, and it shows w and h after conversion,
    // exactly the sides the command will get.
    if (LayerResizeEnlarges(document, w, h)) {
        const std::string text =
            event->GetUIText(kTextEnlargeQuestion) + "\n\n" + std::to_string(w) + " px * " + std::to_string(h) + " px";
        if (event->ShowMessageBox(text, kMbIconInformation, kMbOkCancel) != kAnswerOk) return;
    }
    // The progress begins only here, after both dialogs have been answered.
    if (!RunLayerCommand(true, [&](CMangaEngine& d, CMangaUndo& u, const TProgressProc& p) {
            return ResizeActiveLayer(d, u, w, h, p);
        }))
        return;
    RefreshAfterStackChange();
}

void TFormLayer::RunEditCommand(TEditCommand command)
{
    CMangaEvent* event = ActiveEvent();
    if (!event) return;
    const TCursorHandle cursor = BeginWaitCursor();
    // These commands take the whole event and return what they changed, so the refresh mask comes
    // from the command and not from a fixed change kind.
    const uint32_t change = command(*event);
    EndWaitCursor(cursor);
    UpdateWindows(RefreshForChange(change));
}

void TFormLayer::EditRotateMirrorItemClick(TObject*) { RunEditCommand(EditLayerMirror); }

void TFormLayer::EditRotateUpsideItemClick(TObject*) { RunEditCommand(EditLayerUpsideDown); }

void TFormLayer::RunAreaCommand(uint8_t captionText, TAreaCommand command)
{
    CMangaEvent* event = ActiveEvent();
    int32_t pixels = 0;
    ILayerWindowHost* host = GetLayerWindowHost();
    // The radius is asked for only when there is an event and a host, and a cancelled dialog
    // returns before the progress begins.
    if (!event || !host || !host->AskAreaRadius(captionText, pixels)) return;
    event->BeginProgress(false);
    const TAreaResult result = command(*event, pixels, event->host ? event->host->GetProgressCallback() : TProgressProc());
    event->EndProgress();
    // Translated into a layer result so that ReportFailure can show its usual memory message;
    // other area results show none.
    if (result == TAreaResult::kNoMemory) ReportFailure(TLayerResult::kNoMemory);
    // The refresh runs for each result, failure included.
    UpdateWindows(RefreshForChange(kChangeLayerContent));
}

void TFormLayer::EditExtendItemClick(TObject*)
{
    RunAreaCommand(kTextExtendImage, EditLayerExtend);
}

void TFormLayer::EditShrinkItemClick(TObject*)
{
    RunAreaCommand(kTextShrinkImage, EditLayerShrink);
}

namespace {

// The halftone the two dialogs ask for into `prop`: on when the box is
// ticked, the lines from the text; `prop` keeps its own when the text is no
// whole number.
void ChooseHalftone(const TCheckBox* box, const TComboBox* lines, TMangaLayerProp& prop)
{
    int32_t count = 0;
    // Leaves before the type is set, so a bad text also discards the tick: with "abc" and a ticked
    // box, both fields of prop stay as they were.
    if (!ParseWholeNumber(lines->Text(), count)) return;
    prop.halftoneType = box->Checked() ? kHalftoneCircle : kHalftoneNone;
    prop.halftoneLine = count;
}

}  // namespace

// The dialog previews on the layer itself, so while it is open layer->prop is not a record of the
// old state. Saved holds that record: OK commits the difference between it and the new properties,
// and Cancel writes it back.
void TFormLayer::EditProperty(int index)
{
    CMangaEvent* event = ActiveEvent();
    CMangaLayer* layer = event ? event->view->engine->GetLayer(index) : nullptr;
    if (!layer || !FormLayerProperty) return;
    TFormLayerProperty& dialog = *FormLayerProperty;
    dialog.LoadFromLayer(index);
    // Must be copied before ShowModal, as the preview may change the layer's properties from then
    // on.
    dialog.Saved = layer->prop;
    const bool ok = dialog.ShowModal() == mrOk;
    const TCursorHandle cursor = BeginWaitCursor();
    if (ok) {
        // Starts from the layer's current properties, so fields that the steps below don't write
        // keep their value.
        TMangaLayerProp after = layer->prop;
        after.name = CutLayerName(dialog.EditName->Text());
        dialog.ApplyToProp(after);
        // Runs after ApplyToProp, so when the line text parses, the halftone type and lines chosen
        // here are the ones committed.
        ChooseHalftone(dialog.CheckBoxHalftone, dialog.ComboBoxHalftoneLine, after);
        UpdateWindows(RefreshForChange(
            CommitLayerProperties(*event->view->engine, event->undo, index, dialog.Saved, after, "Layer Property")));
    } else {
        // The dialog's live preview goes, also from the canvas, where a
        // vector layer still shows the antialiasing it was last drawn with.
        layer->prop = dialog.Saved;
        // Needs the saved properties back in place first, since it renders the layer again to
        // remove the preview.
        dialog.RenderEditedVectorLayer();
        UpdateWindows(RefreshForChange(kChangeLayerProps));
    }
    EndWaitCursor(cursor);
}

// Works like EditProperty but for the halftone alone. The preview changes the layer's screen as
// well as its properties, so going back means setting the halftone again and rendering it, not
// just copying the properties.
void TFormLayer::EditHalftone(int index)
{
    CMangaEvent* event = ActiveEvent();
    CMangaLayer* layer = event ? event->view->engine->GetLayer(index) : nullptr;
    if (!layer || !FormLayerHalftone) return;
    TFormLayerHalftone& dialog = *FormLayerHalftone;
    const TMangaLayerProp saved = layer->prop;
    // The text first: ticking the box applies the text at once.
    dialog.ComboBoxHalftoneLine->Text = std::to_string(saved.halftoneLine);
    dialog.CheckBoxHalftone->Checked = saved.halftoneType != kHalftoneNone;
    // Sets the list to match the box at the start: the line count can be changed only while the
    // halftone is on.
    dialog.ComboBoxHalftoneLine->Enabled = dialog.CheckBoxHalftone->Checked();
    if (dialog.ShowModal() == mrOk) {
        const TCursorHandle cursor = BeginWaitCursor();
        TMangaLayerProp after = layer->prop;
        // The preview may have left its own halftone in the layer, so both fields go back to the
        // saved ones before the choice is read. If the saved count is 60 and the text is "abc",
        // ChooseHalftone changes nothing, 60 remains, and the comparison below finds no change.
        after.halftoneType = saved.halftoneType;
        after.halftoneLine = saved.halftoneLine;
        ChooseHalftone(dialog.CheckBoxHalftone, dialog.ComboBoxHalftoneLine, after);
        if (after.halftoneType == saved.halftoneType && after.halftoneLine == saved.halftoneLine) {
            // The live preview built the screen again, which empties the dots:
            // the screen as it was, rendered, and the commit has nothing to do.
            layer->SetHalftone(saved.halftoneType, saved.halftoneLine);
            layer->UpdateHalftone();
        }
        // The saved copy is passed as the state before the edit, because the layer itself may
        // already carry the preview.
        UpdateWindows(RefreshForChange(CommitLayerProperties(*event->view->engine, event->undo, index, saved, after,
                                                             "Layer Property (Halftone)")));
        EndWaitCursor(cursor);
    } else {
        // The dialog's live preview goes, also from the windows that showed it.
        layer->SetHalftone(saved.halftoneType, saved.halftoneLine);
        // Must follow SetHalftone, which leaves the dots empty until they are rendered again.
        layer->UpdateHalftone();
        // Cancel makes no commit, so only the windows are refreshed.
        UpdateWindows(RefreshForChange(kChangeLayerProps));
    }
}

}  // namespace vorn
