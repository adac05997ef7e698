#include "tests/support/walk/RandomChecks.h"

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/frontend/MMBaseScene.h"
#include "game/levels/level00/Level00Scene.h"
#include "game/scene/GameScene.h"
#include "tests/game/support/ComicsPages.h"
#include "tests/support/ButtonCentre.h"
#include "tests/support/walk/RandomBurst.h"
#include "tests/support/walk/Walker.h"

#include <array>
#include <charconv>
#include <initializer_list>

namespace randomplay {
namespace {

bool Settled(const EGame& game, int id) {
    return game.GetCurrentSceneId() == id && game.GetTargetSceneId() == kSceneNone &&
           game.GetRequestedSceneId() == id && game.GetDrawnSceneId() == id;
}

GameScene* LevelOf(EGame& game, int levelScene) {
    return game.GetCurrentSceneId() == levelScene ? dynamic_cast<GameScene*>(game.GetCurrentScene()) : nullptr;
}

// The comics the level plays now; empty when none.
std::u16string PlayingComics(GameScene& level) {
    if (!level.IsComicsPlaying())
        return {};
    if (level.IsActionFormat()) {
        const CComicsScene2::COMICS* comics = level.GetComics2().GetCurrentComics();
        return comics ? comics->id : std::u16string();
    }
    const int index = level.GetCurrentComics();
    const std::vector<ComicsStrip>& strips = level.GetComicsList();
    return index >= 0 && index < static_cast<int>(strips.size()) ? strips[static_cast<std::size_t>(index)].id
                                                                 : std::u16string();
}

// Open and not on its way out: an Escape while it fades out opens it again.
bool MenuSteady(GameScene& level) {
    CInGameMenuScene& menu = level.GetInGameMenu();
    const CMMBaseScene* main = menu.GetScreen(CInGameMenuScene::kMainScreen);
    return menu.IsVisible() && !(main && main->IsClosing());
}

// With the pointer hidden the level plays something of its own (the train leaving the rail
// puzzle): no press can be aimed at the panel, and a closing menu turns its buttons back on
// though the level takes no press meanwhile. Escape still answers.
bool SidePanelReady(GameScene& level) {
    if (!level.IsCursorVisible())
        return false;
    const EMinigameHelpScene& side = level;
    return side.IsFullyShown() && testsupport::LiveButtonCentre(level, side.GetMainMenuButton());
}

// The tutorial's steps over the hint's choice take presses only where they point (the paper): the
// hint button is no way out of the choice there.
bool TutorialKeepsTheHintButtonOut(GameScene& level) {
    auto* digSite = dynamic_cast<CLevel00_Raskopki21*>(&level);
    if (!digSite)
        return false;
    const CTutorialScene& tutorial = digSite->GetTutorial();
    return tutorial.IsActive() && !tutorial.IsClickAllowed(kWordHint.x, kWordHint.y);
}

Fault Failed(EGame& game, std::string check) {
    return {std::move(check), DescribeState(game)};
}

} // namespace

void EndingWatch::AfterPass(EGame& game) {
    // The game carries a level's request for another scene out in the pass that makes it: what
    // the level had reached is noted while it is current, and judged once it is gone.
    if (GameScene* level = LevelOf(game, m_start.scene)) {
        if (const std::u16string comics = PlayingComics(*level); !comics.empty())
            m_comicsSeen.insert(comics);
        const Reached state{*level, m_comicsSeen, m_start.value};
        if (const RandomLevel* table = FindRandomLevel(m_start.scene))
            for (const LevelEnding& ending : table->endings)
                if (ending.reached(state))
                    m_reached.insert(ending.next);
        m_menuWasOpen = level->IsInGameMenuOpen();
        m_levelUp = true;
        return;
    }
    if (!m_levelUp)
        return;
    m_levelUp = false;
    const int current = game.GetCurrentSceneId();
    const bool loading = current == kSceneLoading || current == kSceneFirstLoading;
    Judge(loading && game.GetTargetSceneId() != kSceneNone ? game.GetTargetSceneId() : current);
}

void EndingWatch::Judge(int asked) {
    if (asked == kSceneMainMenu && m_menuWasOpen) {
        m_left = true;
        return;
    }
    if (m_reached.count(asked) != 0) {
        m_finished = true;
        return;
    }
    std::string step;
    if (const RandomLevel* table = FindRandomLevel(m_start.scene))
        for (const LevelEnding& ending : table->endings)
            if (ending.next == asked)
                step = ending.step;
    std::string seen;
    for (const std::u16string& comics : m_comicsSeen)
        seen += " " + walk::Narrow(comics);
    m_early = Fault{"early hand-over",
                    "scene " + std::to_string(m_start.scene) + " went to scene " + std::to_string(asked) +
                        (step.empty() ? std::string(", where it never hands over to") : " before " + step) +
                        "; comics seen:" + (seen.empty() ? std::string(" none") : seen)};
}

Answer FindAnswer(EGame& game, int levelScene) {
    const int current = game.GetCurrentSceneId();
    if (!Settled(game, current))
        return Answer::kNone;
    if (current == kSceneMainMenu)
        return Answer::kMainMenu;
    GameScene* level = LevelOf(game, levelScene);
    if (!level)
        return Answer::kNone;
    if (level->IsInGameMenuOpen())
        return MenuSteady(*level) ? Answer::kMenuOpen : Answer::kNone;
    // The diary covers the panel: its close button first, then the hint's choice it left.
    if (level->DnevnikScene::IsDiaryOpen())
        return testsupport::LiveButtonCentre(*level, level->GetDiaryCloseButton()) ? Answer::kDiaryOpen : Answer::kNone;
    // The collect-all sweep locks the panel, the hint button with it, until it ends; a take under
    // way may yet start one, between the check and its press.
    if (level->IsWordHintChoosing() && !TutorialKeepsTheHintButtonOut(*level))
        return level->IsCollectAllRunning() || level->GetTakenQueueSize() != 0 ? Answer::kNone : Answer::kHintChoice;
    if (level->IsComicsPlaying())
        return level->IsActionFormat() && testsupport::ComicsPageShown(*level) ? Answer::kComicsPage : Answer::kNone;
    // A screen changing through black takes no press; the level answers once it shows.
    if (level->IsScreenFadeRunning())
        return Answer::kNone;
    // The strip's buttons answer over a line running in its box, where the menu waits.
    if (SidePanelReady(*level))
        return Answer::kSidePanel;
    return level->IsSaveAllowedNow() ? Answer::kMenuAllowed : Answer::kNone;
}

std::string PageSignature(EGame& game) {
    auto* level = dynamic_cast<GameScene*>(game.GetCurrentScene());
    if (!level || !level->IsComicsPlaying() || !level->IsActionFormat())
        return {};
    CComicsScene2::COMICS* comics = level->GetComics2().GetCurrentComics();
    if (!comics)
        return {};
    std::u16string words;
    for (const ComicsPageLine& line : comics->LayoutText())
        words += line.text + u"|";
    return walk::Narrow(comics->id) + " slide " + std::to_string(comics->GetCurrentSlide()) + " " + walk::Narrow(words);
}

std::optional<Fault> CheckExpectation(EGame& game, int levelScene, std::string_view what,
                                      const std::string& markedPage) {
    GameScene* level = LevelOf(game, levelScene);
    const std::string check(what);
    if (what == "menu on its main screen" || what == "menu on another screen") {
        const bool main = what == "menu on its main screen";
        if (!level || !level->IsInGameMenuOpen() ||
            (level->GetInGameMenu().GetCurrentScreenIndex() == CInGameMenuScene::kMainScreen) != main)
            return Failed(game, check);
    } else if (what == "menu open" || what == "menu closed") {
        if (!level || level->IsInGameMenuOpen() != (what == "menu open"))
            return Failed(game, check);
    } else if (what == "diary open" || what == "diary closed") {
        if (!level || level->DnevnikScene::IsDiaryOpen() != (what == "diary open"))
            return Failed(game, check);
    } else if (what == "menu allowed") {
        const Answer answer = FindAnswer(game, levelScene);
        if ((answer != Answer::kMenuAllowed && answer != Answer::kSidePanel) || !level->IsSaveAllowedNow())
            return Failed(game, check);
    } else if (what == "side panel up") {
        if (FindAnswer(game, levelScene) != Answer::kSidePanel)
            return Failed(game, check);
    } else if (what == "page shown") {
        if (FindAnswer(game, levelScene) != Answer::kComicsPage)
            return Failed(game, check);
    } else if (what == "hint choosing") {
        if (FindAnswer(game, levelScene) != Answer::kHintChoice)
            return Failed(game, check);
    } else if (what == "hint choice over") {
        if (!level || level->IsWordHintChoosing())
            return Failed(game, check);
    } else if (what == "page turned") {
        if (level && level->IsComicsPlaying() && PageSignature(game) == markedPage)
            return Failed(game, check);
    } else if (what == "continued") {
        if (!level || !level->IsIntroSuppressed())
            return Failed(game, check);
    } else if (what == "answers") {
        if (FindAnswer(game, levelScene) == Answer::kNone)
            return Failed(game, check);
    } else if (what.substr(0, 6) == "scene ") {
        int id = 0;
        const std::string_view number = what.substr(6);
        std::from_chars(number.data(), number.data() + number.size(), id);
        if (!Settled(game, id))
            return Failed(game, check);
    } else {
        return Fault{"unknown expectation", check};
    }
    return std::nullopt;
}

std::string DescribeState(EGame& game) {
    std::string text = "scene " + std::to_string(game.GetCurrentSceneId()) + " (asked " +
                       std::to_string(game.GetRequestedSceneId()) + ")";
    auto* level = dynamic_cast<GameScene*>(game.GetCurrentScene());
    if (!level)
        return text;
    const auto flag = [&text](bool on, const char* name) {
        if (on)
            text += std::string(", ") + name;
    };
    if (const std::u16string* screen = level->GetCurrentScreenId())
        text += ", screen " + walk::Narrow(*screen);
    flag(!level->IsInteractive(), "not interactive");
    flag(!level->IsCursorVisible(), "cursor hidden");
    flag(level->IsInGameMenuOpen(), "menu open");
    flag(level->DnevnikScene::IsDiaryOpen(), "diary open");
    flag(level->IsComicsPlaying(), "comics playing");
    flag(level->IsDialogRunning(), "line running");
    flag(level->GetLevelTitle().IsRunning(), "title card");
    flag(level->GetTakenQueueSize() != 0, "take under way");
    flag(level->CountBusyContactObjects() != 0, "contact object busy");
    flag(level->IsScreenFadeRunning(), "screen fade");
    flag(level->IsInventorySliding(), "inventory sliding");
    flag(level->IsWordHintChoosing(), "hint choosing");
    flag(level->IsCollectAllRunning(), "collect-all sweep");
    flag(level->IsGroupModeActive(), "group mode");
    flag(level->GetHeldItem() != nullptr, "item in hand");
    const EMinigameHelpScene& side = *level;
    flag(side.IsFullyShown(), "side panel up");
    flag(level->IsSaveAllowedNow(), "menu allowed");
    const std::string page = PageSignature(game);
    if (!page.empty())
        text += ", page " + page;
    return text;
}

} // namespace randomplay
