// The temple's draw layers: what each hook draws on which screen and before which contact object.
#include "engine/graphics/RenderWindow.h"
#include "engine/scene/AniObject.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/scene/ScreenItem.h"
#include "tests/game/temple/TempleLevelTestEnv.h"

#include <functional>

namespace templetest {
namespace {

class TempleLayersTest : public TempleLevelTest {
protected:
    // The lit points of a frame that only the given drawing fills.
    int LitPoints(const std::function<void(const SpriteHolder&)>& draw) {
        const ERenderWindow* window = m_host.Game().GetRenderWindow();
        platform::gfx::Renderer* renderer = window ? window->GetRenderer() : nullptr;
        EXPECT_NE(renderer, nullptr);
        if (!renderer)
            return -1;
        SpriteHolder holder;
        holder.renderer = renderer;
        holder.mapping = window->GetSceneMapping();
        renderer->SetBlendMode(platform::gfx::BlendMode::Normal);
        renderer->Clear();
        draw(holder);
        renderer->Present();
        platform::gfx::PixelBuffer frame;
        EXPECT_TRUE(renderer->ReadPixels(frame));
        int lit = 0;
        for (const std::uint32_t pixel : frame.pixels)
            lit += (pixel & 0x00FFFFFFu) != 0 ? 1 : 0;
        return lit;
    }
    void GoTo(const char16_t* screen) {
        Temple().GoToScreen(screen, -1, nullptr, false, false);
        ASSERT_TRUE(ArriveAt(screen));
    }
};

// The statuette in the hand lies over every screen; the dragged index is the object drawn.
TEST_F(TempleLayersTest, TheDraggedStatuetteIsDrawnOnEveryScreen) {
    ASSERT_TRUE(Build(0, true));
    const int staff = Temple().GetPosoxsBig()[0];
    Temple().SetObjectParam(staff, kObjAlpha, 255, 0);
    Temple().SetObjectParam(staff, kObjPosition, 400, 300);
    for (const char16_t* screen : {u"id_room3", u"id_room2"}) {
        GoTo(screen);
        Temple().SetDragged(-1);
        const int without = LitPoints([&](const SpriteHolder& h) { Temple().DrawOverScreen(h); });
        Temple().SetDragged(staff);
        const int with = LitPoints([&](const SpriteHolder& h) { Temple().DrawOverScreen(h); });
        EXPECT_EQ(without, 0);
        EXPECT_GT(with, 100);
    }
}

// The second statue holds the two keys: they show behind its pictures only while it holds them
// and while they are still to be found.
TEST_F(TempleLayersTest, TheStatuesKeysShowBehindItsPicturesWhileItHoldsThem) {
    const struct {
        const char16_t* contact;
        int statue;
        int keyState;
        bool drawn;
    } cases[] = {
        {u"im_02__1", 2, CScreenItem::kStateActive, true},     {u"im_05__1", 2, CScreenItem::kStateActive, true},
        {u"im_02__1", 1, CScreenItem::kStateActive, false},    {u"im_02__1", 3, CScreenItem::kStateActive, false},
        {u"im_02__1", 2, CScreenItem::kStateCollected, false}, {u"im_06__1", 2, CScreenItem::kStateActive, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << (&c - cases));
        [&] {
            ASSERT_TRUE(Build(0, true));
            SetEvent(u"statuya2_state", c.statue);
            const char16_t* key = std::u16string(c.contact) == u"im_05__1" ? u"kit_02__1" : u"kit_01__1";
            CScreenItem* item = Temple().FindItemById(key, 1, false);
            ASSERT_NE(item, nullptr);
            item->state = c.keyState;
            EAniObject* ani = Temple().GetAniObject(item->object);
            ASSERT_NE(ani, nullptr);
            ani->SetAlpha(255);
            ani->SetVisible(false);
            const std::u16string id(c.contact);
            const int lit = LitPoints([&](const SpriteHolder& h) { Temple().OnBeforeDrawContactObject(h, &id); });
            EXPECT_EQ(lit > 0, c.drawn) << c.statue << " " << c.keyState;
            // Hidden again after its turn.
            EXPECT_FALSE(ani->IsVisible());
        }();
    }
}

// The staff's flash sheets show in the flash's own kind only, not in the latch's.
TEST_F(TempleLayersTest, TheFlashSheetsShowOnlyForTheStaffsFlash) {
    ASSERT_TRUE(Build(0, true));
    for (const int sheet : Temple().GetElectricToSheet()) {
        Temple().SetObjectParam(sheet, kObjAlpha, 255, 0);
        Temple().SetObjectParam(sheet, kObjPosition, 400, 300);
    }
    for (const int kind : {0, 2}) {
        Temple().SetFlashMode(kind);
        const int lit = LitPoints([&](const SpriteHolder& h) { Temple().DrawTweenEffect(h); });
        EXPECT_EQ(lit > 100, kind == 0) << kind;
    }
}

} // namespace
} // namespace templetest
