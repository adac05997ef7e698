// Saves that once locked the player in, continued on the real game program: `build/game/game` in
// the generated demo folder, driven by input scripts. A first run makes a real save; a continue
// from the main menu then runs it changed in one place: the smithy's ladder event against its
// stage, the pointer saved hidden in every level, a level number that names the main menu. The
// game's own saves made while a level's opening comics run continue without a word. Each continue
// must draw its room, open its in-game menu (the leave through it writes the save and brings the
// main menu back; a deaf scene times the script out) and take a find.
#include "platform/Graphics.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameProgram.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kUserFolder = "Vorrel/Vorrel Demo";

// Escape, leave, yes: the save is written, the main menu comes.
const char* kLeaveByTheMenu = "key Escape\nwait 1000\nclick 512 400\nwait 800\nmove 512 396\nclick 512 400\n"
                              "when scene 14\nwait 500\n";
// Clicks on the paper, which take nothing there, pass lines and comics pages.
std::string ClicksOnThePaper(int count) {
    std::string clicks;
    for (int i = 0; i < count; ++i)
        clicks += "wait 1200\nclick 600 740\n";
    return clicks;
}

std::string At(std::pair<int, int> point) {
    return std::to_string(point.first) + " " + std::to_string(point.second);
}

// The pointer resting on the find first, where a gadget shows it, then the press.
std::string Take(std::pair<int, int> point) {
    return "move " + At(point) + "\nwait 700\nclick " + At(point) + "\nwait 3000\n";
}

// The pointer parked where it lights nothing, then the frame.
std::string ParkedCapture(const char* name) {
    return std::string("move 512 160\nwait 600\ncapture ") + name + "\n";
}

