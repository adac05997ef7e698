#pragma once

#include "engine/scene/Font.h"
#include "engine/scene/SpriteHolder.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CLevel07_Hizhina;

// The diary found in the cellar, read as a book of four spreads (mode 3 of the level).
class HutDiaryViewer {
public:
    explicit HutDiaryViewer(CLevel07_Hizhina& level) : m_level(level) {}

    bool Load();
    void Open();
    void Render(const SpriteHolder& holder);
    void Update(std::uint32_t now);
    // The press of mode 3.
    int OnLButtonDown(int x, int y, int keys);

    int back = -1;
    int backButton = -1;
    int nextButton = -1;
    std::array<int, 4> pictures{-1, -1, -1, -1};
    int currentSpread = 0;
    int reservedInt = 0;
    EFont font;
    std::array<std::vector<std::u16string>, 8> pageLines;
    int shownSpread = 0;

private:
    void Turn(int step);
    void UpdateDiaryOver(std::uint32_t now);

    CLevel07_Hizhina& m_level;
};
