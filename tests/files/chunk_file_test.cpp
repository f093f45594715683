/*
 * Checks the chunk container by writing entries into memory and reading them back through Find,
 * FindInPlace and FindChunkInFile, which must agree on intact, altered and shortened data. Each
 * entry is a 132-byte header followed by its payload, and its entry size leads the walk to the
 * next one. The header holds the magic at 0, entry size at 4, method at 8, stored length at 12,
 * raw length at 16 and the name at 68. A decoder can return pointers into the attached bytes, so
 * that buffer must outlive it and stay unmoved.
 */
#include "files/chunk_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>
#include <random>
#include <string>
#include <vector>

#include <zlib.h>

#include "foundation/byte_order.h"

namespace vorn {
namespace {

// A chunk file written into memory.
struct TMemoryChunks {
    std::vector<uint8_t> bytes;
    // The callback captures this, so a copied or moved TMemoryChunks would still write into the
    // original's bytes.
    CPackerEncode encode{[this](const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
        return true;
    }};
    // Attach after the last Add: a later insert can reallocate bytes and leave the decoder with an
    // old pointer.
    void Attach(CPackerDecode& d) const { d.Attach(bytes.data(), bytes.size()); }
};

// The stored payload of the named entry, walking the headers by hand.
std::vector<uint8_t> PayloadOf(const std::vector<uint8_t>& file, const std::string& name)
{
    // Entry size and stored length are used unchecked here, so this walk is only for files the
    // encoder has just written whole.
    for (size_t at = 0; at + TPackerHeader::kBytes <= file.size(); at += LoadLe32(&file[at + 4])) {
        if (reinterpret_cast<const char*>(&file[at + 68]) != name) continue;
        const uint8_t* payload = &file[at + TPackerHeader::kBytes];
        return std::vector<uint8_t>(payload, payload + LoadLe32(&file[at + 12]));
    }
    return {};
}

// Find and FindInPlace agree on an entry: the same answer, header and raw
// bytes; a stored entry is read where it lies in the file's bytes.
void ExpectInPlaceAgrees(const CPackerDecode& d, const std::vector<uint8_t>& file, const std::string& name)
{
    TPackerHeader copied, inPlace;
    TByteBlock data, inflated;
    const uint8_t* at = nullptr;
    size_t size = 0;
    const bool found = d.Find(name, copied, data);
    // A failed ASSERT leaves only this helper, not the calling test, which goes on to its next
    // name.
    ASSERT_EQ(d.FindInPlace(name, inPlace, at, size, inflated), found) << name;
    if (!found) return;
    EXPECT_EQ(inPlace.storedLength, copied.storedLength);
    EXPECT_EQ(inPlace.rawLength, copied.rawLength);
    ASSERT_EQ(size, data.size) << name;
    // An empty entry may have null pointers, which memcmp must not be given even for zero bytes.
    if (size == 0) return;
    EXPECT_EQ(std::memcmp(at, data.data(), size), 0) << name;
    if (inPlace.method == TPackerHeader::kStored) {
        EXPECT_TRUE(at >= file.data() && at + size <= file.data() + file.size()) << name;
    }
}

TEST(ChunkFile, HeaderLayoutOfAStoredEntry)
{
    TMemoryChunks f;
    const char payload[] = "abc";
    ASSERT_TRUE(f.encode.Add(payload, 3, "thumb", TPackerHeader::kStored));
    // The 132-byte header plus 3 payload bytes; the entry size at offset 4 counts both.
    ASSERT_EQ(f.bytes.size(), 135u);
    EXPECT_EQ(std::memcmp(f.bytes.data(), "PAC ", 4), 0);
    EXPECT_EQ(LoadLe32(&f.bytes[4]), 135u);
    EXPECT_EQ(LoadLe32(&f.bytes[8]), 0u);
    EXPECT_EQ(LoadLe32(&f.bytes[12]), 3u);
    EXPECT_EQ(LoadLe32(&f.bytes[16]), 3u);
    for (int i = 20; i < 68; ++i) EXPECT_EQ(f.bytes[i], 0) << i;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f.bytes[68])), "thumb");
    // The name field is 64 bytes, 68 to 131; after the 5 letters of "thumb" the rest must be zero.
    for (int i = 68 + 5; i < 132; ++i) EXPECT_EQ(f.bytes[i], 0) << i;
    EXPECT_EQ(std::memcmp(&f.bytes[132], "abc", 3), 0);
    EXPECT_EQ(f.encode.BytesWritten(), 135u);
}

