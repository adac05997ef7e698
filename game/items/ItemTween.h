#pragma once

#include <cstdint>

// One timed step of an item: its start is taken at its first step, its progress is the time since
// over its length, and it ends once the progress passes 1 (strictly). A length of 0 or less ends
// at once, at progress 1.
struct ItemTween {
    float start = -1.0f;
    float length = 0.0f;
    float progress = 0.0f;

    float Step(std::uint32_t now) {
        const float time = static_cast<float>(now);
        if (start == -1.0f)
            start = time;
        progress = length > 0.0f ? (time - start) / length : 1.0f;
        return progress;
    }
    bool Ended() const { return progress > 1.0f || length <= 0.0f; }
    bool Started() const { return start != -1.0f; }
    void Reset() {
        start = -1.0f;
        progress = 0.0f;
    }
};
