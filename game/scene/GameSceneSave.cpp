// The level's save file: "root_save_data" with "common_data", "game_scene_data" and
// "user_data", written into the per-user folder and applied to a freshly built level.
#include "game/scene/GameScene.h"

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/core/GameTitle.h"
#include "engine/core/UserFiles.h"
#include "engine/data/Log.h"
#include "engine/data/Strings.h"
#include "engine/data/XmlDocument.h"
#include "engine/scene/SceneMath.h"
#include "game/scene/SaveNumbers.h"
#include "platform/Files.h"

#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kLowestItemState = 0;
constexpr int kHighestItemState = 10;

const char* DocumentName(const TiXmlElement* element) {
    const TiXmlDocument* document = element ? element->GetDocument() : nullptr;
    return document && !document->ValueStr().empty() ? document->Value() : "save";
}

// "1"/"0" flags of the file: set when present and not starting with '0'.
bool ReadFlag(const TiXmlElement* element, const char* name, bool fallback) {
    const char* value = element->Attribute(name);
    if (!value)
        return fallback;
    return value[0] != '0';
}

TiXmlElement* AppendChild(TiXmlElement* parent, const char* name) {
    return parent->LinkEndChild(new TiXmlElement(name))->ToElement();
}

void SetFixed(TiXmlElement* element, const char* name, double value) {
    element->SetAttribute(name, save_numbers::FormatFixed(value));
}

// A value of the file inside [lowest, highest], else a warning and the field stays.
bool InRange(const TiXmlElement* element, const char* what, const std::u16string& id, int value, int lowest,
             int highest) {
    if (value >= lowest && value <= highest)
        return true;
    engine::LogWarning("%s: %s %d of \"%s\" is outside %d to %d; kept as it was", DocumentName(element), what, value,
                       Utf8FromWide(id).c_str(), lowest, highest);
    return false;
}

void AppendItemTree(CScreenItem* item, std::vector<CScreenItem*>& items) {
    if (!item)
        return;
    items.push_back(item);
    for (const std::unique_ptr<CScreenItem>& sub : item->subItems)
        AppendItemTree(sub.get(), items);
}

void AppendScreenItems(CGameScreen* screen, std::vector<CScreenItem*>& items) {
    if (!screen)
        return;
    for (const std::unique_ptr<CScreenItem>& item : screen->items)
        AppendItemTree(item.get(), items);
    for (const std::unique_ptr<CSubScreen>& link : screen->subScreens)
        AppendScreenItems(link->GetScreen(), items);
}

void AppendScreenContacts(CGameScreen* screen, std::vector<CContactObject*>& contacts) {
    if (!screen)
        return;
    for (const std::unique_ptr<CContactObject>& contact : screen->contactObjects)
        contacts.push_back(contact.get());
    for (const std::unique_ptr<CSubScreen>& link : screen->subScreens)
        AppendScreenContacts(link->GetScreen(), contacts);
}

// The n-th entry of an id in a save goes to the n-th thing of that id in the walk order, so that
// two things sharing an id each get their own entry back.
template <typename Thing> class SaveOrderMatcher {
public:
    explicit SaveOrderMatcher(std::vector<Thing*> things) : m_things(std::move(things)) {}

    Thing* Next(const std::u16string& id) {
        int& seen = m_seen[id];
        int wanted = seen++;
        for (Thing* thing : m_things) {
            if (thing->id == id && wanted-- == 0)
                return thing;
        }
        return nullptr;
    }
    bool SeenBefore(const std::u16string& id) const { return m_seen.count(id) > 0 && m_seen.at(id) > 1; }

private:
    std::vector<Thing*> m_things;
    std::map<std::u16string, int> m_seen;
};

} // namespace

struct GameScene::LevelBlock {
    TiXmlElement element{"user_data"};
    std::vector<int> ints;
    std::vector<float> floats;
    std::vector<std::vector<int>> lists;
};

bool GameScene::IsPlainSaveName(std::u16string_view name) {
    if (name.empty() || name == u"." || name == u"..")
        return false;
    return name.find_first_of(std::u16string_view(u"/\\\0", 3)) == std::u16string_view::npos;
}

// ---- Element writers and readers ----

bool GameScene::WriteEventStore(TiXmlElement* parent, const NamedEventStore* store) {
    if (!parent || !store)
        return false;
    TiXmlElement* events = AppendChild(parent, "events");
    for (const NamedEvent& entry : store->GetEvents()) {
        TiXmlElement* event = AppendChild(events, "event");
        event->SetAttribute("name", Utf8FromWide(entry.name));
        event->SetAttribute("value", entry.value);
    }
    return true;
}

