// The mine's emitters and draw layers, its two bug flocks, the burning box and the water.
#include "engine/data/Random.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneMath.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level09/Level09Names.h"
#include "game/levels/level09/Level09Scene.h"
#include "game/scene/ContactObject.h"

#include <algorithm>

using namespace level09;

namespace {

// Builds the mine's particle emitters and two bug flocks, then advances and draws them frame by
// frame. CreateEffects fills m_emitters, and the later code reaches an emitter through that table
// or through Emitter(), whose pointer is tested before use. UpdateEffects is the frame entry: it
// steps the emitters, the box fire, the water wheel, the bugs and the splash. The box and the
// wheel are state machines kept in m_boxState and m_wheelState, with timers stamped from the frame
// clock. The wheel shares m_actionState and m_actionStartTime with the timed tool sequences.
constexpr float kTwoPi = 6.2831850f;
// Minus a quarter turn. Screen y grows downwards, so negative angles point up; passing this as
// both ends of an angle range sends particles straight up without spread.
constexpr float kUp = -1.5707963f;

struct GuideWaypoint {
    float x;
    float y;
    // Handed to AddWaypoint unchanged. The ninth point, (894, 53), is the one entry that carries 1
    // instead of 0.
    int kind;
};
// The order here is the route, since SetUpBugs adds the points one after another. The last point
// has negative coordinates, so the route ends beyond the top left corner.
constexpr GuideWaypoint kGuidePath[] = {
    {123, 148, 0}, {187, 92, 0},  {293, 198, 0}, {470, 50, 0},  {875, 154, 0}, {974, 73, 0},   {844, 35, 0},
    {934, 98, 0},  {894, 53, 1},  {957, 157, 0}, {827, 29, 0},  {828, 348, 0}, {966, 401, 0},  {954, 597, 0},
    {796, 641, 0}, {682, 725, 0}, {484, 681, 0}, {596, 505, 0}, {571, 271, 0}, {560, 430, 0},  {440, 430, 0},
    {390, 590, 0}, {140, 640, 0}, {50, 500, 0},  {200, 440, 0}, {180, 250, 0}, {-400, -300, 0}};
constexpr int kGuideDwellMs = 5000;

int PackedPoint(int x, int y) {
    // Puts x in the low 16 bits and y in the high 16, so both must fit a signed 16-bit number. The
    // mask on x stops the sign bits of a negative x from spilling into y. For (861, -406), x gives
    // 0x035D and y gives 0xFE6A, which makes 0xFE6A035D.
    return static_cast<int>((static_cast<std::uint32_t>(x) & 0xFFFFu) | (static_cast<std::uint32_t>(y) << 16));
}

} // namespace

// ---- Building ----

