// The tutorial played on the demo site by presses alone: every press goes through the level's
// click filter at the place a player would press, so the step rectangles, the panel's buttons,
// the site's finds and the inventory's places must agree, and the level file must give its
// things in the order the steps ask for them.
#include "engine/core/InputState.h"
#include "engine/data/Log.h"
#include "game/levels/level00/Level00Scene.h"
#include "tests/game/levels/level00/LevelTestEnv.h"
#include "tests/support/ButtonCentre.h"

#include <tinyxml.h>

#include <optional>
#include <string>
#include <utility>

namespace level00test {
namespace {

class WalkthroughTest : public LevelTest {
protected:
    void TearDown() override {
        GlobalInputState().Clear();
        LevelTest::TearDown();
    }
    // The level's frame; a line that starts on the way is ended as a click would.
    void Frame() {
        if (Level().IsDialogRunning())
            Level().FinishDialog(m_now);
        Pass();
    }
    template <typename Done> bool FramesUntil(Done done, int frames = 500) {
        for (int i = 0; i < frames; ++i) {
            if (done())
                return true;
            Frame();
        }
        return done();
    }
    int Step() { return Level().GetTutorial().GetCurrentStep(); }
    bool Shown() { return Level().GetTutorial().IsStepVisible(); }
    // The named save read into a level built anew for it, as a continue does.
    bool ContinueFrom(std::u16string name) {
        TiXmlDocument document;
        int levelNumber = -1;
        if (!Level().ReadSaveHeader(&name, &document, &levelNumber, 0))
            return false;
        m_level.reset();
        return Build(true, 0) && Level().LoadGame(&document);
    }
    // The pointer comes and presses; a panel button answers in the frames after. The panel's
    // hover follows the pointer's global position, as the window keeps it.
    int Press(int x, int y) {
        GlobalInputState().OnMouseMove(x, y);
        Level().OnMouseMove(x, y, 0);
        Frame();
        const int result = Level().OnLButtonDown(x, y, 1);
        for (int i = 0; i < 10; ++i)
            Frame();
        return result;
    }
    // The diary's close button, pressed on its centre.
    bool CloseDiary() {
        const std::optional<testsupport::ScreenPoint> close =
            testsupport::ButtonCentre(Level(), Level().GetDiaryCloseButton());
        if (!close)
            return false;
        Press(close->x, close->y);
        return FramesUntil([&] { return !Level().IsDiaryOpen(); }, 100);
    }
    // The middle of a find's place on the paper, or (-1, -1) when it has none.
    std::pair<int, int> PaperPlace(const CScreenItem* item) {
        for (const PanelFindListEntry& entry : Level().GetFindList()) {
            if (entry.item == item && entry.shown)
                return {(entry.placeLeft + entry.placeRight) / 2, (entry.placeTop + entry.placeBottom) / 2};
        }
        return {-1, -1};
    }
    // The hint's choice on the paper: the pointer rests on the place until its light pulses, then
    // presses there.
    bool ChooseOnPaper(const CScreenItem* item) {
        const auto [x, y] = PaperPlace(item);
        if (x < 0)
            return false;
        GlobalInputState().OnMouseMove(x, y);
        Level().OnMouseMove(x, y, 0);
        const bool lit = FramesUntil(
            [&] {
                for (const PanelFindListEntry& entry : Level().GetFindList()) {
                    if (entry.item == item)
                        return entry.state == PanelFindListEntry::kLightPulsing;
                }
                return false;
            },
            50);
        if (!lit)
            return false;
        Press(x, y);
        return true;
    }
    // A press on the site; a find taken there flies to the panel.
    int PressOnSite(int x, int y) {
        const int result = Press(x, y);
        for (int i = 0; i < 100; ++i)
            Frame();
        return result;
    }
    // The middle of an inventory place on the screen, or (-1, -1).
    std::pair<int, int> InventoryPlace(int index) {
        int x = -1;
        int y = -1;
        if (!Level().GetItemAtSlot(InterfacePanelScene::kListInventory, index))
            return {-1, -1};
        Level().GetSlotPositionInt(InterfacePanelScene::kListInventory, true, index, x, y);
        return {x, y};
    }
    CScreenItem* InInventory(int index) { return Level().GetItemAtSlot(InterfacePanelScene::kListInventory, index); }

