// The panel's element of the save file, written against a golden file
// (tests/fixtures/interface_panel_state.xml) and read back.
#include "tests/game/interface/PanelTestEnv.h"

#include "engine/data/XmlDocument.h"

#include <gmock/gmock.h>
#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using paneltest::PanelTest;
using testing::ElementsAre;

// Binary mode keeps the line endings as they are on disk. A file that cannot be opened gives an
// empty string and no error, so the caller has to check for that.
std::string ReadFixture(const char* name) {
    std::ifstream in(std::filesystem::path(VORREL_FIXTURES_DIR) / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The printer's default indent and line breaks become part of the text, so the fixture must match
// in white space too.
std::string Print(const TiXmlNode& node) {
    TiXmlPrinter printer;
    node.Accept(&printer);
    return printer.CStr();
}

// State travels between panels as XML text: Save prints what the present panel writes, Load builds
// a new panel and feeds it the text. A value seen after Load therefore comes from the text or from
// the new panel's defaults, not from the old panel.
class PanelSavedStateTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        ASSERT_TRUE(MakePanel());
        RunUntil(1000);
    }

    // The panel's state saved into a "game_scene_data" element, printed.
    std::string Save() {
        TiXmlElement data("game_scene_data");
        EXPECT_TRUE(m_panel->SaveState(&data));
        return Print(data);
    }

    // A fresh panel loading the text's "game_scene_data".
    bool Load(const std::string& text, bool minigameSave) {
        // References and pointers taken from the panel before a Load belong to the previous one
        // and must be fetched again. EXPECT is used because ASSERT cannot leave a function that
        // returns a value.
        EXPECT_TRUE(MakePanel());
        XmlDocument document;
        EXPECT_TRUE(document.Parse(text, "state"));
        return m_panel->LoadState(document.Root("game_scene_data"), minigameSave);
    }
};

TEST_F(PanelSavedStateTest, WritesTheGoldenElementAndReadsItBack) {
    m_panel->SetInventoryLocked(false, true, false);
    // The second argument hides the back button while the panel stays visible, which gives the
    // button_back_visible="0" of the golden text.
    m_panel->SetPanelVisible(true, true);
    m_panel->SetInventoryOpenNow(true);
    m_panel->StartDiaryHighlight();
    m_panel->MarkScreenAllTaken(u"hall");
    m_panel->MarkScreenAllTaken(u"\u043A\u043E\u043C\u043D\u0430\u0442\u0430");
    m_panel->MarkScreenKeyItems(u"cellar");
    // Filled before BeginScreenKeyItems, whose offset goes with the number of items: two give the
    // 190 checked below.
    m_panel->FillFindList(2);
    m_panel->SetInventoryOpenNow(false);
    m_panel->BeginScreenKeyItems(u"attic", false);
    m_panel->MarkScreenKeyItems(u"cellar");
    m_panel->SetInventoryOpenNow(true);
    const std::vector<std::u16string> tasks{u"Find the key"};
    m_panel->GetTaskList().AddTasks(&tasks, nullptr);

    const std::string golden = ReadFixture("interface_panel_state.xml");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(Save(), golden);

    ASSERT_TRUE(Load(golden, false));
    EXPECT_TRUE(m_panel->Object("inventory lock")->IsVisible());
    // Kept for the owner; the back button itself is not touched.
    EXPECT_FALSE(m_panel->GetSavedBackButtonVisible());
    EXPECT_TRUE(m_panel->Object("back")->IsVisible());
    EXPECT_TRUE(m_panel->IsInventoryOpen());
    EXPECT_EQ(m_panel->Position("paper").y, 760.0f);
    EXPECT_TRUE(m_panel->IsDiaryHighlighted());
    EXPECT_THAT(m_panel->GetAllTakenScreens(), ElementsAre(u"hall", u"\u043A\u043E\u043C\u043D\u0430\u0442\u0430"));
    const ScreenKeyItemsState& attic = m_panel->GetKeyItemScreens().at(u"attic");
    // The screen attic was begun but not marked, so it has the remembering flag without the start
    // flag; cellar was marked and has the start flag.
    EXPECT_FALSE(attic.startRemembering);
    EXPECT_TRUE(attic.remembering);
    EXPECT_EQ(attic.offset.x, 190.0f);
    EXPECT_TRUE(m_panel->GetKeyItemScreens().at(u"cellar").startRemembering);
    EXPECT_THAT(m_panel->GetTaskList().GetShownTexts(), ElementsAre(u"Find the key"));

    // The back button is visible again: the saved element differs only there.
    std::string expected = golden;
    // The replaced text is 23 characters: 19 for the name, then the equals sign, two quotes and
    // the digit. If it were absent, replace would throw on the position npos and fail the test.
    expected.replace(expected.find("button_back_visible=\"0\""), 23, "button_back_visible=\"1\"");
    EXPECT_EQ(Save(), expected);
}

