// The drawing order of a level's screen: a fixture screen with one object per layer and draw
// mode, each overlapping the one drawn before it, against a golden frame; and a contact object
// cross-fading between two animations.
#include "engine/core/InputState.h"
#include "tests/game/scene/FrameTestLevel.h"
#include "tests/support/GoldenImage.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace scenetest {
namespace {

namespace gfx = platform::gfx;

// Each test puts a built level into a known state, renders a frame and judges its pixels. The
// layer test swaps the demo level's screens block for a generated one, serves a few one-picture
// animation files beside it, and only then builds the level, since the pack must hold the altered
// files by that time. The cross-fade test keeps the demo level as it is, sets a contact object's
// transition fields by hand and works out the blended colours itself. Both park the pointer in the
// global input state before building, so the frame does not depend on where it was.
const std::u16string kLayersLevelFile = u"data\\scr_eng\\levels\\demo01.xml";

// An animation file with one picture at a fixed place.
std::string PlacedPicture(const char* picture, int x, int y) {
    return "<animation_set position_x=\"" + std::to_string(x) + "\" position_y=\"" + std::to_string(y) +
           "\"><animation><frame>" + picture + "</frame></animation></animation_set>";
}

// The id also forms the file name and the title key. The layer test supplies none of these item
// files itself, so an id must be one the demo data already has. The position doubles as the
// region's left and top, which keeps the two together when an item is moved.
std::string Item(const char* id, const char* mode, const char* drawMode, int x, int y) {
    return std::string("<item title=\"id_demo01_") + id + "\" filename=\"levels/demo01/items/" + id + ".xml\" id=\"" +
           id + "\" mode=\"" + mode + "\" state=\"active\"><mode_hide><draw_mode mode=\"" + drawMode +
           "\"/><position x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/><take_region left=\"" +
           std::to_string(x) + "\" top=\"" + std::to_string(y) + "\" right=\"20\" bottom=\"20\"/></mode_hide></item>";
}

// A null draw mode leaves the attribute out altogether, so contact_front exercises the mode a
// contact object gets when its level file names none.
std::string Contact(const char* id, const char* drawMode) {
    return std::string("<contact_object filename=\"levels/demo01/layers/") + id + ".xml\" id=\"" + id +
           "\"><special_params title=\"" + id + "\"" +
           (drawMode ? std::string(" draw_mode=\"") + drawMode + "\"" : "") + "/></contact_object>";
}

// A row, bottom layer first: every object covers the right edge of the one before.
const char* const kLayerScreen = R"(<screens>
    <screen filename="levels/demo01/room/room_back.xml" id="id_room">
      <environment>
        <animation_object filename="levels/demo01/layers/anim_back.xml" id="anim_back" animation_mode="cycle" draw_mode="back" min_time_interval="-1" max_time_interval="-1"/>
        <animation_object filename="levels/demo01/layers/anim_front.xml" id="anim_front" animation_mode="cycle" draw_mode="front" min_time_interval="-1" max_time_interval="-1"/>
      </environment>
      <texts>
        <text font="demo01_caption.xml" x="600" y="318" text="id_demo01_room_caption" color="FFF0E0C0"/>
      </texts>
      <items_list>ITEMS</items_list>
      <contact_objects>CONTACTS</contact_objects>
    </screen>
  </screens>)";

class LayerOrderTest : public FrameSceneTest {
protected:
    void SetUp() override {
        FrameSceneTest::SetUp();
        GlobalInputState().OnMouseMove(0, 0);
    }
    // The input state is global and outlives the fixture, so it is emptied here for whatever test
    // runs next.
    void TearDown() override {
        GlobalInputState().Clear();
        FrameSceneTest::TearDown();
    }
};

