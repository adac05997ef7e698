/*
 * Runs the minigame strip from loaded objects held by integer handles, with -1 for those not
 * loaded yet. LoadHelpResources creates the objects and puts them in one slide group with a few
 * shared points, so that captions and sparkle paths travel with the images. UpdateHelp then
 * advances the objects, polls the buttons and turns clicks into published events or hook calls,
 * and last hands a clock without pauses to UpdateHintCharge. The charge state set there decides
 * what the skip button, marker and sparkles show, and DrawHelp only reads it. StartHintCharge
 * merely arms a charge; the next update stamps its start time.
 */
#include "game/interface/MinigameHelpScene.h"

#include "engine/core/InputState.h"
#include "engine/data/Log.h"
#include "engine/data/Random.h"
#include "engine/data/Strings.h"
#include "engine/data/TextTable.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneMath.h"
#include "game/interface/PanelSlide.h"
#include "game/story/FieldReader.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr std::u16string_view kLeftMenuFile = u"interface1/help_minigame/left_menu.xml";
constexpr std::u16string_view kRightSkipFile = u"interface1/help_minigame/right_skip_game.xml";
constexpr std::u16string_view kDiaryImageFile = u"interface1/help_minigame/dnevnik_mg.xml";
constexpr std::u16string_view kDiaryLightFile = u"interface1/help_minigame/dnevnik_mg_light.xml";
constexpr std::u16string_view kMainMenuButtonFile = u"interface1/help_minigame/button_mainmenu_for_minigame.xml";
constexpr std::u16string_view kHelpButtonFile = u"interface1/help_minigame/button_help.xml";
constexpr std::u16string_view kDiaryButtonFile = u"interface1/help_minigame/button_dnevnik.xml";
constexpr std::u16string_view kSkipButtonFile = u"interface1/help_minigame/button_skip_game.xml";
constexpr std::u16string_view kMarkerFile = u"interface1/help_minigame/button_skip_game_line.xml";
constexpr std::u16string_view kHintFilledParticles = u"particles/hint_filled.xml";
constexpr std::u16string_view kCollectAllParticles = u"particles/hint_collect_all.xml";
constexpr std::u16string_view kHintFullSound = u"sounds/01/si_002.ogg";
constexpr std::u16string_view kClickSound = u"sounds/01/smm_001.ogg";

// Font names longer than this name no font.
constexpr std::size_t kMaxFontNameUnits = 1023;

// Left and right ends of the outlines that the sparkles follow, in screen coordinates for the
// panel in its shown place. Both ends of a pair share one y, and CapsulePoint relies on that. With
// the half height of 14, the skip outline has its straight edges at y 725 and 753.
constexpr PointF kSkipCapsule[2] = {{825.0f, 739.0f}, {893.0f, 739.0f}};
constexpr PointF kDiaryCapsule[2] = {{959.0f, 734.0f}, {1006.0f, 734.0f}};
constexpr float kCapsuleHalfWidth = 10.0f;
constexpr float kCapsuleHalfHeight = 14.0f;

constexpr std::uint32_t kHoverFadeMs = 50;

// Centre x and colour of each caption; the main-menu caption has a shadow first.
constexpr float kCaptionCentres[EMinigameHelpScene::kCaptionCount] = {88.0f, 108.0f, 858.0f, 982.0f};
constexpr std::uint32_t kCaptionColours[EMinigameHelpScene::kCaptionCount] = {0xFF160F0Fu, 0xFF000000u, 0xFF000000u,
                                                                              0xFF000000u};
// One pixel right of the main-menu caption's centre of 88; DrawCaptions also puts the shadow one
// pixel lower.
constexpr float kShadowCentre = 89.0f;
constexpr std::uint32_t kShadowColour = 0x4CFFFFFFu;

// The charge marker's scale curve: it grows in over the first ninth and shrinks away at the end.
constexpr float kMarkerGrowEnd = 0.1111f;
constexpr float kMarkerGrowBase = 0.4f;
constexpr float kMarkerShrinkStart = 0.9089f;
// About 1 / (1 - 0.9089), so the shrink phase maps progress 0.9089 to 1 onto 0 to 1. Change it
// together with kMarkerShrinkStart.
constexpr float kMarkerShrinkRate = 10.976949f;
constexpr float kHelpHalfPi = 1.5707963f;
constexpr float kMarkerRun = 87.0f;

