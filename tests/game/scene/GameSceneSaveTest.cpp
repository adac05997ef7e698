// The level's save file on the demo level: its sections in order, a round trip that gives the
// same bytes, the restored state, the edge cases of the format and damaged saves.
#include "engine/core/GameCodes.h"
#include "engine/core/GameTitle.h"
#include "engine/data/Strings.h"
#include "engine/data/XmlDocument.h"
#include "engine/scene/SceneMath.h"
#include "game/scene/LevelSaveReader.h"
#include "platform/Files.h"
#include "tests/game/scene/GameSceneTestEnv.h"
#include "tests/support/TempDir.h"

#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace scenetest {
namespace {

namespace fs = std::filesystem;
using leveltest::Warnings;

// The demo level with a script of its own to save: a recorded object, a stage attribute, two
// ints and a list.
class SavingLevel : public TestLevel {
public:
    // The one object `Init` adds while recording is on. The tests find it again through `recorded`
    // and check its place against the one `Progress` gives it.
    static constexpr const char16_t* kRecordedFile = u"levels/demo01/room/candle.xml";

    // The demo level is built first, and a failure there stops before the object is added, leaving
    // `recorded` at -1. What a derived level adds afterwards comes after recording is off again.
    bool Init() override {
        if (!TestLevel::Init())
            return false;
        // Recording brackets this single add. An object added outside the bracket has to be added
        // again by the loading level itself, as the coin tray is in the group tests.
        SetRecordUserObjects(true);
        recorded = AddAniObject(kRecordedFile);
        SetRecordUserObjects(false);
        return true;
    }
    // Writes the level's own block in two ways: one plain attribute on the element, and a queue of
    // values that carry no names. With the state `Progress` leaves, the block holds state="4",
    // group_int="11 1 " and a number list "2 0 5 ".
    bool SaveLevelState(TiXmlElement* element) override {
        if (!element)
            return false;
        // Set here, the attribute comes ahead of the queue's own in the file, an order the section
        // test compares.
        element->SetAttribute("state", stage);
        // Queued values are told apart by position alone, so these pushes and the pops in
        // `LoadLevelState` must keep the same kinds in the same order. Swapping two of them on one
        // side would load the counter into the flag.
        PushSaveInt(counter);
        PushSaveInt(flag ? 1 : 0);
        PushSaveIntVector(&list);
        return true;
    }
    // No event follows a collection of the demo level: a save's group block says whether it runs.
    GroupTask GetGroupTaskByEvents() override { return GroupTask::kAsSaved; }
    // Takes back what `SaveLevelState` wrote. It also runs when the file has no usable block, and
    // then the attribute and the pops give start values, so it needs no second path for a fresh
    // start.
    bool LoadLevelState(const TiXmlElement* element) override {
        if (!element)
            return false;
        // Counted so that a test can tell one call from none or two, whatever the file looked
        // like.
        ++loads;
        // Copied during the call because `IsLevelBlockFresh` is false again by the time `LoadGame`
        // has returned.
        loadedFresh = IsLevelBlockFresh();
        LevelSaveReader read(*this, element, "saving level");
        // The stage must lie in 0 to 9. A level holding -1 when a block is refused ends up at 0,
        // without a warning beyond the one for the block.
        read.Attribute("state", stage, 0, 9, 0);
        // The same order as the pushes: counter, flag, then the list from its separate queue.
        PopSaveInt(&counter);
        PopSaveBool(&flag);
        PopSaveIntVector(&list);
        return true;
    }

    // Logs each entry of a screen, marked if it happened during a restore. The base class handles
    // the entry first. The id is dereferenced, so a null one is not allowed here.
    void OnScreenEntered(const std::u16string* screenId) override {
        GameScene::OnScreenEntered(screenId);
        entered.push_back(Utf8FromWide(*screenId) + (IsRestoringSave() ? " restoring" : ""));
    }

    // -1 until `Init` has added the object; afterwards its handle for `GetAniObject`.
    int recorded = -1;
    // Screen ids in the order they were entered, for example "id_yard restoring". A test that
    // cares about the load alone clears it after building the level.
    std::vector<std::string> entered;
    // This and the three fields below are the level's saved state. Their start values differ from
    // all that `Progress` sets, so a value lost on the way shows up as 0, false or an empty list.
    int stage = 0;
    int counter = 0;
    bool flag = false;
    std::vector<int> list;
    // Calls of `LoadLevelState` that were given an element.
    int loads = 0;
    // Whether the latest load started the block afresh instead of reading it from the file.
    bool loadedFresh = false;
};

// Changes the first match alone, so a pattern needs enough context to hit the right element:
// animation="0" stands on many items, while id_name="obj_ring" animation="0" picks one. A pattern
// that is not found fails the test and returns the text unchanged, so that a damage case cannot
// pass by damaging nothing.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Child elements by name in file order. A null element gives an empty list, so a missing section
// shows as a failed comparison and not as a crash.
std::vector<std::string> ChildNames(const TiXmlElement* element) {
    std::vector<std::string> names;
    for (const TiXmlElement* child = element ? element->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement())
        names.push_back(child->Value());
    return names;
}

// Attribute names in file order, which TinyXML keeps as they were parsed. A null element gives an
// empty list here too.
std::vector<std::string> AttributeNames(const TiXmlElement* element) {
    std::vector<std::string> names;
    for (const TiXmlAttribute* attribute = element ? element->FirstAttribute() : nullptr; attribute;
         attribute = attribute->Next())
        names.push_back(attribute->Name());
    return names;
}

// Gives the save tests their steps: `Build` makes a level, `Progress` changes it, `SaveText`
// writes it and reads the bytes back, and `LoadInto` applies a text, often one altered by
// `Replace`, to a second level. Comparing the two levels, or the two texts, is then the test.
class GameSceneSaveTest : public GameSceneTest {
protected:
    // The base fixture is set up before the title is changed, and `TearDown` undoes the two in
    // reverse. The temporary data home is a member, so it exists before this runs and outlasts
    // `TearDown`.
    void SetUp() override {
        GameSceneTest::SetUp();
        SetGameTitle(u"Save tests");
    }
    void TearDown() override {
        SetGameTitle(u"");
        GameSceneTest::TearDown();
    }

    // A demo level of the saving kind, built as the game object builds one to restore.
    std::unique_ptr<SavingLevel> Build(bool restoring = true) {
        // Built inside the `Warnings` call below but owned out here, so the level outlives the
        // capture and can be handed to the test.
        auto level = std::make_unique<SavingLevel>();
        std::vector<std::string> warnings = Warnings([&] {
            // Has to come before `Init`: it tells the level whether a save will follow, 1 for a
            // level about to be restored and 0 for one that simply starts.
            level->OnMessage(kMsgApplySaveFollows, restoring ? 1 : 0);
            EXPECT_TRUE(level->Init());
        });
        // Building has to be silent, so a warning a test later counts comes from the save and not
        // from the demo level.
        EXPECT_EQ(warnings, std::vector<std::string>{});
        return level;
    }

    // Builds the path and nothing more. The folder may not exist yet; the tests rely on it being
    // absent until a save has been written.
    fs::path SavePath(const std::string& name) const { return PerUserFolder() / name; }

    // Saves under the name and returns the bytes as they stand on disk, so the tests look at the
    // real file and not at a document in memory. Saving under the same name again replaces the
    // file, hence "again.xml" where a second save is compared with the first.
    std::string SaveText(GameScene& level, const std::string& name = "slot.xml") {
        // `SaveGame` takes the name by pointer, so the converted string needs a variable that
        // lives through the call.
        const std::u16string wide = WideFromUtf8(name);
        EXPECT_TRUE(level.SaveGame(&wide, 0));
        return testsupport::ReadFileText(SavePath(name));
    }

    // Parses the text as the profile list does; the document lives for the test.
    const TiXmlDocument* Parse(const std::string& text) {
        // Each document sits behind its own pointer, so the one returned stays where it is when a
        // later call makes the vector grow. Tests hold elements of a document long after the call
        // that parsed it.
        m_documents.push_back(std::make_unique<TiXmlDocument>());
        ParseXmlText(*m_documents.back(), text, "slot.xml", TIXML_DEFAULT_ENCODING);
        return m_documents.back().get();
    }

    // A new level with the text applied; the warnings of the load.
    std::vector<std::string> LoadInto(GameScene& level, const std::string& text) {
        // Parsed outside the capture: the warnings returned are those of applying the save. Tests
        // that want the parser's warnings counted as well parse inside their own `Warnings` call.
        const TiXmlDocument* document = Parse(text);
        // True is expected for damaged texts too. A load that drops some of the file still counts
        // as applied; the warnings tell what was dropped.
        return Warnings([&] { EXPECT_TRUE(level.LoadGame(document)); });
    }

