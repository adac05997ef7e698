// A rule over every comics of the demo game: the real game object, booted in-process and
// headless on the generated demo game folder, plays each comics of each level file (the
// opening's too) through the developer comics grid, which reads the level's comics and persons
// as the level does, and reads it page by page.
//
// - Every line of a page lies inside the comics' text box: whenever a page shows at full opacity
//   (the comics not fading to black), no pixel of its letters on the box's paper lies outside the
//   paper's ruled inner frame or touches it. Text that runs out of the box crosses the paper's
//   margin first, so the margin is where it shows, and on the paper the letters stand out from
//   the ground.
// - No line spreads its words: justified to its box, each of its blanks grows by at most half a
//   blank (a narrator's line that wrapped well short of the box ran from far left to the rule,
//   its words apart).
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/data/Strings.h"
#include "engine/data/TextTable.h"
#include "engine/scene/Font.h"
#include "game/GameLayer.h"
#include "game/story/CheatComicsScene.h"
#include "tests/e2e/RunFolders.h"
#include "tests/game/support/ComicsPages.h"
#include "tests/game/support/FrontEndStandIns.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"
#include "tests/support/Packs.h"
#include "tests/support/walk/Walker.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Its own namespace: the test programs compile their sources as one file.
namespace comicsrules {
namespace {

using testsupport::GameHost;

// The comics' text box (demo/story, back_for_text): its paper's ruled frame, one pixel thick,
// lies this far inside the paper's edge.
constexpr int kRuleInset = 12;
constexpr int kRuleThickness = 1;
// Letters that touch the rule read as crossing it: they keep this much paper clear inside it.
constexpr int kClearance = 2;
// How far a pixel's brightness may lie from the text's to count as a letter's (0..255).
constexpr int kInkDistance = 48;
// A comics of the demo has a few pages; a play that runs on is stuck.
constexpr int kMostPages = 40;

int Brightness(std::uint32_t argb) {
    const int r = static_cast<int>((argb >> 16) & 0xFFu);
    const int g = static_cast<int>((argb >> 8) & 0xFFu);
    const int b = static_cast<int>(argb & 0xFFu);
    return (299 * r + 587 * g + 114 * b) / 1000;
}

// Where the line's letters leave the paper's inner frame: the pixel farthest outside it, among
// those on the paper; empty when none does.
std::string OutsideTheBoxAt(const platform::gfx::PixelBuffer& frame, const EFont::DrawnLine& line,
                            const platform::gfx::Rect& paper) {
    const int inset = kRuleInset + kRuleThickness + kClearance;
    const platform::gfx::Rect inner{paper.left + inset, paper.top + inset, paper.right - inset, paper.bottom - inset};
    const int text = Brightness(line.colour);
    const int left = std::max({line.area.left, paper.left, 0});
    const int top = std::max({line.area.top, paper.top, 0});
    const int right = std::min({line.area.right, paper.right, frame.width});
    const int bottom = std::min({line.area.bottom, paper.bottom, frame.height});
    std::string outside;
    int farthest = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const int beyond = std::max({inner.left - x, x + 1 - inner.right, inner.top - y, y + 1 - inner.bottom});
            if (beyond <= farthest || std::abs(Brightness(frame.At(x, y)) - text) >= kInkDistance)
                continue;
            farthest = beyond;
            outside = "a letter's pixel at (" + std::to_string(x) + ", " + std::to_string(y) +
                      ") lies outside the box's inner frame, or on its rule's edge (" + std::to_string(inner.left) +
                      ", " + std::to_string(inner.top) + ")-(" + std::to_string(inner.right - 1) + ", " +
                      std::to_string(inner.bottom - 1) + ")";
        }
    }
    return outside;
}

// Whether a justified line spreads its words too far: each of its blanks grows by more than half
// a blank, so its gaps read as holes (a line that wrapped well short of its box, stretched to the
// box's width). A line drawn no wider than its words is not stretched.
bool GapsStretchTooFar(float drawnWidth, float ownWidth, int blanks, float blankWidth) {
    return blanks > 0 && (drawnWidth - ownWidth) * 2.0f > blankWidth * static_cast<float>(blanks);
}

// One comics to play: its level file (below data\scr_eng\), that file's texts and its id.
struct DemoComics {
    std::string levelFile;
    std::u16string textsFile;
    std::string id;
};

