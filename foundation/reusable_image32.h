#pragma once
#include <cstddef>
#include <cstdint>

#include "foundation/image32.h"

namespace vorn {

// A 32-bit image that keeps its pixel block when it is made smaller and
// takes it again for any size up to the block's: a buffer that follows the
// visible part of the canvas is allocated once for the largest part, where a
// fresh block of a canvas's size costs thousands of page faults on first
// touch. The pixels of a reused block are left as they were (uncleared, as
// after any Create). Free lets the block go.
class CReusableImage32 : public CImage32 {
public:
    CReusableImage32() = default;
    CReusableImage32(const CReusableImage32&) = delete;
    CReusableImage32& operator=(const CReusableImage32&) = delete;

    void Free() override;
    [[nodiscard]] bool Create(int32_t w, int32_t h) override;

    // Pixels the block holds.
    size_t Capacity() const { return capacity_; }

private:
    size_t capacity_ = 0;
};

}  // namespace vorn