void CLevel09_Shaxta::CreateEffects() {
    struct EmitterFile {
        EmitterId which;
        const char16_t* file;
    };
    static constexpr EmitterFile kFiles[] = {
        {kSmokePuff, u"particles/ps_smoke_for_indeez.xml"},
        {kFlames, u"particles/ps_shaxta_fire_flames.xml"},
        {kSecondFlame, u"particles/ps_shaxta_fire_fiery2.xml"},
        {kThirdFlame, u"particles/ps_shaxta_fire_fiery.xml"},
        {kSmoke, u"particles/ps_shaxta_smoke.xml"},
        {kSecondSmoke, u"particles/ps_shaxta_smoke1.xml"},
        {kWaterfall, u"particles/waterfall.xml"},
        {kWaterfallSpray, u"particles/waterfall_plus.xml"},
        {kSplash, u"particles/waterfall_base1.xml"},
        {kSteam, u"particles/ps_steam_in_kuznica.xml"},
        {kSparks, u"particles/ps_sparks.xml"},
    };
    // The index from AddParticleSystem is what UpdateObject, DrawObject and SetObjectParamF take,
    // while Emitter() gives the object behind it. This loop must come first, because the setup
    // below looks the emitters up.
    for (const EmitterFile& file : kFiles)
        m_emitters[file.which] = AddParticleSystem(file.file);

    // The puff is configured but not started. PuffSmoke later moves and resizes this same emitter,
    // so the position and rectangle given here last until its first call.
    if (ParticleSystem2d* puff = Emitter(kSmokePuff)) {
        puff->SetPositionInt(438, 561);
        ParticleRect rect{0, 0, 122, 96};
        puff->SetSpawnRect(rect);
        puff->SetColor(0xffefd280u, true);
        puff->SetRate(50);
        puff->SetDuration(500);
        puff->SetAngleRange(-engine::kPi, 0.0f, false);
        puff->SetGravity(-20.0f);
        puff->SetScaleRange(2.0f, 2.5f);
        puff->SetSpeedRange(1, 2);
        puff->SetLifeRange(1500, 1600);
        puff->SetAlphas(17, 51, 0);
    }
    // Holds what differs between the five fire emitters; what they share is set in the loop below.
    // The rates and scales are starting values that SetBoxOnFire and ApplyBoxFire replace once the
    // box burns.
    struct FireSetup {
        EmitterId which;
        int orientation;
        int blend;
        int rate;
        float scaleDeath;
        int life;
        bool rotation;
        std::uint32_t middle;
        std::uint32_t death;
    };
    static constexpr FireSetup kFire[] = {
        {kFlames, 4, 0, 30, 2.0f, 1000, false, 0xfff6ff52u, 0xff800000u},
        {kSecondFlame, 1, 1, 30, 1.0f, 1000, true, 0xfff6ff52u, 0xff800000u},
        {kThirdFlame, 1, 1, 20, 2.0f, 1000, true, 0xffffc144u, 0xff800000u},
        {kSmoke, 1, 0, 30, 1.0f, 3500, true, 0xff7a7a7au, 0xff7a7a7au},
        {kSecondSmoke, 1, 0, 30, 1.0f, 3500, true, 0xff7a7a7au, 0xff7a7a7au},
    };
    for (const FireSetup& setup : kFire) {
        ParticleSystem2d* fire = Emitter(setup.which);
        if (!fire)
            continue;
        const bool smoke = setup.which == kSmoke || setup.which == kSecondSmoke;
        // A starting place only: UpdateBoxAndBugs moves all five emitters to random points of
        // m_fireArea on each call.
        fire->SetPositionInt(840, 542);
        fire->SetOrientation(setup.orientation);
        fire->SetBlendMode(setup.blend);
        fire->SetColor(0xffaa5511u, true);
        fire->SetRate(setup.rate);
        fire->SetDuration(-1);
        fire->SetAngleRange(kUp, kUp, false);
        fire->SetScaleRange(0.0f, setup.scaleDeath);
        fire->SetLifeRange(setup.life, setup.life);
        fire->SetSpinRange(0.0f, 0.0f);
        if (setup.rotation)
            fire->SetRotationRange(0.0f, kTwoPi);
        fire->SetAlphas(255, 255, 0);
        // Smoke keeps one grey from birth to death, since its middle and death colours equal the
        // first. Flames start white and pass through the row's middle colour to dark red.
        fire->SetColors(smoke ? 0xff7a7a7au : 0xffffffffu, setup.middle, setup.death);
    }
    for (const EmitterId water : {kWaterfall, kWaterfallSpray}) {
        ParticleSystem2d* fall = Emitter(water);
        if (!fall)
            continue;
        const bool spray = water == kWaterfallSpray;
        fall->SetPositionInt(592, 76);
        fall->SetOrientation(spray ? 4 : 1);
        fall->SetDrawReversed(true);
        fall->SetBlendMode(0);
        fall->SetRate(spray ? 200 : 100);
        // Between 60 and 75 degrees, which on a screen with y downwards means steeply down and to
        // the right. The acceleration below then pulls the water down harder and slightly back to
        // the left.
        fall->SetAngleRange(1.0471975f, 1.3089969f, false);
        fall->SetAcceleration(-25.0f, 200.0f);
        fall->SetScaleRange(0.5f, spray ? 0.5f : 1.0f);
        fall->SetSpeedRange(250, 250);
        fall->SetLifeRange(1100, 1100);
        if (spray) {
            fall->SetRotationRange(1.0471975f, -1.0471975f);
            fall->SetSpinRange(0.0f, 0.0f);
        } else {
            fall->SetRotationRange(0.0f, kTwoPi);
        }
        fall->SetAlphas(255, 255, 255);
    }
    // No position is set here, because UpdateEffects gives the splash a new one on each call.
    if (ParticleSystem2d* splash = Emitter(kSplash)) {
        splash->SetOrientation(1);
        splash->SetDrawReversed(true);
        splash->SetBlendMode(0);
        splash->SetRate(30);
        splash->SetAngleRange(kUp, kUp, false);
        splash->SetGravity(50.0f);
        splash->SetScaleRange(0.2f, 1.0f);
        splash->SetSpeedRange(50, 50);
        splash->SetLifeRange(700, 700);
        splash->SetRotationRange(0.0f, kTwoPi);
        splash->SetSpinRange(0.0f, 0.0f);
        splash->SetAlphas(255, 255, 0);
    }
    if (ParticleSystem2d* steam = Emitter(kSteam)) {
        steam->SetPositionInt(874, 333);
        ParticleRect rect{0, 0, 148, 80};
        steam->SetSpawnRect(rect);
        steam->SetUniformScale(1.3f);
        steam->SetColor(0xffffffffu, true);
        steam->SetRate(15);
        steam->SetAngleRange(-1.9634953f, -1.1780972f, false);
        steam->SetDuration(-1);
        steam->SetScaleRange(1.2f, 3.2f);
        steam->SetSpeedRange(5, 7);
        steam->SetLifeRange(1180, 2000);
        steam->SetAlphas(0, 64, 0);
        // The steam is the one emitter started during setup; the others wait for a game event.
        steam->Start(-1);
    }
    // Angles are left out on purpose of the burst: StartSparks supplies place, direction and
    // colour for each use before it starts the emitter.
    if (ParticleSystem2d* sparks = Emitter(kSparks)) {
        sparks->SetPositionInt(142, 552);
        sparks->SetColor(0xffffffffu, true);
        sparks->SetRate(200);
        sparks->SetSpeedRange(80, 90);
        sparks->SetLifeRange(200, 200);
        sparks->SetAlphas(255, 240, 0);
    }
    m_fireArea = {757, 511, 170, 115};
}

