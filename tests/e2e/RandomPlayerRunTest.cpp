// The seeded random player end to end: the real game object, booted in-process and headless on
// the built demo game through the real start-up (as the game program runs an input script with
// VORREL_START), presses while the level loads, then plays bursts of presses, double presses,
// drags, Escape, waits and leaves through the in-game menu continued from the main menu at every
// level start and in the temple's rooms. After each burst the game must still answer (the in-game
// menu opens and closes, a comics page turns on NEXT, a minigame's side panel takes its buttons,
// the hint's choice ends), a continue must bring the level back from its save, no level may hand
// over before the story step that ends it, and nothing may be written to stderr (a save the game
// wrote is continued without a word). A failing run names its seed and writes its script, which
// replays the run here (tests/random_player, --replay) and in the game program. More seeds by
// hand: random_player. The starts, their seeds and the faults met at each are the player's level
// table (RandomLevels.h); the faults not mended yet wait for their mends
// (VORREL_RANDOM_KNOWN_FAULTS=1 runs them).
#include "engine/core/GameCodes.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/GameProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/walk/RandomChecks.h"
#include "tests/support/walk/RandomPlayer.h"
#include "tests/support/walk/TempleArrivalWalk.h"
#include "tests/support/walk/TempleFinaleWalk.h"
#include "tests/support/walk/WholeGameWalk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool RandomKnownFaultsRun() {
    const char* value = std::getenv("VORREL_RANDOM_KNOWN_FAULTS");
    return value && std::string(value) == "1";
}

// The run's script beside the test's working directory, for the failure message.
fs::path WriteRandomScript(const randomplay::LevelStart& start, std::uint64_t seed, const std::string& script) {
    const fs::path file = fs::current_path() / ("random_" + std::to_string(start.scene) + "_" +
                                                std::to_string(start.value) + "_seed" + std::to_string(seed) + ".txt");
    std::ofstream(file, std::ios::binary) << script;
    return file;
}

randomplay::RunReport PlayRandomSeed(const randomplay::LevelStart& start, std::uint64_t seed,
                                     randomplay::PlayerKind player = randomplay::PlayerKind::kWithLeaves) {
    testsupport::GameHost host;
    randomplay::PlaySettings settings;
    settings.player = player;
    return randomplay::PlayRandomly(host, start, seed, settings);
}

randomplay::RunReport ReplayRandomScript(const randomplay::LevelStart& start, const std::string& script,
                                         bool developer = false) {
    testsupport::GameHost host;
    host.Options().developerMode = developer;
    return randomplay::Replay(host, start, script);
}

// A fault of the table's rows, run by its seed and by its script.
void ExpectTheFaultAnswers(const randomplay::LevelStart& start, const randomplay::FaultRun& fault) {
    SCOPED_TRACE(std::string(fault.fault) + ": " + start.what);
    if (fault.seed != 0) {
        SCOPED_TRACE("seed " + std::to_string(fault.seed));
        const randomplay::RunReport report = PlayRandomSeed(start, fault.seed, fault.player);
        EXPECT_TRUE(report.faults.empty())
            << randomplay::Describe(report.faults) << "replay: " << WriteRandomScript(start, fault.seed, report.script)
            << " with --start " << randomplay::StartText(start);
    }
    if (fault.script) {
        SCOPED_TRACE(fault.script);
        const std::string script =
            testsupport::ReadFileText(fs::path(VORREL_E2E_SCRIPTS) / "random_player" / fault.script);
        ASSERT_FALSE(script.empty());
        const randomplay::RunReport report = ReplayRandomScript(start, script);
        EXPECT_TRUE(report.faults.empty()) << randomplay::Describe(report.faults);
    }
}

// Every start's seeds, as the level table gives them.
TEST(RandomPlayerSeeds, EverySeedAnswersAfterEveryBurst) {
    for (const randomplay::LevelStart& start : randomplay::LevelStarts()) {
        for (const std::uint64_t seed : randomplay::FindStartRow(start.scene, start.value)->seeds) {
            SCOPED_TRACE(std::string(start.what) + ", seed " + std::to_string(seed));
            const randomplay::RunReport report = PlayRandomSeed(start, seed);
            EXPECT_TRUE(report.faults.empty())
                << randomplay::Describe(report.faults) << "replay: " << WriteRandomScript(start, seed, report.script)
                << " with --start " << randomplay::StartText(start);
            EXPECT_GT(report.bursts, 0);
        }
    }
}

