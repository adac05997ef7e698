#include "SpriteResampler.h"

#include "PlainBlend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace platform::gfx {
namespace {

struct PixmanImageDeleter {
    void operator()(pixman_image_t* image) const {
        if (image)
            pixman_image_unref(image);
    }
};
using PixmanImage = std::unique_ptr<pixman_image_t, PixmanImageDeleter>;

struct PixmanRegion {
    PixmanRegion() { pixman_region32_init(&region); }
    PixmanRegion(const pixman_box32_t* boxes, int count) { pixman_region32_init_rects(&region, boxes, count); }
    ~PixmanRegion() { pixman_region32_fini(&region); }
    PixmanRegion(const PixmanRegion&) = delete;
    PixmanRegion& operator=(const PixmanRegion&) = delete;
    pixman_region32_t region;
};

// x / 255 rounded, as pixman rounds its own products.
std::uint32_t DivideBy255(std::uint32_t x) {
    x += 0x80u;
    return (x + (x >> 8)) >> 8;
}

std::uint32_t Premultiplied(std::uint32_t argb) {
    const std::uint32_t a = argb >> 24;
    if (a == 0xFFu)
        return argb;
    if (a == 0u)
        return 0u;
    return a << 24 | DivideBy255(((argb >> 16) & 0xFFu) * a) << 16 | DivideBy255(((argb >> 8) & 0xFFu) * a) << 8 |
           DivideBy255((argb & 0xFFu) * a);
}

// A pixman colour from 8-bit channels.
pixman_color_t Color16(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return pixman_color_t{static_cast<std::uint16_t>(r * 0x101u), static_cast<std::uint16_t>(g * 0x101u),
                          static_cast<std::uint16_t>(b * 0x101u), static_cast<std::uint16_t>(a * 0x101u)};
}

PixmanImage SolidImage(const pixman_color_t& color) {
    return PixmanImage(pixman_image_create_solid_fill(&color));
}

// Where a point of the source rectangle's texel space lands on the target.
struct Placement {
    explicit Placement(const SpriteDraw& sprite)
        : sprite(sprite), cos(std::cos(static_cast<double>(sprite.rotation))),
          sin(std::sin(static_cast<double>(sprite.rotation))) {}

    void Corner(double u, double v, double& x, double& y) const {
        const double dx = u * sprite.scaleX - sprite.centreX;
        const double dy = v * sprite.scaleY - sprite.centreY;
        x = dx * cos - dy * sin + sprite.centreX + sprite.translateX;
        y = dx * sin + dy * cos + sprite.centreY + sprite.translateY;
    }

    const SpriteDraw& sprite;
    double cos;
    double sin;
};

bool FiniteSprite(const SpriteDraw& s) {
    return std::isfinite(s.scaleX) && std::isfinite(s.scaleY) && std::isfinite(s.centreX) && std::isfinite(s.centreY) &&
           std::isfinite(s.rotation) && std::isfinite(s.translateX) && std::isfinite(s.translateY);
}

// Tiles of the footprint whose texels are looked at before they are composited, and the blocks of
// texels a translucent texture notes as holding anything: a tile that reaches only empty blocks is
// left out, as blending nothing leaves the target as it was.
constexpr int kTile = 16;
constexpr int kBlock = TexelCache::kBlock;

// A texel-space coordinate as a texel index within [0, count - 1].
int ClampedTexel(double index, int count) {
    return static_cast<int>(std::clamp(index, 0.0, static_cast<double>(count - 1)));
}

// The first pixel whose centre lies at or right of x, within [low, high].
int FirstCentreFrom(double x, int low, int high) {
    return static_cast<int>(std::clamp(std::ceil(x - 0.5), static_cast<double>(low), static_cast<double>(high)));
}

// A scratch buffer of at least the size, never shrunk: resizing it up and down between a big
// picture and a small one would zero its memory anew each time.
void GrowTo(std::vector<std::uint32_t>& buffer, std::size_t size) {
    if (buffer.size() < size)
        buffer.resize(size);
}

// Premultiplied channels times an 8-bit factor, each rounded as pixman rounds (two at a time).
std::uint32_t ScaledChannels(std::uint32_t pixel, std::uint32_t factor) {
    const auto pair = [factor](std::uint32_t channels) {
        std::uint32_t t = (channels & 0x00FF00FFu) * factor + 0x00800080u;
        return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    };
    return pair(pixel) | pair(pixel >> 8) << 8;
}

// Each channel of two premultiplied pixels added, saturated at 255.
std::uint32_t SaturatedSum(std::uint32_t a, std::uint32_t b) {
    const auto pair = [](std::uint32_t x, std::uint32_t y) {
        std::uint32_t t = (x & 0x00FF00FFu) + (y & 0x00FF00FFu);
        t |= 0x10000100u - ((t >> 8) & 0x00FF00FFu);
        return t & 0x00FF00FFu;
    };
    return pair(a, b) | pair(a >> 8, b >> 8) << 8;
}

// A fixed-point sum wrapping round as pixman's own does, far out of reach.
pixman_fixed_t FixedSum(pixman_fixed_t a, pixman_fixed_t b) {
    return static_cast<pixman_fixed_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

bool InFixedRange(std::int64_t value) {
    return value >= std::numeric_limits<pixman_fixed_t>::min() && value <= std::numeric_limits<pixman_fixed_t>::max();
}

// Four texels weighed by 7-bit fractions of the way across and down, each channel's sum cut to 8
// bits, as pixman's bilinear filter weighs them.
std::uint32_t Bilinear(std::uint32_t tl, std::uint32_t tr, std::uint32_t bl, std::uint32_t br, std::uint32_t dx,
                       std::uint32_t dy) {
#if defined(__SSE2__)
    // Each channel's texel pairs (left, right) against their weights, multiplied and summed in one.
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_unpacklo_epi8(
        _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(tl)), _mm_cvtsi32_si128(static_cast<int>(tr))), zero);
    const __m128i bottom = _mm_unpacklo_epi8(
        _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(bl)), _mm_cvtsi32_si128(static_cast<int>(br))), zero);
    const __m128i topWeights = _mm_set1_epi32(static_cast<int>((128u - dx) * (128u - dy) | dx * (128u - dy) << 16));
    const __m128i bottomWeights = _mm_set1_epi32(static_cast<int>((128u - dx) * dy | dx * dy << 16));
    __m128i sum = _mm_add_epi32(_mm_madd_epi16(top, topWeights), _mm_madd_epi16(bottom, bottomWeights));
    sum = _mm_srli_epi32(sum, 14);
    sum = _mm_packs_epi32(sum, sum);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
#else
    const std::uint32_t wtl = (128u - dx) * (128u - dy);
    const std::uint32_t wtr = dx * (128u - dy);
    const std::uint32_t wbl = (128u - dx) * dy;
    const std::uint32_t wbr = dx * dy;
    std::uint32_t texel = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const auto channel = [shift](std::uint32_t p) { return (p >> shift) & 0xFFu; };
        texel |= ((channel(tl) * wtl + channel(tr) * wtr + channel(bl) * wbl + channel(br) * wbr) >> 14) << shift;
    }
    return texel;
#endif
}

// Each premultiplied channel times its own 8-bit factor (factors as a pixel), rounded as pixman
// rounds.
std::uint32_t ChannelsScaledEach(std::uint32_t pixel, std::uint32_t factors) {
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8)
        result |= DivideBy255(((pixel >> shift) & 0xFFu) * ((factors >> shift) & 0xFFu)) << shift;
    return result;
}

