#pragma once

#include "engine/audio/SoundCueTable.h"
#include "engine/scene/AbstractScene.h"
#include "engine/scene/Font.h"
#include "game/interface/DiaryPageRecords.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class EGameDialogSystem;
class TiXmlElement;

// A diary book: pages of pictures and texts from a section of "dnevnik_data.xml", shown two at a
// time (a spread: an even left page and the page after it) with arrow buttons and a page number.
// Pages open as the story advances; an entry shows once its terms hold in the named event store
// and counts as unread until the player has turned to its spread. A complete scene of its own:
// the game object keeps one book of each kind for the whole run and the diary borrows them.
//
// Bodies: PictureAndTextScene.cpp (pages, arrows, update), ...Read.cpp (the book file and the
// layout), ...Draw.cpp, ...State.cpp (the saved state).
class CPictureAndTextScene : public EAbstractScene {
public:
    static constexpr std::u16string_view kBookFile = u"dnevnik_data.xml";
    static constexpr std::u16string_view kPathFormat = u"data/scr_eng/%s";
    static constexpr std::u16string_view kPrevButtonFile = u"interface1/dnevnik/button_prev.xml";
    static constexpr std::u16string_view kNextButtonFile = u"interface1/dnevnik/button_next.xml";
    static constexpr std::u16string_view kOrnamentFile = u"interface1/dnevnik/flower_for_site_number.xml";
    static constexpr std::u16string_view kPageNumberFont = u"myriadpro_cond_bold_26.xml";
    static constexpr std::u16string_view kPageTurnCue = u"перелистывание дневника";
    static constexpr std::u16string_view kPageTurnSound = u"sounds/01/si_001.ogg";
    static constexpr float kPageNumberCentreX = 510.0f;
    static constexpr float kPageNumberY = 562.0f;
    static constexpr float kBoldTitleGap = 20.0f;
    static constexpr float kBoldLineRaise = 5.0f;
    static constexpr std::uint8_t kDisabledArrowAlpha = 128;
    // A saved "states" value is read up to this many characters.
    static constexpr std::size_t kMaxStatesChars = 4095;

    CPictureAndTextScene() = default;
    ~CPictureAndTextScene() override;

    // The arrows, the ornament, the page-number font and the page-turn cue; false when the font
    // cannot be loaded.
    bool Init() override;
    void Render(const SpriteHolder& holder) override;
    // The arrows turn the spreads.
    void Update(std::uint32_t now) override;

    // ---- Reading (PictureAndTextSceneRead.cpp) ----
    // The section's fonts and pages, each page laid out and appended; with blankPages an empty
    // page follows every page. False when a font the section names cannot be loaded.
    bool LoadBook(const TiXmlElement* section, bool blankPages);
    // Why the last Init failed, naming the file; empty when it did not.
    const std::string& GetFailure() const { return m_failure; }

    // ---- Pages ----
    // Opens pages up to count (rounded up to even), shows the entries whose terms now hold in
    // store (none without one) and, with show, turns to the first newly opened spread.
    void OpenPages(int count, EGameDialogSystem* store, bool show);
    // Turns to the spread holding the page; nothing for a page the book does not have.
    void GoToPage(int page);
    bool HasUnreadItems() const;
    // Where the diary turns to for unread entries.
    int GetFirstUnreadPage() const;
    // Back to nothing opened, every entry hidden and unread.
    void ResetPages();

    // ---- Saved state (PictureAndTextSceneState.cpp): "tag_data" ----
    bool SaveState(TiXmlElement* parent) const;
    bool LoadState(const TiXmlElement* element);

    // ---- What the diary and tests read ----
    const std::vector<DiaryPage>& GetPages() const { return m_pages; }
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    int GetCurrentPage() const { return m_currentPage; }
    int GetOpened() const { return m_opened; }
    int GetLastOpened() const { return m_lastOpened; }
    int GetShowed() const { return m_showed; }
    int GetPrevButton() const { return m_prevButton; }
    int GetNextButton() const { return m_nextButton; }
    int GetOrnament() const { return m_ornament; }
    EFont& GetMainFont() { return m_mainFont; }
    EFont& GetTitleFont() { return m_titleFont; }
    EFont& GetBoldFont() { return m_boldFont; }
    EFont& GetPageNumberFont() { return m_pageNumberFont; }

protected:
    // Called by OpenPages once the counts are set, before anything else; may adjust them.
    virtual void OnPagesOpened(int& opened, int& lastOpened, int& requested, int& showed);
    // Called last by OpenPages.
    virtual void AfterPagesOpened(EGameDialogSystem* store);

    // "dnevnik_data.xml" from the pack, then the named section when the file has it; false,
    // with the reason kept, when the file is missing or broken or the section cannot be read.
    bool LoadBookFile(const char* sectionName, bool blankPages);
    // Every entry of the opened pages that is not active yet and whose terms hold.
    void ActivateEntries(EGameDialogSystem* store);
    // The picture objects of pages p and p + 1, for a spread the book has.
    void CreateSpreadPictures(int page);
    // Every active entry of these pages (those the book has) becomes seen.
    void MarkSeen(int firstPage, int lastPage);
    // Both arrows on, then dimmed and off at the first and the last opened spread.
    void SetArrows();
    void PlayPageTurn();

    std::string m_failure;

private:
    // A saved page count outside low..high, bounded with a warning: opening and turning loop up to
    // these counts.
    int BoundPage(const TiXmlElement* element, const char* name, int value, int low, int high) const;
    // Reading (PictureAndTextSceneRead.cpp).
    bool LoadSectionFont(const TiXmlElement* section, const char* attribute, EFont& font);
    DiaryPage ReadPage(const TiXmlElement* element);
    DiaryText ReadText(const TiXmlElement* element) const;
    void PlaceText(DiaryText text, DiaryPage& page);
    void LayOutParagraphs(const DiaryText& text, DiaryPage& page);
    void Wrap(const DiaryText& text, DiaryPage& page);
    // Drawing (PictureAndTextSceneDraw.cpp).
    void DrawPage(const SpriteHolder& holder, int page);
    void DrawText(const SpriteHolder& holder, const DiaryText& text);
    void DrawPageNumber(const SpriteHolder& holder);

    int m_prevButton = -1;
    int m_nextButton = -1;
    int m_ornament = -1;
    SoundCueTable m_cues;
    EFont m_mainFont;
    EFont m_titleFont;
    EFont m_boldFont;
    EFont m_pageNumberFont;
    std::vector<DiaryPage> m_pages;
    int m_currentPage = -1;
    int m_opened = 0;
    int m_lastOpened = -1;
    int m_showed = 0;
};
