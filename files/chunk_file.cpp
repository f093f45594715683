/*
 * Writes and reads a run of named entries, each a fixed header with its payload behind it. Add
 * fills a header, stores it and passes both parts to the sink. The readers walk from the first
 * entry, each header giving the step to the next: Locate does this in memory for Find and
 * FindInPlace, and FindChunkInFile does it with seeks. Both routes share the same header check and
 * the same unpacking.
 */
#include "files/chunk_file.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <limits>

#include "foundation/zlib_buffer.h"
#include "foundation/byte_order.h"

namespace vorn {

namespace {

const uint8_t kMagic[4] = {'P', 'A', 'C', ' '};
constexpr size_t kNameOffset = 68;
constexpr uint32_t kMaxEntrySize = std::numeric_limits<uint32_t>::max();
// The largest entry a reader allocates: far above any entry the program
// writes unpacked in one piece (thumbnails, object images).
constexpr uint64_t kMaxRawBytes = uint64_t{1} << 31;

}  // namespace

void TPackerHeader::Store(uint8_t* out) const
{
    // Clearing first zeroes the reserved bytes and the tail of the name field.
    std::memset(out, 0, kBytes);
    std::memcpy(out, kMagic, 4);
    StoreLe32(out + 4, entrySize);
    StoreLe32(out + 8, method);
    StoreLe32(out + 12, storedLength);
    StoreLe32(out + 16, rawLength);
    // Copying at most 63 bytes keeps the field's last byte zero.
    std::memcpy(out + kNameOffset, name.data(), std::min(name.size(), kNameBytes - 1));
}

bool TPackerHeader::Load(const uint8_t* in)
{
    if (std::memcmp(in, kMagic, 4) != 0) return false;
    entrySize = LoadLe32(in + 4);
    method = LoadLe32(in + 8);
    storedLength = LoadLe32(in + 12);
    rawLength = LoadLe32(in + 16);
    const char* field = reinterpret_cast<const char*>(in + kNameOffset);
    // The length is bounded because a name read from a file may fill all 64 bytes with no
    // terminator.
    name.assign(field, strnlen(field, kNameBytes));
    return true;
}

namespace {

// Whether an entry's header is sound for `left` bytes from its start.
bool IsSoundEntry(const TPackerHeader& entry, uint64_t left)
{
    // The order matters: only once the entry is known to hold a header can 132 be subtracted
    // without wrapping. The same minimum makes every walk move forward, so it ends.
    return entry.entrySize >= TPackerHeader::kBytes && entry.entrySize <= left &&
           entry.storedLength <= entry.entrySize - TPackerHeader::kBytes;
}

bool IsKnownMethod(uint32_t method) { return method == TPackerHeader::kStored || method == TPackerHeader::kZlib; }

// The raw bytes of a found entry from its stored payload.
bool UnpackEntry(const TPackerHeader& entry, const uint8_t* payload, TByteBlock& data)
{
    // Callers empty `data` beforehand, so returning here leaves an empty block.
    if (entry.rawLength == 0) return true;
    if (entry.method == TPackerHeader::kStored) {
        if (entry.rawLength != entry.storedLength || !data.Allocate(entry.rawLength)) return false;
        std::memcpy(data.data(), payload, entry.rawLength);
        return true;
    }
    // Tested before allocating, so a tiny payload stating a huge raw length costs no memory.
    if (entry.rawLength > kMaxRawBytes || entry.rawLength > MaxInflatedBytes(entry.storedLength)) return false;
    if (!data.Allocate(entry.rawLength)) return false;
    size_t got = 0;
    if (InflateBuffer(payload, entry.storedLength, data.data(), got, data.size) && got == data.size) return true;
    // Drops a partial result, so a failure leaves the block empty.
    data.Allocate(0);
    return false;
}

}  // namespace

bool CPackerEncode::Put(const void* data, size_t size)
{
    // An empty payload succeeds without calling the sink.
    if (size == 0) return true;
    if (!sink(data, size)) return false;
    written += size;
    return true;
}

// Every check and the compression come before the first Put, so a refused entry leaves the output
// as it was.
bool CPackerEncode::Add(const void* data, size_t rawLength, const std::string& name, uint32_t method)
{
    if (name.size() >= TPackerHeader::kNameBytes) return false;
    if (method != TPackerHeader::kStored && method != TPackerHeader::kZlib) return false;
    // Leaves room for the header in the 32-bit size: the longest payload is 4294967295 - 132 =
    // 4294967163 bytes.
    if (rawLength > kMaxEntrySize - TPackerHeader::kBytes) return false;

    TPackerHeader header;
    header.name = name;
    header.method = method;
    header.rawLength = static_cast<uint32_t>(rawLength);
    const void* payload = data;
    TByteBlock packed;
    size_t storedLength = rawLength;
    if (method == TPackerHeader::kZlib) {
        if (!packed.Allocate(DeflateBufferBound(rawLength))) return false;
        if (!DeflateBuffer(data, rawLength, packed.data(), packed.size, storedLength)) return false;
        // Checked again because compression can make incompressible data longer than it was.
        if (storedLength > kMaxEntrySize - TPackerHeader::kBytes) return false;
        payload = packed.data();
    }
    header.storedLength = static_cast<uint32_t>(storedLength);
    header.entrySize = static_cast<uint32_t>(storedLength + TPackerHeader::kBytes);
    uint8_t head[TPackerHeader::kBytes];
    header.Store(head);
    // A sink that refuses the header is not offered the payload.
    return Put(head, sizeof head) && Put(payload, storedLength);
}

bool CPackerDecode::Open(const std::string& path)
{
    if (!file.Load(path)) return false;
    Attach(file.data, static_cast<size_t>(file.size), file.Share());
    return true;
}

void CPackerDecode::Attach(const uint8_t* data, size_t length, std::shared_ptr<const uint8_t> shared)
{
    bytes = data;
    size = length;
    block = std::move(shared);
}

bool CPackerDecode::Locate(const std::string& name, TPackerHeader& header, size_t& offset) const
{
    offset = 0;
    // `offset` never passes `size`, since each step was checked against the bytes left, so the
    // subtraction cannot wrap. An entry with 10 payload bytes has size 142, which puts the next
    // header at 142.
    while (size - offset >= TPackerHeader::kBytes) {
        TPackerHeader entry;
        if (!entry.Load(bytes + offset) || !IsSoundEntry(entry, size - offset)) return false;
        // An entry of the right name but an unknown method is passed over, so a later one of that
        // name can still be found.
        if (entry.name == name && IsKnownMethod(entry.method)) {
            header = entry;
            return true;
        }
        offset += entry.entrySize;
    }
    return false;
}

bool CPackerDecode::Find(const std::string& name, TPackerHeader& header, TByteBlock& data, uint64_t maxRawLength) const
{
    data.Allocate(0);
    size_t offset = 0;
    // The bound is tested before unpacking; `header` is already filled when an entry is refused
    // here.
    return Locate(name, header, offset) && header.rawLength <= maxRawLength &&
           UnpackEntry(header, bytes + offset + TPackerHeader::kBytes, data);
}

bool CPackerDecode::FindInPlace(const std::string& name, TPackerHeader& header, const uint8_t*& data, size_t& length,
                                TByteBlock& inflated) const
{
    data = nullptr;
    length = 0;
    inflated.Allocate(0);
    size_t offset = 0;
    if (!Locate(name, header, offset)) return false;
    const uint8_t* payload = bytes + offset + TPackerHeader::kBytes;
    // Success with `data` null and `length` 0, so callers must go by the length.
    if (header.rawLength == 0) return true;
    if (header.method == TPackerHeader::kStored) {
        // UnpackEntry makes this same check, but stored entries do not pass through it here.
        if (header.rawLength != header.storedLength) return false;
        data = payload;
        length = header.rawLength;
        return true;
    }
    if (!UnpackEntry(header, payload, inflated)) return false;
    data = inflated.data();
    length = inflated.size;
    return true;
}

bool FindChunkInFile(CFileSeek& file, int64_t start, int64_t length, const std::string& name, TPackerHeader& header,
                     TByteBlock& data, uint64_t maxRawLength)
{
    data.Allocate(0);
    int64_t offset = 0;
    uint8_t head[TPackerHeader::kBytes];
    while (length - offset >= static_cast<int64_t>(TPackerHeader::kBytes)) {
        TPackerHeader entry;
        // The seek is needed on every round, as the last read stopped just after a header and not
        // at the next entry.
        if (!file.Seek(start + offset) || !file.Read(head, sizeof head) || !entry.Load(head) ||
            !IsSoundEntry(entry, static_cast<uint64_t>(length - offset)))
            return false;
        if (entry.name == name && IsKnownMethod(entry.method)) {
            header = entry;
            if (entry.rawLength > maxRawLength) return false;
            TByteBlock payload;
            // The read below takes a signed 32-bit count, so a longer payload is refused before
            // the cast.
            if (entry.storedLength > INT32_MAX || !payload.Allocate(entry.storedLength)) return false;
            // The file position already stands at the payload, just behind the header, so no seek
            // is needed.
            if (entry.storedLength > 0 && !file.Read(payload.data(), static_cast<int32_t>(entry.storedLength)))
                return false;
            return UnpackEntry(entry, payload.data(), data);
        }
        offset += entry.entrySize;
    }
    return false;
}

}  // namespace vorn