// Common look of the two emitters made from the hint particle file; they differ only in rate. A
// null emitter is accepted, so set-up goes on when one is absent.
void SetUpSparkles(ParticleSystem2d* emitter, int rate) {
    if (!emitter)
        return;
    emitter->SetBlendMode(ParticleSystem2d::kBlendAdditive);
    emitter->SetColor(0xFF777777u, true);
    emitter->SetRate(rate);
    emitter->SetUniformScale(1.0f);
    emitter->SetAlphas(0, 255, 0);
    emitter->SetSpeedRange(2, 4);
    emitter->SetDuration(-1);
}

} // namespace

// The points exist from construction because drawing and updating dereference them without a null
// check. They are shared so that the slide group and this scene work on the same objects.
EMinigameHelpScene::EMinigameHelpScene()
    : m_panelOffset(std::make_shared<PointF>()), m_skipEnds{std::make_shared<PointF>(kSkipCapsule[0]),
                                                            std::make_shared<PointF>(kSkipCapsule[1])},
      m_diaryEnds{std::make_shared<PointF>(kDiaryCapsule[0]), std::make_shared<PointF>(kDiaryCapsule[1])} {}

EMinigameHelpScene::~EMinigameHelpScene() = default;

// ---- Set-up ----

bool EMinigameHelpScene::OnParam(const std::string& name, const std::string& value, const std::string& param) {
    if (name == "minigame_button_mainmenu_text")
        ReadCaption(kCaptionMainMenu, value, param);
    else if (name == "minigame_button_help_text")
        ReadCaption(kCaptionHelp, value, param);
    else if (name == "minigame_button_skip_text")
        ReadCaption(kCaptionSkip, value, param);
    else if (name == "minigame_button_dnevnik")
        ReadCaption(kCaptionDiary, value, param);
    else if (name == "minigame_hint_time")
        m_period = kDefaultPeriodMs; // the file cannot change it; levels call SetHintPeriod
    return true;
}

// Splits the value into a font file name, x and y, in that order, while param is the key of the
// localized text. Reading the same caption again overwrites the earlier one.
void EMinigameHelpScene::ReadCaption(Caption caption, const std::string& value, const std::string& param) {
    HelpPanelCaption& target = m_captions[static_cast<std::size_t>(caption)];
    const std::u16string wide = WideFromUtf8(value);
    WideFieldReader reader(wide);
    std::u16string fontName;
    int x = 0;
    int y = 0;
    reader.ReadWord(fontName, kMaxFontNameUnits);
    reader.ReadInt(x);
    reader.ReadInt(y);
    // An empty name gives -1, for which GetHelpCaptionFont returns null, so DrawCaptions passes
    // over the caption.
    target.fontIndex = fontName.empty() ? -1 : GetFontIndex(fontName);
    target.position = {static_cast<float>(x), static_cast<float>(y)};
    target.text = ETextTable::Instance().GetTextByWString(WideFromUtf8(param));
}

// Searches the fonts already loaded before trying the file, so captions with the same file name
// share one font. A failed load is not remembered: the next request for that name tries the file
// again.
int EMinigameHelpScene::GetFontIndex(const std::u16string& fileName) {
    for (std::size_t i = 0; i < m_fonts.size(); ++i) {
        if (m_fonts[i]->fileName == fileName)
            return static_cast<int>(i);
    }
    auto record = std::make_unique<HelpPanelFont>();
    record->fileName = fileName;
    // The nothrow form turns a failed allocation into null, which the test below treats like a
    // failed load.
    record->font.reset(new (std::nothrow) EFont());
    // The font loader names a file it cannot read; such captions are simply not drawn.
    if (!record->font || !record->font->Load(fileName))
        return -1;
    // Only loaded fonts enter the list, and they are only appended, so an index stored in a
    // caption stays valid.
    m_fonts.push_back(std::move(record));
    return static_cast<int>(m_fonts.size()) - 1;
}

EFont* EMinigameHelpScene::GetHelpCaptionFont(int fontIndex) const {
    if (fontIndex < 0 || fontIndex >= static_cast<int>(m_fonts.size()))
        return nullptr;
    return m_fonts[static_cast<std::size_t>(fontIndex)]->font.get();
}

