#pragma once

#include "game/scene/LevelScene.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TiXmlDocument;
class XmlDocument;

// A test level for the level aspects (dialogue, panel, diary, comics, minigame panel): a level
// class on the demo aspects level ("levels/demo_aspects.xml", one black screen and its items)
// with no script of its own. Loading, drawing, input, update and timers are the game scene's, in
// the order every level has; the host only notes what the aspects ask of the level and answers
// the panel's hint hooks as a test sets them, pointing the game scene's hints at the level's items.
//
// What it notes, in order ("param level_filename", "timer 0", "dialog start demo_pages",
// "comics start demo_comics", "panel button", "find hint 120", ...), tests read in `log`; with
// logFrames the game scene's per-frame hooks too ("update diary", "render panel", "render heroine",
// "render dialog", "render diary").
class AspectHostScene : public CLevelScene {
public:
    static constexpr const char16_t* kDefaultParamFile = u"levels/demo_aspects_init_params.xml";
    static constexpr const char16_t* kPathFormat = u"data/scr_eng/%s";
    // The level's cues of the diary bridges.
    static constexpr std::u16string_view kNewTaskCue = GameScene::kCueNewTask;
    static constexpr std::u16string_view kDiaryCue = GameScene::kCueDiary;

    explicit AspectHostScene(std::u16string paramFile = kDefaultParamFile);

    // The game scene's loading on the host's parameter file, then the inventory's three items and
    // its button unlocked unless a saved game follows.
    bool Init() override;
    bool OnParam(const std::string& name, const std::string& value, const std::string& param) override;
    // As a level without a script of its own: the frame's start, then the comics in comics mode
    // or the game scene.
    void Update(std::uint32_t now) override;
    void Render(const SpriteHolder& holder) override;
    void OnTimer(int index) override;
    void OnBecameCurrent() override;

    // ---- Noted, then the game scene's answer ----
    void OnDialogStart(const std::u16string& id) override;
    void OnDialogEnd(std::uint32_t time) override;
    void OnPanelButton() override;
    void OnInventoryButton() override;
    void OnMainMenuButton(bool animate, int force) override;
    void OnDiaryButton(bool open) override;
    void OnBackButton(int time) override;
    void OnInventorySlideEnd(bool inventoryOpen) override;
    void OnTasksChanged(const std::vector<std::u16string>* active,
                        const std::vector<std::u16string>* finished) override;
    void OnUnreadPages() override;
    void RenderUnder(const SpriteHolder& holder) override;
    void RenderOverlay(const SpriteHolder& holder) override;
    void UpdateMinigame(std::uint32_t now) override;
    // Comics mode: from the start of a comics to its end the level updates, draws and presses
    // the comics only, as a level in its comics stage does.
    void OnComicsStart(std::u16string id) override;
    void OnComicsEnd() override;
    // What neither the comics, the game scene nor the diary takes is noted ("event <code>").
    bool OnEvent(void* sender, event_system::CEvent* event) override;
    bool LoadGame(const TiXmlDocument* document) override;
    using GameScene::SaveGame;
    // The aspects' elements in a document, in the order the game's save writes them.
    bool SaveGame(TiXmlDocument& document) const;

    // ---- Minigame mode's side panel ----
    int SkipMinigame(float fraction) override;
    void ShowMinigameHelp() override;

    // ---- Find list, inventory and hints ----
    // The level's items: seven lie on the screen and on the first find list (the fourth shown
    // locked), three the host hands to the inventory as the level starts afresh. Each has a
    // picture (animations 0 on the screen, 2 in the inventory, 3 on the find list) and a place on
    // the screen, where the hints point.
    static constexpr int kDemoFindItems = 7;
    static constexpr int kDemoInventoryItems = 3;
    static constexpr int kDemoLockedEntry = 3;

    // The level's item of that index (null when the level lacks it).
    CScreenItem* DemoItemRecord(int i);

    // Answers of the hint hooks, set by the test. A used choice (2) shows the game scene's hint at
    // the chosen item's place: a ring round it, or a particle flying there from the inventory.
    int findHintAnswer = 0;
    int findEntryAnswer = 2;
    int inventoryItemAnswer = 2;
    bool combineAnswer = false;

    int RequestFindHint(int time) override;
    int OnFindEntryChosen(CScreenItem* item) override;
    int OnInventoryItemChosen(CScreenItem* item, PointF point) override;
    bool TryCombineItems(CScreenItem* held, CScreenItem* other) override;
    void OnItemPicked(CScreenItem* item) override;
    void OnPanelNotify(int count) override;

    // The game-wide store (null without a game object).
    EGameDialogSystem* GameWideStore() const;
    bool IsComicsMode() const { return m_comicsMode; }
    // "objects_collect_mode" of the level file is "only_current_screen".
    bool IsCollectMode() const { return GetLevelModel().settings.collectMode; }
    const std::u16string& GetLevelEventsFile() const { return GetLevelModel().settings.eventsFile; }

    std::vector<std::string> log;
    // Also note the game scene's per-frame hooks, off by default.
    bool logFrames = false;
    // Runs when the game object makes the host current (the e2e starts its dialogue here).
    std::function<void(AspectHostScene&)> onBecameCurrent;

protected:
    void DrawBeforePanel(const SpriteHolder& holder) override;
    void DrawBeforeDialog(const SpriteHolder& holder) override;

private:
    void HandOverInventoryItems();
    // The index of the level's item, or -1.
    int DemoItemIndex(const CScreenItem* record) const;
    std::string DemoItemId(const CScreenItem* record) const;
    void Log(std::string line) { log.push_back(std::move(line)); }
    void LogFrame(const char* line) {
        if (logFrames)
            Log(line);
    }

    std::u16string m_paramFile;
    bool m_comicsMode = false;
};

namespace testsupport {

// A new host into host, initialised on the pack the test opened, its log then cleared so that a
// test reads only what follows. False when Init fails.
bool BootAspectHost(std::unique_ptr<AspectHostScene>& host);

// Registers the host as the scene of that id.
void RegisterAspectHost(int sceneId, std::function<void(AspectHostScene&)> onBecameCurrent = {});

} // namespace testsupport
