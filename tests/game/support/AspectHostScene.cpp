#include "tests/game/support/AspectHostScene.h"

#include "engine/core/Game.h"
#include "engine/core/SceneRegistry.h"
#include "engine/data/Log.h"
#include "engine/data/Strings.h"
#include "engine/data/XmlDocument.h"
#include "game/interface/HintParticles.h"

#include <tinyxml.h>

#include <memory>
#include <utility>

namespace {

// The host's items: seven to find on the screen, three in the inventory.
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
// A hint points at the middle of the item's picture.
constexpr float kItemMiddle = 34.0f;

} // namespace

AspectHostScene::AspectHostScene(std::u16string paramFile) : m_paramFile(std::move(paramFile)) {}

bool AspectHostScene::Init() {
    if (!LoadDialogResources(m_paramFile))
        return false;
    CreateHintEmitters();
    return true;
}

bool AspectHostScene::OnParam(const std::string& name, const std::string& value, const std::string& param) {
    Log("param " + name);
    return CLevelScene::OnParam(name, value, param);
}

void AspectHostScene::Update(std::uint32_t now) {
    if (m_comicsMode)
        LogFrame("update comics");
    BeginFrame();
    UpdateStage(now, m_comicsMode);
    for (const int emitter : m_hintEmitters)
        UpdateObject(now, emitter);
}

void AspectHostScene::Render(const SpriteHolder& holder) {
    if (m_comicsMode)
        LogFrame("render comics");
    RenderFrame(holder, m_comicsMode, [] {});
}

void AspectHostScene::OnTimer(int index) {
    Log("timer " + std::to_string(index));
    CLevelScene::OnTimer(index);
}

void AspectHostScene::OnBecameCurrent() {
    Log("current");
    CLevelScene::OnBecameCurrent();
    if (onBecameCurrent)
        onBecameCurrent(*this);
}

void AspectHostScene::OnDialogStart(const std::u16string& id) {
    Log("dialog start " + Utf8FromWide(id));
    CLevelScene::OnDialogStart(id);
}

void AspectHostScene::OnDialogEnd(std::uint32_t time) {
    Log("dialog end " + std::to_string(time));
    CLevelScene::OnDialogEnd(time);
}

void AspectHostScene::OnPanelButton() {
    Log("panel button");
    CLevelScene::OnPanelButton();
}

void AspectHostScene::OnInventoryButton() {
    Log("inventory button");
    CLevelScene::OnInventoryButton();
}

void AspectHostScene::OnMainMenuButton(bool animate, int force) {
    Log("main menu " + std::to_string(animate) + " " + std::to_string(force));
    CLevelScene::OnMainMenuButton(animate, force);
}

void AspectHostScene::OnDiaryButton(bool open) {
    Log("diary " + std::to_string(open));
    CLevelScene::OnDiaryButton(open);
}

void AspectHostScene::OnBackButton(int time) {
    Log("back " + std::to_string(time));
    CLevelScene::OnBackButton(time);
}

void AspectHostScene::OnInventorySlideEnd(bool inventoryOpen) {
    Log("slide end " + std::to_string(inventoryOpen));
    CLevelScene::OnInventorySlideEnd(inventoryOpen);
}

void AspectHostScene::OnTasksChanged(const std::vector<std::u16string>* active,
                                     const std::vector<std::u16string>* finished) {
    Log("tasks changed");
    CLevelScene::OnTasksChanged(active, finished);
}

void AspectHostScene::OnUnreadPages() {
    Log("unread pages");
    CLevelScene::OnUnreadPages();
}

void AspectHostScene::RenderUnder(const SpriteHolder& holder) {
    LogFrame("render heroine");
    CLevelScene::RenderUnder(holder);
}

void AspectHostScene::RenderOverlay(const SpriteHolder& holder) {
    LogFrame("render diary");
    CLevelScene::RenderOverlay(holder);
}

void AspectHostScene::UpdateMinigame(std::uint32_t now) {
    LogFrame("update diary");
    CLevelScene::UpdateMinigame(now);
}

void AspectHostScene::DrawBeforePanel(const SpriteHolder& holder) {
    LogFrame("render panel");
    CLevelScene::DrawBeforePanel(holder);
}

void AspectHostScene::DrawBeforeDialog(const SpriteHolder& holder) {
    LogFrame("render dialog");
    CLevelScene::DrawBeforeDialog(holder);
}

void AspectHostScene::OnComicsStart(std::u16string id) {
    m_comicsMode = true;
    Log("comics start " + Utf8FromWide(id));
    CLevelScene::OnComicsStart(std::move(id));
}

void AspectHostScene::OnComicsEnd() {
    m_comicsMode = false;
    Log("comics end");
    CLevelScene::OnComicsEnd();
}

bool AspectHostScene::OnEvent(void* sender, event_system::CEvent* event) {
    if (CLevelScene::OnEvent(sender, event))
        return true;
    Log("event " + std::to_string(event ? event->m_type : -1));
    return false;
}

