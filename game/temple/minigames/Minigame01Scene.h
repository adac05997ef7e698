#pragma once

#include "game/items/FinalImage.h"
#include "game/temple/minigames/Minigame01PairTile.h"
#include "game/temple/minigames/MinigameProtocol.h"
#include "game/temple/minigames/TempleRoomMinigame.h"

#include <array>
#include <vector>

// The blue room: sixteen covered tiles holding eight pairs. Two tiles open a try; a pair vanishes,
// any other two turn back. Eight pairs show the final image and end the minigame.
class CTemple_Minigame01Scene : public TempleRoomMinigame, public IMinigameCueSource {
public:
    static constexpr int kTileCount = 16;
    static constexpr int kPairCount = 8;
    static constexpr int kMatchFadeMs = 500;
    static constexpr std::array<int, 4> kColumns{325, 415, 505, 595};
    static constexpr std::array<int, 4> kRows{195, 286, 378, 469};
    static constexpr platform::gfx::Rect kGrid{325, 195, 595 + 94, 469 + 94};
    // The image grows by its progress and keeps the last step's scale: over a single millisecond
    // it would stay many times its size.
    static constexpr int kFinalImageMs = 1000;

    CTemple_Minigame01Scene();

    bool Init() override;
    // Every code gets the cue table, through MinigameCueTable; 0 also skips.
    int OnMessage(int code, int parameter) override;
    // The right button skips.
    int OnRButtonDown(int x, int y, int keys) override;
    SoundCueTable& GetMinigameCues() override { return m_cues; }

    // For tests: the tiles, as the player would see them.
    const PairTile& Tile(int index) const { return m_tiles[static_cast<std::size_t>(index)]; }
    int GetPairsFound() const { return m_pairsFound; }
    int GetHovered() const { return m_hovered; }
    bool IsSolved() const { return m_solved; }
    AniItem& Highlight() { return m_highlight; }
    FinalImage& GetFinalImage() { return m_finalImage; }

private:
    void UpdatePuzzle(std::uint32_t now) override;
    void RenderPuzzle(const SpriteHolder& holder) override;
    void OnPress(int x, int y) override;
    void OnHover(int x, int y) override;
    void UpdatePieces(std::uint32_t now) override;
    void FadeOutForSkip() override;
    bool SkipFadeDone() const override;
    std::u16string_view BeginCue() const override { return u"mg_1_sound_golo"; }

    void LoadTiles();
    void UpdatePlay(std::uint32_t now);
    void Evaluate();
    void FadeOutTiles();
    void FadeOutDecoration();
    PairTile& TileAt(int index) { return m_tiles[static_cast<std::size_t>(index)]; }

    std::vector<PairTile> m_tiles;
    AniItem m_highlight;
    bool m_highlightAllowed = true;
    FinalImage m_finalImage;
    int m_hovered = 0;
    int m_first = 0;
    int m_second = 0;
    bool m_solved = false;
    int m_pairsFound = 0;
    int m_clickPhase = 0;
    int m_openRequest = 0;
    int m_comparePhase = 0;
};