TEST_F(LayerOrderTest, EveryLayerInItsPlace) {
    // Items are grouped by mode and draw mode, and their x values leave gaps for the other kinds
    // of object. Reading the row by x gives the expected order: anim_back 150, obj_vase 224,
    // contact_back 256, obj_globe 304, kit_lamp 338, contact_front 356, anim_front 374, kit_handle
    // 392, and so on up to obj_coin at 726. A new entry needs an x that matches its layer.
    const std::string items =
        Item("obj_vase", "object", "back", 224, 290) + Item("obj_globe", "object", "normal", 304, 302) +
        Item("kit_lamp", "item", "back", 338, 294) + Item("kit_handle", "item", "normal", 392, 318) +
        Item("kit_knife", "item", "front", 460, 318) + Item("obj_hat", "object", "front", 528, 309) +
        Item("kit_blade", "item", "before_interface_front", 680, 320) +
        Item("obj_coin", "object", "before_interface_front", 726, 315);
    const std::string contacts =
        Contact("contact_back", "back") + Contact("contact_front", nullptr) + Contact("contact_super", "super_front");
    std::string screen = kLayerScreen;
    // The search is case-sensitive, so it passes over items_list and contact_objects and finds the
    // capital placeholder. The lengths 5 and 8 are those of the two words and must change with
    // them.
    screen.replace(screen.find("ITEMS"), 5, items);
    screen.replace(screen.find("CONTACTS"), 8, contacts);

    const std::string level = DemoEntry(kLayersLevelFile);
    const std::size_t from = level.find("<screens>");
    // The end lies past the closing tag because kLayerScreen brings its own pair of screens tags.
    // What surrounds the block stays as the demo has it.
    const std::size_t to = level.find("</screens>") + std::string("</screens>").size();
    ASSERT_NE(from, std::string::npos);
    std::string fixture = level;
    fixture.replace(from, to - from, screen);
    // The keys are full pack paths with backslashes and the data\anim prefix, while the level file
    // names the same animations with forward slashes and no prefix. The pictures are borrowed from
    // the demo's room and items, so the fixture needs no art of its own.
    UsePackFromDemo([](const std::u16string&) { return true; },
                    {{kLayersLevelFile, fixture},
                     {u"data\\anim\\levels\\demo01\\layers\\anim_back.xml",
                      PlacedPicture("levels/demo01/room/painting.png", 150, 275)},
                     {u"data\\anim\\levels\\demo01\\layers\\contact_back.xml",
                      PlacedPicture("levels/demo01/items/obj_book.png", 256, 310)},
                     {u"data\\anim\\levels\\demo01\\layers\\contact_front.xml",
                      PlacedPicture("levels/demo01/items/obj_bottle.png", 356, 276)},
                     {u"data\\anim\\levels\\demo01\\layers\\anim_front.xml",
                      PlacedPicture("levels/demo01/items/obj_ring.png", 374, 310)},
                     {u"data\\anim\\levels\\demo01\\layers\\contact_super.xml",
                      PlacedPicture("levels/demo01/items/obj_apple.png", 582, 308)}});
    ASSERT_TRUE(BuildFrameLevel());
    Run(1000, 2000);
    testsupport::ExpectMatchesGolden(Frame([&](const SpriteHolder& holder) { m_level->Render(holder); }),
                                     "game_scene_layers");
}

// ---- Cross-fade ----

class CrossFadeTest : public FrameSceneTest {};

TEST_F(CrossFadeTest, HalfWayBothAnimationsShowAtHalfAlpha) {
    GlobalInputState().OnMouseMove(0, 0);
    ASSERT_TRUE(BuildFrameLevel());
    FrameLevel& level = Level();
    Run(1000, 1200);
    CContactObject* chest = level.FindContactObject(u"cobj_chest", nullptr);
    CScreenItem* blade = level.FindItem(u"kit_blade", -1, true);
    ASSERT_NE(chest, nullptr);
    ASSERT_NE(blade, nullptr);
    EAniObject* object = level.GetAniObject(chest->object);
    const PointF standing = object->GetPosition();

    // The open chest goes up to the window, clear of where the shut one stands.
    const PointF raised{standing.x - 400.0f, standing.y - 300.0f};
    // The transition is written straight into the object's fields instead of being played, which
    // pins it at exactly half. Animation 0 is the shut chest on its old place, animation 1 the
    // open one at the raised place.
    chest->actionState = CContactObject::kActionDelayedAnimation;
    chest->current.animation = 0;
    chest->current.position = standing;
    chest->target.animation = 1;
    chest->target.position = raised;
    // The blade hangs on the target only, so its alpha shows that linked items follow the fade:
    // half of 255 is 127.5, expected as 127.
    chest->target.linkedItems = {blade};
    chest->progress = 0.5f;
    const auto render = [&] { return Frame([&](const SpriteHolder& holder) { level.Render(holder); }); };
    const gfx::PixelBuffer fading = render();
    EXPECT_EQ(level.GetAniObject(blade->object)->GetAlpha(), 127);
    // The object itself is left as it was.
    EXPECT_EQ(object->GetPosition().x, standing.x);
    EXPECT_EQ(object->GetAlpha(), 255);

    // A second frame with the chest idle and hidden gives the colours behind it, which the blend
    // below needs as its ground.
    chest->actionState = CContactObject::kActionIdle;
    object->SetVisible(false);
    const gfx::PixelBuffer without = render();
    object->SetVisible(true);

    // Both pictures are the chest's brown where these points fall.
    const std::uint32_t brown = 0xFF6B3A1A;
    // One point per picture: if either animation were not drawn, its point would show bare ground
    // and miss the expected mix.
    const struct {
        const char* what;
        int x;
        int y;
    } points[] = {{"the shut chest", static_cast<int>(standing.x) + 20, static_cast<int>(standing.y) + 80},
                  {"the open chest", static_cast<int>(raised.x) + 20, static_cast<int>(raised.y) + 90}};
    for (const auto& point : points) {
        SCOPED_TRACE(point.what);
        const std::uint32_t mixed = fading.At(point.x, point.y);
        const std::uint32_t ground = without.At(point.x, point.y);
        for (int shift : {0, 8, 16}) {
            // The weights 127 and 128 add up to 255. For the byte at shift 16 brown is 0x6B, or
            // 107; over a ground of 200 that gives (107 * 127 + 200 * 128) / 255 = 153.
            const int expected =
                (static_cast<int>((brown >> shift) & 0xFF) * 127 + static_cast<int>((ground >> shift) & 0xFF) * 128) /
                255;
            // Two steps either way allow for rounding in the renderer. The trailing shift is
            // streamed into the failure message to tell which channel was off.
            EXPECT_LE(std::abs(static_cast<int>((mixed >> shift) & 0xFF) - expected), 2) << shift;
        }
    }
}

} // namespace
} // namespace scenetest
