#pragma once

#include "platform/Graphics.h"
#include "tests/support/GameHost.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class EAbstractScene;
class GameScene;
class CScreenItem;

namespace walk {

// The folder of the walk's input scripts.
std::filesystem::path ScriptFolder();

// "x y", as the input scripts write a point.
std::string At(int x, int y);
// An id in plain ASCII, for messages.
std::string Narrow(std::u16string_view text);
// A click where a press reads on the level's running line: anywhere over a room (at the room
// point given), on the line's box in a minigame's strip, where the board around it is the
// player's.
std::string ReadOnClick(GameScene& level, int roomX = 512, int roomY = 300);

// A player's hand on the game a GameHost runs: passes, presses and input scripts, each press
// waiting until the scene takes input. A step that cannot be done records why and returns
// false; every later step then returns false at once, so a walk reads as a chain of steps.
// Nothing here fails a test by itself: a test asserts on the result and prints Failure(), the
// benchmark stops with it.
class Walker {
public:
    explicit Walker(testsupport::GameHost& host) : m_host(host) {}

    testsupport::GameHost& Host() { return m_host; }
    bool Ok() const { return m_failure.empty(); }
    const std::string& Failure() const { return m_failure; }
    // Keeps the first failure; false.
    bool Fail(const std::string& why);
    // False (with the failure) unless the condition holds.
    bool Check(bool condition, const std::string& what) { return condition || Fail(what); }
    // The event value must be as expected.
    bool CheckValue(std::u16string_view name, int expected);

    // Run after every pass, the walk's own and its scripts' (tests note the state, the
    // benchmark its timings). The texture worker is joined first, so one texture loads a pass
    // and frames repeat exactly.
    std::function<void()> afterPass;
    // The frames the scripts captured, by name.
    std::map<std::string, platform::gfx::PixelBuffer> captures;

    void Pass();
    // Passes until the condition holds; false after maxPasses (20 ms each).
    bool PassUntil(const std::function<bool()>& condition, const std::string& what, int maxPasses = 700);
    // An input script; false unless it runs to its end.
    bool Run(std::string_view script);
    bool RunFile(const std::string& name);

    // The current scene as a level; null in the front end and the loading screens.
    GameScene* Scene();
    // A level event value; -1 outside a level.
    int Value(std::u16string_view name);
    // The item was taken (flying, on its way or collected).
    bool Collected(std::u16string_view id);
    // The level takes a press: interactive, and no title card, line, comics, take, busy
    // contact object, sliding inventory or screen fade under way.
    bool Idle();

    // A press at the point once the level is idle.
    bool Press(int x, int y);
    // "x y" of the middle of the scene's button as it stands now, for a script's press; empty,
    // with the failure, for a handle that is no button.
    std::string ButtonAt(const EAbstractScene& scene, int handle);
    // A player's press on the scene's button where it stands now: the pointer moved onto its
    // middle, settleMs later the click; no wait for the level to be idle.
    bool PressButton(const EAbstractScene& scene, int handle, int settleMs = 40);
    // Once the level's comics plays, each of its pages is read and pressed on when its words
    // show, until the comics ends.
    bool ReadComics(const std::string& what);
    // The left button held from the first point to the second over ms of game time, the pointer
    // moving once a pass (ring locks, levers); no wait for the level to be idle, as minigames
    // take drags while the level is not.
    bool Drag(int fromX, int fromY, int toX, int toY, int ms);
    // The item pressed at the point; on until it is taken.
    bool TakeAt(std::u16string_view id, int x, int y);
    // The item pressed where it lies once the paper lists it; on until it is taken.
    bool Take(std::u16string_view id);
    // A key item a use revealed: taken once it is active and the level idle.
    bool TakeKeyItem(std::u16string_view id);
    // Each of these finds that is still active, in the order the paper lists them.
    bool TakeListedFinds(const std::vector<std::u16string_view>& ids);
    // The item taken from the open inventory, then pressed on the point.
    bool UseItemAt(std::u16string_view id, int x, int y);
    // Left through the in-game menu (Escape, leave, yes) with its save, then continued from the
    // main menu's start: on until the level is back.
    bool LeaveAndContinue(int sceneId);

private:
    testsupport::GameHost& m_host;
    std::string m_failure;
};

// The in-game menu opened by Escape, the level left through it (its save written) and continued
// from the main menu's start, on until the level is back; the same from the menu already open.
std::string LeaveAndContinueSteps(int sceneId);
std::string LeaveFromTheOpenMenuAndContinueSteps(int sceneId);

// A point inside the item's take region, false when none is found near its corner.
bool PointIn(const CScreenItem& item, int& x, int& y);

} // namespace walk
