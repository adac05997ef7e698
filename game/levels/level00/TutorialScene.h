#pragma once

#include "engine/audio/SoundCueTable.h"
#include "engine/scene/AbstractScene.h"
#include "engine/scene/Font.h"
#include "engine/scene/SceneMath.h"
#include "game/items/AniItem.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A click area of a tutorial step: left and top inside, right and bottom outside.
struct TutorialRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool Contains(int x, int y) const { return engine::HalfOpenRectContains(left, top, right, bottom, x, y); }
};
using TutorialRectList = std::vector<TutorialRect>;

// The prologue's tutorial: asks whether to play it, then shows for each of its fifteen steps a
// text box and a bobbing arrow, lets through only clicks on the step's targets and offers a
// skip button. The level decides when a step is done and calls NextStep. Events on its own
// publisher: 2 the player said yes, 1 no, 0 the tutorial ended (declined, skipped or done).
class CTutorialScene : public EAbstractScene {
public:
    static constexpr int kStepCount = 15;
    static constexpr int kEventFinished = 0;
    static constexpr int kEventNo = 1;
    static constexpr int kEventYes = 2;

    // States of Update.
    static constexpr int kStateBuilt = 0;
    static constexpr int kStateIdle = 2;
    static constexpr int kStateStarted = 4;
    static constexpr int kStateSkipShowing = 29;
    static constexpr int kStateStepShowing = 30;
    static constexpr int kStateStep = 33;
    static constexpr int kStateQuestion = 62;
    static constexpr int kStateAnswered = 63;
    static constexpr int kStateSkipped = 68;
    static constexpr int kStateStepClick = 74;
    static constexpr int kStateFinished = 85;

    // The corner that every step lets clicks through.
    static constexpr TutorialRect kAlwaysAllowed{5, 725, 88, 762};
    static constexpr int kTextWidth = 440;

    CTutorialScene();
    ~CTutorialScene() override;

    bool Init() override;
    void Update(std::uint32_t now) override;
    void Render(const SpriteHolder& holder) override;
    int OnLButtonDown(int x, int y, int keys) override;
    void OnMouseMove(int x, int y, int keys) override;

    // One list per step, in step order.
    void SetStepRects(std::vector<TutorialRectList> lists) { m_stepRects = std::move(lists); }
    void Start();
    void NextStep();
    void Finish();
    bool IsActive() const { return m_step >= 0 && m_step < kStepCount; }
    int GetStepCount() const { return kStepCount; }
    int GetCurrentStep() const { return m_step; }
    bool IsClickAllowed(int x, int y) const;
    void SetStepVisible(bool visible);
    bool IsStepVisible() const { return m_displayed; }
    bool IsAskingQuestion() const { return m_state == kStateQuestion; }
    // Started, its question shown or about to be, not answered yet.
    bool IsQuestionPending() const { return m_state == kStateStarted || m_state == kStateQuestion; }
    void HideAll();
    // The step and the display flag.
    void SaveState(std::vector<int>& values) const;
    void RestoreState(const std::vector<int>& values);

    int GetState() const { return m_state; }
    bool GetAnswer() const { return m_answer; }
    const std::vector<std::u16string>& GetStepLines() const { return m_stepLines; }
    const TutorialRect& GetSkipRect() const { return m_skipRect; }
    const AniItem& GetMessageBox() const { return m_messageBox; }
    const AniItem& GetArrow() const { return m_arrow; }
    const AniItem& GetExtraArrow() const { return m_extraArrow; }
    const AniItem& GetSkipButton() const { return m_skipButton; }
    // Where Render puts line i of the current step text.
    PointF StepLinePosition(int line) const;

private:
    struct StepLayout {
        const char16_t* textId;
        ItemPoint box;
        ItemPoint arrowStart;
        ItemPoint arrowEnd;
    };
    static const std::array<StepLayout, kStepCount> kSteps;

    void LoadItem(AniItem& item, const char16_t* file, ItemPoint point, int alpha);
    std::unique_ptr<EFont> MakeFont(const char16_t* fileName, std::uint32_t color, int letterSpacing);
    void SetStepText(int step);
    void HideQuestion();
    void ShowSkip();
    void BobArrow(AniItem& arrow, ItemPoint start, ItemPoint end);
    bool TakePendingClick(int& x, int& y);
    void FollowPointer(AniItem& highlight, const TutorialRect& rect);
    void DrawText(const SpriteHolder& holder, EFont* font, const std::u16string& text, float x, float y, int justify);
    static TutorialRect RectOf(const AniItem& item);
    static void SetFontColor(EFont* font, std::uint32_t color);

    SoundCueTable m_cues;
    std::unique_ptr<EFont> m_skipFont;
    std::unique_ptr<EFont> m_questionFont;
    std::unique_ptr<EFont> m_answerFont;
    std::unique_ptr<EFont> m_stepFont;
    std::unique_ptr<EFont> m_spareFont;
    std::u16string m_questionText;
    std::u16string m_skipText;
    std::u16string m_yesText;
    std::u16string m_noText;
    std::vector<std::u16string> m_stepTexts;
    std::vector<std::u16string> m_stepLines;
    std::vector<TutorialRectList> m_stepRects;

    AniItem m_skipButton;
    AniItem m_skipHighlight;
    AniItem m_questionPanel;
    AniItem m_messageBox;
    AniItem m_arrow;
    AniItem m_extraArrow;
    AniItem m_yesButton;
    AniItem m_yesHighlight;
    AniItem m_noButton;
    AniItem m_noHighlight;

    int m_state = kStateBuilt;
    int m_step = -1;
    bool m_answer = false;
    bool m_clickPending = false;
    int m_clickX = -1;
    int m_clickY = -1;
    int m_pointerX = -1;
    int m_pointerY = -1;
    int m_extraArrowIndex = 0;
    bool m_displayed = true;
    TutorialRect m_skipRect;
    TutorialRect m_yesRect;
    TutorialRect m_noRect;
    std::uint32_t m_lastNow = 0;
};
