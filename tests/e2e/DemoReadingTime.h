#pragma once

#include <algorithm>
#include <string_view>

namespace demoreading {

// Reading speed: about 16 characters a second. A line's time is given in whole half seconds, and
// even a word or two needs a moment to be found on the screen.
inline constexpr int kMsPerCharacter = 60;
inline constexpr int kLineTimeStepMs = 500;
inline constexpr int kShortestLineMs = 1500;

// The time a player needs to read the text (UTF-16, as the game holds its lines).
inline int ReadingTimeMs(std::u16string_view text) {
    const int ms = kMsPerCharacter * static_cast<int>(text.size());
    return std::max(kShortestLineMs, (ms + kLineTimeStepMs - 1) / kLineTimeStepMs * kLineTimeStepMs);
}

} // namespace demoreading
