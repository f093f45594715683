/*
 * Holds the calculations and drawing behind a rotate-by-angle dialog. Typed degrees and pointer
 * drags both end up as one radian angle, which DegreeTextFromAngle turns back into text.
 * MakeRotationThumbnail reduces the layer once, and DrawRotationPreview can then redraw that
 * thumbnail at any angle without going back to the layer.
 */
#include "shell/rotation_preview.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "foundation/blit_desc.h"
#include "foundation/blit_mode.h"
#include "foundation/image8.h"
#include "foundation/number_text.h"
#include "foundation/numeric.h"
#include "foundation/rect.h"
#include "foundation/text_convert.h"
#include "shell/rotated_image_draw.h"

namespace vorn {

namespace {

constexpr TBpp32 kCheckerLight = 0xFFF0F0F0, kCheckerDark = 0xFFE0E0E0;
constexpr int kLargeCheckerPeriod = 16;  // squares of 8 pixels
constexpr TBpp32 kWhite = 0xFFFFFFFF, kInk = 0xFF000000;

}  // namespace

bool AngleFromDegreeText(const std::string& text, bool clockwise, double& angle)
{
    // Parsed into a local, so a failed parse cannot touch the caller's angle.
    double degrees = 0;
    if (!ParseDecimal(text, degrees)) return false;
    const double a = degrees * (1.0 / 360.0) * 2.0 * kPi;
    // Positive is counter-clockwise, so 90 typed as clockwise is stored as minus half pi.
    angle = clockwise ? -a : a;
    return true;
}

std::string DegreeTextFromAngle(double angle, bool clockwise)
{
    const double degrees = angle * 180.0 / kPi;
    return DoubleToStringFixed(clockwise ? -degrees : degrees, 1);
}

double DraggedAngle(double angle, int w, int h, int lastX, int lastY, int x, int y)
{
    const int cx = w / 2, cy = h / 2;
    const double a0 = SafeAtan2(lastY - cy, lastX - cx);
    const double a1 = SafeAtan2(y - cy, x - cx);
    // Screen y grows downwards, so the measured angle rises clockwise while the stored one rises
    // counter-clockwise; hence the subtraction. In a 100 x 100 preview, a drag from (100, 50) to
    // (50, 100) goes from 0 to half pi and lowers the angle by half pi.
    return angle - (a1 - a0);
}

bool MakeRotationThumbnail(CMangaLayer& layer, int boxW, int boxH, CImage32& thumbnail)
{
    NRECT fit;
    FitAspect(boxW, boxH, layer.GetWidth(), layer.GetHeight(), fit);
    const int tw = std::max(fit.width, 1), th = std::max(fit.height, 1);
    CImage32 picture32;
    CImage8 picture8;
    // Both pictures are made because DrawThumbnail takes both; the layer's kind decides below
    // which one is used.
    if (!picture32.Create(tw, th) || !picture8.Create(tw, th) || !thumbnail.Create(tw, th)) return false;
    picture32.Fill(0);
    picture8.Fill(0);
    layer.DrawThumbnail(picture32, picture8);
    if (layer.kind == kLayer32) {
        return thumbnail.CopyFrom(picture32);
    }
    // The 8-bit picture holds only ink coverage, so it needs an opaque ground before the ink is
    // mixed in.
    thumbnail.Fill(kWhite);
    TBltDesc desc;
    desc.mode = kBlitMixByAlpha;
    desc.paintColor = kInk;
    BlendImage8Into32(thumbnail, desc, 0, 0, picture8);
    return true;
}

void DrawRotationPreview(CImage32& preview, const CImage32& thumbnail, double angle, bool highQuality)
{
    preview.FillChecker(kCheckerLight, kCheckerDark, kLargeCheckerPeriod);
    // At angle 0 the nearest-pixel path copies the thumbnail one to one, so the bilinear mix is
    // left out. Step 1.0 and the default scale keep its size.
    DrawImageRotated(preview, thumbnail, angle, 1.0, highQuality && angle != 0, TDrawScale{}, thumbnail.width / 2,
                     thumbnail.height / 2, nullptr);
}

}  // namespace vorn
