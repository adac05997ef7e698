#pragma once

#include "engine/audio/SoundCueTable.h"
#include "engine/data/EventSystem.h"
#include "engine/scene/AbstractScene.h"
#include "game/frontend/LogoGlint.h"
#include "game/frontend/MenuScreens.h"

#include <array>
#include <memory>
#include <vector>

class CMMMainScene;
class CMMExitScene;
class CMMAuthorsScene;
class CMMOptionsScene;
class CMMNewProfileScene;
class CMMChangePlayerScene;
class CMMDeleteProfileScene;
class CMMMessageScene;
class CProfilesData;

// One column-light row of the main menu's backdrop: three lights rising in turn.
struct ColonLightRow {
    std::array<int, 3> objects{-1, -1, -1};
};

// A fade to a peak alpha that fades back to its rest alpha once the peak is reached.
struct MenuPulse {
    int object = -1;
    std::uint8_t restAlpha = 0;
    std::uint8_t peakAlpha = 0;
    int durationMs = 0;
    bool done = false;
};

// The main menu (scene 14): an animated backdrop with seven menu screens over it, one shown at a
// time, whose events it turns into screen changes, profile operations and game commands. A
// player without a saved game who starts plays the opening sequence inside this scene, which
// then asks for the first level itself.
class CMainMenuScene : public virtual EAbstractScene, public event_system::IEventListener {
public:
    enum Screen {
        kMainScreen = 0,
        kExitScreen = 1,
        kAuthorsScreen = 2,
        kOptionsScreen = 3,
        kNewProfileScreen = 4,
        kChangePlayerScreen = 5,
        kDeleteProfileScreen = 6,
        // A message to the player with one button.
        kMessageScreen = 7,
        kScreenCount = 8,
    };
    enum Mode { kModeMenu = 0, kModeOpening = 1 };

    static constexpr const char16_t* kClickCue = u"клик на кнопку";
    static constexpr const char16_t* kVolumeClickCue = u"клик на кнопку смена громкости звука";
    static constexpr const char16_t* kAmbienceCue = u"окружение";
    static constexpr const char16_t* kHoverCue = u"наведение на кнопку хинт";
    static constexpr std::uint32_t kVolumeClickDelayMs = 200;
    // Says that the saved game could not be read, the file it was kept as (its "%s") and that a
    // new game starts.
    static constexpr const char16_t* kSaveSetAsideTextId = u"id_mm_save_set_aside";

    // With the game's opening sequence.
    CMainMenuScene();
    // With the given opening sequence (tests give a stand-in).
    explicit CMainMenuScene(std::unique_ptr<EAbstractScene> opening);
    ~CMainMenuScene() override;

    void RemoveAllObjects(bool free) override;
    void Render(const SpriteHolder& holder) override;
    bool Init() override;
    void Update(std::uint32_t now) override;
    int OnMessage(int message, int parameter) override;
    int OnLButtonDown(int x, int y, int keys) override;
    int OnLButtonDown2(int x, int y, int keys) override;
    int OnLButtonUp(int x, int y, int keys) override;
    void OnMouseMove(int x, int y, int keys) override;
    void OnKeyDown(int keyCode, int keyData) override;
    void OnKeyUp(int keyCode, int keyData) override;
    void OnChar(int character, int keyData) override;
    bool OnEvent(void* sender, event_system::CEvent* event) override;

    void ShowScreen(int screen);
    // Message 0: the game's profile list (null: none).
    void HandOverProfiles(CProfilesData* profiles);

    int GetMode() const { return m_mode; }
    int GetCurrentScreenNumber() const { return m_currentNumber; }
    CMMBaseScene* GetCurrentScreen() const { return m_current; }
    CMMBaseScene* GetScreen(int screen) const;
    CProfilesData* GetProfiles() const { return m_profiles; }
    bool IsHovered() const { return m_hovered; }
    const SoundCueTable& GetCues() const { return m_cues; }
    EAbstractScene* GetOpening() const { return m_opening.get(); }