    // Moves the level away from how Init left it, through the state the save covers.
    void Progress(SavingLevel& level) {
        // Two stores are touched on purpose: this value belongs to the game and outlives the
        // level, the next one belongs to the level. They come back from separate sections of the
        // file.
        m_game->GetDialogSystem().SetEventValue(u"showcase_visited", 3);
        level.GetEventStore().SetEventValue(u"chest_open", 1);
        // The vase is the ordinary collected item: counted once, disabled, and its object hidden.
        CScreenItem* vase = level.FindItem(u"obj_vase", -1, false);
        vase->state = CScreenItem::kStateCollected;
        vase->enabled = false;
        level.GetAniObject(vase->object)->SetVisible(false);
        // The handle is the collected key item, which has a count of its own, and it goes into the
        // inventory below.
        CScreenItem* handle = level.FindItem(u"kit_handle", -1, false);
        handle->state = CScreenItem::kStateCollected;
        handle->locked = true;
        // The file keeps whole pixels and cuts the fraction off. 12.9 has to come back as 12;
        // rounding would give 13 and be noticed.
        level.GetAniObject(handle->object)->SetPosition(12.9f, 34.2f);
        // No check of its own reads the rotation back. It is covered by comparing the bytes of the
        // first save with those of the second.
        level.GetAniObject(handle->object)->SetRotation(0.5f);
        level.AddInventoryItem(handle->object, handle, 0, 0, false);
        CContactObject* chest = level.FindContactObject(u"cobj_chest", nullptr);
        EAniObject* chestObject = level.GetAniObject(chest->object);
        // After these three calls the chest shows animation 1, stands still and holds its last
        // frame, so the load has to restore an animation without starting it.
        chestObject->SetHoldLastFrame(true);
        chestObject->PlayAnimation(1, 1);
        chestObject->Stop();
        // Neither 0 nor 255, so neither a lost value nor a default could pass for it.
        chestObject->SetAlpha(200);
        chest->drawMode = CContactObject::kDrawSuperFront;
        CContactObject* door = level.FindContactObject(u"cobj_door", nullptr);
        // The door is left playing, the opposite of the chest, so both values of "played_now" go
        // through the round trip.
        level.GetAniObject(door->object)->PlayAnimation(1, -1);
        level.GetScreenStageTable().SetStage(u"id_room", 1);
        // Added by the level's script and not by its data file, so its place comes back through
        // "user_ani_objects" in the level's own block.
        EAniObject* recorded = level.GetAniObject(level.recorded);
        recorded->SetPosition(70.0f, 80.0f);
        recorded->PlayAnimation(0, -1);
        level.stage = 4;
        level.counter = 11;
        level.flag = true;
        // The zero in the middle shows that a 0 is a value of the list and does not end it.
        level.list = {2, 0, 5};
    }

    // Keeps the saves of a test out of the real data folder. As a member it is made anew for each
    // test.
    testsupport::TempDataHome m_home;
    // Documents made by `Parse`, kept until the test ends because the tests hold plain pointers
    // into them.
    std::vector<std::unique_ptr<TiXmlDocument>> m_documents;
};

// Pins the layout of the file: the order of sections, of items and of attributes. Nothing is
// changed after the level is built, so the values are those of a fresh start.
TEST_F(GameSceneSaveTest, TheFileHoldsItsSectionsInTheirOrder) {
    auto level = Build(false);
    const std::string text = SaveText(*level);
    EXPECT_TRUE(text.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<root_save_data>\n")) << text;
    const TiXmlElement* root = Parse(text)->FirstChildElement("root_save_data");
    // The level's own block comes last, after the data common to all levels of this scene type.
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"common_data", "game_scene_data", "user_data"}));
    const TiXmlElement* data = root->FirstChildElement("game_scene_data");
    EXPECT_EQ(ChildNames(data), (std::vector<std::string>{"global_events", "level_events", "items", "contact_objects",
                                                          "group_mode", "game_scene", "stages", "interface_panel_data",
                                                          "dnevnik_data", "dialog_panel_data", "comics_data"}));
    const TiXmlElement* common = root->FirstChildElement("common_data");
    EXPECT_STREQ(common->Attribute("current_scene"), "id_room");
    // The game object here has built no scene: its current scene id is 0.
    EXPECT_STREQ(common->Attribute("level_number"), "0");

    // Items: the recipe's result first, then the screens depth first, each with its fields in order.
    std::vector<std::string> ids;
    // Goes by element name to the next item and collects the ids, so the comparison below covers
    // both order and completeness: an item missing, doubled or moved makes the lists differ.
    for (const TiXmlElement* item = data->FirstChildElement("items")->FirstChildElement("item"); item;
         item = item->NextSiblingElement("item"))
        ids.push_back(item->Attribute("id_name"));
    EXPECT_EQ(ids, (std::vector<std::string>{"kit_knife", "kit_coin", "obj_vase", "obj_book", "obj_clock", "obj_apple",
                                             "obj_cup", "obj_hat", "obj_shoe", "obj_globe", "obj_coin", "kit_lamp",
                                             "kit_blade", "obj_bottle", "obj_ring", "kit_handle", "mod_it_01",
                                             "mod_it_02", "mod_it_03"}));
    const TiXmlElement* vase = data->FirstChildElement("items")->FirstChildElement("item");
    // The null test comes first, so a file without a vase ends the walk and is reported by the
    // assertion below instead of being dereferenced.
    while (vase && std::string(vase->Attribute("id_name")) != "obj_vase")
        vase = vase->NextSiblingElement("item");
    ASSERT_NE(vase, nullptr);
    EXPECT_EQ(AttributeNames(vase), (std::vector<std::string>{"id_name", "animation", "state", "enable", "locked",
                                                              "key_for_locked", "third_mode", "draw_mode", "ori",
                                                              "angle", "visible", "item_in_toolbar", "x", "y"}));
    // Angles are written with six decimals and positions as whole numbers, which is why a round
    // trip keeps a rotation of 0.5 but cuts a position of 12.9.
    EXPECT_STREQ(vase->Attribute("angle"), "0.000000");
    EXPECT_STREQ(vase->Attribute("x"), "300");

    std::vector<std::string> contacts;
    const TiXmlElement* firstContact = data->FirstChildElement("contact_objects")->FirstChildElement();
    for (const TiXmlElement* contact = firstContact; contact; contact = contact->NextSiblingElement())
        contacts.push_back(contact->Attribute("id_name"));
    EXPECT_EQ(contacts, (std::vector<std::string>{"cobj_chest", "cobj_door", "cobj_painting", "cobj_well"}));
    // Checked on the first contact object, the chest.
    EXPECT_EQ(AttributeNames(firstContact),
              (std::vector<std::string>{"id_name", "animation", "played_now", "draw_mode", "visible", "focus_animation",
                                        "pos_x", "pos_y", "focus_pos_x", "focus_pos_y", "alpha", "ori", "angle",
                                        "hint_particles", "latest_default"}));

    // The level's own attributes, then the queue.
    const TiXmlElement* user = root->FirstChildElement("user_data");
    // "state" is there first because `SaveLevelState` sets it; the queue's attributes and the
    // recorded objects follow.
    EXPECT_EQ(AttributeNames(user),
              (std::vector<std::string>{"state", "group_int", "group_float", "user_ani_objects"}));
    // The counter 0 and the flag false, each followed by a space, the last one too. Damage cases
    // elsewhere rely on that trailing space in their patterns.
    EXPECT_STREQ(user->Attribute("group_int"), "0 0 ");
    EXPECT_EQ(ChildNames(user), std::vector<std::string>{"vec_group_int"});
    // The list is empty at this point and still has its element: an entry is written for each
    // pushed list, so that the pops on loading find one to match.
    EXPECT_EQ(ChildNames(user->FirstChildElement("vec_group_int")), std::vector<std::string>{"group_int"});
}

