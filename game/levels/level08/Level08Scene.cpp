/*
 * Builds the camp, runs its frame and draws it, with m_stage choosing between room, comics and
 * letter. Init loads the data, creates the objects whose handles sit in m_own, gives the props
 * their starting look and only then opens the comics or the letter. Update advances the part that
 * belongs to the mode, then the overlays, effects and ambient motions, which run in all three
 * modes. The ambient start times hold -1 until the first frame that needs them. Presses reach the
 * game scene only outside the comics.
 */
#include "game/levels/level08/Level08Scene.h"
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/data/Log.h"
#include "engine/data/Random.h"
#include "engine/data/TextTable.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneMath.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level08/Level08Names.h"

#include <cmath>

using namespace level08;

namespace {

// The 27 cues, registered in this order.
constexpr SoundCueRow kCampCues[] = {
    {kCueSpirit, u"sounds/01/s9_000.ogg", 0},
    {kCueRadio, u"sounds/01/sg_025.ogg", kCueEffects | kCueRepeatLong},
    {kCueSkins, u"sounds/01/sg_007.ogg", 0},
    {kCueDog, u"sounds/01/s9_001.ogg", 0},
    {kCueChestClosed, u"sounds/01/sg_008.ogg", 0},
    {kCueSpade, u"sounds/01/s9_002.ogg", 0},
    {kCueSaw, u"sounds/01/s9_003.ogg", 0},
    {kCueTreeFalls, u"sounds/01/s9_003_01.ogg", 0},
    {kCueMachete, u"sounds/01/s9_004.ogg", 0},
    {kCueHammer, u"sounds/01/sg_020.ogg", 0},
    {kCueRope, u"sounds/01/sg_009.ogg", 0},
    {kCueDrumUnwinds, u"sounds/01/s9_005.ogg", 0},
    {kCueDrumRewinds, u"sounds/01/s9_005_01.ogg", 0},
    {kCueSplash, u"sounds/01/sg_010.ogg", 0},
    {kCueFire, u"sounds/01/sg_023.ogg", kCueEffects | kCueLoop},
    {kCueChestOpens, u"sounds/01/sg_005.ogg", 0},
    {kCueCauldronSet, u"sounds/01/sg_009.ogg", 0},
    {kCuePourWater, u"sounds/01/sg_010_01.ogg", 0},
    {kCueThrowIn, u"sounds/01/sg_009.ogg", 0},
    {kCueBucketUsed, u"sounds/01/sg_009.ogg", 0},
    {kCueBrewReady, u"sounds/01/s9_006.ogg", 0},
    {kCueLadle, u"sounds/01/sg_010_01.ogg", 0},
    {kCueDogHealed, u"sounds/01/s9_007.ogg", 0},
    {kCueExcavation, u"sounds/01/s9_008.ogg", kCueEffects | kCueLoop},
    {kCueTent, u"sounds/01/s9_009.ogg", kCueEffects | kCueLoop},
    {kCueWalk, u"sounds/01/sg_015.ogg", 0},
    {kCueLetter, u"sounds/01/si_001.ogg", 0},
};

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kEarthBrown = 0xFF6F442Bu;

} // namespace

CLevel08_Indeez::CLevel08_Indeez() {
    // m_own has no initialiser in the class, so without this loop the handles would hold garbage
    // until CreateOwnObjects fills them. -1 is also what Contact returns for an absent object.
    for (int& handle : m_own)
        handle = -1;
    TakeStartStage(false);
}

CLevel08_Indeez::~CLevel08_Indeez() = default;

// ---- Small helpers ----

int CLevel08_Indeez::Contact(const char16_t* id, bool anywhere) {
    CGameScreen* screen = anywhere ? GetRootScreen() : GetCurrentScreen();
    if (!screen)
        return -1;
    return GetContactObjectAniId(id, screen);
}

// Turns the handle into a pointer, or null when the object is absent. Callers test it each time
// and keep no copy.
EAniObject* CLevel08_Indeez::ContactObject(const char16_t* id, bool anywhere) {
    const int handle = Contact(id, anywhere);
    return handle == -1 ? nullptr : GetAniObject(handle);
}

