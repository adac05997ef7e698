#include "tests/game/levels/groups/GroupSaveRows.h"

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/core/ProfilesData.h"
#include "engine/data/EventSystem.h"
#include "engine/scene/Button.h"
#include "game/interface/PanelRecords.h"
#include "game/scene/GameScene.h"
#include "game/scene/GameScreen.h"
#include "game/scene/Gudget.h"
#include "game/scene/ScreenItem.h"
#include "tests/game/levels/LevelHostTest.h"
#include "tests/game/levels/support/DamagedSaveTable.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/GameHost.h"
#include "tests/support/TempDir.h"
#include "tests/support/walk/RandomPlayer.h"
#include "tests/support/walk/Walker.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace grouprows {

namespace {

// Escape, leave, yes: the save is written and the main menu comes.
constexpr const char* kLeaveScript =
    "key Escape\nwait 1000\nclick 512 400\nwait 800\nmove 512 396\nclick 512 400\nwhen scene 14\n";

struct Damage {
    const char* what;
    std::function<void(TiXmlElement& group)> apply;
    // What the continue says: nothing of a block as the game wrote it, one line of a damaged one.
    std::size_t warnings = 1;
};

constexpr const char* kNoSuchItem = "obj_no_such_thing";

const Damage kDamages[] = {
    {"as saved", [](TiXmlElement&) {}, 0},
    {"the block removed", [](TiXmlElement& group) { group.Parent()->RemoveChild(&group); }},
    {"its item unknown", [](TiXmlElement& group) { group.SetAttribute("ani_group_item", 9999); }},
    {"its state out of range", [](TiXmlElement& group) { group.SetAttribute("group_mode_state", 7); }},
    {"a group item the level lacks",
     [](TiXmlElement& group) {
         TiXmlElement item("item");
         item.SetAttribute("id", kNoSuchItem);
         group.FirstChildElement("items")->InsertEndChild(item);
     }},
    {"a final item the level lacks", [](TiXmlElement& group) { group.SetAttribute("group_final_item", kNoSuchItem); }},
    // Steps the events and the items do not fit: a leave while the events say the collection runs,
    // the final item's step with every item still to take, an item counted twice.
    {"leaving where the events say it runs",
     [](TiXmlElement& group) { group.SetAttribute("group_mode_state", GameScene::kGroupLeaving); }},
    {"at its final item with its items left",
     [](TiXmlElement& group) { group.SetAttribute("group_mode_state", GameScene::kGroupFinalItem); }},
    {"an item listed twice",
     [](TiXmlElement& group) {
         TiXmlElement* items = group.FirstChildElement("items");
         const TiXmlElement copy(*items->FirstChildElement("item"));
         items->InsertEndChild(copy);
     }},
};

TiXmlElement* GroupBlock(TiXmlDocument& document) {
    TiXmlElement* root = document.FirstChildElement("root_save_data");
    TiXmlElement* data = root ? root->FirstChildElement("game_scene_data") : nullptr;
    return data ? data->FirstChildElement("group_mode") : nullptr;
}

// The state of the saved collection when it has items; none otherwise.
std::optional<int> SavedStateWithItems(TiXmlDocument& document) {
    TiXmlElement* group = GroupBlock(document);
    int state = -1;
    const TiXmlElement* items = group ? group->FirstChildElement("items") : nullptr;
    if (!items || !items->FirstChildElement("item") ||
        group->QueryIntAttribute("group_mode_state", &state) != TIXML_SUCCESS)
        return std::nullopt;
    return state;
}

// The saved collection is one under way: items listed and a state from appearing to the final item.
bool SavedRunning(TiXmlDocument& document) {
    const std::optional<int> state = SavedStateWithItems(document);
    return state && *state >= GameScene::kGroupAppearing && *state <= GameScene::kGroupFinalItem;
}

// The profile's save continued as the main menu continues it, on until the level is current.
bool Continue(testsupport::GameHost& host, walk::Walker& walker, int sceneId) {
    EGame& game = host.Game();
    const ProfileRecord* profile =
        game.GetProfiles().Load(CProfilesData::kFileName) ? game.GetCurrentProfile() : nullptr;
    if (!walker.Check(profile && profile->saveDocument && profile->levelNumber == sceneId,
                      "the save is set aside, not continued"))
        return false;
    game.Command(kCmdSetSceneParameter, kNoStartValue);
    game.Command(kCmdGoToScene, profile->levelNumber);
    game.Command(kCmdApplySave, 1);
    return walker.Run("when scene " + std::to_string(sceneId) + "\n") &&
           walker.Check(walker.Scene() && walker.Scene()->IsIntroSuppressed(), "the level continued without its save");
}

bool Collecting(walk::Walker& walker) {
    GameScene* level = walker.Scene();
    return level && level->IsGroupModeActive() && level->GetGroupState() == GameScene::kGroupCollecting &&
           walker.Idle();
}

bool Leaving(walk::Walker& walker) {
    GameScene* level = walker.Scene();
    return level && level->IsGroupModeActive() && level->GetGroupState() == GameScene::kGroupLeaving;
}

// The inventory button, found where taken items fly to, is shown (enabled or locked).
bool InventoryButtonShown(GameScene& level) {
    const int x = static_cast<int>(GameScene::kInventoryButtonPlace.x);
    const int y = static_cast<int>(GameScene::kInventoryButtonPlace.y);
    for (int handle = 0; handle < level.GetObjectCount(); ++handle) {
        auto* button = dynamic_cast<EButton*>(level.GetObject(handle));
        if (button && button->HitTest(x, y))
            return button->IsVisible();
    }
    return false;
}

// A find the paper shows, other than the collection's, pressed where it lies on the screen; where
// none lies there, the paper shows one.
bool TakeAShownFind(walk::Walker& walker, const std::vector<std::u16string>& groupIds) {
    GameScene* level = walker.Scene();
    CGameScreen* screen = level->GetCurrentScreen();
    for (const PanelFindListEntry& entry : level->GetFindList()) {
        const CScreenItem* item = screen ? screen->FindItem(entry.id, 0, nullptr) : nullptr;
        if (!entry.shown || !item || item->state != CScreenItem::kStateActive ||
            std::find(groupIds.begin(), groupIds.end(), entry.id) != groupIds.end())
            continue;
        int x = 0;
        int y = 0;
        return walker.Check(walk::PointIn(*item, x, y), "no place to press " + walk::Narrow(entry.id)) &&
               walker.TakeAt(entry.id, x, y);
    }
    // The paper may list only what lies elsewhere (what an action brings out): it shows them.
    for (const PanelFindListEntry& entry : level->GetFindList()) {
        if (entry.shown && std::find(groupIds.begin(), groupIds.end(), entry.id) == groupIds.end())
            return true;
    }
    return walker.Fail("the paper shows no find");
}

// A continue in the leave: the inventory button as the collection's end leaves it (locked while
// the screen's own list runs), the leave runs out, and the player has back what the collection
// held: the paper's finds, which a press takes, the scene's objects and the dialogue panel's
// presses.
bool PlaysOnAfterTheLeave(walk::Walker& walker) {
    GameScene* level = walker.Scene();
    if (!walker.Check(level != nullptr && Leaving(walker), "no collection leaving after the continue") ||
        !walker.Check(level->IsInventoryButtonEnabled() == (level->GetScreenStage() != 0),
                      "the inventory button locked or free against the screen's list"))
        return false;
    const std::vector<std::u16string> groupIds = level->GetGroupItemIds();
    return walker.PassUntil([&] { return !level->IsGroupModeActive(); }, "the leave over", 100) &&
           walker.Check(level->GetFindFilter().empty(), "the paper still limited to the collection's items") &&
           walker.Check(level->IsCollectByClick(), "the scene's objects take no press") &&
           walker.Check(level->GetLayout().inputEnabled, "the dialogue panel takes no press") &&
           walker.Check(InventoryButtonShown(*level), "no inventory button") &&
           walker.Check(!level->IsInventoryOpen(), "the inventory open where the paper lies") &&
           walker.PassUntil([&] { return walker.Idle(); }, "the level idle after the leave") &&
           TakeAShownFind(walker, groupIds);
}

} // namespace