// Every comics (either format) of every level file of the built demo pack.
std::vector<DemoComics> EveryDemoComics() {
    const std::u16string folder = u"data\\scr_eng\\";
    std::vector<DemoComics> found;
    const testsupport::PackEntries entries = testsupport::DemoPackEntries({}, {}, [&](const std::u16string& name) {
        return name.starts_with(folder + u"levels\\") && name.ends_with(u".xml");
    });
    for (const auto& [name, bytes] : entries) {
        TiXmlDocument document;
        document.Parse(std::string(bytes.begin(), bytes.end()).c_str());
        const TiXmlElement* level = document.RootElement();
        if (!level || level->ValueStr() != "level")
            continue;
        std::string file = Utf8FromWide(name.substr(folder.size()));
        std::ranges::replace(file, '\\', '/');
        const TiXmlElement* init = level->FirstChildElement("init_data");
        const char* texts = init ? init->Attribute("texts") : nullptr;
        const TiXmlElement* classic = level->FirstChildElement("comics_data");
        for (const TiXmlElement* list : {classic ? classic->FirstChildElement("comics_list") : nullptr,
                                         level->FirstChildElement("comics_data2")}) {
            for (const TiXmlElement* comics = list ? list->FirstChildElement("comics") : nullptr; comics;
                 comics = comics->NextSiblingElement("comics")) {
                if (comics->Attribute("id"))
                    found.push_back({file, texts ? WideFromUtf8(texts) : std::u16string(), comics->Attribute("id")});
            }
        }
    }
    return found;
}

// What the plays showed.
struct Findings {
    std::string failure;
    std::set<std::string> comicsRead;
    std::set<std::string> linesSeen;
    int linesRead = 0;
    std::vector<std::string> linesOutOfTheirBox;
    std::vector<std::string> stretchedLines;
};

class DemoComicsRulesRun : public ::testing::Test {
protected:
    // One boot, every comics played on the grid in turn.
    static void SetUpTestSuite() {
        s_findings = std::make_unique<Findings>();
        GameHost host;
        host.UseGameFolder(testsupport::BuiltDemoGame());
        host.WriteProfile(e2e::kDemoTitle, "fullscreen=\"0\" special_cursor=\"1\"");
        host.Options().registerGameLayer = [] {
            game::RegisterGameLayer();
            testsupport::RegisterFrontEndStandIns(kSceneCheatComics);
        };
        ASSERT_TRUE(host.Start());
        {
            std::vector<std::pair<EFont::DrawnLine, std::u16string>> drawn;
            EFont::SetDrawnLineObserver(
                [&drawn](const EFont::DrawnLine& line) { drawn.emplace_back(line, std::u16string(line.text)); });
            walk::Walker walker(host);
            CheatComicsScene* grid = nullptr;
            std::string playing;
            walker.afterPass = [&] {
                if (grid && grid == host.Game().GetCurrentScene())
                    LookAtThePage(host, *grid, playing, drawn);
                drawn.clear();
            };
            walker.PassUntil(
                [&] {
                    grid = dynamic_cast<CheatComicsScene*>(host.Game().GetCurrentScene());
                    return grid != nullptr;
                },
                "the comics grid");
            for (const DemoComics& comics : EveryDemoComics()) {
                if (!walker.Ok())
                    break;
                playing = comics.levelFile + ", comics " + comics.id;
                if (!comics.textsFile.empty())
                    ETextTable::Instance().Load(u"rus", comics.textsFile);
                grid->OnParam("add_location", comics.id, "0 0 0 0 " + comics.levelFile + " " + comics.id);
                grid->PlayLocationComics(static_cast<int>(grid->GetEntries().size()) - 1, 0);
                if (!ReadToTheEnd(walker, *grid, playing))
                    break;
                s_findings->comicsRead.insert(playing);
            }
            EFont::SetDrawnLineObserver({});
            s_findings->failure = walker.Failure();
        }
        host.Shutdown();
    }
    static void TearDownTestSuite() { s_findings.reset(); }

    // The comics waits for a press: a page shows whole, or (the classic format) its last picture
    // stands.
    static bool WaitsForAPress(CheatComicsScene& grid) {
        const bool wordsWhole = grid.GetComicsTextFont().GetAlpha() == 0xFFu;
        if (grid.IsActionFormat())
            return testsupport::ComicsPageShown(grid) && wordsWhole;
        if (grid.GetComicsState() == ComicsScene::kWaiting)
            return true;
        return grid.GetComicsState() == ComicsScene::kText && grid.GetComicsTextPhase() == 1 && wordsWhole;
    }

