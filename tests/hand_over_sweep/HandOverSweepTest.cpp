// The hand-over sweep in CI (label hand_over_sweep): the hand-overs where players met screens that
// stopped answering are swept in full, a press on every button place shown before and after at
// every frame from a second before the next screen comes to a second after, and a sample of the
// others at fewer frames; after each press the next screen must answer (a comics page turns by
// NEXT, the open diary shows and closes, the side panel's buttons answer, Escape opens the menu,
// a level left and continued comes back without a warning). A failure names the hand-over, the
// place, the time from the arrival and the check, with the input script that replays it (written
// beside the test's working directory) and the sweep of that press alone. The failures met today
// wait for their mends in kKnownFailures, the one list of them. The whole table by hand:
// hand_over_sweep (tests/hand_over_sweep/HandOverSweepMain.cpp).
#include "tests/support/TempDir.h"
#include "tests/support/sweep/HandOvers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A check that fails today somewhere in a hand-over's sweep, for a fault not mended yet. The
// sweep must still meet it (a row whose fault no longer shows goes), and no failure else.
struct KnownFailure {
    const char* handOver;
    const char* check;
    const char* fault;
};

const std::vector<KnownFailure> kKnownFailures = {};

bool Known(std::string_view handOver, std::string_view check) {
    for (const KnownFailure& known : kKnownFailures)
        if (handOver == known.handOver && check == known.check)
            return true;
    return false;
}

// Sweeps the hand-over; every failure must be a known one, and every known one of it met.
void ExpectTheNextScreenAnswers(const char* id, const sweep::SweepSettings& given) {
    const sweep::HandOver* handOver = sweep::FindHandOver(id);
    ASSERT_NE(handOver, nullptr) << id << " is no hand-over of the table";
    SCOPED_TRACE(std::string(id) + ": " + handOver->what);
    testsupport::TempDir replays;
    sweep::SweepSettings settings = given;
    settings.replayFolder = replays.Path();
    const sweep::SweepReport report = sweep::SweepHandOver(*handOver, settings);
    ASSERT_TRUE(report.setupFailure.empty()) << report.setupFailure;
    EXPECT_GT(report.presses, 0);
    // Scripted hand-overs: every press is checked.
    EXPECT_TRUE(report.unchecked.empty()) << sweep::Describe(*handOver, report.unchecked.front());
    std::printf("%s: %d presses, %zu failed, %.1f s CPU\n", id, report.presses, report.failures.size(),
                report.cpuSeconds);
    std::set<std::string> knownMet;
    for (sweep::PressFailure failure : report.failures) {
        if (Known(id, failure.check)) {
            knownMet.insert(failure.check);
            continue;
        }
        // Kept beside the working directory, as the random player's failing runs are.
        if (!failure.replay.empty()) {
            const fs::path kept = fs::current_path() / failure.replay.filename();
            std::error_code error;
            fs::copy_file(failure.replay, kept, fs::copy_options::overwrite_existing, error);
            failure.replay = error ? fs::path() : kept;
        }
        ADD_FAILURE() << sweep::Describe(*handOver, failure);
    }
    for (const KnownFailure& known : kKnownFailures) {
        if (id == std::string_view(known.handOver)) {
            EXPECT_EQ(knownMet.count(known.check), 1u) << "no longer met, so mended: " << known.fault << " ("
                                                       << known.check << "); its row in kKnownFailures goes";
        }
    }
}

// Every frame and place; the thorough checks (the side panel's DIARY, and the level's leaves and
// continues, a load each) at every sixteenth frame: CPU is the copies'.
sweep::SweepSettings InFull() {
    sweep::SweepSettings settings;
    settings.thorough = [](int frame, int, std::size_t) { return frame % 16 == 0; };
    return settings;
}

// A twelfth of the presses, each place at other frames, a quarter of them checked thoroughly.
sweep::SweepSettings Sampled() {
    sweep::SweepSettings settings;
    settings.pick = [](int frame, int, std::size_t place) { return (frame + static_cast<int>(place)) % 12 == 0; };
    settings.thorough = [](int frame, int, std::size_t place) { return (frame + static_cast<int>(place)) % 48 == 0; };
    return settings;
}

TEST(HandOverSweepTempleFinish, TheFinishComicsTurnsAfterAPressAtAnyFrameAndPlace) {
    ExpectTheNextScreenAnswers("temple-finish", InFull());
}

TEST(HandOverSweepRailwayFinish, TheFinishComicsTurnsAfterAPressAtAnyFrameAndPlace) {
    ExpectTheNextScreenAnswers("railway-finish", InFull());
}

TEST(HandOverSweepSheriffLock, TheDiaryShowsAfterAPressAtAnyFrameAndPlace) {
    ExpectTheNextScreenAnswers("sheriff-lock-diary", InFull());
}

TEST(HandOverSweepSample, EachKindOfHandOverAnswersAtSampledFrames) {
    for (const char* id : {"lockroom-comics-begins", "lockroom-comics-ends", "lockroom-menu-closes",
                           "railway-puzzle-diary-closes", "temple-green-loads", "sheriff-finish-into-railway"})
        ExpectTheNextScreenAnswers(id, Sampled());
}

} // namespace
