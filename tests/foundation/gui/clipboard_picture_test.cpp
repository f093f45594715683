#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/dib.h"
#include "foundation/dib_picture.h"
#include "foundation/image32.h"
#include "platform/clipboard.h"

namespace vorn {
namespace {

// The desktop clipboard with the packed-bitmap pictures installed, as the
// program runs it.
class DesktopClipboard : public ::testing::Test {
protected:
    void SetUp() override { InstallDibPictureCodec(); }
    void TearDown() override { SetClipPictureCodec(TClipPictureCodec()); }
};

TClipBytes MakeDib(int width, int height, int bits, const std::vector<uint32_t>& palette, const TClipBytes& rows)
{
    TClipBytes dib(40 + 4 * palette.size(), 0);
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&dib[at], &v, 4); };
    put32(0, 40);
    put32(4, width);
    put32(8, height);
    dib[12] = 1;
    dib[14] = static_cast<uint8_t>(bits);
    put32(20, static_cast<uint32_t>(rows.size()));
    put32(32, static_cast<uint32_t>(palette.size()));
    put32(36, static_cast<uint32_t>(palette.size()));
    for (size_t i = 0; i < palette.size(); ++i) put32(40 + 4 * i, palette[i]);
    dib.insert(dib.end(), rows.begin(), rows.end());
    return dib;
}

TEST_F(DesktopClipboard, PackedBitmapsRoundTripAndShowAsPngToOthers)
{
    std::vector<uint32_t> grey(256);
    for (int i = 0; i < 256; ++i) grey[i] = 0x010101u * (255 - i);
    struct Case {
        const char* name;
        TClipBytes dib;
        uint32_t topLeft;  // the picture's top-left pixel as another program sees it
    } cases[] = {
        // 2 x 2, bottom row first: the top row is blue, red.
        {"32", MakeDib(2, 2, 32, {}, {1, 2, 3, 0xFF, 4, 5, 6, 0xFF, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0xFF}), 0xFF0000FFu},
        // 3 x 1 ink 0, 128, 255 with the grey palette (stride 4).
        {"8", MakeDib(3, 1, 8, grey, {0, 128, 255, 0}), 0xFFFFFFFFu},
        // 10 x 1, leftmost pixel ink (bit 0 = black): 0x7F then 0xFF.
        {"1", MakeDib(10, 1, 1, {0x000000, 0xFFFFFF}, {0x7F, 0xFF, 0, 0}), 0xFF000000u},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(OpenClipboardHold());
        EmptyClipboardData();
        ASSERT_TRUE(PutClipboardData(CF_DIB, c.dib));
        ASSERT_TRUE(PutClipboardData(CF_DIF, {'V', 'O', 'R', 'N', 0, 0, 0xFF, 0, 0, 0, 0, 0}));
        CloseClipboardHold();

        ASSERT_TRUE(OpenClipboardHold());
        TClipBytes back, block;
        EXPECT_TRUE(GetClipboardBytes(CF_DIB, back)) << c.name;
        EXPECT_TRUE(GetClipboardBytes(CF_DIF, block)) << c.name;
        CloseClipboardHold();
        EXPECT_EQ(back, c.dib) << c.name;
        EXPECT_EQ(block.size(), 12u);

        const QMimeData* mime = QApplication::clipboard()->mimeData();
        ASSERT_TRUE(mime->hasFormat("image/png")) << c.name;
        QImage png = QImage::fromData(mime->data("image/png"), "PNG");
        ASSERT_FALSE(png.isNull()) << c.name;
        EXPECT_EQ(png.pixel(0, 0), c.topLeft) << c.name;
    }
    // Text travels as UTF-8 with its terminating zero. It replaces every
    // older form of text beside the bitmap, and keeps the bitmap.
    auto* withHtml = new QMimeData;
    for (const QString& f : QApplication::clipboard()->mimeData()->formats()) {
        withHtml->setData(f, QApplication::clipboard()->mimeData()->data(f));
    }
    withHtml->setHtml("<b>old</b>");
    QApplication::clipboard()->setMimeData(withHtml);
    ASSERT_TRUE(OpenClipboardHold());
    TClipBytes text = {0xE8, 0x89, 0xB2, 'F', 'F', 0};
    PutClipboardData(CF_TEXT, text);
    TClipBytes back, dib;
    EXPECT_TRUE(GetClipboardBytes(CF_TEXT, back));
    EXPECT_TRUE(GetClipboardBytes(CF_DIB, dib));
    CloseClipboardHold();
    EXPECT_EQ(back, text);
    EXPECT_EQ(dib, cases[2].dib);
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("色FF"));
    EXPECT_FALSE(QApplication::clipboard()->mimeData()->hasHtml());
}

TEST_F(DesktopClipboard, ForeignAndBrokenBitmaps)
{
    // A picture of another program reads as a 32-bit packed bitmap.
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(0xFF102030u);
    picture.setPixel(0, 0, 0xFFA0B0C0u);
    QApplication::clipboard()->setImage(picture);
    ASSERT_TRUE(OpenClipboardHold());
    TClipBytes dib;
    ASSERT_TRUE(GetClipboardBytes(CF_DIB, dib));
    CloseClipboardHold();
    CDIB reader(dib.data(), dib.size());
    ASSERT_TRUE(reader.IsValid());
    EXPECT_EQ(reader.bitCount, 32);
    CImage32 image(3, 2);
    ASSERT_TRUE(reader.ToImage32(image));
    EXPECT_EQ(image.GetPixel(0, 0), 0xFFA0B0C0u);
    EXPECT_EQ(image.GetPixel(2, 1), 0xFF102030u);

    // Bytes that do not hold a whole bitmap still travel as they are, but
    // give other programs no picture, not even the one of the bitmap they
    // replace: the PNG, made only when read, reads empty.
    TClipBytes good = MakeDib(2, 2, 32, {}, TClipBytes(16, 7));
    TClipBytes shortRows(good.begin(), good.end() - 1);
    TClipBytes hugeWidth = good;
    hugeWidth[7] = 0x40;
    TClipBytes hugePalette = MakeDib(2, 2, 8, std::vector<uint32_t>(2), TClipBytes(8));
    hugePalette[32] = 0x00;
    hugePalette[33] = 0x01;  // 256 colours: the table would run past the block
    for (const auto& bad : {shortRows, hugeWidth, hugePalette, TClipBytes(39)}) {
        ASSERT_TRUE(OpenClipboardHold());
        EmptyClipboardData();
        ASSERT_TRUE(PutClipboardData(CF_DIB, good));
        ASSERT_TRUE(QApplication::clipboard()->mimeData()->hasFormat("image/png"));
        ASSERT_TRUE(PutClipboardData(CF_DIB, bad));
        TClipBytes back;
        EXPECT_TRUE(GetClipboardBytes(CF_DIB, back));
        CloseClipboardHold();
        EXPECT_EQ(back, bad);
        EXPECT_TRUE(QApplication::clipboard()->mimeData()->data("image/png").isEmpty()) << bad.size();
    }
}

}  // namespace
}  // namespace vorn
