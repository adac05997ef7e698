// The developer comics grid: its columns of entries, what a click plays (the railroad's finish
// picture under its comics, the mine's list), the grid coming back after the end or when nothing
// can start, and a player that starts afresh for every play.
#include "game/story/CheatComicsScene.h"
#include "engine/core/GameCodes.h"
#include "engine/core/InputState.h"
#include "engine/data/Strings.h"
#include "engine/data/TextTable.h"
#include "engine/graphics/TextureManager.h"
#include "engine/scene/Button.h"
#include "tests/game/story/StoryTestEnv.h"
#include "tests/game/story/TitlesTestEnv.h"
#include "tests/support/GoldenImage.h"

namespace titlestest {
namespace {

// Entries of the demo scheme.
constexpr int kOpeningStart = 0;
constexpr int kAspectLevel = 3;
constexpr int kRailroadFinish = 4;
constexpr int kNoSuchComics = 5;
// "Level 10: start", with its level file taken out of the pack for the case (the demo game has
// every level's file).
constexpr int kMissingLevel = 14;
constexpr const char16_t* kMissingLevelFile = u"data\\scr_eng\\levels\\level10.xml";

class CheatComicsSceneTest : public TitlesTest {
protected:
    // Plays an entry as a click on its button does, from the grid's update.
    void Play(CheatComicsScene& scene, int entry) {
        const CheatLocation& location = scene.GetLocations()[static_cast<std::size_t>(entry)];
        const int x = location.x + 20;
        const int y = location.y + 20;
        GlobalInputState().OnMouseMove(x, y);
        scene.OnMouseMove(x, y, 0);
        scene.OnLButtonDown(x, y, 1);
        for (int i = 0; i < 30 && scene.GetPlaying() == 0; ++i) {
            m_now += 20;
            scene.Update(m_now);
        }
    }
    // Updates with presses on the picture until the grid is back.
    void ClickThrough(CheatComicsScene& scene) {
        for (int step = 0; step < 3000 && scene.GetPlaying() == 1; ++step) {
            m_now += 20;
            scene.Update(m_now);
            if (step % 25 == 0)
                scene.OnLButtonDown(500, 300, 1);
        }
    }
    bool AllButtonsEnabled(const CheatComicsScene& scene) const {
        for (const CheatLocation& location : scene.GetLocations()) {
            const auto* button = dynamic_cast<const EButton*>(scene.GetAniObject(location.button));
            if (!button || !button->IsEnabled())
                return false;
        }
        return true;
    }