bool GameScene::ReadEventStore(const TiXmlElement* events, NamedEventStore* store) {
    if (!events || !store)
        return false;
    for (const TiXmlElement* event = events->FirstChildElement("event"); event;
         event = event->NextSiblingElement("event")) {
        const std::u16string name = XmlAttributeUtf8(event, "name");
        if (store->FindEvent(name) < 0) {
            engine::LogWarning("%s: event \"%s\" is not one of the level's; ignored", DocumentName(event),
                               Utf8FromWide(name).c_str());
            continue;
        }
        const int value = XmlAttributeInt(event, "value", -1);
        // Levels count some events up; they hold at the limit, but say where such a value came from.
        if (value == INT_MAX || value == INT_MIN)
            engine::LogWarning("%s: event \"%s\" holds %d (line %d), the limit of a counter", DocumentName(event),
                               Utf8FromWide(name).c_str(), value, event->Row());
        store->SetEventValue(name, value);
    }
    return true;
}

void GameScene::CollectSaveOrderItems(std::vector<CScreenItem*>& items) {
    for (BuiltUpItemRecipe& recipe : m_level.recipes) {
        for (const std::unique_ptr<CScreenItem>& result : recipe.result)
            AppendItemTree(result.get(), items);
    }
    AppendScreenItems(m_rootScreen, items);
}

void GameScene::CollectSaveOrderContactObjects(std::vector<CContactObject*>& contacts) {
    AppendScreenContacts(m_rootScreen, contacts);
}

bool GameScene::SaveItem(TiXmlElement* parent, const CScreenItem* item) {
    if (!parent || !item)
        return false;
    const EAniObject* object = GetAniObject(item->object);
    bool inToolbar = false;
    for (const PanelInventoryEntry& entry : InterfacePanelScene::GetInventory())
        inToolbar = inToolbar || (entry.item && entry.item->id == item->id);

    TiXmlElement* element = AppendChild(parent, "item");
    element->SetAttribute("id_name", Utf8FromWide(item->id));
    element->SetAttribute("animation", object ? object->GetCurrentAnimation() : 0);
    element->SetAttribute("state", item->state);
    element->SetAttribute("enable", item->enabled ? "1" : "0");
    element->SetAttribute("locked", item->locked ? "1" : "0");
    element->SetAttribute("key_for_locked", item->keyForLocked ? "1" : "0");
    element->SetAttribute("third_mode", item->thirdMode);
    element->SetAttribute("draw_mode", item->drawMode);
    element->SetAttribute("ori", object ? object->GetOrientation() : 0);
    SetFixed(element, "angle", object ? object->GetRotation() : 0.0);
    element->SetAttribute("visible", object ? (object->IsVisible() ? 1 : 0) : 1);
    element->SetAttribute("item_in_toolbar", inToolbar ? "1" : "0");
    element->SetAttribute("x", object ? engine::TruncToInt(object->GetPosition().x) : 0);
    element->SetAttribute("y", object ? engine::TruncToInt(object->GetPosition().y) : 0);
    for (const std::unique_ptr<CScreenItem>& sub : item->subItems)
        SaveItem(parent, sub.get());
    return true;
}

bool GameScene::SaveItems(TiXmlElement* parent) {
    if (!parent)
        return false;
    for (BuiltUpItemRecipe& recipe : m_level.recipes) {
        for (const std::unique_ptr<CScreenItem>& result : recipe.result)
            SaveItem(parent, result.get());
    }
    SaveScreenItems(parent, m_rootScreen);
    return true;
}

void GameScene::SaveScreenItems(TiXmlElement* parent, const CGameScreen* screen) {
    if (!screen)
        return;
    for (const std::unique_ptr<CScreenItem>& item : screen->items)
        SaveItem(parent, item.get());
    for (const std::unique_ptr<CSubScreen>& link : screen->subScreens)
        SaveScreenItems(parent, link->GetScreen());
}

