/*
 * Keeps slider thumbs as doubles in Values and turns them into pixels and back through one linear
 * scale, built from Minimum, Maximum and Bounds.width. A press picks the nearest thumb, and that
 * press and later moves send the pointer's value through SetValue, which applies order and range.
 * Nothing is repainted on a change: the paint methods rebuild View from Background and the current
 * values each time, then copy it out. SetBounds has to come first, as it sizes both pictures.
 */
#include "view/multi_track_bar.h"

#include <cmath>

#include "platform/device_context.h"

namespace vorn {

namespace {

constexpr TBpp32 kWhite = 0xFFFFFFFF;
constexpr TBpp32 kRed = 0xFFFF0000;
constexpr TBpp32 kOutline = 0xFF000000;
constexpr int kBandOpacity = 64;
constexpr int kOutlineOpacity = 196;
// Pixels of a thumb picture in this colour are not drawn.
constexpr TBpp32 kThumbKey = 0xFF0000FF;

// Copies the picture to (x, y) of the target, clipped, leaving out the key colour.
void CopyKeyed(CImage32& target, const CImage32& picture, int32_t x, int32_t y)
{
    for (int32_t py = 0; py < picture.height; ++py) {
        const int32_t ty = y + py;
        if (ty < 0 || ty >= target.height) continue;
        for (int32_t px = 0; px < picture.width; ++px) {
            const int32_t tx = x + px;
            const TBpp32 c = picture.GetPixel(px, py);
            // The whole 32-bit value is compared, so a pixel of the key colour with another alpha
            // is drawn.
            if (tx >= 0 && tx < target.width && c != kThumbKey) target.SetPixel(tx, ty, c);
        }
    }
}

}  // namespace

CMultiTrackBar::CMultiTrackBar()
{
    View.Free();
    Background.Free();
}

void CMultiTrackBar::SetBounds(int32_t x, int32_t y, int32_t w, int32_t h)
{
    Bounds.Set(x, y, w, h);
    // Window buffers: without memory they stay 0 x 0 and draw nothing.
    static_cast<void>(View.Create(w, h));
    // Refilling wipes whatever an owner drew into the background, so that drawing has to be
    // repeated after each call.
    if (Background.Create(w, h)) Background.Fill(kWhite);
}

void CMultiTrackBar::SetRange(double minimum, double maximum)
{
    // Equal ends would make ValueToPixel divide by zero.
    if (minimum == maximum) return;
    Minimum = minimum;
    Maximum = maximum;
}

void CMultiTrackBar::AddValue(double value)
{
    ClampToMaximum(value);
    ClampToMinimum(value);
    Values.push_back(value);
}

double CMultiTrackBar::GetValue(int32_t index) const { return IsValidIndex(index) ? Values[index] : 0.0; }

void CMultiTrackBar::SetValue(int32_t index, double value)
{
    if (!IsValidIndex(index)) return;
    if (KeepOrder) {
        // A thumb that reaches or passes a neighbour is put Gap beyond it: between 20 and 40 with
        // Gap 1, 15 becomes 21 and 45 becomes 39, while 20.5 stays.
        if (IsValidIndex(index - 1) && Values[index - 1] >= value) value = Values[index - 1] + Gap;
        if (IsValidIndex(index + 1) && Values[index + 1] <= value) value = Values[index + 1] - Gap;
    }
    SetValueDirect(index, value);
}

void CMultiTrackBar::SetValueDirect(int32_t index, double value)
{
    if (!IsValidIndex(index)) return;
    ClampToMaximum(value);
    ClampToMinimum(value);
    Values[index] = value;
}

void CMultiTrackBar::CenterBetween(int32_t index)
{
    if (IsValidIndex(index - 1) && IsValidIndex(index + 1))
        SetValue(index, (Values[index - 1] + Values[index + 1]) / 2);
}

void CMultiTrackBar::ClampToMaximum(double& value) const
{
    if (ClampMaximum && value > Maximum) value = Maximum;
}

void CMultiTrackBar::ClampToMinimum(double& value) const
{
    if (ClampMinimum && value < Minimum) value = Minimum;
}

int32_t CMultiTrackBar::NearestThumb(double x) const
{
    if (Values.empty()) return -1;
    const double t = PixelToValue(x);
    int32_t best = 0;
    // The strict comparison lets the lowest index win a tie, as when two thumbs hold the same
    // value.
    for (int32_t i = 1; i < static_cast<int32_t>(Values.size()); ++i)
        if (std::fabs(Values[i] - t) < std::fabs(Values[best] - t)) best = i;
    return best;
}

void CMultiTrackBar::MouseDown(int32_t x, int32_t y)
{
    if (Values.empty() || !Bounds.Contains(x, y)) return;
    Dragging = true;
    DragIndex = NearestThumb(x - Bounds.x);
    // The thumb jumps to the pointer at the press, without waiting for a move.
    MouseMove(x, y);
}

void CMultiTrackBar::MouseMove(int32_t x, int32_t)
{
    // Bounds are not tested here, so a drag goes on outside the slider with the thumb chosen at
    // the press.
    if (Values.empty() || !Dragging || DragIndex == -1) return;
    SetValue(DragIndex, PixelToValue(x - Bounds.x));
}

double CMultiTrackBar::ValueToPixel(double value) const
{
    // With a range of 0 to 100 and a width of 200, value 25 lies at pixel 50; PixelToValue is the
    // inverse.
    return (value - Minimum) * (Bounds.width / (Maximum - Minimum));
}

double CMultiTrackBar::PixelToValue(double pixel) const
{
    return Minimum + ((Maximum - Minimum) / Bounds.width) * pixel;
}

void CMultiTrackBar::Draw()
{
    if (!View.Create(Background.width, Background.height)) return;
    // Window buffers: without memory they stay 0 x 0 and draw nothing.
    static_cast<void>(View.CopyFrom(Background));
    // A lone thumb without a picture tints the bar from the left edge up to its value; several get
    // a narrow mark each.
    const bool single = Values.size() == 1;
    for (int32_t i = 0; i < static_cast<int32_t>(Values.size()); ++i) {
        const double p = ValueToPixel(Values[i]);
        if (const CImage32* picture = GetThumbImage(i)) {
            CopyKeyed(View, *picture, static_cast<int32_t>(p - picture->width / 2), ThumbRows[i]);
        } else if (single) {
            View.BlendFillRect(0, 0, static_cast<int32_t>(p), View.height, kRed, kBandOpacity);
            View.FillRect(static_cast<int32_t>(p), 0, 2, View.height, kRed);
        } else {
            // For p = 50 the band covers pixels 49 to 51 and the solid line pixel 50.
            View.BlendFillRect(static_cast<int32_t>(p - 1.0), 0, 3, View.height, kRed, kBandOpacity);
            View.FillRect(static_cast<int32_t>(p), 0, 1, View.height, kRed);
        }
    }
    // Drawn last so that the thumbs don't cover it.
    DrawRectOutline32(View, 0, 0, Bounds.width, Bounds.height, kOutline, kOutlineOpacity);
}

const CImage32* CMultiTrackBar::GetThumbImage(int32_t index) const
{
    // The pointer goes into the vector's storage, so it must not be kept across AddThumbImage.
    return index >= 0 && index < static_cast<int32_t>(ThumbImages.size()) ? &ThumbImages[index] : nullptr;
}

void CMultiTrackBar::AddThumbImage(const CImage32& picture, int32_t row)
{
    // Both vectors must grow together, because Draw checks only the picture index before it reads
    // ThumbRows.
    ThumbImages.emplace_back(picture);
    ThumbRows.push_back(row);
}

void CMultiTrackBar::Paint(CWindowSurface* window)
{
    Draw();
    View.PaintToWindow(window, Bounds.x, Bounds.y);
}

void CMultiTrackBar::PaintToImage(CImage32& target)
{
    Draw();
    CopyImage32At(target, Bounds.x, Bounds.y, View);
}

}  // namespace vorn