    // The presses that finish a step, from wherever a player stands when it begins; true when the
    // tutorial went on to the next step (or ended after the last).
    bool PlayStep(int step) {
        const auto reaches = [&](int next, int frames = 500) {
            return FramesUntil([&] { return Step() == next; }, frames);
        };
        switch (step) {
        case 0:
            Press(933, 739);
            return reaches(1, 50) && CloseDiary();
        case 1:
            Press(600, 300);
            return Step() == 2;
        case 2:
            PressOnSite(788, 353);
            return Step() == 3;
        case 3:
            PressOnSite(424, 575);
            return Step() == 4;
        case 4:
            Press(227, 720);
            return reaches(5, 50);
        case 5:
            return ChooseOnPaper(Item(u"obj_bone")) && Step() == 6;
        case 6:
            PressOnSite(630, 632);
            PressOnSite(315, 488);
            return reaches(7);
        case 7:
            PressOnSite(500, 550);
            return reaches(8) && FramesUntil([&] { return InInventory(1) == Item(u"kit_water"); });
        case 8:
            Press(918, 693);
            if (!reaches(9, 50))
                return false;
            // The strip slides up before its places answer.
            for (int i = 0; i < 100; ++i)
                Frame();
            return true;
        case 9: {
            const auto [waterX, waterY] = InventoryPlace(1);
            const auto [glassX, glassY] = InventoryPlace(0);
            if (waterX < 0 || glassX < 0)
                return false;
            Press(waterX, waterY);
            Press(glassX, glassY);
            return reaches(10) && FramesUntil([&] { return InInventory(0) == Item(u"kit_00"); });
        }
        case 10:
            // The hint used at step 5 recharges in the tutorial's 20 s, also in a continued game.
            if (!FramesUntil([&] { return !Level().IsWordHintCharging(); }, 1000))
                return false;
            Press(227, 720);
            return reaches(11, 50);
        case 11: {
            const auto [x, y] = InventoryPlace(0);
            Press(x, y);
            return reaches(12, 50);
        }
        case 12: {
            const auto [x, y] = InventoryPlace(0);
            Press(x, y);
            Press(214, 308);
            return reaches(13, 1000) && FramesUntil([&] { return Event(u"cop_water_state") == 3; }, 1000);
        }
        case 13:
            PressOnSite(889, 524);
            return Step() == 14;
        case 14:
            Press(600, 300);
            return !Level().GetTutorial().IsActive() && Event(u"tutorial_skip") == 1;
        default:
            return false;
        }
    }
};

TEST_F(WalkthroughTest, AllFifteenStepsOnTheSite) {
    ASSERT_TRUE(Build(false));
    ASSERT_TRUE(FramesUntil([&] { return Level().GetTutorial().IsAskingQuestion(); }));
    Press(430, 350);
    ASSERT_TRUE(FramesUntil([&] { return Level().GetTutorial().GetState() == CTutorialScene::kStateStep; }));
    ASSERT_EQ(Step(), 0);

    // The diary button, once its pressed look has played.
    Press(933, 739);
    EXPECT_TRUE(FramesUntil([&] { return Step() == 1; }, 50));
    EXPECT_TRUE(Level().IsDiaryOpen());
    EXPECT_TRUE(CloseDiary());
    // Any press moves on, and goes no further.
    EXPECT_EQ(Press(600, 300), -1);
    EXPECT_EQ(Step(), 2);
    // Only the coin under the arrow may be taken; its take hides the box.
    EXPECT_EQ(PressOnSite(424, 575), -1);
    EXPECT_NE(PressOnSite(788, 353), -1);
    EXPECT_EQ(Step(), 3);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Event(u"take_first_item"), 1);
    // With the box hidden any find may be taken; the second shows the next step.
    EXPECT_NE(PressOnSite(424, 575), -1);
    EXPECT_EQ(Event(u"take_items"), 2);
    EXPECT_EQ(Step(), 4);
    EXPECT_TRUE(Shown());
    // Now only the hint button answers.
    EXPECT_EQ(PressOnSite(630, 632), -1);
    EXPECT_EQ(Event(u"take_items"), 2);
    Press(227, 720);
    EXPECT_TRUE(FramesUntil([&] { return Step() == 5; }, 50));
    // The hint asks which find it is for: the bone, chosen on the paper.
    EXPECT_TRUE(Level().IsWordHintChoosing());
    EXPECT_TRUE(ChooseOnPaper(Item(u"obj_bone")));
    EXPECT_EQ(Step(), 6);
    EXPECT_FALSE(Shown());
    // The hint circles the bone on the site; the button charges again.
    CScreenItem* subject = nullptr;
    EXPECT_EQ(Level().GetHintState(&subject), 0);
    EXPECT_EQ(subject, Item(u"obj_bone"));
    EXPECT_FALSE(Level().IsWordHintChoosing());
    EXPECT_TRUE(Level().IsWordHintCharging());
    // The rest of the finds.
    EXPECT_NE(PressOnSite(630, 632), -1);
    EXPECT_NE(PressOnSite(315, 488), -1);
    EXPECT_GE(Event(u"take_items"), 4);

