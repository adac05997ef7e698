// The word-hint button on a hand-driven clock: the owner's answers, the recharge and its fill,
// the hint speed, the choice mode and choosing in either row.
#include "tests/game/interface/PanelTestEnv.h"

#include "engine/scene/ParticleSystem2d.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

namespace {

using paneltest::Item;
using paneltest::PanelTest;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::uint32_t kWordHintStep = 10;

class WordHintTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        ASSERT_TRUE(MakePanel());
        RunUntil(1000, kWordHintStep);
        m_panel->Take();
    }

    // Clicks the word-hint button; the click is served by the next update. Returns its time.
    std::uint32_t ClickHint() {
        const auto [x, y] = m_panel->Centre("word hint");
        m_panel->Click(x, y);
        const std::uint32_t at = m_now;
        RunUntil(at, kWordHintStep);
        return at;
    }

    // Updates until the recharge ends; the time of the update that ended it, or 0.
    std::uint32_t RunUntilFilled(std::uint32_t limit) {
        while (m_now <= limit) {
            m_panel->Update(m_now);
            m_now += kWordHintStep;
            for (const std::string& line : m_panel->Take()) {
                if (line == "cue filled")
                    return m_now - kWordHintStep;
            }
        }
        return 0;
    }

    void EnterChoice() {
        m_panel->findHintAnswer = 2;
        ClickHint();
        ASSERT_TRUE(m_panel->IsWordHintChoosing());
        m_panel->Take();
    }

    EButton* HintButton() const { return m_panel->ButtonOf("word hint"); }
};

TEST_F(WordHintTest, NoHintLeavesTheButtonReady) {
    const std::uint32_t at = ClickHint();
    EXPECT_THAT(m_panel->Take(), ElementsAre("panel button", "cue button", "find hint " + std::to_string(at)));
    EXPECT_EQ(m_panel->GetWordHintState(), InterfacePanelScene::kHintReady);
    EXPECT_FALSE(HintButton()->IsChecked());
    EXPECT_FALSE(m_panel->IsWordHintCharging());
    RunUntil(m_now + 2000, kWordHintStep);
    EXPECT_THAT(m_panel->Take(), IsEmpty());
}

TEST_F(WordHintTest, ShownHintRechargesForThePeriodOverTheSpeed) {
    const struct {
        float speed;
        std::uint32_t ms;
    } cases[] = {{1.0f, 60000}, {3.0f, 20000}, {0.5f, 120000}};
    m_panel->findHintAnswer = 3;
    for (const auto& c : cases) {
        m_panel->SetHintSpeed(c.speed);
        const std::uint32_t at = ClickHint();
        EXPECT_EQ(m_panel->GetWordHintState(), InterfacePanelScene::kHintCharging);
        EXPECT_FALSE(m_panel->Object("word hint")->IsVisible());
        EXPECT_TRUE(m_panel->Object("word hint fill")->IsVisible());
        EXPECT_FALSE(m_panel->GetParticleSystem(m_panel->Handle("hint sparkle"))->IsRunning());
        // A new speed waits for the next recharge.
        m_panel->SetHintSpeed(10.0f);
        // The recharge timer starts at the update after the click.
        EXPECT_EQ(RunUntilFilled(at + 200000), at + kWordHintStep + c.ms) << c.speed;
        EXPECT_EQ(m_panel->GetWordHintState(), InterfacePanelScene::kHintReady);
        EXPECT_TRUE(m_panel->Object("word hint")->IsVisible());
        EXPECT_FALSE(m_panel->Object("word hint fill")->IsVisible());
        EXPECT_TRUE(m_panel->GetParticleSystem(m_panel->Handle("hint sparkle"))->IsRunning());
        // The toggle stays down until the owner resets it.
        m_panel->ResetWordHintButton();
    }

    // Hidden 10 s into the recharge and shown 5 s later: ready 65 s after the click.
    m_panel->SetHintSpeed(1.0f);
    const std::uint32_t at = ClickHint();
    RunUntil(at + 10000, kWordHintStep);
    m_panel->SetShown(false, -1, -1);
    RunUntil(at + 15000, kWordHintStep);
    m_panel->SetShown(true, -1, -1);
    EXPECT_EQ(RunUntilFilled(at + 100000), at + kWordHintStep + 65000);
    m_panel->ResetWordHintButton();

    // Hidden in the frame of the click, before the recharge timer has run once: the recharge
    // waits all the same (the pause holds from the timer's first running update).
    const std::uint32_t clicked = ClickHint();
    m_panel->SetShown(false, -1, -1);
    RunUntil(clicked + 5000, kWordHintStep);
    m_panel->SetShown(true, -1, -1);
    EXPECT_EQ(RunUntilFilled(clicked + 100000), clicked + kWordHintStep + 64990);
}

