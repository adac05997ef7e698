// The main menu's backdrop: column lights, light patches, fog, the figure with its hologram, the
// localized logo with its glints, and the frame around everything.
#include "engine/data/Random.h"
#include "engine/scene/AniObject.h"
#include "engine/scene/SceneMath.h"
#include "game/frontend/MainMenuScene.h"

#include <cmath>
#include <memory>
#include <new>
#include <string>

namespace {

// One row of three column lights. Each light first travels from its own start to target in
// firstMoveMs. Every later trip runs from the shared restart point to the same target in
// restartMoveMs. The rows here match m_colonRows index by index.
struct ColonRowLayout {
    const char16_t* file;
    std::array<PointF, 3> start;
    std::array<int, 3> firstMoveMs;
    PointF restart;
    PointF target;
    std::array<int, 3> restartMoveMs;
};

// In the first row light 1 covers the whole way, 296 to -518, in 10 s, while light 0 begins near
// the middle, at -110, and needs 5 s. Both then repeat in 10 s, so they stay half a trip apart.
// Light 2 is faster and overtakes them: 4.5 s for each repeat.
const std::array<ColonRowLayout, 3> kColonRows = {{
    {u"mainmenu/main/colon_light0.xml",
     {{{-15.0f, -110.0f}, {-15.0f, 296.0f}, {-15.0f, -110.0f}}},
     {5000, 10000, 2500},
     {-15.0f, 296.0f},
     {-15.0f, -518.0f},
     {10000, 10000, 4500}},
    {u"mainmenu/main/colon_light1.xml",
     {{{199.0f, -117.0f}, {199.0f, 197.0f}, {199.0f, -117.0f}}},
     {5000, 10000, 2500},
     {199.0f, 197.0f},
     {199.0f, -471.0f},
     {10000, 10000, 5500}},
    {u"mainmenu/main/colon_light2.xml",
     {{{364.0f, -36.0f}, {364.0f, 111.0f}, {364.0f, -41.0f}}},
     {5000, 10000, 2500},
     {364.0f, 141.0f},
     {364.0f, -254.0f},
     {10000, 10000, 6000}},
}};

constexpr int kColonPeriodMs = 2000;
constexpr int kLightFlashPeriodMs = 3000;
constexpr int kLightPeriodMs = 5000;
constexpr int kStepsPeriodMs = 5000;
constexpr int kHologramPeriodMs = 80;
constexpr int kPulseMs = 5000;
constexpr int kFogMoveMs = 10000;
constexpr std::array<std::uint8_t, 12> kFlicker = {51, 100, 76, 128, 178, 51, 153, 204, 100, 153, 51, 76};

constexpr PointF kFogStart{212.0f, 416.0f};
constexpr PointF kFogEnd{54.0f, 416.0f};
constexpr PointF kFog2Start{-724.0f, 430.0f};
constexpr PointF kFog2End{-871.0f, 429.0f};

// A backdrop timer: takes the time when idle, fires once strictly more than the period has gone
// and is idle again until the next frame.
bool TimerFires(int& start, std::uint32_t now, int periodMs) {
    // With frames 16 ms apart and a period of 80, a timer set at 0 does not fire at 80, since the
    // test is strict, but at 96. It is set again at 112, so the true interval is a little longer
    // than the period.
    const int time = static_cast<int>(now);
    if (start == -1) {
        start = time;
        return false;
    }
    if (time - start > periodMs) {
        start = -1;
        return true;
    }
    return false;
}

// Writes exactly two digits, so the number must lie between 0 and 99: 3 after "mainmenu/main/l_"
// gives "mainmenu/main/l_03.xml".
std::u16string Numbered(const char16_t* prefix, int number) {
    std::u16string name(prefix);
    name += static_cast<char16_t>(u'0' + number / 10);
    name += static_cast<char16_t>(u'0' + number % 10);
    name += u".xml";
    return name;
}

} // namespace

