// Rules over the whole demo game as a player plays it: the real game object, booted in-process
// and headless on the generated demo game folder, played from the logos through every level to
// the closing title (the walks of tests/support/walk) while each pass is watched.
//
// - A sub-screen the story takes the player into by itself has terms that kept its link shut
//   until the story opened it. The story's entries are told from the player's by how the screen
//   was entered: a player enters a sub-screen by a click in its link's region on the screen it
//   lies under, so a first entry made from elsewhere, or after a last press outside that region,
//   is the level's own screen change. Such a link must have been shut when its parent
//   screen first took the player's clicks (interactive, no line, comics, minigame or screen
//   fade): a link open from the first lets the player in before the story gets there.
// - Every line of a dialogue and of a letter (the letters' hand) reads on its box: whenever it is
//   drawn at full opacity (outside screen fades and the in-game menu; looked at when it first
//   shows and every tenth pass after), the screen shows its letters where it lies (pixels of the
//   text's colour) on a ground that stands out from them, inside the screen.
// - A group collection shows its pictures whole: while the group stands at rest on the panel
//   (collecting, or giving its final item before the paper slides), the group panel and the
//   level's group picture lie inside the screen and cover none of the panel's buttons, and the
//   picture, pulses included, leaves the collected-of-total counter uncovered.
// - A page over the minigame side panel keeps room above it in its box: between the box's top
//   and the letters of the page's first line lie at least as many rows of the box's paper as the
//   lock room's pages have (the lock moves its text lower than the other levels do, and a page
//   of several lines starts higher than a page of one).
// - A line that fades in (as every line over the minigame side panel does) is read only once its
//   letters are whole, where its time starts: a line that ends its dialogue by itself lasts at
//   least its reading time (tests/e2e/DemoReadingTime.h). Whether a line fades is seen on the first
//   pass of its dialogue, as the levels choose it as they play: one dialogue may show either way.
#include "engine/core/Game.h"
#include "engine/core/InputState.h"
#include "engine/data/Strings.h"
#include "engine/graphics/TextureManager.h"
#include "engine/scene/Font.h"
#include "game/GameLayer.h"
#include "game/scene/GameScene.h"
#include "game/scene/GameScreen.h"
#include "tests/e2e/DemoReadingTime.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/GameHost.h"
#include "tests/support/walk/LevelWalks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::GameHost;

// The letters' hand (demo/shared): the bank's letter and notes, the hut's diary, the camp's letter.
constexpr const char16_t* kLetterFontTexture = u"fonts/myriadpro_cond_italyc_19_dnevnik.png";
// How far a pixel's brightness may lie from the text's to count as a letter, and must lie to
// count as the ground it stands on (0..255).
constexpr int kInkDistance = 48;
constexpr int kGroundDistance = 96;
// A line is looked at on the pass it first shows and every so many passes after, a few times.
constexpr int kPassesBetweenLooks = 10;
constexpr int kLooksPerLine = 20;
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
// Rows of paper a side-panel page keeps over its letters, as the lock room's pages do, and how
// far two colours of one paper may lie apart in a channel.
constexpr int kRoomOverASidePanelPage = 12;
constexpr int kShade = 16;
// A line fading in shows its letters well from this alpha on, its box its paper from this one.
constexpr std::uint32_t kLettersShowAlpha = 0x80u;
constexpr std::uint8_t kBoxShowsAlpha = 0xC0u;

int Brightness(std::uint32_t argb) {
    const int r = static_cast<int>((argb >> 16) & 0xFFu);
    const int g = static_cast<int>((argb >> 8) & 0xFFu);
    const int b = static_cast<int>(argb & 0xFFu);
    return (299 * r + 587 * g + 114 * b) / 1000;
}

// Whether the line reads where the frame shows it; why not otherwise.
std::string UnreadableBecause(const platform::gfx::PixelBuffer& frame, const EFont::DrawnLine& line) {
    const platform::gfx::Rect& area = line.area;
    if (area.left < 0 || area.top < 0 || area.right > frame.width || area.bottom > frame.height)
        return "it reaches out of the screen";
    const int text = Brightness(line.colour);
    int ink = 0;
    int ground = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const int distance = std::abs(Brightness(frame.At(x, y)) - text);
            ink += distance < kInkDistance ? 1 : 0;
            ground += distance >= kGroundDistance ? 1 : 0;
        }
    }
    const int pixels = (area.right - area.left) * (area.bottom - area.top);
    if (ink * 100 < pixels)
        return "its letters do not show (something covers them)";
    if (ground * 2 < pixels)
        return "it does not stand on a ground it stands out from";
    return {};
}

