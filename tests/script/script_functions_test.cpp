/*
 * Drives the kel_ functions of the script library by running Lua text through the fixture's Run
 * and comparing what the script and the C++ side each see. A test sets the scene with OpenDocument
 * or leaves it without a document, the script asserts on the values it gets back, and the test
 * then reads the document, the undo steps, the dialogs or the written files from the host. A
 * failed Lua assertion ends the run with a status other than 0. Image handles tie the two sides
 * together: 0 to 1023 name script slots, -1 names layer 0, -2 layer 1 and so on.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

#include "document/undo_direction.h"
#include "script/script_args.h"
#include "script/script_buffer.h"
#include "script_test_host.h"

namespace vorn {
namespace {

using ScriptFunctionsTest = ScriptTest;

// Runs checks written as Lua assertions; a failure names the line.
#define EXPECT_SCRIPT_OK(text)                                                             \
    do {                                                                                   \
        const int status_ = Run(text);                                                     \
        EXPECT_EQ(status_, 0) << (Messages().empty() ? std::string() : Messages().back()); \
    } while (0)

// Converting a double outside the int32_t range is undefined in C++, so numbers from a script have
// to be clamped before the cast, and NaN needs a value of its own, 0.
TEST(ScriptArgsTest, NumbersSaturateIntoIntegers)
{
    // Fractions are cut toward zero, so -2.9 gives -2 and not -3. The last row sits between
    // INT32_MAX and the next whole number, where a range check that is off by a fraction would let
    // it through.
    const struct {
        double in;
        int32_t out;
    } cases[] = {{2.9, 2},
                 {-2.9, -2},
                 {-0.5, 0},
                 {NAN, 0},
                 {1e20, INT32_MAX},
                 {-1e20, INT32_MIN},
                 {INFINITY, INT32_MAX},
                 {2147483647.5, INT32_MAX}};
    // The input is streamed into the message because the table rows have no names to tell them
    // apart.
    for (const auto& c : cases) EXPECT_EQ(SaturateToInt32(c.in), c.out) << c.in;
}

// The document a script builds: the size, layers and resolution it asked
// for, the touched layer refreshed, the active layer kept, and a picture
// any PNG reader takes.
TEST_F(ScriptFunctionsTest, ScriptBuildsADocumentAndSavesIt)
{
    const std::string png = dir + "out.png";
    // The final true grants the file permission the save needs. Slot 3 holds the blurred red
    // rectangle and slot 4 an opaque white sheet; the blit at opacity 128 lays one over the other.
    // The save through kel_img_layer(0) must give nil although kel_new_style has opened a document
    // by then, so the picture is written from slot 4.
    EXPECT_EQ(Run("kel_new_style(800, 600, 300, 32)\n"
                  "local layer = kel_layer_add(8)\n"
                  "assert(layer == 1 and kel_layer_num() == 2 and kel_dpi() == 300)\n"
                  "local slot = kel_img_offscreen(3)\n"
                  "kel_img32_resize(slot, 800, 600)\n"
                  "kel_shape_setdeg(30)\n"
                  "kel_img32_rect(slot, 200, 150, 400, 300, 255, 0, 0, 255)\n"
                  "kel_img32_gaussblur(slot, slot, 4)\n"
                  "kel_img32_resize(4, 800, 600) kel_img32_fill(4, 255, 255, 255, 255)\n"
                  "kel_img32_bltmode_normal(128)\n"
                  "kel_img32_blt_(4, 0, 0, slot)\n"
                  // the run began without a document: its layer handles name nothing
                  "assert(kel_img32_save_png(kel_img_layer(0), '" +
                      png +
                      "') == nil)\n"
                      "assert(kel_img32_save_png(4, '" +
                      png + "'))\n",
                  true),
              0)
        << (Messages().empty() ? "" : Messages().back());
    // Stops the test here if no document was opened, since the lines below dereference it.
    ASSERT_EQ(host.documents.windows.size(), 1u);
    CMangaEngine& built = *Document();
    EXPECT_EQ(built.layers.count, 2);
    EXPECT_EQ(built.dpi, 300);
    EXPECT_EQ(built.width, 800);
    // An independent reader: pngcheck accepts it, ImageMagick reads the
    // size, the half-covered red centre and the white corner.
    const auto magick = [&](const std::string& format) {
        // If the pipe cannot be opened, the answer stays empty and the comparison fails with
        // readable text instead of reading a null stream.
        FILE* pipe = popen(("convert '" + png + "' -format '" + format + "' info:").c_str(), "r");
        char answer[128] = {};
        const size_t got = pipe ? std::fread(answer, 1, sizeof answer - 1, pipe) : 0;
        if (pipe) pclose(pipe);
        return std::string(answer, got);
    };
    // The path is quoted for the shell, and only the exit status counts. Both command-line tools
    // have to be installed for this test to pass.
    EXPECT_EQ(std::system(("pngcheck -q '" + png + "' > /dev/null").c_str()), 0);
    // The rectangle spans 200 to 600 by 150 to 450, so (400,300) is its centre and stays covered
    // at any angle. Red at 128 of 255 over white leaves about 127 in green and blue, and the
    // blend's rounding makes it 126.
    EXPECT_EQ(magick("%w %h %[pixel:p{400,300}] %[pixel:p{2,2}]"), "800 600 srgb(255,126,126) srgb(255,255,255)");

    // A second run on that document draws into its layer 0.
    EXPECT_EQ(Run("local slot = 3\n"
                  "kel_img32_resize(slot, 800, 600)\n"
                  "kel_shape_setdeg(30)\n"
                  "kel_img32_rect(slot, 200, 150, 400, 300, 255, 0, 0, 255)\n"
                  "kel_img32_gaussblur(slot, slot, 4)\n"
                  "kel_img32_bltmode_normal(128)\n"
                  "kel_img32_blt_(kel_img_layer(0), 0, 0, slot)\n",
                  true),
              0)
        << (Messages().empty() ? "" : Messages().back());
    // The second run draws into the same document, so the reference taken after the first run
    // still holds.
    CMangaLayer& layer = *built.GetLayer(0);
    EXPECT_EQ(built.layers.GetCurrentIndex(), 1);  // the added layer stays active
    const TBpp32 centre = layer.image32.GetPixel(400, 300);
    // Pixels are packed as alpha, red, green, blue from the top byte down. The layer was empty
    // below the blit, so the opacity of 128 shows directly as the pixel's alpha.
    EXPECT_EQ(centre >> 24, 128u);                // half opacity
    EXPECT_EQ((centre >> 16) & 255, 255u);        // red
    // Turned by 30 degrees, the 400 by 300 rectangle reaches about 248 pixels to each side of its
    // centre and 230 up and down, so it starts near (152,70), far from this corner even with the
    // blur added.
    EXPECT_EQ(layer.image32.GetPixel(5, 5), 0u);  // outside the turned rectangle
    // Refreshed after the run: its thumbnail, once drawn, shows the rectangle.
    layer.EnsureThumbnail();
    // Both opaque white and fully transparent count as blank, so only a pixel of another value
    // proves that the paint arrived.
    bool thumbnailInked = false;
    for (int i = 0; i < layer.thumbnail32.width * layer.thumbnail32.height; ++i)
        thumbnailInked |= layer.thumbnail32.pixels[i] != 0xFFFFFFFFu && layer.thumbnail32.pixels[i] != 0;
    EXPECT_TRUE(thumbnailInked);
}

TEST_F(ScriptFunctionsTest, HandlesNameSlotsAndLayers)
{
    CMangaEngine& document = OpenDocument(300, 200, 3);
    // With three layers, -3 is the last valid layer handle and -4 names nothing. Slot 1023 is the
    // last slot, and an unused slot is a 1 by 1 image. The handle -0.5 is cut to 0 and so means
    // slot 0, not a layer.
    EXPECT_SCRIPT_OK(
        "assert(kel_img_layer(0) == -1 and kel_img_offscreen(7) == 7)\n"
        "assert(kel_img32_size(1023) == 1 and kel_img32_size(1024) == nil)\n"
        "assert(kel_img32_size(-3) == 300 and kel_img32_size(-4) == nil)\n"
        "assert(kel_img8_size(-0.5) == 1)\n"
        "kel_img32_pixelcopy(-3, 10, 10, 1, 2, 3, 4)\n");
    // Handle -3 is layer 2. The script passes red, green, blue, alpha as 1, 2, 3, 4, while the
    // packed pixel carries alpha first.
    EXPECT_EQ(document.GetLayer(2)->image32.GetPixel(10, 10), 0x04010203u);
    // Without a document at the start every layer handle names nothing,
    // even after the script opened one.
    host.documents.windows.clear();
    // Emptying the window list leaves the active index behind, so it is set to "none" by hand.
    host.documents.active = -1;
    // The layer and size functions follow the document that is active at the moment of the call,
    // so they answer for the new one straight away. Image handles do not: -1 still gives nil after
    // kel_new_style. With no document, every point counts as selected, hence 255.
    EXPECT_SCRIPT_OK(
        "assert(kel_layer_num() == 0 and kel_layer_active() == -1 and kel_layer_type(0) == -1)\n"
        "assert(kel_width() == nil and kel_layer_size(0) == nil and kel_img_layer(0) == nil)\n"
        "assert(kel_select_pixelget(0, 0) == 255 and kel_select_range() == nil)\n"
        "kel_new_style(50, 40, 72, 24)\n"
        "assert(kel_layer_type(0) == 1 and kel_width() == 50)\n"
        "assert(kel_img32_size(-1) == nil)\n");
}

// A document made from a script's image is held in no file: closing its
// window asks first.
TEST_F(ScriptFunctionsTest, ADocumentFromAnImageCountsAsUnsaved)
{
    EXPECT_SCRIPT_OK(
        "kel_img32_resize(4, 20, 10) kel_new_img32(4)\n"
        "kel_img8_resize(5, 20, 10) kel_new_img8(5)\n");
    // Without this check the loop below would pass on an empty list.
    ASSERT_EQ(host.documents.windows.size(), 2u);
    for (const auto& window : host.documents.windows) EXPECT_TRUE(window.undo->IsChanged());
}

// Every argument with a range: out of it the call returns nothing and
// changes nothing.
TEST_F(ScriptFunctionsTest, ArgumentsOutsideTheirRangesChangeNothing)
{
    // Zero, negative and oversized values are refused for width, height and resolution alike, and
    // 0/0 reaches the size as NaN. Slot 1024 is one past the last, and -9 is a layer handle while
    // there is no document.
    const char* refused[] = {
        "kel_new_style(0, 600, 300, 32)",
        "kel_new_style(100000, 600, 300, 32)",
        "kel_new_style(800, -1, 300, 32)",
        "kel_new_style(800, 600, 0, 32)",
        "kel_new_style(800, 600, 1e9, 32)",
        "kel_new_style(0/0, 600, 300, 32)",
        "kel_new_img32(1024)",
        "kel_new_img8(-9)",
    };
    for (const char* call : refused) {
        SCOPED_TRACE(call);
        EXPECT_SCRIPT_OK(std::string(call) + "\nassert(kel_layer_num() == 0)\n");
        EXPECT_TRUE(host.documents.windows.empty());
    }

    CMangaEngine& document = OpenDocument(100, 80, 2);
    // Each run starts with fresh slots, so slot 4 has to be built again in front of every call.
    // Slot 5 stays 1 by 1, which is why the blur from it into the 20 by 10 slot 4 changes nothing.
    const std::string before = "kel_img32_resize(4, 20, 10) kel_img32_fill(4, 1, 2, 3, 255)\n";
    const char* unchanged[] = {
        "kel_img32_resize(4, 0, 10)",
        "kel_img32_resize(4, 20, 40000)",
        "kel_img32_resize(4, -5, -5)",
        "kel_img32_resize(4, 1e10, 10)",
        "kel_img32_copy(4, 4)",
        "kel_img32_gaussblur(4, 4, -1)",
        "kel_img32_gaussblur(4, 4, 0/0)",
        "kel_img32_gaussblur(4, 5, 3)",
        "kel_img32_pixelset(4, -1, 0, 9, 9, 9, 9)",
        "kel_img32_pixelcopy(4, 20, 0, 9, 9, 9, 9)",
        "kel_img32_level(4, 0, 255, 0, 255, 0/0)",
        "kel_img32_blt(4, 0, 0, 1024, 0, 0, 5, 5)",
        "kel_img32_filter(4, 'not', 1, 2, 3, 4, 0, 0, 0, 0)",
    };
    for (const char* call : unchanged) {
        SCOPED_TRACE(call);
        // Size and the last pixel, (19,9), are read back after the call. The second argument of
        // assert puts the four channels into the report when they differ.
        EXPECT_SCRIPT_OK(before + call +
                         "\nlocal w, h = kel_img32_size(4)\nassert(w == 20 and h == 10)\n"
                         "local r, g, b, a = kel_img32_pixelget(4, 19, 9)\n"
                         "assert(r == 1 and g == 2 and b == 3 and a == 255, r .. ' ' .. g .. ' ' .. b .. ' ' .. a)\n");
    }
    // A huge sigma is held, a blur of an image onto itself works in place.
    EXPECT_SCRIPT_OK(before + "kel_img32_gaussblur(4, 4, 1e300)\nassert(select(4, kel_img32_pixelget(4, 0, 0)) > 0)\n");
    // A refused resize leaves the slot at its initial width of 1. The longest side accepted is
    // 32760, so 32761 is the first value past it.
    EXPECT_SCRIPT_OK(
        "kel_img8_resize(1, 0, 5)\nassert(kel_img8_size(1) == 1)\n"
        "kel_img1_resize(1, 5, 32761)\nassert(kel_img1_size(1) == 1)\n");

    const std::string layers = "assert(kel_layer_num() == 2)\n";
    // With two layers the valid indexes are 0 and 1. A depth of 24 is taken by kel_new_style but
    // not by kel_layer_add, visibility accepts 0 or 1 only, and mode names are matched with their
    // case, so 'Add' is not 'add'.
    EXPECT_SCRIPT_OK("assert(kel_layer_add(24) == nil)\n" + layers +
                     "assert(kel_layer_size(2) == nil and kel_layer_offset(-1) == nil and kel_layer_type(2) == -1)\n"
                     "kel_layer_insert(0, 2) kel_layer_insert(-1, 0) kel_layer_insert(1, 1)\n"
                     "kel_layer_setvisible(0, 2) kel_layer_setvisible(5, 0)\n"
                     "kel_layer_setmode(0, 'Add') kel_layer_setmode(9, 'add')\n"
                     "kel_layer_setname(7, 'x')\n");
    EXPECT_TRUE(document.GetLayer(0)->prop.visible);
    EXPECT_EQ(document.GetLayer(0)->prop.mode, kLayerNormal);
    EXPECT_EQ(document.layers.GetCurrentIndex(), 1);

    // Sixty-four layers at most.
    EXPECT_SCRIPT_OK(
        "for i = 3, 64 do assert(kel_layer_add(32)) end\n"
        "assert(kel_layer_num() == 64 and kel_layer_add(32) == nil and kel_layer_num() == 64)\n");
}

// The images the slots hold stay within 1 GiB together: a write that
// could pass it raises an error naming the function before any memory is
// taken, and stops the script like any other error. Layers are the
// document's and not held to it.
TEST_F(ScriptFunctionsTest, SlotImagesStayWithinTheirMemoryCap)
{
    OpenDocument(300, 200);
    // A 32760 by 32760 image has 1,073,217,600 pixels: just under 1 GiB at 8 bits, four times that
    // at 32. Resizing passes because an empty image takes no memory; the writes are what count.
    // The blit from the small layer is refused too, as the check goes by the rectangle asked for.
    // After five refusals, small writes still work and the earlier pixels are intact.
    EXPECT_SCRIPT_OK(
        "local full = \"the script's images would take more than 1024 MiB\"\n"
        "kel_img32_resize(0, 32760, 32760)\n"
        "kel_img32_pixelset(0, 32759, 32759, 1, 2, 3, 255)\n"
        "kel_img32_rect(0, 0, 0, 2000, 2000, 1, 2, 3, 255)\n"
        "kel_img8_resize(1, 32760, 32760)\n"
        "for _, call in ipairs({\n"
        "  {'kel_img32_fill', 0, 1, 2, 3, 255},\n"
        "  {'kel_img32_filter_', 0, 'not', 0, 0, 0, 0},\n"
        "  {'kel_img32_blt', 0, -10, -10, -1, 0, 0, 32760, 32760},\n"
        "  {'kel_img32_bltstr', 0, 0, 0, 32760, 32760, -1, 0, 0, 300, 200},\n"
        "  {'kel_img8_rect', 1, 0, 0, 32760, 32760, 9, 255},\n"
        "}) do\n"
        "  local ok, e = pcall(_G[call[1]], unpack(call, 2))\n"
        "  if ok or not e:find(call[1] .. ': ' .. full, 1, true) then kel_halt(call[1] .. ' ' .. tostring(e)) end\n"
        "end\n"
        "kel_img8_rect(1, 0, 0, 1000, 1000, 9, 255)\n"
        "assert(select(4, kel_img32_pixelget(0, 1999, 1999)) == 255)\n");
    // A call that did not raise the expected error reports itself through kel_halt, so an empty
    // list means all five did. The back() is evaluated only on failure, when the list has an
    // entry.
    EXPECT_TRUE(Messages().empty()) << Messages().back();
    // Without pcall around it the same error ends the run, and the third line is not reached.
    EXPECT_EQ(Run("kel_img32_resize(0, 32760, 32760)\nkel_img32_fill(0, 1, 2, 3, 255)\nerror('not reached')\n"),
              LUA_ERRRUN);
    EXPECT_EQ(Messages().back(), "実行時エラーが発生 (LUA_ERRRUN)\n\n2 行目\n\nkel_img32_fill(0, 1, 2, 3, 255)");
}

// Positions and sizes far past any canvas, NaN and the infinities draw
// what they reach of the image: a box's edges are held to 2^24 pixels, an
// angle that is not finite turns nothing, far vertices and widths are held.
TEST_F(ScriptFunctionsTest, HostileNumbersDrawWhatTheyReach)
{
    // The first box starts at -2147483648 and is 2147483647 wide, so it ends at -1, before the
    // image. The second starts at 50 and runs off the far edge, filling 50 to 99. The 8-bit box
    // starts at row 90, so row 99 is painted and row 89 is not. The closing blob, stroke and
    // stretch calls assert nothing: they pass by returning without an error.
    EXPECT_SCRIPT_OK(
        "local function set(x, y) return select(4, kel_img32_pixelget(0, x, y)) == 255 end\n"
        "kel_img32_resize(0, 100, 100)\n"
        "kel_img32_rect(0, -2147483648, -2147483648, 2147483647, 2147483647, 9, 9, 9, 255)\n"
        "assert(not set(0, 0))\n"
        "kel_img32_rect(0, 50, 50, 2147483647, 1/0, 9, 9, 9, 255)\n"
        "assert(set(99, 99) and set(50, 50) and not set(49, 50))\n"
        "kel_shape_setdeg(0/0) kel_img32_resize(0, 100, 100)\n"
        "kel_img32_rect(0, 10, 10, 20, 20, 9, 9, 9, 255)\n"
        "assert(set(10, 10) and set(29, 29) and not set(30, 10))\n"
        "kel_shape_setrad(-1/0) kel_img32_ellipse(0, -2147483648, 0, 2147483647, 1e300, 9, 9, 9, 255)\n"
        "kel_img8_resize(1, 100, 100) kel_img8_rect(1, -1000, 90, 1e300, 1e300, 200, 255)\n"
        "assert(kel_img8_pixelget(1, 0, 99) == 200 and kel_img8_pixelget(1, 0, 89) == 0)\n"
        "kel_img1_resize(2, 100, 100) kel_img1_ellipse(2, -1/0, -1/0, 1/0, 1/0, 1)\n"
        "kel_vertex_add(-1e300, -1e300) kel_vertex_add(1e300, 0/0) kel_vertex_add(0, 1e300)\n"
        "kel_img32_resize(0, 100, 100) kel_img32_polygon(0, 9, 9, 9, 255)\n"
        "assert(set(0, 0))\n"
        "kel_img32_blob(0, 9, 9, 9, 255) kel_img32_stroke(0, 9, 9, 9, 255, 1e300, -1/0, 0/0, 1)\n"
        "kel_img32_resize(3, 100, 100) kel_img32_fill(3, 1, 2, 3, 255)\n"
        "kel_img32_bltstr(0, 0, 0, 1, 1, 3, 0, 0, 2147483647, 1e300)\n"
        "kel_img32_bltstr(0, -2147483648, 0, 2147483647, 1, 3, 0.5, 0, 1e-300, 1)\n");
}

TEST_F(ScriptFunctionsTest, LayerFunctionsChangeTheActiveDocument)
{
    CMangaEngine& document = OpenDocument(100, 80, 3);
    document.GetLayer(0)->SetName("bottom");
    // Moving layer 0 to index 2 shifts the others down and makes the moved layer active. Handle -2
    // is then layer 1, which can be drawn on although it was just hidden. With antialiasing off
    // the box has hard edges: column 10 is opaque and column 9 untouched.
    EXPECT_SCRIPT_OK(
        "kel_layer_insert(0, 2)\n"
        "assert(kel_layer_active() == 2)\n"
        "kel_layer_setmode(1, 'mul') kel_layer_setvisible(1, 0)\n"
        "kel_layer_setname(0, '下描き線')\n"
        "kel_setaa(1, 0)\n"  // the last argument counts: antialias off
        "kel_img32_rect(-2, 10, 10, 20, 20, 0, 0, 0, 255)\n"
        "local r, g, b, a = kel_img32_pixelget(-2, 10, 10)\n"
        "assert(a == 255)\n"
        "assert(select(4, kel_img32_pixelget(-2, 9, 10)) == 0)\n"
        "assert(kel_layer_type(0) == 32 and select(2, kel_layer_size(0)) == 80)\n");
    // The name was given to layer 0 before the run, so finding it at index 2 shows that the layer
    // itself moved.
    EXPECT_EQ(document.GetLayer(2)->prop.name, "bottom");
    EXPECT_EQ(document.GetLayer(1)->prop.mode, kLayerMultiply);
    EXPECT_FALSE(document.GetLayer(1)->prop.visible);
    EXPECT_EQ(document.GetLayer(0)->prop.name, "下描き線");
}

TEST_F(ScriptFunctionsTest, PixelAndBlitRules)
{
    // Slots of different depths are separate images, so slot 1 is used at 32, 8 and 1 bits here.
    // Low 8 bits: 300 gives 44, 256 gives 0, -1 gives 255. The add blit of the 8-bit slot onto
    // itself makes 200 + 200, held at 255. The kel_img8_sub32 call takes 100 from the alpha of
    // 255, leaving 155 and the colour as it was. Two vertices make no polygon but do make a
    // stroke.
    EXPECT_SCRIPT_OK(
        "kel_img32_resize(1, 256, 256)\n"
        "kel_img32_filter_(1, 'not', 0, 0, 0, 0)\n"
        "local r, g, b, a = kel_img32_pixelget(1, 255, 255)\n"
        "assert(r == 255 and g == 255 and b == 255 and a == 255)\n"
        // channels keep their low 8 bits
        "kel_img32_pixelcopy(2, 0, 0, 300, 256, -1, 255)\n"
        "r, g, b, a = kel_img32_pixelget(2, 0, 0)\n"
        "assert(r == 44 and g == 0 and b == 255 and a == 255)\n"
        // a stretched blit doubles the source
        "kel_img32_resize(3, 2, 2) kel_img32_pixelcopy(3, 1, 1, 9, 9, 9, 255)\n"
        "kel_img32_resize(4, 4, 4) kel_img32_bltstr_(4, 0, 0, 4, 4, 3)\n"
        "assert(select(4, kel_img32_pixelget(4, 3, 3)) == 255 and select(4, kel_img32_pixelget(4, 2, 2)) == 255)\n"
        "assert(select(4, kel_img32_pixelget(4, 1, 1)) == 0)\n"
        // a blit of an image onto itself reads the image before it
        "kel_img32_blt(4, 0, 0, 4, 2, 2, 2, 2)\n"
        "assert(select(4, kel_img32_pixelget(4, 0, 0)) == 255 and select(4, kel_img32_pixelget(4, 3, 3)) == 255)\n"
        // 8-bit: the mix of pixelset, add blits clamped, sub32
        "kel_img8_pixelset(1, 0, 0, 255, 128) assert(kel_img8_pixelget(1, 0, 0) == 128)\n"
        "kel_img8_rect(1, 0, 0, 1, 1, 200, 10) assert(kel_img8_pixelget(1, 0, 0) == 200)\n"
        "kel_img8_bltmode_add(255) kel_img8_blt_(1, 0, 0, 1) assert(kel_img8_pixelget(1, 0, 0) == 255)\n"
        "kel_img32_resize(5, 1, 1) kel_img32_pixelcopy(5, 0, 0, 10, 20, 30, 255)\n"
        "kel_img8_pixelcopy(2, 0, 0, 100) kel_img8_sub32(5, 2)\n"
        "r, g, b, a = kel_img32_pixelget(5, 0, 0) assert(r == 10 and a == 155)\n"
        // 1-bit: the low bit
        "kel_img1_pixelset(1, 0, 0, 3) assert(kel_img1_pixelget(1, 0, 0) == 1)\n"
        "kel_img1_pixelset(1, 0, 0, 2) assert(kel_img1_pixelget(1, 0, 0) == 0)\n"
        // polygons need three vertices
        "kel_img32_resize(6, 20, 20) kel_vertex_add(0, 0) kel_vertex_add(19, 19)\n"
        "kel_img32_polygon(6, 1, 1, 1, 255) assert(kel_img32_pixelget(6, 10, 10) == 0)\n"
        "kel_img32_stroke(6, 255, 0, 0, 255, 3, 1, 1, 1) assert(select(4, kel_img32_pixelget(6, 10, 10)) > 0)\n"
        // a repeated vertex leaves the stroke whole across it
        "kel_img32_resize(7, 80, 40) kel_vertex_clear()\n"
        "for _, x in ipairs({10, 40, 40, 40, 70}) do kel_vertex_add(x, 20) end\n"
        "kel_img32_stroke(7, 255, 0, 0, 255, 4, 1, 1, 1)\n"
        "for x = 12, 68 do for y = 18, 21 do assert(select(4, kel_img32_pixelget(7, x, y)) > 0, x .. ',' .. y) end end\n");
}

// A stretch whose source rectangle starts left of the image and runs past
// its end: the clipped destination, rounded up to whole pixels, ends on the
// source's last column, which the last pixel repeats; it reads nothing past
// the image (the source is three tiles wide, so its rows end there).
TEST_F(ScriptFunctionsTest, StretchedBlitsReadNothingPastTheSource)
{
    // The stretch maps 1212 source columns onto 202, six to one. Destination column x starts at
    // source column -199 + 6 * (x - 68): column 101 starts at -1, 164 at 377, 165 at 383, the last
    // one, and 166 at 389, past the end. Columns 0 to 382 hold 100 and column 383 holds 200, so
    // the value shows which one was read.
    const char* depths[][2] = {
        {"kel_img8_resize(1, 384, 2) kel_img8_rect(1, 0, 0, 383, 2, 100, 255) kel_img8_rect(1, 383, 0, 1, 2, 200, 255)\n"
         "kel_img8_resize(2, 370, 2) kel_img8_bltstr(2, 68, 0, 202, 2, 1, -199, 0, 1212, 2)\n",
         "local function at(x) return kel_img8_pixelget(2, x, 1) end\n"},
        {"kel_img32_resize(1, 384, 2) kel_img32_rect(1, 0, 0, 383, 2, 100, 0, 0, 255)\n"
         "kel_img32_rect(1, 383, 0, 1, 2, 200, 0, 0, 255)\n"
         "kel_img32_resize(2, 370, 2) kel_img32_bltstr(2, 68, 0, 202, 2, 1, -199, 0, 1212, 2)\n",
         "local function at(x) return (kel_img32_pixelget(2, x, 1)) end\n"},
    };
    for (const auto& depth : depths) {
        SCOPED_TRACE(depth[0]);
        // Antialiasing is switched off first so that exact values can be compared. Column 100 and
        // column 166 lie just outside the clipped destination and must stay 0.
        EXPECT_SCRIPT_OK(std::string("kel_setaa(0)\n") + depth[0] + depth[1] +
                         "assert(at(100) == 0 and at(101) == 100 and at(164) == 100, at(164))\n"
                         "assert(at(165) == 200 and at(166) == 0, at(165) .. ' ' .. at(166))\n");
    }
}

TEST_F(ScriptFunctionsTest, SelectionRangesAndUndo)
{
    CMangaEngine& document = OpenDocument(512, 256, 1);
    // With a document but no selection, the range is the whole canvas and every pixel reads as
    // selected, while kel_select_enabled gives nil.
    EXPECT_SCRIPT_OK(
        "local x, y, w, h = kel_select_range()\nassert(x == 0 and y == 0 and w == 512 and h == 256)\n"
        "assert(kel_select_enabled() == nil and kel_select_pixelget(3, 3) == 255)\n");
    CMangaSelect* selection = document.AddSelection(nullptr);
    ASSERT_NE(selection, nullptr);
    ASSERT_TRUE(selection->mask.Resize(512, 256));
    selection->mask.SetPixel(300, 10, 255);
    // The outline is built from the mask, so this comes after the pixel is set.
    selection->ants.Build(selection->mask);
    // Only (300,10) is selected. The plain range is rounded out to whole 128-pixel tiles, which
    // puts it in the tile from 256 to 384 across and 0 to 128 down; the variant with the trailing
    // underscore gives the exact 1 by 1 box. Once a selection exists, points outside it or off the
    // canvas read 0.
    EXPECT_SCRIPT_OK(
        "local x, y, w, h = kel_select_range()\n"
        "assert(x == 256 and y == 0 and w == 128 and h == 128, x .. ',' .. y .. ',' .. w .. ',' .. h)\n"
        "x, y, w, h = kel_select_range_()\nassert(x == 300 and y == 10 and w == 1 and h == 1)\n"
        "assert(kel_select_enabled() == 1 and kel_select_pixelget(300, 10) == 255)\n"
        "assert(kel_select_pixelget(-1, 10) == 0 and kel_select_pixelget(301, 10) == 0)\n");

    // A step recorded before a change takes the change back.
    CMangaUndo& undo = *host.documents.GetActiveUndo();
    // The step has to be recorded before the fill, because it keeps the pixels as they are at that
    // moment.
    EXPECT_SCRIPT_OK("kel_undo_layer()\nkel_img32_fill(-1, 9, 9, 9, 255)\n");
    EXPECT_EQ(document.GetLayer(0)->image32.GetPixel(5, 5), 0xFF090909u);
    // Checked before the record is read, which needs a step to exist.
    ASSERT_TRUE(undo.CanUndo());
    EXPECT_EQ(undo.GetUndoRecord()->label, "");
    undo.Execute(kDirectionUndo, document);
    EXPECT_EQ(document.GetLayer(0)->image32.GetPixel(5, 5), 0u);

    // Adding a layer changes the layer list and not only pixels, so the script records the whole
    // document first; undoing that step removes the layer again.
    EXPECT_SCRIPT_OK("kel_undo_all()\nkel_layer_add(8)\n");
    EXPECT_EQ(document.layers.count, 2);
    undo.Execute(kDirectionUndo, document);
    EXPECT_EQ(document.layers.count, 1);
}

TEST_F(ScriptFunctionsTest, DialogsAnswerWithinTheScript)
{
    // The answers are used up in this order, one for each question the script asks.
    host.documents.answers = {kAnswerYes, kAnswerNo, kAnswerCancel, kAnswerOk};
    host.documents.openAnswer = {"/tmp/picture.png"};
    host.documents.saveAnswer = "/tmp/out.png";
    // Yes, no and cancel come back as 0, 1 and 2. The fourth answer, OK, is none of the three and
    // gives -1.
    EXPECT_SCRIPT_OK(
        "assert(kel_dialog_yesno('q') == 0 and kel_dialog_yesno('q') == 1)\n"
        "assert(kel_dialog_yesnocancel('q') == 2 and kel_dialog_yesnocancel('q') == -1)\n"
        "assert(kel_dialog_open('PNG|*.png') == '/tmp/picture.png')\n"
        "local ok, path = kel_dialog_save('png')\nassert(ok == 1 and path == '/tmp/out.png')\n");
    EXPECT_EQ(host.documents.openDialogs.back().filter, "PNG|*.png");
    // The script passed only the extension; the save dialog gets a full filter made from it.
    EXPECT_EQ(host.documents.saveDialogs.back().filter, "ファイル形式|*.png");
    EXPECT_EQ(host.documents.messages.front().icon, kIconInformation);
    // Empty answers act as dialogs closed without a choice, which the script sees as nil.
    host.documents.openAnswer.clear();
    host.documents.saveAnswer.clear();
    EXPECT_SCRIPT_OK("assert(kel_dialog_open('PNG|*.png') == nil and kel_dialog_save('png') == nil)\n");
}

TEST_F(ScriptFunctionsTest, ImageSavesNeedThePermissionAndLeaveNoPartialFile)
{
    OpenDocument(64, 64, 1);
    const std::string target = dir + "kept.png";
    Write("kept.png", "old");
    // Two kinds of refusal are kept apart: a failed save returns false and a reason, while a
    // handle that names no image returns nil, even without the file permission.
    EXPECT_SCRIPT_OK("local ok, why = kel_img32_save_png(-1, '" + target +
                     "')\nassert(ok == false and why:find('permission'))\n"
                     "assert(kel_img32_save_bitmap(1024, 'x.bmp') == nil)\n");
    EXPECT_EQ(Read("kept.png"), "old");
    ASSERT_EQ(mkfifo((dir + "pipe.png").c_str(), 0600), 0);
    // The doubled backslash reaches Lua as \0, so that path holds a zero byte after "kept.png". A
    // C file call would stop reading there and overwrite kept.png, so the save has to refuse the
    // path.
    EXPECT_EQ(Run("local ok, why = kel_img32_save_bitmap(-1, '" + dir +
                      "missing/x.bmp')\nassert(ok == false and why)\n"
                      "assert(kel_img32_save_png(-1, '" +
                      target +
                      "\\0.txt') == false)\n"
                      "assert(kel_img32_save_bitmap(-1, '" +
                      dir +
                      "ok.bmp') == true)\n"
                      // a pipe is refused, not replaced by a file
                      "assert(kel_img32_save_png(-1, '" +
                      dir + "pipe.png') == false)\n",
                  true),
              0)
        << (Messages().empty() ? "" : Messages().back());
    // Neither the save without permission nor the one with the zero byte in its path may have
    // touched the old file.
    EXPECT_EQ(Read("kept.png"), "old");
    struct stat st;
    // The file type is read again because a save that replaced the pipe with a regular file would
    // leave the same name behind.
    ASSERT_EQ(stat((dir + "pipe.png").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(std::system(("identify '" + dir + "ok.bmp' > /dev/null").c_str()), 0);
}

TEST_F(ScriptFunctionsTest, GeneralFunctions)
{
    // An inch is 2.54 cm, so at 600 dots per inch it is 600 pixels, compared with a tolerance for
    // rounding. The box of 40 by 10 has its centre at (20,20); turned by 90 degrees it stands
    // upright from about x 15 to 25, so (20,2) is covered and (2,20) is not.
    EXPECT_SCRIPT_OK(
        "assert(math.abs(kel_cm2pixel(600, 2.54) - 600) < 1e-9)\n"
        "assert(math.abs(kel_pixel2cm(600, 600) - 2.54) < 1e-9 and kel_pixel2cm(0, 5) == 0)\n"
        "assert(type(kel_ms()) == 'number')\n"
        // missing leading arguments read as 0, not as the caller's values
        "local outer = 7\nassert(kel_img32_size() == 1)\n"
        "kel_shape_setdeg(90)\nkel_img32_resize(1, 40, 40)\nkel_img32_rect(1, 0, 15, 40, 10, 255, 255, 255, 255)\n"
        "assert(select(4, kel_img32_pixelget(1, 20, 2)) == 255 and select(4, kel_img32_pixelget(1, 2, 20)) == 0)\n");
}

}  // namespace
}  // namespace vorn
