#pragma once

#include "engine/audio/SoundCueTable.h"
#include "engine/data/EventSystem.h"
#include "engine/scene/AbstractScene.h"

#include <cstdint>
#include <string>

class CAVIObject;
class EFont;
class LoadingScreenData;

// The first loading screen (scene 22), between the logos and the main menu: it plays the intro
// clip once, then fades in a backdrop with a progress bar while the main menu's textures load,
// and holds the hand-over to the main menu until a click after loading.
class CMMFirstLoadingScene : public virtual EAbstractScene, public event_system::IEventListener {
public:
    enum State { kVideoPlaying = 0, kScreenFadingIn = 1, kLoading = 2, kLoaded = 3 };
    static constexpr const char16_t* kVideoCue = u"video_sound";
    static constexpr const char16_t* kAmbienceCue = u"окружение";
    static constexpr const char16_t* kVideoFile = u"data/video_eng/intro.avi";
    static constexpr const char16_t* kBackgroundImage = u"localization_tex\\back_end_eng.png";
    static constexpr float kTitleDrop = 44.0f;
    static constexpr float kBarDrop = 54.0f;
    static constexpr float kScreenCentreX = 512.0f;

    explicit CMMFirstLoadingScene(const LoadingScreenData& data);
    ~CMMFirstLoadingScene() override;

    void Render(const SpriteHolder& holder) override;
    bool Init() override;
    void Update(std::uint32_t now) override;
    // 38 pauses the scene's sounds, 39 resumes them. Always -1.
    int OnMessage(int message, int parameter) override;
    int OnLButtonDown(int x, int y, int keys) override;
    // The clip's end (its event 0): the screen fades in. False for anything else.
    bool OnEvent(void* sender, event_system::CEvent* event) override;

    // The text panel under the title: its left end, its middle stretched to size and its right
    // end, at position moved 17 left and 3 up, with that alpha.
    void DrawTextPanel(const SpriteHolder& holder, PointF position, std::uint8_t alpha, float size);

    int GetState() const { return m_state; }
    const std::u16string& GetTitleText() const { return m_text; }
    PointF GetTitlePosition() const { return m_titlePosition; }
    EFont* GetTitleFont() const { return m_font; }
    int GetBackground() const { return m_back; }
    int GetVideo() const { return m_video; }
    int GetProgressFrame() const { return m_frame; }
    int GetProgressBar() const { return m_bar; }
    int GetSmoke() const { return m_smoke; }
    int GetTextPanel() const { return m_textPanel; }
    const SoundCueTable& GetCues() const { return m_cues; }

private:
    CAVIObject* Video() const;
    void SetUpSmoke();

    SoundCueTable m_cues;
    bool m_firstUpdateDone = false;
    EFont* m_font = nullptr;
    PointF m_titlePosition;
    std::u16string m_text;
    std::u16string m_text2;
    // 0 while the second text waits for the font's fade-out to end; -1 otherwise.
    int m_switchText = -1;
    int m_back = -1;
    int m_video = -1;
    int m_frame = -1;
    int m_bar = -1;
    int m_smoke = -1;
    int m_textPanel = -1;
    int m_state = kVideoPlaying;
};