void CLevel09_Shaxta::SetUpBugs() {
    m_bugSwarm.SetScene(this);
    m_bugSwarm.Load(7, kSwarmHome);
    // Only the settled event is subscribed here. The arrived event is added in UpdateBoxAndBugs
    // when the bugs are sent home, so earlier flights do not report it to the scene through this
    // setup.
    m_bugSwarm.Subscribe(CLightBugs::kEventSettled, this);
    m_guideBug.SetScene(this);
    m_guideBug.Load(1, kSwarmHome);
    // Cleared first so the route consists of kGuidePath alone, and started after the last point
    // has been added.
    m_guideBug.ClearWaypoints();
    for (const GuideWaypoint& point : kGuidePath)
        m_guideBug.AddWaypoint({point.x, point.y}, point.kind, kGuideDwellMs);
    m_guideBug.StartRoute();
}

// ---- Frame ----

void CLevel09_Shaxta::Flicker(ParticleSystem2d* emitter) {
    if (!emitter)
        return;
    // Red and green share one random value from 150 up to 255, and blue is a tenth higher, capped
    // at 255, which keeps the water slightly blue. A random 0.5 gives 202 for red and green and
    // 222 for blue, so the colour is 0xFFCACADE.
    const int g = static_cast<int>(150.0f + 105.0f * RandomUnit());
    const int b = static_cast<int>(std::min(1.1f * static_cast<float>(g), 255.0f));
    // Without the clear, each frame would add one more colour to the emitter's list instead of
    // replacing the last.
    emitter->ClearColors();
    emitter->AddColor(0xFF000000u | static_cast<std::uint32_t>(g) << 16 | static_cast<std::uint32_t>(g) << 8 |
                      static_cast<std::uint32_t>(b));
}