bool EMinigameHelpScene::LoadHelpResources() {
    m_leftMenu = AddAniObject(kLeftMenuFile);
    m_rightSkip = AddAniObject(kRightSkipFile);
    m_diaryImage = AddAniObject(kDiaryImageFile);
    m_diaryLight = AddAniObject(kDiaryLightFile);

    // These buttons act through UpdateHelp, which polls each one with WasClicked.
    m_mainMenuButton = AddButton(kMainMenuButtonFile, nullptr, nullptr);
    m_helpButton = AddButton(kHelpButtonFile, nullptr, nullptr);
    m_diaryButton = AddButton(kDiaryButtonFile, nullptr, nullptr);
    m_skipButton = AddButton(kSkipButtonFile, nullptr, nullptr);

    m_marker = AddAniObject(kMarkerFile);

    m_hintSparkles = AddParticleSystem(kHintFilledParticles);
    SetUpSparkles(GetParticleSystem(m_hintSparkles), 70);
    // A second emitter from the same file, because the skip and diary outlines need separate
    // positions and are switched on and off separately.
    m_diaryGlow = AddParticleSystem(kHintFilledParticles);
    SetUpSparkles(GetParticleSystem(m_diaryGlow), 100);
    m_diarySparkles = AddParticleSystem(kCollectAllParticles);
    if (ParticleSystem2d* sparkles = GetParticleSystem(m_diarySparkles)) {
        sparkles->SetBlendMode(ParticleSystem2d::kBlendAdditive);
        sparkles->SetColor(0xFF444499u, true);
        sparkles->SetRate(150);
        sparkles->SetUniformScale(3.0f);
        sparkles->SetAlphas(0, 255, 0);
        sparkles->SetSpeedRange(15, 30);
        // This emitter has a fixed place and is not in the slide group, which is why
        // DrawDiarySparkles draws it only while the panel is fully shown.
        sparkles->SetPositionInt(934, 676);
        ParticleRect area{0, 0, 85, 44};
        sparkles->SetSpawnRect(area);
        sparkles->SetLifeRange(500, 500);
        // Straight up, every one of them.
        sparkles->SetAngleRange(-1.5707964f, -1.5707964f, false);
        sparkles->SetDuration(-1);
    }

    // The group is filled only after everything above is loaded, since it takes the handles by
    // value. The three emitters stay out: two are placed from the capsule ends on each update and
    // the third is fixed.
    ClearSlideGroup(kSlideGroup);
    for (int handle : {m_leftMenu, m_rightSkip, m_diaryImage, m_diaryLight, m_mainMenuButton, m_helpButton,
                       m_diaryButton, m_skipButton, m_marker})
        AddObjectToSlideGroup(kSlideGroup, handle);
    // Captions are drawn text and have no handle, so this point carries the slide to them:
    // DrawCaptions adds its y to each caption.
    AddPointToSlideGroup(kSlideGroup, m_panelOffset);
    AddPointToSlideGroup(kSlideGroup, m_skipEnds[0]);
    AddPointToSlideGroup(kSlideGroup, m_skipEnds[1]);
    AddPointToSlideGroup(kSlideGroup, m_diaryEnds[0]);
    AddPointToSlideGroup(kSlideGroup, m_diaryEnds[1]);
    // The panel starts hidden below the screen, its captions and sparkle paths with it.
    SetSlideGroupAtOnce(kSlideGroup, false);

    m_cues.AddCue(kHintFullCue, kHintFullSound, 0);
    m_cues.AddCue(kClickCue, kClickSound, 0);
    return true;
}

// ---- Showing and enabling ----

bool EMinigameHelpScene::SetShown(bool shown, bool atOnce) {
    // The buttons change state at once, before the slide is over. A panel on its way out is
    // therefore already disabled, and one on its way in is already enabled, apart from a skip
    // button that is still charging.
    SetButtonsEnabled(shown);
    SlidePanelGroup(*this, kSlideGroup, shown, atOnce);
    return true;
}

bool EMinigameHelpScene::IsFullyShown() const {
    // The group's rest position is the panel's shown place; its end position is the hidden one.
    return GetSlideGroupState(kSlideGroup) == SceneSlideGroups::kAtRest;
}