// The effect is looked up by handle on every call, and the result may be null, so each user checks
// it before setting anything.
ParticleSystem2d* CLevel08_Indeez::Particles(Own which) const {
    return GetParticleSystem(m_own[which]);
}

// With cursorToo false the cursor stays visible while input is off. Show restores both, whichever
// way Hide was called.
void CLevel08_Indeez::Hide(bool cursorToo) {
    SetInteractive(false);
    if (cursorToo)
        SetCursorVisible(false);
}

void CLevel08_Indeez::Show() {
    SetInteractive(true);
    SetCursorVisible(true);
}

// ---- Init ----

bool CLevel08_Indeez::CreateOwnObjects() {
    // The guard lives until the function returns, so the overlays, the effects from
    // CreateParticles and the letter paper are all created while it is held. An object added
    // elsewhere would fall outside it.
    level_family::ScopedUserObjectRecording<CLevel08_Indeez> recording(*this);
    for (const Own overlay : {kOverlayA, kOverlayB}) {
        m_own[overlay] = AddAniObject(kOverlayFile);
        // Scaled to 1024 by 768 to cover the picture, and at alpha 0 so that neither overlay shows
        // until a sequence raises it.
        SetObjectParamF(m_own[overlay], kObjScale, 1024.0f, 768.0f);
        SetObjectParam(m_own[overlay], kObjAlpha, 0, 0);
    }
    CreateParticles();
    m_own[kLetterPaper] = AddAniObject(kLetterPaperFile);
    return true;
}

