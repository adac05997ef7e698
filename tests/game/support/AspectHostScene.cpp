#include "tests/game/support/AspectHostScene.h"

#include "engine/core/Game.h"
#include "engine/data/DataPack.h"
#include "engine/data/Log.h"
#include "engine/data/Strings.h"
#include "engine/data/TextFileReader.h"
#include "engine/data/TextTable.h"
#include "engine/data/XmlDocument.h"
#include "platform/Files.h"

#include <tinyxml.h>

#include <utility>

AspectHostScene::AspectHostScene(std::u16string paramFile) : m_paramFile(std::move(paramFile)) {}

AspectHostScene::~AspectHostScene() {
    AspectHostScene::RemoveAllObjects(true);
}

bool AspectHostScene::Init() {
    Log("init params");
    if (!LoadParams(m_paramFile, kPathFormat))
        return false;
    Log("init interface params");
    if (!LoadParams(kInterfaceParamFile, kPathFormat))
        return false;
    Log("init minigame params");
    if (!LoadParams(kMinigameParamFile, kPathFormat))
        return false;
    Log("init level");
    if (!ReadLevelFile())
        return false;
    if (m_levelEventsFile.empty()) {
        engine::LogWarning("%s: the level names no events file", Utf8FromWide(m_levelFileName).c_str());
        return false;
    }
    Log("init dialog resources");
    if (!EQelDialogScene::LoadDialogResources(m_levelEventsFile))
        return false;
    Log("init common dialogs");
    XmlDocument common;
    if (!testsupport::LoadLevelXml(kCommonDialogs, common))
        return false;
    EQelDialogScene::ParseDialogs(common.Document().RootElement());
    Log("init comics resources");
    ComicsScene::LoadComicsResources();
    Log("init panel");
    InterfacePanelScene::SetAllTakenTextVariant(m_collectMode);
    if (!InterfacePanelScene::Init())
        return false;
    // [diary] the two event stores, then Init.
    Log("init diary");
    DnevnikScene::SetEventStores(GameWideStore(), &GetLevelEventStore());
    if (!DnevnikScene::Init())
        return false;
    m_levelCues.AddCue(kNewTaskCue, u"sounds/01/si_005.ogg", 0);
    m_levelCues.AddCue(kDiaryCue, u"sounds/01/si_000.ogg", 0);
    Log("init minigame panel");
    EMinigameHelpScene::LoadHelpResources();
    // The side panel's diary and main-menu buttons speak through the scene's own publisher.
    Subscribe(EMinigameHelpScene::kEventOpenDiary, this);
    Subscribe(EMinigameHelpScene::kEventMainMenu, this);
    return true;
}

bool AspectHostScene::ReadLevelFile() {
    XmlDocument document;
    if (!testsupport::LoadLevelXml(m_levelFileName, document))
        return false;
    const TiXmlElement* root = document.Root("level");
    if (!root) {
        engine::LogWarning("%s: no \"level\" root", Utf8FromWide(m_levelFileName).c_str());
        return false;
    }
    if (const TiXmlElement* init = root->FirstChildElement("init_data")) {
        m_levelEventsFile = XmlAttributeUtf8(init, "events");
        m_collectMode = XmlAttributeNarrow(init, "objects_collect_mode") == "only_current_screen";
        if (init->Attribute("texts"))
            ETextTable::Instance().Load(u"rus", XmlAttributeUtf8(init, "texts"));
    }
    EQelDialogScene::ParseDialogsData(root);
    // [diary] ReadTaskerData(root).
    DnevnikScene::ReadTaskerData(root);
    ComicsScene::ParseComicsData(root);
    return true;
}

