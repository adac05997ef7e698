#pragma once

#include "engine/data/EventSystem.h"
#include "engine/scene/AbstractScene.h"
#include "engine/scene/Font.h"
#include "game/story/ComicsRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TiXmlElement;

// The action comics player: comics made of slides that run actions on scene objects (show, fade,
// pulse, move, rotate) and then page their text blocks three lines at a time under the picture,
// played one after another from a queue and ended by a fade to black. It has its own scene (its
// objects live apart from its owner's) and reports progress on that scene's publisher: 0, 1, 2
// and 4 repeat the current comics' events, 3 means the queue has finished or a stop found
// nothing playing. The comics player aspect owns it, gives it persons and a font and listens.
//
// Bodies: ComicsScene2Data.cpp (the reader), ComicsActionReactors.cpp (the actions),
// ComicsScene2Playback.cpp (one comics' slides and pages), ComicsScene2.cpp (the player).
class CComicsScene2 : public virtual EAbstractScene, public virtual event_system::IEventListener {
public:
    struct PERSON {
        std::u16string id;
        int portrait = -1;
    };
    class COMICS;

    static constexpr int kTextWidth = 465;
    static constexpr int kNarratorWidth = 555;
    static constexpr std::u16string_view kNarrator = u"id_author";
    static constexpr std::u16string_view kMaskFile = u"interface1/comics/mask.xml";
    static constexpr std::u16string_view kBlackFile = u"interface1/black_point.xml";

    CComicsScene2();
    ~CComicsScene2() override;

    // ---- Reading (ComicsScene2Data.cpp) ----
    // Appends the comics of the parent's "comics_data2"; false when there is none.
    bool ParseComicsData2(const TiXmlElement* parent);

    // ---- Set-up ----
    int AddPerson(std::u16string id, int portrait);
    // False for null; otherwise keeps the font (not owned) and wraps every text with it.
    bool SetTextFont(EFont* font);
    void WrapTexts(EFont* font, int width);
    // The mask, the black and every comics' objects.
    bool Init() override;
    void SetSubScene(EAbstractScene* scene) { m_subScene = scene; }
    // Back to a fresh player: no comics, persons, queue or objects, nothing playing, no font or
    // sub-scene; publishes nothing. For an owner that reads another file into the same player.
    void Reset();

    // ---- Playing (ComicsScene2.cpp) ----
    // An id that names no comics is skipped with a warning: the queue goes on, and when nothing
    // remains the player stops (event 3).
    void StartComics(const std::u16string& id);
    void PlayList(const std::vector<std::u16string>& ids);
    // A playing comics fades out (dropQueue also empties the queue, so the list ends after the
    // fade); otherwise nothing is current any more and event 3 is published.
    void Stop(bool dropQueue);
    // Turns the page, or skips the slide's actions to the next text or key frame.
    void Next();
    bool IsPlaying() const { return m_playing == 1; }

    // ---- Saved state: attributes of the owner's element ----
    void SaveState(TiXmlElement* element) const;
    // The saved ids (running first); false without a list or when it is empty.
    bool LoadState(const TiXmlElement* element, std::vector<std::u16string>& ids);

    // ---- Scene slots ----
    void Render(const SpriteHolder& holder) override;
    virtual void DrawText(const SpriteHolder& holder);
    void Update(std::uint32_t now) override;
    int OnMessage(int message, int parameter) override;
    int OnLButtonDown(int x, int y, int keys) override;
    void OnKeyDown(int keyCode, int keyData) override;
    bool OnEvent(void* sender, event_system::CEvent* event) override { return OnComicsEvent(sender, event); }
    bool OnComicsEvent(void* sender, event_system::CEvent* event);

    // ---- What owners and tests read ----
    // The last comics with the id, or null.
    COMICS* FindComics(std::u16string_view id) const;
    const std::vector<std::unique_ptr<COMICS>>& GetComicsList() const { return m_comics; }
    COMICS* GetCurrentComics() const { return m_current; }
    const std::vector<std::u16string>& GetQueue() const { return m_queue; }
    const std::vector<PERSON>& GetPersons() const { return m_persons; }
    int GetListCounter() const { return m_listCounter; }
    EFont* GetTextFont() const { return m_font; }
    EAbstractScene* GetSubScene() const { return m_subScene; }
    int GetMask() const { return m_mask; }
    int GetBlack() const { return m_black; }

private:
    // Makes the comics current and starts it; false, with a warning, when no comics has the id.
    bool Begin(const std::u16string& id);
    // Starts the first queued id that names a comics, dropping those before it; stops when none.
    void StartQueued();
    void PublishCode(int code);

    std::vector<PERSON> m_persons;
    std::vector<std::unique_ptr<COMICS>> m_comics;
    int m_playing = 0;
    COMICS* m_current = nullptr;
    std::vector<std::u16string> m_queue;
    int m_listCounter = -1;
    EFont* m_font = nullptr;
    int m_mask = -1;
    int m_black = -1;
    EAbstractScene* m_subScene = nullptr;
};

// One comics: its slides, played in order. Events on its own publisher: 0 the first page of a
// text block is fully shown, 1 a page has finished, 2 the last slide is reached, 3 the comics has
// finished, 4 it starts fading out.
class CComicsScene2::COMICS : public event_system::CEventPublisher {
public:
    class SLIDE;

