/*
 * Keeps the reading state of a diary book: how many pages are open, which spread is shown, and
 * which entries are active (may be drawn) or seen. OpenPages sets the open count, activates
 * entries whose terms hold and can turn to the first new spread. GoToPage does each turn, whether
 * asked by OpenPages or by an arrow click in Update: it makes the spread's pictures, marks entries
 * seen and sets the arrows. The open count can exceed the book's pages, so loops over entries stop
 * at the smaller of the two.
 */
#include "game/interface/PictureAndTextScene.h"

#include "engine/data/GameDialogSystem.h"

#include <algorithm>

CPictureAndTextScene::~CPictureAndTextScene() {
    CPictureAndTextScene::RemoveAllObjects(true);
}

bool CPictureAndTextScene::Init() {
    m_prevButton = AddButton(kPrevButtonFile, nullptr, nullptr);
    m_nextButton = AddButton(kNextButtonFile, nullptr, nullptr);
    m_ornament = AddAniObject(kOrnamentFile);
    if (!m_pageNumberFont.Load(kPageNumberFont)) {
        m_failure = "the page-number font data\\fonts\\myriadpro_cond_bold_26.xml cannot be loaded";
        return false;
    }
    m_pageNumberFont.SetColor(0xCC000000u, true);
    m_cues.AddCue(kPageTurnCue, kPageTurnSound, 0);
    return true;
}

// The references to the three counts are the members themselves, so an override changes what
// OpenPages does next; a change to the requested count is not read back.
void CPictureAndTextScene::OnPagesOpened(int&, int&, int&, int&) {}

void CPictureAndTextScene::AfterPagesOpened(EGameDialogSystem*) {}

void CPictureAndTextScene::OpenPages(int count, EGameDialogSystem* store, bool show) {
    m_lastOpened = m_opened;
    m_showed = m_opened;
    // Rounds up to whole spreads: 5 gives 6, 4 stays 4.
    m_opened = (count + 1) / 2 * 2;
    int requested = count;
    OnPagesOpened(m_opened, m_lastOpened, requested, m_showed);
    ActivateEntries(store);
    // Makes the pictures of spreads opened earlier; a newer spread gets its own at the latest when
    // GoToPage turns to it.
    for (int page = 0; page < m_lastOpened; page += 2) {
        CreateSpreadPictures(page);
        CreateSpreadPictures(page + 1);
    }
    if (show)
        GoToPage(m_lastOpened);
    AfterPagesOpened(store);
}

void CPictureAndTextScene::ActivateEntries(EGameDialogSystem* store) {
    // Without a store even entries that have no terms stay as they are.
    if (!store)
        return;
    const int end = std::min(GetPageCount(), m_opened);
    for (int i = 0; i < end; ++i) {
        DiaryPage& page = m_pages[static_cast<std::size_t>(i)];
        for (DiaryPicture& picture : page.pictures) {
            if (!picture.active && (picture.terms.empty() || store->CheckTerms(&picture.terms)))
                picture.active = true;
        }
        for (DiaryText& text : page.texts) {
            if (!text.active && (text.terms.empty() || store->CheckTerms(&text.terms)))
                text.active = true;
        }
    }
}

void CPictureAndTextScene::CreateSpreadPictures(int page) {
    // A book with an odd page count has a last spread without a right page: its left page
    // still gets its pictures.
    if (page < 0 || page >= GetPageCount())
        return;
    for (int i = page; i <= page + 1 && i < GetPageCount(); ++i) {
        for (DiaryPicture& picture : m_pages[static_cast<std::size_t>(i)].pictures) {
            // -1 marks a picture without an object, so coming back to a spread adds no second one.
            if (picture.object == -1)
                picture.object = AddAniObject(picture.fileName);
        }
    }
}

void CPictureAndTextScene::MarkSeen(int firstPage, int lastPage) {
    for (int i = std::max(firstPage, 0); i <= lastPage && i < GetPageCount(); ++i) {
        DiaryPage& page = m_pages[static_cast<std::size_t>(i)];
        for (DiaryPicture& picture : page.pictures) {
            if (picture.active)
                picture.seen = true;
        }
        for (DiaryText& text : page.texts) {
            if (text.active)
                text.seen = true;
        }
    }
}

void CPictureAndTextScene::SetArrows() {
    const auto set = [this](int handle, bool on) {
        auto* button = dynamic_cast<EButton*>(GetAniObject(handle));
        if (!button)
            return;
        button->SetAlpha(on ? 255 : kDisabledArrowAlpha);
        button->SetEnabled(on);
    };
    set(m_prevButton, true);
    set(m_nextButton, true);
    if (m_currentPage == 0)
        set(m_prevButton, false);
    // With one spread open (page 0, 2 opened) both tests hold and both arrows go off.
    if (m_currentPage + 2 == m_opened)
        set(m_nextButton, false);
}

void CPictureAndTextScene::GoToPage(int page) {
    if (page < 0 || page >= GetPageCount())
        return;
    // Either page of a spread leads to its left page: 5 becomes 4.
    m_currentPage = page / 2 * 2;
    m_showed = m_lastOpened;
    CreateSpreadPictures(m_currentPage);
    // Starts from page 0, so active entries on spreads that were skipped over count as seen too.
    MarkSeen(0, m_currentPage + 1);
    SetArrows();
}

bool CPictureAndTextScene::HasUnreadItems() const {
    const int end = std::min(GetPageCount(), m_opened);
    for (int i = 0; i < end; ++i) {
        const DiaryPage& page = m_pages[static_cast<std::size_t>(i)];
        const auto unread = [](const auto& entry) { return entry.active && !entry.seen; };
        if (std::any_of(page.pictures.begin(), page.pictures.end(), unread) ||
            std::any_of(page.texts.begin(), page.texts.end(), unread))
            return true;
    }
    return false;
}

int CPictureAndTextScene::GetFirstUnreadPage() const {
    // The count opened before is also the index of the first new page: going from 4 open pages to
    // 6 gives 4. An empty book gives -1, which GoToPage ignores.
    return std::min(m_showed, GetPageCount() - 1);
}

void CPictureAndTextScene::ResetPages() {
    // -1 means no spread is shown, and Render then draws nothing.
    m_currentPage = -1;
    m_lastOpened = -1;
    m_opened = 0;
    m_showed = 0;
    // The picture objects stay: they are made once per book.
    for (DiaryPage& page : m_pages) {
        for (DiaryPicture& picture : page.pictures)
            picture.active = picture.seen = false;
        for (DiaryText& text : page.texts)
            text.active = text.seen = false;
    }
}

void CPictureAndTextScene::PlayPageTurn() {
    m_cues.Play(kPageTurnCue);
}

void CPictureAndTextScene::Update(std::uint32_t now) {
    UpdateObject(now, m_prevButton);
    UpdateObject(now, m_nextButton);
    auto* prev = dynamic_cast<EButton*>(GetAniObject(m_prevButton));
    auto* next = dynamic_cast<EButton*>(GetAniObject(m_nextButton));
    if (prev && prev->WasClicked() && m_currentPage > 0) {
        GoToPage(m_currentPage - 2);
        PlayPageTurn();
    }
    // With 6 pages open the last turn goes from 2 to 4; at 4 the test fails.
    if (next && next->WasClicked() && m_currentPage < m_opened - 2) {
        GoToPage(m_currentPage + 2);
        PlayPageTurn();
    }
}
