/*
 * Draws the diary's two books, each with a ribbon under its spread, and adjusts certain page
 * openings of the bookmarks book. That adjustment has two steps: OnPagesOpened corrects the counts
 * and sets flags, then AfterPagesOpened turns the pages the flags ask for and clears them. The
 * second step therefore has to follow the first.
 */
#include "game/interface/DnevnikTabScenes.h"

namespace {

// Shared by both books: the ribbon under the spread.
void RenderBook(CPictureAndTextScene& book, int ribbon, const SpriteHolder& holder) {
    book.DrawObject(holder, ribbon);
    // The qualified name bypasses virtual dispatch. A plain Render call would come back to the
    // book's override and recurse without end.
    book.CPictureAndTextScene::Render(holder);
}

} // namespace

CDnevnikTabHistoryScene::~CDnevnikTabHistoryScene() = default;

bool CDnevnikTabHistoryScene::Init() {
    m_ribbon = AddAniObject(kRibbonFile);
    return LoadBookFile(kSection, true) && CPictureAndTextScene::Init();
}

void CDnevnikTabHistoryScene::Render(const SpriteHolder& holder) {
    RenderBook(*this, m_ribbon, holder);
}

CDnevnikTabBookmarkScene::~CDnevnikTabBookmarkScene() = default;

bool CDnevnikTabBookmarkScene::Init() {
    m_ribbon = AddAniObject(kRibbonFile);
    // When the section cannot be loaded, the base Init is not run, though the ribbon has already
    // been added.
    return LoadBookFile(kSection, false) && CPictureAndTextScene::Init();
}

void CDnevnikTabBookmarkScene::Render(const SpriteHolder& holder) {
    RenderBook(*this, m_ribbon, holder);
}

// The rules exclude one another, so at most one applies per call: opened and requested are not
// changed here, and a step back makes opened differ from lastOpened.
void CDnevnikTabBookmarkScene::OnPagesOpened(int& opened, int& lastOpened, int& requested, int& showed) {
    // Each rule sees the values the rules before it left.
    if (opened == lastOpened && requested == 12)
        m_reopenSpread = true;
    if (opened == lastOpened && requested == 14) {
        lastOpened -= 2;
        showed -= 1;
    }
    const auto stepBack = [&] {
        lastOpened -= 2;
        showed -= 2;
    };
    if (opened == lastOpened && requested == 3 && opened == 4)
        stepBack();
    if (opened == lastOpened && requested == 4 && opened == 4)
        stepBack();
    if (opened == lastOpened && requested == 8 && opened == 8)
        stepBack();
    // For example, opened 12, lastOpened 10 and requested 12 leave lastOpened at 8, lower showed
    // by 2 and set m_turnBack.
    if (opened == lastOpened + 2 && requested == 12 && opened == 12) {
        stepBack();
        m_turnBack = true;
    }
    if (opened == lastOpened && requested == 16 && opened == 16)
        stepBack();
    if (opened == lastOpened && requested == 18 && opened == 18)
        stepBack();
}

void CDnevnikTabBookmarkScene::AfterPagesOpened(EGameDialogSystem* store) {
    if (m_reopenSpread) {
        ActivateEntries(store);
        CreateSpreadPictures(kReopenedSpread);
        CreateSpreadPictures(kReopenedSpread + 1);
        MarkSeen(kReopenedSpread, kReopenedSpread + 1);
        GoToPage(kTurnBackPage);
        // Cleared so that the next opening does not turn back again.
        m_reopenSpread = false;
    }
    if (m_turnBack) {
        GoToPage(kTurnBackPage);
        m_turnBack = false;
    }
}
