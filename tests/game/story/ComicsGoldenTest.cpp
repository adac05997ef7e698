// The comics' frames compared with golden images: a classic page with its speaker's portrait,
// and an action slide whose narrator text centres its title.
#include "tests/game/story/ComicsTestEnv.h"
#include "tests/support/GoldenImage.h"

namespace storytest {
namespace {

using ComicsGoldenTest = ComicsTest;

TEST_F(ComicsGoldenTest, ClassicPageWithPortrait) {
    OpenComicsPack();
    Load(kClassicLevel);
    Comics().PlayComics(u"demo_comics");
    const std::uint32_t shown =
        RunUntil(0, 10000, [&] { return Comics().GetCurrentSlideSet() == 1 && Comics().GetComicsTextPhase() == 1; });
    // The page and the portrait have faded in; the hint glow is half way up.
    Run(shown + 20, shown + 320);
    testsupport::ExpectMatchesGolden(ComicsFrame(), "story_comics_classic_page");
}

TEST_F(ComicsGoldenTest, ActionNarratorWithCentredTitle) {
    OpenComicsPack();
    Load(kActionLevel);
    Comics().PlayComicsList({u"id_comics_start"}, false);
    const CComicsScene2::COMICS& comics = *Player().FindComics(u"id_comics_start");
    const std::uint32_t shown = RunUntil(0, 10000, [&] {
        return comics.GetCurrentSlide() == 1 && comics.slides[1]->state == CComicsScene2::COMICS::SLIDE::kPageShown;
    });
    Run(shown + 20, shown + 200);
    testsupport::ExpectMatchesGolden(ComicsFrame(), "story_comics_action_narrator");
}

} // namespace
} // namespace storytest
