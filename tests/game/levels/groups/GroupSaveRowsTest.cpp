// The group collection of every level whose demo runs one (the temple runs three), saved while
// it runs and continued as saved and with its group block damaged (removed, naming an object, an
// item or a final item the level does not have, or in a state no collection has): the level says
// nothing of the block as saved, once of a damaged one, and the collection can be finished. A
// block whose step fits neither the events nor the items (leaving while the events say it runs,
// at the final item with items left, an item listed twice) is a damaged one; a collection started
// again after a refused block counts the items taken before. The
// hut's papers and the mine's planks have no collection in the demo (no frames for the papers;
// nothing starts the planks, which lie on three screens). Each collection that leaves is saved
// in its leave as well and continued: the leave ends and the level plays on (the planks never end
// in the demo; the camp's crystals hold their group until the level hands over). Then running
// blocks put into saves where the level's events say no collection runs: refused once, and the
// level played on.
#include "tests/game/levels/groups/GroupSaveRows.h"
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/levels/level13/Level13Names.h"
#include "game/scene/GameScene.h"
#include "tests/game/levels/support/DamagedSaveTable.h"
#include "tests/support/walk/LevelWalks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using grouprows::GroupLevel;
using grouprows::TakeGroupItems;
using grouprows::TakeWithTheGadget;

// The level's events set as the story leaves them, then a dialogue's end, which starts the
// collection.
bool EndDialogueWith(walk::Walker& walker, std::initializer_list<std::pair<const char16_t*, int>> events) {
    GameScene* level = walker.Scene();
    if (!walker.Check(level != nullptr, "no level") ||
        !walker.PassUntil([&] { return walker.Idle(); }, "the level idle before the collection"))
        return false;
    for (const auto& [name, value] : events)
        level->GetEventStore().SetEventValue(name, value);
    level->OnDialogEnd(0);
    return true;
}

// A gadget flies in first and takes presses (and lets the menu open) once it has.
bool GadgetIn(walk::Walker& walker) {
    return walker.PassUntil([&] { return walker.Scene() && walker.Scene()->GetGudget().IsEnabled(); }, "the gadget in");
}

// After a continue: the gadget of a collection under way flies in; one over has put it away.
bool GadgetInUnlessOver(walk::Walker& walker) {
    GameScene* level = walker.Scene();
    return level && level->GetGroupState() == GameScene::kGroupDone
               ? walker.Check(!level->GetGudget().IsEnabled(), "the gadget still on")
               : GadgetIn(walker);
}

// A level that leaves its collection to the game scene keeps whatever a save's group block holds:
// each level says what its events make of it. At its start, before any collection, none leaves it
// to the block.
TEST(GroupSaveRows, EveryLevelSaysWhatItsEventsMakeOfACollection) {
    for (int sceneId = kFirstSceneId; sceneId <= kLastSceneId; ++sceneId) {
        if (!IsLevelSceneId(sceneId))
            continue;
        std::string failure;
        const std::optional<int> task = grouprows::GroupTaskAtTheStart(sceneId, failure);
        ASSERT_TRUE(task.has_value()) << failure;
        EXPECT_NE(*task, static_cast<int>(GameScene::GroupTask::kAsSaved)) << "scene " << sceneId;
    }
}

void ExpectRowsHold(const GroupLevel& level) {
    savetable::ExpectNoFailingRows(grouprows::RunGroupRows(level));
}

TEST(GroupSaveRows, TheBarsCups) {
    ExpectRowsHold(
        {"the bar's cups",
         kSceneLevel001,
         -1,
         kSceneLevel002,
         [](walk::Walker& walker) { return walker.Run("when scene 2\n") && walker.ReadComics("the start comics"); },
         [](walk::Walker& walker) {
             return TakeGroupItems(
                 walker, [&] { return walker.Value(u"beer_cups_state") == 2 && walker.Idle(); },
                 "the cups handed over");
         },
         {}});
}

TEST(GroupSaveRows, TheRailwaysHooks) {
    ExpectRowsHold({"the railway's hooks",
                    kSceneLevel006Railroad,
                    0,
                    kSceneLevel07Hut,
                    [](walk::Walker& walker) {
                        return walker.Run("when scene 8\n") &&
                               EndDialogueWith(walker, {{u"box_state", 1}, {u"box_lock_click", 1}});
                    },
                    [](walk::Walker& walker) {
                        return TakeGroupItems(
                            walker,
                            [&] {
                                return walker.Value(u"find_kruk_mode") == 1 && walker.Collected(u"id_kit_06") &&
                                       walker.Idle();
                            },
                            "the hooks given");
                    },
                    {}});
}

// The planks lie on three screens and the collection keeps the player on the first: the demo never
// starts it, and nothing finishes it past the first screen's seven.
TEST(GroupSaveRows, TheMinesPlanksOnTheirFirstScreen) {
    ExpectRowsHold({"the mine's planks",
                    kSceneLevel09Mine,
                    1,
                    kSceneLevel10Temple,
                    [](walk::Walker& walker) {
                        return walk::MineStart(walker) && EndDialogueWith(walker, {{u"collect_planks", 1}});
                    },
                    [](walk::Walker& walker) {
                        return TakeGroupItems(
                            walker, [&] { return walker.Scene()->GetGroupCollectedCount() == 7 && walker.Idle(); },
                            "the first screen's planks counted");
                    },
                    {},
                    false});
}