// Each handle is stored before its pointer is tested, so one effect that is missing does not stop
// the others. Only the fire and the two sparks are started here; herbs, smoke, earth and steam are
// prepared and left for the sequences to start.
void CLevel08_Indeez::CreateParticles() {
    m_own[kHerbs] = AddParticleSystem(u"particles/ps_travki.xml");
    if (ParticleSystem2d* herbs = Particles(kHerbs)) {
        herbs->SetPosition(542.0f, 300.0f);
        herbs->SetRate(7);
        herbs->SetColor(kWhite, true);
        herbs->SetScaleRange(0.5f, 0.5f);
        herbs->SetSpeedRange(60, 61);
        herbs->SetLifeRange(1300, 1400);
        herbs->SetDuration(-1);
        // About -102 to -78 degrees: a narrow fan around straight up, since y grows downwards. The
        // positive gravity then pulls the herbs back down.
        herbs->SetAngleRange(-1.7802358f, -1.3613567f, false);
        herbs->SetAlphas(0, 255, 255);
        herbs->SetGravity(100.0f);
    }
    m_own[kFire] = AddParticleSystem(u"particles/ps_fire_for_indeez.xml");
    if (ParticleSystem2d* fire = Particles(kFire)) {
        fire->SetPosition(525.0f, 490.0f);
        fire->SetBlendMode(ParticleSystem2d::kBlendAdditive);
        fire->SetColor(0xFFAA5511u, true);
        fire->SetDuration(-1);
        fire->SetSpinRange(0.0f, 0.0f);
        fire->SetAngleRange(-1.7278758f, -1.4137167f, false);
        fire->SetAlphas(0, 255, 0);
        fire->SetGravity(-100.0f);
        // The fire runs from the start, but strength 0 makes both scales 0, so nothing is seen
        // until UpdateFireGrowth raises them.
        const FireLook look = FireLookFor(0.0f);
        fire->SetRate(look.rate);
        fire->SetScaleRange(look.scaleBirth, look.scaleDeath);
        fire->SetLifeRange(look.lifeMin, look.lifeMax);
        fire->SetSpeedRange(look.speedMin, look.speedMax);
        fire->Start(-1);
    }
    m_own[kSmoke] = AddParticleSystem(u"particles/ps_smoke_for_indeez.xml");
    if (ParticleSystem2d* smoke = Particles(kSmoke)) {
        smoke->SetPosition(525.0f, 490.0f);
        smoke->SetColor(kEarthBrown, true);
        smoke->SetRate(30);
        smoke->SetScaleRange(2.0f, 2.5f);
        smoke->SetSpeedRange(70, 90);
        smoke->SetLifeRange(1500, 1600);
        smoke->SetDuration(500);
        // From -180 to 0 degrees, the whole upper half circle, so the smoke spreads sideways as
        // well as up.
        smoke->SetAngleRange(-engine::kPi, 0.0f, false);
        smoke->SetAlphas(51, 51, 0);
        smoke->SetGravity(-60.0f);
    }
    m_own[kEarth] = AddParticleSystem(u"particles/ps_earth_for_indeez.xml");
    if (ParticleSystem2d* earth = Particles(kEarth)) {
        earth->SetPosition(525.0f, 490.0f);
        earth->SetColor(kEarthBrown, true);
        earth->SetRate(50);
        earth->SetScaleRange(0.2f, 0.25f);
        earth->SetSpeedRange(170, 190);
        earth->SetLifeRange(1500, 1600);
        earth->SetDuration(500000);
        earth->SetSpinRange(3.0f, 10.0f);
        earth->SetAngleRange(-2.5132740f, -0.6283185f, false);
        earth->SetAlphas(255, 255, 255);
        earth->SetGravity(100.0f);
    }
    for (const Own spark : {kSpark1, kSpark2}) {
        m_own[spark] = AddParticleSystem(u"particles/ps_electric_small.xml");
        ParticleSystem2d* sparks = Particles(spark);
        if (!sparks)
            continue;
        // Only a first position: SwingTransmitter moves both effects every frame. As their
        // particles have no speed, that movement is what scatters the sparks.
        sparks->SetPosition(542.0f, 300.0f);
        sparks->SetBlendMode(ParticleSystem2d::kBlendAdditive);
        sparks->SetRate(37);
        sparks->SetColor(kWhite, true);
        for (const std::uint32_t added : {0x091849u, 0x113564u, 0x185971u, 0x1F7F7Eu})
            sparks->AddColor(added);
        sparks->SetScaleRange(0.3f, 0.4f);
        sparks->SetSpeedRange(0, 0);
        sparks->SetSpinRange(0.0f, 0.0f);
        sparks->SetRotationRange(0.0f, 0.0f);
        sparks->SetLifeRange(500, 700);
        sparks->SetDuration(-1);
        sparks->Start(-1);
    }
    m_own[kSteam] = AddParticleSystem(u"particles/ps_steam_in_kuznica.xml");
    if (ParticleSystem2d* steam = Particles(kSteam)) {
        steam->SetPosition(545.0f, 151.0f);
        steam->SetRate(100);
        steam->SetColor(kWhite, true);
        steam->SetAlphas(127, 63, 0);
        steam->SetUniformScale(0.5f);
        steam->SetAngleRange(-0.3926991f, 0.3926991f, false);
        steam->SetSpeedRange(110, 140);
        steam->SetScaleRange(0.2f, 0.7f);
        steam->SetLifeRange(180, 200);
        steam->SetDuration(-1);
    }
}

// Needs the objects of CreateOwnObjects, because the letter paper's handle is used at the end.
// Except for the sky props, contact objects are sought on the current screen only.
void CLevel08_Indeez::SetUpContactObjects() {
    for (const char16_t* flame : {kCoFlame, kCoFlameDouble}) {
        const int handle = Contact(flame);
        SetObjectParam(handle, kObjAlpha, 0, 0);
        SetObjectParam(handle, kObjVisible, 1, 0);
        SetObjectParam(handle, kObjPlay, 0, 1);
    }
    SetObjectParam(Contact(kCoIm00), kObjVisible, 1, 0);
    SetObjectParam(Contact(kCoIm00), kObjPlay, 1, 1);
    SetObjectParam(Contact(kCoBucket), kObjVisible, 0, 0);
    SetObjectParam(Contact(kCoBucket), kObjPivotOffset, 0, 46);
    SetObjectParam(Contact(kCoLadle), kObjVisible, 0, 0);
    SetObjectParam(Contact(kCoIndeez), kObjPlay, 0, -1);
    SetObjectParam(Contact(kCoDogBad), kObjPlay, 0, -1);
    // The first crossing starts from where the prop stands in the data and has its own duration,
    // 380000 here against 400000 for the later ones that MoveSkyProps starts from the left.
    if (EAniObject* prop = ContactObject(kCoSkyProp1, true))
        prop->MoveTo(1024.0f, 18.0f, 380000);
    if (EAniObject* prop = ContactObject(kCoSkyProp2, true))
        prop->MoveTo(1024.0f, 41.0f, 300000);
    SetObjectParam(m_own[kLetterPaper], kObjAlpha, 0, 0);
}

