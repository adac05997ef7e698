#pragma once

#include "engine/audio/SoundCueTable.h"
#include "engine/data/ObjectParamsLoader.h"
#include "engine/scene/AbstractScene.h"
#include "engine/scene/Font.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One caption of the side panel: its font (an index into the panel's fonts, -1 when it has
// none), its localized text and the position read with it.
struct HelpPanelCaption {
    int fontIndex = -1;
    std::u16string text;
    PointF position;
};

// A caption font, loaded once per file name.
struct HelpPanelFont {
    std::u16string fileName;
    std::unique_ptr<EFont> font;
};

// The strip shown at the bottom of the screen while a minigame is open, in place of the
// interface panel: main menu and help on the left, the skip charge and the diary on the right.
// The skip button fills over the recharge period (time in pauses excluded); when full, sparkles
// circle it and a click solves the minigame. It is a scene aspect like the other panels: a level
// combines it around one shared scene and parameter loader, draws and updates it through
// DrawHelp and UpdateHelp and overrides its four hooks. It moves with slide group 1.
//
// Events on the scene's publisher: 256 when the diary button was clicked, 257 for the main-menu
// button.
class EMinigameHelpScene : public virtual ObjectParamsLoader, public virtual EAbstractScene {
public:
    static constexpr int kEventOpenDiary = 256;
    static constexpr int kEventMainMenu = 257;
    static constexpr int kSlideGroup = 1;
    static constexpr int kDefaultPeriodMs = 60000;
    static constexpr std::u16string_view kParamFile = u"minigamehelp_init_params.xml";
    static constexpr std::u16string_view kHintFullCue = u"хинт заполнился";
    static constexpr std::u16string_view kClickCue = u"клик на кнопку";

    enum Caption { kCaptionMainMenu = 0, kCaptionHelp = 1, kCaptionSkip = 2, kCaptionDiary = 3, kCaptionCount = 4 };

    EMinigameHelpScene();
    ~EMinigameHelpScene() override;

    // ---- Set-up ----
    // The caption keys and "minigame_hint_time"; every other key is ignored. Always true.
    bool OnParam(const std::string& name, const std::string& value, const std::string& param) override;
    // The index of the font of that file, loading it the first time; -1 when it cannot be loaded.
    int GetFontIndex(const std::u16string& fileName);
    // Images, buttons, marker, emitters, slide group 1 (hidden) and cues. Always true: what
    // cannot be loaded is left out.
    bool LoadHelpResources();

    // ---- Hooks for the owner: empty here ----
    // Drawn last while the diary is open; the result is not used.
    virtual bool DrawMinigame(const SpriteHolder&) { return false; }
    // Run first in UpdateHelp while the diary is open.
    virtual void UpdateMinigame(std::uint32_t) {}
    // A click on the full skip button while the panel rests in view; 1.0 solves it all.
    virtual int SkipMinigame(float) { return -1; }
    virtual void ShowMinigameHelp() {}

    // ---- Scene slots ----
    bool Init() override { return LoadHelpResources(); }
    void Render(const SpriteHolder& holder) override { DrawHelp(holder); }
    void Update(std::uint32_t now) override { UpdateHelp(now); }
    void OnMouseMove(int x, int y, int keys) override;
    void OnPause(bool paused) override;

    // ---- Showing and enabling ----
    bool SetShown(bool shown, bool atOnce);
    bool IsFullyShown() const;
    // Hidden and at rest: not in view, nor coming or going.
    bool IsOutOfView() const;
    // Shown, coming or going (a strip never loaded is none of these).
    bool IsInView() const;
    // A charging skip button stays disabled.
    void SetButtonsEnabled(bool enabled);
    bool IsPointOnButtons(int x, int y) const;
    // On the strip as it is drawn: its three pieces or its buttons.
    bool IsPointOnSidePanel(int x, int y) const;

    // ---- Skip charge ----
    void StartHintCharge();
    void ResetHint();
    bool IsHintStarted() const { return m_charging || m_progress == 1.0f; }
    // Below 1 ms there is no period to fill over: refused with a warning.
    void SetHintPeriod(int ms);
    void SetHintPaused(bool paused) { m_paused = paused; }
    void SetHintSparkles(bool on);

