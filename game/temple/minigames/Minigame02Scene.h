#pragma once

#include "game/temple/minigames/TempleRoomMinigame.h"

#include <array>
#include <utility>
#include <vector>

// The green room: a picture in sixteen pieces lies scrambled; two chosen pieces swap places, and a
// piece that reaches its own place locks and opens. Sixteen home pieces end the minigame.
class CTemple_Minigame02Scene : public TempleRoomMinigame {
public:
    static constexpr int kPieceCount = 16;
    static constexpr int kSwapMs = 500;
    static constexpr int kPulse = 0xFF60;
    static constexpr int kPulseMs = 500;
    static constexpr float kWaitMs = 1500.0f;
    static constexpr platform::gfx::Rect kGrid{316, 154, 766, 604};
    // Piece i's own place; place 14 lies a pixel right of its column.
    static constexpr std::array<ItemPoint, kPieceCount> kHomePlaces{{{320, 159},
                                                                     {430, 159},
                                                                     {539, 159},
                                                                     {649, 159},
                                                                     {320, 269},
                                                                     {430, 269},
                                                                     {539, 269},
                                                                     {649, 269},
                                                                     {320, 379},
                                                                     {430, 379},
                                                                     {539, 379},
                                                                     {649, 379},
                                                                     {320, 489},
                                                                     {430, 489},
                                                                     {540, 489},
                                                                     {649, 489}}};
    // The fixed chain of swaps that scrambles the home places into the start layout.
    static constexpr std::array<std::pair<int, int>, 15> kScrambleChain{{{13, 14},
                                                                         {14, 7},
                                                                         {7, 9},
                                                                         {9, 11},
                                                                         {11, 5},
                                                                         {5, 15},
                                                                         {15, 4},
                                                                         {4, 1},
                                                                         {1, 12},
                                                                         {12, 8},
                                                                         {8, 6},
                                                                         {6, 3},
                                                                         {3, 2},
                                                                         {2, 10},
                                                                         {10, 0}}};

    CTemple_Minigame02Scene();

    bool Init() override;
    void Update(std::uint32_t now) override;

    // The home place each piece starts on: the chain applied once to the home table.
    static std::array<int, kPieceCount> StartLayout();

    // For tests.
    AniItem& Piece(int index) { return m_pieces[static_cast<std::size_t>(index)]; }
    AniItem& OpenPiece(int index) { return m_openPieces[static_cast<std::size_t>(index)]; }
    AniItem& Highlight() { return m_highlight; }
    AniItem& SelectionFrame() { return m_selectionFrame; }
    AniItem& FinalPicture() { return m_finalPicture; }
    int GetPlacedCount() const { return m_placedCount; }
    bool IsSolved() const { return m_solved; }
    int GetClickPhase() const { return m_clickPhase; }
    int GetFirst() const { return m_first; }
    bool IsHighlightAllowed() const { return m_highlightAllowed; }

private:
    void UpdatePuzzle(std::uint32_t now) override;
    void RenderPuzzle(const SpriteHolder& holder) override;
    void OnPress(int x, int y) override;
    void OnHover(int x, int y) override;
    void OnBegin(std::uint32_t now) override;
    void UpdatePieces(std::uint32_t now) override;
    void FadeOutForSkip() override;
    bool SkipFadeDone() const override;
    std::u16string_view BeginCue() const override { return u"mg_2_sound_golo"; }

    void LoadPieces();
    void UpdatePlay(std::uint32_t now);
    // The piece that has just come home fades into its open picture once its move is over;
    // false while it still moves.
    bool SettlePlaced(int piece, bool& placed);
    void Swap();
    void FadeOutPieces();
    int PieceUnder(int x, int y) const;
    bool SwapRunning() const;

    std::vector<AniItem> m_pieces;
    std::vector<AniItem> m_openPieces;
    AniItem m_highlight;
    AniItem m_selectionFrame;
    AniItem m_finalPicture;
    bool m_highlightAllowed = true;
    int m_hovered = 0;
    int m_first = 0;
    int m_second = 0;
    int m_clickPhase = 0;
    int m_swapRequest = 0;
    bool m_firstPlaced = false;
    bool m_secondPlaced = false;
    int m_placedCount = 0;
    bool m_solved = false;
    ItemTween m_wait{-1.0f, kWaitMs, 0.0f};
};
