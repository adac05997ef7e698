// The change-screen arrow on small screen trees: which neighbours get a slot in the old and the
// new mode, the direction rectangles, hovering, the glow of a new arrow, and directions from
// content that name no place.
#include "engine/data/XmlDocument.h"
#include "tests/game/scene/FrameTestLevel.h"

#include <tinyxml.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace scenetest {
namespace {

using leveltest::Warnings;
using Slots = std::vector<std::pair<int, std::string>>; // direction, target id

// A: the root (no direction of its own), listing C at direction 3. Below it B (1, listing A at 9,
// with a sub-screen E at 2), C (5, behind "flag" = 1 when asked), D (7). F: G and H.
constexpr const char* kTree = R"(<level><init_data events="e.xml"/><screens>
  <screen filename="a.xml" id="id_a" change_screen_fade_dir1="id_c 3">
    <subscreens>
      <subscreen><screen filename="b.xml" id="id_b" change_screen_fade_dir="1" change_screen_fade_dir1="id_a 9">
        <subscreens><subscreen><screen filename="e.xml" id="id_e" change_screen_fade_dir="2"/></subscreen></subscreens>
      </screen></subscreen>
      <subscreen>%TERMS%<screen filename="c.xml" id="id_c" change_screen_fade_dir="5"/></subscreen>
      <subscreen><screen filename="d.xml" id="id_d" change_screen_fade_dir="7"/></subscreen>
    </subscreens>
  </screen>
  <screen filename="f.xml" id="id_f">
    <subscreens><subscreen><screen filename="g.xml" id="id_g" change_screen_fade_dir="%G%"/></subscreen>
    <subscreen><screen filename="h.xml" id="id_h" change_screen_fade_dir="%H%"/></subscreen></subscreens>
  </screen>
</screens></level>)";

std::string Tree(const std::string& terms = "", const std::string& g = "0", const std::string& h = "8") {
    std::string text = kTree;
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"%TERMS%", terms}, {"%G%", g}, {"%H%", h}})
        text.replace(text.find(key), key.size(), value);
    return text;
}

class ChangeScreenArrowTest : public GameSceneTest {
protected:
    // A fresh arrow in that mode over the tree read from text.
    void Read(const std::string& text, bool newMode) {
        m_document = std::make_unique<XmlDocument>();
        ASSERT_TRUE(m_document->Parse(text, "arrows.xml"));
        m_tree = std::make_unique<FrameLevel>();
        ASSERT_TRUE(m_tree->ReadModel(m_document->Document().RootElement()));
        m_tree->GetEventStore().AddEvent(u"flag", u"", 0);
        m_arrowScene = std::make_unique<CChangeScreenArrow>();
        ASSERT_TRUE(m_arrowScene->Init());
        TiXmlElement initData("init_data");
        if (newMode)
            initData.SetAttribute("arrow_change_screen_mode", "new_mode");
        m_arrowScene->ReadMode(&initData);
        ASSERT_EQ(m_arrowScene->IsOldMode(), !newMode);
    }
    CGameScreen* Screen(const char16_t* id) {
        for (const auto& top : m_tree->GetLevelModel().screens) {
            if (CGameScreen* found = GameScene::FindScreen(id, top.get()))
                return found;
        }
        return nullptr;
    }
    // Refreshes for that screen as the current one and gives the filled slots.
    bool Refresh(const char16_t* id, bool deferred = false, bool instant = false) {
        CGameScreen* screen = Screen(id);
        m_tree->MakeCurrent(screen);
        return m_arrowScene->Refresh(&screen->subScreens, screen->parentScreen, &m_tree->GetEventStore(), *m_tree,
                                     deferred, instant);
    }
    Slots Filled() const {
        Slots slots;
        for (int i = 0; i < CChangeScreenArrow::kSlotCount; ++i) {
            const ArrowSlot& slot = m_arrowScene->GetSlot(i);
            if (slot.direction != -1)
                slots.emplace_back(slot.direction, slot.target ? Utf8FromWide(slot.target->id) : "(none)");
        }
        return slots;
    }
    std::uint8_t GlowAlpha(int slot) {
        return m_arrowScene->GetAniObject(m_arrowScene->GetSlot(slot).arrowGlow)->GetAlpha();
    }
    void UpdateArrow(std::uint32_t from, std::uint32_t to) {
        for (std::uint32_t now = from; now <= to; now += 10)
            m_arrowScene->Update(now);
    }

    std::unique_ptr<CChangeScreenArrow> m_arrowScene;
    std::unique_ptr<XmlDocument> m_document;
    std::unique_ptr<FrameLevel> m_tree;
};

