#include "tests/support/walk/TempleArrivalWalk.h"

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/scene/AniObject.h"
#include "game/scene/Gudget.h"
#include "game/scene/ScreenItem.h"
#include "game/temple/level/Level10Temple.h"
#include "game/temple/level/TempleEffects.h"
#include "tests/support/walk/TempleMinigameWalk.h"
#include "tests/support/walk/TempleWalk.h"

#include <cmath>
#include <initializer_list>

namespace walk {
namespace {

// Where the ring lies, under the sparkle that marks it.
constexpr int kRingX = 746;
constexpr int kRingY = 618;
// The sceptre's ring: a press there, with the energy cell in hand, puts the cell into it (the
// inventory stays locked while the room's find list runs, so the ring takes a press).
constexpr int kSceptreRingX = 450;
constexpr int kSceptreRingY = 598;
// The right edge of every room leads on to the next.
constexpr int kRightEdgeX = 960;
constexpr int kRightEdgeY = 400;
// The green room's scarab slot, the tablet's place below it and the lift once it has risen.
constexpr int kScarabX = 830;
constexpr int kScarabY = 465;
constexpr int kTabletX = 213;
constexpr int kTabletY = 625;
constexpr int kLiftX = 803;
constexpr int kLiftY = 40;
// Where the key of the trip to the camp lies in the red room.
constexpr int kKeyX = 803;
constexpr int kKeyY = 220;

bool TempleIdle(Walker& walker, const std::string& what) {
    walker.Pass();
    return walker.PassUntil([&] { return Temple(walker) && walker.Idle(); }, what);
}

// On until the temple's "level_state" is the value and the room is the player's again, each
// line that runs meanwhile clicked away.
bool TempleStateReached(Walker& walker, int value, const std::string& what, int maxPasses) {
    return walker.PassUntil(
        [&] {
            CLevel10_Temple* temple = Temple(walker);
            if (temple && temple->IsDialogRunning())
                walker.Run(ReadOnClick(*temple) + "wait 60\n");
            return temple && walker.Value(u"level_state") == value && walker.Idle();
        },
        what, maxPasses);
}

// A press on the right edge, on until the next room is current and ready for the player.
bool ThroughTheRightEdge(Walker& walker, std::u16string_view to) {
    return walker.Press(kRightEdgeX, kRightEdgeY) &&
           walker.PassUntil([&] { return TempleOnScreen(walker, to); }, "on to " + Narrow(to)) &&
           TempleReady(walker, Narrow(to) + " ready") && TempleIdle(walker, Narrow(to) + " idle");
}

// Presses on the temple's comics until the temple has left its comics mode.
bool ThroughTheComics(Walker& walker, const std::string& what) {
    for (int i = 0; i < 12; ++i) {
        CLevel10_Temple* temple = Temple(walker);
        if (!temple || temple->GetLevelMode() != CLevel10_Temple::kModeComics)
            return true;
        if (!walker.Run("wait 900\nclick 512 384\nwait 300\n"))
            return false;
    }
    return walker.Fail(what + ": the comics still playing");
}

// The energy cells are never drawn: a cell the gadget shows is seen by the swirl that marks it.
// For each, the pointer rests beside the place the gadget points at until one swirl shows there
// (the room captured then, the first time, when a capture is named), and that swirl is pressed.
bool TakeTheCellsWhereTheSwirlsAre(Walker& walker, const std::string& capture) {
    constexpr std::u16string_view kCells[] = {u"mod_it_00", u"mod_it_01", u"mod_it_02"};
    constexpr int kBesideTheSwirl = 55;
    const auto taken = [&] {
        int count = 0;
        for (const std::u16string_view id : kCells)
            count += walker.Collected(id) ? 1 : 0;
        return count;
    };
    // The swirl of the one cell the gadget shows in full; -1 while none or several show.
    const auto shownSwirl = [&] {
        CLevel10_Temple* temple = Temple(walker);
        int shown = -1;
        for (int i = 0; i < 3 && temple; ++i) {
            const CScreenItem* cell = temple->FindItem(kCells[i], CScreenItem::kKindObject, false);
            const EAniObject* picture = cell ? temple->GetAniObject(cell->object) : nullptr;
            if (!cell || cell->state != CScreenItem::kStateActive || !cell->IsShownOnScreen() || !picture ||
                picture->GetAlpha() != 255)
                continue;
            if (shown != -1)
                return -1;
            shown = i;
        }
        return shown;
    };
    for (int count = taken(); count < 3; ++count) {
        if (!TempleGadgetPointing(walker))
            return false;
        // Near enough for the gadget to show its cell, far enough for its lens to leave the swirl in
        // sight.
        const PointF target = Temple(walker)->GetGudget().GetTarget();
        if (!walker.Run("move " +
                        At(static_cast<int>(target.x) - kBesideTheSwirl, static_cast<int>(target.y) - kBesideTheSwirl) +
                        "\n") ||
            !walker.PassUntil([&] { return shownSwirl() != -1; }, "a swirl shown where the gadget points", 100) ||
            (count == 0 && !capture.empty() && !walker.Run("wait 20\ncapture " + capture + "\n")))
            return false;
        CSphereSwirl& swirl = Temple(walker)->GetSphereSwirl(shownSwirl());
        const EAniObject* ball = swirl.GetAniObject(swirl.GetBall());
        if (!walker.Check(ball != nullptr && ball->IsVisible(), "the shown cell's swirl has no ball"))
            return false;
        const std::string at = At(static_cast<int>(ball->GetPosition().x), static_cast<int>(ball->GetPosition().y));
        if (!walker.Run("move " + at + "\nwait 100\nclick " + at + "\nwait 100\n") ||
            !walker.PassUntil([&] { return taken() > count; }, "an energy cell taken at its swirl " + at))
            return false;
    }
    return true;
}

} // namespace

bool TempleBlueRoomSpheres(Walker& walker, const std::string& mergeCapture, const std::string& cellsCapture) {
    if (!TempleFirstArrival(walker))
        return false;
    CLevel10_Temple* temple = Temple(walker);
    if (!walker.Press(kRingX, kRingY) ||
        !walker.PassUntil([&] { return walker.Collected(u"kit_00"); }, "the ring taken") ||
        !walker.PassUntil([&] { return temple->GetGroupState() == GameScene::kGroupCollecting && walker.Idle(); },
                          "the energy cells' group") ||
        !TakeTheCellsWhereTheSwirlsAre(walker, cellsCapture) ||
        !walker.PassUntil([&] { return walker.Value(u"level_blue_state") == 1; }, "the spheres' merge"))
        return false;
    if (!mergeCapture.empty() && !walker.Run("wait 4000\ncapture " + mergeCapture + "\n"))
        return false;
    return TempleReady(walker, "the energy cell handed over") && walker.CheckValue(u"level_blue_state", 4) &&
           walker.CheckValue(u"take_power", 1) && TempleIdle(walker, "the room idle with the energy cell");
}

bool TempleBlueRoomStatue(Walker& walker) {
    return walker.Check(Temple(walker) != nullptr, "not in the temple") && walker.Press(kSceptreRingX, kSceptreRingY) &&
           walker.CheckValue(u"scipetr_state", 2) && TempleMinigameOpen(walker, CLevel10_Temple::kModeBlue) &&
           TempleSolveBlue(walker) && TempleStateReached(walker, 8, "the stair open", 3000) &&
           walker.CheckValue(u"green_room_open", 1);
}

bool TempleToThePortalRoom(Walker& walker) {
    return ThroughTheRightEdge(walker, u"id_room2");
}

bool TempleToTheGreenRoom(Walker& walker, const std::string& capture) {
    return ThroughTheRightEdge(walker, u"id_room3") &&
           (capture.empty() || walker.Run("wait 600\ncapture " + capture + "\n"));
}

bool TempleGreenRoomCells(Walker& walker) {
    return walker.Press(kScarabX, kScarabY) &&
           walker.PassUntil([&] { return walker.Value(u"level_state") == 11; }, "the gadget lit again") &&
           TempleTakeWithTheGadget(
               walker, {u"mod_it_00__2", u"mod_it_01__2", u"mod_it_00__1", u"mod_it_01__1", u"mod_it_02__1"}) &&
           TempleStateReached(walker, 12, "the tablet handed over", 700) && walker.CheckValue(u"old_paz_state", 3);
}

bool TempleGreenRoomMinigame(Walker& walker) {
    return walker.Press(kTabletX, kTabletY) && walker.CheckValue(u"old_paz_state", 4) &&
           TempleMinigameOpen(walker, CLevel10_Temple::kModeGreen) && TempleSolveGreen(walker) &&
           TempleStateReached(walker, 33, "the lift risen", 3000) && walker.CheckValue(u"lift_from_podval", 1);
}

bool TempleGreenRoomLift(Walker& walker, const std::string& flightCapture) {
    if (!walker.Press(kLiftX, kLiftY) || !walker.CheckValue(u"green_lift_state", 1) ||
        !TempleMinigameOpen(walker, CLevel10_Temple::kModeSpiders) || !TempleSkipSpiders(walker) ||
        !walker.PassUntil([&] { return walker.Value(u"lift_flying") == 1; }, "the stairway flying", 3000) ||
        !walker.CheckValue(u"minigame_spiders", 2))
        return false;
    if (!flightCapture.empty() && !walker.Run("wait 2000\ncapture " + flightCapture + "\n"))
        return false;
    return TempleStateReached(walker, 44, "the stairway flown", 3000) && walker.CheckValue(u"red_room_open", 1);
}

bool TempleToTheRedRoom(Walker& walker) {
    return walker.Press(kRightEdgeX, kRightEdgeY) &&
           walker.PassUntil([&] { return TempleOnScreen(walker, u"id_room4") && Temple(walker)->IsComicsPlaying(); },
                            "the red room's first comics") &&
           ThroughTheComics(walker, "the red room's first comics") && TempleReady(walker, "the red room ready") &&
           TempleIdle(walker, "the red room idle") && walker.CheckValue(u"room3_comics", 1);
}

bool TempleRedRoomKey(Walker& walker) {
    if (!walker.Press(kKeyX, kKeyY) ||
        !walker.PassUntil([&] { return Temple(walker) && Temple(walker)->IsComicsPlaying(); }, "the treu comics"))
        return false;
    for (int i = 0; i < 12 && walker.Ok() && walker.Host().Game().GetCurrentSceneId() != kSceneLevel11IndiansReturn;
         ++i) {
        if (Temple(walker) && !walker.Run("wait 900\nclick 512 384\nwait 300\n"))
            return false;
        walker.Pass();
    }
    return walker.PassUntil([&] { return walker.Host().Game().GetCurrentSceneId() == kSceneLevel11IndiansReturn; },
                            "the camp", 3000);
}

bool TempleToTheCamp(Walker& walker) {
    return TempleBlueRoomSpheres(walker) && TempleBlueRoomStatue(walker) &&
           walker.LeaveAndContinue(kSceneLevel10Temple) && TempleReady(walker, "the temple continued") &&
           TempleToThePortalRoom(walker) && TempleToTheGreenRoom(walker) && TempleGreenRoomCells(walker) &&
           TempleGreenRoomMinigame(walker) && TempleGreenRoomLift(walker) && TempleToTheRedRoom(walker) &&
           TempleRedRoomKey(walker);
}

} // namespace walk