// From a pixel's texels to the lower ones the same pixel three rows down reads, as an index: the
// texels a block's later rows need are asked from memory while the earlier rows are blended, as
// the slanting walk through the picture is one no processor foresees. None when far out of reach.
std::int32_t TexelsRowsAhead(const pixman_transform_t& transform, int pitch) {
    constexpr std::int64_t kRows = 3;
    const std::int64_t across = (static_cast<std::int64_t>(transform.matrix[0][1]) * kRows) >> 16;
    const std::int64_t down = (static_cast<std::int64_t>(transform.matrix[1][1]) * kRows >> 16) + 1;
    const std::int64_t ahead = down * pitch + across;
    return std::abs(ahead) < (std::int64_t{1} << 24) ? static_cast<std::int32_t>(ahead) : 0;
}

// How a picture's resampled texels go onto the target: each channel scaled by its factor (a fade,
// a tint, the weights of an added colour), then laid over or added.
struct RunBlend {
    std::uint32_t factors = 0xFFFFFFFFu;
    bool additive = false;
    std::int32_t rowsAhead = 0; // TexelsRowsAhead
};

// A run of pixels of a resampled picture laid over the target, as pixman's general path samples
// (bilinear with 7-bit weights, edge texels repeated) and blends (premultiplied, each product
// rounded) it, to the same pixels: x and y are the first pixel's centre mapped into the texel
// area, step how they move from pixel to pixel. Pixels whose four texels are all transparent are
// left as they are, as blending nothing leaves them. kStraight: the area's texels are straight (a
// template argument, so that the blend from premultiplied texels spends nothing on the question).
template <bool kStraight>
void LayRun(const TexelArea& area, pixman_fixed_t x, pixman_fixed_t y, pixman_fixed_t stepX, pixman_fixed_t stepY,
            const RunBlend& blend, std::uint32_t* out, int count) {
    const std::ptrdiff_t pitch = area.stride / 4;
    for (int i = 0; i < count; ++i, x = FixedSum(x, stepX), y = FixedSum(y, stepY)) {
        const pixman_fixed_t left = FixedSum(x, -pixman_fixed_1 / 2);
        const pixman_fixed_t top = FixedSum(y, -pixman_fixed_1 / 2);
        const int x0 = pixman_fixed_to_int(left);
        const int y0 = pixman_fixed_to_int(top);
        std::uint32_t tl;
        std::uint32_t tr;
        std::uint32_t bl;
        std::uint32_t br;
        if (x0 >= 0 && y0 >= 0 && x0 < area.width - 1 && y0 < area.height - 1) {
            const std::uint32_t* upper = area.first + y0 * pitch + x0;
            tl = upper[0];
            tr = upper[1];
            bl = upper[pitch];
            br = upper[pitch + 1];
        } else {
            const int columnA = std::clamp(x0, 0, area.width - 1);
            const int columnB = std::clamp(x0 + 1, 0, area.width - 1);
            const int rowA = std::clamp(y0, 0, area.height - 1);
            const int rowB = std::clamp(y0 + 1, 0, area.height - 1);
            tl = area.At(columnA, rowA);
            tr = area.At(columnB, rowA);
            bl = area.At(columnA, rowB);
            br = area.At(columnB, rowB);
        }
        if (((tl | tr | bl | br) >> 24) == 0u)
            continue;
        if constexpr (kStraight) {
            tl = Premultiplied(tl);
            tr = Premultiplied(tr);
            bl = Premultiplied(bl);
            br = Premultiplied(br);
        }
        std::uint32_t texel = Bilinear(tl, tr, bl, br, static_cast<std::uint32_t>(left >> 9) & 0x7Fu,
                                       static_cast<std::uint32_t>(top >> 9) & 0x7Fu);
        if (blend.factors != 0xFFFFFFFFu)
            texel = ChannelsScaledEach(texel, blend.factors);
        const std::uint32_t alpha = texel >> 24;
        if (blend.additive)
            out[i] = SaturatedSum(out[i], texel);
        else if (alpha == 0xFFu)
            out[i] = texel;
        else if (texel != 0u)
            out[i] = SaturatedSum(texel, ScaledChannels(out[i], 255u - alpha));
    }
}

#if defined(__x86_64__)
#define VORREL_WIDE_RUNS 1

// Channels as 16-bit words times their 8-bit factors, each product divided by 255 rounded as
// DivideBy255 rounds.
__attribute__((target("avx2"))) inline __m256i ScaledWords(__m256i channels, __m256i factors) {
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(channels, factors), _mm256_set1_epi16(0x80));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// Eight pixels' premultiplied channels times 8-bit factors (a byte for each channel, in the same
// places), rounded as ScaledChannels and ChannelsScaledEach round.
__attribute__((target("avx2"))) inline __m256i ScaledEightBy(__m256i pixels, __m256i factors) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i low = ScaledWords(_mm256_unpacklo_epi8(pixels, zero), _mm256_unpacklo_epi8(factors, zero));
    const __m256i high = ScaledWords(_mm256_unpackhi_epi8(pixels, zero), _mm256_unpackhi_epi8(factors, zero));
    return _mm256_packus_epi16(low, high);
}

// Four pixels' channel sums from their texel pairs: each 64-bit lane of top and bottom holds a
// pixel's left and right texels, weights its pixels' (left | right << 16) weights, a dword each.
// Gives the sums of the lanes' first pixels (one a 128-bit half) and of their second.
__attribute__((target("avx2"))) inline void BilinearSums(__m256i top, __m256i bottom, __m256i topWeights,
                                                         __m256i bottomWeights, __m256i& first, __m256i& second) {
    // Left and right texels' channels side by side as 16-bit pairs, the first or the second pixel.
    const __m256i pairsFirst = _mm256_setr_epi8(0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1, 0, -1, 4, -1, 1,
                                                -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1);
    const __m256i pairsSecond = _mm256_setr_epi8(8, -1, 12, -1, 9, -1, 13, -1, 10, -1, 14, -1, 11, -1, 15, -1, 8, -1,
                                                 12, -1, 9, -1, 13, -1, 10, -1, 14, -1, 11, -1, 15, -1);
    const __m256i firstWeights = _mm256_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2);
    const __m256i secondWeights = _mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3);
    first = _mm256_add_epi32(
        _mm256_madd_epi16(_mm256_shuffle_epi8(top, pairsFirst), _mm256_permutevar8x32_epi32(topWeights, firstWeights)),
        _mm256_madd_epi16(_mm256_shuffle_epi8(bottom, pairsFirst),
                          _mm256_permutevar8x32_epi32(bottomWeights, firstWeights)));
    second = _mm256_add_epi32(_mm256_madd_epi16(_mm256_shuffle_epi8(top, pairsSecond),
                                                _mm256_permutevar8x32_epi32(topWeights, secondWeights)),
                              _mm256_madd_epi16(_mm256_shuffle_epi8(bottom, pairsSecond),
                                                _mm256_permutevar8x32_epi32(bottomWeights, secondWeights)));
    first = _mm256_srli_epi32(first, 14);
    second = _mm256_srli_epi32(second, 14);
}

// Four pixels' left and right texels, a 64-bit lane each, from the row at the texel indices.
__attribute__((target("avx2"))) inline __m256i TexelPairs(const std::uint32_t* row, const std::int32_t* at) {
    std::uint64_t pairs[4];
    for (int j = 0; j < 4; ++j)
        std::memcpy(&pairs[j], row + at[j], sizeof pairs[j]);
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pairs));
}

