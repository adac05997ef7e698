// The panel's resources, parameters, captions, point queries and hook defaults on the demo
// content, and what missing content does.
#include "tests/game/interface/PanelTestEnv.h"

#include "engine/scene/ParticleSystem2d.h"

#include <gmock/gmock.h>

namespace {

using paneltest::Narrow;
using paneltest::PanelTest;

// A handle of -1 is how the panel reports a piece it has no object for, so the loop only has to
// compare each name's handle with -1. The name is added to the failure message, since the
// condition alone would not tell which piece is absent.
TEST_F(PanelTest, InitLoadsEveryPieceAndLeavesThePanelAtRest) {
    ASSERT_TRUE(MakePanel());
    for (const char* name : {"paper",      "back layer",      "back layer up",  "glass",         "main menu",
                             "inventory",  "inventory light", "inventory lock", "diary",         "diary light",
                             "word hint",  "word hint fill",  "back",           "back backing",  "word box",
                             "object box", "hint sparkle",    "diary glow",     "diary sparkle", "sweep",
                             "cross-out",  "frame up"})
        EXPECT_NE(m_panel->Handle(name), -1) << name;

    EXPECT_TRUE(m_panel->IsPanelVisible());
    EXPECT_TRUE(m_panel->IsPanelEnabled());
    EXPECT_FALSE(m_panel->IsInventoryOpen());
    EXPECT_FALSE(m_panel->IsInventorySliding());
    // 662 is the paper's place while the inventory is closed. Opened, it rests at 760, so this
    // check also fails if the panel starts open or part of the way through a slide.
    EXPECT_EQ(m_panel->Position("paper").y, 662.0f);
    EXPECT_EQ(m_panel->Position("back").x, 462.0f);
    EXPECT_EQ(m_panel->Position("back").y, 11.0f);
    // The size goes with the position above: from x 462 a width of 87 covers columns 462 to 548,
    // which is why PointQueries finds 549 off the button.
    const EButton::FocusRect backFocus = m_panel->ButtonOf("back")->GetFocusRect();
    EXPECT_EQ(backFocus.width, 87);
    EXPECT_EQ(backFocus.height, 34);

    // The word hint is ready: its button shows, the fill does not, the sparkles run.
    EXPECT_EQ(m_panel->WordHintState(), InterfacePanelScene::kHintReady);
    EXPECT_TRUE(m_panel->Object("word hint")->IsVisible());
    EXPECT_FALSE(m_panel->Object("word hint fill")->IsVisible());
    EXPECT_TRUE(m_panel->GetParticleSystem(m_panel->Handle("hint sparkle"))->IsRunning());
    for (const char* emitter : {"diary glow", "diary sparkle", "sweep", "cross-out"})
        EXPECT_FALSE(m_panel->GetParticleSystem(m_panel->Handle(emitter))->IsRunning()) << emitter;

    // The lights are checked in different ways: the diary light by its alpha, because it fades in
    // and out, and the inventory light by its visibility, because it is shown for a blink and
    // hidden at the end of it.
    EXPECT_EQ(m_panel->Object("diary light")->GetAlpha(), 0);
    EXPECT_FALSE(m_panel->Object("inventory light")->IsVisible());
    EXPECT_FALSE(m_panel->Object("inventory lock")->IsVisible());
    EXPECT_FALSE(m_panel->ButtonOf("inventory")->IsChecked());

    EXPECT_EQ(Narrow(m_panel->AllTakenText()), "All objects found");
    EXPECT_EQ(m_panel->AllTakenFont().GetColor(), 0u);
    EXPECT_FALSE(m_panel->IsDiaryHighlighted());
}

// A caption key carries a font file, numbers and text ids. The font is kept as an index into the
// panel's font list, so captions that name the same file share one entry: three of the cases below
// use index 0 and one uses index 1.
TEST_F(PanelTest, CaptionKeysGiveFontsTextsAndPlaces) {
    ASSERT_TRUE(MakePanel());
    // Two files name all five captions; each file is loaded once.
    ASSERT_EQ(m_panel->CaptionFonts().size(), 2u);
    const struct {
        int caption;
        int font;
        const char* text;
        float offsetY;
        const char* button;
    } cases[] = {
        {InterfacePanelScene::kCaptionMainMenu, 0, "Menu", 23.0f, "main menu"},
        {InterfacePanelScene::kCaptionInventory, 0, "Items", 10.0f, "inventory"},
        {InterfacePanelScene::kCaptionDiary, 0, "Diary", 11.0f, "diary"},
        {InterfacePanelScene::kCaptionWordHint, 1, "Hint", 28.0f, "word hint"},
    };
    for (const auto& c : cases) {
        const PanelButtonCaption& caption = m_panel->Caption(c.caption);
        EXPECT_EQ(caption.font, c.font) << c.text;
        EXPECT_EQ(Narrow(caption.text), c.text);
        EXPECT_EQ(caption.offset.y, c.offsetY) << c.text;
        // The caption keeps its button's place beside its own offset, so the two must agree here
        // for the text to land on the button.
        EXPECT_EQ(caption.buttonPosition.x, m_panel->Position(c.button).x) << c.text;
        EXPECT_EQ(caption.buttonPosition.y, m_panel->Position(c.button).y) << c.text;
    }
    const PanelButtonCaption& hint = m_panel->Caption(InterfacePanelScene::kCaptionWordHint);
    EXPECT_EQ(Narrow(hint.choiceText), "Pick");
    EXPECT_EQ(hint.choiceOffset.y, 28.0f);
    EXPECT_EQ(hint.color, 0xff000000u);
    // The back caption's numbers are its place.
    const PanelButtonCaption& back = m_panel->Caption(InterfacePanelScene::kCaptionBack);
    EXPECT_EQ(back.font, 1);
    EXPECT_EQ(back.buttonPosition.x, 505.0f);
    EXPECT_EQ(back.buttonPosition.y, 21.0f);
    EXPECT_EQ(Narrow(back.text), "Back");

    // Asking again for a loaded file gives its existing index, and a file that cannot be loaded
    // gives -1. Neither call may add an entry, because captions refer to fonts by index; the count
    // below is still 2.
    EXPECT_EQ(m_panel->GetCaptionFont(u"panel_caption.fnt"), 0);
    EXPECT_EQ(m_panel->GetCaptionFont(u"no_such_font.fnt"), -1);
    EXPECT_EQ(m_panel->CaptionFonts().size(), 2u);
}

TEST_F(PanelTest, CaptionValuesReadNumbersInAnyCBaseAndKeepMissingOnesAtZero) {
    ASSERT_TRUE(MakePanel());
    // Both numbers mean 16: 0x10 is hexadecimal, and 020 is octal because of its leading zero.
    // Read as decimal, the second would give 20 and the check on offset.y would fail.
    EXPECT_TRUE(m_panel->OnParam("button_dnevnik_text", "panel_caption.xml 0x10 020", "id_interface_back"));
    const PanelButtonCaption& diary = m_panel->Caption(InterfacePanelScene::kCaptionDiary);
    EXPECT_EQ(diary.font, 1);
    EXPECT_EQ(diary.offset.x, 16.0f);
    EXPECT_EQ(diary.offset.y, 16.0f);
    EXPECT_EQ(Narrow(diary.text), "Back");

    // The value has one number, so only x is given. Init had left 28 in both offset.y and
    // choiceOffset.y; their zeros below show that a new value replaces the whole caption and keeps
    // nothing of the earlier one.
    EXPECT_TRUE(m_panel->OnParam("button_hint_word_text", "panel_caption.xml 3", "id_unknown"));
    const PanelButtonCaption& hint = m_panel->Caption(InterfacePanelScene::kCaptionWordHint);
    EXPECT_EQ(hint.offset.x, 3.0f);
    EXPECT_EQ(hint.offset.y, 0.0f);
    EXPECT_EQ(hint.choiceOffset.y, 0.0f);
    EXPECT_EQ(hint.color, 0xff000000u);
    // Ids missing from the table stand for themselves; a missing second id gives nothing.
    EXPECT_EQ(Narrow(hint.text), "id_unknown");
    EXPECT_EQ(Narrow(hint.choiceText), "");

    // The key is still accepted when its font cannot be loaded. The failure shows only as font
    // index -1, which the drawing has to check before it uses the index.
    EXPECT_TRUE(m_panel->OnParam("button_mainmenu_text", "missing_font.fnt 1 2", "id_interface_mainmenu"));
    EXPECT_EQ(m_panel->Caption(InterfacePanelScene::kCaptionMainMenu).font, -1);
    // A caption without a font is left out of the drawing.
    Frame([&](const SpriteHolder& holder) { m_panel->Render(holder); });
}

TEST_F(PanelTest, HintRestoreKeyLeavesTheSixtySecondPeriod) {
    ASSERT_TRUE(MakePanel());
    // Neither restore key changes the period of 60000 ms. The result says nothing about that: it
    // is true for these keys and for an unknown one alike.
    EXPECT_TRUE(m_panel->OnParam("hint_time_restore", "5000", ""));
    EXPECT_EQ(m_panel->WordHintPeriod(), 60000);
    EXPECT_TRUE(m_panel->OnParam("hint_item_time_restore", "5000", ""));
    EXPECT_TRUE(m_panel->OnParam("something_else", "1", "2"));
    EXPECT_EQ(m_panel->WordHintPeriod(), 60000);
}

TEST_F(PanelTest, AllTakenVariantCountsOnlyBeforeInit) {
    // The argument picks the variant before Init, which is when the text is read. The later call
    // with false changes nothing, even after updates up to 1100.
    ASSERT_TRUE(MakePanel(true));
    EXPECT_EQ(Narrow(m_panel->AllTakenText()), "All objects here found");
    m_panel->SetAllTakenTextVariant(false);
    RunUntil(1100);
    EXPECT_EQ(Narrow(m_panel->AllTakenText()), "All objects here found");
}

TEST_F(PanelTest, AllTakenTextWithoutAFontFailsInit) {
    // The two texts fail in different ways: the plain one has no param and so names no font, while
    // the variant names a font file that is not there. Each MakePanel call below reaches one of
    // them.
    const std::string texts = R"(<?xml version="1.0" encoding="utf-8"?>
<texts language="rus">
  <text id="id_dlg_all_objects_taked"><value>Done</value></text>
  <text id="id_dlg_all_objects_taked1" param="no_such_font.fnt"><value>Done here</value></text>
</texts>)";
    // The filter drops the demo's own common_texts.xml so that the text built above is the one
    // found under that name.
    UsePackFromDemo([](const std::u16string& name) { return name != u"data\\scr_eng\\common_texts.xml"; },
                    {{u"data\\scr_eng\\common_texts.xml", texts}});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(MakePanel(false));
    EXPECT_THAT(testing::internal::GetCapturedStderr(),
                testing::HasSubstr("the text id_dlg_all_objects_taked names no font"));
    // A font that cannot be loaded fails it too.
    EXPECT_FALSE(MakePanel(true));
}