// The seeds and shortest scripts of the faults met and mended, each of the table's rows.
TEST(RandomPlayerSeeds, TheMendedFaultsAnswer) {
    for (const randomplay::LevelStart& start : randomplay::LevelStarts())
        for (const randomplay::FaultRun& fault : randomplay::FindStartRow(start.scene, start.value)->faults)
            if (!fault.awaitsMend)
                ExpectTheFaultAnswers(start, fault);
}

// Every level of the table has its ways on, and each start its seeds; every fault row names a seed
// or a script, and each script is there.
TEST(RandomPlayerRun, TheLevelTableIsWhole) {
    for (const randomplay::RandomLevel& level : randomplay::RandomLevels()) {
        SCOPED_TRACE("scene " + std::to_string(level.scene));
        EXPECT_FALSE(level.endings.empty());
        EXPECT_FALSE(level.starts.empty());
        for (const randomplay::StartRow& row : level.starts) {
            SCOPED_TRACE(row.what);
            EXPECT_FALSE(row.seeds.empty());
            for (const randomplay::FaultRun& fault : row.faults) {
                EXPECT_TRUE(fault.seed != 0 || fault.script) << fault.fault;
                if (fault.script) {
                    EXPECT_TRUE(fs::is_regular_file(fs::path(VORREL_E2E_SCRIPTS) / "random_player" / fault.script))
                        << fault.script;
                }
            }
        }
    }
}

// The faults' seeds and scripts that wait for their mends.
TEST(RandomPlayerRun, FaultsFoundAnswerOnceMended) {
    if (!RandomKnownFaultsRun())
        GTEST_SKIP() << "VORREL_RANDOM_KNOWN_FAULTS=1 runs the seeds and scripts of faults not mended yet";
    for (const randomplay::LevelStart& start : randomplay::LevelStarts())
        for (const randomplay::FaultRun& fault : randomplay::FindStartRow(start.scene, start.value)->faults)
            if (fault.awaitsMend)
                ExpectTheFaultAnswers(start, fault);
}

// The script a run writes replays it: the same steps, the same checks, the same ending, through
// the run's presses while the level loads and its leaves and continues.
TEST(RandomPlayerRun, ItsScriptReplaysTheRun) {
    const randomplay::LevelStart start = *randomplay::FindLevelStart(kSceneLevel10Temple, 3);
    const randomplay::RunReport played = PlayRandomSeed(start, 2);
    ASSERT_NE(played.script.find("# presses while the level loads"), std::string::npos);
    ASSERT_NE(played.script.find("# expect continued"), std::string::npos);
    ASSERT_TRUE(played.faults.empty()) << randomplay::Describe(played.faults);
    const randomplay::RunReport replayed = ReplayRandomScript(start, played.script);
    EXPECT_TRUE(replayed.faults.empty()) << randomplay::Describe(replayed.faults);
    EXPECT_EQ(played.endState, replayed.endState);
    // Past the header (which says how the script came about) the records agree line by line.
    const auto body = [](const std::string& script) { return script.substr(script.find("\n\n")); };
    const auto strip = [](std::string text) {
        std::string kept;
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t end = text.find('\n', at);
            const std::string line = text.substr(at, end - at);
            const bool note =
                line.rfind("# ", 0) == 0 && line.rfind("# expect", 0) != 0 && line.rfind("# mark", 0) != 0;
            if (!line.empty() && !note)
                kept += line + "\n";
            at = end == std::string::npos ? text.size() : end + 1;
        }
        return kept;
    };
    EXPECT_EQ(strip(body(played.script)), strip(body(replayed.script)));
}

