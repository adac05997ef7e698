#include "PlainBlend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::gfx {
namespace {

std::uint32_t Channel(std::uint32_t argb, int shift) {
    return (argb >> shift) & 0xFFu;
}

// The per-pixel alpha blitter: fully opaque texels are copied whole, fully transparent ones leave
// the target, the rest weigh each channel by the texel's alpha (the alpha channel by 255 and the
// target's alpha), each product shifted down by 8 on its own.
std::uint32_t OverUnmodulated(std::uint32_t texel, std::uint32_t pixel) {
    const std::uint32_t a = texel >> 24;
    if (a == 0u)
        return pixel;
    if (a == 0xFFu)
        return texel;
    const std::uint32_t keep = 0xFFu - a;
    std::uint32_t out = (((0xFFu * a) >> 8) + ((Channel(pixel, 24) * keep) >> 8)) << 24;
    for (int shift = 0; shift < 24; shift += 8)
        out |= (((Channel(texel, shift) * a) >> 8) + ((Channel(pixel, shift) * keep) >> 8)) << shift;
    return out;
}

// The general blitter: the texel modulated, its colour premultiplied by its alpha, then laid over
// or added (the target's alpha kept when adding).
std::uint32_t Modulated(std::uint32_t texel, std::uint32_t pixel, const PlainBlend& blend) {
    const std::uint32_t a = Channel(texel, 24) * Channel(blend.modulation, 24) / 255u;
    if (blend.additive) {
        std::uint32_t out = pixel & 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            const std::uint32_t c = Channel(texel, shift) * Channel(blend.modulation, shift) / 255u * a / 255u;
            const std::uint32_t sum = c + Channel(pixel, shift);
            out |= (sum > 0xFFu ? 0xFFu : sum) << shift;
        }
        return out;
    }
    const std::uint32_t keep = 0xFFu - a;
    std::uint32_t out = (a + keep * Channel(pixel, 24) / 255u) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t c = Channel(texel, shift) * Channel(blend.modulation, shift) / 255u * a / 255u;
        out |= (c + keep * Channel(pixel, shift) / 255u) << shift;
    }
    return out;
}

#if defined(__SSE2__)

// x / 255 truncated, for every x a product of two bytes can give.
inline __m128i DivideBy255Truncated(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// Each pixel's alpha word (the top word of its four) in all four of its words.
inline __m128i AlphaWords(__m128i words) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(words, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// Two pixels as 16-bit words, laid over as OverUnmodulated lays them (alpha 0 and 255 aside).
inline __m128i OverWords(__m128i texel, __m128i pixel) {
    const __m128i a = AlphaWords(texel);
    const __m128i alphaWordsFull = _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
    const __m128i texelTerm = _mm_srli_epi16(_mm_mullo_epi16(texel, _mm_or_si128(a, alphaWordsFull)), 8);
    const __m128i pixelTerm = _mm_srli_epi16(_mm_mullo_epi16(pixel, _mm_xor_si128(a, _mm_set1_epi16(0xFF))), 8);
    return _mm_add_epi16(texelTerm, pixelTerm);
}

void OverUnmodulatedWide(std::uint32_t* target, const std::uint32_t* source, int count) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i texels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        const __m128i alpha = _mm_and_si128(texels, alphaBits);
        const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
        const __m128i opaque = _mm_cmpeq_epi32(alpha, alphaBits);
        if (_mm_movemask_epi8(clear) == 0xFFFF)
            continue;
        __m128i* out = reinterpret_cast<__m128i*>(target + i);
        if (_mm_movemask_epi8(opaque) == 0xFFFF) {
            _mm_storeu_si128(out, texels);
            continue;
        }
        const __m128i pixels = _mm_loadu_si128(out);
        const __m128i low = OverWords(_mm_unpacklo_epi8(texels, zero), _mm_unpacklo_epi8(pixels, zero));
        const __m128i high = OverWords(_mm_unpackhi_epi8(texels, zero), _mm_unpackhi_epi8(pixels, zero));
        const __m128i blended = _mm_packus_epi16(low, high);
        const __m128i kept = _mm_or_si128(_mm_and_si128(opaque, texels), _mm_and_si128(clear, pixels));
        _mm_storeu_si128(out, _mm_or_si128(kept, _mm_andnot_si128(_mm_or_si128(clear, opaque), blended)));
    }
    for (; i < count; ++i)
        target[i] = OverUnmodulated(source[i], target[i]);
}

// Two pixels as 16-bit words, modulated, premultiplied and blended as Modulated does.
inline __m128i ModulatedWords(__m128i texel, __m128i pixel, __m128i factors, bool additive) {
    const __m128i alphaWordsFull = _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
    const __m128i modulated = DivideBy255Truncated(_mm_mullo_epi16(texel, factors));
    const __m128i a = AlphaWords(modulated);
    const __m128i premultiplied = DivideBy255Truncated(_mm_mullo_epi16(modulated, _mm_or_si128(a, alphaWordsFull)));
    if (additive)
        return _mm_add_epi16(_mm_andnot_si128(alphaWordsFull, premultiplied), pixel);
    const __m128i keep = _mm_xor_si128(a, _mm_set1_epi16(0xFF));
    return _mm_add_epi16(premultiplied, DivideBy255Truncated(_mm_mullo_epi16(pixel, keep)));
}

void ModulatedWide(std::uint32_t* target, const std::uint32_t* source, int count, const PlainBlend& blend) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i factors = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(blend.modulation)), zero);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i texels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(texels, 24), zero)) == 0xFFFF)
            continue;
        __m128i* out = reinterpret_cast<__m128i*>(target + i);
        const __m128i pixels = _mm_loadu_si128(out);
        const __m128i low =
            ModulatedWords(_mm_unpacklo_epi8(texels, zero), _mm_unpacklo_epi8(pixels, zero), factors, blend.additive);
        const __m128i high =
            ModulatedWords(_mm_unpackhi_epi8(texels, zero), _mm_unpackhi_epi8(pixels, zero), factors, blend.additive);
        // Sums over 255 (adding) saturate, as the general blitter clamps them.
        _mm_storeu_si128(out, _mm_packus_epi16(low, high));
    }
    for (; i < count; ++i)
        target[i] = Modulated(source[i], target[i], blend);
}

#endif

} // namespace

void BlendPlainRow(std::uint32_t* target, const std::uint32_t* source, int count, const PlainBlend& blend, bool wide) {
    const bool over = !blend.additive && blend.modulation == 0xFFFFFFFFu;
#if defined(__SSE2__)
    if (wide) {
        if (over)
            OverUnmodulatedWide(target, source, count);
        else
            ModulatedWide(target, source, count, blend);
        return;
    }
#else
    (void)wide;
#endif
    for (int i = 0; i < count; ++i)
        target[i] = over ? OverUnmodulated(source[i], target[i]) : Modulated(source[i], target[i], blend);
}

} // namespace platform::gfx
