/*
 * Maps the active tool category to the byte holding its sub-tool, so each listed category keeps
 * its own choice while another is active.
 */
#include "view/tool_state.h"

namespace vorn {

uint8_t* TMangaToolState::SubToolSlot(int cat)
{
    // The cast only removes the const added here to reach the shared switch.
    return const_cast<uint8_t*>(static_cast<const TMangaToolState*>(this)->SubToolSlot(cat));
}

const uint8_t* TMangaToolState::SubToolSlot(int cat) const
{
    switch (cat) {
    case kToolBrush: return &subBrush;
    case kToolFill: return &subFill;
    case kToolGradient: return &subGradient;
    case kToolObject: return &subObject;
    case kToolSelect: return &subSelect;
    case kToolMove: return &subMove;
    case kToolView: return &subView;
    // Null means no sub-tool: Is() then answers false and SetSubTool() stores nothing.
    default: return nullptr;
    }
}

bool TMangaToolState::Is(int cat, int sub) const
{
    const uint8_t* slot = SubToolSlot(cat);
    return category == cat && slot && *slot == sub;
}

void TMangaToolState::SetSubTool(uint8_t value)
{
    if (uint8_t* slot = SubToolSlot(category)) *slot = value;
}

bool TMangaToolState::IsClickPolygonTool() const
{
    return IsFillPolygon() || IsSelectPolygon() || IsFillLine() || IsFillFrame();
}

bool TMangaToolState::IsDragBoxTool() const
{
    return IsSelectRect() || IsSelectEllipse() || IsFillRect() || IsFillEllipse();
}

// Relies on the numeric order of the categories: one inserted before kToolSelect counts as editing
// the layer.
bool TMangaToolState::EditsLayer() const { return category < kToolSelect || category == kToolMove; }

}  // namespace vorn
