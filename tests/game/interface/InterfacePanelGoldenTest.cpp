// Frames of the panel on the demo content, compared with golden images
// (tests/fixtures/golden/interface_panel_*.png).
#include "tests/game/interface/PanelTestEnv.h"

#include "tests/support/GoldenImage.h"

namespace {

using paneltest::PanelTest;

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
    m_panel->Move(933, 740);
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

} // namespace
