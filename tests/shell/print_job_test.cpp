// Printing a document's composite on a printer that records what it is sent.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "document/manga_engine.h"
#include "platform/print_device.h"
#include "shell/print_job.h"
#include "support/failing_allocation.h"

namespace vorn {
namespace {

constexpr TBpp32 kWhite = 0xFFFFFFFFu;
constexpr TBpp32 kInk = 0xFF000000u;

struct TSent {
    int x, y, w, h;
};

// A page in memory that records every block sent to it.
class CRecordingPage : public CMemoryDC {
public:
    std::vector<TSent> sent;
    void Blit(int dx, int dy, const uint32_t* src, int srcStride, int srcWidth, int srcHeight, int sx, int sy,
              int w, int h) override
    {
        sent.push_back({dx, dy, w, h});
        CMemoryDC::Blit(dx, dy, src, srcStride, srcWidth, srcHeight, sx, sy, w, h);
    }
};

// A printer whose printable area is a white image; each stage can be made
// to fail.
class CFakePrinter : public CPrintDevice {
public:
    CImage32 paper;
    CRecordingPage page;
    bool failBegin = false, failPage = false, failEnd = false;
    int begun = 0, ended = 0;

    explicit CFakePrinter(const TPrinterMetrics& m) : paper(m.PrintableWidth, m.PrintableHeight)
    {
        paper.Fill(kWhite);
        page.Attach(paper.pixels, paper.width, paper.height, paper.width * 4);
    }
    bool BeginDoc() override
    {
        ++begun;
        return !failBegin;
    }
    CDeviceContext* Canvas() override { return begun > ended ? &page : nullptr; }
    bool PageOk() const override { return !failPage; }
    bool EndDoc() override
    {
        ++ended;
        return !failEnd;
    }
};

// Paper of 2000 x 3000 dots with 100-dot margins at the resolution.
TPrinterMetrics Metrics(int dpi)
{
    TPrinterMetrics m;
    ComputePrinterMetrics(m, dpi, dpi, 2000, 3000, 100, 100);
    return m;
}

// A w x h document at 600 dpi with a black square from (100, 100) to (199, 199).
void MakeDocument(CMangaEngine& doc, int w, int h)
{
    EXPECT_TRUE(doc.InitDocument(w, h, kLayer32));
    doc.dpi = 600;
    CMangaLayer& layer = *doc.GetActiveLayer();
    for (int y = 100; y < 200; ++y)
        for (int x = 100; x < 200; ++x) layer.image32.SetPixel(x, y, kInk);
}

// A job run short of memory either printed the page as `whole` did or
// said it ran out; either way a begun document was ended.
void ExpectWholeOrNoMemory(TPrintResult result, const CFakePrinter& printer, const CFakePrinter& whole)
{
    if (result == TPrintResult::kPrinted) {
        const size_t bytes = static_cast<size_t>(whole.paper.height) * whole.paper.stride;
        EXPECT_EQ(std::memcmp(printer.paper.pixels, whole.paper.pixels, bytes), 0);
    } else {
        EXPECT_EQ(result, TPrintResult::kNoMemory);
    }
    EXPECT_EQ(printer.ended, printer.begun);
}

TEST(PrintJob, SameResolutionGoesInDocumentBandsHigherInPageStrips)
{
    struct {
        int printerDpi;
        bool bands;
        int scale;
    } cases[] = {{600, true, 1}, {1200, false, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printerDpi);
        CMangaEngine doc;
        MakeDocument(doc, 300, 300);
        const TPrinterMetrics m = Metrics(c.printerDpi);
        CFakePrinter printer(m);
        EXPECT_EQ(PrintDocumentPage(doc, printer, m, kPrintTopLeft, nullptr), TPrintResult::kPrinted);
        EXPECT_EQ(printer.ended, 1);
        ASSERT_EQ(printer.page.sent.size(), 1u);  // every other band or strip is all white
        const TSent& s = printer.page.sent[0];
        if (c.bands) {
            // Band 0 at the offsets in the document's width.
            EXPECT_EQ(s.x, 100);
            EXPECT_EQ(s.y, 100);
            EXPECT_EQ(s.w, 300);
        } else {
            // Strip 1 (the square scaled to rows 300 .. 499) in the printable width.
            EXPECT_EQ(s.x, 0);
            EXPECT_EQ(s.y, kPrintBandRows);
            EXPECT_EQ(s.w, m.PrintableWidth);
        }
        EXPECT_EQ(s.h, kPrintBandRows);
        // The square lands at its true size either way.
        const int k = c.scale;
        EXPECT_EQ(printer.paper.GetPixel(100 + 150 * k, 100 + 150 * k), kInk);
        EXPECT_EQ(printer.paper.GetPixel(100 + 105 * k, 100 + 105 * k), kInk);
        EXPECT_EQ(printer.paper.GetPixel(100 + 95 * k, 100 + 150 * k), kWhite);
        EXPECT_EQ(printer.paper.GetPixel(100 + 205 * k, 100 + 150 * k), kWhite);
    }
}

TEST(PrintJob, WhiteBandsAreSkippedAlsoTheExtraOneOfAnExactMultiple)
{
    CMangaEngine doc;
    MakeDocument(doc, 300, 512);
    for (int x = 0; x < 300; ++x) doc.GetActiveLayer()->image32.SetPixel(x, 400, kInk);
    const TPrinterMetrics m = Metrics(600);
    CFakePrinter printer(m);
    ASSERT_EQ(PrintDocumentPage(doc, printer, m, kPrintTopLeft, nullptr), TPrintResult::kPrinted);
    ASSERT_EQ(printer.page.sent.size(), 2u);
    EXPECT_EQ(printer.page.sent[1].y, 100 + 256);
    EXPECT_EQ(printer.paper.GetPixel(150, 100 + 400), kInk);
}

TEST(PrintJob, WhatHangsBelowTheCanvasIsNotPrintedInBandsOrStrips)
{
    for (int dpi : {600, 1200}) {
        SCOPED_TRACE(dpi);
        CMangaEngine doc;
        MakeDocument(doc, 300, 300);
        // The square moved down to rows 250 .. 349: its lower part is off the canvas.
        doc.GetActiveLayer()->prop.ofsy = 150;
        const TPrinterMetrics m = Metrics(dpi);
        CFakePrinter printer(m);
        ASSERT_EQ(PrintDocumentPage(doc, printer, m, kPrintTopLeft, nullptr), TPrintResult::kPrinted);
        const int k = dpi / 600;
        EXPECT_EQ(printer.paper.GetPixel(100 + 150 * k, 100 + 290 * k), kInk);
        EXPECT_EQ(printer.paper.GetPixel(100 + 150 * k, 100 + 310 * k), kWhite);
    }
}

TEST(PrintJob, FailuresOfThePrinterAreReportedAndABegunJobIsEnded)
{
    struct {
        bool begin, page, end;
        TPrintResult result;
        int ended;
    } cases[] = {{true, false, false, TPrintResult::kBeginFailed, 0},
                 {false, true, false, TPrintResult::kPageFailed, 1},
                 {false, false, true, TPrintResult::kEndFailed, 1}};
    for (int dpi : {600, 1200}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(dpi);
            CMangaEngine doc;
            MakeDocument(doc, 300, 300);
            const TPrinterMetrics m = Metrics(dpi);
            CFakePrinter printer(m);
            printer.failBegin = c.begin;
            printer.failPage = c.page;
            printer.failEnd = c.end;
            EXPECT_EQ(PrintDocumentPage(doc, printer, m, kPrintTopLeft, nullptr), c.result);
            EXPECT_EQ(printer.ended, c.ended);
        }
    }
}

// Memory running out at any point of the render is reported; a page is
// never printed with black or missing parts where tiles could not be had.
TEST(PrintJob, APageShortOfMemoryIsReportedNotPrintedWrong)
{
    for (int dpi : {600, 1200}) {
        SCOPED_TRACE(dpi);
        CMangaEngine doc;
        MakeDocument(doc, 700, 600);
        const TPrinterMetrics m = Metrics(dpi);
        CFakePrinter whole(m);
        ASSERT_EQ(PrintDocumentPage(doc, whole, m, kPrintTopLeft, nullptr), TPrintResult::kPrinted);
        for (int allowed = 0; allowed < 40; allowed += 5) {
            SCOPED_TRACE(allowed);
            CFakePrinter printer(m);
            TPrintResult result;
            {
                CFailingAllocation exhausted(allowed);
                result = PrintDocumentPage(doc, printer, m, kPrintTopLeft, nullptr);
            }
            ExpectWholeOrNoMemory(result, printer, whole);
            // No blank sheet is spent: a job that fails has sent the band
            // or strip with the square, or never begun a page.
            if (result != TPrintResult::kPrinted) EXPECT_TRUE(printer.begun == 0 || !printer.page.sent.empty());
        }
    }
}

// A vector layer's objects are drawn on a picture as wide as the document;
// a picture that finds no memory fails the print instead of leaving the
// objects (the lettering) off the page.
TEST(PrintJob, AVectorLayerShortOfMemoryIsReportedNotLeftOff)
{
    for (int dpi : {600, 1200}) {
        SCOPED_TRACE(dpi);
        CMangaEngine doc;
        MakeDocument(doc, 300, 300);
        int32_t index = 0;
        CMangaLayer* lettering = doc.AddLayerVector(&index);
        ASSERT_NE(lettering, nullptr);
        CMangaVector* box = doc.AddVectorObject(lettering, 0);
        box->prop.kind = kVectorRect;
        box->box.Set(20, 20, 40, 40);
        const TPrinterMetrics m = Metrics(dpi);
        CFakePrinter whole(m);
        ASSERT_EQ(PrintDocumentPage(doc, whole, m, kPrintTopLeft, nullptr), TPrintResult::kPrinted);
        ASSERT_EQ(whole.paper.GetPixel(100 + 30 * dpi / 600, 100 + 30 * dpi / 600), kInk);
        // Only blocks as large as the picture fail: the page's own band or
        // strip is granted, the picture is not.
        const size_t picture = size_t{300} * kPrintBandRows * sizeof(TBpp32);
        for (int allowed : {0, 1, 2, 3}) {
            SCOPED_TRACE(allowed);
            CFakePrinter printer(m);
            TPrintResult result;
            {
                CFailingAllocation exhausted(allowed, picture);
                result = PrintDocumentPage(doc, printer, m, kPrintTopLeft, nullptr);
            }
            ExpectWholeOrNoMemory(result, printer, whole);
        }
    }
}

// At any other scale each strip is drawn through a row buffer that every
// thread keeps for itself; a buffer that finds no memory fails the print
// instead of sending the page without the document.
TEST(PrintJob, AStripWithoutItsRowBufferIsReportedNotLeftBlank)
{
    CMangaEngine doc;
    MakeDocument(doc, 300, 300);
    const TPrinterMetrics m = Metrics(1200);
    CFakePrinter whole(m);
    ASSERT_EQ(PrintDocumentPage(doc, whole, m, kPrintTopLeft, nullptr), TPrintResult::kPrinted);
    // Blocks smaller than the row buffer of the 300-pixel composite are
    // granted; a new thread has no buffer yet.
    const size_t row = 3 * CImageTile32::kRowBytes;
    for (int allowed = 0; allowed < 24; ++allowed) {
        SCOPED_TRACE(allowed);
        CFakePrinter printer(m);
        TPrintResult result = TPrintResult::kPrinted;
        std::thread([&] {
            CFailingAllocation exhausted(allowed, row);
            result = PrintDocumentPage(doc, printer, m, kPrintTopLeft, nullptr);
        }).join();
        ExpectWholeOrNoMemory(result, printer, whole);
    }
}

TEST(PrintJob, ABusyDocumentIsNotSentToThePrinter)
{
    CMangaEngine doc;
    MakeDocument(doc, 300, 300);
    const TPrinterMetrics m = Metrics(1200);
    CFakePrinter printer(m);
    SetEngineBusy(true);
    const TPrintResult result = PrintDocumentPage(doc, printer, m, kPrintTopLeft, nullptr);
    SetEngineBusy(false);
    EXPECT_EQ(result, TPrintResult::kBusy);
    EXPECT_EQ(printer.begun, 0);
}

TEST(PrintPlacement, HorizontalResolutionScalesBothAxesAndCentringMayGoNegative)
{
    TPrinterMetrics m;
    ComputePrinterMetrics(m, 1200, 600, 2000, 3000, 100, 50);
    TPrintPlacement p = PlacePrint(m, 300, 200, 600, kPrintTopLeft);
    EXPECT_FALSE(p.bands);
    EXPECT_DOUBLE_EQ(p.scale, 2.0);
    EXPECT_EQ(p.width, 600);
    EXPECT_EQ(p.height, 400);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 50);
    p = PlacePrint(m, 301, 201, 600, kPrintCentred);
    EXPECT_EQ(p.x, 1800 / 2 - 602 / 2);
    EXPECT_EQ(p.y, 2900 / 2 - 402 / 2);
    p = PlacePrint(m, 3000, 2000, 600, kPrintCentred);  // larger than the printable area
    EXPECT_EQ(p.x, 900 - 3000);
    EXPECT_EQ(p.y, 1450 - 2000);
    p = PlacePrint(m, 3, 3, 350, kPrintTopLeft);
    EXPECT_DOUBLE_EQ(p.scale, 1200.0 / 350);
    EXPECT_EQ(p.width, 10);  // 10.28 truncated
}

}  // namespace
}  // namespace vorn
