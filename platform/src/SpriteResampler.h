#pragma once

#include "GraphicsInternal.h"
#include "TexelCache.h"
#include "TextureStore.h"

#include <SDL.h>
#include <pixman.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace platform::gfx {

// A texel area of the source: its first texel and the bytes from one row to the next.
struct TexelArea {
    const std::uint32_t* first = nullptr;
    int stride = 0;
    int width = 0;
    int height = 0;
    // The texels hold their colours with the alpha not yet applied (a translucent texture's own
    // pixels): each is premultiplied as it is read.
    bool straight = false;
    // Where given, which blocks of the texture hold anything, and where the area lies in it: eight
    // pixels whose texels all lie in empty blocks are passed over without reading those.
    const TexelCache* visible = nullptr;
    int left = 0;
    int top = 0;

    std::uint32_t At(int x, int y) const {
        return reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(first) +
                                                      static_cast<std::ptrdiff_t>(y) * stride)[x];
    }
};

// Scaled, mirrored and turned sprites of a software renderer, resampled with bilinear filtering
// (edge texels clamped, quad edges hard on pixel centres) and blended in premultiplied alpha.
// SDL's own software paths for them fill a triangle or stretch a blit a pixel at a time, many
// times slower on the big turning pictures of the game.
class SpriteResampler {
public:
    // Its own textures come from the renderer's store. backBuffer: the surface the renderer draws
    // on while it has no target texture, blended in place then; null when its pixels are out of
    // reach (a window's), which the footprint is read from and written back to through SDL.
    SpriteResampler(SDL_Renderer* renderer, TextureStore& store, SDL_Surface* backBuffer)
        : m_renderer(renderer), m_store(store), m_backBuffer(backBuffer) {}
    ~SpriteResampler();
    SpriteResampler(const SpriteResampler&) = delete;
    SpriteResampler& operator=(const SpriteResampler&) = delete;

    // A plain copy (unscaled, upright) needs no resampling.
    static bool Resamples(const SpriteDraw& sprite);

    // Draws onto the renderer's current target, clipped to the view. A one-coloured texture is
    // drawn from its colour when solidUniform allows (solidDraws counts those draws); premultiplied
    // counts the texels premultiplied into copies. False when the mapping has no finite form the
    // resampler can hold.
    bool Draw(const SpriteRaster& draw, const SDL_Rect& view, bool solidUniform, std::uint64_t& solidDraws,
              std::uint64_t& premultiplied);

    // What Draw will say of the mapping, told without drawing. Planning the rows the draw covers is
    // needed only where the mapping nears the edge of pixman's reach.
    bool Drawable(const SpriteRaster& draw, const SDL_Rect& view);

    // The parts of a texture's area (texels) that hold a texel not wholly transparent, as few
    // rectangles as its blocks allow: a plain copy of the area blends only those, to the same pixels.
    // False when its texels cannot be read.
    bool VisibleParts(StoredTexture& texture, const Rect& area, std::vector<SDL_Rect>& parts);

    // An unscaled, upright picture's texels (the texture's area given) blended onto the target with
    // their top-left at (x, y) in the view, clipped to it, to the pixels SDL's own blitters give.
    // False when the target or the texels cannot be read or written.
    bool BlendPlain(const SpriteRaster& draw, const SDL_Rect& texels, int x, int y, const SDL_Rect& view);

    // The texels a frame's premultiplied copies may take. A translucent picture's copy is made a share
    // a frame: memory is paid for when first written (on some machines several microseconds a page),
    // so that a big picture's copy made whole would stall the frame that first draws it.
    void PremultiplyPerFrame(std::int64_t texels) {
        m_premultiplyBudget = std::min(m_premultiplyBudget, texels);
        m_premultiplyPerFrame = texels;
    }
    // A frame has been shown: the next one may take its share again.
    void NextFrame() { m_premultiplyBudget = m_premultiplyPerFrame; }

