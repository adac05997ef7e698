/*
 * Holds the records of a renderer's textures and delays destroying or reusing one while kept draws
 * still have to read it. Each record sits in a unique_ptr in m_textures, so its address holds
 * while the list changes; m_released, m_setAside and m_spares only point into that list. Release
 * and SetAside fill the first two during an epoch, and EndKeptDraws empties them: the released
 * textures are destroyed, the others move to the spares that TakeSpare hands out. MoveTo swaps the
 * SDL textures under the records for copies on another renderer.
 */
#include "TextureStore.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace platform::gfx {
namespace {

// The texture's blending, scaling and colour settings given to its copy.
bool CopySettings(SDL_Texture* from, SDL_Texture* to) {
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_ScaleMode scale = SDL_ScaleModeNearest;
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    Uint8 a = 0;
    // The chain stops at the first SDL call that fails, so SDL's error is still that call's when
    // MoveTo reports failure.
    return SDL_GetTextureBlendMode(from, &blend) == 0 && SDL_SetTextureBlendMode(to, blend) == 0 &&
           SDL_GetTextureScaleMode(from, &scale) == 0 && SDL_SetTextureScaleMode(to, scale) == 0 &&
           SDL_GetTextureColorMod(from, &r, &g, &b) == 0 && SDL_SetTextureColorMod(to, r, g, b) == 0 &&
           SDL_GetTextureAlphaMod(from, &a) == 0 && SDL_SetTextureAlphaMod(to, a) == 0;
}

// A target texture's pixels, read through its renderer, into its copy; the renderer's target is
// left as it was.
bool CopyTargetTexels(SDL_Renderer* renderer, SDL_Texture* from, SDL_Texture* to, int width, int height) {
    SDL_Texture* current = SDL_GetRenderTarget(renderer);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    const bool read = SDL_SetRenderTarget(renderer, from) == 0 &&
                      SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) == 0;
    // Put back whether or not the read worked, so a failed copy does not leave the renderer
    // drawing into the texture.
    SDL_SetRenderTarget(renderer, current);
    return read && SDL_UpdateTexture(to, nullptr, pixels.data(), width * 4) == 0;
}

} // namespace

bool CopyStreamingPixels(SDL_Texture* from, SDL_Texture* to, int width, int height) {
    void* source = nullptr;
    void* target = nullptr;
    int sourcePitch = 0;
    int targetPitch = 0;
    if (SDL_LockTexture(from, nullptr, &source, &sourcePitch) != 0)
        return false;
    const bool locked = SDL_LockTexture(to, nullptr, &target, &targetPitch) == 0;
    // Copied row by row because the two textures may have different pitches; only the width * 4
    // bytes of pixels in a row are moved, not its padding.
    for (int y = 0; locked && y < height; ++y)
        std::memcpy(static_cast<std::uint8_t*>(target) + static_cast<std::ptrdiff_t>(y) * targetPitch,
                    static_cast<const std::uint8_t*>(source) + static_cast<std::ptrdiff_t>(y) * sourcePitch,
                    static_cast<std::size_t>(width) * 4);
    if (locked)
        SDL_UnlockTexture(to);
    SDL_UnlockTexture(from);
    return locked;
}

TextureStore::~TextureStore() {
    DestroyAll();
}

StoredTexture* TextureStore::Make(int width, int height, int access) {
    SDL_Texture* sdl = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, access, width, height);
    if (!sdl)
        return nullptr;
    auto texture = std::make_unique<StoredTexture>();
    texture->sdl = sdl;
    texture->width = width;
    texture->height = height;
    texture->access = access;
    // The index the record is about to have; Destroy relies on it to find the record without a
    // search.
    texture->slot = m_textures.size();
    m_textures.push_back(std::move(texture));
    return m_textures.back().get();
}

void TextureStore::Release(StoredTexture* texture) {
    if (!texture)
        return;
    // A new record has epoch 0 while the store starts at 1, so a texture no kept draw has read is
    // destroyed at once.
    if (ReadByKeptDraws(*texture))
        m_released.push_back(texture);
    else
        Destroy(texture);
}