// Each lane within [0, last].
__attribute__((target("avx2"))) inline __m256i ClampedLanes(__m256i lanes, __m256i last) {
    return _mm256_max_epi32(_mm256_setzero_si256(), _mm256_min_epi32(lanes, last));
}

// Eight pixels' left and right texels as pairs, a 64-bit lane each: pixels 0-3 in pairs[0], 4-7 in
// pairs[1].
__attribute__((target("avx2"))) inline void PairedTexels(__m256i left, __m256i right, __m256i (&pairs)[2]) {
    const __m256i first = _mm256_unpacklo_epi32(left, right);  // pixels 0 1 | 4 5
    const __m256i second = _mm256_unpackhi_epi32(left, right); // pixels 2 3 | 6 7
    pairs[0] = _mm256_permute2x128_si256(first, second, 0x20);
    pairs[1] = _mm256_permute2x128_si256(first, second, 0x31);
}

// Eight pixels' texel pairs of the upper and the lower row, the edge texels repeated as LayRun
// repeats them.
__attribute__((target("avx2"))) inline void ClampedTexelPairs(const TexelArea& area, int pitch, __m256i x0, __m256i y0,
                                                              __m256i (&upper)[2], __m256i (&lower)[2]) {
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i lastColumn = _mm256_set1_epi32(area.width - 1);
    const __m256i lastRow = _mm256_set1_epi32(area.height - 1);
    const __m256i pitches = _mm256_set1_epi32(pitch);
    const __m256i columnA = ClampedLanes(x0, lastColumn);
    const __m256i columnB = ClampedLanes(_mm256_add_epi32(x0, one), lastColumn);
    const __m256i rowA = _mm256_mullo_epi32(ClampedLanes(y0, lastRow), pitches);
    const __m256i rowB = _mm256_mullo_epi32(ClampedLanes(_mm256_add_epi32(y0, one), lastRow), pitches);
    const auto* texels = reinterpret_cast<const int*>(area.first);
    PairedTexels(_mm256_i32gather_epi32(texels, _mm256_add_epi32(rowA, columnA), 4),
                 _mm256_i32gather_epi32(texels, _mm256_add_epi32(rowA, columnB), 4), upper);
    PairedTexels(_mm256_i32gather_epi32(texels, _mm256_add_epi32(rowB, columnA), 4),
                 _mm256_i32gather_epi32(texels, _mm256_add_epi32(rowB, columnB), 4), lower);
}

// Whether eight pixels from the centre (x, y) on, step apart, can read a texel that is not transparent, by
// the blocks of the texture their texels lie in (the lanes' wrapping sums as the eight-wide blend takes them;
// with steps of a few texels a wrap puts the two ends at opposite edges, so that their extremes still bound
// the lanes between).
inline bool EightMayShow(const TexelArea& area, pixman_fixed_t x, pixman_fixed_t y, pixman_fixed_t stepX,
                         pixman_fixed_t stepY) {
    const auto lastOf = [](pixman_fixed_t first, pixman_fixed_t step) {
        return static_cast<pixman_fixed_t>(static_cast<std::uint32_t>(first) + static_cast<std::uint32_t>(step) * 7u);
    };
    const auto texel = [](pixman_fixed_t at) { return pixman_fixed_to_int(FixedSum(at, -pixman_fixed_1 / 2)); };
    const int x0 = texel(x);
    const int x1 = texel(lastOf(x, stepX));
    const int y0 = texel(y);
    const int y1 = texel(lastOf(y, stepY));
    const int left = std::clamp(std::min(x0, x1), 0, area.width - 1);
    const int right = std::clamp(std::max(x0, x1) + 1, 0, area.width - 1);
    const int top = std::clamp(std::min(y0, y1), 0, area.height - 1);
    const int bottom = std::clamp(std::max(y0, y1) + 1, 0, area.height - 1);
    return area.visible->AnyVisible(area.left + left, area.top + top, area.left + right, area.top + bottom);
}

// LayRun eight pixels at a time, to the same pixels: the texel pairs loaded, every pixel blended
// without branches (a transparent texel leaves the target as it was, a wholly opaque one replaces
// it, through the same products). The run's last pixels short of eight are masked. kByBlocks: eight
// pixels are looked at by the area's blocks first (EightMayShow; steps of a few texels only).
template <bool kStraight, bool kByBlocks>
__attribute__((target("avx2"))) void LayRunWide(const TexelArea& area, pixman_fixed_t x, pixman_fixed_t y,
                                                pixman_fixed_t stepX, pixman_fixed_t stepY, const RunBlend& blend,
                                                std::uint32_t* out, int count) {
    const int pitch = area.stride / 4;
    // Texel indices are taken in 32 bits.
    if (static_cast<std::int64_t>(pitch) * area.height > std::numeric_limits<std::int32_t>::max()) {
        LayRun<kStraight>(area, x, y, stepX, stepY, blend, out, count);
        return;
    }
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i stepsX = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(stepX));
    const __m256i stepsY = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(stepY));
    const __m256i half = _mm256_set1_epi32(pixman_fixed_1 / 2);
    const __m256i beforeFirst = _mm256_set1_epi32(-1);
    const __m256i lastColumn = _mm256_set1_epi32(area.width - 1);
    const __m256i lastRow = _mm256_set1_epi32(area.height - 1);
    const __m256i pitches = _mm256_set1_epi32(pitch);
    const __m256i fraction = _mm256_set1_epi32(0x7F);
    const __m256i whole = _mm256_set1_epi32(128);
    const __m256i factors = _mm256_set1_epi32(static_cast<int>(blend.factors));
    const __m256i alphas = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 3, 3, 3, 3, 7, 7, 7,
                                            7, 11, 11, 11, 11, 15, 15, 15, 15);
    const __m256i ones = _mm256_set1_epi32(-1);
    const __m256i alphaBytes = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const bool modulated = blend.factors != 0xFFFFFFFFu;
    const std::uint32_t groupStepX = static_cast<std::uint32_t>(stepX) * 8u;
    const std::uint32_t groupStepY = static_cast<std::uint32_t>(stepY) * 8u;
    for (int i = 0; i < count; i += 8, x = FixedSum(x, static_cast<pixman_fixed_t>(groupStepX)),
             y = FixedSum(y, static_cast<pixman_fixed_t>(groupStepY))) {
        if constexpr (kByBlocks) {
            if (!EightMayShow(area, x, y, stepX, stepY))
                continue;
        }
        const int pixels = std::min(8, count - i);
        const __m256i left = _mm256_sub_epi32(_mm256_add_epi32(_mm256_set1_epi32(x), stepsX), half);
        const __m256i top = _mm256_sub_epi32(_mm256_add_epi32(_mm256_set1_epi32(y), stepsY), half);
        const __m256i x0 = _mm256_srai_epi32(left, 16);
        const __m256i y0 = _mm256_srai_epi32(top, 16);
        const __m256i inside =
            _mm256_and_si256(_mm256_and_si256(_mm256_cmpgt_epi32(x0, beforeFirst), _mm256_cmpgt_epi32(y0, beforeFirst)),
                             _mm256_and_si256(_mm256_cmpgt_epi32(lastColumn, x0), _mm256_cmpgt_epi32(lastRow, y0)));
        __m256i upper[2];
        __m256i lower[2];
        if (pixels == 8 && _mm256_movemask_epi8(inside) == -1) {
            const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(y0, pitches), x0);
            alignas(32) std::int32_t at[8];
            _mm256_store_si256(reinterpret_cast<__m256i*>(at), index);
            for (const std::int32_t texel : at)
                _mm_prefetch(reinterpret_cast<const char*>(
                                 reinterpret_cast<std::uintptr_t>(area.first) +
                                 static_cast<std::uintptr_t>(std::int64_t{texel} + blend.rowsAhead) * 4u),
                             _MM_HINT_T0);
            upper[0] = TexelPairs(area.first, at);
            upper[1] = TexelPairs(area.first, at + 4);
            lower[0] = TexelPairs(area.first + pitch, at);
            lower[1] = TexelPairs(area.first + pitch, at + 4);
        } else {
            // A pixel past the run's end reads texels as well, all within the area, and is not written.
            ClampedTexelPairs(area, pitch, x0, y0, upper, lower);
        }
        const __m256i any = _mm256_or_si256(_mm256_or_si256(upper[0], upper[1]), _mm256_or_si256(lower[0], lower[1]));
        if (_mm256_testz_si256(any, alphaBytes))
            continue;
        if constexpr (kStraight) {
            // Each texel's colour times its alpha, the alpha times 255 (itself).
            for (__m256i* texels : {&upper[0], &upper[1], &lower[0], &lower[1]})
                *texels = ScaledEightBy(*texels, _mm256_or_si256(_mm256_shuffle_epi8(*texels, alphas), alphaBytes));
        }
        const __m256i dx = _mm256_and_si256(_mm256_srli_epi32(left, 9), fraction);
        const __m256i dy = _mm256_and_si256(_mm256_srli_epi32(top, 9), fraction);
        const __m256i rx = _mm256_sub_epi32(whole, dx);
        const __m256i ry = _mm256_sub_epi32(whole, dy);
        const __m256i topWeights =
            _mm256_or_si256(_mm256_mullo_epi32(rx, ry), _mm256_slli_epi32(_mm256_mullo_epi32(dx, ry), 16));
        const __m256i bottomWeights =
            _mm256_or_si256(_mm256_mullo_epi32(rx, dy), _mm256_slli_epi32(_mm256_mullo_epi32(dx, dy), 16));
        // Pixels 0 and 2, 1 and 3 from the low pairs; 4 and 6, 5 and 7 from the high ones.
        __m256i sums02;
        __m256i sums13;
        __m256i sums46;
        __m256i sums57;
        BilinearSums(upper[0], lower[0], topWeights, bottomWeights, sums02, sums13);
        BilinearSums(upper[1], lower[1], _mm256_permute4x64_epi64(topWeights, _MM_SHUFFLE(3, 2, 3, 2)),
                     _mm256_permute4x64_epi64(bottomWeights, _MM_SHUFFLE(3, 2, 3, 2)), sums46, sums57);
        // Packed in lanes as 0 1 4 5 | 2 3 6 7, then put in order.
        __m256i texel = _mm256_packus_epi16(_mm256_packs_epi32(sums02, sums13), _mm256_packs_epi32(sums46, sums57));
        texel = _mm256_permute4x64_epi64(texel, _MM_SHUFFLE(3, 1, 2, 0));
        if (modulated)
            texel = ScaledEightBy(texel, factors);
        auto* target = reinterpret_cast<int*>(out + i);
        const __m256i written = _mm256_cmpgt_epi32(_mm256_set1_epi32(pixels), lanes);
        const __m256i under = pixels == 8 ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(target))
                                          : _mm256_maskload_epi32(target, written);
        __m256i laid;
        if (blend.additive)
            laid = _mm256_adds_epu8(under, texel);
        else
            laid = _mm256_adds_epu8(texel,
                                    ScaledEightBy(under, _mm256_xor_si256(_mm256_shuffle_epi8(texel, alphas), ones)));
        if (pixels == 8)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(target), laid);
        else
            _mm256_maskstore_epi32(target, written, laid);
    }
}

