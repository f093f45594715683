#pragma once
// Helpers for the packed 16-bit-lane arithmetic of the blends: a 32-bit pixel
// widened to four 16-bit lanes B, G, R, A, multiplied by lane-table entries
// and packed back with unsigned saturation. SSE2 is part of every x86-64
// processor; elsewhere the callers use their scalar forms.
#include <cstdint>

#if defined(__SSE2__)
#define VORN_HAVE_SSE2 1
#include <emmintrin.h>
#else
#define VORN_HAVE_SSE2 0
#endif

#include "foundation/pixel.h"

namespace vorn {

#if VORN_HAVE_SSE2
inline __m128i Widen(TBpp32 p) { return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(p)), _mm_setzero_si128()); }
inline TBpp32 Narrow(__m128i v) { return static_cast<TBpp32>(_mm_cvtsi128_si32(_mm_packus_epi16(v, v))); }
inline __m128i LaneEntry(uint64_t e) { return _mm_cvtsi64_si128(static_cast<long long>(e)); }
inline __m128i Splat16(int v) { return _mm_set1_epi16(static_cast<short>(v)); }
#endif

}  // namespace vorn
