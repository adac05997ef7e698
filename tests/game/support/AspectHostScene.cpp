#include "tests/game/support/AspectHostScene.h"

#include "engine/core/Game.h"
#include "engine/core/InputState.h"
#include "engine/data/DataPack.h"
#include "engine/data/Log.h"
#include "engine/data/Strings.h"
#include "engine/data/TextFileReader.h"
#include "engine/data/TextTable.h"
#include "engine/data/XmlDocument.h"
#include "game/interface/HintParticles.h"
#include "platform/Files.h"

#include <tinyxml.h>

#include <memory>
#include <utility>

namespace {

// [panel] The demo items: seven to find on the screen, three in the inventory.
struct DemoItemSource {
    const char16_t* id;
    const char16_t* picture;
    PointF place;
};
constexpr DemoItemSource kDemoItemSources[] = {
    {u"demo_lamp", u"demo_items/lamp.xml", {160.0f, 140.0f}},
    {u"demo_key", u"demo_items/key.xml", {420.0f, 420.0f}},
    {u"demo_cup", u"demo_items/cup.xml", {640.0f, 180.0f}},
    {u"demo_book", u"demo_items/book.xml", {860.0f, 330.0f}},
    {u"demo_coin", u"demo_items/coin.xml", {300.0f, 300.0f}},
    {u"demo_feather", u"demo_items/feather.xml", {720.0f, 470.0f}},
    {u"demo_bottle", u"demo_items/bottle.xml", {520.0f, 260.0f}},
    {u"demo_map", u"demo_items/map.xml", {180.0f, 480.0f}},
    {u"demo_knife", u"demo_items/knife.xml", {880.0f, 130.0f}},
    {u"demo_rope", u"demo_items/rope.xml", {560.0f, 520.0f}},
};
// Three emitters share a ring round the place they point at.
constexpr float kHintAngles[] = {0.0f, 2.0943951f, 4.1887902f};
constexpr int kHintOrbitMs = 3000;
constexpr int kHintFlightMs = 1000;
constexpr int kFlyingEmitter = 6;

} // namespace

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
    // [panel] the hint emitters.
    CreateHintEmitters();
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
    // [panel] the hint emitters.
    for (const int emitter : m_hintEmitters)
        UpdateObject(now, emitter);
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
    // [panel] the items that lie on the screen, under everything.
    for (const DemoItem& item : m_demoItems) {
        if (item.onScreen)
            DrawObject(holder, item.picture);
    }
    // The panel, the heroine under it (RenderUnder), then what the level draws over the panel:
    // its back button (the host's one screen has a way back) and the panel's particles.
    if (logFrames)
        Log("render panel");
    InterfacePanelScene::Render(holder);
    InterfacePanelScene::RenderBackButton(holder);
    // [panel] the hint emitters under the panel's particles.
    for (const int emitter : m_hintEmitters)
        DrawObject(holder, emitter);
    InterfacePanelScene::RenderParticles(holder);
    if (logFrames)
        Log("render dialog");
    EQelDialogScene::Render(holder);
    if (logFrames)
        Log("render minigame panel");
    EMinigameHelpScene::DrawHelp(holder);
    InterfacePanelScene::RenderScreenFrame(holder);
    // [panel] the held item follows the pointer over everything.
    const EInputState& input = GlobalInputState();
    InterfacePanelScene::RenderHeldItem(holder, {static_cast<float>(input.mouseX), static_cast<float>(input.mouseY)});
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
    const int panel = InterfacePanelScene::OnLButtonDown(x, y, keys);
    // [panel] a choice, a pick or a drop.
    if (panel >= 2)
        Log("panel press " + std::to_string(panel));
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
    if (!InterfacePanelScene::SaveState(data))
        return false;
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
    // A level without key-item screens saved still loads.
    InterfacePanelScene::LoadState(data, inMinigame);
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

// ---- [panel] find list, inventory and hints ----

void AspectHostScene::CreateHintEmitters() {
    for (int& handle : m_hintEmitters) {
        auto emitter = std::make_unique<EHintParticles>();
        if (!emitter->Load(kHintParticles)) {
            engine::LogWarning("%s: cannot be loaded", Utf8FromWide(kHintParticles).c_str());
            return;
        }
        emitter->SetSpeedRange(5, 10);
        emitter->SetColor(0x44996600u, true);
        emitter->SetBlendMode(ParticleSystem2d::kBlendAdditive);
        emitter->SetRate(100);
        handle = AddObject(std::unique_ptr<EAbstractObject>(std::move(emitter)), kKindAni);
    }
}

