// The temple's developer starts on the game program, pressed at as the level loads and in its
// first frames, then left through the in-game menu and continued: the save the game wrote must
// continue without a word and bring back what was open. Back over a room's minigame left the
// minigame open over the room behind; a menu opened in the frames between the start comics' end
// and the room's fade saved a comics stage with no comics; SKIP under a pointer resting there since
// the loading screen took no press.
#include "platform/Graphics.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/GameProgram.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Escape, leave, yes: the save is written, the main menu comes; then Play continues it.
const char* kLeaveTheTemple = "key Escape\nwait 1000\nclick 512 400\nwait 800\nmove 512 396\nclick 512 400\n"
                              "when scene 14\nwait 500\n";
const char* kContinueTheTemple = "wait 1000\nclick 747 430\nwhen scene 16\nwait 1500\n";

struct EarlyPressSave {
    std::string screen;
    std::string minigameNow;
    std::string state;
    std::string comicsState;
};

EarlyPressSave ReadEarlyPressSave(const fs::path& home) {
    TiXmlDocument save;
    if (!save.LoadFile((home / "Vorrel" / testsupport::kDemoProfileTitle / "profile1.xml").string()))
        return {"no save", "", "", ""};
    const TiXmlHandle root(save.RootElement());
    const TiXmlElement* common = root.FirstChildElement("common_data").ToElement();
    const TiXmlElement* user = root.FirstChildElement("user_data").ToElement();
    const auto attribute = [](const TiXmlElement* element, const char* name) {
        const char* value = element ? element->Attribute(name) : nullptr;
        return std::string(value ? value : "-");
    };
    return {attribute(common, "current_scene"), attribute(common, "minigame_now"), attribute(user, "state"),
            attribute(user, "comics_state")};
}

// Presses on the loading screen and over the rules line as the minigame opens, Back among them
// (the line ended, Back no longer waits for it); Back once more after the line; then left,
// continued, left and continued again.
TEST(TempleEarlyPressProgramRun, BackOverARoomsMinigameKeepsItOpenInItsRoom) {
    struct Case {
        int start;
        const char* state;
    };
    for (const Case& c : {Case{3, "3"}, Case{5, "5"}}) {
        SCOPED_TRACE(c.start);
        testsupport::TempDir home;
        const std::string script = testsupport::ScriptThroughTheStartUp() +
                                   "at 15100\nclick 500 500\nat 15330\nclick 500 500\nat 15540\nclick 502 28\n"
                                   "at 15800\nclick 502 28\nat 16300\nclick 502 28\n"
                                   "when scene 16\nwait 8000\nclick 502 28\nwait 1500\n" +
                                   kLeaveTheTemple + kContinueTheTemple + "wait 7000\n" + kLeaveTheTemple +
                                   kContinueTheTemple + "wait 7000\n" + kLeaveTheTemple;
        const testsupport::ProgramRun run =
            testsupport::RunGameScript(VORREL_GAME_EXE, home.Path(), home.WriteFile("early_back.txt", script),
                                       home.Path() / "captures", "VORREL_START=16:" + std::to_string(c.start));
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        const EarlyPressSave saved = ReadEarlyPressSave(home.Path());
        EXPECT_EQ(saved.screen, "id_room3");
        EXPECT_EQ(saved.minigameNow, "1");
        EXPECT_EQ(saved.state, c.state);
    }
}

// SKIP pressed on the loading screen, where the level takes nothing, then again in the comics'
// first frames without a move: the pointer resting on it since the loading screen, SKIP takes the
// press and the comics fades out.
TEST(TempleEarlyPressProgramRun, SkipTakesAPressWhereThePointerRestedSinceTheLoadingScreen) {
    testsupport::TempDir home;
    const std::string script = testsupport::ScriptThroughTheStartUp() +
                               "at 15100\nclick 79 730\nat 15280\ncapture comics\nat 15300\nclick 79 730\n"
                               "at 16900\ncapture skipped\n";
    const fs::path captures = home.Path() / "captures";
    const testsupport::ProgramRun run = testsupport::RunGameScript(
        VORREL_GAME_EXE, home.Path(), home.WriteFile("resting_skip.txt", script), captures, "VORREL_START=16:1");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const auto shots = testsupport::ReadCaptures(captures, {"comics", "skipped"});
    ASSERT_EQ(shots.size(), 2u);
    // The comics' frame above its text box.
    constexpr std::uint32_t kComicsFrame = 0xD8B060u;
    EXPECT_EQ(shots.at("comics").At(512, 618) & 0xFFFFFFu, kComicsFrame);
    EXPECT_NE(shots.at("skipped").At(512, 618) & 0xFFFFFFu, kComicsFrame) << "the comics still plays";
}

// The start comics skipped in its first frames; Escape in a frame after its last fade, where the
// room's change through black has been asked for and not begun. The menu stays shut there (leave
// and yes press the room, Play nothing); left once the room's first line is over, the game
// continues in the room without a word.
TEST(TempleEarlyPressProgramRun, NoMenuBetweenTheStartComicsEndAndTheRoomsFade) {
    testsupport::TempDir home;
    const std::string script = testsupport::ScriptThroughTheStartUp() +
                               "at 15300\nclick 79 730\nat 16180\nkey Escape\n"
                               "wait 1000\nclick 512 400\nwait 800\nmove 512 396\nclick 512 400\n"
                               "wait 2000\nclick 747 430\nwhen scene 16\nwait 9000\n" +
                               kLeaveTheTemple + kContinueTheTemple + "wait 3000\n" + kLeaveTheTemple;
    const testsupport::ProgramRun run =
        testsupport::RunGameScript(VORREL_GAME_EXE, home.Path(), home.WriteFile("comics_end_escape.txt", script),
                                   home.Path() / "captures", "VORREL_START=16:1");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const EarlyPressSave saved = ReadEarlyPressSave(home.Path());
    EXPECT_EQ(saved.screen, "id_room");
    EXPECT_EQ(saved.state, "0");
    EXPECT_EQ(saved.comicsState, "0");
}

} // namespace
