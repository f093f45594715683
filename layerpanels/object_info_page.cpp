// The object list's information page of a raster layer: its histograms in
// 70-pixel bands, and the halftone screen of an 8-bit layer or the dither of
// a 1-bit one.
#include <algorithm>
#include <string>

#include "brush/fill_style.h"
#include "document/manga_layer.h"
#include "foundation/histogram.h"
#include "foundation/ui_text_id.h"
#include "layerpanels/halftone_ramp.h"
#include "layerpanels/object_list_view.h"

namespace vorn {

namespace {

// Colours are written as alpha, red, green, blue from the highest byte down, as the blue and red
// values below show.
constexpr TBpp32 kWhite = 0xFFFFFFFF;
constexpr TBpp32 kBlack = 0xFF000000;
constexpr TBpp32 kBlue = 0xFF0000FF;
constexpr TBpp32 kRed = 0xFFFF0000;
constexpr TBpp32 kHistogramGrey = 0xFFA0A0A0;
constexpr int kBand = CMangaViewObject::kBandHeight;
// One column for each of the 256 levels before the graph is stretched to the list's width.
constexpr int kGraphWidth = 256;

// A histogram drawn at 256 x 70 and stretched into the band's inside.
void DrawHistogramBand(CImage32& image, int top, const uint32_t (&histogram)[256])
{
    // The inside is two pixels smaller each way, which leaves a one-pixel border for the outline.
    // An image 200 wide gets a graph of 198 pixels placed at x = 1.
    CImage32 graph(kGraphWidth, kBand), inner(image.width - 2, kBand - 2);
    DrawHistogram(histogram, graph, 1.0, kHistogramGrey, 0, 255);
    inner.StretchFrom(graph);
    CopyImage32At(image, 1, top + 1, inner);
}

void FrameBand(CImage32& image, int top)
{
    DrawRectOutline32(image, 0, top, image.width, kBand, kBlack, 128);
}

void DrawMiddleLine(CImage32& image, int top)
{
    // Marks the middle of the level range and covers the upper half of the band only.
    DrawLine32(image, image.width / 2, top, image.width / 2, top + kBand / 2, kBlue, 32);
}

void DrawDitherBand(CImage32& image, const CMangaLayer& layer, const std::string& caption)
{
    const int w = image.width;
    // The ramp is composed into the inner picture, which is then copied to the page, so positions
    // below are relative to the inner picture.
    CImage32 inner(w - 2, kBand - 2), ramp(w - 10, 24);
    inner.Fill(kWhite);
    DrawListText(inner, caption, 5, 5, 12, false, kBlack);
    ramp.Fill(kWhite);
    // The level runs across the inner width, so the ramp ends short of black.
    // A list squeezed to two pixels or less has no inner width to run over.
    const int across = std::max(w - 2, 1);
    for (int y = 0; y < ramp.height; ++y) {
        for (int x = 0; x < ramp.width; ++x) {
            // For a page 200 wide the ramp has 190 columns and runs over 198, so its last column,
            // x = 189, gets level 243.
            const int level = static_cast<int>(static_cast<double>(x) / across * 255);
            if (layer.dither.IsSet(x, y, level)) ramp.FillRect(x, y, 1, 1, kBlack);
        }
    }
    DrawRectOutline32(ramp, 0, 0, ramp.width, ramp.height, kBlack, 128);
    CopyImage32At(inner, 4, 30, ramp);
    CopyImage32At(image, 0, 0, inner);
}

}  // namespace

// Draws the bands by layer kind and then frames the one under the pointer, using the band number
// MouseMove stored for that kind. The histograms must be current before the call, since the layer
// is const here.
void CMangaViewObject::DrawInfoPage(const CMangaLayer& layer)
{
    const int w = image.width;
    image.FillRect(0, 0, w, kBand, kWhite);
    int hovered = -1;
    if (layer.kind == kLayer1) {
        DrawDitherBand(image, layer, Text(kTextDither));
        hovered = band1;
    } else if (layer.kind == kLayer8) {
        DrawHistogramBand(image, 0, layer.histogram);
        DrawMiddleLine(image, 0);
        FrameBand(image, 0);
        DrawListText(image, "Histogram", 3, 3, 11, false, kBlack);
        DrawHalftoneRamp(image, 0, kBand, w, kBand, layer);
        std::string caption = "Halftone / None";
        if (layer.prop.halftoneType != kHalftoneNone) {
            // The pale strip keeps the caption readable over the screen's dots. A layer with a
            // line count of 60 reads "Halftone / Circle (60L)".
            image.BlendFillRect(0, kBand, w, 16, kWhite, 220);
            caption = "Halftone / Circle (" + std::to_string(layer.prop.halftoneLine) + "L)";
        }
        DrawListText(image, caption, 3, kBand + 3, 11, false, kBlack);
        FrameBand(image, kBand);
        hovered = band8;
    } else {
        // The opening fill covered the first band only, so the second is cleared here before the
        // colour channels are drawn.
        image.BlendFillRect(0, kBand, w, kBand, kWhite, 255);
        DrawHistogramBand(image, 0, layer.histogram);
        CImage32 graph(kGraphWidth, kBand), inner(w - 2, kBand - 2);
        DrawHistogramChannels(layer.histogramR, layer.histogramG, layer.histogramB, graph, 1.0, 0, 255);
        inner.StretchFrom(graph);
        CopyImage32At(image, 1, kBand + 1, inner);
        DrawMiddleLine(image, 0);
        DrawMiddleLine(image, kBand);
        FrameBand(image, 0);
        FrameBand(image, kBand);
        DrawListText(image, "Histogram", 3, 3, 11, false, kBlack);
        DrawListText(image, "Histogram (RGB)", 3, kBand + 3, 11, false, kWhite);
        hovered = band32;
    }
    // Drawn last so that it lies over the bands. Two outlines, one inside the other, make a frame
    // two pixels thick, and -1 means that no band is hovered.
    if (hovered == 0 || hovered == 1) {
        const int y = hovered * kBand;
        DrawRectOutline32(image, 0, y, w, kBand, kRed, 96);
        DrawRectOutline32(image, 1, y + 1, w - 2, kBand - 2, kRed, 96);
    }
}

}  // namespace vorn
