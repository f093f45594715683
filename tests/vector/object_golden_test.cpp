/*
 * Draws twelve vector objects into one picture and compares that picture with a stored PNG at
 * three view scales. BuildSheet fills a TSheet through Add, and an object's place in that list
 * decides its cell. DrawSheet turns the place into an offset and draws over white. The objects are
 * built once and drawn again for each scale, so the sheet must stay alive through the whole loop.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "foundation/numeric.h"
#include "support/png_golden.h"
#include "vector/manga_vector.h"

namespace vorn {
namespace {

// One object of every kind, each in its own 200 x 200 cell of a sheet of
// 4 x 3 cells, drawn at a view scale and compared with a reviewed picture.
constexpr int kCell = 200;
// The product has to cover the objects BuildSheet adds, twelve at present; a thirteenth would get
// an offset below the last row.
constexpr int kColumns = 4, kRows = 3;
constexpr int kDpi = 15;  // small, so that the comic page guide fits its cell

struct TSheet {
    TCanvasInfo doc;
    std::vector<std::unique_ptr<CMangaVector>> objects;

    TSheet()
    {
        doc.width = doc.height = kCell;
        doc.dpi = kDpi;
    }

    // The objects sit behind unique_ptr, so the returned reference stays valid when a later Add
    // makes the vector grow.
    CMangaVector& Add()
    {
        objects.push_back(std::make_unique<CMangaVector>());
        objects.back()->SetDocument(&doc);
        return *objects.back();
    }
};

// Steps two n-ths of a turn per point, beginning straight up. With n = 5 the angles are -90, 54,
// 198, 342 and 486 degrees, a five-pointed star whose edges cross. An even n would trace half the
// points twice.
TPointList Star(double cx, double cy, double r, int n)
{
    TPointList p;
    for (int i = 0; i < n; ++i) {
        const double a = -kPi / 2 + i * 2 * kPi * 2 / n;
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return p;
}

// Coordinates are local to a 200 x 200 cell. The order of the Add calls fixes the cells, so a new
// object in the middle shifts all the later ones and changes the stored pictures.
void BuildSheet(TSheet& s)
{
    CMangaVector& rect = s.Add();  // rounded, linear gradient
    rect.SetRect(20, 40, 160, 120);
    rect.prop.round = true;
    rect.prop.roundRate = 0.5;
    rect.prop.antialias = true;
    rect.filler.AddGradient(20, 40, 0xFFFF4000, 180, 160, 0xFF2040FF, 0, 0, 0);

    CMangaVector& star = s.Add();  // non-zero star under a filtered texture entry
    star.SetPolygon(Star(100, 105, 85, 5), false, 1);
    star.prop.antialias = true;
    CFillerInfo* texture = star.filler.AddEntry();
    texture->kind = CFillerInfo::kTexture;
    EXPECT_TRUE(texture->texture.texture.Create(16, 16));
    // Squares of 8 pixels, two by two, starting with the yellow one at (0, 0).
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            texture->texture.texture.SetPixel(x, y, ((x / 8 + y / 8) & 1) ? 0xFF40A040 : 0xFFF0E060);
    }
    texture->texture.RebuildLevels();

    CMangaVector& ellipse = s.Add();  // turned, repeated circle gradient
    ellipse.SetEllipse(20, 50, 160, 100);
    ellipse.rotation = 0.4;
    ellipse.prop.antialias = true;
    ellipse.filler.AddGradient(100, 100, 0xFFFFFFFF, 130, 100, 0xFF8000C0, 1, 1, 0);

    CMangaVector& frame = s.Add();  // comic frame ring
    frame.SetFrame({{20, 20}, {180, 30}, {170, 180}, {30, 170}}, 12);
    frame.prop.color = 0xFF202020;

    CImage32 picture(150, 150);  // 32-bit image
    // Red rises with x and green with y. Dividing by 149 makes the last column and row reach
    // exactly 255, so the corner (149, 149) is 0xFFFFFF80.
    for (int y = 0; y < 150; ++y) {
        for (int x = 0; x < 150; ++x)
            picture.SetPixel(x, y, 0xFF000000u | (x * 255 / 149) << 16 | (y * 255 / 149) << 8 | 0x80);
    }
    CMangaVector& image32 = s.Add();
    // Equal to the document's dpi, so the 150 pixels show as 150, and the position (25, 25) leaves
    // an even margin in the cell.
    image32.prop.dpi = kDpi;
    image32.SetImage32(picture, kVectorImage);
    image32.SetPosition(25, 25);

    CImage8 coverage(150, 150);  // 8-bit image in blue
    // Squares of 15 pixels alternate between full coverage and a ramp equal to x, which ends at
    // 149 and so fits a byte.
    for (int y = 0; y < 150; ++y) {
        for (int x = 0; x < 150; ++x) coverage.SetPixel(x, y, static_cast<uint8_t>(((x / 15 + y / 15) & 1) ? 255 : x));
    }
    CMangaVector& image8 = s.Add();
    image8.prop.dpi = kDpi;
    image8.prop.color = 0xFF0030C0;
    image8.SetImage8(coverage, kVectorImage);
    image8.SetPosition(25, 25);

    CImage1 ink;  // 1-bit image in red, half opaque
    EXPECT_TRUE(ink.Create(150, 150));
    ink.Fill(0);
    // Diagonal bands 6 pixels wide inside a circle of radius 70; at the centre, 150 / 6 = 25 is
    // odd, so the pixel is set.
    for (int y = 0; y < 150; ++y) {
        for (int x = 0; x < 150; ++x) {
            if ((x - 75) * (x - 75) + (y - 75) * (y - 75) < 70 * 70 && ((x + y) / 6) % 2) ink.SetPixel(x, y, 1);
        }
    }
    CMangaVector& image1 = s.Add();
    image1.prop.dpi = kDpi;
    image1.prop.color = 0xFFD00000;
    image1.prop.alpha = 160;
    image1.SetImage1(ink, kVectorImage);
    image1.SetPosition(25, 25);

    CMangaVector& text = s.Add();  // antialiased text, centred
    text.MakeText("text");
    text.prop.antialias = true;
    text.prop.color = 0xFF103080;
    text.balloon.faceName = "MS UI Gothic";
    text.balloon.pixelUnit = 1;
    text.balloon.size = 32;
    text.balloon.alignment = CTextBalloon::kAlignCentre;
    text.balloon.lines = {"吹き出し", "Balloon", "テキスト"};
    text.box.x = 20;
    text.box.y = 30;
    // Comes after the face, size, alignment and lines are set, since it renders from the balloon
    // as it stands.
    text.RenderText(text.balloon);

    CMangaVector& vertical = s.Add();  // 1-bit vertical text, italic
    vertical.MakeText("vertical");
    vertical.balloon.faceName = "ＭＳ ゴシック";
    vertical.balloon.pixelUnit = 1;
    vertical.balloon.size = 36;
    vertical.balloon.vertical = 1;
    vertical.balloon.lines = {"縦書き", "です"};
    vertical.box.x = 60;
    vertical.box.y = 20;
    vertical.RenderText(vertical.balloon);

    CMangaVector& stroke = s.Add();  // pressure stroke with a sharp corner
    std::vector<CStrokePoint> points;
    // The pressure is 0 at both ends and 1 at i = 10, where the stroke passes (100, 100).
    for (int i = 0; i <= 20; ++i) {
        const double t = i / 20.0;
        points.push_back({20 + 160 * t, 100 + 60 * std::sin(t * 2 * kPi), std::sin(t * kPi)});
    }
    stroke.SetStroke(points, 24, 0.1, true);
    stroke.prop.antialias = true;
    stroke.prop.color = 0xFF006030;

    CMangaVector& line = s.Add();  // polyline
    line.SetLine({{20, 170}, {60, 30}, {100, 150}, {140, 40}, {180, 160}}, false, 1, 8);
    line.prop.color = 0xFF804000;
    line.prop.alpha = 200;

    CMangaVector& guide = s.Add();  // comic page guide as the view shows it
    guide.MakeComicGuide("投稿用");
}

CImage32 DrawSheet(TSheet& s, double scale)
{
    // Truncates, so scales should give a whole side; those used here give 200, 100 and 50.
    const int side = static_cast<int>(kCell * scale);
    CImage32 sheet(kColumns * side, kRows * side);
    sheet.Fill(0xFFFFFFFF);
    for (size_t i = 0; i < s.objects.size(); ++i) {
        TVectorDrawParam param;
        param.scaleX = param.scaleY = scale;
        // Offsets are in sheet pixels, already scaled: object 6 at scale 0.5 goes to column 2, row
        // 1, at (200, 100).
        param.offsetX = static_cast<double>(i % kColumns) * side;
        param.offsetY = static_cast<double>(i / kColumns) * side;
        s.objects[i]->Draw(sheet, param);
    }
    return sheet;
}

TEST(ObjectGolden, EveryKindAtThreeViewScales)
{
    TSheet sheet;
    BuildSheet(sheet);
    for (double scale : {1.0, 0.5, 0.25}) {
        const CImage32 picture = DrawSheet(sheet, scale);
        // The three scales are exact in binary, so the truncation yields 100, 50 and 25 in the
        // file names.
        const std::string name = "objects_" + std::to_string(static_cast<int>(scale * 100)) + ".png";
        EXPECT_EQ(CheckPngGolden(picture, name), "") << scale;
    }
}

}  // namespace
}  // namespace vorn