bool GameScene::SaveContactObjects(TiXmlElement* parent) {
    if (!parent)
        return false;
    std::vector<CContactObject*> contacts;
    CollectSaveOrderContactObjects(contacts);
    for (const CContactObject* contact : contacts) {
        const EAniObject* object = GetAniObject(contact->object);
        const EAniObject* focus = GetAniObject(contact->focusObject);
        TiXmlElement* element = AppendChild(parent, "contact_object");
        element->SetAttribute("id_name", Utf8FromWide(contact->id));
        element->SetAttribute("animation", object ? object->GetCurrentAnimation() : 0);
        element->SetAttribute("played_now", object && object->IsPlaying() ? "1" : "0");
        element->SetAttribute("draw_mode", contact->drawMode);
        element->SetAttribute("visible", object ? (object->IsVisible() ? 1 : 0) : 1);
        element->SetAttribute("focus_animation", focus ? focus->GetCurrentAnimation() : 0);
        element->SetAttribute("pos_x", object ? engine::TruncToInt(object->GetPosition().x) : 0);
        element->SetAttribute("pos_y", object ? engine::TruncToInt(object->GetPosition().y) : 0);
        element->SetAttribute("focus_pos_x", focus ? engine::TruncToInt(focus->GetPosition().x) : 0);
        element->SetAttribute("focus_pos_y", focus ? engine::TruncToInt(focus->GetPosition().y) : 0);
        element->SetAttribute("alpha", object ? static_cast<int>(object->GetAlpha()) : 255);
        element->SetAttribute("ori", object ? object->GetOrientation() : 0);
        SetFixed(element, "angle", object ? object->GetRotation() : 0.0);
        element->SetAttribute("hint_particles", contact->hintParticles);
        element->SetAttribute("latest_default", object && object->GetHoldLastFrame() ? 1 : 0);
    }
    return true;
}

bool GameScene::SaveGroupMode(TiXmlElement* groupMode) {
    if (!groupMode)
        return false;
    TiXmlElement* items = AppendChild(groupMode, "items");
    for (const std::u16string& id : m_groupItemIds)
        AppendChild(items, "item")->SetAttribute("id", Utf8FromWide(id));
    groupMode->SetAttribute("ani_group_item", m_groupObject);
    if (const EAniObject* object = GetAniObject(m_groupObject)) {
        groupMode->SetAttribute("ani_group_items_pos_x", engine::TruncToInt(object->GetPosition().x));
        groupMode->SetAttribute("ani_group_items_pos_y", engine::TruncToInt(object->GetPosition().y));
    }
    groupMode->SetAttribute("group_final_item", Utf8FromWide(m_groupFinalItemId));
    groupMode->SetAttribute("group_mode_state", m_groupState);
    groupMode->SetAttribute("fade_group_start_mode", m_groupFade ? "1" : "0");
    return m_gudget.SaveState(groupMode);
}

std::optional<GameScene::SavedGroupBlock> GameScene::ReadGroupMode(const TiXmlElement* groupMode) {
    if (!groupMode)
        return std::nullopt;
    const char* file = DocumentName(groupMode);
    SavedGroupBlock block;
    block.element = groupMode;
    // The handle names an object of this build; a foreign one would move whatever holds it.
    block.object = m_groupObject;
    if (XmlQueryInt(groupMode, "ani_group_item", block.object) && block.object != -1 && !GetAniObject(block.object)) {
        engine::LogWarning("%s: group object %d is not an animated object of the level; the group collection is "
                           "not restored",
                           file, block.object);
        return std::nullopt;
    }
    if (const TiXmlElement* items = groupMode->FirstChildElement("items")) {
        for (const TiXmlElement* item = items->FirstChildElement("item"); item;
             item = item->NextSiblingElement("item")) {
            if (item->Attribute("id"))
                block.ids.push_back(XmlAttributeUtf8(item, "id"));
        }
    }
    block.state = m_groupState;
    XmlQueryInt(groupMode, "group_mode_state", block.state);
    // A collection is saved with its items while it appears, collects, gives its final item or
    // leaves, and without them once it is off or done; a state left without its items would
    // give the final item for nothing, one with them outside those steps would never end.
    const bool underWay = block.state >= kGroupAppearing && block.state <= kGroupFinalItem;
    const bool resting = block.state == kGroupOff || block.state == kGroupDone;
    if (!underWay && !resting) {
        engine::LogWarning("%s: group state %d is outside %d to %d; the group collection is not restored", file,
                           block.state, kGroupOff, kGroupDone);
        return std::nullopt;
    }
    if (underWay == block.ids.empty()) {
        engine::LogWarning("%s: group state %d with %zu group items; the group collection is not restored", file,
                           block.state, block.ids.size());
        return std::nullopt;
    }
    block.finalItemId = m_groupFinalItemId;
    if (groupMode->Attribute("group_final_item"))
        block.finalItemId = XmlAttributeUtf8(groupMode, "group_final_item");
    block.fade = ReadFlag(groupMode, "fade_group_start_mode", true);
    if (underWay) {
        // A collection waits for every one of its items and gives its final item at the end: an id
        // the level lacks is never taken, and the collection never ends; one listed twice counts
        // the same item twice, so its counter never reaches the end either.
        std::string fault;
        for (auto id = block.ids.begin(); id != block.ids.end() && fault.empty(); ++id) {
            if (!FindItem(*id, -1, false))
                fault = "group item \"" + Utf8FromWide(*id) + "\" is not in the level";
            else if (std::find(block.ids.begin(), id, *id) != id)
                fault = "group item \"" + Utf8FromWide(*id) + "\" is listed twice";
        }
        if (fault.empty() && !block.finalItemId.empty() && !IsGroupFinalItemOfLevel(block.finalItemId))
            fault = "group final item \"" + Utf8FromWide(block.finalItemId) + "\" is not in the level";
        // The final item comes once every item is in: at that step with items still to take, it
        // would be given for them.
        if (fault.empty() && block.state == kGroupFinalItem) {
            int taken = 0;
            for (const std::u16string& id : block.ids) {
                const CScreenItem* item = FindItem(id, -1, false);
                taken += item && !item->enabled ? 1 : 0;
            }
            if (taken < static_cast<int>(block.ids.size()))
                fault = "group state " + std::to_string(block.state) + " (its final item) with " +
                        std::to_string(taken) + " of " + std::to_string(block.ids.size()) + " group items taken";
        }
        if (!fault.empty()) {
            engine::LogWarning("%s: %s; the group collection is not restored", file, fault.c_str());
            return std::nullopt;
        }
    }
    m_gudget.LoadState(groupMode);
    return block;
}