    // The backdrop, for tests and tools.
    int GetHologramFlicker() const { return m_flickerIndex; }
    int GetFogState() const { return m_fogState; }
    const ColonLightRow& GetColonRow(int row) const { return m_colonRows[static_cast<std::size_t>(row)]; }
    const std::vector<MenuPulse>& GetPulses() const { return m_pulses; }
    const LogoGlint& GetGlint(int index) const { return m_glints[static_cast<std::size_t>(index)]; }
    int GetLightDots() const { return m_lightDots; }
    int GetHologramLight() const { return m_hologramLight; }
    int GetFog(int index) const { return index == 0 ? m_fog : m_fog2; }
    int GetLightFlash(int index) const { return m_lf[static_cast<std::size_t>(index)]; }
    int GetLight(int index) const { return m_l0[static_cast<std::size_t>(index)]; }
    int GetLightSteps(int index) const { return index == 0 ? m_lightSteps1 : m_lightSteps2; }
    int GetLogo() const { return m_logo; }
    // The start times of the backdrop's timers (-1 while idle).
    struct BackdropTimers {
        int colon;
        int lightFlash;
        int light;
        int steps;
        int hologram;
    };
    BackdropTimers GetBackdropTimers() const {
        return {m_colonTimer, m_lfTimer, m_l0Timer, m_stepsTimer, m_hologramTimer};
    }

    void UpdateBackdrop(std::uint32_t now);
    void DrawBackdrop(const SpriteHolder& holder);
    void DrawFrame(const SpriteHolder& holder);
    void PulseAlpha(int object, std::uint8_t restAlpha, std::uint8_t peakAlpha, int durationMs);

private:
    void CreateBackdrop();
    void CreateScreens();
    void RegisterCues();
    void PlayCue(const char16_t* cue, std::uint32_t delayMs = 0);
    void HandleSliderEvent(int id, int value);
    void Transition(int id, event_system::CEvent* event);
    void StartGame();
    // Tells the player that the current profile's save was set aside, once; the new game starts
    // when the message is dismissed. False when there is nothing to tell or no way to show it.
    bool TellSaveSetAside();
    // Hands the scene over to the opening sequence for good (mode 1).
    void StartOpening();
    void ContinueSavedGame(int level);
    int CurrentProfileIndex() const;
    std::u16string CurrentProfileName() const;

    // The screens as the types the menu uses them as.
    static constexpr MenuScreenSlot<CMMAuthorsScene> kAuthorsSlot{kAuthorsScreen};
    static constexpr MenuScreenSlot<CMMOptionsScene> kOptionsSlot{kOptionsScreen};
    static constexpr MenuScreenSlot<CMMNewProfileScene> kNewProfileSlot{kNewProfileScreen};
    static constexpr MenuScreenSlot<CMMChangePlayerScene> kChangePlayerSlot{kChangePlayerScreen};
    static constexpr MenuScreenSlot<CMMMessageScene> kMessageSlot{kMessageScreen};

    std::unique_ptr<EAbstractScene> m_opening;
    SoundCueTable m_cues;
    bool m_musicStarted = false;
    bool m_hovered = false;
    int m_mode = kModeMenu;
    MenuScreens m_screens;
    int m_currentNumber = -1;
    CMMBaseScene* m_current = nullptr;
    CProfilesData* m_profiles = nullptr;

    // The backdrop.
    std::array<int, 7> m_frame{-1, -1, -1, -1, -1, -1, -1};
    int m_back = -1;
    int m_colonMask = -1;
    int m_lightDots = -1;
    int m_rockBack = -1;
    int m_fog = -1;
    int m_fog2 = -1;
    int m_lightSteps1 = -1;
    int m_lightSteps2 = -1;
    int m_figure = -1;
    int m_gadget = -1;
    int m_figureBack = -1;
    int m_hologramLight = -1;
    int m_hologram = -1;
    int m_logo = -1;
    std::array<int, 6> m_lf{-1, -1, -1, -1, -1, -1};
    std::array<int, 4> m_l0{-1, -1, -1, -1};
    std::array<ColonLightRow, 3> m_colonRows;
    std::vector<MenuPulse> m_pulses;
    std::array<LogoGlint, 2> m_glints;
    int m_colonTimer = -1;
    int m_lfTimer = -1;
    int m_l0Timer = -1;
    int m_stepsTimer = -1;
    int m_hologramTimer = -1;
    int m_lightDotsStart = -1;
    int m_fogState = 0;
    int m_flickerIndex = 0;
};