void CLevel09_Shaxta::UpdateEffects(std::uint32_t now) {
    UpdateObject(now, m_emitters[kSmokePuff]);
    UpdateObject(now, m_emitters[kWaterfall]);
    Flicker(Emitter(kWaterfall));
    UpdateObject(now, m_emitters[kSparks]);
    UpdateObject(now, m_emitters[kWaterfallSpray]);
    Flicker(Emitter(kWaterfallSpray));
    if (ParticleSystem2d* splash = Emitter(kSplash)) {
        UpdateObject(now, m_emitters[kSplash]);
        Flicker(splash);
        // One random number drives both coordinates, so the splash stays on a slanted line from
        // (614, 568) towards (728, 529). At 0.5 it lands on (671, 548). Two separate numbers would
        // scatter it over a rectangle.
        const float u = RandomUnit();
        splash->SetPositionInt(static_cast<int>(614.0f + 114.0f * u), static_cast<int>(568.0f - 39.0f * u));
    }
    UpdateObject(now, m_emitters[kSteam]);
    UpdateBoxAndBugs(now);
    UpdateWaterMachinery(now);
    m_bugSwarm.Update(now);
    m_guideBug.Update(now);
    UpdateSplashStart(now);
}

void CLevel09_Shaxta::UpdateSplashStart(std::uint32_t now) {
    // Works once per run of the water; StartWater rearms it by clearing this flag and setting the
    // timer to -1. The first frame that finds the waterfall running just stamps the timer, and
    // later frames wait for SplashDue.
    if (m_splashStarted)
        return;
    if (m_splashTimer == -1) {
        if (IsWaterfallRunning())
            m_splashTimer = static_cast<int>(now);
        return;
    }
    if (!SplashDue(static_cast<int>(now) - m_splashTimer))
        return;
    // Set before the emitter is looked up, so a missing splash is not tried again on each frame.
    m_splashStarted = true;
    if (ParticleSystem2d* splash = Emitter(kSplash))
        splash->Start(SplashLengthMs(m_waterFirstRun));
}

bool CLevel09_Shaxta::IsWaterfallRunning() const {
    // The spray stands for both water emitters, since StartWater and StopWaterfall treat them as a
    // pair. A missing spray counts as not running.
    const ParticleSystem2d* spray = Emitter(kWaterfallSpray);
    return spray && spray->IsRunning();
}

// ---- Drawing ----

void CLevel09_Shaxta::DrawOverScreen(const SpriteHolder& holder) {
    GameScene::DrawOverScreen(holder);
    if (IsCurrentScreen(kScrRoom)) {
        m_bugSwarm.Draw(holder);
        // The order is the layering: smoke at the back, flames over it, sparks in front.
        for (const EmitterId which : {kSmoke, kSecondSmoke, kFlames, kSecondFlame, kThirdFlame, kSparks})
            DrawObject(holder, m_emitters[which]);
    } else if (IsCurrentScreen(kScrRoom2)) {
        DrawObject(holder, m_emitters[kWaterfall]);
        DrawObject(holder, m_emitters[kWaterfallSpray]);
        // The splash is drawn between the two overlays, so m_downOverlay hides the falling water
        // but not the splash, while m_leftOverlay covers both.
        DrawObject(holder, m_downOverlay);
        DrawObject(holder, m_emitters[kSplash]);
        DrawObject(holder, m_leftOverlay);
        CGameScreen* root = GetRootScreen();
        if (root)
            DrawObject(holder, FindObjectByName(u"spr_ani_00_2", root));
        const ParticleSystem2d* spray = Emitter(kWaterfallSpray);
        // Counts live particles rather than asking IsRunning, so the lid is still redrawn over
        // drops that remain after StopWaterfall has ended the emission.
        if (root && spray && spray->GetLiveCount() > 0) {
            if (CContactObject* lid = FindContactObject(u"cobj_03_2", root))
                DrawObject(holder, lid->object);
        }
    }
}

void CLevel09_Shaxta::DrawBeforePanel(const SpriteHolder& holder) {
    GameScene::DrawBeforePanel(holder);
    // Only the drawing depends on the screen. UpdateEffects advances the guide bug without that
    // test, so its route goes on while another screen is shown.
    if (IsCurrentScreen(kScrRoom2))
        m_guideBug.Draw(holder);
}

