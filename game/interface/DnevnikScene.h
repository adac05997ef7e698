#pragma once

#include "engine/audio/SoundCueTable.h"
#include "engine/data/EventSystem.h"
#include "engine/data/ObjectParamsLoader.h"
#include "engine/scene/AbstractScene.h"
#include "engine/scene/Font.h"
#include "game/interface/TaskerScene.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CDnevnikTabBookmarkScene;
class CDnevnikTabHistoryScene;
class CPictureAndTextScene;
class EGameDialogSystem;
class TiXmlElement;

// The diary's tabs; the tab buttons and marks follow this order.
enum DiaryTab : int {
    kDiaryTabHistory = 0,
    kDiaryTabTasks = 1,
    kDiaryTabBookmarks = 2,
};

// A caption of the diary frame: its font, text and place (x is replaced by a fixed centre when
// drawn).
struct DiaryCaption {
    EFont font;
    std::u16string text;
    float x = 0.0f;
    float y = 0.0f;
};

// The diary aspect of a level: a full-screen journal with the history book, the level's task
// list and the bookmarks book, opened from the interface panel. It owns the frame, the close and
// tab buttons, the captions and the sparkles that mark a tab with something new, and the task
// list; it borrows the game object's two books. Like every aspect it shares one scene and one
// parameter loader with the level's other aspects (virtual bases); a combined scene overrides
// every shared slot and calls this class's bodies by qualified name.
//
// Bodies: DnevnikScene.cpp (init, tabs, opening), ...Frame.cpp (drawing, update, input, events),
// ...State.cpp (the saved state).
class DnevnikScene : public virtual EAbstractScene,
                     public virtual ObjectParamsLoader,
                     public virtual event_system::IEventListener {
public:
    static constexpr std::u16string_view kParamFile = u"dnevnik_init_params.xml";
    static constexpr std::u16string_view kPathFormat = u"data/scr_eng/%s";
    static constexpr std::u16string_view kPageTurnCue = u"перелистывание дневника";
    static constexpr std::u16string_view kPageTurnSound = u"sounds/01/si_001.ogg";
    static constexpr std::u16string_view kLineFile = u"interface1/black_line_.xml";
    static constexpr std::u16string_view kBackFile = u"interface1/dnevnik/back.xml";
    static constexpr std::u16string_view kPenFile = u"interface1/dnevnik/pen.xml";
    static constexpr std::u16string_view kOrnamentFile = u"interface1/dnevnik/zorvy.xml";
    static constexpr std::u16string_view kCloseButtonFile = u"interface1/dnevnik/button_close.xml";
    static constexpr std::u16string_view kDimFile = u"interface1/black_point.xml";
    static constexpr std::u16string_view kTabButtonFiles[3] = {u"interface1/dnevnik/button_history.xml",
                                                               u"interface1/dnevnik/button_tasker.xml",
                                                               u"interface1/dnevnik/button_bookmarks.xml"};
    static constexpr std::u16string_view kMarkFile = u"particles/object_focus.xml";
    static constexpr std::uint8_t kDimAlpha = 119;

    // Captions in drawing order, with the names the parameter file gives them and their centres.
    static constexpr int kCaptionCount = 4;
    static constexpr const char* kCaptionNames[kCaptionCount] = {"targets_title", "dnevnik_close", "history_title",
                                                                 "bookmarks_title"};
    static constexpr float kCaptionCentres[kCaptionCount] = {656.0f, 828.0f, 234.0f, 815.0f};

    // Where each tab's mark sparkles: its position and the size of its spawn rectangle.
    struct MarkPlace {
        float x;
        float y;
        int width;
        int height;
    };
    static constexpr MarkPlace kMarkPlaces[3] = {{176, 51, 116, 33}, {598, 51, 116, 30}, {761, 46, 110, 32}};

    DnevnikScene();
    ~DnevnikScene() override;

    // ---- Set-up (DnevnikScene.cpp) ----
    // The parameter file, the task list, the frame's objects, the books, the tab marks and the
    // cue. False, with nothing created, when the parameter file cannot be read.
    bool Init() override;
    // Takes a caption entry of the parameter file; other names change nothing. Always true.
    bool OnTextParam(const std::string& name, const std::string& value, const std::string& param);
    bool OnParam(const std::string& name, const std::string& value, const std::string& param) override;
    void SetEventStores(EGameDialogSystem* globalStore, EGameDialogSystem* levelStore);
    // The level file's tasks.
    bool ReadTaskerData(const TiXmlElement* levelRoot);

    // ---- Opening and tabs (DnevnikScene.cpp) ----
    // Nothing when the diary already is so or a store is missing. The delay is taken as at once
    // (every caller asks for -1).
    void SetOpen(bool open, EGameDialogSystem* globalStore, EGameDialogSystem* levelStore, int delayMs);
    bool IsDiaryOpen() const { return m_open; }
    void SelectTab(int tab);
    // Opens pages of a book: tab 0 the history book (always turning to them), tab 2 the
    // bookmarks book; any other tab nothing.
    void OpenTabPages(int tab, int pageCount, EGameDialogSystem* store, bool show);
    void RefreshTasks(EGameDialogSystem* globalStore, EGameDialogSystem* levelStore);
    bool HasUnreadPages() const;

    // ---- Notifications to the owner: empty here ----
    virtual void OnTasksChanged(const std::vector<std::u16string>*, const std::vector<std::u16string>*) {}
    // The close button was clicked; the diary has closed.
    virtual void OnCloseButton() {}
    // True while the task tab shows.
    virtual void SetSceneLocked(bool) {}
    // A book holds unread entries.
    virtual void OnUnreadPages() {}
    // Whether the owner's diary button is lit.
    virtual bool IsDiaryHighlighted() { return false; }
    // Drawn last.
    virtual void RenderOverlay(const SpriteHolder&) {}

    // ---- Scene slots (DnevnikSceneFrame.cpp) ----
    void Render(const SpriteHolder& holder) override;
    void Update(std::uint32_t now) override;
    // The shown book first, then the diary's own buttons (not the rest of a shared scene's).
    int OnLButtonDown(int x, int y, int keys) override;
    void OnMouseMove(int x, int y, int keys) override;
    // The task list's change event.
    bool OnEvent(void* sender, event_system::CEvent* event) override;

    // ---- Saved state (DnevnikSceneState.cpp): "dnevnik_data" ----
    bool SaveState(TiXmlElement* parent) const;
    bool LoadState(const TiXmlElement* parent);

    // ---- What owners and tests read ----
    int GetCurrentTab() const { return m_currentTab; }
    CTaskerScene& GetTasker() { return m_tasker; }
    CPictureAndTextScene* GetShownBook() const { return m_shownBook; }
    CDnevnikTabHistoryScene* GetHistoryBook() const { return m_historyBook; }
    CDnevnikTabBookmarkScene* GetBookmarksBook() const { return m_bookmarksBook; }
    EGameDialogSystem* GetGlobalStore() const { return m_globalStore; }
    EGameDialogSystem* GetLevelStore() const { return m_levelStore; }
    const DiaryCaption& GetCaption(int index) const { return m_captions[static_cast<std::size_t>(index)]; }
    int GetDiaryCloseButton() const { return m_closeButton; }
    int GetTabButton(int tab) const { return m_tabButtons[static_cast<std::size_t>(tab)]; }
    int GetTabMark(int tab) const { return m_tabMarks[static_cast<std::size_t>(tab)]; }
    int GetDiaryBack() const { return m_back; }
    // Whether the tab's mark sparkles.
    bool IsTabMarkLit(int tab) const;

private:
    EButton* Button(int handle) const;
    void LightMarks(const std::array<bool, 3>& lit);
    void DrawCaptions(const SpriteHolder& holder);

    SoundCueTable m_cues;
    EGameDialogSystem* m_globalStore = nullptr;
    EGameDialogSystem* m_levelStore = nullptr;
    std::array<DiaryCaption, kCaptionCount> m_captions;
    bool m_open = false;
    int m_back = -1;
    int m_pen = -1;
    int m_ornament = -1;
    int m_dim = -1;
    int m_line = -1;
    int m_closeButton = -1;
    std::array<int, 3> m_tabButtons{-1, -1, -1};
    std::array<int, 3> m_tabMarks{-1, -1, -1};
    int m_currentTab = kDiaryTabTasks;
    CDnevnikTabHistoryScene* m_historyBook = nullptr;
    CDnevnikTabBookmarkScene* m_bookmarksBook = nullptr;
    CPictureAndTextScene* m_shownBook = nullptr;
    CTaskerScene m_tasker;
};
