/*
 * Keeps a texture library, a thumbnail view of it and the page's controls in step, and pastes the
 * selected texture into the active document through the shared paste dialog. The library owns the
 * list and the selected index; the grid keeps its own copy, so code that scans, adds or deletes
 * hands library.selected to view.grid.Select afterwards and then has the owner repaint. Pointer
 * events go through the view and come back as result codes to OnViewEvent, which either refreshes
 * the page or starts PasteSelected. Failures end up in a message box or in problem_, which
 * UpdateLabels returns for the status bar.
 */
#include "toolpanels/gui/texture_library_page.h"

#include "commands/edit_change.h"
#include "commands/texture_fill.h"
#include "document/manga_engine.h"
#include "foundation/progress_window.h"
#include "foundation/text_convert.h"
#include "foundation/ui_text_id.h"
#include "platform/file_status.h"
#include "platform/gui/cursors.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/form.h"
#include "platform/gui/menus.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "platform/system_hooks.h"
#include "platform/wait_cursor.h"
#include "toolpanels/gui/texture_property_win.h"
#include "view/manga_event.h"
#include "view/manga_view.h"
#include "view/program_host.h"

namespace vorn {

namespace {

// TextureItemClick treats this path like an empty one, so a document that carries it cannot be
// added by the menu.
constexpr const char* kUntitledPath = "Untitled";
// The position in this array is the set number given to Scan: choosing "B" gives ItemIndex 2 and
// lists set 2. If kTextureSets grows, names must be added too, or the constructor would hand null
// pointers to the combo box.
constexpr const char* kSetNames[kTextureSets] = {"--", "A", "B", "C", "D", "E"};

TMenuItem* AddMenuItem(TMenuItem* parent, const char* caption, TNotifyEvent onClick)
{
    auto* item = new TMenuItem(parent);
    item->Caption = caption;
    item->OnClick = std::move(onClick);
    return item;
}

// Whether the layer takes a paste: a visible, unlocked raster layer.
bool LayerTakesPaste(const CMangaLayer* layer)
{
    // A null layer gives false, so PasteSelected can ask without a document or an active layer.
    return layer && layer->kind != kLayerVector && layer->prop.visible && !layer->prop.locked;
}

// The active document's controller and its file path ("" without one).
CMangaEvent* ActiveController()
{
    return ProgramHost().ActiveController();
}

std::string ActiveDocumentPath()
{
    const CMangaEvent* controller = ActiveController();
    const CMangaEngine* document = controller ? controller->Document() : nullptr;
    return document ? document->GetFilePath() : std::string();
}

}  // namespace

CTexturePage::CTexturePage(TForm* owner, TPanel* panel, TMenuItem* menu, ITexturePageHost& host)
    : owner_(owner), host_(host)
{
    ComboBoxTexture = new TComboBox(panel, csDropDownList);
    ComboBoxTexture->SetBounds(4, 4, 60, 20);
    for (const char* name : kSetNames) ComboBoxTexture->Items->Add(name);
    ComboBoxTexture->OnSelect = [this](TObject*) { ComboBoxTextureSelect(); };
    LabelTextureName = new TLabel(panel);
    LabelTextureName->Left = 70;
    LabelTextureName->Top = 8;
    PaintBoxTexture = new TPaintBox(panel);
    // The width of 200 is a start value until Resize fits the strip to the list; the end of the
    // constructor sizes the preview image to it.
    PaintBoxTexture->SetBounds(kStripLeft, kStripTop, 200, kStripHeight);
    PaintBoxTexture->OnPaint = [this](TObject*) { PaintStrip(); };
    // A press on the strip pastes like the window's own presses, so a
    // pending selection transform is settled first: pasted under lifted
    // pixels, the step would record their hole.
    PaintBoxTexture->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
        // The selection is tested first, so a press with nothing selected leaves a pending
        // transform alone. If the transform is not confirmed, no paste starts.
        if (library.Selected() && ProgramHost().ConfirmPendingTransform()) PasteSelected();
    };
    PaintBoxTexture->OnMouseMove = [this](TObject*, TShiftState, int, int) { UpdateCursor(); };
    // A click on the parent item renews the enabled state of the entries below it, so they follow
    // the current list and document.
    menu->OnClick = [this](TObject*) { TextureItemClick(); };
    TextureAddFileItem = AddMenuItem(menu, "ファイルから追加(&F)...", [this](TObject*) { TextureAddFileItemClick(); });
    TextureAddDocumentItem =
        AddMenuItem(menu, "編集中のファイルを追加(&C)", [this](TObject*) { TextureAddDocumentItemClick(); });
    TextureDeleteItem = AddMenuItem(menu, "削除(&D)...", [this](TObject*) { TextureDeleteItemClick(); });

