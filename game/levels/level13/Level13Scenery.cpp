// The hut's scenery: the window and its clouds, the smoke, the sparkles, the cellar's objects,
// the candles, the flashlight's light and the footsteps.
#include "engine/core/InputState.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneMath.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/interface/HintParticles.h"
#include "game/levels/level13/Level13Names.h"
#include "game/levels/level13/Level13Scene.h"

#include <memory>

using namespace level13;

namespace {

constexpr const char16_t* kSmokeFile = u"particles/ps_shaxta_smoke.xml";
constexpr const char16_t* kSparklesFile = u"particles/light_myxec.xml";
constexpr const char16_t* kCandleFile = u"levels/level04_kuznica/room1/ani_candle.xml";
constexpr const char16_t* kCandle2File = u"levels/level04_kuznica/room1/ani_candle2.xml";

// Folds a point into the one int that kObjMoveTo takes: x in the low 16 bits, y above them. The
// mask stops a negative x from filling the upper half with ones: x = -1, y = 2 gives 0x2FFFF,
// whereas without it y would be lost. Both coordinates have to fit 16 bits.
int PackedPoint(int x, int y) {
    return (x & 0xFFFF) | (y << 16);
}

} // namespace

// ---- Building ----

void CLevel13_HizhinaReturn::SetupObjects() {
    // The first drift starts from wherever the scene placed the cloud, so it has a duration of its
    // own, firstMs. UpdateClouds sends the later drifts from kCloudStartX with laterMs.
    for (const Cloud& cloud : kClouds)
        SetObjectParam(Object(cloud.id), kObjMoveTo, PackedPoint(kCloudEndX, cloud.y), cloud.firstMs);
    // These objects stay hidden between frames and appear through DrawOnce in DrawBeforeScreen.
    // The order of the ids here is the order they are drawn in.
    for (const char16_t* id : {u"im_00", u"cobj_21", u"cobj_20", u"cobj_19"}) {
        m_windowList.push_back(Object(id));
        SetObjectParam(m_windowList.back(), kObjVisible, 0, 0);
    }
    for (const char16_t* id : {u"cobj_13", u"cobj_14", u"cobj_15", u"cobj_16", u"cobj_17", u"cobj_00", u"cobj_01"})
        SetShown(id, false);
    m_groupObject = AddAniObject(u"levels/level13_hizhina_return/shkaf/prog_ani_00.xml");
    // Parked at a far negative position until something moves it into view.
    SetObjectParamF(m_groupObject, kObjPosition, -1000.0f, -1000.0f);
    m_flashlightLight = AddAniObject(u"levels/level13_hizhina_return/podval1/flame_plane.xml");
    SetObjectParam(m_flashlightLight, kObjVisible, 0, 0);
    SetObjectParam(m_flashlightLight, kObjOrientation, 1, 0);
    const struct {
        const char16_t* id;
        int pulseMs;
    } cellar[] = {
        {u"cobj_00__2", 0}, {u"cobj_01__2", 1000}, {u"cobj_02__2", 1500}, {u"im_00__2", 0}, {u"im_00__2_1", 0}};
    // Hidden like the window's objects, and drawn in this order by DrawBeforePanel. A pulse time
    // of 0 means the object gets no alpha pulse.
    for (const auto& entry : cellar) {
        m_cellarList.push_back(Object(entry.id));
        SetObjectParam(m_cellarList.back(), kObjVisible, 0, 0);
        if (entry.pulseMs != 0)
            SetObjectParam(m_cellarList.back(), kObjPulseAlpha, 255, entry.pulseMs);
    }
    SetShown(u"cobj_01__3", false);
    SetShown(u"cobj_04__3", false);
    m_candles[0] = AddAniObjectAt(kCandleFile, {607.0f, 167.0f}, 0);
    SetObjectParam(m_candles[0], kObjPlay, 0, -1);
    SetObjectParamF(m_candles[0], kObjScale, 0.8f, 0.8f);
    m_candles[1] = AddAniObjectAt(kCandleFile, {643.0f, 156.0f}, 0);
    SetObjectParam(m_candles[1], kObjFps, 14, 0);
    SetObjectParam(m_candles[1], kObjPlay, 0, -1);
    m_candles[2] = AddAniObjectAt(kCandle2File, {666.0f, 178.0f}, 0);
    SetObjectParam(m_candles[2], kObjPlay, 0, -1);
}

// Gives both smokes the same look; they differ in position and in the size of the spawn area. A
// handle without a particle system is skipped, so SetupEffects doesn't have to check what
// AddParticleSystem returned.
void CLevel13_HizhinaReturn::SetupSmoke(int handle, PointF position, int spawnWidth, int spawnHeight) {
    ParticleSystem2d* smoke = GetParticleSystem(handle);
    if (!smoke)
        return;
    smoke->SetScaleRange(2.0f, 2.5f);
    smoke->SetLifeRange(1500, 1600);
    smoke->SetAngleRange(-engine::kPi, 0.0f, false);
    smoke->SetAlphas(17, 51, 0);
    smoke->SetColor(0xFFEFD280u, true);
    smoke->SetRate(20);
    smoke->SetGravity(-20.0f);
    smoke->SetSpeedRange(1, 2);
    smoke->SetPosition(position.x, position.y);
    ParticleRect spawn{0, 0, spawnWidth, spawnHeight};
    smoke->SetSpawnRect(spawn);
}