// What a check expects is read from the script's comments: each fails where the game does not
// do it, with its name as the fault.
TEST(RandomPlayerRun, ExpectationsFailWhereTheGameDoesNotAnswer) {
    struct Case {
        const char* what;
        int scene;
        int value;
        std::string steps;
        const char* fault; // nullptr: the script runs through
    };
    // The rail puzzle skipped once its charge is full; the train leaves with the pointer hidden,
    // and the menu opened and closed over it turns the side panel's buttons back on.
    const std::string trainLeaving = "wait 62000\nmove 858 739\nwait 100\nclick 858 739\nwait 2000\n"
                                     "key Escape\nwait 800\nkey Escape\nwait 800\n";
    const Case cases[] = {
        {"the menu opens in the room", kSceneLevel002, 1,
         "wait 3000\n# expect menu allowed\nkey Escape\nwait 800\n# expect menu open\nkey Escape\nwait 800\n"
         "# expect menu closed\n",
         nullptr},
        {"no Escape, no menu", kSceneLevel002, 1, "wait 3000\n# expect menu allowed\nwait 800\n# expect menu open\n",
         "menu open"},
        {"the start comics keeps the menu shut", kSceneLevel002, 3,
         "wait 2000\nkey Escape\nwait 800\n# expect menu open\n", "menu open"},
        {"the main menu's start continues the lock room from its save", kSceneLevel002, 1,
         "wait 3000\nkey Escape\nwait 800\nclick 512 400\nwait 800\nclick 512 400\nwhen scene 14\nwait 1000\n"
         "click 747 430\nwhen scene 3\n# expect scene 3\n# expect continued\n",
         nullptr},
        {"a level started afresh is no continue", kSceneLevel002, 1, "wait 3000\n# expect continued\n", "continued"},
        {"NEXT turns the page", kSceneLevel002, 3,
         "wait 2500\n# expect page shown\n# mark page\nmove 942 730\nwait 100\nclick 942 730\nwait 1000\n"
         "# expect page turned\n",
         nullptr},
        {"without NEXT the page stays", kSceneLevel002, 3,
         "wait 2500\n# expect page shown\n# mark page\nwait 1000\n# expect page turned\n", "page turned"},
        {"the rail puzzle's side panel opens the diary", kSceneLevel006Railroad, 1,
         "wait 6000\n# expect side panel up\nmove 979 728\nwait 100\nclick 979 728\nwait 800\n# expect diary open\n",
         nullptr},
        {"the leaving train's hidden pointer reaches no side panel", kSceneLevel006Railroad, 1,
         trainLeaving + "# expect side panel up\n", "side panel up"},
        {"Escape opens the menu over the leaving train", kSceneLevel006Railroad, 1,
         trainLeaving + "# expect menu allowed\nkey Escape\nwait 800\n# expect menu open\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const randomplay::LevelStart start = *randomplay::FindLevelStart(c.scene, c.value);
        const randomplay::RunReport report = ReplayRandomScript(
            start, testsupport::ScriptThroughTheStartUp() + "when scene " + std::to_string(c.scene) + "\n" + c.steps);
        if (!c.fault) {
            EXPECT_TRUE(report.faults.empty()) << randomplay::Describe(report.faults);
            continue;
        }
        ASSERT_FALSE(report.faults.empty()) << "nothing failed";
        EXPECT_EQ(report.faults.front().check, c.fault) << randomplay::Describe(report.faults);
    }
}

// The lock room from its opening (3:0): through the opening's lines, the first two finds taken, the
// last taken and the hint pressed as it flies. The find finishes the room, whose collect-all sweep
// locks the panel, the hint button with it, for a second and a half.
std::string LockRoomHintAsTheLastFindFlies() {
    const std::string presses = "move 942 730\nwait 400\nclick 942 730\nwait 3850\nclick 942 730\n"
                                "wait 2684\nmove 942 730\nwait 60\nclick 942 730\nwait 2549\n"
                                "click 704 624\nclick 704 624\nwait 933\nclick 134 414\nwait 140\n"
                                "move 524 604\nwait 140\nclick 524 604\nwait 828\n"
                                "move 227 719\nwait 100\nclick 227 719\n";
    return testsupport::ScriptThroughTheStartUp() + "when scene 3\n" + presses;
}

// The hint's choice made while the lock room's last find flies: the check of the choice is made
// only once neither the take nor the sweep is under way; then the hint button ends the choice.
TEST(RandomPlayerRun, TheHintChoiceIsCheckedOnlyOnceNoSweepLocksThePanel) {
    const struct {
        int waitMs; // from the hint's press to the check
        const char* fault;
    } cases[] = {
        {1000, "hint choosing"}, // the find still flies
        {3000, "hint choosing"}, // the sweep runs
        {5000, nullptr},         // the sweep is over
    };
    const randomplay::LevelStart start = *randomplay::FindLevelStart(kSceneLevel002, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.waitMs);
        const std::string check = "wait " + std::to_string(c.waitMs) +
                                  "\n# expect hint choosing\nmove 227 719\nwait 100\nclick 227 719\nwait 800\n"
                                  "# expect hint choice over\n";
        const randomplay::RunReport report = ReplayRandomScript(start, LockRoomHintAsTheLastFindFlies() + check);
        if (!c.fault) {
            EXPECT_TRUE(report.faults.empty()) << randomplay::Describe(report.faults);
            continue;
        }
        ASSERT_FALSE(report.faults.empty()) << "nothing failed";
        EXPECT_EQ(report.faults.front().check, c.fault) << randomplay::Describe(report.faults);
    }
}

