/*
 * Fills, blends and converts rows of 8-bit pixels according to a mode and opacity held in a small
 * record. The entry points reject null arguments and empty spans first, then pick a loop by mode;
 * a mode without a case leaves the row untouched. The per-pixel arithmetic comes from shared blend
 * helpers, and plain mixing also has a vector path whose leftover pixels go through the same
 * scalar blend. No state is kept between calls. Apart from the antialiased fill, which passes the
 * row width on when its span is made, nothing here clips, so callers must keep spans inside their
 * rows.
 */
#include "foundation/row_ops8.h"

#include <cstring>

#include "foundation/antialiased_span.h"
#include "foundation/pixel_blend.h"
#include "foundation/pixel_rules.h"
#include "foundation/simd_lanes.h"

namespace vorn {

namespace {

// Mode 4 over whole groups of 16 values: (o·s + (255 − o)·d)/255 exactly, as
// BlendMix8 gives it; returns the values done.
int MixGroups8(const uint8_t* s, uint8_t* d, int count, int o)
{
#if VORN_HAVE_SSE2
    // Returning 0 hands the whole row to the caller's scalar loop.
    if (o == 0 || o == 255) return 0;
    const int n = count & ~15;
    const __m128i z = _mm_setzero_si128(), ov = Splat16(o), rv = Splat16(255 - o);
    for (int i = 0; i < n; i += 16) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        // Both products share one 16-bit lane without overflow, because the weights add up to 255
        // and the sum is at most 255 · 255 = 65025.
        auto half = [&](__m128i sh, __m128i dh) {
            return Div255(_mm_add_epi16(_mm_mullo_epi16(sh, ov), _mm_mullo_epi16(dh, rv)));
        };
        __m128i r = _mm_packus_epi16(half(_mm_unpacklo_epi8(sv, z), _mm_unpacklo_epi8(dv, z)),
                                     half(_mm_unpackhi_epi8(sv, z), _mm_unpackhi_epi8(dv, z)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), r);
    }
    return n;
#else
    (void)s, (void)d, (void)count, (void)o;
    return 0;
#endif
}

// Runs op on one pixel pair at a time in ascending order, destination first and by reference so
// that op can leave it unchanged.
template <class Op>
void Each(const uint8_t* s, uint8_t* d, int count, Op op)
{
    for (int i = 0; i < count; ++i) op(d[i], s[i]);
}

}  // namespace

void FillRow8(const TSpanOp* fill, uint8_t* row, int x, int count)
{
    if (!fill || !row || count <= 0) return;
    uint8_t* p = row + x;
    const int v = fill->value, o = fill->opacity;
    switch (fill->mode) {
    // Stores the value whatever the opacity is; the mixing modes below do so only at 255.
    case kFillSet:
        std::memset(p, v, static_cast<size_t>(count));
        break;
    case kFillMix:
    case kFillMix2:
    case kFillPaint:
        if (o == 255)
            std::memset(p, v, static_cast<size_t>(count));
        else
            for (int i = 0; i < count; ++i) BlendMix8(p[i], U8(v), U8(o));
        break;
    // Only pixels darker than the value move towards it: with value 200 and opacity 128, a pixel
    // of 100 becomes 150 while one of 220 stays.
    case kFillRaise:
        for (int i = 0; i < count; ++i)
            if (p[i] < v) BlendMix8(p[i], U8(v), U8(o));
        break;
    default:
        break;
    }
}

void FillRow8Antialiased(const TSpanOp* fill, uint8_t* row, int width, double xa, double xb)
{
    TAntialiasedSpan span;
    if (!fill || !row || !MakeAntialiasedSpan(xa, xb, width, span)) return;
    const int v = fill->value, o = fill->opacity;
    // Without a pixel between the ends, each is blended once here. Going on with first equal to
    // last would blend that pixel twice and make the inner count −1, a huge size for memset.
    if (span.single || span.last - span.first < 2) {
        for (int i = span.first; i <= span.last; ++i) BlendMix8(row[i], U8(v), U8(span.Weight(i, o)));
        return;
    }
    // The end pixels take their coverage; the pixels between them all take
    // the opacity, which at 255 stores the value itself.
    BlendMix8(row[span.first], U8(v), U8(span.Weight(span.first, o)));
    BlendMix8(row[span.last], U8(v), U8(span.Weight(span.last, o)));
    uint8_t* inner = row + span.first + 1;
    const int count = span.last - span.first - 1;
    if (o == 255) {
        std::memset(inner, v, static_cast<size_t>(count));
        return;
    }
    for (int i = 0; i < count; ++i) BlendMix8(inner[i], U8(v), U8(o));
}

