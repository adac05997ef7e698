/*
 * Presents the diary as three tabs: the tasker's tasks, the bookmarks book and the history book.
 * Init builds the shared furniture and borrows both books from the game object, SetOpen chooses a
 * tab, and SelectTab switches the content, the buttons and the marks that point to news elsewhere.
 * The event stores must be set before a tab is selected, which SetOpen sees to if nobody has done
 * so. Either book may be missing, so its pointer is tested before use.
 */
#include "game/interface/DnevnikScene.h"

#include "engine/data/GameDialogSystem.h"
#include "engine/data/Strings.h"
#include "engine/data/TextTable.h"
#include "engine/scene/ParticleSystem2d.h"
#include "game/interface/DiaryBooks.h"
#include "game/story/FieldReader.h"

namespace {

// A missing book counts as having nothing unread, which lets callers pass m_shownBook while the
// tasks tab has set it to null.
bool HasUnread(const CPictureAndTextScene* book) {
    return book && book->HasUnreadItems();
}

} // namespace

DnevnikScene::DnevnikScene() = default;

DnevnikScene::~DnevnikScene() = default;

// Null when the handle is unknown or names an object that is not a button; callers test for it.
EButton* DnevnikScene::Button(int handle) const {
    return dynamic_cast<EButton*>(GetAniObject(handle));
}

bool DnevnikScene::OnParam(const std::string& name, const std::string& value, const std::string& param) {
    return OnTextParam(name, value, param);
}

// The name picks the caption, the value gives its font and place, and param is the id of its text
// in the text table. For example, "main 40 25" loads font "main" and places the caption at x 40, y
// 25. A name that matches no caption is passed over and still reported as handled.
bool DnevnikScene::OnTextParam(const std::string& name, const std::string& value, const std::string& param) {
    for (int i = 0; i < kCaptionCount; ++i) {
        if (name != kCaptionNames[i])
            continue;
        DiaryCaption& caption = m_captions[static_cast<std::size_t>(i)];
        // "<font> <x> <y>"; a font name beyond its bound names no font; missing numbers are 0.
        std::string font;
        int x = 0;
        int y = 0;
        FieldReader fields(value);
        if (fields.ReadWord(font, 4095)) {
            fields.ReadInt(x);
            fields.ReadInt(y);
        }
        caption.font.Load(WideFromUtf8(font));
        caption.font.SetColor(0xCC000000u, true);
        caption.x = static_cast<float>(x);
        caption.y = static_cast<float>(y);
        caption.text = ETextTable::Instance().GetTextByWString(WideFromUtf8(param));
    }
    return true;
}

bool DnevnikScene::Init() {
    if (!LoadParams(kParamFile, kPathFormat))
        return false;
    m_tasker.Init();
    m_tasker.Subscribe(CTaskerSceneEvent::kCode, this);

    m_line = AddAniObject(kLineFile);
    m_back = AddAniObject(kBackFile);
    m_pen = AddAniObject(kPenFile);
    m_ornament = AddAniObject(kOrnamentFile);
    m_closeButton = AddButton(kCloseButtonFile, nullptr, nullptr);
    m_dim = AddAniObject(kDimFile);
    if (EAniObject* dim = GetAniObject(m_dim)) {
        dim->SetAlpha(kDimAlpha);
        dim->SetScale(1024.0f, 768.0f);
    }
    for (std::size_t i = 0; i < m_tabButtons.size(); ++i)
        m_tabButtons[i] = AddButton(kTabButtonFiles[i], nullptr, nullptr);
    // The buttons share the level's input list: hidden while the diary is closed, they take no
    // press meant for the level and keep no click for the next opening.
    for (const int handle : {m_closeButton, m_tabButtons[0], m_tabButtons[1], m_tabButtons[2]}) {
        if (EButton* button = Button(handle))
            button->SetVisible(false);
    }

    // Borrowed pointers: the books belong to the game object and keep their pages when this scene
    // goes. Without registered books both stay null and only the tasks tab has content.
    if (CDiaryBooks* books = game::GameDiaryBooks()) {
        m_historyBook = &books->GetHistory();
        m_bookmarksBook = &books->GetBookmarks();
    }

    for (std::size_t i = 0; i < m_tabMarks.size(); ++i) {
        m_tabMarks[i] = AddParticleSystem(kMarkFile);
        if (ParticleSystem2d* mark = GetParticleSystem(m_tabMarks[i])) {
            mark->SetBlendMode(ParticleSystem2d::kBlendAdditive);
            mark->SetColor(0xFF777777u, true);
            mark->SetRate(100);
            mark->SetUniformScale(1.0f);
            mark->SetAlphas(0, 255, 0);
            mark->SetSpeedRange(2, 4);
            mark->SetDuration(-1);
        }
    }

    // The books may already hold unread pages from an earlier level, so these are reported as soon
    // as the diary is built.
    if (HasUnread(m_historyBook) || HasUnread(m_bookmarksBook))
        OnUnreadPages();
    m_cues.AddCue(kPageTurnCue, kPageTurnSound, 0);
    return true;
}

