/*
 * Looks up decoded sounds by their encoded bytes in a list ordered by last use. A lookup moves its
 * hit to the front and a new entry goes in at the front, so whatever drops off the back has gone
 * unused the longest. Both hash before they take the mutex, which guards the list and the running
 * sample total.
 */
#include "DecodedSounds.h"

#include <cstring>

namespace platform::audio::detail {

namespace {

// FNV-1a over the bytes: a cheap first test before the bytes are compared whole.
std::uint64_t HashOf(const void* data, std::size_t size) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 0x100000001b3ull;
    return hash;
}

} // namespace

DecodedSounds::Decode DecodedSounds::Find(const void* data, std::size_t size) {
    if (!data || size == 0)
        return {};
    const std::uint64_t hash = HashOf(data, size);
    std::lock_guard lock(m_mutex);
    for (auto it = m_kept.begin(); it != m_kept.end(); ++it) {
        if (it->hash == hash && it->bytes.size() == size && std::memcmp(it->bytes.data(), data, size) == 0) {
            m_kept.splice(m_kept.begin(), m_kept, it);
            return m_kept.front().decode;
        }
    }
    return {};
}

void DecodedSounds::Keep(const void* data, std::size_t size, Decode decode) {
    if (!data || size == 0 || !decode.pcm || decode.pcm->size() > m_maxSamples)
        return;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    Kept kept{HashOf(data, size), std::vector<std::uint8_t>(bytes, bytes + size), std::move(decode)};
    std::lock_guard lock(m_mutex);
    m_samples += kept.decode.pcm->size();
    m_kept.push_front(std::move(kept));
    // The new entry fits the limit by itself, so the loop stops before reaching it: with a limit
    // of 100, 50 samples joining 60 make 110, and dropping the 60 leaves 50.
    while (m_samples > m_maxSamples) {
        m_samples -= m_kept.back().decode.pcm->size();
        m_kept.pop_back();
    }
}

} // namespace platform::audio::detail