bool EMinigameHelpScene::IsOutOfView() const {
    return GetSlideGroupState(kSlideGroup) == SceneSlideGroups::kAtEnd;
}

bool EMinigameHelpScene::IsInView() const {
    const int state = GetSlideGroupState(kSlideGroup);
    // A state of -1 must be excluded by itself, or a group that does not exist would count as in
    // view.
    return state != -1 && state != SceneSlideGroups::kAtEnd;
}

// The cast yields null both for a missing object and for one that is not a button, so callers test
// the result.
EButton* EMinigameHelpScene::Button(int handle) const {
    return dynamic_cast<EButton*>(GetAniObject(handle));
}

void EMinigameHelpScene::SetButtonsEnabled(bool enabled) {
    for (int handle : {m_mainMenuButton, m_helpButton, m_diaryButton}) {
        if (EButton* button = Button(handle))
            button->SetEnabled(enabled);
    }
    // Disabling goes through in every case, but enabling is passed over during a charge.
    // UpdateHintCharge enables the button itself once the charge is full.
    if (EButton* skip = Button(m_skipButton); skip && !(m_charging && enabled))
        skip->SetEnabled(enabled);
}

bool EMinigameHelpScene::IsPointOnButtons(int x, int y) const {
    for (int handle : {m_helpButton, m_mainMenuButton, m_diaryButton, m_skipButton}) {
        if (EButton* button = Button(handle); button && button->HitTest(x, y))
            return true;
    }
    return false;
}

bool EMinigameHelpScene::IsPointOnSidePanel(int x, int y) const {
    for (int handle : {m_leftMenu, m_rightSkip, m_diaryImage}) {
        EAniObject* piece = GetAniObject(handle);
        // Invisible pieces do not count as part of the strip, even when the point lies in their
        // rectangle.
        if (!piece || !piece->IsVisible())
            continue;
        const platform::gfx::Rect rect = piece->GetScreenRect();
        // Right and bottom edges are exclusive: a piece from x 0 to 100 is hit at 99 but not at
        // 100.
        if (x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom)
            return true;
    }
    return IsPointOnButtons(x, y);
}

void EMinigameHelpScene::OnMouseMove(int x, int y, int keys) {
    EAbstractScene::OnMouseMove(x, y, keys);
}

void EMinigameHelpScene::OnPause(bool paused) {
    const int state = GetSlideGroupState(kSlideGroup);
    // The pause is passed on only for a charge that is running or full, and only with the panel at
    // rest or returning. Otherwise m_paused keeps its value.
    if (IsHintStarted() && (state == SceneSlideGroups::kAtRest || state == SceneSlideGroups::kReturning))
        SetHintPaused(paused);
}

// ---- Skip charge ----

void EMinigameHelpScene::StartHintCharge() {
    m_pauseStart = -1;
    SetHintPaused(false);
    m_charging = true;
    m_chargeStart = -1;
    SetHintSparkles(false);
    if (EAniObject* skip = GetAniObject(m_skipButton))
        skip->SetVisible(true);
}

// Clears both the flag and the progress, because IsHintStarted is true if either says so. This
// does not begin a new charge; StartHintCharge does that and shows the button again.
void EMinigameHelpScene::ResetHint() {
    m_charging = false;
    m_progress = 0.0f;
    SetHintSparkles(false);
    for (int handle : {m_skipButton, m_marker}) {
        if (EAniObject* object = GetAniObject(handle))
            object->SetVisible(false);
    }
}

void EMinigameHelpScene::SetHintPeriod(int ms) {
    // UpdateHintCharge divides by the period, so zero must not get in. A new period also applies
    // to a running charge: 30000 ms into 60000 is 0.5, and changing the period to 120000 makes it
    // 0.25 at the next update.
    if (ms <= 0) {
        engine::LogWarning("minigame panel: a recharge period of %d ms is refused; it stays %d ms", ms, m_period);
        return;
    }
    m_period = ms;
}