// Whether this processor lays runs eight pixels at a time.
bool WideRuns() {
    static const bool supported = __builtin_cpu_supports("avx2") != 0;
    return supported;
}
#endif

} // namespace

SpriteResampler::~SpriteResampler() {
    m_store.Release(m_writeBack);
}

bool SpriteResampler::Resamples(const SpriteDraw& sprite) {
    return sprite.rotation != 0.0f || sprite.scaleX != 1.0f || sprite.scaleY != 1.0f;
}

namespace {

// The transform from the footprint's pixels, its top-left pixel at (boxX, boxY) on the target, back
// to texel space counted from (left, top) of the asked source rectangle: the footprint's pixel
// (i, j) samples the source image at the point its centre maps back to.
pixman_f_transform_t InverseMapping(const SpriteDraw& sprite, const Placement& place, double left, double top, int boxX,
                                    int boxY) {
    const double sx = sprite.scaleX;
    const double sy = sprite.scaleY;
    const double cx = sprite.centreX;
    const double cy = sprite.centreY;
    const double dx = boxX - cx - sprite.translateX;
    const double dy = boxY - cy - sprite.translateY;
    pixman_f_transform_t inverse;
    inverse.m[0][0] = place.cos / sx;
    inverse.m[0][1] = place.sin / sx;
    inverse.m[0][2] = (place.cos * dx + place.sin * dy + cx) / sx - left;
    inverse.m[1][0] = -place.sin / sy;
    inverse.m[1][1] = place.cos / sy;
    inverse.m[1][2] = (-place.sin * dx + place.cos * dy + cy) / sy - top;
    inverse.m[2][0] = 0.0;
    inverse.m[2][1] = 0.0;
    inverse.m[2][2] = 1.0;
    return inverse;
}

// Texel-space offsets from the asked source rectangle's corner, subtracted wide, as rectangles come
// from content.
double TexelOffset(int a, int b) {
    return static_cast<double>(static_cast<std::int64_t>(a) - b);
}

} // namespace

bool SpriteResampler::Drawable(const SpriteRaster& draw, const SDL_Rect& view) {
    if (!FiniteSprite(draw.sprite))
        return false;
    if (view.w <= 0 || view.h <= 0)
        return true;
    // Only the translation depends on where the footprint lies, affinely in its top-left pixel,
    // which lies within the view: its terms take their extremes at the view's corners. With every
    // number bounded as here, rounding moves a term by far less than the margin, so that extremes
    // within reach by the margin mean every footprint's mapping is within reach.
    constexpr double kBound = 1048576.0;
    constexpr double kMargin = 1.0;
    const SpriteDraw& s = draw.sprite;
    const double left = TexelOffset(draw.clipped.left, draw.source.left);
    const double top = TexelOffset(draw.clipped.top, draw.source.top);
    const auto bounded = [](double value) { return std::abs(value) <= kBound; };
    const bool tame = bounded(s.centreX) && bounded(s.centreY) && bounded(s.translateX) && bounded(s.translateY) &&
                      bounded(left) && bounded(top) && bounded(view.x) && bounded(view.y) &&
                      bounded(static_cast<double>(view.x) + view.w) && bounded(static_cast<double>(view.y) + view.h);
    if (tame) {
        const Placement place(s);
        const pixman_f_transform_t corner = InverseMapping(s, place, left, top, view.x, view.y);
        // pixman holds a matrix entry in 16.16 fixed point, within +-32767.
        const auto inReach = [](double value) { return value >= -32767.0 && value <= 32767.0; };
        bool withinReach = true;
        for (int i = 0; i < 2 && withinReach; ++i) {
            // From the view's top-left corner, the translation moves by the linear part times the
            // footprint's offset.
            const double acrossX = corner.m[i][0] * view.w;
            const double acrossY = corner.m[i][1] * view.h;
            const double low = corner.m[i][2] + std::min(acrossX, 0.0) + std::min(acrossY, 0.0) - kMargin;
            const double high = corner.m[i][2] + std::max(acrossX, 0.0) + std::max(acrossY, 0.0) + kMargin;
            withinReach = inReach(corner.m[i][0]) && inReach(corner.m[i][1]) && inReach(low) && inReach(high);
        }
        if (withinReach)
            return true;
    }
    bool drawable = false;
    Plan(draw, view, drawable);
    return drawable;
}