    // The library gets its program folder before it makes the set folders, and the folders are
    // made before set 0 is listed; keep this order.
    library.programFolder = ProgramHost().ProgramFolder();
    library.EnsureFolders();
    if (!library.problems.empty()) problem_ = Text(kTextSaveFailed) + " " + library.problems.front();
    Scan(0);
    ComboBoxTexture->ItemIndex = 0;
    view.ResizePreview(PaintBoxTexture->Width(), PaintBoxTexture->Height());
}

// Lists a set while showing progress. The hooks tie the library to the progress window and to the
// host's message pump, and the grid and problem_ are renewed from the library once it returns.
void CTexturePage::Scan(int set)
{
    TTextureScanHooks hooks;
    hooks.beginProgress = [] { BeginProgress(false); };
    hooks.progressStep = [](int step, int steps) {
        TProgressInfo info;
        info.kind = kProgressKindStep;
        info.position = step;
        info.total = steps;
        // The callback is fetched anew at each step and may be null, in which case the step goes
        // unreported.
        if (const TProgressProc progress = GetProgressCallback()) progress(info);
    };
    hooks.endProgress = [] { EndProgress(); };
    // Pumped messages can run other handlers while the scan is still under way, so code called
    // from them must not count on a finished list.
    hooks.pumpMessages = [this] { host_.PumpMessages(); };
    CWaitCursor wait;
    // A busy library leaves the grid's selection and problem_ as they were.
    if (library.Scan(set, hooks) == CTextureLibrary::kBusy) return;
    view.grid.Select(library.selected, view.Count());
    // A scan without problems clears the failure shown before; otherwise the first problem stands
    // for the rest.
    problem_ =
        library.problems.empty() ? std::string() : Text(kTextUnsupportedTexture) + " : " + library.problems.front();
}

void CTexturePage::Resize(int32_t listWidth, int32_t listHeight, int32_t top)
{
    // The list's top is kept twice, here for Draw and in the grid's topOffset, and both must
    // change together, or the grid would work with another top than the one it is painted at.
    listTop_ = top;
    view.grid.topOffset = top;
    view.Resize(listWidth, listHeight);
    // The strip leaves kStripLeft free on both sides: a list width of 208 gives 200. A width of 8
    // or less gives 1, so the box never gets a zero or negative width.
    PaintBoxTexture->Width = listWidth > 2 * kStripLeft ? listWidth - 2 * kStripLeft : 1;
    // Reads the width back from the paint box, so it has to follow the assignment above.
    view.ResizePreview(PaintBoxTexture->Width(), PaintBoxTexture->Height());
}

int32_t CTexturePage::Rows() const { return view.grid.Rows(view.list.width, view.Count()); }

void CTexturePage::Draw(CWindowSurface* window)
{
    // The view is drawn before its list image is copied to the window; the other way round, the
    // window would show the state of the draw before.
    view.Draw();
    view.list.PaintToWindow(window, 0, listTop_);
    PaintStrip();
}

// Copies view.preview as it stands and builds nothing. Code that changes the selected texture has
// to call view.UpdateStripPreview before the repaint, as OnViewEvent and the add and delete
// commands do.
void CTexturePage::PaintStrip() { view.preview.PaintToWindow(PaintBoxTexture->Surface(), 0, 0); }

void CTexturePage::UpdateCursor() { PaintBoxTexture->Cursor = library.Selected() ? crHandPoint : crNo; }

