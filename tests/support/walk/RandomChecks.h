#pragma once

#include "tests/support/walk/RandomBurst.h"
#include "tests/support/walk/RandomPlayer.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>

class EGame;
class GameScene;

namespace randomplay {

// Whether the level may hand over to the scene it asked for: only to the scenes its story goes
// on to, and only once the story step that ends it has been reached; the main menu also while
// the in-game menu is open (leaving through it). Judged after every pass while the level is the
// current scene.
class EndingWatch {
public:
    explicit EndingWatch(const LevelStart& start) : m_start(start) {}

    void AfterPass(EGame& game);
    // The first request the level had no business making.
    const std::optional<Fault>& Early() const { return m_early; }
    // The level asked for its next scene at its ending step (or the game ended at its end).
    bool Finished() const { return m_finished; }
    // The level asked for the main menu while its in-game menu was open; cleared by the continue.
    bool Left() const { return m_left; }
    void Continued() { m_left = false; }

private:
    void Judge(int asked);

    LevelStart m_start;
    std::set<std::u16string> m_comicsSeen;
    // The scenes the level's story let it go on to by the last pass it was current.
    std::set<int> m_reached;
    bool m_menuWasOpen = false;
    bool m_levelUp = false;
    std::optional<Fault> m_early;
    bool m_finished = false;
    bool m_left = false;
};

// The panel's word-hint button.
constexpr Pointer kWordHint{227, 719};

// What the game answers to now, after a burst has settled.
enum class Answer {
    kNone,        // nothing yet: a line, a fade, a take, a collect-all sweep, a loading screen
    kMenuOpen,    // the in-game menu is open: Escape closes it
    kHintChoice,  // the word hint waits for a find to be chosen: the hint button again ends it
    kDiaryOpen,   // the diary is open: its close button closes it
    kComicsPage,  // a comics page shows its words: NEXT turns it
    kSidePanel,   // a minigame's side panel is up: its menu button opens the in-game menu
    kMenuAllowed, // the level lets its in-game menu open: Escape opens it
    kMainMenu,    // the main menu, after leaving through the in-game menu: Start continues
};
Answer FindAnswer(EGame& game, int levelScene);

// The open comics page: the comics, its slide and the words shown; empty when none shows.
std::string PageSignature(EGame& game);

// An expectation a script's "# expect <what>" comment names. What a check finds before its
// presses: "menu allowed", "side panel up", "page shown", "hint choosing", "menu on its main
// screen", "menu on another screen", "diary open", "scene <id>"; what it expects after them: "menu open", "menu
// closed", "diary open", "diary closed", "hint choice over", "page turned" (against the page marked before); "answers"
// after a burst; "continued" (the level came back from its save) after the main menu's start.
// nullopt when it holds, else the fault.
std::optional<Fault> CheckExpectation(EGame& game, int levelScene, std::string_view what,
                                      const std::string& markedPage);

// The level's state in one line, for a fault's detail.
std::string DescribeState(EGame& game);

} // namespace randomplay
