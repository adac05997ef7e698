// The prologue's demo content: the level file reads and builds its objects quietly, names every
// thing the script drives, and the tutorial's click places cover what they point at.
#include "engine/core/Game.h"
#include "engine/data/DataPack.h"
#include "engine/data/GameDialogSystem.h"
#include "engine/data/Strings.h"
#include "engine/data/XmlDocument.h"
#include "engine/scene/AbstractScene.h"
#include "engine/scene/Button.h"
#include "game/interface/PanelLayout.h"
#include "game/levels/level00/Level00Layout.h"
#include "game/scene/GameScreen.h"
#include "game/scene/LevelDescription.h"
#include "game/scene/LevelTitle.h"
#include "tests/game/levels/LevelHostTest.h"
#include "tests/support/DemoGame.h"
#include "tests/support/HeadlessPlatform.h"
#include "tests/support/Packs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Plays the level's part for the model reader: as a scene it holds the objects that loading
// creates, and as LevelModelOwner it hands out itself as that scene and its own event store. Init,
// Render and Update do nothing, so a test sees just what loading and reading produce.
class ContentOwner : public EAbstractScene, public LevelModelOwner {
public:
    bool Init() override { return true; }
    void Render(const SpriteHolder&) override {}
    void Update(std::uint32_t) override {}
    EAbstractScene& GetModelScene() override { return *this; }
    const NamedEventStore* GetModelEventStore() override { return &store; }
    int GetModelScreenStage() override { return -1; }

    // GetModelEventStore returns a pointer to this member, so the store lives exactly as long as
    // the owner. It starts out without a file; a test that reads the level loads the events into
    // it first.
    EGameDialogSystem store;
};

// Runs the call with stderr captured and returns what was printed there as lines. A failing ASSERT
// inside the call leaves just the lambda, so the capture is still ended here. GoogleTest allows
// one stderr capture at a time, so the call must not start another.
std::vector<std::string> WarningsOf(const std::function<void()>& call) {
    ::testing::internal::CaptureStderr();
    call();
    return leveltest::CapturedLines(::testing::internal::GetCapturedStderr());
}

class Level00ContentTest : public ::testing::Test {
protected:
    // Each step needs the one before it: platform, game, window, then the pack. A failing ASSERT
    // ends SetUp at once and the test body is skipped, but TearDown still runs, so it has to cope
    // with a half-built fixture.
    void SetUp() override {
        ASSERT_TRUE(m_platform.Started());
        m_game = std::make_unique<EGame>();
        ASSERT_TRUE(m_game->CreateRenderWindow(u"prologue content tests", 1024, 768, false));
        ASSERT_TRUE(GlobalDataPack().Open(testsupport::BuiltDemoPack()));
    }
    void TearDown() override {
        // The owner outlives this explicit reset of the game, so its objects are removed first,
        // while the game still exists.
        m_owner.RemoveAllObjects(true);
        m_game.reset();
    }

    // Members are built in this order and destroyed in reverse, so the platform and the game
    // folder are in place before SetUp creates the game and remain until after it is gone.
    testsupport::HeadlessPlatform m_platform;
    testsupport::ScopedGameFolder m_gameFolder{testsupport::BuiltDemoGame()};
    std::unique_ptr<EGame> m_game;
    ContentOwner m_owner;
};

// Takes edges, not sizes, and shared edges count as inside: within 0, 0, 100, 100 a right edge of
// 100 passes and 101 fails. Callers holding a width or height must add it to left or top first.
bool Inside(const TutorialRect& outer, int left, int top, int right, int bottom) {
    return outer.left <= left && outer.top <= top && right <= outer.right && bottom <= outer.bottom;
}

