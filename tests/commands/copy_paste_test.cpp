#include "commands/copy_paste.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

#include "command_fixture.h"
#include "commands/clipboard_exchange.h"
#include "commands/edit_change.h"
#include "dib_block.h"
#include "document/document_client.h"
#include "document/notify.h"
#include "foundation/image1.h"
#include "foundation/image32.h"
#include "foundation/image8.h"
#include "platform/clipboard.h"
#include "platform/parallel_jobs.h"
#include "platform/system_hooks.h"
#include "support/failing_allocation.h"
#include "support/tile_pixels.h"
#include "vector/manga_vector.h"
#include "whole_or_nothing.h"

namespace vorn {
namespace {

class CopyPaste : public ::testing::Test {
protected:
    std::shared_ptr<CProcessClipboard> board = std::make_shared<CProcessClipboard>();
    void SetUp() override { SetClipboardBackend(board); }
    void TearDown() override
    {
        SetClipboardBackend(nullptr);
        SetEngineBusy(false);
    }
};

// Counts what the document tells its views.
class CViewsSeen : public CDocumentClient {
public:
    int vectorRenders = 0;
    void LayerRectChanged(int, const NRECT&) override {}
    void VectorLayersNeedRender(int) override { ++vectorRenders; }
    void ViewNeedsRedraw() override {}
    void CanvasResized() override {}
};

// A clipboard holding a picture too large to be copied off it.
class CClipboardWithoutRoom : public CProcessClipboard {
public:
    bool Get(TClipFormat, TClipBytes&) override { throw std::bad_alloc(); }
    bool Share(TClipFormat, TSharedClipBytes&) override { throw std::bad_alloc(); }
};

// The process clipboard counting the copies made of what it holds.
class CClipboardCountingCopies : public CProcessClipboard {
public:
    int copies = 0;
    bool Get(TClipFormat format, TClipBytes& data) override
    {
        ++copies;
        return CProcessClipboard::Get(format, data);
    }
};

// A selection of one value over a rectangle, with its outline.
void Select(CTestContext& c, const NRECT& r, uint8_t value)
{
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) c.Mask().SetPixel(x, y, value);
    c.Selection().ants.Build(c.Mask());
}

TEST_F(CopyPaste, CopyOnAnOffsetLayerTakesTheSelectedPixelsAndPlace)
{
    CTestContext c(300, 300, kLayer32);
    c.document.dpi = 350;
    c.Layer().prop.ofsx = 40;
    for (int y = 195; y < 210; ++y)
        for (int x = 55; x < 75; ++x) c.Layer().image32.SetPixel(x, y, 0xFF000000u | (x << 8) | y);
    Select(c, NRECT(100, 200, 10, 5), 255);
    c.Mask().SetPixel(101, 200, 128);
    ASSERT_TRUE(EditCopy(c));
    CImage32 got;
    int depth = 0;
    ASSERT_EQ(GetClipboardImage(&got, nullptr, nullptr, depth), TClipRead::kDone);
    ASSERT_EQ(got.width, 10);
    ASSERT_EQ(got.height, 5);
    EXPECT_EQ(got.GetPixel(0, 0), 0xFF000000u | (60 << 8) | 200);
    EXPECT_EQ(got.GetPixel(9, 4), 0xFF000000u | (69 << 8) | 204);
    EXPECT_EQ(got.GetPixel(1, 0) >> 24, 128u);  // 255 - (255 - 128)
    EXPECT_EQ(c.copy->dpi, 350);
    int32_t x = -1, y = -1;
    c.GetPastePosition(&c.document, x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 200);
    CTestContext other(300, 300, kLayer32);
    other.GetPastePosition(&other.document, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(c.undo.GetUndoRecord(), nullptr);

    // Copy combined over a clear background; without a selection it leaves
    // the emptied clipboard empty and the copy corner alone.
    ASSERT_TRUE(EditCopyCombined(c));
    ASSERT_EQ(GetClipboardImage(&got, nullptr, nullptr, depth), TClipRead::kDone);
    EXPECT_EQ(got.GetPixel(0, 0), 0xFF000000u | (60 << 8) | 200);
    c.Selection().Clear();
    c.copy->x = 7;
    ClearClipboard();
    ASSERT_TRUE(EditCopyCombined(c));
    EXPECT_FALSE(ClipboardHasDib());
    EXPECT_EQ(c.copy->x, 7);
}

// A merged copy that finds no memory for the picture's tiles puts no blank
// picture on the clipboard and says so, whatever the layers hold.
TEST_F(CopyPaste, ACombinedCopyShortOfMemoryPutsNoBlankPicture)
{
    CTestContext c(300, 300, kLayer32);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) c.Layer().image32.SetPixel(x, y, 0xFF336699);
    Select(c, NRECT(130, 130, 10, 10), 255);
    ClearClipboard();
    {
        CFailingAllocation exhausted(0, 32 * 1024);  // whole tiles fail, small blocks are had
        EXPECT_FALSE(EditCopyCombined(c));
    }
    EXPECT_FALSE(ClipboardHasDib());
    EXPECT_EQ(c.messages.size(), 1u);
}

TEST_F(CopyPaste, CutErasesOnlyOnceTheClipboardHoldsTheCopy)
{
    // 8 bits: mask 100 over ink 160 gives 5 on the clipboard and keeps 60;
    // mask 255 gives the ink and keeps 0.
    CTestContext c(64, 64, kLayer8);
    c.document.dpi = 600;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) c.Layer().image8.SetPixel(x, y, 160);
    Select(c, NRECT(2, 2, 3, 3), 100);
    c.Mask().SetPixel(6, 6, 255);
    c.Selection().ants.Build(c.Mask());