void GameScene::ApplyGroupBlock(const SavedGroupBlock& block) {
    m_groupItemIds = block.ids;
    m_groupObject = block.object;
    if (EAniObject* object = GetAniObject(m_groupObject)) {
        object->SetPosition(static_cast<float>(XmlAttributeInt(block.element, "ani_group_items_pos_x", -200)),
                            static_cast<float>(XmlAttributeInt(block.element, "ani_group_items_pos_y", -200)));
        object->SetOrientation(EAniObject::kOrientCentre);
    }
    m_groupFinalItemId = block.finalItemId;
    m_groupState = block.state;
    m_groupFade = block.fade;
    if (!block.HasItems())
        return;

    // A collection under way goes on where it was: the paper and the tray shown, the list
    // limited to the group. One saved in its leave has ended and given all that back before the
    // save: only its paper and tray leave.
    m_groupPanelPosition = kGroupPanelShown;
    m_groupCollected = CountCollectedGroupItems();
    if (EAniObject* object = GetAniObject(m_groupObject)) {
        object->SetVisible(true);
        object->SetAlpha(255);
    }
    if (EAniObject* panel = GetAniObject(m_groupPanel)) {
        panel->SetVisible(true);
        panel->SetAlpha(255);
        panel->SetPositionVector(kGroupPanelShown);
    }
    if (m_groupState != kGroupLeaving) {
        SetCollectByClick(false);
        EQelDialogScene::SetInputEnabled(false);
        // Unlocking shows the button; the collection keeps it hidden. The lock's picture stays as
        // the panel's saved state has it.
        InterfacePanelScene::SetInventoryLocked(true, InterfacePanelScene::IsInventoryLockShown(), false);
        InterfacePanelScene::ShowInventoryButton(false);
        SetScreenFindFilter(&m_groupItemIds);
    }
}

bool GameScene::WriteGameSceneState(TiXmlElement* gameScene) {
    if (!gameScene)
        return false;
    gameScene->SetAttribute("visible_cursor", m_cursorVisible ? 1 : 0);
    gameScene->SetAttribute("minigame_screen", Utf8FromWide(m_minigameScreen));
    return true;
}

bool GameScene::ReadGameSceneState(const TiXmlElement* gameSceneData) {
    const TiXmlElement* gameScene = gameSceneData ? gameSceneData->FirstChildElement("game_scene") : nullptr;
    if (!gameScene)
        return false;
    SetCursorVisible(XmlAttributeInt(gameScene, "visible_cursor", 1) != 0);
    if (gameScene->Attribute("minigame_screen"))
        m_minigameScreen = XmlAttributeUtf8(gameScene, "minigame_screen");
    return true;
}

// ---- The file ----