bool SpriteResampler::Plan(const SpriteRaster& draw, const SDL_Rect& view, bool& drawable) {
    m_rows.clear();
    drawable = FiniteSprite(draw.sprite);
    if (!drawable || view.w <= 0 || view.h <= 0)
        return false;
    const Placement place(draw.sprite);
    // Texel space counted from the asked source rectangle's corner.
    const double left = TexelOffset(draw.clipped.left, draw.source.left);
    const double top = TexelOffset(draw.clipped.top, draw.source.top);
    const double right = TexelOffset(draw.clipped.right, draw.source.left);
    const double bottom = TexelOffset(draw.clipped.bottom, draw.source.top);
    double x[4];
    double y[4];
    place.Corner(left, top, x[0], y[0]);
    place.Corner(right, top, x[1], y[1]);
    place.Corner(right, bottom, x[2], y[2]);
    place.Corner(left, bottom, x[3], y[3]);
    const double lowY = std::min({y[0], y[1], y[2], y[3]});
    const double highY = std::max({y[0], y[1], y[2], y[3]});
    const int firstRow = FirstCentreFrom(lowY, view.y, view.y + view.h);
    const int endRow = FirstCentreFrom(highY, view.y, view.y + view.h);
    // Each row takes the pixels whose centres lie within the quad, its left and top edges in and
    // its right and bottom edges out, so that quads sharing an edge share no pixel.
    for (int row = firstRow; row < endRow; ++row) {
        const double centreY = row + 0.5;
        double from = HUGE_VAL;
        double to = -HUGE_VAL;
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            if (y[i] == y[j] || centreY < std::min(y[i], y[j]) || centreY >= std::max(y[i], y[j]))
                continue;
            const double crossing = x[i] + (centreY - y[i]) * (x[j] - x[i]) / (y[j] - y[i]);
            from = std::min(from, crossing);
            to = std::max(to, crossing);
        }
        if (!(from < to))
            continue;
        const int x0 = FirstCentreFrom(from, view.x, view.x + view.w);
        const int x1 = FirstCentreFrom(to, view.x, view.x + view.w);
        if (x0 < x1)
            m_rows.push_back(pixman_box32_t{x0, row, x1, row + 1});
    }
    if (m_rows.empty())
        return false;
    m_box.x = m_rows.front().x1;
    int boxRight = m_rows.front().x2;
    for (const pixman_box32_t& box : m_rows) {
        m_box.x = std::min(m_box.x, box.x1);
        boxRight = std::max(boxRight, box.x2);
    }
    m_box.y = m_rows.front().y1;
    m_box.w = boxRight - m_box.x;
    m_box.h = m_rows.back().y2 - m_box.y;

    const pixman_f_transform_t inverse = InverseMapping(draw.sprite, place, left, top, m_box.x, m_box.y);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j)
            m_inverse[i][j] = inverse.m[i][j];
    // A mapping this shrunk or this far out of reach of pixman's fixed point cannot be drawn.
    drawable = pixman_transform_from_pixman_f_transform(&m_transform, &inverse) != 0;
    // As pixman tells a turn from a scale: by the fixed-point matrix.
    m_turned = m_transform.matrix[0][1] != 0 || m_transform.matrix[1][0] != 0;
    return drawable;
}

void SpriteResampler::PlanWork(const SpriteRaster& draw, const TexelCache* visible) {
    m_work.clear();
    const int areaWidth = draw.clipped.right - draw.clipped.left;
    const int areaHeight = draw.clipped.bottom - draw.clipped.top;
    // A texel-space coordinate is affine in the pixel centre: over a box of centres its extremes are
    // those of its column part plus those of its row part (with the constant), each at one end.
    struct Span {
        double low;
        double high;
    };
    const auto spanOf = [](double factor, double first, double last, double constant) {
        const double a = factor * first;
        const double b = factor * last;
        return Span{std::min(a, b) + constant, std::max(a, b) + constant};
    };
    // Whether the bilinear samples at the centres of the pixels in [x0, x1) of a band, whose rows
    // span uRows and vRows, can reach a texel that is not transparent: a texel either side for the
    // filter and one more for pixman's fixed point.
    const auto shows = [&](int x0, int x1, const Span& uRows, const Span& vRows) {
        const Span u = spanOf(m_inverse[0][0], x0 + 0.5 - m_box.x, x1 - 0.5 - m_box.x, 0.0);
        const Span v = spanOf(m_inverse[1][0], x0 + 0.5 - m_box.x, x1 - 0.5 - m_box.x, 0.0);
        return visible->AnyVisible(
            draw.clipped.left + ClampedTexel(std::floor(u.low + uRows.low - 0.5) - 1.0, areaWidth),
            draw.clipped.top + ClampedTexel(std::floor(v.low + vRows.low - 0.5) - 1.0, areaHeight),
            draw.clipped.left + ClampedTexel(std::floor(u.high + uRows.high - 0.5) + 2.0, areaWidth),
            draw.clipped.top + ClampedTexel(std::floor(v.high + vRows.high - 0.5) + 2.0, areaHeight));
    };
    for (std::size_t first = 0; first < m_rows.size();) {
        const int band = (m_rows[first].y1 - m_box.y) / kTile;
        int left = m_rows[first].x1;
        int right = m_rows[first].x2;
        std::size_t end = first;
        for (; end < m_rows.size() && (m_rows[end].y1 - m_box.y) / kTile == band; ++end) {
            left = std::min(left, m_rows[end].x1);
            right = std::max(right, m_rows[end].x2);
        }
        const int top = m_rows[first].y1;
        const int bottom = m_rows[end - 1].y2;
        first = end;
        if (!visible) {
            m_work.push_back(pixman_box32_t{left, top, right, bottom});
            continue;
        }
        const Span uRows = spanOf(m_inverse[0][1], top + 0.5 - m_box.y, bottom - 0.5 - m_box.y, m_inverse[0][2]);
        const Span vRows = spanOf(m_inverse[1][1], top + 0.5 - m_box.y, bottom - 0.5 - m_box.y, m_inverse[1][2]);
        int run = -1; // where the current run of tiles that show began
        for (int x = left; x < right;) {
            const int tileEnd = std::min(right, m_box.x + ((x - m_box.x) / kTile + 1) * kTile);
            if (shows(x, tileEnd, uRows, vRows)) {
                if (run < 0)
                    run = x;
            } else if (run >= 0) {
                m_work.push_back(pixman_box32_t{run, top, x, bottom});
                run = -1;
            }
            x = tileEnd;
        }
        if (run >= 0)
            m_work.push_back(pixman_box32_t{run, top, right, bottom});
    }
}

