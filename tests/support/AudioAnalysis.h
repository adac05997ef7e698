#pragma once

#include <vector>

namespace testsupport {

// Checks on mixed sound output: interleaved stereo at the output rate, spans given in
// milliseconds from the start of the recording.

// Amplitude of the frequency in the mono mix of the span (Goertzel).
double ToneLevel(const std::vector<float>& audio, int fromMs, int toMs, double hz);
// The loudest the frequency gets in any 100 ms of the span, looked at every 20 ms.
double PeakToneLevel(const std::vector<float>& audio, int fromMs, int toMs, double hz);
// Root mean square of both channels over the span.
double Rms(const std::vector<float>& audio, int fromMs, int toMs);

} // namespace testsupport
