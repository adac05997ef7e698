// Resource pack: opening a 20,000-entry pack, looking names up, unscrambling, and reading a
// 1 MiB entry against the physical floor, a plain read of the same bytes (target: at most 1.3x).
#include "bench/PairedRatio.h"
#include "engine/data/DataPack.h"
#include "engine/data/Strings.h"
#include "tests/support/TempDir.h"
#include "tools/pack_builder/PackWriter.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kEntryCount = 20000;
constexpr std::size_t kBigSize = 1 << 20;
const std::u16string kBigName = u"data\\video\\big.bin";

std::u16string EntryName(int i) {
    return WideFromAscii("data\\tex\\level" + std::to_string(i % 40) + "\\Object_" + std::to_string(i) + ".png");
}

// The generated pack, removed at exit.
class BenchPack {
public:
    BenchPack() {
        m_file = m_folder.Path() / "data_eng.pak";
        PackWriter writer;
        for (int i = 0; i < kEntryCount - 1; ++i) {
            writer.Add(EntryName(i), std::vector<std::uint8_t>(std::size_t(64 + i % 200), std::uint8_t(i)));
        }
        std::vector<std::uint8_t> big(kBigSize);
        for (std::size_t i = 0; i < big.size(); ++i) {
            big[i] = std::uint8_t(i * 13);
        }
        writer.Add(kBigName, std::move(big));
        if (!writer.Write(m_file)) {
            std::abort();
        }
    }
    const std::filesystem::path& File() const { return m_file; }

private:
    testsupport::TempDir m_folder;
    std::filesystem::path m_file;
};

const BenchPack& Pack() {
    static const BenchPack pack;
    return pack;
}

void BM_Open(benchmark::State& state) {
    EDataPack pack;
    for (auto _ : state) {
        if (!pack.Open(Pack().File())) {
            state.SkipWithError("open failed");
            break;
        }
        state.PauseTiming();
        pack.Close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FindEntry(benchmark::State& state) {
    EDataPack pack;
    pack.Open(Pack().File());
    // Lookups in a scattered order, with the letter case the loaders happen to use.
    std::vector<std::u16string> names;
    for (int i = 0; i < 4096; ++i) {
        std::u16string name = EntryName(int((std::uint32_t(i) * 2654435761u) % kEntryCount));
        if (i % 2 == 0) {
            for (char16_t& c : name) {
                c = (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
            }
        }
        names.push_back(std::move(name));
    }
    std::size_t next = 0;
    for (auto _ : state) {
        std::int32_t offset = 0;
        std::int32_t size = 0;
        benchmark::DoNotOptimize(pack.FindEntry(names[next], offset, size));
        next = (next + 1) % names.size();
    }
}
BENCHMARK(BM_FindEntry)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_ReadEntry1MiB(benchmark::State& state) {
    EDataPack pack;
    pack.Open(Pack().File());
    std::vector<std::uint8_t> out;
    for (auto _ : state) {
        if (!pack.ReadEntry(kBigName, out)) {
            state.SkipWithError("read failed");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kBigSize));
}
BENCHMARK(BM_ReadEntry1MiB)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The unscrambling alone, in place over 1 MiB that stays in the cache.
void BM_Unscramble1MiB(benchmark::State& state) {
    std::vector<std::uint8_t> bytes(kBigSize, 0x5A);
    for (auto _ : state) {
        UnscrambleBuffer(kPackKey, bytes.data(), bytes.size());
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kBigSize));
}
BENCHMARK(BM_Unscramble1MiB)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// ReadEntry against the floor under it: the same bytes read into a fresh buffer of their size
// with one system call, nothing unscrambled. "ratio" is ReadEntry over the plain read.
void BM_ReadEntry1MiBOverPlainRead(benchmark::State& state) {
    EDataPack pack;
    pack.Open(Pack().File());
    std::int32_t offset = 0;
    std::int32_t size = 0;
    pack.FindEntry(kBigName, offset, size);
    const int fd = ::open(Pack().File().c_str(), O_RDONLY);
    std::vector<std::uint8_t> entry;
    std::vector<std::uint8_t> plain;
    bool ok = fd >= 0;
    bench::RunPaired(state, {"read_entry", [&] { ok = pack.ReadEntry(kBigName, entry) && ok; }, {}},
                     {"plain_read",
                      [&] {
                          std::vector<std::uint8_t> bytes(std::size_t(size), 0);
                          ok = ::pread(fd, bytes.data(), bytes.size(), offset) == ssize_t(size) && ok;
                          plain = std::move(bytes);
                      },
                      {}});
    if (!ok || entry.size() != plain.size()) {
        state.SkipWithError("read failed");
    }
    if (fd >= 0) {
        ::close(fd);
    }
}
BENCHMARK(BM_ReadEntry1MiBOverPlainRead)->Unit(benchmark::kMicrosecond)->Repetitions(15)->ReportAggregatesOnly(true);

} // namespace
