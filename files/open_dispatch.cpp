#include "files/open_dispatch.h"

#include <memory>
#include <string>
#include <utility>

#include "files/compact_document.h"
#include "files/native_document.h"
#include "files/pair_recovery.h"
#include "files/single_file.h"
#include "files/vector_layer_file.h"
#include "foundation/text_convert.h"
#include "imageio/bmp_file.h"
#include "imageio/image_import.h"
#include "imageio/image_io_status.h"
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

// How an attempt at a file ended: opened, not readable by that reader (the
// generic import may try), or failed after the person was told why.
enum class TOpened { kYes, kNo, kTold };

TOpened OpenedIf(bool ok) { return ok ? TOpened::kYes : TOpened::kNo; }
// Damaged layers named in one message at most; more end in "...".
constexpr size_t kMaxLayersNamed = 20;

// Tells that nothing could open the file (UI text 71), with the picture
// reader's reason when there is one.
void ReportOpenFailed(IDocumentHost& host, const std::string& path, const std::string& reason = std::string())
{
    std::string text = host.GetText(kTextOpenFailed) + "\n\n" + path;
    if (!reason.empty()) text += "\n\n" + reason;
    host.ShowMessage(TMessageOwner::kMainWindow, text, kIconWarning, kButtonsOk);
}

// The steps every successful open ends with, on the active window.
void FinishOpen(IDocumentHost& host, const std::string& path)
{
    CMangaEngine* document = host.GetActiveDocument();
    if (!document) return;
    // Named before the re-layout, which gives the window its title: a window
    // covered by the next file's before it was ever painted keeps that one.
    document->SetFilePath(path);
    host.ResizeDocumentWindows();
    host.AddRecentFile(path);
    host.AddRecentFolder(RecentFolderOf(path));
}

// Runs a reader of a whole document between progress calls; the document
// goes into a new window only when the reader succeeded.
template <class TRead>
TOpened OpenDocument(IDocumentHost& host, const std::string& path, TRead read)
{
    TDocument document(new CMangaEngine);
    host.BeginProgress();
    const bool ok = read(*document, host.GetProgressCallback());
    host.EndProgress();
    if (!ok) return TOpened::kNo;
    if (!host.AddDocumentWindow(std::move(document))) return TOpened::kTold;
    FinishOpen(host, path);
    return TOpened::kYes;
}

// FinishOpen after a new window from an image, which tells by itself when
// it could not be made.
TOpened FinishNewDocument(IDocumentHost& host, const std::string& path, bool made)
{
    if (!made) return TOpened::kTold;
    FinishOpen(host, path);
    return TOpened::kYes;
}

// Tells what a native reader found wrong in the document it opened into the
// active window. Damaged layers, layers left out and parts of different
// saves leave the document marked changed.
void ReportReadProblems(IDocumentHost& host, const TNativeReadReport& report)
{
    std::string text;
    const auto paragraph = [&text](const std::string& more) { text += (text.empty() ? "" : "\n\n") + more; };
    if (report.stampsDiffer) paragraph(host.GetText(kTextPartsOfOtherSaves));
    if (!report.damagedLayers.empty()) {
        paragraph(host.GetText(kTextDamagedLayers));
        for (size_t i = 0; i < report.damagedLayers.size() && i < kMaxLayersNamed; ++i)
            text += "\n" + report.damagedLayers[i];
        if (report.damagedLayers.size() > kMaxLayersNamed) text += "\n...";
    }
    if (report.layersLeftOut > 0)
        paragraph(host.GetText(kTextLayersLeftOut) + " " + std::to_string(report.layersLeftOut));
    if (text.empty()) return;
    MarkActiveDocumentUnsaved(host);
    host.ShowMessage(TMessageOwner::kMainWindow, text, kIconWarning, kButtonsOk);
}

// OpenDocument for a reader of the program's own files, which notes in
// the report what it found damaged; the person is then told.
template <class TRead>
TOpened OpenOwnDocument(IDocumentHost& host, const std::string& path, TRead read)
{
    TNativeReadReport report;
    const TOpened opened = OpenDocument(
        host, path, [&](CMangaEngine& d, const TProgressProc& progress) { return read(d, progress, report); });
    if (opened == TOpened::kYes) ReportReadProblems(host, report);
    return opened;
}