// Creates the backdrop objects, keeps their handles and starts the first moves and pulses, which
// UpdateBackdrop then carries on. The order of creation is not the order of drawing; DrawBackdrop
// and DrawFrame set that through the handles.
void CMainMenuScene::CreateBackdrop() {
    static constexpr const char16_t* kFrameFiles[] = {u"interface1/frame/up.xml",
                                                      u"interface1/frame/down.xml",
                                                      u"interface1/frame/left.xml",
                                                      u"interface1/frame/right.xml",
                                                      u"interface1/frame/left_up_corner.xml",
                                                      u"interface1/frame/right_up_corner.xml",
                                                      u"interface1/frame/left_down.xml"};
    // m_frame's size drives the loop, so the list needs a file for each slot. DrawFrame refers to
    // the pieces by their index here, so reordering the files changes what lies on top.
    for (std::size_t i = 0; i < m_frame.size(); ++i)
        m_frame[i] = AddAniObject(kFrameFiles[i]);

    m_back = AddAniObject(u"mainmenu/main/back.xml");

    for (std::size_t row = 0; row < kColonRows.size(); ++row) {
        const ColonRowLayout& layout = kColonRows[row];
        for (std::size_t i = 0; i < 3; ++i) {
            const int handle = AddAniObject(layout.file);
            m_colonRows[row].objects[i] = handle;
            if (EAniObject* light = GetAniObject(handle)) {
                // 128 is also the dim value UpdateBackdrop fades to, so the lights begin in their
                // dim state.
                light->SetAlpha(128);
                light->SetPositionVector(layout.start[i]);
                light->MoveTo(layout.target.x, layout.target.y, layout.firstMoveMs[i]);
            }
        }
    }

    m_colonMask = AddAniObject(u"mainmenu/main/colon_mask.xml");
    m_lightDots = AddAniObject(u"mainmenu/main/light_dots.xml");
    // This is the object's own PulseAlpha, not the scene's method of that name: it makes no entry
    // in m_pulses and needs no help from UpdateBackdrop's pulse loop.
    if (EAniObject* dots = GetAniObject(m_lightDots))
        dots->PulseAlpha(25, 114, kPulseMs);

    for (std::size_t i = 0; i < m_lf.size(); ++i) {
        m_lf[i] = AddAniObject(Numbered(u"mainmenu/main/l_f_", static_cast<int>(i)));
        // 25 is the rest alpha that the later pulses of these lights return to; the two values
        // must agree or a light would change its resting brightness after its first pulse.
        SetObjectParam(m_lf[i], kObjAlpha, 25, 0);
    }
    // The last light is given a pulse of its own here, while UpdateBackdrop's random pulses pick
    // from indexes 0 to 5.
    if (EAniObject* last = GetAniObject(m_lf.back()))
        last->PulseAlpha(76, 178, kPulseMs);

    m_rockBack = AddAniObject(u"mainmenu/main/rock_back.xml");
    for (std::size_t i = 0; i < m_l0.size(); ++i) {
        m_l0[i] = AddAniObject(Numbered(u"mainmenu/main/l_", static_cast<int>(i)));
        SetObjectParam(m_l0[i], kObjAlpha, 25, 0);
    }

    m_fog = AddAniObject(u"mainmenu/main/tuman.xml");
    if (EAniObject* fog = GetAniObject(m_fog)) {
        fog->SetAlpha(0);
        fog->SetPositionVector(kFogStart);
        fog->MoveTo(kFogEnd.x, kFogEnd.y, kFogMoveMs);
    }
    // The pulse takes 5 s up and 5 s down, about as long as the 10 s move. The fog is therefore
    // faint at both ends of its way, and the jump back to the start hardly shows.
    PulseAlpha(m_fog, 0, 178, kPulseMs);
    m_fogState = 0;

    m_fog2 = AddAniObject(u"mainmenu/main/tuman2.xml");
    m_lightSteps1 = AddAniObject(u"mainmenu/main/light_steps_1.xml");
    m_lightSteps2 = AddAniObject(u"mainmenu/main/light_steps_2.xml");
    // These three stay invisible until a call of PulseAlpha from UpdateBackdrop brings them up.
    for (int handle : {m_fog2, m_lightSteps1, m_lightSteps2})
        SetObjectParam(handle, kObjAlpha, 0, 0);

    m_figure = AddAniObjectAndPlay(u"mainmenu/main/orlena2/cobj_00.xml", 0);
    m_gadget = AddAniObject(u"mainmenu/main/orlena2/gudget.xml");
    m_figureBack = AddAniObject(u"mainmenu/main/orlena2/back.xml");
    m_hologramLight = AddAniObject(u"mainmenu/main/hologramm_light.xml");
    m_hologram = AddAniObjectAndPlay(u"mainmenu/main/hologramm.xml", 0);

    // The localized logo is one picture, not a description.
    std::unique_ptr<EAniObject> logo(new (std::nothrow) EAniObject());
    if (logo) {
        logo->AddAnimation();
        // The logo joins the scene only if its texture loads. Otherwise the unique_ptr frees it
        // here and m_logo keeps its earlier value; on success AddObject takes over the ownership.
        if (logo->AddFramesFromTextures({u"localization_tex\\04_eng.png"}, {EAniObject::kTexModeDefault})) {
            logo->SetPosition(468.0f, 0.0f);
            logo->PlayAnimation(0, -1);
            logo->Stop();
            m_logo = AddObject(std::unique_ptr<EAbstractObject>(std::move(logo)), kKindAni);
        }
    }

    static constexpr const char16_t* kGlintFiles[] = {u"mainmenu/logo/cobj_00.xml", u"mainmenu/logo/cobj_01.xml"};
    m_glints[0].points = {{702.0f, 95.0f}, {757.0f, 42.0f}, {594.0f, 101.0f}};
    m_glints[1].points = {{902.0f, 96.0f}, {832.0f, 93.0f}, {846.0f, 159.0f}, {564.0f, 129.0f}};
    for (std::size_t i = 0; i < m_glints.size(); ++i) {
        m_glints[i].sparkle = AddAniObject(kGlintFiles[i]);
        SetObjectParam(m_glints[i].sparkle, kObjVisible, 0, 0);
    }
}

