#include "tests/support/walk/HutWalk.h"

#include "engine/core/GameCodes.h"
#include "game/levels/level07/HutGeometry.h"
#include "game/levels/level07/Level07Scene.h"
#include "game/scene/ScreenItem.h"

#include <cmath>

namespace walk {

namespace {

CLevel07_Hizhina* HutOf(Walker& walker) {
    return dynamic_cast<CLevel07_Hizhina*>(walker.Scene());
}

bool UntilHutQuiet(Walker& walker) {
    return walker.PassUntil([&] { return walker.Idle(); }, "the hut idle");
}

bool HutLockWaits(CLevel07_Hizhina* hut) {
    return hut && hut->GetMode() == CLevel07_Hizhina::kModeRingLock &&
           hut->GetRingLock().state == HutRingLock::kReady && !hut->IsDialogRunning();
}

std::string HutPoint(float x, float y) {
    return At(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
}

// A key item where it lies, once it is active: the hut's key items are taken off the screen
// while the finds still hold the paper.
bool TakeHutItem(Walker& walker, std::u16string_view id) {
    CLevel07_Hizhina* hut = HutOf(walker);
    CScreenItem* item = hut ? hut->FindItem(id, -1, false) : nullptr;
    int x = 0;
    int y = 0;
    return walker.Check(item != nullptr, "no item " + Narrow(id)) &&
           walker.PassUntil([&] { return walker.Idle() && item->state == CScreenItem::kStateActive; },
                            Narrow(id) + " active") &&
           walker.Check(PointIn(*item, x, y), "no point inside " + Narrow(id)) && walker.TakeAt(id, x, y);
}

} // namespace

bool HutWardrobe(Walker& walker) {
    // The start remark runs out by itself; the wardrobe's first look has its own remark, whose
    // end hangs up the frames' task.
    if (!walker.Run("when scene 10\n") ||
        !walker.PassUntil([&] { return walker.Value(u"first_dialog") == 1; }, "the start remark asked for") ||
        !UntilHutQuiet(walker) || !walker.Press(100, 430) ||
        !walker.PassUntil([&] { return walker.Value(u"first_zoom_to_shkaf") == 1; }, "the wardrobe entered") ||
        !walker.PassUntil([&] { return walker.Value(u"ramki_state") == 1; }, "the frames waiting"))
        return false;
    // The filled frames' remark ends in the bookshelf, whose rules follow a second later.
    if (!walker.Press(512, 200) || !walker.CheckValue(u"ramki_state", 2) ||
        !walker.PassUntil([&] { return walker.Value(u"shkaf_minigame_is_now") == 1; }, "the bookshelf started") ||
        !UntilHutQuiet(walker))
        return false;
    CLevel07_Hizhina* hut = HutOf(walker);
    return walker.Check(hut != nullptr && hut->IsMinigameMode(), "the bookshelf not in minigame mode") &&
           walker.Press(260, 410) && walker.CheckValue(u"book1_state", 1) && walker.Press(380, 410) &&
           walker.CheckValue(u"book2_state", 1) && walker.Press(740, 410) && walker.CheckValue(u"books_complete", 1) &&
           walker.PassUntil([&] { return walker.Value(u"books_complete") == 3; }, "the clock moved off the door") &&
           UntilHutQuiet(walker) && walker.CheckValue(u"shkaf_minigame_is_now", 0) &&
           walker.CheckValue(u"say_exist_hide_door", 1) && walker.Check(!hut->IsMinigameMode(), "still in a minigame");
}

bool HutOpenTheLock(Walker& walker) {
    // The door behind the clock leads down at once.
    const auto inCellar = [&] {
        CLevel07_Hizhina* hut = HutOf(walker);
        return hut && hut->GetCurrentScreenId() && *hut->GetCurrentScreenId() == u"id_podval";
    };
    // The room's finds first: their flights and the paper's sweep end before the door is pressed.
    return walker.TakeListedFinds({u"mod_it_lamp", u"mod_it_cup"}) && walker.Run("wait 3000\n") &&
           walker.Press(515, 330) && walker.PassUntil(inCellar, "the cellar entered") &&
           // The find's flight ends before the lock holds the game scene still.
           walker.TakeListedFinds({u"mod_it_rope"}) && walker.Run("wait 3000\n") && UntilHutQuiet(walker) &&
           walker.Press(780, 260) &&
           walker.Check(HutOf(walker) && HutOf(walker)->GetMode() == CLevel07_Hizhina::kModeRingLock,
                        "the lock not open") &&
           walker.CheckValue(u"safe_minigame_started", 1) &&
           walker.PassUntil([&] { return HutLockWaits(HutOf(walker)); }, "the lock waiting");
}

bool HutTurnRing(Walker& walker, int ring) {
    CLevel07_Hizhina* hut = HutOf(walker);
    if (!walker.PassUntil([&] { return HutLockWaits(HutOf(walker)); }, "the lock waiting") ||
        !walker.Check(hut != nullptr, "not in the hut"))
        return false;
    using namespace level07;
    const HutRingLock& lock = hut->GetRingLock();
    const float right = WrapAngle(-lock.arrowAngle - static_cast<float>(lock.targetIcon) * kPi / 4.0f);
    const float turn = WrapAngle(right - lock.rings[static_cast<std::size_t>(ring)].angle);
    // A chord across the top of the ring: the pointer's angle runs from one end to the other and
    // never passes the half turn or the panel below.
    const float r = kRingRadius[static_cast<std::size_t>(ring)];
    const float from = -kPi / 2.0f - turn / 2.0f;
    const float to = -kPi / 2.0f + turn / 2.0f;
    const std::string start = HutPoint(kRingCentre.x + r * std::cos(from), kRingCentre.y + r * std::sin(from));
    const std::string end = HutPoint(kRingCentre.x + r * std::cos(to), kRingCentre.y + r * std::sin(to));
    if (!walker.Run("move " + start + "\nwait 60\ndrag " + start + " " + end + " 400\nwait 60\n"))
        return false;
    return walker.Check(lock.rings[static_cast<std::size_t>(ring)].state == HutRing::kLocked,
                        "ring " + std::to_string(ring) + " not locked by its drag");
}

bool HutSolveTheLock(Walker& walker) {
    for (int ring = 0; ring < 3; ++ring) {
        if (!HutTurnRing(walker, ring))
            return false;
    }
    return HutLockWon(walker);
}

bool HutLockWon(Walker& walker) {
    CLevel07_Hizhina* hut = HutOf(walker);
    return walker.Check(hut != nullptr, "not in the hut") &&
           walker.PassUntil([&] { return walker.Value(u"minigame_complete") == 1; }, "the lock won") &&
           walker.Check(hut->GetMode() == CLevel07_Hizhina::kModeRoom, "the lock did not give the room back") &&
           walker.PassUntil([&] { return walker.Value(u"safe_state") == 4; }, "the safe's door open") &&
           UntilHutQuiet(walker);
}

bool HutSafeAndChest(Walker& walker) {
    // Both bottles taken, the script goes back down to the cellar.
    return TakeHutItem(walker, u"kit_h2so4") && TakeHutItem(walker, u"kit_pipetka") &&
           walker.PassUntil([&] { return walker.Value(u"exit_from_safe") == 1; }, "the safe left") &&
           UntilHutQuiet(walker) && walker.UseItemAt(u"kit_h2so4", 410, 480) && walker.CheckValue(u"sunduk_state", 1) &&
           UntilHutQuiet(walker) && walker.Press(410, 480) && walker.CheckValue(u"sunduk_state", 2) &&
           UntilHutQuiet(walker) && TakeHutItem(walker, u"kit_dnevnik") &&
           walker.PassUntil([&] { return HutOf(walker) && HutOf(walker)->GetMode() == CLevel07_Hizhina::kModeViewer; },
                            "the diary's viewer open");
}

bool HutReadTheDiary(Walker& walker, const std::string& capture) {
    CLevel07_Hizhina* hut = HutOf(walker);
    if (!walker.Check(hut != nullptr, "not in the hut") || !walker.Run("wait 600\n"))
        return false;
    // A click anywhere but on the page buttons turns to the next spread; on the last it closes.
    for (int spread = 1; spread <= 3; ++spread) {
        if (!walker.Run("click 300 300\n") ||
            !walker.PassUntil([&] { return hut->GetViewer().shownSpread == spread; },
                              "spread " + std::to_string(spread)) ||
            !walker.Run("wait 300\n" + (spread == 1 && !capture.empty() ? "capture " + capture + "\n" : "")))
            return false;
    }
    // The diary then flies on into the inventory, which ends the hut once the chest is open:
    // the level may be gone when the flight lands.
    return walker.Run("click 300 300\n") &&
           walker.PassUntil([&] { return !HutOf(walker) || HutOf(walker)->GetMode() == CLevel07_Hizhina::kModeRoom; },
                            "the viewer closed", 50) &&
           walker.PassUntil([&] { return !HutOf(walker) || walker.Value(u"see_dnevnik") == 2; },
                            "the diary in the inventory");
}

} // namespace walk