// When a save of the pair was killed between its renames, offers the whole
// version it left (UI text 182): put back, the pair opens whole. Declined,
// the mixed pair opens as it is, and the private parts stay for the next
// open to offer again.
void OfferWholeVersion(IDocumentHost& host, const std::string& xmlPath)
{
    TPairRecovery found;
    if (!FindPairRecovery(xmlPath, found)) return;
    if (host.ShowMessage(TMessageOwner::kMainWindow, host.GetText(kTextWholeVersionFound) + "\n\n" + xmlPath,
                         kIconQuestion, kButtonsYesNo) != kAnswerYes)
        return;
    RestorePairPart(found);
}

// The XML part a pair is opened and named by: the path itself, or for a
// binary part the XML part beside it, in the case its extension has on disk.
std::string PairXmlPath(const std::string& path)
{
    return LowerCase(ExtensionOf(path)) == ".kelbin" ? WithExtensionCaseFound(ReplaceExtension(path, ".kel")) : path;
}

TOpened OpenPair(IDocumentHost& host, const std::string& path)
{
    const std::string xmlPath = PairXmlPath(path);
    OfferWholeVersion(host, xmlPath);
    const std::string binPath = NativeBinaryPath(xmlPath);
    for (const auto& part : {std::make_pair(xmlPath, kMissingXml), std::make_pair(binPath, kMissingBinary)}) {
        if (IsRegularFile(part.first)) continue;
        if (PathExists(part.first)) return TOpened::kNo;
        host.ShowMessage(TMessageOwner::kNone, part.second + part.first, kIconWarning, kButtonsOk);
        return TOpened::kTold;
    }
    return OpenOwnDocument(host, xmlPath,
                           [&](CMangaEngine& d, const TProgressProc& progress, TNativeReadReport& report) {
                               return LoadNativeDocument(d, xmlPath, host.GetFontList(), progress, &report);
                           });
}

TOpened OpenVectorLayerFile(IDocumentHost& host, const std::string& path)
{
    host.BeginWaitCursor();
    TDocument document(new CMangaEngine);
    if (!document->InitDocument(10, 10, kLayerVector)) {
        host.EndWaitCursor();
        return OpenedIf(false);
    }
    document->dpi = kVectorFileDpi;
    CMangaLayer& layer = *document->GetActiveLayer();
    host.BeginProgress();
    bool whole = true;
    int32_t leftOver = 0;
    bool ok = LoadVectorLayerFile(layer, path, host.GetFontList(), host.GetProgressCallback(), &whole, &leftOver);
    host.EndProgress();
    if (ok) ok = document->ResizeCanvasAnchored(layer.vectorWidth, layer.vectorHeight, 0, nullptr);
    TOpened opened = OpenedIf(ok);
    if (ok) {
        document->SetFilePath(path);
        opened = host.AddDocumentWindow(std::move(document)) ? TOpened::kYes : TOpened::kTold;
        if (opened == TOpened::kYes) FinishOpen(host, path);
    }
    host.EndWaitCursor();
    // Objects left out are a change the person must see before a save
    // makes it final.
    if (opened == TOpened::kYes && (!whole || leftOver > 0)) {
        MarkActiveDocumentUnsaved(host);
        const std::string lost = ObjectsLostText(whole, leftOver, host.GetText(kTextObjectsLeftOut),
                                                 host.GetText(kTextObjectsOverLimit));
        host.ShowMessage(TMessageOwner::kMainWindow, lost + path, kIconWarning, kButtonsOk);
    }
    return opened;
}

TOpened OpenTiff(IDocumentHost& host, const std::string& path)
{
    CImageTile32 t32;
    CImageTile8 t8;
    CImageTile1 t1;
    int resolution = kDefaultDpi, depth = 0;
    host.BeginProgress();
    const bool ok = LoadTiffTile(&t32, &t8, &t1, &resolution, &depth, path, host.GetProgressCallback());
    host.EndProgress();
    if (!ok) return TOpened::kNo;
    if (!NewDocumentFromTiles(host, depth == 24 ? &t32 : nullptr, depth == 8 ? &t8 : nullptr,
                              depth == 1 ? &t1 : nullptr))
        return TOpened::kTold;
    host.GetActiveDocument()->dpi = resolution;
    return FinishNewDocument(host, path, true);
}