bool AspectHostScene::OnParam(const std::string& name, const std::string& value, const std::string& param) {
    Log("param " + name);
    if (name == "level_filename")
        m_levelFileName = WideFromUtf8(value);
    // [diary] OnTextParam.
    DnevnikScene::OnTextParam(name, value, param);
    InterfacePanelScene::OnParam(name, value, param);
    const bool result = EQelDialogScene::OnParam(name, value, param);
    // As every level class passes its entries on.
    EMinigameHelpScene::OnParam(name, value, param);
    return result;
}

void AspectHostScene::RemoveAllObjects(bool free) {
    EQelDialogScene::RemoveAllObjects(free);
    EAbstractScene::RemoveAllObjects(free);
    ComicsScene::ResetComics(free);
    EAbstractScene::RemoveAllObjects(free);
}

void AspectHostScene::Update(std::uint32_t now) {
    m_levelCues.Update(now);
    if (m_comicsMode) {
        if (logFrames)
            Log("update comics");
        ComicsScene::UpdateComics(now);
        return;
    }
    EAbstractScene::UpdateObjects(now);
    EAbstractScene::UpdateTimers(now);
    // The side panel's update hook, which runs the diary's update.
    UpdateMinigame(now);
    if (logFrames)
        Log("update dialog");
    EQelDialogScene::UpdateDialog(now);
    if (logFrames)
        Log("update panel");
    InterfacePanelScene::Update(now);
    if (logFrames)
        Log("update minigame panel");
    EMinigameHelpScene::UpdateHelp(now);
}

void AspectHostScene::Render(const SpriteHolder& holder) {
    if (m_comicsMode) {
        if (logFrames)
            Log("render comics");
        ComicsScene::DrawComics(holder);
        return;
    }
    // [diary] while open: the diary and the panel's screen frame only.
    if (DnevnikScene::IsDiaryOpen()) {
        if (logFrames)
            Log("render diary");
        DnevnikScene::Render(holder);
        InterfacePanelScene::RenderScreenFrame(holder);
        return;
    }
    // The side panel's draw hook first; when it draws, nothing else.
    if (DrawMinigame(holder))
        return;
    // The panel, the heroine under it (RenderUnder), then what the level draws over the panel:
    // its back button (the host's one screen has a way back) and the panel's particles.
    if (logFrames)
        Log("render panel");
    InterfacePanelScene::Render(holder);
    InterfacePanelScene::RenderBackButton(holder);
    InterfacePanelScene::RenderParticles(holder);
    if (logFrames)
        Log("render dialog");
    EQelDialogScene::Render(holder);
    if (logFrames)
        Log("render minigame panel");
    EMinigameHelpScene::DrawHelp(holder);
    InterfacePanelScene::RenderScreenFrame(holder);
}

void AspectHostScene::RenderUnder(const SpriteHolder& holder) {
    if (logFrames)
        Log("render heroine");
    EQelDialogScene::DrawHeroine(holder);
}

int AspectHostScene::OnLButtonDown(int x, int y, int keys) {
    if (m_comicsMode) {
        if (logFrames)
            Log("press comics");
        // The comics runs the scene's own press dispatch first.
        ComicsScene::OnComicsMouse(x, y, keys);
        return 0;
    }
    EAbstractScene::OnLButtonDown(x, y, keys);
    // [diary] while open it takes the press.
    if (DnevnikScene::IsDiaryOpen()) {
        if (logFrames)
            Log("press diary");
        return DnevnikScene::OnLButtonDown(x, y, keys);
    }
    if (logFrames)
        Log("press dialog");
    const int dialog = EQelDialogScene::OnMouseDown(x, y, keys);
    if (dialog != -1) {
        // A press on the side panel's buttons cancels the dialogue and reaches the buttons; a
        // press on the panel ends the dialogue at once and acts on the panel.
        if (EMinigameHelpScene::IsPointOnButtons(x, y)) {
            EQelDialogScene::CancelDialog();
            EAbstractScene::OnLButtonDown(x, y, keys);
        } else if (InterfacePanelScene::IsPointOnPanel(x, y, false)) {
            const std::uint32_t now = GetLastUpdateTime();
            EQelDialogScene::UpdateDialog(now);
            EQelDialogScene::FinishDialog(0);
            EAbstractScene::OnLButtonDown(x, y, keys);
            if (logFrames)
                Log("press panel");
            InterfacePanelScene::OnLButtonDown(x, y, keys);
        }
        return dialog;
    }
    // [diary] the closed-state button, then the comics.
    DnevnikScene::OnLButtonDown(x, y, keys);
    ComicsScene::OnComicsMouse(x, y, keys);
    if (logFrames)
        Log("press panel");
    InterfacePanelScene::OnLButtonDown(x, y, keys);
    return 0;
}

