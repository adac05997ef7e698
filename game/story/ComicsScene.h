#pragma once

#include "engine/audio/SoundCueTable.h"
#include "engine/data/EventSystem.h"
#include "engine/data/ObjectParamsLoader.h"
#include "engine/scene/AbstractScene.h"
#include "engine/scene/Font.h"
#include "game/story/ComicsRecords.h"
#include "game/story/ComicsScene2.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TiXmlElement;

// The comics player aspect of a level: the story told in comics between chapters. It plays the
// classic comics of a level file's "comics_data" itself (sprites cross-fading slide set by slide
// set, with three-line pages of text and the speaker's portrait) and owns the action player for
// "comics_data2"; when the last file read carried that element, every operation hands its work
// to the action player and this class only draws the frame around it (panels, buttons, captions,
// the hint sparkle), routes clicks and keys, turns the player's events into its own and saves its
// state. Events on the scene's publisher, action format only: 0 the last slide of a comics is
// reached, 1 the comics fades out, 2 the list has finished.
//
// The owner decides when the comics shows: it calls DrawComics and UpdateComics in place of its
// own drawing and update while it is in its comics mode, and learns of the start and the end
// through the hooks. It shares one scene and one parameter loader with a level's other aspects,
// so they are virtual bases, as is the listener a level scene has once.
//
// Bodies: ComicsSceneData.cpp (the reader), ComicsSceneResources.cpp (objects and fonts),
// ComicsScenePlay.cpp (starting, stopping, the per-frame update and the classic pages),
// ComicsSceneDraw.cpp (drawing), ComicsScene.cpp (input, the player's events, saved state).
class ComicsScene : public virtual EAbstractScene,
                    public virtual ObjectParamsLoader,
                    public virtual event_system::IEventListener {
public:
    static constexpr std::u16string_view kClickCue = u"клик на кнопку";
    static constexpr std::u16string_view kClickSound = u"sounds/01/smm_001.ogg";
    static constexpr std::u16string_view kButtonsFontName = u"myriadpro_cond_17.xml";
    static constexpr std::u16string_view kTextFontName = u"myriadpro_cond_25.xml";
    static constexpr std::u16string_view kHintParticlesFile = u"particles/hint_filled.xml";
    static constexpr std::u16string_view kPanelLeftFile = u"interface1/comics/panel_left.xml";
    static constexpr std::u16string_view kPanelRightFile = u"interface1/comics/panel_right.xml";
    static constexpr std::u16string_view kPanelLineFile = u"interface1/comics/panel_line.xml";
    static constexpr std::u16string_view kSkipButtonFile = u"interface1/comics/button_skip.xml";
    static constexpr std::u16string_view kNextButtonFile = u"interface1/comics/button_next.xml";
    static constexpr std::u16string_view kGreyNextFile = u"interface1/comics/button_next_bw.xml";
    static constexpr std::u16string_view kTextBackFile = u"interface1/comics/back_for_text.xml";
    static constexpr std::u16string_view kBlackBandFile = u"interface1/black_point.xml";
    // The ends of the sparkle's path around the next button.
    static constexpr PointF kHintA{913.0f, 733.0f};
    static constexpr PointF kHintB{972.0f, 733.0f};
    static constexpr PointF kLinePoints[3] = {{325.0f, 656.0f}, {325.0f, 682.0f}, {325.0f, 708.0f}};
    static constexpr int kLinesPerPage = 3;
    static constexpr int kTextWidth = 465;
    static constexpr int kPageFadeMs = 100;
    static constexpr int kFastCrossFadeMs = 100;
    static constexpr float kCaptionY = 723.0f;
    static constexpr float kSkipCaptionCentre = 79.0f;
    static constexpr float kNextCaptionCentre = 942.0f;

    // Classic states.
    static constexpr int kCrossFade = 0;
    static constexpr int kShowing = 1;
    static constexpr int kText = 2;
    static constexpr int kWaiting = 3;

    ComicsScene();
    ~ComicsScene() override;

    // ---- Reading (ComicsSceneData.cpp) ----
    // The parent's "comics_data" replaces the classic lists; its "comics_data2" goes to the
    // action player and turns that format on. True in every case.
    bool ParseComicsData(const TiXmlElement* parent);

    // ---- Resources (ComicsSceneResources.cpp) ----
    // Objects, portraits, sprites, fonts, wrapping, sparkle and cue; missing files leave their
    // handles -1. True.
    bool LoadComicsResources();

    // ---- Notifications to the owner: empty here ----
    virtual void OnComicsUpdate(std::uint32_t) {}
    virtual void OnComicsStart(std::u16string) {}
    virtual void OnComicsEnd() {}
    // A press reached the comics (its page, after its buttons had it).
    virtual void OnComicsPressed() {}

    // ---- Playing (ComicsScenePlay.cpp) ----
    // Stops what plays, tells the owner, then starts the comics. A classic id that names no
    // comics is reported and ends at once, so an owner waiting in its comics mode goes on.
    void PlayComics(const std::u16string& id, bool unused = false);
    void PlayComicsByValue(std::u16string id, bool unused = false) { PlayComics(id, unused); }
    // Action format only: the ids one after another. 0 when the list started, else -1.
    int PlayComicsList(const std::vector<std::u16string>& ids, bool fadeFromBlack);
    // True when something was asked to stop. The action format keeps its queue.
    bool StopComics();
    bool IsComicsPlaying() const;
    CComicsScene2& GetComics2() { return m_comics2; }
    const CComicsScene2& GetComics2() const { return m_comics2; }
    void ResetComics(bool free);
    void UpdateComics(std::uint32_t now);
    // The classic pages: the next page, text or slide set.
    void AdvanceText();
    // A press or the next button: turns the page (at once while one fades out), or fast-forwards
    // to the next key frame or text, or stops after the last.
    void OnNextClicked();
    // Person indexes: who speaks now, and after the current page.
    int GetCurrentSpeaker() const;
    int GetNextSpeaker() const;
    void UpdateNextHint(std::uint32_t now);
    // Moves the sparkle emitter to a random point of its path around the next button.
    void MoveSparkle();
    void FadeInFromBlack();

    // ---- Drawing (ComicsSceneDraw.cpp) ----
    void DrawComics(const SpriteHolder& holder);
    // The classic page as DrawComics lays it out.
    std::vector<ComicsPageLine> LayoutPage();

    // ---- Input and events (ComicsScene.cpp) ----
    // The scene's input objects, then the page.
    int OnComicsMouse(int x, int y, int keys);
    // The page's part of a press, for an owner that gave the comics' buttons the press itself:
    // outside the buttons it turns the page.
    int OnComicsPress(int x, int y, int keys);
    // 0 when the action player got the key, else -1 (which means nothing).
    int ForwardKeyToComics2(int keyCode, int keyData);
    bool OnComics2Event(void* sender, event_system::CEvent* event);

    // ---- Saved state: "comics_data" ----
    bool SaveComicsState(TiXmlElement* parent) const;
    void LoadComicsState(const TiXmlElement* parent);

    // ---- Scene slots ----
    void RemoveAllObjects(bool free) override { ResetComics(free); }
    void Render(const SpriteHolder& holder) override { DrawComics(holder); }
    bool Init() override { return LoadComicsResources(); }
    void Update(std::uint32_t now) override { UpdateComics(now); }
    int OnLButtonDown(int x, int y, int keys) override { return OnComicsMouse(x, y, keys); }
    void OnKeyDown(int keyCode, int keyData) override { ForwardKeyToComics2(keyCode, keyData); }
    bool OnEvent(void* sender, event_system::CEvent* event) override { return OnComics2Event(sender, event); }

    // ---- What owners and tests read ----
    bool IsActionFormat() const { return m_actionFormat; }
    const std::vector<ComicsPerson>& GetComicsPersons() const { return m_persons; }
    const std::vector<ComicsStrip>& GetComicsList() const { return m_comics; }
    int GetCurrentComics() const { return m_currentComics; }
    int GetCurrentSlideSet() const { return m_currentSlideSet; }
    const ComicsDisplayState& GetComicsDisplay() const { return m_display; }
    int GetComicsState() const { return m_state; }
    int GetComicsTextPhase() const { return m_textPhase; }
    int GetComicsHintStart() const { return m_hintStart; }
    int GetComicsLineHeight() const { return m_lineHeight; }
    bool IsFastCrossFade() const { return m_fastCrossFade; }
    int GetComicsSpeaker() const { return m_currentSpeaker; }
    const std::u16string& GetComicsSkipCaption() const { return m_skipCaption; }
    const std::u16string& GetComicsNextCaption() const { return m_nextCaption; }
    EFont& GetComicsTextFont() { return m_textFont; }
    EFont& GetComicsButtonsFont() { return m_buttonsFont; }
    bool IsComicsTextFontLoaded() const { return m_textFontLoaded; }
    bool IsComicsButtonsFontLoaded() const { return m_buttonsFontLoaded; }
    SoundCueTable& GetComicsCues() { return m_cues; }
    int GetComicsSkipButton() const { return m_skipButton; }
    int GetComicsNextButton() const { return m_nextButton; }
    int GetComicsGreyNextButton() const { return m_greyNext; }
    int GetComicsHintParticles() const { return m_hintParticles; }
    int GetComicsBlackBand() const { return m_blackBand; }
    int GetComicsPanelLeft() const { return m_panelLeft; }
    int GetComicsPanelRight() const { return m_panelRight; }
    int GetComicsPanelLine() const { return m_panelLine; }
    int GetComicsTextBack() const { return m_textBack; }

private:
    // A press on the page outside the buttons turns it.
    int PressPage(int x, int y, int keys);
    // Readers (ComicsSceneData.cpp).
    void ReadCommonParams(const TiXmlElement* params);
    void ReadStrip(const TiXmlElement* element);
    // Playing (ComicsScenePlay.cpp).
    const ComicsStrip* CurrentStrip() const;
    ComicsStrip* CurrentStrip();
    const ComicsSlideSet* CurrentSet() const;
    const ComicsSlideSet* DisplaySet() const;
    void SetDisplay(int comics, int slideSet);
    void NextSlideSet();
    void RunClassic(std::uint32_t now);
    void RunTextPhase(std::uint32_t now);
    // Every slide of the set in its end state at once.
    void EndSlideSet(int index);
    void FadePortraits(std::uint8_t alpha);
    void ListenToPlayer();
    void PlayClick();
    EAniObject* Object(int handle) const { return GetAniObject(handle); }
    EButton* Button(int handle) const;
    void ForgetHandles();

    SoundCueTable m_cues;
    int m_textBack = -1;
    int m_panelLeft = -1;
    int m_panelRight = -1;
    int m_panelLine = -1;
    int m_skipButton = -1;
    int m_nextButton = -1;
    int m_hintParticles = -1;
    int m_greyNext = -1;
    int m_hintStart = -1;
    int m_lineHeight = 40;
    EFont m_buttonsFont;
    bool m_buttonsFontLoaded = false;
    std::u16string m_skipCaption;
    std::u16string m_nextCaption;
    PointF m_skipCaptionPoint;
    PointF m_nextCaptionPoint;
    EFont m_textFont;
    bool m_textFontLoaded = false;
    std::vector<ComicsPerson> m_persons;
    std::vector<ComicsStrip> m_comics;
    int m_currentComics = -1;
    int m_currentSlideSet = -1;
    bool m_fastCrossFade = false;
    int m_currentSpeaker = -1;
    int m_nextSpeaker = -1;
    ComicsDisplayState m_display;
    int m_state = kCrossFade;
    int m_textPhase = 0;
    int m_phaseStart = -1;
    int m_fadeOutStart = -1;
    int m_blackBand = -1;
    bool m_actionFormat = false;
    CComicsScene2 m_comics2;
};