// The main round trip. A level that has moved on is saved and destroyed, a second one is built and
// loaded, and it has to write the same bytes and hold the same state.
TEST_F(GameSceneSaveTest, SavedLevelBuiltAnewSavesTheSameBytesWithItsStateBack) {
    auto saved = Build(false);
    Progress(*saved);
    const std::string first = SaveText(*saved);
    // The level's event store goes with it, but "showcase_visited" lives in the game's dialogue
    // system and would still be 3. Without the reset that follows, the later check on it would
    // pass even if the load did nothing.
    saved.reset();
    // A new game, as far as the game-wide store goes; the scene change sets the costume again.
    m_game->GetDialogSystem().ResetEvents();
    // Put back after the reset because this event is part of the saved game-wide values; left out,
    // it would not be as a real change of scene leaves it.
    m_game->GetDialogSystem().SetEventValue(u"main_pers_change_clothes", 0);

    auto loaded = Build();
    EXPECT_EQ(LoadInto(*loaded, first), std::vector<std::string>{});
    // The comparison covers fields that have no check below. It cannot see a field that is dropped
    // both on saving and on loading, so the checks that follow look at the loaded level itself.
    EXPECT_EQ(SaveText(*loaded, "again.xml"), first);

    EXPECT_EQ(m_game->GetDialogSystem().GetEventValue(u"showcase_visited"), 3);
    EXPECT_EQ(loaded->GetEventStore().GetEventValue(u"chest_open"), 1);
    // The vase and the handle were collected.
    EXPECT_EQ(loaded->GetCollectedItemCount(), 1);
    // The two counts are separate: the vase gives 1 there and the handle 1 here, not 2 in one of
    // them.
    EXPECT_EQ(loaded->GetCollectedKeyItemCount(), 1);
    const CScreenItem* vase = loaded->FindItem(u"obj_vase", -1, false);
    EXPECT_EQ(vase->state, CScreenItem::kStateCollected);
    EXPECT_FALSE(vase->enabled);
    EXPECT_FALSE(loaded->GetAniObject(vase->object)->IsVisible());
    CScreenItem* handle = loaded->FindItem(u"kit_handle", -1, false);
    EXPECT_TRUE(handle->locked);
    // 12.9 was set, and 12 is what the whole-pixel position in the file gives.
    EXPECT_EQ(loaded->GetAniObject(handle->object)->GetPosition().x, 12.0f);
    ASSERT_EQ(loaded->GetInventory().size(), 1u);
    // The same item the level finds by id, not a copy: the inventory entry points into the level's
    // own items.
    EXPECT_EQ(loaded->GetInventory()[0].item, handle);
    EXPECT_EQ(loaded->GetAniObject(handle->object)->GetCurrentAnimation(), 2);
    const CContactObject* chest = loaded->FindContactObject(u"cobj_chest", nullptr);
    const EAniObject* chestObject = loaded->GetAniObject(chest->object);
    EXPECT_EQ(chest->drawMode, CContactObject::kDrawSuperFront);
    EXPECT_EQ(chestObject->GetCurrentAnimation(), 1);
    // Animation 1 is selected but not started, as the chest was saved; the door further down has
    // to be playing.
    EXPECT_FALSE(chestObject->IsPlaying());
    EXPECT_TRUE(chestObject->GetHoldLastFrame());
    EXPECT_EQ(chestObject->GetAlpha(), 200);
    EXPECT_TRUE(loaded->GetAniObject(loaded->FindContactObject(u"cobj_door", nullptr)->object)->IsPlaying());
    EXPECT_EQ(loaded->GetScreenStageTable().GetStage(u"id_room"), 1);
    EXPECT_EQ(loaded->GetAniObject(loaded->recorded)->GetPosition().x, 70.0f);
    EXPECT_EQ(loaded->stage, 4);
    EXPECT_EQ(loaded->counter, 11);
    EXPECT_TRUE(loaded->flag);
    EXPECT_EQ(loaded->list, (std::vector<int>{2, 0, 5}));
}

// The collected counts are the save's alone, whatever the level had counted before the save was
// applied: takes of its own, or the same save applied once already.
TEST_F(GameSceneSaveTest, TheCollectedCountsAreTheSavesWhateverTheLevelCountedBefore) {
    // The save holds one ordinary item, the vase, and one key item, the handle.
    auto saved = Build(false);
    Progress(*saved);
    const std::string text = SaveText(*saved);
    saved.reset();
    auto loaded = Build();
    // Two items other than the saved ones, so the level has counts of 1 and 1 before the load. If
    // the load added to them, the first pass would show 2 and 2 and the next one 3 and 3.
    loaded->TakeItemInstantly(u"obj_book");
    loaded->TakeItemInstantly(u"kit_blade");
    ASSERT_EQ(loaded->GetCollectedItemCount(), 1);
    ASSERT_EQ(loaded->GetCollectedKeyItemCount(), 1);
    // The second pass applies the same text to the already restored level, so the counts have to
    // be set anew by each load.
    for (int load = 1; load <= 2; ++load) {
        SCOPED_TRACE(load);
        LoadInto(*loaded, text);
        EXPECT_EQ(loaded->GetCollectedItemCount(), 1);
        EXPECT_EQ(loaded->GetCollectedKeyItemCount(), 1);
    }
}

