#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Whole decodes kept by the bytes they came from, so that a sound loaded again (a level entered
// again, a cue table rebuilt) is not decoded again. Most of a level's load time is decoding its
// compressed effects. Only successful decodes are kept, with the warning they gave. The newest
// ones are kept up to a total of decoded samples; a kept decode is shared, never copied.
namespace platform::audio::detail {

class DecodedSounds {
public:
    struct Decode {
        std::shared_ptr<const std::vector<float>> pcm;
        std::string problem;
    };

    explicit DecodedSounds(std::size_t maxSamples) : m_maxSamples(maxSamples) {}

    // The decode kept for exactly these bytes, or an empty one.
    Decode Find(const void* data, std::size_t size);
    // Keeps a decode of these bytes, dropping the oldest kept ones beyond the limit. A decode
    // larger than the limit on its own is not kept.
    void Keep(const void* data, std::size_t size, Decode decode);

private:
    struct Kept {
        std::uint64_t hash = 0;
        std::vector<std::uint8_t> bytes;
        Decode decode;
    };

    std::mutex m_mutex;
    std::list<Kept> m_kept; // newest first
    std::size_t m_samples = 0;
    std::size_t m_maxSamples;
};

} // namespace platform::audio::detail
