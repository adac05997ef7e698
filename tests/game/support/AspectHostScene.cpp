/*
 * Runs the demo level as a real level scene and writes down, in call order, what its dialogue,
 * panel, diary and comics ask of it. A typical hook notes the call first and then passes it to
 * CLevelScene, so notes made during the base call follow the note of the call that caused them.
 * Frame hooks go through LogFrame and stay silent unless a test asks for them. The hint and
 * minigame hooks end here instead, with an answer that is fixed or set by a test. A test boots its
 * own host or lets the scene registry build one.
 */
#include "tests/game/support/AspectHostScene.h"

#include "engine/core/Game.h"
#include "engine/core/SceneRegistry.h"
#include "engine/data/Log.h"
#include "engine/data/Strings.h"
#include "engine/data/XmlDocument.h"

#include <tinyxml.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

namespace {

// The level's items: seven to find on the screen, then the three the inventory starts with.
constexpr const char16_t* kDemoItemIds[] = {u"demo_lamp",    u"demo_key",    u"demo_cup", u"demo_book",  u"demo_coin",
                                            u"demo_feather", u"demo_bottle", u"demo_map", u"demo_knife", u"demo_rope"};
// The game scene's hint modes the host shows: a ring round one place, and a ring at each of two
// places with a particle flying from the first to the second.
constexpr int kHintRing = 0;
constexpr int kHintFlight = 2;

} // namespace

AspectHostScene::AspectHostScene(std::u16string paramFile) : m_paramFile(std::move(paramFile)) {}

bool AspectHostScene::Init() {
    if (!LoadDialogResources(m_paramFile))
        return false;
    if (!IsIntroSuppressed())
        HandOverInventoryItems();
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
    // Run last, so a test's function finds the base class's work done. An empty function must be
    // skipped, as calling it would throw.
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
    // The bool is promoted to int, so a call with true and 0 is noted as "main menu 1 0".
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
    // Switched before the base call, so that whatever runs inside it already sees comics mode. The
    // note must read id before the move below.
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
    // The base class goes first here, unlike in the noting hooks above, because only an event it
    // refuses is noted. A null event gives "event -1".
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
    // TinyXML inserts a copy and returns a pointer to it, or null on failure, so children go in
    // through the returned node, and a local element's attributes must be set before it is
    // inserted.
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
    // The chain stops at the first aspect that fails, leaving the elements already written in the
    // document, so the document is complete only on true.
    return InterfacePanelScene::SaveState(data) && DnevnikScene::SaveState(data) &&
           EQelDialogScene::SaveDialogState(data) && ComicsScene::SaveComicsState(data);
}

int AspectHostScene::SkipMinigame(float fraction) {
    // The cast cuts off decimals: a fraction of 0.5 is noted as "skip minigame 50". Nothing is
    // skipped here.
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

void AspectHostScene::HandOverInventoryItems() {
    // Indices 7 to 9: demo_map, demo_knife and demo_rope. The two counts add up to the table's ten
    // entries, so they must change together with it.
    for (int i = kDemoFindItems; i < kDemoFindItems + kDemoInventoryItems; ++i)
        TakeItemInstantly(kDemoItemIds[i]);
    // The tests open the inventory from the start, where a level keeps it locked until its find
    // list is done.
    SetInventoryLocked(true, false, false);
}

CScreenItem* AspectHostScene::DemoItemRecord(int i) {
    return FindItem(kDemoItemIds[static_cast<std::size_t>(i)], -1, false);
}

int AspectHostScene::DemoItemIndex(const CScreenItem* record) const {
    if (!record)
        return -1;
    // The search goes by id, so demo_book gives 3, while an id that is not in the table reaches
    // the end and gives -1.
    const auto* id = std::find(std::begin(kDemoItemIds), std::end(kDemoItemIds), record->id);
    return id == std::end(kDemoItemIds) ? -1 : static_cast<int>(id - std::begin(kDemoItemIds));
}

std::string AspectHostScene::DemoItemId(const CScreenItem* record) const {
    // A null or unknown record becomes "?", so the hooks can note one without checking; the id is
    // read only after the index was found.
    return DemoItemIndex(record) == -1 ? std::string("?") : Utf8FromWide(record->id);
}

int AspectHostScene::RequestFindHint(int time) {
    Log("find hint " + std::to_string(time));
    return findHintAnswer;
}

int AspectHostScene::OnFindEntryChosen(CScreenItem* record) {
    Log("find entry chosen " + DemoItemId(record));
    // The index test also keeps a null record from being dereferenced. An answer other than 2 is
    // returned without showing a hint.
    if (DemoItemIndex(record) != -1 && findEntryAnswer == 2)
        ShowHint(kHintRing, {record->GetHintPosition(&GetLevelEventStore())});
    return findEntryAnswer;
}

int AspectHostScene::OnInventoryItemChosen(CScreenItem* record, PointF point) {
    Log("inventory item chosen " + DemoItemId(record));
    // The order of the points matters: the flight starts at the point passed in and ends at the
    // item's place on the screen.
    if (DemoItemIndex(record) != -1 && inventoryItemAnswer == 2)
        ShowHint(kHintFlight, {point, record->GetHintPosition(&GetLevelEventStore())});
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
    // Cleared whether Init succeeded or not; on failure host still holds the new scene, so go by
    // the returned value.
    host->log.clear();
    return initialised;
}

void RegisterAspectHost(int sceneId, std::function<void(AspectHostScene&)> onBecameCurrent) {
    // The function is captured by value because the scene may be built after this call has
    // returned, and more than once.
    SceneRegistry::Instance().Register(sceneId, [onBecameCurrent](const SceneBuildContext&) {
        auto host = std::make_unique<AspectHostScene>();
        host->onBecameCurrent = onBecameCurrent;
        return std::unique_ptr<EAbstractScene>(std::move(host));
    });
}

} // namespace testsupport
