// Scene requests, the loading hand-over and the messages around a scene's initialisation.
#include "engine/core/GameCodes.h"
#include "engine/data/Random.h"
#include "engine/data/Strings.h"
#include "engine/graphics/TextureManager.h"
#include "platform/Files.h"
#include "tests/engine/core/GameTestEnv.h"

namespace gametest {
namespace {

using Lines = std::vector<std::string>;

// Messages of activation and the like are not what these tests look at.
const std::vector<std::string> kQuiet = {"msg 15 3", "pause"};

class GameSceneTest : public GameTest {
protected:
    // Runs command (code, parameter) from inside the update of the scene with that id, once.
    void CommandDuringUpdate(int sceneId, std::vector<std::pair<int, int>> commands) {
        // The commands are captured by value, because the hook runs in a later pass, after the
        // argument is gone.
        m_log.onUpdate = [this, sceneId, commands](int id, std::uint32_t) {
            // Updates of other scenes leave the hook armed until the wanted scene is updated.
            if (id != sceneId)
                return;
            for (const auto& [code, parameter] : commands)
                m_game->Command(code, parameter);
            // Removing the hook makes the commands run only once. It comes after the loop because
            // the loop reads the list held by this very hook.
            m_log.onUpdate = nullptr;
        };
    }

    // From the logos to the main menu, the way the logos scene asks for it.
    void GoToMainMenu() {
        // This command suits only the way to the menu; a level asked for with it is refused. The
        // lines of the whole trip are dropped at the end, so a test starts with an empty log.
        CommandDuringUpdate(kSceneLogos, {{kCmdGoToSceneFirstLoading, kSceneMainMenu}});
        ASSERT_TRUE(PassUntilScene(kSceneMainMenu));
        m_log.Take();
    }

    void WriteUserFile(const std::string& name, const std::string& text) {
        // An existing folder is no error, so a test may write several files one after the other.
        std::filesystem::create_directories(UserFolder());
        ASSERT_TRUE(platform::files::WriteFileAtomically(UserFolder() / name, text.data(), text.size()));
    }

