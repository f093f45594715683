#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QImageReader>
#include <QMimeData>

#include <gtest/gtest.h>

#include <memory>
#include <new>

#include "commands/clipboard_exchange.h"
#include "foundation/dib_picture.h"
#include "foundation/image1.h"
#include "foundation/image32.h"
#include "foundation/image8.h"
#include "platform/clipboard.h"
#include "platform/gui/clipboard_qt.h"
#include "platform/memory_status.h"

namespace vorn {
namespace {

// The desktop clipboard as the program runs it: the Qt backend with the
// packed-bitmap pictures installed.
class DesktopExchange : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetClipboardBackend(std::make_shared<CQtClipboard>());
        InstallDibPictureCodec();
    }
    void TearDown() override
    {
        SetClipPictureCodec(TClipPictureCodec());
        SetClipboardBackend(nullptr);
    }
};

QByteArray Encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

TEST_F(DesktopExchange, OtherProgramsPasteWhatWeCopyAsPng)
{
    CImageTile32 i32;
    EXPECT_TRUE(i32.Resize(4, 3));
    i32.SetPixel(0, 0, 0xFF2040A0);
    i32.SetPixel(3, 2, 0x80FF0000);
    ASSERT_EQ(PutImageOnClipboard(i32), kClipPutDone);
    EXPECT_TRUE(ClipboardHasOwnImage());
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime->hasFormat("image/png"));
    QImage png = QImage::fromData(mime->data("image/png"), "PNG").convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(png.size(), QSize(4, 3));
    EXPECT_EQ(png.pixel(0, 0), 0xFF2040A0u);
    EXPECT_EQ(qAlpha(png.pixel(3, 2)), 0x80);
    EXPECT_EQ(qAlpha(png.pixel(1, 1)), 0);
    // Our exact form comes back unchanged beside it.
    CImage32 back;
    int depth = 0;
    ASSERT_EQ(GetClipboardImage(&back, nullptr, nullptr, depth), TClipRead::kDone);
    EXPECT_EQ(depth, 32);
    EXPECT_EQ(back.GetPixel(3, 2), 0x80FF0000u);

    // 8 and 1 bits show as grey and black on white, and round-trip exactly.
    CImageTile8 i8;
    EXPECT_TRUE(i8.Resize(3, 1));
    i8.SetPixel(1, 0, 255);
    ASSERT_EQ(PutImageOnClipboard(i8), kClipPutDone);
    png = QImage::fromData(QApplication::clipboard()->mimeData()->data("image/png"), "PNG");
    EXPECT_EQ(png.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(png.pixel(1, 0) & 0xFFFFFF, 0u);
    CImage8 back8;
    ASSERT_EQ(GetClipboardImage(nullptr, &back8, nullptr, depth), TClipRead::kDone);
    EXPECT_EQ(depth, 8);
    EXPECT_EQ(back8.GetPixel(1, 0), 255);
    CImageTile1 i1;
    EXPECT_TRUE(i1.Resize(10, 2));
    i1.SetPixel(9, 1, 1);
    ASSERT_EQ(PutImageOnClipboard(i1), kClipPutDone);
    CImage1 back1;
    ASSERT_EQ(GetClipboardImage(nullptr, nullptr, &back1, depth), TClipRead::kDone);
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(back1.GetPixel(9, 1), 1);
    EXPECT_EQ(back1.GetPixel(8, 1), 0);
}

