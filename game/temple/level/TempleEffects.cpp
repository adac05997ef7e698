/*
 * Builds and runs six of the temple's visual effects from particle systems and sprites, each in a
 * scene of its own. Init creates the objects and keeps their handles, so it comes before Start;
 * Start then places and starts them, Update advances them and Render draws them. The functions at
 * the top fill in the particle settings, and the portal and the swirl write the same scales again
 * when they grow or follow. After a stop that does not kill, Update and Render must go on being
 * called for the remaining particles to live out their time.
 */
#include "game/temple/level/TempleEffects.h"

#include "engine/data/Random.h"
#include "engine/scene/AdditivePass.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneMath.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/scene/ScreenItem.h"
#include "game/temple/level/ParticleSetup.h"

#include <cmath>

namespace {

constexpr float kHalfPi = 1.5707963f;
constexpr std::uint32_t kPortalBlue = 0xFF4C64FFu;
constexpr const char16_t* kBallSprite = u"particles/temple/portal_distortion/ball_sprite.xml";
constexpr const char16_t* kGlowFile = u"particles/temple/portal_distortion/glow.xml";
const std::vector<std::uint32_t> kElectricColors = {0x091849u, 0x113564u, 0x185971u, 0x1F7F7Eu};

// Gives null when the handle's object is not a particle system, because the cast is dynamic;
// callers test the result before using it.
ParticleSystem2d* Particles(const EAbstractScene& scene, int handle) {
    return dynamic_cast<ParticleSystem2d*>(scene.GetObject(handle));
}

int Floor(float value) {
    return static_cast<int>(std::floor(value));
}

// The scale of 2.6 is the full-grown size; the portal's Update writes 2.6 times its growth, so the
// two must change together.
ParticleSetup PortalGlow() {
    ParticleSetup s;
    s.file = kGlowFile;
    s.spriteColor = kPortalBlue;
    s.rate = 10;
    s.life = {{200, 400}};
    s.scale = {{2.6f, 2.6f}};
    return s;
}

ParticleSetup PortalElectricity() {
    ParticleSetup s;
    s.file = u"particles/temple/portal_distortion/electricity.xml";
    s.additive = true;
    s.spriteColor = kPortalBlue;
    s.rate = 40;
    s.speed = {{0, 30}};
    s.rotation = {{0.0f, 2.0f * engine::kPi}};
    s.spin = {{-4.712389f, 4.712389f}};
    s.scale = {{0.52f, 0.91f}};
    return s;
}

ParticleSetup SwirlGlow() {
    ParticleSetup s;
    s.file = kGlowFile;
    s.colorList = {0xFF4C64FFu, 0xFF8C84FFu, 0xFFACA4FFu, 0xFFFFFFFFu};
    s.rate = 10;
    s.life = {{200, 400}};
    s.scale = {{0.9f, 0.9f}};
    // Parked off the screen, since Start does not place the glow: SetPosition or Follow brings it
    // to its spot.
    s.position = PointF{-1000.0f, -1000.0f};
    return s;
}

// The swirl's core and the gong's lightning: the same electric sparks.
ParticleSetup Electric(int rate, float deathScale, PointF position) {
    ParticleSetup s;
    s.file = u"particles/ps_electric111.xml";
    s.additive = true;
    s.spriteColor = 0xFFFFFFFFu;
    s.colorList = kElectricColors;
    s.rate = rate;
    s.life = {{1200, 2000}};
    s.speed = {{0, 0}};
    s.rotation = {{0.0f, 2.0f * engine::kPi}};
    s.spin = {{0.0f, 0.0f}};
    s.scale = {{0.1f, deathScale}};
    s.anchor = 1;
    s.position = position;
    s.duration = -1;
    return s;
}

// The three flames of a fire: anchored at their foot (the flames) or centre, living 1000 ms to
// lifeMax, the two fiery ones turned at random.
ParticleSetup Fire(const char16_t* file, bool additive, std::uint32_t middle, bool centred, int lifeMax, bool turning) {
    ParticleSetup s;
    s.file = file;
    s.additive = additive;
    s.spriteColor = 0xFFAA5511u;
    s.colors[0] = 0x00FFFFFFu;
    s.colors[1] = middle;
    s.colors[2] = 0x00800000u;
    s.alphas[0] = 0;
    s.alphas[1] = 255;
    s.alphas[2] = 0;
    s.rate = 5;
    s.life = {{1000, lifeMax}};
    s.speed = {{13, 17}};
    s.angle = {{-kHalfPi, -kHalfPi}};
    if (turning)
        s.rotation = {{0.0f, 2.0f * engine::kPi}};
    s.spin = {{0.0f, 0.0f}};
    s.scale = {{0.8f, 1.0f}};
    s.anchor = centred ? 1 : 4;
    s.duration = -1;
    return s;
}

} // namespace