bool Overlap(const platform::gfx::Rect& a, const platform::gfx::Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string PointText(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// Why a group's picture does not show whole where it lies; empty when it does.
std::string MisplacedBecause(const GameScene& level, const platform::gfx::Rect& area,
                             const platform::gfx::Rect* counter) {
    if (area.left < 0 || area.top < 0 || area.right > kScreenWidth || area.bottom > kScreenHeight)
        return "it reaches out of the screen";
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (level.IsPointOnPanelButton(x, y))
                return "it covers a panel button at " + PointText(x, y);
        }
    }
    if (counter && Overlap(area, *counter))
        return "it lies under the counter at " + PointText(counter->left, counter->top);
    return {};
}

// Whether two colours differ by no more than a shade (a paper under a faint tint is one paper).
bool LooksAlike(std::uint32_t a, std::uint32_t b) {
    for (const int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFFu) - static_cast<int>((b >> shift) & 0xFFu)) > kShade)
            return false;
    }
    return true;
}

// The rows of paper over the line's letters, up to the first row of the line's span that shows
// anything else (the box's edge, or what lies above a box the letters leave); -1 while the line's
// middle row shows no letters yet. The letters are every pixel of another colour than the paper's,
// so a line still fading in is measured as well; the paper's colour is taken beside the line's
// start, where the box shows it.
int PaperRowsOver(const platform::gfx::PixelBuffer& frame, const platform::gfx::Rect& area) {
    if (area.left < 1 || area.top < 0 || area.right > frame.width || area.bottom > frame.height)
        return -1;
    const int middle = (area.top + area.bottom) / 2;
    const std::uint32_t paper = frame.At(area.left - 1, middle);
    const auto showsMore = [&](int y) {
        for (int x = area.left; x < area.right; ++x) {
            if (!LooksAlike(frame.At(x, y), paper))
                return true;
        }
        return false;
    };
    if (!showsMore(middle))
        return -1;
    int y = middle;
    while (y >= 0 && showsMore(y))
        --y;
    int rows = 0;
    while (y - rows >= 0 && !showsMore(y - rows))
        ++rows;
    return rows;
}

std::string Describe(int scene, const EFont::DrawnLine& line) {
    return "scene " + std::to_string(scene) + ": \"" + Utf8FromWide(std::u16string(line.text)) + "\" at (" +
           std::to_string(line.area.left) + ", " + std::to_string(line.area.top) + ")-(" +
           std::to_string(line.area.right) + ", " + std::to_string(line.area.bottom) + ")";
}

// What the play showed.
struct Findings {
    std::string walkFailure;
    std::vector<std::string> earlyLinks;
    std::vector<std::string> unreadableLines;
    std::vector<std::string> storyEntries;
    std::vector<std::string> misplacedGroupPictures;
    std::vector<std::string> shortFadingLines;
    std::vector<std::string> crampedSidePanelPages;
    int sidePanelPagesSeen = 0;
    int groupPicturesSeen = 0;
    int fadingLinesSeen = 0;
    int linesRead = 0;
    int letterLinesRead = 0;
};

// Watches the passes of a play.
class RuleWatch {
public:
    explicit RuleWatch(GameHost& host) : m_host(host) {
        EFont::SetDrawnLineObserver([this](const EFont::DrawnLine& line) {
            m_drawn.push_back({line, std::u16string(line.text)});
        });
    }
    ~RuleWatch() { EFont::SetDrawnLineObserver({}); }
    RuleWatch(const RuleWatch&) = delete;
    RuleWatch& operator=(const RuleWatch&) = delete;

    void AfterPass() {
        EGame& game = m_host.Game();
        auto* level = dynamic_cast<GameScene*>(game.GetCurrentScene());
        if (level) {
            WatchLinks(game.GetCurrentSceneId(), *level);
            WatchLines(game, *level);
            WatchGroupPictures(game.GetCurrentSceneId(), *level);
            WatchFadingLines(game.GetCurrentSceneId(), *level);
            WatchSidePanelPages(game.GetCurrentSceneId(), *level);
        }
        m_drawn.clear();
    }

    // What the side-panel pages kept over them, once the play is over.
    void ConcludeSidePanelPages() {
        for (const auto& [page, rows] : m_sidePanelRoom) {
            if (rows < 0)
                continue;
            ++findings.sidePanelPagesSeen;
            if (rows < kRoomOverASidePanelPage)
                findings.crampedSidePanelPages.push_back(page + " has " + std::to_string(rows) +
                                                         " rows of its box over its letters");
        }
    }