// The level's block is taken whole or not at all. Values in the queue have no names, so one
// missing value could shift the rest into the wrong variables; the whole block then starts afresh,
// with one warning and the rest of the save intact.
TEST_F(GameSceneSaveTest, AMissingCutOrDoubledLevelBlockStartsAfreshWithOneWarning) {
    auto saved = Build(false);
    Progress(*saved);
    const std::string text = SaveText(*saved);
    // Found with its four spaces of indent, so that cutting the block out removes whole lines and
    // leaves the text around it as it was.
    const std::size_t blockStart = text.find("    <user_data ");
    const std::size_t blockEnd = text.find("</user_data>\n");
    ASSERT_NE(blockStart, std::string::npos);
    ASSERT_NE(blockEnd, std::string::npos);
    // 13 is the length of the closing tag, 12 characters, and its line break.
    const std::string block = text.substr(blockStart, blockEnd + 13 - blockStart);
    // The part holding the number lists, from its indent to its line break: 16 characters of
    // closing tag and one more.
    const std::string lists = text.substr(text.find("        <vec_group_int>"),
                                          text.find("</vec_group_int>\n") + 17 - text.find("        <vec_group_int>"));
    struct Case {
        const char* what;
        std::string from;
        std::string to;
        // Empty: the file's block is whole and read.
        const char* warning;
    };
    // Too few values make the block fresh, too many do not. "11 " gives one number where the level
    // pops two, so it is refused; "11 1 9 " gives both and the 9 is left over, so 11 and 1 are
    // taken without a warning. The same holds for a number list too few or too many.
    const Case cases[] = {
        {"no block", block, "", "no \"user_data\""},
        {"the block twice", block, block + block, "\"user_data\" twice"},
        {"the first value list one short", "group_int=\"11 1 \"", "group_int=\"11 \"",
         "1 of the level's 2 whole numbers"},
        {"the number list missing", "<group_int group_int=\"2 0 5 \" />", "", "0 of the level's 1 number lists"},
        {"no number lists at all", lists, "", "0 of the level's 1 number lists"},
        {"no state", "<user_data state=\"4\" ", "<user_data ", "no \"state\" in \"user_data\""},
        {"a value more than the level takes", "group_int=\"11 1 \"", "group_int=\"11 1 9 \"", ""},
        {"a list more than the level takes", "<group_int group_int=\"2 0 5 \" />",
         "<group_int group_int=\"2 0 5 \" /><group_int group_int=\"3 \" />", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto loaded = Build();
        // A stage the level cannot take, as a start value from a save without its block gives: the
        // level's own check puts it right without a second line.
        loaded->stage = -1;
        const std::vector<std::string> warnings = LoadInto(*loaded, Replace(text, c.from, c.to));
        // One call in every case, also with no block in the file or two of them, so a level can
        // rely on `LoadLevelState` to set its state.
        EXPECT_EQ(loaded->loads, 1);
        EXPECT_FALSE(loaded->IsLevelBlockFresh());
        // The rest of the save is the file's either way.
        EXPECT_EQ(loaded->GetEventStore().GetEventValue(u"chest_open"), 1);
        // The cases with a surplus: the block is read from the file and the extra values are
        // ignored.
        if (*c.warning == '\0') {
            EXPECT_EQ(warnings, std::vector<std::string>{});
            EXPECT_FALSE(loaded->loadedFresh);
            EXPECT_EQ(loaded->stage, 4);
            EXPECT_EQ(loaded->counter, 11);
            EXPECT_EQ(loaded->list, (std::vector<int>{2, 0, 5}));
            continue;
        }
        ASSERT_EQ(warnings.size(), 1u);
        // The start of the message names what was wrong, and the fixed second half tells that the
        // whole block was given up.
        EXPECT_NE(warnings[0].find(std::string(c.warning) + "; the level's own state starts afresh"), std::string::npos)
            << warnings[0];
        // Nothing of the block is half taken: every value and the recorded object are as Init left them.
        EXPECT_TRUE(loaded->loadedFresh);
        // Also where this value itself was readable. With the number list missing, the file still
        // holds state="4" and "11 1 ", and yet both stage and counter are back at 0.
        EXPECT_EQ(loaded->stage, 0);
        EXPECT_EQ(loaded->counter, 0);
        EXPECT_FALSE(loaded->flag);
        EXPECT_EQ(loaded->list, std::vector<int>{});
        // 70 is where `Progress` put the object, so any other place shows that its record was
        // dropped together with the rest of the block.
        EXPECT_NE(loaded->GetAniObject(loaded->recorded)->GetPosition().x, 70.0f);
    }

    // A file with no saved level still hands the level its block, with the file's one warning.
    auto loaded = Build();
    // Parsed inside the capture this time, so the single warning counted below is the total for
    // parsing and loading.
    std::vector<std::string> warnings = Warnings([&] {
        TiXmlDocument document;
        ParseXmlText(document, "<other/>", "slot.xml", TIXML_DEFAULT_ENCODING);
        EXPECT_TRUE(loaded->LoadGame(&document));
    });
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(loaded->loads, 1);
    EXPECT_TRUE(loaded->loadedFresh);
}

// Small rules of the format, each in its own block with a level of its own, so that no case sees
// what another one loaded. The shared text is a save of the level as built.
TEST_F(GameSceneSaveTest, FormatEdgeCases) {
    auto level = Build(false);
    const std::string text = SaveText(*level);

    // Saved while no screen was current: no "current_scene", and loading keeps the screen.
    {
        // Never initialised, so it has no current screen, and saving it has to work all the same.
        SavingLevel bare;
        const std::string withoutScreen = SaveText(bare, "bare.xml");
        EXPECT_EQ(Parse(withoutScreen)
                      ->FirstChildElement("root_save_data")
                      ->FirstChildElement("common_data")
                      ->Attribute("current_scene"),
                  nullptr);
        auto loaded = Build();
        loaded->GetEventStore();
        LoadInto(*loaded, withoutScreen);
        // Without a saved screen the load stays on the one the level opened with.
        EXPECT_EQ(*loaded->GetCurrentScreenId(), u"id_room");
    }
    // The saved screen is entered at once, the level told that a restore enters it; a screen the
    // level lacks leaves the first one.
    {
        auto loaded = Build();
        // Drops what building the level logged, so that only the load's entry is left to compare.
        loaded->entered.clear();
        LoadInto(*loaded, Replace(text, "current_scene=\"id_room\"", "current_scene=\"id_yard\""));
        EXPECT_EQ(*loaded->GetCurrentScreenId(), u"id_yard");
        // Exactly one entry: the load goes straight to the saved screen and does not pass through
        // the first one again.
        EXPECT_EQ(loaded->entered, std::vector<std::string>{"id_yard restoring"});
        // The restoring mark holds during the load only. Left on, later screen changes by the
        // player would look like part of a restore.
        EXPECT_FALSE(loaded->IsRestoringSave());
        auto lost = Build();
        EXPECT_EQ(LoadInto(*lost, Replace(text, "current_scene=\"id_room\"", "current_scene=\"id_cellar\"")).size(),
                  1u);
        EXPECT_EQ(*lost->GetCurrentScreenId(), u"id_room");
    }
    // An item in the toolbar comes back into the inventory, playing its inventory animation.
    {
        auto loaded = Build();
        std::string inToolbar = Replace(text, "id_name=\"obj_ring\" animation=\"0\" state=\"1\"",
                                        "id_name=\"obj_ring\" animation=\"0\" state=\"7\"");
        // item_in_toolbar="0" stands on many items, so the ring is picked by the position that
        // follows it in the file.
        inToolbar = Replace(inToolbar, "item_in_toolbar=\"0\" x=\"600\" y=\"424\"",
                            "item_in_toolbar=\"1\" x=\"600\" y=\"424\"");
        EXPECT_EQ(LoadInto(*loaded, inToolbar), std::vector<std::string>{});
        ASSERT_EQ(loaded->GetInventory().size(), 1u);
        // The inventory entry leads back to the level's item, so its id tells which entry of the
        // file was taken.
        const CScreenItem* ring = loaded->GetInventory()[0].item;
        EXPECT_EQ(ring->id, u"obj_ring");
        EXPECT_EQ(loaded->GetAniObject(ring->object)->GetCurrentAnimation(), 2);
    }
    // "played_now" 0 keeps the animation but stands still; 1 plays it.
    for (const char* played : {"0", "1"}) {
        SCOPED_TRACE(played);
        auto loaded = Build();
        // The animation is set to 1 in both passes and "played_now" alone differs, so the standing
        // or playing chest can be put down to that attribute.
        const std::string chest =
            Replace(text, "id_name=\"cobj_chest\" animation=\"0\" played_now=\"0\"",
                    std::string("id_name=\"cobj_chest\" animation=\"1\" played_now=\"") + played + "\"");
        LoadInto(*loaded, chest);
        const EAniObject* object = loaded->GetAniObject(loaded->FindContactObject(u"cobj_chest", nullptr)->object);
        EXPECT_EQ(object->GetCurrentAnimation(), 1);
        EXPECT_EQ(object->IsPlaying(), played[0] == '1');
    }
    // The back button comes back as it was saved, and so does the cursor where the game can save
    // with it so. Hidden in a room with nothing to point in its place, no save of the game's has
    // it: it shows again, with a warning, or the scene would take no input for good.
    for (const char* shown : {"0", "1"}) {
        SCOPED_TRACE(shown);
        auto loaded = Build();
        // Set to the opposite of what the file will say, so that a load which leaves the two alone
        // does not pass.
        loaded->SetCursorVisible(shown[0] != '1');
        loaded->SetBackButtonActive(shown[0] != '1');
        std::string hidden = Replace(text, "visible_cursor=\"1\"", std::string("visible_cursor=\"") + shown + "\"");
        hidden = Replace(hidden, "button_back_visible=\"1\"", std::string("button_back_visible=\"") + shown + "\"");
        const std::vector<std::string> warnings = LoadInto(*loaded, hidden);
        if (shown[0] == '1') {
            EXPECT_EQ(warnings, std::vector<std::string>{});
        } else {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find("the pointer is saved hidden"), std::string::npos) << warnings[0];
        }
        // Visible in both passes: in one because the file says so, in the other because the load
        // overrides it. The back button has no such override and simply follows the file.
        EXPECT_TRUE(loaded->IsCursorVisible());
        EXPECT_EQ(loaded->IsBackButtonActive(), shown[0] == '1');
    }
    // "minigame_now" 1 starts the minigame panel's hint charge and leaves the dialogue panel's
    // layout alone; 0 puts the dialogue panel back to mode 0 with its two default places.
    for (const char* minigame : {"0", "1"}) {
        SCOPED_TRACE(minigame);
        auto loaded = Build();
        // Mode 1 is set beforehand so that it can be seen whether the load puts the layout back to
        // mode 0 or leaves it alone.
        loaded->SetDialogMode(1, false);
        // Saved in minigame mode, the file names the screen it runs on.
        const std::string inMinigame = Replace(text, "minigame_screen=\"\"", "minigame_screen=\"id_room\"");
        LoadInto(*loaded, Replace(inMinigame, "minigame_now=\"0\"", std::string("minigame_now=\"") + minigame + "\""));
        EXPECT_EQ(loaded->IsMinigameMode(), minigame[0] == '1');
        EXPECT_EQ(loaded->IsCharging(), minigame[0] == '1');
        // The places the layout holds, seen through the index of one more.
        EXPECT_EQ(loaded->AddPersonPosition({0.0f, 0.0f}), minigame[0] == '1' ? 1 : 2);
    }
}

// A save may be made while a taken item is still flying to the inventory. The flight itself is not
// restored: the item lands during the load, without the effects of taking it a second time.
TEST_F(GameSceneSaveTest, AKeyItemSavedInFlightLandsInTheInventoryOnLoading) {
    // Taking the handle adds to an event, which the save holds already: landing must not add again.
    const EventListEntry addOne{u"chest_open", 1, kApplyAdd, kCompareEqual};
    auto saved = Build(false);
    CScreenItem* handle = saved->FindItem(u"kit_handle", -1, false);
    // Put on the built level by hand, and again on the second level below, since the file does not
    // carry an item's list of events.
    handle->takeEvents.push_back(addOne);
    ASSERT_TRUE(saved->TakeItemById(u"kit_handle", false));
    ASSERT_EQ(handle->state, CScreenItem::kStateTaken);
    // Read after the take, so it already includes the added 1. It is the value the save holds and
    // the one the restored level must show.
    const int opened = saved->GetEventStore().GetEventValue(u"chest_open");
    const std::string text = SaveText(*saved);
    const TiXmlElement* item = Parse(text)
                                   ->FirstChildElement("root_save_data")
                                   ->FirstChildElement("game_scene_data")
                                   ->FirstChildElement("items")
                                   ->FirstChildElement("item");
    while (item && std::string(item->Attribute("id_name")) != "kit_handle")
        item = item->NextSiblingElement("item");
    ASSERT_NE(item, nullptr);
    // Saved as taken and not yet in the toolbar. It is this pair that the load has to turn into a
    // landed item.
    EXPECT_STREQ(item->Attribute("state"), "2");
    EXPECT_STREQ(item->Attribute("item_in_toolbar"), "0");

    auto loaded = Build();
    // Fetched before the load and used after it: the load changes the level's items in place and
    // does not replace them.
    CScreenItem* landed = loaded->FindItem(u"kit_handle", -1, false);
    landed->takeEvents.push_back(addOne);
    EXPECT_EQ(LoadInto(*loaded, text), std::vector<std::string>{});
    EXPECT_EQ(landed->state, CScreenItem::kStateCollected);
    ASSERT_EQ(loaded->GetInventory().size(), 1u);
    EXPECT_EQ(loaded->GetInventory()[0].item, landed);
    // The item must not stay among those in flight as well, or it would be both on its way and in
    // the inventory.
    EXPECT_TRUE(loaded->GetTakenItems().empty());
    EXPECT_EQ(loaded->GetCollectedKeyItemCount(), 1);
    // Applying the take events on landing would give one more than `opened`.
    EXPECT_EQ(loaded->GetEventStore().GetEventValue(u"chest_open"), opened);
    // Landing skips the events, yet the item has to keep its list unchanged.
    EXPECT_EQ(landed->takeEvents, EventList{addOne});
}

