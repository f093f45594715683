#include "shell/open_preview.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <vector>

#include "document/manga_engine.h"
#include "files/native_document.h"
#include "files/single_file.h"
#include "foundation/text_convert.h"
#include "imageio/bmp_file.h"
#include "imageio/image_import.h"
#include "imageio/jpeg_file.h"
#include "imageio/png_file.h"
#include "imageio/tga_file.h"
#include "imageio/tiff_file.h"
#include "platform/system_hooks.h"
#include "support/failing_allocation.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

constexpr TBpp32 kRed = 0xFFFF0000, kCheckerWhite = 0xFFFFFFFF, kCheckerGrey = 0xFFE0E0E0;
constexpr const char* kBareSizeText = "画像サイズ : ";

bool IsChecker(TBpp32 p) { return p == kCheckerWhite || p == kCheckerGrey; }

std::set<std::string> Entries(const std::string& folder)
{
    std::set<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) names.insert(e->d_name);
        closedir(d);
    }
    return names;
}

class OpenPreviewTest : public TempFolderTest {
protected:
    // An RGBA PNG whose left half is transparent and right half opaque red.
    void WriteHalfRedPng(const std::string& name, int width, int height)
    {
        std::ofstream out(dir + name, std::ios::binary);
        TPngLayout layout;
        layout.width = width;
        layout.height = height;
        layout.colourType = kPngColourRgba;
        layout.channels = 4;
        ASSERT_TRUE(EncodePng(
            layout, nullptr,
            [&](const uint8_t* data, size_t length) {
                out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(length));
                return bool(out);
            },
            [&](int32_t, uint8_t* row) {
                for (int x = 0; x < width; ++x) {
                    const bool red = x >= width / 2;
                    uint8_t* p = row + 4 * x;
                    p[0] = red ? 255 : 0;
                    p[1] = p[2] = 0;
                    p[3] = red ? 255 : 0;
                }
            }));
    }

    CImage32 preview{kOpenPreviewSide, kOpenPreviewSide};
    std::string text;
};

TEST_F(OpenPreviewTest, TallPngIsFittedCentredOverTheCheckerboardWithItsSize)
{
    WriteHalfRedPng("page.png", 4960, 7015);
    std::vector<double> reports;
    const TProgressProc progress = [&](TProgressInfo info) {
        if (info.kind == 0) reports.push_back(info.percent);
        return true;
    };
    ASSERT_TRUE(MakeOpenPreview(dir + "page.png", true, nullptr, preview, text, progress));
    EXPECT_EQ(text, "画像サイズ : 4960 * 7015 pixel");
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front(), 0);
    EXPECT_EQ(reports.back(), 100);

    // 106 x 150 at left 75 - 53 = 22: outlined columns 22 and 127, the
    // transparent half showing the checkerboard, the right half red.
    const int left = 22, right = left + 106 - 1;
    for (int y : {0, 75, 149}) {
        EXPECT_TRUE(IsChecker(preview.GetPixel(left - 1, y))) << y;
        EXPECT_TRUE(IsChecker(preview.GetPixel(right + 1, y))) << y;
        EXPECT_FALSE(IsChecker(preview.GetPixel(left, y))) << y;
        EXPECT_FALSE(IsChecker(preview.GetPixel(right, y))) << y;
    }
    EXPECT_TRUE(IsChecker(preview.GetPixel(left + 20, 75)));
    EXPECT_EQ(preview.GetPixel(right - 20, 75), kRed);
}