TEST(ChunkFile, NamesAreExactAndTheFirstEntryWins)
{
    TMemoryChunks f;
    // 63 characters is the longest name, since the 64-byte field keeps a closing zero; the
    // 64-character name below is refused.
    const std::string name63(63, 'n');
    ASSERT_TRUE(f.encode.Add("1", 1, "thumb", TPackerHeader::kStored));
    ASSERT_TRUE(f.encode.Add("2", 1, "thumb", TPackerHeader::kStored));
    ASSERT_TRUE(f.encode.Add("3", 1, "thumbnail", TPackerHeader::kStored));
    ASSERT_TRUE(f.encode.Add("4", 1, name63, TPackerHeader::kZlib));
    ASSERT_TRUE(f.encode.Add(nullptr, 0, "empty", TPackerHeader::kZlib));
    const size_t before = f.bytes.size();
    EXPECT_FALSE(f.encode.Add("5", 1, std::string(64, 'n'), TPackerHeader::kStored));
    EXPECT_FALSE(f.encode.Add("6", 1, "other", 2));
    // A refused Add must write nothing, or a partial header would break the walk to later entries.
    EXPECT_EQ(f.bytes.size(), before);

    CPackerDecode d;
    f.Attach(d);
    TPackerHeader h;
    TByteBlock data;
    ASSERT_TRUE(d.Find("thumb", h, data));
    EXPECT_EQ(data.data()[0], '1');
    ASSERT_TRUE(d.Find("thumbnail", h, data));
    EXPECT_EQ(data.data()[0], '3');
    ASSERT_TRUE(d.Find(name63, h, data));
    EXPECT_EQ(data.data()[0], '4');
    EXPECT_EQ(h.method, TPackerHeader::kZlib);
    ASSERT_TRUE(d.Find("empty", h, data));
    EXPECT_EQ(data.size, 0u);
    EXPECT_EQ(h.rawLength, 0u);
    EXPECT_FALSE(d.Find("Thumb", h, data));
    EXPECT_FALSE(d.Find("thu", h, data));
    for (const std::string& name :
         {std::string("thumb"), std::string("thumbnail"), name63, std::string("empty"), std::string("thu")})
        ExpectInPlaceAgrees(d, f.bytes, name);
}

// Entries of any size pack, whether they shrink or grow; plain zlib reads
// every payload. Small entries that do not compress (a noisy thumbnail or
// object image of a few thousand bytes) used to be refused, failing the
// whole save.
TEST(ChunkFile, ZlibEntriesShrinkOrGrowAndReadBack)
{
    TMemoryChunks f;
    std::mt19937 rng(7);
    std::vector<std::vector<uint8_t>> entries;
    // Each size adds a random entry at an even index and a flat one at the next odd index; the
    // parity tests below rely on that order.
    for (size_t size : {size_t{0}, size_t{37}, size_t{3000}, size_t{100000}, size_t{3} << 20}) {
        entries.emplace_back(size);
        for (auto& b : entries.back()) b = static_cast<uint8_t>(rng());
        entries.emplace_back(size, 0xFF);
    }
    for (size_t i = 0; i < entries.size(); ++i)
        ASSERT_TRUE(f.encode.Add(entries[i].data(), entries[i].size(), "e" + std::to_string(i), TPackerHeader::kZlib))
            << entries[i].size();
    CPackerDecode d;
    f.Attach(d);
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::vector<uint8_t>& raw = entries[i];
        SCOPED_TRACE(std::to_string(raw.size()) + (i % 2 ? " flat" : " random"));
        TPackerHeader h;
        TByteBlock data;
        ASSERT_TRUE(d.Find("e" + std::to_string(i), h, data));
        EXPECT_TRUE(std::vector<uint8_t>(data.data(), data.data() + data.size) == raw);
        ExpectInPlaceAgrees(d, f.bytes, "e" + std::to_string(i));
        // Random data must grow and flat data shrink. Tiny sizes are left out: an empty entry
        // grows either way, as a zlib stream has its own header and checksum.
        if (raw.size() >= 3000) EXPECT_EQ(h.storedLength > raw.size(), i % 2 == 0);
        const std::vector<uint8_t> packed = PayloadOf(f.bytes, "e" + std::to_string(i));
        // The spare byte makes a stream that inflates to one byte too many show up as a longer
        // result, and keeps the buffer non-null for an empty entry.
        std::vector<uint8_t> back(raw.size() + 1);
        uLongf backLength = static_cast<uLongf>(back.size());
        ASSERT_EQ(uncompress(back.data(), &backLength, packed.data(), static_cast<uLong>(packed.size())), Z_OK);
        back.resize(backLength);
        EXPECT_TRUE(back == raw);
    }
}

