#pragma once

#include "engine/audio/SoundCueTable.h"
#include "engine/core/SceneRegistry.h"
#include "engine/data/ObjectParamsLoader.h"
#include "engine/scene/AbstractScene.h"
#include "game/interface/DnevnikScene.h"
#include "game/interface/InterfacePanelScene.h"
#include "game/interface/MinigameHelpScene.h"
#include "game/story/ComicsScene.h"
#include "game/story/QelDialogScene.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TiXmlDocument;
class XmlDocument;

// A stand-in level for tests: the level aspects built so far around one shared scene and one
// parameter loader, driven in the order a level scene drives them. It is not the game scene and
// knows no screens or items; it exists so that each aspect can be tested inside a combined scene
// and reached by the real game object.
//
// Adding an aspect: derive from it (virtually) below, then give it its place in each marked step
// of Init, OnParam, Update, Render, the input handlers, OnTimer and the saved state; every step
// lists the aspects in the order a level uses.
//
// Every hook the host forwards is logged ("init params", "param level_filename", "timer 0",
// "dialog start demo_pages", "comics start demo_comics", "comics end"...), so tests can read the
// order.
class AspectHostScene : public virtual EAbstractScene,
                        public virtual ObjectParamsLoader,
                        public virtual EQelDialogScene,
                        public virtual InterfacePanelScene,
                        public virtual DnevnikScene,
                        public virtual ComicsScene,
                        public virtual EMinigameHelpScene,
                        public ISavedGameScene {
public:
    static constexpr const char16_t* kDefaultParamFile = u"levels/demo_aspects_init_params.xml";
    static constexpr const char16_t* kPathFormat = u"data/scr_eng/%s";
    static constexpr const char16_t* kCommonDialogs = u"common_dialogs.xml";
    static constexpr const char16_t* kInterfaceParamFile = u"interface_init_params.xml";
    static constexpr const char16_t* kMinigameParamFile = u"minigamehelp_init_params.xml";
    // The level's own cues of the diary bridges.
    static constexpr const char16_t* kNewTaskCue = u"появление новой записи в тасклисте";
    static constexpr const char16_t* kDiaryCue = u"открытие/закрытие дневника";

    explicit AspectHostScene(std::u16string paramFile = kDefaultParamFile);
    ~AspectHostScene() override;

    // The level's loading order; false at the first step that fails, with what was built kept.
    bool Init() override;

    // The one parameter hook of the shared loader: every entry of every parameter file reaches
    // each aspect's hook.
    bool OnParam(const std::string& name, const std::string& value, const std::string& param) override;

    // Scene slots, each calling the aspects in a level's order.
    void RemoveAllObjects(bool free) override;
    void Update(std::uint32_t now) override;
    void Render(const SpriteHolder& holder) override;
    int OnLButtonDown(int x, int y, int keys) override;
    int OnRButtonDown(int x, int y, int keys) override;
    void OnMouseMove(int x, int y, int keys) override;
    void OnKeyDown(int keyCode, int keyData) override;
    void OnTimer(int index) override;
    void OnPause(bool paused) override;
    void OnBecameCurrent() override;

    // Aspect notifications.
    void OnDialogStart(const std::u16string& id) override;
    void OnDialogEnd(std::uint32_t time) override;
    // Under the panel stands the heroine.
    void RenderUnder(const SpriteHolder& holder) override;
    // The panel's clicks, logged ("panel button", "inventory button", "diary 1", ...).
    void OnPanelButton() override;
    void OnInventoryButton() override;
    void OnMainMenuButton(bool animate, int force) override;
    void OnDiaryButton(bool open) override;
    void OnBackButton(int time) override;
    void OnInventorySlideEnd(bool inventoryOpen) override;

    // ---- The diary's notifications, bridged to the panel as a level does ----
    // New task texts go to the panel's fading task list; its cue plays when it took one.
    void OnTasksChanged(const std::vector<std::u16string>* active,
                        const std::vector<std::u16string>* finished) override;
    // Closes through the panel's diary-button operation.
    void OnCloseButton() override;
    void SetSceneLocked(bool locked) override;
    // Unread pages light the panel's diary button.
    void OnUnreadPages() override;
    bool IsDiaryHighlighted() override;
    // Over the diary: the panel's screen frame.
    void RenderOverlay(const SpriteHolder& holder) override;
    // The game-wide store (null without a game object) and the level's.
    EGameDialogSystem* GameWideStore() const;
    SoundCueTable& GetLevelCues() { return m_levelCues; }

    // ---- Minigame mode: the side panel in place of the interface panel ----
    // Each true. Switching to the state it is in changes nothing; leaving also resets the charge.
    bool EnterMinigame(bool animate);
    bool LeaveMinigame(bool animate);
    bool SetMinigameMode(bool on, bool animate);
    bool IsMinigameMode() const { return m_minigameNow; }
    // The side panel's hooks: while it is shown, the diary draws and updates through them.
    bool DrawMinigame(const SpriteHolder& holder) override;
    void UpdateMinigame(std::uint32_t now) override;
    int SkipMinigame(float fraction) override;
    void ShowMinigameHelp() override;

    // ---- [panel] find list, inventory and hints ----
    // The host's items stand in for a level's item records: the panel keeps only their
    // addresses. Each has a picture (animations 0 on the screen, 2 in the inventory, 3 on the
    // find list) and a place on the screen, where the hints point.
    struct DemoItem {
        std::u16string id;
        std::u16string name;
        int picture = -1;
        PointF place;
        bool onScreen = false;
    };
    static constexpr int kDemoFindItems = 7;
    static constexpr int kDemoInventoryItems = 3;
    static constexpr int kDemoLockedEntry = 3;
    static constexpr int kHintEmitterCount = 10;
    static constexpr const char16_t* kHintParticles = u"particles/hint.xml";

    // Puts the seven find items on the screen and on the find list (the fourth locked) and the
    // three others into the inventory; false when a picture cannot be loaded.
    bool FillDemoItems();
    const DemoItem& GetDemoItem(int i) const { return m_demoItems.at(static_cast<std::size_t>(i)); }
    CScreenItem* DemoItemRecord(int i) { return AsRecord(&m_demoItems.at(static_cast<std::size_t>(i))); }
    int GetHintEmitter(int i) const { return m_hintEmitters.at(static_cast<std::size_t>(i)); }

    // Answers of the hint hooks, set by the test. A used choice (2) shows a hint at the chosen
    // item's place: three emitters circle it, or one flies there from the inventory place.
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

    // Saved state: "root_save_data" > "game_scene_data" holding each aspect's element.
    bool SaveGame(TiXmlDocument& document) const;
    bool LoadGame(const TiXmlDocument* document) override;

    // ---- [comics] ----
    // Comics mode: from the start of a comics to its end the host draws, updates and routes
    // input to the comics only, as a level in its comics stage does.
    void OnComicsStart(std::u16string id) override;
    void OnComicsEnd() override;
    void OnComicsUpdate(std::uint32_t now) override;
    // The comics player's events first, then the diary's handler; what neither takes is logged
    // ("event <code>").
    bool OnEvent(void* sender, event_system::CEvent* event) override;
    bool IsComicsMode() const { return m_comicsMode; }
    // ---- [comics] end ----

    bool IsInteractive() const { return m_interactive; }
    // "objects_collect_mode" of the level file is "only_current_screen".
    bool IsCollectMode() const { return m_collectMode; }
    const std::u16string& GetLevelFileName() const { return m_levelFileName; }
    const std::u16string& GetLevelEventsFile() const { return m_levelEventsFile; }

    std::vector<std::string> log;
    // Also log the per-frame hooks (update, render, presses), off by default.
    bool logFrames = false;
    // Runs when the game object makes the host current (the e2e starts its dialogue here).
    std::function<void(AspectHostScene&)> onBecameCurrent;

private:
    bool ReadLevelFile();
    // [panel] the ten hint emitters; the items' records.
    void CreateHintEmitters();
    void ShowHintAt(PointF place);
    void FlyHint(PointF from, PointF to);
    static CScreenItem* AsRecord(DemoItem* item) { return reinterpret_cast<CScreenItem*>(item); }
    DemoItem* FromRecord(CScreenItem* record);
    void Log(std::string line) { log.push_back(std::move(line)); }

    std::u16string m_paramFile;
    std::u16string m_levelFileName;
    std::u16string m_levelEventsFile;
    bool m_interactive = true;
    bool m_collectMode = false;
    bool m_minigameNow = false;
    bool m_minigamePanelShown = false;
    // The cues a level plays itself.
    SoundCueTable m_levelCues;
    bool m_comicsMode = false;
    // [panel]
    std::array<DemoItem, kDemoFindItems + kDemoInventoryItems> m_demoItems;
    std::array<int, kHintEmitterCount> m_hintEmitters{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

namespace testsupport {

// Reads data/scr_eng/<name> from the pack, else from the game folder, as levels read their files.
// False, with a warning naming the file, when neither has it or it does not parse.
bool LoadLevelXml(std::u16string_view name, XmlDocument& document);

// A new host into host, initialised on the pack the test opened, its log then cleared so that a
// test reads only what follows. False when Init fails.
bool BootAspectHost(std::unique_ptr<AspectHostScene>& host);

// Registers the host as the scene of that id.
void RegisterAspectHost(int sceneId, std::function<void(AspectHostScene&)> onBecameCurrent = {});

} // namespace testsupport
