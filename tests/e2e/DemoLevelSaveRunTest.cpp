// The demo level's save end to end, on the real game object with pushed mouse and key events:
// a played progress (a find, the chest, a nugget of the yard's collection) saved by the crash
// handler's event into the profile's file equals the expected file, and continuing through
// commands 22/17/20 builds the level anew, saves the same bytes and lets the collection go on.
// Leaving through the in-game menu while a taken key item still flies writes the profile's
// file; the main menu's start continues with the item in the inventory. Leaving in the yard and
// continuing again enters the yard with no timed save.
#include "engine/core/CrashDumpHelper.h"
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/core/SceneRegistry.h"
#include "engine/data/Random.h"
#include "engine/data/Strings.h"
#include "engine/graphics/TextureManager.h"
#include "game/GameLayer.h"
#include "game/frontend/IGMenuScreens.h"
#include "game/frontend/MMBaseScene.h"
#include "game/frontend/MMMainScene.h"
#include "game/frontend/MainMenuScene.h"
#include "platform/Input.h"
#include "tests/e2e/DemoLevelRunSupport.h"
#include "tests/e2e/DemoLevelScene.h"
#include "tests/e2e/RunFolders.h"
#include "tests/game/support/FrontEndStandIns.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::events::EventType;
using testsupport::GameHost;

constexpr const char* kSaveFile = "profile1.xml";

fs::path GoldenSave() {
    return e2e::kFixtures / "demo01_save.xml";
}

using demorun::Centre;
using demorun::Point;

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// The demo level without the yard's collection, for the runs that only pass through the yard.
class QuietYardLevel : public DemoLevelScene {
public:
    QuietYardLevel() { groupInYard = false; }
};

class DemoLevelSaveRun : public ::testing::Test {
protected:
    void SetUp() override {
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(testsupport::PrepareDemoLevelStart(
            m_host, kSceneLevel001, std::nullopt, [] { RegisterDemoLevel(kSceneLevel001); },
            testsupport::kRunSettingsSystemCursor));
    }
    // Nothing goes to stderr in these runs.
    void TearDown() override { EXPECT_EQ(::testing::internal::GetCapturedStderr(), ""); }

    EGame& Game() { return m_host.Game(); }

    // Passes until the level is current and its loading is done.
    DemoLevelScene* RunToLevel() {
        for (int pass = 0; pass < 300; ++pass) {
            m_host.Pass();
            GlobalTextureManager().JoinWorker();
            if (Game().GetCurrentSceneId() == kSceneLevel001 && GlobalTextureManager().IsLoadingDone())
                break;
        }
        m_host.Pass(3);
        m_level = dynamic_cast<DemoLevelScene*>(Game().GetCurrentScene());
        return m_level;
    }

    std::string SavedText(const char* name = kSaveFile) const {
        return testsupport::ReadFileText(m_host.UserFolder(e2e::kDemoTitle) / name);
    }

    void Move(Point point) { demorun::SendEvent(m_host, EventType::MouseMove, point, 0); }
    void Click(Point point) { demorun::ClickAt(m_host, point); }
    void Key(std::uint8_t key) { demorun::PressKey(m_host, key); }
    // Passes until the condition holds; false after ten seconds of game time.
    bool PassUntil(const std::function<bool()>& condition) {
        for (int pass = 0; pass < 500; ++pass) {
            if (condition())
                return true;
            m_host.Pass();
            GlobalTextureManager().JoinWorker();
        }
        return condition();
    }
    // Clicks on bare ground until the running dialogue has gone.
    bool ClickThroughDialogue(Point ground) {
        for (int click = 0; click < 10 && m_level->IsDialogRunning(); ++click) {
            Click(ground);
            m_host.Pass(5);
        }
        return PassUntil([this] { return !m_level->IsDialogRunning(); });
    }