    // An empty argument leaves its element out, which is how the tests get saves without a level
    // number or without a state. With both empty only the root element remains.
    static std::string SaveText(const std::string& level, const std::string& state) {
        std::string text = "<root_save_data>";
        if (!level.empty())
            text += "<common_data level_number=\"" + level + "\"/>";
        if (!state.empty())
            text += "<user_data state=\"" + state + "\"/>";
        return text + "</root_save_data>";
    }
};

TEST_F(GameSceneTest, FirstUpdateBuildsTheLogosDirectlyWithTexturesLoadedAtOnce) {
    WriteProfile("special_cursor=\"1\"");
    // StartGame is used instead of StartActive because the building of the logos scene is itself
    // what is looked at here.
    ASSERT_TRUE(StartGame());
    Pass(2);
    // There is no "new 1" or "new 22": the logos are the one scene built without a loading screen
    // in front.
    EXPECT_EQ(m_log.Take(), (Lines{"new 15", "init 15"}));
    EXPECT_EQ(m_game->GetCurrentSceneId(), kSceneLogos);
    // Deferred loading is back on after the logos' initialisation, and the cursor hidden.
    EXPECT_TRUE(GlobalTextureManager().IsDeferredLoading() || GlobalTextureManager().IsLoadingDone());
    EXPECT_FALSE(m_game->GetCursor().IsVisible());
}

TEST_F(GameSceneTest, FirstLoadingScreenHandsTheMainMenuOverWithTheProfilesOnly) {
    StartActive();
    CommandDuringUpdate(kSceneLogos, {{kCmdGoToSceneFirstLoading, kSceneMainMenu}});
    Pass();
    // The request made during the update is carried out in the same pass.
    EXPECT_EQ(m_log.Take(), (Lines{"delete 15", "new 22", "init 22", "new 14", "init 14", "msg 14 0 1"}));
    // Between the two passes the loading screen is current and the menu only the target. The next
    // pass deletes the loading screen, makes the menu current and clears the target.
    EXPECT_EQ(m_game->GetCurrentSceneId(), kSceneFirstLoading);
    EXPECT_EQ(m_game->GetTargetSceneId(), kSceneMainMenu);
    Pass();
    EXPECT_EQ(m_log.Take(), (Lines{"delete 22", "current 14"}));
    EXPECT_EQ(m_game->GetCurrentSceneId(), kSceneMainMenu);
    EXPECT_EQ(m_game->GetRequestedSceneId(), kSceneMainMenu);
    EXPECT_EQ(m_game->GetTargetSceneId(), kSceneNone);
    EXPECT_EQ(m_game->GetNextScene(), nullptr);
}

TEST_F(GameSceneTest, ContinuingASavedGameBuildsTheLevelBehindTheLoadingScreenAndAppliesTheSave) {
    WriteProfile("fullscreen=\"0\"");
    WriteUserFile("profile1.xml", SaveText("2", "7"));
    StartActive();
    GoToMainMenu();
    // The save flag is set after the scene request and still counts, because the request is
    // carried out only when the update has returned.
    CommandDuringUpdate(kSceneMainMenu,
                        {{kCmdSetSceneParameter, kNoStartValue}, {kCmdGoToScene, kSceneLevel001}, {kCmdApplySave, 1}});
    Pass();
    // The level hears of the coming save (msg 2 20 1) before its initialisation, and the save is
    // read after it, when the scene is ready to take the state.
    EXPECT_EQ(m_log.Take(),
              (Lines{"delete 14", "new 1 title=Town", "init 1", "new 2", "msg 2 20 1", "init 2", "load 2 state=7"}));
    EXPECT_EQ(m_game->GetDialogSystem().GetEventValue(u"main_pers_change_clothes"), 0);
    EXPECT_FALSE(m_game->GetApplySaveFlag());
    EXPECT_EQ(m_game->Command(kCmdGetSceneParameter, 0), kNoStartValue);
    // Input reaches only the current scene (the loading screen), never the one being built.
    EXPECT_EQ(m_game->OnLButtonDown(1, 2, 0), 5);
    Pass();
    EXPECT_EQ(m_log.Take(), (Lines{"ldown 1 2 0", "delete 1", "current 2"}));
    EXPECT_EQ(m_game->GetCurrentSceneId(), kSceneLevel001);
}

TEST_F(GameSceneTest, MainMenuBehindTheLoadingScreenGetsTheMainMenuFlagOnce) {
    StartActive();
    for (int flag : {1, 0}) {
        // The first round starts from the logos and the second from the main menu itself, so the
        // scene to hook is asked for each time.
        CommandDuringUpdate(m_game->GetCurrentSceneId(),
                            {{kCmdSetMainMenuFlag, flag}, {kCmdGoToScene, kSceneMainMenu}});
        // In the second round the menu is already current, and PassUntilScene alone could end at
        // once. This pass makes sure the old menu is gone first.
        Pass();
        ASSERT_TRUE(PassUntilScene(kSceneMainMenu));
        Lines lines = m_log.Take({"delete", "current"});
        // Compared as whole lines, because a filter on the beginning "new 1" would also remove
        // "new 14".
        std::erase_if(lines, [](const std::string& line) { return line == "new 1" || line == "init 1"; });
        EXPECT_EQ(lines, (Lines{"new 14", "init 14", "msg 14 0 1", "msg 14 2 " + std::to_string(flag)}));
    }
}

TEST_F(GameSceneTest, ReloadBuildsTheCurrentSceneAgainAndOnlyTheLastRequestCounts) {
    StartActive();
    // Both requests come in one update and the second replaces the first: scene 2 is never built,
    // and only scene 4 appears in the log.
    CommandDuringUpdate(kSceneLogos, {{kCmdGoToScene, kSceneLevel001}, {kCmdGoToScene, kSceneLevel003}});
    ASSERT_TRUE(PassUntilScene(kSceneLevel003));
    EXPECT_EQ(m_log.Take(),
              (Lines{"delete 15", "new 1", "init 1", "new 4", "msg 4 20 0", "init 4", "delete 1", "current 4"}));

    CommandDuringUpdate(kSceneLevel003, {{kCmdReloadScene, 0}});
    // The level to wait for is the one already current, so the reload has to begin before
    // PassUntilScene can mean anything.
    Pass();
    ASSERT_TRUE(PassUntilScene(kSceneLevel003));
    EXPECT_EQ(m_log.Take(),
              (Lines{"delete 4", "new 1", "init 1", "new 4", "msg 4 20 0", "init 4", "delete 1", "current 4"}));
}

TEST_F(GameSceneTest, LoadingScreenCommandGoesToTheStoredTargetOrShowsOnlyTheLoadingScreen) {
    StartActive();
    // The first command stores the target; the second goes to the loading screen and keeps that
    // target behind it.
    CommandDuringUpdate(kSceneLogos, {{kCmdGoToScene, kSceneLevel003}, {kCmdGoToLoadingScreen, 0}});
    ASSERT_TRUE(PassUntilScene(kSceneLevel003));
    EXPECT_EQ(m_log.Take(kQuiet),
              (Lines{"delete 15", "new 1", "init 1", "new 4", "msg 4 20 0", "init 4", "delete 1", "current 4"}));

    // After the hand-over no target is stored: the loading screen stays, with nothing behind it.
    CommandDuringUpdate(kSceneLevel003, {{kCmdGoToLoadingScreen, 0}});
    // More passes than a hand-over takes, so a scene built by mistake would have time to appear in
    // the log.
    Pass(4);
    EXPECT_EQ(m_log.Take(kQuiet), (Lines{"delete 4", "new 1", "init 1"}));
    EXPECT_EQ(m_game->GetCurrentSceneId(), kSceneLoading);
    EXPECT_EQ(m_game->GetNextScene(), nullptr);
}

TEST_F(GameSceneTest, RandomGeneratorIsSeededAtTheFirstSceneSwitchOnly) {
    StartActive(); // the logos scene was the first switch
    SeedRandom(77);
    const int first = RandomInt();
    const int second = RandomInt();
    // Seeding again and drawing once leaves the generator just before the second number. If the
    // switch to the level seeded it anew, the draw at the end would not give that number.
    SeedRandom(77);
    EXPECT_EQ(RandomInt(), first);
    m_game->Command(kCmdGoToScene, kSceneLevel001);
    ASSERT_TRUE(PassUntilScene(kSceneLevel001));
    EXPECT_EQ(RandomInt(), second);
}

TEST_F(GameSceneTest, TargetDecidesTheHeroineClothes) {
    StartActive();
    // Pairs of target scene and expected clothes value: 2 for scene 12, 0 for scenes 2 to 4 and 1
    // for the others listed. Each case starts from the scene the previous one reached.
    const std::pair<int, int> cases[] = {{12, 2}, {2, 0},  {3, 0},  {4, 0},  {5, 1},
                                         {6, 1},  {11, 1}, {13, 1}, {14, 1}, {23, 1}};
    for (const auto& [target, clothes] : cases) {
        SCOPED_TRACE(target);
        m_game->Command(kCmdGoToScene, target);
        // A single pass builds the target but does not hand over yet. The target id is cleared at
        // the hand-over, so it has to be read before waiting for the scene.
        Pass();
        EXPECT_EQ(m_game->GetTargetSceneId(), target);
        EXPECT_EQ(m_game->GetDialogSystem().GetEventValue(u"main_pers_change_clothes"), clothes);
        ASSERT_TRUE(PassUntilScene(target));
    }
    // Only game scenes and the survey end are told about saves before their initialisation.
    const Lines lines = m_log.Take();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "msg 23 20 0"), lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "msg 6 20 0"), lines.end());
}

