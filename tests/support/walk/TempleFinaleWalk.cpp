/*
 * Plays the temple's closing stretch with scripted pointer input and checks the game's state along
 * the way. The steps are chained with &&, so the first failure ends the walk. Their order matters,
 * because a step starts on the screen where the one before it stopped: the red room, the fifth
 * room and back, the old device, the last minigame, then the finish comics. Input goes in as text
 * commands to the walker, while progress is read back from the live temple scene and the game's
 * named values.
 */
#include "tests/support/walk/TempleFinaleWalk.h"

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/scene/Gudget.h"
#include "game/scene/ScreenItem.h"
#include "game/temple/level/Level10Temple.h"
#include "game/temple/minigames/Minigame05Scene.h"
#include "tests/game/support/ComicsPages.h"
#include "tests/support/walk/TempleMinigameWalk.h"
#include "tests/support/walk/TempleWalk.h"

#include <string>
#include <vector>

namespace walk {
namespace {

// On until the temple is the player's again, then on the screen.
bool TempleReadyOn(Walker& walker, std::u16string_view id, const std::string& what) {
    // The screen is tested once, after the wait, so a temple that becomes ready on another screen
    // fails at once.
    return TempleReady(walker, what) && walker.Check(TempleOnScreen(walker, id), what + ": not on " + Narrow(id));
}

// The panel's back button, found where the panel draws it.
bool PressTempleBackButton(Walker& walker) {
    CLevel10_Temple* temple = Temple(walker);
    if (!walker.Check(temple != nullptr, "not in the temple"))
        return false;
    // The scan goes row by row in steps of 4, so the press lands on the first point hit, near the
    // button's upper edge and not in its middle.
    for (int y = 0; y < 768; y += 4)
        for (int x = 0; x < 1024; x += 4)
            if (temple->IsPointOnBackButton(x, y))
                return walker.Run("move " + At(x, y) + "\nwait 60\nclick " + At(x, y) + "\nwait 100\n");
    return walker.Fail("no back button on the temple's panel");
}

// The red room's find list, which keeps the inventory locked while it runs.
bool RedRoomFinds(Walker& walker) {
    CLevel10_Temple* temple = Temple(walker);
    return walker.TakeListedFinds({u"obj_room04_0", u"obj_room04_1", u"obj_room04_2"}) &&
           walker.PassUntil([&] { return walker.Idle() && temple->GetScreenStage() != 0; }, "the red room's list done");
}

// The fifth room's passage is the red room's right edge.
bool IntoTheFifthRoom(Walker& walker) {
    // The room is checked first because the press is a bare coordinate that would be sent on any
    // screen.
    return walker.Check(TempleOnScreen(walker, u"id_room4"), "not in the red room") &&
           walker.Run("move 962 400\nwait 60\nclick 962 400\nwait 100\n") &&
           walker.PassUntil([&] { return TempleOnScreen(walker, u"id_room5"); }, "into the fifth room", 1000) &&
           TempleReadyOn(walker, u"id_room5", "the fifth room given to the player");
}

// The back button leads from the fifth room to the red room.
bool BackToTheRedRoom(Walker& walker) {
    return PressTempleBackButton(walker) &&
           walker.PassUntil([&] { return TempleOnScreen(walker, u"id_room4"); }, "back in the red room", 1000) &&
           TempleReadyOn(walker, u"id_room4", "the red room given to the player");
}

} // namespace

// Statuettes stand 120 apart: k = 3 gives x = 205 + 240 = 445.
std::string StatuetteClick(int k) {
    const std::string at = At(205 + 120 * (k - 1), 345);
    return "move " + at + "\nwait 60\nclick " + at + "\nwait 1000\n";
}

std::string PostamentClick(int p) {
    return "click " + At(215 + 120 * (p - 1), 470) + "\nwait 100\n";
}

bool TempleAfterReturnComics(Walker& walker) {
    // The temple is looked up anew on each pass, as it is null until it is the current scene.
    // State 2 tells this comics from the finish comics, which is state 3.
    if (!walker.PassUntil([&] { return Temple(walker) && Temple(walker)->IsComicsPlaying(); },
                          "the after-return comics", 3000) ||
        !walker.Check(Temple(walker)->GetComicsState() == 2, "the after-return comics is not the one playing") ||
        !walker.Run("wait 1500\nclick 512 384\nwait 500\n"))
        return false;
    return walker.PassUntil(
        [&] {
            CLevel10_Temple* temple = Temple(walker);
            return temple && TempleOnScreen(walker, u"id_room4") && temple->GetLevelMode() == 0 &&
                   temple->IsGroupModeActive();
        },
        "the red room's collection", 3000);
}

bool TempleRedRoomCollection(Walker& walker) {
    // The ids are only counted as collected, so their order here does not matter; the gadget
    // decides which item is pressed next.
    if (!TempleTakeWithTheGadget(walker,
                                 {u"mod_it_04__3", u"mod_it_03__3", u"mod_it_02__3", u"mod_it_01__3", u"mod_it_00__3"}))
        return false;
    // The step does not end with the fifth crystal. The stone must hold an inventory slot, where
    // -1 means none, because TempleOldDeviceAndRedMinigame uses it as an item.
    return walker.PassUntil(
               [&] {
                   CLevel10_Temple* temple = Temple(walker);
                   CScreenItem* stone = temple ? temple->FindItem(u"kit_00__3", -1, false) : nullptr;
                   return temple && !temple->IsGroupModeActive() && stone &&
                          stone->state == CScreenItem::kStateCollected &&
                          temple->FindItemSlot(stone, InterfacePanelScene::kListInventory, true) != -1;
               },
               "the red stone in the inventory", 3000) &&
           TempleReadyOn(walker, u"id_room4", "the red room after its collection") && RedRoomFinds(walker);
}

bool TempleFifthRoomStatuettes(Walker& walker) {
    if (!IntoTheFifthRoom(walker))
        return false;
    // The placing below is one script with no check between presses: statuette 3 is taken at (445,
    // 345) and set down at (215, 470), and so on. The sarcophagus reaching state 5 is what shows
    // that the set was accepted.
    CLevel10_Temple* temple = Temple(walker);
    // Statuettes 3, 2, 5, 1 and 4 on postaments 1 to 5; the last one waits in hand for a look.
    if (!walker.Run(StatuetteClick(3) + PostamentClick(1) + StatuetteClick(2) + PostamentClick(2) + StatuetteClick(5) +
                    PostamentClick(3) + StatuetteClick(1) + PostamentClick(4) + StatuetteClick(4) +
                    "move 640 420\nwait 100\ncapture e2e_temple_finale_fifth_room\n" + PostamentClick(5)) ||
        !walker.PassUntil([&] { return temple->GetSarcophagusState() == 5; }, "the sarcophagus open", 10000))
        return false;
    // The value is tested without a wait, so it must be set by the time the sarcophagus reports 5.
    return walker.CheckValue(u"unlock_rychag_in_room5", 1) &&
           TempleReadyOn(walker, u"id_room5", "the fifth room handed back") && BackToTheRedRoom(walker);
}

bool TempleOldDeviceAndRedMinigame(Walker& walker) {
    // The old device stands at (178, 80), 70 by 60.
    if (!walker.UseItemAt(u"kit_00__3", 213, 110) || !walker.CheckValue(u"old_device_state", 2) ||
        !TempleMinigameOpen(walker, CLevel10_Temple::kModeRed) || !TempleSolveRed(walker))
        return false;
    return walker.PassUntil([&] { return walker.Value(u"level_state") == 51; }, "the pedestal risen", 3000) &&
           walker.CheckValue(u"minigame_red", 2) &&
           TempleReadyOn(walker, u"id_room4", "the red room after the pedestal");
}

bool TempleSkipFifthRoom(Walker& walker) {
    CLevel10_Temple* temple = Temple(walker);
    if (!walker.Check(temple != nullptr && TempleOnScreen(walker, u"id_room5"), "not in the fifth room"))
        return false;
    // The budget grows with the charging period: 30000 gives 1500 + 200 = 1700 passes, the 200
    // being slack.
    const int passes = temple->GetPeriod() / 20 + 200;
    // The charge must be exactly full, since an earlier press must do nothing, as TempleSkipLast
    // checks. A sarcophagus state below 0 means not begun.
    return walker.PassUntil([&] { return temple->GetProgress() == 1.0f; }, "the skip charged", passes) &&
           walker.PressButton(*temple, temple->EMinigameHelpScene::GetSkipButton()) &&
           walker.PassUntil([&] { return temple->GetSarcophagusState() >= 0; }, "the sarcophagus begun", 100);
}

// PressTempleBackButton is used on its own here, because BackToTheRedRoom would wait for the red
// room to be handed over, while this way back ends in the last minigame. The portal must be ready
// before that press.
bool TempleLastMinigame(Walker& walker, LastMinigameEnd end) {
    // The open sarcophagus stands at (650, 80), 70 by 60.
    if (!IntoTheFifthRoom(walker) || !walker.Press(685, 110) ||
        !walker.PassUntil([&] { return walker.Value(u"portal_platform_state") == 3333; }, "the portal readied") ||
        !PressTempleBackButton(walker) || !TempleMinigameOpen(walker, CLevel10_Temple::kModeLast) ||
        !(end == LastMinigameEnd::kSolved ? TempleSolveLast(walker) : TempleSkipLast(walker)))
        return false;
    return walker.PassUntil([&] { return walker.Value(u"minigame_last") == 2; }, "the last minigame's result", 3000);
}

bool TempleSkipLast(Walker& walker) {
    CLevel10_Temple* temple = Temple(walker);
    auto* last = temple ? dynamic_cast<CTemple_Minigame05Scene*>(temple->GetMinigame(5)) : nullptr;
    if (!walker.Check(last != nullptr, "the last minigame is not open"))
        return false;
    // Read where the side panel stands once it has come in.
    const auto pressSkip = [&] {
        const std::string at = walker.ButtonAt(*temple, temple->EMinigameHelpScene::GetSkipButton());
        return "move " + at + "\nwait 40\nclick " + at + "\n";
    };
    // Both tests are needed: a skip moves the minigame past kPlay while the temple's mode still
    // stays at kModeLast.
    const auto inPlay = [&] {
        return temple->GetLevelMode() == CLevel10_Temple::kModeLast &&
               last->GetState() == CTemple_Minigame05Scene::kPlay;
    };
    const int passes = temple->GetPeriod() / 20 + 200;
    // The early press is judged twice: right after it the minigame must still be in play and
    // charging, and 1000 after the full charge it must still be in play, which shows that the
    // press was not stored. The second press must then move the state past kPlay within 50 passes.
    if (!walker.PassUntil([&] { return temple->GetProgress() >= 0.5f; }, "the skip half charged", passes) ||
        !walker.Run(pressSkip() + "wait 500\n") ||
        !walker.Check(inPlay() && temple->IsCharging(), "the skip taken before its charge was full") ||
        !walker.PassUntil([&] { return temple->GetProgress() == 1.0f; }, "the skip charged", passes) ||
        !walker.Run("wait 1000\n") || !walker.Check(inPlay(), "the early press kept for the full charge") ||
        !walker.Run(pressSkip()) ||
        !walker.PassUntil([&] { return last->GetState() > CTemple_Minigame05Scene::kPlay; }, "the minigame closing",
                          50))
        return false;
    // Where the finish comics' next button will show.
    const std::string next = walker.ButtonAt(*temple, temple->GetComicsNextButton());
    // If the mode had already changed, the click would have met the finish comics itself and shown
    // nothing about the closing stretch.
    return walker.Run("wait 1000\nmove " + next + "\nwait 40\nclick " + next + "\nwait 500\n") &&
           walker.Check(temple->GetLevelMode() == CLevel10_Temple::kModeLast,
                        "the finish comics came before the press while the minigame closed");
}

bool TempleFinishToTheMenu(Walker& walker) {
    const auto playing = [&] {
        CLevel10_Temple* temple = Temple(walker);
        return temple && temple->IsComicsPlaying() && temple->GetComicsState() == 3;
    };
    if (!walker.PassUntil(playing, "the finish comics", 3000))
        return false;
    const std::string next = walker.ButtonAt(*Temple(walker), Temple(walker)->GetComicsNextButton());
    // Each page read, then turned by the next button.
    for (int page = 0; playing(); ++page) {
        // Pages 0 to 3 may be turned; a fifth round fails instead of looping on. The comics may
        // end during the wait for a page, hence the second playing() test before the press.
        if (!walker.Check(page < 4, "the finish comics turned by its next button") ||
            !walker.PassUntil([&] { return !playing() || testsupport::ComicsPageShown(*Temple(walker)); },
                              "a page of the finish comics shown", 1000) ||
            (playing() && !walker.Run("wait 1500\nmove " + next + "\nwait 40\nclick " + next + "\nwait 500\n")))
            return false;
    }
    if (!walker.PassUntil(
            [&] {
                CLevel10_Temple* temple = Temple(walker);
                return temple && temple->GetLevelMode() == CLevel10_Temple::kModeClosingTitle;
            },
            "the closing title", 3000) ||
        !walker.Run("wait 17500\ncapture e2e_temple_finale_closing_title\n"))
        return false;
    return walker.PassUntil([&] { return walker.Host().Game().GetCurrentSceneId() == kSceneMainMenu; },
                            "the main menu after the closing title", 6000);
}

// The steps on both sides of the leave look the temple up for themselves, so no pointer to the old
// scene is carried across.
bool TempleFromTheCampToTheEnd(Walker& walker, LastMinigameEnd end) {
    return TempleAfterReturnComics(walker) && TempleRedRoomCollection(walker) && TempleFifthRoomStatuettes(walker) &&
           TempleOldDeviceAndRedMinigame(walker) && walker.LeaveAndContinue(kSceneLevel10Temple) &&
           TempleReadyOn(walker, u"id_room4", "the red room continued") && TempleLastMinigame(walker, end) &&
           TempleFinishToTheMenu(walker);
}

} // namespace walk