bool TakeGroupItems(walk::Walker& walker, const std::function<bool()>& done, const std::string& what) {
    GameScene* level = walker.Scene();
    if (!walker.Check(level != nullptr, "no level") ||
        !walker.PassUntil([&] { return Collecting(walker) || level->GetGroupState() == GameScene::kGroupDone; },
                          "the collection taking presses"))
        return false;
    for (const std::u16string& id : std::vector<std::u16string>(level->GetGroupItemIds())) {
        CGameScreen* screen = level->GetCurrentScreen();
        const CScreenItem* item = screen ? screen->FindItem(id, 0, nullptr) : nullptr;
        int x = 0;
        int y = 0;
        if (!item || !item->enabled)
            continue;
        if (!walker.Check(walk::PointIn(*item, x, y), "no place to press " + walk::Narrow(id)) ||
            !walker.Run("move " + walk::At(x, y) + "\nwait 100\nclick " + walk::At(x, y) + "\nwait 400\n"))
            return false;
    }
    // The lines that follow run out by themselves.
    return walker.PassUntil(done, what, 1500);
}

bool TakeWithTheGadget(walk::Walker& walker, const std::vector<std::u16string>& ids) {
    const auto taken = [&] {
        int count = 0;
        for (const std::u16string& id : ids)
            count += walker.Collected(id) ? 1 : 0;
        return count;
    };
    const auto pointing = [&] {
        GameScene* level = walker.Scene();
        const CGudget* gadget = level ? &level->GetGudget() : nullptr;
        return gadget && walker.Idle() && gadget->IsEnabled() && gadget->HasTarget() &&
               gadget->GetFadeState() == CGudget::kShown;
    };
    for (int count = taken(); count < static_cast<int>(ids.size()); ++count) {
        if (!walker.PassUntil(pointing, "the gadget pointing at a group item"))
            return false;
        GameScene* level = walker.Scene();
        const PointF target = level->GetGudget().GetTarget();
        const std::string at = walk::At(static_cast<int>(target.x), static_cast<int>(target.y));
        if (!walker.Run("move " + at + "\nwait 600\nclick " + at + "\nwait 100\n") ||
            !walker.PassUntil([&] { return taken() > count; }, "a group item taken at " + at))
            return false;
    }
    return true;
}