// Renews the name label and returns the status text. A hovered texture's name goes before the last
// failure, which shows again once the pointer leaves the list.
std::string CTexturePage::UpdateLabels()
{
    const CTextureInfo* selected = library.Selected();
    LabelTextureName->Caption = selected ? selected->name : std::string();
    const int32_t hover = view.grid.hover;
    // Keeps an index of -1, set by LeaveList, or one past the end of the current list from
    // reaching into textures: with 3 textures, 0 to 2 pass.
    if (hover >= 0 && hover < view.Count()) return library.textures[hover]->name;
    return problem_;
}

void CTexturePage::RedrawOwner()
{
    host_.RedrawOwner();
}

// Turns the view's answer into action: a change rebuilds the strip and repaints, a press on the
// selected texture opens the paste dialog. Other codes need nothing here.
void CTexturePage::OnViewEvent(const TListViewResult& result)
{
    if (result.code == kListChanged) {
        CWaitCursor wait;
        view.UpdateStripPreview();
        RedrawOwner();
        UpdateLabels();
    } else if (result.code == kListPressedSelected) {
        PasteSelected();
    }
}

void CTexturePage::MouseDown(int32_t x, int32_t y, int32_t mode) { OnViewEvent(view.MouseDown(x, y, mode)); }

void CTexturePage::MouseMove(int32_t x, int32_t y) { view.MouseMove(x, y); }

// The release goes through OnViewEvent like the press, because it too can report a change.
void CTexturePage::MouseUp() { OnViewEvent(view.MouseUp()); }

void CTexturePage::TextureItemClick()
{
    // Depends on the list and not on the selection; TextureDeleteItemClick returns by itself when
    // nothing is selected.
    TextureDeleteItem->Enabled = !library.textures.empty();
    const std::string path = ActiveDocumentPath();
    TextureAddDocumentItem->Enabled = !path.empty() && path != kUntitledPath;
}

void CTexturePage::AddTexture(const CImage32& image, const std::string& path)
{
    const CTextureLibrary::TResult result = library.AddFile(image, path);
    // Done whatever the result, so the grid shows the library's selection after a duplicate or a
    // failed copy as well.
    view.grid.Select(library.selected, view.Count());
    const CTextureInfo* added = library.Selected();
    // The paste dialog may still hold a texture loaded from this path, so it is told that the file
    // changed. A failed cache counts as added here, though the user is warned below; a duplicate
    // or a failed copy skips this.
    if (FormTextureProperty && added && (result == CTextureLibrary::kDone || result == CTextureLibrary::kCacheFailed))
        FormTextureProperty->texture.FileReplaced(added->path);
    if (result == CTextureLibrary::kDuplicate) {
        ShowMessageBox(owner_, Text(kTextDuplicateTexture) + "\n\n" + FileNameOf(path), kMbIconInformation, kMbOk);
    } else if (result == CTextureLibrary::kCopyFailed || result == CTextureLibrary::kCacheFailed) {
        // Calling front() needs an entry in problems, so AddFile must record one whenever it
        // returns either of these results.
        ShowMessageBox(owner_, Text(kTextSaveFailed) + "\n\n" + library.problems.front(), kMbIconWarning, kMbOk);
    }
}

void CTexturePage::TextureAddFileItemClick()
{
    TOpenDialog dialog;
    dialog.Owner = owner_;
    dialog.Filter = Text(kTextTextureFormat) + " (*.bmp;*.png;*.tga;*.jpg;*.psd)|*.bmp;*.png;*.tga;*.jpeg;*.jpg;*.psd";
    if (dialog.Execute()) {
        CImage32 image;
        bool read = false;
        {
            // The inner block ends the wait cursor before AddTexture or the message below can open
            // a box.
            CWaitCursor wait;
            read = LoadTextureImage(image, dialog.FileName);
        }
        if (read) AddTexture(image, dialog.FileName);
        else
            ShowMessageBox(owner_, Text(kTextUnsupportedTexture) + "\n\n" + FileNameOf(dialog.FileName), kMbIconWarning,
                           kMbOk);
    }
    view.UpdateStripPreview();
    RedrawOwner();
}