void EMinigameHelpScene::SetHintSparkles(bool on) {
    ParticleSystem2d* sparkles = GetParticleSystem(m_hintSparkles);
    if (!on) {
        if (sparkles)
            sparkles->StopEmitting(false);
        return;
    }
    if (sparkles)
        sparkles->Start(-1);
    // The sparkles start wherever the panel is, but the sound needs the panel in view, so a charge
    // that fills while it is hidden stays silent.
    if (IsFullyShown())
        m_cues.Play(kHintFullCue, false, 0, -1);
}

// ---- Diary ----

void EMinigameHelpScene::SetDiaryOpen(bool open) {
    // Buttons are locked while the diary is open and released when it closes, except a skip button
    // that is still charging.
    SetButtonsEnabled(!open);
    if (open) {
        // The event is a local object, gone once this block ends. It is published before
        // m_diaryOpen changes, so code running inside Publish still sees the old state. Closing
        // publishes nothing.
        event_system::CEvent event(kEventOpenDiary);
        Publish(static_cast<event_system::CEventPublisher*>(this), &event);
    }
    m_diaryOpen = open;
}

void EMinigameHelpScene::StartDiaryHighlight() {
    SetDiaryGlow(true);
    SetDiarySparkle(true);
}

void EMinigameHelpScene::SetDiaryGlow(bool on) {
    if (ParticleSystem2d* glow = GetParticleSystem(m_diaryGlow)) {
        if (on)
            glow->Start(-1);
        else
            glow->StopEmitting(false);
    }
}

void EMinigameHelpScene::SetDiarySparkle(bool on) {
    if (ParticleSystem2d* sparkles = GetParticleSystem(m_diarySparkles)) {
        if (on)
            sparkles->Start(-1);
        else
            sparkles->StopEmitting(false);
    }
}

// ---- Per frame ----

void EMinigameHelpScene::DrawHelp(const SpriteHolder& holder) {
    // Later objects cover earlier ones: the diary light lies over the diary image, and the buttons
    // over both.
    for (int handle : {m_leftMenu, m_diaryImage, m_diaryLight, m_rightSkip, m_mainMenuButton, m_helpButton,
                       m_diaryButton, m_skipButton})
        DrawObject(holder, handle);
    // The marker belongs to an unfinished charge. After ResetHint the progress is 0 and this test
    // can still pass; the marker stays hidden then because ResetHint made it invisible.
    if (m_progress < 1.0f && IsFullyShown())
        DrawObject(holder, m_marker);
    DrawObject(holder, m_hintSparkles);
    DrawCaptions(holder);
    DrawDiarySparkles(holder);
    if (m_diaryOpen)
        DrawMinigame(holder);
}

void EMinigameHelpScene::DrawCaptions(const SpriteHolder& holder) {
    for (int i = 0; i < kCaptionCount; ++i) {
        const HelpPanelCaption& caption = m_captions[static_cast<std::size_t>(i)];
        EFont* font = GetHelpCaptionFont(caption.fontIndex);
        if (!font)
            continue;
        // Only y comes from the parameter file and the slide. Horizontally each text is centred on
        // its fixed value: a main-menu text 40 wide starts at 68, its shadow at 69. The shadow
        // goes first so that the text covers it.
        const float y = caption.position.y + m_panelOffset->y;
        const float width = font->GetTextWidth(caption.text);
        if (i == kCaptionMainMenu) {
            font->SetColor(kShadowColour, true);
            font->DrawText(holder, caption.text, {kShadowCentre - width / 2.0f, y + 1.0f}, 0);
        }
        font->SetColor(kCaptionColours[i], true);
        font->DrawText(holder, caption.text, {kCaptionCentres[i] - width / 2.0f, y}, 0);
    }
}

void EMinigameHelpScene::DrawDiarySparkles(const SpriteHolder& holder) {
    if (!IsFullyShown())
        return;
    DrawObject(holder, m_diaryGlow);
    DrawObject(holder, m_diarySparkles);
}