    // Each page is turned once its words have shown whole, until the grid comes back.
    static bool ReadToTheEnd(walk::Walker& walker, CheatComicsScene& grid, const std::string& what) {
        for (int page = 0; page < kMostPages; ++page) {
            const bool shown = walker.PassUntil([&] { return grid.GetPlaying() == 0 || WaitsForAPress(grid); },
                                                what + ": a page shown");
            if (!shown)
                return false;
            if (grid.GetPlaying() == 0)
                return true;
            // The page is looked at on the pass after it shows whole; then a player's press.
            walker.Pass();
            if (!walker.Run("click 512 300\n"))
                return false;
        }
        return walker.Fail(what + ": more than " + std::to_string(kMostPages) + " pages");
    }

    // A black fading over the comics darkens its paper too.
    static bool Darkens(const EAniObject* black) { return black && black->IsVisible() && black->GetAlpha() != 0; }

    static void LookAtThePage(GameHost& host, CheatComicsScene& grid, const std::string& playing,
                              const std::vector<std::pair<EFont::DrawnLine, std::u16string>>& drawn) {
        CComicsScene2& player = grid.GetComics2();
        const EAniObject* paper = grid.GetAniObject(grid.GetComicsTextBack());
        if (!grid.IsComicsPlaying() || !paper || Darkens(grid.GetAniObject(grid.GetComicsBlackBand())) ||
            Darkens(player.GetAniObject(player.GetBlack())))
            return;
        platform::gfx::PixelBuffer frame;
        for (const auto& [seen, text] : drawn) {
            EFont::DrawnLine line = seen;
            line.text = text;
            if (line.font != &grid.GetComicsTextFont() || (line.colour >> 24) != 0xFFu)
                continue;
            const std::string what = playing + ": \"" + Utf8FromWide(text) + "\"";
            if (!s_findings->linesSeen.insert(what).second)
                continue;
            ++s_findings->linesRead;
            if (frame.Empty())
                frame = host.Frame();
            const std::string outside = OutsideTheBoxAt(frame, line, paper->GetFrameRect());
            if (!outside.empty())
                s_findings->linesOutOfTheirBox.push_back(what + ": " + outside);
            EFont& font = grid.GetComicsTextFont();
            const float drawnWidth = static_cast<float>(line.area.right - line.area.left);
            const float ownWidth = font.MeasureText(text);
            const int blanks = static_cast<int>(std::ranges::count(text, u' '));
            if (GapsStretchTooFar(drawnWidth, ownWidth, blanks, font.MeasureText(u" ")))
                s_findings->stretchedLines.push_back(
                    what + ": " + std::to_string(static_cast<int>(ownWidth)) + " pixels of words spread over " +
                    std::to_string(static_cast<int>(drawnWidth)) + " across " + std::to_string(blanks) + " blanks");
        }
    }

    static std::unique_ptr<Findings> s_findings;
};

std::unique_ptr<Findings> DemoComicsRulesRun::s_findings;

TEST(DemoComicsRules, TheStretchRuleTellsWideGapsFromJustifiedOnes) {
    const struct {
        float drawn;
        float own;
        int blanks;
        bool tooFar;
    } cases[] = {
        // The dig site's first page as it was: 480 pixels of words over 553.
        {553.0f, 480.0f, 7, true},
        {553.0f, 540.0f, 8, false},
        // Each blank half a blank wider, and a pixel more.
        {553.0f, 505.0f, 8, false},
        {553.0f, 504.0f, 8, true},
        // One word, or a line drawn as wide as its words.
        {553.0f, 84.0f, 0, false},
        {82.0f, 84.0f, 0, false},
        {406.0f, 408.0f, 6, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GapsStretchTooFar(c.drawn, c.own, c.blanks, 12.0f), c.tooFar)
            << c.own << " over " << c.drawn << ", " << c.blanks << " blanks";
}

TEST_F(DemoComicsRulesRun, EveryLineOfEveryComicsPageStaysInsideItsTextBox) {
    ASSERT_NE(s_findings, nullptr);
    ASSERT_EQ(s_findings->failure, "");
    // The opening's, every level's and the aspect level's classic one.
    EXPECT_GE(s_findings->comicsRead.size(), 35u);
    EXPECT_GE(s_findings->linesRead, 60);
    for (const std::string& line : s_findings->linesOutOfTheirBox)
        ADD_FAILURE() << line;
}

TEST_F(DemoComicsRulesRun, EveryJustifiedLineKeepsItsWordsClose) {
    ASSERT_NE(s_findings, nullptr);
    ASSERT_EQ(s_findings->failure, "");
    EXPECT_GE(s_findings->linesRead, 60);
    for (const std::string& line : s_findings->stretchedLines)
        ADD_FAILURE() << line;
}

} // namespace
} // namespace comicsrules