// Fills two lists in step, one mark for each line: 0 opens a paragraph, -1 continues it. If the
// two blocks wrap to three and two lines, the marks read 0, 0, -1, -1, 0, -1, 0, and the closing
// line, index 6, stands at (510, 339).
void CLevel08_Indeez::BuildLetterLines() {
    const ETextTable& texts = ETextTable::Instance();
    m_letterLines.clear();
    m_lineMarks.clear();
    m_letterLines.push_back(texts.GetText(u"id_dlg_indeez_letter_intro"));
    m_lineMarks.push_back(0);
    for (const char16_t* block : {u"id_dlg_indeez_letter1", u"id_dlg_indeez_letter2"}) {
        // WrapText appends to the list, so the size beforehand is the index of this block's first
        // line.
        const std::size_t first = m_letterLines.size();
        m_letterFont.WrapText(332.0f, texts.GetText(block), &m_letterLines, true);
        for (std::size_t i = first; i < m_letterLines.size(); ++i)
            m_lineMarks.push_back(i == first ? 0 : -1);
    }
    m_letterLines.push_back(texts.GetText(u"id_dlg_indeez_letter_outro"));
    m_lineMarks.push_back(0);
}

// Returns false when the parameters or the letter font fail to load; the steps after that point,
// such as the find list, autosave and cues, are then skipped.
bool CLevel08_Indeez::Init() {
    if (!LoadDialogResources(level08::kParamFile))
        return false;
    CreateOwnObjects();
    SetUpContactObjects();
    if (!m_letterFont.Load(kLetterFontFile)) {
        engine::LogWarning("levels/level08: the letter font myriadpro_cond_italyc_19_dnevnik.xml did not load");
        return false;
    }
    m_letterFont.SetColor(0x00000000u, true);
    m_letterFont.SetJustifyWidth(453.0f);
    m_letterFont.SetLetterSpacing(1);
    // Wrapping is done by m_letterFont itself, so the font has to be loaded and its spacing set
    // before this call.
    BuildLetterLines();

    EQelDialogScene::SetDialogMode(0, true);
    EQelDialogScene::ClearPersonPositions();
    EQelDialogScene::AddPersonPosition({168.0f, 481.0f});
    EQelDialogScene::AddPersonPosition({280.0f, 157.0f});
    // A continued camp takes its mode from its save, which says itself what it cannot use.
    if (!IsIntroSuppressed())
        MendStartStage(StartModeFromValue, "levels/level08", "the camp", "the intro comics");
    if (m_stage == kModeComics && !IsIntroSuppressed())
        ComicsScene::PlayComicsByValue(u"id_comics_start");
    // A start at the letter opens it as the story does, which its save and its restore read.
    else if (m_stage == kModeLetter && !IsIntroSuppressed())
        OpenLetter();

    const std::vector<std::u16string> finds{u"mod_it_00", u"mod_it_01", u"mod_it_02", u"mod_it_04", u"mod_it_05",
                                            u"mod_it_06", u"mod_it_07", u"mod_it_08", u"mod_it_09"};
    ResetFindList(&finds, true);
    // A start with the intro suppressed leaves the diary store untouched and does not begin
    // autosaving.
    if (!IsIntroSuppressed()) {
        if (EGame* game = GetGame()) {
            EGameDialogSystem& store = game->GetDialogSystem();
            store.SetEventValue(u"hizhina_dnevnik_take", 1);
            DnevnikScene::OpenTabPages(2, 12, &store, true);
            DnevnikScene::OpenTabPages(0, 18, &store, false);
        }
        StartLevelAutoSave();
    }
    RegisterCues(kCampCues);
    return true;
}

