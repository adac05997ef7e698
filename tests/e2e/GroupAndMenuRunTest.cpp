// The bar's cups and its in-game menu on the real game program, `build/game/game` in the generated
// demo folder, driven by input scripts. The bar left while its cups are collected and continued
// from a save whose group block is gone or names a cup the bar lacks: the room is drawn, the cups
// come back with one warning, all ten are taken and handed over, the menu opens, and the save it
// leaves continues without a word.
// The window closed while the menu fades in or out, the question answered no: the level takes the
// next press, and a press where the question's yes stood leaves nothing.
#include "tests/support/DemoGame.h"
#include "tests/support/GameProgram.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Escape, leave, yes: the save is written and the main menu comes (a menu that does not open
// leaves the script waiting for scene 14 until it fails).
constexpr const char* kLeaveByMenu = "key Escape\nwait 1000\nclick 512 400\nwait 800\nmove 512 396\nclick 512 400\n"
                                     "when scene 14\nwait 500\n";
// Where the ten cups lie in the hall, each pressed once.
constexpr int kCupPoints[10][2] = {{149, 374}, {234, 494}, {319, 254}, {404, 374}, {489, 494},
                                   {574, 254}, {659, 374}, {744, 494}, {829, 254}, {914, 334}};

std::string PressedAt(int x, int y) {
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    return "move " + at + "\nwait 300\nclick " + at + "\nwait 1500\n";
}

// From the start-up into the bar's hall with its cups collected: the start comics and the
// barman's first line pass with clicks on the paper.
std::string IntoTheCups() {
    std::string script = testsupport::ScriptThroughTheStartUp() + "when scene 2\n";
    for (int i = 0; i < 14; ++i)
        script += "wait 1200\nclick 600 740\n";
    return script + "wait 1500\n";
}

std::string ContinuedFromTheMainMenu() {
    return testsupport::ScriptToTheMainMenu() + "wait 1000\nclick 747 430\nwhen scene 2\nwait 2500\n";
}

class BarHome {
public:
    fs::path SaveFile() const { return m_home.Path() / "Vorrel" / "Vorrel Demo" / "profile1.xml"; }

    testsupport::ProgramRun Run(const std::string& script, const std::string& environment = "") const {
        return testsupport::RunGameScript(VORREL_GAME_EXE, m_home.Path(), m_home.WriteFile("script.txt", script),
                                          m_home.Path() / "captures", environment);
    }
    fs::path Captured(const char* name) const { return m_home.Path() / "captures" / (std::string(name) + ".png"); }

    // An item's attribute in the save; empty when it has none.
    std::string SavedItem(const std::string& item, const char* attribute) const {
        TiXmlDocument document;
        if (!document.LoadFile(SaveFile().string().c_str()) || !document.RootElement())
            return "";
        const TiXmlElement* data = document.RootElement()->FirstChildElement("game_scene_data");
        const TiXmlElement* items = data ? data->FirstChildElement("items") : nullptr;
        for (const TiXmlElement* e = items ? items->FirstChildElement("item") : nullptr; e;
             e = e->NextSiblingElement("item")) {
            if (e->Attribute("id_name") && item == e->Attribute("id_name") && e->Attribute(attribute))
                return e->Attribute(attribute);
        }
        return "";
    }
    // The level event's value in the save; empty when it has none.
    std::string SavedEvent(const std::string& name) const {
        const std::string text = testsupport::ReadFileText(SaveFile());
        const std::string key = "name=\"" + name + "\" value=\"";
        const std::size_t at = text.find(key);
        return at == std::string::npos
                   ? ""
                   : text.substr(at + key.size(), text.find('"', at + key.size()) - at - key.size());
    }
    // The save with its group collection's block changed by damage.
    bool DamageGroupBlock(const std::function<void(TiXmlElement& group)>& damage) const {
        TiXmlDocument document;
        if (!document.LoadFile(SaveFile().string().c_str()) || !document.RootElement())
            return false;
        TiXmlElement* data = document.RootElement()->FirstChildElement("game_scene_data");
        TiXmlElement* group = data ? data->FirstChildElement("group_mode") : nullptr;
        if (!group)
            return false;
        damage(*group);
        return document.SaveFile(SaveFile().string().c_str());
    }

private:
    testsupport::TempDir m_home;
};