int AspectHostScene::OnRButtonDown(int x, int y, int keys) {
    if (m_comicsMode)
        return 0;
    const int objects = EAbstractScene::OnRButtonDown(x, y, keys);
    // [diary] while open the input list's result is returned.
    if (DnevnikScene::IsDiaryOpen())
        return objects;
    if (logFrames)
        Log("rpress dialog");
    EQelDialogScene::OnMouseDown(x, y, keys);
    if (logFrames)
        Log("rpress panel");
    InterfacePanelScene::OnRButtonDown(x, y, keys);
    return 0;
}

void AspectHostScene::OnMouseMove(int x, int y, int keys) {
    EAbstractScene::OnMouseMove(x, y, keys);
    if (m_comicsMode)
        return;
    // [diary] while open it takes the move.
    if (DnevnikScene::IsDiaryOpen()) {
        DnevnikScene::OnMouseMove(x, y, keys);
        return;
    }
    EQelDialogScene::OnMouseMove(x, y, keys);
    InterfacePanelScene::OnMouseMove(x, y, keys);
    EMinigameHelpScene::OnMouseMove(x, y, keys);
}

void AspectHostScene::OnKeyDown(int keyCode, int keyData) {
    EAbstractScene::OnKeyDown(keyCode, keyData);
    ComicsScene::ForwardKeyToComics2(keyCode, keyData);
}

void AspectHostScene::OnTimer(int index) {
    Log("timer " + std::to_string(index));
    InterfacePanelScene::OnTimer(index);
    EQelDialogScene::OnTimer(index);
}

void AspectHostScene::OnPause(bool paused) {
    InterfacePanelScene::OnPause(paused);
    EMinigameHelpScene::OnPause(paused);
}

void AspectHostScene::OnBecameCurrent() {
    Log("current");
    if (onBecameCurrent)
        onBecameCurrent(*this);
}

void AspectHostScene::OnDialogStart(const std::u16string& id) {
    m_interactive = false;
    Log("dialog start " + Utf8FromWide(id));
}

void AspectHostScene::OnDialogEnd(std::uint32_t time) {
    m_interactive = true;
    Log("dialog end " + std::to_string(time));
    // [diary] the tasks may have moved on.
    DnevnikScene::RefreshTasks(GameWideStore(), &GetLevelEventStore());
}

void AspectHostScene::OnPanelButton() {
    Log("panel button");
}

void AspectHostScene::OnInventoryButton() {
    Log("inventory button");
}

void AspectHostScene::OnMainMenuButton(bool animate, int force) {
    Log("main menu " + std::to_string(animate) + " " + std::to_string(force));
}

void AspectHostScene::OnDiaryButton(bool open) {
    Log("diary " + std::to_string(open));
    // [comics] nothing while a comics plays.
    m_interactive = !open;
    DnevnikScene::SetOpen(open, GameWideStore(), &GetLevelEventStore(), -1);
    if (!open) {
        // The side panel is told that the diary closed; its highlight stops with the panel's.
        EMinigameHelpScene::SetDiaryOpen(false);
        if (!DnevnikScene::HasUnreadPages()) {
            InterfacePanelScene::StopDiaryHighlight();
            EMinigameHelpScene::SetDiaryGlow(false);
            EMinigameHelpScene::SetDiarySparkle(false);
        }
    }
    m_levelCues.Play(kDiaryCue);
}