// ---- The portal ----

bool CTemplePortalDistortionParticles::Init() {
    m_glow = AddConfiguredParticles(*this, PortalGlow());
    m_electricity = AddConfiguredParticles(*this, PortalElectricity());
    m_ball = AddAniObject(kBallSprite);
    SetObjectParam(m_ball, kObjOrientation, 1, 0);
    SetObjectParam(m_ball, kObjColor, static_cast<int>(kPortalBlue), 0);
    SetObjectParamF(m_ball, kObjScale, 2.34f, 2.34f);
    ShowObject(m_ball, false);
    return true;
}

void CTemplePortalDistortionParticles::Render(const SpriteHolder& holder) {
    DrawObject(holder, m_glow);
    DrawObject(holder, m_electricity);
    // The ball is drawn three times with additive blending, so its light adds up: at the quarter
    // light of 63 the three passes together give up to 189. The glow is drawn before this pass
    // opens and so keeps its own blending.
    const ScopedAdditivePass additive(holder);
    for (int i = 0; i < 3; ++i)
        DrawObject(holder, m_ball);
}

void CTemplePortalDistortionParticles::Start(int x, int y, int durationMs) {
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    PlaceObject(m_glow, fx, fy);
    StartSystem(m_glow, durationMs);
    PlaceObject(m_electricity, fx, fy);
    StartSystem(m_electricity, durationMs);
    PlaceObject(m_ball, fx, fy);
    SetObjectParam(m_ball, kObjPlay, 0, -1);
    ShowObject(m_ball, true);
    // Alpha 0 hides the ball's old size until the first Update sets the growth's scale and light.
    SetObjectParam(m_ball, kObjAlpha, 0, 0);
    m_flicker.Restart();
    m_running = true;
    // -1 lets the next Update take its own time as the start of growth, so Start needs no clock.
    m_growStart = -1;
    m_growing = true;
}

// Objects are advanced even when the portal is not running, which lets left-over particles finish.
// While it grows, the growth below overwrites the alpha that the flicker may just have set; once
// grown, the ball keeps 63 until the next flicker is due.
void CTemplePortalDistortionParticles::Update(std::uint32_t now) {
    UpdateObject(now, m_glow);
    UpdateObject(now, m_electricity);
    UpdateObject(now, m_ball);
    if (!m_running)
        return;
    if (m_flicker.Due(now))
        SetObjectParam(m_ball, kObjAlpha, Floor(255.0f * RandomUnit()), 0);
    if (!m_growing)
        return;
    if (m_growStart == -1)
        m_growStart = static_cast<int>(now);
    // The subtraction is unsigned, so the elapsed time stays right when the clock wraps. At 500 ms
    // p is 0.5, which gives a ball scale of 1.17 and an alpha of floor(31.875) = 31.
    float p = static_cast<float>(now - static_cast<std::uint32_t>(m_growStart)) / kGrowMs;
    // Past the end p is held at 1 and the code still runs through, so the last growing update
    // writes the exact final sizes.
    if (p > 1.0f) {
        p = 1.0f;
        m_growing = false;
    }
    const int quarterLight = Floor(255.0f * p / 4.0f);
    if (ParticleSystem2d* glow = Particles(*this, m_glow))
        glow->SetScaleRange(2.6f * p, 2.6f * p);
    if (ParticleSystem2d* electricity = Particles(*this, m_electricity)) {
        electricity->SetScaleRange(0.52f * p, 0.91f * p);
        electricity->SetLiveAlpha(static_cast<std::uint8_t>(quarterLight));
    }
    SetObjectParam(m_ball, kObjAlpha, quarterLight, 0);
    SetObjectParamF(m_ball, kObjScale, 2.34f * p, 2.34f * p);
}