TEST_F(GameSceneTest, ScenesNobodyCanBuildAreRefusedAndTheCurrentSceneStays) {
    StartActive();
    // Taking the class out of the registry turns an otherwise valid target into one that cannot be
    // built.
    SceneRegistry::Instance().Unregister(kSceneLevel005Sheriff);
    struct Case {
        int code;
        int target;
    };
    const Case cases[] = {
        {kCmdGoToScene, kSceneLevel005Sheriff}, // its class does not exist
        {kCmdGoToScene, kSceneLogos},           // never built behind a loading screen
        {kCmdGoToScene, kSceneFirstLoading},
        {kCmdGoToScene, 24},
        {kCmdGoToScene, -1},
        {kCmdGoToSceneFirstLoading, kSceneLevel001}, // the first loading screen leads to the menu only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        testing::internal::CaptureStderr();
        // The refusal comes from the command itself and not from the next frame, so the capture
        // can end before the pass.
        m_game->Command(c.code, c.target);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("cannot be shown"), std::string::npos);
        // The pass shows that the refused request was not kept for later: nothing is built or
        // deleted, and the logos stay current.
        Pass();
        EXPECT_EQ(m_game->GetCurrentSceneId(), kSceneLogos);
        EXPECT_EQ(m_game->GetRequestedSceneId(), kSceneLogos);
        EXPECT_TRUE(m_log.Take(kQuiet).empty());
    }
    // Without the loading screen nothing goes through it.
    SceneRegistry::Instance().Unregister(kSceneLoading);
    testing::internal::CaptureStderr();
    // The level itself is still registered; it is refused because the screen it would be built
    // behind is missing.
    m_game->Command(kCmdGoToScene, kSceneLevel001);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(m_game->GetRequestedSceneId(), kSceneLogos);
}

