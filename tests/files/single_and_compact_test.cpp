#include "files/compact_document.h"
#include "files/native_document.h"
#include "files/single_file.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include <zlib.h>

#include "foundation/byte_order.h"
#include "platform/parallel_jobs.h"
#include "support/doc_fixture.h"
#include "support/failing_allocation.h"
#include "support/temp_folder.h"
#include "support/file_size_limit.h"

namespace vorn {
namespace {

// Thumbnails of any size are taken.
constexpr double kAnyThumbnail = 1e18;

class SingleFileTest : public TempFolderTest {
protected:
    int CountFiles() const
    {
        int n = 0;
        DIR* d = opendir(dir.c_str());
        while (dirent* e = readdir(d)) n += e->d_name[0] != '.';
        closedir(d);
        return n;
    }
};

TEST_F(SingleFileTest, HoldsThePairBehindItsHeaderAndRoundTrips)
{
    CMangaEngine doc;
    BuildSampleDocument(doc);
    ASSERT_TRUE(SaveSingleFileDocument(doc, dir + "a.kep", nullptr));
    EXPECT_EQ(CountFiles(), 1);
    const std::string kep = Read("a.kep");
    ASSERT_GE(kep.size(), 20u);
    EXPECT_EQ(kep.substr(0, 8), std::string("kelpack\0", 8));
    const uint8_t* b = reinterpret_cast<const uint8_t*>(kep.data());
    EXPECT_EQ(LoadLe32(b + 8), 0u);
    const uint32_t xmlLength = LoadLe32(b + 12), binLength = LoadLe32(b + 16);
    EXPECT_EQ(kep.size(), 20u + xmlLength + binLength);
    EXPECT_EQ(kep.substr(20, 5), "<?xml");
    EXPECT_EQ(kep.substr(20 + xmlLength, 4), "PAC ");

    CMangaEngine back;
    ASSERT_TRUE(LoadSingleFileDocument(back, dir + "a.kep", nullptr, nullptr));
    ExpectSameDocument(SnapshotWithoutSelections(doc), SnapshotWithoutSelections(back));
    EXPECT_EQ(CountFiles(), 1);
    CImage32 thumb;
    int w = 0, h = 0;
    ASSERT_TRUE(LoadSingleFileThumbnail(thumb, dir + "a.kep", w, h));
    EXPECT_EQ(w, 300);
    EXPECT_EQ(thumb.width, 256);

    // Works where nothing may be written, and relative to the current folder.
    chmod(dir.c_str(), 0555);
    CMangaEngine again;
    EXPECT_TRUE(LoadSingleFileDocument(again, dir + "a.kep", nullptr, nullptr));
    if (access(dir.c_str(), W_OK) != 0) EXPECT_FALSE(SaveSingleFileDocument(doc, dir + "b.kep", nullptr));
    chmod(dir.c_str(), 0755);
}

TEST_F(SingleFileTest, HeaderFaultsAndFailedWrites)
{
    CMangaEngine doc;
    BuildSampleDocument(doc);
    ASSERT_TRUE(SaveSingleFileDocument(doc, dir + "a.kep", nullptr));
    const std::string kep = Read("a.kep");
    struct TCase {
        const char* what;
        size_t at;
        char value;
    };
    for (const TCase& c : {TCase{"magic's zero byte", 7, 'x'}, TCase{"word at 8", 8, 1}, TCase{"xml length", 12, 9},
                           TCase{"binary length", 19, 1}}) {
        std::string bad = kep;
        bad[c.at] = c.value;
        Write("bad.kep", bad);
        CMangaEngine back;
        EXPECT_FALSE(LoadSingleFileDocument(back, dir + "bad.kep", nullptr, nullptr)) << c.what;
    }
    Write("short.kep", kep.substr(0, kep.size() - 1));
    CMangaEngine back;
    EXPECT_FALSE(LoadSingleFileDocument(back, dir + "short.kep", nullptr, nullptr));
    Write("long.kep", kep + "x");
    EXPECT_FALSE(LoadSingleFileDocument(back, dir + "long.kep", nullptr, nullptr));

    doc.GetLayer(0)->image32.SetPixel(0, 0, 0xFF010203);
    {
        CFileSizeLimit limit(kep.size() / 2);
        EXPECT_FALSE(SaveSingleFileDocument(doc, dir + "a.kep", nullptr));
    }
    EXPECT_EQ(Read("a.kep"), kep);
    EXPECT_EQ(doc.revision, 1);
}

// The chunk part is assembled on the disk that takes the file, never in the
// system's temporary folder (often kept in memory, and full on its own): the
// unnamed files open while the save works all lie in the target's folder.
TEST_F(SingleFileTest, AssemblesOnTheTargetsDiskAlone)
{
    CMangaEngine doc;
    BuildSampleDocument(doc);
    std::vector<std::string> unnamed;
    const TProgressProc watch = [&](TProgressInfo) {
        for (int fd = 0; fd < 1024; ++fd) {
            char link[PATH_MAX] = {};
            const ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), link, sizeof link - 1);
            const std::string target(link, n > 0 ? static_cast<size_t>(n) : 0);
            if (target.size() > 10 && target.compare(target.size() - 10, 10, " (deleted)") == 0)
                unnamed.push_back(target);
        }
        return true;
    };
    ASSERT_TRUE(SaveSingleFileDocument(doc, dir + "a.kep", watch));
    ASSERT_FALSE(unnamed.empty());
    for (const std::string& path : unnamed) EXPECT_EQ(path.compare(0, dir.size(), dir), 0) << path;
    CMangaEngine back;
    ASSERT_TRUE(LoadSingleFileDocument(back, dir + "a.kep", nullptr, nullptr));
    ExpectSameDocument(SnapshotWithoutSelections(doc), SnapshotWithoutSelections(back));
}