void CLevel09_Shaxta::OnAfterDrawContactObject(const SpriteHolder& holder, const std::u16string* contactId) {
    GameScene::OnAfterDrawContactObject(holder, contactId);
    if (!contactId)
        return;
    // Drawing the emitter straight after its object places it above that object but below whatever
    // is drawn later. The puff serves two objects because PuffSmoke moves it between them.
    if (*contactId == u"cobj_00_1" || *contactId == u"cobj_09_2")
        DrawObject(holder, m_emitters[kSmokePuff]);
    else if (*contactId == u"cobj_23")
        DrawObject(holder, m_emitters[kSteam]);
}

// ---- The burning box ----

void CLevel09_Shaxta::SendBugsToBox() {
    // Leaving 0 is what keeps OnContactObjectActionDone from sending the bugs again after the next
    // finished action. Input stays locked until UpdateBoxAndBugs reaches the end of the fire.
    SetEvent(u"box_state", 1);
    m_bugSwarm.MoveSwarmTo(kBoxPoint, false);
    Cue(kCueBugs);
    LockInput();
}

void CLevel09_Shaxta::SetBoxOnFire() {
    // There is no clock in this method, so the flag asks the first growing frame of
    // UpdateBoxAndBugs to stamp m_boxTimer.
    m_boxFireStarted = true;
    m_boxTimer = -1;
    m_boxState = kBoxGrowing;
    m_fireArea = {818, 529, 42, 31};
    // ApplyBoxFire replaces the rate and the scale from the first growing frame on. The life and
    // speed set here stay in force for the whole fire.
    if (ParticleSystem2d* flames = Emitter(kFlames)) {
        flames->SetPositionInt(818, 529);
        flames->SetRate(285);
        flames->SetScaleRange(1.0f, 1.5f);
        flames->SetLifeRange(450, 500);
        flames->SetSpeedRange(17, 25);
        flames->Start(-1);
    }
    for (const EmitterId other : {kSecondFlame, kThirdFlame, kSmoke, kSecondSmoke}) {
        if (ParticleSystem2d* emitter = Emitter(other))
            emitter->Start(-1);
    }
    Cue(kCueBoxFire);
}

void CLevel09_Shaxta::ApplyBoxFire(float p) {
    // Turns one strength value into the whole look of the fire. The growing phase passes 0 up to 1
    // and the burning-out phase passes BoxFireShrink, so both directions go through the same curve
    // and the spawn area follows the flames.
    const BoxFireLook look = BoxFireAt(p);
    if (ParticleSystem2d* flames = Emitter(kFlames)) {
        flames->SetRate(look.flameRate);
        flames->SetScaleRange(0.0f, look.flameScale);
    }
    if (ParticleSystem2d* second = Emitter(kSecondFlame)) {
        second->SetRate(look.flameRate);
        second->SetScaleRange(0.0f, look.secondScale);
    }
    for (const EmitterId other : {kThirdFlame, kSmoke, kSecondSmoke}) {
        if (ParticleSystem2d* emitter = Emitter(other)) {
            emitter->SetRate(look.thirdRate);
            emitter->SetScaleRange(0.0f, look.flameScale);
        }
    }
    m_fireArea = look.area;
}