// About half the draws, those above 1000, land on the rounded ends: up to 1500 on the right one,
// beyond that on the left. The others land on the straight edges, above 500 on the upper and the
// rest on the lower.
PointF EMinigameHelpScene::CapsulePoint(PointF left, PointF right) {
    const int r = RandomInt() % 2000;
    if (r > 1000) {
        // One of three spots on either rounded end.
        const bool leftEnd = r > 1500;
        // The left end uses 90, 150 or 210 degrees and the right end -90, -30 or 30, so the points
        // lie on the outer side of each end. For the left skip end (825, 739) at 150 degrees, the
        // point is about (816.3, 746).
        const int degrees = (leftEnd ? 90 : -90) + 60 * (RandomInt() % 3);
        const float a = static_cast<float>(degrees) / 360.0f * 2.0f * engine::kPi;
        const PointF end = leftEnd ? left : right;
        return {end.x + kCapsuleHalfWidth * std::cos(a), end.y + kCapsuleHalfHeight * std::sin(a)};
    }
    // Anywhere along the upper or the lower edge.
    const float x = left.x + RandomUnit() * (right.x - left.x);
    // Screen y grows downwards, so subtracting the half height gives the upper edge. Only the left
    // end's y is used, as both ends are level.
    return {x, r > 500 ? left.y - kCapsuleHalfHeight : left.y + kCapsuleHalfHeight};
}

void EMinigameHelpScene::UpdateDiaryGlow(std::uint32_t now) {
    UpdateObject(now, m_diaryGlow);
    // The emitter jumps to another random point of the outline on each update, which spreads its
    // particles round the diary button. The ends are read afresh, so the outline follows the
    // slide.
    if (EAniObject* glow = GetAniObject(m_diaryGlow)) {
        const PointF point = CapsulePoint(*m_diaryEnds[0], *m_diaryEnds[1]);
        glow->SetPosition(point.x, point.y);
    }
}

void EMinigameHelpScene::UpdateDiaryHover() {
    EButton* button = Button(m_diaryButton);
    EAniObject* light = GetAniObject(m_diaryLight);
    // With the button disabled, as while the diary is open, no new fade is asked for and the light
    // keeps its alpha or finishes the fade it has.
    if (!button || !light || !button->IsEnabled())
        return;
    const EInputState& input = GlobalInputState();
    const bool hit = button->HitTest(input.mouseX, input.mouseY);
    // If the pointer leaves halfway through a fade to 255, the target becomes 0 and differs from
    // m_diaryLightTarget, so the reverse fade starts at once. On the next update target and fade
    // agree, and nothing is asked.
    const std::uint8_t target = hit ? 255 : 0;
    // Asking again every frame would restart the fade each time and the light would never move:
    // ask once per change of target, and again only when the fade has ended short of it.
    if (light->GetAlpha() != target && (!light->IsFading() || m_diaryLightTarget != target)) {
        light->FadeTo(target, kHoverFadeMs);
        m_diaryLightTarget = target;
    }
}

void EMinigameHelpScene::UpdateHelp(std::uint32_t now) {
    if (m_diaryOpen)
        UpdateMinigame(now);
    for (int handle : {m_mainMenuButton, m_helpButton, m_diaryButton, m_skipButton, m_diaryImage, m_diaryLight})
        UpdateObject(now, handle);
    UpdateDiaryGlow(now);
    UpdateObject(now, m_diarySparkles);
    UpdateDiaryHover();
    UpdateObject(now, m_hintSparkles);
    if (EAniObject* sparkles = GetAniObject(m_hintSparkles)) {
        const PointF point = CapsulePoint(*m_skipEnds[0], *m_skipEnds[1]);
        sparkles->SetPosition(point.x, point.y);
    }

    if (EButton* button = Button(m_mainMenuButton); button && button->WasClicked()) {
        PlayClick();
        event_system::CEvent event(kEventMainMenu);
        Publish(static_cast<event_system::CEventPublisher*>(this), &event);
    }
    if (EButton* button = Button(m_helpButton); button && button->WasClicked()) {
        PlayClick();
        ShowMinigameHelp();
    }
    if (EButton* button = Button(m_diaryButton); button && button->WasClicked())
        SetDiaryOpen(true);
    // A click while the panel slides in is dropped whole: resetting a full charge without
    // solving the minigame would throw the player's wait away.
    if (EButton* button = Button(m_skipButton); button && button->WasClicked() && IsFullyShown()) {
        PlayClick();
        // The reset comes before the hook so that an override of SkipMinigame may start a new
        // charge; in the other order the reset would wipe it out.
        ResetHint();
        SkipMinigame(1.0f);
    }

    // t is the clock with all finished pauses taken out. A pause from 10000 to 14000 adds 4000 to
    // m_pausedTotal, so at 14000 t is again 10000 and the charge goes on where it stopped.
    std::uint32_t t = now - static_cast<std::uint32_t>(m_pausedTotal);
    if (!m_charging) {
        m_pauseStart = -1;
        m_pausedTotal = 0;
    } else if (m_pauseStart == -1 && m_paused) {
        // Stored in shifted time, like t, so that earlier pauses are not counted twice when this
        // one ends.
        m_pauseStart = static_cast<int>(t);
    } else if (m_pauseStart != -1 && !m_paused) {
        m_pausedTotal += static_cast<int>(t - static_cast<std::uint32_t>(m_pauseStart));
        m_pauseStart = -1;
        // t was computed before this pause joined the total. Without a fresh value, the charge
        // would jump ahead by the length of the pause for this update.
        t = now - static_cast<std::uint32_t>(m_pausedTotal);
    }
    UpdateHintCharge(t);
}