    // The finds give the glass; nothing more shows on the paper, so the sweep shows the next step
    // with the inventory open.
    ASSERT_TRUE(FramesUntil([&] { return Step() == 7; }));
    EXPECT_TRUE(Shown());
    EXPECT_EQ(InInventory(0), Item(u"kit_glass"));
    EXPECT_TRUE(Level().IsInventoryOpen());
    // The bottle under the arrow: the panel is shut to presses; the bottle comes to the inventory
    // and its cork brings the paper back up.
    EXPECT_EQ(Press(227, 720), -1);
    EXPECT_EQ(Step(), 7);
    PressOnSite(500, 550);
    ASSERT_TRUE(FramesUntil([&] { return Step() == 8; }));
    EXPECT_TRUE(Shown());
    ASSERT_TRUE(FramesUntil([&] { return InInventory(1) == Item(u"kit_water"); }));
    EXPECT_FALSE(Level().IsInventoryOpen());

    // The inventory button; then the water is put on the glass in the inventory.
    Press(918, 693);
    ASSERT_TRUE(FramesUntil([&] { return Step() == 9; }, 50));
    EXPECT_TRUE(Level().IsInventoryOpen());
    // The strip slides up before its places answer.
    for (int i = 0; i < 100; ++i)
        Frame();
    const auto [waterX, waterY] = InventoryPlace(1);
    const auto [glassX, glassY] = InventoryPlace(0);
    ASSERT_GE(waterX, 0);
    Press(waterX, waterY);
    EXPECT_EQ(Level().GetHeldItem(), Item(u"kit_water"));
    Press(glassX, glassY);
    ASSERT_TRUE(FramesUntil([&] { return Step() == 10; }));
    EXPECT_TRUE(Shown());
    ASSERT_TRUE(FramesUntil([&] { return InInventory(0) == Item(u"kit_00"); }));
    EXPECT_EQ(Event(u"glass_filled"), 1);

    // The hint button once charged, then the glass of water chosen: the level shows its use on
    // the policeman.
    ASSERT_TRUE(FramesUntil([&] { return !Level().IsWordHintCharging(); }, 20000));
    Press(227, 720);
    ASSERT_TRUE(FramesUntil([&] { return Step() == 11; }, 50));
    const auto [fullX, fullY] = InventoryPlace(0);
    Press(fullX, fullY);
    ASSERT_TRUE(FramesUntil([&] { return Step() == 12; }, 50));
    CScreenItem* hinted = nullptr;
    EXPECT_EQ(Level().GetHintState(&hinted), 2);
    EXPECT_EQ(hinted, Item(u"kit_00"));

    // The glass of water on the policeman: the water scene, then the backpack's step.
    Press(fullX, fullY);
    Press(214, 308);
    EXPECT_EQ(Event(u"cop_state"), 1);
    ASSERT_TRUE(FramesUntil([&] { return Step() == 13; }, 1000));
    EXPECT_TRUE(Shown());
    ASSERT_TRUE(FramesUntil([&] { return Event(u"cop_water_state") == 3; }, 1000));

    // The backpack moved gives the new transmitter; the last press ends the tutorial.
    PressOnSite(889, 524);
    EXPECT_EQ(Step(), 14);
    EXPECT_EQ(Event(u"rukzak_state"), 1);
    EXPECT_EQ(Press(600, 300), -1);
    EXPECT_FALSE(Level().GetTutorial().IsActive());
    EXPECT_EQ(Event(u"tutorial_skip"), 1);
    ASSERT_TRUE(FramesUntil([&] { return InInventory(0) == Item(u"kit_01"); }));
}

// Left while the tutorial asks whether to play it, the dig site continues with the question up and
// the site held for it; either answer is taken then. Left with the tutorial over, it stays over.
TEST_F(WalkthroughTest, LeftWhileTheTutorialAsksItAsksAgain) {
    const struct {
        const char* answer;
        int x;
        int y;
        int stepAfter;
    } answers[] = {{"yes", 430, 350, 0}, {"no", 590, 350, CTutorialScene::kStepCount}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.answer);
        ASSERT_TRUE(Build(false));
        ASSERT_TRUE(FramesUntil([&] { return Level().GetTutorial().IsAskingQuestion(); }));
        std::u16string asking = u"asking.sav";
        ASSERT_TRUE(Level().SaveGame(&asking, 0));
        ASSERT_TRUE(ContinueFrom(asking));
        ASSERT_TRUE(FramesUntil([&] { return Level().GetTutorial().IsAskingQuestion(); }, 50));
        EXPECT_FALSE(Level().IsInteractive());
        Press(a.x, a.y);
        ASSERT_TRUE(FramesUntil([&] { return !Level().GetTutorial().IsQuestionPending(); }, 50));
        ASSERT_TRUE(FramesUntil([&] { return Step() == a.stepAfter; }, 50));
        EXPECT_EQ(Event(u"tutorial_skip"), a.stepAfter == CTutorialScene::kStepCount ? 1 : 0);

        // Saved again and continued: as it was left, the question not asked again.
        std::u16string answered = u"answered.sav";
        ASSERT_TRUE(Level().SaveGame(&answered, 0));
        ASSERT_TRUE(ContinueFrom(answered));
        EXPECT_FALSE(FramesUntil([&] { return Level().GetTutorial().IsQuestionPending(); }, 20));
        EXPECT_EQ(Step(), a.stepAfter);
    }
}