    board->refuseWrites = true;
    EXPECT_EQ(EditCut(c), 0u);
    EXPECT_EQ(c.Layer().image8.GetPixel(3, 3), 160);
    EXPECT_EQ(c.undo.GetUndoRecord(), nullptr);
    ASSERT_EQ(c.messages.size(), 1u);
    board->refuseWrites = false;

    SetEngineBusy(true);
    EXPECT_EQ(EditCut(c), 0u);
    SetEngineBusy(false);
    EXPECT_FALSE(ClipboardHasDib());

    ASSERT_EQ(EditCut(c), kChangeLayerContent);
    EXPECT_EQ(c.TopLabel(), "Cut");
    CImage8 got;
    int depth = 0;
    ASSERT_EQ(GetClipboardImage(nullptr, &got, nullptr, depth), TClipRead::kDone);
    ASSERT_EQ(depth, 8);
    EXPECT_EQ(got.width, 5);
    EXPECT_EQ(got.GetPixel(0, 0), 5);
    EXPECT_EQ(got.GetPixel(4, 4), 160);
    EXPECT_EQ(got.GetPixel(3, 3), 0);
    EXPECT_EQ(c.Layer().image8.GetPixel(2, 2), 60);
    EXPECT_EQ(c.Layer().image8.GetPixel(6, 6), 0);
    EXPECT_EQ(c.Layer().image8.GetPixel(5, 5), 160);
    EXPECT_EQ(c.copy->x, 2);
    EXPECT_EQ(c.copy->dpi, 600);
    c.Undo();
    EXPECT_EQ(c.Layer().image8.GetPixel(2, 2), 160);
    EXPECT_EQ(c.Layer().image8.GetPixel(6, 6), 160);

    // 1 bit: mask 128 clears, 127 keeps.
    CTestContext one(64, 64, kLayer1);
    one.Layer().image1.SetPixel(1, 1, 1);
    one.Layer().image1.SetPixel(2, 1, 1);
    Select(one, NRECT(1, 1, 1, 1), 128);
    one.Mask().SetPixel(2, 1, 127);
    one.Selection().ants.Build(one.Mask());
    ASSERT_EQ(EditCut(one), kChangeLayerContent);
    EXPECT_EQ(one.Layer().image1.GetPixel(1, 1), 0);
    EXPECT_EQ(one.Layer().image1.GetPixel(2, 1), 1);

    // A locked layer is not cut.
    one.Layer().prop.locked = true;
    EXPECT_EQ(EditCut(one), 0u);
}