TEST_F(PanelSavedStateTest, MinigameSaveKeepsThePaper) {
    const std::string text = "<game_scene_data><interface_panel_data inventory_now=\"1\"><screens_keyitems />"
                             "</interface_panel_data></game_scene_data>";
    // The same text is loaded twice and the flag alone differs: with true, inventory_now="1" does
    // not bring the paper down. The empty screens_keyitems is needed, since a load without it
    // returns false.
    ASSERT_TRUE(Load(text, true));
    EXPECT_FALSE(m_panel->IsInventoryOpen());
    ASSERT_TRUE(Load(text, false));
    EXPECT_TRUE(m_panel->IsInventoryOpen());
}

TEST_F(PanelSavedStateTest, MissingPartsReadAsNothing) {
    TiXmlElement empty("game_scene_data");
    EXPECT_FALSE(m_panel->SaveState(nullptr));
    EXPECT_FALSE(m_panel->LoadState(nullptr, false));
    EXPECT_FALSE(m_panel->LoadState(&empty, false));

    // Without "screens_keyitems" the rest is read, but not the task list, and the load fails.
    ASSERT_FALSE(Load("<game_scene_data><interface_panel_data inventory_locked=\"1\" lighted_dnevnik=\"yes\">"
                      "<screens_take_all><screen id=\"hall\" /><screen /></screens_take_all>"
                      "<task_list_data><task name=\"Lost\" /></task_list_data>"
                      "</interface_panel_data></game_scene_data>",
                      false));
    EXPECT_TRUE(m_panel->Object("inventory lock")->IsVisible());
    EXPECT_FALSE(m_panel->IsDiaryHighlighted());
    EXPECT_THAT(m_panel->GetAllTakenScreens(), ElementsAre(u"hall"));
    EXPECT_TRUE(m_panel->GetTaskList().GetShownTexts().empty());
    EXPECT_TRUE(m_panel->GetSavedBackButtonVisible() == false);

    // Flags count when present and not starting with '0'; offsets are read as floats.
    ASSERT_TRUE(Load("<game_scene_data><interface_panel_data><screens_keyitems>"
                     "<screen id=\"a\" flag_start_remember=\"yes\" flag_remember=\"0x\" offset_x=\"12.7\" />"
                     "<screen id=\"b\" flag_remember=\"\" offset_y=\"-3\" />"
                     "</screens_keyitems></interface_panel_data></game_scene_data>",
                     false));
    const auto& screens = m_panel->GetKeyItemScreens();
    EXPECT_TRUE(screens.at(u"a").startRemembering);
    EXPECT_FALSE(screens.at(u"a").remembering);
    EXPECT_FLOAT_EQ(screens.at(u"a").offset.x, 12.7f);
    EXPECT_FALSE(screens.at(u"b").startRemembering);
    // The empty value counts because the attribute is present; the start flag of the same screen
    // is absent and reads as false.
    EXPECT_TRUE(screens.at(u"b").remembering);
    EXPECT_EQ(screens.at(u"b").offset.y, -3.0f);
    EXPECT_FALSE(m_panel->Object("inventory lock")->IsVisible());
}

TEST_F(PanelSavedStateTest, KeyItemOffsetsBeyondTheScreenAreBoundedWithAWarning) {
    struct Case {
        const char* attribute;
        const char* value;
        float expected;
        bool warns;
    };
    // A value on the limit passes silently and one beyond it is brought back to the limit: 1025
    // becomes 1024, -1025 becomes -1024. 3e38 still fits a float and is bounded like the rest.
    const Case cases[] = {
        {"offset_x", "1024", 1024.0f, false},       {"offset_x", "1025", 1024.0f, true},
        {"offset_x", "-1024", -1024.0f, false},     {"offset_x", "-1025", -1024.0f, true},
        {"offset_x", "3e38", 1024.0f, true},        {"offset_y", "768", 768.0f, false},
        {"offset_y", "769", 768.0f, true},          {"offset_y", "-768", -768.0f, false},
        {"offset_y", "-2147483648", -768.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.attribute) + "=" + c.value);
        testing::internal::CaptureStderr();
        ASSERT_TRUE(Load(std::string("<game_scene_data><interface_panel_data><screens_keyitems><screen id=\"a\" ") +
                             c.attribute + "=\"" + c.value + "\" /></screens_keyitems></interface_panel_data>" +
                             "</game_scene_data>",
                         false));
        const std::string err = testing::internal::GetCapturedStderr();
        const ScreenKeyItemsState& state = m_panel->GetKeyItemScreens().at(u"a");
        EXPECT_EQ(std::string(c.attribute) == "offset_x" ? state.offset.x : state.offset.y, c.expected);
        // One line end stands for one warning, so a repeated message would fail as well.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.warns ? 1 : 0) << err;
        if (c.warns) {
            EXPECT_NE(err.find(c.attribute), std::string::npos) << err;
        }
    }
}

} // namespace