bool NewDocumentFrom(IDocumentHost& host, CImageTile32& image)
{
    return NewDocumentFromTiles(host, &image, nullptr, nullptr);
}

bool NewDocumentFrom(IDocumentHost& host, CImageTile8& image)
{
    return NewDocumentFromTiles(host, nullptr, &image, nullptr);
}

bool NewDocumentFrom(IDocumentHost& host, CImageTile1& image)
{
    return NewDocumentFromTiles(host, nullptr, nullptr, &image);
}

// Reads a single-layer image with `read(image, progress)` into a tiled
// image, then makes the new window from it.
template <class TTiled, class TRead>
TOpened OpenTiledImage(IDocumentHost& host, const std::string& path, TRead read)
{
    host.BeginProgress();
    TTiled image;
    const bool ok = read(image, host.GetProgressCallback());
    host.EndProgress();
    return ok ? FinishNewDocument(host, path, NewDocumentFrom(host, image)) : TOpened::kNo;
}

TOpened OpenPng(IDocumentHost& host, const std::string& path)
{
    CPngDecoder decoder;
    if (!decoder.Open(path)) return TOpened::kNo;
    if (decoder.IsGrey())
        return OpenTiledImage<CImageTile8>(host, path, [&](CImageTile8& image, const TProgressProc& progress) {
            return PngToTile8(decoder, image, progress);
        });
    return OpenTiledImage<CImageTile32>(host, path, [&](CImageTile32& image, const TProgressProc& progress) {
        return PngToTile32(decoder, image, progress);
    });
}

TOpened OpenBmp(IDocumentHost& host, const std::string& path)
{
    int bits = 0;
    bool compressed = false;
    if (!ProbeBmpFile(path, &bits, &compressed)) return TOpened::kNo;
    const auto read = [&](auto load) {
        return [&path, load](auto& image, const TProgressProc& progress) { return load(image, path, progress); };
    };
    if (bits == 24) return OpenTiledImage<CImageTile32>(host, path, read(LoadBmpTile32));
    if (bits == 8) return OpenTiledImage<CImageTile8>(host, path, read(LoadBmpTile8));
    if (bits == 1) return OpenTiledImage<CImageTile1>(host, path, read(LoadBmpTile1));
    return TOpened::kNo;
}

// The generic import of every file no branch opened: one 32-bit layer at
// the default resolution.
TOpened ImportAnyImage(IDocumentHost& host, const std::string& path, const std::string& extension)
{
    host.BeginWaitCursor();
    CImage32 picture;
    int resolution = kDefaultDpi;
    const bool ok = ImportImageFile(picture, path, extension, &resolution);
    const TOpened opened = ok ? FinishNewDocument(host, path, NewDocumentFromImage(host, &picture, nullptr, nullptr))
                              : TOpened::kNo;
    host.EndWaitCursor();
    return opened;
}

// A PSD opens layer by layer. One of more layers than a document holds
// opens with the first 64; one whose layers cannot be read opens its merged
// picture as one layer. Either way the person is told what was lost, and
// closing asks before a save over the file makes the loss final.
TOpened OpenPsd(IDocumentHost& host, const std::string& path)
{
    int leftOut = 0;
    TOpened opened = OpenDocument(host, path, [&](CMangaEngine& d, const TProgressProc& progress) {
        return ReadPsdLayered(path, d, true, progress, &leftOut);
    });
    std::string lost;
    if (opened == TOpened::kYes && leftOut > 0) lost = host.GetText(kTextLayersLeftOut) + " " + std::to_string(leftOut);
    if (opened == TOpened::kNo) {
        const std::string reason = GetImageIoError();
        opened = ImportAnyImage(host, path, ".psd");
        lost = host.GetText(kTextLayersUnread) + "\n\n" + reason;
    }
    if (opened == TOpened::kYes && !lost.empty()) {
        MarkActiveDocumentUnsaved(host);
        host.ShowMessage(TMessageOwner::kMainWindow, lost + "\n\n" + path, kIconWarning, kButtonsOk);
    }
    return opened;
}