namespace {

// A game of its own for each row: a collection finished hands the game over to the next level.
bool StartLevel(testsupport::GameHost& host, const GroupLevel& level) {
    auto next = std::make_shared<testsupport::LevelStandInRecord>();
    if (!testsupport::PrepareDemoLevelStart(host, level.sceneId, level.startValue, [next, id = level.nextSceneId] {
            testsupport::RegisterLevelStandIn(id, next);
        }))
        return false;
    if (level.prepare)
        level.prepare(host.UserFolder(testsupport::kDemoProfileTitle).string());
    return host.Start();
}

// The group items the collection has taken.
int TakenGroupItems(walk::Walker& walker) {
    GameScene* level = walker.Scene();
    int taken = 0;
    for (const std::u16string& id : level ? level->GetGroupItemIds() : std::vector<std::u16string>{})
        taken += walker.Collected(id) ? 1 : 0;
    return taken;
}

// One more group item taken as a player takes it: where the gadget points, or, without a gadget,
// the first the screen shows; on until the collection has counted it.
bool TakeOneGroupItem(walk::Walker& walker) {
    GameScene* level = walker.Scene();
    if (!walker.Check(level != nullptr, "no level") ||
        !walker.PassUntil([&] { return Collecting(walker); }, "the collection taking presses"))
        return false;
    const int before = TakenGroupItems(walker);
    int x = 0;
    int y = 0;
    if (level->GetGudget().IsDrawn()) {
        const CGudget& gadget = level->GetGudget();
        if (!walker.PassUntil(
                [&] {
                    return walker.Idle() && gadget.IsEnabled() && gadget.HasTarget() &&
                           gadget.GetFadeState() == CGudget::kShown;
                },
                "the gadget pointing at a group item"))
            return false;
        x = static_cast<int>(gadget.GetTarget().x);
        y = static_cast<int>(gadget.GetTarget().y);
    } else {
        CGameScreen* screen = level->GetCurrentScreen();
        const CScreenItem* shown = nullptr;
        for (const std::u16string& id : level->GetGroupItemIds()) {
            const CScreenItem* item = screen ? screen->FindItem(id, 0, nullptr) : nullptr;
            if (item && item->enabled && walk::PointIn(*item, x, y)) {
                shown = item;
                break;
            }
        }
        if (!walker.Check(shown != nullptr, "no group item to press on the screen"))
            return false;
    }
    return walker.Run("move " + walk::At(x, y) + "\nwait 600\nclick " + walk::At(x, y) + "\nwait 100\n") &&
           walker.PassUntil(
               [&] {
                   const int taken = TakenGroupItems(walker);
                   return taken == before + 1 && level->GetGroupCollectedCount() == taken && walker.Idle();
               },
               "one more group item taken and counted");
}

// The level played to where arrive leaves it, then through before when given, on until ready
// holds, then left through the in-game menu: the profile's save; empty, with the failure, when
// none was made.
std::string SaveMade(const GroupLevel& level, const std::function<bool(walk::Walker&)>& ready, std::string& failure,
                     const std::function<bool(walk::Walker&)>& before = {}) {
    testsupport::GameHost host;
    if (!StartLevel(host, level)) {
        failure = "the game does not start";
        return "";
    }
    walk::Walker walker(host);
    if (!level.arrive(walker) || (before && !before(walker)) ||
        !walker.PassUntil([&] { return ready(walker); }, "the level ready to save") || !walker.Run(kLeaveScript)) {
        failure = walker.Failure();
        return "";
    }
    std::string save = testsupport::ReadFileText(host.UserFolder(testsupport::kDemoProfileTitle) / "profile1.xml");
    host.Shutdown();
    return save;
}

// The level played from arrive on by its finishing walk, and saved at the first frame of the
// collection's leave by the game's crash handler: the in-game menu and the timed save wait for the
// level to take presses, which it does in no leave of the demo. Empty, with the failure, when no
// save fell in the leave.
std::string SaveMadeInTheLeave(const GroupLevel& level, std::string& failure) {
    testsupport::GameHost host;
    if (!StartLevel(host, level)) {
        failure = "the game does not start";
        return "";
    }
    bool saved = false;
    {
        walk::Walker walker(host);
        if (!level.arrive(walker) ||
            !walker.PassUntil([&] { return Collecting(walker); }, "the collection taking presses")) {
            failure = walker.Failure();
            return "";
        }
        // The walk stops with the save.
        walker.afterPass = [&] {
            if (saved || !Leaving(walker))
                return;
            event_system::CEventPublisher crashHandler;
            event_system::CEvent crash(0);
            saved = host.Game().OnEvent(&crashHandler, &crash);
            walker.Fail("saved");
        };
        level.finish(walker);
        if (!saved) {
            failure = "the collection did not leave: " + walker.Failure();
            return "";
        }
    }
    std::string save = testsupport::ReadFileText(host.UserFolder(testsupport::kDemoProfileTitle) / "profile1.xml");
    host.Shutdown();
    return save;
}

// The document continued in a new game and the level played on from there: a failure line for
// each thing that did not hold. With counted given, only the warnings holding it are counted.
void ContinueRow(const GroupLevel& level, const TiXmlDocument& document, const std::string& name,
                 std::size_t expectedWarnings, std::vector<std::string>& failures,
                 const std::function<bool(walk::Walker&)>& play, std::string_view counted = {}) {
    testsupport::GameHost host;
    walk::Walker walker(host);
    if (!StartLevel(host, level) || !walker.Run("when scene " + std::to_string(level.sceneId) + "\n")) {
        failures.push_back(name + "the game does not start: " + walker.Failure());
        return;
    }
    std::ofstream(host.UserFolder(testsupport::kDemoProfileTitle) / "profile1.xml", std::ios::binary | std::ios::trunc)
        << savetable::PrintedAsSaved(document);
    ::testing::internal::CaptureStderr();
    const bool finished = Continue(host, walker, level.sceneId) && play(walker);
    std::vector<std::string> warnings;
    for (const std::string& line : leveltest::CapturedLines(::testing::internal::GetCapturedStderr()))
        if (!line.empty() && line.find(counted) != std::string::npos)
            warnings.push_back(line);
    if (!finished)
        failures.push_back(name + "not finished: " + walker.Failure());
    if (warnings.size() != expectedWarnings) {
        std::string lines;
        for (const std::string& line : warnings)
            lines += " | " + line;
        failures.push_back(name + std::to_string(warnings.size()) + " warnings, expected " +
                           std::to_string(expectedWarnings) + lines);
    }
    host.Shutdown();
}

} // namespace

