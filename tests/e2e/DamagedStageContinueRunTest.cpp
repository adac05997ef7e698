// Levels continued on the real game program from saves they could not go on from as written: the
// lock room's own save with its block ("user_data") removed, the bar's with its finish comics
// stage, the lock room's and the dig site's with their start comics stage, with no comics
// running, the temple's with the closing title's mode, which the game never saves in. Each
// continues from the main menu into its room, drawn, with one warning; its in-game menu opens, a
// find of the paper is taken, and leaving writes a save that continues again without a word.
#include "platform/Graphics.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameProgram.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

struct DamagedStage {
    const char* what;
    int scene;
    // The start the level is played from before it is left.
    int start;
    // What the level's opening asks before the clicks that run through comics and lines.
    const char* opening;
    // The saved stage written over the level's, or null to remove the whole block.
    const char* state;
    // What the one warning says.
    const char* warning;
    // A find of the paper and where it lies.
    const char* find;
    int findX;
    int findY;
};

// Escape, leave, yes: the save is written and the main menu comes (a menu that does not open
// leaves the script waiting for scene 14 until it fails).
const char* kLeaveThroughTheMenu = "key Escape\nwait 1000\nclick 512 400\nwait 800\nmove 512 396\nclick 512 400\n"
                                   "when scene 14\nwait 500\n";

// A line the find brings passes with clicks on the paper, which take nothing there.
const char* kPastTheFindsLine = "wait 1200\nclick 600 740\nwait 1200\nclick 600 740\n";

// The room's part of the screen, above the panel.
constexpr int kRoomBottom = 680;

std::string PlayedThroughTheOpening(const DamagedStage& level) {
    std::string script =
        testsupport::ScriptThroughTheStartUp() + "when scene " + std::to_string(level.scene) + "\n" + level.opening;
    for (int i = 0; i < 14; ++i)
        script += "wait 1200\nclick 600 740\n";
    return script + "wait 1500\n" + kLeaveThroughTheMenu;
}

std::string ContinuedFromTheMainMenu(int scene, const std::string& steps) {
    return testsupport::ScriptToTheMainMenu() + "wait 1000\nclick 747 430\nwhen scene " + std::to_string(scene) +
           "\nwait 1500\n" + steps + kLeaveThroughTheMenu;
}

testsupport::ProgramRun Run(const fs::path& home, const fs::path& script, const std::string& more = "") {
    return testsupport::RunGameProgram(VORREL_GAME_EXE, home,
                                       "VORREL_INPUT_SCRIPT='" + script.string() + "' VORREL_CAPTURE_DIR='" +
                                           (home / "captures").string() + "'" + more,
                                       testsupport::BuiltDemoGame());
}

fs::path SaveFile(const fs::path& home) {
    return home / "Vorrel" / "Vorrel Demo" / "profile1.xml";
}

// Per-user folders by scene, each after the level was played from its start and left.
using PlayedLevels = std::map<int, std::unique_ptr<testsupport::TempDir>>;

// The per-user folder after the level was played and left, made once a level.
const fs::path& PlayedAndLeft(const DamagedStage& level, PlayedLevels& played) {
    std::unique_ptr<testsupport::TempDir>& home = played[level.scene];
    if (!home) {
        home = std::make_unique<testsupport::TempDir>();
        const fs::path script = home->WriteFile("leave.txt", PlayedThroughTheOpening(level));
        const testsupport::ProgramRun run = Run(
            home->Path(), script, " VORREL_START=" + std::to_string(level.scene) + ":" + std::to_string(level.start));
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
    }
    return home->Path();
}

bool Damage(const fs::path& file, const char* state) {
    TiXmlDocument document;
    TiXmlElement* root = document.LoadFile(file.string().c_str()) ? document.RootElement() : nullptr;
    TiXmlElement* user = root ? root->FirstChildElement("user_data") : nullptr;
    if (!user)
        return false;
    if (state)
        user->SetAttribute("state", state);
    else
        root->RemoveChild(user);
    return document.SaveFile(file.string().c_str());
}