// Only the pointers are kept, so both stores must stay alive for as long as the diary may select a
// tab.
void DnevnikScene::SetEventStores(EGameDialogSystem* globalStore, EGameDialogSystem* levelStore) {
    m_globalStore = globalStore;
    m_levelStore = levelStore;
}

bool DnevnikScene::ReadTaskerData(const TiXmlElement* levelRoot) {
    return m_tasker.ReadTaskerData(levelRoot);
}

void DnevnikScene::SetOpen(bool open, EGameDialogSystem* globalStore, EGameDialogSystem* levelStore, int) {
    // Asking for the state the diary is already in does nothing, so a second open neither plays
    // the page-turn cue nor changes the tab.
    if (open == m_open || !globalStore || !levelStore)
        return;
    // Stores set earlier win over the arguments; if either is missing, both are replaced together.
    if (!m_globalStore || !m_levelStore)
        SetEventStores(globalStore, levelStore);
    m_open = open;
    for (const int handle : {m_closeButton, m_tabButtons[0], m_tabButtons[1], m_tabButtons[2]}) {
        if (EButton* button = Button(handle))
            button->SetVisible(open);
    }
    if (open) {
        // News decides the tab, with tasks first, then bookmarks, then history; without news the
        // last tab used comes back. With unread pages in both books and no task news, the diary
        // opens at the bookmarks.
        int tab = m_currentTab;
        if (m_tasker.HasNews())
            tab = kDiaryTabTasks;
        else if (HasUnread(m_bookmarksBook))
            tab = kDiaryTabBookmarks;
        else if (HasUnread(m_historyBook))
            tab = kDiaryTabHistory;
        m_currentTab = tab;
        SelectTab(tab);
        return;
    }
    m_tasker.SetShown(false, globalStore, levelStore);
    // Undoes the lock that the tasks tab sets. m_currentTab is left alone, as the next opening
    // falls back on it.
    SetSceneLocked(false);
    m_shownBook = nullptr;
}