void CLevel09_Shaxta::UpdateBoxAndBugs(std::uint32_t now) {
    static constexpr EmitterId kFireEmitters[] = {kFlames, kSecondFlame, kThirdFlame, kSmoke, kSecondSmoke};
    for (const EmitterId which : kFireEmitters)
        UpdateObject(now, m_emitters[which]);
    const int time = static_cast<int>(now);
    // The phases run growing, collapsing, burning out, done. The branches are exclusive, so a
    // phase set in one frame takes effect in the next.
    if (m_boxState == kBoxGrowing) {
        if (m_boxFireStarted) {
            m_boxTimer = time;
            m_boxFireStarted = false;
        }
        float p = Progress(time - m_boxTimer, kBoxGrowMs);
        // Pins the strength to exactly 1 on the last growing frame, so the full look is applied
        // whatever the frame length.
        if (time - m_boxTimer >= kBoxGrowMs) {
            p = 1.0f;
            m_boxState = kBoxCollapsing;
        }
        ApplyBoxFire(p);
    } else if (m_boxState == kBoxCollapsing) {
        for (const char16_t* board : {u"cobj_13", u"cobj_14", u"cobj_15"})
            FadeOutContact(board, 1500);
        CGameScreen* root = GetRootScreen();
        // The delay has to be set before the Trigger below. It equals the 1500 ms fade of the
        // boards, and without a root screen the trigger still runs, just without this delay.
        if (CContactObject* box = root ? FindContactObject(u"cobj_18", root) : nullptr)
            box->animationDelay = 1500;
        Trigger(u"cobj_18");
        m_boxState = kBoxBurningOut;
        m_boxTimer = time;
    } else if (m_boxState == kBoxBurningOut) {
        // Seconds since the collapse. Up to kBoxFireFullSeconds the fire stays at full strength,
        // then it shrinks, and past kBoxFireOutSeconds it is put out, so the first limit must be
        // the smaller one.
        const float e = static_cast<float>(time - m_boxTimer) / 1000.0f;
        if (e > static_cast<float>(kBoxFireOutSeconds)) {
            for (const EmitterId flame : {kFlames, kSecondFlame, kThirdFlame}) {
                if (ParticleSystem2d* emitter = Emitter(flame))
                    emitter->StopEmitting(false);
            }
            for (const EmitterId smoke : {kSmoke, kSecondSmoke}) {
                // Smoke is restarted for a further 2000 ms while the flames stop at once, so it
                // outlasts them.
                if (ParticleSystem2d* emitter = Emitter(smoke))
                    emitter->Start(2000);
            }
            m_bugSwarm.MoveSwarmTo(kSwarmHome, true);
            m_bugSwarm.Subscribe(CLightBugs::kEventArrived, this);
            m_bugsCalledBack = true;
            Cue(kCueBugs);
            // Pairs with the LockInput in SendBugsToBox.
            UnlockInput();
            if (CScreenItem* kit = FindItemById(u"kit_06", -1, false))
                kit->keyForLocked = false;
            if (InterfacePanelScene::IsInventoryOpen())
                InterfacePanelScene::SetInventoryOpen(false, false, false, 0, -1);
            Say(u"id_dlg_box_dead", 300);
            m_boxState = kBoxDone;
            m_boxTimer = time;
        } else if (e > static_cast<float>(kBoxFireFullSeconds)) {
            ApplyBoxFire(BoxFireShrink(e));
        }
    }
    // Runs in every box phase. Separate random numbers for x and y spread the emitters over the
    // whole rectangle: with the area (818, 529, 42, 31) and both at 0.5, the point is (839,
    // 544.5).
    for (const EmitterId which : kFireEmitters) {
        const float r1 = RandomUnit();
        const float r2 = RandomUnit();
        SetObjectParamF(m_emitters[which], kObjPosition,
                        static_cast<float>(m_fireArea.x) + r2 * static_cast<float>(m_fireArea.width),
                        static_cast<float>(m_fireArea.y) + r1 * static_cast<float>(m_fireArea.height));
    }
}

// ---- The water ----

void CLevel09_Shaxta::StartWater() {
    for (const EmitterId water : {kWaterfall, kWaterfallSpray}) {
        if (ParticleSystem2d* emitter = Emitter(water))
            emitter->Start(-1);
    }
    m_splashTimer = -1;
    m_splashStarted = false;
    // Depends on the puzzle and not on a count of runs: while minigame_state is 0, a repeated run
    // is treated as a first run again.
    m_waterFirstRun = Event(u"minigame_state") == 0;
    m_wheelState = 1;
    // The -1 makes UpdateWaterMachinery stamp the start on its next call.
    m_actionStartTime = -1;
    Cue(kCueWater);
}

void CLevel09_Shaxta::StopWaterfall() {
    for (const EmitterId water : {kWaterfall, kWaterfallSpray}) {
        ParticleSystem2d* emitter = Emitter(water);
        if (emitter && emitter->IsRunning())
            emitter->StopEmitting(false);
    }
    StopCue(kCueWater, true);
}

