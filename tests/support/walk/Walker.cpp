/*
 * Drives a running game the way a player would: steps such as taking an item or pressing a button
 * become short input scripts, played through the GameHost. Waiting goes through PassUntil, which
 * runs single passes until a condition on the game holds, and input goes through Run. Both look at
 * the shared failure message: once it is set they do nothing more and return false, so steps
 * joined with && stop at the first one that went wrong. Scene() asks the host for the current
 * scene on each call, since leaving a level and continuing it changes which scene that is.
 */
#include "tests/support/walk/Walker.h"

#include "engine/core/Game.h"
#include "engine/graphics/TextureManager.h"
#include "game/interface/InterfacePanelScene.h"
#include "game/scene/GameScene.h"
#include "game/scene/ScreenItem.h"
#include "tests/game/support/ComicsPages.h"
#include "tests/support/ButtonCentre.h"

#include <optional>

namespace walk {

using Outcome = inputscript::ScriptRunner::Outcome;

// No comics of the demo has more pages.
constexpr int kMostComicsPages = 12;

std::filesystem::path ScriptFolder() {
    return VORREL_WALK_SCRIPTS;
}

std::string At(int x, int y) {
    return std::to_string(x) + " " + std::to_string(y);
}

// Each char16_t is cut down to one char, so an id outside ASCII would come out garbled.
std::string Narrow(std::u16string_view text) {
    return std::string(text.begin(), text.end());
}

// The result is a whole script line with its line end, ready to be joined to further steps; over a
// room the default point gives "click 512 300".
std::string ReadOnClick(GameScene& level, int roomX, int roomY) {
    constexpr int kStripLayout = 1;
    // The middle of the strip's line box, between its left piece and its skip.
    if (level.GetDialogMode() == kStripLayout && level.IsPointOnLineBox(470, 715))
        return "click 470 715\n";
    return "click " + At(roomX, roomY) + "\n";
}

// Tries offsets 2 to 58 from the item's corner in steps of 2, row by row. Two probes 4 pixels
// apart on the diagonal must both hit, and the point between them is returned, which keeps the
// press off the very edge of the region. For an item at (100, 200) whose region covers its corner,
// the first try probes (102, 202) and (106, 206) and gives (104, 204). When nothing is found x and
// y keep their old values.
bool PointIn(const CScreenItem& item, int& x, int& y) {
    for (int dy = 2; dy < 60; dy += 2)
        for (int dx = 2; dx < 60; dx += 2)
            if (item.ContainsPoint(static_cast<float>(item.x + dx), static_cast<float>(item.y + dy)) &&
                item.ContainsPoint(static_cast<float>(item.x + dx + 4), static_cast<float>(item.y + dy + 4))) {
                x = item.x + dx + 2;
                y = item.y + dy + 2;
                return true;
            }
    return false;
}

bool Walker::Fail(const std::string& why) {
    // When a step wraps another one, the inner step has recorded its more exact message first, and
    // the outer one must not replace it.
    if (m_failure.empty())
        m_failure = why;
    return false;
}

bool Walker::CheckValue(std::u16string_view name, int expected) {
    // Outside a level the value read is -1, so an expected -1 would match there as well.
    const int value = Value(name);
    return Check(value == expected,
                 Narrow(name) + " is " + std::to_string(value) + ", expected " + std::to_string(expected));
}

void Walker::Pass() {
    m_host.Pass();
    GlobalTextureManager().JoinWorker();
    if (afterPass)
        afterPass();
}

// The condition is asked before the first pass, so one that already holds costs no game time, and
// once more after the loop, so one that comes true in the last pass still counts. It is therefore
// called again after it has held and must bear being repeated. The default of 700 passes at 20 ms
// gives up after 14 seconds of game time.
bool Walker::PassUntil(const std::function<bool()>& condition, const std::string& what, int maxPasses) {
    if (!Ok())
        return false;
    // A pass's hook may fail the walk (a benchmark's time running out): no pass after that.
    for (int pass = 0; pass < maxPasses && Ok() && !condition(); ++pass)
        Pass();
    return condition() || Fail("waited in vain: " + what);
}

bool Walker::Run(std::string_view script) {
    if (!Ok())
        return false;
    testsupport::GameHost::ScriptHooks hooks;
    // The host runs a script's passes itself and does not go through Pass(), so the texture join
    // and the afterPass hook are repeated here, in the same order.
    hooks.afterPass = [this](std::int64_t) {
        GlobalTextureManager().JoinWorker();
        if (afterPass)
            afterPass();
    };
    testsupport::GameHost::ScriptRun run = m_host.RunScript(script, hooks);
    // A map merge moves over only the names not there yet: a name captured by an earlier script
    // keeps its first picture.
    captures.merge(run.captures);
    return run.result.outcome == Outcome::ScriptEnded ||
           Fail("the script stopped at its line " + std::to_string(run.result.line) + ":\n" + std::string(script));
}

bool Walker::RunFile(const std::string& name) {
    if (!Ok())
        return false;
    const std::string text = testsupport::ReadFileText(ScriptFolder() / name);
    return Check(!text.empty(), "no script " + name) && Run(text);
}

GameScene* Walker::Scene() {
    return m_host.IsStarted() ? dynamic_cast<GameScene*>(m_host.Game().GetCurrentScene()) : nullptr;
}

int Walker::Value(std::u16string_view name) {
    GameScene* scene = Scene();
    return scene ? scene->GetEventStore().GetEventValue(std::u16string(name)) : -1;
}

bool Walker::Collected(std::u16string_view id) {
    GameScene* scene = Scene();
    const CScreenItem* item = scene ? scene->FindItem(id, -1, false) : nullptr;
    // A take is recognised by the item having left both resting states, so it counts from the
    // moment the item starts to move. An item the scene does not know counts as not collected.
    return item && item->state != CScreenItem::kStateActive && item->state != CScreenItem::kStateNotActive;
}

bool Walker::Idle() {
    GameScene* scene = Scene();
    return scene && scene->IsInteractive() && !scene->GetLevelTitle().IsRunning() && !scene->IsDialogRunning() &&
           scene->GetTakenQueueSize() == 0 && scene->CountBusyContactObjects() == 0 && !scene->IsInventorySliding() &&
           !scene->IsComicsPlaying() && !scene->IsScreenFadeRunning();
}

std::string Walker::ButtonAt(const EAbstractScene& scene, int handle) {
    const std::optional<testsupport::ScreenPoint> centre = testsupport::ButtonCentre(scene, handle);
    if (!centre) {
        Fail("no button of handle " + std::to_string(handle) + " to press");
        return {};
    }
    return At(centre->x, centre->y);
}

bool Walker::PressButton(const EAbstractScene& scene, int handle, int settleMs) {
    const std::string at = ButtonAt(scene, handle);
    // Ok() is what notices a missing button: ButtonAt has then recorded the failure and returned
    // an empty string, which must not reach the script.
    return Ok() && Run("move " + at + "\nwait " + std::to_string(settleMs) + "\nclick " + at + "\n");
}

bool Walker::Press(int x, int y) {
    if (!Ok())
        return false;
    // A screen change asked for in the last pass starts its fade only in the next one.
    Pass();
    return PassUntil([this] { return Idle(); }, "the level idle before the press at " + At(x, y)) &&
           Run("move " + At(x, y) + "\nwait 60\nclick " + At(x, y) + "\nwait 60\n");
}

bool Walker::ReadComics(const std::string& what) {
    const auto playing = [this] {
        GameScene* scene = Scene();
        return scene && scene->IsComicsPlaying();
    };
    const auto pageShown = [this] {
        GameScene* scene = Scene();
        return scene && testsupport::ComicsPageShown(*scene);
    };
    // The start is waited for first, because below "not playing" is read as the end of the comics.
    if (!PassUntil(playing, what + " begun"))
        return false;
    for (int page = 0; page < kMostComicsPages; ++page) {
        // Waits for either outcome, a readable page or the end, as after the last page no further
        // page will show.
        if (!PassUntil([&] { return !playing() || pageShown(); }, what + ": a page shown"))
            return false;
        if (!playing())
            return true;
        if (!Run("wait 400\nclick 512 384\nwait 400\n"))
            return false;
    }
    return Fail(what + ": more than " + std::to_string(kMostComicsPages) + " pages");
}

bool Walker::Drag(int fromX, int fromY, int toX, int toY, int ms) {
    return Run("drag " + At(fromX, fromY) + " " + At(toX, toY) + " " + std::to_string(ms) + "\nwait 60\n");
}

bool Walker::TakeAt(std::u16string_view id, int x, int y) {
    return Press(x, y) && PassUntil([&] { return Collected(id); }, Narrow(id) + " taken by the press at " + At(x, y));
}

bool Walker::Take(std::u16string_view id) {
    GameScene* scene = Scene();
    if (!Ok() || !Check(scene != nullptr, "no level to take " + Narrow(id) + " in"))
        return false;
    CScreenItem* item = scene->FindItem(id, -1, false);
    if (!Check(item != nullptr, "no item " + Narrow(id)))
        return false;
    Pass();
    // Being active is not enough: the item must also have a place in the paper's list of finds.
    // The state named in the message is the one from before the wait, since the text is built when
    // PassUntil is called.
    const bool listed = PassUntil(
        [&] {
            return Idle() && item->state == CScreenItem::kStateActive &&
                   scene->FindItemSlot(item, InterfacePanelScene::kListFind, true) != -1;
        },
        Narrow(id) + " listed (state " + std::to_string(item->state) + ")");
    int x = 0;
    int y = 0;
    // The point is looked for only after the wait, from the item's position at that time.
    return listed && Check(PointIn(*item, x, y), "no point inside " + Narrow(id)) && TakeAt(id, x, y);
}

bool Walker::TakeKeyItem(std::u16string_view id) {
    GameScene* scene = Scene();
    if (!Ok() || !Check(scene != nullptr, "no level to take " + Narrow(id) + " in"))
        return false;
    const CScreenItem* item = scene->FindItem(id, -1, false);
    // The wait for the item to become active has its own count of passes, so a slow reveal does
    // not use up the one inside Take. The last wait leaves the level ready for the next step.
    return Check(item != nullptr, "no item " + Narrow(id)) &&
           PassUntil([&] { return Idle() && item->state == CScreenItem::kStateActive; }, Narrow(id) + " active") &&
           Take(id) && PassUntil([this] { return Idle(); }, "the level idle after taking " + Narrow(id));
}

bool Walker::TakeListedFinds(const std::vector<std::u16string_view>& ids) {
    GameScene* scene = Scene();
    if (!Ok() || !Check(scene != nullptr, "no level to take the finds in"))
        return false;
    // One round takes one find, and one more round is needed to see that none is left: three
    // active ids take in rounds 0 to 2 and return true in round 3.
    for (std::size_t round = 0; round <= ids.size(); ++round) {
        int left = 0;
        const CScreenItem* next = nullptr;
        // Runs anew in each pass, so both results are reset first. Ids that are missing or no
        // longer active are passed over, which lets a walk name finds it has already taken. Of
        // several listed at once, the first in ids is chosen.
        const auto look = [&] {
            left = 0;
            next = nullptr;
            for (const std::u16string_view id : ids) {
                CScreenItem* item = scene->FindItem(id, -1, false);
                if (!item || item->state != CScreenItem::kStateActive)
                    continue;
                ++left;
                if (!next && scene->FindItemSlot(item, InterfacePanelScene::kListFind, true) != -1)
                    next = item;
            }
            return Idle() && (left == 0 || next);
        };
        if (!PassUntil(look, "a listed find"))
            return Fail("waited in vain for a listed find, " + std::to_string(left) + " left");
        if (left == 0)
            return true;
        // Take gets a copy of the id, so its view does not rest on the item while the passes run.
        const std::u16string id = next->id;
        if (!Take(id))
            return false;
    }
    return Fail("the finds never ran out");
}

bool Walker::UseItemAt(std::u16string_view id, int x, int y) {
    GameScene* scene = Scene();
    if (!Ok() || !Check(scene != nullptr, "no level to use " + Narrow(id) + " in") ||
        !PassUntil([this] { return Idle(); }, "the level idle before using " + Narrow(id)))
        return false;
    // The panel's Items button opens the strip.
    if (!scene->IsInventoryOpen() &&
        !(Run("move 918 697\nwait 60\nclick 918 697\nwait 60\n") &&
          PassUntil([&] { return scene->IsInventoryOpen() && !scene->IsInventorySliding(); }, "the inventory open")))
        return false;
    Pass();
    if (!PassUntil([&] { return Idle() && scene->IsInventoryOpen(); }, "the level idle with the inventory open"))
        return false;
    CScreenItem* item = scene->FindItem(id, -1, false);
    if (!Check(item != nullptr, "no item " + Narrow(id)))
        return false;
    const int place = scene->FindItemSlot(item, InterfacePanelScene::kListInventory, true);
    if (!Check(place != -1, Narrow(id) + " not in the inventory"))
        return false;
    int sx = 0;
    int sy = 0;
    scene->GetSlotPositionInt(InterfacePanelScene::kListInventory, true, place, sx, sy);
    // The first press must put this very item in the hand, and the second must leave the hand
    // empty. Checking in between tells a missed slot from a target that did not take the item.
    return Run("move " + At(sx, sy) + "\nclick " + At(sx, sy) + "\nwait 60\n") &&
           Check(scene->GetHeldItem() == item, Narrow(id) + " not held after the press on its place") &&
           Run("move " + At(x, y) + "\nclick " + At(x, y) + "\nwait 60\n") &&
           Check(scene->GetHeldItem() == nullptr, Narrow(id) + " still held after the press at " + At(x, y));
}

std::string LeaveFromTheOpenMenuAndContinueSteps(int sceneId) {
    // Leave stands at (512, 400) and yes where it stood; the question shows with no button
    // lit, so the pointer moves onto yes first. Start stands at (747, 430) in the main menu.
    return "click 512 400\nwait 800\nmove 512 396\nclick 512 400\nwhen scene 14\nwait 1000\nclick 747 430\n"
           "when scene " +
           std::to_string(sceneId) + "\n";
}

std::string LeaveAndContinueSteps(int sceneId) {
    return "key Escape\nwait 1000\n" + LeaveFromTheOpenMenuAndContinueSteps(sceneId);
}

bool Walker::LeaveAndContinue(int sceneId) {
    // The suppressed intro is the sign that the level came back from its save and did not start
    // afresh.
    return PassUntil([this] { return Idle(); }, "the level idle before leaving") &&
           Run(LeaveAndContinueSteps(sceneId)) &&
           Check(Scene() != nullptr && Scene()->IsIntroSuppressed(), "the level continued without its save");
}

} // namespace walk
