#pragma once

#include "engine/audio/SoundCueTable.h"
#include "engine/data/EventSystem.h"
#include "engine/scene/AbstractScene.h"
#include "game/frontend/LogoGlint.h"
#include "game/frontend/MenuScreens.h"

#include <string>
#include <utility>

class CIGMainScene;
class CIGExitScene;
class CMMOptionsScene;
class CProfilesData;

// The in-game menu's request to save before leaving: the listener writes the named save file and
// sets m_saved when it was written.
class CInGameMenuEvent : public event_system::CEvent {
public:
    static constexpr int kSaveRequest = 3;

    CInGameMenuEvent(int id, std::u16string saveFile) : CEvent(id), m_saveFile(std::move(saveFile)) {}

    std::u16string m_saveFile;
    bool m_saved = false;
};

// The pause menu every level holds: it darkens the level and shows its main screen (return,
// options, exit), the options screen or the question whether to leave, with a logo glinting over
// the main screen. The level draws, updates and feeds it and listens to its events.
class CInGameMenuScene : public virtual EAbstractScene, public event_system::IEventListener {
public:
    enum Screen { kMainScreen = 0, kOptionsScreen = 1, kExitScreen = 2 };
    // Events published on the menu's own publisher.
    static constexpr int kEventClosed = 0;
    static constexpr int kEventSaveRequest = CInGameMenuEvent::kSaveRequest;
    static constexpr int kEventOpened = 4;
    static constexpr int kEventSoundVolume = 5;
    static constexpr int kEventSfxVolume = 6;
    // Messages: the profile list (kProfilesHandedOver: the game's), the music track, back (36),
    // the display mode changed (47).
    static constexpr int kMsgProfiles = 0;
    static constexpr int kMsgMusicTrack = 1;
    static constexpr int kMsgBack = 36;
    static constexpr int kMsgDisplayModeChanged = 47;

    static constexpr const char16_t* kHoverCue = u"наведение на кнопку хинт";
    static constexpr const char16_t* kClickCue = u"клик на кнопку";
    static constexpr const char16_t* kVolumeClickCue = u"клик на кнопку смена громкости звука";
    static constexpr const char16_t* kShowHideCue = u"появление и исчезновение меню";
    static constexpr std::uint8_t kDarkAlpha = 204;
    static constexpr int kFadeMs = 300;

    CInGameMenuScene();
    ~CInGameMenuScene() override;

    void Render(const SpriteHolder& holder) override;
    bool Init() override;
    void Update(std::uint32_t now) override;
    int OnMessage(int message, int parameter) override;
    int OnLButtonDown(int x, int y, int keys) override;
    int OnLButtonDown2(int x, int y, int keys) override;
    int OnLButtonUp(int x, int y, int keys) override;
    void OnMouseMove(int x, int y, int keys) override;
    bool OnEvent(void* sender, event_system::CEvent* event) override;

    // Opens (show) or closes the menu. notify publishes the opened or closed event; exitOnly opens
    // straight on the question, after which yes quits the game instead of going to the main menu.
    void SetVisible(bool show, bool animate, bool notify, bool exitOnly);
    void ShowScreen(int index, bool animate);
    // Which of the two questions the exit screen shows: the one for leaving (true) or the one
    // for closing the window.
    void SelectExitTitle(bool first);
    // Open, or still fading out after a close.
    bool IsOpen() const;
    void SetProfiles(CProfilesData* profiles) { m_profiles = profiles; }
    // One step of the logo's glint.
    void AnimateLogo(std::uint32_t now);

    bool IsHovered() const { return m_hovered; }
    bool IsVisible() const { return m_visible; }
    bool IsExitOnly() const { return m_exitOnly; }
    int GetCurrentScreenIndex() const { return m_currentIndex; }
    CMMBaseScene* GetScreen(int index) const;
    int GetDarkLayer() const { return m_dark; }
    const LogoGlint& GetLogoGlint() const { return m_logo; }
    int GetMusicTrack() const { return m_musicTrack; }
    const SoundCueTable& GetCues() const { return m_cues; }

private:
    void PlayCue(const char16_t* cue);
    void FadeDark(std::uint8_t alpha, bool animate);
    void OnMainScreenEvent(int id);
    void OnOptionsScreenEvent(int id, event_system::CEvent* event);
    void OnExitScreenEvent(int id);
    void Leave();

    // The screens as the types the menu uses them as.
    static constexpr MenuScreenSlot<CIGMainScene> kMainSlot{kMainScreen};
    static constexpr MenuScreenSlot<CMMOptionsScene> kOptionsSlot{kOptionsScreen};
    static constexpr MenuScreenSlot<CIGExitScene> kExitSlot{kExitScreen};

    SoundCueTable m_cues;
    bool m_hovered = false;
    bool m_exitOnly = false;
    int m_dark = -1;
    LogoGlint m_logo;
    int m_currentIndex = -1;
    CMMBaseScene* m_current = nullptr;
    MenuScreens m_screens;
    CProfilesData* m_profiles = nullptr;
    bool m_visible = false;
    int m_musicTrack = -1;
};