// Only a kill clears m_running. After a soft stop IsRunning still returns true and Update keeps
// driving the flicker of the hidden ball.
void CTemplePortalDistortionParticles::Stop(bool kill) {
    StopSystem(m_glow, kill);
    StopSystem(m_electricity, kill);
    if (kill)
        m_running = false;
    ShowObject(m_ball, false);
}

// ---- The swirl ----

bool CSphereSwirl::Init() {
    m_glow = AddConfiguredParticles(*this, SwirlGlow());
    m_electric = AddConfiguredParticles(*this, Electric(30, 0.2f, {612.0f, 155.0f}));
    m_ball = AddAniObject(kBallSprite);
    SetObjectParam(m_ball, kObjOrientation, 1, 0);
    SetObjectParamF(m_ball, kObjScale, 0.81f, 0.81f);
    ShowObject(m_ball, false);
    return true;
}

bool CSphereSwirl::IsTargetGone() const {
    if (!m_following || !m_target)
        return false;
    return !m_target->IsShownOnScreen() || m_target->state == CScreenItem::kStateFlying ||
           m_target->state == CScreenItem::kStateCollected;
}

void CSphereSwirl::Render(const SpriteHolder& holder) {
    if (IsTargetGone())
        return;
    DrawObject(holder, m_glow);
    const ScopedAdditivePass additive(holder);
    DrawObject(holder, m_electric);
    for (int i = 0; i < 3; ++i)
        DrawObject(holder, m_ball);
}

// Puts back the full sizes that Follow may have changed; 90, 10 and 20 hundredths repeat the
// values from Init. The ball is parked off the screen, so a swirl that does not follow needs
// SetPosition after Start, not before.
void CSphereSwirl::Start(bool following) {
    SetSystemScale(m_glow, 90, 90);
    SetSystemScale(m_electric, 10, 20);
    SetObjectParamF(m_ball, kObjScale, 0.81f, 0.81f);
    SetObjectParam(m_ball, kObjAlpha, 255, 0);
    StartSystem(m_glow, -1);
    StartSystem(m_electric, -1);
    PlaceObject(m_ball, -1000.0f, -1000.0f);
    SetObjectParam(m_ball, kObjPlay, 0, -1);
    ShowObject(m_ball, true);
    m_flicker.Restart();
    m_running = true;
    m_following = following;
}

void CSphereSwirl::SetPosition(float x, float y) {
    PlaceObject(m_glow, x, y);
    PlaceObject(m_electric, x, y);
    PlaceObject(m_ball, x, y);
}

// Following takes scale and alpha from the item and skips the flicker. The other branch also
// serves a following swirl that has no target yet; full alpha there takes hold at the next due
// flicker, not at once.
void CSphereSwirl::Update(std::uint32_t now) {
    UpdateObject(now, m_glow);
    UpdateObject(now, m_electric);
    UpdateObject(now, m_ball);
    if (m_following && m_target) {
        Follow();
        return;
    }
    if (m_running && m_flicker.Due(now))
        SetObjectParam(m_ball, kObjAlpha, m_fullAlpha ? 255 : Floor(255.0f * RandomUnit()), 0);
}

void CSphereSwirl::Follow() {
    SetPosition(static_cast<float>(m_target->x + kFollowOffsetX), static_cast<float>(m_target->y + kFollowOffsetY));
    const EAniObject* object =
        m_target->owner ? m_target->owner->GetModelScene().GetAniObject(m_target->object) : nullptr;
    // The position follows the item even when its picture cannot be found; size and alpha then
    // stay as they were.
    if (!object)
        return;
    // At the item's full size the swirl has 0.7 of its normal size. An x scale of 0.5 gives s =
    // 0.35: the glow gets floor(31.5) = 31 hundredths and the sparks are born at floor(3.5) = 3.
    const float s = 0.7f * object->GetScale().x;
    SetSystemScale(m_glow, Floor(90.0f * s), Floor(90.0f * s));
    SetSystemScale(m_electric, Floor(10.0f * s), Floor(20.0f * s));
    SetObjectParamF(m_ball, kObjScale, 0.81f * s, 0.81f * s);
    SetObjectParam(m_ball, kObjAlpha, object->GetAlpha(), 0);
}

