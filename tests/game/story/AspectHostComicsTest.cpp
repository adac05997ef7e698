// The comics player inside the aspect host, the aspects' test level: its comics mode, which takes the
// frame, the updates and the presses; the events it sees first; its saved state.
#include "engine/data/Strings.h"
#include "tests/game/story/ComicsTestEnv.h"
#include "tests/game/support/AspectHostScene.h"

#include <tinyxml.h>

#include <algorithm>

namespace storytest {
namespace {

class AspectHostComicsTest : public ComicsTest {
protected:
    void SetUp() override {
        ComicsTest::SetUp();
        if (HasFatalFailure())
            return;
        OpenComicsPack();
        ASSERT_TRUE(testsupport::BootAspectHost(m_host));
    }
    void TearDown() override {
        m_host.reset();
        ComicsTest::TearDown();
    }
    AspectHostScene& Host() { return *m_host; }
    std::uint32_t RunHost(std::uint32_t from, std::uint32_t to) {
        for (std::uint32_t t = from; t <= to; t += 20)
            Host().Update(t);
        return to;
    }

    std::unique_ptr<AspectHostScene> m_host;
};

TEST_F(AspectHostComicsTest, LevelComicsAreLoaded) {
    ASSERT_EQ(Host().GetComicsList().size(), 1u);
    EXPECT_EQ(Host().GetComicsList()[0].id, u"demo_comics");
    EXPECT_EQ(Host().GetComicsPersons().size(), 2u);
    EXPECT_FALSE(Host().IsActionFormat());
    EXPECT_NE(Host().GetComicsNextButton(), -1);
    EXPECT_EQ(Host().GetComicsSkipCaption(), u"SKIP");
    // The dialogue panel's objects and the comics' share one table.
    EXPECT_NE(Host().GetBack(), -1);
    EXPECT_NE(Host().GetBack(), Host().GetComicsPanelLeft());
}

// From the start of a comics to its end the host updates and draws the comics only, and a press
// pages it.
TEST_F(AspectHostComicsTest, ComicsModeTakesTheLevel) {
    Host().logFrames = true;
    Host().PlayComicsByValue(u"demo_comics");
    EXPECT_TRUE(Host().IsComicsMode());
    Host().Update(0);
    Frame([&](const SpriteHolder& holder) { Host().Render(holder); });
    EXPECT_EQ(Host().OnLButtonDown(500, 300, 0), 0);
    EXPECT_EQ(Host().log, (std::vector<std::string>{"comics start demo_comics", "update comics", "render comics"}));
    Host().logFrames = false;

    // Clicks page through to the end; the last picture ends by the hint.
    std::uint32_t t = 20;
    for (int i = 0; i < 200 && Host().IsComicsMode(); ++i) {
        t = RunHost(t + 20, t + 200);
        Host().OnLButtonDown(500, 300, 0);
    }
    EXPECT_FALSE(Host().IsComicsMode());
    EXPECT_EQ(Host().log.back(), "comics end");
    Host().logFrames = true;
    Host().log.clear();
    Host().Update(t + 20);
    // The level's own update again, and the comics' no more.
    ASSERT_FALSE(Host().log.empty());
    EXPECT_EQ(Host().log.front(), "update diary");
    EXPECT_EQ(std::count(Host().log.begin(), Host().log.end(), "update comics"), 0);
}

// The action player's events reach the comics first; the rest are the host's.
TEST_F(AspectHostComicsTest, ComicsEventsComeFirst) {
    event_system::CEvent pageDone(CComicsScene2::COMICS::kEventPageDone);
    EXPECT_TRUE(Host().OnEvent(static_cast<event_system::CEventPublisher*>(&Host().GetComics2()), &pageDone));
    EXPECT_EQ(Host().GetComicsState(), ComicsScene::kShowing);
    event_system::CEvent other(5);
    EXPECT_FALSE(Host().OnEvent(static_cast<event_system::CEventPublisher*>(&Host().GetComics2()), &other));
    EXPECT_FALSE(Host().OnEvent(&Host(), &pageDone));
    EXPECT_EQ(Host().log, (std::vector<std::string>{"event 5", "event 1"}));
}

// The comics' element follows the dialogue panel's; a saved comics plays again, in comics mode.
TEST_F(AspectHostComicsTest, SavedComicsPlaysAgain) {
    Host().PlayComics(u"demo_comics");
    RunHost(0, 500);
    TiXmlDocument saved;
    ASSERT_TRUE(Host().SaveGame(saved));
    const TiXmlElement* data = saved.FirstChildElement("root_save_data")->FirstChildElement("game_scene_data");
    ASSERT_NE(data, nullptr);
    const TiXmlElement* first = data->FirstChildElement("dialog_panel_data");
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->Value(), "dialog_panel_data");
    ASSERT_NE(first->NextSiblingElement(), nullptr);
    EXPECT_STREQ(first->NextSiblingElement()->Value(), "comics_data");
    EXPECT_STREQ(first->NextSiblingElement()->Attribute("current_comics"), "demo_comics");

    AspectHostScene loaded;
    ASSERT_TRUE(loaded.Init());
    loaded.log.clear();
    ASSERT_TRUE(loaded.LoadGame(&saved));
    EXPECT_EQ(loaded.log, (std::vector<std::string>{"load game", "comics start demo_comics"}));
    EXPECT_TRUE(loaded.IsComicsMode());
    EXPECT_EQ(loaded.GetCurrentSlideSet(), 0);
}

} // namespace
} // namespace storytest
