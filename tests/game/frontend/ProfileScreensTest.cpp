// The new-profile, change-player and delete screens.
#include "engine/core/ProfilesData.h"
#include "engine/data/Strings.h"
#include "engine/scene/Button.h"
#include "engine/scene/EditField.h"
#include "engine/scene/Font.h"
#include "game/frontend/MMChangePlayerScene.h"
#include "game/frontend/MMDeleteProfileScene.h"
#include "game/frontend/MMNewProfileScene.h"
#include "tests/game/frontend/FrontendTestEnv.h"

#include <cmath>

namespace {

using fetest::EventRecorder;

// Drives the three profile screens by typed characters, key presses, clicks and messages, and
// checks the name rules, the row picking and which buttons are greyed. Each test starts the game,
// writes the profiles it needs and then builds its own screen, as Init relies on a running game.
// The new-profile screen is always prepared by ResetName followed by SetProfiles, which proposes a
// name and judges it against the list.
class ProfileScreensTest : public fetest::FrontendTest {
protected:
    // False for a handle without an object as well as for a hidden one, so a true result proves
    // both that the picture exists and that it shows.
    bool Visible(CMMBaseScene& screen, int handle) {
        const EAniObject* object = screen.GetAniObject(handle);
        return object && object->IsVisible();
    }
    // The time handed to the Updates calls that let a screen run for a while.
    std::uint32_t now = 1000;
};

TEST_F(ProfileScreensTest, ANameIsValidWhenNotBlankAndNotTakenIgnoringTrailingBlanks) {
    ASSERT_TRUE(StartGame());
    WriteProfiles({"Ann", "Bob"}, "Ann");
    CMMNewProfileScene screen;
    screen.Init();
    // Blanks in front are cut from the text itself, while blanks at the end stay and are merely
    // ignored in the comparison: "  Ann " becomes "Ann " and still counts as the taken "Ann". Case
    // matters, so "ann" is free, and a blank inside a name makes it a different one.
    const struct {
        std::u16string text;
        bool valid;
        std::u16string after;
    } cases[] = {
        {u"Cid", true, u"Cid"},  {u"  Cid", true, u"Cid"},    {u"Cid  ", true, u"Cid  "},  {u"ann", true, u"ann"},
        {u"Ann", false, u"Ann"}, {u"Ann  ", false, u"Ann  "}, {u"  Ann ", false, u"Ann "}, {u"", false, u""},
        {u"   ", false, u""},    {u"A nn", true, u"A nn"},
    };
    for (const auto& c : cases) {
        // ValidateName edits the string it is given, so each case works on a copy and the table
        // keeps its input for the failure text.
        std::u16string text = c.text;
        EXPECT_EQ(screen.ValidateName(&m_game->GetProfiles(), text), c.valid) << Utf8FromWide(c.text);
        EXPECT_EQ(text, c.after);
        EXPECT_EQ(screen.GetButtonObject(CMMNewProfileScene::kConfirm)->IsEnabled(), c.valid);
        // The greyed picture and the live button are separate objects that must change together:
        // exactly one of them stands for confirm at a time.
        EXPECT_EQ(Visible(screen, screen.GetGreyedConfirm()), !c.valid);
    }
    // Without the profile list nothing is checked or changed.
    std::u16string text = u"  Cid";
    EXPECT_FALSE(screen.ValidateName(nullptr, text));
    EXPECT_EQ(text, u"  Cid");
}

TEST_F(ProfileScreensTest, OnTheFirstStartCancelIsGreyedAndTheDefaultNameIsProposedSelected) {
    ASSERT_TRUE(StartGame());
    CMMNewProfileScene screen;
    screen.Init();
    // Init alone does not grey cancel. That waits for SetProfiles, which is the first to know that
    // there are no profiles.
    EXPECT_FALSE(Visible(screen, screen.GetGreyedCancel()));
    screen.ResetName();
    screen.SetProfiles(&m_game->GetProfiles());
    EXPECT_EQ(screen.GetDefaultName(), u"Player");
    EXPECT_EQ(screen.GetTypedName(), std::optional<std::u16string>(u"Player"));
    EXPECT_FALSE(screen.GetButtonObject(CMMNewProfileScene::kCancel)->IsEnabled());
    EXPECT_TRUE(Visible(screen, screen.GetGreyedCancel()));
    EXPECT_TRUE(screen.GetButtonObject(CMMNewProfileScene::kConfirm)->IsEnabled());
    EXPECT_FALSE(Visible(screen, screen.GetGreyedConfirm()));

    // The default name taken already: confirm is greyed until the name is changed.
    WriteProfiles({"Player"}, "Player");
    // The same two calls again make the screen judge the new list. With a profile to go back to,
    // cancel comes alive, while the unchanged proposal "Player" now clashes with it.
    screen.ResetName();
    screen.SetProfiles(&m_game->GetProfiles());
    EXPECT_TRUE(screen.GetButtonObject(CMMNewProfileScene::kCancel)->IsEnabled());
    EXPECT_FALSE(screen.GetButtonObject(CMMNewProfileScene::kConfirm)->IsEnabled());
}

TEST_F(ProfileScreensTest, TypingReplacesTheProposalDropsLeadingBlanksAndEnterOnlyTakesTheFocus) {
    ASSERT_TRUE(StartGame());
    WriteProfiles({"Ann"}, "Ann");
    CMMNewProfileScene screen;
    screen.Init();
    screen.ResetName();
    screen.SetProfiles(&m_game->GetProfiles());
    CEditField& field = *screen.GetEditField();
    EXPECT_TRUE(field.HasFocus());

    // The proposal is selected, so the blank replaces all of "Player" and is then dropped as a
    // leading blank. The field ends up empty, which is not a valid name.
    screen.OnChar(' ', 1);
    EXPECT_EQ(field.GetText(), u"");
    EXPECT_FALSE(screen.GetButtonObject(CMMNewProfileScene::kConfirm)->IsEnabled());
    for (char16_t c : std::u16string(u"An"))
        screen.OnChar(c, 1);
    EXPECT_TRUE(screen.GetButtonObject(CMMNewProfileScene::kConfirm)->IsEnabled());
    // The name is judged after every key: "An" is free, "Ann" is taken, and the Backspace below
    // makes it "An" and free again.
    screen.OnChar('n', 1);
    EXPECT_EQ(field.GetText(), u"Ann");
    EXPECT_FALSE(screen.GetButtonObject(CMMNewProfileScene::kConfirm)->IsEnabled());
    screen.OnKeyDown(CEditField::kKeyBackspace, 1);
    EXPECT_TRUE(screen.GetButtonObject(CMMNewProfileScene::kConfirm)->IsEnabled());

    // Enter confirms nothing: it only takes the focus, after which Backspace is ignored (the
    // field still takes typed characters, as edit fields do).
    EventRecorder events;
    // Listens only from here on, so that the list shows what Enter and the keys after it publish.
    events.Listen(*screen.Publisher(), {0, 1});
    screen.OnKeyDown(CEditField::kKeyEnter, 1);
    EXPECT_FALSE(field.HasFocus());
    screen.OnKeyDown(CEditField::kKeyBackspace, 1);
    EXPECT_EQ(field.GetText(), u"An");
    // The screen hands typed characters to its field only while the field has the focus.
    screen.OnChar('x', 1);
    EXPECT_EQ(field.GetText(), u"An");
    // Lets the screen run on before the list is checked, so that an event sent by a later update
    // would be caught too.
    fetest::Updates(screen, now, 100);
    EXPECT_TRUE(events.ids.empty());

    // A click into the field gives it the focus back.
    const CEditField::FocusRect rect = field.GetFocusRect();
    const PointF at = field.GetPosition();
    screen.OnLButtonDown(static_cast<int>(at.x) + rect.offsetX + 5, static_cast<int>(at.y) + rect.offsetY + 5, 1);
    EXPECT_TRUE(field.HasFocus());
    // Removes one letter, "An" to "A", and not the whole text: getting the focus back by a click
    // does not select the name as the proposal was selected.
    screen.OnKeyDown(CEditField::kKeyBackspace, 1);
    EXPECT_EQ(field.GetText(), u"A");
    screen.OnChar('l', 1);
    EXPECT_EQ(field.GetText(), u"Al");
}

TEST_F(ProfileScreensTest, WithoutItsEditFieldTheNewProfileScreenWarnsOnceAndGivesNoName) {
    // Takes the field's description out of the pack. This has to happen before the game starts and
    // opens it.
    UsePack({u"data\\anim\\interface1\\edit_field.xml"});
    ASSERT_TRUE(StartGame());
    CMMNewProfileScene screen;
    const std::vector<std::string> warnings = fetest::WarningsDuring([&] { screen.Init(); });
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("edit_field.xml"), std::string::npos);
    // No value at all, which a caller can tell apart from an empty name typed into an existing
    // field.
    EXPECT_EQ(screen.GetTypedName(), std::nullopt);
    // From here on the calls have no field to work with; each must simply get through.
    screen.ResetName();
    screen.SetProfiles(&m_game->GetProfiles());
    screen.OnChar('a', 1);
    RenderScene(screen);
}