TEST_F(ChangeScreenArrowTest, WhichNeighboursGetASlot) {
    const auto parentWithDirection = [this] { Screen(u"id_a")->defaultFadeDirection = 4; };
    const struct {
        const char* what;
        bool newMode;
        const char16_t* current;
        std::string terms;
        std::function<void()> change;
        Slots slots;
    } rows[] = {
        // Three enterable sub-screens: the first two. The new mode takes A's list for C.
        {"new mode, three sub-screens", true, u"id_a", "", {}, {{1, "id_b"}, {3, "id_c"}}},
        {"old mode, three sub-screens", false, u"id_a", "", {}, {{1, "id_b"}, {5, "id_c"}}},
        {"terms that do not hold",
         true,
         u"id_a",
         R"(<event_list><event name="flag" value="1"/></event_list>)",
         {},
         {{1, "id_b"}, {7, "id_d"}}},
        // B: E by B's list (which falls back to B's own direction), then the way back to A by B's
        // list; the old mode takes E's own direction and only a parent's own.
        {"new mode, sub-screen and parent", true, u"id_b", "", {}, {{1, "id_e"}, {9, "id_a"}}},
        {"old mode, sub-screen and parent", false, u"id_b", "", {}, {{2, "id_e"}}},
        {"old mode, parent with a direction", false, u"id_b", "", parentWithDirection, {{2, "id_e"}, {4, "id_a"}}},
        {"new mode, parent's own first", true, u"id_b", "", parentWithDirection, {{1, "id_e"}, {4, "id_a"}}},
        // E has no sub-screens: the old mode gives it no way back.
        {"new mode, parent only", true, u"id_e", "", {}, {{1, "id_b"}}},
        {"old mode, parent only", false, u"id_e", "", {}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Read(Tree(row.terms), row.newMode);
        if (row.change)
            row.change();
        EXPECT_EQ(Refresh(row.current), !row.slots.empty());
        EXPECT_EQ(Filled(), row.slots);
    }
}

TEST_F(ChangeScreenArrowTest, BlockedDisallowedAndHidden) {
    Read(Tree(), true);
    // Leaving is blocked while a group collection runs.
    m_tree->SetGroupItems({u"x"});
    EXPECT_FALSE(Refresh(u"id_b"));
    m_tree->SetGroupItems({});
    m_arrowScene->SetAllowed(false);
    EXPECT_FALSE(Refresh(u"id_a"));
    EXPECT_TRUE(Filled().empty());
    m_arrowScene->SetAllowed(true);
    EXPECT_TRUE(Refresh(u"id_a"));

    m_arrowScene->Hide(false);
    EXPECT_EQ(Filled().size(), 2u); // fading, still in place
    m_arrowScene->Hide(true);
    EXPECT_TRUE(Filled().empty());
}

TEST_F(ChangeScreenArrowTest, DirectionsOutsideTheTableShowNoArrow) {
    const struct {
        std::string g;
        std::string h;
        Slots slots;
        std::vector<int> warned;
    } rows[] = {
        {"10", "8", {{8, "id_h"}}, {10}},
        {"-2", "9", {{9, "id_h"}}, {-2}},
        {"0", "99999", {{0, "id_g"}}, {99999}},
        {"-1", "9", {{9, "id_h"}}, {}}, // -1 only means none
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.g + " " + row.h);
        Read(Tree("", row.g, row.h), false);
        const auto warnings = Warnings([&] { Refresh(u"id_f"); });
        EXPECT_EQ(Filled(), row.slots);
        ASSERT_EQ(warnings.size(), row.warned.size());
        for (std::size_t i = 0; i < warnings.size(); ++i)
            EXPECT_NE(warnings[i].find("direction " + std::to_string(row.warned[i]) + " is not 0 to 9"),
                      std::string::npos)
                << warnings[i];
    }
}

