#pragma once
#include <cstdint>

#include "brush/brush_tool.h"

namespace vorn {

// Tool categories.
enum : uint8_t {
    kToolBrush = 0,     // brush, dot brush, stamp, eraser
    kToolFill = 1,      // shape fills and the bucket
    kToolGradient = 2,
    kToolObject = 3,    // vector object editing
    kToolSelect = 4,
    kToolMove = 5,      // move and rotate
    kToolView = 6,      // hand, eyedropper, zoom, ruler
};

// Which tool the user works with: a category and, for every category, the
// sub-tool last chosen in it, so that returning to a category brings its
// sub-tool back. One record for the whole program; every input controller
// reads it through a pointer.
struct TMangaToolState {
    uint8_t category = kToolBrush;
    uint8_t subBrush = 0;
    uint8_t subFill = 0;
    uint8_t subGradient = 0;
    uint8_t subSelect = 0;   // the selection slot comes before the object slot
    uint8_t subObject = 0;
    uint8_t subMove = 0;
    uint8_t subView = 0;

    // The slot of a category, null for a category beyond the view tools.
    uint8_t* SubToolSlot(int cat);
    const uint8_t* SubToolSlot(int cat) const;
    // True when the category is current and its slot holds the sub-tool.
    bool Is(int cat, int sub) const;
    // Stores the sub-tool into the current category's slot; nothing for a
    // category beyond the view tools.
    void SetSubTool(uint8_t value);

    bool IsFillRect() const { return Is(kToolFill, 0); }
    bool IsFillEllipse() const { return Is(kToolFill, 1); }
    bool IsFillPolygon() const { return Is(kToolFill, 2); }
    bool IsFillLine() const { return Is(kToolFill, 3); }
    bool IsFillFrame() const { return Is(kToolFill, 4); }
    bool IsBucket() const { return Is(kToolFill, 5); }
    bool IsGradient() const { return Is(kToolGradient, 0); }
    bool IsGradientAlt() const { return Is(kToolGradient, 1); }
    bool IsObjectVertex() const { return Is(kToolObject, 0); }
    bool IsObjectAddVertex() const { return Is(kToolObject, 1); }
    bool IsObjectDeleteVertex() const { return Is(kToolObject, 2); }
    bool IsObjectPick() const { return Is(kToolObject, 3); }
    bool IsObjectWidth() const { return Is(kToolObject, 4); }
    bool IsSelectRect() const { return Is(kToolSelect, 0); }
    bool IsSelectEllipse() const { return Is(kToolSelect, 1); }
    bool IsSelectPolygon() const { return Is(kToolSelect, 2); }
    bool IsSelectLasso() const { return Is(kToolSelect, 3); }
    bool IsSelectAuto() const { return Is(kToolSelect, 4); }
    bool IsSelectRange() const { return Is(kToolSelect, 5); }
    bool IsMove() const { return Is(kToolMove, 0); }
    bool IsRotate() const { return Is(kToolMove, 1); }
    bool IsHand() const { return Is(kToolView, 0); }
    bool IsHandRotate() const { return Is(kToolView, 1); }
    bool IsSpoit() const { return Is(kToolView, 2); }
    bool IsZoomIn() const { return Is(kToolView, 3); }
    bool IsZoomOut() const { return Is(kToolView, 4); }
    bool IsRuler() const { return Is(kToolView, 5); }

    // The tools that collect clicked vertices and finish on a double click.
    bool IsClickPolygonTool() const;
    // The tools that drag out a box.
    bool IsDragBoxTool() const;
    // The tools that change the active layer (every category but selection
    // and view tools).
    bool EditsLayer() const;
};

}  // namespace vorn
