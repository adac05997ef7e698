// The game layer's parts held by the game object (the diary's books) and what the game does
// when a scene it goes to cannot be initialised.
#include "engine/core/GameParts.h"
#include "engine/core/EngineReset.h"
#include "engine/core/GameCodes.h"
#include "engine/data/TextTable.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "tests/engine/core/GamePartsFakes.h"
#include "tests/engine/core/GameTestEnv.h"

#include <optional>

namespace gametest {
namespace {

using Lines = std::vector<std::string>;
using Book = IDiaryBooks::Book;

// Activation, display and loading-screen messages are not what these tests look at.
const std::vector<std::string> kPartsQuiet = {"msg 15 3 ", "msg 1 ", "pause"};

class GamePartsTest : public GameTest {
protected:
    // The books factory captures m_log by reference, and that log dies with the fixture. No
    // registration may therefore outlive the test, and the engine state is reset once the base
    // class has finished its own teardown.
    void TearDown() override {
        GameTest::TearDown();
        ResetEngineState();
    }
};

TEST_F(GamePartsTest, StartInitialisesTheBooksLastBookmarksFirstAndFailsWithEither) {
    struct Case {
        const char* what;
        bool registered;
        std::optional<Book> failing;
        std::vector<std::u16string> leaveOut;
        bool started;
        Lines lines;
        std::string message;
    };
    // The fake adds "too early" to its line when texts or loading data are not there yet, so the
    // plain "init" lines also prove that the books come after both. A failing bookmarks book stops
    // the start before history is tried, and missing loading data stops it before either.
    const Case cases[] = {
        {"nothing registered", false, std::nullopt, {}, true, {}, ""},
        {"both start", true, std::nullopt, {}, true, {"init bookmarks", "init history"}, ""},
        {"bookmarks fail", true, Book::Bookmarks, {}, false, {"init bookmarks"}, "bookmarks book"},
        {"history fails", true, Book::History, {}, false, {"init bookmarks", "init history"}, "history book"},
        {"loading data missing first",
         true,
         std::nullopt,
         {u"data\\scr_eng\\loading_data.xml"},
         false,
         {},
         "loading_data.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The factory of the previous case would otherwise still be registered, with that case's
        // failing book.
        GameParts::Instance().Clear();
        if (c.registered)
            FakeDiaryBooks::Register(m_log, c.failing);
        // The entries are built afresh for each case, because the step below removes the files the
        // case leaves out.
        m_entries = StartablePackEntries();
        std::erase_if(m_entries, [&](const auto& entry) {
            return std::find(c.leaveOut.begin(), c.leaveOut.end(), entry.first) != c.leaveOut.end();
        });
        // GoogleTest allows one stderr capture at a time, so it is opened right before the start
        // and fetched before the next case.
        testing::internal::CaptureStderr();
        EXPECT_EQ(StartGame(), c.started);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(m_log.Take(), c.lines);
        // The books object exists whenever a factory is registered, even if the start failed
        // before any book was initialised. The game object also survives a failed start and can
        // still be asked.
        EXPECT_EQ(m_game->GetDiaryBooks() != nullptr, c.registered);
        if (!c.message.empty()) {
            EXPECT_NE(err.find(c.message), std::string::npos) << err;
        }
        // The game and its books go before the next case changes the factory and the pack entries.
        m_game.reset();
    }
}

TEST_F(GamePartsTest, ResettingTheBooksGoesBookmarksFirstAlsoWhenAProfileIsChosen) {
    FakeDiaryBooks::Register(m_log);
    // Two profiles, "A" current.
    std::filesystem::create_directories(UserFolder());
    const std::string profiles = "<object><object_params><param name=\"current_profile\" value=\"A\" />"
                                 "<param name=\"profile\" value=\"A\" param=\"profile1.xml\"><settings /></param>"
                                 "<param name=\"profile\" value=\"B\" param=\"profile2.xml\"><settings /></param>"
                                 "</object_params></object>";
    // The file has to be on disk before StartActive, since the profiles are there once the game
    // has started.
    ASSERT_TRUE(platform::files::WriteFileAtomically(UserFolder() / "profiles.xml", profiles.data(), profiles.size()));
    StartActive();
    // Drops the "init" lines of the start, so that only the resets are compared below.
    m_log.Take();

    // The command answers -1 here and also when there are no books, so the result does not tell
    // whether anything was reset.
    EXPECT_EQ(m_game->Command(kCmdResetDiaryBooks, 0), -1);
    EXPECT_EQ(m_log.Take(), (Lines{"reset bookmarks", "reset history"}));
    // Choosing another player makes the books forget the pages the last one opened.
    ASSERT_TRUE(m_game->GetProfiles().Select(1));
    // The books are reset before the scene hears of the new profile. The quiet entry for message 3
    // ends in a space; without it, it would also swallow "msg 15 31 40".
    EXPECT_EQ(m_log.Take(kPartsQuiet), (Lines{"reset bookmarks", "reset history", "msg 15 31 40"}));
}

TEST_F(GamePartsTest, WithoutBooksTheResetCommandDoesNothing) {
    StartActive();
    EXPECT_EQ(m_game->GetDiaryBooks(), nullptr);
    // No factory was registered, so there is no books object and the command must cope with that.
    EXPECT_EQ(m_game->Command(kCmdResetDiaryBooks, 0), -1);
    EXPECT_EQ(m_log.Take(kPartsQuiet), Lines{});
}

TEST_F(GamePartsTest, TargetThatFailsToInitialiseIsNeverShownAndTheMainMenuTakesItsPlace) {
    struct Case {
        const char* what;
        int loadingScreen;
        int target;
        bool mainMenu;
        bool mainMenuFails;
        Lines lines;
        int currentAfter;
        bool running;
        std::string message;
    };
    // In the first case scene 2 is told that a save is coming (msg 2 20 1), fails and is deleted
    // without a "load" line or ever being current. The main menu, 14, is then built behind the
    // same loading screen and takes over in the usual way. If the menu is missing or fails as
    // well, the loading screen stays current and the game stops. A menu that was itself the target
    // is not tried a second time.
    const Case cases[] = {
        {"level, main menu registered",
         kSceneLoading,
         kSceneLevel001,
         true,
         false,
         {"delete 15", "new 1 title=Town", "init 1", "new 2", "msg 2 20 1", "init fails 2", "delete 2", "new 14",
          "init 14", "msg 14 0 1", "msg 14 2 0", "delete 1", "current 14"},
         kSceneMainMenu,
         true,
         "scene 2 cannot be initialised; going to the main menu instead"},
        {"level, no main menu",
         kSceneLoading,
         kSceneLevel001,
         false,
         false,
         {"delete 15", "new 1 title=Town", "init 1", "new 2", "msg 2 20 1", "init fails 2", "delete 2"},
         kSceneLoading,
         false,
         "scene 2 cannot be initialised; the game cannot go on"},
        {"level, the main menu fails too",
         kSceneLoading,
         kSceneLevel001,
         true,
         true,
         {"delete 15", "new 1 title=Town", "init 1", "new 2", "msg 2 20 1", "init fails 2", "delete 2", "new 14",
          "init fails 14", "delete 14"},
         kSceneLoading,
         false,
         "scene 14 cannot be initialised; the game cannot go on"},
        {"main menu behind the first loading screen",
         kSceneFirstLoading,
         kSceneMainMenu,
         true,
         true,
         {"delete 15", "new 22", "init 22", "new 14", "init fails 14", "delete 14"},
         kSceneFirstLoading,
         false,
         "scene 14 cannot be initialised; the game cannot go on"},
        {"developer scene",
         kSceneLoading,
         kSceneCheatComics,
         true,
         false,
         {"delete 15", "new 1", "init 1", "new 9", "init fails 9", "delete 9", "new 14", "init 14", "msg 14 0 1",
          "msg 14 2 0", "delete 1", "current 14"},
         kSceneMainMenu,
         true,
         "scene 9 cannot be initialised"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier cases replaced or removed scenes in the registry, so the working set is
        // registered again before this case puts its failing ones over it.
        RegisterTestScenes(m_log);
        FailingScene::Register(c.target, m_log);
        if (!c.mainMenu)
            SceneRegistry::Instance().Unregister(kSceneMainMenu);
        else if (c.mainMenuFails)
            FailingScene::Register(kSceneMainMenu, m_log);
        StartActive();
        // A save is waiting for the level; it must not reach any other scene.
        m_game->Command(kCmdApplySave, 1);
        // The first loading screen has a command of its own, which leads to the main menu only.
        m_game->Command(c.loadingScreen == kSceneFirstLoading ? kCmdGoToSceneFirstLoading : kCmdGoToScene, c.target);
        testing::internal::CaptureStderr();
        // One pass builds the scenes and the next hands over; the third would show a failed scene
        // being tried again.
        Pass(3);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(m_log.Take(kPartsQuiet), c.lines);
        EXPECT_EQ(m_game->GetCurrentSceneId(), c.currentAfter);
        // Target, next scene and save flag are cleared whether the game goes on or not. A flag
        // left set would make a later level apply a save nobody asked for.
        EXPECT_EQ(m_game->GetTargetSceneId(), kSceneNone);
        EXPECT_EQ(m_game->GetNextScene(), nullptr);
        EXPECT_FALSE(m_game->GetApplySaveFlag());
        EXPECT_EQ(m_game->IsRunning(), c.running);
        // Giving up ends the game with exit code -1, so the caller can tell it from a normal end.
        EXPECT_EQ(m_game->GetExitCode(), c.running ? 0 : -1);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        // One line for each scene that failed.
        const long failures = std::count_if(c.lines.begin(), c.lines.end(),
                                            [](const std::string& line) { return line.starts_with("init fails"); });
        // Each failure writes exactly one line. When level and menu both fail that makes two: the
        // first for scene 2, the second for scene 14.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), failures) << err;
        // Each start boots a platform session of its own.
        m_game.reset();
        // Anything logged while the game was taken down must not count for the next case.
        m_log.Take();
    }
}

} // namespace
} // namespace gametest
