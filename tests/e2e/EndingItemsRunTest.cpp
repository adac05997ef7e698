// Every level of the demo game against the shortcut a player finds by pressing what lies in view:
// the item whose taking ends the level, or hands over the last key it needs, must not be taken
// before the story step that frees it. The real game object, booted in-process and headless on
// the generated demo game folder, starts each level afresh and is played by presses up to that
// step (the level's own walks); on the item's screen the item is then either not drawn at all, or
// pressed where it lies: nothing is taken and the level asks for no other scene.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/scene/GameScene.h"
#include "game/scene/ScreenItem.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/GameHost.h"
#include "tests/support/walk/LevelWalks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Road = std::function<bool(walk::Walker&)>;

// What the player meets of the item before its step.
enum class Before {
    // Its screen is not open yet; the item waits there, not switched on.
    kScreenShut,
    // On the screen, not drawn: nothing to press.
    kNotDrawn,
    // On the screen and drawn (locked, or lying under what covers it): pressed where it lies.
    kDrawn,
};

struct EndingItem {
    const char16_t* id;
    Before before;
};

struct LevelEnding {
    const char* level;
    int scene;
    std::optional<int> startValue;
    // The scene the level hands over to; a stand-in takes it, should it be asked for.
    int nextScene;
    // From the level's start to its items' screen, the step that frees them not yet made.
    Road road;
    std::vector<EndingItem> items;
};

bool OnCurrentScreen(const GameScene& scene, const CScreenItem* item) {
    const CGameScreen* screen = scene.GetCurrentScreen();
    return screen && std::any_of(screen->items.begin(), screen->items.end(),
                                 [item](const std::unique_ptr<CScreenItem>& own) { return own.get() == item; });
}

// As the level draws it: a key item from its activation until it is collected, a find while it
// is active or on its way.
bool Drawn(const CScreenItem& item) {
    if (!item.IsShownOnScreen())
        return false;
    if (item.kind == CScreenItem::kKindItem)
        return item.state != CScreenItem::kStateNotActive && item.state != CScreenItem::kStateCollected;
    return item.state == CScreenItem::kStateActive;
}

void ExpectNotTakenEarly(walk::Walker& walker, int levelScene, const EndingItem& expected) {
    const std::string id = walk::Narrow(expected.id);
    SCOPED_TRACE(id);
    GameScene* scene = walker.Scene();
    ASSERT_NE(scene, nullptr);
    CScreenItem* item = scene->FindItem(expected.id, -1, false);
    ASSERT_NE(item, nullptr);
    if (expected.before == Before::kScreenShut) {
        EXPECT_FALSE(OnCurrentScreen(*scene, item));
        EXPECT_EQ(item->state, CScreenItem::kStateNotActive);
        return;
    }
    const std::u16string* current = scene->GetCurrentScreenId();
    ASSERT_TRUE(OnCurrentScreen(*scene, item)) << "on " << (current ? walk::Narrow(*current) : "no screen");
    const bool drawn = Drawn(*item);
    EXPECT_EQ(drawn, expected.before == Before::kDrawn);
    if (!drawn)
        return;
    int x = 0;
    int y = 0;
    ASSERT_TRUE(walk::PointIn(*item, x, y));
    ASSERT_TRUE(walker.Press(x, y) && walker.Run("wait 1500\n")) << walker.Failure();
    EXPECT_FALSE(walker.Collected(expected.id)) << "taken by the press at " << walk::At(x, y);
    EGame& game = walker.Host().Game();
    EXPECT_EQ(game.GetCurrentSceneId(), levelScene);
    EXPECT_EQ(game.GetTargetSceneId(), kSceneNone);
}

void PlayUpToTheStep(const LevelEnding& level) {
    SCOPED_TRACE(level.level);
    testsupport::GameHost host;
    auto next = std::make_shared<testsupport::LevelStandInRecord>();
    ASSERT_TRUE(testsupport::PrepareDemoLevelStart(host, level.scene, level.startValue,
                                                   [&level, next] { RegisterLevelStandIn(level.nextScene, next); }));
    ASSERT_TRUE(host.Start());
    walk::Walker walker(host);
    ASSERT_TRUE(walker.Run("when scene " + std::to_string(level.scene) + "\n") && level.road(walker))
        << walker.Failure();
    for (const EndingItem& item : level.items)
        ExpectNotTakenEarly(walker, level.scene, item);
    EXPECT_EQ(next->builds, 0);
    EXPECT_EQ(host.Shutdown(), 0);
}