    CScreenItem* Item(const char16_t* id) { return m_level->FindItem(id, -1, false); }
    // Takes the finds of the current screen that stand on the paper, one after the other.
    void TakeFinds() {
        for (bool more = true; more;) {
            more = false;
            for (const std::unique_ptr<CScreenItem>& own : m_level->GetCurrentScreen()->items) {
                CScreenItem* item = own.get();
                if (item->kind != CScreenItem::kKindObject || item->state != CScreenItem::kStateActive ||
                    !m_level->IsItemOnFindList(item))
                    continue;
                Click(Centre(item->takeRegion));
                EXPECT_TRUE(PassUntil([item] { return item->state == CScreenItem::kStateCollected; }))
                    << Utf8FromWide(item->id);
                more = true;
                break;
            }
        }
    }
    std::u16string Screen() { return m_level->GetCurrentScreenId() ? *m_level->GetCurrentScreenId() : u""; }
    Point Link(const char16_t* id) {
        for (const std::unique_ptr<CSubScreen>& link : m_level->GetRootScreen()->subScreens) {
            if (link->GetScreen() && link->GetScreen()->id == id)
                return Centre(link->regions.at(0));
        }
        ADD_FAILURE() << "no region into " << Utf8FromWide(id);
        return {};
    }
    // A point on the panel's back button.
    Point BackButton() {
        std::vector<int> handles;
        m_level->GetBackButtonObjects(&handles);
        for (const int handle : handles) {
            if (const std::optional<Point> centre = testsupport::ButtonCentre(*m_level, handle))
                return *centre;
        }
        ADD_FAILURE() << "no back button";
        return {};
    }
    // With the door counted open, straight into the yard (the knife that opens it is another run's).
    bool EnterYard() {
        return m_level->GetEventStore().SetEventValue(u"door_open", 1) &&
               m_level->GoToScreen(u"id_yard", 500, nullptr, false, false) &&
               PassUntil([this] { return Screen() == u"id_yard"; });
    }
    // Escape, then the menu's exit and its yes: the level saves into the profile's file and the
    // main menu follows.
    bool LeaveThroughTheMenu() {
        Key(platform::input::kVkEscape);
        CInGameMenuScene& menu = m_level->GetInGameMenu();
        if (!PassUntil([&] { return menu.IsOpen(); }))
            return false;
        m_host.Pass(20);
        Click(testsupport::ButtonCentre(
                  *menu.GetScreen(CInGameMenuScene::kMainScreen)->GetButtonObject(CIGMainScene::kExit))
                  .value());
        if (!PassUntil([&] { return menu.GetCurrentScreenIndex() == CInGameMenuScene::kExitScreen; }))
            return false;
        m_host.Pass(20);
        Click(testsupport::ButtonCentre(
                  *menu.GetScreen(CInGameMenuScene::kExitScreen)->GetButtonObject(CIGExitScene::kYes))
                  .value());
        m_level = nullptr;
        return m_host.PassUntilScene(kSceneMainMenu, 300);
    }
    // The main menu's start: the profile's save continues.
    DemoLevelScene* ContinueFromTheMainMenu() {
        auto* menu = dynamic_cast<CMainMenuScene*>(Game().GetCurrentScene());
        if (!menu)
            return nullptr;
        if (!PassUntil([&] { return menu->GetCurrentScreenNumber() == CMainMenuScene::kMainScreen; }))
            return nullptr;
        m_host.Pass(40);
        Click(testsupport::ButtonCentre(
                  *menu->GetScreen(CMainMenuScene::kMainScreen)->GetButtonObject(CMMMainScene::kStartGame))
                  .value());
        return RunToLevel();
    }

    // Bare ground: the study's floor and the yard's upper left.
    static constexpr Point kRoomFloor{500, 470};
    static constexpr Point kYardGround{150, 200};

    GameHost m_host;
    DemoLevelScene* m_level = nullptr;
};

