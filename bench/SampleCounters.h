#pragma once

// The times (ms) a benchmark kept, one per iteration, turned into its counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// The value below which the fraction of the values lies (nearest rank).
inline double Percentile(std::vector<double> values, double fraction) {
    if (values.empty())
        return 0.0;
    const auto rank = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    const auto at = values.begin() + std::ptrdiff_t(std::min(rank, values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

inline double Median(std::vector<double> values) {
    return Percentile(std::move(values), 0.5);
}

// The median as "median_ms"; nothing when no time was kept.
inline void ReportMedian(benchmark::State& state, const std::vector<double>& samples) {
    if (!samples.empty())
        state.counters["median_ms"] = Median(samples);
}

// "<what>_max_ms" and "<what>_p99_ms"; nothing when no time was kept.
inline void ReportSlowestAndPercentile(benchmark::State& state, const std::string& what,
                                       const std::vector<double>& samples) {
    if (samples.empty())
        return;
    state.counters[what + "_max_ms"] = *std::max_element(samples.begin(), samples.end());
    state.counters[what + "_p99_ms"] = Percentile(samples, 0.99);
}

// The slowest as "max_ms" too.
inline void ReportSlowestAndMedian(benchmark::State& state, const std::vector<double>& samples) {
    if (samples.empty())
        return;
    state.counters["max_ms"] = *std::max_element(samples.begin(), samples.end());
    ReportMedian(state, samples);
}

} // namespace bench