TEST(ChunkFile, DamagedFilesFailWithoutReadingOutside)
{
    TMemoryChunks f;
    std::vector<uint8_t> raw(5000, 7);
    ASSERT_TRUE(f.encode.Add("ab", 2, "a", TPackerHeader::kStored));
    ASSERT_TRUE(f.encode.Add(raw.data(), raw.size(), "z", TPackerHeader::kZlib));
    ASSERT_TRUE(f.encode.Add("cd", 2, "b", TPackerHeader::kStored));
    // Entry "a" takes 132 + 2 bytes, so the header of "z" starts at 134.
    const size_t second = 134;
    TPackerHeader h;
    TByteBlock data;
    // Each case overwrites one 32-bit field in a fresh copy and names the entry that must then not
    // be found. Damage to the entry size of "a" is tested through "b", because the walk can no
    // longer get there. The true raw length of "z" is 5000, so 4999 and 5001 miss by one on either
    // side.
    struct TCase {
        const char* what;
        size_t at;
        uint32_t value;
        const char* name;
    };
    const TCase cases[] = {
        {"entry size below a header", 4, 100, "b"},
        {"entry size past the end", 4, 0x7FFFFFFF, "b"},
        {"stored length past the entry", 12, 3, "a"},
        {"stored entry with raw unequal stored", 16, 1, "a"},
        {"zlib raw length beyond its payload", second + 16, 0xFFFFFF00, "z"},
        {"zlib raw length short of the stream", second + 16, 4999, "z"},
        {"zlib raw length past the stream", second + 16, 5001, "z"},
        {"broken magic", second, 0, "b"},
    };
    for (const TCase& c : cases) {
        std::vector<uint8_t> copy = f.bytes;
        StoreLe32(&copy[c.at], c.value);
        CPackerDecode d;
        d.Attach(copy.data(), copy.size());
        EXPECT_FALSE(d.Find(c.name, h, data)) << c.what;
        ExpectInPlaceAgrees(d, copy, c.name);
    }
    // A truncated file finds what lies whole before the cut.
    for (size_t cut = 0; cut < f.bytes.size(); cut += 7) {
        CPackerDecode d;
        d.Attach(f.bytes.data(), cut);
        EXPECT_EQ(d.Find("a", h, data), cut >= 134) << cut;
        // "b" is the last entry and ends at the last byte, so every cut in this loop removes part
        // of it.
        EXPECT_FALSE(d.Find("b", h, data)) << cut;
        for (const char* name : {"a", "z", "b"}) ExpectInPlaceAgrees(d, f.bytes, name);
    }
    CPackerDecode empty;
    EXPECT_FALSE(empty.Open("/nonexistent/file.kelbin"));

    // The walk over a file gives the same answers for every length of it.
    char path[] = "/tmp/vorn_chunks_XXXXXX";
    // mkstemp writes the chosen name into path, which is why path is an array and not a pointer to
    // a literal.
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, f.bytes.data(), f.bytes.size()), static_cast<ssize_t>(f.bytes.size()));
    close(fd);
    CFileSeek file;
    ASSERT_TRUE(file.OpenRead(path));
    for (size_t cut = 0; cut <= f.bytes.size(); cut += 5) {
        CPackerDecode d;
        d.Attach(f.bytes.data(), cut);
        for (const char* name : {"a", "z", "b"}) {
            TByteBlock inMemory;
            // The file on disk stays whole and only the length passed in shrinks, so finding an
            // entry past cut would show a read beyond the limit.
            EXPECT_EQ(FindChunkInFile(file, 0, static_cast<int64_t>(cut), name, h, data), d.Find(name, h, inMemory))
                << cut << name;
            // data is reused between calls while inMemory is new each time, so a failed search has
            // to clear what an earlier one left in data.
            EXPECT_EQ(data.size, inMemory.size);
        }
    }
    // A reader's bound on the raw length takes an entry of exactly that
    // length and refuses a longer one in both walks.
    CPackerDecode whole;
    f.Attach(whole);
    // The bounds are 5000, which "z" just meets, and 4999, which it exceeds by one; the refusal
    // must also empty data, still holding 5000 bytes from the first pass.
    for (const uint64_t bound : {raw.size(), raw.size() - 1}) {
        const bool taken = bound == raw.size();
        TByteBlock inMemory;
        EXPECT_EQ(FindChunkInFile(file, 0, static_cast<int64_t>(f.bytes.size()), "z", h, data, bound), taken);
        EXPECT_EQ(whole.Find("z", h, inMemory, bound), taken);
        EXPECT_EQ(data.size, taken ? raw.size() : 0u);
    }
    // The file is still open here; on POSIX systems unlink removes the name at once and the
    // contents go when the last descriptor closes.
    unlink(path);
}

}  // namespace
}  // namespace vorn