// What a texture's texels tell (opacity, the blocks that hold anything), noted in its record at first
// need.
TexelCache* SpriteResampler::TexelsOf(StoredTexture& texture) {
    std::optional<TexelCache>& cache = texture.cache;
    if (cache)
        return &*cache;
    const int width = texture.width;
    const int height = texture.height;
    void* memory = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture.sdl, nullptr, &memory, &pitch) != 0)
        return nullptr;
    TexelCache texels;
    texels.opaque = true;
    texels.blocksWide = (width + kBlock - 1) / kBlock;
    texels.blocksHigh = (height + kBlock - 1) / kBlock;
    const std::size_t sumsWide = static_cast<std::size_t>(texels.blocksWide) + 1;
    texels.visibleSums.assign(sumsWide * (static_cast<std::size_t>(texels.blocksHigh) + 1), 0u);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(memory) +
                                                                 static_cast<std::ptrdiff_t>(y) * pitch);
        // A block's count is 1 once it holds a texel with any alpha.
        std::uint32_t* blocks = &texels.visibleSums[(static_cast<std::size_t>(y / kBlock) + 1) * sumsWide + 1];
        for (int x = 0; x < width; ++x) {
            const std::uint32_t alpha = row[x] >> 24;
            if (alpha != 0xFFu)
                texels.opaque = false;
            if (alpha != 0u)
                blocks[x / kBlock] = 1u;
        }
    }
    SDL_UnlockTexture(texture.sdl);
    for (std::size_t y = 1; y <= static_cast<std::size_t>(texels.blocksHigh); ++y)
        for (std::size_t x = 1; x < sumsWide; ++x)
            texels.visibleSums[y * sumsWide + x] += texels.visibleSums[(y - 1) * sumsWide + x] +
                                                    texels.visibleSums[y * sumsWide + x - 1] -
                                                    texels.visibleSums[(y - 1) * sumsWide + x - 1];
    constexpr std::int64_t kLeastSparseArea = 128 * 128;
    texels.sparse = std::int64_t{width} * height >= kLeastSparseArea &&
                    std::int64_t{texels.visibleSums.back()} * 2 < std::int64_t{texels.blocksWide} * texels.blocksHigh;
    cache = std::move(texels);
    return &*cache;
}

bool SpriteResampler::PremultiplyMore(StoredTexture& texture, TexelCache& texels, bool whole,
                                      std::uint64_t& premultiplied) {
    const int width = texture.width;
    const int height = texture.height;
    if (texels.premultipliedRows >= height)
        return true;
    const std::int64_t rows = m_premultiplyBudget / width;
    const int end = whole ? height : static_cast<int>(std::min<std::int64_t>(height, texels.premultipliedRows + rows));
    if (end == texels.premultipliedRows)
        return false;
    void* memory = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture.sdl, nullptr, &memory, &pitch) != 0)
        return false;
    texels.premultiplied.resize(static_cast<std::size_t>(width) * height);
    for (int y = texels.premultipliedRows; y < end; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(memory) +
                                                                 static_cast<std::ptrdiff_t>(y) * pitch);
        std::uint32_t* out = texels.premultiplied.data() + static_cast<std::ptrdiff_t>(y) * width;
        for (int x = 0; x < width; ++x)
            out[x] = Premultiplied(row[x]);
    }
    SDL_UnlockTexture(texture.sdl);
    const std::int64_t taken = static_cast<std::int64_t>(end - texels.premultipliedRows) * width;
    m_premultiplyBudget = std::max<std::int64_t>(0, m_premultiplyBudget - taken);
    premultiplied += static_cast<std::uint64_t>(taken);
    texels.premultipliedRows = end;
    return end == height;
}

bool SpriteResampler::VisibleParts(StoredTexture& texture, const Rect& area, std::vector<SDL_Rect>& parts) {
    parts.clear();
    const TexelCache* texels = TexelsOf(texture);
    if (!texels)
        return false;
    // Each band of blocks cut into its runs of blocks that hold anything; a band cut as the one
    // above it lengthens that one's rectangles instead.
    std::size_t bandFirst = 0; // the previous band's first rectangle
    for (int top = area.top; top < area.bottom;) {
        const int bottom = std::min(area.bottom, (top / kBlock + 1) * kBlock);
        const std::size_t first = parts.size();
        int run = -1;
        for (int left = area.left; left < area.right;) {
            const int right = std::min(area.right, (left / kBlock + 1) * kBlock);
            if (texels->AnyVisible(left, top, right - 1, bottom - 1)) {
                if (run < 0)
                    run = left;
            } else if (run >= 0) {
                parts.push_back(SDL_Rect{run, top, left - run, bottom - top});
                run = -1;
            }
            left = right;
        }
        if (run >= 0)
            parts.push_back(SDL_Rect{run, top, area.right - run, bottom - top});
        const std::size_t count = parts.size() - first;
        const bool sameCut = first > bandFirst && count == first - bandFirst &&
                             std::equal(parts.begin() + static_cast<std::ptrdiff_t>(first), parts.end(),
                                        parts.begin() + static_cast<std::ptrdiff_t>(bandFirst),
                                        [](const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.w == b.w; });
        if (sameCut) {
            for (std::size_t i = bandFirst; i < first; ++i)
                parts[i].h += bottom - top;
            parts.resize(first);
        } else {
            bandFirst = first;
        }
        top = bottom;
    }
    return true;
}

bool SpriteResampler::SourceTexels(const SpriteRaster& draw, const TexelCache& texels, bool fromCopy, TexelArea& area,
                                   const std::uint32_t*& locked) {
    locked = nullptr;
    const std::uint32_t* pixels = texels.premultiplied.data();
    int stride = draw.texture->width * 4;
    if (!fromCopy) {
        void* memory = nullptr;
        if (SDL_LockTexture(draw.texture->sdl, nullptr, &memory, &stride) != 0)
            return false;
        pixels = static_cast<const std::uint32_t*>(memory);
        locked = pixels;
    }
    const Rect& clipped = draw.clipped;
    area.first = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(pixels) +
                                                        static_cast<std::ptrdiff_t>(clipped.top) * stride +
                                                        static_cast<std::ptrdiff_t>(clipped.left) * 4);
    area.stride = stride;
    area.width = clipped.right - clipped.left;
    area.height = clipped.bottom - clipped.top;
    area.straight = !fromCopy && !texels.opaque;
    area.left = clipped.left;
    area.top = clipped.top;
    return true;
}

