// The demo level through the model: read from the built demo game, its objects made and removed
// again, with nothing reported on the way.
#include "engine/data/Strings.h"
#include "engine/data/TextTable.h"
#include "game/scene/LevelDescription.h"
#include "game/scene/LevelTitle.h"
#include "tests/game/scene/LevelModelTestEnv.h"

namespace leveltest {
namespace {

// Reads the demo level into a model before each test, then checks the values read, the scene
// objects made from them and taken away again, and a load that fails. SetUp loads the event store,
// parses the level file into m_document and has ReadLevelModel fill m_model and m_title from its
// root. The screens form a tree, so the accessors reach the shelf and the yard through the room's
// sub-screens, and loading or removing through the room covers all three. The inherited m_owner
// carries both the event values that the link and use checks depend on and the live objects that
// the other tests count.
class DemoLevelModelTest : public LevelObjectsTest {
protected:
    void SetUp() override {
        LevelObjectsTest::SetUp();
        ASSERT_TRUE(m_owner.store.Load(u"levels/demo01_events.xml", EGameDialogSystem::kDefaultSound));
        const auto warnings = Warnings([&] {
            m_root = LoadLevelFile("levels/demo01.xml", m_document);
            // A null root short-circuits the read, so m_read stays false and the assert below
            // stops the test.
            m_read = m_root && ReadLevelModel(m_root, &m_owner, m_model, &m_title);
        });
        // Compared before the fatal assert, so a failed read still shows its warnings; after the
        // assert fails, the test body does not run on a half-filled model.
        EXPECT_EQ(warnings, std::vector<std::string>{});
        ASSERT_TRUE(m_read);
    }

    CGameScreen& Room() { return *m_model.screens.at(0); }
    CGameScreen& Shelf() { return *Room().subScreens.at(0)->GetScreen(); }
    CGameScreen& Yard() { return *Room().subScreens.at(1)->GetScreen(); }