    Findings findings;

private:
    struct Drawn {
        EFont::DrawnLine line;
        std::u16string text; // the line's view outlives the draw
    };
    struct Watched {
        int shown = 0;
        int looks = 0;
        std::string why; // the first look that found it unreadable
    };

    static bool TakesClicks(GameScene& level) {
        return level.IsInteractive() && !level.IsScreenFadeRunning() && !level.IsDialogRunning() &&
               !level.IsComicsPlaying() && !level.IsMinigameMode();
    }

    void WatchLinks(int sceneId, GameScene& level) {
        CGameScreen* screen = level.GetCurrentScreen();
        if (!screen)
            return;
        if (&level != m_level) {
            // A level built afresh starts on its screen: no entry.
            m_level = &level;
            m_screen = screen;
            m_pressScreen = nullptr;
        }
        NotePress();
        if (screen != m_screen) {
            Entered(sceneId, *screen);
            m_screen = screen;
        }
        if (!TakesClicks(level))
            return;
        for (const std::unique_ptr<CSubScreen>& link : screen->subScreens) {
            if (CGameScreen* below = link->GetScreen())
                m_openAtFirstSight.emplace(std::make_pair(sceneId, below->id), level.CanFollowLink(*link));
        }
    }

    // A press lands on the screen the last pass left; it may have changed the screen already.
    void NotePress() {
        const EInputState& input = GlobalInputState();
        const float x = static_cast<float>(input.mouseX);
        const float y = static_cast<float>(input.mouseY);
        if (input.leftButton && !m_buttonDown) {
            m_pressBefore = {m_pressScreen, m_pressX, m_pressY};
            m_pressX = x;
            m_pressY = y;
            m_pressScreen = m_screen;
        } else if (input.leftButton && (x != m_pressX || y != m_pressY)) {
            // A press that drags (a ring, a lever) clicks nothing: the one before it stands.
            m_pressScreen = m_pressBefore.screen;
            m_pressX = m_pressBefore.x;
            m_pressY = m_pressBefore.y;
        }
        m_buttonDown = input.leftButton != 0;
    }

    void Entered(int sceneId, CGameScreen& screen) {
        const CSubScreen* link = nullptr;
        if (screen.parentScreen) {
            for (const std::unique_ptr<CSubScreen>& candidate : screen.parentScreen->subScreens)
                link = candidate->GetScreen() == &screen ? candidate.get() : link;
        }
        if (!link || !m_entered.emplace(sceneId, screen.id).second)
            return;
        // Where the pointer rests says nothing (a drag may end over the link while the story opens
        // it); where the player last pressed does.
        bool byClick = false;
        if (m_screen == screen.parentScreen && m_pressScreen == screen.parentScreen) {
            for (const LevelRect& region : link->regions)
                byClick = byClick || region.Contains(m_pressX, m_pressY);
        }
        if (byClick)
            return;
        const std::string what = "scene " + std::to_string(sceneId) + ", " + Utf8FromWide(screen.id);
        findings.storyEntries.push_back(what);
        const auto seen = m_openAtFirstSight.find({sceneId, screen.id});
        if (seen != m_openAtFirstSight.end() && seen->second)
            findings.earlyLinks.push_back(what +
                                          ": the story takes the player there, but its link let a click in from " +
                                          Utf8FromWide(screen.parentScreen->id) + " from the first");
    }

    void WatchLines(EGame& game, GameScene& level) {
        // A screen fade or the in-game menu darkens everything for a while.
        if (level.IsScreenFadeRunning() || level.GetInGameMenu().IsOpen())
            return;
        const int letters = GlobalTextureManager().FindTexture(kLetterFontTexture);
        platform::gfx::PixelBuffer frame;
        for (const Drawn& drawn : m_drawn) {
            EFont::DrawnLine line = drawn.line;
            line.text = drawn.text;
            const bool dialogue = line.font == &level.GetPhraseFontA() || line.font == &level.GetPhraseFontB();
            const bool letter = letters != -1 && line.font->GetFontTexture() == letters;
            if ((!dialogue && !letter) || (line.colour >> 24) != 0xFFu)
                continue;
            const std::string what = Describe(game.GetCurrentSceneId(), line);
            Watched& watched = m_lines[what];
            // Looked at when it first shows and every tenth pass after, so that a box drawn over
            // it later is seen too.
            if (watched.shown++ % kPassesBetweenLooks != 0 || watched.looks >= kLooksPerLine || !watched.why.empty())
                continue;
            ++watched.looks;
            if (frame.Empty())
                frame = m_host.Frame();
            watched.why = UnreadableBecause(frame, line);
            if (!watched.why.empty()) {
                findings.unreadableLines.push_back(what + ": " + watched.why);
            } else if (watched.looks == 1) {
                ++findings.linesRead;
                findings.letterLinesRead += letter ? 1 : 0;
            }
        }
    }

