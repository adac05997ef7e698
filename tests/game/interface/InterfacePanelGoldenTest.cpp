// Frames of the panel on the demo content, compared with golden images
// (tests/fixtures/golden/interface_panel_*.png).
#include "tests/game/interface/PanelTestEnv.h"

#include "engine/scene/ParticleSystem2d.h"
#include "game/interface/HintParticles.h"
#include "tests/support/GoldenImage.h"

namespace {

using paneltest::Item;
using paneltest::PanelTest;

constexpr const char16_t* kItemPictures[] = {u"demo_items/lamp.xml",  u"demo_items/key.xml",  u"demo_items/cup.xml",
                                             u"demo_items/book.xml",  u"demo_items/coin.xml", u"demo_items/feather.xml",
                                             u"demo_items/bottle.xml"};

class PanelGoldenTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        ASSERT_TRUE(MakePanel());
    }

    // Everything an owner draws of the panel, in its order.
    platform::gfx::PixelBuffer PanelFrame() {
        return Frame([&](const SpriteHolder& holder) {
            m_panel->Render(holder);
            m_panel->RenderParticles(holder);
            m_panel->RenderBackButton(holder);
        });
    }
};

TEST_F(PanelGoldenTest, AtRest) {
    RunUntil(2000);
    // Both caption boxes, the word box once its width has settled.
    Frame([&](const SpriteHolder& holder) { m_panel->RenderTitleBack(holder, 0, 0, 160, 1, nullptr, -1); });
    RunUntil(2300);
    testsupport::ExpectMatchesGolden(Frame([&](const SpriteHolder& holder) {
                                         m_panel->Render(holder);
                                         m_panel->RenderParticles(holder);
                                         m_panel->RenderBackButton(holder);
                                         m_panel->RenderTitleBack(holder, 120, 300, 160, 1, nullptr, -1);
                                         m_panel->RenderTitleBack(holder, 520, 300, 220, 1, nullptr, 0);
                                     }),
                                     "interface_panel_rest");
}

TEST_F(PanelGoldenTest, InventoryOpenWithTheDiaryLit) {
    RunUntil(1500);
    m_panel->SetInventoryOpen(true, false, true, 0, -1);
    m_panel->StartDiaryHighlight();
    const auto [x, y] = m_panel->Centre("diary");
    m_panel->Move(x, y);
    RunUntil(2500);
    ASSERT_FALSE(m_panel->IsInventorySliding());
    ASSERT_EQ(m_panel->Position("paper").y, 760.0f);
    testsupport::ExpectMatchesGolden(PanelFrame(), "interface_panel_inventory_open");
}

TEST_F(PanelGoldenTest, HalfHidden) {
    RunUntil(1500);
    m_panel->SetShown(false, -1, -1);
    const std::uint32_t start = m_now;
    RunUntil(start + 200);
    ASSERT_FLOAT_EQ(m_panel->SlideOffset().y, 50.0f);
    testsupport::ExpectMatchesGolden(PanelFrame(), "interface_panel_half_hidden");
}

// The paper with seven pictures, the fourth place locked.
TEST_F(PanelGoldenTest, SevenEntriesWithALock) {
    std::vector<int> pictures;
    for (const char16_t* name : kItemPictures)
        pictures.push_back(m_panel->AddAniObject(name));
    m_panel->FillFindList(7, pictures, 3, true);
    RunUntil(2000);
    testsupport::ExpectMatchesGolden(PanelFrame(), "interface_panel_find_list");
}

// The player chooses what the hint is for: the play area and the band dimmed, the lights
// rising, the pointer's entry lit at the top of its pulse.
TEST_F(PanelGoldenTest, HintChoice) {
    std::vector<int> pictures;
    for (const char16_t* name : kItemPictures)
        pictures.push_back(m_panel->AddAniObject(name));
    m_panel->FillFindList(5, pictures);
    RunUntil(1500);
    m_panel->findHintAnswer = 2;
    const auto [x, y] = m_panel->Centre("word hint");
    m_panel->Click(x, y);
    const std::uint32_t clicked = m_now;
    m_panel->Move(425, 722);
    // The entry's light fades in from the update after the click and pulses from 100 ms after
    // it: a second later it is at its brightest.
    RunUntil(clicked + 1100);
    ASSERT_TRUE(m_panel->IsWordHintChoosing());
    ASSERT_EQ(m_panel->GetFindList()[1].state, PanelFindListEntry::kLightPulsing);
    testsupport::ExpectMatchesGolden(PanelFrame(), "interface_panel_hint_choice");
}

// The inventory open with one item in the hand: its place faded, the item at the pointer, the
// pointer's neighbour lit; the first item carries the plus mark.
TEST_F(PanelGoldenTest, HeldItem) {
    const char16_t* names[] = {u"demo_items/map.xml", u"demo_items/knife.xml", u"demo_items/rope.xml"};
    for (int i = 0; i < 3; ++i)
        m_panel->AddInventoryItem(m_panel->AddAniObject(names[i]), Item(4 + i), 0, 0, i == 0);
    m_panel->SetInventoryOpenNow(true);
    RunUntil(1500);
    m_panel->Move(430, 720);
    ASSERT_EQ(m_panel->Press(430, 720), 3);
    m_panel->Move(500, 720);
    RunUntil(1800);
    testsupport::ExpectMatchesGolden(Frame([&](const SpriteHolder& holder) {
                                         m_panel->Render(holder);
                                         m_panel->RenderHeldItem(holder, {500.0f, 720.0f});
                                     }),
                                     "interface_panel_held_item");
}

// A hint emitter circling a point with three emission points, updated at 60 frames a second:
// the emission clock falls behind such frames, and the ring's extra updates catch it up.
TEST_F(PanelGoldenTest, HintOrbit) {
    EHintParticles emitter;
    ASSERT_TRUE(emitter.Load(u"particles/hint.xml"));
    emitter.SetBlendMode(ParticleSystem2d::kBlendAdditive);
    emitter.SetColor(0xFFFFC060u, true);
    emitter.SetRate(300);
    emitter.SetSpeedRange(5, 10);
    emitter.AddOrbit(512.0f, 384.0f, -1, 3, 0.0f);
    ASSERT_TRUE(emitter.StartAt({512.0f, 384.0f}));
    for (std::uint32_t t = 1000; t <= 2500; t += 16)
        emitter.Update(t);
    testsupport::ExpectMatchesGolden(Frame([&](const SpriteHolder& holder) { emitter.Draw(holder); }),
                                     "hint_particles_orbit");
}

} // namespace
