/*
 * Measures recorded sound so that a test can check how loud one frequency or the whole mix is.
 * ToneLevel and Rms turn their span into sample positions and cut it at the end of the recording,
 * so a span past the end measures 0. PeakToneLevel slides a window over ToneLevel.
 */
#include "tests/support/AudioAnalysis.h"

#include "platform/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace testsupport {

namespace {
constexpr int kRate = platform::audio::kOutputRate;
}

double ToneLevel(const std::vector<float>& audio, int fromMs, int toMs, double hz) {
    const std::size_t first = static_cast<std::size_t>(fromMs) * kRate / 1000;
    const std::size_t last = std::min(static_cast<std::size_t>(toMs) * kRate / 1000, audio.size() / 2);
    const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * hz / kRate);
    double s1 = 0.0;
    double s2 = 0.0;
    for (std::size_t i = first; i < last; ++i) {
        const double x = 0.5 * (audio[2 * i] + audio[2 * i + 1]);
        const double s = x + coefficient * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    if (last <= first)
        return 0.0;
    const double n = static_cast<double>(last - first);
    // A sine of amplitude A leaves a magnitude near A * n / 2, so 2 / n gives A back. Rounding may
    // push a tiny power below 0, which would make the square root NaN.
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    return 2.0 * std::sqrt(std::max(power, 0.0)) / n;
}

double PeakToneLevel(const std::vector<float>& audio, int fromMs, int toMs, double hz) {
    double peak = 0.0;
    // Only whole windows count: 0 to 150 ms looks at 0, 20 and 40, and a span under 100 ms gives
    // 0.
    for (int at = fromMs; at + 100 <= toMs; at += 20)
        peak = std::max(peak, ToneLevel(audio, at, at + 100, hz));
    return peak;
}

double Rms(const std::vector<float>& audio, int fromMs, int toMs) {
    // Doubling after the division keeps the index even, so the span starts on a left sample.
    const std::size_t first = static_cast<std::size_t>(fromMs) * kRate / 1000 * 2;
    const std::size_t last = std::min(static_cast<std::size_t>(toMs) * kRate / 1000 * 2, audio.size());
    double sum = 0.0;
    for (std::size_t i = first; i < last; ++i)
        sum += static_cast<double>(audio[i]) * audio[i];
    return last > first ? std::sqrt(sum / static_cast<double>(last - first)) : 0.0;
}

} // namespace testsupport
