#pragma once

// Two ways of doing the same work judged against each other in one process: every iteration
// runs both sides, the leading side alternating, so that both meet the same state of a shared
// machine. Each side's median time and the ratio of the medians become counters; run it with
// repetitions and read the median of "ratio".
#include "bench/SampleCounters.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct PairedSide {
    std::string name;
    // The timed work.
    std::function<void()> run;
    // Untimed clean-up after each run; may be empty.
    std::function<void()> reset;
};

// Reports "<name>_us" for each side and "ratio" = first / second.
inline void RunPaired(benchmark::State& state, const PairedSide& first, const PairedSide& second) {
    using Clock = std::chrono::steady_clock;
    const PairedSide* sides[2] = {&first, &second};
    std::vector<double> micros[2];
    bool firstLeads = true;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            const int side = (turn == 0) == firstLeads ? 0 : 1;
            const auto start = Clock::now();
            sides[side]->run();
            micros[side].push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            if (sides[side]->reset) {
                state.PauseTiming();
                sides[side]->reset();
                state.ResumeTiming();
            }
        }
        firstLeads = !firstLeads;
    }
    const double a = Median(micros[0]);
    const double b = Median(micros[1]);
    state.counters[first.name + "_us"] = a;
    state.counters[second.name + "_us"] = b;
    state.counters["ratio"] = b > 0.0 ? a / b : 0.0;
}

} // namespace bench