// Leaves m_running and the following state alone: existing particles live out their time while
// Update still moves them, and Start shows the ball again.
void CSphereSwirl::Stop() {
    StopSystem(m_glow, false);
    StopSystem(m_electric, false);
    ShowObject(m_ball, false);
}

// ---- The green fire ----

bool CTempleGreenFire::Init() {
    m_flames = AddConfiguredParticles(
        *this, Fire(u"particles/ps_shaxta_fire_flames_fix.xml", false, 0xAA32AA32u, false, 1100, false));
    m_fiery2 = AddConfiguredParticles(
        *this, Fire(u"particles/ps_shaxta_fire_fiery2.xml", true, 0xAA32AA32u, true, 1000, true));
    m_fiery =
        AddConfiguredParticles(*this, Fire(u"particles/ps_shaxta_fire_fiery.xml", true, 0xAA229922u, true, 1000, true));
    return true;
}

void CTempleGreenFire::Render(const SpriteHolder& holder) {
    DrawObject(holder, m_flames);
    DrawObject(holder, m_fiery2);
    DrawObject(holder, m_fiery);
}

void CTempleGreenFire::Start(int x, int y, int width, int height) {
    // Refused before anything is changed, so an earlier patch keeps burning. A width and height of
    // 0 are accepted and pin each system to one point.
    if (width < 0 || height < 0)
        return;
    PlaceObject(m_flames, static_cast<float>(x), static_cast<float>(y));
    m_left = x;
    m_top = y;
    m_width = width;
    m_height = height;
    StartSystem(m_flames, -1);
    StartSystem(m_fiery2, -1);
    StartSystem(m_fiery, -1);
}

void CTempleGreenFire::Update(std::uint32_t now) {
    UpdateObject(now, m_flames);
    UpdateObject(now, m_fiery2);
    UpdateObject(now, m_fiery);
    // Each system jumps to its own random point of the patch on every update, which makes the fire
    // flicker. With left 100, width 40 and u = 0.25 the x is 110; the m_fiery system sits 20
    // pixels higher than its drawn point.
    for (const int system : {m_flames, m_fiery2, m_fiery}) {
        const float u = RandomUnit();
        const float v = RandomUnit();
        const float rise = system == m_fiery ? static_cast<float>(kFieryRise) : 0.0f;
        PlaceObject(system, static_cast<float>(m_left) + u * static_cast<float>(m_width),
                    static_cast<float>(m_top) + v * static_cast<float>(m_height) - rise);
    }
}

// Only the middle colour changes; first and last repeat those of Fire. Any other mode returns at
// once, so it does not bring the green back.
void CTempleGreenFire::SetColorMode(int mode) {
    if (mode != 1)
        return;
    if (ParticleSystem2d* flames = Particles(*this, m_flames))
        flames->SetColors(0x00FFFFFFu, 0xAAAA9932u, 0x00800000u);
    if (ParticleSystem2d* fiery2 = Particles(*this, m_fiery2))
        fiery2->SetColors(0x00FFFFFFu, 0xAAAA9932u, 0x00800000u);
    if (ParticleSystem2d* fiery = Particles(*this, m_fiery))
        fiery->SetColors(0x00FFFFFFu, 0xAA996622u, 0x00800000u);
}

// ---- The star burst, the lightning and the red room's sphere ----

