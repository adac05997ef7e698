#include "tests/game/levels/groups/GroupSaveRows.h"

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/core/ProfilesData.h"
#include "game/scene/GameScene.h"
#include "game/scene/GameScreen.h"
#include "game/scene/ScreenItem.h"
#include "tests/game/levels/LevelHostTest.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/GameHost.h"
#include "tests/support/TempDir.h"
#include "tests/support/walk/Walker.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <fstream>
#include <functional>
#include <memory>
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
};

const Damage kDamages[] = {
    {"the block removed", [](TiXmlElement& group) { group.Parent()->RemoveChild(&group); }},
    {"its item unknown", [](TiXmlElement& group) { group.SetAttribute("ani_group_item", 9999); }},
    {"its state out of range", [](TiXmlElement& group) { group.SetAttribute("group_mode_state", 7); }},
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

std::string Printed(const TiXmlDocument& document) {
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    printer.SetLineBreak("\n");
    document.Accept(&printer);
    return printer.CStr();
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

std::vector<std::string> RunGroupRows(const GroupLevel& level) {
    // Each row in a game of its own: a collection finished hands the game over to the next level.
    const auto start = [&](testsupport::GameHost& host) {
        auto next = std::make_shared<testsupport::LevelStandInRecord>();
        if (!testsupport::PrepareDemoLevelStart(host, level.sceneId, level.startValue, [next, id = level.nextSceneId] {
                testsupport::RegisterLevelStandIn(id, next);
            }))
            return false;
        if (level.prepare)
            level.prepare(host.UserFolder(testsupport::kDemoProfileTitle).string());
        return host.Start();
    };
    std::string baseline;
    {
        testsupport::GameHost host;
        if (!start(host))
            return {level.name + ": the game does not start"};
        walk::Walker walker(host);
        if (!level.arrive(walker) ||
            !walker.PassUntil([&] { return Collecting(walker); }, "the collection taking presses") ||
            !walker.Run(kLeaveScript))
            return {level.name + ": no save made in the collection: " + walker.Failure()};
        baseline = testsupport::ReadFileText(host.UserFolder(testsupport::kDemoProfileTitle) / "profile1.xml");
        host.Shutdown();
    }
    TiXmlDocument original;
    original.Parse(baseline.c_str());
    if (!SavedRunning(original))
        return {level.name + ": the save made holds no collection under way"};

    std::vector<std::string> failures;
    for (const Damage& damage : kDamages) {
        const std::string name = level.name + ", " + damage.what + ": ";
        TiXmlDocument document(original);
        damage.apply(*GroupBlock(document));
        testsupport::GameHost host;
        walk::Walker walker(host);
        if (!start(host) || !walker.Run("when scene " + std::to_string(level.sceneId) + "\n")) {
            failures.push_back(name + "the game does not start: " + walker.Failure());
            continue;
        }
        std::ofstream(host.UserFolder(testsupport::kDemoProfileTitle) / "profile1.xml",
                      std::ios::binary | std::ios::trunc)
            << Printed(document);
        ::testing::internal::CaptureStderr();
        const bool finished = Continue(host, walker, level.sceneId) && level.finish(walker);
        std::vector<std::string> warnings;
        for (const std::string& line : leveltest::CapturedLines(::testing::internal::GetCapturedStderr()))
            if (!line.empty())
                warnings.push_back(line);
        if (!finished)
            failures.push_back(name + "the collection not finished: " + walker.Failure());
        if (warnings.size() != 1) {
            std::string lines;
            for (const std::string& line : warnings)
                lines += " | " + line;
            failures.push_back(name + std::to_string(warnings.size()) + " warnings, expected one" + lines);
        }
        host.Shutdown();
    }
    return failures;
}

} // namespace grouprows