TEST_F(OpenPreviewTest, AStripFarWiderOrTallerThanTheBoxStillShowsWithItsSize)
{
    const struct {
        const char* name;
        int width, height, left, top, fittedWidth, fittedHeight;
    } cases[] = {
        {"wide.png", 5000, 10, 0, 75, 150, 1},
        {"tall.png", 10, 5000, 75, 0, 1, 150},
    };
    for (const auto& c : cases) {
        WriteHalfRedPng(c.name, c.width, c.height);
        ASSERT_TRUE(MakeOpenPreview(dir + c.name, true, nullptr, preview, text, nullptr)) << c.name;
        EXPECT_EQ(text, "画像サイズ : " + std::to_string(c.width) + " * " + std::to_string(c.height) + " pixel");
        EXPECT_FALSE(IsChecker(preview.GetPixel(c.left + c.fittedWidth - 1, c.top + c.fittedHeight - 1)))
            << c.name;
        // Past the strip and its outline, the checkerboard.
        EXPECT_TRUE(IsChecker(preview.GetPixel(c.left + c.fittedWidth - 1 + 2 * (c.fittedWidth == 1),
                                               c.top + c.fittedHeight - 1 + 2 * (c.fittedHeight == 1))))
            << c.name;
    }
}

TEST_F(OpenPreviewTest, UnreadableOrAbsentFilesLeaveTheBareCheckerboard)
{
    WriteHalfRedPng("good.png", 40, 30);
    const std::string good = Read("good.png");
    Write("cut.png", good.substr(0, good.size() / 2));
    Write("noise.png", std::string(300, '\x5a'));
    Write("noise.kep", "kelpack" + std::string(1, '\0') + std::string(40, '\xff'));
    Write("noise.kel", "<Kelpad><Thumb width=\"99999\" height=\"-3\"/></Kelpad>");
    Write("noise.kelbin", std::string(64, '\x01'));
    Write("noise.kelmob", std::string(5, '\x07'));
    Write("lonely.kelbin", std::string(64, '\0'));
    Write("notes.txt", "text");
    ASSERT_EQ(mkfifo((dir + "pipe.png").c_str(), 0600), 0);  // reading would wait for a writer
    const struct {
        std::string path;
        bool enabled;
    } cases[] = {
        {dir + "cut.png", true},     {dir + "noise.png", true},    {dir + "noise.kep", true},
        {dir + "noise.kel", true},   {dir + "noise.kelbin", true}, {dir + "noise.kelmob", true},
        {dir + "lonely.kelbin", true}, {dir + "notes.txt", true},  {dir + "missing.png", true},
        {dir + "pipe.png", true},    {"/dev/zero", true},
        {dir, true},                 {"", true},                   {dir + "good.png", false},
    };
    for (const auto& c : cases) {
        preview.Fill(0);
        EXPECT_FALSE(MakeOpenPreview(c.path, c.enabled, ReadDocumentPreview, preview, text, nullptr)) << c.path;
        EXPECT_EQ(text, kBareSizeText) << c.path;
        EXPECT_TRUE(IsChecker(preview.GetPixel(75, 75)) && IsChecker(preview.GetPixel(0, 0))) << c.path;
    }
}