std::vector<std::string> RunGroupRows(const GroupLevel& level) {
    std::string failure;
    const std::string baseline = SaveMade(level, Collecting, failure);
    if (baseline.empty())
        return {level.name + ": no save made in the collection: " + failure};
    TiXmlDocument original;
    original.Parse(baseline.c_str());
    if (!SavedRunning(original))
        return {level.name + ": the save made holds no collection under way"};

    std::vector<std::string> failures;
    for (const Damage& damage : kDamages) {
        TiXmlDocument document(original);
        damage.apply(*GroupBlock(document));
        ContinueRow(level, document, level.name + ", " + damage.what + ": ", damage.warnings, failures, level.finish);
    }
    // A refused block with an item taken: the collection the events start again counts the item
    // from its start, and the player finishes it.
    {
        const std::string name = level.name + ", an item taken, the block refused: ";
        const std::string oneTaken = SaveMade(level, Collecting, failure, TakeOneGroupItem);
        TiXmlDocument document;
        document.Parse(oneTaken.c_str());
        if (oneTaken.empty()) {
            failures.push_back(name + "no save made: " + failure);
        } else {
            GroupBlock(document)->SetAttribute("group_mode_state", 7);
            ContinueRow(level, document, name, 1, failures, [&](walk::Walker& walker) {
                GameScene* scene = walker.Scene();
                return walker.PassUntil([&] { return Collecting(walker); }, "the collection started again") &&
                       walker.Check(TakenGroupItems(walker) > 0 &&
                                        scene->GetGroupCollectedCount() == TakenGroupItems(walker),
                                    "the counter at " + std::to_string(scene->GetGroupCollectedCount()) + " with " +
                                        std::to_string(TakenGroupItems(walker)) + " items taken") &&
                       level.finish(walker);
            });
        }
    }
    if (!level.leaves)
        return failures;

    const std::string name = level.name + ", saved while leaving: ";
    const std::string leaving = SaveMadeInTheLeave(level, failure);
    TiXmlDocument document;
    document.Parse(leaving.c_str());
    if (leaving.empty())
        failures.push_back(name + "no save made: " + failure);
    else if (SavedStateWithItems(document) != GameScene::kGroupLeaving)
        failures.push_back(name + "the save holds no collection leaving");
    else
        // A save the crash handler makes where the level never saves may say so of the pointer;
        // of the collection it says nothing.
        ContinueRow(
            level, document, name, 0, failures,
            [&](walk::Walker& walker) { return PlaysOnAfterTheLeave(walker) && level.finish(walker); }, "group");
    return failures;
}