// The sweep's end enables the panel's buttons, the diary's with them, with the hint's choice on: a
// press on the diary button opens the diary over the choice. The diary's close button is checked
// first; once it is closed, the hint button ends the choice the diary left.
TEST(RandomPlayerRun, TheDiaryOverTheHintChoiceIsClosedFirst) {
    const std::string diaryOverTheChoice = "wait 5000\nmove 933 740\nwait 100\nclick 933 740\nwait 800\n";
    const struct {
        const char* what;
        const char* checks;
        const char* fault;
    } cases[] = {
        {"the hint's check under the diary", "# expect hint choosing\n", "hint choosing"},
        {"the diary closed, then the hint",
         "# expect diary open\nmove 828 685\nwait 100\nclick 828 685\nwait 800\n# expect diary closed\n"
         "# expect hint choosing\nmove 227 719\nwait 100\nclick 227 719\nwait 800\n# expect hint choice over\n",
         nullptr},
    };
    const randomplay::LevelStart start = *randomplay::FindLevelStart(kSceneLevel002, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const randomplay::RunReport report =
            ReplayRandomScript(start, LockRoomHintAsTheLastFindFlies() + diaryOverTheChoice + c.checks);
        if (!c.fault) {
            EXPECT_TRUE(report.faults.empty()) << randomplay::Describe(report.faults);
            continue;
        }
        ASSERT_FALSE(report.faults.empty()) << "nothing failed";
        EXPECT_EQ(report.faults.front().check, c.fault) << randomplay::Describe(report.faults);
        EXPECT_NE(report.faults.front().detail.find("diary open, hint choosing"), std::string::npos)
            << report.faults.front().detail;
    }
}

// A level's hand-over is judged by its story: the farewell comics read lets the bank go on to
// the smithy; the developer's shortcut ends the game in the temple's first room, long before
// its finish comics.
TEST(RandomPlayerRun, AHandOverBeforeTheLevelsEndingStepIsAFault) {
    const std::string startUp = testsupport::ScriptThroughTheStartUp();
    std::string reading = "wait 2000\n";
    for (int page = 0; page < 12; ++page)
        reading += "click 512 384\nwait 1200\n";
    const randomplay::RunReport farewell =
        ReplayRandomScript(*randomplay::FindLevelStart(kSceneLevel003, 5), startUp + "when scene 4\n" + reading);
    EXPECT_TRUE(farewell.faults.empty()) << randomplay::Describe(farewell.faults);
    EXPECT_TRUE(farewell.finished);

    const randomplay::RunReport shortcut =
        ReplayRandomScript(*randomplay::FindLevelStart(kSceneLevel10Temple, 0),
                           startUp + "when scene 16\nwait 3000\nclick 500 300 ctrl\nwait 60000\n", true);
    ASSERT_FALSE(shortcut.faults.empty()) << "the shortcut went unnoticed";
    EXPECT_EQ(shortcut.faults.front().check, "early hand-over") << randomplay::Describe(shortcut.faults);
    EXPECT_FALSE(shortcut.finished);
}

// The endings' table agrees with the story: the whole demo game played as a player plays it
// (each level left through the menu and continued once on the way) hands every level over at
// its ending step, and each is judged so.
TEST(RandomPlayerEndings, TheStoryHandsEveryLevelOverAtItsEndingStep) {
    testsupport::GameHost host;
    ASSERT_TRUE(testsupport::PrepareDemoGame(host));
    ASSERT_TRUE(host.Start());
    std::vector<randomplay::EndingWatch> watches;
    std::vector<int> levels;
    for (const randomplay::RandomLevel& level : randomplay::RandomLevels()) {
        levels.push_back(level.scene);
        watches.emplace_back(randomplay::LevelStart{level.starts.front().what, level.scene, -1});
    }
    walk::Walker walker(host);
    walker.afterPass = [&] {
        for (randomplay::EndingWatch& watch : watches)
            watch.AfterPass(host.Game());
    };
    ASSERT_TRUE(walk::PlayToTheTemple(walker) && walk::TempleToTheCamp(walker) && walk::PlayTheCampReturn(walker) &&
                walk::TempleFromTheCampToTheEnd(walker))
        << walker.Failure();
    for (std::size_t level = 0; level < watches.size(); ++level) {
        SCOPED_TRACE("scene " + std::to_string(levels[level]));
        EXPECT_FALSE(watches[level].Early()) << watches[level].Early()->detail;
        EXPECT_TRUE(watches[level].Finished());
    }
}

} // namespace
