#pragma once

// The times (ms) a benchmark kept, one per iteration, turned into its counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace bench {

inline double Median(std::vector<double> values) {
    if (values.empty())
        return 0.0;
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The median as "median_ms"; nothing when no time was kept.
inline void ReportMedian(benchmark::State& state, const std::vector<double>& samples) {
    if (!samples.empty())
        state.counters["median_ms"] = Median(samples);
}

// The slowest as "max_ms" too.
inline void ReportSlowestAndMedian(benchmark::State& state, const std::vector<double>& samples) {
    if (samples.empty())
        return;
    state.counters["max_ms"] = *std::max_element(samples.begin(), samples.end());
    ReportMedian(state, samples);
}

} // namespace bench