    // ---- Diary ----
    void SetDiaryOpen(bool open);
    void StartDiaryHighlight();
    void SetDiaryGlow(bool on);
    void SetDiarySparkle(bool on);

    // ---- Per frame ----
    void DrawHelp(const SpriteHolder& holder);
    void DrawCaptions(const SpriteHolder& holder);
    void DrawDiarySparkles(const SpriteHolder& holder);
    void UpdateHelp(std::uint32_t now);
    void UpdateHintCharge(std::uint32_t t);
    void UpdateDiaryGlow(std::uint32_t now);
    void UpdateDiaryHover();

    // A random point of the oval ring through the capsule ends left and right.
    static PointF CapsulePoint(PointF left, PointF right);

    // ---- State, for owners and tests ----
    bool IsCharging() const { return m_charging; }
    float GetProgress() const { return m_progress; }
    int GetPeriod() const { return m_period; }
    int GetChargeStart() const { return m_chargeStart; }
    int GetPauseStart() const { return m_pauseStart; }
    int GetPausedTotal() const { return m_pausedTotal; }
    bool IsHintPaused() const { return m_paused; }
    bool IsDiaryOpenOverMinigame() const { return m_diaryOpen; }
    PointF GetPanelOffset() const { return *m_panelOffset; }
    PointF GetSkipCapsuleEnd(int index) const { return *m_skipEnds[static_cast<std::size_t>(index & 1)]; }
    PointF GetDiaryCapsuleEnd(int index) const { return *m_diaryEnds[static_cast<std::size_t>(index & 1)]; }
    const HelpPanelCaption& GetHelpCaption(int index) const { return m_captions[static_cast<std::size_t>(index)]; }
    // Null for -1 or an index past the list.
    EFont* GetHelpCaptionFont(int fontIndex) const;
    int GetHelpFontCount() const { return static_cast<int>(m_fonts.size()); }
    const SoundCueTable& GetHelpCues() const { return m_cues; }
    // The owner applies the player's volumes to these.
    SoundCueTable& GetHelpCues() { return m_cues; }

    int GetLeftMenu() const { return m_leftMenu; }
    int GetRightSkip() const { return m_rightSkip; }
    int GetDiaryImage() const { return m_diaryImage; }
    int GetDiaryLight() const { return m_diaryLight; }
    int GetMainMenuButton() const { return m_mainMenuButton; }
    int GetHelpButton() const { return m_helpButton; }
    int GetSkipButton() const { return m_skipButton; }
    int GetDiaryButton() const { return m_diaryButton; }
    int GetChargeMarker() const { return m_marker; }
    int GetHintSparkles() const { return m_hintSparkles; }
    int GetDiaryGlow() const { return m_diaryGlow; }
    int GetDiarySparkles() const { return m_diarySparkles; }

private:
    EButton* Button(int handle) const;
    void PlayClick();
    void ReadCaption(Caption caption, const std::string& value, const std::string& param);

    SoundCueTable m_cues;
    int m_leftMenu = -1;
    int m_rightSkip = -1;
    int m_diaryImage = -1;
    int m_diaryLight = -1;
    int m_mainMenuButton = -1;
    int m_helpButton = -1;
    int m_skipButton = -1;
    int m_diaryButton = -1;
    int m_marker = -1;
    std::vector<std::unique_ptr<HelpPanelFont>> m_fonts;
    int m_hintSparkles = -1;
    std::array<HelpPanelCaption, kCaptionCount> m_captions;
    bool m_charging = false;
    int m_chargeStart = -1;
    int m_period = kDefaultPeriodMs;
    float m_progress = 0.0f;
    int m_pauseStart = -1;
    int m_pausedTotal = 0;
    bool m_paused = false;
    // Points of slide group 1: they follow the panel's slide.
    std::shared_ptr<PointF> m_panelOffset;
    std::array<std::shared_ptr<PointF>, 2> m_skipEnds;
    bool m_diaryOpen = false;
    int m_diaryGlow = -1;
    std::array<std::shared_ptr<PointF>, 2> m_diaryEnds;
    int m_diarySparkles = -1;
    // The alpha the diary light was last asked to fade to.
    int m_diaryLightTarget = -1;
};
