/*
 * Builds a WAV file in memory: a 44-byte header, then the samples, with numbers put out low byte
 * first whatever the machine's own byte order.
 */
#include "tests/support/WavWriter.h"

namespace testsupport {
namespace {

void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(tag[i]));
}

} // namespace

std::vector<std::uint8_t> MakeWav16(int rate, int channels, const std::vector<std::int16_t>& samples) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto blockAlign = static_cast<std::uint32_t>(channels * 2);
    std::vector<std::uint8_t> out;
    PutTag(out, "RIFF");
    // Counts what follows this field: 4 bytes of WAVE, 24 of the fmt chunk, 8 of the data chunk's
    // head, then the samples; three samples give 42.
    Put(out, 36 + dataBytes, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put(out, 16, 4);
    Put(out, 1, 2); // PCM
    Put(out, static_cast<std::uint32_t>(channels), 2);
    Put(out, static_cast<std::uint32_t>(rate), 4);
    Put(out, static_cast<std::uint32_t>(rate) * blockAlign, 4);
    Put(out, blockAlign, 2);
    Put(out, 16, 2);
    PutTag(out, "data");
    Put(out, dataBytes, 4);
    // The cast keeps a negative sample's bits, so -2 goes out as FE FF.
    for (std::int16_t s : samples)
        Put(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

} // namespace testsupport