    // Off: every resampled picture goes to pixman (turned ones down its general path), the reference
    // the own blend must match.
    void LayByOwnBlend(bool on) { m_layOwn = on; }
    // Off: the own blend goes a pixel at a time even where the processor could take eight.
    void LayWide(bool on) { m_layWide = on; }
    // Off: every tile of a footprint is composited, those that reach only transparent texels too.
    void SkipEmptyTiles(bool on) { m_skipEmptyTiles = on; }
    // Off: plain pictures are blended a pixel at a time even where the processor could take four.
    void BlendPlainWide(bool on) { m_blendPlainWide = on; }
    // Off: a faded, tinted or added opaque picture goes to pixman as one without alpha, down its
    // general path, the reference the fast one must match.
    void ModulateOpaqueFast(bool on) { m_modulateOpaqueFast = on; }

private:
    // The pixel centres the quad covers, one box a row, and the transform from the footprint's
    // pixels back to the source rectangle's texels. False: nothing to draw, or no mapping (drawable
    // then says whether the draw counts as done).
    bool Plan(const SpriteRaster& draw, const SDL_Rect& view, bool& drawable);
    // The boxes of the footprint worth compositing: its rows in bands of kTile, cut to the tiles
    // whose texels are not all transparent when visible is given.
    void PlanWork(const SpriteRaster& draw, const TexelCache* visible);
    TexelCache* TexelsOf(StoredTexture& texture);
    // More rows of the texture's premultiplied copy, this frame's share or (whole) all that are left,
    // counted into premultiplied. Whether the copy is whole; false as well when the texels cannot be read.
    bool PremultiplyMore(StoredTexture& texture, TexelCache& texels, bool whole, std::uint64_t& premultiplied);
    // The clipped source rectangle's texels: the premultiplied copy, or the texture's own memory, which
    // stays locked (locked set) until it is unlocked.
    bool SourceTexels(const SpriteRaster& draw, const TexelCache& texels, bool fromCopy, TexelArea& area,
                      const std::uint32_t*& locked);
    pixman_image_t* SourceImage(const SpriteRaster& draw, const TexelArea* area, bool withoutAlpha);
    void LayItself(const SpriteRaster& draw, const TexelArea& area, const pixman_region32_t& clip);
    bool Composite(const SpriteRaster& draw, pixman_image_t* source, pixman_image_t* target);
    // The footprint's pixels made ready for blending, and done with: the target's own where they can
    // be reached, else a copy of those under the work boxes read from it and written back.
    bool OpenFootprint();
    bool CloseFootprint();
    bool ReadFootprint();
    bool WriteBack();
    // A row of the footprint, counted from its top.
    std::uint32_t* FootprintRow(int y) const { return m_pixels + static_cast<std::ptrdiff_t>(y) * m_stride; }

    SDL_Renderer* m_renderer;
    TextureStore& m_store;
    std::vector<pixman_box32_t> m_rows;
    std::vector<pixman_box32_t> m_work; // on the target, not the footprint
    SDL_Rect m_box{};                   // the footprint on the target
    bool m_turned = false;              // the mapping turns the picture, not only scales it
    bool m_layOwn = true;
    bool m_layWide = true;
    bool m_skipEmptyTiles = true;
    bool m_blendPlainWide = true;
    bool m_modulateOpaqueFast = true;
    std::int64_t m_premultiplyPerFrame = 0;
    // What this frame's copies may still take (no more than the share once one is given).
    std::int64_t m_premultiplyBudget = std::numeric_limits<std::int64_t>::max();
    double m_inverse[2][3]{};         // footprint pixel to source texel-space point
    pixman_transform_t m_transform{}; // the same in pixman's fixed point
    SDL_Surface* m_backBuffer;
    std::vector<std::uint32_t> m_footprint; // the copy, when the target's pixels are out of reach
    std::uint32_t* m_pixels = nullptr;      // the footprint's top-left pixel, in the target or the copy
    int m_stride = 0;                       // pixels from one footprint row to the next
    bool m_inPlace = false;
    std::vector<std::uint32_t> m_resampled;
    // A band's rows: where the centre of the footprint's first pixel in each maps.
    struct RowStart {
        bool mapped = false;
        pixman_fixed_t x = 0;
        pixman_fixed_t y = 0;
    };
    std::vector<RowStart> m_rowStarts;
    // A window's footprint goes back through this texture (a target texture takes it directly).
    StoredTexture* m_writeBack = nullptr;
};

} // namespace platform::gfx