// Starts the first half of a pulse, the fade to peakAlpha, and notes the rest in m_pulses for
// UpdateBackdrop. Each half takes durationMs, so 5000 gives a pulse of about 10 s. A request for a
// missing object or one still fading is dropped, so pulses on one object do not overlap.
void CMainMenuScene::PulseAlpha(int object, std::uint8_t restAlpha, std::uint8_t peakAlpha, int durationMs) {
    EAniObject* target = GetAniObject(object);
    if (target == nullptr || target->IsFading())
        return;
    m_pulses.push_back({object, restAlpha, peakAlpha, durationMs, false});
    // The fade has to begin in this same call: UpdateBackdrop takes an unfinished entry whose
    // object is not fading as one that has reached its peak.
    target->FadeTo(peakAlpha, static_cast<std::uint32_t>(durationMs));
}

// Advances the backdrop by one frame. Objects are updated before their moves are tested, so a move
// that has just ended is followed up in the same frame.
void CMainMenuScene::UpdateBackdrop(std::uint32_t now) {
    // Column lights: now and then one brightens or dims; each rises and starts again below.
    if (TimerFires(m_colonTimer, now, kColonPeriodMs)) {
        // The remainders serve as indexes, here and in the picks below, so this counts on
        // RandomInt not returning negative numbers.
        const int row = RandomInt() % 3;
        const int index = RandomInt() % 3;
        const std::uint8_t alpha = RandomInt() % 1000 < 500 ? 255 : 128;
        SetObjectParam(m_colonRows[static_cast<std::size_t>(row)].objects[static_cast<std::size_t>(index)], kObjFadeTo,
                       alpha, kPulseMs);
    }
    for (std::size_t row = 0; row < m_colonRows.size(); ++row) {
        const ColonRowLayout& layout = kColonRows[row];
        for (std::size_t i = 0; i < 3; ++i) {
            const int handle = m_colonRows[row].objects[i];
            UpdateObject(now, handle);
            EAniObject* light = GetAniObject(handle);
            // A light that has arrived goes back to the row's restart point, not to its own start,
            // which serves for the first trip alone.
            if (light && !light->IsMoving()) {
                light->SetPositionVector(layout.restart);
                light->MoveTo(layout.target.x, layout.target.y, layout.restartMoveMs[i]);
            }
        }
    }

    // The light dots circle an ellipse, one turn in 24 seconds.
    UpdateObject(now, m_lightDots);
    if (m_lightDotsStart == -1)
        m_lightDotsStart = static_cast<int>(now);
    if (EAniObject* dots = GetAniObject(m_lightDots)) {
        // Twelve seconds make t = 1, half a turn. At 0 ms the dots stand at (120, -40), at 6000 ms
        // the angle is a quarter turn and they stand at (80, 30).
        const float t = static_cast<float>(static_cast<int>(now) - m_lightDotsStart) / 12000.0f;
        const float theta = engine::kPi * t;
        dots->SetPosition(std::cos(theta) * 40.0f + 80.0f, std::sin(theta) * 70.0f - 40.0f);
    }

    for (int handle : m_lf)
        UpdateObject(now, handle);
    // The second half of a pulse: once the rise has ended, the object fades back to its rest
    // alpha, and done keeps that from being ordered again. The objects updated further down, such
    // as the fog, have the end of their rise noticed one frame later.
    for (MenuPulse& pulse : m_pulses) {
        if (pulse.done || IsObjectFading(pulse.object))
            continue;
        SetObjectParam(pulse.object, kObjFadeTo, pulse.restAlpha, pulse.durationMs);
        pulse.done = true;
    }
    // A pulse lasts about 10 s and this timer fires about every 3 s, so several lights can glow at
    // once. A pick that is still fading is skipped by PulseAlpha, and the timer runs anew all the
    // same.
    if (TimerFires(m_lfTimer, now, kLightFlashPeriodMs))
        PulseAlpha(m_lf[static_cast<std::size_t>(RandomInt() % 6)], 25, 255, kPulseMs);

    for (int handle : m_l0)
        UpdateObject(now, handle);
    if (TimerFires(m_l0Timer, now, kLightPeriodMs))
        PulseAlpha(m_l0[static_cast<std::size_t>(RandomInt() % 4)], 25, 255, kPulseMs);

    // The fog drifts in two layers by turns.
    UpdateObject(now, m_fog);
    UpdateObject(now, m_fog2);
    // State 0 means that m_fog is drifting, state 1 that m_fog2 is. When the drifting layer stops,
    // the state changes and the other layer is put at its start, so each one waits for the other
    // to arrive.
    if (m_fogState == 0) {
        if (!IsObjectMoving(m_fog)) {
            m_fogState = 1;
            if (EAniObject* fog = GetAniObject(m_fog2)) {
                fog->SetPositionVector(kFog2Start);
                fog->MoveTo(kFog2End.x, kFog2End.y, kFogMoveMs);
            }
            PulseAlpha(m_fog2, 0, 178, kPulseMs);
        }
    } else if (!IsObjectMoving(m_fog2)) {
        m_fogState = 0;
        if (EAniObject* fog = GetAniObject(m_fog)) {
            fog->SetPositionVector(kFogStart);
            fog->MoveTo(kFogEnd.x, kFogEnd.y, kFogMoveMs);
        }
        PulseAlpha(m_fog, 0, 178, kPulseMs);
    }

    UpdateObject(now, m_lightSteps1);
    UpdateObject(now, m_lightSteps2);
    if (TimerFires(m_stepsTimer, now, kStepsPeriodMs))
        PulseAlpha(RandomInt() % 1000 >= 500 ? m_lightSteps2 : m_lightSteps1, 0, 178, kPulseMs);

    UpdateObject(now, m_figure);
    UpdateObject(now, m_hologramLight);
    UpdateObject(now, m_hologram);
    if (TimerFires(m_hologramTimer, now, kHologramPeriodMs)) {
        // The index moves on before it is used and returns to 0 after 11. The alpha is set
        // outright, without a fade, which makes the light flicker.
        m_flickerIndex = (m_flickerIndex + 1) % static_cast<int>(kFlicker.size());
        SetObjectParam(m_hologramLight, kObjAlpha, kFlicker[static_cast<std::size_t>(m_flickerIndex)], 0);
    }
}

