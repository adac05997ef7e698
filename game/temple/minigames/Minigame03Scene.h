#pragma once

#include "game/items/RotateButton.h"
#include "game/temple/minigames/TempleRoomMinigame.h"

#include <array>
#include <vector>

// The red room: sixteen pieces of a picture, each turned by one to three quarters; a click turns
// the hovered piece a quarter more. All sixteen upright end the minigame.
class CTemple_Minigame03Scene : public TempleRoomMinigame {
public:
    static constexpr int kButtonCount = 16;
    static constexpr int kButtonMs = 250;
    static constexpr int kFinalMs = 3000;
    static constexpr float kWaitMs = 1062.5f;
    static constexpr std::array<int, 4> kColumns{323, 432, 541, 650};
    static constexpr std::array<int, 4> kRows{162, 271, 380, 489};
    static constexpr platform::gfx::Rect kGrid{323, 162, 650 + 115, 489 + 115};

    // Draws each button's quarter turns from the shared generator, button 0 first.
    CTemple_Minigame03Scene();

    bool Init() override;
    void Update(std::uint32_t now) override;

    // For tests.
    const RotateButton& Button(int index) const { return m_buttons[static_cast<std::size_t>(index)]; }
    int GetUprightCount() const { return m_uprightCount; }
    int GetHovered() const { return m_hovered; }
    bool IsSolved() const { return m_solved; }
    AniItem& FinalPicture() { return m_finalPicture; }
    AniItem& Highlight() { return m_highlight; }

private:
    void UpdatePuzzle(std::uint32_t now) override;
    void RenderPuzzle(const SpriteHolder& holder) override;
    void OnPress(int x, int y) override;
    void OnHover(int x, int y) override;
    void UpdatePieces(std::uint32_t now) override;
    void FadeOutForSkip() override;
    bool SkipFadeDone() const override;
    std::u16string_view BeginCue() const override { return u"mg_3_sound_golo"; }

    void UpdatePlay(std::uint32_t now);
    void TurnHovered();
    bool AnyButtonTurning() const;
    // The one-shot wait; true once it has run out.
    bool WaitElapsed(std::uint32_t now);
    RotateButton& ButtonAt(int index) { return m_buttons[static_cast<std::size_t>(index)]; }

    std::vector<RotateButton> m_buttons;
    AniItem m_highlight;
    bool m_highlightAllowed = true;
    AniItem m_finalPicture;
    int m_hovered = 0;
    bool m_turnRequest = false;
    int m_uprightCount = 0;
    bool m_solved = false;
    ItemTween m_wait{-1.0f, kWaitMs, 0.0f};
};