void EMinigameHelpScene::UpdateHintCharge(std::uint32_t t) {
    if (!m_charging)
        return;
    // During a pause the time is held at the moment it began, so progress stands still while
    // button and marker are still placed.
    if (m_pauseStart != -1)
        t = static_cast<std::uint32_t>(m_pauseStart);
    EButton* skip = Button(m_skipButton);
    EAniObject* marker = GetAniObject(m_marker);
    // The first update after StartHintCharge only records the start and sets up the button and
    // marker; progress is computed from the next one on.
    if (m_chargeStart == -1) {
        m_chargeStart = static_cast<int>(t);
        if (skip) {
            skip->SetVisible(true);
            skip->SetEnabled(false);
        }
        if (marker)
            marker->SetVisible(true);
        SetHintSparkles(false);
        return;
    }
    // Unsigned subtraction gives the right elapsed time even when the millisecond clock wraps, and
    // storing the start as int loses no bits. With a period of 60000, 15000 ms give 0.25.
    m_progress = static_cast<float>(t - static_cast<std::uint32_t>(m_chargeStart)) /
                 static_cast<float>(static_cast<std::uint32_t>(m_period));
    // The charge ends on the first update past the period, not exactly on it. Clamping to exactly
    // 1 matters because IsHintStarted compares with 1.0f. Since m_charging is cleared, this block
    // runs once per charge, and the code below still runs with 1 to show the button at full width.
    if (m_progress > 1.0f) {
        m_progress = 1.0f;
        m_charging = false;
        if (skip)
            skip->SetEnabled(true);
        SetHintSparkles(true);
    }
    if (!skip)
        return;
    const platform::gfx::Rect rect = skip->GetScreenRect();
    // The visible part of the button grows from the left with progress, two pixels being added to
    // the full width: a button 98 wide shows 50 pixels at 0.5.
    const int w = static_cast<int>(static_cast<float>(rect.right - rect.left + 2) * m_progress);
    skip->SetSourceRect(0, 0, w, rect.bottom - rect.top);
    if (!marker)
        return;
    marker->SetOrientation(EAniObject::kOrientCentre);
    const PointF at = skip->GetPosition();
    // The marker is placed relative to the button, so it keeps to the edge of the fill wherever
    // the panel is: at progress 0.5 it stands 45.5 pixels right of the button's position.
    marker->SetPosition(at.x + 2.0f + kMarkerRun * m_progress, at.y + 12.0f);
    // Full height is the default between the two phases. Growing starts at 0.4, gives 0.85 at
    // progress 0.05 and is capped at 1 from about 0.067. Shrinking follows a sine from 90 to 180
    // degrees: 1 at 0.9089, about 0.76 at 0.95 and about 0 at the end. Only the vertical scale
    // changes.
    float v = 1.0f;
    if (m_progress < kMarkerGrowEnd)
        v = std::min(1.0f, kMarkerGrowBase + 9.0f * m_progress);
    else if (m_progress > kMarkerShrinkStart)
        v = std::sin((m_progress - kMarkerShrinkStart) * kMarkerShrinkRate * engine::kPi / 2.0f + kHelpHalfPi);
    marker->SetScale(1.0f, v);
}

void EMinigameHelpScene::PlayClick() {
    m_cues.Play(kClickCue, false, 0, -1);
}
