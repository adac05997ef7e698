// What every level does the same way: its start stage, where its parameters go, and the
// recording of its own objects.
#include "game/levels/LevelFamily.h"
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "tests/game/levels/level00/LevelTestEnv.h"

namespace level00test {
namespace {

// A level with one key of its own and a stage default of 5.
class KeyedLevel : public CLevelScene {
public:
    explicit KeyedLevel(bool keepDefault) {
        m_stage = 5;
        TakeStartStage(keepDefault);
    }
    bool Init() override { return true; }
    bool ReadOwnParam(const std::string& name, const std::string& value, const std::string&) override {
        if (name != "lustra_speed")
            return false;
        speed = level_family::ReadInt(value);
        return true;
    }
    int speed = -1;
};

TEST_F(LevelTest, StartStageFromTheGame) {
    const struct {
        int given;
        bool keepDefault;
        int stage;
    } cases[] = {{3, false, 3}, {3, true, 3}, {-1, false, -1}, {-1, true, 5}};
    for (const auto& c : cases) {
        m_host.Game().Command(kCmdSetSceneParameter, c.given);
        EXPECT_EQ(KeyedLevel(c.keepDefault).GetStage(), c.stage) << c.given << " " << c.keepDefault;
    }
}

TEST_F(LevelTest, OwnKeysStayWithTheLevelAndStillReachTheGameScene) {
    KeyedLevel level(false);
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
} // namespace level00test