// Reads the document's file from disk, not the canvas, so edits that are not yet saved are missing
// from the texture. Without a path nothing is read and the unsupported message appears.
void CTexturePage::TextureAddDocumentItemClick()
{
    const std::string path = ActiveDocumentPath();
    CImage32 image;
    bool read = false;
    if (!path.empty()) {
        CWaitCursor wait;
        read = LoadTextureImage(image, path);
    }
    if (read) AddTexture(image, path);
    else
        ShowMessageBox(owner_, Text(kTextUnsupportedTexture) + "\n\n" + FileNameOf(path), kMbIconWarning, kMbOk);
    view.UpdateStripPreview();
    RedrawOwner();
}

void CTexturePage::TextureDeleteItemClick()
{
    const CTextureInfo* selected = library.Selected();
    if (!selected) return;
    if (ShowMessageBox(owner_, Text(kTextRemoveTexture) + "\n\n" + selected->name, kMbIconInformation, kMbOkCancel) !=
        kAnswerOk)
        return;
    // The index is read after the question is answered, and the pointer taken above is not used
    // beyond this call, since deleting may end the entry it points to.
    if (library.Delete(library.selected) == CTextureLibrary::kDeleteFailed)
        ShowMessageBox(owner_, Text(kTextSaveFailed) + "\n\n" + library.problems.front(), kMbIconWarning, kMbOk);
    view.grid.Select(library.selected, view.Count());
    view.UpdateStripPreview();
    RedrawOwner();
}

// Adds the files one by one. AddTexture reports a duplicate or failed write per file, while
// unreadable files are collected into one message; the strip and the window are renewed once at
// the end.
void CTexturePage::DropFiles(const std::vector<std::string>& files)
{
    std::vector<std::string> unreadable;
    {
        CWaitCursor wait;
        for (const std::string& path : files) {
            CImage32 image;
            if (LoadTextureImage(image, path)) AddTexture(image, path);
            else unreadable.push_back(FileNameOf(path));
        }
    }
    // Files that do not read are named together once.
    if (!unreadable.empty()) {
        std::string names;
        // Each name brings its own line break, so together with the one in the message a blank
        // line stands before the first name.
        for (const std::string& name : unreadable) names += "\n" + name;
        ShowMessageBox(owner_, Text(kTextUnsupportedTexture) + "\n" + names, kMbIconWarning, kMbOk);
    }
    view.UpdateStripPreview();
    RedrawOwner();
}

void CTexturePage::ComboBoxTextureSelect()
{
    Scan(ComboBoxTexture->ItemIndex);
    RedrawOwner();
    UpdateCursor();
}

// Comparing paths matters because a failed load keeps the texture before: with a.png loaded and an
// unreadable b.png selected, a texture is loaded, yet this gives false.
bool CTexturePage::HoldsSelected(const TFormTextureProperty& dialog) const
{
    const CTextureInfo* selected = library.Selected();
    return selected && dialog.texture.Loaded() && dialog.texture.path == selected->path;
}

// Called by the dialog after each change. It does nothing without a view or when the dialog holds
// another texture, and the document is redrawn only if DrawPreview reports that it drew.
void CTexturePage::PreviewTexturePaste(bool quick)
{
    CMangaEvent* controller = ActiveController();
    if (!controller || !controller->view || !FormTextureProperty) return;
    const TFormTextureProperty& dialog = *FormTextureProperty;
    if (!HoldsSelected(dialog)) return;
    if (dialog.texture.DrawPreview(*controller->view, dialog.settings, quick)) ProgramHost().RedrawDocument();
}