// The source as an image, sampled bilinearly and clamped at its edges: the texel area (its alpha
// left out when asked), or the draw's colour when there is none.
pixman_image_t* SpriteResampler::SourceImage(const SpriteRaster& draw, const TexelArea* area, bool withoutAlpha) {
    if (!area) {
        const std::uint32_t texel = Premultiplied(*draw.uniform);
        return SolidImage(Color16(texel >> 24, (texel >> 16) & 0xFFu, (texel >> 8) & 0xFFu, texel & 0xFFu)).release();
    }
    pixman_image_t* image =
        pixman_image_create_bits_no_clear(withoutAlpha ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, area->width, area->height,
                                          const_cast<std::uint32_t*>(area->first), area->stride);
    if (image) {
        pixman_image_set_transform(image, &m_transform);
        pixman_image_set_filter(image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_set_repeat(image, PIXMAN_REPEAT_PAD);
    }
    return image;
}

// A resampled picture straight onto the footprint's pixels in the clip, to the pixels pixman gives: for a turned
// one its general path would resample into a buffer, modulate and blend that, several times slower. It goes by
// blocks of a work box's columns, so that the texels one block reads, a slanting strip of the picture, stay in the
// cache from row to row.
void SpriteResampler::LayItself(const SpriteRaster& draw, const TexelArea& area, const pixman_region32_t& clip) {
    // The modulation Composite gives pixman, as factors: a colour's weights when added (the
    // target's alpha kept), its alpha and alpha-weighted tint when laid over.
    const std::uint32_t color = draw.sprite.color;
    const std::uint32_t a = color >> 24;
    RunBlend blend;
    blend.additive = draw.blend == BlendMode::Additive;
    blend.factors = (blend.additive ? 0u : a << 24) | DivideBy255(((color >> 16) & 0xFFu) * a) << 16 |
                    DivideBy255(((color >> 8) & 0xFFu) * a) << 8 | DivideBy255((color & 0xFFu) * a);
    auto* layRun = area.straight ? LayRun<true> : LayRun<false>;
#if defined(VORREL_WIDE_RUNS)
    if (m_layWide && WideRuns()) {
        // Eight pixels are looked at by blocks where the picture is mostly empty and the steps along a
        // row are a few texels.
        constexpr pixman_fixed_t kNearStep = pixman_int_to_fixed(256);
        const bool byBlocks = area.visible && std::abs(std::int64_t{m_transform.matrix[0][0]}) < kNearStep &&
                              std::abs(std::int64_t{m_transform.matrix[1][0]}) < kNearStep;
        if (area.straight)
            layRun = byBlocks ? LayRunWide<true, true> : LayRunWide<true, false>;
        else
            layRun = byBlocks ? LayRunWide<false, true> : LayRunWide<false, false>;
    }
#endif
    blend.rowsAhead = TexelsRowsAhead(m_transform, area.stride / 4);
    constexpr int kBlockWidth = 32;
    int count = 0;
    const pixman_box32_t* rects = pixman_region32_rectangles(&clip, &count);
    int bandStart = 0;                          // the first clip rectangle of the work box's band
    const pixman_box32_t* mappedBand = nullptr; // a work box of the band whose rows are mapped
    for (const pixman_box32_t& work : m_work) {
        const int top = work.y1 - m_box.y;
        const int bottom = work.y2 - m_box.y;
        const int left = work.x1 - m_box.x;
        const int right = work.x2 - m_box.x;
        while (bandStart < count && rects[bandStart].y2 <= top)
            ++bandStart;
        // Where the centre of each row's first pixel maps, as pixman maps it: once a band, whose work
        // boxes share their rows.
        const bool mapped = mappedBand && mappedBand->y1 == work.y1 && mappedBand->y2 == work.y2;
        mappedBand = &work;
        m_rowStarts.resize(static_cast<std::size_t>(bottom - top));
        for (int y = top; y < bottom && !mapped; ++y) {
            pixman_vector_t centre{{pixman_fixed_1 / 2, pixman_int_to_fixed(y) + pixman_fixed_1 / 2, pixman_fixed_1}};
            RowStart& start = m_rowStarts[static_cast<std::size_t>(y - top)];
            start.mapped = pixman_transform_point_3d(&m_transform, &centre) != 0;
            start.x = centre.vector[0];
            start.y = centre.vector[1];
        }
        for (int from = left; from < right; from += kBlockWidth) {
            const int to = std::min(right, from + kBlockWidth);
            for (int r = bandStart; r < count && rects[r].y1 < bottom; ++r) {
                const int x1 = std::max<int>(rects[r].x1, from);
                const int x2 = std::min<int>(rects[r].x2, to);
                // A rectangle may reach into the next band, whose work boxes draw that part.
                const int y2 = std::min<int>(rects[r].y2, bottom);
                for (int y = std::max<int>(rects[r].y1, top); x1 < x2 && y < y2; ++y) {
                    const RowStart& start = m_rowStarts[static_cast<std::size_t>(y - top)];
                    // Pixman rounds only the half-pixel part of a mapped centre: a whole pixel
                    // along the row moves it by the matrix's column exactly.
                    const std::int64_t x = start.x + static_cast<std::int64_t>(x1) * m_transform.matrix[0][0];
                    const std::int64_t y0 = start.y + static_cast<std::int64_t>(x1) * m_transform.matrix[1][0];
                    if (!start.mapped || !InFixedRange(x) || !InFixedRange(y0))
                        continue;
                    layRun(area, static_cast<pixman_fixed_t>(x), static_cast<pixman_fixed_t>(y0),
                           m_transform.matrix[0][0], m_transform.matrix[1][0], blend, FootprintRow(y) + x1, x2 - x1);
                }
            }
        }
    }
}

// The source blended onto the footprint. Normal blending lays the modulated texel over the target
// (its alpha times the modulation's thins the target); additive blending adds its colour weighted
// by its alpha and leaves the target's alpha as it was.
bool SpriteResampler::Composite(const SpriteRaster& draw, pixman_image_t* source, pixman_image_t* target) {
    const std::uint32_t color = draw.sprite.color;
    const std::uint32_t a = color >> 24;
    const std::uint32_t r = (color >> 16) & 0xFFu;
    const std::uint32_t g = (color >> 8) & 0xFFu;
    const std::uint32_t b = color & 0xFFu;
    const int w = m_box.w;
    const int h = m_box.h;
    const bool additive = draw.blend == BlendMode::Additive;
    const bool white = r == 0xFFu && g == 0xFFu && b == 0xFFu;
    // What the texels are taken through: the weights of the added colour, a fade, or a tint.
    PixmanImage modulation;
    if (additive)
        modulation = SolidImage(Color16(0u, DivideBy255(r * a), DivideBy255(g * a), DivideBy255(b * a)));
    else if (!white)
        modulation = SolidImage(Color16(a, DivideBy255(r * a), DivideBy255(g * a), DivideBy255(b * a)));
    else if (a != 0xFFu)
        modulation = SolidImage(Color16(a, 0u, 0u, 0u));
    if (modulation && (additive || !white))
        pixman_image_set_component_alpha(modulation.get(), 1);
    const pixman_op_t op = additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
    // A tint needs the modulated texels first: their alpha, not the tint, thins the target. So does a
    // turn: pixman's general path costs a fixed setup for each box it draws, and the footprint's rows
    // cut into the tiles are boxes one pixel high; the resampling goes by the tiles whole instead.
    if (white && !m_turned) {
        pixman_image_composite32(op, source, modulation.get(), target, 0, 0, 0, 0, 0, 0, w, h);
        return true;
    }
    GrowTo(m_resampled, static_cast<std::size_t>(w) * h);
    PixmanImage resampled(pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, w, h, m_resampled.data(), w * 4));
    if (!resampled)
        return false;
    PixmanRegion work(m_work.data(), static_cast<int>(m_work.size()));
    pixman_region32_translate(&work.region, -m_box.x, -m_box.y);
    pixman_image_set_clip_region32(resampled.get(), &work.region);
    pixman_image_composite32(PIXMAN_OP_SRC, source, modulation.get(), resampled.get(), 0, 0, 0, 0, 0, 0, w, h);
    pixman_image_composite32(op, resampled.get(), nullptr, target, 0, 0, 0, 0, 0, 0, w, h);
    return true;
}

bool SpriteResampler::OpenFootprint() {
    m_inPlace = m_backBuffer && !SDL_MUSTLOCK(m_backBuffer) && !SDL_GetRenderTarget(m_renderer);
    if (!m_inPlace)
        return ReadFootprint();
    // Draws SDL may still hold land before their pixels are blended over.
    if (SDL_RenderFlush(m_renderer) != 0)
        return false;
    m_stride = m_backBuffer->pitch / 4;
    m_pixels =
        static_cast<std::uint32_t*>(m_backBuffer->pixels) + static_cast<std::ptrdiff_t>(m_box.y) * m_stride + m_box.x;
    return true;
}

bool SpriteResampler::CloseFootprint() {
    return m_inPlace || WriteBack();
}