// Later objects cover earlier ones, so the order here is the layering. The m_l0 lights are written
// out one by one because index 1 has to be drawn last, over the figure and the hologram, while the
// others lie behind them.
void CMainMenuScene::DrawBackdrop(const SpriteHolder& holder) {
    for (const ColonLightRow& row : m_colonRows)
        for (int handle : row.objects)
            DrawObject(holder, handle);
    DrawObject(holder, m_colonMask);
    DrawObject(holder, m_lightDots);
    for (int handle : m_lf)
        DrawObject(holder, handle);
    DrawObject(holder, m_fog);
    DrawObject(holder, m_fog2);
    DrawObject(holder, m_rockBack);
    DrawObject(holder, m_l0[0]);
    DrawObject(holder, m_l0[2]);
    DrawObject(holder, m_l0[3]);
    DrawObject(holder, m_lightSteps1);
    DrawObject(holder, m_lightSteps2);
    DrawObject(holder, m_figureBack);
    DrawObject(holder, m_figure);
    DrawObject(holder, m_gadget);
    DrawObject(holder, m_hologramLight);
    DrawObject(holder, m_hologram);
    DrawObject(holder, m_l0[1]);
}

void CMainMenuScene::DrawFrame(const SpriteHolder& holder) {
    // Created up, down, left, right, corners; drawn with the sides first.
    static constexpr int kOrder[] = {0, 2, 3, 1, 4, 5, 6};
    // Where pieces overlap, the lower edge covers the ends of the left and right sides, and the
    // corners cover all of the edges.
    for (int index : kOrder)
        DrawObject(holder, m_frame[static_cast<std::size_t>(index)]);
}