// Returns false when the sparkles' description can't be read. The sparkles object is then freed
// here and never added to the scene, while the two smokes have already been added.
bool CLevel13_HizhinaReturn::SetupEffects() {
    m_smoke1 = AddParticleSystem(kSmokeFile);
    SetupSmoke(m_smoke1, {542.0f, 415.0f}, 101, 33);
    m_smoke2 = AddParticleSystem(kSmokeFile);
    SetupSmoke(m_smoke2, {572.0f, 177.0f}, 149, 157);
    auto sparkles = std::make_unique<EHintParticles>();
    if (!LoadSparkles(*sparkles))
        return false;
    sparkles->SetRate(50);
    sparkles->SetLifeRange(1000, 1001);
    sparkles->SetSpeedRange(5, 20);
    sparkles->SetColor(0xFFFFFFFFu, true);
    sparkles->SetAlphas(0, 255, 0);
    sparkles->SetSpinRange(1.0f, 1.0f);
    // The path added next is meant to be the sparkles' whole program, so commands that came with
    // the loaded description are dropped first.
    sparkles->ClearCommands();
    sparkles->AddRectPath(438, 98, 490, 164, -1);
    sparkles->StartAt({0.0f, 0.0f});
    // The scene takes ownership here; the level keeps the handle alone, and the local pointer is
    // empty from now on.
    m_lightSparkles = AddObject(std::move(sparkles), 1);
    return true;
}

bool CLevel13_HizhinaReturn::LoadSparkles(EHintParticles& sparkles) {
    return sparkles.Load(kSparklesFile);
}

// ---- Per frame ----

void CLevel13_HizhinaReturn::UpdateClouds() {
    // Restarts a cloud once its move has ended. One that is still moving is left alone, since
    // resetting it would make it jump back in mid-drift.
    for (const Cloud& cloud : kClouds) {
        const int object = Object(cloud.id);
        if (object == -1 || IsObjectMoving(object))
            continue;
        // The jump to the start has to come before the new move, which runs from the object's
        // current position. Position takes x and y apart, the move takes them packed.
        SetObjectParam(object, kObjPosition, kCloudStartX, cloud.y);
        SetObjectParam(object, kObjMoveTo, PackedPoint(kCloudEndX, cloud.y), cloud.laterMs);
    }
}

void CLevel13_HizhinaReturn::UpdateCandles(std::uint32_t now) {
    for (const int candle : m_candles)
        UpdateObject(now, candle);
}

// ---- Drawing ----

void CLevel13_HizhinaReturn::DrawOnce(const SpriteHolder& holder, int object) {
    // Shows the object for this one draw and hides it again, whatever its visibility was before.
    // That lets the level choose the moment in the frame at which a hidden object is drawn.
    SetObjectParam(object, kObjVisible, 1, 0);
    DrawObject(holder, object);
    SetObjectParam(object, kObjVisible, 0, 0);
}

void CLevel13_HizhinaReturn::DrawBeforeScreen(const SpriteHolder& holder) {
    GameScene::DrawBeforeScreen(holder);
    if (!IsCurrentScreen(kScrRoom))
        return;
    for (const int object : m_windowList)
        DrawOnce(holder, object);
}

void CLevel13_HizhinaReturn::DrawBeforePanel(const SpriteHolder& holder) {
    GameScene::DrawBeforePanel(holder);
    // Drawn without a screen check: the visibility flag set by PlaceFlashlightLight and on loading
    // decides whether it appears.
    DrawObject(holder, m_flashlightLight);
    if (IsCurrentScreen(kScrRoom)) {
        // The same two smoke systems serve this room and the second cellar, so a change to them
        // shows in both places.
        for (const int object : {m_smoke2, m_smoke1, m_lightSparkles})
            DrawObject(holder, object);
    } else if (IsCurrentScreen(kScrPodval1)) {
        for (const int object : m_cellarList)
            DrawOnce(holder, object);
    } else if (IsCurrentScreen(kScrPodval2)) {
        for (const int object : {m_candles[0], m_candles[1], m_candles[2], m_smoke2, m_smoke1})
            DrawObject(holder, object);
    }
}

// ---- Screen changes ----

void CLevel13_HizhinaReturn::PlayScreenAmbience(std::u16string_view screen) {
    if (screen == kScrRoom || screen == kScrShkaf)
        Cue(kCueAmbience);
    else
        StopCue(kCueAmbience, true);
    if (screen == kScrShkaf || screen == kScrPodval1)
        Cue(kCueSteps);
}

void CLevel13_HizhinaReturn::PlaceFlashlightLight(std::u16string_view screen) {
    // The light belongs to the first cellar while podval_enter_state is 1. The cellar key's
    // arrival moves the state to 2, and from then on the light stays off there.
    const bool lit = screen == kScrPodval1 && Event(u"podval_enter_state") == 1;
    SetObjectParam(m_flashlightLight, kObjVisible, lit ? 1 : 0, 0);
    const EInputState& input = GlobalInputState();
    // Placed under the mouse at once, so the light doesn't appear at an old position before the
    // next mouse move.
    SetObjectParam(m_flashlightLight, kObjPosition, input.mouseX, input.mouseY);
}

void CLevel13_HizhinaReturn::OnScreenChange(const std::u16string* fromId, const std::u16string* toId, int fade) {
    GameScene::OnScreenChange(fromId, toId, fade);
    // Calls are taken in pairs: the first may cue the footsteps and sets the toggle, the second
    // clears it and returns. The toggle is set even if the first call made no sound, so a pair
    // gives at most one cue.
    if (m_stepSoundToggle) {
        m_stepSoundToggle = false;
        return;
    }
    if (fromId && toId && StepsOnScreenChange(*fromId, *toId))
        Cue(kCueSteps);
    m_stepSoundToggle = true;
}
