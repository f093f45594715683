#include "files/open_dispatch.h"

#include <memory>

#include "files/compact_document.h"
#include "files/native_document.h"
#include "files/single_file.h"
#include "files/vector_layer_file.h"
#include "foundation/text_convert.h"
#include "imageio/bmp_file.h"
#include "imageio/image_import.h"
#include "imageio/png_file.h"
#include "imageio/psd_layered_reader.h"
#include "imageio/tiff_file.h"
#include "platform/file_status.h"

namespace vorn {

const char kOpenFilterTail[] =
    "|*.bmp;*.png;*.jpeg;*.jpg;*.tga;*.tif;*.tiff;*.kep;*.kel;*.kelbin;*.kelmob;*.rvl;*.psd"
    "|kelpad (*.kep)|*.kep|kelpad (*.kel+.kelbin)|*.kel;*.kelbin|kelpad mobile (*.kelmob)|*.kelmob"
    "|PSD (*.psd)|*.psd|PNG (*.png)|*.png|BMP (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg;*.jpeg|TGA (*.tga)|*.tga"
    "|TIFF (*.tif)|*.tif;*.tiff";

namespace {

constexpr int kVectorFileDpi = 300;
const char kMissingXml[] = "XML part not found! \n\n";
const char kMissingBinary[] = "BINARY part not found! \n\n";

using TDocument = std::unique_ptr<CMangaEngine>;
// Damaged layers named in one message at most; more end in "...".
constexpr size_t kMaxLayersNamed = 20;

// The steps every successful open ends with, on the active window.
void FinishOpen(IDocumentHost& host, const std::string& path)
{
    CMangaEngine* document = host.GetActiveDocument();
    if (!document) return;
    host.ResizeDocumentWindows();
    host.AddRecentFile(path);
    document->SetFilePath(path);
    host.AddRecentFolder(RecentFolderOf(path));
}

// Runs a reader of a whole document between progress calls; the document
// goes into a new window only when the reader succeeded.
template <class TRead>
bool OpenDocument(IDocumentHost& host, const std::string& path, TRead read)
{
    TDocument document(new CMangaEngine);
    host.BeginProgress();
    const bool ok = read(*document, host.GetProgressCallback());
    host.EndProgress();
    if (!ok) return false;
    host.AddDocumentWindow(std::move(document));
    FinishOpen(host, path);
    return true;
}

// Tells what a native reader found wrong in the document it opened into the
// active window. Damaged layers leave the document marked modified, so that
// closing it asks first and the loss is never saved unseen.
void ReportReadProblems(IDocumentHost& host, const TNativeReadReport& report)
{
    std::string text;
    if (report.stampsDiffer) text = host.GetText(kTextPartsOfOtherSaves);
    if (!report.damagedLayers.empty()) {
        if (!text.empty()) text += "\n\n";
        text += host.GetText(kTextDamagedLayers);
        for (size_t i = 0; i < report.damagedLayers.size() && i < kMaxLayersNamed; ++i)
            text += "\n" + report.damagedLayers[i];
        if (report.damagedLayers.size() > kMaxLayersNamed) text += "\n...";
        if (CMangaEngine* document = host.GetActiveDocument()) document->modified = true;
        if (CMangaUndo* undo = host.GetActiveUndo()) undo->Clear(true);
    }
    if (!text.empty()) host.ShowMessage(TMessageOwner::kMainWindow, text, kIconWarning, kButtonsOk);
}

bool OpenPair(IDocumentHost& host, const std::string& path, const std::string& extension, bool& reported)
{
    const std::string xmlPath = extension == ".kelbin" ? ReplaceExtension(path, ".kel") : path;
    const std::string binPath = NativeBinaryPath(xmlPath);
    for (const auto& part : {std::make_pair(xmlPath, kMissingXml), std::make_pair(binPath, kMissingBinary)}) {
        if (PathExists(part.first)) continue;
        host.ShowMessage(TMessageOwner::kNone, part.second + part.first, kIconWarning, kButtonsOk);
        reported = true;
        return false;
    }
    TNativeReadReport report;
    const bool opened = OpenDocument(host, xmlPath, [&](CMangaEngine& d, const TProgressProc& progress) {
        return LoadNativeDocument(d, xmlPath, host.GetFontList(), progress, &report);
    });
    if (opened) ReportReadProblems(host, report);
    return opened;
}

bool OpenVectorLayerFile(IDocumentHost& host, const std::string& path)
{
    host.BeginWaitCursor();
    TDocument document(new CMangaEngine);
    document->InitDocument(10, 10, kLayerVector);
    document->dpi = kVectorFileDpi;
    CMangaLayer& layer = *document->GetActiveLayer();
    host.BeginProgress();
    bool ok = LoadVectorLayerFile(layer, path, host.GetFontList(), host.GetProgressCallback());
    host.EndProgress();
    if (ok) ok = document->ResizeCanvasAnchored(layer.vectorWidth, layer.vectorHeight, 0, nullptr);
    if (ok) {
        document->SetFilePath(path);
        host.AddDocumentWindow(std::move(document));
        FinishOpen(host, path);
    }
    host.EndWaitCursor();
    return ok;
}

bool OpenTiff(IDocumentHost& host, const std::string& path)
{
    CImageTile32 t32;
    CImageTile8 t8;
    CImageTile1 t1;
    int resolution = kDefaultDpi, depth = 0;
    host.BeginProgress();
    const bool ok = LoadTiffTile(&t32, &t8, &t1, &resolution, &depth, path, host.GetProgressCallback());
    host.EndProgress();
    if (!ok) return false;
    NewDocumentFromTiles(host, depth == 24 ? &t32 : nullptr, depth == 8 ? &t8 : nullptr, depth == 1 ? &t1 : nullptr);
    if (CMangaEngine* document = host.GetActiveDocument()) {
        document->dpi = resolution;
        FinishOpen(host, path);
    }
    return true;
}

bool OpenPng(IDocumentHost& host, const std::string& path)
{
    CPngDecoder decoder;
    if (!decoder.Open(path)) return false;
    host.BeginProgress();
    bool ok;
    if (decoder.IsGrey()) {
        CImageTile8 image;
        ok = PngToTile8(decoder, image, host.GetProgressCallback());
        if (ok) NewDocumentFromTiles(host, nullptr, &image, nullptr);
    } else {
        CImageTile32 image;
        ok = PngToTile32(decoder, image, host.GetProgressCallback());
        if (ok) NewDocumentFromTiles(host, &image, nullptr, nullptr);
    }
    host.EndProgress();
    if (ok) FinishOpen(host, path);
    return ok;
}

bool OpenBmp(IDocumentHost& host, const std::string& path)
{
    int bits = 0;
    bool compressed = false;
    if (!ProbeBmpFile(path, &bits, &compressed)) return false;
    host.BeginProgress();
    const TProgressProc progress = host.GetProgressCallback();
    bool ok = false;
    if (bits == 24) {
        CImageTile32 image;
        ok = LoadBmpTile32(image, path, progress);
        if (ok) NewDocumentFromTiles(host, &image, nullptr, nullptr);
    } else if (bits == 8) {
        CImageTile8 image;
        ok = LoadBmpTile8(image, path, progress);
        if (ok) NewDocumentFromTiles(host, nullptr, &image, nullptr);
    } else if (bits == 1) {
        CImageTile1 image;
        ok = LoadBmpTile1(image, path, progress);
        if (ok) NewDocumentFromTiles(host, nullptr, nullptr, &image);
    }
    host.EndProgress();
    if (ok) FinishOpen(host, path);
    return ok;
}

// The generic import of every file no branch opened: one 32-bit layer at
// the default resolution.
bool ImportAnyImage(IDocumentHost& host, const std::string& path, const std::string& extension)
{
    host.BeginWaitCursor();
    CImage32 picture;
    int resolution = kDefaultDpi;
    const bool ok = ImportImageFile(picture, path, extension, &resolution);
    if (ok) {
        NewDocumentFromImage(host, &picture, nullptr, nullptr);
        FinishOpen(host, path);
    }
    host.EndWaitCursor();
    return ok;
}

// A new window for a document made by `init`.
template <class TInit>
void NewDocumentWindow(IDocumentHost& host, TInit init)
{
    host.BeginWaitCursor();
    TDocument document(new CMangaEngine);
    init(*document);
    host.AddDocumentWindow(std::move(document));
    host.EndWaitCursor();
}

}  // namespace

std::string RecentFolderOf(const std::string& path)
{
    const std::string folder = DirectoryOf(path);
    if (folder.size() <= 1) return folder;
    return folder.substr(0, folder.size() - 1);
}

bool IsAlreadyOpen(const IDocumentHost& host, const std::string& path)
{
    const std::string wanted =
        LowerCase(ExtensionOf(path)) == ".kelbin" ? ReplaceExtension(path, ".kel") : path;
    for (const CMangaEngine* document : host.GetOpenDocuments())
        if (document->GetFilePath() == wanted) return true;
    return false;
}

bool OpenFile(IDocumentHost& host, const std::string& path)
{
    if (IsAlreadyOpen(host, path) &&
        host.ShowMessage(TMessageOwner::kMainWindow, path + "\n\n" + host.GetText(kTextAlreadyOpen),
                         kIconInformation, kButtonsOkCancel) != kAnswerOk)
        return false;
    const std::string extension = LowerCase(ExtensionOf(path));
    bool opened = false;
    if (extension == ".kep") {
        TNativeReadReport report;
        opened = OpenDocument(host, path, [&](CMangaEngine& d, const TProgressProc& progress) {
            return LoadSingleFileDocument(d, path, host.GetFontList(), progress, &report);
        });
        if (opened) ReportReadProblems(host, report);
    } else if (extension == ".kel" || extension == ".kelbin") {
        bool reported = false;
        opened = OpenPair(host, path, extension, reported);
        if (reported) return false;
    } else if (extension == ".kelmob") {
        opened = OpenDocument(host, path, [&](CMangaEngine& d, const TProgressProc&) {
            return LoadCompactDocument(d, path);
        });
    } else if (extension == ".rvl") {
        opened = OpenVectorLayerFile(host, path);
    } else if (extension == ".psd") {
        opened = OpenDocument(host, path, [&](CMangaEngine& d, const TProgressProc& progress) {
            return ReadPsdLayered(path, d, true, progress);
        });
    } else if (extension == ".tif" || extension == ".tiff") {
        opened = OpenTiff(host, path);
    } else if (extension == ".png") {
        opened = OpenPng(host, path);
    } else if (extension == ".bmp") {
        opened = OpenBmp(host, path);
    }
    if (!opened) opened = ImportAnyImage(host, path, extension);
    if (opened) {
        host.SetLastOpenFile(path);
    } else {
        host.ShowMessage(TMessageOwner::kMainWindow, host.GetText(kTextOpenFailed) + "\n\n" + path, kIconWarning,
                         kButtonsOk);
    }
    return opened;
}

bool ShowOpenDialog(IDocumentHost& host, const std::string& folder)
{
    TOpenDialogSetup dialog;
    dialog.filter = host.GetText(kTextImageFiles) + kOpenFilterTail;
    dialog.filterIndex = host.GetLastOpenIndex();
    dialog.folder = folder;
    if (!host.RunOpenDialog(dialog)) return false;
    bool result = false;
    for (const std::string& path : dialog.chosenPaths) result = OpenFile(host, path);
    if (result) host.SetLastOpenIndex(dialog.filterIndex);
    return result;
}

bool OpenWithDialog(IDocumentHost& host) { return ShowOpenDialog(host, DirectoryOf(host.GetLastOpenFile())); }

void NewDocumentFromTiles(IDocumentHost& host, const CImageTile32* t32, const CImageTile8* t8,
                          const CImageTile1* t1)
{
    NewDocumentWindow(host, [&](CMangaEngine& d) {
        if (t32) d.InitFromTiles32(*t32);
        if (t8) d.InitFromTiles8(*t8);
        if (t1) d.InitFromTiles1(*t1);
    });
}

void NewDocumentFromImage(IDocumentHost& host, const CImage32* i32, const CImage8* i8, const CImage1* i1)
{
    NewDocumentWindow(host, [&](CMangaEngine& d) {
        if (i32) d.InitFromImage32(*i32);
        if (i8) d.InitFromImage8(*i8);
        if (i1) d.InitFromImage1(*i1);
    });
}

}  // namespace vorn