TEST_F(CopyPaste, EachDepthRoundTripsIntoANewLayerGrownToHoldIt)
{
    // Paste of 300 x 300 at (900, 900) into 1000 x 1000 grows the layer to
    // 1200 x 1200.
    CTestContext c(1000, 1000, kLayer32);
    CImageTile32 image;
    EXPECT_TRUE(image.Resize(300, 300));
    image.SetPixel(0, 0, 0x80123456);
    image.SetPixel(299, 299, 0xFF654321);
    ASSERT_EQ(PutImageOnClipboard(image), kClipPutDone);
    c.SetCopySource(&c.document);
    c.SetCopyPosition(900, 900);
    const int before = c.document.layers.count;
    ASSERT_EQ(EditPaste(c), kChangeLayerStack);
    EXPECT_TRUE(c.messages.empty());  // our own image: no question
    ASSERT_EQ(c.document.layers.count, before + 1);
    EXPECT_EQ(c.TopLabel(), "Paste (32bpp)");
    EXPECT_EQ(c.Layer().kind, kLayer32);
    EXPECT_EQ(c.Layer().image32.width, 1200);
    EXPECT_EQ(c.Layer().image32.height, 1200);
    EXPECT_EQ(c.Layer().image32.GetPixel(900, 900), 0x80123456u);
    EXPECT_EQ(c.Layer().image32.GetPixel(1199, 1199), 0xFF654321u);
    c.Undo();
    EXPECT_EQ(c.document.layers.count, before);

    // Never past the largest canvas side.
    c.SetCopyPosition(32700, 0);
    ASSERT_EQ(EditPaste(c), kChangeLayerStack);
    EXPECT_EQ(c.Layer().image32.width, 32760);

    CTestContext d8(64, 64, kLayer8);
    d8.Layer().image8.SetPixel(3, 4, 99);
    ASSERT_TRUE(EditCopy(d8));
    ASSERT_EQ(EditPaste(d8), kChangeLayerStack);
    EXPECT_EQ(d8.TopLabel(), "Paste (8bpp)");
    EXPECT_EQ(d8.Layer().kind, kLayer8);
    EXPECT_EQ(d8.Layer().image8.GetPixel(3, 4), 99);

    CTestContext d1(64, 64, kLayer1);
    d1.Layer().image1.SetPixel(63, 5, 1);
    ASSERT_TRUE(EditCopy(d1));
    ASSERT_EQ(EditPaste(d1), kChangeLayerStack);
    EXPECT_EQ(d1.TopLabel(), "Paste (1bpp)");
    EXPECT_EQ(d1.Layer().kind, kLayer1);
    EXPECT_EQ(d1.Layer().image1.GetPixel(63, 5), 1);
    EXPECT_EQ(d1.Layer().image1.GetPixel(62, 5), 0);
}

// A paste that cannot have its new layer says why and changes nothing: the
// list is full, or memory for the layer ran out.
TEST_F(CopyPaste, APasteWithoutRoomForItsPictureOrLayerIsRefusedWithAMessage)
{
    CTestContext c(64, 64, kLayer8);
    c.Layer().image8.SetPixel(3, 4, 99);
    ASSERT_TRUE(EditCopy(c));

    const auto refused = [&c](const char* message) {
        const int layers = c.document.layers.count, active = c.document.layers.GetCurrentIndex();
        const bool couldUndo = c.undo.CanUndo();
        EditPaste(c);
        ASSERT_FALSE(c.messages.empty());
        EXPECT_EQ(c.messages.back(), message);
        EXPECT_EQ(c.document.layers.count, layers);
        EXPECT_EQ(c.document.layers.GetCurrentIndex(), active);
        EXPECT_EQ(c.undo.CanUndo(), couldUndo);
    };
    {
        CFailingAllocation exhausted;
        refused("Not enough memory");
    }
    SetClipboardBackend(std::make_shared<CClipboardWithoutRoom>());
    EXPECT_TRUE(ClipboardHasDib());
    CImage32 picture;
    int depth = 0;
    EXPECT_EQ(GetClipboardImage(&picture, nullptr, nullptr, depth), TClipRead::kNoMemory);
    refused("Not enough memory");
    SetClipboardBackend(board);
    while (c.document.layers.count < kMaxLayers) ASSERT_NE(c.document.AddLayer8(nullptr), nullptr);
    refused("Layers full");
}