    static constexpr int kEventPageShown = 0;
    static constexpr int kEventPageDone = 1;
    static constexpr int kEventLastSlide = 2;
    static constexpr int kEventFinished = 3;
    static constexpr int kEventFadingOut = 4;
    static constexpr int kStateIdle = 0;
    static constexpr int kStatePlaying = 1;
    static constexpr int kStateFadingOut = 2;
    static constexpr int kLineStep = 26;
    static constexpr PointF kFirstLine{325.0f, 656.0f};
    // Lines move this far left when no portrait stands beside them.
    static constexpr float kNoSpeakerShift = 90.0f;
    static constexpr int kPageFadeMs = 100;
    static constexpr int kFadeOutMs = 500;

    COMICS();
    ~COMICS() override;

    bool Parse(const TiXmlElement* element);
    // Creates the actions' objects in the player's scene; alias children share their master's.
    void Init(CComicsScene2& player);
    int FindMasterHandle(std::u16string_view aliasChild) const;
    void ResolveAuthors(const std::vector<PERSON>& persons);

    // From the first slide; a replay starts from the first values of every slide and action.
    void Start();
    void Update(std::uint32_t now);
    void OnNext();
    bool CanTurnPage() const;
    void RequestSkip();
    // How many slides a skip passes over: up to the next slide with text or a key frame.
    bool FindSkipCount(int& n);
    // Puts the actions of slides first .. first + n - 1 in their end states.
    void FinishSlides(int first, int n);
    // With fade: fades to black (event 4); without: idle (event 3).
    void Finish(bool fade);
    void SetSpeaker(int handle);
    void SetActionsAlpha(std::uint8_t alpha);
    void Render(const SpriteHolder& holder);
    void DrawText(const SpriteHolder& holder);
    // The current page as DrawText lays it out; empty while no page shows.
    std::vector<ComicsPageLine> LayoutText();

    std::u16string id;
    std::vector<std::unique_ptr<SLIDE>> slides;
    EFont* font = nullptr;

    int GetCurrentSlide() const { return m_currentSlide; }
    int GetState() const { return m_state; }
    int GetSlideStart() const { return m_slideStart; }
    int GetSpeaker() const { return m_speaker; }
    bool IsSpeakerChanged() const { return m_speakerChanged; }
    bool IsSkipping() const { return m_skipping; }
    CComicsScene2* GetPlayer() const { return m_player; }

private:
    SLIDE* CurrentSlide() const;
    EAniObject* Object(int handle) const;
    void PublishCode(int code);

    CComicsScene2* m_player = nullptr;
    int m_currentSlide = -1;
    int m_state = kStateIdle;
    int m_slideStart = -1;
    int m_speaker = -1;
    bool m_speakerChanged = false;
    bool m_skipping = false;
};

class CComicsScene2::COMICS::SLIDE {
public:
    class ACTION;

    // One text of a slide, paged three lines at a time.
    struct TEXT_BLOCK {
        static constexpr std::u16string_view kBreakMarker = u"<$ENTER_CODE>";
        static constexpr std::u16string_view kCentreMarker = u"<$ALIGN=CENTER>";
        static constexpr int kCentred = 0;
        static constexpr int kNormal = -1;

        std::u16string authorId;
        int authorHandle = -1;
        std::u16string text;
        bool hasBreaks = false;
        std::vector<std::u16string> paragraphs;
        std::vector<int> alignment; // per paragraph, then per line
        std::vector<std::u16string> lines;
        int width = kTextWidth;

        // Paragraphs at each break marker; a leading centre marker centres its paragraph.
        void SplitMarkup();
    };

    // Slide states; 6 is not used.
    static constexpr int kWaiting = 0;
    static constexpr int kRunning = 1;
    static constexpr int kEnded = 2;
    static constexpr int kPageFadingIn = 3;
    static constexpr int kPageShown = 4;
    static constexpr int kPageFadingOut = 5;
    static constexpr int kLastEnded = 7;
    static constexpr int kLinesPerPage = 3;

    SLIDE();
    ~SLIDE();

    bool Parse(const TiXmlElement* element, int group);
    bool ParseTextData(const TiXmlElement* element);
    // The first block, or the next one; false when there is none.
    bool StartTextBlock(bool first);
    int GetSpeakerHandle() const;
    int GetNextSpeakerHandle() const;
    // Back to the values a slide has before its first play.
    void ResetPlayback();

    std::u16string name;
    int time = -1;
    std::vector<TEXT_BLOCK> textBlocks;
    std::u16string keyFrame;
    std::vector<std::unique_ptr<ACTION>> actions;
    COMICS* owner = nullptr;

    std::vector<std::u16string> pageLines;
    std::vector<int> alignment;
    int width = kTextWidth;
    int state = kWaiting;
    int block = -1;
    int firstLine = -1;
    int linesPerPage = kLinesPerPage;
    int linesOnPage = 0;
};

class CComicsScene2::COMICS::SLIDE::ACTION {
public:
    class IActionReactor;
    class AlphaActionReactor;
    class AlphaFadeActionReactor;
    class AlphaPingActionReactor;
    class MoveToActionReactor;
    class RotateToActionReactor;
    class EmptyActionReactor;

    ACTION();
    ~ACTION();

    bool Parse(const TiXmlElement* element, int group);
    // Exact, case-sensitive commands; anything else does nothing.
    static std::unique_ptr<IActionReactor> CreateReactor(std::u16string_view command, std::u16string_view parameters);

    std::u16string id;
    std::u16string fileName;
    int handle = -1;
    std::u16string aliasMaster;
    std::u16string aliasChild;
    std::u16string command;
    std::unique_ptr<IActionReactor> reactor;
    std::u16string parameters;
    SLIDE* owner = nullptr;
};