bool GameScene::SaveGame(const std::u16string* fileName, int) {
    EGame* game = GetGame();
    std::u16string name;
    if (fileName) {
        name = *fileName;
    } else {
        const ProfileRecord* profile = game ? game->GetCurrentProfile() : nullptr;
        if (!profile) {
            engine::LogWarning("the level is not saved: no profile is chosen");
            return false;
        }
        name = profile->file;
    }
    if (!IsPlainSaveName(name)) {
        engine::LogWarning("the level is not saved: \"%s\" is not a plain file name", Utf8FromWide(name).c_str());
        return false;
    }

    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    auto* root = document.LinkEndChild(new TiXmlElement("root_save_data"))->ToElement();
    TiXmlElement* common = AppendChild(root, "common_data");
    TiXmlElement* data = AppendChild(root, "game_scene_data");
    TiXmlElement* globalEvents = AppendChild(data, "global_events");
    TiXmlElement* levelEvents = AppendChild(data, "level_events");
    TiXmlElement* items = AppendChild(data, "items");
    TiXmlElement* contacts = AppendChild(data, "contact_objects");
    TiXmlElement* groupMode = AppendChild(data, "group_mode");
    TiXmlElement* gameScene = AppendChild(data, "game_scene");
    if (!game)
        return false;

    int level = game->Command(kCmdGetCurrentScene, 0);
    if (level == kSceneLoading)
        level = game->Command(kCmdGetTargetScene, 0);
    common->SetAttribute("level_number", level);
    if (m_currentScreen)
        common->SetAttribute("current_scene", Utf8FromWide(m_currentScreen->id));
    common->SetAttribute("minigame_now", IsMinigameMode() ? "1" : "0");
    if (!WriteEventStore(globalEvents, &game->GetDialogSystem()) || !WriteEventStore(levelEvents, &GetEventStore()))
        return false;
    SaveItems(items);
    SaveContactObjects(contacts);
    SaveGroupMode(groupMode);
    m_stageTable.Save(data);
    InterfacePanelScene::SaveState(data);
    DnevnikScene::SaveState(data);
    EQelDialogScene::SaveDialogState(data);
    ComicsScene::SaveComicsState(data);
    WriteGameSceneState(gameScene);

    ClearSaveQueues();
    TiXmlElement* user = AppendChild(root, "user_data");
    SaveLevelState(user);
    WriteSaveInts(user, nullptr);
    WriteSaveFloats(user, m_saveFloats);
    WriteUserObjects(user);

    const std::filesystem::path folder = PerUserFolder();
    const std::filesystem::path path = folder / Utf8FromWide(name);
    if (!platform::files::CreateFolderPath(folder)) {
        engine::LogWarning("%s: cannot create the folder; the level is not saved", folder.string().c_str());
        return false;
    }
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    printer.SetLineBreak("\n");
    document.Accept(&printer);
    if (!platform::files::WriteFileAtomically(path, printer.CStr(), printer.Size())) {
        engine::LogWarning("%s: cannot write the save; the old one is kept", path.string().c_str());
        return false;
    }
    return true;
}

bool GameScene::IsSaveAllowedNow() {
    return m_inGameMenu.IsOpen() || CanOpenInGameMenu(IsInteractionAllowed());
}

bool GameScene::ReadSaveHeader(const std::u16string* fileName, TiXmlDocument* document, int* levelNumber, int) {
    if (!fileName || !document || !IsPlainSaveName(*fileName))
        return false;
    std::string keptAs;
    if (user_files::ReadSave(PerUserFolder() / Utf8FromWide(*fileName), *document, keptAs) != user_files::XmlRead::Read)
        return false;
    const TiXmlElement* root = document->FirstChildElement("root_save_data");
    const TiXmlElement* common = root ? root->FirstChildElement("common_data") : nullptr;
    int level = 0;
    if (levelNumber && XmlQueryInt(common, "level_number", level))
        *levelNumber = level;
    return true;
}

