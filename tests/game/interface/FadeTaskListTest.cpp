// The fading task list on a hand-driven clock: stages, the shift of older lines, presses and
// the saved texts.
#include "tests/game/interface/PanelTestEnv.h"

#include "engine/scene/ParticleSystem2d.h"
#include "tests/support/GoldenImage.h"

#include <tinyxml.h>

#include <gmock/gmock.h>

namespace {

using paneltest::Narrow;
using paneltest::PanelTest;
using Texts = std::vector<std::u16string>;

constexpr std::uint32_t kStep = 10;

class FadeTaskListTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        m_tasks = std::make_unique<CFadeTaskList>();
        ASSERT_TRUE(m_tasks->Init());
    }
    void TearDown() override {
        m_tasks.reset();
        PanelTest::TearDown();
    }

    void Run(std::uint32_t until) {
        while (m_now <= until) {
            m_tasks->Update(m_now);
            m_now += kStep;
        }
    }
    const FadeTaskEntry& Entry(std::size_t i) const { return m_tasks->GetEntries().at(i); }
    // Adds one line and lets it come fully into view; the time it became shown.
    std::uint32_t ShowFirstLine(const std::u16string& text) {
        const Texts active{text};
        EXPECT_TRUE(m_tasks->AddTasks(&active, nullptr));
        while (Entry(0).stage != FadeTaskEntry::kShown && m_now < 10000)
            Run(m_now);
        return m_now - kStep;
    }

    std::unique_ptr<CFadeTaskList> m_tasks;
};

TEST_F(FadeTaskListTest, OnlyNewTextsAreAdded) {
    const Texts empty;
    EXPECT_FALSE(m_tasks->AddTasks(nullptr, nullptr));
    EXPECT_FALSE(m_tasks->AddTasks(&empty, nullptr));
    const Texts first{u"Find the key", u"Open the door"};
    EXPECT_TRUE(m_tasks->AddTasks(&first, nullptr));
    ASSERT_EQ(m_tasks->GetEntries().size(), 2u);
    // Nothing older was on screen: both fade in as soon as their sparkle has run.
    EXPECT_EQ(Entry(0).stage, FadeTaskEntry::kFadingIn);
    EXPECT_EQ(Entry(1).stage, FadeTaskEntry::kFadingIn);
    EXPECT_EQ(Entry(1).heightOffset, -30.0f);

    EXPECT_FALSE(m_tasks->AddTasks(&first, nullptr));
    EXPECT_EQ(m_tasks->GetEntries().size(), 2u);
    EXPECT_EQ(Entry(0).shiftRunning, -1);
    const Texts again{u"Open the door", u"Find the key", u"Open the door"};
    EXPECT_FALSE(m_tasks->AddTasks(&again, nullptr));
    EXPECT_EQ(m_tasks->GetShownTexts().size(), 2u);
}

TEST_F(FadeTaskListTest, LineFadesInAfterItsSparkleThenShowsTenSeconds) {
    const Texts active{u"Find the key"};
    const std::uint32_t start = m_now;
    ASSERT_TRUE(m_tasks->AddTasks(&active, nullptr));
    // The sparkle runs 500 ms on the strips' double-speed clock: 250 ms of game time.
    Run(start + 250);
    EXPECT_EQ(Entry(0).stage, FadeTaskEntry::kFadingIn);
    EXPECT_EQ(Entry(0).textAlpha, 0);
    const struct {
        std::uint32_t at;
        int stage;
        int alpha;
    } steps[] = {
        {260, FadeTaskEntry::kFadingIn, 0},
        {390, FadeTaskEntry::kFadingIn, 132},
        {510, FadeTaskEntry::kFadingIn, 255},
        {520, FadeTaskEntry::kShown, 255},
    };
    for (const auto& s : steps) {
        Run(start + s.at);
        EXPECT_EQ(Entry(0).stage, s.stage) << s.at;
        EXPECT_EQ(Entry(0).textAlpha, s.alpha) << s.at;
        EXPECT_EQ(Entry(0).circleAlpha, s.alpha) << s.at;
    }
    // The ten seconds count from the first update in the shown stage (530); then 250 ms of
    // fading out from the next update on, and the list is empty.
    Run(start + 530 + 10000);
    EXPECT_EQ(Entry(0).stage, FadeTaskEntry::kShown);
    Run(start + 530 + 10010);
    EXPECT_EQ(Entry(0).stage, FadeTaskEntry::kFadingOut);
    Run(start + 10550 + 130);
    EXPECT_EQ(Entry(0).textAlpha, 122);
    Run(start + 10550 + 250);
    EXPECT_EQ(Entry(0).textAlpha, 0);
    EXPECT_EQ(m_tasks->GetEntries().size(), 1u);
    Run(start + 10550 + 260);
    EXPECT_TRUE(m_tasks->GetEntries().empty());
    // A text once shown never comes back.
    EXPECT_FALSE(m_tasks->AddTasks(&active, nullptr));
}