bool AspectHostScene::FillDemoItems() {
    bool loaded = true;
    ClearFindList();
    for (std::size_t i = 0; i < m_demoItems.size(); ++i) {
        DemoItem& item = m_demoItems[i];
        const DemoItemSource& source = kDemoItemSources[i];
        item.id = source.id;
        item.name = u"name_" + item.id;
        item.place = source.place;
        item.picture = AddAniObjectAt(source.picture, source.place, 0);
        loaded = loaded && item.picture != -1;
        const int index = static_cast<int>(i);
        if (index < kDemoFindItems) {
            item.onScreen = true;
            AddFindListEntry(kListInventory, item.id, item.picture, &item.name, true, index == kDemoLockedEntry, true,
                             1, AsRecord(&item));
        } else {
            AddInventoryItem(item.picture, AsRecord(&item), kListInventory, 0, index == kDemoFindItems);
        }
    }
    return loaded;
}

AspectHostScene::DemoItem* AspectHostScene::FromRecord(CScreenItem* record) {
    for (DemoItem& item : m_demoItems) {
        if (AsRecord(&item) == record)
            return &item;
    }
    return nullptr;
}

void AspectHostScene::ShowHintAt(PointF place) {
    for (std::size_t i = 0; i < std::size(kHintAngles); ++i) {
        auto* emitter = dynamic_cast<EHintParticles*>(GetAniObject(m_hintEmitters[i]));
        if (!emitter)
            continue;
        emitter->ClearCommands();
        emitter->AddOrbit(place.x, place.y, kHintOrbitMs, 1, kHintAngles[i]);
        emitter->StartAt(place);
    }
}

void AspectHostScene::FlyHint(PointF from, PointF to) {
    auto* emitter = dynamic_cast<EHintParticles*>(GetAniObject(m_hintEmitters[kFlyingEmitter]));
    if (!emitter)
        return;
    emitter->ClearCommands();
    emitter->AddMoveTo(to.x, to.y, kHintFlightMs);
    emitter->AddOrbit(to.x, to.y, kHintOrbitMs, 3, 0.0f);
    emitter->StartAt(from);
}

int AspectHostScene::RequestFindHint(int time) {
    Log("find hint " + std::to_string(time));
    return findHintAnswer;
}

int AspectHostScene::OnFindEntryChosen(CScreenItem* record) {
    const DemoItem* item = FromRecord(record);
    Log("find entry chosen " + (item ? Utf8FromWide(item->id) : std::string("?")));
    if (item && findEntryAnswer == 2)
        ShowHintAt({item->place.x + 34.0f, item->place.y + 34.0f});
    return findEntryAnswer;
}

int AspectHostScene::OnInventoryItemChosen(CScreenItem* record, PointF point) {
    const DemoItem* item = FromRecord(record);
    Log("inventory item chosen " + (item ? Utf8FromWide(item->id) : std::string("?")));
    if (item && inventoryItemAnswer == 2)
        FlyHint(point, {item->place.x + 34.0f, item->place.y + 34.0f});
    return inventoryItemAnswer;
}

bool AspectHostScene::TryCombineItems(CScreenItem* held, CScreenItem* other) {
    const DemoItem* a = FromRecord(held);
    const DemoItem* b = FromRecord(other);
    Log("combine " + (a ? Utf8FromWide(a->id) : std::string("?")) + " " + (b ? Utf8FromWide(b->id) : std::string("?")));
    return combineAnswer;
}

void AspectHostScene::OnItemPicked(CScreenItem* record) {
    const DemoItem* item = FromRecord(record);
    Log("picked " + (item ? Utf8FromWide(item->id) : std::string("?")));
}

void AspectHostScene::OnPanelNotify(int count) {
    Log("panel notify " + std::to_string(count));
}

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

bool BootAspectHost(std::unique_ptr<AspectHostScene>& host) {
    host = std::make_unique<AspectHostScene>();
    const bool initialised = host->Init();
    host->log.clear();
    return initialised;
}

void RegisterAspectHost(int sceneId, std::function<void(AspectHostScene&)> onBecameCurrent) {
    SceneRegistry::Instance().Register(sceneId, [onBecameCurrent](const SceneBuildContext&) {
        auto host = std::make_unique<AspectHostScene>();
        host->onBecameCurrent = onBecameCurrent;
        return std::unique_ptr<EAbstractScene>(std::move(host));
    });
}

} // namespace testsupport
