#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "commands/clipboard_exchange.h"
#include "dib_block.h"
#include "document/manga_engine.h"
#include "foundation/byte_order.h"
#include "foundation/image1.h"
#include "foundation/image32.h"
#include "foundation/image8.h"
#include "platform/clipboard.h"

namespace vorn {
namespace {

// Every test starts from an empty process clipboard of its own.
class ClipboardExchange : public ::testing::Test {
protected:
    std::shared_ptr<CProcessClipboard> board = std::make_shared<CProcessClipboard>();
    void SetUp() override { SetClipboardBackend(board); }
    void TearDown() override { SetClipboardBackend(nullptr); }

    TClipBytes Read(TClipFormat format)
    {
        TClipBytes bytes;
        OpenClipboardHold();
        GetClipboardBytes(format, bytes);
        CloseClipboardHold();
        return bytes;
    }
    // Another program replaces the clipboard with this format alone.
    void PutForeign(TClipFormat format, const TClipBytes& bytes)
    {
        OpenClipboardHold();
        EmptyClipboardData();
        PutClipboardData(format, bytes);
        CloseClipboardHold();
    }
};

uint32_t At32(const TClipBytes& b, size_t at)
{
    return LoadLe32(&b[at]);
}

// The bit-field masks of a 16-bit bitmap sit where a palette would; the
// colours-used field stays 0.
TClipBytes NoColoursUsed(TClipBytes dib)
{
    StoreLe32(&dib[32], 0);
    return dib;
}

TEST_F(ClipboardExchange, ExportsEachDepthAsTheExactPackedBitmap)
{
    // 32 bits, 3 x 2 (the second tile column is absent): words in memory
    // order, bottom row first, no palette, marked as the program's own.
    CImageTile32 i32;
    EXPECT_TRUE(i32.Resize(3, 2));
    i32.SetPixel(0, 0, 0x80112233);
    i32.SetPixel(2, 1, 0xFF445566);
    ASSERT_EQ(PutImageOnClipboard(i32), kClipPutDone);
    TClipBytes b = Read(CF_DIB);
    ASSERT_EQ(b.size(), 40u + 24u);
    EXPECT_EQ(At32(b, 0), 40u);
    EXPECT_EQ(At32(b, 4), 3u);
    EXPECT_EQ(At32(b, 8), 2u);
    EXPECT_EQ(LoadLe16(&b[12]), 1);
    EXPECT_EQ(LoadLe16(&b[14]), 32);
    EXPECT_EQ(At32(b, 16), 0u);
    EXPECT_EQ(At32(b, 20), 24u);
    EXPECT_EQ(At32(b, 24) | At32(b, 28) | At32(b, 32) | At32(b, 36), 0u);
    EXPECT_EQ(At32(b, 40 + 8), 0xFF445566u);       // image row 1 first
    EXPECT_EQ(At32(b, 40 + 12), 0x80112233u);      // the top row last
    EXPECT_EQ(Read(CF_DIF), (TClipBytes{'V', 'O', 'R', 'N', 0, 0, 0xFF, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(ClipboardHasOwnImage());

    // 8 bits, 3 wide: stride 4 with a zero pad, the inverted grey palette.
    CImageTile8 i8;
    EXPECT_TRUE(i8.Resize(3, 1));
    i8.SetPixel(0, 0, 7);
    i8.SetPixel(2, 0, 255);
    ASSERT_EQ(PutImageOnClipboard(i8), kClipPutDone);
    b = Read(CF_DIB);
    ASSERT_EQ(b.size(), 40u + 1024u + 4u);
    EXPECT_EQ(LoadLe16(&b[14]), 8);
    EXPECT_EQ(At32(b, 20), 4u);
    EXPECT_EQ(At32(b, 32), 256u);
    EXPECT_EQ(At32(b, 36), 256u);
    EXPECT_EQ(At32(b, 40), 0xFFFFFFu);        // entry 0 white
    EXPECT_EQ(At32(b, 40 + 4 * 255), 0u);     // entry 255 black
    EXPECT_EQ(TClipBytes(b.end() - 4, b.end()), (TClipBytes{7, 0, 255, 0}));

    // 1 bit, 10 wide: stride 4, two bytes written; ink only at pixel 0 gives
    // 0x7F, the second byte has no ink and the pad stays 0.
    CImageTile1 i1;
    EXPECT_TRUE(i1.Resize(10, 2));
    i1.SetPixel(0, 1, 1);
    ASSERT_EQ(PutImageOnClipboard(i1), kClipPutDone);
    b = Read(CF_DIB);
    ASSERT_EQ(b.size(), 40u + 8u + 8u);
    EXPECT_EQ(LoadLe16(&b[14]), 1);
    EXPECT_EQ(At32(b, 32), 2u);
    EXPECT_EQ(At32(b, 40), 0u);
    EXPECT_EQ(At32(b, 44), 0xFFFFFFu);
    EXPECT_EQ(TClipBytes(b.begin() + 48, b.end()), (TClipBytes{0x7F, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0}));
}

TEST_F(ClipboardExchange, EachDepthRoundTripsAndForeignDepthsRead)
{
    CImageTile1 t1;
    EXPECT_TRUE(t1.Resize(131, 3));
    CImageTile8 t8;
    EXPECT_TRUE(t8.Resize(130, 3));
    for (int x = 0; x < 130; x += 3) {
        t1.SetPixel(x, x % 3, 1);
        t8.SetPixel(x, x % 3, static_cast<uint8_t>(x * 2 + 1));
    }
    CImage1 back1;
    CImage8 back8;
    int depth = 0;
    ASSERT_EQ(PutImageOnClipboard(t1), kClipPutDone);
    ASSERT_EQ(GetClipboardImage(nullptr, nullptr, &back1, depth), TClipRead::kDone);
    EXPECT_EQ(depth, 1);
    ASSERT_EQ(PutImageOnClipboard(t8), kClipPutDone);
    ASSERT_EQ(GetClipboardImage(nullptr, &back8, nullptr, depth), TClipRead::kDone);
    EXPECT_EQ(depth, 8);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 130; ++x) {
            ASSERT_EQ(back1.GetPixel(x, y), t1.GetPixel(x, y)) << x << "," << y;
            ASSERT_EQ(back8.GetPixel(x, y), t8.GetPixel(x, y)) << x << "," << y;
        }

    // 24 bits read opaque; 32 bits keep a zero fourth byte; 16 bits as 5-6-5
    // bit fields; a top-down bitmap reads the right way up.
    struct Case {
        const char* name;
        TClipBytes dib;
        uint32_t top, bottom;
    } cases[] = {
        {"24", Dib(1, 2, 24, {}, {1, 2, 3, 0, 4, 5, 6, 0}), 0xFF060504, 0xFF030201},
        {"32 alpha 0", Dib(1, 2, 32, {}, {1, 2, 3, 0, 4, 5, 6, 0}), 0x00060504, 0x00030201},
        {"32 top-down", Dib(1, -2, 32, {}, {1, 2, 3, 9, 4, 5, 6, 9}), 0x09030201, 0x09060504},
        {"16 5-6-5", NoColoursUsed(Dib(1, 1, 16, {0xF800, 0x07E0, 0x001F}, {0x00, 0xF8, 0, 0}, 3)), 0xFFF80000,
         0xFFF80000},
    };
    for (const Case& c : cases) {
        PutForeign(CF_DIB, c.dib);
        CImage32 image;
        ASSERT_EQ(GetClipboardImage(&image, nullptr, nullptr, depth), TClipRead::kDone) << c.name;
        EXPECT_EQ(depth, 32);
        EXPECT_EQ(image.GetPixel(0, 0), c.top) << c.name;
        EXPECT_EQ(image.GetPixel(0, image.height - 1), c.bottom) << c.name;
        EXPECT_FALSE(ClipboardHasOwnImage());
    }
}

TEST_F(ClipboardExchange, PrivateBlocksTextAndVectorReferences)
{
    CImageTile8 i8;
    EXPECT_TRUE(i8.Resize(2, 2));
    ASSERT_EQ(PutImageOnClipboard(i8), kClipPutDone);
    // A vector reference put beside the bitmap keeps the bitmap; the image
    // is then no longer the program's own.
    TVectorClipReference ref;
    ref.window = 7;
    ref.layer = 2;
    ref.objectCount = 5;
    ref.indices = {1, 4};
    TClipBytes payload = PackVectorClipReference(ref);
    ASSERT_EQ(payload.size(), 24u);
    TClipHeader header;
    header.tag = CLIP_VECTOR_COPY;
    header.size = static_cast<int32_t>(payload.size());
    ASSERT_TRUE(PutPrivateClipboard(header, payload.data(), false));
    EXPECT_FALSE(Read(CF_DIB).empty());
    EXPECT_FALSE(ClipboardHasOwnImage());
    TClipHeader got;
    TClipBytes back;
    ASSERT_TRUE(GetPrivateClipboard(got, &back));
    EXPECT_EQ(got.tag, CLIP_VECTOR_COPY);
    EXPECT_EQ(back, payload);
    TVectorClipReference read;
    ASSERT_TRUE(UnpackVectorClipReference(back, read));
    EXPECT_EQ(read.window, 7);
    EXPECT_EQ(read.layer, 2);
    EXPECT_EQ(read.indices, ref.indices);

    // References that lie about their length or their indices are refused.
    auto broken = [&](auto change) {
        TClipBytes p = payload;
        change(p);
        TVectorClipReference r;
        return !UnpackVectorClipReference(p, r);
    };
    EXPECT_TRUE(broken([](TClipBytes& p) { p.pop_back(); }));
    EXPECT_TRUE(broken([](TClipBytes& p) { p.resize(28); }));
    EXPECT_TRUE(broken([](TClipBytes& p) { StoreLe32(&p[12], 0x40000000); }));
    EXPECT_TRUE(broken([](TClipBytes& p) { StoreLe32(&p[12], 0xFFFFFFFF); }));
    EXPECT_TRUE(broken([](TClipBytes& p) { StoreLe32(&p[20], 1); }));  // not ascending
    EXPECT_TRUE(broken([](TClipBytes& p) { StoreLe32(&p[20], 5); }));  // past the count
    EXPECT_TRUE(broken([](TClipBytes& p) { StoreLe32(&p[16], 0xFFFFFFFF); }));

    // A reference resolves only to a vector layer that still holds its
    // objects.
    CMangaEngine document;
    EXPECT_TRUE(document.InitDocument(50, 50, kLayer32));
    int32_t at = 0;
    CMangaLayer* vectors = document.AddLayerVector(&at);
    ASSERT_NE(vectors, nullptr);
    for (int i = 0; i < 5; ++i) document.AddVectorObject(vectors, i);
    read.layer = at;
    EXPECT_EQ(ResolveVectorClipReference(read, &document), vectors);
    EXPECT_EQ(ResolveVectorClipReference(read, nullptr), nullptr);  // the window is closed
    read.layer = 0;                                                  // a raster layer
    EXPECT_EQ(ResolveVectorClipReference(read, &document), nullptr);
    read.layer = 9;
    EXPECT_EQ(ResolveVectorClipReference(read, &document), nullptr);
    read.layer = at;
    read.indices.back() = 5;
    EXPECT_EQ(ResolveVectorClipReference(read, &document), nullptr);

    // Text stands alone with its terminating zero; empty text is one zero.
    ASSERT_TRUE(CopyTextToClipboard(""));
    EXPECT_EQ(Read(CF_TEXT), TClipBytes{0});
    EXPECT_TRUE(Read(CF_DIB).empty());
    ASSERT_TRUE(CopyTextToClipboard("FF8000"));
    EXPECT_EQ(Read(CF_TEXT).size(), 7u);
    ClearClipboard();
    EXPECT_TRUE(Read(CF_TEXT).empty());
    EXPECT_FALSE(ClipboardHasDib());
}

// Blocks other programs may leave: each counts as absent and changes nothing.
TEST_F(ClipboardExchange, HostileBlocksCountAsAbsent)
{
    const TClipBytes good = Dib(2, 2, 8, std::vector<uint32_t>(2), TClipBytes(8, 1));
    auto with = [&](size_t at, uint32_t value, TClipBytes b) {
        StoreLe32(&b[at], value);
        return b;
    };
    auto with16 = [&](size_t at, uint16_t value, TClipBytes b) {
        StoreLe16(&b[at], value);
        return b;
    };
    struct Case {
        const char* name;
        TClipBytes dib;
    } dibs[] = {
        {"empty", {}},
        {"short header", TClipBytes(good.begin(), good.begin() + 39)},
        {"core header", with(0, 12, good)},
        {"header past the block", with(0, 4000, good)},
        {"two planes", with16(12, 2, good)},
        {"4 bits", with16(14, 4, good)},
        {"run-length", with(16, 1, good)},
        {"zero width", with(4, 0, good)},
        {"negative width", with(4, 0xFFFFFFFB, good)},
        {"huge width", with(4, 40000, good)},
        {"huge height", with(8, 40000, good)},
        {"huge top-down", with(8, static_cast<uint32_t>(-40000), good)},
        {"width past the rows", with(4, 5, good)},
        {"palette of 300", with(32, 300, good)},
        {"palette past the end", with(32, 200, good)},
        {"rows past the end", TClipBytes(good.begin(), good.end() - 1)},
    };
    for (const Case& c : dibs) {
        PutForeign(CF_DIB, c.dib);
        CImage32 i32(3, 3);
        CImage8 i8(3, 3);
        CImage1 i1;
        i8.Fill(42);
        int depth = 99;
        EXPECT_EQ(GetClipboardImage(&i32, &i8, &i1, depth), TClipRead::kRefused) << c.name;
        EXPECT_EQ(depth, 99) << c.name;
        EXPECT_EQ(i8.width, 3) << c.name;
        EXPECT_EQ(i8.GetPixel(1, 1), 42) << c.name;
    }

    const TClipBytes own = {'V', 'O', 'R', 'N', 0, 0, 0xFF, 0, 0, 0, 0, 0};
    struct Block {
        const char* name;
        TClipBytes bytes;
    } blocks[] = {
        {"short", TClipBytes(own.begin(), own.begin() + 8)},
        {"spoofed tag, wrong magic", with(0, 0x4E524F57, own)},
        {"huge size", with(8, 0x7FFFFFFF, own)},
        {"negative size", with(8, 0xFFFFFFF0, own)},
        {"payload past the end", with(8, 4, own)},
    };
    for (const Block& b : blocks) {
        PutForeign(CF_DIF, b.bytes);
        TClipHeader header;
        TClipBytes payload;
        EXPECT_FALSE(GetPrivateClipboard(header, &payload)) << b.name;
        EXPECT_TRUE(payload.empty()) << b.name;
        EXPECT_FALSE(ClipboardHasOwnImage()) << b.name;
    }
}

TEST_F(ClipboardExchange, RefusedWritesAndUndescribableImagesReportFailure)
{
    CImageTile8 small;
    EXPECT_TRUE(small.Resize(4, 4));
    board->refuseWrites = true;
    EXPECT_EQ(PutImageOnClipboard(small), kClipPutUnavailable);
    EXPECT_FALSE(CopyTextToClipboard("x"));
    TClipHeader header;
    EXPECT_FALSE(PutPrivateClipboard(header, nullptr, true));
    board->refuseWrites = false;

    // A layer grown past the canvas to 33000 x 33000 at 32 bits has more
    // than 4 GiB of rows: no packed bitmap holds it, and the sizes must not
    // wrap into a small one.
    CImageTile32 huge;
    ASSERT_TRUE(huge.Resize(33000, 33000));
    TClipBytes block;
    EXPECT_FALSE(PackTiledImageAsDib(huge, block));
    EXPECT_TRUE(block.empty());
    EXPECT_EQ(PutImageOnClipboard(huge), kClipPutTooLarge);
}

}  // namespace
}  // namespace vorn