bool GameScene::LoadGame(const TiXmlDocument* document) {
    if (!document)
        return false;
    // Taken before anything of the file reaches the level: restarted comics and items may move
    // the level on.
    LevelBlock fresh = CaptureLevelBlock();
    m_collectedKeyCount = 0;
    m_collectedFindCount = 0;
    // Half a save would leave the level in a state no play reaches.
    const bool whole = !document->Error();
    const TiXmlElement* root = whole ? document->FirstChildElement("root_save_data") : nullptr;
    if (!root)
        engine::LogWarning("%s: %s; the level starts as it is",
                           !document->ValueStr().empty() ? document->Value() : "save",
                           whole ? "no saved level in it" : "the save is damaged");

    if (root) {
        bool minigameNow = false;
        const char* currentScreen = nullptr;
        if (const TiXmlElement* common = root->FirstChildElement("common_data")) {
            currentScreen = common->Attribute("current_scene");
            minigameNow = XmlAttributeInt(common, "minigame_now", 0) != 0;
            if (minigameNow) {
                SetMinigameMode(true, true);
                EMinigameHelpScene::StartHintCharge();
            } else {
                EQelDialogScene::SetDialogMode(0, true);
            }
        } else {
            engine::LogWarning("%s: no \"common_data\"; the level stays on its first screen", DocumentName(root));
        }

        // The group collection's record, and whether the restore has told what was wrong with it.
        std::optional<SavedGroupBlock> groupBlock;
        bool groupWarned = true;
        if (const TiXmlElement* data = root->FirstChildElement("game_scene_data")) {
            if (const TiXmlElement* global = data->FirstChildElement("global_events")) {
                if (EGame* game = GetGame())
                    ReadEventStore(global->FirstChildElement("events"), &game->GetDialogSystem());
            }
            if (const TiXmlElement* level = data->FirstChildElement("level_events"))
                ReadEventStore(level->FirstChildElement("events"), &GetEventStore());
            LoadItems(data->FirstChildElement("items"));
            LoadContactObjects(data->FirstChildElement("contact_objects"));
            const TiXmlElement* groupMode = data->FirstChildElement("group_mode");
            groupBlock = ReadGroupMode(groupMode);
            groupWarned = groupMode && !groupBlock;
            m_stageTable.Load(data);
            InterfacePanelScene::LoadState(data, minigameNow);
            DnevnikScene::LoadState(data);
            EQelDialogScene::LoadDialogState(data);
            ComicsScene::LoadComicsState(data);
            ReadGameSceneState(data);
        } else {
            engine::LogWarning("%s: no \"game_scene_data\"; events, items, panel and diary are as the level starts",
                               DocumentName(root));
            m_gameStateFresh = true;
        }

        const bool levelBlockTaken = LoadLevelBlock(root, fresh);
        m_gameStateFresh = false;
        // With the events and the level's own state read; before the pointer's check, as a
        // collection started again may bring its gadget, which hides the pointer.
        const bool groupRestarted = ReconcileGroupTask(DocumentName(root), groupBlock, groupWarned);
        ShowPointerSavedHiddenOutOfPlay(root, levelBlockTaken);

        if (currentScreen) {
            const std::u16string screenId = WideFromUtf8(currentScreen);
            m_restoringSave = true;
            if (!ChangeScreen(&screenId, -1, nullptr, false, false))
                engine::LogWarning("%s: screen \"%s\" is not in the level; the level stays on its first screen",
                                   DocumentName(root), currentScreen);
            m_restoringSave = false;
            SetBackButtonActive(InterfacePanelScene::GetSavedBackButtonVisible());
        }
        // The gadget of a collection started again looks on the saved screen; flying in, it is not
        // aimed by the screen's entry.
        if (groupRestarted && m_gudget.IsDrawn())
            UpdateGudgetTarget(m_gudget.GetValue(), nullptr);
    } else {
        LoadLevelBlock(nullptr, fresh);
    }

    if (root)
        LandItemsSavedInFlight();
    // A collection that faded in had its strip opened when it began; the restore's screen entry
    // has shut it. One that leaves has given the strip back, and the inventory button as the saved
    // screen's list has it.
    if (IsGroupModeActive() && m_groupState == kGroupLeaving)
        UnlockInventoryAfterGroup();
    else if (IsGroupModeActive() && m_groupFade && m_groupState >= kGroupCollecting && m_groupState <= kGroupFinalItem)
        InterfacePanelScene::SetInventoryOpenNow(true);
    RebuildFindList(false);
    for (const std::unique_ptr<CGameScreen>& screen : m_level.screens)
        RebuildLightRegionsTree(screen.get());
    return true;
}

GameScene::LevelBlock GameScene::CaptureLevelBlock() {
    LevelBlock block;
    ClearSaveQueues();
    SaveLevelState(&block.element);
    block.ints = std::move(m_saveInts);
    block.floats = std::move(m_saveFloats);
    block.lists = std::move(m_saveIntVectors);
    ClearSaveQueues();
    return block;
}

