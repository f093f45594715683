#include "shell/print_job.h"

#include <algorithm>
#include <cmath>

#include "document/manga_engine.h"
#include "foundation/tile_blit.h"
#include "foundation/tile_shortage.h"
#include "platform/print_device.h"

namespace vorn {

namespace {

constexpr TBpp32 kPaperWhite = 0xFFFFFFFFu;

// Sends the image to the page unless it is all paper.
void SendUnlessBlank(CDeviceContext& page, const CImage32& image, int x, int y)
{
    if (image.IsAll(kPaperWhite)) return;
    page.Blit(x, y, image.pixels, image.width * 4, image.width, image.height, 0, 0, image.width, image.height);
}

// Ends a begun document after a failure on its page.
TPrintResult Abandon(CPrintDevice& printer, TPrintResult why = TPrintResult::kPageFailed)
{
    printer.EndDoc();
    return why;
}

// Scale 1: the document's own rows, 256 at a time, composited on white.
TPrintResult PrintBands(CMangaEngine& document, CPrintDevice& printer, const TPrintPlacement& p,
                        const TProgressProc& progress)
{
    CImage32 rows;
    // The band is sized here so that each render into it reuses its grid.
    CImageTile32 band;
    if (!rows.Create(document.width, kPrintBandRows) || !band.Resize(document.width, kPrintBandRows))
        return TPrintResult::kNoMemory;
    const TCompositeOptions onWhite;
    // A band whose tiles ran short would print black where they are missing,
    // one without a vector layer's picture would print without its objects.
    // The first band is rendered before the printer is asked for a page, so
    // that memory too short for any band spends no sheet.
    using TBand = CMangaEngine::TPrintBand;
    const uint64_t shortages = TileShortageCount();
    const auto render = [&](int n) {
        const TBand drawn = document.RenderPrintBand(band, n, onWhite);
        return drawn == TBand::kRendered && TileShortageCount() != shortages ? TBand::kNoMemory : drawn;
    };
    TBand drawn = render(0);
    if (drawn == TBand::kNoMemory) return TPrintResult::kNoMemory;
    if (!printer.BeginDoc()) return TPrintResult::kBeginFailed;
    CDeviceContext* page = printer.Canvas();
    if (!page) return Abandon(printer);
    for (int n = 0; drawn != TBand::kPastEnd; drawn = render(++n)) {
        if (drawn == TBand::kNoMemory) return Abandon(printer, TPrintResult::kNoMemory);
        CopyTileImage32At(rows, 0, 0, band);
        // The last band reaches past the document's bottom edge, where a
        // layer larger than the canvas or moved down still has pixels: the
        // page shows only the document, as the strips do.
        const int shown = std::clamp(document.height - kPrintBandRows * n, 0, kPrintBandRows);
        rows.FillRect(0, shown, rows.width, kPrintBandRows - shown, kPaperWhite);
        SendUnlessBlank(*page, rows, p.x, p.y + kPrintBandRows * n);
        ReportProgressBusy(progress, n);
        if (!printer.PageOk()) return Abandon(printer);
    }
    return printer.EndDoc() ? TPrintResult::kPrinted : TPrintResult::kEndFailed;
}

// Any other scale: one transparent composite of the document, scaled into
// strips of the printable width laid on white.
TPrintResult PrintStrips(CMangaEngine& document, CPrintDevice& printer, const TPrinterMetrics& m,
                         const TPrintPlacement& p, const TProgressProc& progress)
{
    CImageTile32 composite;
    CImage32 strip;
    if (!composite.Resize(document.width, document.height) || !strip.Create(m.PrintableWidth, kPrintBandRows))
        return TPrintResult::kNoMemory;
    TCompositeOptions clear;
    clear.background = 0;
    // A composite whose tiles ran short would print with parts missing. The
    // render fails only for memory: the busy flag was ruled out on entry.
    const uint64_t shortages = TileShortageCount();
    if (!document.RenderToTileImage(composite, clear, 0, document.height, progress) ||
        TileShortageCount() != shortages)
        return TPrintResult::kNoMemory;
    if (!printer.BeginDoc()) return TPrintResult::kBeginFailed;
    CDeviceContext* page = printer.Canvas();
    if (!page) return Abandon(printer);
    TBltDesc overWhite;
    overWhite.mode = kBlitMixByAlpha;
    const double w = document.width * p.scale, h = document.height * p.scale;
    for (int i = 0; i <= m.PrintableHeight / kPrintBandRows; ++i) {
        strip.Fill(kPaperWhite);
        // A strip drawn without its row buffer would go out blank.
        if (!BlendTileImage32Scaled(overWhite, strip, p.x, p.y - kPrintBandRows * i, w, h, composite))
            return Abandon(printer, TPrintResult::kNoMemory);
        SendUnlessBlank(*page, strip, 0, kPrintBandRows * i);
        ReportProgressBusy(progress, i);
        if (!printer.PageOk()) return Abandon(printer);
    }
    return printer.EndDoc() ? TPrintResult::kPrinted : TPrintResult::kEndFailed;
}

}  // namespace

TPrintPlacement PlacePrint(const TPrinterMetrics& m, int32_t width, int32_t height, int32_t dpi, int position)
{
    TPrintPlacement p;
    p.scale = static_cast<double>(m.DpiX) / (dpi > 0 ? dpi : kDefaultDpi);
    p.width = static_cast<int32_t>(width * p.scale);
    p.height = static_cast<int32_t>(height * p.scale);
    p.bands = p.scale == 1.0;
    if (position == kPrintCentred) {
        p.x = m.PrintableWidth / 2 - p.width / 2;
        p.y = m.PrintableHeight / 2 - p.height / 2;
    } else {
        p.x = m.OffsetX;
        p.y = m.OffsetY;
    }
    return p;
}

TPrintResult PrintDocumentPage(CMangaEngine& document, CPrintDevice& printer, const TPrinterMetrics& m,
                               int position, const TProgressProc& progress)
{
    if (IsEngineBusy()) return TPrintResult::kBusy;
    const TPrintPlacement p = PlacePrint(m, document.width, document.height, document.dpi, position);
    return p.bands ? PrintBands(document, printer, p, progress) : PrintStrips(document, printer, m, p, progress);
}

}  // namespace vorn
