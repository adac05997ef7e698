#pragma once

#include <cstdint>
#include <vector>

namespace testsupport {

// The bytes of a 16-bit PCM RIFF/WAVE file holding the interleaved samples as given. Decoders
// read a value v back as v / 32768 exactly, so tests can compare mixed output exactly.
std::vector<std::uint8_t> MakeWav16(int rate, int channels, const std::vector<std::int16_t>& samples);

} // namespace testsupport
