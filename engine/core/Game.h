#pragma once

#include "engine/audio/SoundCueHost.h"
#include "engine/audio/SoundCueTable.h"
#include "engine/core/BaseGame.h"
#include "engine/core/GameParts.h"
#include "engine/core/LoadingScreenData.h"
#include "engine/core/ProfilesData.h"
#include "engine/data/EventSystem.h"
#include "engine/data/GameDialogSystem.h"
#include "engine/scene/AniObject.h"
#include "engine/scene/Cursor.h"
#include "engine/scene/FontCache.h"
#include "platform/InstanceLock.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class EAbstractScene;
class TiXmlDocument;

// The game object: everything the game keeps across scenes (the game-wide named events, the
// cursor, the fonts, the music, the player profiles, the loading-screen data), the current
// scene with the loading hand-over, and the command hub scenes steer the game through.
class EGame : public EBaseGame, public event_system::IEventListener, public IProfilesHost, public ISoundCueHost {
public:
    static constexpr const char16_t* kMusicTracks[3] = {u"music/mainmenu.ogg", u"music/game1.ogg", u"music/game2.ogg"};
    // Each update in full screen first waits this long.
    static constexpr int kFullScreenFrameWaitMs = 10;

    // Becomes the game object (GameObject()) unless one exists already.
    EGame();
    ~EGame() override;

    int Command(int code, std::intptr_t parameter) override;
    // The start-up sequence; false when the game cannot run (another instance, no window,
    // "main_events.xml" or "loading_data.xml" missing, or a diary book that cannot be
    // initialised, each with a message on stderr).
    bool Start() override;
    // Frees what the game holds, in order. Safe to call more than once.
    void Shutdown() override;
    void Render() override;
    // One frame: the current scene, the loading hand-over, the cursor, a pending scene
    // request, the sound fades and the texture queue.
    void Update(std::uint32_t now) override;

    int OnLButtonDown(int x, int y, int keys) override;
    int OnRButtonDown(int x, int y, int keys) override;
    int OnLButtonDown2(int x, int y, int keys) override;
    int OnLButtonUp(int x, int y, int keys) override;
    void OnMouseMove(int x, int y, int keys) override;
    void OnKeyDown(int keyCode, int keyData) override;
    void OnKeyUp(int keyCode, int keyData) override;
    void OnChar(int character, int keyData) override;
    // Application deactivated (true) or activated (false).
    void SetPaused(bool paused) override;

    // Ends the game as leaving through a level's menu does: the level saves, when its own rules
    // allow a save now or within a short grace (its last save stays otherwise); the profiles are
    // written; the exit code stays 0. Any other scene only has the profiles written.
    void EndSession() override;

    // Listens to the crash handler's event 0: a game scene gets the chance to save.
    bool OnEvent(void* sender, event_system::CEvent* event) override;

    bool IsWideScreenAvailable() const override;
    bool IsLoadingSceneCurrent() override;
    int GroupVolumePercent(int group) override;

    bool ApplyProfileOptions(ProfileSettings* settings);
    bool IsWidescreen();
    bool GetWideScreenFlag() const { return m_wideScreen; }
    // The wide-screen flag in force.
    bool IsWideScreenMode() const override { return m_wideScreen; }
    bool GetFullScreenFlag() const { return m_fullScreen; }
    void OpenAllDiaryEntries();
    // The diary's bookmark state: bit i is set while the i-th of the eighteen game-wide events
    // that OpenAllDiaryEntries sets, in that order, is set (above 0; a name the store lacks reads
    // -1 and counts as not set).
    int GetBookmarkState() const;

    // 1024x768, or the desktop's size in wide full screen on a desktop at least 768 high.
    void GetDisplayMode(int& width, int& height);
    bool InitGraphics();
    bool LoadLoadingData(std::u16string_view fileName);
    // Window pixels to logical coordinates.
    void WindowToScene(int& x, int& y) const;
    PointF GetSceneScale() const;
    void GetSceneOffset(int& x, int& y) const;
    void DrawLetterbox(const SpriteHolder& holder);