void DnevnikScene::SelectTab(int tab) {
    m_cues.Play(kPageTurnCue);
    m_currentTab = tab;
    // The tasker and a book exclude each other: showing one hides the other. The scene is locked
    // only for the tasks, and a null m_shownBook is how the code below recognises that tab.
    if (tab == kDiaryTabTasks) {
        m_tasker.SetShown(true, m_globalStore, m_levelStore);
        SetSceneLocked(true);
        m_shownBook = nullptr;
    } else if (tab == kDiaryTabBookmarks || tab == kDiaryTabHistory) {
        m_tasker.SetShown(false, m_globalStore, m_levelStore);
        SetSceneLocked(false);
        m_shownBook = tab == kDiaryTabBookmarks ? static_cast<CPictureAndTextScene*>(m_bookmarksBook)
                                                : static_cast<CPictureAndTextScene*>(m_historyBook);
    }
    if (HasUnread(m_shownBook))
        m_shownBook->GoToPage(m_shownBook->GetFirstUnreadPage());
    // Buttons are indexed by tab number. The current tab's button is disabled, so it cannot be
    // chosen again, and the other two are enabled.
    for (std::size_t i = 0; i < m_tabButtons.size(); ++i) {
        if (EButton* button = Button(m_tabButtons[i]))
            button->SetEnabled(static_cast<int>(i) != m_currentTab);
    }

    // A shown book's own mark stays dark, while the other tabs are lit if they have something new:
    // history shown checks bookmarks and tasks, bookmarks shown checks history and tasks. The
    // first branch serves the tasks tab of a highlighted diary and checks both books.
    std::array<bool, 3> lit{false, false, false};
    const CPictureAndTextScene* history = m_historyBook;
    if (!m_shownBook && IsDiaryHighlighted()) {
        lit[kDiaryTabBookmarks] = HasUnread(m_bookmarksBook);
        lit[kDiaryTabHistory] = HasUnread(m_historyBook);
    } else if (m_shownBook && m_shownBook == history) {
        lit[kDiaryTabBookmarks] = HasUnread(m_bookmarksBook);
        lit[kDiaryTabTasks] = m_tasker.HasNews();
    } else {
        lit[kDiaryTabHistory] = HasUnread(m_historyBook);
        lit[kDiaryTabTasks] = m_tasker.HasNews();
    }
    LightMarks(lit);
}

void DnevnikScene::LightMarks(const std::array<bool, 3>& lit) {
    for (std::size_t i = 0; i < m_tabMarks.size(); ++i) {
        ParticleSystem2d* mark = GetParticleSystem(m_tabMarks[i]);
        if (!mark)
            continue;
        if (!lit[i]) {
            mark->StopEmitting(false);
            continue;
        }
        // The place and spawn area are set before the start, taken from the entry with the tab's
        // number.
        const MarkPlace& place = kMarkPlaces[i];
        mark->SetPosition(place.x, place.y);
        ParticleRect rect{0, 0, place.width, place.height};
        mark->SetSpawnRect(rect);
        mark->Start(-1);
    }
}

// Reads the particle system itself, as no separate flag is kept; a tab out of range or a mark that
// was not created counts as dark.
bool DnevnikScene::IsTabMarkLit(int tab) const {
    if (tab < 0 || tab >= static_cast<int>(m_tabMarks.size()))
        return false;
    const ParticleSystem2d* mark = GetParticleSystem(m_tabMarks[static_cast<std::size_t>(tab)]);
    return mark && mark->IsRunning();
}

void DnevnikScene::OpenTabPages(int tab, int pageCount, EGameDialogSystem* store, bool show) {
    CPictureAndTextScene* book = nullptr;
    if (tab == kDiaryTabHistory && m_historyBook) {
        // The history book always turns to the new pages.
        m_historyBook->OpenPages(pageCount, store, true);
        book = m_historyBook;
    } else if (tab == kDiaryTabBookmarks && m_bookmarksBook) {
        m_bookmarksBook->OpenPages(pageCount, store, show);
        book = m_bookmarksBook;
    }
    // Tested after the pages are opened, so that new ones count. For the tasks tab or a missing
    // book, book is still null and nothing is reported.
    if (HasUnread(book))
        OnUnreadPages();
}

void DnevnikScene::RefreshTasks(EGameDialogSystem* globalStore, EGameDialogSystem* levelStore) {
    m_tasker.UpdateTargets(globalStore, levelStore);
}

// Covers the two books only; news in the tasker is not included.
bool DnevnikScene::HasUnreadPages() const {
    return HasUnread(m_historyBook) || HasUnread(m_bookmarksBook);
}
