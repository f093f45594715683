#pragma once
#include <cstdint>

namespace vorn {

// The windows behind the refresh bits: the main window fills it with one
// routine per bit (its document-window bits act on the active one).
class IRefreshTargets {
public:
    virtual ~IRefreshTargets() = default;
    // True while a document window is active.
    virtual bool HasActiveDocument() const = 0;
    // Runs the refresh of one bit (one of the UPDATE_ flags).
    virtual void RefreshBit(uint32_t bit) = 0;
};

// Hands the set bits of a refresh mask to the targets one by one, in the
// fixed order in which windows that depend on others come after them: brush
// window, brush control, then the four document-window bits (only with an
// active document window), then colour, palette, layer list and layout,
// object list and layout, fill list and layout, navigator, snap window,
// stroke analysis, tool options, tool palette, current tool, colour range.
// Bits outside the defined flags are ignored; a mask of 0 does nothing.
void DispatchRefresh(uint32_t mask, IRefreshTargets& targets);

}  // namespace vorn