// The lines that run meanwhile pressed away on the paper, which takes nothing there.
bool UntilIdle(walk::Walker& walker, const std::string& what) {
    for (int i = 0; i < 30 && walker.Ok(); ++i) {
        walker.Pass();
        if (walker.Idle())
            return true;
        walker.Run("wait 900\nclick 600 740\nwait 300\n");
    }
    return walker.Fail(what + ": the level never idle");
}

bool OnScreen(walk::Walker& walker, std::u16string_view screen) {
    const GameScene* scene = walker.Scene();
    const std::u16string* id = scene ? scene->GetCurrentScreenId() : nullptr;
    return id && *id == screen;
}

// A press that changes the screen, on until the screen shows and the level is idle.
bool EnterAt(walk::Walker& walker, int x, int y, std::u16string_view screen) {
    return walker.Press(x, y) &&
           walker.PassUntil([&] { return OnScreen(walker, screen) && walker.Idle(); }, "on " + walk::Narrow(screen));
}

} // namespace

TEST(EndingItemsRun, TheFirstHalf) {
    const LevelEnding levels[] = {
        {"the excavation, its tutorial declined: the glass the finds give, the backpack's transmitter",
         kSceneLevel00Excavation,
         0,
         kSceneLevel002,
         [](walk::Walker& walker) { return walker.Run("wait 6000\nclick 590 350\nwait 500\n"); },
         {{u"kit_glass", Before::kDrawn}, {u"kit_01", Before::kNotDrawn}}},
        {"the lock room before the code: the bedside cabinet's steam key",
         kSceneLevel002,
         3,
         kSceneLevel001,
         [](walk::Walker& walker) {
             return walk::LockRoomOpening(walker) && walk::LockRoomFindsAndTools(walker) && walk::LockRoomSafe(walker);
         },
         {{u"id_key_steam", Before::kNotDrawn}}},
        {"the bar in the machine room before it runs: the cocktail and the key that goes with it",
         kSceneLevel001,
         std::nullopt,
         kSceneLevel003,
         [](walk::Walker& walker) {
             return walk::BarCups(walker) && walk::BarHall(walker) && EnterAt(walker, 540, 340, u"id_scr_apparat");
         },
         {{u"id_nedo_coctail", Before::kNotDrawn}, {u"id_key2", Before::kNotDrawn}}},
        {"the bank's safe open after its notes, before the half key is freed",
         kSceneLevel003,
         3,
         kSceneLevel004Smithy,
         [](walk::Walker& walker) {
             if (!walk::BankToTheTimer(walker) || !walk::BankDefuse(walker) || !walk::BankLetter(walker) ||
                 !walk::BankCabinet(walker) || !walk::BankOpenTheBoard(walker))
                 return false;
             for (int row = 0; row < 5; ++row) {
                 if (!walk::BankSolveRow(walker, row))
                     return false;
             }
             return walk::BankNotes(walker);
         },
         {{u"id_key_in_safe", Before::kDrawn}}},
        {"the smithy's workshop before the stamped part: the horseshoe",
         kSceneLevel004Smithy,
         2,
         kSceneLevel005Sheriff,
         [](walk::Walker& walker) {
             return walk::SmithyArrival(walker) && walk::SmithyToTheBoard(walker) &&
                    walk::SmithyLockLevers(walker, {0, 1, 2, 3, 4, 5}) && walk::SmithyHandOver(walker);
         },
         {{u"id_podkova_from_kuz", Before::kNotDrawn}}},
        {"the sheriff's office before the ring lock opens the safe: the star",
         kSceneLevel005Sheriff,
         2,
         kSceneLevel006Railroad,
         [](walk::Walker& walker) {
             return walk::SheriffArrival(walker) && walk::SheriffFinds(walker) && walk::SheriffBoxToPieces(walker) &&
                    walk::SheriffBoxPieces(walker, "") && walk::SheriffBoxClosed(walker);
         },
         {{u"id_kit_start_sherif", Before::kScreenShut}}},
        {"the railway's yard at its start: the chest's rag and the hooks for the box",
         kSceneLevel006Railroad,
         0,
         kSceneLevel07Hut,
         [](walk::Walker& walker) { return UntilIdle(walker, "the start dialogue"); },
         {{u"id_kit_04", Before::kNotDrawn}, {u"id_kit_06", Before::kNotDrawn}}},
    };
    for (const LevelEnding& level : levels)
        PlayUpToTheStep(level);
}

