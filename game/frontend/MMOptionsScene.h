#pragma once

#include "engine/audio/SoundCueTable.h"
#include "engine/data/ObjectParamsLoader.h"
#include "game/frontend/MMBaseScene.h"

#include <array>
#include <string>

class EHorizSpin;
struct ProfileSettings;

// Published by the options screens when the sound slider (id 1) or the effects slider (id 2)
// reports; the value is a volume in percent.
class CMMOptionsSceneEvent : public event_system::CEvent {
public:
    static constexpr int kSoundVolume = 1;
    static constexpr int kSfxVolume = 2;

    explicit CMMOptionsSceneEvent(int id, int value = 0) : CEvent(id), m_value(value) {}

    int m_value;
};

// The options screen of the main menu: three volume sliders (music, sound, effects) and three
// check boxes (drawn cursor, full screen, wide screen), editing the settings block the host hands
// over and changing the display mode at once. The music slider sets the playing track's volume
// directly; the other two publish CMMOptionsSceneEvent for the host.
class CMMOptionsScene : public CMMBaseScene, public ObjectParamsLoader, public event_system::IEventListener {
public:
    enum Button { kBack = 0 };
    enum Slider { kMusicSlider = 0, kSoundSlider = 1, kSfxSlider = 2 };
    enum Box { kCursorBox = 0, kFullScreenBox = 1, kWideScreenBox = 2 };
    // Int messages: the music track the music slider controls; refresh the wide-screen box; the
    // display mode changed (the controls follow the settings again).
    static constexpr int kMsgMusicTrack = 2;
    static constexpr int kMsgRefreshWideBox = 3;
    static constexpr int kMsgDisplayModeChanged = 47;
    static constexpr std::uint8_t kGreyAlpha = 96;

    CMMOptionsScene() = default;
    ~CMMOptionsScene() override;

    bool Init() override;
    void Render(const SpriteHolder& holder) override;
    void Update(std::uint32_t now) override;
    int HandleMessage(int message, int parameter) override;
    int OnLButtonDown(int x, int y, int keys) override;
    void BeforeDrawText(MenuText& caption) override;
    void AfterDrawText(MenuText& caption) override;
    void SetProfileName(const std::u16string& name) override;
    bool OnParam(const std::string& name, const std::string& value, const std::string& param) override;
    bool OnEvent(void* sender, event_system::CEvent* event) override;

    virtual void OnCursorOptionChanged(bool on);
    virtual void OnFullScreenOptionChanged(bool on);
    virtual void OnWideScreenOptionChanged(bool on);

    // The block edited from now on; the controls are set from it.
    void SetSettings(ProfileSettings* settings);
    ProfileSettings* GetSettings() const { return m_settings; }
    EHorizSpin* GetSlider(int slider) const;
    int GetBox(int box) const { return m_boxes[static_cast<std::size_t>(box)]; }
    int GetMusicTrack() const { return m_musicTrack; }
    const std::u16string& GetProfileName() const { return m_profileName; }
    EFont* GetNameFont() const { return m_nameFont; }

protected:
    // What the two options screens differ in.
    struct Layout {
        const char16_t* background;
        const char16_t* object0;
        const char16_t* object1;
        const char16_t* backButton;
        const char16_t* slider;
        const char16_t* checkBox;
        PointF soundSlider;
        PointF sfxSlider;
        std::array<PointF, 3> boxes;
    };
    static constexpr const char16_t* kClickCue = u"клик на кнопку";
    static constexpr const char16_t* kClickFile = u"sounds/01/smm_001.ogg";

    void Build(const Layout& layout);
    // The caption entries of the parameter file; the name entry only when takeNameFont.
    void TakeParam(const std::string& name, const std::string& value, const std::string& param, bool takeNameFont);

private:
    void ApplySettingsToControls();
    bool BoxContains(int box, int x, int y);
    int BoxAnimation(int box) const;
    void ShowBox(int box, int animation);
    void FlipBox(int box);
    void RefreshWideBox();
    // Full screen at the desktop's size when the wide choice is on and the desktop is tall
    // enough, else 1024x768.
    void ApplyFullScreenMode();

    SoundCueTable m_cues;
    std::u16string m_profileName;
    std::uint32_t m_nameColour = 0xFFFFFFFFu;
    PointF m_namePosition;
    float m_halfWidth = 0.0f;
    EFont* m_nameFont = nullptr;
    ProfileSettings* m_settings = nullptr;
    std::array<int, 3> m_sliders{-1, -1, -1};
    std::array<int, 3> m_boxes{-1, -1, -1};
    int m_musicTrack = -1;
};

// The in-game menu's options screen: the same controls with its own files and places, no
// player's name, and its click on a cue table of its own.
class CIGOptionsScene : public CMMOptionsScene {
public:
    CIGOptionsScene() = default;
    ~CIGOptionsScene() override;

    bool Init() override;
    bool OnParam(const std::string& name, const std::string& value, const std::string& param) override;
    void OnCursorOptionChanged(bool on) override;
    void OnFullScreenOptionChanged(bool on) override;
    void OnWideScreenOptionChanged(bool on) override;

private:
    SoundCueTable m_ownCues;
};