// The kernel's message log is a "regular file" to stat whose read waits for
// the next message: selecting it in the open dialog must leave the bare
// checkerboard at once. It runs in a forked child that an alarm would end if
// the preview waited; only root may open the log, so others skip.
TEST_F(OpenPreviewTest, AKernelFileWhoseReadWaitsIsNotWaitedOn)
{
    constexpr const char* kKernelLog = "/proc/kmsg";
    const int probe = open(kKernelLog, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (probe < 0) GTEST_SKIP() << "cannot open " << kKernelLog;
    close(probe);
    constexpr unsigned kWaitLimitSeconds = 20;
    for (const char* extension : {"", ".png", ".kep"}) {
        const std::string path = dir + "log" + extension;
        ASSERT_EQ(symlink(kKernelLog, path.c_str()), 0);
        EXPECT_EXIT(
            {
                alarm(kWaitLimitSeconds);
                const bool drawn = MakeOpenPreview(path, true, ReadDocumentPreview, preview, text, nullptr);
                std::_Exit(drawn || text != kBareSizeText ? 1 : 0);
            },
            ::testing::ExitedWithCode(0), "")
            << path;
    }
}

TEST_F(OpenPreviewTest, APictureClaimingHundredsOfMegapixelsIsNotDecodedForThePreview)
{
    // Files whose headers claim 12000 x 12000: decoding one would take half
    // a gigabyte and, with real rows, most of a minute of the dialog.
    const uint32_t side = 12000;
    auto bigEndian = [](uint32_t v) {
        std::string bytes(4, '\0');
        for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
        return bytes;
    };
    auto littleEndian = [&](uint32_t v, int n) {
        std::string bytes = bigEndian(v);
        return std::string(bytes.rbegin(), bytes.rbegin() + n);
    };
    auto chunk = [&](const std::string& type, const std::string& data) {
        const std::string body = type + data;
        return bigEndian(static_cast<uint32_t>(data.size())) + body +
               bigEndian(static_cast<uint32_t>(
                   crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    };
    // A PNG made long enough by a private chunk for its data to be believed.
    WriteHalfRedPng("claim.png", 40, 30);
    const std::string small = Read("claim.png");
    const size_t headerEnd = 8 + 4 + 4 + 13 + 4;  // signature, then the header chunk
    const std::string header = bigEndian(side) + bigEndian(side) + small.substr(8 + 4 + 4 + 8, 5);
    Write("claim.png", small.substr(0, 8) + chunk("IHDR", header) + chunk("prVt", std::string(600000, '\0')) +
                           small.substr(headerEnd));
    // A run-length coded BMP of nothing but its end code.
    const uint32_t pixelsAt = 54 + 1024;
    Write("claim.bmp", "BM" + littleEndian(pixelsAt + 2, 4) + littleEndian(0, 4) + littleEndian(pixelsAt, 4) +
                           littleEndian(40, 4) + littleEndian(side, 4) + littleEndian(side, 4) + littleEndian(1, 2) +
                           littleEndian(8, 2) + littleEndian(1, 4) + littleEndian(2, 4) + std::string(8, '\0') +
                           littleEndian(256, 4) + littleEndian(0, 4) + std::string(1024, '\0') +
                           std::string("\0\1", 2));

    // An uncompressed 1-bit TIFF whose strips all share one row of white.
    const uint32_t entries = 8, stripsAt = 8 + 2 + entries * 12 + 4, rowAt = stripsAt + side * 4;
    auto entry = [&](uint32_t tag, uint32_t type, uint32_t count, uint32_t value) {
        return littleEndian(tag, 2) + littleEndian(type, 2) + littleEndian(count, 4) + littleEndian(value, 4);
    };
    std::string strips;
    for (uint32_t i = 0; i < side; ++i) strips += littleEndian(rowAt, 4);
    Write("claim.tif", std::string("II*\0", 4) + littleEndian(8, 4) + littleEndian(entries, 2) +
                           entry(256, 4, 1, side) + entry(257, 4, 1, side) + entry(258, 3, 1, 1) +
                           entry(259, 3, 1, 1) + entry(262, 3, 1, 0) + entry(273, 4, side, stripsAt) +
                           entry(277, 3, 1, 1) + entry(278, 4, 1, 1) + littleEndian(0, 4) + strips +
                           std::string(side / 8, '\0'));

    // A compact document whose thumbnail states the size of a page, with
    // enough packed bytes for it to be believed.
    const uint32_t packed = 600000;
    Write("claim.kelmob", std::string(8, '\0') + littleEndian(100, 4) + littleEndian(100, 4) +
                              littleEndian(600, 4) + std::string(44, '\0') + littleEndian(1, 4) +
                              littleEndian(8 + 64 + packed, 4) + littleEndian(0, 4) + littleEndian(side, 4) +
                              littleEndian(side, 4) + littleEndian(packed, 4) + std::string(48 + packed, '\0'));

    // A pair and a single file whose thumbnail entry states the raw length
    // of a page, on packed bytes enough for it to be believed, while the
    // thumbnail itself is 256 x 256.
    TPackerHeader thumb;
    thumb.method = TPackerHeader::kZlib;
    thumb.storedLength = packed;
    thumb.entrySize = packed + TPackerHeader::kBytes;
    thumb.rawLength = side * side * 4;
    thumb.name = "thumb";
    std::string chunks(TPackerHeader::kBytes, '\0');
    thumb.Store(reinterpret_cast<uint8_t*>(&chunks[0]));
    chunks += std::string(packed, '\0');
    const std::string xml =
        "<Kelpad width=\"100\" height=\"100\"><Thumb width=\"256\" height=\"256\" bin=\"thumb\"/></Kelpad>";
    Write("claim.kel", xml);
    Write("claim.kelbin", chunks);
    Write("claim.kep", std::string("kelpack\0", 8) + littleEndian(0, 4) +
                           littleEndian(static_cast<uint32_t>(xml.size()), 4) +
                           littleEndian(static_cast<uint32_t>(chunks.size()), 4) + xml + chunks);

    for (const char* name : {"claim.png", "claim.bmp", "claim.tif", "claim.kelmob", "claim.kel", "claim.kep"}) {
        const int shown = GetLastMessageBox().shownCount;
        {
            // One picture of 100 MB or more would be granted; none is asked for.
            CFailingAllocation oneLargeBlock(1, size_t{100} << 20);
            EXPECT_FALSE(MakeOpenPreview(dir + name, true, ReadDocumentPreview, preview, text, nullptr)) << name;
            EXPECT_EQ(NothrowAllocationsLeft(), 1) << name;
        }
        EXPECT_EQ(text, kBareSizeText) << name;
        EXPECT_TRUE(IsChecker(preview.GetPixel(75, 75))) << name;
        EXPECT_EQ(GetLastMessageBox().shownCount, shown) << name;
    }
}

// Selecting a picture too large for the memory left fails the preview as a
// damaged file does, without a box the person did not ask for; the BMP and
// JPEG readers keep the message they give in every use, and opening the
// file (the import outside the preview) still tells why it failed.
TEST_F(OpenPreviewTest, APictureThatRunsOutOfMemoryFailsThePreviewWithoutABox)
{
    // Blocks of 1.25 MB or more are refused: the files (3 bytes a pixel at
    // most) are read, their 1.44 MB of colour is not.
    const int side = 600;
    const size_t refused = size_t{5} << 18;
    CImage32 picture(side, side);
    picture.Fill(kRed);
    CImageTile32 tiled;
    ASSERT_TRUE(tiled.Resize(side, side) && tiled.Fill(kRed));
    ASSERT_TRUE(SavePngTile32Rgba(dir + "a.png", tiled, nullptr));
    ASSERT_TRUE(SaveTgaImage32(picture, dir + "a.tga"));
    ASSERT_TRUE(SaveTiffTile32(tiled, 600, dir + "a.tif", nullptr));
    ASSERT_TRUE(SaveBmpImage32(picture, dir + "a.bmp", nullptr));
    ASSERT_TRUE(SaveJpegImage32(picture, dir + "a.jpg", 90));

    const struct {
        const char* name;
        int boxesInPreview;
    } cases[] = {{"a.png", 0}, {"a.tga", 0}, {"a.tif", 0}, {"a.bmp", 1}, {"a.jpg", 1}};
    for (const auto& c : cases) {
        const std::string path = dir + c.name;
        ASSERT_TRUE(MakeOpenPreview(path, true, nullptr, preview, text, nullptr)) << c.name;
        const int before = GetLastMessageBox().shownCount;
        {
            CFailingAllocation noLargeBlock(0, refused);
            EXPECT_FALSE(MakeOpenPreview(path, true, nullptr, preview, text, nullptr)) << c.name;
        }
        EXPECT_EQ(text, kBareSizeText) << c.name;
        EXPECT_TRUE(IsChecker(preview.GetPixel(75, 75))) << c.name;
        EXPECT_EQ(GetLastMessageBox().shownCount - before, c.boxesInPreview) << c.name;

        CImage32 opened(1, 1);
        int resolution = 0;
        {
            CFailingAllocation noLargeBlock(0, refused);
            EXPECT_FALSE(ImportImageFile(opened, path, ExtensionOf(path), &resolution)) << c.name;
        }
        EXPECT_EQ(GetLastMessageBox().shownCount - before, c.boxesInPreview + 1) << c.name;
        EXPECT_EQ(GetLastMessageBox().text.rfind("Not enough memory\n\n", 0), 0u) << c.name;
    }
}

TEST_F(OpenPreviewTest, DocumentsShowTheirThumbnailAndCanvasSizeWithoutUnpacking)
{
    CMangaEngine doc;
    EXPECT_TRUE(doc.InitDocument(320, 200, kLayer32));
    doc.GetActiveLayer()->image32.Fill(kRed);
    ASSERT_TRUE(SaveSingleFileDocument(doc, dir + "one.kep", nullptr));
    ASSERT_TRUE(SaveNativeDocument(doc, dir + "pair.kel", nullptr));

    // The previews read in memory: neither the document's folder nor the
    // temporary folder gains a file.
    char pattern[] = "/tmp/vorn_tmpdir_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string tmp = pattern;
    const char* oldTmp = std::getenv("TMPDIR");
    const std::string savedTmp = oldTmp ? oldTmp : "";
    setenv("TMPDIR", tmp.c_str(), 1);
    const std::set<std::string> before = Entries(dir);
    for (const char* name : {"one.kep", "pair.kel", "pair.kelbin"}) {
        preview.Fill(0);
        ASSERT_TRUE(MakeOpenPreview(dir + name, true, ReadDocumentPreview, preview, text, nullptr)) << name;
        EXPECT_EQ(text, "画像サイズ : 320 * 200 pixel") << name;
        EXPECT_EQ(preview.GetPixel(75, 75), kRed) << name;
        EXPECT_TRUE(IsChecker(preview.GetPixel(75, 10))) << name;  // 150 x 93 leaves bands above and below
    }
    EXPECT_EQ(Entries(dir), before);
    EXPECT_EQ(Entries(tmp).size(), 2u);  // "." and ".."
    if (oldTmp) setenv("TMPDIR", savedTmp.c_str(), 1);
    else unsetenv("TMPDIR");
    rmdir(tmp.c_str());

    // Without the document reader the plain dialog shows no picture.
    EXPECT_FALSE(MakeOpenPreview(dir + "one.kep", true, nullptr, preview, text, nullptr));
}

// A pair copied from a system that ignores case may carry its extensions in
// capitals; its binary part previews from the XML part that opening uses.
TEST_F(OpenPreviewTest, ABinaryPartPreviewsFromItsPartnerInAnyCase)
{
    CMangaEngine doc;
    EXPECT_TRUE(doc.InitDocument(320, 200, kLayer32));
    doc.GetActiveLayer()->image32.Fill(kRed);
    const struct {
        const char* xml;
        const char* bin;
    } pairs[] = {{"絵.KEL", "絵.kelbin"}, {"原稿 1.Kel", "原稿 1.KELBIN"}};
    for (const auto& pair : pairs) {
        ASSERT_TRUE(SaveNativeDocument(doc, dir + "saved.kel", nullptr)) << pair.xml;
        ASSERT_EQ(std::rename((dir + "saved.kel").c_str(), (dir + pair.xml).c_str()), 0);
        ASSERT_EQ(std::rename((dir + "saved.kelbin").c_str(), (dir + pair.bin).c_str()), 0);
        ASSERT_TRUE(MakeOpenPreview(dir + pair.bin, true, ReadDocumentPreview, preview, text, nullptr)) << pair.bin;
        EXPECT_EQ(text, "画像サイズ : 320 * 200 pixel") << pair.bin;
        EXPECT_EQ(preview.GetPixel(75, 75), kRed) << pair.bin;
    }
}

}  // namespace
}  // namespace vorn