// The target's pixels under the work boxes into the footprint's copy.
bool SpriteResampler::ReadFootprint() {
    GrowTo(m_footprint, static_cast<std::size_t>(m_box.w) * m_box.h);
    m_pixels = m_footprint.data();
    m_stride = m_box.w;
    for (const pixman_box32_t& box : m_work) {
        const SDL_Rect area{box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1};
        std::uint32_t* first =
            m_footprint.data() + static_cast<std::ptrdiff_t>(box.y1 - m_box.y) * m_box.w + (box.x1 - m_box.x);
        if (SDL_RenderReadPixels(m_renderer, &area, SDL_PIXELFORMAT_ARGB8888, first, m_box.w * 4) != 0)
            return false;
    }
    return true;
}

bool SpriteResampler::WriteBack() {
    const int pitch = m_box.w * 4;
    const auto footprintAt = [this](const pixman_box32_t& box) {
        return m_footprint.data() + static_cast<std::ptrdiff_t>(box.y1 - m_box.y) * m_box.w + (box.x1 - m_box.x);
    };
    if (SDL_Texture* target = SDL_GetRenderTarget(m_renderer)) {
        for (const pixman_box32_t& box : m_work) {
            const SDL_Rect area{box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1};
            if (SDL_UpdateTexture(target, &area, footprintAt(box), pitch) != 0)
                return false;
        }
        return true;
    }
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(m_renderer, &width, &height) != 0)
        return false;
    if (!m_writeBack || m_writeBack->width < m_box.w || m_writeBack->height < m_box.h) {
        m_store.Release(m_writeBack);
        m_writeBack = m_store.Make(std::max(width, m_box.w), std::max(height, m_box.h), SDL_TEXTUREACCESS_STREAMING);
        if (!m_writeBack)
            return false;
        SDL_SetTextureBlendMode(m_writeBack->sdl, SDL_BLENDMODE_NONE);
    }
    for (const pixman_box32_t& box : m_work) {
        const SDL_Rect onTarget{box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1};
        const SDL_Rect inTexture{box.x1 - m_box.x, box.y1 - m_box.y, onTarget.w, onTarget.h};
        if (SDL_UpdateTexture(m_writeBack->sdl, &inTexture, footprintAt(box), pitch) != 0 ||
            SDL_RenderCopy(m_renderer, m_writeBack->sdl, &inTexture, &onTarget) != 0)
            return false;
    }
    return true;
}

bool SpriteResampler::BlendPlain(const SpriteRaster& draw, const SDL_Rect& texels, int x, int y, const SDL_Rect& view) {
    // Places may lie anywhere in int: clip wide.
    const std::int64_t left = static_cast<std::int64_t>(view.x) + x;
    const std::int64_t top = static_cast<std::int64_t>(view.y) + y;
    const std::int64_t x0 = std::max<std::int64_t>(left, view.x);
    const std::int64_t y0 = std::max<std::int64_t>(top, view.y);
    const std::int64_t x1 = std::min<std::int64_t>(left + texels.w, static_cast<std::int64_t>(view.x) + view.w);
    const std::int64_t y1 = std::min<std::int64_t>(top + texels.h, static_cast<std::int64_t>(view.y) + view.h);
    if (x1 <= x0 || y1 <= y0)
        return true;
    m_box = SDL_Rect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
    m_work.assign(1, pixman_box32_t{m_box.x, m_box.y, m_box.x + m_box.w, m_box.y + m_box.h});
    if (!OpenFootprint())
        return false;
    void* memory = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(draw.texture->sdl, nullptr, &memory, &pitch) != 0)
        return false;
    const PlainBlend blend{draw.blend == BlendMode::Additive, draw.sprite.color};
    const std::ptrdiff_t firstColumn = texels.x + (x0 - left);
    for (int row = 0; row < m_box.h; ++row) {
        const std::ptrdiff_t texelRow = texels.y + (y0 - top) + row;
        const auto* source =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(memory) + texelRow * pitch) +
            firstColumn;
        BlendPlainRow(FootprintRow(row), source, m_box.w, blend, m_blendPlainWide);
    }
    SDL_UnlockTexture(draw.texture->sdl);
    return CloseFootprint();
}

bool SpriteResampler::Draw(const SpriteRaster& draw, const SDL_Rect& view, bool solidUniform, std::uint64_t& solidDraws,
                           std::uint64_t& premultiplied) {
    const bool solid = solidUniform && draw.uniform.has_value();
    if (solid)
        ++solidDraws;
    bool drawable = false;
    if (!Plan(draw, view, drawable))
        return drawable;
    // Blending leaves the target as it was.
    if ((draw.sprite.color >> 24) == 0u || (solid && (*draw.uniform >> 24) == 0u))
        return true;

    TexelCache* texels = solid ? nullptr : TexelsOf(*draw.texture);
    if (!solid && !texels)
        return false;
    // A translucent picture's premultiplied copy, made over the frames that draw it (at once for the
    // reference path). Until it is whole the own blend lays the picture, premultiplying the texture's
    // own texels as it reads them; then pixman takes it unless it is turned. A big, mostly empty picture
    // laid turned gains too little from a copy to pay for its memory.
    const bool translucent = texels && !texels->opaque;
    bool copyWhole = false;
    if (translucent) {
        copyWhole = texels->premultipliedRows == draw.texture->height;
        if (!copyWhole && (!m_layOwn || !m_turned || !texels->sparse))
            copyWhole = PremultiplyMore(*draw.texture, *texels, !m_layOwn, premultiplied);
    }
    const bool laidItself = texels && m_layOwn && (m_turned || (translucent && !copyWhole));
    if (translucent && !copyWhole && !laidItself)
        return false;
    PlanWork(draw, translucent && m_skipEmptyTiles ? texels : nullptr);
    if (m_work.empty())
        return true;
    if (!OpenFootprint())
        return false;
    const std::uint32_t* locked = nullptr;
    TexelArea area;
    if (texels && !SourceTexels(draw, *texels, copyWhole, area, locked))
        return false;
    PixmanRegion rows(m_rows.data(), static_cast<int>(m_rows.size()));
    PixmanRegion work(m_work.data(), static_cast<int>(m_work.size()));
    PixmanRegion clip;
    pixman_region32_intersect(&clip.region, &rows.region, &work.region);
    pixman_region32_translate(&clip.region, -m_box.x, -m_box.y);
    bool drawn = false;
    if (laidItself) {
        // Big, mostly empty pictures (rings, outlines) are worth looking at block by block.
        if (translucent && m_skipEmptyTiles && texels->sparse)
            area.visible = texels;
        LayItself(draw, area, clip.region);
        drawn = true;
    } else {
        PixmanImage target(
            pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, m_box.w, m_box.h, m_pixels, m_stride * 4));
        // An opaque picture laid plainly goes without its alpha, which pixman then copies rather than
        // blends. Modulated, it goes with its alpha, all full, to the same pixels: pixman's fast
        // paths for a faded picture take only pictures with alpha, and its general path costs
        // several times more.
        const bool modulated = draw.blend == BlendMode::Additive || draw.sprite.color != 0xFFFFFFFFu;
        const bool withoutAlpha = texels && texels->opaque && (!modulated || !m_modulateOpaqueFast);
        PixmanImage source(SourceImage(draw, texels ? &area : nullptr, withoutAlpha));
        if (target && source) {
            pixman_image_set_clip_region32(target.get(), &clip.region);
            drawn = Composite(draw, source.get(), target.get());
        }
    }
    if (locked)
        SDL_UnlockTexture(draw.texture->sdl);
    return drawn && CloseFootprint();
}

} // namespace platform::gfx