std::optional<int> GroupTaskAtTheStart(int sceneId, std::string& failure) {
    const auto& starts = randomplay::LevelStarts();
    const auto start = std::find_if(starts.begin(), starts.end(),
                                    [sceneId](const randomplay::LevelStart& s) { return s.scene == sceneId; });
    if (start == starts.end()) {
        failure = "no start of scene " + std::to_string(sceneId);
        return std::nullopt;
    }
    testsupport::GameHost host;
    walk::Walker walker(host);
    if (!testsupport::PrepareDemoLevelStart(host, start->scene, start->value) || !host.Start() ||
        !walker.Run("when scene " + std::to_string(sceneId) + "\n") ||
        !walker.Check(walker.Scene() != nullptr, "no level")) {
        failure = start->what + std::string(": ") + walker.Failure();
        return std::nullopt;
    }
    const int task = static_cast<int>(walker.Scene()->GetGroupTaskByEvents());
    host.Shutdown();
    return task;
}

std::vector<std::string> RunForeignBlockRows(const GroupLevel& level, std::span<const ForeignBlock> blocks) {
    std::string failure;
    const std::string baseline = SaveMade(
        level, [](walk::Walker& walker) { return walker.Idle(); }, failure);
    if (baseline.empty())
        return {level.name + ": no save made: " + failure};
    TiXmlDocument original;
    original.Parse(baseline.c_str());
    if (!GroupBlock(original) || SavedRunning(original))
        return {level.name + ": the save made holds a collection under way, or no group block"};

    std::vector<std::string> failures;
    for (const ForeignBlock& block : blocks) {
        TiXmlDocument document(original);
        TiXmlElement& group = *GroupBlock(document);
        TiXmlElement items("items");
        for (const std::string& id : block.items) {
            TiXmlElement item("item");
            item.SetAttribute("id", id);
            items.InsertEndChild(item);
        }
        if (TiXmlElement* saved = group.FirstChildElement("items"))
            group.ReplaceChild(saved, items);
        else
            group.InsertEndChild(items);
        group.SetAttribute("group_final_item", block.finalItem);
        group.SetAttribute("group_mode_state", block.state);
        ContinueRow(level, document, level.name + ", " + block.what + ": ", 1, failures, level.finish);
    }
    return failures;
}

} // namespace grouprows
