// What every level does the same way: its start stage, where its parameters go, the recording of
// its own objects, and what its frame draws under its own layers.
#include "game/scene/LevelScene.h"
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "tests/game/scene/GameSceneTestEnv.h"

#include <string>
#include <vector>

namespace scenetest {
namespace {

// A level with one key of its own, a stage default of 5, and a frame drawn over the backdrop its
// test chooses; it counts the room's drawing (the game scene's first hook) and its own layers.
class FamilyLevel : public CLevelScene {
public:
    explicit FamilyLevel(bool keepDefault) {
        m_stage = 5;
        TakeStartStage(keepDefault);
    }
    bool Init() override { return LoadDialogResources(kDemoParams); }
    bool ReadOwnParam(const std::string& name, const std::string& value, const std::string&) override {
        if (name != "lustra_speed")
            return false;
        speed = level_family::ReadInt(value);
        return true;
    }
    void Render(const SpriteHolder& holder) override {
        RenderFrame(holder, backdrop, [this] { ++layerDraws; });
    }
    void DrawBeforeScreen(const SpriteHolder&) override { ++roomDraws; }

    int speed = -1;
    LevelBackdrop backdrop = LevelBackdrop::kRoom;
    int roomDraws = 0;
    int layerDraws = 0;
};

using LevelSceneTest = GameSceneTest;

TEST_F(LevelSceneTest, StartStageFromTheGame) {
    const struct {
        int given;
        bool keepDefault;
        int stage;
    } cases[] = {{3, false, 3}, {3, true, 3}, {-1, false, -1}, {-1, true, 5}};
    for (const auto& c : cases) {
        m_game->Command(kCmdSetSceneParameter, c.given);
        EXPECT_EQ(FamilyLevel(c.keepDefault).GetStage(), c.stage) << c.given << " " << c.keepDefault;
    }
}

TEST_F(LevelSceneTest, OwnKeysStayWithTheLevelAndStillReachTheGameScene) {
    FamilyLevel level(false);
    level.SetHintPeriod(1234);
    level.OnParam("lustra_speed", "12x", "");
    EXPECT_EQ(level.speed, 12);
    // The minigame panel did not see the level's key (it would have reset its period).
    EXPECT_EQ(level.GetPeriod(), 1234);
    level.OnParam("minigame_hint_time", "1", "");
    EXPECT_EQ(level.GetPeriod(), 60000);
    level.OnParam("level_filename", "levels/keyed.xml", "");
    EXPECT_EQ(level.GetLevelFileName(), "levels/keyed.xml");
}

// A stage that shows no room (the hut on the return, past its first stage) draws neither the room
// nor the comics; the level's own layers still come.
TEST_F(LevelSceneTest, TheBackdropDecidesWhetherTheRoomIsDrawn) {
    FamilyLevel level(false);
    level.OnMessage(kMsgApplySaveFollows, 0);
    ASSERT_TRUE(level.Init());
    const struct {
        LevelBackdrop backdrop;
        int roomDraws;
    } cases[] = {{LevelBackdrop::kRoom, 1}, {LevelBackdrop::kComics, 0}, {LevelBackdrop::kNothing, 0}};
    for (const auto& c : cases) {
        level.backdrop = c.backdrop;
        level.roomDraws = level.layerDraws = 0;
        Frame([&](const SpriteHolder& holder) { level.Render(holder); });
        EXPECT_EQ(level.roomDraws, c.roomDraws) << static_cast<int>(c.backdrop);
        EXPECT_EQ(level.layerDraws, 1) << static_cast<int>(c.backdrop);
    }
}

// Records the switches of a recording level.
struct Recorder {
    void SetRecordUserObjects(bool on) { switches.push_back(on); }
    std::vector<bool> switches;
};

bool BuildObjects(Recorder& level, bool fail) {
    level_family::ScopedUserObjectRecording recording(level);
    if (fail)
        return false;
    return true;
}

TEST(LevelFamilyTest, RecordingStopsOnEveryWayOut) {
    for (const bool fail : {false, true}) {
        Recorder level;
        BuildObjects(level, fail);
        EXPECT_EQ(level.switches, (std::vector<bool>{true, false})) << fail;
    }
}

} // namespace
} // namespace scenetest