bool CTempleStatuyaSheetNovaStar::Init() {
    ParticleSetup sheet;
    sheet.file = u"particles/ps_temple_statuya_sheet.xml";
    sheet.additive = true;
    sheet.spriteColor = 0xFF4444AAu;
    sheet.rate = 20;
    sheet.life = {{250, 550}};
    sheet.speed = {{0, 0}};
    sheet.rotation = {{-engine::kPi / 8.0f, engine::kPi / 8.0f}};
    sheet.scale = {{0.5f, 0.5f}};
    m_sheet = AddConfiguredParticles(*this, sheet);

    ParticleSetup sheet1;
    sheet1.file = u"particles/ps_temple_statuya_sheet1.xml";
    sheet1.additive = true;
    sheet1.spriteColor = 0xFF519909u;
    sheet1.rate = 20;
    sheet1.speed = {{0, 0}};
    sheet1.angle = {{0.0f, 0.0f}};
    sheet1.rotation = {{0.0f, 2.0f * engine::kPi}};
    sheet1.spin = {{-4.0f * engine::kPi, 4.0f * engine::kPi}};
    sheet1.scale = {{0.5f, 0.5f}};
    m_sheet1 = AddConfiguredParticles(*this, sheet1);
    return true;
}

void CTempleStatuyaSheetNovaStar::Render(const SpriteHolder& holder) {
    DrawObject(holder, m_sheet);
    DrawObject(holder, m_sheet1);
}

void CTempleStatuyaSheetNovaStar::Update(std::uint32_t now) {
    UpdateObject(now, m_sheet);
    UpdateObject(now, m_sheet1);
}

void CTempleStatuyaSheetNovaStar::Start(int x, int y, int durationMs, float size) {
    // Half the size in hundredths: a size of 1.5 gives 75, a scale of 0.75.
    const int hundredths = Floor(size * 50.0f);
    for (const int system : {m_sheet, m_sheet1}) {
        PlaceObject(system, static_cast<float>(x), static_cast<float>(y));
        StartSystem(system, durationMs);
        // StartSystem keeps the old duration when given -1 or 0, so it is written here as well;
        // otherwise an endless burst after one of 500 ms would also end at 500 ms.
        SetParticleParam(system, kPartDuration, durationMs, 0);
        SetSystemScale(system, hundredths, hundredths);
    }
}

void CTempleStatuyaSheetNovaStar::Stop(bool kill) {
    StopSystem(m_sheet, kill);
    StopSystem(m_sheet1, kill);
}

bool CGongLightning::Init() {
    // Start does not place the sparks, so this position is where they appear; the rate is 5
    // against the swirl's 30.
    m_lightning = AddConfiguredParticles(*this, Electric(5, 0.15f, {612.0f, 156.0f}));
    return true;
}

void CGongLightning::Render(const SpriteHolder& holder) {
    DrawObject(holder, m_lightning);
}

void CGongLightning::Update(std::uint32_t now) {
    UpdateObject(now, m_lightning);
}

void CGongLightning::Start() {
    StartSystem(m_lightning, -1);
}

void CGongLightning::Stop() {
    StopSystem(m_lightning, false);
}

bool CTempleRedRoomSphereParticles::Init() {
    ParticleSetup sphere;
    sphere.file = u"particles/ps_temple_statuya_sheet_a.xml";
    sphere.additive = true;
    sphere.spriteColor = 0xFF111155u;
    sphere.rate = 5;
    sphere.life = {{1000, 1000}};
    sphere.speed = {{0, 0}};
    sphere.rotation = {{-engine::kPi / 4.0f, engine::kPi / 4.0f}};
    sphere.spin = {{-engine::kPi / 4.0f, engine::kPi / 4.0f}};
    sphere.scale = {{0.8f, 0.6f}};
    m_sphere = AddConfiguredParticles(*this, sphere);
    return true;
}

void CTempleRedRoomSphereParticles::Render(const SpriteHolder& holder) {
    const ScopedAdditivePass additive(holder);
    DrawObject(holder, m_sphere);
}

void CTempleRedRoomSphereParticles::Update(std::uint32_t now) {
    UpdateObject(now, m_sphere);
}

void CTempleRedRoomSphereParticles::Start(int x, int y, int) {
    PlaceObject(m_sphere, static_cast<float>(x), static_cast<float>(y));
    StartSystem(m_sphere, -1);
}