// Saved at every thread count, a page of several packing batches at every
// depth (306 tiles: two batches of 8-bit tiles, five of 32-bit ones) gives
// the same chunk part byte for byte, and the file opens at every thread
// count to the page it was saved from, pixel for pixel.
TEST_F(SingleFileTest, SavesAndOpensAlikeAtEveryThreadCount)
{
    CMangaEngine doc;
    BuildSampleDocument(doc, 2100, 2200);
    ASSERT_EQ(doc.GetLayer(1)->image8.CountTiles(), 306);
    const TDocSnapshot saved = SnapshotWithoutSelections(doc);
    const int32_t limits[] = {1, 2, 0};
    std::string chunks[3];
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(limits[i]);
        SetParallelThreadLimit(limits[i]);
        ASSERT_TRUE(SaveSingleFileDocument(doc, dir + "a.kep", nullptr));
        const std::string kep = Read("a.kep");
        TSingleFileParts parts;
        ASSERT_TRUE(SplitSingleFile(reinterpret_cast<const uint8_t*>(kep.data()), kep.size(), parts));
        chunks[i].assign(reinterpret_cast<const char*>(parts.chunks), parts.chunkLength);
        for (int32_t openLimit : limits) {
            SetParallelThreadLimit(openLimit);
            CMangaEngine back;
            ASSERT_TRUE(LoadSingleFileDocument(back, dir + "a.kep", nullptr, nullptr));
            ExpectSameDocument(saved, SnapshotWithoutSelections(back));
        }
    }
    SetParallelThreadLimit(0);
    EXPECT_TRUE(chunks[0] == chunks[1]);
    EXPECT_TRUE(chunks[0] == chunks[2]);
}