    std::uint32_t m_now = 1000;
};

TEST_F(CheatComicsSceneTest, EntriesFillColumnsOfFifteen) {
    CheatComicsScene scene;
    ASSERT_TRUE(scene.Init());
    const auto& locations = scene.GetLocations();
    ASSERT_EQ(locations.size(), 18u);
    ASSERT_EQ(scene.GetEntries().size(), 18u);
    struct Place {
        int index, x, y;
    };
    for (const Place& p :
         {Place{0, 0, 0}, Place{1, 0, 50}, Place{14, 0, 700}, Place{15, 305, 0}, Place{17, 305, 100}}) {
        SCOPED_TRACE(p.index);
        const CheatLocation& location = locations[static_cast<std::size_t>(p.index)];
        EXPECT_EQ(location.x, p.x);
        EXPECT_EQ(location.y, p.y);
        EXPECT_EQ(location.width, 300);
        EXPECT_EQ(location.height, 45);
        EXPECT_EQ(location.sceneId, p.index);
        EXPECT_EQ(location.parameter, 0);
    }
    EXPECT_EQ(locations[kRailroadFinish].caption, u"Railroad: finish");
    EXPECT_EQ(scene.GetEntries()[kRailroadFinish].levelFile, u"levels/level06_railroad.xml");
    EXPECT_EQ(scene.GetEntries()[kRailroadFinish].comicsId, u"id_comics_railroad_finish");
}

TEST_F(CheatComicsSceneTest, SchemeParamsAreBounded) {
    struct ParamCase {
        std::string param;
        std::u16string file;
        std::u16string id;
    };
    const std::string longName(1024, 'a');
    for (const ParamCase& c :
         {ParamCase{"1 2 3 4 levels/a.xml id_a", u"levels/a.xml", u"id_a"},
          ParamCase{"0x1 02 -3 +4 levels/a.xml", u"levels/a.xml", u""}, ParamCase{"1 2 3 levels/a.xml id_a", u"", u""},
          ParamCase{"1 2 3 4 " + longName + " id_a", u"", u""},
          ParamCase{"1 2 3 4 " + longName.substr(1) + " id_a", WideFromAscii(longName.substr(1)), u"id_a"}}) {
        SCOPED_TRACE(c.param.substr(0, 40));
        CheatComicsScene scene;
        scene.OnParam("add_location", "An entry", c.param);
        ASSERT_EQ(scene.GetEntries().size(), 1u);
        EXPECT_EQ(scene.GetEntries()[0].levelFile, c.file);
        EXPECT_EQ(scene.GetEntries()[0].comicsId, c.id);
    }
}

TEST_F(CheatComicsSceneTest, TheRailroadsFinishComicsPlaysOverItsGreyingPictureAndTheGridComesBack) {
    CheatComicsScene scene;
    ASSERT_TRUE(scene.Init());
    scene.Update(m_now);
    m_game->TakeCommands();
    Play(scene, kRailroadFinish);
    ASSERT_EQ(scene.GetPlaying(), 1);
    EXPECT_FALSE(AllButtonsEnabled(scene));
    EXPECT_EQ(scene.GetComics2().GetSubScene(), &scene.GetRailroadComics());
    EXPECT_TRUE(GlobalTextureManager().IsDeferredLoading());
    // No scene change: the grid only plays.
    EXPECT_TRUE(m_game->TakeCommands().empty());
    for (int i = 0; i < 240; ++i) {
        m_now += 20;
        scene.Update(m_now);
    }
    EXPECT_TRUE(scene.GetRailroadComics().IsSwitched());
    ClickThrough(scene);
    EXPECT_EQ(scene.GetPlaying(), 0);
    EXPECT_TRUE(AllButtonsEnabled(scene));

    // Another level's comics has no picture under it.
    Play(scene, kOpeningStart);
    EXPECT_EQ(scene.GetPlaying(), 1);
    EXPECT_EQ(scene.GetComics2().GetSubScene(), nullptr);
    // The opening's texts came with it.
    EXPECT_EQ(ETextTable::Instance().GetText(u"id_comics_skip"), u"SKIP");
    ClickThrough(scene);

    // A classic comics plays through the same grid.
    Play(scene, kAspectLevel);
    EXPECT_EQ(scene.GetPlaying(), 1);
    EXPECT_FALSE(scene.IsActionFormat());
    ClickThrough(scene);
    EXPECT_EQ(scene.GetPlaying(), 0);
    EXPECT_TRUE(AllButtonsEnabled(scene));
}

// Every play reads its file into a fresh player: before, comics and objects piled up and a
// comics played a second time ran straight to its end.
TEST_F(CheatComicsSceneTest, PlayingAgainStartsFromAFreshPlayer) {
    CheatComicsScene scene;
    ASSERT_TRUE(scene.Init());
    Play(scene, kRailroadFinish);
    const int objects = scene.GetObjectCount();
    const int playerObjects = scene.GetComics2().GetObjectCount();
    // The railroad's level file holds the level's own comics beside the finish the grid plays.
    const std::size_t comics = scene.GetComics2().GetComicsList().size();
    EXPECT_GE(comics, 1u);
    ClickThrough(scene);
    Play(scene, kRailroadFinish);
    EXPECT_EQ(scene.GetComics2().GetComicsList().size(), comics);
    EXPECT_EQ(scene.GetObjectCount(), objects);
    EXPECT_EQ(scene.GetComics2().GetObjectCount(), playerObjects);
    EXPECT_EQ(scene.GetComics2().GetCurrentComics()->GetCurrentSlide(), 0);
    EXPECT_FALSE(scene.GetRailroadComics().IsSwitched());
}

// An entry whose comics never starts used to leave the grid disabled for good.
TEST_F(CheatComicsSceneTest, AnEntryThatPlaysNothingLeavesTheGridAsItWas) {
    struct NothingCase {
        int entry;
        int warnings;
    };
    // The unknown id: the player skips it, then this grid says it did not play. A level missing
    // from the pack is only reported.
    for (const NothingCase& c : {NothingCase{kNoSuchComics, 2}, NothingCase{kMissingLevel, 1}}) {
        SCOPED_TRACE(c.entry);
        OpenDemoPackWith({}, {kMissingLevelFile});
        CheatComicsScene scene;
        ASSERT_TRUE(scene.Init());
        testing::internal::CaptureStderr();
        Play(scene, c.entry);
        EXPECT_EQ(static_cast<int>(storytest::WarningLines(testing::internal::GetCapturedStderr()).size()), c.warnings);
        EXPECT_EQ(scene.GetPlaying(), 0);
        EXPECT_TRUE(AllButtonsEnabled(scene));
        // And the next click plays.
        Play(scene, kOpeningStart);
        EXPECT_EQ(scene.GetPlaying(), 1);
    }
}

TEST_F(CheatComicsSceneTest, TheMinesStartPlaysItsListOfThree) {
    const std::string mine = R"(<?xml version="1.0" encoding="utf-8"?>
<level><comics_data2>
  <comics id="ind_prepress"><slides><slide/></slides></comics>
  <comics id="id_comics_start_indeez"><slides><slide/></slides></comics>
  <comics id="id_comics_start"><slides><slide/></slides></comics>
</comics_data2></level>)";
    const std::string scheme = R"(<?xml version="1.0" encoding="utf-8"?>
<object><object_params>
  <param name="add_location" value="Mine: start" param="0 0 0 0 levels/level09_shaxta.xml id_comics_start"/>
  <param name="add_location" value="Mine: indians" param="0 0 0 0 levels/level09_shaxta.xml id_comics_start_indeez"/>
</object_params></object>)";
    OpenDemoPackWith(
        {{u"data\\scr_eng\\levels\\level09_shaxta.xml", mine}, {u"data\\scr_eng\\cheat_comics_scheme.xml", scheme}});
    CheatComicsScene scene;
    ASSERT_TRUE(scene.Init());
    Play(scene, 0);
    ASSERT_EQ(scene.GetPlaying(), 1);
    EXPECT_EQ(scene.GetComics2().GetCurrentComics()->id, u"ind_prepress");
    EXPECT_EQ(scene.GetComics2().GetQueue(),
              (std::vector<std::u16string>{u"id_comics_start_indeez", u"id_comics_start"}));
    ClickThrough(scene);
    // Any other comics of the mine plays alone.
    Play(scene, 1);
    EXPECT_EQ(scene.GetComics2().GetCurrentComics()->id, u"id_comics_start_indeez");
    EXPECT_TRUE(scene.GetComics2().GetQueue().empty());
}

TEST_F(CheatComicsSceneTest, GoldenFrameOfTheGrid) {
    CheatComicsScene scene;
    ASSERT_TRUE(scene.Init());
    scene.Update(m_now);
    testsupport::ExpectMatchesGolden(Frame([&](const SpriteHolder& holder) { scene.Render(holder); }),
                                     "cheat_comics_grid");
}

} // namespace
} // namespace titlestest