// Saves a group collection in the middle, with one of three nuggets collected and the gadget
// showing, and expects the loaded level to go on from there at once.
TEST_F(GameSceneSaveTest, AGroupCollectionUnderWayComesBackWithItsGadget) {
    const std::vector<std::u16string> nuggets{u"mod_it_01", u"mod_it_02", u"mod_it_03"};
    const std::u16string yard = u"id_yard";
    constexpr const char16_t* kTray = u"levels/demo01/yard/coin_tray.xml";
    auto saved = Build(false);
    // The save names the group object by its handle, so both levels have to add the tray at the
    // same point. The loading level asserts that it got the same number.
    const int tray = saved->AddAniObject(kTray);
    ASSERT_TRUE(saved->ChangeScreen(&yard, -1, nullptr, false, false));
    ASSERT_TRUE(saved->StartGroupModeShown(nuggets, tray, u"kit_coin"));
    // Fractions again, to show that the group object's place is cut to whole pixels: 516.7 and
    // 722.2 come back as 516 and 722.
    saved->GetAniObject(tray)->SetPosition(516.7f, 722.2f);
    CScreenItem* first = saved->FindItem(u"mod_it_01", -1, false);
    // One nugget already collected, so that a restored count of 1 differs from a collection
    // started anew.
    first->state = CScreenItem::kStateCollected;
    first->enabled = false;
    saved->ShowGudget(true, 2, 0);
    // Without a target the saved position of the gadget would say nothing, and the comparison at
    // the end would be empty.
    ASSERT_TRUE(saved->GetGudget().HasTarget());
    const PointF target = saved->GetGudget().GetTarget();
    const std::string text = SaveText(*saved);

    const TiXmlElement* group = Parse(text)
                                    ->FirstChildElement("root_save_data")
                                    ->FirstChildElement("game_scene_data")
                                    ->FirstChildElement("group_mode");
    EXPECT_EQ(AttributeNames(group),
              (std::vector<std::string>{"ani_group_item", "ani_group_items_pos_x", "ani_group_items_pos_y",
                                        "group_final_item", "group_mode_state", "fade_group_start_mode"}));
    EXPECT_EQ(ChildNames(group), (std::vector<std::string>{"items", "gudget_info"}));
    EXPECT_STREQ(group->Attribute("ani_group_items_pos_x"), "516");
    EXPECT_EQ(AttributeNames(group->FirstChildElement("gudget_info")),
              (std::vector<std::string>{"enable", "visible", "color", "state", "find_pos_x", "find_pos_y"}));

    auto loaded = Build();
    ASSERT_EQ(loaded->AddAniObject(kTray), tray);
    EXPECT_EQ(LoadInto(*loaded, text), std::vector<std::string>{});
    // `saved` is not destroyed in this test, since its gadget's state is compared with the loaded
    // one further down. The second file therefore gets another name.
    EXPECT_EQ(SaveText(*loaded, "again.xml"), text);
    EXPECT_EQ(loaded->GetGroupItemIds(), nuggets);
    EXPECT_EQ(loaded->GetGroupState(), GameScene::kGroupCollecting);
    EXPECT_EQ(loaded->GetGroupFinalItemId(), u"kit_coin");
    EXPECT_FALSE(loaded->IsGroupFade());
    // The block's attributes hold no count. It follows from the state of the group's items, one of
    // which is collected.
    EXPECT_EQ(loaded->GetGroupCollectedCount(), 1);
    const EAniObject* trayObject = loaded->GetAniObject(tray);
    EXPECT_EQ(trayObject->GetPosition().x, 516.0f);
    EXPECT_EQ(trayObject->GetPosition().y, 722.0f);
    EXPECT_EQ(trayObject->GetOrientation(), EAniObject::kOrientCentre);
    EXPECT_TRUE(trayObject->IsVisible());
    const EAniObject* panel = loaded->GetAniObject(loaded->GetGroupPanel());
    EXPECT_TRUE(panel->IsVisible());
    // The panel is fully shown at its final place straight after the load; it does not slide or
    // fade in a second time.
    EXPECT_EQ(panel->GetAlpha(), 255);
    EXPECT_EQ(panel->GetPosition().y, GameScene::kGroupPanelShown.y);
    // Only the nuggets are looked for.
    EXPECT_EQ(loaded->GetFindFilter(), nuggets);
    EXPECT_EQ(loaded->GetGudget().GetColor(), 2);
    EXPECT_EQ(loaded->GetGudget().GetState(), saved->GetGudget().GetState());
    EXPECT_TRUE(loaded->GetGudget().HasTarget());
    // Compared with the target taken before saving, so the place was read back from the file and
    // not searched for again with another result.
    EXPECT_EQ(loaded->GetGudget().GetTarget().x, target.x);
    EXPECT_EQ(loaded->GetGudget().GetTarget().y, target.y);
}

// The demo level whose events say what they are told of its group collection, which it starts
// again as the nuggets' group.
class GroupTaskLevel : public SavingLevel {
public:
    static constexpr const char16_t* kTrayFile = u"levels/demo01/yard/coin_tray.xml";
    static inline const std::vector<std::u16string> kNuggets{u"mod_it_01", u"mod_it_02", u"mod_it_03"};

    // The tray is added after the base class has switched recording off, so it is no recorded
    // object of the save. A tray that could not be added fails the level, since each collection
    // here needs it.
    bool Init() override {
        if (!SavingLevel::Init())
            return false;
        tray = AddAniObject(kTrayFile);
        return tray != -1;
    }
    // The answer is whatever the test puts in `task`, so the rows can pair any saved block with
    // any story.
    GroupTask GetGroupTaskByEvents() override { return task; }
    // Counts the call before looking at `startable`. A test can thus tell "asked to start, but
    // nothing to start with" from "not asked at all".
    void StartGroupTask() override {
        ++starts;
        if (startable)
            StartGroupMode(kNuggets, tray, u"kit_coin", true);
    }

    // Set by the test between building and loading: the load is when the answer matters.
    GroupTask task = GroupTask::kNone;
    // False as for a level without the collection's group object: its story starts nothing.
    bool startable = true;
    int tray = -1;
    int starts = 0;
};