std::vector<std::string> StderrLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The bar left in its cups, its save damaged, continued: one line, the cups all taken and handed
// over, and the save the menu leaves continues without a word.
void ContinueFromADamagedGroupBlock(const std::function<void(TiXmlElement& group)>& damage, const char* warning) {
    BarHome home;
    const testsupport::ProgramRun left = home.Run(IntoTheCups() + kLeaveByMenu, "VORREL_START=2:-1");
    ASSERT_EQ(left.status, 0) << left.err;
    ASSERT_EQ(left.err, "");
    ASSERT_EQ(home.SavedEvent("collect_cups_state"), "3");
    ASSERT_TRUE(home.DamageGroupBlock(damage));

    std::string cups;
    for (const auto& point : kCupPoints)
        cups += PressedAt(point[0], point[1]);
    // The barman's line about the cups runs out by itself; the sweep brings the finds back.
    const testsupport::ProgramRun continued =
        home.Run(ContinuedFromTheMainMenu() + "move 512 160\nwait 600\ncapture continued\n" + cups + "wait 12000\n" +
                 kLeaveByMenu);
    EXPECT_EQ(continued.status, 0) << "the in-game menu did not take the player back to the main menu\n"
                                   << continued.err;
    const std::vector<std::string> lines = StderrLines(continued.err);
    ASSERT_EQ(lines.size(), 1u) << continued.err;
    EXPECT_NE(lines[0].find(warning), std::string::npos) << lines[0];
    EXPECT_TRUE(testsupport::RoomDrawn(home.Captured("continued"))) << "nothing of the room drawn";
    for (int cup = 1; cup <= 10; ++cup)
        EXPECT_EQ(home.SavedItem("mod_it_id_beer_cup" + std::to_string(cup), "state"), "7") << "cup " << cup;
    EXPECT_EQ(home.SavedEvent("beer_cups_given"), "1");
    EXPECT_EQ(home.SavedEvent("beer_cups_state"), "2");

    // The file left continues as the game's own: no word, the room drawn.
    const testsupport::ProgramRun again =
        home.Run(ContinuedFromTheMainMenu() + "move 512 160\nwait 600\ncapture again\n" + kLeaveByMenu);
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.err, "");
    EXPECT_TRUE(testsupport::RoomDrawn(home.Captured("again")));
}

// The block removed, or naming a cup the bar does not have (which no press could ever take):
// either way the cups start again with one line.
TEST(GroupAndMenuRun, TheBarContinuedFromADamagedGroupBlockCollectsItsCups) {
    const struct {
        const char* what;
        std::function<void(TiXmlElement& group)> damage;
        const char* warning;
    } rows[] = {
        {"the block removed", [](TiXmlElement& group) { group.Parent()->RemoveChild(&group); },
         "no group collection where the level's events say one runs; it starts again"},
        {"an item the bar lacks",
         [](TiXmlElement& group) {
             TiXmlElement item("item");
             item.SetAttribute("id", "obj_no_such_thing");
             group.FirstChildElement("items")->InsertEndChild(item);
         },
         "group item \"obj_no_such_thing\" is not in the level; the group collection is not restored"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ContinueFromADamagedGroupBlock(row.damage, row.warning);
    }
}

// Leave, then yes where the pointer already is: the question's yes comes under the still
// pointer and takes the press there; the save is written and the main menu comes.
TEST(GroupAndMenuRun, LeaveThenYesUnderTheStillPointerLeavesTheBar) {
    BarHome home;
    const testsupport::ProgramRun run =
        home.Run(IntoTheCups() + "key Escape\nwait 1000\nmove 512 400\nwait 100\nclick 512 400\nwait 800\n"
                                 "click 512 400\nwhen scene 14\nwait 500\n",
                 "VORREL_START=2:-1");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(fs::exists(home.SaveFile()));
}

// The question's no stands at (512, 350), its yes at (512, 400).
TEST(GroupAndMenuRun, TheWindowClosedDuringTheMenusFadeThenNoGivesTheBarItsPressesBack) {
    BarHome played;
    ASSERT_EQ(played.Run(IntoTheCups() + kLeaveByMenu, "VORREL_START=2:-1").status, 0);
    const struct {
        const char* what;
        const char* fade;
    } fades[] = {
        {"while the menu fades in", "key Escape\nwait 100\n"},
        {"while the menu fades out", "key Escape\nwait 1000\nkey Escape\nwait 100\n"},
    };
    for (const auto& fade : fades) {
        SCOPED_TRACE(fade.what);
        BarHome home;
        fs::create_directories(home.SaveFile().parent_path());
        fs::copy(played.SaveFile().parent_path(), home.SaveFile().parent_path(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // No, then a press where yes stood, then the fourth cup, which lands on the cups paper; the
        // menu then opens as ever.
        const testsupport::ProgramRun run = home.Run(
            ContinuedFromTheMainMenu() + fade.fade + "close\nwait 600\nmove 512 350\nwait 100\n" +
            "click 512 350\nwait 1000\n" + PressedAt(512, 400) + PressedAt(404, 374) + "wait 3000\n" + kLeaveByMenu);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(home.SavedItem("mod_it_id_beer_cup4", "state"), "7") << "the cup was not taken";
    }
}

} // namespace