TEST_F(PanelTest, MissingDescriptionsGiveNoObjectsAndNothingBreaks) {
    // Texts, fonts and the parameter file only.
    UsePackFromDemo([](const std::u16string& name) {
        // Texts and fonts have to stay, because Init fails when the all-taken text has no font.
        // With them kept, only the object descriptions are absent, and Init is expected to
        // succeed.
        return name.starts_with(u"data\\scr_eng\\") || name.starts_with(u"data\\fonts\\") ||
               name.starts_with(u"data\\tex\\fonts\\");
    });
    // The messages about absent descriptions are expected here, so they are captured and dropped
    // to keep them out of the test output.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(MakePanel());
    testing::internal::GetCapturedStderr();
    for (const char* name : {"paper", "main menu", "inventory", "diary", "word hint", "back", "hint sparkle"})
        EXPECT_EQ(m_panel->Handle(name), -1) << name;

    // From here on the calls work on pieces whose handles are -1. Input has to answer 0, and the
    // state changes have to run through their timers up to 4000 without an object to act on.
    RunUntil(1100);
    EXPECT_EQ(m_panel->Press(500, 700), 0);
    EXPECT_EQ(m_panel->OnRButtonDown(500, 700, 0), 0);
    EXPECT_EQ(m_panel->Move(40, 720), 0);
    m_panel->SetInventoryOpen(true, true, true, 0, -1);
    m_panel->SetShown(false, -1, -1);
    m_panel->SetInventoryLocked(false, true, true);
    m_panel->BlinkInventoryButton(false);
    m_panel->StartDiaryHighlight();
    RunUntil(4000);
    bool running = true;
    Frame([&](const SpriteHolder& holder) {
        m_panel->Render(holder);
        m_panel->RenderBackButton(holder);
        m_panel->RenderParticles(holder);
        m_panel->RenderTitleBack(holder, 10, 10, 50, 1, &running, -1);
    });
    // Opened, rested and went back by itself, without a paper to move.
    EXPECT_FALSE(m_panel->IsInventoryOpen());
    EXPECT_FALSE(m_panel->IsPointOnBackButton(505, 28));
}