// A save's group block against what the level's events say of the collection: a collection that
// runs comes back whatever became of its block, one that has ended stays ended, one where none
// runs is refused, and with the events unable to tell the block decides.
TEST_F(GameSceneSaveTest, TheGroupCollectionFollowsTheLevelsEvents) {
    using Task = GameScene::GroupTask;
    const std::u16string yard = u"id_yard";
    // Makes a save of a collection that runs or of one on its way out. The level is built by hand
    // because `Build` makes the other class. The returned text does not depend on the file, so the
    // second call may overwrite the first one's.
    const auto savedWith = [&](bool leaving) {
        GroupTaskLevel level;
        level.OnMessage(kMsgApplySaveFollows, 0);
        EXPECT_TRUE(level.Init());
        EXPECT_TRUE(level.ChangeScreen(&yard, -1, nullptr, false, false));
        EXPECT_TRUE(level.StartGroupModeShown(GroupTaskLevel::kNuggets, level.tray, u"kit_coin"));
        if (leaving)
            level.FinishGroupMode(true);
        return SaveText(level);
    };
    const std::string collecting = savedWith(false);
    const std::string leaving = savedWith(true);
    const std::size_t blockStart = collecting.find("<group_mode ");
    // 13 is the length of the closing tag itself.
    const std::size_t blockEnd = collecting.find("</group_mode>") + 13;
    const std::string withoutBlock = collecting.substr(0, blockStart) + collecting.substr(blockEnd);
    // The save with the nugget taken before it was made.
    const auto taken = [](std::string save, const std::string& id) {
        // The items section writes id_name, the group's own list writes id, so this finds the
        // item's entry and not its mention in the group block.
        const std::size_t at = save.find("<item id_name=\"" + id + "\"");
        EXPECT_NE(at, std::string::npos) << id;
        if (at == std::string::npos)
            return save;
        const std::size_t end = save.find('>', at);
        // The edit is confined to this one tag, without its closing bracket. On the whole text
        // `Replace` would change the first item in the file instead.
        std::string item = save.substr(at, end - at);
        // The leading space makes each pattern match a whole attribute name, so " state=" cannot
        // match the end of a longer one.
        item = Replace(Replace(item, " state=\"1\"", " state=\"7\""), " enable=\"1\"", " enable=\"0\"");
        return save.replace(at, end - at, item);
    };
    // Moves the saved group from collecting to the step that gives the final item. The items are
    // left as they are, so rows can pair this step with any number of nuggets taken.
    const auto finalStep = [](const std::string& save) {
        return Replace(save, "group_mode_state=\"1\"", "group_mode_state=\"3\"");
    };
    const std::string allTaken = taken(taken(taken(collecting, "mod_it_01"), "mod_it_02"), "mod_it_03");

    // One row pairs what the events say with a save, and lists what has to be seen after the load.
    struct Row {
        const char* what;
        Task task;
        std::string save;
        // The level started its collection again; the group is on after the restore; its state.
        bool started;
        // Not the same as `started`: a level asked to start its collection may have nothing to
        // start it with, and a collection may be on without having been started again.
        bool active;
        int state;
        std::size_t warnings;
        // False as for a level without the collection's group object.
        bool startable = true;
        // What the counter counts after the restore.
        int counted = 0;
    };
    // Read by task. A running collection with a sound block is restored as saved; with a missing
    // or unusable block it is started again and warned about. Unusable also covers a final step
    // whose items are not all taken, or an item listed twice. If none runs, any block is refused.
    // Putting 9999 in front of the handle's digits makes a number far beyond the level's objects.
    // Where mod_it_01 and mod_it_03 are taken but not the second nugget, the restarted collection
    // counts 2.
    const Row rows[] = {
        {"running, as saved", Task::kRunning, collecting, false, true, GameScene::kGroupCollecting, 0},
        {"running, the block removed", Task::kRunning, withoutBlock, true, true, GameScene::kGroupAppearing, 1},
        {"running, an unknown group object", Task::kRunning,
         Replace(collecting, "ani_group_item=\"", "ani_group_item=\"9999"), true, true, GameScene::kGroupAppearing, 1},
        {"running, its state out of range", Task::kRunning,
         Replace(collecting, "group_mode_state=\"1\"", "group_mode_state=\"5\""), true, true,
         GameScene::kGroupAppearing, 1},
        {"running, an item the level lacks", Task::kRunning,
         Replace(collecting, "<item id=\"mod_it_02\"", "<item id=\"obj_no_such_thing\""), true, true,
         GameScene::kGroupAppearing, 1},
        {"running, a final item the level lacks", Task::kRunning,
         Replace(collecting, "group_final_item=\"kit_coin\"", "group_final_item=\"obj_no_such_thing\""), true, true,
         GameScene::kGroupAppearing, 1},
        {"running, its items in the state of a group off", Task::kRunning,
         Replace(collecting, "group_mode_state=\"1\"", "group_mode_state=\"-1\""), true, true,
         GameScene::kGroupAppearing, 1},
        // A leave ends the collection, which the events then say: one saved leaving where they say
        // it runs would leave its items to nobody.
        {"running, leaving", Task::kRunning, leaving, true, true, GameScene::kGroupAppearing, 1},
        {"running, still appearing", Task::kRunning,
         Replace(collecting, "group_mode_state=\"1\"", "group_mode_state=\"0\""), false, true,
         GameScene::kGroupAppearing, 0},
        {"running, giving its final item with every item taken", Task::kRunning, finalStep(allTaken), false, true,
         GameScene::kGroupFinalItem, 0, true, 3},
        {"running, giving its final item with an item not taken", Task::kRunning,
         finalStep(taken(taken(collecting, "mod_it_01"), "mod_it_03")), true, true, GameScene::kGroupAppearing, 1, true,
         2},
        {"running, giving its final item with no item taken", Task::kRunning, finalStep(collecting), true, true,
         GameScene::kGroupAppearing, 1},
        {"running, an item listed twice", Task::kRunning,
         Replace(collecting, "<item id=\"mod_it_03\"", "<item id=\"mod_it_01\""), true, true,
         GameScene::kGroupAppearing, 1},
        {"running, collecting with an item taken", Task::kRunning, taken(collecting, "mod_it_02"), false, true,
         GameScene::kGroupCollecting, 0, true, 1},
        // Started again, the collection counts what was taken before.
        {"running, the block removed with an item taken", Task::kRunning, taken(withoutBlock, "mod_it_02"), true, true,
         GameScene::kGroupAppearing, 1, true, 1},
        {"running, an item listed twice with an item taken", Task::kRunning,
         taken(Replace(collecting, "<item id=\"mod_it_03\"", "<item id=\"mod_it_01\""), "mod_it_01"), true, true,
         GameScene::kGroupAppearing, 1, true, 1},
        {"running, the block removed, nothing to start it with", Task::kRunning, withoutBlock, true, false,
         GameScene::kGroupOff, 0, false},
        {"none runs, the block removed", Task::kNone, withoutBlock, false, false, GameScene::kGroupOff, 0},
        {"none runs, collecting", Task::kNone, collecting, false, false, GameScene::kGroupOff, 1},
        {"none runs, leaving", Task::kNone, leaving, false, false, GameScene::kGroupOff, 1},
        {"none runs, an item the level lacks", Task::kNone,
         Replace(collecting, "<item id=\"mod_it_02\"", "<item id=\"obj_no_such_thing\""), false, false,
         GameScene::kGroupOff, 1},
        {"untold, the block removed", Task::kAsSaved, withoutBlock, false, false, GameScene::kGroupOff, 0},
        {"untold, collecting", Task::kAsSaved, collecting, false, true, GameScene::kGroupCollecting, 0},
        {"untold, leaving", Task::kAsSaved, leaving, false, true, GameScene::kGroupLeaving, 0},
        {"ended, collecting", Task::kEnded, collecting, false, false, GameScene::kGroupDone, 1},
        {"ended, leaving", Task::kEnded, leaving, false, true, GameScene::kGroupLeaving, 0},
        {"ended, the block removed", Task::kEnded, withoutBlock, false, false, GameScene::kGroupOff, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new level for each row, built by hand as in `savedWith` but told that a save follows.
        GroupTaskLevel loaded;
        loaded.OnMessage(kMsgApplySaveFollows, 1);
        ASSERT_TRUE(loaded.Init());
        // Both are set before the load, because the load asks the level about its collection and
        // may tell it to start one.
        loaded.task = row.task;
        loaded.startable = row.startable;
        const EAniObject* tray = loaded.GetAniObject(loaded.tray);
        // Kept from before the load, to show at the end that a collection which stays off has not
        // moved or shown its object.
        const PointF builtAt = tray->GetPosition();
        const bool builtVisible = tray->IsVisible();
        const std::vector<std::string> warnings = LoadInto(loaded, row.save);
        EXPECT_EQ(warnings.size(), row.warnings) << (warnings.empty() ? "" : warnings[0]);
        // Also 1 where `startable` is false: the level was asked and had nothing to start.
        EXPECT_EQ(loaded.starts, row.started ? 1 : 0);
        EXPECT_EQ(loaded.IsGroupModeActive(), row.active);
        EXPECT_EQ(loaded.GetGroupState(), row.state);
        // A count means something only while a collection is on; for the other rows it is left
        // unchecked.
        if (row.active) {
            EXPECT_EQ(loaded.GetGroupCollectedCount(), row.counted);
        }
        // Only a collection on looks for its items alone, and then the scene takes no other; one
        // started again looks for them once it has appeared, one restored at once. One that
        // leaves has given all that back, with the strip, though it faded in.
        const bool holding = row.active && row.state != GameScene::kGroupLeaving;
        // Two rows with the same state differ here. One saved while appearing and restored looks
        // for the nuggets already; one started again is appearing too, but its filter is still
        // empty.
        EXPECT_EQ(loaded.GetFindFilter(), holding && (row.state != GameScene::kGroupAppearing || !row.started)
                                              ? GroupTaskLevel::kNuggets
                                              : std::vector<std::u16string>{});
        EXPECT_EQ(loaded.IsCollectByClick(), !holding);
        EXPECT_EQ(loaded.GetLayout().inputEnabled, !holding);
        if (row.state == GameScene::kGroupLeaving) {
            EXPECT_TRUE(loaded.IsGroupFade());
            EXPECT_FALSE(loaded.IsInventoryOpen());
        }
        // A dropped collection (the only one done after a restore) leaves its group object where
        // the collection's own end does: this one slid in, so at its rest point.
        EXPECT_EQ(loaded.GetAniObject(loaded.tray)->GetPosition().y == GameScene::kGroupObjectRest.y,
                  row.state == GameScene::kGroupDone);
        // A collection that never came back leaves its group object as the level built it.
        if (row.state == GameScene::kGroupOff) {
            // Holds for refused blocks too, so reading a block that is then turned down may not
            // touch the object it names.
            EXPECT_EQ(tray->GetPosition().x, builtAt.x);
            EXPECT_EQ(tray->GetPosition().y, builtAt.y);
            EXPECT_EQ(tray->IsVisible(), builtVisible);
        }
    }
}

// A task's condition may ask for a value to be equal or not equal. The comparison has to survive
// saving and loading, or a finished task could show up again.
TEST_F(GameSceneSaveTest, TaskTermsKeepTheirComparisonThroughTheFile) {
    // Two terms, one marked not_equal and one without a mark. The closing tag at the end stands in
    // for the one `Replace` takes out of the level's file.
    const std::string tasks = "<tasker_data font_filename=\"myriadpro_cond_light_17.xml\"><targets>"
                              "<target text=\"id_demo01_kit_knife\"><show_event_list>"
                              "<event name=\"door_open\" value=\"1\" equal_param=\"not_equal\"/>"
                              "<event name=\"chest_open\" value=\"2\"><add_params><param value=\"add\"/></add_params>"
                              "</event></show_event_list></target></targets></tasker_data></level>";
    // Swaps in a level file with the extra task data. This has to happen before `Build`, which
    // reads it.
    UsePackFromDemo([](const std::u16string&) { return true; },
                    {{u"data\\scr_eng\\levels\\demo01.xml",
                      Replace(DemoEntry(u"data\\scr_eng\\levels\\demo01.xml"), "</level>", tasks)}});
    auto level = Build(false);
    const std::string text = SaveText(*level);
    const TiXmlElement* target = Parse(text)
                                     ->FirstChildElement("root_save_data")
                                     ->FirstChildElement("game_scene_data")
                                     ->FirstChildElement("dnevnik_data")
                                     ->FirstChildElement("tasker_data")
                                     ->FirstChildElement("target");
    const TiXmlElement* term = target->FirstChildElement("show_events")->FirstChildElement("event");
    EXPECT_STREQ(term->Attribute("equal_param"), "not_equal");
    // The usual comparison is not written out; a missing attribute stands for equal, as the last
    // check of the test confirms after loading.
    EXPECT_EQ(term->NextSiblingElement("event")->Attribute("equal_param"), nullptr);

    auto loaded = Build();
    LoadInto(*loaded, text);
    const std::vector<TaskerTarget>& targets = loaded->GetTasker().GetTargets();
    ASSERT_EQ(targets.size(), 1u);
    ASSERT_EQ(targets[0].showTerms.size(), 2u);
    // The terms also keep their order, so the marked one is first again.
    EXPECT_EQ(targets[0].showTerms[0].compareMode, kCompareNotEqual);
    EXPECT_EQ(targets[0].showTerms[1].compareMode, kCompareEqual);
}

// With an id shared by two items, the id alone cannot tell their entries apart. The entries have
// to be matched in the order they were saved.
TEST_F(GameSceneSaveTest, ItemsSharingAnIdEachGetTheirOwnEntryBack) {
    // The book becomes a second vase.
    UsePackFromDemo([](const std::u16string&) { return true; },
                    {{u"data\\scr_eng\\levels\\demo01.xml",
                      Replace(DemoEntry(u"data\\scr_eng\\levels\\demo01.xml"), "id=\"obj_book\"", "id=\"obj_vase\"")}});
    std::unique_ptr<SavingLevel> saved;
    // `Build` insists on a silent start, which this altered level is not held to. Its warnings are
    // caught and left unchecked.
    Warnings([&] {
        saved = std::make_unique<SavingLevel>();
        saved->Init();
    });
    std::vector<CScreenItem*> vases;
    std::vector<CScreenItem*> items;
    // The same order in which the items are written, so the position in this list can stand for
    // the position in the file.
    saved->CollectSaveOrderItems(items);
    for (CScreenItem* item : items)
        if (item->id == u"obj_vase")
            vases.push_back(item);
    ASSERT_EQ(vases.size(), 2u);
    // Two different states, so that swapped entries, or one entry applied to both, would be seen.
    vases[0]->state = CScreenItem::kStateCollected;
    vases[1]->state = CScreenItem::kStateFade;
    const std::string text = SaveText(*saved);

    std::unique_ptr<SavingLevel> loaded;
    Warnings([&] {
        loaded = std::make_unique<SavingLevel>();
        loaded->Init();
    });
    EXPECT_EQ(LoadInto(*loaded, text), std::vector<std::string>{});
    // Still holds pointers to the items of the saved level; emptied before the loaded level's
    // items are collected.
    items.clear();
    loaded->CollectSaveOrderItems(items);
    std::vector<int> states;
    for (const CScreenItem* item : items)
        if (item->id == u"obj_vase")
            states.push_back(item->state);
    EXPECT_EQ(states, (std::vector<int>{CScreenItem::kStateCollected, CScreenItem::kStateFade}));
}

// Each case damages one spot of a good save. It has to cost exactly one warning and leave
// everything else loaded, which the checks after each load sample.
TEST_F(GameSceneSaveTest, DamagedSavesWarnOnceAndTheRestIsLoaded) {
    auto level = Build(false);
    // A value that is not the level's start value, so finding it after the load shows that the
    // file's events were read.
    level->GetEventStore().SetEventValue(u"well_lit", 1);
    const std::string text = SaveText(*level);
    std::string huge = "group_int=\"";
    // Grows by one value of two characters at a time from the 11 characters of the attribute's
    // opening, which makes 51195 values and 102401 characters. The old values and the closing
    // quote follow from the text it is put into.
    while (huge.size() < 100 * 1024)
        huge += "1 ";
    struct Case {
        const char* what;
        std::string from;
        std::string to;
    };
    // Renaming an id makes two faults at once, an entry without an item and an item without an
    // entry, and still gives one warning. The record put in front of "user_ani_objects" ends in an
    // escaped line break, so the real records after it stay separate. One surplus number in the
    // level's block passes in silence in the test above, but a list of this length is warned
    // about.
    const Case cases[] = {
        {"no common data", "<common_data ", "<other_data "},
        {"an unknown item", "id_name=\"obj_ring\"", "id_name=\"obj_none\""},
        {"an item saved twice", "id_name=\"obj_ring\"", "id_name=\"obj_bottle\""},
        {"an unknown contact object", "id_name=\"cobj_well\"", "id_name=\"cobj_none\""},
        {"an unknown event", "name=\"door_open\"", "name=\"door_gone\""},
        {"an item state out of range", "id_name=\"obj_ring\" animation=\"0\" state=\"1\"",
         "id_name=\"obj_ring\" animation=\"0\" state=\"11\""},
        {"an item draw mode out of range", "draw_mode=\"1\" ori", "draw_mode=\"9\" ori"},
        {"a contact draw mode out of range", "played_now=\"0\" draw_mode=\"1\"", "played_now=\"0\" draw_mode=\"-1\""},
        {"a group state out of range", "group_mode_state=\"-1\"", "group_mode_state=\"5\""},
        {"a group object handle out of range", "ani_group_item=\"-1\"", "ani_group_item=\"9999\""},
        {"a gadget colour out of range", "color=\"0\"", "color=\"3\""},
        {"an object handle out of range", "user_ani_objects=\"", "user_ani_objects=\"9999 0 0 0 1 1 1 255 -1 &#x0A;"},
        {"a 100 kB list of ints", "group_int=\"", huge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto loaded = Build();
        const std::vector<std::string> warnings = LoadInto(*loaded, Replace(text, c.from, c.to));
        EXPECT_EQ(warnings.size(), 1u) << (warnings.empty() ? "" : warnings[0]);
        EXPECT_EQ(loaded->GetEventStore().GetEventValue(u"well_lit"), 1);
        // Also in the cases that damage the ring's own entry: an entry that is refused or missing
        // leaves the item as the level built it.
        EXPECT_EQ(loaded->FindItem(u"obj_ring", -1, false)->state, CScreenItem::kStateActive);
        // -1 is a group that is off, so a state or handle out of range does not switch a
        // collection on.
        EXPECT_EQ(loaded->GetGroupState(), -1);
    }

    // No document at all is no save to apply.
    {
        auto loaded = Build();
        // The one case where `LoadGame` returns false, and it does so without a warning.
        EXPECT_EQ(Warnings([&] { EXPECT_FALSE(loaded->LoadGame(nullptr)); }), std::vector<std::string>{});
    }
    // Without a root or with nothing in it: one line, the level as built.
    for (const char* damaged : {"<other/>", "<root_save_data><common_data level_number=\"2\""}) {
        // The first text is well formed with a foreign root, the second breaks off in the middle
        // of a tag.
        SCOPED_TRACE(damaged);
        auto loaded = Build();
        std::vector<std::string> warnings = Warnings([&] {
            // Parsed inside the capture, so the one line is counted for parsing and loading
            // together.
            TiXmlDocument document;
            ParseXmlText(document, damaged, "slot.xml", TIXML_DEFAULT_ENCODING);
            EXPECT_TRUE(loaded->LoadGame(&document));
        });
        EXPECT_EQ(warnings.size(), 1u);
        EXPECT_EQ(*loaded->GetCurrentScreenId(), u"id_room");
    }
    // Without the game scene's block: one line, and the events are the level's start; the file's
    // screen and the level's own block are still taken.
    {
        // Changed from the start value so that the level's own block can be recognised after the
        // load.
        level->stage = 4;
        // Both tags are renamed, which keeps the XML well formed: the section is absent and the
        // file is not malformed.
        std::string withoutData = Replace(SaveText(*level), "<game_scene_data>", "<other_data>");
        withoutData = Replace(withoutData, "</game_scene_data>", "</other_data>");
        withoutData = Replace(withoutData, "current_scene=\"id_room\"", "current_scene=\"id_yard\"");
        auto loaded = Build();
        const std::vector<std::string> warnings = LoadInto(*loaded, withoutData);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("no \"game_scene_data\""), std::string::npos) << warnings[0];
        // 1 in the save, so 0 shows that the level's start value was kept and not the file's.
        EXPECT_EQ(loaded->GetEventStore().GetEventValue(u"well_lit"), 0);
        EXPECT_EQ(*loaded->GetCurrentScreenId(), u"id_yard");
        EXPECT_EQ(loaded->stage, 4);
        EXPECT_FALSE(loaded->loadedFresh);
    }
}

// The ends of the int range are read as they stand but warned about, while their neighbours one
// step inside pass in silence. The second half checks the addition that keeps counting from
// wrapping around.
TEST_F(GameSceneSaveTest, AnEventAtTheIntLimitIsReadWithAWarningAndCountsNoFurther) {
    auto level = Build(false);
    const std::string text = SaveText(*level);
    const std::string saved = "name=\"door_open\" value=\"0\"";
    ASSERT_NE(text.find(saved), std::string::npos);
    // The lowest int is written as -2147483647 - 1 because the literal 2147483648 does not fit an
    // int.
    const struct {
        const char* value;
        int expected;
        std::size_t warnings;
    } cases[] = {
        {"2147483646", 2147483646, 0},
        {"2147483647", 2147483647, 1},
        {"-2147483647", -2147483647, 0},
        {"-2147483648", -2147483647 - 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        auto loaded = Build();
        const std::vector<std::string> warnings =
            LoadInto(*loaded, Replace(text, saved, std::string("name=\"door_open\" value=\"") + c.value + "\""));
        EXPECT_EQ(loaded->GetEventStore().GetEventValue(u"door_open"), c.expected);
        ASSERT_EQ(warnings.size(), c.warnings);
        if (c.warnings) {
            // The warning has to name the event, so that the entry can be found in the file.
            EXPECT_NE(warnings[0].find("door_open"), std::string::npos) << warnings[0];
        }
    }
    // What a level counts up stops at the limit.
    const struct {
        // At the limits the sum stays put: 2147483647 plus 1 is still 2147483647, where plain int
        // addition would overflow, which C++ leaves undefined. One step short of a limit still
        // reaches it, and 5 plus -7 gives the ordinary -2.
        int value;
        int step;
        int expected;
    } sums[] = {{2147483646, 1, 2147483647},
                {2147483647, 1, 2147483647},
                {-2147483647 - 1, -1, -2147483647 - 1},
                {-2147483647, -1, -2147483647 - 1},
                {5, -7, -2}};
    for (const auto& sum : sums)
        EXPECT_EQ(engine::SaturatingAdd(sum.value, sum.step), sum.expected) << sum.value << " + " << sum.step;
}

// A save name has to be a plain file name. Paths upwards, either kind of slash, the two dot names
// and the empty name are refused with one warning each, before anything is written.
TEST_F(GameSceneSaveTest, NamesThatAreNotPlainFileNamesWriteNothing) {
    auto level = Build(false);
    // The list holds plain character pointers, so each turn builds a string of its own, whose
    // address `SaveGame` is given.
    for (const std::u16string name : {u"../escape.xml", u"sub/slot.xml", u"sub\\slot.xml", u"..", u".", u""}) {
        SCOPED_TRACE(Utf8FromWide(name));
        // Starts as true, so the false checked below has to come from the call.
        bool saved = true;
        EXPECT_EQ(Warnings([&] { saved = level->SaveGame(&name, 0); }).size(), 1u);
        EXPECT_FALSE(saved);
    }
    // Not even the folder is made for a refused name.
    EXPECT_FALSE(fs::exists(PerUserFolder()));
    // The place the first name would have led to.
    EXPECT_FALSE(fs::exists(PerUserFolder().parent_path() / "escape.xml"));
    // Without a name the current profile's file is meant; there is no profile here.
    EXPECT_EQ(Warnings([&] { EXPECT_FALSE(level->SaveGame(nullptr, 0)); }).size(), 1u);
}

// The first save makes its folder. A save that fails reports it and leaves what stood there
// before.
TEST_F(GameSceneSaveTest, TheFolderIsMadeAndAFailedWriteKeepsTheOldSave) {
    auto level = Build(false);
    ASSERT_FALSE(fs::exists(PerUserFolder()));
    const std::string saved = SaveText(*level);
    EXPECT_FALSE(saved.empty());
    // Nothing but the save is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(PerUserFolder()), fs::directory_iterator()), 1);

    // Something stands where the file would be renamed to.
    fs::create_directories(SavePath("blocked.xml"));
    const std::u16string blocked = u"blocked.xml";
    // A directory of that name cannot be replaced by a file, so the write fails at its last step.
    // It gives one warning and the directory stays.
    EXPECT_EQ(Warnings([&] { EXPECT_FALSE(level->SaveGame(&blocked, 0)); }).size(), 1u);
    EXPECT_TRUE(fs::is_directory(SavePath("blocked.xml")));

    // A folder the game may not write into, where that can be arranged (not for the super-user).
    fs::permissions(PerUserFolder(), fs::perms::owner_read | fs::perms::owner_exec);
    // Asks the system by trying to create a file, since permissions alone do not tell: the
    // super-user may write regardless, and then the check below is skipped.
    const bool readOnly = !std::ofstream(SavePath("probe")).is_open();
    if (readOnly) {
        // Makes the new save differ from the old one. Without it a successful write would give the
        // same bytes and the comparison would prove nothing.
        level->GetEventStore().SetEventValue(u"well_lit", 1);
        const std::u16string slot = u"slot.xml";
        EXPECT_EQ(Warnings([&] { EXPECT_FALSE(level->SaveGame(&slot, 0)); }).size(), 1u);
        EXPECT_EQ(testsupport::ReadFileText(SavePath("slot.xml")), saved);
    }
    // Given back so that the folder can be cleared away after the test.
    fs::permissions(PerUserFolder(), fs::perms::owner_all);
}

// A damaged save meets one policy whoever reads it: kept aside, as the profile list's load keeps
// it, so that the new game the player then starts does not write over it.
TEST_F(GameSceneSaveTest, ADamagedSaveIsKeptAsideWhenItsHeaderIsRead) {
    auto level = Build(false);
    // The file is written directly and not through `SaveGame`, so the folder has to be made here.
    fs::create_directories(PerUserFolder());
    // Breaks off inside the element, but after the level number. The 7 is readable to the eye and
    // must still not be used.
    const std::string damaged = "<root_save_data><common_data level_number=\"7\"";
    ASSERT_TRUE(platform::files::WriteFileAtomically(SavePath("profile3.xml"), damaged.data(), damaged.size()));
    const std::u16string name = u"profile3.xml";
    TiXmlDocument document;
    // A value no file here holds, so that an untouched output can be told from one that was read.
    int number = -5;
    const std::vector<std::string> warnings =
        Warnings([&] { EXPECT_FALSE(level->ReadSaveHeader(&name, &document, &number, 0)); });
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("profile3.xml: damaged save file (malformed XML"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("kept as profile3.xml.bad"), std::string::npos) << warnings[0];
    EXPECT_EQ(number, -5);
    // Moved and not copied: the name is free again, and the damaged bytes are found unchanged
    // under the new one.
    EXPECT_FALSE(fs::exists(SavePath("profile3.xml")));
    EXPECT_EQ(testsupport::ReadFileText(SavePath("profile3.xml.bad")), damaged);
}

// The header read gives the level number without applying the save. It succeeds with a file that
// parses, fails otherwise, and touches the number only where the file has one.
TEST_F(GameSceneSaveTest, HeaderGivesTheLevelNumber) {
    auto level = Build(false);
    // Writes "slot.xml" for the first case. Its level number is 0, as the game object here has
    // built no scene.
    SaveText(*level);
    fs::create_directories(PerUserFolder());
    // A failed assertion leaves only the lambda, not the test.
    const auto write = [this](const std::string& name, const std::string& text) {
        ASSERT_TRUE(platform::files::WriteFileAtomically(SavePath(name), text.data(), text.size()));
    };
    write("numbered.xml", "<root_save_data><common_data level_number=\"7\"/></root_save_data>");
    write("unnumbered.xml", "<root_save_data><common_data/></root_save_data>");
    write("truncated.xml", "<root_save_data><common_data level_number=\"7\"");
    struct Case {
        std::u16string name;
        bool read;
        int level;
        std::size_t warnings;
    };
    // A file without a number is still read, and the -5 set beforehand stays. A missing file and a
    // name with a path both fail in silence, while saving under such a name gives a warning. The
    // file broken off is the one case here that warns.
    const Case cases[] = {
        {u"slot.xml", true, 0, 0},        {u"numbered.xml", true, 7, 0},  {u"unnumbered.xml", true, -5, 0},
        {u"truncated.xml", false, -5, 1}, {u"missing.xml", false, -5, 0}, {u"../numbered.xml", false, -5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8FromWide(c.name));
        // A new document and number for each case, so nothing read from one file can be taken for
        // the next one's.
        TiXmlDocument document;
        int number = -5;
        bool read = false;
        EXPECT_EQ(Warnings([&] { read = level->ReadSaveHeader(&c.name, &document, &number, 0); }).size(), c.warnings);
        EXPECT_EQ(read, c.read);
        EXPECT_EQ(number, c.level);
    }
}

} // namespace
} // namespace scenetest