void BlendRow8(const TBltDesc8* desc, const uint8_t* src, int srcX, uint8_t* dst, int dstX, int count)
{
    if (!desc || !src || !dst || count <= 0) return;
    const uint8_t* s = src + srcX;
    uint8_t* d = dst + dstX;
    const uint8_t o = desc->opacity;
    switch (desc->mode) {
    case kBlitCopy:
        // memmove keeps the copy correct when source and destination overlap in one row.
        std::memmove(d, s, static_cast<size_t>(count));
        break;
    case kBlitAnd:
        Each(s, d, count, [](uint8_t& dv, uint8_t sv) { dv &= sv; });
        break;
    case kBlitOr:
        Each(s, d, count, [](uint8_t& dv, uint8_t sv) { dv |= sv; });
        break;
    case kBlitMix: {
        // For 37 pixels the groups cover 32 and the loop finishes 5; if the groups return 0, the
        // loop does them all.
        const int done = MixGroups8(s, d, count, o);
        Each(s + done, d + done, count - done, [o](uint8_t& dv, uint8_t sv) { BlendMix8(dv, sv, o); });
        break;
    }
    case kBlitMixKey:
        Each(s, d, count, [o, key = desc->keyValue](uint8_t& dv, uint8_t sv) {
            if (sv != key) BlendMix8(dv, sv, o);
        });
        break;
    case kBlitAdd:
        Each(s, d, count, [o](uint8_t& dv, uint8_t sv) { BlendAdd8(dv, sv, o); });
        break;
    case kBlitSubtract:
        Each(s, d, count, [o](uint8_t& dv, uint8_t sv) { BlendSub8(dv, sv, o); });
        break;
    case kBlitAddWrap:
        // The sum wraps instead of saturating: 250 plus a scaled source of 10 gives 260, stored as
        // 4.
        Each(s, d, count, [o](uint8_t& dv, uint8_t sv) { dv = U8((dv + o * sv / 255) & 0xFF); });
        break;
    case kBlitIntersect:
        // Subtracts the inverted source, so a source of 255 takes nothing away and a source of 0
        // takes the most.
        Each(s, d, count, [o](uint8_t& dv, uint8_t sv) { BlendSub8(dv, U8(255 - sv), o); });
        break;
    case kBlitPaintValue:
        // The source acts as coverage for one fixed value: opacity 128 and source 100 give a
        // weight of 50.
        Each(s, d, count, [o, v = desc->paintValue](uint8_t& dv, uint8_t sv) {
            if (sv != 0) BlendMix8(dv, v, U8(o * sv / 255));
        });
        break;
    default:
        break;
    }
}

void BlendRow8Scaled(const TBltDesc8* desc, const uint8_t* src, uint8_t* dst, int dstX, int count, int32_t pos,
                     int32_t step)
{
    if (!desc || !src || !dst || count <= 0) return;
    const int mode = desc->mode;
    if (mode != kBlitCopy && mode != kBlitMix && mode != kBlitAdd) return;
    uint8_t* d = dst + dstX;
    const uint8_t o = desc->opacity;
    // The 64-bit position keeps the additions from overflowing, even for the step taken after the
    // last pixel. Starting at 0x8000 with step 0x18000, the pixels read are 0, 2 and 3.
    int64_t p = pos;
    for (int i = 0; i < count; ++i, p += step) {
        uint8_t sv = src[p >> 16];
        if (mode == kBlitCopy)
            d[i] = sv;
        else if (mode == kBlitMix)
            BlendMix8(d[i], sv, o);
        else
            BlendAdd8(d[i], sv, o);
    }
}

void BlendRow8Masked(const TBltDesc8* desc, const uint8_t* src, int srcX, uint8_t* dst, int dstX, int count,
                     const uint8_t* mask)
{
    if (!desc || !src || !dst || !mask || count <= 0) return;
    const int o = desc->opacity;
    const uint8_t* s = src + srcX;
    // The mask is indexed by source position, so it must cover the same pixels as the source row.
    const uint8_t* m = mask + srcX;
    uint8_t* d = dst + dstX;
    switch (desc->mode) {
    // Copy also goes through the mask and opacity here, unlike the unmasked copy, which ignores
    // opacity.
    case kBlitCopy:
    case kBlitMix:
    case kBlitOver:
        for (int i = 0; i < count; ++i) BlendMix8(d[i], s[i], U8(m[i] * o / 255));
        break;
    case kBlitPaintValue:
        if (o == 0) break;
        for (int i = 0; i < count; ++i) {
            if (s[i] == 0 || m[i] == 0) continue;
            // Source, opacity and mask multiply into one weight, truncated at each division: 200
            // at opacity 128 gives 100, and mask 100 then gives 39. Skipping a factor of 255 saves
            // a division without changing the result.
            int e = o == 255 ? s[i] : s[i] * o / 255;
            if (m[i] != 255) e = e * m[i] / 255;
            BlendMix8(d[i], desc->paintValue, U8(e));
        }
        break;
    default:
        break;
    }
}

void ConvertRow32To8(const TBltDesc8* desc, const TBpp32* src, int srcX, uint8_t* dst, int dstX, int count)
{
    if (!desc || !src || !dst || count <= 0) return;
    if (desc->mode != kBlitCopy && desc->mode != kBlitToInk) return;
    for (int i = 0; i < count; ++i) {
        TBpp32 p = src[srcX + i];
        // Dark, opaque pixels give high values: alpha 128 with luminance 55 gives 128 · 200 / 255
        // = 100, and full transparency gives 0. The descriptor's opacity plays no part.
        dst[dstX + i] = U8(AlphaOf(p) * (255 - RgbLuminance(p)) / 255);
    }
}

}  // namespace vorn