std::string GameScene::FaultOfLevelBlock(const TiXmlElement* root, const LevelBlock& fresh) {
    const TiXmlElement* user = root->FirstChildElement("user_data");
    if (!user)
        return "no \"user_data\"";
    if (user->NextSiblingElement("user_data"))
        return "\"user_data\" twice";
    for (const TiXmlAttribute* own = fresh.element.FirstAttribute(); own; own = own->Next()) {
        if (!user->Attribute(own->Name()))
            return std::string("no \"") + own->Name() + "\" in \"user_data\"";
    }
    // Nothing a level pushed earlier may stand in front of the file's values.
    ClearSaveQueues();
    ReadSaveInts(user, nullptr);
    ReadSaveFloats(user, m_saveFloats);
    // A level takes as many values as it writes; a format that grows in play (a list of running
    // effects) starts with fewest, so fewer than the level's own is a block cut short.
    const auto shortOf = [](std::size_t saved, std::size_t own, const char* what) {
        return saved >= own ? std::string()
                            : "\"user_data\" holds " + std::to_string(saved) + " of the level's " +
                                  std::to_string(own) + " " + what;
    };
    std::string fault = shortOf(m_saveInts.size(), fresh.ints.size(), "whole numbers");
    if (fault.empty())
        fault = shortOf(m_saveIntVectors.size(), fresh.lists.size(), "number lists");
    if (fault.empty())
        fault = shortOf(m_saveFloats.size(), fresh.floats.size(), "decimal numbers");
    return fault;
}

bool GameScene::LoadLevelBlock(const TiXmlElement* root, LevelBlock& fresh) {
    const std::string fault = root ? FaultOfLevelBlock(root, fresh) : std::string();
    if (root && fault.empty()) {
        const TiXmlElement* user = root->FirstChildElement("user_data");
        ReadUserObjects(user);
        LoadLevelState(user);
        return true;
    }
    // A level built to be continued waits for its block to set it going; half a block would mix
    // the file's steps with the level's start. Without a root the file has had its warning.
    if (root)
        engine::LogWarning("%s: %s; the level's own state starts afresh", DocumentName(root), fault.c_str());
    m_saveInts = std::move(fresh.ints);
    m_saveFloats = std::move(fresh.floats);
    m_saveIntVectors = std::move(fresh.lists);
    m_levelBlockFresh = true;
    LoadLevelState(&fresh.element);
    m_levelBlockFresh = false;
    return false;
}

// The levels hide the pointer only while a sequence of their own runs, which a restore does not
// take up again unless the level's save carries it. The game saves only where the in-game menu
// could open, which with the pointer hidden is a puzzle that lets the menu open anyway or the
// gadget pointing in its place (or on its way in). Anywhere else the pointer would stay hidden and
// the scene take no input for good.
void GameScene::ShowPointerSavedHiddenOutOfPlay(const TiXmlElement* root, bool levelBlockTaken) {
    if (m_cursorVisible || m_gudget.IsDrawn() || IsSaveAllowedNow() || HoldsPointerInSavedSequence())
        return;
    if (levelBlockTaken)
        engine::LogWarning("%s: the pointer is saved hidden where the level never saves so; it shows again",
                           DocumentName(root));
    SetCursorVisible(true, true);
}

void GameScene::LandItemsSavedInFlight() {
    // A key item saved on its way to the inventory has no queue entry after loading: it would never
    // land, and while it stands enabled on the screen a take counts as running, which refuses
    // arrows, regions and the back button for good. Its take events are in the save already.
    std::vector<CScreenItem*> items;
    CollectSaveOrderItems(items);
    for (CScreenItem* item : items) {
        if (item->kind != CScreenItem::kKindItem || item->state != CScreenItem::kStateTaken)
            continue;
        EventList takeEvents = std::move(item->takeEvents);
        item->takeEvents = EventList();
        TakeItemInstantly(item->id);
        item->takeEvents = std::move(takeEvents);
    }
}

