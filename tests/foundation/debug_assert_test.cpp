#include "foundation/debug_assert.h"

#include <gtest/gtest.h>

#include "foundation/class_array.h"
#include "foundation/image_tile.h"
#include "foundation/rect.h"

namespace vorn {
namespace {

// Broken promises stop a debug build with the condition that failed; a
// release build runs on as before.
TEST(DebugAssertDeathTest, StatedPreconditions)
{
    CImageTile1 bits;
    EXPECT_TRUE(bits.Resize(64, 64));
    EXPECT_DEBUG_DEATH(bits.SetByte(3, 0, 0xFF), "assertion failed: \\(x & 7\\) == 0");

    class_array<int, 4> list;
    list.AddNew();
    EXPECT_DEBUG_DEATH(list.SetCurrent(1), "assertion failed: Holds\\(index\\)");

    NRECT r(0, 0, 10, 10);
    const NRECT other(5, 5, 10, 10);
    EXPECT_DEBUG_DEATH(r.Intersect(r, other), "assertion failed");
}

TEST(DebugAssertDeathTest, OneRowOperationAtATime)
{
    CImageTile8 image;
    EXPECT_TRUE(image.Resize(256, 256));
    CImageTile8::CRowBufferHold hold(image);
    TSpanOp fill;
    EXPECT_DEBUG_DEATH(image.SpanFillRect(fill, 0, 0, 10, 10), "rowBufferHeld");
}

}  // namespace
}  // namespace vorn
