#pragma once
#include <cstdint>
#include <vector>

#include "foundation/image32.h"
#include "foundation/image_view.h"
#include "foundation/rect.h"

namespace vorn {

class CWindowSurface;

// The program's own slider: a horizontal bar with one or more thumbs over a
// range of doubles, drawn into an off-screen picture. It is no system
// control: its owner forwards the mouse to it, reads the thumb values after
// each event and has it paint.
class CMultiTrackBar {
public:
    CImageView View;          // the drawn slider
    CImage32 Background;      // under the thumbs; owners may draw into it
    NRECT Bounds{0, 0, 100, 10};  // place on the owner's client area
    double Minimum = 0.0;
    double Maximum = 100.0;
    std::vector<double> Values;          // one per thumb, in thumb order
    std::vector<CImage32> ThumbImages;   // optional picture of thumb i
    std::vector<int32_t> ThumbRows;      // y of the picture of thumb i
    bool Dragging = false;
    int32_t DragIndex = -1;
    // Fixed for the program's life.
    bool ClampMaximum = true;
    bool ClampMinimum = true;
    bool KeepOrder = true;
    double Gap = 1.0;

    CMultiTrackBar();

    // Places the slider and sizes the view and the background (filled white).
    void SetBounds(int32_t x, int32_t y, int32_t w, int32_t h);
    // Stores the range unless both ends are equal; held values stay as they are.
    void SetRange(double minimum, double maximum);
    // Appends a thumb, clamped to the range but not ordered.
    void AddValue(double value);
    // The thumb's value; 0 for an index out of range.
    double GetValue(int32_t index) const;
    // Sets a thumb between its neighbours (Gap apart), then clamps it to the
    // range; an index out of range is ignored.
    void SetValue(int32_t index, double value);
    // Sets a thumb with the range clamp only.
    void SetValueDirect(int32_t index, double value);
    // Puts the thumb midway between its two neighbours when both exist.
    void CenterBetween(int32_t index);
    bool IsValidIndex(int32_t index) const { return index >= 0 && index < static_cast<int32_t>(Values.size()); }
    void ClampToMaximum(double& value) const;
    void ClampToMinimum(double& value) const;
    // The thumb nearest the value under pixel x of the slider; -1 without thumbs.
    int32_t NearestThumb(double x) const;

    // Mouse in the owner's client coordinates.
    void MouseDown(int32_t x, int32_t y);
    void MouseMove(int32_t x, int32_t y);
    void MouseUp() { Dragging = false; }

    double ValueToPixel(double value) const;
    double PixelToValue(double pixel) const;

    // Redraws the view: the background, the thumbs and an outline.
    void Draw();
    // The picture of thumb i, or null.
    const CImage32* GetThumbImage(int32_t index) const;
    // Appends a copy of the picture drawn at the row for the next thumb.
    void AddThumbImage(const CImage32& picture, int32_t row);
    // Draw, then copy the view to the window or image at the bounds' corner.
    void Paint(CWindowSurface* window);
    void PaintToImage(CImage32& target);
};

}  // namespace vorn