void CLevel09_Shaxta::UpdateWaterMachinery(std::uint32_t now) {
    const int time = static_cast<int>(now);
    // The wheel states are 1 for water running before the wheel moves, 2 for turning, 3 for
    // waiting until the animation ends, and 4 for finished.
    if (m_wheelState >= 1 && m_wheelState <= 2 && m_actionStartTime == -1)
        m_actionStartTime = time;
    const int elapsed = time - m_actionStartTime;
    const int wheel = Contact(u"spr_ani_03_2");
    if (m_wheelState == 1 && elapsed > kWheelStartMs) {
        m_wheelState = 2;
        m_actionStartTime = time;
        SetObjectParam(wheel, kObjPlay, 0, WheelTurns(m_waterFirstRun));
        if (m_waterFirstRun)
            Cue(kCueWheel);
        else
            SetObjectParam(Contact(u"spr_ani_02_2"), kObjPlay, 1, WheelTurns(false));
        m_actionState = -1;
    } else if (m_wheelState == 2) {
        // m_actionState serves as a one-time latch here: -1 means the lift has not been sent yet,
        // and 0 stops later frames from triggering it again.
        if (!m_waterFirstRun && m_actionState == -1 && WheelLiftDue(elapsed)) {
            m_actionState = 0;
            SetEvent(u"lift_state", 1);
            Trigger(u"cobj_06_2");
        }
        const int stepMs = m_waterFirstRun ? kWheelEmptyMs : kWheelTurnMs;
        if (elapsed > stepMs) {
            // The water is stopped before the lid is used, so IsWaterfallRunning is already false
            // when the lid's action reports back.
            StopWaterfall();
            ExecuteContactObjectCommand(u"cobj_03_2", kCommandUseHeldItem, 0, 0);
            if (m_waterFirstRun)
                Cue(kCueLid);
            m_wheelState = 3;
            if (!m_waterFirstRun)
                m_actionState = -1;
        }
    } else if (m_wheelState == 3) {
        const EAniObject* object = GetAniObject(wheel);
        // A missing wheel object counts as finished, so the machine cannot wait on it for ever.
        if (!object || !object->IsPlaying()) {
            m_wheelState = 4;
            if (!m_waterFirstRun)
                m_actionState = -1;
        }
    }
    UpdateWaterColumns();
}

void CLevel09_Shaxta::RestartColumn(const char16_t* lead, const char16_t* follow, bool& phase, int ms, bool withExtra) {
    // Two pieces take turns to make an endless column. The upper one moves from -406 to 0 and the
    // lower from -1 to 405 in the same time. On the next call the phase is flipped, so the piece
    // that stopped at 0 carries on from -1 while the other jumps back to the top.
    const char16_t* top = phase ? follow : lead;
    const char16_t* bottom = phase ? lead : follow;
    if (EAniObject* first = ContactObject(top)) {
        first->SetPositionInt(861, -406);
        SetObjectParam(Contact(top), kObjMoveTo, PackedPoint(861, 0), ms);
    }
    if (EAniObject* second = ContactObject(bottom)) {
        second->SetPositionInt(861, -1);
        SetObjectParam(Contact(bottom), kObjMoveTo, PackedPoint(861, 405), ms);
    }
    phase = !phase;
    if (!withExtra || RandomUnit() >= 0.5f)
        return;
    // The phase has already been flipped here, so cobj_20 goes with a phase that was false on
    // entry. The piece covers 812 pixels in 3000 ms, faster than the column's 406 in 2000.
    const char16_t* extra = phase ? u"cobj_20" : u"cobj_22";
    ShowContact(extra, true);
    if (EAniObject* piece = ContactObject(extra)) {
        piece->SetPositionInt(861, -406);
        SetObjectParam(Contact(extra), kObjMoveTo, PackedPoint(861, 406), 3000);
    }
}

void CLevel09_Shaxta::UpdateWaterColumns() {
    const EAniObject* lead = ContactObject(u"cobj_21");
    // Both pieces get the same travel time, so the lead piece coming to rest is enough to tell
    // that the pair can be restarted.
    if (lead && !lead->IsMoving())
        RestartColumn(u"cobj_21", u"cobj_21_1", m_columnPhaseA, 2000, true);
    const EAniObject* leadB = ContactObject(u"cobj_23");
    if (leadB && !leadB->IsMoving())
        RestartColumn(u"cobj_23", u"cobj_23_1", m_columnPhaseB, 1000, false);
}