// Loads the selected texture into the dialog, connects the live preview, runs the dialog and, on
// OK, fills the document. The controller and the dialog's texture are looked up again after the
// dialog closes, and the preview is ended whether the paste went ahead or not.
void CTexturePage::PasteSelected()
{
    const CTextureInfo* selected = library.Selected();
    if (!selected || !FormTextureProperty) return;
    TFormTextureProperty& dialog = *FormTextureProperty;
    CMangaEvent* controller = nullptr;
    {
        CWaitCursor wait;
        // Pasting the same texture again skips the load and keeps the density, hue and scale used
        // last.
        if (selected->path != dialog.texture.path) {
            dialog.texture.Load(selected->path);  // one that does not read keeps the texture before
            dialog.ResetDensityHueScale();
        }
        dialog.EndDrags();
        controller = ActiveController();
        // The dialog outlives this call and keeps these functions, which hold this page, until the
        // next paste replaces them.
        dialog.onPreview = [this](bool quick) { PreviewTexturePaste(quick); };
        dialog.documentZoom = [] {
            // Asked at each call instead of captured, so the zoom is that of the document active
            // at that moment. The 0.0 tells the dialog there is none.
            CMangaEvent* c = ActiveController();
            return c && c->view ? c->view->info.zoom : 0.0;
        };
        dialog.degreeText = [this] { return Text(kTextDegree); };
        // Drawn before the dialog opens, so the document already shows the paste with the current
        // settings.
        PreviewTexturePaste(false);
        CMangaEngine* document = controller ? controller->GetDocument() : nullptr;
        const CMangaLayer* layer = document ? document->GetActiveLayer() : nullptr;
        // A selected texture that did not read leaves the one loaded before
        // in the dialog, which is not the texture chosen: nothing can be
        // pasted, and the status says why rather than giving a size: the
        // file is not a texture, or it has left the folder since the list
        // was made.
        const bool chosen = HoldsSelected(dialog);
        dialog.BitBtnOk->Enabled = LayerTakesPaste(layer) && chosen;
        dialog.UpdateLabels();
        const uint8_t why = PathExists(selected->path) ? kTextUnsupportedTexture : kTextTextureMissing;
        dialog.StatusBar->SimpleText = chosen ? std::to_string(dialog.texture.image.width) + " * " +
                                                    std::to_string(dialog.texture.image.height) + " pixel"
                                              : Text(why) + " : " + selected->name;
    }
    const bool ok = dialog.ShowModal() == mrOk;
    controller = ActiveController();
    CMangaEngine* document = controller ? controller->GetDocument() : nullptr;
    if (ok && document && HoldsSelected(dialog)) {
        const NRECT area = TexturePasteArea(*document);
        // The question is put only for a large area; a smaller one goes straight to the fill.
        if (!IsLargePaste(area.width, area.height) ||
            ShowMessageBox(owner_, LargePasteQuestion(area.width, area.height), kMbIconInformation, kMbOkCancel) ==
                kAnswerOk) {
            BeginProgress(false);
            TTexturePasteParam param = dialog.settings.Param(true);
            param.progress = GetProgressCallback();
            const CMangaLayer* layer = document->GetActiveLayer();
            param.keepAlpha = layer && layer->prop.protectAlpha ? 1 : 0;
            const TTextureFillResult result = EditFillTexture(*controller, dialog.texture.tiled, param);
            // The layout and windows are renewed for every result of the fill, and progress ends
            // before a message box can open.
            ProgramHost().LayOutDocument();
            ProgramHost().UpdateWindows(RefreshForChange(kChangeLayerContent));
            EndProgress();
            if (result == TTextureFillResult::kNoMemory) {
                ShowMessageBox(owner_, Text(kTextNoMemory), kMbIconWarning, kMbOk);
            }
        }
    }
    // Reached after OK, Cancel and a declined large paste alike, because the preview has to leave
    // the view in each case.
    if (controller && controller->view) {
        controller->view->EndFilterPreview();
        ProgramHost().RedrawDocument();
    }
    view.UpdateStripPreview();
    RedrawOwner();
}

std::string CTexturePage::Text(uint8_t id)
{
    return ProgramHost().UiText(id);
}

// Replaces the captions set in the constructor; the access keys stay F, C and D.
void UseEnglishTexturePageCaptions(CTexturePage& page)
{
    page.TextureAddFileItem->Caption = "Add from &file";
    page.TextureAddDocumentItem->Caption = "Add from &canvas";
    page.TextureDeleteItem->Caption = "&Delete";
}

}  // namespace vorn
