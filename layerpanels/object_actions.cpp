/*
 * Turns object menu commands into calls on the active document and brings the screen up to date
 * afterwards. Most commands collect document and undo history through Active(), leave quietly when
 * something they need is missing, ask the host for dialog answers and pass the change to the
 * editing functions, which report a result or a change code. That code decides whether a message
 * appears and what is passed to RefreshForChange. The clipboard commands take their documents from
 * the host instead, and InfoPageAction is a plain lookup without state.
 */
#include "layerpanels/object_actions.h"

#include <algorithm>
#include <memory>
#include <string>

#include "brush/manga_control.h"
#include "commands/clipboard_exchange.h"
#include "commands/edit_change.h"
#include "commands/layer_mirror.h"
#include "commands/layer_move.h"
#include "commands/object_commands.h"
#include "commands/shape_fill.h"
#include "commands/vector_clipboard.h"
#include "document/manga_engine.h"
#include "document/undo_history.h"
#include "files/vector_layer_file.h"
#include "foundation/image1.h"
#include "foundation/image32.h"
#include "foundation/image8.h"
#include "foundation/shape.h"
#include "foundation/text_convert.h"
#include "foundation/ui_text_id.h"
#include "imageio/image_import.h"
#include "layerpanels/dialog_fields.h"
#include "layerpanels/object_messages.h"
#include "layerpanels/object_window_host.h"
#include "platform/system_hooks.h"
#include "view/manga_event.h"
#include "view/manga_view.h"
#include "view/program_host.h"