// A new window for a document made by `init`, which is false when memory
// ran out; then the person is told and no window is made.
template <class TInit>
bool NewDocumentWindow(IDocumentHost& host, TInit init)
{
    host.BeginWaitCursor();
    TDocument document(new CMangaEngine);
    bool made = init(*document);
    if (!made)
        host.ShowMessage(TMessageOwner::kMainWindow, host.GetText(kTextNoMemory), kIconWarning, kButtonsOk);
    else
        made = host.AddDocumentWindow(std::move(document));
    host.EndWaitCursor();
    return made;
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
    const std::string wanted = PairXmlPath(path);
    for (const CMangaEngine* document : host.GetOpenDocuments())
        if (document->GetFilePath() == wanted) return true;
    return false;
}

bool OpenFile(IDocumentHost& host, const std::string& path)
{
    // A pipe, device or folder is never handed to a reader: opening a pipe
    // waits for a writer, and opening a device may act on it.
    if (PathExists(path) && !IsRegularFile(path)) {
        ReportOpenFailed(host, path);
        return false;
    }
    if (IsAlreadyOpen(host, path) &&
        host.ShowMessage(TMessageOwner::kMainWindow, path + "\n\n" + host.GetText(kTextAlreadyOpen),
                         kIconInformation, kButtonsOkCancel) != kAnswerOk)
        return false;
    const std::string extension = LowerCase(ExtensionOf(path));
    ClearImageIoError();
    TOpened opened = TOpened::kNo;
    if (extension == ".kep") {
        opened = OpenOwnDocument(host, path,
                                 [&](CMangaEngine& d, const TProgressProc& progress, TNativeReadReport& report) {
                                     return LoadSingleFileDocument(d, path, host.GetFontList(), progress, &report);
                                 });
    } else if (extension == ".kel" || extension == ".kelbin") {
        opened = OpenPair(host, path);
    } else if (extension == ".kelmob") {
        opened = OpenOwnDocument(host, path, [&](CMangaEngine& d, const TProgressProc&, TNativeReadReport& report) {
            return LoadCompactDocument(d, path, &report);
        });
    } else if (extension == ".rvl") {
        opened = OpenVectorLayerFile(host, path);
    } else if (extension == ".psd") {
        opened = OpenPsd(host, path);
    } else if (extension == ".tif" || extension == ".tiff") {
        opened = OpenTiff(host, path);
    } else if (extension == ".png") {
        opened = OpenPng(host, path);
    } else if (extension == ".bmp") {
        opened = OpenBmp(host, path);
    }
    // Every other file no branch opened goes to the generic import (a PSD
    // has been tried there already).
    if (opened == TOpened::kNo && extension != ".psd") opened = ImportAnyImage(host, path, extension);
    if (opened == TOpened::kYes) host.SetLastOpenFile(path);
    // A picture file's reader says what was wrong ("PSD: unsupported depth");
    // the generic import's refusal of another extension says nothing new.
    if (opened == TOpened::kNo) ReportOpenFailed(host, path, IsImportExtension(extension) ? GetImageIoError() : "");
    return opened == TOpened::kYes;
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

void MarkActiveDocumentUnsaved(IDocumentHost& host)
{
    if (CMangaEngine* document = host.GetActiveDocument()) document->modified = true;
    if (CMangaUndo* undo = host.GetActiveUndo()) undo->Clear(true);
}

bool NewDocumentFromTiles(IDocumentHost& host, CImageTile32* t32, CImageTile8* t8, CImageTile1* t1)
{
    return NewDocumentWindow(host, [&](CMangaEngine& d) {
        if (t32) return d.InitFromTiles32(std::move(*t32));
        if (t8) return d.InitFromTiles8(std::move(*t8));
        return !t1 || d.InitFromTiles1(std::move(*t1));
    });
}

bool NewDocumentFromImage(IDocumentHost& host, const CImage32* i32, const CImage8* i8, const CImage1* i1)
{
    return NewDocumentWindow(host, [&](CMangaEngine& d) {
        if (i32) return d.InitFromImage32(*i32);
        if (i8) return d.InitFromImage8(*i8);
        return !i1 || d.InitFromImage1(*i1);
    });
}

}  // namespace vorn