    EGameDialogSystem& GetDialogSystem() { return m_dialogSystem; }
    EFontCache& GetFontCache() { return m_fontCache; }
    CProfilesData& GetProfiles() { return m_profiles; }
    // Null when no profile is current.
    ProfileRecord* GetCurrentProfile();
    // The current profile's settings, or the default block.
    ProfileSettings& GetCurrentSettings();
    const LoadingScreenData& GetLoadingScreenData() const { return m_loadingData; }
    // The hint count a level file gives (above 0 only); 0 until one does.
    void SetLevelHints(int hints) { m_levelHints = hints; }
    int GetLevelHints() const { return m_levelHints; }
    SoundCueTable& GetMusicTable() { return m_music; }
    EAniObject& GetBlackPoint() { return m_blackPoint; }
    ECursor& GetCursor() { return m_cursor; }
    // The diary's books the game layer registered (GameParts); null when it registered none.
    IDiaryBooks* GetDiaryBooks() const { return m_diaryBooks.get(); }

    EAbstractScene* GetCurrentScene() const { return m_current.get(); }
    EAbstractScene* GetNextScene() const { return m_next.get(); }
    int GetCurrentSceneId() const { return m_currentId; }
    int GetRequestedSceneId() const { return m_requestedId; }
    int GetTargetSceneId() const { return m_targetId; }
    // The scene whose frame was presented last; kSceneNone before any or when no scene drew it.
    int GetDrawnSceneId() const { return m_drawnId; }
    bool GetApplySaveFlag() const { return m_applySave; }
    const TiXmlDocument* GetPendingSave() const { return m_pendingSave.get(); }
    float GetLoadProgress() const { return m_loadProgress; }

    // The rules that make the game run full screen on a small desktop.
    static bool NeedsFullScreenByModes(int desktopWidth, int desktopHeight, const std::vector<DisplayModeSize>& modes);
    static bool NeedsFullScreenByDpi(int dpi, int desktopWidth, int desktopHeight);

private:
    bool CheckSingleInstance();
    bool InitDiaryBooks();
    void SwitchScene(std::uint32_t now);
    // Ends an ending session once the level can be saved, or its grace is over.
    void TryEndSession();
    void BuildTarget();
    // A target whose Init failed: the main menu takes its place when there is one, otherwise
    // the game ends with exit code -1.
    void OnTargetInitFailed(int target);
    std::unique_ptr<EAbstractScene> CreateScene(int id, const LevelTitleEntry* levelTitle = nullptr);
    // Stores a request to go through a loading screen (1 or 22) to target; refused, with a
    // warning and nothing changed, when a scene of it could not be built.
    bool RequestScene(int loadingScreen, int target);
    bool CanBuildTarget(int loadingScreen, int target) const;
    int SendToCurrent(int message, int parameter);
    int LoadTempleSideSave();
    void PlayMusic(int track);
    void ToggleFullScreen();

    // A new speed restarts the current kind's animation.
    void SetCursorFps(int fps);

    EGameDialogSystem m_dialogSystem;
    bool m_fullScreen = false;
    bool m_wideScreen = false;
    EAniObject m_blackPoint;
    ECursor m_cursor;
    EFontCache m_fontCache;
    SoundCueTable m_music;
    int m_musicAlternation = 0;
    int m_musicTrack = -1;
    std::unique_ptr<EAbstractScene> m_current;
    std::unique_ptr<EAbstractScene> m_next;
    bool m_applySave = false;
    CProfilesData m_profiles;
    std::unique_ptr<TiXmlDocument> m_pendingSave;
    float m_loadProgress = 0.0f;
    bool m_mainMenuFlag = false;
    int m_sceneParameter = -1;
    int m_currentId = 0;
    int m_requestedId = 2;
    int m_targetId = 0;
    int m_drawnId = 0;
    LoadingScreenData m_loadingData;
    // A level reading its save may already ask for the next scene (its exit was pending when it
    // was saved): that request waits until the level is current.
    bool m_applyingSave = false;
    bool m_hasHeldRequest = false;
    int m_heldLoadingScreen = 0;
    int m_heldTarget = 0;
    int m_levelHints = 0;
    std::unique_ptr<IDiaryBooks> m_diaryBooks;
    platform::InstanceLock m_instanceLock;
    bool m_shutDown = false;
    static constexpr std::uint64_t kSessionEndGraceMs = 600;
    // Set while the session ends: the raw clock reading by which it ends whatever the level says.
    std::optional<std::uint64_t> m_sessionEndsBy;
};

// The game object as an EGame; null when there is none.
EGame* GetGame();