TEST_F(DesktopExchange, WePasteWhatOtherProgramsCopy)
{
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(0xFF102030u);
    picture.setPixel(2, 1, 0x40A0B0C0u);
    for (const char* format : {"PNG", "BMP"}) {
        auto* mime = new QMimeData;
        mime->setData(QString("image/") + QString(format).toLower(), Encoded(picture, format));
        QApplication::clipboard()->setMimeData(mime);
        EXPECT_TRUE(ClipboardHasDib()) << format;
        EXPECT_FALSE(ClipboardHasOwnImage()) << format;
        CImage32 image;
        int depth = 0;
        ASSERT_EQ(GetClipboardImage(&image, nullptr, nullptr, depth), TClipRead::kDone) << format;
        EXPECT_EQ(depth, 32);
        ASSERT_EQ(image.width, 3);
        EXPECT_EQ(image.GetPixel(0, 0), 0xFF102030u) << format;
    }
    // The PNG keeps its alpha.
    auto* mime = new QMimeData;
    mime->setData("image/png", Encoded(picture, "PNG"));
    QApplication::clipboard()->setMimeData(mime);
    CImage32 image;
    int depth = 0;
    ASSERT_EQ(GetClipboardImage(&image, nullptr, nullptr, depth), TClipRead::kDone);
    EXPECT_EQ(image.GetPixel(2, 1), 0x40A0B0C0u);

    // Of several types the PNG is taken, whatever their order: a BMP
    // beside it may have lost the alpha.
    QImage flat = picture.convertToFormat(QImage::Format_RGB32);
    mime = new QMimeData;
    mime->setData("image/bmp", Encoded(flat, "BMP"));
    mime->setData("image/png", Encoded(picture, "PNG"));
    QApplication::clipboard()->setMimeData(mime);
    ASSERT_EQ(GetClipboardImage(&image, nullptr, nullptr, depth), TClipRead::kDone);
    EXPECT_EQ(image.GetPixel(2, 1), 0x40A0B0C0u);

    // Text another program put up, and nothing at all.
    QApplication::clipboard()->setText("hello");
    EXPECT_FALSE(ClipboardHasDib());
    EXPECT_EQ(GetClipboardImage(&image, nullptr, nullptr, depth), TClipRead::kRefused);
    ClearClipboard();
    EXPECT_FALSE(ClipboardHasDib());
}

// What this run put up stays its own until another program puts up
// anything, even the very same bytes; a put of its own makes it its own again.
TEST_F(DesktopExchange, WhatAnotherProgramPutsUpIsNotOurs)
{
    TClipHeader header;
    header.tag = CLIP_VECTOR_COPY;
    ASSERT_TRUE(PutPrivateClipboard(header, nullptr, true));
    EXPECT_TRUE(ClipboardHoldsOwnPut());
    const QByteArray same = QApplication::clipboard()->mimeData()->data(kMimePrivate);
    auto* mime = new QMimeData;
    mime->setData(kMimePrivate, same);
    QApplication::clipboard()->setMimeData(mime);
    EXPECT_FALSE(ClipboardHoldsOwnPut());
    ASSERT_TRUE(PutPrivateClipboard(header, nullptr, false));
    EXPECT_TRUE(ClipboardHoldsOwnPut());
    QApplication::clipboard()->clear();
    EXPECT_FALSE(ClipboardHoldsOwnPut());
}

// The pictures the codec made, through the real codec kept here.
int gPicturesMade = 0;
bool (*gRealToPicture)(const TClipBytes&, TClipPicture&) = nullptr;
bool CountedToPicture(const TClipBytes& dib, TClipPicture& picture)
{
    ++gPicturesMade;
    return gRealToPicture(dib, picture);
}

// A copy only offers the PNG: it is made the first time another program
// reads it, once, and a text put up beside the bitmap leaves it unmade.
TEST_F(DesktopExchange, ThePngIsMadeWhenFirstReadAndOnce)
{
    TClipPictureCodec codec = GetClipPictureCodec();
    gRealToPicture = codec.toPicture;
    codec.toPicture = CountedToPicture;
    SetClipPictureCodec(codec);
    gPicturesMade = 0;
    CImageTile32 image;
    ASSERT_TRUE(image.Resize(4, 3));
    image.SetPixel(2, 1, 0x80FF0000u);
    ASSERT_EQ(PutImageOnClipboard(image), kClipPutDone);
    ASSERT_TRUE(CQtClipboard().Put(CF_TEXT, {'h', 'i', 0}));
    EXPECT_EQ(gPicturesMade, 0);
    EXPECT_TRUE(ClipboardHasOwnImage());
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime->formats().contains("image/png"));
    EXPECT_EQ(mime->text(), "hi");
    const QByteArray png = mime->data("image/png");
    EXPECT_EQ(mime->data("image/png"), png);
    EXPECT_EQ(gPicturesMade, 1);
    const QImage picture = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(picture.size(), QSize(4, 3));
    EXPECT_EQ(picture.pixel(2, 1), 0x80FF0000u);
}

