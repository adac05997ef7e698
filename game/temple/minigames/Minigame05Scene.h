#pragma once

#include "engine/audio/SoundCueTable.h"
#include "engine/scene/AbstractScene.h"
#include "game/items/AniArray.h"
#include "game/items/AniItem.h"
#include "game/items/PSItem.h"
#include "game/temple/minigames/MG5_AbstractLevel.h"
#include "game/temple/minigames/MinigameProtocol.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class EFont;

// The temple's last puzzle: three boards played in turn. This scene builds them, forwards input
// to the current one and plays everything around them: the cover sliding off the crystal, the
// plate with its messages, the stars flying into a constellation for each solved board, the
// notice and rebuild of a full board, the reload button and the skip. It tells the level how far
// it has come through its result events.
class CTemple_Minigame05Scene : public EAbstractScene, public IMinigameCueSource {
public:
    enum State : int {
        kPlayDone = 0,
        kFirstFrame = 11,
        kWaitForStart = 12,
        kCoverUp = 14,
        kCoverMoving = 15,
        kCrystalFading = 16,
        kBeforeFlash = 17,
        kFlash = 18,
        kHighlight = 19,
        kCoverDown = 20,
        kWaitForBriefing = 22,
        kBriefing = 23,
        kBoardOpening = 24,
        kMessageAppearing = 25,
        kMessageShown = 26,
        kMessageVanishing = 27,
        kPlay = 33,
        kSkip = 37,
        kSkipClosing = 38,
        kSkipConstellations = 39,
        kReload = 40,
        kReloadClosing = 41,
        kSolved = 45,
        kSolvedChipsFading = 46,
        kSolvedPause = 47,
        kSolvedShapesFading = 48,
        kStarsFly = 49,
        kBoardClosing = 50,
        kBigStarFlies = 51,
        kConstellationAppears = 52,
        kFullNotice = 79,
        kFullNoticeAppearing = 80,
        kFullNoticeShown = 81,
        kFullNoticeVanishing = 82,
        kFullRebuild = 83,
        kDone = 85,
    };
    // Published when the third board's message has gone, or once a skip has shown the rest of
    // the sky; the level's other codes are those of MinigameResultEvent.
    static constexpr int kResultEnded = 1;
    static constexpr int kBoardCount = 3;
    static constexpr int kEmitterCount = 4;
    static constexpr int kReloadLayerCount = 4;
    static constexpr int kCircleCount = 7;

    CTemple_Minigame05Scene();
    ~CTemple_Minigame05Scene() override;

    bool Init() override;
    int OnMessage(int message, int parameter) override;
    void Update(std::uint32_t now) override;
    void Render(const SpriteHolder& holder) override;
    int OnLButtonDown(int x, int y, int keys) override;
    int OnLButtonDown2(int x, int y, int keys) override;
    int OnLButtonUp(int x, int y, int keys) override;
    int OnRButtonDown(int x, int y, int keys) override;
    void OnMouseMove(int x, int y, int keys) override;
    SoundCueTable& GetMinigameCues() override { return m_cues; }

    // The one-shot timer: true once more than waitTime has passed since its first call.
    bool WaitElapsed(std::uint32_t now);
    // The same, taking 2000 ms as waitTime when it starts.
    bool WaitLong(std::uint32_t now);

    int GetState() const { return m_state; }
    int GetBoardIndex() const { return m_boardIndex; }
    MG5_AbstractLevel* GetBoard() const { return m_board; }
    MG5_AbstractLevel* GetBoardAt(int k) const;
    float GetWaitTime() const { return m_waitTime; }
    bool IsReloadArmed() const { return m_reloadArmed; }
    bool IsReloadClicked() const { return m_reloadClicked; }
    AniItem& ReloadLayer(int layer) { return m_reloadButton.Items().Items()[static_cast<std::size_t>(layer)]; }
    AniItem& Constellation(int k) { return m_constellations[static_cast<std::size_t>(k)].Items().Items()[0]; }
    AniItem& PlateItem() { return m_plate.Items()[0]; }
    AniItem& Cover() { return m_cover; }
    AniItem& Crystal() { return m_crystal; }
    AniItem& CrystalFlash() { return m_crystalFlash; }
    PSItem& StarEmitter(int i) { return m_starEmitters[static_cast<std::size_t>(i)]; }
    PSItem& BigStar() { return m_bigStar; }
    EFont* MessageFont() const { return m_messageFont.get(); }
    EFont* NoMoreStepsFont() const { return m_noMoreStepsFont.get(); }
    const std::u16string& MessageText() const { return m_messageText; }

private:
    void LoadBackground();
    void LoadTexts();
    void LoadReloadButton();
    void LoadCircles();
    void LoadConstellations();
    void LoadMessagePlate();
    void LoadStarParticles();
    void LoadCues();
    std::unique_ptr<MG5_AbstractLevel> CreateBoard(int k);
    void CreateBoards();
    void SelectBoard(int k);
    void DeleteBoards();
    void SetStarRates();
    void PublishResult(int code);
    void Play(const char16_t* cue) { m_cues.Play(cue); }

    void UpdateBoard(std::uint32_t now);
    void UpdateReload(std::uint32_t now);
    void UpdateConstellations(std::uint32_t now);
    void UpdateEmitters(std::uint32_t now);
    static void UpdateFont(EFont* font, std::uint32_t now);
    static void FadeFont(EFont* font, int alpha);
    static bool FontFading(const EFont* font);
    void ShowPlate(float scaleX, EFont* font);
    void HidePlate(EFont* font);
    void PlayStep(std::uint32_t now);
    void OpeningStep(std::uint32_t now);
    void SolvedStep(std::uint32_t now);
    void ClearSolvedBoardStep(std::uint32_t now);
    void CloseSolvedBoardStep(std::uint32_t now);
    void MessageStep(std::uint32_t now);
    void SkipStep(std::uint32_t now);
    void ReloadStep(std::uint32_t now);
    void FullBoardStep(std::uint32_t now);
    void StartStars();
    void DrawText(const SpriteHolder& holder, EFont* font, const std::u16string& text, int x, int y);

    int m_state = kFirstFrame;
    AniItem m_background;
    AniItem m_foreground;
    AniItem m_sLines;
    AniItem m_niche;
    AniItem m_cover;
    AniItem m_crystal;
    AniItem m_crystalFlash;
    AniItem m_crystalHighlight;
    AniGroup m_reloadButton;
    AniGroup m_circles;
    AniItem m_constellationBack;
    std::vector<AniGroup> m_constellations;
    AniArray m_plate;
    std::unique_ptr<EFont> m_noMoreStepsFont;
    std::u16string m_noMoreStepsText;
    std::unique_ptr<EFont> m_reloadFont;
    std::u16string m_reloadText;
    std::unique_ptr<EFont> m_messageFont;
    std::u16string m_messageText;
    std::vector<PSItem> m_starEmitters;
    PSItem m_bigStar;
    std::array<std::unique_ptr<MG5_AbstractLevel>, kBoardCount> m_boards;
    MG5_AbstractLevel* m_board = nullptr;
    int m_boardIndex = 0;
    bool m_reloadArmed = false;
    bool m_reloadClicked = false;
    float m_waitStart = -1.0f;
    float m_waitTime = 500.0f;
    float m_waitProgress = 0.0f;
    bool m_firstStart = true;
    SoundCueTable m_cues;
};