// A paste that finds no memory for some tiles of its picture adds no layer
// holding part of it: the layer goes again, nothing is recorded and the
// person is told. The clipboard's deep bitmap, stored straight from its
// rows, and plain images of each depth.
TEST_F(CopyPaste, APasteShortOfMemoryForItsTilesAddsNoLayer)
{
    CTestContext source(300, 260, kLayer32);
    for (int y = 0; y < 260; y += 3)
        for (int x = 0; x < 300; ++x) source.Layer().image32.SetPixel(x, y, 0xFF3060A0);
    ASSERT_TRUE(EditCopy(source));
    CImage8 grey;
    CImage32 colour;
    ASSERT_TRUE(grey.Create(280, 250) && colour.Create(280, 250));
    grey.Fill(90);
    colour.Fill(0xFF112233);
    const struct {
        const char* label;
        std::function<void(CTestContext&)> edit;
    } cases[] = {
        {"Paste (32bpp)", [](CTestContext& c) { EditPaste(c); }},
        {"Paste (8bpp)", [&](CTestContext& c) { PasteImage8(c, grey, "Paste (8bpp)"); }},
        {"Paste (32bpp)", [&](CTestContext& c) { PasteImage32(c, colour, "Paste (32bpp)"); }},
    };
    for (const auto& paste : cases)
        ExpectWholeOrNothing([] { return std::make_unique<CTestContext>(300, 260, kLayer32); }, paste.edit,
                             paste.label);
}

TEST_F(CopyPaste, ForeignBitmapsAskAboutTransparencyAndBadOnesChangeNothing)
{
    CTestContext c(32, 32, kLayer32);
    CImageTile32 image;
    EXPECT_TRUE(image.Resize(2, 1));
    image.SetPixel(0, 0, 0x00102030);
    ASSERT_EQ(PutImageOnClipboard(image), kClipPutDone);
    OpenClipboardHold();
    PutClipboardData(CF_DIF, {'X', 'O', 'R', 'N', 0, 0, 0xFF, 0, 0, 0, 0, 0});  // not ours any more
    CloseClipboardHold();
    c.answers = {kAnswerNo};
    ASSERT_EQ(EditPaste(c), kChangeLayerStack);
    EXPECT_EQ(c.Layer().image32.GetPixel(0, 0), 0xFF102030u);
    EXPECT_EQ(c.Layer().image32.GetPixel(1, 0), 0xFF000000u);
    c.answers = {kAnswerYes};
    ASSERT_EQ(EditPaste(c), kChangeLayerStack);
    EXPECT_EQ(c.Layer().image32.GetPixel(0, 0), 0x00102030u);
    EXPECT_EQ(c.messages.size(), 2u);

    const int layers = c.document.layers.count;
    OpenClipboardHold();
    EmptyClipboardData();
    PutClipboardData(CF_DIB, TClipBytes(20, 0xFF));
    CloseClipboardHold();
    EXPECT_EQ(EditPaste(c), 0u);
    EXPECT_EQ(c.messages.back(), "Unsupported Colormode");
    EXPECT_EQ(c.document.layers.count, layers);
}

// Deep bitmaps go into the new layer straight from their rows; the layer
// must equal the one pasted from the plain image the bitmap decodes to, for
// each depth and row order, kept or made opaque, at an unaligned place.
TEST_F(CopyPaste, DeepBitmapRowsPasteAsTheirPlainImage)
{
    constexpr int32_t kW = 301, kH = 150;
    auto rows = [](int bytesPerPixel) {
        const size_t stride = (kW * bytesPerPixel + 3) / 4 * 4;
        TClipBytes bytes(stride * kH);
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / stride);
        return bytes;
    };
    const struct {
        const char* name;
        TClipBytes block;
    } cases[] = {
        {"24 bits, bottom up", Dib(kW, kH, 24, {}, rows(3))},
        {"32 bits, top down", Dib(kW, -kH, 32, {}, rows(4))},
        {"16 bits", Dib(kW, kH, 16, {}, rows(2))},
    };
    for (const auto& k : cases)
        for (const int answer : {kAnswerNo, kAnswerYes}) {
            OpenClipboardHold();
            EmptyClipboardData();
            PutClipboardData(CF_DIB, k.block);
            CloseClipboardHold();
            CTestContext rowWise(256, 256, kLayer32), plain(256, 256, kLayer32);
            for (CTestContext* c : {&rowWise, &plain}) {
                c->SetCopySource(&c->document);
                c->SetCopyPosition(70, 130);
            }
            rowWise.answers = {answer};
            ASSERT_EQ(EditPaste(rowWise), kChangeLayerStack) << k.name;
            CImage32 image;
            int depth = 0;
            ASSERT_EQ(GetClipboardImage(&image, nullptr, nullptr, depth), TClipRead::kDone);
            if (answer == kAnswerNo)
                for (int y = 0; y < kH; ++y)
                    for (int x = 0; x < kW; ++x) image.SetPixel(x, y, image.GetPixel(x, y) | 0xFF000000u);
            PasteImage32(plain, image, "Paste (32bpp)");
            const CImageTile32& got = rowWise.Layer().image32;
            const CImageTile32& want = plain.Layer().image32;
            ASSERT_EQ(got.width, 371) << k.name;
            ASSERT_EQ(got.height, want.height) << k.name;
            EXPECT_EQ(got.CountTiles(), want.CountTiles()) << k.name;
            EXPECT_EQ(Pixels(got), Pixels(want)) << k.name << " " << answer;
            EXPECT_NE(got.GetPixel(70 + kW - 1, 130), 0u) << k.name;
            EXPECT_EQ(rowWise.TopLabel(), "Paste (32bpp)");
        }
}