    // Holds the parsed tree that m_root points into, so it has to live as long as that pointer is
    // used.
    XmlDocument m_document;
    const TiXmlElement* m_root = nullptr;
    bool m_read = false;
    LevelModel m_model;
    CLevelTitle m_title;
};

std::vector<std::u16string> ItemIds(const CGameScreen& screen) {
    std::vector<std::u16string> ids;
    // -1 applies no kind filter, and the walk goes on into the sub-screens.
    screen.CollectItemIds(ids, -1);
    return ids;
}

TEST_F(DemoLevelModelTest, TheLevelAsWritten) {
    const LevelSettings& settings = m_model.settings;
    EXPECT_EQ(settings.hints, 3);
    EXPECT_EQ(settings.eventsFile, u"levels/demo01_events.xml");
    EXPECT_EQ(settings.textsFile, u"levels/demo01_texts.xml");
    EXPECT_EQ(settings.resultItemId, u"kit_lamp");
    EXPECT_FALSE(settings.collectMode);
    // One stage of seven places: the vase is named for the first, the other six are left to random
    // objects.
    EXPECT_EQ(m_model.findList.stages, (std::vector<std::vector<std::u16string>>{
                                           {u"obj_vase", u"random_object", u"random_object", u"random_object",
                                            u"random_object", u"random_object", u"random_object"}}));
    ASSERT_EQ(m_model.recipes.size(), 2u);
    EXPECT_EQ(m_model.recipes[0].result.at(0)->id, u"kit_knife");
    EXPECT_EQ(m_model.recipes[0].result[0]->title, u"Knife");
    // The yard's nuggets buy the gold coin.
    EXPECT_EQ(m_model.recipes[1].ingredients.size(), 3u);
    EXPECT_EQ(m_model.recipes[1].result.at(0)->id, u"kit_coin");

    ASSERT_EQ(m_model.screens.size(), 1u);
    EXPECT_EQ(Room().id, u"id_room");
    EXPECT_EQ(ItemIds(Room()),
              (std::vector<std::u16string>{u"obj_vase", u"obj_book", u"obj_clock", u"obj_apple", u"obj_cup", u"obj_hat",
                                           u"obj_shoe", u"obj_globe", u"obj_coin", u"kit_lamp", u"kit_blade",
                                           u"obj_bottle", u"obj_ring", u"kit_handle",
                                           // the yard's group collection
                                           u"mod_it_01", u"mod_it_02", u"mod_it_03"}));
    std::vector<std::u16string> findItems;
    // Of the 17 ids above, the three kit_ ones are of another kind, which leaves 14.
    EXPECT_EQ(Room().CollectItemIds(findItems, CScreenItem::kKindObject), 14);
    EXPECT_EQ(Room().items[0]->title, u"Vase");
    EXPECT_EQ(Room().items[8]->thirdMode, 0); // the reserve
    EXPECT_EQ(Room().items[9]->state, CScreenItem::kStateNotActive);
    ASSERT_EQ(Room().texts.size(), 1u);
    EXPECT_EQ(Room().texts[0]->lines, (std::vector<std::u16string>{u"The study"}));
    ASSERT_EQ(Room().animations.size(), 2u);
    EXPECT_EQ(Room().animations[1].mode, CGameAnimationObject::kModeTimer);

    // The chest is hit after the door but drawn over it; the painting is drawn first.
    const auto ids = [&](const std::vector<ContactTicket>& order) {
        std::vector<std::u16string> result;
        for (const ContactTicket& entry : order)
            result.push_back(Room().contactObjects.at(static_cast<std::size_t>(entry.index))->id);
        return result;
    };
    EXPECT_EQ(ids(Room().contactOrder), (std::vector<std::u16string>{u"cobj_door", u"cobj_chest", u"cobj_painting"}));
    EXPECT_EQ(ids(Room().renderOrder), (std::vector<std::u16string>{u"cobj_painting", u"cobj_door", u"cobj_chest"}));

    const NamedEventStore* store = &m_owner.store;
    CSubScreen& shelfLink = *Room().subScreens.at(0);
    CSubScreen& yardLink = *Room().subScreens.at(1);
    EXPECT_EQ(shelfLink.titles.at(0).title, u"Look at the shelf");
    const PointF onShelf{100, 200};
    EXPECT_TRUE(shelfLink.CanEnter(store, &onShelf, nullptr));
    // Asked without a point, so the event alone makes the difference between this refusal and the
    // entry allowed after door_open is set to 1.
    EXPECT_FALSE(yardLink.CanEnter(store, nullptr, nullptr));
    m_owner.store.SetEventValue(u"door_open", 1);
    EXPECT_TRUE(yardLink.CanEnter(store, nullptr, nullptr));
    const std::u16string yard = u"id_yard";
    EXPECT_EQ(Room().GetFadeDirection(&yard), 1);
    EXPECT_EQ(Yard().dialogId, u"demo01_yard_entry");

    // The knife opens the door; the lamp lights the well, found from the room below it.
    CScreenItem* knife = m_model.recipes[0].result[0].get();
    EXPECT_EQ(Room().FindUseTarget(store, knife, 0, nullptr), nullptr); // the door is open now
    // The value set for the yard link above is still in the store; back at 0, the same knife finds
    // the door again.
    m_owner.store.SetEventValue(u"door_open", 0);
    EXPECT_EQ(Room().FindUseTarget(store, knife, 0, nullptr)->id, u"cobj_door");
    CSubScreen* through = nullptr;
    // door_open is still 0 here, and the well is found through the yard link all the same; the
    // last argument receives the link the search went through.
    EXPECT_EQ(Room().FindUseTarget(store, Room().items[9].get(), 1, &through)->id, u"cobj_well");
    EXPECT_EQ(through, &yardLink);
    EXPECT_EQ(Shelf().FindItem(u"kit_handle", 0, nullptr)->kind, CScreenItem::kKindItem);

    EXPECT_EQ(m_title.GetLines().size(), 2u);
    EXPECT_FALSE(m_title.IsRunning());
}

TEST_F(DemoLevelModelTest, EveryObjectIsMadeAndRemovedAgain) {
    // A baseline, so that the counts below cover just what this test makes.
    const int before = m_owner.LiveObjects();
    std::vector<std::string> warnings = Warnings([&] {
        // A fatal assert in here leaves the lambda, not the test; the checks after it still run.
        ASSERT_TRUE(m_title.LoadFont(m_title.GetFontFileName()));
        // The recipe results belong to no screen, so loading the room does not make their objects.
        for (BuiltUpItemRecipe& recipe : m_model.recipes)
            for (auto& item : recipe.result)
                EXPECT_TRUE(item->LoadResources(&m_owner));
        ASSERT_TRUE(Room().LoadResources(&m_owner));
    });
    EXPECT_EQ(warnings, std::vector<std::string>{});
    EXPECT_FLOAT_EQ(m_title.GetLines()[1].position.y, 369.0f);

    for (CGameScreen* screen : {&Room(), &Shelf(), &Yard()}) {
        SCOPED_TRACE(Utf8FromWide(screen->id));
        // -1 is the handle of an object that was not made.
        EXPECT_NE(screen->background, -1);
        for (const auto& item : screen->items)
            EXPECT_TRUE(item->IsShownOnScreen()) << Utf8FromWide(item->id);
        for (const auto& contact : screen->contactObjects)
            EXPECT_NE(contact->object, -1) << Utf8FromWide(contact->id);
        for (const CGameAnimationObject& animation : screen->animations)
            EXPECT_NE(animation.object, -1) << Utf8FromWide(animation.id);
        for (const auto& text : screen->texts)
            EXPECT_GT(text->font.GetGlyphCount(), 0);
    }
    EXPECT_NE(Room().contactObjects[0]->focusObject, -1);
    EXPECT_NE(Room().subScreens[0]->focus.focusObject, -1);
    // Items placed by the file, the chest placed by its description.
    EXPECT_FLOAT_EQ(m_owner.GetAniObject(Room().items[0]->object)->GetPosition().x, 300.0f);
    EXPECT_FLOAT_EQ(m_owner.GetAniObject(Room().contactObjects[0]->object)->GetPosition().x, 520.0f);

    const int recipeObjects = 2; // the knife and the coin
    const int made = m_owner.LiveObjects() - before;
    // Each object made must be listed once in some screen's handles: one left out would make the
    // left side larger and would outlive RemoveObjects.
    EXPECT_EQ(static_cast<std::size_t>(made - recipeObjects),
              Room().objectHandles.size() + Shelf().objectHandles.size() + Yard().objectHandles.size());

    std::vector<PointF*> offsets;
    Room().CollectObjectIds(offsets);
    ASSERT_EQ(offsets.size(), 4u); // the background and three contact objects
    EXPECT_NE(offsets[0], nullptr);

    Room().RemoveObjects(m_owner);
    // The knife and the coin are not the room's to remove, so the count returns to the baseline
    // plus two.
    EXPECT_EQ(m_owner.LiveObjects(), before + recipeObjects);
    Room().RemoveObjects(m_owner); // twice is harmless
    EXPECT_EQ(m_owner.LiveObjects(), before + recipeObjects);
}

TEST_F(DemoLevelModelTest, AMissingBackgroundBelowFailsTheWholeTree) {
    // Changed after the model has been read, so the failure comes from loading the resources and
    // not from SetUp.
    Yard().fileName = u"levels/demo01/yard/missing.xml";
    const auto warnings = Warnings([&] { EXPECT_FALSE(Room().LoadResources(&m_owner)); });
    // The failure travels up from the yard to the room but is reported once.
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(Yard().background, -1);
    EXPECT_TRUE(Yard().objectHandles.empty());
    // What was made stays until it is removed.
    EXPECT_NE(Shelf().background, -1);
    Room().RemoveObjects(m_owner);
    // Neither the recipes nor the title font were loaded in this test, so nothing is left over.
    EXPECT_EQ(m_owner.LiveObjects(), 0);

    // Without an owner, even an empty screen answers false.
    CGameScreen ownerless;
    EXPECT_FALSE(ownerless.LoadResources(nullptr));
}

} // namespace
} // namespace leveltest
