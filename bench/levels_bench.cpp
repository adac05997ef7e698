// Every level and each of the temple's minigames in the game object, headless on the software
// renderer with every frame drawn, on the demo game. For each (its name first):
// - <name>/Build: from command 17 to the hand-over with the textures in (target at most 300 ms);
// - <name>/Save: the level's save into the profile's file;
// - <name>/Load: the level built again with that save applied, as continuing a game builds it;
// - <name>/Minute: a scripted minute (3000 passes of 20 ms) from the level's start: the level
//   played by presses as the end-to-end runs play it, in passes after the walk has ended.
//   Counters: "frame_max_ms" and "frame_p99_ms", the slowest and the 99th-percentile pass of the
//   frame loop (drawing, update, one event; target at most 8 ms), "update_max_ms" and
//   "update_p99_ms" the same for the update alone, "passes" those in the level. A walk that
//   stopped short of its end names its failure in the label.
// Every time is the main thread's CPU time, each build, save and load its own iteration's
// ("cpu_ms": the median).
#include "bench/LevelMinute.h"
#include "bench/SampleCounters.h"
#include "engine/core/GameCodes.h"
#include "game/levels/level02/Level02Scene.h"
#include "game/levels/level05/Level05Scene.h"
#include "tests/support/walk/LevelWalks.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using bench::LevelCase;
using walk::Walker;

// The temple with the minigame of the mode open, played (the spiders' room skipped) to its end.
LevelCase TempleMinigame(const char* name, int mode, bool (*solve)(Walker&)) {
    return {name, kSceneLevel10Temple, mode,
            [mode, solve](Walker& w) { return walk::TempleMinigameOpen(w, mode) && solve(w); }};
}

const std::vector<LevelCase>& Cases() {
    static const std::vector<LevelCase> cases{
        {"DigSite", kSceneLevel00Excavation, std::nullopt,
         [](Walker& w) {
             return walk::PrologueFirstSteps(w) && walk::PrologueLastSteps(w) && walk::ProloguePortal(w);
         }},
        {"LockRoom", kSceneLevel002, Level002Scene::kStageComics,
         [](Walker& w) {
             return walk::LockRoomOpening(w) && walk::LockRoomFindsAndTools(w) && walk::LockRoomSafe(w) &&
                    walk::LockRoomCode(w) && walk::LockRoomSkipTheLock(w);
         }},
        {"Bar", kSceneLevel001, std::nullopt,
         [](Walker& w) {
             walk::BarFarewellSeen seen;
             return walk::BarCups(w) && walk::BarHall(w) && walk::BarMachine(w) && walk::BarFarewell(w, seen);
         }},
        {"Bank", kSceneLevel003, 3,
         [](Walker& w) {
             bool ok = walk::BankToTheTimer(w) && walk::BankDefuse(w) && walk::BankLetter(w) && walk::BankCabinet(w) &&
                       walk::BankOpenTheBoard(w);
             for (int row = 0; ok && row < 4; ++row)
                 ok = walk::BankSolveRow(w, row);
             return ok && walk::BankNotes(w) && walk::BankHalfKeyAndFarewell(w);
         }},
        {"Smithy", kSceneLevel004Smithy, 2,
         [](Walker& w) {
             return walk::SmithyArrival(w) && walk::SmithyToTheBoard(w) &&
                    walk::SmithyLockLevers(w, {0, 1, 2, 3, 4, 5}) && walk::SmithyHandOver(w) &&
                    walk::SmithyHorseshoe(w);
         }},
        {"Sheriff", kSceneLevel005Sheriff, Level005Scene_Sherif::kModeRoom,
         [](Walker& w) {
             return w.Run("when scene 7\nwait 1000\n") && walk::SheriffFinds(w) && walk::SheriffBoxToPieces(w) &&
                    walk::SheriffBoxPieces(w, "") && walk::SheriffBoxClosed(w) && walk::SheriffRingLock(w, "") &&
                    walk::SheriffBrushAndLever(w) && walk::SheriffLeversOpen(w) && walk::SheriffPlates(w, 0, 8) &&
                    walk::SheriffLeversAndCage(w) && walk::SheriffFinish(w);
         }},
        {"Railway", kSceneLevel006Railroad, 0,
         [](Walker& w) {
             return walk::RailwayYard(w) && walk::RailwayPuzzleOpen(w) && walk::RailwaySolveByClicks(w) &&
                    walk::RailwayTrainAndComics(w);
         }},
        {"Hut", kSceneLevel07Hut, 1,
         [](Walker& w) {
             return walk::HutWardrobe(w) && walk::HutOpenTheLock(w) && walk::HutSolveTheLock(w) &&
                    walk::HutSafeAndChest(w) && walk::HutReadTheDiary(w);
         }},
        {"Camp", kSceneLevel08Indians, 1,
         [](Walker& w) {
             return walk::CampIntro(w) && walk::CampSpiritHerbsAndFire(w) && walk::CampSorrelAndHerbs(w) &&
                    walk::CampBrewDogAndLetter(w) && walk::CampAfterTheLetter(w);
         }},
        {"Mine", kSceneLevel09Mine, 1,
         [](Walker& w) {
             return walk::MineStart(w) && walk::MineBugsAndBox(w) && walk::MineOpenGearPuzzle(w) &&
                    walk::MineSolveGearPuzzle(w) && walk::MineWaterLiftAndFinish(w);
         }},
        {"Temple", kSceneLevel10Temple, 0,
         [](Walker& w) {
             return walk::TempleFirstArrival(w) && walk::TempleBlueRoomSpheres(w) && walk::TempleBlueRoomStatue(w) &&
                    walk::TempleToThePortalRoom(w) && walk::TempleToTheGreenRoom(w) && walk::TempleGreenRoomCells(w);
         }},
        TempleMinigame("TempleBlueMinigame", 2, walk::TempleSolveBlue),
        TempleMinigame("TempleGreenMinigame", 3, walk::TempleSolveGreen),
        TempleMinigame("TempleRedMinigame", 4, walk::TempleSolveRed),
        TempleMinigame("TempleSpidersMinigame", 5, walk::TempleSkipSpiders),
        TempleMinigame("TempleLastMinigame", 6, walk::TempleSolveLast),
        {"CampReturn", kSceneLevel11IndiansReturn, 0,
         [](Walker& w) {
             return walk::CampReturnStart(w, "") && walk::CampReturnTent(w) && walk::CampReturnDigSite(w);
         }},
        {"BarReturn", kSceneLevel12BarReturn, 0,
         [](Walker& w) { return walk::BarReturnStart(w, "") && walk::BarReturnFinds(w) && walk::BarReturnKey(w); }},
        {"HutReturn", kSceneLevel13HutReturn, 0,
         [](Walker& w) {
             return walk::HutReturnCupboard(w) && walk::HutReturnIntoTheDarkCellar(w) &&
                    walk::HutReturnSecondCellar(w) && walk::HutReturnStatuettesAndGlue(w);
         }},
    };
    return cases;
}