void GameScene::LoadItems(const TiXmlElement* items) {
    if (!items)
        return;
    std::vector<CScreenItem*> order;
    CollectSaveOrderItems(order);
    SaveOrderMatcher<CScreenItem> matcher(std::move(order));
    for (const TiXmlElement* element = items->FirstChildElement("item"); element;
         element = element->NextSiblingElement("item")) {
        const std::u16string id = XmlAttributeUtf8(element, "id_name");
        CScreenItem* item = matcher.Next(id);
        if (!item) {
            engine::LogWarning("%s: item \"%s\" %s; skipped", DocumentName(element), Utf8FromWide(id).c_str(),
                               matcher.SeenBefore(id) ? "is saved more often than the level has it"
                                                      : "is not in the level");
            continue;
        }
        if (EAniObject* object = GetAniObject(item->object)) {
            object->SetVisible(XmlAttributeInt(element, "visible", 1) != 0);
            object->PlayAnimation(0, -1);
            object->SetRotation(XmlAttributeFloat(element, "angle", 0.0f));
            object->SetOrientation(XmlAttributeInt(element, "ori", 0));
            float x = 0.0f;
            float y = 0.0f;
            if (XmlQueryFloat(element, "x", x) && XmlQueryFloat(element, "y", y))
                object->SetPosition(x, y);
        }
        const int state = XmlAttributeInt(element, "state", 0);
        if (InRange(element, "item state", id, state, kLowestItemState, kHighestItemState))
            item->state = state;
        // As in play: a group's items are taken in group mode and count as no find.
        if (item->state == CScreenItem::kStateCollected) {
            if (item->kind == CScreenItem::kKindItem)
                ++m_collectedKeyCount;
            else if (!item->id.starts_with(kGroupItemPrefix))
                ++m_collectedFindCount;
        }
        item->locked = XmlAttributeInt(element, "locked", 0) != 0;
        item->enabled = XmlAttributeInt(element, "enable", 0) != 0;
        item->keyForLocked = ReadFlag(element, "key_for_locked", false);
        const int drawMode = XmlAttributeInt(element, "draw_mode", 0);
        if (InRange(element, "draw mode", id, drawMode, CScreenItem::kDrawFront, CScreenItem::kDrawOnlyGudget))
            item->drawMode = drawMode;
        item->thirdMode = XmlAttributeInt(element, "third_mode", -1);
        if (XmlAttributeInt(element, "item_in_toolbar", 0) != 0) {
            if (EAniObject* object = GetAniObject(item->object))
                object->PlayAnimation(2, 1);
            InterfacePanelScene::AddInventoryItem(item->object, item, kListInventory, 0, IsRecipeIngredient(item->id));
        }
    }
}

void GameScene::LoadContactObjects(const TiXmlElement* contacts) {
    if (!contacts)
        return;
    std::vector<CContactObject*> order;
    CollectSaveOrderContactObjects(order);
    SaveOrderMatcher<CContactObject> matcher(std::move(order));
    for (const TiXmlElement* element = contacts->FirstChildElement("contact_object"); element;
         element = element->NextSiblingElement("contact_object")) {
        const std::u16string id = XmlAttributeUtf8(element, "id_name");
        CContactObject* contact = matcher.Next(id);
        if (!contact) {
            engine::LogWarning("%s: contact object \"%s\" %s; skipped", DocumentName(element), Utf8FromWide(id).c_str(),
                               matcher.SeenBefore(id) ? "is saved more often than the level has it"
                                                      : "is not in the level");
            continue;
        }
        const int drawMode = XmlAttributeInt(element, "draw_mode", 0);
        if (InRange(element, "draw mode", id, drawMode, CContactObject::kDrawDefault, CContactObject::kDrawSuperFront))
            contact->drawMode = drawMode;
        XmlQueryInt(element, "hint_particles", contact->hintParticles);
        if (EAniObject* object = GetAniObject(contact->object)) {
            object->SetHoldLastFrame(ReadFlag(element, "latest_default", false));
            object->PlayAnimation(XmlAttributeInt(element, "animation", 0), -1);
            if (!ReadFlag(element, "played_now", false))
                object->Stop();
            object->SetPosition(static_cast<float>(XmlAttributeInt(element, "pos_x", 0)),
                                static_cast<float>(XmlAttributeInt(element, "pos_y", 0)));
            object->SetAlpha(static_cast<std::uint8_t>(XmlAttributeInt(element, "alpha", 255) & 0xFF));
            object->SetRotation(XmlAttributeFloat(element, "angle", 0.0f));
            object->SetOrientation(XmlAttributeInt(element, "ori", 0));
            object->SetVisible(ReadFlag(element, "visible", true));
        }
        if (EAniObject* focus = GetAniObject(contact->focusObject)) {
            focus->PlayAnimation(XmlAttributeInt(element, "focus_animation", 0), -1);
            focus->SetPosition(static_cast<float>(XmlAttributeInt(element, "focus_pos_x", 0)),
                               static_cast<float>(XmlAttributeInt(element, "focus_pos_y", 0)));
        }
    }
}
