#include "foundation/reusable_image32.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vorn {
namespace {

// A buffer that follows the visible canvas keeps one block through shrinking
// and growing back, and takes a new one only beyond it.
TEST(ReusableImage32, KeepsItsBlockUpToItsLargestSize)
{
    CReusableImage32 image;
    ASSERT_TRUE(image.Create(300, 200));
    const TBpp32* block = image.pixels;
    const struct {
        int w, h;
        bool sameBlock;
    } steps[] = {{300, 200, true}, {120, 90, true}, {200, 300, true}, {600, 100, true},
                 {0, -5, true},    {301, 200, false}, {300, 200, true}};
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << s.w << " x " << s.h);
        ASSERT_TRUE(image.Create(s.w, s.h));
        EXPECT_EQ(image.width, std::max(s.w, 1));
        EXPECT_EQ(image.height, std::max(s.h, 1));
        EXPECT_EQ(image.stride, image.width * 4);
        // A new block may come back at the old one's address, so a new block
        // shows in the capacity: exactly the new size.
        if (s.sameBlock)
            EXPECT_EQ(image.pixels, block);
        else
            EXPECT_EQ(image.Capacity(), static_cast<size_t>(s.w) * s.h);
        block = image.pixels;
        // Every pixel of the size is there to write.
        image.Fill(0xFF102030u);
        EXPECT_EQ(image.GetPixel(image.width - 1, image.height - 1), 0xFF102030u);
    }
    EXPECT_EQ(image.Capacity(), size_t{301} * 200);

    // Free lets the block go; the next size gets a block of its own.
    image.Free();
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.Capacity(), 0u);
    ASSERT_TRUE(image.Create(10, 10));
    EXPECT_EQ(image.Capacity(), 100u);

    // A size past any memory fails and leaves no pixels.
    EXPECT_FALSE(image.Create(1 << 30, 1 << 30));
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.Capacity(), 0u);
}

}  // namespace
}  // namespace vorn