bool Started(benchmark::State& state, const bench::LevelMinute& level, const LevelCase& which) {
    if (level.Started())
        return true;
    state.SkipWithError((std::string(which.name) + " did not start").c_str());
    return false;
}

// Each iteration's time of a build, save or load: its median as "cpu_ms".
void TimeEach(benchmark::State& state, const LevelCase& which, const char* what,
              const std::function<double(bench::LevelMinute&)>& once) {
    bench::LevelMinute level(which);
    if (!Started(state, level, which))
        return;
    std::vector<double> times;
    for (auto _ : state) {
        const double ms = once(level);
        if (ms < 0.0) {
            state.SkipWithError((std::string(which.name) + ": " + what + " failed").c_str());
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        times.push_back(ms);
    }
    if (!times.empty())
        state.counters["cpu_ms"] = bench::Median(times);
}

void Minute(benchmark::State& state, const LevelCase& which) {
    bench::LevelMinute level(which);
    if (!Started(state, level, which))
        return;
    for (auto _ : state) {
        const std::string failure = level.PlayAMinute();
        if (!failure.empty())
            state.SetLabel("walk stopped: " + failure);
    }
    level.Report(state);
}

const bool kRegistered = [] {
    for (const LevelCase& which : Cases()) {
        const std::string name = which.name;
        benchmark::RegisterBenchmark((name + "/Build").c_str(),
                                     [&which](benchmark::State& state) {
                                         TimeEach(state, which, "the build",
                                                  [](bench::LevelMinute& level) { return level.TimeBuild(false); });
                                     })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark((name + "/Save").c_str(),
                                     [&which](benchmark::State& state) {
                                         TimeEach(state, which, "the save",
                                                  [](bench::LevelMinute& level) { return level.TimeSave(); });
                                     })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark((name + "/Load").c_str(),
                                     [&which](benchmark::State& state) {
                                         TimeEach(state, which, "the load", [](bench::LevelMinute& level) {
                                             return level.TimeSave() < 0.0 ? -1.0 : level.TimeBuild(true);
                                         });
                                     })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark((name + "/Minute").c_str(),
                                     [&which](benchmark::State& state) { Minute(state, which); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    return true;
}();

} // namespace