TEST_F(WordHintTest, HintSpeedOfZeroOrLessIsRefused) {
    m_panel->SetHintSpeed(2.0f);
    for (const float speed : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN()}) {
        testing::internal::CaptureStderr();
        m_panel->SetHintSpeed(speed);
        EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("hint speed")) << speed;
        EXPECT_EQ(m_panel->GetHintSpeed(), 2.0f);
    }
    m_panel->findHintAnswer = 3;
    const std::uint32_t at = ClickHint();
    EXPECT_EQ(RunUntilFilled(at + 100000), at + kWordHintStep + 30000);
}

TEST_F(WordHintTest, FillShowsTheChargedLowerPart) {
    m_panel->findHintAnswer = 3;
    const std::uint32_t at = ClickHint();
    EAniObject* fill = m_panel->Object("word hint fill");
    EAniObject* surface = m_panel->Object("word hint fill surface");
    // A quarter charged: the upper 52.5 px stay hidden, cut to whole pixels.
    RunUntil(at + kWordHintStep + 15000, kWordHintStep);
    EXPECT_EQ(fill->GetPosition().y, 684.0f + 52.0f);
    EXPECT_NEAR(surface->GetScale().x, 0.3f + 0.7f * std::sqrt(0.5f), 1e-3f);
    // Half-way: the lower half of the 70 px fill, its surface at full width.
    RunUntil(at + kWordHintStep + 30000, kWordHintStep);
    EXPECT_EQ(fill->GetPosition().x, 190.0f);
    EXPECT_EQ(fill->GetPosition().y, 684.0f + 35.0f);
    EXPECT_NEAR(surface->GetScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(surface->GetPosition().x, 190.0f + 37.0f);
    EXPECT_EQ(surface->GetPosition().y, 717.0f);
    const platform::gfx::PixelBuffer frame =
        Frame([&](const SpriteHolder& holder) { m_panel->DrawObject(holder, m_panel->Handle("word hint fill")); });
    int firstRow = -1;
    int lastRow = -1;
    for (int y = 600; y < 768; ++y) {
        const std::uint32_t pixel = frame.At(227, y);
        if ((pixel & 0x00FFFFFFu) != 0) {
            if (firstRow == -1)
                firstRow = y;
            lastRow = y;
        }
    }
    EXPECT_EQ(firstRow, 719);
    EXPECT_LE(lastRow, 753);
    EXPECT_GE(lastRow, 750);

    // Near the ends the surface narrows to 0.3.
    RunUntil(at + kWordHintStep + 59000, kWordHintStep);
    EXPECT_NEAR(surface->GetScale().x, 0.3f + 0.7f * std::sin(std::numbers::pi_v<float> * 59.0f / 60.0f), 1e-3f);
}

TEST_F(WordHintTest, ChoiceModeDimsThePlayAreaAndPulsesTheLights) {
    m_panel->findHintAnswer = 2;
    const std::uint32_t at = ClickHint();
    EXPECT_THAT(m_panel->Take(),
                ElementsAre("panel button", "cue button", "find hint " + std::to_string(at), "enable buttons 0"));
    EXPECT_TRUE(m_panel->IsWordHintChoosing());
    EXPECT_TRUE(HintButton()->IsEnabled());
    EXPECT_FALSE(m_panel->ButtonOf("main menu")->IsEnabled());
    EXPECT_FALSE(m_panel->GetParticleSystem(m_panel->Handle("hint sparkle"))->IsRunning());
    EXPECT_EQ(m_panel->Object("dimming point")->GetScale().x, 1024.0f);
    EXPECT_EQ(m_panel->Object("dimming point")->GetScale().y, 628.0f);
    EXPECT_EQ(m_panel->Object("dimming point")->GetAlpha(), 176);
    EXPECT_EQ(m_panel->Object("dimming band")->GetAlpha(), 176);

    // The lights rise from 0 to 176 and back every 3 s.
    const std::uint32_t pulse = at + kWordHintStep;
    const struct {
        std::uint32_t at;
        int alpha;
    } samples[] = {{10, 0}, {750, 88}, {1500, 176}, {2250, 88}, {3000, 0}, {4500, 176}};
    for (const auto& s : samples) {
        RunUntil(pulse + s.at, kWordHintStep);
        EXPECT_NEAR(m_panel->Object("word hint light")->GetAlpha(), s.alpha, 1) << s.at;
        EXPECT_EQ(m_panel->Object("inventory row light")->GetAlpha(), m_panel->Object("word hint light")->GetAlpha());
    }

    // The other buttons do not react; the hint button cancels.
    for (const auto& [x, y] : {m_panel->Centre("main menu"), m_panel->Centre("diary"), m_panel->Centre("inventory")})
        m_panel->Click(x, y);
    RunUntil(m_now + 300, kWordHintStep);
    EXPECT_THAT(m_panel->Take(), IsEmpty());
    ClickHint();
    EXPECT_THAT(m_panel->Take(), ElementsAre("cue button", "enable buttons 1"));
    EXPECT_EQ(m_panel->GetWordHintState(), InterfacePanelScene::kHintReady);
    EXPECT_FALSE(HintButton()->IsChecked());
    EXPECT_TRUE(m_panel->ButtonOf("main menu")->IsEnabled());
    EXPECT_TRUE(m_panel->GetParticleSystem(m_panel->Handle("hint sparkle"))->IsRunning());
}

// A press on the ready button asks for a hint only while the button is still enabled when the
// update serves it and the panel rests in view: a press a lock overtook, or one on a panel that
// slides away or back, opens no choice, which could be neither seen nor ended until the panel is
// back.
TEST_F(WordHintTest, TheReadyButtonAsksOnlyWhileEnabledAndInView) {
    const auto hide = [this] {
        m_panel->SetShown(false, -1, -1);
        // As a line starting over a minigame does.
        m_panel->SetButtonsEnabled(true, true);
    };
    const auto hideAndReturn = [this](std::uint32_t returnMs) {
        m_panel->SetShown(false, -1, -1);
        RunUntil(m_now + 1000, kWordHintStep);
        m_panel->SetShown(true, -1, -1);
        RunUntil(m_now + returnMs, kWordHintStep);
    };
    const struct {
        const char* name;
        std::function<void()> beforePress;
        std::function<void()> beforeUpdate;
        bool asks;
    } cases[] = {
        {"in view", [] {}, [] {}, true},
        {"the other buttons locked after the press", [] {}, [this] { m_panel->SetButtonsEnabled(false, false); }, true},
        {"the hint locked after the press", [] {}, [this] { m_panel->SetButtonsEnabled(false, true); }, false},
        {"sliding away", hide, [] {}, false},
        {"coming back", [&] { hideAndReturn(700); }, [] {}, false},
        {"back in view", [&] { hideAndReturn(1000); }, [] {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(MakePanel());
        m_panel->findHintAnswer = 2;
        c.beforePress();
        m_panel->Take();
        // Where the button is now: a returning panel is still a little low.
        const auto [x, y] = m_panel->Centre("word hint");
        m_panel->Click(x, y);
        ASSERT_TRUE(HintButton()->IsChecked()) << "the press missed the button";
        c.beforeUpdate();
        RunUntil(m_now, kWordHintStep);
        const std::vector<std::string> log = m_panel->Take();
        EXPECT_EQ(std::count(log.begin(), log.end(), "find hint " + std::to_string(m_now - kWordHintStep)),
                  c.asks ? 1 : 0);
        EXPECT_EQ(m_panel->IsWordHintChoosing(), c.asks);
        EXPECT_EQ(HintButton()->IsChecked(), c.asks);
    }
}

TEST_F(WordHintTest, ChoosingAFindListEntry) {
    const struct {
        int answer;
        bool canUse;
        std::vector<std::string> log;
        int state;
    } cases[] = {
        {2, false, {"find entry chosen item1", "enable buttons 1"}, InterfacePanelScene::kHintCharging},
        {0, false, {"find entry chosen item1", "enable buttons 1", "can use item1", "choice failed"}, 1},
        {0, true, {"find entry chosen item1", "enable buttons 1", "can use item1"}, 1},
        {1, false, {"find entry chosen item1", "enable buttons 1"}, 1},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(MakePanel());
        m_panel->FillFindList(3);
        EnterChoice();
        m_panel->findEntryAnswer = c.answer;
        m_panel->canUseFindEntry = c.canUse;
        m_panel->Move(350, 722);
        RunUntil(m_now + 100, kWordHintStep);
        m_panel->Take();
        EXPECT_EQ(m_panel->Press(350, 722), 0) << c.answer;
        EXPECT_THAT(m_panel->Take(), testing::ElementsAreArray(c.log)) << c.answer;
        EXPECT_EQ(m_panel->GetWordHintState(), c.state) << c.answer;
        EXPECT_EQ(m_panel->GetFindList()[0].state, PanelFindListEntry::kLightFadingOut);
        EXPECT_FALSE(HintButton()->IsChecked());
        RunUntil(m_now + 20, kWordHintStep);
        EXPECT_EQ(m_panel->IsWordHintCharging(), c.answer == 2);
    }
}

// A press on a find chooses it whatever its light has reached, also with the pointer only just
// come, before an update has lit it; on an entry that takes no light the choice goes on.
TEST_F(WordHintTest, AFindIsChosenWhateverItsLightHasReached) {
    const struct {
        const char* name;
        int state;
        bool shown;
        bool chosen;
    } cases[] = {
        {"not lit yet", PanelFindListEntry::kNormal, true, true},
        {"its light fading in", PanelFindListEntry::kLightFadingIn, true, true},
        {"its light pulsing", PanelFindListEntry::kLightPulsing, true, true},
        {"its light fading out", PanelFindListEntry::kLightFadingOut, true, true},
        {"appearing", PanelFindListEntry::kAppearing, true, false},
        {"its lock changing", PanelFindListEntry::kLockChanged, true, false},
        {"taken", PanelFindListEntry::kTaken, true, false},
        {"cleared", PanelFindListEntry::kCleared, true, false},
        {"not shown", PanelFindListEntry::kNormal, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(MakePanel());
        m_panel->FillFindList(3);
        EnterChoice();
        m_panel->findEntryAnswer = 2;
        PanelFindListEntry& entry = m_panel->FindListEntry(1);
        entry.state = c.state;
        entry.shown = c.shown;
        m_panel->Move(425, 722);
        m_panel->Press(425, 722);
        const std::vector<std::string> log = m_panel->Take();
        EXPECT_EQ(std::count(log.begin(), log.end(), "find entry chosen item2"), c.chosen ? 1 : 0);
        EXPECT_EQ(m_panel->IsWordHintChoosing(), !c.chosen);
        EXPECT_EQ(HintButton()->IsChecked(), !c.chosen);
    }
}

TEST_F(WordHintTest, ChoosingAnInventoryItem) {
    for (const int answer : {2, 0}) {
        ASSERT_TRUE(MakePanel());
        m_panel->AddInventoryItem(m_panel->AddAniObject(u"demo_items/map.xml"), Item(4), 0, 0, false);
        m_panel->AddInventoryItem(m_panel->AddAniObject(u"demo_items/rope.xml"), Item(5), 0, 0, false);
        m_panel->SetInventoryOpenNow(true);
        m_panel->inventoryItemAnswer = answer;
        EnterChoice();
        // An empty part of the row leaves the choice on.
        EXPECT_EQ(m_panel->Press(700, 700), -1);
        EXPECT_TRUE(m_panel->IsWordHintChoosing());
        // The point handed over is the centre of the find-list place of the same index.
        EXPECT_EQ(m_panel->Press(400, 700), 2);
        EXPECT_THAT(m_panel->Take(), ElementsAre("enable buttons 1", "inventory item chosen item5 425 722"));
        EXPECT_EQ(m_panel->GetWordHintState(), answer == 2 ? 0 : 1);
        EXPECT_EQ(m_panel->GetHeldItem(), nullptr);
    }
}

TEST_F(WordHintTest, OtherHintKindsChangeNothing) {
    EXPECT_TRUE(m_panel->SetHintState(1, false));
    EXPECT_EQ(m_panel->GetWordHintState(), InterfacePanelScene::kHintReady);
    EXPECT_FALSE(m_panel->IsWordHintCharging());
    EXPECT_TRUE(m_panel->SetHintState(0, false));
    EXPECT_EQ(m_panel->GetWordHintState(), InterfacePanelScene::kHintCharging);
    EXPECT_TRUE(m_panel->SetHintState(0, true));
    EXPECT_EQ(m_panel->GetWordHintState(), InterfacePanelScene::kHintReady);
}

} // namespace
