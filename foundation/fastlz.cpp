#include "foundation/fastlz.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vorn {

namespace {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "match search reads words little-endian");

constexpr int32_t kMaxCopy = 32;           // longest literal run
constexpr int32_t kMaxLen1 = 264;          // longest level-1 match
constexpr int32_t kNearLimit1 = 8192;      // level-1 distances stay below it
constexpr int32_t kNearLimit2 = 8191;      // level-2 near distances stay below it
constexpr int32_t kFarLimit = 65535 + 8191 - 1;
constexpr int kHashSize = 8192;
constexpr int32_t kTailLiterals = 12;      // matching stops this far from the end

inline uint32_t Read16(const uint8_t* p) { return p[0] | (p[1] << 8); }

inline uint32_t Hash(const uint8_t* p)
{
    uint32_t v = Read16(p);
    v ^= Read16(p + 1) ^ (v >> 3);
    return v & (kHashSize - 1);
}

// Number of equal leading bytes of a and b, at most `limit`: 8 bytes a step,
// and past the first 8, where most matches end, 32 where SSE2 has them (a
// tile's runs go on for hundreds of bytes).
inline int32_t CommonLength(const uint8_t* a, const uint8_t* b, int32_t limit)
{
    int32_t n = 0;
    auto differ8 = [&]() {
        uint64_t x, y;
        std::memcpy(&x, a + n, 8);
        std::memcpy(&y, b + n, 8);
        if (x == y) return false;
        n += __builtin_ctzll(x ^ y) >> 3;
        return true;
    };
    if (n + 8 <= limit) {
        if (differ8()) return n;
        n += 8;
    }
#if defined(__SSE2__)
    auto same16 = [&](int32_t at) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + at));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + at));
        return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y)));
    };
    while (n + 32 <= limit) {
        const uint32_t same = same16(n) | same16(n + 16) << 16;
        if (same != 0xFFFFFFFFu) return n + __builtin_ctz(~same);
        n += 32;
    }
#endif
    while (n + 8 <= limit) {
        if (differ8()) return n;
        n += 8;
    }
    while (n < limit && a[n] == b[n]) ++n;
    return n;
}

// Writes the instructions of one block. `copy` counts the bytes of the open
// literal run, whose control byte is reserved just before them.
class CLzWriter {
public:
    explicit CLzWriter(uint8_t* out) : out_(out) {}

    void OpenRun() { out_[op_++] = kMaxCopy - 1; }

    void Literal(uint8_t byte)
    {
        out_[op_++] = byte;
        if (++copy_ == kMaxCopy) {
            copy_ = 0;
            OpenRun();
        }
    }

    // Closes the open run: fixes its count, or drops its unused control byte.
    void CloseRun()
    {
        if (copy_) {
            out_[op_ - copy_ - 1] = static_cast<uint8_t>(copy_ - 1);
        } else {
            --op_;
        }
        copy_ = 0;
    }

    void Byte(uint32_t b) { out_[op_++] = static_cast<uint8_t>(b); }

    // Level 1: len is the match length minus 2, distance minus 1.
    void Match1(int32_t len, int32_t distance)
    {
        while (len > kMaxLen1 - 2) {
            Byte((7 << 5) + (distance >> 8));
            Byte(kMaxLen1 - 2 - 7 - 2);
            Byte(distance & 255);
            len -= kMaxLen1 - 2;
        }
        if (len < 7) {
            Byte((len << 5) + (distance >> 8));
        } else {
            Byte((7 << 5) + (distance >> 8));
            Byte(len - 7);
        }
        Byte(distance & 255);
    }

    // Level 2: lengths go on in bytes of 255; far distances follow a 255.
    void Match2(int32_t len, int32_t distance)
    {
        const bool far = distance >= kNearLimit2;
        const int32_t high = far ? 31 : distance >> 8;
        if (len < 7) {
            Byte((len << 5) + high);
        } else {
            Byte((7 << 5) + high);
            for (len -= 7; len >= 255; len -= 255) Byte(255);
            Byte(len);
        }
        if (far) {
            distance -= kNearLimit2;
            Byte(255);
            Byte(distance >> 8);
        }
        Byte(distance & 255);
    }

    int32_t Length() const { return op_; }

private:
    uint8_t* out_;
    int32_t op_ = 0;
    int32_t copy_ = 0;
};

// Hashes the two positions before `end`, where a match stopped; the second
// may lie too close to the end of the input to hash (a far match found
// there), and no match can start after it anyway.
//
// Only level 1 does: both positions straddle the byte where the repeat
// broke, and a later search sent there breaks off again soon. In the 32-bit
// tiles that level 2 packs, where every pixel repeats the colour bytes of
// its neighbours, such short matches made up much of the work: left out,
// pen strokes pack a fifth smaller and drawn tiles a tenth, in up to a
// third less time; only noisy, photo-like tiles grow, by under a tenth.
// The 8-bit tiles of level 1 find more of their repeats through them.
inline void HashMatchEnd(const uint8_t* in, int32_t length, int32_t end, int32_t* table)
{
    for (int32_t ip = end - 2; ip < end; ++ip) {
        if (ip + 2 < length) table[Hash(in + ip)] = ip;
    }
}