// A layer of several tile rows and columns copied and pasted on one thread
// and on many: the same bitmap byte for byte, the same pasted tiles and
// pixels, which are the layer's own; tiles under no ink are not made.
TEST_F(CopyPaste, ALargeCopyAndPasteAreTheSameOnOneThreadAndMany)
{
    constexpr int32_t kW = 700, kH = 400, kX = 70, kY = 130;
    CTestContext source(kW, kH, kLayer32);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (x < 300 || y < 100) source.Layer().image32.SetPixel(x, y, static_cast<TBpp32>(x * 2654435761u ^ y));
    TClipBytes blocks[2];
    std::vector<TBpp32> pasted[2];
    int32_t tiles[2] = {};
    for (int threads : {1, 0}) {
        SetParallelThreadLimit(threads);
        const int k = threads == 1 ? 0 : 1;
        ASSERT_TRUE(EditCopy(source));
        ASSERT_TRUE(board->Get(CF_DIB, blocks[k]));
        CTestContext target(256, 256, kLayer32);
        target.SetCopySource(&target.document);
        target.SetCopyPosition(kX, kY);
        ASSERT_EQ(EditPaste(target), kChangeLayerStack);
        const CImageTile32& got = target.Layer().image32;
        pasted[k] = Pixels(got);
        tiles[k] = got.CountTiles();
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                ASSERT_EQ(got.GetPixel(kX + x, kY + y), source.Layer().image32.GetPixel(x, y)) << x << "," << y;
        EXPECT_EQ(got.PeekTile(5, 4), nullptr);  // under the empty corner alone
    }
    SetParallelThreadLimit(0);
    EXPECT_EQ(blocks[0], blocks[1]);
    EXPECT_EQ(pasted[0], pasted[1]);
    EXPECT_EQ(tiles[0], tiles[1]);
}

// A paste and the questions the menus ask read the process clipboard's
// bitmap where it lies, copying nothing, and leave it as it was for the next
// paste, which gives the same layer.
TEST_F(CopyPaste, PastesReadTheClipboardsBitmapInPlace)
{
    auto counting = std::make_shared<CClipboardCountingCopies>();
    SetClipboardBackend(counting);
    CTestContext source(300, 200, kLayer32);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) source.Layer().image32.SetPixel(x, y, 0x80000000u | (x * 977u + y * 131u));
    ASSERT_TRUE(EditCopy(source));
    TClipBytes held;
    ASSERT_TRUE(counting->Get(CF_DIB, held));
    counting->copies = 0;
    std::vector<TBpp32> pasted[2];
    for (auto& pixels : pasted) {
        EXPECT_TRUE(ClipboardHasDib());
        EXPECT_TRUE(ClipboardHasOwnImage());
        CTestContext target(300, 200, kLayer32);
        ASSERT_EQ(EditPaste(target), kChangeLayerStack);
        pixels = Pixels(target.Layer().image32);
        EXPECT_EQ(pixels, Pixels(source.Layer().image32));
    }
    EXPECT_EQ(counting->copies, 0);
    TClipBytes after;
    ASSERT_TRUE(counting->Get(CF_DIB, after));
    EXPECT_EQ(after, held);
    EXPECT_EQ(pasted[0], pasted[1]);
}

