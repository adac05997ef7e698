#pragma once

#include "engine/audio/SoundCueTable.h"
#include "engine/data/EventSystem.h"
#include "engine/scene/AbstractScene.h"

#include <cstdint>
#include <string>
#include <vector>

class CAVIObject;
class CEditField;
class EFont;
class EGame;
class EHorizSpin;
class ParticleSystem2d;

// The engine showcase: a scene built entirely from the demo content's layout file
// (data\scr_eng\showcase_init_params.xml), one entry per thing on screen, drawn in file order.
// It runs every kind of timed change an animated object has, takes input through a button, a
// slider and an edit field, draws text in each font form, emits particles in both blend modes,
// plays a clip, sound cues and music.
//
// Input: the button plays the "click" cue; releasing the slider's knob plays "noise" and sets
// the music volume to the slider's value; Enter in the focused edit field plays "chime";
// Escape, like closing the window, ends the game.
class ShowcaseScene : public EAbstractScene, public event_system::IEventListener {
public:
    static constexpr const char16_t* kLayoutFile = u"showcase_init_params.xml";
    static constexpr const char16_t* kClickCue = u"click";
    static constexpr const char16_t* kNoiseCue = u"noise";
    static constexpr const char16_t* kChimeCue = u"chime";

    // game may be null (then the game object, if any, is used for fonts, music and quitting).
    explicit ShowcaseScene(EGame* game);
    ~ShowcaseScene() override;

    // False when the layout file cannot be read; entries that cannot be built are skipped
    // with a warning naming the file.
    bool Init() override;
    void Update(std::uint32_t now) override;
    void Render(const SpriteHolder& holder) override;
    void OnTimer(int index) override;
    int OnMessage(int message, int parameter) override;
    void OnKeyDown(int keyCode, int keyData) override;
    bool OnEvent(void* sender, event_system::CEvent* event) override;

    // What was built; null when the layout has no such entry.
    EButton* GetButton() const;
    EHorizSpin* GetSlider() const;
    CEditField* GetEditField() const;
    CAVIObject* GetVideo() const;
    // Entries read from the layout, and those skipped because they could not be built.
    int GetEntryCount() const { return m_entryCount; }
    int GetSkippedCount() const { return m_skippedCount; }
    const SoundCueTable& GetSounds() const { return m_sounds; }
    // How many times the clip has been started (it starts again whenever it ends).
    int GetVideoStarts() const { return m_videoStarts; }

private:
    struct Entry {
        std::string kind;
        std::string value;
        std::string param;
    };
    struct TextItem {
        std::u16string text;
        EFont* font = nullptr;
        float x = 0.0f;
        float y = 0.0f;
        std::uint32_t argb = 0;
    };
    // One thing to draw: an object handle, or a text (handle -1).
    struct DrawItem {
        int handle = -1;
        int text = -1;
    };
    struct PauseCycle {
        int timer = -1;
        int handle = -1;
        int spanMs = 0;
        bool paused = false;
    };

    bool Build(const Entry& entry);
    // An animated object loaded from a description, placed, drawn and updated.
    int AddShown(const std::string& description, float x, float y);
    int AddShownObject(std::unique_ptr<EAniObject> object, const std::string& name, float x, float y);
    bool AddText(const std::string& id, const std::vector<int>& numbers, const std::string& colour);
    void SetUpParticles(ParticleSystem2d& particles, int blendMode);
    EFont* FindFont(const char16_t* name) const;
    EGame* Game() const;
    void Quit();

    EGame* m_game;
    SoundCueTable m_sounds;
    std::vector<DrawItem> m_drawItems;
    std::vector<TextItem> m_texts;
    std::vector<PauseCycle> m_pauses;
    int m_button = -1;
    int m_slider = -1;
    int m_editField = -1;
    int m_video = -1;
    bool m_videoEnded = false;
    bool m_pointerShown = false;
    int m_videoStarts = 0;
    int m_entryCount = 0;
    int m_skippedCount = 0;
};
