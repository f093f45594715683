#pragma once
#include <cstdint>

#include "foundation/image_view.h"
#include "foundation/pixel.h"
#include "foundation/rect.h"

namespace vorn {

// The model behind a hue strip and a saturation/value field: it owns the
// pictures of both with the mark of the picked colour, turns pointer
// positions into a colour and a colour into a mark position. Its owner
// forwards the mouse and paints FieldDisplay and StripDisplay.
//
// In the field, x runs from the grey column (0) to the pure hue (size - 1)
// and y from bright (top) to black (bottom row). The strip's rows are
// measured from the field's top edge, so owners put both at one height.
class CColorPalette {
public:
    static constexpr int32_t kMarks = 2;

    int32_t FieldSize = 128;
    int32_t StripWidth = 16;
    int32_t CurrentMark = 0;          // the mark the operations move
    CImageView MarkImage;             // the strip mark; 0xFF0000FF is see-through
    CImageView StripSource;           // StripWidth x FieldSize hue rows
    CImageView StripDisplay;          // StripSource with the mark drawn on it
    CImageView FieldSource;           // the field of the current hue
    CImageView FieldDisplay;          // FieldSource with the mark drawn on it
    NRECT StripRect;                  // in the owner's window coordinates
    NRECT FieldRect;
    int32_t HueRow[kMarks] = {};
    int32_t MarkX[kMarks] = {};
    int32_t MarkY[kMarks] = {};
    bool FieldDrag = false;
    bool StripDrag = false;

    // Sizes the pictures, builds the default mark and strip (red at the top,
    // then magenta, blue, cyan, green, yellow), clears the drags, resets.
    void Init(int32_t size, int32_t stripWidth, const NRECT& field, const NRECT& strip);
    // Both marks on hue row 0; mark 0 at the black corner (0, size - 1),
    // mark 1 at the white one (0, 0); mark 0 current.
    void Reset();
    // Replaces the default 8 x 8 mark with the owners' 5 x 7 one: the same
    // two rings round a hole one pixel wide, so that drawn at (2, row - 3)
    // it is centred on the hue row, where the even-sided default sits half
    // a row low. Redraws the displays.
    void UseOwnerMark();
    // The field of one hue colour into a square image: white to black down
    // the left column, the hue to black down the right, each row mixed
    // across, a black bottom row and a white top-left pixel.
    static void BuildField(TBpp32 hue, CImage32& target);
    // Rebuilds the field from the current hue when asked or while the strip
    // is dragged, then draws the current mark into both displays.
    void Redraw(bool rebuildField);

    // A press in the field or strip starts dragging it and moves the mark.
    void MouseDown(int32_t x, int32_t y);
    // While dragging: the field sets the mark's place, the strip its hue.
    void MouseMove(int32_t x, int32_t y);
    void MouseUp() { FieldDrag = StripDrag = false; }

    // The field colour under the current mark, opaque.
    TBpp32 GetColor() const;
    // Puts the current mark on the hue row of the colour and the first
    // nearest field pixel (top rows first, then left columns).
    void SetColor(TBpp32 colour);

private:
    void BuildDefaultMark();
    // Two one-pixel rings, white outside black, round a see-through hole.
    void BuildMark(int32_t width, int32_t height);
    void BuildDefaultStrip();
    TBpp32 HueAt(int32_t x, int32_t row) const;
};

}  // namespace vorn
