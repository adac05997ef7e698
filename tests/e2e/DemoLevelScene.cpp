/*
 * Runs the demo level on top of GameScene, adding a waving flag, a nugget collection in the yard,
 * autosaves and a little save data. Init creates the flag and the tray and keeps their handles,
 * which the drawing and the start of the collection use later. Update keeps the frame's time for
 * OnEvent, where the timer's save event arrives. Saving and loading share one value order, so they
 * must change together.
 */
#include "tests/e2e/DemoLevelScene.h"

#include "engine/core/GameCodes.h"
#include "engine/core/SceneRegistry.h"
#include "engine/data/XmlDocument.h"
#include "engine/graphics/TextureManager.h"

#include <memory>

#include <tinyxml.h>

bool DemoLevelScene::Init() {
    log.push_back("init");
    deferredDuringInit = GlobalTextureManager().IsDeferredLoading();
    // On failure the flag and tray handles stay -1 and the autosave is never subscribed.
    if (!GameScene::LoadDialogResources(kParamFile))
        return false;
    EQelDialogScene::SetDialogMode(0, true);
    // The level's own objects are recorded, so that the save keeps how they look.
    SetRecordUserObjects(true);
    flag = AddAniObjectAndPlay(kFlagFile, 0);
    AddToUpdateList(flag);
    SetRecordUserObjects(false);
    // The nuggets wait for their own collection in the yard.
    std::vector<std::u16string> nuggets = GroupItemIds();
    ResetFindList(&nuggets, true);
    m_coinTray = AddAniObject(u"levels/demo01/yard/coin_tray.xml");
    if (EAniObject* tray = GetAniObject(m_coinTray)) {
        tray->SetPositionVector(kGroupObjectShown);
        tray->SetVisible(false);
    }
    // A level started afresh saves at once and then every five minutes; one restored from a save
    // never saves by the timer.
    if (!IsIntroSuppressed()) {
        autoSave.Subscribe(CAutoSaveHelper::kEventSave, this);
        autoSave.RequestSave();
    }
    return true;
}

const std::vector<std::u16string>& DemoLevelScene::GroupItemIds() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::u16string> ids{u"mod_it_01", u"mod_it_02", u"mod_it_03"};
    return ids;
}

void DemoLevelScene::OnScreenEntered(const std::u16string* screenId) {
    GameScene::OnScreenEntered(screenId);
    // Once: a restored or finished collection has left the off state.
    if (groupInYard && screenId && *screenId == kGroupScreen && GetGroupState() == kGroupOff) {
        log.push_back("group");
        StartGroupMode(GroupItemIds(), m_coinTray, kGroupFinalItem, false);
    }
}

void DemoLevelScene::BeginGroupMode() {
    GameScene::BeginGroupMode();
    ShowGudget(true, 0, 0);
}

void DemoLevelScene::Update(std::uint32_t now) {
    GameScene::Update(now);
    // Set before the tick, so that a save event raised inside it is noted with this frame's time.
    m_now = now;
    autoSave.Tick(static_cast<int>(now), CanOpenInGameMenu(IsInteractionAllowed() && !IsInGameMenuOpen()));
}

bool DemoLevelScene::OnEvent(void* sender, event_system::CEvent* event) {
    // The sender is matched by address: a save event from another sender, or a null event, goes to
    // the base.
    if (sender == static_cast<void*>(&autoSave) && event && event->m_type == CAutoSaveHelper::kEventSave) {
        autosaves.push_back(m_now);
        SaveGame(nullptr, 0);
        return true;
    }
    return GameScene::OnEvent(sender, event);
}

bool DemoLevelScene::OnParam(const std::string& name, const std::string& value, const std::string& param) {
    EMinigameHelpScene::OnParam(name, value, param);
    return GameScene::ReadInitParam(name, value, param);
}

int DemoLevelScene::OnMessage(int message, int parameter) {
    // Noted before the base handles it, so a message sent during that handling is listed after
    // this one.
    log.push_back("message " + std::to_string(message) + " " + std::to_string(parameter));
    return GameScene::OnMessage(message, parameter);
}

void DemoLevelScene::OnBecameCurrent() {
    log.push_back("current");
}

void DemoLevelScene::Render(const SpriteHolder& holder) {
    GameScene::Render(holder);
    DrawFadeAndMenu(holder);
}

bool DemoLevelScene::SaveLevelState(TiXmlElement* element) {
    if (!element)
        return false;
    element->SetAttribute("state", stage);
    // After the shelf and then the yard are drawn, the pushes are 2, 1 and {0, 1, 1}.
    PushSaveInt(lastScreen);
    PushSaveInt(flagSeen ? 1 : 0);
    PushSaveBoolArray(screensSeen.data(), static_cast<int>(screensSeen.size()));
    return true;
}

bool DemoLevelScene::LoadLevelState(const TiXmlElement* element) {
    if (!element)
        return false;
    stage = XmlAttributeInt(element, "state", stage);
    // Pops must follow the order of the pushes in SaveLevelState.
    PopSaveInt(&lastScreen);
    PopSaveBool(&flagSeen);
    PopSaveBoolArray(screensSeen.data(), static_cast<int>(screensSeen.size()));
    return true;
}

void DemoLevelScene::DrawOverBackground(const SpriteHolder& holder) {
    const std::u16string* screen = GetCurrentScreenId();
    if (!screen)
        return;
    // Positions here index screensSeen and become lastScreen. The loop runs to screensSeen.size(),
    // so both must keep the same length. A screen not listed leaves lastScreen as it was.
    const std::u16string_view screens[] = {u"id_room", u"id_shelf", u"id_yard"};
    for (std::size_t i = 0; i < screensSeen.size(); ++i) {
        if (*screen == screens[i]) {
            screensSeen[i] = 1;
            lastScreen = static_cast<int>(i);
        }
    }
    if (*screen == u"id_yard") {
        flagSeen = true;
        DrawObject(holder, flag);
    }
}

void RegisterDemoLevel(int sceneId) {
    // Each call of the factory builds a new level and hands its ownership to the caller.
    SceneRegistry::Instance().Register(sceneId, [](const SceneBuildContext&) {
        return std::unique_ptr<EAbstractScene>(std::make_unique<DemoLevelScene>());
    });
}
