// The bar continued from its own save with each of its values damaged and with its block
// removed, cut short or written twice.
#include "engine/core/GameCodes.h"
#include "game/levels/level01/Level01Scene.h"
#include "tests/game/levels/support/DamagedSaveTable.h"

#include <gtest/gtest.h>

namespace {

TEST(BarDamagedSave, EveryDamagedValueAndBlockContinuesWithTheMenu) {
    savetable::LevelTable table;
    table.level = "bar";
    table.sceneId = kSceneLevel001;
    table.block.Attribute("state", Level001Scene::kViewHall, Level001Scene::kViewFinishComics)
        .Int("first-say pending", -1, 0)
        .Int("machine leave step", -1, 1)
        .Int("machine entry mode", 0, 2)
        .Int("recipe half pending", 0, 2)
        .Flag("tube key flag")
        .Int("left barrel step", 0, 4)
        .Int("right barrel step", 0, 4)
        .Int("cup delivery step", 0, 4);
    table.savedStages = {Level001Scene::kViewHall, Level001Scene::kViewMachine, Level001Scene::kViewRecipe,
                         Level001Scene::kViewStartComics, Level001Scene::kViewFinishComics};
    table.find = "mod_it_id_beer_cup1";
    savetable::ExpectEveryRowHolds(table);
}

} // namespace
