// The demo level's save end to end: the real game object builds the level, a fixed progress is
// saved into the profile's file and compared with the expected file; continuing through commands
// 17 and 20 builds the level anew from the profile's document, which saves the same bytes again
// with the state back.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/core/SceneRegistry.h"
#include "engine/data/Strings.h"
#include "engine/graphics/TextureManager.h"
#include "game/GameLayer.h"
#include "tests/e2e/DemoLevelScene.h"
#include "tests/game/support/FrontEndStandIns.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::GameHost;

constexpr const char* kDemoTitle = "Vorrel Demo";
constexpr const char* kSaveFile = "profile1.xml";

fs::path GoldenSave() {
    return fs::path(VORREL_E2E_FIXTURES) / "demo01_save.xml";
}

class DemoLevelSaveRun : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path demo = testsupport::BuiltDemoGame();
        ASSERT_TRUE(fs::exists(demo / "data" / "data_eng.pak")) << "the demo game folder is not generated";
        m_host.UseGameFolder(demo);
        m_host.WriteProfile(kDemoTitle, "fullscreen=\"0\"");
        m_host.Options().registerGameLayer = [] {
            game::RegisterGameLayer();
            testsupport::RegisterLogosStandIn(kSceneLevel001);
            RegisterDemoLevel(kSceneLevel001);
        };
    }

    // Passes until the level is current and its loading is done.
    DemoLevelScene* RunToLevel() {
        for (int pass = 0; pass < 200; ++pass) {
            m_host.Pass();
            GlobalTextureManager().JoinWorker();
            if (m_host.Game().GetCurrentSceneId() == kSceneLevel001 && GlobalTextureManager().IsLoadingDone())
                break;
        }
        m_host.Pass(3);
        return dynamic_cast<DemoLevelScene*>(m_host.Game().GetCurrentScene());
    }

    std::string SavedText() const { return testsupport::ReadFileText(m_host.UserFolder(kDemoTitle) / kSaveFile); }

    // The same fixed progress every run: events, the handle taken into the inventory, the vase
    // found, the chest opened and left on its last frame, the door swinging, the room's stage
    // done, the yard's flag moved and the level's own fields.
    static void Progress(EGame& game, DemoLevelScene& level) {
        game.GetDialogSystem().SetEventValue(u"showcase_visited", 3);
        level.GetEventStore().SetEventValue(u"chest_open", 1);
        level.GetEventStore().SetEventValue(u"well_lit", 1);
        CScreenItem* vase = level.FindItem(u"obj_vase", -1, false);
        vase->state = CScreenItem::kStateCollected;
        vase->enabled = false;
        level.GetAniObject(vase->object)->SetVisible(false);
        level.TakeItemInstantly(u"kit_handle");
        CContactObject* chest = level.FindContactObject(u"cobj_chest", nullptr);
        EAniObject* chestObject = level.GetAniObject(chest->object);
        chestObject->SetHoldLastFrame(true);
        chestObject->PlayAnimation(1, 1);
        chestObject->Stop();
        CContactObject* door = level.FindContactObject(u"cobj_door", nullptr);
        level.GetAniObject(door->object)->PlayAnimation(1, -1);
        level.GetScreenStageTable().SetStage(u"id_room", 1);
        EAniObject* flag = level.GetAniObject(level.flag);
        flag->SetPosition(640.5f, 320.25f);
        flag->SetAlpha(230);
        level.stage = 2;
        level.lastScreen = 0;
        level.screensSeen = {1, 1, 0};
    }

    GameHost m_host;
};