    void WatchSidePanelPages(int sceneId, GameScene& level) {
        const EAniObject* box = level.GetAniObject(level.GetBack());
        if (level.GetDialogMode() != 1 || !level.GetLayout().backVisible || !box || box->GetCurrentAnimation() != 1 ||
            box->GetAlpha() < kBoxShowsAlpha || level.IsScreenFadeRunning() || level.GetInGameMenu().IsOpen())
            return;
        // A page is measured on every pass while its box and letters show well, as they fade in
        // (a page a walk leaves early may never show whole); a box still a little clear lets the
        // ground through, which can only hide paper, so the most rows any pass finds count.
        const Drawn* first = nullptr;
        for (const Drawn& drawn : m_drawn) {
            if (drawn.line.font == &level.GetPhraseFontA() && (drawn.line.colour >> 24) >= kLettersShowAlpha &&
                (!first || drawn.line.area.top < first->line.area.top))
                first = &drawn;
        }
        if (!first)
            return;
        const std::string what = "scene " + std::to_string(sceneId) + ": \"" + Utf8FromWide(first->text) + "\"";
        int& room = m_sidePanelRoom.try_emplace(what, -1).first->second;
        if (room >= kRoomOverASidePanelPage)
            return;
        room = std::max(room, PaperRowsOver(m_host.Frame(), first->line.area));
    }

    void WatchGroupPictures(int sceneId, GameScene& level) {
        const int state = level.GetGroupState();
        if ((state != GameScene::kGroupCollecting && state != GameScene::kGroupFinalItem) ||
            level.IsGroupFollowingPanel())
            return;
        const platform::gfx::Rect* counter = nullptr;
        for (const Drawn& drawn : m_drawn)
            counter = drawn.line.font == &level.GetCounterFont() ? &drawn.line.area : counter;
        for (const auto& [what, handle] : {std::pair{"the group panel", level.GetGroupPanel()},
                                           std::pair{"the group picture", level.GetGroupObject()}}) {
            EAniObject* picture = level.GetAniObject(handle);
            if (!picture || !picture->IsVisible())
                continue;
            const platform::gfx::Rect area = picture->GetFrameRect();
            const std::string where = "scene " + std::to_string(sceneId) + ", " + what + " at " +
                                      PointText(area.left, area.top) + "-" + PointText(area.right, area.bottom);
            // A place is looked at once; a pulse passes through a few.
            if (!m_groupPlacesSeen.insert(where).second)
                continue;
            ++findings.groupPicturesSeen;
            const std::string why = MisplacedBecause(level, area, handle == level.GetGroupObject() ? counter : nullptr);
            if (!why.empty())
                findings.misplacedGroupPictures.push_back(where + ": " + why);
        }
    }

    void WatchFadingLines(int sceneId, GameScene& level) {
        const DialogRunState& run = level.GetRunState();
        const bool started =
            run.running && (!m_dialogueRunning || run.dialogIndex != m_dialogue || run.phraseIndex < m_dialoguePhrase);
        m_dialogueRunning = run.running;
        m_dialogue = run.dialogIndex;
        m_dialoguePhrase = run.phraseIndex;
        // The fade starts with the dialogue and lasts many passes.
        if (!started || level.GetPhraseFontA().GetAlpha() == 0xFFu)
            return;
        const DialogRecord& dialogue = level.GetDialogs()[static_cast<std::size_t>(run.dialogIndex)];
        // Only the last phrase's time ends a dialogue, and only the first fades in.
        if (dialogue.phrases.size() != 1 || dialogue.phrases.front().time == -1 ||
            !m_fadingLines.emplace(sceneId, dialogue.id).second)
            return;
        ++findings.fadingLinesSeen;
        const DialogPhrase& phrase = dialogue.phrases.front();
        // The lines as the panel wraps them, joined as it joins them to wrap again.
        std::u16string text;
        for (const std::u16string& line : phrase.lines)
            text += (text.empty() ? u"" : u" ") + line;
        // The line's time runs once the fade has made its letters whole.
        const int needed = demoreading::ReadingTimeMs(text);
        if (phrase.time < needed)
            findings.shortFadingLines.push_back("scene " + std::to_string(sceneId) + ", " + Utf8FromWide(dialogue.id) +
                                                ": \"" + Utf8FromWide(text) + "\" fades in and lasts " +
                                                std::to_string(phrase.time) + " ms, not " + std::to_string(needed));
    }

