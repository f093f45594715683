#include "files/save_dispatch.h"

#include "document/layer_image.h"
#include "files/native_document.h"
#include "files/single_file.h"
#include "foundation/blit_mode.h"
#include "foundation/text_convert.h"
#include "imageio/bmp_file.h"
#include "imageio/jpeg_file.h"
#include "imageio/png_file.h"
#include "imageio/psd_writer.h"
#include "imageio/tga_file.h"
#include "imageio/tiff_file.h"
#include "platform/file_status.h"
#include "vector/canvas_info.h"

namespace vorn {

const char kSaveAsFilter[] =
    "kelpad (*.kep)|*.kep|kelpad (*.kel+.kelbin)|*.kel|PSD (*.psd)|*.psd|PNG (*.png)|*.png|BMP (*.bmp)|*.bmp|"
    "TARGA (*.tga)|*.tga|JPEG (*.jpg)|*.jpg|TIFF (*.tif)|*.tif";

namespace {

const char kUntitled[] = "Untitled";
const char kDefaultExtension[] = ".kep";
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr uint32_t kTransparent = 0;
constexpr int kDefaultJpegQuality = 80;
constexpr int64_t kMegabyte = 1 << 20;
const char kNoRasterMemory[] = "ラスタライズ用のメモリが足りません\n\n";

struct TExtensionIndex {
    const char* extension;
    int index;
};
const TExtensionIndex kFilterIndexes[] = {{".kel", 2}, {".psd", 3}, {".png", 4}, {".bmp", 5}, {".tga", 6},
                                          {".jpg", 7}, {".jpeg", 7}, {".tif", 8}, {".tiff", 8}};

const char* const kSaveExtensions[] = {".jpg", ".jpeg", ".png", ".tga", ".tif", ".tiff",
                                       ".bmp", ".kep",  ".kel", ".psd"};

bool IsSaveExtension(const std::string& extension)
{
    for (const char* e : kSaveExtensions)
        if (extension == e) return true;
    return false;
}

bool IsOneOf(const std::string& extension, std::initializer_list<const char*> list)
{
    for (const char* e : list)
        if (extension == e) return true;
    return false;
}

template <class TTiled>
bool PlaceLayer(const CMangaEngine& document, const CMangaLayer& layer, const TTiled& source, TTiled& out)
{
    return out.Resize(document.width, document.height) &&
           out.BlendTile(TileBlitDesc<TTiled>(kBlitOr), layer.prop.ofsx, layer.prop.ofsy, source);
}

// Whether the layer lies exactly on the canvas: offset 0 and the canvas size.
template <class TTiled>
bool IsExact(const CMangaEngine& document, const CMangaLayer& layer, const TTiled& image)
{
    return layer.prop.ofsx == 0 && layer.prop.ofsy == 0 && image.width == document.width &&
           image.height == document.height;
}

// Writes the layer's image of its depth, placed on the canvas when it is
// not exact, with the writer of the extension.
template <class TTiled, class TWrite>
bool WriteLayerImage(const CMangaEngine& document, const CMangaLayer& layer, const TTiled& image, TWrite write)
{
    if (IsExact(document, layer, image)) return write(image);
    TTiled placed;
    return PlaceLayer(document, layer, image, placed) && write(placed);
}

bool WriteSingleLayer(IDocumentHost& host, const CMangaEngine& document, const CMangaLayer& layer,
                      const std::string& path, const std::string& extension)
{
    host.BeginProgress();
    const TProgressProc progress = host.GetProgressCallback();
    const int dpi = document.dpi;
    bool ok = false;
    if (extension == ".bmp") {
        WithLayerImage(layer, [&](const auto& image) {
            ok = WriteLayerImage(document, layer, image, [&](const auto& im) {
                if constexpr (std::decay_t<decltype(im)>::kBits == 32) return SaveBmpTile32(im, path, progress);
                if constexpr (std::decay_t<decltype(im)>::kBits == 8) return SaveBmpTile8(im, path, progress);
                if constexpr (std::decay_t<decltype(im)>::kBits == 1) return SaveBmpTile1(im, path, progress);
            });
        });
    } else if (extension == ".png") {
        WithLayerImage(layer, [&](const auto& image) {
            ok = WriteLayerImage(document, layer, image, [&](const auto& im) {
                if constexpr (std::decay_t<decltype(im)>::kBits == 32) return SavePngTile32Rgba(path, im, progress);
                if constexpr (std::decay_t<decltype(im)>::kBits == 8) return SavePngTile8(path, im, progress);
                if constexpr (std::decay_t<decltype(im)>::kBits == 1) return SavePngTile1(path, im, progress);
            });
        });
    } else {
        WithLayerImage(layer, [&](const auto& image) {
            ok = WriteLayerImage(document, layer, image, [&](const auto& im) {
                if constexpr (std::decay_t<decltype(im)>::kBits == 32) return SaveTiffTile32(im, dpi, path, progress);
                if constexpr (std::decay_t<decltype(im)>::kBits == 8) return SaveTiffTile8(im, dpi, path, progress);
                if constexpr (std::decay_t<decltype(im)>::kBits == 1) return SaveTiffTile1(im, dpi, path, progress);
            });
        });
    }
    host.EndProgress();
    return ok;
}

// Whether a colour layer lets the canvas show through anywhere: a pixel
// short of opaque, or a part of the canvas its image does not reach.
bool IsSeeThrough(const CMangaEngine& document, const CMangaLayer& layer)
{
    const TMangaLayerProp& p = layer.prop;
    const CImageTile32& image = layer.image32;
    const bool covers = p.ofsx <= 0 && p.ofsy <= 0 && int64_t{p.ofsx} + image.width >= document.width &&
                        int64_t{p.ofsy} + image.height >= document.height;
    return !covers || HasTransparentPixel(image);
}

// Whether an exchange file of the document's one layer brings that layer
// back as it is. Such files hold pixels only: reading one gives a plain
// layer (black ink, full opacity, normal, shown, no halftone screen) at the
// canvas's place and size, so any other setting is lost, and so are the
// pixels of a layer reaching past the canvas and, in a file that does not
// keep transparency (`keepsTransparency` false), the transparent pixels of
// a colour layer (and the canvas it leaves uncovered) and the bare paper of
// an ink layer flattened into colour: both come back opaque white. Names
// and lock flags do not count: they change nothing of the picture.
bool ExportKeepsLayer(const CMangaEngine& document, const CMangaLayer& layer, bool keepsTransparency)
{
    const TMangaLayerProp plain;
    const TMangaLayerProp& p = layer.prop;
    if (p.mode != plain.mode || p.alpha != plain.alpha || !p.visible || p.halftoneType != kHalftoneNone)
        return false;
    if (layer.kind != kLayer32 && p.color != plain.color) return false;
    if (!keepsTransparency && (layer.kind != kLayer32 || IsSeeThrough(document, layer))) return false;
    bool onCanvas = false;
    WithLayerImage(layer, [&](const auto& image) {
        onCanvas = p.ofsx >= 0 && p.ofsy >= 0 && int64_t{p.ofsx} + image.width <= document.width &&
                   int64_t{p.ofsy} + image.height <= document.height;
    });
    return onCanvas;
}

// The composite of the document for an export, after the export options.
// False when the options were cancelled or the composite could not be made.
bool RasterizeTiles(IDocumentHost& host, CMangaEngine& document, TExportOptions& options, CImageTile32& image,
                    bool& cancelled)
{
    if (!host.ShowExportOptions(options)) {
        cancelled = true;
        return false;
    }
    int w = document.width, h = document.height;
    ClampCanvasSize(w, h);
    host.BeginProgress();
    TCompositeOptions composite;
    composite.background = options.keepTransparency ? kTransparent : kOpaqueWhite;
    const bool ok = image.Resize(w, h) &&
                    document.RenderToTileImage(image, composite, 0, h, host.GetProgressCallback()) != 0;
    host.EndProgress();
    return ok;
}

// The composite as one plain image for the JPEG and TARGA writers, which
// flatten it onto white unless the transparency is kept. An image too large
// for memory is reported and counts as cancelled.
bool WritePlainComposite(IDocumentHost& host, CMangaEngine& document, const std::string& path,
                         const std::string& extension, TExportOptions& options, bool& cancelled)
{
    if (!host.ShowExportOptions(options)) {
        cancelled = true;
        return false;
    }
    int w = document.width, h = document.height;
    ClampCanvasSize(w, h);
    host.BeginWaitCursor();
    CImage32 image;
    if (!image.Create(w, h)) {
        host.EndWaitCursor();
        const int64_t megabytes = int64_t{w} * h * 4 / kMegabyte;
        host.ShowMessage(TMessageOwner::kDocumentWindow, kNoRasterMemory + std::to_string(megabytes) + " MB",
                         kIconWarning, kButtonsOk);
        cancelled = true;
        return false;
    }
    host.BeginProgress();
    TCompositeOptions composite;
    composite.background = options.keepTransparency ? kTransparent : kOpaqueWhite;
    const bool rendered = document.RenderToImage(image, composite, host.GetProgressCallback()) != 0;
    host.EndProgress();
    bool ok = false;
    if (rendered) {
        const bool jpeg = extension != ".tga";
        if (jpeg || !options.keepTransparency) image.ApplyPixelOp(kPixelOpOver, kOpaqueWhite);
        ok = jpeg ? SaveJpegImage32(image, path, static_cast<uint8_t>(options.quality))
                  : SaveTgaImage32(image, path);
    }
    host.EndWaitCursor();
    return ok;
}

// Writes the PSD after its options; cancelling them sets `cancelled`.
// `keepsAll` tells whether the file holds the document whole.
bool WritePsdFile(IDocumentHost& host, CMangaEngine& document, const std::string& path, bool& cancelled,
                  bool& keepsAll)
{
    TPsdOptions options;
    options.colourEnabled = document.HasColoredMonoLayer();
    if (!host.ShowPsdOptions(options)) {
        cancelled = true;
        return false;
    }
    keepsAll = PsdKeepsDocument(document, options.ignoreColour);
    host.BeginProgress();
    const bool ok = WritePsd(path, document, options.packBits, options.ignoreColour, host.GetProgressCallback());
    host.EndProgress();
    return ok;
}

// The composite as a tiled image for the BMP, TIFF and PNG writers.
bool WriteTiledComposite(IDocumentHost& host, CMangaEngine& document, const std::string& path,
                         const std::string& extension, TExportOptions& options, bool& cancelled)
{
    CImageTile32 image;
    if (!RasterizeTiles(host, document, options, image, cancelled)) return false;
    host.BeginProgress();
    const TProgressProc progress = host.GetProgressCallback();
    bool ok;
    if (extension == ".bmp")
        ok = SaveBmpTile32(image, path, progress);
    else if (extension == ".png")
        ok = options.keepTransparency ? SavePngTile32Rgba(path, image, progress)
                                      : SavePngTile32Rgb(path, image, progress);
    else
        ok = SaveTiffTile32(image, document.dpi, path, progress);
    host.EndProgress();
    return ok;
}

// Writes the page's composite; `keptTransparency` tells whether the file
// holds its transparency (a PNG or TARGA written with it kept).
bool WriteComposite(IDocumentHost& host, CMangaEngine& document, const std::string& path,
                    const std::string& extension, bool& cancelled, bool& keptTransparency)
{
    const bool alphaFormat = IsOneOf(extension, {".png", ".tga"});
    TExportOptions options;
    options.transparencyOffered = alphaFormat;
    options.keepTransparency = options.transparencyOffered;
    options.quality = IsOneOf(extension, {".jpg", ".jpeg"}) ? kDefaultJpegQuality : 0;
    // A single layer with nothing to keep starts unchecked; a 32-bit one
    // with transparent pixels keeps them unless the person says otherwise.
    if (document.layers.count == 1) {
        const CMangaLayer& only = *document.GetLayer(0);
        const bool transparent = only.kind == kLayer32 && IsSeeThrough(document, only);
        if (only.kind == kLayer32 && !transparent) options.transparencyOffered = false;
        if (!transparent) options.keepTransparency = false;
    }
    const bool ok = IsOneOf(extension, {".bmp", ".tif", ".tiff", ".png"})
                        ? WriteTiledComposite(host, document, path, extension, options, cancelled)
                        : WritePlainComposite(host, document, path, extension, options, cancelled);
    keptTransparency = alphaFormat && options.keepTransparency;
    return ok;
}

// Whether the file written with the extension keeps everything of the
// document (PSD files tell it themselves). Of the exchange formats only
// TIFF carries the resolution; the others read back at the default one.
bool HoldsWholeDocument(const CMangaEngine& document, const std::string& extension, bool keepsTransparency)
{
    if (IsOneOf(extension, {".kel", ".kep"})) return true;
    if (document.layers.count > 1) return false;
    if (!IsOneOf(extension, {".tif", ".tiff"}) && document.dpi != kDefaultDpi) return false;
    return document.layers.count == 0 || ExportKeepsLayer(document, *document.GetLayer(0), keepsTransparency);
}

}  // namespace

std::string SaveAsTypeFilter()
{
    std::string patterns;
    for (const char* e : kSaveExtensions) patterns += (patterns.empty() ? "*" : ";*") + std::string(e);
    return std::string(kSaveAsFilter) + "|" + patterns + "|" + patterns;
}

int SaveAsFilterIndex(const std::string& lowerExtension)
{
    for (const TExtensionIndex& e : kFilterIndexes)
        if (lowerExtension == e.extension) return e.index;
    return 1;
}

bool SaveToFile(IDocumentHost& host, const std::string& path, const std::string& extension, bool& cancelled)
{
    cancelled = false;
    CMangaEngine* document = host.GetActiveDocument();
    if (!document) return false;
    const CMangaLayer* active = document->GetActiveLayer();
    bool written = false;
    // A layer written at its own depth keeps its coverage; a colour layer
    // keeps its alpha only in PNG.
    bool keepsTransparency = false;
    if (document->layers.count == 1 && active && active->kind != kLayerVector &&
        IsOneOf(extension, {".bmp", ".tif", ".tiff", ".png"})) {
        written = WriteSingleLayer(host, *document, *active, path, extension);
        keepsTransparency = active->kind != kLayer32 || extension == ".png";
    }
    if (!written && extension == ".kel") {
        host.BeginProgress();
        written = SaveNativeDocument(*document, path, host.GetProgressCallback());
        host.EndProgress();
    }
    if (!written && extension == ".kep") {
        host.BeginProgress();
        written = SaveSingleFileDocument(*document, path, host.GetProgressCallback());
        host.EndProgress();
    }
    bool psdKeepsAll = false;
    if (!written && extension == ".psd") written = WritePsdFile(host, *document, path, cancelled, psdKeepsAll);
    if (!written && !cancelled && IsOneOf(extension, {".bmp", ".tif", ".tiff", ".png", ".jpg", ".jpeg", ".tga"}))
        written = WriteComposite(host, *document, path, extension, cancelled, keepsTransparency);
    if (!written) return false;
    if (extension == ".psd" ? psdKeepsAll : HoldsWholeDocument(*document, extension, keepsTransparency)) {
        document->SetFilePath(path);
        if (CMangaUndo* undo = host.GetActiveUndo()) undo->MarkSaved();
        document->modified = false;
    }
    host.ResizeDocumentWindows();
    host.FocusMainWindow();
    return true;
}

namespace {

// Whether every file the save would replace is a regular file or missing;
// otherwise the person is told (UI text 183) and nothing is written: a
// pipe or device is never put aside for a file.
bool AreTargetsFiles(IDocumentHost& host, const std::string& path, const std::string& extension)
{
    for (const std::string& target : {path, extension == ".kel" ? NativeBinaryPath(path) : path}) {
        if (!PathExists(target) || IsRegularFile(target)) continue;
        host.ShowMessage(TMessageOwner::kDocumentWindow, host.GetText(kTextNotAFile) + "\n\n" + target,
                         kIconWarning, kButtonsOk);
        return false;
    }
    return true;
}

// SaveToFile, telling the person of every failure that was not a cancel
// (UI text 83).
bool SaveAndTell(IDocumentHost& host, const std::string& path, const std::string& extension)
{
    if (!AreTargetsFiles(host, path, extension)) return false;
    bool cancelled = false;
    if (SaveToFile(host, path, extension, cancelled)) return true;
    if (!cancelled)
        host.ShowMessage(TMessageOwner::kDocumentWindow, host.GetText(kTextSaveFailed) + "\n\n" + path, kIconWarning,
                         kButtonsOk);
    return false;
}

}  // namespace

bool SaveDocument(IDocumentHost& host, const std::string& path)
{
    const std::string extension = LowerCase(ExtensionOf(path));
    if (!IsSaveExtension(extension)) {
        host.ShowMessage(TMessageOwner::kDocumentWindow, host.GetText(kTextCannotOverwrite), kIconWarning,
                         kButtonsOk);
        return false;
    }
    return SaveAndTell(host, path, extension);
}

bool SaveDocumentAs(IDocumentHost& host)
{
    CMangaEngine* document = host.GetActiveDocument();
    if (!document) return false;
    TSaveDialogSetup dialog;
    dialog.defaultExtension = kDefaultExtension;
    dialog.filter = kSaveAsFilter;
    dialog.typeFilter = SaveAsTypeFilter();
    dialog.folder = DirectoryOf(host.GetLastSaveFile());
    const std::string current = document->GetFilePath();
    const std::string name = FileNameOf(current);
    const std::string extension = ExtensionOf(name);
    dialog.fileName = name.substr(0, name.size() - extension.size());
    if (current != kUntitled) {
        dialog.folder = DirectoryOf(current);
        dialog.filterIndex = SaveAsFilterIndex(LowerCase(extension));
    }
    if (!host.RunSaveDialog(dialog)) return false;
    if (!SaveAndTell(host, dialog.chosenPath, LowerCase(ExtensionOf(dialog.chosenPath)))) return false;
    host.SetLastSaveFile(dialog.chosenPath);
    return true;
}

}  // namespace vorn
