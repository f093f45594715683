#include "shell/twain_acquire.h"

#include <algorithm>

#include "files/open_dispatch.h"
#include "foundation/dib.h"
#include "platform/system_hooks.h"
#include "shell/ui_text.h"

namespace vorn {

namespace {

constexpr int32_t kMinResolution = 10;
constexpr const char* kScanFailedText = "TWAIN Failed...";

// How the delivered picture went into the image of its depth.
enum class TConversion { kDone, kOtherPicture, kNoMemory };

// The delivered picture into the image of its depth, made for it; only that
// image changes. A picture that is no DIB of 1, 8 or 24 bits is another
// picture.
TConversion ConvertScan(const TTwainImageInfo& info, CImage32& image32, CImage8& image8, CImage1& image1,
                        int32_t& depth)
{
    if (!info.dib) return TConversion::kOtherPicture;
    const CDIB dib(info.dib.get(), info.dibSize);
    if (!dib.IsValid()) return TConversion::kOtherPicture;
    switch (info.bitsPerPixel) {
    case 1:
        if (!image1.Create(dib.width, dib.height)) return TConversion::kNoMemory;
        if (!dib.ToImage1(image1)) return TConversion::kOtherPicture;
        depth = 1;
        return TConversion::kDone;
    case 8:
        if (!image8.Create(dib.width, dib.height)) return TConversion::kNoMemory;
        if (!dib.ToImage8(image8)) return TConversion::kOtherPicture;
        depth = 8;
        return TConversion::kDone;
    case 24:
        if (!image32.Create(dib.width, dib.height)) return TConversion::kNoMemory;
        if (!dib.ToImage32(image32)) return TConversion::kOtherPicture;
        depth = 32;
        return TConversion::kDone;
    default: return TConversion::kOtherPicture;
    }
}

}  // namespace

namespace {
// Windows keep working while a scan runs, so a second scan can be asked for;
// the scanner library serves one at a time.
bool scanning = false;
}  // namespace

bool IsScanRunning() { return scanning; }

bool AcquireTwainImage(const TSourceChooser& choose, CImage32& image32, CImage8& image8, CImage1& image1,
                       int32_t& depth, int32_t& resolution)
{
    if (scanning) return false;
    scanning = true;
    struct TScanning {
        ~TScanning() { scanning = false; }
    } const done;
    CTWAIN32 scanner;
    if (!scanner.OpenManager()) return false;
    if (scanner.SourceNames().empty()) {
        ShowMessageBox(nullptr, GetUIText(kTextNoScanner), kMbIconWarning, kMbOk);
        return false;
    }
    if (!scanner.SelectSource(choose)) return false;
    TTwainImageInfo info;
    if (!scanner.AcquireNative(info, PumpMessages)) {
        ShowMessageBox(nullptr, kScanFailedText, kMbIconWarning, kMbOk);
        return false;
    }
    const TCursorHandle cursor = BeginWaitCursor();
    int32_t scanDepth = 0;
    const TConversion conversion = ConvertScan(info, image32, image8, image1, scanDepth);
    EndWaitCursor(cursor);
    CTWAIN32::FreeNativeImage(info);
    if (conversion == TConversion::kNoMemory) ShowMessageBox(nullptr, GetUIText(kTextNoMemory), kMbIconWarning, kMbOk);
    if (conversion != TConversion::kDone) return false;
    depth = scanDepth;
    resolution = std::max<int32_t>(info.xResolutionWhole, kMinResolution);
    return true;
}

bool NewDocumentFromScan(IDocumentHost& host, const TSourceChooser& choose)
{
    CImage32 image32;
    CImage8 image8;
    CImage1 image1;
    int32_t depth = 0, resolution = 0;
    if (!AcquireTwainImage(choose, image32, image8, image1, depth, resolution)) return false;
    // Without memory for the new document the active one is another: it
    // keeps its resolution and its layer's name.
    if (!NewDocumentFromImage(host, depth == 32 ? &image32 : nullptr, depth == 8 ? &image8 : nullptr,
                              depth == 1 ? &image1 : nullptr))
        return false;
    CMangaEngine* document = host.GetActiveDocument();
    if (!document) return false;
    document->dpi = resolution;
    if (CMangaLayer* layer = document->GetActiveLayer()) layer->SetName(host.GetText(kTextScanImport));
    MarkActiveDocumentUnsaved(host);
    host.ResizeDocumentWindows();
    return true;
}

}  // namespace vorn
