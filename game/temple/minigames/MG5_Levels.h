#pragma once

#include "game/temple/minigames/MG5_AbstractLevel.h"

#include <array>
#include <string>
#include <vector>

// What the host gives each board: its folder, timings, layers, cells, colours and shapes.
struct MG5_BoardData {
    std::u16string folder;
    int duration = 1000;
    int baseChips = 3;
    int kindCount = 2;
    int chipsPerMove = 1;
    std::array<ItemPoint, MG5_AbstractLevel::kLayerCount> layerPoints{};
    int chipDuration = 200;
    std::vector<ItemPoint> cells;
    std::vector<std::u16string> chipNames;
    int shapeDuration = 1000;
    std::vector<std::u16string> closedNames;
    std::vector<ItemPoint> closedPoints;
    std::vector<int> shapeKinds;
    std::vector<std::u16string> openNames;
    std::vector<ItemPoint> openPoints;
    int hiddenShapes = 0;
    int markerDuration = 100;
    std::u16string marker = u"cell_item.xml";
};

constexpr int kMG5_BoardCount = 3;
// Board k (0 to 2); board 0 for any other k.
const MG5_BoardData& MG5_BoardDataFor(int k);

// Runs the host's set-up of a board with its data, from its duration to its start.
void SetUpBoard(MG5_AbstractLevel& board, const MG5_BoardData& data);

class MG5_Level_1 : public MG5_AbstractLevel {
public:
    explicit MG5_Level_1(EAbstractScene* scene) : MG5_AbstractLevel(scene, 0) {}
    void BuildLayout() override;
};

class MG5_Level_2 : public MG5_AbstractLevel {
public:
    explicit MG5_Level_2(EAbstractScene* scene) : MG5_AbstractLevel(scene, 0) {}
    void BuildLayout() override;
};

class MG5_Level_3 : public MG5_AbstractLevel {
public:
    explicit MG5_Level_3(EAbstractScene* scene) : MG5_AbstractLevel(scene, 0) {}
    void BuildLayout() override;
};