std::string ToTheLevel(int scene) {
    return testsupport::ScriptToTheMainMenu() + "wait 1000\nclick 747 430\nwhen scene " + std::to_string(scene) + "\n";
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A home of the game's per-user data; its runs' frames go to "captures".
class GameHome {
public:
    fs::path SaveFile() const { return m_home.Path() / kUserFolder / "profile1.xml"; }
    fs::path Captured(const char* name) const { return m_home.Path() / "captures" / (std::string(name) + ".png"); }

    // The game program with the script (and the start request, when there is one).
    testsupport::ProgramRun Run(const std::string& script, const std::string& start = "") const {
        const fs::path file = m_home.WriteFile("script.txt", script);
        std::string environment = "VORREL_INPUT_SCRIPT='" + file.string() + "' VORREL_CAPTURE_DIR='" +
                                  (m_home.Path() / "captures").string() + "'";
        if (!start.empty())
            environment += " VORREL_START=" + start;
        return testsupport::RunGameProgram(VORREL_GAME_EXE, m_home.Path(), environment, testsupport::BuiltDemoGame());
    }

    // The other home's per-user data, copied.
    void CopyFrom(const GameHome& other) const {
        fs::copy(other.m_home.Path() / "Vorrel", m_home.Path() / "Vorrel", fs::copy_options::recursive);
    }

    // The save changed in one place.
    bool ChangeSave(const std::function<void(TiXmlElement& root)>& change) const {
        TiXmlDocument document;
        if (!document.LoadFile(SaveFile().string().c_str()) || !document.RootElement())
            return false;
        change(*document.RootElement());
        return document.SaveFile(SaveFile().string().c_str());
    }

private:
    testsupport::TempDir m_home;
};

// The element below the root by its path of names; null when one is missing.
TiXmlElement* Below(TiXmlElement& root, std::initializer_list<const char*> path) {
    TiXmlElement* element = &root;
    for (const char* name : path)
        element = element ? element->FirstChildElement(name) : nullptr;
    return element;
}

void RemoveBelow(TiXmlElement& root, std::initializer_list<const char*> parentPath, const char* name) {
    TiXmlElement* parent = Below(root, parentPath);
    if (TiXmlElement* child = parent ? parent->FirstChildElement(name) : nullptr)
        parent->RemoveChild(child);
}

// The state the save gives the item; -1 when it has none.
int SavedItemState(const fs::path& save, const std::string& id) {
    TiXmlDocument document;
    if (!document.LoadFile(save.string().c_str()) || !document.RootElement())
        return -1;
    const TiXmlElement* items = Below(*document.RootElement(), {"game_scene_data", "items"});
    for (const TiXmlElement* item = items ? items->FirstChildElement("item") : nullptr; item;
         item = item->NextSiblingElement("item")) {
        int state = -1;
        if (item->Attribute("id_name") && id == item->Attribute("id_name") &&
            item->QueryIntAttribute("state", &state) == TIXML_SUCCESS)
            return state;
    }
    return -1;
}

// What a continue must show, and the one warning it may give.
struct Continued {
    std::string script;
    // A part of the one line on stderr; none: no line.
    const char* warning;
    // The find taken, where there is one.
    const char* find;
};

void ExpectContinued(const GameHome& home, const Continued& expected) {
    const testsupport::ProgramRun run = home.Run(expected.script);
    EXPECT_EQ(run.status, 0) << "the in-game menu did not take the player back to the main menu\n" << run.err;
    const std::vector<std::string> lines = LinesOf(run.err);
    if (expected.warning) {
        ASSERT_EQ(lines.size(), 1u) << run.err;
        EXPECT_NE(lines[0].find(expected.warning), std::string::npos) << lines[0];
    } else {
        EXPECT_EQ(run.err, "");
    }
    EXPECT_TRUE(testsupport::RoomDrawn(home.Captured("continued"))) << "nothing of the room drawn";
    if (expected.find) {
        EXPECT_EQ(SavedItemState(home.SaveFile(), expected.find), 7) << expected.find << " not taken";
    }
}

// The smithy left with its ladder mended (its event 2, its sparkles' stage run, the ladder's
// look mended), continued with the event back at 0, or with the level's events or the whole game
// state gone. The ladder clicked then once ran its use again, locked the scene and waited for an
// action that never came: Escape, the menu button, Hint and the window's close did nothing.
TEST(LockedInSaveRun, TheSmithysLadderAgainstItsSparklesStage) {
    GameHome first;
    const std::string mend = "when scene 5\n" + ClicksOnThePaper(14) +
                             "wait 1500\nmove 325 400\nwait 500\nclick 325 400\nwait 6000\n" + kLeaveByTheMenu;
    const testsupport::ProgramRun left = first.Run(testsupport::ScriptThroughTheStartUp() + mend, "5:2");
    ASSERT_EQ(left.status, 0) << left.err;
    ASSERT_EQ(left.err, "");
    ASSERT_NE(testsupport::ReadFileText(first.SaveFile()).find("name=\"lestniza_state\" value=\"2\""),
              std::string::npos);

    // Lines the continued level starts again pass with clicks on the paper; the ladder, a plank.
    const std::string play = ClicksOnThePaper(3) + ParkedCapture("continued") +
                             "move 325 400\nwait 500\nclick 325 400\nwait 6000\n" + Take({124, 524}) + kLeaveByTheMenu;
    const struct {
        const char* what;
        std::function<void(TiXmlElement&)> change;
        const char* warning;
    } cases[] = {
        {"the ladder's event at 0",
         [](TiXmlElement& root) {
             TiXmlElement* events = Below(root, {"game_scene_data", "level_events", "events"});
             for (TiXmlElement* e = events ? events->FirstChildElement("event") : nullptr; e;
                  e = e->NextSiblingElement("event")) {
                 if (std::string(e->Attribute("name")) == "lestniza_state")
                     e->SetAttribute("value", 0);
             }
         },
         "smithy save: \"lestniza_state\" 0 where the ladder's sparkles have run"},
        {"no level events", [](TiXmlElement& root) { RemoveBelow(root, {"game_scene_data"}, "level_events"); },
         "smithy save: \"lestniza_state\" 0 where the ladder's sparkles have run"},
        {"no game state", [](TiXmlElement& root) { RemoveBelow(root, {}, "game_scene_data"); },
         "no \"game_scene_data\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameHome home;
        home.CopyFrom(first);
        ASSERT_TRUE(home.ChangeSave(c.change));
        ExpectContinued(home, {ToTheLevel(5) + play, c.warning, "obj_plank1"});
    }
}

struct LevelToContinue {
    const char* what;
    int scene;
    int value;
    // What the level's opening asks before the clicks that run through comics and lines.
    const char* opening;
    // A find of the first paper and where it lies; none in a puzzle.
    const char* find;
    std::pair<int, int> findAt;
    // Where the game itself may save with the pointer hidden: the gadget points instead, or a
    // puzzle lets the menu open anyway. The pointer stays as saved, without a word.
    bool pointerMayBeHidden;
};

// A continued puzzle says its help line again, which keeps the menu shut while it shows (the
// spiders' for six seconds).
const char* kPastAPuzzlesHelp = "wait 7000\n";

// Every level left as soon as its opening is over, continued with "visible_cursor" 0. The levels
// hide the pointer only in sequences of their own, which no save the game makes catches: in a
// room the pointer once stayed hidden and the scene deaf for good.
TEST(LockedInSaveRun, ThePointerSavedHiddenInEveryLevel) {
    const LevelToContinue levels[] = {
        {"the excavation", 12, 0, "wait 6000\nclick 590 350\n", "obj_bone", {630, 630}, false},
        {"the bar", 2, -1, "", "mod_it_id_beer_cup1", {149, 374}, false},
        {"the lock room", 3, 3, "", "id_mus_shkatulka", {134, 414}, false},
        {"the bank, in its dynamite", 4, 3, "", nullptr, {}, false},
        {"the smithy", 5, 2, "", "obj_plank1", {124, 524}, false},
        {"the sheriff's office", 7, 2, "", "id_l05_cup", {154, 624}, false},
        {"the railway", 8, 0, "", "obj_lamp", {64, 204}, false},
        {"the hut", 10, 1, "", "mod_it_lamp", {604, 624}, false},
        {"the camp", 11, 1, "", "obj_feather", {44, 524}, false},
        {"the mine", 13, 1, "", "obj_lamp", {44, 124}, false},
        {"the camp again, its gadget pointing", 17, 0, "", "mod_it_01", {836, 576}, true},
        {"the bar again", 18, 0, "", "obj_mug", {204, 564}, false},
        {"the hut again", 19, 0, "", "obj_spoon", {124, 604}, false},
        {"the temple's first room", 16, 0, "", "obj_room01_0", {704, 514}, false},
        {"the temple after its start comics", 16, 1, "", "obj_room01_0", {704, 514}, false},
        {"the temple's blue minigame", 16, 2, "", nullptr, {}, false},
        {"the temple's green minigame", 16, 3, "", nullptr, {}, false},
        {"the temple's spiders", 16, 5, "", nullptr, {}, false},
        {"the temple's last minigame", 16, 6, "", nullptr, {}, true},
        {"the temple's fifth room", 16, 666, "", nullptr, {}, false},
    };
    for (const LevelToContinue& level : levels) {
        SCOPED_TRACE(level.what);
        GameHome home;
        const std::string opening =
            "when scene " + std::to_string(level.scene) + "\n" + level.opening + ClicksOnThePaper(14) + "wait 1500\n";
        const testsupport::ProgramRun left =
            home.Run(testsupport::ScriptThroughTheStartUp() + opening + kLeaveByTheMenu,
                     std::to_string(level.scene) + ":" + std::to_string(level.value));
        ASSERT_EQ(left.status, 0) << left.err;
        ASSERT_EQ(left.err, "");
        ASSERT_TRUE(home.ChangeSave([](TiXmlElement& root) {
            if (TiXmlElement* scene = Below(root, {"game_scene_data", "game_scene"}))
                scene->SetAttribute("visible_cursor", 0);
        }));
        // A find's line passes with clicks on the paper.
        const std::string take = level.find ? Take(level.findAt) + ClicksOnThePaper(2) : std::string();
        ExpectContinued(
            home, {ToTheLevel(level.scene) + kPastAPuzzlesHelp + ParkedCapture("continued") + take + kLeaveByTheMenu,
                   level.pointerMayBeHidden ? nullptr : "the pointer is saved hidden where the level never saves so",
                   level.find});
    }
}

// The message panel of the capture as the golden image of the set-aside message shows it: its
// inside, which hides the main menu's moving backdrop (its rounded corners do not).
bool ShowsTheSetAsideMessage(const fs::path& capture) {
    platform::gfx::PixelBuffer frame;
    platform::gfx::PixelBuffer golden;
    if (!platform::gfx::DecodeImageFile(capture, frame) ||
        !platform::gfx::DecodeImageFile(fs::path(VORREL_E2E_FIXTURES) / "golden" / "frontend_save_set_aside.png",
                                        golden) ||
        frame.width != golden.width || frame.height != golden.height)
        return false;
    for (int y = 258; y < 542; ++y) {
        for (int x = 576; x < 920; ++x) {
            const std::size_t at = static_cast<std::size_t>(y * frame.width + x);
            if (frame.pixels[at] != golden.pixels[at])
                return false;
        }
    }
    return true;
}

// A save that names the main menu as its level: Play once went back to the main menu at once,
// every time, without a word. It is set aside like a save of a level the game cannot build, and
// Play says so; OK starts a new game.
TEST(LockedInSaveRun, ASaveNamingTheMainMenuIsSetAsideAndTold) {
    GameHome home;
    const testsupport::ProgramRun saved =
        home.Run(testsupport::ScriptThroughTheStartUp() + "when scene 2\nwait 1000\n", "2:-1");
    ASSERT_EQ(saved.status, 0) << saved.err;
    ASSERT_TRUE(home.ChangeSave([](TiXmlElement& root) {
        if (TiXmlElement* common = root.FirstChildElement("common_data"))
            common->SetAttribute("level_number", 14);
    }));
    const std::string named = testsupport::ReadFileText(home.SaveFile());
    const testsupport::ProgramRun run =
        home.Run(testsupport::ScriptToTheMainMenu() +
                 "wait 1000\nclick 747 430\nwait 600\ncapture told\nclick 747 480\nwait 2000\nexpect scene 14\n");
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = LinesOf(run.err);
    ASSERT_EQ(lines.size(), 1u) << run.err;
    EXPECT_NE(lines[0].find("save file naming level 14, which cannot be continued"), std::string::npos) << lines[0];
    EXPECT_TRUE(ShowsTheSetAsideMessage(home.Captured("told")));
    EXPECT_FALSE(fs::exists(home.SaveFile()));
    EXPECT_EQ(testsupport::ReadFileText(home.SaveFile().string() + ".bad"), named);
}

// The game's own save made as a level starts in its opening comics (its first timed save), left
// with the comics running: continued, the comics or the room after them, without a word; the
// opening clicked through, the room is drawn, the menu opens and a find is taken. The hut's start
// in its comics mode has no comics of its own: it starts in its room.
TEST(LockedInSaveRun, TheGamesOwnSavesInOpeningComicsContinueWithoutAWord) {
    const LevelToContinue levels[] = {
        {"the bar", 2, -1, "", "mod_it_id_beer_cup1", {149, 374}, false},
        {"the lock room", 3, 3, "", "id_mus_shkatulka", {134, 414}, false},
        {"the bank, into its dynamite", 4, 3, "", nullptr, {}, false},
        {"the smithy", 5, 2, "", "obj_plank1", {124, 524}, false},
        {"the sheriff's office", 7, 2, "", "id_l05_cup", {154, 624}, false},
        {"the railway", 8, 2, "", "obj_lamp", {64, 204}, false},
        {"the hut", 10, 0, "", "mod_it_lamp", {604, 624}, false},
        {"the camp", 11, 1, "", "obj_feather", {44, 524}, false},
        {"the mine", 13, 1, "", "obj_lamp", {44, 124}, false},
        {"the temple after its start comics", 16, 1, "", "obj_room01_0", {704, 514}, false},
    };
    for (const LevelToContinue& level : levels) {
        SCOPED_TRACE(level.what);
        GameHome home;
        const testsupport::ProgramRun saved = home.Run(testsupport::ScriptThroughTheStartUp() + "when scene " +
                                                           std::to_string(level.scene) + "\nwait 1500\n",
                                                       std::to_string(level.scene) + ":" + std::to_string(level.value));
        ASSERT_EQ(saved.status, 0) << saved.err;
        ASSERT_EQ(saved.err, "");
        const std::string take = level.find ? Take(level.findAt) + ClicksOnThePaper(2) : std::string();
        ExpectContinued(home, {ToTheLevel(level.scene) + ClicksOnThePaper(14) + "wait 1500\n" +
                                   ParkedCapture("continued") + take + kLeaveByTheMenu,
                               nullptr, level.find});
    }
}

// The hut started in its comics mode (10:0) and left at once through the window's close request
// and its question's Yes, as a player closing the game during the start would: the save the game
// wrote then continues without a word into the room, drawn, whose menu opens and whose find is
// taken. The start once kept a comics mode with no comics, and the save came back with a warning.
TEST(LockedInSaveRun, TheHutLeftByTheWindowsCloseDuringItsStartContinuesWithoutAWord) {
    GameHome home;
    const testsupport::ProgramRun left = home.Run(
        testsupport::ScriptThroughTheStartUp() + "when scene 10\nclose\nwait 1000\nclick 512 400\nwait 2000\n", "10:0");
    ASSERT_EQ(left.status, 0) << left.err;
    ASSERT_EQ(left.err, "");
    ASSERT_TRUE(fs::exists(home.SaveFile()));
    ExpectContinued(home, {ToTheLevel(10) + ClicksOnThePaper(3) + "wait 1500\n" + ParkedCapture("continued") +
                               Take({604, 624}) + ClicksOnThePaper(2) + kLeaveByTheMenu,
                           nullptr, "mod_it_lamp"});
}

} // namespace
