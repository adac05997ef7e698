#include "tests/game/levels/groups/GroupSaveRows.h"

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/core/ProfilesData.h"
#include "game/scene/GameScene.h"
#include "game/scene/GameScreen.h"
#include "game/scene/ScreenItem.h"
#include "tests/game/levels/LevelHostTest.h"
#include "tests/game/levels/support/DamagedSaveTable.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/GameHost.h"
#include "tests/support/TempDir.h"
#include "tests/support/walk/Walker.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <fstream>
#include <functional>
#include <memory>
#include <span>
#include <string>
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
};

TiXmlElement* GroupBlock(TiXmlDocument& document) {
    TiXmlElement* root = document.FirstChildElement("root_save_data");
    TiXmlElement* data = root ? root->FirstChildElement("game_scene_data") : nullptr;
    return data ? data->FirstChildElement("group_mode") : nullptr;
}

// The saved collection is one under way: items listed and a state from appearing to the final item.
bool SavedRunning(TiXmlDocument& document) {
    TiXmlElement* group = GroupBlock(document);
    int state = -1;
    const TiXmlElement* items = group ? group->FirstChildElement("items") : nullptr;
    return items && items->FirstChildElement("item") &&
           group->QueryIntAttribute("group_mode_state", &state) == TIXML_SUCCESS &&
           state >= GameScene::kGroupAppearing && state <= GameScene::kGroupFinalItem;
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

} // namespace

bool TakeGroupItems(walk::Walker& walker, const std::function<bool()>& done, const std::string& what) {
    GameScene* level = walker.Scene();
    if (!walker.Check(level != nullptr, "no level") ||
        !walker.PassUntil([&] { return Collecting(walker); }, "the collection taking presses"))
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

// The level played to where arrive leaves it, on until ready holds, then left through the in-game
// menu: the profile's save; empty, with the failure, when none was made.
std::string SaveMade(const GroupLevel& level, const std::function<bool(walk::Walker&)>& ready, std::string& failure) {
    testsupport::GameHost host;
    if (!StartLevel(host, level)) {
        failure = "the game does not start";
        return "";
    }
    walk::Walker walker(host);
    if (!level.arrive(walker) || !walker.PassUntil([&] { return ready(walker); }, "the level ready to save") ||
        !walker.Run(kLeaveScript)) {
        failure = walker.Failure();
        return "";
    }
    std::string save = testsupport::ReadFileText(host.UserFolder(testsupport::kDemoProfileTitle) / "profile1.xml");
    host.Shutdown();
    return save;
}

// The document continued in a new game and the level finished from there: a failure line for
// each thing that did not hold.
void ContinueRow(const GroupLevel& level, const TiXmlDocument& document, const std::string& name,
                 std::size_t expectedWarnings, std::vector<std::string>& failures) {
    testsupport::GameHost host;
    walk::Walker walker(host);
    if (!StartLevel(host, level) || !walker.Run("when scene " + std::to_string(level.sceneId) + "\n")) {
        failures.push_back(name + "the game does not start: " + walker.Failure());
        return;
    }
    std::ofstream(host.UserFolder(testsupport::kDemoProfileTitle) / "profile1.xml", std::ios::binary | std::ios::trunc)
        << savetable::PrintedAsSaved(document);
    ::testing::internal::CaptureStderr();
    const bool finished = Continue(host, walker, level.sceneId) && level.finish(walker);
    std::vector<std::string> warnings;
    for (const std::string& line : leveltest::CapturedLines(::testing::internal::GetCapturedStderr()))
        if (!line.empty())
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
        ContinueRow(level, document, level.name + ", " + damage.what + ": ", damage.warnings, failures);
    }
    return failures;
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
        ContinueRow(level, document, level.name + ", " + block.what + ": ", 1, failures);
    }
    return failures;
}

} // namespace grouprows
