/*
 * Turns the scene on screen into random input-script text. CollectPlaces flattens the level, or
 * its open menu, into a list of points to press; WriteBurst and WriteLoadingPress draw from that
 * list by weight and write the steps through BurstText. Both draw from the caller's RandomSource
 * and update the caller's Pointer, so the dice and the pointer position carry over from one call
 * to the next. The list is a snapshot: presses late in a burst may aim at places that earlier ones
 * have changed.
 */
#include "tests/support/walk/RandomBurst.h"

#include "engine/core/Game.h"
#include "game/frontend/MMBaseScene.h"
#include "game/interface/PanelLayout.h"
#include "game/scene/GameScene.h"
#include "tests/support/ButtonCentre.h"
#include "tests/support/walk/Walker.h"

#include <array>
#include <utility>

namespace randomplay {
namespace {

// Bounds for collected centres and for random presses alike: x runs 0 to 1023, y 0 to 767.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

bool OnScreen(int x, int y) {
    return x >= 0 && y >= 0 && x < kScreenWidth && y < kScreenHeight;
}

void AddButton(EAbstractScene& scene, int handle, PlaceKind kind, std::vector<Place>& places) {
    if (const std::optional<testsupport::ScreenPoint> centre = testsupport::LiveButtonCentre(scene, handle))
        places.push_back({centre->x, centre->y, kind});
}

void AddEveryButton(EAbstractScene& scene, PlaceKind kind, std::vector<Place>& places) {
    for (int handle = 0; handle < scene.GetObjectCount(); ++handle)
        AddButton(scene, handle, kind, places);
}

// Only the centre is tested, so a region partly on screen can be dropped: left 1000 with width 100
// has its centre at 1050 and is skipped.
void AddRegion(const LevelRect& region, PlaceKind kind, std::vector<Place>& places) {
    const int x = region.left + region.width / 2;
    const int y = region.top + region.height / 2;
    if (region.width > 0 && region.height > 0 && OnScreen(x, y))
        places.push_back({x, y, kind});
}

void AddItems(const std::vector<std::unique_ptr<CScreenItem>>& items, std::vector<Place>& places) {
    for (const std::unique_ptr<CScreenItem>& item : items) {
        int x = 0;
        int y = 0;
        // PointIn fills x and y, so it has to come before OnScreen in the chain.
        if (item->enabled && item->state == CScreenItem::kStateActive && walk::PointIn(*item, x, y) && OnScreen(x, y))
            places.push_back({x, y, PlaceKind::kItem});
        // Outside the check above on purpose of reach: sub-items are judged by their own state
        // even when their parent is disabled or has no point to press.
        AddItems(item->subItems, places);
    }
}

// Each region becomes its own place, so a contact object with several regions is drawn more often
// than one with a single region.
void AddScreen(const CGameScreen& screen, std::vector<Place>& places) {
    AddItems(screen.items, places);
    for (const std::unique_ptr<CContactObject>& contact : screen.contactObjects) {
        if (!contact->active)
            continue;
        for (const ContactUse& use : contact->uses)
            for (const LevelRect& region : use.regions)
                AddRegion(region, PlaceKind::kContact, places);
    }
    for (const std::unique_ptr<CSubScreen>& link : screen.subScreens)
        for (const LevelRect& region : link->regions)
            AddRegion(region, PlaceKind::kLink, places);
}

// Slots come from the fixed panel layout and are added whether or not they hold anything.
void AddSlots(std::vector<Place>& places) {
    for (int place = 0; place < panel_layout::kPlaceCount; ++place) {
        places.push_back({static_cast<int>(panel_layout::kInventoryPlaceX[place]),
                          static_cast<int>(panel_layout::kInventoryPlaceY), PlaceKind::kSlot});
        // These rectangles hold left, top, right, bottom, unlike LevelRect with its width and
        // height, hence the halved sums.
        const int(&rect)[4] = panel_layout::kFindPlaceRects[place];
        places.push_back({(rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2, PlaceKind::kSlot});
    }
}

// The kinds a press aims at, by weight; a kind the scene has no place of is passed over.
constexpr std::array<std::pair<PlaceKind, int>, 7> kKindWeights{{
    {PlaceKind::kItem, 24},
    {PlaceKind::kContact, 24},
    {PlaceKind::kLink, 10},
    {PlaceKind::kButton, 12},
    {PlaceKind::kStoryButton, 12},
    {PlaceKind::kSlot, 8},
    {PlaceKind::kMenuButton, 30},
}};

// Draws a kind by weight among the kinds present, then a place evenly within it. With only items
// and slots the total is 24 + 8 = 32: rolls 0 to 23 give an item, 24 to 31 a slot. The result
// points into places, so it is valid only while that vector is unchanged; it is null when places
// is empty.
const Place* PickPlace(RandomSource& random, const std::vector<Place>& places) {
    int total = 0;
    std::array<std::vector<const Place*>, kKindWeights.size()> byKind;
    for (std::size_t kind = 0; kind < kKindWeights.size(); ++kind) {
        for (const Place& place : places)
            if (place.kind == kKindWeights[kind].first)
                byKind[kind].push_back(&place);
        if (!byKind[kind].empty())
            total += kKindWeights[kind].second;
    }
    // With no places the total is 0, Below returns 0 without a draw, and the loop passes over
    // every kind.
    int roll = random.Below(total);
    for (std::size_t kind = 0; kind < kKindWeights.size(); ++kind) {
        if (byKind[kind].empty())
            continue;
        if (roll < kKindWeights[kind].second)
            return byKind[kind][static_cast<std::size_t>(random.Below(static_cast<int>(byKind[kind].size())))];
        roll -= kKindWeights[kind].second;
    }
    return nullptr;
}

// From one pass to seconds: mostly short, so that presses fall into fades and hand-overs.
int RandomWait(RandomSource& random) {
    // Half the waits are 20 to 200 ms in steps of 20, 35 in 100 are 200 to 1500 ms, and the last
    // 15 are 1500 to 5000 ms.
    const int roll = random.Below(100);
    if (roll < 50)
        return random.Between(1, 10) * 20;
    if (roll < 85)
        return random.Between(200, 1500);
    return random.Between(1500, 5000);
}

enum class Action { kPressPlace, kPressAnywhere, kPressHere, kDoublePress, kRightPress, kDrag, kEscape, kWait };

// The weights add up to 100, so each reads as a percentage; PickAction sums them itself and works
// with any other total above zero.
constexpr std::array<std::pair<Action, int>, 8> kActionWeights{{
    {Action::kPressPlace, 34},
    {Action::kPressAnywhere, 6},
    {Action::kPressHere, 8},
    {Action::kDoublePress, 10},
    {Action::kRightPress, 4},
    {Action::kDrag, 7},
    {Action::kEscape, 8},
    {Action::kWait, 23},
}};

// Takes each weight off the roll until the rest fits: a roll of 45 becomes 11 after kPressPlace
// and 5 after kPressAnywhere, which is below 8 and gives kPressHere.
Action PickAction(RandomSource& random) {
    int total = 0;
    for (const auto& [action, weight] : kActionWeights)
        total += weight;
    int roll = random.Below(total);
    for (const auto& [action, weight] : kActionWeights) {
        if (roll < weight)
            return action;
        roll -= weight;
    }
    return Action::kWait;
}

// Gathers script lines until Take hands them over. It keeps references to the dice and the
// pointer, so both must outlive it.
class BurstText {
public:
    BurstText(RandomSource& random, Pointer& pointer) : m_random(random), m_pointer(pointer) {}

    // Either the pointer comes first and rests a moment, or the press moves it (one event
    // before the press, in the same pass).
    void PressAt(int x, int y, const char* button) {
        if (m_random.Chance(50)) {
            m_text += "move " + PointText(x, y) + "\n";
            // Rests 0 to 400 ms; a zero writes no line, and the press then follows the move
            // directly.
            Wait(m_random.Between(0, 20) * 20);
        }
        Click(x, y, button);
    }
    void Click(int x, int y, const char* button) {
        m_text += std::string(button) + " " + PointText(x, y) + "\n";
        m_pointer = {x, y};
    }
    void Drag(int fromX, int fromY, int toX, int toY) {
        m_text += "drag " + PointText(fromX, fromY) + " " + PointText(toX, toY) + " " +
                  std::to_string(m_random.Between(5, 75) * 20) + "\n";
        // The next press "here" lands where the drag ended, not where it began.
        m_pointer = {toX, toY};
    }
    void Line(const std::string& line) { m_text += line + "\n"; }
    void Wait(int ms) {
        if (ms > 0)
            m_text += "wait " + std::to_string(ms) + "\n";
    }
    // Leaves the text empty for the next block, while the pointer keeps its position.
    std::string Take() { return std::exchange(m_text, {}); }

private:
    RandomSource& m_random;
    Pointer& m_pointer;
    std::string m_text;
};

} // namespace

// The unsigned arithmetic wraps by design. Changing a constant or a shift gives every seed another
// sequence, so a noted seed would no longer replay its run.
std::uint64_t RandomSource::Next() {
    m_state += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = m_state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A count below 1 leaves the state untouched. The plain remainder gives the same number
// everywhere, which std::uniform_int_distribution does not promise across standard libraries.
int RandomSource::Below(int count) {
    return count < 1 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(count));
}

std::string PointText(int x, int y) {
    return std::to_string(x) + " " + std::to_string(y);
}

std::vector<Place> CollectPlaces(EGame& game) {
    std::vector<Place> places;
    auto* level = dynamic_cast<GameScene*>(game.GetCurrentScene());
    if (!level)
        return places;
    if (level->IsInGameMenuOpen()) {
        // The open menu takes every press.
        CInGameMenuScene& menu = level->GetInGameMenu();
        // Without a current menu screen the list stays empty, and presses meant for a place fall
        // anywhere on the screen.
        if (CMMBaseScene* screen = menu.GetScreen(menu.GetCurrentScreenIndex()))
            AddEveryButton(*screen, PlaceKind::kMenuButton, places);
        return places;
    }
    AddEveryButton(*level, PlaceKind::kButton, places);
    const EMinigameHelpScene& side = *level;
    // A button already listed as kButton is entered again here under its own kind, which gives it
    // a share of that kind's weight as well.
    for (int handle : {side.GetHelpButton(), side.GetSkipButton(), side.GetMainMenuButton(), side.GetDiaryButton(),
                       level->GetComicsNextButton(), level->GetComicsSkipButton(), level->GetDiaryCloseButton()})
        AddButton(*level, handle, PlaceKind::kStoryButton, places);
    if (const CGameScreen* screen = level->GetCurrentScreen())
        AddScreen(*screen, places);
    AddSlots(places);
    return places;
}

// Returns one block for each action, each ending in a wait; the list is empty when actions is
// below 1.
std::vector<std::string> WriteBurst(RandomSource& random, const std::vector<Place>& places, int actions,
                                    Pointer& pointer) {
    std::vector<std::string> blocks;
    BurstText text(random, pointer);
    // The braces fix the order of the two draws: x first, then y.
    const auto anywhere = [&random] { return std::pair{random.Below(kScreenWidth), random.Below(kScreenHeight)}; };
    const auto target = [&]() {
        const Place* place = PickPlace(random, places);
        return place ? std::pair{place->x, place->y} : anywhere();
    };
    for (int i = 0; i < actions; ++i) {
        switch (PickAction(random)) {
        case Action::kPressPlace: {
            const auto [x, y] = target();
            text.PressAt(x, y, "click");
            break;
        }
        case Action::kPressAnywhere: {
            const auto [x, y] = anywhere();
            text.PressAt(x, y, "click");
            break;
        }
        case Action::kPressHere:
            // Before the first move there is no position to press again, so a target is drawn
            // instead.
            if (pointer.x >= 0) {
                text.Click(pointer.x, pointer.y, "click");
            } else {
                const auto [x, y] = target();
                text.PressAt(x, y, "click");
            }
            break;
        case Action::kDoublePress: {
            const auto [x, y] = target();
            text.PressAt(x, y, "click");
            // The gap between the two presses is 0 to 120 ms, and the second is written without a
            // move of its own.
            text.Wait(random.Between(0, 6) * 20);
            text.Click(x, y, "click");
            break;
        }
        case Action::kRightPress: {
            const auto [x, y] = target();
            text.PressAt(x, y, "rclick");
            break;
        }
        case Action::kDrag: {
            // Both ends are drawn independently, so they can turn out to be the same place.
            const auto [fromX, fromY] = target();
            const auto [toX, toY] = target();
            text.Drag(fromX, fromY, toX, toY);
            break;
        }
        case Action::kEscape:
            text.Line("key Escape");
            break;
        // Adds no step: the wait written after the switch is the whole block.
        case Action::kWait:
            break;
        }
        text.Wait(RandomWait(random));
        blocks.push_back(text.Take());
    }
    return blocks;
}

// Rolls 0 to 5 aim at a place, 6 anywhere, 7 and 8 at the pointer, and 9 is Escape. Until the
// pointer has a position, 7 and 8 become Escape too.
std::string WriteLoadingPress(RandomSource& random, const std::vector<Place>& places, Pointer& pointer) {
    BurstText text(random, pointer);
    const int roll = random.Below(10);
    if (roll < 6) {
        const Place* place = PickPlace(random, places);
        if (place)
            text.PressAt(place->x, place->y, "click");
        else
            text.PressAt(random.Below(kScreenWidth), random.Below(kScreenHeight), "click");
    } else if (roll < 7) {
        text.PressAt(random.Below(kScreenWidth), random.Below(kScreenHeight), "click");
    } else if (roll < 9 && pointer.x >= 0) {
        text.Click(pointer.x, pointer.y, "click");
    } else {
        text.Line("key Escape");
    }
    text.Wait(random.Between(1, 16) * 20);
    return text.Take();
}

} // namespace randomplay