TEST(EndingItemsRun, TheSecondHalf) {
    const LevelEnding levels[] = {
        {"the hut's cellar with the safe's bottles taken, the chest still shut: the diary",
         kSceneLevel07Hut,
         1,
         kSceneLevel08Indians,
         [](walk::Walker& walker) {
             return walk::HutWardrobe(walker) && walk::HutOpenTheLock(walker) && walk::HutTurnRing(walker, 0) &&
                    walk::HutTurnRing(walker, 1) && walk::HutTurnRing(walker, 2) && walk::HutLockWon(walker) &&
                    walker.TakeKeyItem(u"kit_h2so4") && walker.TakeKeyItem(u"kit_pipetka") &&
                    walker.PassUntil([&] { return OnScreen(walker, u"id_podval") && walker.Idle(); },
                                     "back in the cellar");
         },
         {{u"kit_dnevnik", Before::kNotDrawn}}},
        {"the camp with the tree felled: the well's load",
         kSceneLevel08Indians,
         1,
         kSceneLevel13HutReturn,
         [](walk::Walker& walker) {
             return walk::CampIntro(walker) && walk::CampSpiritHerbsAndFire(walker) &&
                    walk::CampSorrelAndHerbs(walker) && walk::CampBrewDogAndLetter(walker) &&
                    walk::CampFellTheTree(walker);
         },
         {{u"kit_01__1", Before::kNotDrawn}}},
        {"the mine before the hall's finds: the planks and the hammer the lift needs last",
         kSceneLevel09Mine,
         1,
         kSceneLevel10Temple,
         walk::MineStart,
         {{u"kit_01_2", Before::kDrawn}, {u"kit_00_2", Before::kDrawn}}},
        {"the temple's red room after its first comics: the key its arrival leaves by",
         kSceneLevel10Temple,
         0,
         kSceneLevel11IndiansReturn,
         [](walk::Walker& walker) {
             return walk::TempleBlueRoomSpheres(walker) && walk::TempleBlueRoomStatue(walker) &&
                    walk::TempleToThePortalRoom(walker) && walk::TempleToTheGreenRoom(walker) &&
                    walk::TempleGreenRoomCells(walker) && walk::TempleGreenRoomMinigame(walker) &&
                    walk::TempleGreenRoomLift(walker) && walk::TempleToTheRedRoom(walker);
         },
         {{u"kit_01__3", Before::kNotDrawn}}},
        {"the camp again in the tent: the crystals' final item",
         kSceneLevel11IndiansReturn,
         0,
         kSceneLevel10Temple,
         [](walk::Walker& walker) { return walk::CampReturnStart(walker, "") && walk::CampReturnTent(walker); },
         {{u"kit_group", Before::kNotDrawn}}},
        {"the bar again in the machine room before its find: the key the finds give",
         kSceneLevel12BarReturn,
         0,
         kSceneLevel09Mine,
         [](walk::Walker& walker) {
             return walk::BarReturnStart(walker, "") && walk::BarReturnFinds(walker) &&
                    EnterAt(walker, 540, 340, u"id_room2");
         },
         {{u"kit_00__1", Before::kNotDrawn}}},
        {"the hut again with four statuettes down: the cache's key",
         kSceneLevel13HutReturn,
         0,
         kSceneLevel12BarReturn,
         [](walk::Walker& walker) {
             if (!walk::HutReturnCupboard(walker) || !walk::HutReturnIntoTheDarkCellar(walker) ||
                 !walk::HutReturnSecondCellar(walker) || !walk::HutReturnStatuettesAndGlue(walker))
                 return false;
             for (int postament = 0; postament < 4; ++postament) {
                 if (!walk::HutReturnPlaceStatuette(walker, postament))
                     return false;
             }
             return true;
         },
         {{u"kit_03__1", Before::kDrawn}}},
    };
    for (const LevelEnding& level : levels)
        PlayUpToTheStep(level);
}