TEST_F(FadeTaskListTest, TwoNewTasksLiftTheOlderLineThenFadeIn) {
    ShowFirstLine(u"Find the key");
    const Texts active{u"Find the key", u"Open the door", u"Talk to the smith"};
    const std::uint32_t start = m_now;
    ASSERT_TRUE(m_tasks->AddTasks(&active, nullptr));
    ASSERT_EQ(m_tasks->GetEntries().size(), 3u);
    EXPECT_EQ(Entry(1).stage, FadeTaskEntry::kWaiting);
    EXPECT_EQ(Entry(2).stage, FadeTaskEntry::kWaiting);
    EXPECT_EQ(Entry(0).shiftAmount, 60.0f);
    EXPECT_EQ(Entry(0).currentShift, 60.0f);

    // The old line is drawn at 590 - 3 x 30 + shift: from where it stood (560) up to 500.
    const struct {
        std::uint32_t at;
        float shift;
    } steps[] = {{0, 60.0f}, {130, 28.8f}, {250, 0.0f}, {260, 0.0f}};
    for (const auto& s : steps) {
        Run(start + s.at);
        EXPECT_FLOAT_EQ(Entry(0).currentShift, s.shift) << s.at;
        EXPECT_EQ(Entry(1).stage, FadeTaskEntry::kWaiting) << s.at;
        EXPECT_EQ(Entry(1).textAlpha, 0) << s.at;
    }
    EXPECT_EQ(Entry(0).shiftRunning, -1);
    // The next pass without a shift lets the new lines in.
    Run(start + 270);
    EXPECT_EQ(Entry(1).stage, FadeTaskEntry::kFadingIn);
    EXPECT_EQ(Entry(2).stage, FadeTaskEntry::kFadingIn);
    Run(start + 280 + 260);
    EXPECT_EQ(Entry(1).stage, FadeTaskEntry::kShown);
    EXPECT_EQ(Entry(2).stage, FadeTaskEntry::kShown);
    EXPECT_EQ(Entry(2).textAlpha, 255);

    // The old line's ten seconds started again once it had settled (from 270).
    Run(start + 270 + 10000);
    EXPECT_EQ(Entry(0).stage, FadeTaskEntry::kShown);
    Run(start + 270 + 10010);
    EXPECT_EQ(Entry(0).stage, FadeTaskEntry::kFadingOut);
    // Gone, it leaves the newer lines be: only the newest line gone empties the list.
    Run(start + 270 + 10010 + 270);
    ASSERT_EQ(m_tasks->GetEntries().size(), 3u);
    EXPECT_EQ(Entry(0).stage, FadeTaskEntry::kGone);
    EXPECT_NE(Entry(2).stage, FadeTaskEntry::kGone);
}

TEST_F(FadeTaskListTest, PressDismissesShownLinesAndKeys1024DismissAll) {
    ShowFirstLine(u"Find the key");
    const Texts more{u"Open the door"};
    m_tasks->AddTasks(&more, nullptr);
    Run(m_now + 300);
    ASSERT_EQ(Entry(0).stage, FadeTaskEntry::kShown);
    ASSERT_EQ(Entry(1).stage, FadeTaskEntry::kFadingIn);

    EXPECT_EQ(m_tasks->OnLButtonDown(10, 10, 0), -1);
    EXPECT_EQ(Entry(0).stage, FadeTaskEntry::kFadingOut);
    EXPECT_EQ(Entry(1).stage, FadeTaskEntry::kFadingIn);

    m_tasks->OnLButtonDown(10, 10, CFadeTaskList::kDismissAllKeys);
    EXPECT_EQ(Entry(1).stage, FadeTaskEntry::kFadingOut);
    Run(m_now + 300);
    EXPECT_TRUE(m_tasks->GetEntries().empty());
}

TEST_F(FadeTaskListTest, SavedTextsAreNotShownAgainAfterLoading) {
    const Texts active{u"Find the key", u"Найти ключ"};
    m_tasks->AddTasks(&active, nullptr);
    TiXmlElement parent("interface_panel_data");
    EXPECT_FALSE(m_tasks->SaveState(nullptr));
    ASSERT_TRUE(m_tasks->SaveState(&parent));
    const TiXmlElement* data = parent.FirstChildElement("task_list_data");
    ASSERT_NE(data, nullptr);
    const TiXmlElement* task = data->FirstChildElement("task");
    ASSERT_NE(task, nullptr);
    EXPECT_STREQ(task->Attribute("name"), "Find the key");
    task = task->NextSiblingElement("task");
    ASSERT_NE(task, nullptr);
    EXPECT_STREQ(task->Attribute("name"), "Найти ключ");
    EXPECT_EQ(task->NextSiblingElement("task"), nullptr);

    // A task without a name is passed over.
    TiXmlElement nameless("task");
    parent.FirstChildElement("task_list_data")->InsertEndChild(nameless);

    CFadeTaskList loaded;
    EXPECT_FALSE(loaded.LoadState(nullptr));
    TiXmlElement empty("interface_panel_data");
    EXPECT_FALSE(loaded.LoadState(&empty));
    ASSERT_TRUE(loaded.LoadState(&parent));
    ASSERT_EQ(loaded.GetShownTexts().size(), 2u);
    EXPECT_EQ(Narrow(loaded.GetShownTexts()[1]), "Найти ключ");
    ASSERT_TRUE(loaded.Init());
    EXPECT_FALSE(loaded.AddTasks(&active, nullptr));
    const Texts next{u"Найти ключ", u"Open the door"};
    EXPECT_TRUE(loaded.AddTasks(&next, nullptr));
    ASSERT_EQ(loaded.GetEntries().size(), 1u);
    EXPECT_EQ(Narrow(loaded.GetEntries()[0].lines[0].text), "Open the door");
    loaded.RemoveAllObjects(true);
}

TEST_F(FadeTaskListTest, ThreeLinesGolden) {
    ShowFirstLine(u"Find the key");
    const Texts active{u"Find the key", u"Open the door", u"Talk to the smith"};
    m_tasks->AddTasks(&active, nullptr);
    Run(m_now + 600);
    for (std::size_t i = 0; i < 3; ++i)
        ASSERT_EQ(Entry(i).stage, FadeTaskEntry::kShown);
    testsupport::ExpectMatchesGolden(Frame([&](const SpriteHolder& holder) { m_tasks->Render(holder); }),
                                     "interface_fade_task_list");
}

} // namespace
