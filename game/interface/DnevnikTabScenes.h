#pragma once

#include "game/interface/PictureAndTextScene.h"

#include <cstdint>
#include <string_view>

// The diary's two books. Each reads its own section of "dnevnik_data.xml" and draws a ribbon
// over its spreads.

// The story so far: every page faces a blank one.
class CDnevnikTabHistoryScene : public CPictureAndTextScene {
public:
    static constexpr std::u16string_view kRibbonFile = u"interface1/dnevnik/bookmark_history.xml";
    static constexpr const char* kSection = "history_data";

    ~CDnevnikTabHistoryScene() override;

    // The ribbon, the book's section, then the book's own objects; false when the file or a
    // font fails.
    bool Init() override;
    // The ribbon, then the spread.
    void Render(const SpriteHolder& holder) override;

    int GetRibbon() const { return m_ribbon; }

private:
    int m_ribbon = -1;
};

// Plans, maps and recipes the heroine collects. Some page counts the story opens twice; the book
// then turns back to an earlier spread so that the new entries are read there.
class CDnevnikTabBookmarkScene : public CPictureAndTextScene {
public:
    static constexpr std::u16string_view kRibbonFile = u"interface1/dnevnik/bookmark_bookmarks.xml";
    static constexpr const char* kSection = "bookmarks_data";
    // The spread these repeated openings turn back to.
    static constexpr int kTurnBackPage = 9;
    static constexpr int kReopenedSpread = 10;

    ~CDnevnikTabBookmarkScene() override;

    bool Init() override;
    void Render(const SpriteHolder& holder) override;

    bool IsReopenPending() const { return m_reopenSpread; }
    bool IsTurnBackPending() const { return m_turnBack; }
    int GetRibbon() const { return m_ribbon; }

protected:
    void OnPagesOpened(int& opened, int& lastOpened, int& requested, int& showed) override;
    void AfterPagesOpened(EGameDialogSystem* store) override;

private:
    int m_ribbon = -1;
    bool m_reopenSpread = false;
    bool m_turnBack = false;
};