    GameHost& m_host;
    std::vector<Drawn> m_drawn;
    const GameScene* m_level = nullptr;
    const CGameScreen* m_screen = nullptr;
    // The player's last left press: where, and on which screen.
    const CGameScreen* m_pressScreen = nullptr;
    float m_pressX = 0.0f;
    float m_pressY = 0.0f;
    struct Press {
        const CGameScreen* screen = nullptr;
        float x = 0.0f;
        float y = 0.0f;
    } m_pressBefore;
    bool m_buttonDown = false;
    // Whether each link let a click in when its parent screen first took the player's clicks.
    std::map<std::pair<int, std::u16string>, bool> m_openAtFirstSight;
    std::set<std::pair<int, std::u16string>> m_entered;
    std::map<std::string, Watched> m_lines;
    std::set<std::string> m_groupPlacesSeen;
    // The most rows of paper seen over each side-panel page.
    std::map<std::string, int> m_sidePanelRoom;
    // The dialogue the last pass showed, and the lines seen fading in, by scene.
    bool m_dialogueRunning = false;
    int m_dialogue = -1;
    int m_dialoguePhrase = 0;
    std::set<std::pair<int, std::u16string>> m_fadingLines;
};

class DemoRulesRun : public ::testing::Test {
protected:
    // One play for every rule.
    static void SetUpTestSuite() {
        s_findings = std::make_unique<Findings>();
        GameHost host;
        ASSERT_TRUE(testsupport::PrepareDemoGame(host));
        ASSERT_TRUE(host.Start());
        {
            RuleWatch watch(host);
            walk::Walker walker(host);
            walker.afterPass = [&] { watch.AfterPass(); };
            const bool played = walk::PlayTheWholeGame(walker);
            watch.ConcludeSidePanelPages();
            *s_findings = watch.findings;
            if (!played)
                s_findings->walkFailure = walker.Failure().empty() ? "the walk stopped" : walker.Failure();
        }
        host.Shutdown();
    }
    static void TearDownTestSuite() { s_findings.reset(); }

    static std::unique_ptr<Findings> s_findings;
};

std::unique_ptr<Findings> DemoRulesRun::s_findings;

TEST_F(DemoRulesRun, EveryScreenTheStoryOpensWasShutUntilThen) {
    ASSERT_NE(s_findings, nullptr);
    ASSERT_EQ(s_findings->walkFailure, "");
    // The sheriff's and the hut's safes and the hut's second cellar on the return.
    EXPECT_GE(s_findings->storyEntries.size(), 3u);
    for (const std::string& early : s_findings->earlyLinks)
        ADD_FAILURE() << early;
}

TEST_F(DemoRulesRun, EveryLineOfADialogueOrALetterReadsOnItsBox) {
    ASSERT_NE(s_findings, nullptr);
    ASSERT_EQ(s_findings->walkFailure, "");
    EXPECT_GE(s_findings->linesRead, 100);
    EXPECT_GE(s_findings->letterLinesRead, 30);
    for (const std::string& line : s_findings->unreadableLines)
        ADD_FAILURE() << line;
}

TEST_F(DemoRulesRun, EveryPageOverTheSidePanelKeepsRoomAboveItInItsBox) {
    ASSERT_NE(s_findings, nullptr);
    ASSERT_EQ(s_findings->walkFailure, "");
    // The minigames' rules and help lines in every level that has one.
    EXPECT_GE(s_findings->sidePanelPagesSeen, 10);
    for (const std::string& page : s_findings->crampedSidePanelPages)
        ADD_FAILURE() << page;
}

TEST_F(DemoRulesRun, EveryGroupShowsItsPicturesWholeOnThePanel) {
    ASSERT_NE(s_findings, nullptr);
    ASSERT_EQ(s_findings->walkFailure, "");
    // The bar's cups, the railway's hooks, the camp's herbs, the crystals of the camp's return,
    // the glue and the temple's gauges: a panel and a picture each, and the pulses.
    EXPECT_GE(s_findings->groupPicturesSeen, 20);
    for (const std::string& misplaced : s_findings->misplacedGroupPictures)
        ADD_FAILURE() << misplaced;
}

TEST_F(DemoRulesRun, EveryLineThatFadesInWithItsBoxStaysWholeItsReadingTime) {
    ASSERT_NE(s_findings, nullptr);
    ASSERT_EQ(s_findings->walkFailure, "");
    // The minigames' rules and help lines over the side panel in every level that has one.
    EXPECT_GE(s_findings->fadingLinesSeen, 20);
    for (const std::string& line : s_findings->shortFadingLines)
        ADD_FAILURE() << line;
}

} // namespace