// The first find's flight holds the site with the pointer hidden until it lands, and the question
// may come up meanwhile: saved then (the menu opens while the tutorial asks), the game continues
// without a word, asks again, and the landing brings the pointer back.
TEST_F(WalkthroughTest, LeftWhileTheFirstFindFliesAndTheTutorialAsks) {
    ASSERT_TRUE(Build(false));
    const CScreenItem* cork = Item(u"obj_cork");
    ASSERT_NE(cork, nullptr);
    GlobalInputState().OnMouseMove(500, 496);
    Level().OnMouseMove(500, 496, 0);
    Level().OnLButtonDown(500, 496, 1);
    ASSERT_TRUE(FramesUntil([&] { return Level().GetTutorial().IsQuestionPending(); }));
    ASSERT_EQ(cork->state, CScreenItem::kStateFlying);
    ASSERT_FALSE(Level().IsCursorVisible());
    ASSERT_TRUE(Level().IsSaveAllowedNow());
    std::u16string flying = u"flying.sav";
    ASSERT_TRUE(Level().SaveGame(&flying, 0));

    const int warnings = engine::WarningCount();
    ASSERT_TRUE(ContinueFrom(u"flying.sav"));
    EXPECT_EQ(engine::WarningCount(), warnings);
    EXPECT_FALSE(Level().IsCursorVisible());
    ASSERT_TRUE(FramesUntil([&] { return Event(u"take_first_item") == 1; }, 200));
    EXPECT_TRUE(Level().IsCursorVisible());
    EXPECT_TRUE(FramesUntil([&] { return Level().GetTutorial().IsAskingQuestion(); }, 50));
}

// A game left at any step and continued must still be finishable by presses. Each row continues
// the save made where its step began (in a game that was itself continued), plays on to the end,
// and on the way saves where the next step begins. The steps that wait in the hint's choice go on
// from the step that asks for the hint.
TEST_F(WalkthroughTest, ContinuedAtAnyStepTheTutorialIsFinishedByPresses) {
    ASSERT_TRUE(Build(false));
    ASSERT_TRUE(FramesUntil([&] { return Level().GetTutorial().IsAskingQuestion(); }));
    Press(430, 350);
    ASSERT_TRUE(FramesUntil([&] { return Level().GetTutorial().GetState() == CTutorialScene::kStateStep; }));
    const auto saveName = [](int step) {
        return u"step" + std::u16string(1, static_cast<char16_t>(u'a' + step)) + u".sav";
    };
    std::u16string first = saveName(0);
    ASSERT_TRUE(Level().SaveGame(&first, 0));

    for (int saved = 0; saved < CTutorialScene::kStepCount; ++saved) {
        SCOPED_TRACE("continued at step " + std::to_string(saved));
        ASSERT_TRUE(ContinueFrom(saveName(saved)));
        const bool choosing = saved == CLevel00_Raskopki21::kTutorialStepChooseFind ||
                              saved == CLevel00_Raskopki21::kTutorialStepChooseItem;
        EXPECT_EQ(Step(), choosing ? saved - 1 : saved);

        while (Level().GetTutorial().IsActive()) {
            const int step = Step();
            ASSERT_TRUE(PlayStep(step)) << "stuck at step " << step;
            if (step == saved) {
                std::u16string next = saveName(saved + 1);
                ASSERT_TRUE(Level().SaveGame(&next, 0));
            }
        }
        EXPECT_EQ(Event(u"tutorial_skip"), 1);
    }
}

} // namespace
} // namespace level00test
