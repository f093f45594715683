/*
 * Turns frames as a scanner would report them into images through ScanRowsToImage, first a table
 * of frames it must refuse, then two it must accept. Each refusal has to leave the caller's
 * TTwainImageInfo as it was, and the accepted frames show how the height is settled when the
 * buffer holds more than the rows need.
 */
#include <gtest/gtest.h>

#include <vector>

#include "imageio/scanner_connection.h"

namespace vorn {
namespace {

TScanFrame Grey(int32_t width, int32_t lines, int32_t bytesPerLine)
{
    TScanFrame f;
    f.pixelsPerLine = width;
    f.lines = lines;
    f.bytesPerLine = bytesPerLine;
    return f;
}

TEST(ScanFrameTest, WhatADeviceReportsIsCheckedBeforeAnyRowIsUsed)
{
    // The byte counts passed below reach at most 4096, so a claimed length stays within this
    // buffer.
    const std::vector<uint8_t> rows(4096, 0x55);
    TScanFrame threePass = Grey(10, 2, 30);
    threePass.rgb = true;
    threePass.lastFrame = false;
    TScanFrame fourBits = Grey(10, 2, 5);
    fourBits.depth = 4;
    TScanFrame rgbLineart = Grey(16, 2, 6);
    rgbLineart.rgb = true;
    rgbLineart.depth = 1;
    const struct {
        const char* what;
        TScanFrame frame;
        size_t bytes;
    } refused[] = {
        {"no pixels", Grey(0, 2, 1), 100},
        {"too wide", Grey(32761, 1, 32761), 4096},
        {"too many rows", Grey(4, 32761, 4), 4096},
        {"rows shorter than their pixels", Grey(10, 2, 9), 100},
        {"rows padded past their length", Grey(10, 2, 200), 4096},
        {"fewer rows than promised", Grey(10, 3, 10), 29},
        {"no whole row of an unknown height", Grey(10, -1, 10), 9},
        {"several frames", threePass, 60},
        {"four-bit samples", fourBits, 100},
        {"one-bit colour", rgbLineart, 100},
    };
    for (const auto& c : refused) {
        TTwainImageInfo info;
        // A marker: still reading 77 afterwards shows the refusal wrote nothing.
        info.width = 77;
        EXPECT_FALSE(ScanRowsToImage(c.frame, rows.data(), c.bytes, 0, info)) << c.what;
        EXPECT_EQ(info.width, 77) << c.what;
        EXPECT_EQ(info.dib, nullptr) << c.what;
    }

    // Surplus bytes are left, an unknown height counts whole rows.
    TTwainImageInfo info;
    // 67 bytes at 12 a row give five whole rows with 7 bytes left over; the resolution is 16.16
    // fixed point, so 300 sits in the upper half.
    ASSERT_TRUE(ScanRowsToImage(Grey(10, -1, 12), rows.data(), 12 * 5 + 7, 300 << 16, info));
    EXPECT_EQ(info.height, 5);
    EXPECT_EQ(info.xResolutionWhole, 300);
    ASSERT_TRUE(ScanRowsToImage(Grey(10, 2, 10), rows.data(), 100, 0, info));
    EXPECT_EQ(info.height, 2);
}

}  // namespace
}  // namespace vorn