// A compact file made by hand.
struct TCompactBuilder {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(64, 0);
    TCompactBuilder(uint32_t w, uint32_t h, uint32_t dpi) { Put(8, w), Put(12, h), Put(16, dpi); }
    void Put(size_t at, uint32_t v) { StoreLe32(&bytes[at], v); }
    static std::vector<uint8_t> Pack(const std::vector<uint32_t>& pixels)
    {
        uLongf n = compressBound(pixels.size() * 4);
        std::vector<uint8_t> out(n);
        compress(out.data(), &n, reinterpret_cast<const Bytef*>(pixels.data()), pixels.size() * 4);
        out.resize(n);
        return out;
    }
    // A block with its item header fields at the given offsets.
    void Block(uint32_t type, const std::vector<std::pair<size_t, uint32_t>>& fields,
               const std::vector<uint8_t>& payload, int sizeAdjust = 0)
    {
        const size_t start = bytes.size();
        bytes.resize(start + 8 + 64);
        for (const auto& f : fields) Put(start + 8 + f.first, f.second);
        bytes.insert(bytes.end(), payload.begin(), payload.end());
        Put(start, type);
        Put(start + 4, static_cast<uint32_t>(bytes.size() - start + sizeAdjust));
        while (bytes.size() % 4) bytes.push_back(0);
    }
    void Layer(uint32_t w, uint32_t h, int32_t x, int32_t y, const std::vector<uint32_t>& pixels, int sizeAdjust = 0)
    {
        const std::vector<uint8_t> packed = Pack(pixels);
        Block(0, {{4, w}, {8, h}, {12, static_cast<uint32_t>(x)}, {16, static_cast<uint32_t>(y)},
                  {24, static_cast<uint32_t>(packed.size())}},
              packed, sizeAdjust);
    }
    void Thumbnail(uint32_t w, uint32_t h, const std::vector<uint32_t>& pixels)
    {
        const std::vector<uint8_t> packed = Pack(pixels);
        Block(1, {{4, w}, {8, h}, {12, static_cast<uint32_t>(packed.size())}}, packed);
    }
};

class CompactTest : public TempFolderTest {
protected:
    void Save(const TCompactBuilder& b) { Write("c.kelmob", std::string(b.bytes.begin(), b.bytes.end())); }
};