// How much of the room's part of the capture is not black.
double RoomShown(const fs::path& capture) {
    platform::gfx::PixelBuffer frame;
    if (!platform::gfx::DecodeImageFile(capture, frame) || frame.height < kRoomBottom)
        return 0.0;
    const auto end = frame.pixels.begin() + static_cast<std::ptrdiff_t>(kRoomBottom) * frame.width;
    const auto shown =
        std::count_if(frame.pixels.begin(), end, [](std::uint32_t pixel) { return (pixel & 0xFFFFFFu) != 0; });
    return static_cast<double>(shown) / static_cast<double>(kRoomBottom * frame.width);
}

std::string ItemState(const fs::path& file, const char* id) {
    TiXmlDocument document;
    const TiXmlElement* root = document.LoadFile(file.string().c_str()) ? document.RootElement() : nullptr;
    const TiXmlElement* data = root ? root->FirstChildElement("game_scene_data") : nullptr;
    const TiXmlElement* items = data ? data->FirstChildElement("items") : nullptr;
    for (const TiXmlElement* item = items ? items->FirstChildElement("item") : nullptr; item;
         item = item->NextSiblingElement("item")) {
        const char* name = item->Attribute("id_name");
        const char* state = item->Attribute("state");
        if (name && std::string(name) == id)
            return state ? state : "";
    }
    return "missing";
}

void ContinueDamaged(const DamagedStage& level, PlayedLevels& played) {
    SCOPED_TRACE(level.what);
    testsupport::TempDir home;
    fs::copy(PlayedAndLeft(level, played) / "Vorrel", home.Path() / "Vorrel", fs::copy_options::recursive);
    ASSERT_TRUE(Damage(SaveFile(home.Path()), level.state));

    const std::string at = std::to_string(level.findX) + " " + std::to_string(level.findY);
    const fs::path continuing = home.WriteFile(
        "continue.txt",
        ContinuedFromTheMainMenu(level.scene, "move 512 160\nwait 600\ncapture continued\nmove " + at +
                                                  "\nwait 700\nclick " + at + "\nwait 3000\n" + kPastTheFindsLine));
    const testsupport::ProgramRun continued = Run(home.Path(), continuing);
    ASSERT_EQ(continued.status, 0) << continued.err;
    EXPECT_EQ(std::count(continued.err.begin(), continued.err.end(), '\n'), 1) << continued.err;
    EXPECT_NE(continued.err.find(level.warning), std::string::npos) << continued.err;
    EXPECT_GT(RoomShown(home.Path() / "captures" / "continued.png"), 0.5) << "the room is not drawn";
    EXPECT_EQ(ItemState(SaveFile(home.Path()), level.find), "7") << "the find was not taken";

    const fs::path again = home.WriteFile("again.txt", ContinuedFromTheMainMenu(level.scene, ""));
    const testsupport::ProgramRun continuedAgain = Run(home.Path(), again);
    ASSERT_EQ(continuedAgain.status, 0) << continuedAgain.err;
    EXPECT_EQ(continuedAgain.err, "");
    EXPECT_EQ(ItemState(SaveFile(home.Path()), level.find), "7");
}

TEST(DamagedStageContinueRun, TheRoomIsDrawnAndTheLevelGoesOn) {
    const DamagedStage levels[] = {
        {"the lock room without its block", 3, 3, "", nullptr, "no \"user_data\"", "id_mus_shkatulka", 134, 414},
        {"the bar in its finish comics", 2, -1, "", "4", "bar save: a comics stage with no comics running",
         "mod_it_id_beer_cup1", 149, 374},
        {"the lock room in its start comics", 3, 3, "", "3", "lock room save: a comics stage with no comics running",
         "id_mus_shkatulka", 134, 414},
        // The stage once reached the level first as the start value Continue handed over, and the
        // level, taking it for its comics, shut the room's input for good.
        {"the dig site in its comics stage", 12, 0, "wait 6000\nclick 590 350\n", "1",
         "prologue save: a comics stage with no comics running", "obj_coin", 774, 337},
        // The closing title once played at the continue and deleted the save: the end of the game.
        {"the temple at its closing title", 16, 0, "", "7", "temple save: state 7 is outside 0 to 6", "obj_room01_0",
         704, 514},
    };
    PlayedLevels played;
    for (const DamagedStage& level : levels)
        ContinueDamaged(level, played);
}

} // namespace
