// The comics' saved state in both formats, and what the player does when its files are missing
// or damaged.
#include "engine/data/Strings.h"
#include "tests/game/story/ComicsTestEnv.h"

#include <tinyxml.h>

namespace storytest {
namespace {

// Save rebuilds one parent tree held by the fixture, so the tree outlives the player that wrote it
// and can be loaded into another one after Load.
class ComicsStateTest : public ComicsTest {
protected:
    // Saves into a fresh parent element; the "comics_data" child.
    const TiXmlElement* Save() {
        // Replacing the parent frees the tree of the earlier call, so an element from one Save
        // dangles after the next. Use it before saving again, or load from m_saved, which holds
        // the latest tree.
        m_saved = std::make_unique<TiXmlElement>("game_scene_data");
        EXPECT_TRUE(Comics().SaveComicsState(m_saved.get()));
        const TiXmlElement* element = m_saved->FirstChildElement("comics_data");
        EXPECT_NE(element, nullptr);
        return element;
    }
    // A missing element and a missing attribute both read as "(none)", which keeps them apart from
    // an attribute that is present but empty.
    std::string Attribute(const TiXmlElement* element, const char* name) {
        const char* value = element ? element->Attribute(name) : nullptr;
        return value ? value : "(none)";
    }

    std::unique_ptr<TiXmlElement> m_saved;
};

TEST_F(ComicsStateTest, ClassicSavesTheRunningIdAndRestartsIt) {
    OpenComicsPack();
    Load(kClassicLevel);
    // With nothing running the classic format still writes current_comics, as an empty string, and
    // leaves comics_list out.
    EXPECT_EQ(Attribute(Save(), "current_comics"), "");
    EXPECT_EQ(Attribute(Save(), "comics_list"), "(none)");

    Comics().PlayComics(u"demo_comics");
    Run(0, 3000);
    EXPECT_EQ(Attribute(Save(), "current_comics"), "demo_comics");

    // A fresh level restarts the saved comics from its first slide set.
    Load(kClassicLevel);
    Comics().LoadComicsState(m_saved.get());
    EXPECT_EQ(Comics().Take(), std::vector<std::string>{"start demo_comics"});
    EXPECT_EQ(Comics().GetCurrentSlideSet(), 0);

    // An empty id, or no element or attribute, plays nothing.
    for (const char* xml : {"<g><comics_data current_comics=''/></g>", "<g><comics_data/></g>", "<g/>"}) {
        SCOPED_TRACE(xml);
        Load(kClassicLevel);
        Comics().LoadComicsState(Parse(xml));
        EXPECT_TRUE(Comics().Take().empty());
        EXPECT_FALSE(Comics().IsComicsPlaying());
    }
    Comics().LoadComicsState(nullptr);
}

// Saving during a list writes the running comics first, then the queued ones; loading plays the
// list from the running comics' first slide, from black.
TEST_F(ComicsStateTest, ActionSavesTheRunningList) {
    OpenComicsPack();
    Load(kActionLevel);
    // Idle, the action format writes -1 and an empty list, where the classic one writes an empty
    // id and no list.
    EXPECT_EQ(Attribute(Save(), "current_comics"), "-1");
    EXPECT_EQ(Attribute(Save(), "comics_list"), "");

    Comics().PlayComicsList({u"id_comics_start", u"id_comics_get_letter_and_fly", u"id_comics_bus"}, false);
    Run(0, 500);
    Player().Stop(false);
    // The condition dereferences the current comics, so one must be current after every update
    // until the second id shows up.
    RunUntil(520, 3000, [&] { return Player().GetCurrentComics()->id == u"id_comics_get_letter_and_fly"; });
    const TiXmlElement* saved = Save();
    // The index counts within the saved list, not the list as played: id_comics_start is done and
    // left out, so the second of three is saved as 0. Each id is followed by a space, the last one
    // too.
    EXPECT_EQ(Attribute(saved, "current_comics"), "0");
    EXPECT_EQ(Attribute(saved, "comics_list"), "id_comics_get_letter_and_fly id_comics_bus ");

    Load(kActionLevel);
    Comics().LoadComicsState(m_saved.get());
    EXPECT_EQ(Comics().Take(), std::vector<std::string>{"start id_comics_get_letter_and_fly"});
    EXPECT_EQ(Player().GetListCounter(), 0);
    ASSERT_NE(Player().GetCurrentComics(), nullptr);
    EXPECT_EQ(Player().GetCurrentComics()->id, u"id_comics_get_letter_and_fly");
    EXPECT_EQ(Player().GetCurrentComics()->GetCurrentSlide(), 0);
    EXPECT_EQ(Player().GetQueue(), std::vector<std::u16string>{u"id_comics_bus"});
    EAniObject* band = Comics().GetAniObject(Comics().GetComicsBlackBand());
    ASSERT_NE(band, nullptr);
    // The band is opaque and already fading before any update. The fade takes its time from the
    // updates that follow, so the loop can start its clock at 10000.
    EXPECT_EQ(band->GetAlpha(), 255);
    EXPECT_TRUE(band->IsFading());
    // The black clears in a second: from its first step down to nothing takes the rest of it.
    int firstStep = -1;
    int cleared = -1;
    for (int now = 10000; now <= 12000 && cleared == -1; now += 20) {
        Comics().UpdateComics(static_cast<std::uint32_t>(now));
        if (firstStep == -1 && band->GetAlpha() < 255)
            firstStep = now;
        if (band->GetAlpha() == 0)
            cleared = now;
    }
    ASSERT_NE(firstStep, -1);
    // Updates are 20 ms apart. If the fade begins at T with alpha still 255, the first lower value
    // comes at T + 20 and zero at T + 1000, a difference of 980.
    EXPECT_EQ(cleared - firstStep, 980);
    EXPECT_FALSE(band->IsFading());
}

TEST_F(ComicsStateTest, ActionListIsReadWithBounds) {
    OpenComicsPack();
    Load(kActionLevel);
    struct Row {
        std::string xml;
        bool result;
        std::vector<std::u16string> ids;
        int counter;
    };
    // The bound falls on the list text, not on one id: "a " takes 2 characters and 4093 of the
    // 5000 x's follow, 4095 in all.
    const std::string longId(5000, 'x');
    // Runs of spaces separate ids, and a missing current_comics gives -1. The result tells whether
    // any id was read. Without comics_list the caller's ids stay, while a blank list clears them.
    const std::vector<Row> rows{
        {"<comics_data current_comics='3' comics_list='  a  b '/>", true, {u"a", u"b"}, 3},
        {"<comics_data comics_list='a'/>", true, {u"a"}, -1},
        {"<comics_data current_comics='2'/>", false, {u"keep"}, 2},
        {"<comics_data comics_list='   '/>", false, {}, -1},
        {"<comics_data comics_list='a " + longId + "'/>", true, {u"a", std::u16string(4093, u'x')}, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.xml.substr(0, 60));
        // A new player for each row keeps one row's counter out of the next, and the "keep" id
        // tells untouched ids from cleared ones.
        CComicsScene2 player;
        std::vector<std::u16string> ids{u"keep"};
        EXPECT_EQ(player.LoadState(Parse(row.xml), ids), row.result);
        EXPECT_EQ(ids, row.ids);
        EXPECT_EQ(player.GetListCounter(), row.counter);
    }
}

// Whatever file of the comics is missing or damaged: one warning, the rest loads, and a comics
// plays through, drawn every frame, without a crash.
TEST_F(ComicsStateTest, MissingOrDamagedFilesWarnOnce) {
    struct Row {
        const char* name;
        std::vector<std::pair<std::u16string, std::string>> replaced;
        std::vector<std::u16string> removed;
        const char16_t* level;
        const char* warned;
    };
    const std::vector<Row> rows{
        {"panel", {}, {u"data\\anim\\interface1\\comics\\panel_left.xml"}, kClassicLevel, "panel_left.xml"},
        {"next button", {}, {u"data\\anim\\interface1\\comics\\button_next.xml"}, kClassicLevel, "button_next.xml"},
        {"sprite", {}, {u"data\\anim\\comics\\demo\\dawn.xml"}, kClassicLevel, "dawn.xml"},
        {"text font", {}, {u"data\\fonts\\myriadpro_cond_25.xml"}, kClassicLevel, "myriadpro_cond_25.xml"},
        {"buttons font", {}, {u"data\\fonts\\myriadpro_cond_17.xml"}, kClassicLevel, "myriadpro_cond_17.xml"},
        {"portrait damaged",
         {{u"data\\anim\\interface1\\comics\\person_heroine.xml", "<animation_set><animation>"}},
         {},
         kClassicLevel,
         "person_heroine.xml"},
        {"sparkle", {}, {kSparkleEntry}, kClassicLevel, "hint_filled.xml"},
        {"mask", {}, {u"data\\anim\\interface1\\comics\\mask.xml"}, kActionLevel, "mask.xml"},
        {"action object", {}, {u"data\\anim\\comics\\start\\sun.xml"}, kActionLevel, "sun.xml"},
        {"action text font", {}, {u"data\\fonts\\myriadpro_cond_25.xml"}, kActionLevel, "myriadpro_cond_25.xml"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // OpenComicsPackWith puts its own sparkle entry in the pack unless replaced names one, so
        // the sparkle row opens the demo pack directly. That path also skips loading the text
        // table.
        if (row.removed.size() == 1 && row.removed[0] == kSparkleEntry)
            OpenDemoPackWith({}, row.removed);
        else
            OpenComicsPackWith(row.replaced, row.removed);
        // The capture spans Load alone, so a warning from opening the pack or from playing is not
        // counted.
        testing::internal::CaptureStderr();
        Load(row.level);
        const std::vector<std::string> warnings = WarningLines(testing::internal::GetCapturedStderr());
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(row.warned), std::string::npos) << warnings[0];

        const bool action = Comics().IsActionFormat();
        if (action)
            Comics().PlayComicsList({u"id_comics_start", u"id_comics_get_letter_and_fly", u"id_comics_bus"}, true);
        else
            Comics().PlayComics(u"demo_comics");
        std::uint32_t t = 0;
        // At most 400 updates of 50 ms, 20 seconds of play. A press comes with every 5th update,
        // 250 ms apart, and a frame is drawn with every 25th, 1250 ms apart. The cap ends the loop
        // when presses do not page.
        for (int i = 0; i < 400 && Comics().IsComicsPlaying(); ++i) {
            Comics().UpdateComics(t += 50);
            if (i % 5 == 0)
                Comics().OnComicsMouse(500, 300, 0);
            if (i % 25 == 0)
                ComicsFrame();
        }
        if (Comics().IsComicsPlaying()) {
            // Without a next button presses do not page: the skip button ends the comics.
            EXPECT_STREQ(row.name, "next button");
            EAniObject* skip = Comics().GetAniObject(Comics().GetComicsSkipButton());
            ASSERT_NE(skip, nullptr);
            const int x = static_cast<int>(skip->GetPosition().x) + 10;
            const int y = static_cast<int>(skip->GetPosition().y) + 10;
            Comics().OnMouseMove(x, y, 0);
            Comics().OnComicsMouse(x, y, 0);
            // Time goes on from the loop's last update: 20 more updates, up to t + 400, let the
            // press take effect.
            Run(t + 20, t + 400);
        }
        EXPECT_FALSE(Comics().IsComicsPlaying());
        EXPECT_EQ(Comics().Take().back(), "end");
    }
}

// Without the text font the texts are neither wrapped nor handed to the action player.
TEST_F(ComicsStateTest, WithoutTheTextFontTextsStayAsRead) {
    OpenComicsPackWith({}, {u"data\\fonts\\myriadpro_cond_25.xml"});
    // One capture covers both loads and its text is dropped, because this test looks at the state
    // and not at the warnings.
    testing::internal::CaptureStderr();
    Load(kClassicLevel);
    EXPECT_FALSE(Comics().IsComicsTextFontLoaded());
    EXPECT_EQ(Comics().GetComicsList()[0].slideSets[1].text.lines.size(), 1u);
    EXPECT_EQ(Comics().GetComicsList()[0].slideSets[1].text.authorIndex, -1);
    EXPECT_TRUE(Comics().LayoutPage().empty());
    Load(kActionLevel);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Player().GetTextFont(), nullptr);
    EXPECT_TRUE(Player().GetComicsList()[0]->slides[1]->textBlocks[0].lines.empty());
}

} // namespace
} // namespace storytest