// Memory that runs out while the PNG is made for another program gives it
// nothing, never half a picture, and the program goes on; the copy stays
// for the program's own paste, and a later read makes the PNG after all.
TEST_F(DesktopExchange, APngWithoutMemoryReadsEmptyAndTheProgramGoesOn)
{
    CImageTile32 image;
    ASSERT_TRUE(image.Resize(4, 3));
    image.SetPixel(1, 1, 0xFF102030u);
    ASSERT_EQ(PutImageOnClipboard(image), kClipPutDone);
    const TClipPictureCodec real = GetClipPictureCodec();
    TClipPictureCodec failing = real;
    failing.toPicture = [](const TClipBytes&, TClipPicture&) -> bool { throw std::bad_alloc(); };
    SetClipPictureCodec(failing);
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    QByteArray png;
    EXPECT_NO_THROW(png = mime->data("image/png"));
    EXPECT_TRUE(png.isEmpty());
    CImage32 back;
    int depth = 0;
    ASSERT_EQ(GetClipboardImage(&back, nullptr, nullptr, depth), TClipRead::kDone);
    EXPECT_EQ(back.GetPixel(1, 1), 0xFF102030u);
    SetClipPictureCodec(real);
    const QImage picture = QImage::fromData(mime->data("image/png"), "PNG").convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(picture.size(), QSize(4, 3));
    EXPECT_EQ(picture.pixel(1, 1), 0xFF102030u);
}

// Another program's picture pastes whatever Qt's own cap on one decode, up
// to the largest canvas and what the memory holds: a page at print
// resolution passes the cap. Beyond the memory the paste says so and Paste
// stays offered; beyond the largest canvas it is not offered.
TEST_F(DesktopExchange, ForeignPicturesAreTakenUpToTheLargestCanvasAndTheMemory)
{
    struct TCase {
        int width, height;
        uint64_t memoryCeiling;  // 0: what the system has
        bool offered;
        TClipRead read;
    } const cases[] = {
        {700, 700, 0, true, TClipRead::kDone},                // over the cap below
        {700, 700, 1000 * 1000, true, TClipRead::kNoMemory},  // over the memory
        {32761, 1, 0, false, TClipRead::kRefused},            // wider than any canvas
    };
    // Qt's cap, 128 MB, scaled down with the picture: 1 MB.
    const int cap = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1);
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", memory " << c.memoryCeiling);
        QImage picture(c.width, c.height, QImage::Format_ARGB32);
        picture.fill(0x80406080u);
        picture.setPixel(c.width - 1, c.height - 1, 0xFF0000FFu);
        auto* mime = new QMimeData;
        mime->setData("image/png", Encoded(picture, "PNG"));
        QApplication::clipboard()->setMimeData(mime);
        SetMemoryCeiling(c.memoryCeiling);
        EXPECT_EQ(ClipboardHasDib(), c.offered);
        CImage32 image;
        int depth = 0;
        EXPECT_EQ(GetClipboardImage(&image, nullptr, nullptr, depth), c.read);
        SetMemoryCeiling(0);
        EXPECT_EQ(QImageReader::allocationLimit(), 1);
        if (c.read != TClipRead::kDone) {
            EXPECT_EQ(depth, 0);
            continue;
        }
        EXPECT_EQ(depth, 32);
        ASSERT_EQ(image.width, c.width);
        ASSERT_EQ(image.height, c.height);
        EXPECT_EQ(image.GetPixel(0, 0), 0x80406080u);
        EXPECT_EQ(image.GetPixel(c.width - 1, c.height - 1), 0xFF0000FFu);
    }
    QImageReader::setAllocationLimit(cap);
}

}  // namespace
}  // namespace vorn