template <int Level>
int32_t Compress(const uint8_t* in, int32_t length, uint8_t* out)
{
    if (length <= 0) return 0;
    if (length < 4) {
        out[0] = static_cast<uint8_t>(length - 1);
        std::memcpy(out + 1, in, static_cast<size_t>(length));
        return length + 1;
    }
    const int32_t bound = length - 2;             // match extension stops here
    const int32_t limit = length - kTailLiterals;  // no match starts from here

    int32_t table[kHashSize] = {};
    CLzWriter w(out);
    w.OpenRun();
    w.Literal(in[0]);
    w.Literal(in[1]);

    int32_t ip = 2;
    while (ip < limit) {
        const int32_t anchor = ip;
        int32_t distance = 0;
        int32_t checked = 3;  // bytes known to match
        const bool run = Level == 2 && in[ip] == in[ip - 1] &&
                         Read16(in + ip - 1) == Read16(in + ip + 1);
        if (run) {
            distance = 1;
        } else {
            const uint32_t h = Hash(in + ip);
            const int32_t ref = table[h];
            table[h] = anchor;
            distance = anchor - ref;
            const int32_t farLimit = Level == 1 ? kNearLimit1 : kFarLimit;
            bool match = distance != 0 && distance < farLimit &&
                         std::memcmp(in + ref, in + anchor, 3) == 0;
            if (match && Level == 2 && distance >= kNearLimit2) {
                match = in[ref + 3] == in[anchor + 3] && in[ref + 4] == in[anchor + 4];
                checked = 5;
            }
            if (!match) {
                w.Literal(in[anchor]);
                ip = anchor + 1;
                continue;
            }
        }

        // Extend the match. The published search compares at least eight more
        // bytes (unless the match is a run) and stops at `bound`; the last
        // byte it compares equal is left out of the match.
        const int32_t from = anchor + checked;
        const int32_t end = distance == 1 ? bound : std::max(from + 8, bound);
        const int32_t same = CommonLength(in + from, in + from - distance, end - 1 - from);
        const int32_t matchLength = from + same - anchor;

        w.CloseRun();
        if (Level == 1) {
            w.Match1(matchLength - 2, distance - 1);
        } else {
            w.Match2(matchLength - 2, distance - 1);
        }
        ip = anchor + matchLength;
        if (Level == 1) HashMatchEnd(in, length, ip, table);
        w.OpenRun();
    }

    for (; ip < length; ++ip) w.Literal(in[ip]);
    w.CloseRun();
    if (Level == 2) out[0] |= 1 << 5;
    return w.Length();
}

// Copies a match of `len` bytes from `distance` bytes back; the source may
// overlap the bytes being written, repeating them. The bytes from
// dst - distance up to what is written so far repeat with that period, so
// each copy can take twice as much as the one before.
inline void CopyMatch(uint8_t* dst, int64_t distance, int64_t len)
{
    if (distance == 1) {
        std::memset(dst, dst[-1], static_cast<size_t>(len));
        return;
    }
    const uint8_t* pattern = dst - distance;
    for (int64_t done = 0; done < len;) {
        const int64_t step = std::min(done + distance, len - done);
        std::memcpy(dst + done, pattern, static_cast<size_t>(step));
        done += step;
    }
}

template <int Level>
int32_t Decompress(const uint8_t* in, int32_t length, uint8_t* out, int32_t capacity)
{
    if (length <= 0 || capacity <= 0) return 0;
    int64_t ip = 0;
    int64_t op = 0;
    uint32_t ctrl = in[ip++] & 31;
    for (;;) {
        if (ctrl >= 32) {
            int64_t len = (ctrl >> 5) - 1;
            int64_t distance = ((ctrl & 31) << 8) + 1;
            if (len == 7 - 1) {
                uint32_t code = 255;
                do {
                    if (ip >= length) return 0;
                    code = in[ip++];
                    len += code;
                } while (Level == 2 && code == 255);
            }
            if (ip >= length) return 0;
            const uint32_t low = in[ip++];
            distance += low;
            if (Level == 2 && low == 255 && (ctrl & 31) == 31) {
                if (ip + 2 > length) return 0;
                distance = ((in[ip] << 8) | in[ip + 1]) + kNearLimit2 + 1;
                ip += 2;
            }
            len += 3;
            if (op + len > capacity || distance > op) return 0;
            CopyMatch(out + op, distance, len);
            op += len;
        } else {
            const int64_t run = ctrl + 1;
            if (op + run > capacity || ip + run > length) return 0;
            std::memcpy(out + op, in + ip, static_cast<size_t>(run));
            op += run;
            ip += run;
        }
        if (ip >= length) break;
        ctrl = in[ip++];
    }
    return static_cast<int32_t>(op);
}

}  // namespace

int32_t FastLzCompress1(const void* input, int32_t length, void* output)
{
    return Compress<1>(static_cast<const uint8_t*>(input), length, static_cast<uint8_t*>(output));
}

int32_t FastLzCompress2(const void* input, int32_t length, void* output)
{
    return Compress<2>(static_cast<const uint8_t*>(input), length, static_cast<uint8_t*>(output));
}

int32_t FastLzCompress(const void* input, int32_t length, void* output)
{
    return length < 65536 ? FastLzCompress1(input, length, output)
                          : FastLzCompress2(input, length, output);
}

int32_t FastLzDecompress1(const void* input, int32_t length, void* output, int32_t capacity)
{
    return Decompress<1>(static_cast<const uint8_t*>(input), length, static_cast<uint8_t*>(output),
                         capacity);
}

int32_t FastLzDecompress2(const void* input, int32_t length, void* output, int32_t capacity)
{
    return Decompress<2>(static_cast<const uint8_t*>(input), length, static_cast<uint8_t*>(output),
                         capacity);
}

int32_t FastLzDecompress(const void* input, int32_t length, void* output, int32_t capacity)
{
    if (length <= 0) return 0;
    const int level = (*static_cast<const uint8_t*>(input) >> 5) + 1;
    if (level == 1) return FastLzDecompress1(input, length, output, capacity);
    if (level == 2) return FastLzDecompress2(input, length, output, capacity);
    return 0;
}

}  // namespace vorn