void TextureStore::SetAside(StoredTexture* texture) {
    m_setAside.push_back(texture);
}

StoredTexture* TextureStore::TakeSpare(int width, int height, int access) {
    for (auto it = m_spares.begin(); it != m_spares.end(); ++it) {
        StoredTexture* spare = *it;
        // The match is exact, as nothing here resizes a texture. The spare leaves the list before
        // it is returned, so it cannot be handed out twice.
        if (spare->access == access && spare->width == width && spare->height == height) {
            m_spares.erase(it);
            return spare;
        }
    }
    return nullptr;
}

void TextureStore::EndKeptDraws() {
    // Once the epoch moves on, ReadByKeptDraws is false for the textures stamped before it.
    ++m_epoch;
    for (StoredTexture* texture : m_released)
        Destroy(texture);
    m_released.clear();
    for (StoredTexture* texture : m_setAside) {
        // What was worked out from the old pixels must not outlive them, since whoever takes the
        // spare will write new ones.
        texture->cache.reset();
        m_spares.push_back(texture);
    }
    m_setAside.clear();
    // The latest are kept: those a texture changing every frame will ask for.
    while (m_spares.size() > kMaxSpares) {
        // The oldest spares are at the front: with 4 spares and 3 more set aside, the first 3 of
        // the 7 are destroyed.
        Destroy(m_spares.front());
        m_spares.erase(m_spares.begin());
    }
}

void TextureStore::DestroyAll() {
    // These lists own nothing; they are emptied first so that no pointer is left to a record
    // deleted below.
    m_released.clear();
    m_setAside.clear();
    m_spares.clear();
    for (const std::unique_ptr<StoredTexture>& texture : m_textures)
        SDL_DestroyTexture(texture->sdl);
    m_textures.clear();
}

bool TextureStore::MoveTo(SDL_Renderer* renderer) {
    std::vector<SDL_Texture*> copies;
    copies.reserve(m_textures.size());
    for (const std::unique_ptr<StoredTexture>& texture : m_textures) {
        SDL_Texture* copy =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, texture->access, texture->width, texture->height);
        bool copied = copy && CopySettings(texture->sdl, copy);
        if (copied && texture->access == SDL_TEXTUREACCESS_STREAMING)
            copied = CopyStreamingPixels(texture->sdl, copy, texture->width, texture->height);
        else if (copied && texture->access == SDL_TEXTUREACCESS_TARGET)
            copied = CopyTargetTexels(m_renderer, texture->sdl, copy, texture->width, texture->height);
        else if (copied) {
            SDL_SetError("a static texture's pixels cannot be read");
            copied = false;
        }
        // Listed even when filling it failed, so that the cleanup below destroys the incomplete
        // copy too.
        if (copy)
            copies.push_back(copy);
        if (!copied) {
            for (SDL_Texture* made : copies)
                SDL_DestroyTexture(made);
            return false;
        }
    }
    // Reached only when all copies succeeded, so copies[i] belongs to m_textures[i]. The old
    // textures stay untouched until here, which is what makes the move all or none.
    for (std::size_t i = 0; i < copies.size(); ++i) {
        SDL_DestroyTexture(m_textures[i]->sdl);
        m_textures[i]->sdl = copies[i];
    }
    m_renderer = renderer;
    return true;
}

void TextureStore::Destroy(StoredTexture* texture) {
    SDL_DestroyTexture(texture->sdl);
    // The last record takes the place of the one that goes.
    const std::size_t slot = texture->slot;
    // When the record is itself the last, the swap changes nothing and pop_back still deletes the
    // right one. The texture pointer dangles afterwards.
    std::unique_ptr<StoredTexture>& last = m_textures.back();
    last->slot = slot;
    std::swap(m_textures[slot], last);
    m_textures.pop_back();
}

} // namespace platform::gfx