TEST_F(Level00ContentTest, LevelFileNamesEverythingTheScriptDrives) {
    XmlDocument document;
    LevelModel model;
    CLevelTitle title;
    CGameScreen* room = nullptr;
    // The ASSERTs in here end only the lambda, not the test. After an early failure room is still
    // null, which the check after the capture turns into a stop before it is dereferenced.
    const auto warnings = WarningsOf([&] {
        ASSERT_TRUE(m_owner.store.Load(u"levels/level00_raskopki21_events.xml", EGameDialogSystem::kDefaultSound));
        const TiXmlElement* root = LoadLevelFile("levels/level00_raskopki21.xml", document);
        ASSERT_NE(root, nullptr);
        ASSERT_TRUE(ReadLevelModel(root, &m_owner, model, &title));
        ASSERT_EQ(model.screens.size(), 1u);
        // A borrowed pointer: the model keeps ownership, so room is valid only while model and its
        // screens are.
        room = model.screens[0].get();
        for (BuiltUpItemRecipe& recipe : model.recipes)
            for (auto& item : recipe.result)
                EXPECT_TRUE(item->LoadResources(&m_owner));
        ASSERT_TRUE(room->LoadResources(&m_owner));
    });
    // One printed line is enough to fail, even when every load returned true.
    EXPECT_EQ(warnings, std::vector<std::string>{});
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->id, u"id_room");

    for (const char16_t* id : {u"cobj_cop",
                               u"cobj_cop_front",
                               u"cobj_cop_back",
                               u"cobj_cop_water",
                               u"cobj_cop_foots",
                               u"cobj_cop_foots_back",
                               u"cobj_cop_transmitter",
                               u"cobj_cop_table_front",
                               u"cobj_00",
                               u"cobj_01",
                               u"cobj_02",
                               u"cobj_03",
                               u"cobj_04",
                               u"cobj_05",
                               u"cobj_06",
                               u"cobj_07",
                               u"cobj_08",
                               u"cobj_09",
                               u"spr_ani_00",
                               u"spr_ani_01_bird1",
                               u"spr_ani_01_bird2"}) {
        const CContactObject* found = nullptr;
        // The loop runs on after a match, so with a duplicated id the last contact would be the
        // one checked.
        for (const auto& contact : room->contactObjects) {
            if (contact->id == id)
                found = contact.get();
        }
        ASSERT_NE(found, nullptr) << Utf8FromWide(id);
        // Being named in the level file is not enough: -1 here would mean the contact has no
        // object behind it.
        EXPECT_NE(found->object, -1) << Utf8FromWide(id);
    }
    ASSERT_EQ(model.recipes.size(), 1u);
    EXPECT_EQ(model.recipes[0].result.at(0)->id, u"kit_00");

    for (const char16_t* event :
         {u"after_start_comics", u"take_first_item", u"take_items", u"dialog_item_state", u"take_all_items",
          u"cop_state", u"cop_water_state", u"rukzak_state", u"transmitter_state", u"dialog_after_change_transmitter",
          u"access_to_logan_transmitter", u"tutorial_skip", u"after_last_comics"}) {
        // The name must be known to the store and its value must start at 0. EXPECT lets one run
        // report each event that fails.
        EXPECT_NE(m_owner.store.FindEvent(event), -1) << Utf8FromWide(event);
        EXPECT_EQ(m_owner.store.GetEventValue(event), 0) << Utf8FromWide(event);
    }

    // What the tutorial points at lies inside the places it lets clicks through.
    const std::vector<TutorialRectList> rects = level00::TutorialStepRects();
    // Turns the item's take region from left, top, width and height into edges and compares it
    // with the first rectangle of the step. An id that is not in the room gives false, so a
    // renamed item fails the test too.
    const auto itemInside = [&](const char16_t* id, int step) {
        for (const auto& item : room->items) {
            if (item->id == id) {
                const LevelRect& r = item->takeRegion;
                return Inside(rects[static_cast<std::size_t>(step)][0], r.left, r.top, r.left + r.width,
                              r.top + r.height);
            }
        }
        return false;
    };
    EXPECT_TRUE(itemInside(u"obj_coin", 2));
    EXPECT_TRUE(itemInside(u"kit_water", 7));
    // Looks at the first region of the contact's first use. The at() calls throw when either list
    // is empty, which GoogleTest reports as a failure. Steps 10 and 12 have more than one
    // rectangle, hence the extra index.
    const auto useInside = [&](const char16_t* id, int step, std::size_t rect) {
        for (const auto& contact : room->contactObjects) {
            if (contact->id == id) {
                const LevelRect& r = contact->uses.at(0).regions.at(0);
                return Inside(rects[static_cast<std::size_t>(step)][rect], r.left, r.top, r.left + r.width,
                              r.top + r.height);
            }
        }
        return false;
    };
    EXPECT_TRUE(useInside(u"cobj_cop", 12, 0));
    EXPECT_TRUE(useInside(u"cobj_04", 13, 0));
}

TEST_F(Level00ContentTest, PanelPlacesLieInsideTheTutorialsClickPlaces) {
    const std::vector<TutorialRectList> rects = level00::TutorialStepRects();
    const auto buttonInside = [&](const char16_t* file, const TutorialRect& rect) {
        const int handle = m_owner.AddButton(file, nullptr, nullptr);
        // The cast gives null for a missing object or one that is not a button, and the place then
        // counts as not covered. Each call adds another button, which stays with the owner until
        // TearDown.
        const auto* button = dynamic_cast<EButton*>(m_owner.GetAniObject(handle));
        if (!button)
            return false;
        const PointF at = button->GetPosition();
        // The focus rectangle is relative to the button's position. A button at x 100.7 with
        // offset 5 and width 40 is truncated to 100 and spans 105 to 145.
        const EButton::FocusRect focus = button->GetFocusRect();
        const int left = static_cast<int>(at.x) + focus.offsetX;
        const int top = static_cast<int>(at.y) + focus.offsetY;
        return Inside(rect, left, top, left + focus.width, top + focus.height);
    };
    EXPECT_TRUE(buttonInside(u"interface1/button_dnevnik.xml", rects[0][0]));
    EXPECT_TRUE(buttonInside(u"interface1/button_hint_word.xml", rects[4][0]));
    EXPECT_TRUE(buttonInside(u"interface1/button_inventory.xml", rects[8][0]));
    EXPECT_TRUE(buttonInside(u"interface1/button_hint_word.xml", rects[10][0]));

    namespace layout = panel_layout;
    // These places are passed on as four edges, so no width or height is added as for the cells
    // below.
    for (const auto& place : layout::kFindPlaceRects)
        EXPECT_TRUE(Inside(rects[5][0], place[0], place[1], place[2], place[3]));
    // Step 9 has to cover both of the first two cells with a single rectangle.
    for (int i = 0; i < 2; ++i) {
        const int left = static_cast<int>(layout::kInventoryPlaceX[i]);
        const int top = static_cast<int>(layout::kInventoryPlaceY);
        EXPECT_TRUE(Inside(rects[9][0], left, top, left + layout::kCellSize, top + layout::kCellSize)) << i;
    }
    // The first cell is needed in three steps, at a different index in some: in steps 10 and 12
    // rectangle 0 belongs to the hint button and to the use of cobj_cop, so the cell is rectangle
    // 1.
    const int left = static_cast<int>(layout::kInventoryPlaceX[0]);
    const int top = static_cast<int>(layout::kInventoryPlaceY);
    for (const auto& [step, rect] : {std::pair{10, 1}, std::pair{11, 0}, std::pair{12, 1}})
        EXPECT_TRUE(Inside(rects[static_cast<std::size_t>(step)][static_cast<std::size_t>(rect)], left, top,
                           left + layout::kCellSize, top + layout::kCellSize))
            << step;
}

} // namespace
