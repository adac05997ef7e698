#pragma once

#include "TexelCache.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform::gfx {

// One SDL texture of a renderer, with what has been worked out from its pixels.
struct StoredTexture {
    SDL_Texture* sdl = nullptr;
    int width = 0;
    int height = 0;
    int access = 0; // SDL_TEXTUREACCESS_*
    // The resampler's, made when it first needs it; to be dropped before the pixels change.
    std::optional<TexelCache> cache;

private:
    friend class TextureStore;
    // The store's kept-draw epoch in which a kept draw last read the texture.
    std::uint64_t keptEpoch = 0;
    std::size_t slot = 0; // its place in the store's list
};

// Copies the pixels of one streaming texture into another of the same size (on any renderer).
bool CopyStreamingPixels(SDL_Texture* from, SDL_Texture* to, int width, int height);

// The one owner of a renderer's SDL textures: every one of them is made and destroyed here, and
// nowhere else. Whatever is known of a texture's pixels lives in its record and goes with it, so a
// texture made later at the same address never meets it. Kept draws (headless deferred and checked
// drawing) read their textures only when rasterised: a texture they read is destroyed, or handed out
// again as a spare, only once they are done with (EndKeptDraws).
class TextureStore {
public:
    explicit TextureStore(SDL_Renderer* renderer) : m_renderer(renderer) {}
    ~TextureStore();
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;

    // A new texture of SDL's access kind; nullptr (SDL's error set) when none can be made.
    StoredTexture* Make(int width, int height, int access);
    // Done with: destroyed now, or once the kept draws that read it are done.
    void Release(StoredTexture* texture);
    // The texture's pixels are about to change under kept draws that read them: the draws keep it,
    // and once they are done it becomes a spare.
    void SetAside(StoredTexture* texture);
    // A spare of the size and access, or nullptr. Its pixels are old ones.
    StoredTexture* TakeSpare(int width, int height, int access);

    void NoteKeptDraw(StoredTexture& texture) const { texture.keptEpoch = m_epoch; }
    bool ReadByKeptDraws(const StoredTexture& texture) const { return texture.keptEpoch == m_epoch; }
    // Advances whenever the kept draws are done with.
    std::uint64_t KeptDrawsEpoch() const { return m_epoch; }
    // The kept draws are done with: the textures released meanwhile go, and those set aside become
    // spares, the latest few.
    void EndKeptDraws();
    // Every texture destroyed: the renderer is about to go.
    void DestroyAll();
    // Every texture remade on another software renderer, with its pixels and settings; the records
    // stay where they are. All or none: false (SDL's error set) when one cannot be made, the
    // textures then still on the old renderer.
    bool MoveTo(SDL_Renderer* renderer);

private:
    void Destroy(StoredTexture* texture);

    // A texture that changes every frame while kept draws read it (a video) takes one of these
    // rather than a new one, zero-filled, each frame.
    static constexpr std::size_t kMaxSpares = 4;

    SDL_Renderer* m_renderer;
    std::vector<std::unique_ptr<StoredTexture>> m_textures;
    std::vector<StoredTexture*> m_released;
    std::vector<StoredTexture*> m_setAside;
    std::vector<StoredTexture*> m_spares;
    std::uint64_t m_epoch = 1;
};

} // namespace platform::gfx