TEST_F(DemoLevelSaveRun, TheProgressIsSavedAsExpectedAndContinuesFromTheProfile) {
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(m_host.Start());
    DemoLevelScene* level = RunToLevel();
    ASSERT_NE(level, nullptr);
    Progress(m_host.Game(), *level);
    // The profile's file, as the timed save and the crash path write it.
    ASSERT_TRUE(level->SaveGame(nullptr, 0));
    const std::string saved = SavedText();

    const fs::path golden = GoldenSave();
    if (std::getenv("VORREL_UPDATE_GOLDEN")) {
        std::ofstream(golden, std::ios::binary) << saved;
    }
    EXPECT_EQ(saved, testsupport::ReadFileText(golden));

    // Continue: the profile list read again (as the menu does after a save), then the level asked
    // for with its saved stage and the save applied after its Init.
    EGame& game = m_host.Game();
    game.GetDialogSystem().ResetEvents();
    ASSERT_TRUE(game.GetProfiles().Load(CProfilesData::kFileName));
    ASSERT_NE(game.GetCurrentProfile(), nullptr);
    ASSERT_NE(game.GetCurrentProfile()->saveDocument, nullptr);
    game.Command(kCmdSetSceneParameter, game.GetCurrentProfile()->state);
    game.Command(kCmdGoToScene, game.GetCurrentProfile()->levelNumber);
    game.Command(kCmdApplySave, 1);
    m_host.Pass();
    level = RunToLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->log, (std::vector<std::string>{"message 20 1", "init", "current"}));
    EXPECT_TRUE(level->IsIntroSuppressed());

    // The same bytes from the level built anew.
    const std::u16string again = u"again.xml";
    ASSERT_TRUE(level->SaveGame(&again, 0));
    EXPECT_EQ(testsupport::ReadFileText(m_host.UserFolder(kDemoTitle) / "again.xml"), saved);

    ASSERT_NE(level->GetCurrentScreenId(), nullptr);
    EXPECT_EQ(*level->GetCurrentScreenId(), u"id_room");
    EXPECT_EQ(game.GetDialogSystem().GetEventValue(u"showcase_visited"), 3);
    EXPECT_EQ(level->GetEventStore().GetEventValue(u"chest_open"), 1);
    EXPECT_EQ(level->FindItem(u"obj_vase", -1, false)->state, CScreenItem::kStateCollected);
    ASSERT_EQ(level->GetInventory().size(), 1u);
    EXPECT_EQ(level->GetInventory()[0].item->id, u"kit_handle");
    const EAniObject* chest = level->GetAniObject(level->FindContactObject(u"cobj_chest", nullptr)->object);
    EXPECT_EQ(chest->GetCurrentAnimation(), 1);
    EXPECT_FALSE(chest->IsPlaying());
    EXPECT_TRUE(level->GetAniObject(level->FindContactObject(u"cobj_door", nullptr)->object)->IsPlaying());
    EXPECT_EQ(level->GetScreenStageTable().GetStage(u"id_room"), 1);
    const EAniObject* flag = level->GetAniObject(level->flag);
    EXPECT_EQ(flag->GetPosition().x, 640.0f);
    EXPECT_EQ(flag->GetPosition().y, 320.0f);
    EXPECT_EQ(flag->GetAlpha(), 230);
    EXPECT_TRUE(flag->IsPlaying());
    EXPECT_EQ(level->stage, 2);
    EXPECT_EQ(level->lastScreen, 0);
    EXPECT_EQ(level->screensSeen, (std::array<std::uint8_t, 3>{1, 1, 0}));

    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(m_host.Shutdown(), 0);
}

// A level that saves from its Init, while the game object still shows the loading screen.
class SavingWhileLoadingLevel : public DemoLevelScene {
public:
    bool Init() override {
        if (!DemoLevelScene::Init())
            return false;
        const std::u16string name = u"while_loading.xml";
        saved = SaveGame(&name, 0);
        return true;
    }
    static inline bool saved = false;
};

TEST_F(DemoLevelSaveRun, SavedBehindTheLoadingScreenTheLevelNumberIsTheTarget) {
    m_host.Options().registerGameLayer = [] {
        game::RegisterGameLayer();
        testsupport::RegisterLogosStandIn(kSceneLevel002);
        SceneRegistry::Instance().Register(kSceneLevel002, [](const SceneBuildContext&) {
            return std::unique_ptr<EAbstractScene>(std::make_unique<SavingWhileLoadingLevel>());
        });
    };
    SavingWhileLoadingLevel::saved = false;
    ASSERT_TRUE(m_host.Start());
    m_host.PassUntilScene(kSceneLevel002, 200);
    ASSERT_TRUE(SavingWhileLoadingLevel::saved);
    const std::string text = testsupport::ReadFileText(m_host.UserFolder(kDemoTitle) / "while_loading.xml");
    EXPECT_NE(text.find("<common_data level_number=\"3\" "), std::string::npos) << text;
    EXPECT_EQ(m_host.Shutdown(), 0);
}

} // namespace