TEST(GroupSaveRows, TheCampsHerbs) {
    ExpectRowsHold({"the camp's herbs",
                    kSceneLevel08Indians,
                    1,
                    kSceneLevel13HutReturn,
                    [](walk::Walker& walker) {
                        return walk::CampIntro(walker) &&
                               walker.TakeListedFinds({u"obj_feather", u"obj_pipe", u"obj_bead"}) &&
                               walker.Press(330, 370);
                    },
                    [](walk::Walker& walker) {
                        return TakeGroupItems(
                            walker,
                            [&] {
                                return walker.Value(u"collect_herbal_state") == 2 &&
                                       walker.Collected(u"kit_00_trava") && walker.Idle();
                            },
                            "the herbs collected");
                    },
                    {}});
}

// Saved on the dig site, not the screen the camp starts on: the gadget started again looks there.
TEST(GroupSaveRows, TheCampsCrystalsAgain) {
    ExpectRowsHold(
        {"the camp's crystals", kSceneLevel11IndiansReturn, 0, kSceneLevel10Temple,
         [](walk::Walker& walker) {
             return walk::CampReturnStart(walker, "") && GadgetIn(walker) && walk::CampReturnTent(walker) &&
                    walker.Press(980, 350) &&
                    walker.PassUntil(
                        [&] {
                            const std::u16string* screen = walker.Scene()->GetCurrentScreenId();
                            return screen && *screen == u"id_raskopki" && walker.Idle();
                        },
                        "on the dig site") &&
                    GadgetIn(walker);
         },
         [](walk::Walker& walker) {
             return GadgetIn(walker) && TakeWithTheGadget(walker, {u"mod_it_02"}) &&
                    walker.PassUntil([&] { return walker.Value(u"collect_all") == 3 && walker.Idle(); },
                                     "the dig site's take-all line over") &&
                    walk::CampReturnCave(walker) &&
                    walker.PassUntil([&] { return walker.Host().Game().GetCurrentSceneId() == kSceneLevel10Temple; },
                                     "the temple asked for", 1500);
         },
         // The temple's side save, written as the temple left for the camp: the camp
         // goes back only when it is there.
         [](const std::string& userFolder) {
             std::filesystem::copy_file(std::filesystem::path(VORREL_LEVEL11_FIXTURES) / "profile1_save_temple.xml",
                                        std::filesystem::path(userFolder) / "profile1_save_temple.xml",
                                        std::filesystem::copy_options::overwrite_existing);
         },
         false});
}

TEST(GroupSaveRows, TheHutsGlueAgain) {
    ExpectRowsHold({"the hut's glue",
                    kSceneLevel13HutReturn,
                    0,
                    kSceneLevel12BarReturn,
                    [](walk::Walker& walker) {
                        return walk::HutReturnCupboard(walker) && walk::HutReturnIntoTheDarkCellar(walker) &&
                               walk::HutReturnSecondCellar(walker) &&
                               EndDialogueWith(walker, {{u"start_collect_glue", 1}});
                    },
                    [](walk::Walker& walker) {
                        return TakeGroupItems(
                            walker,
                            [&] {
                                return walker.Value(u"level_state") == 2 && walker.Collected(level13::kItemGlue) &&
                                       walker.Idle();
                            },
                            "the glue given");
                    },
                    {}});
}

// The bar's second visit runs no collection: a running block put into its save is refused, and
// the hall's finds, the key and the hand-over to the mine follow as ever. A leaving block whose
// final item is the key would otherwise give it, and the level would end at once.
TEST(GroupSaveRows, TheBarAgainRefusesACollection) {
    const grouprows::ForeignBlock blocks[] = {
        {"a block leaving with the key as its final item",
         {"obj_mug", "obj_bottle"},
         "kit_00__1",
         GameScene::kGroupLeaving},
        {"a block collecting the hall's finds",
         {"obj_mug", "obj_key_ring", "obj_bottle"},
         "kit_00__1",
         GameScene::kGroupCollecting},
    };
    const GroupLevel level{"the bar again",
                           kSceneLevel12BarReturn,
                           0,
                           kSceneLevel09Mine,
                           [](walk::Walker& walker) { return walk::BarReturnStart(walker, ""); },
                           [](walk::Walker& walker) {
                               return walker.CheckValue(u"count_taked_items", 0) && walk::BarReturnFinds(walker) &&
                                      walk::BarReturnKey(walker) &&
                                      walker.PassUntil(
                                          [&] { return walker.Host().Game().GetCurrentSceneId() == kSceneLevel09Mine; },
                                          "the mine asked for", 1500);
                           },
                           {}};
    savetable::ExpectNoFailingRows(grouprows::RunForeignBlockRows(level, blocks));
}