void AspectHostScene::OnBackButton(int time) {
    Log("back " + std::to_string(time));
}

void AspectHostScene::OnInventorySlideEnd(bool inventoryOpen) {
    Log("slide end " + std::to_string(inventoryOpen));
}

// ---- The diary's bridges ----

EGameDialogSystem* AspectHostScene::GameWideStore() const {
    EGame* game = GetGame();
    return game ? &game->GetDialogSystem() : nullptr;
}

void AspectHostScene::OnTasksChanged(const std::vector<std::u16string>* active,
                                     const std::vector<std::u16string>* finished) {
    Log("tasks changed");
    if (InterfacePanelScene::GetTaskList().AddTasks(active, finished) && active && !active->empty())
        m_levelCues.Play(kNewTaskCue);
}

void AspectHostScene::OnCloseButton() {
    OnDiaryButton(false);
}

void AspectHostScene::SetSceneLocked(bool locked) {
    m_interactive = !locked;
}

void AspectHostScene::OnUnreadPages() {
    Log("unread pages");
    InterfacePanelScene::StartDiaryHighlight();
    EMinigameHelpScene::StartDiaryHighlight();
}

bool AspectHostScene::IsDiaryHighlighted() {
    return InterfacePanelScene::IsDiaryHighlighted();
}

void AspectHostScene::RenderOverlay(const SpriteHolder& holder) {
    InterfacePanelScene::RenderScreenFrame(holder);
}

// ---- Minigame mode ----

bool AspectHostScene::EnterMinigame(bool animate) {
    return SetMinigameMode(true, animate);
}

bool AspectHostScene::LeaveMinigame(bool animate) {
    SetMinigameMode(false, animate);
    EMinigameHelpScene::ResetHint();
    return true;
}

bool AspectHostScene::SetMinigameMode(bool on, bool animate) {
    if (on == m_minigamePanelShown)
        return true;
    Log(on ? "minigame on" : "minigame off");
    m_minigameNow = on;
    m_minigamePanelShown = on;
    // The heroine stands under the panel and goes with it.
    InterfacePanelScene::SetShown(!on, EQelDialogScene::GetHeroineBody(), EQelDialogScene::GetHeroineOverlay());
    EMinigameHelpScene::SetShown(on, !animate);
    if (on) {
        if (!EMinigameHelpScene::IsHintStarted()) {
            EMinigameHelpScene::StartHintCharge();
        } else {
            EMinigameHelpScene::SetHintPaused(false);
            EQelDialogScene::SetDialogMode(1, true);
        }
    } else if (EMinigameHelpScene::IsHintStarted()) {
        // A started charge waits while the player is away from the minigame.
        EMinigameHelpScene::SetHintPaused(true);
    }
    if (m_minigamePanelShown && InterfacePanelScene::IsWordHintCharging())
        InterfacePanelScene::PauseWordHintTimer(true);
    EQelDialogScene::SetDialogMode(m_minigameNow ? 1 : 0, true);
    return true;
}

bool AspectHostScene::DrawMinigame(const SpriteHolder& holder) {
    if (!m_minigamePanelShown)
        return false;
    DnevnikScene::Render(holder);
    return false;
}

void AspectHostScene::UpdateMinigame(std::uint32_t now) {
    if (logFrames)
        Log("update diary");
    DnevnikScene::Update(now);
}

int AspectHostScene::SkipMinigame(float fraction) {
    Log("skip minigame " + std::to_string(static_cast<int>(fraction * 100.0f)));
    return 0;
}

void AspectHostScene::ShowMinigameHelp() {
    Log("minigame help");
}