TEST_F(CopyPaste, PasteOntoAVectorLayer)
{
    CTestContext c(200, 200, kLayerVector);
    c.document.dpi = 300;
    CImageTile32 image;
    ASSERT_TRUE(image.Resize(20, 10));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) image.SetPixel(x, y, 0xFF0000FF);
    ASSERT_EQ(PutImageOnClipboard(image), kClipPutDone);
    c.SetCopySource(&c.document);
    c.SetCopyPosition(30, 40);
    const int layers = c.document.layers.count;
    c.Layer().changed = false;
    CViewsSeen views;
    c.document.AddClient(&views);
    ASSERT_EQ(EditPaste(c), kChangeObjects);
    EXPECT_EQ(c.document.layers.count, layers);
    ASSERT_EQ(c.Layer().objects.count, 1);
    CMangaVector& object = *c.Layer().objects.Get(0);
    EXPECT_EQ(object.prop.kind, kVectorImage);
    EXPECT_EQ(object.prop.name, "Paste");
    EXPECT_EQ(object.prop.dpi, 300);
    EXPECT_EQ(object.box.x, 30);
    EXPECT_EQ(object.box.y, 40);
    EXPECT_EQ(c.TopLabel(), "Paste (32bpp)");
    // The views learn that the layer's picture must be drawn again.
    EXPECT_TRUE(c.Layer().changed);
    EXPECT_EQ(views.vectorRenders, 1);
    c.document.RemoveClient(&views);

    // 8 bits become a new layer even here.
    CImageTile8 ink;
    EXPECT_TRUE(ink.Resize(4, 4));
    ink.SetPixel(1, 1, 200);
    ASSERT_EQ(PutImageOnClipboard(ink), kClipPutDone);
    ASSERT_EQ(EditPaste(c), kChangeLayerStack);
    EXPECT_EQ(c.document.layers.count, layers + 1);
    EXPECT_EQ(c.Layer().kind, kLayer8);
}

// Every pixel of a tiled image of any depth, with its size, for comparing
// two states.
template <class TTiled>
std::vector<uint32_t> Snapshot(const TTiled& image)
{
    std::vector<uint32_t> v{uint32_t(image.width), uint32_t(image.height)};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) v.push_back(image.GetPixel(x, y));
    return v;
}

// A cut on a layer moved right and up, through a soft selection of
// scattered pixels across a tile edge that reaches below the layer, then
// undone, redone and undone again.
template <class TTiled>
void CutUndoesAndRedoesExactly(uint8_t kind, TTiled CMangaLayer::*tiled, uint32_t (*value)(int, int))
{
    CTestContext c(300, 260, kind);
    c.Layer().prop.ofsx = 37;
    c.Layer().prop.ofsy = -21;
    TTiled& image = c.Layer().*tiled;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) image.SetPixel(x, y, value(x, y));
    for (int y = 160; y < 260; y += 3)
        for (int x = 130; x < 230; x += 2) c.Mask().SetPixel(x, y, static_cast<uint8_t>(x * 7 + y * 13));
    c.Mask().SetPixel(229, 259, 255);
    c.Selection().ants.Build(c.Mask());
    const std::vector<uint32_t> before = Snapshot(image);
    ASSERT_EQ(EditCut(c), kChangeLayerContent);
    const std::vector<uint32_t> after = Snapshot(c.Layer().*tiled);
    EXPECT_NE(before, after);
    c.Undo();
    EXPECT_EQ(Snapshot(c.Layer().*tiled), before);
    c.undo.Execute(kDirectionRedo, c.document);
    EXPECT_EQ(Snapshot(c.Layer().*tiled), after);
    c.Undo();
    EXPECT_EQ(Snapshot(c.Layer().*tiled), before);
}

TEST_F(CopyPaste, CutOfAScatteredSoftSelectionUndoesAndRedoesExactly)
{
    CutUndoesAndRedoesExactly(kLayer32, &CMangaLayer::image32,
                              [](int x, int y) { return 0xFF000000u | uint32_t(x * 3 + y); });
    CutUndoesAndRedoesExactly(kLayer8, &CMangaLayer::image8, [](int x, int y) { return uint32_t((x + y) | 1) & 255; });
    CutUndoesAndRedoesExactly(kLayer1, &CMangaLayer::image1, [](int, int) { return 1u; });
}

}  // namespace
}  // namespace vorn