TEST_F(GameSceneTest, TempleSideSaveContinuesIntoItsLevelWithTheReturnTitle) {
    WriteProfile("fullscreen=\"0\"");
    // The side save's name comes from the profile's save file: profile1.xml leads to
    // profile1_save_temple.xml.
    WriteUserFile("profile1_save_temple.xml", SaveText("16", "3"));
    StartActive();
    // This dialog value makes the loading screen receive message 24 once the temple has read its
    // save, seen as "msg 1 24 111" below.
    m_game->GetDialogSystem().SetEventValue(u"return_to_temple_from_indeez2", 2);
    EXPECT_EQ(m_game->Command(kCmdLoadTempleSideSave, 0), 0);
    EXPECT_TRUE(m_game->GetApplySaveFlag());
    // The parsed side save is held by the game until the temple has loaded it; after the pass it
    // is gone, together with the flag.
    EXPECT_NE(m_game->GetPendingSave(), nullptr);
    // The temple reads the stage from the side save itself: no start value is handed over.
    EXPECT_EQ(m_game->Command(kCmdGetSceneParameter, 0), kNoStartValue);
    Pass();
    EXPECT_EQ(m_log.Take(kQuiet), (Lines{"delete 15", "new 1", "init 1", "new 16", "msg 16 20 1", "init 16",
                                         "load 16 state=3", "msg 1 24 111"}));
    EXPECT_EQ(m_game->GetPendingSave(), nullptr);
    EXPECT_FALSE(m_game->GetApplySaveFlag());
}