bool AspectHostScene::LoadGame(const TiXmlDocument* document) {
    Log("load game");
    return CLevelScene::LoadGame(document);
}

bool AspectHostScene::SaveGame(TiXmlDocument& document) const {
    TiXmlNode* rootNode = document.InsertEndChild(TiXmlElement("root_save_data"));
    TiXmlElement* root = rootNode ? rootNode->ToElement() : nullptr;
    if (!root)
        return false;
    TiXmlElement common("common_data");
    common.SetAttribute("minigame_now", IsMinigameMode() ? "1" : "0");
    root->InsertEndChild(common);
    TiXmlNode* dataNode = root->InsertEndChild(TiXmlElement("game_scene_data"));
    TiXmlElement* data = dataNode ? dataNode->ToElement() : nullptr;
    if (!data)
        return false;
    return InterfacePanelScene::SaveState(data) && DnevnikScene::SaveState(data) &&
           EQelDialogScene::SaveDialogState(data) && ComicsScene::SaveComicsState(data);
}

int AspectHostScene::SkipMinigame(float fraction) {
    Log("skip minigame " + std::to_string(static_cast<int>(fraction * 100.0f)));
    return 0;
}

void AspectHostScene::ShowMinigameHelp() {
    Log("minigame help");
}

EGameDialogSystem* AspectHostScene::GameWideStore() const {
    EGame* game = GetGame();
    return game ? &game->GetDialogSystem() : nullptr;
}

// ---- Find list, inventory and hints ----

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
        const DemoItemSource& source = kDemoItemSources[i];
        auto item = std::make_unique<CScreenItem>();
        item->id = source.id;
        item->title = u"name_" + item->id;
        item->object = AddAniObjectAt(source.picture, source.place, 0);
        loaded = loaded && item->object != -1;
        const int index = static_cast<int>(i);
        m_demoPlaces[i] = {source.place, index < kDemoFindItems};
        if (index < kDemoFindItems)
            AddFindListEntry(kListInventory, item->id, item->object, &item->title, true, index == kDemoLockedEntry,
                             true, 1, item.get());
        else
            AddInventoryItem(item->object, item.get(), kListInventory, 0, index == kDemoFindItems);
        m_demoItems[i] = std::move(item);
    }
    return loaded;
}

int AspectHostScene::DemoItemIndex(const CScreenItem* record) const {
    for (std::size_t i = 0; i < m_demoItems.size(); ++i) {
        if (record && m_demoItems[i].get() == record)
            return static_cast<int>(i);
    }
    return -1;
}

std::string AspectHostScene::DemoItemId(const CScreenItem* record) const {
    const int index = DemoItemIndex(record);
    return index == -1 ? std::string("?") : Utf8FromWide(m_demoItems[static_cast<std::size_t>(index)]->id);
}

void AspectHostScene::DrawOverBackground(const SpriteHolder& holder) {
    CLevelScene::DrawOverBackground(holder);
    for (std::size_t i = 0; i < m_demoItems.size(); ++i) {
        if (m_demoItems[i] && m_demoPlaces[i].onScreen)
            DrawObject(holder, m_demoItems[i]->object);
    }
}

void AspectHostScene::DrawOverPanel(const SpriteHolder& holder) {
    CLevelScene::DrawOverPanel(holder);
    for (const int emitter : m_hintEmitters)
        DrawObject(holder, emitter);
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
    Log("find entry chosen " + DemoItemId(record));
    const int index = DemoItemIndex(record);
    if (index != -1 && findEntryAnswer == 2) {
        const PointF place = m_demoPlaces[static_cast<std::size_t>(index)].place;
        ShowHintAt({place.x + kItemMiddle, place.y + kItemMiddle});
    }
    return findEntryAnswer;
}

int AspectHostScene::OnInventoryItemChosen(CScreenItem* record, PointF point) {
    Log("inventory item chosen " + DemoItemId(record));
    const int index = DemoItemIndex(record);
    if (index != -1 && inventoryItemAnswer == 2) {
        const PointF place = m_demoPlaces[static_cast<std::size_t>(index)].place;
        FlyHint(point, {place.x + kItemMiddle, place.y + kItemMiddle});
    }
    return inventoryItemAnswer;
}

bool AspectHostScene::TryCombineItems(CScreenItem* held, CScreenItem* other) {
    Log("combine " + DemoItemId(held) + " " + DemoItemId(other));
    return combineAnswer;
}

void AspectHostScene::OnItemPicked(CScreenItem* record) {
    Log("picked " + DemoItemId(record));
    CLevelScene::OnItemPicked(record);
}

void AspectHostScene::OnPanelNotify(int count) {
    Log("panel notify " + std::to_string(count));
    CLevelScene::OnPanelNotify(count);
}

namespace testsupport {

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