TEST_F(DemoLevelSaveRun, APlayedProgressSavedByTheCrashEventIsTheExpectedFileAndContinues) {
    ASSERT_TRUE(m_host.Start());
    ASSERT_NE(RunToLevel(), nullptr);
    SeedRandom(28);
    Move(kRoomFloor);

    // The vase found, the chest opened.
    CScreenItem* vase = Item(u"obj_vase");
    Click(Centre(vase->takeRegion));
    ASSERT_TRUE(PassUntil([&] { return vase->state == CScreenItem::kStateCollected; }));
    CContactObject* chest = m_level->FindContactObject(u"cobj_chest", nullptr);
    Click(Centre(chest->uses.at(0).regions.at(0)));
    ASSERT_TRUE(PassUntil([&] { return m_level->GetEventStore().GetEventValue(u"chest_open") == 1; }));
    ASSERT_TRUE(PassUntil([&] { return chest->actionState == CContactObject::kActionIdle; }));

    // The yard: its collection begins with the gadget; the entry line clicked away and the nugget
    // the gadget leads to taken.
    ASSERT_TRUE(EnterYard());
    DemoLevelScene& level = *m_level;
    ASSERT_TRUE(PassUntil([&] { return level.GetGroupState() == GameScene::kGroupCollecting; }));
    ASSERT_TRUE(PassUntil([&] { return level.GetGudget().IsEnabled(); }));
    ASSERT_TRUE(PassUntil([&] { return level.IsDialogRunning(); }));
    ASSERT_TRUE(ClickThroughDialogue(kYardGround));
    CScreenItem* nugget = level.GetGudgetTargetItem();
    ASSERT_NE(nugget, nullptr);
    Move(Centre(nugget->takeRegion));
    ASSERT_TRUE(PassUntil([&] { return level.GetAniObject(nugget->object)->IsVisible(); }));
    Click(Centre(nugget->takeRegion));
    ASSERT_TRUE(PassUntil([&] { return nugget->state == CScreenItem::kStateCollected; }));
    ASSERT_TRUE(PassUntil([&] { return level.GetGroupCollectedCount() == 1 && level.GetGudgetTargetItem(); }));
    Move(kYardGround);
    m_host.Pass(10);

    // The crash handler's last event: the game object hands the level message 41, which saves
    // into the profile's file.
    event_system::CEvent crash(CCrashDumpHelper::kCrashEvent);
    ASSERT_NE(CCrashDumpHelper::Instance(), nullptr);
    CCrashDumpHelper::Instance()->Publish(CCrashDumpHelper::Instance(), &crash);
    const std::string saved = SavedText();
    if (std::getenv("VORREL_UPDATE_GOLDEN"))
        std::ofstream(GoldenSave(), std::ios::binary) << saved;
    EXPECT_EQ(saved, testsupport::ReadFileText(GoldenSave()));

    // Continue: the profile list read again (as the menu does after a save), then the level asked
    // for with no start value and the save applied after its Init.
    EGame& game = Game();
    game.GetDialogSystem().ResetEvents();
    ASSERT_TRUE(game.GetProfiles().Load(CProfilesData::kFileName));
    ASSERT_NE(game.GetCurrentProfile(), nullptr);
    ASSERT_NE(game.GetCurrentProfile()->saveDocument, nullptr);
    game.Command(kCmdSetSceneParameter, kNoStartValue);
    game.Command(kCmdGoToScene, game.GetCurrentProfile()->levelNumber);
    game.Command(kCmdApplySave, 1);
    m_host.Pass();
    ASSERT_NE(RunToLevel(), nullptr);
    DemoLevelScene& restored = *m_level;
    EXPECT_EQ(restored.log, (std::vector<std::string>{"message 20 1", "init", "current"}));

    // The level built anew saves the same bytes, but for what restoring does by its rules: found
    // things stand on their first animation, and entering the screen of a running collection
    // closes the inventory strip.
    const std::u16string again = u"again.xml";
    ASSERT_TRUE(restored.SaveGame(&again, 0));
    std::string expected = saved;
    for (const std::string found : {"obj_vase", "mod_it_03"})
        expected =
            Replace(expected, "id_name=\"" + found + "\" animation=\"1\"", "id_name=\"" + found + "\" animation=\"0\"");
    expected = Replace(expected, "inventory_now=\"1\"", "inventory_now=\"0\"");
    EXPECT_EQ(SavedText("again.xml"), expected);

    EXPECT_EQ(Screen(), u"id_yard");
    EXPECT_EQ(restored.GetEventStore().GetEventValue(u"chest_open"), 1);
    EXPECT_EQ(Item(u"obj_vase")->state, CScreenItem::kStateCollected);
    const EAniObject* chestObject = restored.GetAniObject(restored.FindContactObject(u"cobj_chest", nullptr)->object);
    EXPECT_EQ(chestObject->GetCurrentAnimation(), 1);
    EXPECT_FALSE(chestObject->IsPlaying());
    EXPECT_EQ(restored.lastScreen, 2);
    EXPECT_TRUE(restored.flagSeen);

    // The collection goes on: the tray on the paper, one of three in, the gadget leading to the
    // next nugget; the other two taken where it leads, then the coin.
    EXPECT_EQ(restored.GetGroupState(), GameScene::kGroupCollecting);
    EXPECT_EQ(restored.GetGroupItemIds(), DemoLevelScene::GroupItemIds());
    EXPECT_EQ(restored.GetGroupObject(), restored.GetCoinTray());
    EXPECT_EQ(restored.GetGroupCollectedCount(), 1);
    EXPECT_TRUE(restored.GetAniObject(restored.GetCoinTray())->IsVisible());
    EXPECT_TRUE(restored.GetGudget().IsEnabled());
    ASSERT_NE(restored.GetGudgetTargetItem(), nullptr);
    // Which screens have said their entry line is not kept in the save: the yard may say it again.
    m_host.Pass(40);
    ASSERT_TRUE(ClickThroughDialogue(kYardGround));
    for (int left = 0; left < 2; ++left) {
        CScreenItem* next = restored.GetGudgetTargetItem();
        ASSERT_NE(next, nullptr);
        Move(Centre(next->takeRegion));
        ASSERT_TRUE(PassUntil([&] { return restored.GetAniObject(next->object)->IsVisible(); }));
        Click(Centre(next->takeRegion));
        ASSERT_TRUE(PassUntil([&] { return !next->enabled; })) << Utf8FromWide(next->id);
    }
    ASSERT_TRUE(PassUntil([&] { return !restored.IsGroupModeActive(); }));
    EXPECT_EQ(Item(DemoLevelScene::kGroupFinalItem)->state, CScreenItem::kStateCollected);

    EXPECT_EQ(m_host.Shutdown(), 0);
}