namespace vorn {

namespace {

// The active document's parts; valid only with a document and its undo.
struct TActive {
    // May be set while document and undo are null, since the bool test does not look at it.
    CMangaEvent* event = nullptr;
    CMangaEngine* document = nullptr;
    CMangaUndo* undo = nullptr;
    explicit operator bool() const { return document && undo; }
};

// The document is reached only through the event's view, so a result that tests true also has a
// non-null event and a non-null view. Gathered anew for each command, because the pointers belong
// to whichever document is active at that moment.
TActive Active()
{
    TActive a;
    a.event = ProgramHost().ActiveController();
    if (a.event && a.event->view) {
        a.document = a.event->view->engine;
        a.undo = a.event->undo;
    }
    return a;
}

void RenderObjects(const TActive& a)
{
    // Tests event and view itself, so it can be called with a TActive that is empty.
    if (a.event && a.event->view) a.event->view->UpdateViewport(true, false, -1);
}

void ReportFull(IObjectWindowHost& host)
{
    host.ShowMessage(LayerFullMessage(), kMbIconWarning, kMbOk);
}

// Says why nothing was added: a full layer, or a picture without memory.
void Report(IObjectWindowHost& host, TObjectResult result)
{
    // Other results pass without a message, so callers can hand over whatever result they got,
    // success included.
    if (result == kObjectFull) ReportFull(host);
    if (result == kObjectNoMemory) host.ShowMessage(ProgramHost().UiText(kTextNoMemory), kMbIconWarning, kMbOk);
}

// The refresh after a command that changed objects of the active layer.
void AfterLayoutChange(const TActive& a)
{
    // The layer's picture is not rebuilt here, as AfterObjectEdit does. A command that leaves that
    // picture stale needs AfterObjectEdit instead.
    RenderObjects(a);
    ProgramHost().LayOutDocument();
    ProgramHost().UpdateWindows(RefreshForChange(kChangeObjects));
}

}  // namespace

// Works from the layer's lock, its object count and its selection count. Without a document or an
// active vector layer the state keeps its defaults, so everything is disabled.
TObjectMenuState GetObjectMenuState(const CMangaEngine* document)
{
    TObjectMenuState s;
    const CMangaLayer* layer = document ? GetActiveVectorLayer(*document) : nullptr;
    if (!layer) return s;
    const auto& objects = layer->objects;
    const bool unlocked = !layer->prop.locked;
    const bool has = objects.count > 0;
    const bool one = objects.CountSelected() == 1;
    s.add = s.import = unlocked;
    // Copy needs exactly one selected object, while remove and transform below only need an
    // unlocked layer that is not empty.
    s.copy = has && unlocked && one;
    s.remove = s.transform = has && unlocked;
    s.exportFile = has;
    // The test for objects comes before the current one is fetched, so Get is not reached on an
    // empty list.
    if (one && has) {
        s.convert = true;
        s.convertTo = ConversionTarget(objects.Get(objects.GetCurrentIndex())->prop.kind);
    }
    // Several objects are edited together only when all of them are text.
    int8_t kind = kVectorNone;
    s.property = has && unlocked && (one || (layer->GetSelectedKind(kind) && kind == kVectorText));
    // True while something is left to select: with 3 of 5 objects selected it is on, with 5 of 5
    // or an empty list it is off.
    s.select = objects.CountSelected() < objects.count;
    return s;
}

// The order matters: the layer's picture is rebuilt from its objects first, then the document is
// invalidated, and only then is the view rendered, which would otherwise show the picture from
// before the edit.
void AfterObjectEdit()
{
    const TActive a = Active();
    if (!a) return;
    if (CMangaLayer* layer = a.document->GetActiveLayer()) layer->UpdateVectorImage();
    a.document->InvalidateAll();
    RenderObjects(a);
    ProgramHost().RedrawDocument();
    ProgramHost().UpdateWindows(RefreshForChange(kChangeObjects));
}

// The refresh runs only when an object was added, and comes before the report, so a message box
// does not hold up the redraw.
void DuplicateObject(IObjectWindowHost& host)
{
    const TActive a = Active();
    if (!a) return;
    const TObjectResult result = DuplicateCurrentObject(*a.document, *a.undo);
    if (result == kObjectDone) AfterObjectEdit();
    Report(host, result);
}

void DeleteObjects()
{
    const TActive a = Active();
    // The deletion happens inside this condition, and only if the document test before it passed.
    // A result other than done leaves without refresh or message.
    if (!a || DeleteSelectedObjects(*a.document, *a.undo) != kObjectDone) return;
    RenderObjects(a);
    ProgramHost().LayOutDocument();
    ProgramHost().UpdateWindows(RefreshForChange(kChangeObjects));
}

// Cancelling the dialog ends quietly, an entry that is no number ends with a message, and only a
// confirmed distance reaches the layer.
void MoveObjects(IObjectWindowHost& host)
{
    const TActive a = Active();
    CMangaLayer* layer = a ? GetActiveVectorLayer(*a.document) : nullptr;
    if (!layer || !a.event) return;
    double x = 0, y = 0;
    const TAskResult answer = host.AskMove(a.document->dpi, x, y);
    if (answer == kAskNotNumber) host.ShowMessage(NotNumberMessage("X / Y"), kMbIconWarning, kMbOk);
    if (answer != kAskOk) return;
    // A typed distance may be any number; beyond the largest canvas side it
    // takes the objects off every canvas all the same.
    layer->SetMoveOffset(ClampPosition(x), ClampPosition(y));
    ProgramHost().UpdateWindows(RefreshForChange(EditMoveLayer(*a.event, TSnapPoint())));
    ProgramHost().LayOutDocument();
}

// Both fields are checked before anything is scaled, so a bad entry in one of them leaves the
// objects as they were.
void ScaleObjects(IObjectWindowHost& host, bool keepPosition)
{
    const TActive a = Active();
    if (!a || !GetActiveVectorLayer(*a.document)) return;
    // Percentages: accepting the dialog unchanged gives a factor of 1 on both sides.
    std::string tx = "100", ty = "100";
    if (host.AskZoom(ProgramHost().UiText(keepPosition ? kTextStretchFixed : kTextStretch), tx, ty) != kAskOk) return;
    double px = 0, py = 0;
    // Both fields are parsed before either result is tested. If both are bad, the message names X.
    const bool okX = ParseFieldNumber(tx, px), okY = ParseFieldNumber(ty, py);
    if (!okX || !okY) {
        host.ShowMessage(NotNumberMessage(okX ? "Y" : "X"), kMbIconWarning, kMbOk);
        return;
    }
    // No scale of zero or below leaves a shape to see: boxes and type would
    // turn inside out and draw nothing, outlines shrink to a point.
    if (px <= 0 || py <= 0) {
        host.ShowMessage(NotAboveZeroMessage(px > 0 ? "Y" : "X"), kMbIconWarning, kMbOk);
        return;
    }
    // Percent becomes a factor here, so 150 is passed as 1.5 before clamping. The refresh below
    // runs whatever the result was.
    Report(host,
           ScaleSelectedObjects(*a.document, *a.undo, ClampScale(px * 0.01), ClampScale(py * 0.01), keepPosition));
    ProgramHost().UpdateWindows(RefreshForChange(kChangeObjects));
    RenderObjects(a);
    ProgramHost().LayOutDocument();
}

// The edit function returns the kind of change, which also selects the windows to refresh. When it
// reports none, nothing is redrawn.
void MirrorObjects(bool upsideDown)
{
    const TActive a = Active();
    CMangaLayer* layer = a ? GetActiveVectorLayer(*a.document) : nullptr;
    if (!layer || !a.event) return;
    const uint32_t change = upsideDown ? EditLayerUpsideDown(*a.event) : EditLayerMirror(*a.event);
    if (change == kChangeNone) return;
    // Has to precede the rendering, which would otherwise show the picture from before the
    // mirroring.
    layer->UpdateVectorImage();
    RenderObjects(a);
    ProgramHost().UpdateWindows(RefreshForChange(change));
    ProgramHost().LayOutDocument();
}

void SelectAllActiveObjects()
{
    const TActive a = Active();
    // False from SelectAllObjects ends the command without a refresh. A changed selection
    // refreshes the layout and the windows but does not render the view again.
    if (!a || !SelectAllObjects(*a.document)) return;
    ProgramHost().LayOutDocument();
    ProgramHost().UpdateWindows(RefreshForChange(kChangeObjectPick));
}

void InvertActiveObjectSelection()
{
    const TActive a = Active();
    if (!a || !InvertObjectSelection(*a.document)) return;
    ProgramHost().LayOutDocument();
    ProgramHost().UpdateWindows(RefreshForChange(kChangeObjectPick));
}

void ConvertObject(TVectorKind to)
{
    const TActive a = Active();
    if (!a) return;
    // The width for a conversion that needs a frame line comes from the fill tool's setting, or is
    // 1 when the event has no control.
    const double frameWidth = a.event && a.event->control ? a.event->control->fillLineWidth : 1.0;
    if (ConvertCurrentObject(*a.document, *a.undo, to, frameWidth) != kObjectDone) return;
    AfterLayoutChange(a);
}

// On false x and y are left untouched, so callers must test the result before using them.
bool ViewCentre(const CMangaEvent& event, int& x, int& y)
{
    const CMangaView* view = event.view;
    if (!view || !view->engine) return false;
    // The view turns and mirrors about the middle of its unturned image,
    // which in a turned view is larger than the window: that middle, not
    // half the window's size, lies under the middle of the window.
    double ix, iy;
    view->GetCenterImagePoint(ix, iy);
    // The upper bound is the width itself: in an image 800 wide x may be 800, one past the last
    // column. Treat the result as a position, not as a pixel index.
    x = std::clamp(static_cast<int>(ix), 0, view->engine->width);
    y = std::clamp(static_cast<int>(iy), 0, view->engine->height);
    return true;
}

namespace {

// The shape tools' colour and opacity for a new shape; false without a
// vector layer that has room (a full one is reported) or a raster layer.
bool PrepareShape(IObjectWindowHost& host, const TActive& a, uint32_t& colour, uint8_t& opacity)
{
    // Colour and opacity are written only when the function returns true. Callers leave them
    // uninitialised and must stop on false.
    if (!a || !a.event || !a.event->control) return false;
    const CMangaLayer* layer = a.document->GetActiveLayer();
    if (!layer) return false;
    // The object limit concerns vector layers alone. A raster layer passes, because the fill then
    // paints pixels and adds no object.
    if (layer->kind == kLayerVector && layer->objects.count >= kMaxVectorObjects) {
        ReportFull(host);
        return false;
    }
    colour = a.event->control->GetForeColor();
    // Clamped before narrowing, since a bare cast would wrap: 300 would become 44 instead of 255.
    opacity = static_cast<uint8_t>(std::clamp(a.event->control->fillAlpha, 0, 255));
    return true;
}

}  // namespace

// The kind picks the fill function, with a rectangle for every kind that is neither ellipse nor
// frame. PrepareShape has made sure of the event before it is dereferenced.
void AddBoxObject(IObjectWindowHost& host, TVectorKind kind, double x, double y, double w, double h)
{
    const TActive a = Active();
    uint32_t colour;
    uint8_t opacity;
    if (!PrepareShape(host, a, colour, opacity)) return;
    // Each value is truncated by itself, so x 10.7 with w 5.6 gives 10 and 5, a right edge at 15
    // although the sum is 16.3.
    const int ix = static_cast<int>(x), iy = static_cast<int>(y), iw = static_cast<int>(w), ih = static_cast<int>(h);
    // There is no return between this and EndWaitCursor, which puts the previous cursor back. A
    // new early exit in between would have to restore it too.
    const TCursorHandle previous = BeginWaitCursor();
    switch (kind) {
    case kVectorEllipse: EditFillEllipse(*a.event, ix, iy, iw, ih, iw, ih, colour, opacity); break;
    case kVectorFrame:
        // The corners run round the box from the top left: x 10, y 20, w 30, h 40 gives (10,20),
        // (40,20), (40,60), (10,60).
        EditFillFrame(*a.event, {{double(ix), double(iy)}, {double(ix + iw), double(iy)},
                                 {double(ix + iw), double(iy + ih)}, {double(ix), double(iy + ih)}},
                      colour, opacity);
        break;
    default: EditFillRect(*a.event, ix, iy, iw, ih, iw, ih, colour, opacity); break;
    }
    EndWaitCursor(previous);
    RenderObjects(a);
    ProgramHost().UpdateWindows(RefreshForChange(kChangeObjects));
    ProgramHost().LayOutDocument();
}

void AddGearObject(IObjectWindowHost& host, double radius, double ratio, int corners)
{
    const TActive a = Active();
    uint32_t colour;
    uint8_t opacity;
    int cx, cy;
    // The order of the two calls matters: PrepareShape checks the event that ViewCentre then
    // receives by reference. It also stops on a full layer before the centre is worked out.
    if (!PrepareShape(host, a, colour, opacity) || !ViewCentre(*a.event, cx, cy)) return;
    CShape gear;
    gear.SetGear(cx, cy, radius, ratio, corners);
    const TCursorHandle previous = BeginWaitCursor();
    // The gear is drawn as an ordinary polygon, and its radius, ratio and corner count are not
    // passed on.
    EditFillPolygon(*a.event, gear.points, colour, opacity);
    EndWaitCursor(previous);
    RenderObjects(a);
    ProgramHost().LayOutDocument();
    ProgramHost().UpdateWindows(RefreshForChange(kChangeObjects));
}

void AddImageFromFile(IObjectWindowHost& host, const std::string& path)
{
    const TActive a = Active();
    // Checked before the file is opened, so no picture is decoded when there is no layer to take
    // it.
    if (!a || !GetActiveVectorLayer(*a.document)) return;
    CImage32 picture;
    int resolution = 0;
    // The extension is put in lower case, so PHOTO.PNG and photo.png are imported the same way.
    if (!ImportImageFile(picture, path, LowerCase(ExtensionOf(path)), &resolution)) {
        host.ShowMessage(ProgramHost().UiText(kTextOpenFailed) + "\n\n" + path, kMbIconWarning, kMbOk);
        return;
    }
    // The file's name without its folder goes along as the object's name.
    const TObjectResult result = AddImageObject(*a.document, *a.undo, picture, FileNameOf(path));
    if (result == kObjectDone) AfterObjectEdit();
    Report(host, result);
}

void AddImageObject(IObjectWindowHost& host)
{
    std::string path;
    if (host.AskImageFile(path)) AddImageFromFile(host, path);
}

void AddScannedImage(IObjectWindowHost& host)
{
    const TActive a = Active();
    if (!a || !GetActiveVectorLayer(*a.document)) return;
    // Tested before the scanner starts, so nobody waits for a scan that could not be added.
    if (a.document->GetActiveLayer()->objects.count >= kMaxVectorObjects) {
        ReportFull(host);
        return;
    }
    CImage32 image32;
    CImage8 image8;
    CImage1 image1;
    int32_t depth = 0, dpi = 0;
    // Scan buffers of three depths are offered, and all of them go on to AddScannedObject together
    // with the depth. A false result ends the command without a message.
    if (!host.AcquireScan(image32, image8, image1, depth, dpi)) return;
    const TObjectResult result = AddScannedObject(*a.document, *a.undo, image32, image8, image1, depth, dpi,
                                                  ProgramHost().UiText(kTextScanImport));
    if (result == kObjectDone) AfterObjectEdit();
    Report(host, result);
}

bool ImportVectorLayer(IObjectWindowHost& host, const std::string& path)
{
    const TActive a = Active();
    CMangaLayer* layer = a ? GetActiveVectorLayer(*a.document) : nullptr;
    if (!layer) return false;
    // The file is read aside: the layer and the history change only once it
    // has been read whole.
    CMangaLayer read;
    // The temporary layer gets its kind and its owning document before the loader fills it.
    read.kind = kLayerVector;
    read.owner = a.document;
    bool whole = true;
    int32_t leftOver = 0;
    if (!LoadVectorLayerFile(read, path, &ProgramHost().FontList(), TProgressProc(), &whole, &leftOver)) {
        host.ShowMessage(ProgramHost().UiText(kTextOpenFailed) + "\n\n" + path, kMbIconWarning, kMbOk);
        return false;
    }
    // The first point at which the document changes. A refusal here returns false without a
    // message, unlike a file that cannot be read.
    if (ReplaceVectorLayerObjects(*a.document, *a.undo, read) != kObjectDone) return false;
    RenderObjects(a);
    ProgramHost().RedrawDocument();
    ProgramHost().UpdateWindows(RefreshForChange(kChangeObjects));
    // Objects the file holds but could not give are told, as when the file
    // is opened as a document.
    const std::string lost = ObjectsLostText(whole, leftOver, ProgramHost().UiText(kTextObjectsLeftOut),
                                             ProgramHost().UiText(kTextObjectsOverLimit));
    // The import still counts as done when some objects were lost, because the layer has been
    // replaced by then. The message only tells what is missing.
    if (!lost.empty()) host.ShowMessage(lost + path, kMbIconWarning, kMbOk);
    return true;
}

void ImportVectorLayer(IObjectWindowHost& host)
{
    std::string path;
    if (host.AskVectorLayerFile(path)) ImportVectorLayer(host, path);
}

bool ExportVectorLayer(IObjectWindowHost& host, const std::string& path)
{
    const TActive a = Active();
    const CMangaLayer* layer = a ? GetActiveVectorLayer(*a.document) : nullptr;
    if (!layer) return false;
    // The canvas size is taken from the document and written with the layer's objects.
    const bool written = SaveVectorLayerFile(a.document->width, a.document->height, *layer, path);
    if (!written) {
        host.ShowMessage(ProgramHost().UiText(kTextSaveFailed) + "\n\n" + path, kMbIconWarning, kMbOk);
        return false;
    }
    a.document->SetFilePath(path);
    return true;
}

void ExportVectorLayer(IObjectWindowHost& host)
{
    std::string path;
    if (host.AskVectorLayerSavePath(path)) ExportVectorLayer(host, path);
}

namespace {

// Copy and cut share this path and differ only in the tag. The window refresh also runs when the
// clipboard could not be filled.
void PutVectors(IObjectWindowHost& host, int32_t tag)
{
    const TClipDocument source = host.GetActiveClipDocument();
    if (!source.document || !GetActiveVectorLayer(*source.document)) return;
    if (!PutVectorsOnClipboard(tag, source, host.GetOpenDocuments()))
        host.ShowMessage(ProgramHost().UiText(kTextClipboardFailed), kMbIconWarning, kMbOk);
    ProgramHost().UpdateWindows(RefreshForChange(kChangeObjectPick));
}

}  // namespace

void CopyVectors(IObjectWindowHost& host)
{
    PutVectors(host, CLIP_VECTOR_COPY);
}
void CutVectors(IObjectWindowHost& host)
{
    PutVectors(host, CLIP_VECTOR_CUT);
}

void PasteVectors(IObjectWindowHost& host)
{
    const TClipDocument destination = host.GetActiveClipDocument();
    if (!destination.document) return;
    // Calls the overload that takes a destination and the open documents, not this function again.
    const TPasteResult result = PasteVectors(destination, host.GetOpenDocuments());
    if (result == kPasteFull) ReportFull(host);
    if (result == kPasteNoMemory) Report(host, kObjectNoMemory);
    if (result == kPasteLocked) host.ShowMessage(ProgramHost().UiText(kTextLayerLocked), kMbIconWarning, kMbOk);
    // Reached after every paste result, including the refusals reported above.
    ProgramHost().LayOutDocument();
    ProgramHost().UpdateWindows(RefreshForChange(kChangeObjects));
}

void MarkCutObjects(IObjectWindowHost& host)
{
    // The overload for a list of documents does the marking, in all open documents and not just
    // the active one.
    MarkCutObjects(host.GetOpenDocuments());
    ProgramHost().UpdateWindows(RefreshForChange(kChangeObjectPick));
}

// On an 8-bit layer heights below 70 open the levels, 70 to 139 the halftone, and from 140 on
// nothing. A 32-bit layer opens the levels in both bands, and a 1-bit layer the dither at whatever
// height.
TInfoAction InfoPageAction(uint8_t layerKind, int pointerY)
{
    // Has to equal the band height the information page is drawn with, or a double click opens the
    // dialog of a different band.
    constexpr int kBand = 70;
    switch (layerKind) {
    case kLayer1: return kInfoDither;
    case kLayer32: return pointerY < 2 * kBand ? kInfoLevels : kInfoNothing;
    case kLayer8:
        if (pointerY < kBand) return kInfoLevels;
        return pointerY < 2 * kBand ? kInfoHalftone : kInfoNothing;
    default: return kInfoNothing;
    }
}

}  // namespace vorn