TEST_F(PanelTest, PointQueries) {
    ASSERT_TRUE(MakePanel());
    // The rows probe both sides of each edge. The band starts at y 675 (674 is off) and ends at x
    // 1023. A separate area on the left reaches x 89 and y 648, with 90 and 649 off. The point
    // 505,28 on the back button counts only when withBack is set.
    const struct {
        int x;
        int y;
        bool withBack;
        bool on;
    } cases[] = {
        {0, 675, false, true},    {1023, 767, false, true}, {1024, 700, false, false}, {500, 674, false, false},
        {0, 621, false, true},    {89, 648, false, true},   {90, 630, false, false},   {89, 649, false, false},
        {505, 28, false, false},  {505, 28, true, true},    {462, 11, true, true},     {549, 45, true, false},
        {900, 670, false, false}, {918, 690, false, true},  {200, 660, false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_panel->IsPointOnPanel(c.x, c.y, c.withBack), c.on) << c.x << "," << c.y << " back " << c.withBack;
    // The inventory button reaches above the band.
    m_panel->ButtonOf("inventory")->SetPosition(870.0f, 600.0f);
    EXPECT_TRUE(m_panel->IsPointOnPanel(900, 610, false));

    // The button starts at x 462 and is 87 wide, so 549 is the first column past it: the left edge
    // belongs to the button and the right one does not.
    EXPECT_TRUE(m_panel->IsPointOnBackButton(462, 11));
    EXPECT_FALSE(m_panel->IsPointOnBackButton(549, 11));
    EXPECT_TRUE(m_panel->IsPointInItemRow(312, 679));
    EXPECT_FALSE(m_panel->IsPointInItemRow(850, 700));
    // Disabling the buttons also takes the item row out of use. The point 400,700 lies between the
    // row's ends, so a false result comes from the disabled state.
    m_panel->SetButtonsEnabled(false, true);
    EXPECT_FALSE(m_panel->IsPointInItemRow(400, 700));

    EXPECT_EQ(m_panel->GetBackButtonHintPoint().x, 504.0f);
    EXPECT_EQ(m_panel->GetBackButtonHintPoint().y, 26.0f);
    // The 42 put in beforehand shows that handles are appended and the caller's list is not
    // cleared. A null list is accepted and ignored.
    std::vector<int> handles{42};
    m_panel->GetBackButtonObjects(&handles);
    EXPECT_EQ(handles, (std::vector<int>{42, m_panel->Handle("back"), m_panel->Handle("back backing")}));
    m_panel->GetBackButtonObjects(nullptr);
}

TEST_F(PanelTest, SlotPositionsAndHookDefaults) {
    ASSERT_TRUE(MakePanel());
    // A place that does not exist gives -1,-1. The centre flag moves the point from the corner to
    // the middle: for type 3 the seventh place has its corner at 771,687 and its centre at
    // 806,722, which is 35 further on both axes.
    const struct {
        int type;
        bool centre;
        int index;
        bool open;
        int x;
        int y;
    } cases[] = {
        {1, false, 0, false, 437, 689},
        {1, false, 7, false, 437, 689},
        {1, false, 8, false, -1, -1},
        {0, true, 2, true, 504, 720},
        {0, false, 6, true, 775, 685},
        {0, false, 8, true, -1, -1},
        {3, false, 0, false, 314, 687},
        {3, true, 6, false, 806, 722},
        {2, false, 0, false, -1, -1},
        // An eighth place reads as the seventh: the rows have no other.
        {0, false, 7, true, 775, 685},
        {3, false, 7, false, 771, 687},
        {4, false, 0, false, -1, -1},
        {0, false, -1, false, -1, -1},
    };
    for (const auto& c : cases) {
        // Each row sets the open state itself, so the result does not depend on the row before it.
        m_panel->SetInventoryOpenNow(c.open);
        int x = 0;
        int y = 0;
        m_panel->GetSlotPositionInt(c.type, c.centre, c.index, x, y);
        EXPECT_EQ(x, c.x) << c.type << " " << c.index;
        EXPECT_EQ(y, c.y) << c.type << " " << c.index;
        const PointF f = m_panel->GetSlotPosition(c.type, c.centre, c.index);
        EXPECT_EQ(f.x, static_cast<float>(c.x));
    }

    EXPECT_EQ(m_panel->GetNextInventoryPosition(false).x, 318.0f);
    EXPECT_EQ(m_panel->GetNextInventoryPosition(true).y, 720.5f);

    // A screen's first mark gives 0 and a repeat gives 2. The reset name is a command and not a
    // screen: it also gives 2, but it clears the marks, so "room" counts as new again afterwards.
    EXPECT_EQ(m_panel->MarkScreenAllTaken(u"room"), 0);
    EXPECT_EQ(m_panel->MarkScreenAllTaken(u"room"), 2);
    EXPECT_EQ(m_panel->MarkScreenAllTaken(u"hall"), 0);
    EXPECT_EQ(m_panel->MarkScreenAllTaken(u"__command_reset_screens__"), 2);
    EXPECT_EQ(m_panel->MarkScreenAllTaken(u"room"), 0);

    // These hooks are meant to be overridden. Their defaults must take null items and entries and
    // answer with false or 0, so an owner that overrides none of them gets no combining and no
    // hints.
    EXPECT_FALSE(m_panel->TryCombineItems(nullptr, nullptr));
    EXPECT_EQ(m_panel->RequestFindHint(0), 0);
    EXPECT_EQ(m_panel->OnFindEntryChosen(nullptr), 0);
    EXPECT_FALSE(m_panel->CanUseFindEntry(nullptr));
    PointF offset;
    m_panel->GetHeldItemOffset(nullptr, offset);
    EXPECT_EQ(offset.x, 0.0f);
}

} // namespace
