/*
 * Builds the table of screen changes that the sweep tests, and looks rows up by id. A row names a
 * scene and a value to start from, the steps that bring the change about, a predicate that tells
 * when the new screen has come, and the button roles that belong to the screens before and after.
 * The steps drive a SweepGame with script text, waits on its game clock and walks, and give up at
 * the first one that returns false. The predicates only read the EGame and press nothing. Small
 * row builders put steps, predicates and role lists together, and the table itself is made on the
 * first request and then shared.
 */
#include "tests/support/sweep/HandOvers.h"

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/scene/GameScene.h"
#include "tests/game/support/ComicsPages.h"
#include "tests/support/sweep/NextScreenCheck.h"
#include "tests/support/sweep/SweepGame.h"
#include "tests/support/walk/RailwayWalk.h"
#include "tests/support/walk/RandomChecks.h"
#include "tests/support/walk/TempleMinigameWalk.h"

namespace sweep {
namespace {

using R = ButtonRole;
using Roles = std::vector<ButtonRole>;

// The rows get copies of these lists when the table is first asked for. That first call must
// therefore come after this file's globals are initialised, so not from another file's static
// initialiser.
const Roles kSidePanel{R::kSideHelp, R::kSideSkip, R::kSideMenu, R::kSideDiary};
// A comics may have no NEXT on screen: ReadTheComics then presses the picture instead.
const Roles kComics{R::kComicsNext, R::kComicsSkip};
const Roles kDiary{R::kDiaryClose};
const Roles kPanel{R::kPanelMenu, R::kPanelDiary, R::kPanelHint, R::kPanelItems};
const Roles kMenu{R::kMenuButtons};
// For rows that begin with the load itself, where no earlier screen has buttons to press. In the
// table it goes together with a null bring.
const Roles kNone{};

// No comics of the demo has more pages.
constexpr int kMostComicsPages = 12;
// The side panel, the menu or the diary comes within this.
constexpr int kComesWithinMs = 120'000;

// Joins the lists in order and keeps duplicates, leaving both arguments as they were.
// Both(kComics, Both(kPanel, kSidePanel)) gives 2 + 4 + 4 = 10 roles, the comics' first.
Roles Both(const Roles& first, const Roles& second) {
    Roles both = first;
    both.insert(both.end(), second.begin(), second.end());
    return both;
}

GameScene* LevelOf(EGame& game) {
    // Null when there is no current scene or when it is not a GameScene, so each predicate has to
    // decide what a missing level means for it.
    return dynamic_cast<GameScene*>(game.GetCurrentScene());
}

// ---- Steps ----

bool PressLive(SweepGame& game, ButtonRole role, const std::string& what) {
    // Looks the button up at the moment of the press, so a button that has moved or gone since an
    // earlier check is not clicked at a stale place.
    int x = 0;
    int y = 0;
    // The || and && carry the control flow: with no live place the failure is recorded and its
    // false result keeps the click from running, as x and y would then hold no button's place.
    return (LivePlace(game.Game(), role, x, y) ||
            game.Fail("no " + what + " to press: " + randomplay::DescribeState(game.Game()))) &&
           game.Run("click " + std::to_string(x) + " " + std::to_string(y) + "\n");
}

// On until the game answers so, its lines pressed on.
bool AnswersSo(SweepGame& game, randomplay::Answer answer, const std::string& what) {
    // Counted on the game's clock, not the wall clock, from the moment of this call.
    const std::int64_t deadline = game.Now() + kComesWithinMs;
    // SettleAnswer wants an answer to stand for 600 ms and starts that count afresh on each call,
    // so a wrong answer still moves the clock on and the loop reaches its deadline. The deadline
    // is looked at only between calls, and one call may last 60 s when nothing answers: a call
    // begun at 119 s can end near 179 s, and still succeeds if it brings the wanted answer.
    while (game.Ok() && SettleAnswer(game) != answer)
        if (game.Now() >= deadline)
            return game.Fail("waited in vain for " + what + ": " + randomplay::DescribeState(game.Game()));
    // The loop also ends when the game is no longer ok, and then the answer was not reached.
    return game.Ok();
}

// The side panel's SKIP pressed once its charge is full.
bool SkipOnceCharged(SweepGame& game) {
    // A full charge is not enough: the panel must be fully shown and SKIP must have a live place,
    // so that the PressLive that follows finds something to press. The coordinates found here are
    // dropped, as PressLive asks for them again.
    const auto charged = [&] {
        const EMinigameHelpScene* side = game.Level();
        int x = 0;
        int y = 0;
        return side && side->IsFullyShown() && side->GetProgress() >= 1.0f &&
               LivePlace(game.Game(), R::kSideSkip, x, y);
    };
    // The panel is awaited through AnswersSo first because that presses on any line or title card
    // in the way. Only then does the wait for the charge begin.
    return AnswersSo(game, randomplay::Answer::kSidePanel, "the side panel up") &&
           game.PassUntil(charged, "SKIP charged") && PressLive(game, R::kSideSkip, "SKIP");
}

// The side panel's DIARY pressed a second after the side panel has come.
bool DiaryFromTheSidePanel(SweepGame& game) {
    // The panel has already stood for 600 ms when AnswersSo returns, so with the wait of 1000 ms
    // the press comes about 1.6 s after the panel first answered.
    return AnswersSo(game, randomplay::Answer::kSidePanel, "the side panel up") && game.Run("wait 1000\n") &&
           PressLive(game, R::kSideDiary, "DIARY");
}

// The diary opened by the side panel's DIARY, closed by its button a second and a half later.
bool DiaryClosedOverTheSidePanel(SweepGame& game) {
    // Opens the diary itself instead of counting on an earlier row having done so. Waiting for
    // kDiaryOpen before the close matters: the close button has no live place to press until the
    // diary is up.
    return DiaryFromTheSidePanel(game) && AnswersSo(game, randomplay::Answer::kDiaryOpen, "the diary open") &&
           game.Run("wait 1000\n") && PressLive(game, R::kDiaryClose, "the diary's close");
}

// Escape a second after the level has let its menu open.
bool MenuByEscape(SweepGame& game) {
    // Waits for kMenuAllowed, a different answer from kSidePanel, so this suits a level's room.
    // For a minigame with its side panel up the rows use MenuFromTheSidePanel.
    return AnswersSo(game, randomplay::Answer::kMenuAllowed, "the menu allowed") && game.Run("wait 1000\nkey Escape\n");
}

// The side panel's MENU a second after the side panel has come.
bool MenuFromTheSidePanel(SweepGame& game) {
    // Goes through the panel's own button, not the key, so the row covers the MENU button as well
    // as the menu it opens.
    return AnswersSo(game, randomplay::Answer::kSidePanel, "the side panel up") && game.Run("wait 1000\n") &&
           PressLive(game, R::kSideMenu, "MENU");
}

// The menu opened by Escape, closed by Escape a second and a half later.
bool MenuClosedByEscape(SweepGame& game) {
    // The second Escape is sent only after the menu has answered as open. Sent too early, it could
    // meet a menu that is not up yet and close nothing.
    return MenuByEscape(game) && AnswersSo(game, randomplay::Answer::kMenuOpen, "the menu open") &&
           game.Run("wait 1000\nkey Escape\n");
}

// The comics read page by page by its NEXT (the picture where it has none), up to and with the
// last page's press.
bool ReadTheComics(SweepGame& game) {
    // Its level's: the next level may begin with a comics of its own.
    const int scene = game.Game().GetCurrentSceneId();
    // False as soon as the level is gone, the scene has changed or the comics has stopped. The
    // scene test keeps a next level's comics from being read as more pages of this one.
    const auto playing = [&] {
        GameScene* level = game.Level();
        return level && game.Game().GetCurrentSceneId() == scene && level->IsComicsPlaying();
    };
    // Does not look at the scene, so it is only asked after playing() has held; on its own it
    // would also accept a page of the next level's comics.
    const auto pageShown = [&] {
        GameScene* level = game.Level();
        return level && testsupport::ComicsPageShown(*level);
    };
    // The comics must be seen to play first. Without this wait, a call made before it starts would
    // find playing() false in the loop and report the comics as read.
    if (!game.PassUntil(playing, "the comics"))
        return false;
    // One press a turn, and the turn that finds the comics over returns. With three pages, turns
    // 0, 1 and 2 each press a page and turn 3 returns true.
    for (int page = 0; page < kMostComicsPages; ++page) {
        // Waits for either event, because after the last page's press no further page will come
        // and a wait for a page alone would fail.
        if (!game.PassUntil([&] { return !playing() || pageShown(); }, "a comics page shown"))
            return false;
        // The wait ends for two reasons, so the comics is asked again to tell them apart; here the
        // last press has ended it.
        if (!playing())
            return true;
        // The fallback press on the picture. LivePlace's result is ignored on purpose: where there
        // is a NEXT its place replaces these numbers, otherwise the press at 512, 384 turns the
        // page.
        int x = 512;
        int y = 384;
        LivePlace(game.Game(), R::kComicsNext, x, y);
        // The wait before the click lets the page rest on screen. The one after it gives the press
        // time to act before the next turn asks whether a page is shown.
        if (!game.Run("wait 400\nclick " + std::to_string(x) + " " + std::to_string(y) + "\nwait 400\n"))
            return false;
    }
    return game.Fail("the comics has more than " + std::to_string(kMostComicsPages) + " pages");
}

bool SolveTheRailPuzzle(SweepGame& game) {
    // The clicks start only once RailwayPuzzleOpen has returned true; if it returns false the walk
    // ends there and the row's steps fail.
    return game.Walk([](walk::Walker& walker) {
        return walk::RailwayPuzzleOpen(walker) && walk::RailwaySolveByClicks(walker, 0, 9);
    });
}

// This and the three solvers below only give a temple walk the bool(SweepGame&) shape that a row's
// bring takes.
bool SolveBlue(SweepGame& game) {
    return game.Walk(walk::TempleSolveBlue);
}
bool SolveGreen(SweepGame& game) {
    return game.Walk(walk::TempleSolveGreen);
}
bool SolveRed(SweepGame& game) {
    return game.Walk(walk::TempleSolveRed);
}
// The row that uses this one waits for ComicsPlays, where the blue, green and red solvers' rows
// wait for MinigameOver.
bool SolveLast(SweepGame& game) {
    return game.Walk(walk::TempleSolveLast);
}

// ---- Arrivals ----

bool ComicsPlays(EGame& game) {
    // No level counts as not playing, so the load before a comics begins is not taken for its
    // arrival.
    GameScene* level = LevelOf(game);
    return level && level->IsComicsPlaying();
}

// Here no level counts as over, since a level that is gone has no comics left. It is also true
// before a comics has begun, so it says something only after ReadTheComics has seen it play.
bool ComicsOver(EGame& game) {
    GameScene* level = LevelOf(game);
    return !level || !level->IsComicsPlaying();
}

bool DiaryOpen(EGame& game) {
    GameScene* level = LevelOf(game);
    // The qualified name asks DnevnikScene's own version, so no override in a derived level can
    // answer in its place.
    return level && level->DnevnikScene::IsDiaryOpen();
}

// Needs a level, unlike ComicsOver: leaving the level is not the same as closing the diary. It
// holds before the diary was ever opened too, which is why its rows' steps open the diary first.
bool DiaryClosed(EGame& game) {
    GameScene* level = LevelOf(game);
    return level && !level->DnevnikScene::IsDiaryOpen();
}

bool MenuOpen(EGame& game) {
    GameScene* level = LevelOf(game);
    return level && level->IsInGameMenuOpen();
}

// Needs a level, so a game that has left for a scene other than a level does not pass as one whose
// menu was closed.
bool MenuClosed(EGame& game) {
    GameScene* level = LevelOf(game);
    return level && !level->IsInGameMenuOpen();
}

// True once the level has left minigame mode or is gone altogether. Like ComicsOver it already
// holds before the minigame has started, so the steps must reach the side panel first.
bool MinigameOver(EGame& game) {
    GameScene* level = LevelOf(game);
    return !level || !level->IsMinigameMode();
}

// All four ids must agree that the change is complete. On the way from the bank to the smithy, a
// current scene that is already the smithy is not enough while a target is still set or the drawn
// scene is still the bank.
bool Shows(EGame& game, int scene) {
    return game.GetCurrentSceneId() == scene && game.GetTargetSceneId() == kSceneNone &&
           game.GetRequestedSceneId() == scene && game.GetDrawnSceneId() == scene;
}

// ---- The table's rows ----

std::function<bool(EGame&)> SceneShows(int scene) {
    // The scene is captured by value because the function is kept in the table long after this
    // call has returned.
    return [scene](EGame& game) { return Shows(game, scene); };
}

// A nullptr for bring becomes an empty std::function, which throws if called, so code that runs a
// row must test it first. Such a row needs no steps: loading the scene is the whole change.
HandOver Row(const char* id, const char* what, int scene, int value, std::function<bool(SweepGame&)> bring,
             std::function<bool(EGame&)> arrived, Roles before, Roles after) {
    // The initialiser follows the order of HandOver's members; scene and value are both ints, so
    // swapping them would still compile.
    return {id, what, scene, value, std::move(bring), std::move(arrived), std::move(before), std::move(after)};
}

// A level's start loading into its first screen.
HandOver Loads(const char* id, const char* what, int scene, int value, Roles after) {
    // Arrival is judged by the same scene the row starts from, with nothing to press on the way.
    return Row(id, what, scene, value, nullptr, SceneShows(scene), kNone, std::move(after));
}

// A comics from its first page to the screen it hands over to (the level's room, or the next
// level when `next` names one).
HandOver ComicsEnds(const char* id, const char* what, int scene, int value, int next = kSceneNone) {
    // Without a next scene the arrival is ComicsOver and the panel's four roles follow. With one,
    // such as the smithy's finish into the sheriff's office, the arrival is that scene being
    // shown, and the roles after cover a comics, a panel or a side panel, since the next level may
    // open on any of these.
    return Row(id, what, scene, value, ReadTheComics, next == kSceneNone ? ComicsOver : SceneShows(next), kComics,
               next == kSceneNone ? kPanel : Both(kComics, Both(kPanel, kSidePanel)));
}

} // namespace

const std::vector<HandOver>& HandOvers() {
    // Built once, on the first call. Rows do not build on one another: each has its own start and
    // its steps repeat whatever comes before the change. Rows may share start and steps and differ
    // only in arrival: "railway-puzzle-skip" and "railway-finish" both press SKIP from value 1,
    // but the first ends when minigame mode does and the second when the finish comics plays.
    static const std::vector<HandOver> handOvers{
        // The dig site.
        Row("dig-comics-begins", "the dig site's start comics begins", kSceneLevel00Excavation, 1, nullptr, ComicsPlays,
            kNone, kComics),
        ComicsEnds("dig-comics-ends", "the dig site's start comics into the site", kSceneLevel00Excavation, 1),
        // The bar.
        Row("bar-comics-begins", "the bar's start comics begins", kSceneLevel001, -1, nullptr, ComicsPlays, kNone,
            kComics),
        ComicsEnds("bar-comics-ends", "the bar's start comics into the bar", kSceneLevel001, -1),
        // The lock room.
        Row("lockroom-comics-begins", "the lock room's start comics begins", kSceneLevel002, 3, nullptr, ComicsPlays,
            kNone, kComics),
        ComicsEnds("lockroom-comics-ends", "the lock room's start comics into its opening", kSceneLevel002, 3),
        Row("lockroom-menu-opens", "the lock room: Escape into the in-game menu", kSceneLevel002, 1, MenuByEscape,
            MenuOpen, kPanel, kMenu),
        Row("lockroom-menu-closes", "the lock room: Escape out of the in-game menu", kSceneLevel002, 1,
            MenuClosedByEscape, MenuClosed, kMenu, kPanel),
        Loads("lockroom-lock-loads", "the lock room loading into the door lock", kSceneLevel002, 2,
              Both(kSidePanel, kPanel)),
        Row("lockroom-lock-diary-opens", "the door lock: DIARY into the diary", kSceneLevel002, 2,
            DiaryFromTheSidePanel, DiaryOpen, kSidePanel, kDiary),
        Row("lockroom-lock-diary-closes", "the door lock: the diary closed back to the lock", kSceneLevel002, 2,
            DiaryClosedOverTheSidePanel, DiaryClosed, kDiary, kSidePanel),
        Row("lockroom-lock-skip", "the door lock's SKIP into the opened door", kSceneLevel002, 2, SkipOnceCharged,
            MinigameOver, kSidePanel, Both(kPanel, kComics)),
        // The bank.
        Row("bank-comics-begins", "the bank's start comics begins", kSceneLevel003, 3, nullptr, ComicsPlays, kNone,
            kComics),
        ComicsEnds("bank-comics-ends", "the bank's start comics into the dynamite", kSceneLevel003, 3),
        ComicsEnds("bank-entry-comics-ends", "the bank's entry comics into the bank", kSceneLevel003, 4),
        ComicsEnds("bank-farewell-into-smithy", "the bank's farewell comics into the smithy", kSceneLevel003, 5,
                   kSceneLevel004Smithy),
        Row("bank-safe-diary-opens", "the bank's safe: DIARY into the diary", kSceneLevel003, 2, DiaryFromTheSidePanel,
            DiaryOpen, kSidePanel, kDiary),
        Loads("bank-safe-loads", "the bank loading into its safe", kSceneLevel003, 2, Both(kSidePanel, kPanel)),
        Row("bank-safe-diary-closes", "the bank's safe: the diary closed back to the safe", kSceneLevel003, 2,
            DiaryClosedOverTheSidePanel, DiaryClosed, kDiary, kSidePanel),
        Row("bank-safe-skip", "the bank's safe's SKIP into what follows", kSceneLevel003, 2, SkipOnceCharged,
            MinigameOver, kSidePanel, Both(kPanel, kComics)),
        // The smithy.
        ComicsEnds("smithy-comics-ends", "the smithy's start comics into the forge", kSceneLevel004Smithy, 2),
        ComicsEnds("smithy-finish-into-sheriff", "the smithy's finish comics into the sheriff's office",
                   kSceneLevel004Smithy, 3, kSceneLevel005Sheriff),
        // The sheriff's office.
        ComicsEnds("sheriff-comics-ends", "the sheriff's start comics into the office", kSceneLevel005Sheriff, 2),
        Loads("sheriff-lock-loads", "the sheriff's office loading into the ring lock", kSceneLevel005Sheriff, 3,
              Both(kSidePanel, kPanel)),
        Row("sheriff-lock-diary", "the sheriff's ring lock: DIARY into the diary", kSceneLevel005Sheriff, 3,
            DiaryFromTheSidePanel, DiaryOpen, kSidePanel, kDiary),
        Row("sheriff-lock-diary-closes", "the sheriff's ring lock: the diary closed back to the lock",
            kSceneLevel005Sheriff, 3, DiaryClosedOverTheSidePanel, DiaryClosed, kDiary, kSidePanel),
        Row("sheriff-lock-skip", "the sheriff's ring lock's SKIP into the open safe", kSceneLevel005Sheriff, 3,
            SkipOnceCharged, MinigameOver, kSidePanel, Both(kPanel, kComics)),
        Row("sheriff-lock-menu-opens", "the sheriff's ring lock: MENU into the in-game menu", kSceneLevel005Sheriff, 3,
            MenuFromTheSidePanel, MenuOpen, kSidePanel, kMenu),
        ComicsEnds("sheriff-finish-into-railway", "the sheriff's finish comics into the railway", kSceneLevel005Sheriff,
                   4, kSceneLevel006Railroad),
        // The railway.
        ComicsEnds("railway-comics-ends", "the railway's start comics into the yard", kSceneLevel006Railroad, 2),
        Loads("railway-puzzle-loads", "the railway loading into the rail puzzle", kSceneLevel006Railroad, 1,
              Both(kSidePanel, kPanel)),
        Row("railway-puzzle-diary-opens", "the rail puzzle: DIARY into the diary", kSceneLevel006Railroad, 1,
            DiaryFromTheSidePanel, DiaryOpen, kSidePanel, kDiary),
        Row("railway-puzzle-diary-closes", "the rail puzzle: the diary closed back to the puzzle",
            kSceneLevel006Railroad, 1, DiaryClosedOverTheSidePanel, DiaryClosed, kDiary, kSidePanel),
        Row("railway-puzzle-menu-opens", "the rail puzzle: MENU into the in-game menu", kSceneLevel006Railroad, 1,
            MenuFromTheSidePanel, MenuOpen, kSidePanel, kMenu),
        Row("railway-puzzle-skip", "the rail puzzle's SKIP into the leaving train", kSceneLevel006Railroad, 1,
            SkipOnceCharged, MinigameOver, kSidePanel, Both(kPanel, kComics)),
        Row("railway-puzzle-solved", "the rail puzzle solved into the leaving train", kSceneLevel006Railroad, 1,
            SolveTheRailPuzzle, MinigameOver, kSidePanel, Both(kPanel, kComics)),
        Row("railway-finish", "the rail puzzle's SKIP into the railway's finish comics", kSceneLevel006Railroad, 1,
            SkipOnceCharged, ComicsPlays, kSidePanel, kComics),
        ComicsEnds("railway-finish-into-hut", "the railway's finish comics into the hut", kSceneLevel006Railroad, 3,
                   kSceneLevel07Hut),
        // The hut.
        Row("hut-lock-diary-opens", "the hut's ring lock: DIARY into the diary", kSceneLevel07Hut, 2,
            DiaryFromTheSidePanel, DiaryOpen, kSidePanel, kDiary),
        Loads("hut-lock-loads", "the hut loading into its ring lock", kSceneLevel07Hut, 2, Both(kSidePanel, kPanel)),
        Row("hut-lock-diary-closes", "the hut's ring lock: the diary closed back to the lock", kSceneLevel07Hut, 2,
            DiaryClosedOverTheSidePanel, DiaryClosed, kDiary, kSidePanel),
        Row("hut-lock-skip", "the hut's ring lock's SKIP into the open safe", kSceneLevel07Hut, 2, SkipOnceCharged,
            MinigameOver, kSidePanel, Both(kPanel, kComics)),
        // The camp.
        ComicsEnds("camp-comics-ends", "the camp's start comics into the camp", kSceneLevel08Indians, 1),
        // The mine.
        ComicsEnds("mine-comics-ends", "the mine's start comics into the mine", kSceneLevel09Mine, 1),
        Row("mine-gears-diary-opens", "the gear puzzle: DIARY into the diary", kSceneLevel09Mine, 2,
            DiaryFromTheSidePanel, DiaryOpen, kSidePanel, kDiary),
        Loads("mine-gears-loads", "the mine loading into the gear puzzle", kSceneLevel09Mine, 2,
              Both(kSidePanel, kPanel)),
        Row("mine-gears-diary-closes", "the gear puzzle: the diary closed back to the puzzle", kSceneLevel09Mine, 2,
            DiaryClosedOverTheSidePanel, DiaryClosed, kDiary, kSidePanel),
        Row("mine-gears-skip", "the gear puzzle's SKIP into the water room", kSceneLevel09Mine, 2, SkipOnceCharged,
            MinigameOver, kSidePanel, Both(kPanel, kComics)),
        // The temple.
        Loads("temple-comics-loads", "the temple loading into its start comics", kSceneLevel10Temple, 1, kComics),
        ComicsEnds("temple-comics-ends", "the temple's start comics into the first room", kSceneLevel10Temple, 1),
        Loads("temple-blue-loads", "the temple loading into the blue minigame", kSceneLevel10Temple, 2,
              Both(kSidePanel, kPanel)),
        Row("temple-blue-solved", "the blue minigame solved into its room", kSceneLevel10Temple, 2, SolveBlue,
            MinigameOver, kSidePanel, kPanel),
        Row("temple-blue-diary-opens", "the blue minigame: DIARY into the diary", kSceneLevel10Temple, 2,
            DiaryFromTheSidePanel, DiaryOpen, kSidePanel, kDiary),
        Row("temple-blue-diary-closes", "the blue minigame: the diary closed back to it", kSceneLevel10Temple, 2,
            DiaryClosedOverTheSidePanel, DiaryClosed, kDiary, kSidePanel),
        Row("temple-blue-skip", "the blue minigame's SKIP into its room", kSceneLevel10Temple, 2, SkipOnceCharged,
            MinigameOver, kSidePanel, kPanel),
        Loads("temple-green-loads", "the temple loading into the green minigame", kSceneLevel10Temple, 3,
              Both(kSidePanel, kPanel)),
        Row("temple-green-solved", "the green minigame solved into its room", kSceneLevel10Temple, 3, SolveGreen,
            MinigameOver, kSidePanel, kPanel),
        Row("temple-green-diary-opens", "the green minigame: DIARY into the diary", kSceneLevel10Temple, 3,
            DiaryFromTheSidePanel, DiaryOpen, kSidePanel, kDiary),
        Row("temple-green-diary-closes", "the green minigame: the diary closed back to it", kSceneLevel10Temple, 3,
            DiaryClosedOverTheSidePanel, DiaryClosed, kDiary, kSidePanel),
        Row("temple-green-skip", "the green minigame's SKIP into its room", kSceneLevel10Temple, 3, SkipOnceCharged,
            MinigameOver, kSidePanel, kPanel),
        Loads("temple-red-loads", "the temple loading into the red minigame", kSceneLevel10Temple, 4,
              Both(kSidePanel, kPanel)),
        Row("temple-red-solved", "the red minigame solved into its room", kSceneLevel10Temple, 4, SolveRed,
            MinigameOver, kSidePanel, kPanel),
        Row("temple-red-diary-opens", "the red minigame: DIARY into the diary", kSceneLevel10Temple, 4,
            DiaryFromTheSidePanel, DiaryOpen, kSidePanel, kDiary),
        Row("temple-red-diary-closes", "the red minigame: the diary closed back to it", kSceneLevel10Temple, 4,
            DiaryClosedOverTheSidePanel, DiaryClosed, kDiary, kSidePanel),
        Row("temple-red-skip", "the red minigame's SKIP into its room", kSceneLevel10Temple, 4, SkipOnceCharged,
            MinigameOver, kSidePanel, kPanel),
        Loads("temple-spiders-loads", "the temple loading into the spiders' room", kSceneLevel10Temple, 5,
              Both(kSidePanel, kPanel)),
        Row("temple-spiders-diary-opens", "the spiders' room: DIARY into the diary", kSceneLevel10Temple, 5,
            DiaryFromTheSidePanel, DiaryOpen, kSidePanel, kDiary),
        Row("temple-spiders-diary-closes", "the spiders' room: the diary closed back to it", kSceneLevel10Temple, 5,
            DiaryClosedOverTheSidePanel, DiaryClosed, kDiary, kSidePanel),
        Row("temple-spiders-skip", "the spiders' room's SKIP into the green room", kSceneLevel10Temple, 5,
            SkipOnceCharged, MinigameOver, kSidePanel, kPanel),
        Row("temple-last-diary-opens", "the last minigame: DIARY into the diary", kSceneLevel10Temple, 6,
            DiaryFromTheSidePanel, DiaryOpen, kSidePanel, kDiary),
        Row("temple-last-diary-closes", "the last minigame: the diary closed back to it", kSceneLevel10Temple, 6,
            DiaryClosedOverTheSidePanel, DiaryClosed, kDiary, kSidePanel),
        Row("temple-last-skip", "the last minigame's SKIP out of the minigame", kSceneLevel10Temple, 6, SkipOnceCharged,
            MinigameOver, kSidePanel, kComics),
        Row("temple-last-solved", "the last minigame solved into the finish comics", kSceneLevel10Temple, 6, SolveLast,
            ComicsPlays, kSidePanel, kComics),
        Row("temple-finish", "the temple's last minigame's SKIP into the finish comics", kSceneLevel10Temple, 6,
            SkipOnceCharged, ComicsPlays, kSidePanel, kComics),
        // The camp again and the bar again.
        ComicsEnds("camp-again-comics-ends", "the camp again's start comics into the camp", kSceneLevel11IndiansReturn,
                   1),
        ComicsEnds("bar-again-finish-into-mine", "the bar again's finish comics into the mine", kSceneLevel12BarReturn,
                   1, kSceneLevel09Mine),
    };
    // The vector is const and lives until the program ends, so references to its rows and the
    // pointers FindHandOver gives out stay valid.
    return handOvers;
}

const HandOver* FindHandOver(std::string_view id) {
    // Compares whole ids, case and all, from the top. A new row needs an id of its own: a second
    // one with the same id would never be found here.
    for (const HandOver& handOver : HandOvers())
        if (id == handOver.id)
            return &handOver;
    // An unknown or mistyped id ends here, so the caller must test the result before using it.
    return nullptr;
}

} // namespace sweep