TEST_F(ChangeScreenArrowTest, RectanglesAndHover) {
    // F's sub-screens G (direction 0: 12, 307 - 91, 377) and H (8: 668, 133 - 759, 193).
    Read(Tree(), false);
    ASSERT_TRUE(Refresh(u"id_f"));
    const struct {
        int x;
        int y;
        int direction;
    } points[] = {
        {12, 307, 0}, {90, 376, 0}, {91, 320, -1}, {50, 377, -1}, {11, 320, -1}, {700, 150, 8}, {759, 150, -1},
    };
    for (const auto& point : points) {
        SCOPED_TRACE(std::to_string(point.x) + "," + std::to_string(point.y));
        EXPECT_EQ(m_arrowScene->HitTestAll(point.x, point.y), point.direction != -1);
        EXPECT_EQ(m_arrowScene->GetHoveredDirection(), point.direction);
        // Off every arrow again before the next point.
        EXPECT_FALSE(m_arrowScene->HitTestAll(500, 600));
        EXPECT_EQ(m_arrowScene->GetHoveredTarget(), nullptr);
    }

    // A hover found by one test holds against the other until the pointer leaves.
    const auto* links = &Screen(u"id_f")->subScreens;
    EXPECT_TRUE(m_arrowScene->HitTest(20, 320, links));
    EXPECT_EQ(m_arrowScene->GetHoveredTarget(), Screen(u"id_g"));
    EXPECT_FALSE(m_arrowScene->HitTestAll(700, 150));
    EXPECT_EQ(m_arrowScene->GetHoveredDirection(), 0);
    EXPECT_FALSE(m_arrowScene->HitTest(500, 600, links));
    EXPECT_TRUE(m_arrowScene->HitTestAll(700, 150));
    EXPECT_FALSE(m_arrowScene->HitTest(20, 320, links));
    EXPECT_EQ(m_arrowScene->GetHoveredDirection(), 8);

    // HitTest knows only the listed sub-screens: a way back to the parent is not among them.
    Read(Tree(), true);
    ASSERT_TRUE(Refresh(u"id_e"));
    EXPECT_FALSE(m_arrowScene->HitTest(950, 350, &Screen(u"id_e")->subScreens)); // direction 1
    EXPECT_TRUE(m_arrowScene->HitTestAll(950, 350));
    EXPECT_EQ(m_arrowScene->GetHoveredTarget(), Screen(u"id_b"));
}

// Hovering lights the arrow's region in 200 ms and pulses its glow up in 500.
TEST_F(ChangeScreenArrowTest, HoverLightsTheRegionAndPulsesTheGlow) {
    Read(Tree(), false);
    ASSERT_TRUE(Refresh(u"id_f"));
    UpdateArrow(1000, 1600);
    ASSERT_TRUE(m_arrowScene->HitTestAll(20, 320));
    const ArrowSlot& slot = m_arrowScene->GetSlot(0);
    ASSERT_EQ(slot.direction, 0);
    const EAniObject* light = m_arrowScene->GetAniObject(slot.regionLight);
    int lit = -1;
    int glowed = -1;
    for (int ms = 0; ms <= 800; ms += 10) {
        m_arrowScene->Update(static_cast<std::uint32_t>(2000 + ms));
        if (lit == -1 && light->GetAlpha() == 255)
            lit = ms;
        if (glowed == -1 && GlowAlpha(0) == 255)
            glowed = ms;
    }
    // Both fades start on their third update.
    EXPECT_EQ(lit, 200 + 20);
    EXPECT_EQ(glowed, 500 + 20);
}

TEST_F(ChangeScreenArrowTest, TheNewArrowGlows) {
    Read(Tree(), false);
    // At once: from 0 to 255 over 500 ms.
    ASSERT_TRUE(Refresh(u"id_f"));
    EXPECT_EQ(GlowAlpha(1), 0);
    UpdateArrow(1000, 1300);
    EXPECT_GT(GlowAlpha(1), 100);
    EXPECT_LT(GlowAlpha(1), 200);
    UpdateArrow(1310, 1600);
    EXPECT_EQ(GlowAlpha(1), 255);
    EXPECT_EQ(GlowAlpha(0), 0); // only the last new one

    // The same arrows again: none is new.
    ASSERT_TRUE(Refresh(u"id_f"));
    UpdateArrow(1610, 2200);
    EXPECT_EQ(GlowAlpha(0), 0);
    EXPECT_EQ(GlowAlpha(1), 0);

    // Instant: 1 ms.
    m_arrowScene->Hide(true);
    ASSERT_TRUE(Refresh(u"id_f", false, true));
    UpdateArrow(2210, 2250);
    EXPECT_EQ(GlowAlpha(1), 255);
}

TEST_F(ChangeScreenArrowTest, TheDeferredGlowPulsesForAFullSecond) {
    Read(Tree(), false);
    ASSERT_TRUE(Refresh(u"id_f", true, false));
    EXPECT_EQ(m_arrowScene->GetPendingSlot(), 1);
    EXPECT_TRUE(m_arrowScene->IsGlowDeferred());
    m_arrowScene->Update(1000); // the pulse starts
    EXPECT_TRUE(m_arrowScene->GetAniObject(m_arrowScene->GetSlot(1).arrowGlow)->IsFading());
    std::uint8_t highest = 0;
    for (std::uint32_t now = 1010; now <= 1990; now += 10) {
        m_arrowScene->Update(now);
        highest = std::max(highest, GlowAlpha(1));
    }
    EXPECT_TRUE(m_arrowScene->IsGlowDeferred());
    EXPECT_GT(highest, 200);
    m_arrowScene->Update(2000);
    EXPECT_FALSE(m_arrowScene->IsGlowDeferred());
    UpdateArrow(2010, 2300);
    EXPECT_EQ(GlowAlpha(1), 0);
    EXPECT_EQ(GlowAlpha(0), 0);
}

} // namespace
} // namespace scenetest