// The railway before the box gives its hooks: the hooks' block, saved as if they ran, is refused,
// and the story starts the hooks' own collection, which the player finishes.
TEST(GroupSaveRows, TheRailwayRefusesItsHooksBeforeTheBoxGivesThem) {
    const std::vector<std::string> hooks{"mod_it_id_mod_it_00", "mod_it_id_mod_it_01", "mod_it_id_mod_it_02",
                                         "mod_it_id_mod_it_03", "mod_it_id_mod_it_04", "mod_it_id_mod_it_05"};
    const grouprows::ForeignBlock blocks[] = {
        {"the hooks collecting", hooks, "id_kit_06", GameScene::kGroupCollecting},
    };
    const GroupLevel level{"the railway before its hooks",
                           kSceneLevel006Railroad,
                           0,
                           kSceneLevel07Hut,
                           [](walk::Walker& walker) { return walker.Run("when scene 8\n"); },
                           [](walk::Walker& walker) {
                               return walker.CheckValue(u"collect_kruks_start", 0) &&
                                      EndDialogueWith(walker, {{u"box_state", 1}, {u"box_lock_click", 1}}) &&
                                      TakeGroupItems(
                                          walker,
                                          [&] {
                                              return walker.Value(u"find_kruk_mode") == 1 &&
                                                     walker.Collected(u"id_kit_06") && walker.Idle();
                                          },
                                          "the hooks given");
                           },
                           {}};
    savetable::ExpectNoFailingRows(grouprows::RunForeignBlockRows(level, blocks));
}

// The temple's three gadget groups: the blue room's spheres, the green room's cells and the red
// room's crystals.
TEST(GroupSaveRows, TheTemplesSpheres) {
    ExpectRowsHold(
        {"the temple's spheres",
         kSceneLevel10Temple,
         0,
         kSceneLevel11IndiansReturn,
         [](walk::Walker& walker) {
             // The ring's press takes the gadget, whose paper then gives way to the group.
             return walk::TempleFirstArrival(walker) && walker.Press(746, 618) &&
                    walker.PassUntil([&] { return walker.Collected(u"kit_00"); }, "the ring taken") && GadgetIn(walker);
         },
         [](walk::Walker& walker) {
             return TakeWithTheGadget(walker, {u"mod_it_00", u"mod_it_01", u"mod_it_02"}) &&
                    walker.PassUntil([&] { return walker.Value(u"find_spheres") == 2; }, "the spheres' group over") &&
                    walker.PassUntil(
                        [&] { return walker.Value(u"level_blue_state") == 4 && walker.Value(u"take_power") == 1; },
                        "the energy cell handed over", 1500);
         },
         {}});
}

TEST(GroupSaveRows, TheTemplesGreenCells) {
    ExpectRowsHold(
        {"the temple's green cells",
         kSceneLevel10Temple,
         0,
         kSceneLevel11IndiansReturn,
         [](walk::Walker& walker) {
             // The scarab pressed into its slot lights the gadget again.
             return walk::TempleBlueRoomSpheres(walker) && walk::TempleBlueRoomStatue(walker) &&
                    walk::TempleToThePortalRoom(walker) && walk::TempleToTheGreenRoom(walker) &&
                    walker.Press(830, 465) &&
                    walker.PassUntil([&] { return walker.Value(u"level_state") == 11; }, "the gadget lit again") &&
                    GadgetIn(walker);
         },
         [](walk::Walker& walker) {
             return GadgetInUnlessOver(walker) &&
                    TakeWithTheGadget(walker, {u"mod_it_00__2", u"mod_it_01__2", u"mod_it_00__1", u"mod_it_01__1",
                                               u"mod_it_02__1"}) &&
                    walker.PassUntil([&] { return walker.Value(u"level_state") == 12; }, "the tablet handed over");
         },
         {}});
}

// After the trip to the camp and back, through the temple's side save.
TEST(GroupSaveRows, TheTemplesRedCrystals) {
    ExpectRowsHold(
        {"the temple's red crystals",
         kSceneLevel10Temple,
         0,
         kSceneLevel09Mine,
         [](walk::Walker& walker) {
             return walk::TempleToTheCamp(walker) && walk::CampReturnStart(walker, "") && GadgetIn(walker) &&
                    walk::CampReturnTent(walker) && walk::CampReturnDigSite(walker) && walk::CampReturnCave(walker) &&
                    walker.PassUntil([&] { return walk::Temple(walker) && walker.Scene()->IsComicsPlaying(); },
                                     "the comics after the return", 3000) &&
                    walker.Run("wait 1500\nclick 512 384\nwait 500\n") &&
                    walker.PassUntil([&] { return walker.Value(u"start_collect_gudget_in_red_room") != 0; },
                                     "the red room's collection") &&
                    GadgetIn(walker);
         },
         [](walk::Walker& walker) {
             return GadgetInUnlessOver(walker) &&
                    TakeWithTheGadget(walker, {u"mod_it_04__3", u"mod_it_03__3", u"mod_it_02__3", u"mod_it_01__3",
                                               u"mod_it_00__3"}) &&
                    walker.PassUntil([&] { return walker.Collected(u"kit_00__3") && walker.Idle(); },
                                     "the red crystal given");
         },
         {}});
}

} // namespace