bool AspectHostScene::SaveGame(TiXmlDocument& document) const {
    TiXmlNode* rootNode = document.InsertEndChild(TiXmlElement("root_save_data"));
    TiXmlNode* dataNode = rootNode ? rootNode->InsertEndChild(TiXmlElement("game_scene_data")) : nullptr;
    TiXmlElement* data = dataNode ? dataNode->ToElement() : nullptr;
    if (!data)
        return false;
    // [panel] "interface_panel_data", [diary] "dnevnik_data".
    if (!DnevnikScene::SaveState(data))
        return false;
    if (!EQelDialogScene::SaveDialogState(data))
        return false;
    return ComicsScene::SaveComicsState(data);
}

bool AspectHostScene::LoadGame(const TiXmlDocument* document) {
    const TiXmlElement* root = document ? document->FirstChildElement("root_save_data") : nullptr;
    const TiXmlElement* data = root ? root->FirstChildElement("game_scene_data") : nullptr;
    if (!data)
        return false;
    Log("load game");
    const TiXmlElement* common = root->FirstChildElement("common_data");
    const bool inMinigame = common && XmlAttributeInt(common, "minigame_now", 0) != 0;
    // [panel] LoadState(data, inMinigame), [diary] its state.
    DnevnikScene::LoadState(data);
    EQelDialogScene::SetDialogMode(inMinigame ? 1 : 0, true);
    EQelDialogScene::LoadDialogState(data);
    ComicsScene::LoadComicsState(data);
    return true;
}

// ---- [comics] ----

void AspectHostScene::OnComicsStart(std::u16string id) {
    m_comicsMode = true;
    Log("comics start " + Utf8FromWide(id));
}

void AspectHostScene::OnComicsEnd() {
    m_comicsMode = false;
    Log("comics end");
}

void AspectHostScene::OnComicsUpdate(std::uint32_t now) {
    // The rest of the level stands still; its timers keep running.
    EAbstractScene::UpdateTimers(now);
}

bool AspectHostScene::OnEvent(void* sender, event_system::CEvent* event) {
    if (ComicsScene::OnComics2Event(sender, event))
        return true;
    // The side panel's diary and main-menu buttons, on the scene's own publisher.
    if (event && sender == static_cast<event_system::CEventPublisher*>(static_cast<EAbstractScene*>(this))) {
        if (event->m_type == EMinigameHelpScene::kEventOpenDiary) {
            OnDiaryButton(true);
            return true;
        }
        if (event->m_type == EMinigameHelpScene::kEventMainMenu) {
            OnMainMenuButton(true, 0);
            return true;
        }
    }
    // The diary's handler ends the chain.
    if (DnevnikScene::OnEvent(sender, event))
        return true;
    Log("event " + std::to_string(event ? event->m_type : -1));
    return false;
}

// ---- [comics] end ----

namespace testsupport {

bool LoadLevelXml(std::u16string_view name, XmlDocument& document) {
    std::u16string path = FormatWide(name, AspectHostScene::kPathFormat);
    ConvertSlashes(path, false);
    const std::string pathUtf8 = Utf8FromWide(path);
    const XmlDocument::Result fromPack = document.LoadFromPack(path);
    if (fromPack != XmlDocument::Result::Missing)
        return fromPack == XmlDocument::Result::Ok;
    std::vector<std::uint8_t> bytes;
    const auto file = platform::files::FindLooseFile(pathUtf8);
    if (!file || !platform::files::ReadWholeFile(*file, bytes)) {
        engine::LogWarning("%s: not found", pathUtf8.c_str());
        return false;
    }
    return document.Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), pathUtf8);
}

void RegisterAspectHost(int sceneId, std::function<void(AspectHostScene&)> onBecameCurrent) {
    SceneRegistry::Instance().Register(sceneId, [onBecameCurrent](const SceneBuildContext&) {
        auto host = std::make_unique<AspectHostScene>();
        host->onBecameCurrent = onBecameCurrent;
        return std::unique_ptr<EAbstractScene>(std::move(host));
    });
}

} // namespace testsupport
