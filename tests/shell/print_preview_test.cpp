// The print options dialog's picture of the page and its length texts.
#include <gtest/gtest.h>

#include "foundation/numeric.h"
#include "shell/print_job.h"
#include "shell/print_preview.h"

namespace vorn {
namespace {

constexpr TBpp32 kWhite = 0xFFFFFFFFu;
constexpr TBpp32 kRed = 0xFFFF0000u;

// A4 at 600 dpi with 100-dot margins.
TPrinterMetrics A4()
{
    TPrinterMetrics m;
    ComputePrinterMetrics(m, 600, 600, 4960, 7016, 100, 100);
    return m;
}

TEST(PrintPreview, PaperFitsThePreviewAndTheDocumentShowsAtItsPrintedShare)
{
    const TPrinterMetrics m = A4();
    // Half the paper's width and height at the printer's resolution.
    TPrintPreviewLayout l = LayOutPrintPreview(m, 200, 256, 2480, 3508, 600);
    EXPECT_EQ(l.paperWidth, 180);
    EXPECT_EQ(l.paperHeight, 256);
    EXPECT_EQ(l.pictureWidth, 90);
    EXPECT_EQ(l.pictureHeight, 128);
    EXPECT_DOUBLE_EQ(l.scaleX, 180.0 / 4960);
    // The same pixels at 300 dpi print twice as large.
    l = LayOutPrintPreview(m, 200, 256, 2480, 3508, 300);
    EXPECT_EQ(l.pictureWidth, 180);
    // Without paper nothing is divided by zero.
    TPrinterMetrics none;
    ComputePrinterMetrics(none, 0, 0, 0, 0, 0, 0);
    l = LayOutPrintPreview(none, 200, 256, 100, 100, 600);
    EXPECT_EQ(l.paperWidth, 1);
    EXPECT_EQ(l.pictureWidth, 1);
}

TEST(PrintPreview, PictureSitsAtTheOffsetsOrInTheCentreOfTheCentredPaper)
{
    const TPrinterMetrics m = A4();
    const TPrintPreviewLayout l = LayOutPrintPreview(m, 200, 256, 2480, 3508, 600);
    CImage32 preview(200, 256), paper(l.paperWidth, l.paperHeight), picture(l.pictureWidth, l.pictureHeight);
    picture.Fill(kRed);
    const int paperX = (200 - 180) / 2;
    DrawPrintPreview(preview, paper, picture, m, l, kPrintTopLeft);
    // Offsets of 100 dots are 3 preview pixels; the outline takes the edge.
    EXPECT_EQ(preview.GetPixel(paperX + 5, 5), kRed);
    EXPECT_EQ(preview.GetPixel(paperX + 100, 200), kWhite);
    const TBpp32 ground = preview.GetPixel(paperX - 2, 5);
    EXPECT_TRUE(ground == kWhite || ground == 0xFFE8E8E8u) << std::hex << ground;
    const int edge = (preview.GetPixel(paperX, 100) >> 16) & 0xFF;  // half-opaque black on white
    EXPECT_NEAR(edge, 0x80, 2);
    DrawPrintPreview(preview, paper, picture, m, l, kPrintCentred);
    EXPECT_EQ(preview.GetPixel(paperX + 5, 5), kWhite);
    EXPECT_EQ(preview.GetPixel(paperX + 45 + 2, 64 + 2), kRed);
    EXPECT_EQ(preview.GetPixel(paperX + 45 + 88, 64 + 126), kRed);
}

// A document of few dots per inch prints far larger than its pixels: the
// picture is rendered at the document's size and stretched onto the paper.
TEST(PrintPreview, AnEnlargedDocumentIsRenderedAtItsOwnSizeAndStretched)
{
    const TPrinterMetrics m = A4();
    // 20 pixels at 10 dpi are 2 inches, 1200 dots: 43 preview pixels.
    TPrintPreviewLayout l = LayOutPrintPreview(m, 200, 256, 20, 20, 10);
    EXPECT_EQ(l.pictureWidth, 43);
    EXPECT_EQ(l.renderWidth, 20);
    EXPECT_EQ(l.renderHeight, 20);
    // At 1 dpi the picture would take gigabytes; the render stays small.
    l = LayOutPrintPreview(m, 200, 256, 2000, 2000, 1);
    EXPECT_GT(int64_t{l.pictureWidth} * l.pictureHeight, int64_t{1} << 28);
    EXPECT_EQ(l.renderWidth, 2000);
    // Unenlarged, the picture is rendered at its own size.
    l = LayOutPrintPreview(m, 200, 256, 2480, 3508, 600);
    EXPECT_EQ(l.renderWidth, l.pictureWidth);
    EXPECT_EQ(l.renderHeight, l.pictureHeight);

    l = LayOutPrintPreview(m, 200, 256, 20, 20, 10);
    CImage32 preview(200, 256), paper(l.paperWidth, l.paperHeight), picture(l.renderWidth, l.renderHeight);
    picture.Fill(kWhite);
    picture.FillRect(0, 0, 10, 20, kRed);  // the left half
    const int paperX = (200 - 180) / 2, left = paperX + 3;
    DrawPrintPreview(preview, paper, picture, m, l, kPrintTopLeft);
    EXPECT_EQ(preview.GetPixel(left + 2, 20), kRed);
    EXPECT_EQ(preview.GetPixel(left + 19, 20), kRed);
    EXPECT_EQ(preview.GetPixel(left + 23, 20), kWhite);
    EXPECT_EQ(preview.GetPixel(left + 40, 20), kWhite);
    // The outline frames the whole printed size.
    EXPECT_NE(preview.GetPixel(left + 42, 20), kWhite);
    EXPECT_EQ(preview.GetPixel(left + 44, 20), kWhite);
}

TEST(PrintPreview, LengthsInCentimetresAndDots)
{
    EXPECT_EQ(PrinterLengthText(PixelToCm(100, 600), 100), "0.4cm (100px)");
    EXPECT_EQ(PrinterLengthText(A4().PaperWidthCm, 4960), "21.0cm (4960px)");
}

}  // namespace
}  // namespace vorn
