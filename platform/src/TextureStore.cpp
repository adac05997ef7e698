#include "TextureStore.h"

#include <utility>

namespace platform::gfx {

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
    texture->slot = m_textures.size();
    m_textures.push_back(std::move(texture));
    return m_textures.back().get();
}

void TextureStore::Release(StoredTexture* texture) {
    if (!texture)
        return;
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
        if (spare->access == access && spare->width == width && spare->height == height) {
            m_spares.erase(it);
            return spare;
        }
    }
    return nullptr;
}

void TextureStore::EndKeptDraws() {
    ++m_epoch;
    for (StoredTexture* texture : m_released)
        Destroy(texture);
    m_released.clear();
    for (StoredTexture* texture : m_setAside) {
        texture->cache.reset();
        m_spares.push_back(texture);
    }
    m_setAside.clear();
    // The latest are kept: those a texture changing every frame will ask for.
    while (m_spares.size() > kMaxSpares) {
        Destroy(m_spares.front());
        m_spares.erase(m_spares.begin());
    }
}

void TextureStore::DestroyAll() {
    m_released.clear();
    m_setAside.clear();
    m_spares.clear();
    for (const std::unique_ptr<StoredTexture>& texture : m_textures)
        SDL_DestroyTexture(texture->sdl);
    m_textures.clear();
}

void TextureStore::Destroy(StoredTexture* texture) {
    SDL_DestroyTexture(texture->sdl);
    // The last record takes the place of the one that goes.
    const std::size_t slot = texture->slot;
    std::unique_ptr<StoredTexture>& last = m_textures.back();
    last->slot = slot;
    std::swap(m_textures[slot], last);
    m_textures.pop_back();
}

} // namespace platform::gfx