// ---- Frame ----

void CLevel08_Indeez::Update(std::uint32_t now) {
    // BeginFrame runs first, as its result is an argument of the autosave tick.
    TickAutoSave(now, BeginFrame());
    UpdateObject(now, m_own[kSpark1]);
    UpdateObject(now, m_own[kSpark2]);
    UpdateLetterFlight(now);
    // The letter paper and its font advance only while the letter is open, the steam and the
    // room's sequences only in the room. The game scene is updated before either, and not at all
    // during the comics.
    if (m_stage == kModeComics) {
        ComicsScene::UpdateComics(now);
    } else if (m_stage == kModeLetter) {
        GameScene::Update(now);
        UpdateObject(now, m_own[kLetterPaper]);
        m_letterFont.Update(now);
    } else if (m_stage == kModeRoom) {
        GameScene::Update(now);
        UpdateObject(now, m_own[kSteam]);
        UpdateRoomSequences(now);
    }
    for (const Own own : {kOverlayA, kOverlayB, kHerbs, kFire, kSmoke, kEarth})
        UpdateObject(now, m_own[own]);
    UpdateAmbient(now);
}

void CLevel08_Indeez::UpdateAmbient(std::uint32_t now) {
    level08::MoveSkyProps(*this, now);
    UpdateTransmitter(now);
    // The fire's source jumps along its hearth each frame, which widens the flame: a random 143
    // leaves 3 after division by 70 and puts it at x 503.
    SetObjectParamF(m_own[kFire], kObjPosition, static_cast<float>(500 + RandomInt() % 70), 490.0f);
    UpdateFireGrowth(now);
    UpdatePulsingProps(now);
}

void CLevel08_Indeez::UpdateTransmitter(std::uint32_t now) {
    // The first update sets the zero point, so the swing starts from angle 0 whatever the clock
    // reads.
    if (m_swingStart == -1)
        m_swingStart = static_cast<int>(now);
    const float seconds = static_cast<float>(static_cast<int>(now) - m_swingStart) / 1000.0f;
    level08::SwingTransmitter(*this, seconds, m_own[kSpark1], m_own[kSpark2]);
}

// The first frame after m_fireLit becomes 1 only notes the time and starts the sound; growth
// follows from the next. After 1000 ms the strength is 0.5, giving a rate of 110, lives of 250 to
// 300 and speeds of 12 to 20. Past 2000 ms the same full values are set again each frame.
void CLevel08_Indeez::UpdateFireGrowth(std::uint32_t now) {
    if (m_fireLit != 1)
        return;
    if (m_fireGrowthStart == -1) {
        m_fireGrowthStart = static_cast<int>(now);
        Cue(kCueFire);
        return;
    }
    ParticleSystem2d* fire = Particles(kFire);
    if (!fire)
        return;
    const FireLook look = FireLookFor(FireStrength(static_cast<int>(now) - m_fireGrowthStart));
    fire->SetRate(look.rate);
    fire->SetScaleRange(look.scaleBirth, look.scaleDeath);
    fire->SetLifeRange(look.lifeMin, look.lifeMax);
    fire->SetSpeedRange(look.speedMin, look.speedMax);
}

void CLevel08_Indeez::UpdatePulsingProps(std::uint32_t now) {
    if (m_motionStart == -1) {
        m_motionStart = static_cast<int>(now);
        return;
    }
    // One unit of v lasts 750 ms, so 3000 ms gives v = 4. All three props share this value, which
    // keeps the two swings in phase.
    const float v = static_cast<float>(static_cast<int>(now) - m_motionStart) / 750.0f;
    const int pulse = Contact(kCoPulse);
    SetObjectParam(pulse, kObjVisible, 1, 0);
    SetObjectParam(pulse, kObjOrientation, 1, 0);
    const float s = PulseScale(v);
    SetObjectParamF(pulse, kObjScale, s, s);
    const int big = Contact(kCoSwingBig);
    SetObjectParam(big, kObjPivotOffset, 483, 15);
    // SwingDegrees answers in degrees while the rotation is set in radians, hence the conversion.
    // This prop swings between 0 and 8 degrees, the small one between 0 and 4.
    SetObjectParamF(big, kObjRotation, SwingDegrees(v, 8.0f) * kPi / 180.0f, 0.0f);
    const int small = Contact(kCoSwingSmall);
    SetObjectParam(small, kObjPivotOffset, 266, 13);
    SetObjectParamF(small, kObjRotation, SwingDegrees(v, 4.0f) * kPi / 180.0f, 0.0f);
}

