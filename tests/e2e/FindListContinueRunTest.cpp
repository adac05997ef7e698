// The find list a player left is the one they continue with: in the levels whose first list gives
// no result item (the camp, the temple and the return to the hut), the real game object, booted
// in-process and headless on the generated demo game folder, plays the level's first find list to
// its end, is left through the in-game menu and continued from the main menu; the paper then
// lists the same entries, in the same places, shown and locked alike, on the same screen.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/scene/GameScene.h"
#include "game/scene/ScreenItem.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/GameHost.h"
#include "tests/support/walk/LevelWalks.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// One place of the paper as the player sees it.
struct ListedPlace {
    std::string id;
    bool shown = false;
    bool locked = false;

    bool operator==(const ListedPlace&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ListedPlace& place) {
    return out << place.id << (place.shown ? " shown" : " hidden") << (place.locked ? " locked" : "");
}

struct LeftGame {
    std::string screen;
    int stage = -1;
    std::vector<ListedPlace> places;
};

LeftGame LookAt(GameScene& scene) {
    LeftGame game;
    const std::u16string* screen = scene.GetCurrentScreenId();
    game.screen = screen ? walk::Narrow(*screen) : "";
    game.stage = scene.GetScreenStage();
    for (const PanelFindListEntry& entry : scene.GetFindList())
        game.places.push_back({walk::Narrow(entry.id), entry.shown, entry.locked});
    return game;
}

int ShownCount(const LeftGame& game) {
    int shown = 0;
    for (const ListedPlace& place : game.places)
        shown += place.shown ? 1 : 0;
    return shown;
}

bool HutReturnIntro(walk::Walker& walker) {
    return walker.Run("when scene 19\n") &&
           walker.PassUntil([&] { return walker.Value(u"take_all_items") == 1; }, "the intro asked for");
}

TEST(FindListContinueRun, TheListAfterTheFirstFindsIsTheOneContinued) {
    struct Case {
        const char* level;
        int scene;
        int startValue;
        int nextScene; // a stand-in, should the level ask for it
        std::function<bool(walk::Walker&)> intro;
        std::vector<std::u16string_view> firstFinds;
    };
    const Case cases[] = {
        {"the camp",
         kSceneLevel08Indians,
         1,
         kSceneLevel13HutReturn,
         walk::CampIntro,
         {u"obj_feather", u"obj_pipe", u"obj_bead"}},
        {"the temple",
         kSceneLevel10Temple,
         0,
         kSceneLevel11IndiansReturn,
         walk::TempleFirstArrival,
         {u"obj_room01_0", u"obj_room01_1", u"obj_room01_2"}},
        {"the return to the hut",
         kSceneLevel13HutReturn,
         0,
         kSceneLevel12BarReturn,
         HutReturnIntro,
         {u"obj_spoon", u"obj_bell"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        testsupport::GameHost host;
        auto next = std::make_shared<testsupport::LevelStandInRecord>();
        ASSERT_TRUE(testsupport::StartLevelRun(host, c.scene, c.startValue, c.nextScene, next));
        walk::Walker walker(host);
        ASSERT_TRUE(c.intro(walker) && walker.TakeListedFinds(c.firstFinds)) << walker.Failure();
        // The list is done once the last find has reached the paper and the screen's stage moved on.
        ASSERT_TRUE(walker.PassUntil([&] { return walker.Idle() && walker.Scene()->GetScreenStage() == 1; },
                                     "the first list done"))
            << walker.Failure();
        ASSERT_TRUE(walker.Run("wait 2000\n")) << walker.Failure();
        const LeftGame left = LookAt(*walker.Scene());
        // The screen's key items follow its finds on the paper.
        EXPECT_GT(ShownCount(left), 0);

        ASSERT_TRUE(walker.LeaveAndContinue(c.scene) && walker.Run("wait 2000\n")) << walker.Failure();
        const LeftGame continued = LookAt(*walker.Scene());
        EXPECT_EQ(continued.screen, left.screen);
        EXPECT_EQ(continued.stage, left.stage);
        EXPECT_EQ(continued.places, left.places);
        EXPECT_EQ(host.Shutdown(), 0);
    }
}

} // namespace