TEST_F(DemoLevelSaveRun, LeavingWhileAKeyItemFliesThenInTheYardContinuesEachTime) {
    testsupport::PrepareLevelStart(
        m_host, kSceneLevel001, std::nullopt,
        [] {
            SceneRegistry::Instance().Register(kSceneLevel001, [](const SceneBuildContext&) {
                return std::unique_ptr<EAbstractScene>(std::make_unique<QuietYardLevel>());
            });
        },
        testsupport::kRunSettingsSystemCursor);
    ASSERT_TRUE(m_host.Start());
    ASSERT_NE(RunToLevel(), nullptr);
    Move(kRoomFloor);

    // The finds of the study and the shelf, the drawn coin and the lamp: key items may be taken
    // then. The handle on the shelf taken; Escape before it lands, and leave.
    TakeFinds();
    Click(Link(u"id_shelf"));
    ASSERT_TRUE(PassUntil([this] { return Screen() == u"id_shelf"; }));
    TakeFinds();
    Click(BackButton());
    ASSERT_TRUE(PassUntil([this] { return Screen() == u"id_room"; }));
    TakeFinds();
    CScreenItem* lamp = Item(u"kit_lamp");
    ASSERT_TRUE(PassUntil([&] { return m_level->IsDialogRunning(); }));
    ASSERT_TRUE(ClickThroughDialogue(kRoomFloor));
    ASSERT_TRUE(
        PassUntil([&] { return lamp->state == CScreenItem::kStateCollected && !m_level->IsCollectAllRunning(); }));
    Click(Link(u"id_shelf"));
    ASSERT_TRUE(PassUntil([this] { return Screen() == u"id_shelf"; }));
    CScreenItem* handle = Item(u"kit_handle");
    Click(Centre(handle->takeRegion));
    ASSERT_EQ(handle->state, CScreenItem::kStateTaken);
    ASSERT_TRUE(LeaveThroughTheMenu());
    EXPECT_NE(SavedText().find("id_name=\"kit_handle\" animation=\"0\" state=\"2\""), std::string::npos);

    // Continued: the handle is in the inventory, nothing is taken any more, and the back button
    // leads back to the study.
    ASSERT_NE(ContinueFromTheMainMenu(), nullptr);
    EXPECT_EQ(m_level->log, (std::vector<std::string>{"message 20 1", "init", "current"}));
    EXPECT_EQ(Screen(), u"id_shelf");
    handle = Item(u"kit_handle");
    EXPECT_EQ(handle->state, CScreenItem::kStateCollected);
    // The lamp and the handle.
    ASSERT_EQ(m_level->GetInventory().size(), 2u);
    EXPECT_EQ(m_level->GetInventory()[1].item, handle);
    EXPECT_FALSE(m_level->IsTakeInProgress());
    EXPECT_TRUE(m_level->IsBackButtonActive());
    Click(BackButton());
    ASSERT_TRUE(PassUntil([this] { return Screen() == u"id_room"; }));

    // Left again in the yard: continuing enters the yard, and the restored level never saves by
    // the timer.
    ASSERT_TRUE(EnterYard());
    ASSERT_TRUE(PassUntil([this] { return m_level->IsDialogRunning(); }));
    ASSERT_TRUE(ClickThroughDialogue(kYardGround));
    ASSERT_TRUE(LeaveThroughTheMenu());
    const std::string inYard = SavedText();
    EXPECT_NE(inYard.find("current_scene=\"id_yard\""), std::string::npos);
    ASSERT_NE(ContinueFromTheMainMenu(), nullptr);
    EXPECT_EQ(m_level->log, (std::vector<std::string>{"message 20 1", "init", "current"}));
    EXPECT_EQ(Screen(), u"id_yard");
    m_host.Pass(50);
    // Five minutes on, by hand, as the timer would count them.
    const auto now = static_cast<std::uint32_t>(m_level->GetLastUpdate());
    m_level->Update(now + CAutoSaveHelper::kPeriodMs + 20);
    m_level->Update(now + CAutoSaveHelper::kPeriodMs + 40);
    EXPECT_EQ(m_level->autosaves, std::vector<std::uint32_t>{});
    EXPECT_EQ(SavedText(), inYard);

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
    testsupport::PrepareLevelStart(
        m_host, kSceneLevel002, std::nullopt,
        [] {
            SceneRegistry::Instance().Register(kSceneLevel002, [](const SceneBuildContext&) {
                return std::unique_ptr<EAbstractScene>(std::make_unique<SavingWhileLoadingLevel>());
            });
        },
        testsupport::kRunSettingsSystemCursor);
    SavingWhileLoadingLevel::saved = false;
    ASSERT_TRUE(m_host.Start());
    m_host.PassUntilScene(kSceneLevel002, 200);
    ASSERT_TRUE(SavingWhileLoadingLevel::saved);
    const std::string text = testsupport::ReadFileText(m_host.UserFolder(e2e::kDemoTitle) / "while_loading.xml");
    EXPECT_NE(text.find("<common_data level_number=\"3\" "), std::string::npos) << text;
    EXPECT_EQ(m_host.Shutdown(), 0);
}

} // namespace