// ---- Drawing ----

void CLevel08_Indeez::Render(const SpriteHolder& holder) {
    RenderFrame(holder, m_stage == kModeComics, [this, &holder] {
        if (m_stage == kModeRoom) {
            DrawAnyObject(holder, m_own[kSteam]);
        } else if (m_stage == kModeLetter) {
            // The paper has to come first, or it would cover the text.
            DrawAnyObject(holder, m_own[kLetterPaper]);
            DrawLetter(holder);
        }
    });
    // Drawn after the whole frame, so this overlay lies above everything RenderFrame has put down.
    // The dog's phases 1 to 3 are the only time it is drawn at all.
    if (m_dogPhase >= 1 && m_dogPhase <= 3)
        DrawAnyObject(holder, m_own[kOverlayA]);
}

void CLevel08_Indeez::DrawLetter(const SpriteHolder& holder) {
    const int count = static_cast<int>(m_letterLines.size());
    for (int i = 0; i < count; ++i) {
        // The mark is read with the line's own index, which holds only while BuildLetterLines
        // keeps both lists the same length.
        const PointF at = LetterLinePoint(i, count, m_lineMarks[static_cast<std::size_t>(i)]);
        m_letterFont.DrawTextAt(holder, m_letterLines[static_cast<std::size_t>(i)], at.x, at.y, 0);
    }
}

void CLevel08_Indeez::DrawOverScreen(const SpriteHolder& holder) {
    GameScene::DrawOverScreen(holder);
    // Unlike overlay A, this one is drawn in every dog phase, on top of the game scene's own
    // layer; its alpha alone decides whether it shows.
    DrawAnyObject(holder, m_own[kOverlayB]);
}

// ---- Input and events ----

int CLevel08_Indeez::OnStagePress(PressLayer layer, int x, int y, int keys) {
    // The comics' stage shows no room.
    if (m_stage == kModeComics)
        return -1;
    return GameScene::OnStagePress(layer, x, y, keys);
}

// During the comics the click skips the game scene's handling and goes straight to the base scene.
int CLevel08_Indeez::OnRButtonDown(int x, int y, int keys) {
    if (m_stage == kModeComics)
        return EAbstractScene::OnRButtonDown(x, y, keys);
    return GameScene::OnRButtonDown(x, y, keys);
}

bool CLevel08_Indeez::OnEvent(void* sender, event_system::CEvent* event) {
    if (!sender || !event)
        return false;
    // Autosave events are taken first and end here, so the game scene never sees one that was
    // handled.
    if (SaveOnAutoSaveEvent(sender, event))
        return true;
    return GameScene::OnEvent(sender, event);
}

void CLevel08_Indeez::OnComicsEnd() {
    ComicsScene::OnComicsEnd();
    // The base class has its say first, but outside the comics mode nothing more follows.
    if (m_stage != kModeComics)
        return;
    // Kind 0 fades back into the current screen, and nothing happens without one. Any other kind
    // leaves the camp for the hut. m_stage is not changed here.
    if (m_comicsKind == 0) {
        m_startMarker = 0;
        // GoToScreen takes the id by value, so it works on its own copy even if the current
        // screen's string changes during the switch.
        if (const std::u16string* current = GetCurrentScreenId())
            GoToScreen(*current, 500);
        return;
    }
    level_family::GoOn(kSceneLevel13HutReturn, 0);
}

void CLevel08_Indeez::PlayTakeSound(CScreenItem* item) {
    GameScene::PlayTakeSound(item);
}
