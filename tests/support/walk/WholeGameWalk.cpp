/*
 * Chains the step functions of the separate levels into one playthrough, joined so that the first
 * step to fail ends everything after it. Each level's function stops part way for one leave and
 * continue, then carries on with the steps that are still open, which shows that the save kept the
 * ones already done. After such a return the caller's hook gets the level's scene id. The order is
 * fixed, because a level's first step relies on the level before it having handed over. The reason
 * for a failure stays in the walker.
 */
#include "tests/support/walk/WholeGameWalk.h"

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/levels/level06/Level06Scene.h"
#include "game/levels/level07/Level07Scene.h"
#include "game/levels/level09/Level09Scene.h"
#include "game/temple/level/Level10Temple.h"
#include "tests/support/GameHost.h"
#include "tests/support/walk/LevelWalks.h"

namespace walk {

namespace {

using Look = std::function<void(int level)>;

// The level is back from its save: the caller may look at it before the walk goes on.
bool Continued(Walker& walker, const Look& look, int level) {
    // The hook may be empty, and it is not called on a walk that has failed. Ok() is asked again
    // afterwards, so a failure the hook records in the walker ends the chain too.
    if (look && walker.Ok())
        look(level);
    return walker.Ok();
}

bool LeaveAndContinueLevel(Walker& walker, const Look& look, int level) {
    return walker.LeaveAndContinue(level) && Continued(walker, look, level);
}

// Translates the first run's own stops into the scene ids that the caller's hook expects, so it
// sees one kind of number for the whole game.
int SceneOfStop(Stop at) {
    switch (at) {
    case Stop::PrologueContinued:
        return kSceneLevel00Excavation;
    case Stop::LockRoomContinued:
        return kSceneLevel002;
    case Stop::BarContinued:
        return kSceneLevel001;
    }
    return kSceneNone;
}

bool PlayTheBank(Walker& walker, const Look& look) {
    if (!BankToTheTimer(walker) || !BankDefuse(walker) || !BankLetter(walker) || !BankCabinet(walker) ||
        !BankOpenTheBoard(walker) || !BankSolveRow(walker, 0) || !BankLeaveTheBoardAndContinue(walker) ||
        !Continued(walker, look, kSceneLevel003))
        return false;
    // Row 0 was solved before the level was left and must have come back with the save, so the
    // loop starts at 1 and solves rows 1 to 4.
    for (int row = 1; row < 5; ++row) {
        if (!BankSolveRow(walker, row))
            return false;
    }
    return BankNotes(walker) && BankHalfKeyAndFarewell(walker);
}

// Levers 0 and 1 are set before leaving and 2 to 5 after, so the lock opens only if the save kept
// the first two.
bool PlayTheSmithy(Walker& walker, const Look& look) {
    return SmithyArrival(walker) && SmithyToTheBoard(walker) && SmithyLockLevers(walker, {0, 1}) &&
           SmithyLeaveAndContinueOnTheBoard(walker) && Continued(walker, look, kSceneLevel004Smithy) &&
           SmithyLockLevers(walker, {2, 3, 4, 5}) && SmithyHandOver(walker) && SmithyHorseshoe(walker);
}

bool PlayTheSheriff(Walker& walker, const Look& look) {
    // The level is left between the finds and the box, before the box is in pieces.
    if (!SheriffArrival(walker) || !SheriffFinds(walker) ||
        !LeaveAndContinueLevel(walker, look, kSceneLevel005Sheriff) || !SheriffBoxToPieces(walker) ||
        !SheriffBoxPieces(walker, "") || !SheriffBoxClosed(walker))
        return false;
    return SheriffRingLock(walker, "") && SheriffBrushAndLever(walker) && SheriffLeversOpen(walker) &&
           SheriffPlates(walker, 0, 8) && SheriffLeversAndCage(walker) && SheriffFinish(walker);
}

// The railway's puzzle is not idle to the walker: it is left once its board waits for a press,
// and its rules come back with it.
bool LeaveTheRailwayPuzzleAndContinue(Walker& walker, const Look& look) {
    // Casts the current scene on each call: a pointer kept from before leaving would not be the
    // level that is continued.
    const auto railway = [&] { return dynamic_cast<Level006Scene_Railroad*>(walker.Scene()); };
    // Walker::LeaveAndContinue would first wait for Idle(), so the wait here is for the puzzle's
    // own play state with no line running, and the menu steps are written out. After the return
    // the rules must begin again within 100 passes, 2 seconds at 20 ms each.
    return walker.PassUntil(
               [&] {
                   Level006Scene_Railroad* level = railway();
                   return level && level->GetPuzzleState() == Level006Scene_Railroad::kPuzzlePlay &&
                          !level->IsDialogRunning();
               },
               "the rail puzzle waiting before leaving") &&
           walker.Run("key Escape\nwait 1000\nclick 512 400\nwait 800\nmove 512 396\nclick 512 400\nwhen scene 14\n"
                      "wait 1000\nclick 747 430\nwhen scene 8\n") &&
           walker.Check(railway() != nullptr && railway()->IsIntroSuppressed(),
                        "the railway continued without its save") &&
           walker.PassUntil([&] { return railway() && railway()->IsDialogRunning(); }, "the puzzle's rules again",
                            100) &&
           Continued(walker, look, kSceneLevel006Railroad);
}

// The puzzle is opened a second time after the return because its rules run again. The solution
// goes on at 3, the bound where the first part stopped.
bool PlayTheRailway(Walker& walker, const Look& look) {
    return RailwayYard(walker) && RailwayPuzzleOpen(walker) && RailwaySolveByClicks(walker, 0, 3) &&
           LeaveTheRailwayPuzzleAndContinue(walker, look) && RailwayPuzzleOpen(walker) &&
           RailwaySolveByClicks(walker, 3, 9) && RailwayTrainAndComics(walker);
}

bool PlayTheHut(Walker& walker, const Look& look) {
    const auto hut = [&] { return dynamic_cast<CLevel07_Hizhina*>(walker.Scene()); };
    // Ring 0 is turned before leaving, rings 1 and 2 after. The lock must be ready and its line
    // over before the level is left.
    return HutWardrobe(walker) && HutOpenTheLock(walker) && HutTurnRing(walker, 0) &&
           walker.PassUntil(
               [&] { return hut() && hut()->GetRingLock().state == HutRingLock::kReady && !hut()->IsDialogRunning(); },
               "the lock waiting after the first ring") &&
           LeaveAndContinueLevel(walker, look, kSceneLevel07Hut) && HutTurnRing(walker, 1) && HutTurnRing(walker, 2) &&
           HutLockWon(walker) && HutSafeAndChest(walker) && HutReadTheDiary(walker);
}

bool PlayTheCamp(Walker& walker, const Look& look) {
    return CampIntro(walker) && CampSpiritHerbsAndFire(walker) && CampSorrelAndHerbs(walker) &&
           LeaveAndContinueLevel(walker, look, kSceneLevel08Indians) && CampBrewDogAndLetter(walker) &&
           CampAfterTheLetter(walker);
}

bool PlayTheHutReturn(Walker& walker, const Look& look) {
    // Statuette 0 is placed before leaving; the loop below places 1 to 4 on the continued level.
    if (!HutReturnCupboard(walker) || !HutReturnIntoTheDarkCellar(walker) || !HutReturnSecondCellar(walker) ||
        !HutReturnStatuettesAndGlue(walker) || !HutReturnPlaceStatuette(walker, 0) ||
        !LeaveAndContinueLevel(walker, look, kSceneLevel13HutReturn))
        return false;
    for (int postament = 1; postament < 5; ++postament) {
        if (!HutReturnPlaceStatuette(walker, postament))
            return false;
    }
    return HutReturnCache(walker);
}

bool PlayTheBarReturn(Walker& walker, const Look& look) {
    return BarReturnStart(walker, "") && BarReturnFinds(walker) &&
           LeaveAndContinueLevel(walker, look, kSceneLevel12BarReturn) && BarReturnKey(walker);
}

bool PlayTheMine(Walker& walker, const Look& look) {
    const auto mine = [&] { return dynamic_cast<CLevel09_Shaxta*>(walker.Scene()); };
    // After the return the gear puzzle has to be up again by itself; solving starts only once the
    // level reports that mode.
    return MineStart(walker) && MineBugsAndBox(walker) && MineOpenGearPuzzle(walker) &&
           LeaveAndContinueLevel(walker, look, kSceneLevel09Mine) &&
           walker.PassUntil([&] { return mine() && mine()->GetMode() == 2 && mine()->IsMinigameMode(); },
                            "the gear puzzle open again") &&
           MineSolveGearPuzzle(walker) && MineWaterLiftAndFinish(walker);
}

} // namespace

bool PlayToTheTemple(Walker& walker, const std::function<void(int level)>& continued) {
    BarFarewellSeen farewell;
    // The first run makes its leaves and continues itself and reports them through this lambda,
    // which must cope with an empty hook.
    const bool firstRun = PlayAFirstRun(walker, farewell, [&](Stop at) {
        if (continued)
            continued(SceneOfStop(at));
    });
    return firstRun && PlayTheBank(walker, continued) && PlayTheSmithy(walker, continued) &&
           PlayTheSheriff(walker, continued) && PlayTheRailway(walker, continued) && PlayTheHut(walker, continued) &&
           PlayTheCamp(walker, continued) && PlayTheHutReturn(walker, continued) &&
           PlayTheBarReturn(walker, continued) && PlayTheMine(walker, continued) && walker.Run("when scene 16\n") &&
           walker.Check(Temple(walker) != nullptr, "the temple not current after the mine");
}

bool PlayTheCampReturn(Walker& walker, const std::function<void(int level)>& continued) {
    EGame& game = walker.Host().Game();
    return CampReturnStart(walker, "") && CampReturnTent(walker) &&
           LeaveAndContinueLevel(walker, continued, kSceneLevel11IndiansReturn) && CampReturnDigSite(walker) &&
           CampReturnCave(walker) &&
           walker.PassUntil(
               [&] {
                   return game.GetTargetSceneId() == kSceneLevel10Temple ||
                          game.GetRequestedSceneId() == kSceneLevel10Temple ||
                          game.GetCurrentSceneId() == kSceneLevel10Temple;
               },
               "the temple asked for by the camp", 1500);
}

bool PlayTheWholeGame(Walker& walker, const std::function<void(int level)>& continued) {
    // The camp's return is played between the temple's two halves: the first half hands over to
    // the camp, and the second needs the camp to have sent the player back.
    return PlayToTheTemple(walker, continued) && TempleToTheCamp(walker) && PlayTheCampReturn(walker, continued) &&
           TempleFromTheCampToTheEnd(walker);
}

} // namespace walk