TEST_F(CompactTest, LayersInFileOrderAndTheThumbnailAfterThem)
{
    TCompactBuilder b(400, 300, 350);
    b.Layer(3, 2, 10, 20, {0xFF0000FF, 0, 0x80FFFFFF, 0, 0, 0xFF00FF00});
    b.Layer(2, 2, -5, 7, {0, 0, 0, 0}, 1000);  // all zero, wrong size field
    b.Block(7, {}, {1, 2, 3, 4, 5});
    b.Layer(1, 1, 0, 0, {0xFF123456});
    const size_t last = b.bytes.size();
    b.Layer(1, 1, 3, 4, {0xFF654321});
    b.Put(last + 4, 1);  // a size field too short even for the block header
    b.Thumbnail(2, 1, {0xFFFFFFFF, 0xFF000000});
    Save(b);
    CMangaEngine doc;
    ASSERT_TRUE(LoadCompactDocument(doc, dir + "c.kelmob"));
    EXPECT_EQ(doc.width, 400);
    EXPECT_EQ(doc.height, 300);
    EXPECT_EQ(doc.dpi, 350);
    ASSERT_EQ(doc.layers.count, 4);
    EXPECT_EQ(doc.layers.GetCurrentIndex(), 3);
    const CMangaLayer& first = *doc.GetLayer(0);
    EXPECT_EQ(first.prop.ofsx, 10);
    EXPECT_EQ(first.prop.ofsy, 20);
    EXPECT_EQ(first.image32.GetPixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(first.image32.GetPixel(2, 0), 0x80FFFFFFu);
    EXPECT_EQ(first.image32.GetPixel(2, 1), 0xFF00FF00u);
    EXPECT_EQ(doc.GetLayer(1)->image32.CountTiles(), 0);
    EXPECT_EQ(doc.GetLayer(1)->prop.ofsx, -5);
    EXPECT_EQ(doc.GetLayer(2)->image32.GetPixel(0, 0), 0xFF123456u);
    EXPECT_EQ(doc.GetLayer(3)->prop.ofsx, 3);
    EXPECT_EQ(doc.GetLayer(3)->image32.GetPixel(0, 0), 0xFF654321u);

    // The preview skips layers by their size field: the wrong one misleads it.
    CImage32 thumb;
    int w = 0, h = 0;
    EXPECT_FALSE(LoadCompactThumbnail(thumb, dir + "c.kelmob", w, h, kAnyThumbnail));
    TCompactBuilder good(400, 300, 350);
    good.Layer(3, 2, 10, 20, {1, 2, 3, 4, 5, 6});
    good.Thumbnail(2, 1, {0xFFFFFFFF, 0xFF000000});
    Save(good);
    ASSERT_TRUE(LoadCompactThumbnail(thumb, dir + "c.kelmob", w, h, kAnyThumbnail));
    EXPECT_EQ(w, 400);
    EXPECT_EQ(thumb.width, 2);
    EXPECT_EQ(thumb.GetPixel(1, 0), 0xFF000000u);
    // A thumbnail of more pixels than the caller takes is refused.
    EXPECT_FALSE(LoadCompactThumbnail(thumb, dir + "c.kelmob", w, h, 1));
}

// The open dialog previews a compact file as the selection passes over it:
// its thumbnail must come without the layers being read, however large.
TEST_F(CompactTest, TheThumbnailIsReadWithoutTheLayersBeforeIt)
{
    TCompactBuilder b(4000, 3000, 600);
    b.Layer(1, 1, 0, 0, {0xFF000000});
    const size_t layerAt = 64;
    const uint32_t layerSize = 512u << 20;  // a layer block of 512 MiB, a hole in the file
    b.Put(layerAt + 4, layerSize);
    TCompactBuilder thumbnail(0, 0, 0);
    thumbnail.bytes.clear();
    thumbnail.Thumbnail(2, 1, {0xFFFFFFFF, 0xFF000000});
    {
        std::FILE* f = std::fopen((dir + "c.kelmob").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(std::fwrite(b.bytes.data(), 1, layerAt + 8 + 64, f), layerAt + 8 + 64);
        ASSERT_EQ(fseeko(f, layerAt + layerSize, SEEK_SET), 0);
        ASSERT_EQ(std::fwrite(thumbnail.bytes.data(), 1, thumbnail.bytes.size(), f), thumbnail.bytes.size());
        ASSERT_EQ(std::fclose(f), 0);
    }
    CImage32 thumb;
    int w = 0, h = 0;
    {
        CFailingAllocation noLargeBlock(0, size_t{16} << 20);
        ASSERT_TRUE(LoadCompactThumbnail(thumb, dir + "c.kelmob", w, h, kAnyThumbnail));
    }
    EXPECT_EQ(w, 4000);
    EXPECT_EQ(h, 3000);
    EXPECT_EQ(thumb.width, 2);
    EXPECT_EQ(thumb.GetPixel(1, 0), 0xFF000000u);
}

TEST_F(CompactTest, HeaderOnlyZeroSizesAndDamage)
{
    TCompactBuilder b(50, 60, 72);
    Save(b);
    CMangaEngine doc;
    ASSERT_TRUE(LoadCompactDocument(doc, dir + "c.kelmob"));
    EXPECT_EQ(doc.layers.count, 0);
    EXPECT_EQ(doc.width, 50);
    CImage32 thumb;
    int w, h;
    EXPECT_FALSE(LoadCompactThumbnail(thumb, dir + "c.kelmob", w, h, kAnyThumbnail));

    TCompactBuilder zero(50, 60, 72);
    zero.Layer(1, 1, 0, 0, {0xFF000000});
    const size_t second = zero.bytes.size();
    zero.Layer(1, 1, 0, 0, {0xFF000000});
    zero.Put(second + 4, 0);  // size 0 ends the reading
    zero.Layer(1, 1, 0, 0, {0xFF000000});
    Save(zero);
    CMangaEngine z;
    ASSERT_TRUE(LoadCompactDocument(z, dir + "c.kelmob"));
    EXPECT_EQ(z.layers.count, 1);

    TCompactBuilder big(50, 60, 72);
    big.Layer(30000, 30000, 0, 0, {0xFF000000});  // far more pixels than the stream can hold
    big.Layer(1, 1, 0, 0, {0xFF00FF00});
    Save(big);
    CMangaEngine g;
    ASSERT_TRUE(LoadCompactDocument(g, dir + "c.kelmob"));
    ASSERT_EQ(g.layers.count, 2);
    EXPECT_EQ(g.GetLayer(0)->image32.CountTiles(), 0);

    // Truncations and mutated lengths read no byte outside the file.
    TCompactBuilder full(64, 64, 72);
    full.Layer(3, 2, 1, 1, {1, 2, 3, 4, 5, 6});
    full.Thumbnail(1, 1, {0xFFFFFFFF});
    std::mt19937 rng(5);
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> bytes = full.bytes;
        if (round % 2) StoreLe32(&bytes[(rng() % (bytes.size() / 4)) * 4], rng() % 3 ? rng() % 200 : rng());
        bytes.resize(64 + rng() % (bytes.size() - 63));
        Write("m.kelmob", std::string(bytes.begin(), bytes.end()));
        CMangaEngine m;
        EXPECT_TRUE(LoadCompactDocument(m, dir + "m.kelmob"));
        LoadCompactThumbnail(thumb, dir + "m.kelmob", w, h, kAnyThumbnail);
    }
    Write("tiny.kelmob", std::string(10, '\0'));
    EXPECT_FALSE(LoadCompactDocument(doc, dir + "tiny.kelmob"));
}

// A layer placed beyond any place the program puts one is named as
// damaged and opens at the canvas corner with its pixels.
TEST_F(CompactTest, ALayerPlacedBeyondReachIsNamedAsDamaged)
{
    TCompactBuilder b(64, 64, 72);
    b.Layer(1, 1, INT32_MIN, 5, {0xFF0000FF});
    b.Layer(1, 1, -300, 40, {0xFF00FF00});
    Save(b);
    CMangaEngine doc;
    TNativeReadReport report;
    ASSERT_TRUE(LoadCompactDocument(doc, dir + "c.kelmob", &report));
    ASSERT_EQ(doc.layers.count, 2);
    EXPECT_EQ(report.damagedLayers, std::vector<std::string>{doc.GetLayer(0)->prop.name});
    EXPECT_EQ(doc.GetLayer(0)->prop.ofsx, 0);
    EXPECT_EQ(doc.GetLayer(0)->prop.ofsy, 0);
    EXPECT_EQ(doc.GetLayer(0)->image32.GetPixel(0, 0), 0xFF0000FFu);
}

// Pixels that cannot be read are named, so that the person can be told:
// a layer whose stream is damaged by its name, a block cut short by its
// place. A damaged stream's layer keeps the pixels it gave before the damage.
TEST_F(CompactTest, LayersWhosePixelsCannotBeReadAreNamed)
{
    TCompactBuilder b(64, 64, 72);
    b.Layer(2, 1, 0, 0, {0xFF0000FF, 0xFF00FF00});
    b.Layer(0, 5, 0, 0, {0xFF000000});  // a side of 0 holds nothing to read
    b.Layer(3, 3, 0, 0, {0xFF000000});  // a stream too short for its size
    std::vector<uint8_t> broken = TCompactBuilder::Pack({0xFF112233, 0xFF445566, 0xFF778899, 0xFFAABBCC});
    broken.back() ^= 0xFF;  // its checksum
    b.Block(0, {{4, 2}, {8, 2}, {24, static_cast<uint32_t>(broken.size())}}, broken);
    const size_t cut = b.bytes.size();
    b.Layer(1, 1, 0, 0, {0xFF000000});
    b.bytes.resize(cut + 8 + 64 + 2);
    Save(b);
    CMangaEngine doc;
    TNativeReadReport report;
    ASSERT_TRUE(LoadCompactDocument(doc, dir + "c.kelmob", &report));
    ASSERT_EQ(doc.layers.count, 4);
    EXPECT_EQ(doc.GetLayer(0)->image32.GetPixel(1, 0), 0xFF00FF00u);
    EXPECT_EQ(doc.GetLayer(2)->image32.GetPixel(0, 0), 0xFF000000u);
    EXPECT_EQ(doc.GetLayer(2)->image32.GetPixel(1, 0), 0u);
    EXPECT_EQ(doc.GetLayer(3)->image32.GetPixel(1, 1), 0xFFAABBCCu);
    const std::vector<std::string> expected = {doc.GetLayer(2)->prop.name, doc.GetLayer(3)->prop.name, "#5"};
    EXPECT_EQ(report.damagedLayers, expected);

    // The header of the block cut short, too.
    b.bytes.resize(cut + 8 + 10);
    Save(b);
    CMangaEngine header;
    report = {};
    ASSERT_TRUE(LoadCompactDocument(header, dir + "c.kelmob", &report));
    EXPECT_EQ(report.damagedLayers.back(), "#5");
}

}  // namespace
}  // namespace vorn