TEST_F(ProfileScreensTest, ARowClickSelectsAndReportsIt) {
    ASSERT_TRUE(StartGame());
    CMMChangePlayerScene screen;
    screen.Init();
    const struct {
        const char* name;
        int names;
        int selected;
        int x;
        int y;
        std::vector<int> reported;
        int selectedAfter;
    } cases[] = {
        {"row 2", 5, 0, 700, 430, {2}, 2},
        {"the selected row", 5, 2, 700, 430, {}, 2},
        {"left and top edges inside", 5, 0, 631, 424, {2}, 2},
        {"right edge outside", 5, 0, 870, 430, {}, 0},
        {"bottom edge outside", 5, 0, 700, 529, {}, 0},
        {"a row without a name", 3, 0, 700, 500, {}, 0},
        {"overlap, nothing selected", 5, -1, 700, 390, {0, 1}, 1},
        {"overlap, row 1 selected", 5, 1, 700, 390, {0, 1}, 1},
        {"overlap, row 0 selected", 5, 0, 700, 390, {1}, 1},
        {"row 0 above the overlap", 5, 1, 700, 370, {0}, 0},
        {"row 0's top line", 5, 1, 700, 366, {0}, 0},
        {"above row 0", 5, 1, 700, 365, {}, 1},
        {"just above row 1", 5, -1, 700, 387, {0}, 0},
        {"row 0's last line, in the overlap", 5, -1, 700, 398, {0, 1}, 1},
        {"row 0's bottom edge outside", 5, -1, 700, 399, {1}, 1},
        {"left of the rows", 5, 0, 630, 430, {}, 0},
        {"the last row's last pixel", 5, 0, 869, 528, {4}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The screen is shared by all cases, so names and selection are set anew each time; a
        // selected value of -1 means no row.
        screen.HandleMessage(CMMChangePlayerScene::kMsgClearNames, 0);
        for (int i = 0; i < c.names; ++i)
            screen.AddName(u"P" + std::u16string(1, static_cast<char16_t>(u'0' + i)));
        screen.HandleMessage(CMMChangePlayerScene::kMsgSelectRow, c.selected);
        EventRecorder events;
        // Joined after the starting row is set, so the list holds only what the click reports.
        events.Listen(*screen.Publisher(), {CMMChangePlayerEvent::kType});
        // The answer is -1 even when a row is picked, as rows are not buttons. The choice is told
        // by the event and by the selected row.
        EXPECT_EQ(screen.OnLButtonDown(c.x, c.y, 1), -1);
        fetest::Updates(screen, now, 20);
        EXPECT_EQ(events.values, c.reported);
        EXPECT_EQ(screen.GetSelectedRow(), c.selectedAfter);
        EXPECT_EQ(screen.HandleMessage(CMMChangePlayerScene::kMsgSelectedRow, 0), c.selectedAfter);
        // The recorder ends with this round, so it has to leave the screen's publisher first.
        // Otherwise the next round would publish to a recorder that is gone.
        screen.RemoveAllListeners();
    }
}

TEST_F(ProfileScreensTest, TheHoveredRowIsTheLastUnderThePointer) {
    ASSERT_TRUE(StartGame());
    CMMChangePlayerScene screen;
    screen.Init();
    for (const char16_t* name : {u"A", u"B", u"C"})
        screen.AddName(name);
    const struct {
        int y;
        int hovered;
    } cases[] = {{370, 0}, {390, 1}, {430, 2}, {470, -1}, {10, -1}};
    for (const auto& c : cases) {
        screen.OnMouseMove(700, c.y, 0);
        EXPECT_EQ(screen.GetHoveredRow(), c.hovered) << c.y;
    }
    RenderScene(screen);

    // With five names, each rectangle's edges: left and top inside, right and bottom outside.
    screen.AddName(u"D");
    screen.AddName(u"E");
    // Row 0 gives way to row 1 at 388 although its own rectangle runs to 398. Between the other
    // rows lie gaps of three lines, such as 421 to 423, where no row is hovered.
    const struct {
        int x;
        int y;
        int hovered;
    } edges[] = {
        {700, 365, -1}, {700, 366, 0},  {700, 387, 0},  {700, 388, 1},  {700, 420, 1},  {700, 421, -1},
        {700, 423, -1}, {700, 424, 2},  {700, 456, 2},  {700, 457, -1}, {700, 459, -1}, {700, 460, 3},
        {700, 492, 3},  {700, 493, -1}, {700, 495, -1}, {700, 496, 4},  {700, 528, 4},  {700, 529, -1},
        {630, 430, -1}, {631, 430, 2},  {869, 430, 2},  {870, 430, -1},
    };
    for (const auto& c : edges) {
        screen.OnMouseMove(c.x, c.y, 0);
        EXPECT_EQ(screen.GetHoveredRow(), c.hovered) << c.x << "," << c.y;
    }
}

TEST_F(ProfileScreensTest, AFullListGreysTheNewProfileButton) {
    ASSERT_TRUE(StartGame());
    CMMChangePlayerScene screen;
    screen.Init();
    // The order matters: 5 greys the button, 4 must bring it back, and 6 shows that the limit is
    // "five or more" and not exactly five.
    for (int names : {5, 4, 6}) {
        screen.HandleMessage(CMMChangePlayerScene::kMsgClearNames, 0);
        for (int i = 0; i < names; ++i)
            screen.AddName(u"P");
        // Setting a row has no result to give, hence -1. The button is looked at after this
        // message, once the names are in.
        EXPECT_EQ(screen.HandleMessage(CMMChangePlayerScene::kMsgSelectRow, 0), -1);
        const bool full = names >= 5;
        EXPECT_EQ(screen.GetButtonObject(CMMChangePlayerScene::kNewProfile)->IsEnabled(), !full) << names;
        EXPECT_EQ(screen.GetAniObject(screen.GetGreyedNewProfile())->IsVisible(), full) << names;
    }
    // Only five rows have places.
    RenderScene(screen);
}

TEST_F(ProfileScreensTest, WithoutTheListFontTheRowsWarnOnceAndStillSelect) {
    std::string text = testsupport::DemoPackEntry(u"data\\scr_eng\\mainmenu_init_params.xml");
    const std::string from = "\"change_profile_text\" value=\"747 366 FF000000 demo_small.fnt\"";
    // Guards the replace below: if the text were not found, the position would be npos and
    // std::string::replace would throw.
    ASSERT_NE(text.find(from), std::string::npos);
    text.replace(text.find(from), from.size(), "\"change_profile_text\" value=\"747 366 FF000000 gone.fnt\"");
    // The original entry is left out of the pack and the edited text put in its place, so only the
    // font's name differs.
    UsePack({u"data\\scr_eng\\mainmenu_init_params.xml"}, {{u"data\\scr_eng\\mainmenu_init_params.xml", text}});
    ASSERT_TRUE(StartGame());
    CMMChangePlayerScene screen;
    const std::vector<std::string> warnings = fetest::WarningsDuring([&] { screen.Init(); });
    // One warning for the whole list, not one for each row.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("gone.fnt"), std::string::npos);
    EXPECT_EQ(screen.GetListFont(), nullptr);
    screen.AddName(u"A");
    screen.AddName(u"B");
    screen.HandleMessage(CMMChangePlayerScene::kMsgSelectRow, 0);
    screen.OnLButtonDown(700, 430, 1);
    EXPECT_EQ(screen.GetSelectedRow(), 0);
    screen.OnLButtonDown(700, 410, 1);
    EXPECT_EQ(screen.GetSelectedRow(), 1);
    RenderScene(screen);
}

TEST_F(ProfileScreensTest, TheDeleteConfirmationCentresTheNameItIsGiven) {
    ASSERT_TRUE(StartGame());
    CMMDeleteProfileScene screen;
    screen.Init();
    ASSERT_NE(screen.GetNameFont(), nullptr);
    // Half the width, its fraction kept: a name of odd width sits half a pixel further left
    // than a cut offset would put it. The demo font's glyphs are all 24 pixels wide, so one
    // pixel between letters gives names of both parities.
    EFont* font = screen.GetNameFont();
    const int spacing = font->GetLetterSpacing();
    // With one pixel between letters, two glyphs make 24 + 24 + 1 = 49, an odd width, and three
    // make 72 + 2 = 74, an even one. The offsets are then -24.5 and -37.
    font->SetLetterSpacing(spacing + 1);
    bool parities[2] = {false, false};
    for (const std::u16string name : {u"Bob", u"Al", u"Zoe", u"Lu"}) {
        const float width = font->GetTextWidth(name);
        // The parity below is taken from a cast to int, which means something only for whole
        // widths.
        ASSERT_EQ(width, std::floor(width)) << "whole-pixel widths";
        const bool odd = static_cast<int>(width) % 2 == 1;
        parities[odd ? 1 : 0] = true;
        screen.SetProfileName(name);
        EXPECT_EQ(screen.GetName(), name);
        // Halves are exact in a float, so doubling the offset must give back the width with no
        // tolerance.
        EXPECT_EQ(screen.GetOffset().x * -2.0f, width);
        EXPECT_EQ(screen.GetOffset().x - std::trunc(screen.GetOffset().x), odd ? -0.5f : 0.0f);
    }
    font->SetLetterSpacing(spacing);
    // Without this the test could pass on even widths alone, where a cut offset and an exact one
    // are equal.
    ASSERT_TRUE(parities[0] && parities[1]) << "names of both parities";
    EXPECT_EQ(screen.HandleMessage(0, 0), -1);
    RenderScene(screen);
}

} // namespace