TEST_F(GameSceneTest, TempleSideSaveIsCheckedBeforeAnythingIsRequested) {
    WriteProfile("fullscreen=\"0\"");
    // One running game serves all cases. The good save has to come last, because its request stays
    // and would make the requested scene wrong for any case after it.
    StartActive();
    SceneRegistry::Instance().Unregister(kSceneLevel12BarReturn);
    struct Case {
        const char* what;
        const char* saveName; // the profile's save-file name
        const char* text;     // null: no side save on disk
        int result;
        bool requests;
        const char* warning;
    };
    // These strings must live as long as the table, which keeps only the pointers from c_str.
    const std::string missingLevel = SaveText("", "3");
    const std::string unknownLevel = SaveText("99", "3");
    const std::string notATarget = SaveText("15", "3");
    const std::string mainMenu = SaveText("14", "3");
    const std::string unbuilt = SaveText("18", "3");
    const std::string good = SaveText("17", "");
    const Case cases[] = {
        {"no side save", "profile1.xml", nullptr, -1, false, ""},
        {"not XML", "profile1.xml", "<root_save_data", -1, false, "not a readable save"},
        {"ends inside a character", "profile1.xml", "<root_save_data><user_data state=\"\xF0\x9F", -1, false,
         "not a readable save"},
        {"no root element", "profile1.xml", "<other/>", 0, false, ""},
        {"no level number", "profile1.xml", missingLevel.c_str(), -1, false, "cannot be continued"},
        {"unknown level", "profile1.xml", unknownLevel.c_str(), -1, false, "cannot be continued"},
        {"level that is no target", "profile1.xml", notATarget.c_str(), -1, false, "cannot be continued"},
        {"the main menu, no level", "profile1.xml", mainMenu.c_str(), -1, false, "cannot be continued"},
        {"level without a class", "profile1.xml", unbuilt.c_str(), -1, false, "cannot be continued"},
        {"save name no longer than .xml", ".xml", good.c_str(), -1, false, "not an .xml file"},
        {"save name without .xml", "profile1", good.c_str(), -1, false, "not an .xml file"},
        {"good save without a state", "profile1.xml", good.c_str(), 0, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes what an earlier case wrote, so that the first case really finds no file. The
        // second name belongs to the save name ".xml", where nothing is left before the suffix.
        // Removing a file that is not there is no error.
        std::filesystem::remove(UserFolder() / "profile1_save_temple.xml");
        std::filesystem::remove(UserFolder() / "_save_temple.xml");
        // The last four characters are cut whatever they are, so "profile1.xml" gives
        // profile1_save_temple.xml.
        if (c.text)
            WriteUserFile(std::string(c.saveName).substr(0, std::string(c.saveName).size() - 4) + "_save_temple.xml",
                          c.text);
        // Only the profile in memory is renamed; its file on disk stays as it was.
        m_game->GetCurrentProfile()->file = WideFromAscii(c.saveName);
        testing::internal::CaptureStderr();
        EXPECT_EQ(m_game->Command(kCmdLoadTempleSideSave, 0), c.result);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.warning), std::string::npos) << err;
        EXPECT_EQ(m_game->GetRequestedSceneId() == kSceneLoading, c.requests);
        EXPECT_EQ(m_game->GetApplySaveFlag(), c.requests);
        // A readable file without the root element answers 0 and leaves a pending save, but
        // requests no scene. The next case answers -1 and expects none, so a failed attempt must
        // also drop the save left by an earlier one.
        EXPECT_EQ(m_game->GetPendingSave() != nullptr, c.result == 0);
        if (c.requests) {
            EXPECT_EQ(m_game->Command(kCmdGetSceneParameter, 0), kNoStartValue);
        }
    }
}

TEST_F(GameSceneTest, TempleSideSaveNeedsACurrentProfile) {
    // No profile was written, so there is no save name from which to form the side save's name.
    StartActive();
    EXPECT_EQ(m_game->Command(kCmdLoadTempleSideSave, 0), -1);
    EXPECT_EQ(m_game->GetPendingSave(), nullptr);
}

TEST_F(GameSceneTest, WithoutALogosSceneTheGameRunsEmptyAndClosingTheWindowEndsIt) {
    // Removed before the start, since the first update already wants to build the logos.
    SceneRegistry::Instance().Unregister(kSceneLogos);
    ASSERT_TRUE(StartGame());
    testing::internal::CaptureStderr();
    Pass(2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("scene 15 is not available"), std::string::npos) << err;
    // The game goes on without a current scene, so everything done in a frame has to cope with
    // null here.
    EXPECT_EQ(m_game->GetCurrentScene(), nullptr);
    Pass(3); // the warning is not repeated every frame
    platform::events::Event close;
    close.type = platform::events::EventType::Quit;
    // With a scene present, closing the window only sends it a message. Here there is none to ask,
    // so the game ends by itself.
    PushEvent(close);
    Pass();
    EXPECT_FALSE(m_game->IsRunning());
}

} // namespace
} // namespace gametest
