/*
 * Builds and runs the camp's second visit: Init loads the dialogue parameters, makes the group
 * picture and two spark systems, and puts the props in their starting poses. Update then picks by
 * m_stage between the comics and the game scene, and in play starts the crystal search and moves
 * the sky, transmitter and flames. Props placed on the screens are looked up by id through Contact
 * at the moment of use, while the objects made here keep their handles in members. Two start
 * times, set on the first frame that needs them, turn the frame clock into elapsed time for the
 * swings.
 */
#include "game/levels/level11/Level11Scene.h"
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/data/Random.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level08/Level08Motion.h"

#include <cmath>

using namespace level11;

namespace {

// The radio, dig and tent rows are started and stopped by OnScreenEntered as the player moves
// between screens; the aura sounds once, at the end of the first dialogue.
constexpr SoundCueRow kReturnCues[] = {
    {kCueRadio, u"sounds/01/sg_025.ogg", kCueEffects | kCueRepeatLong},
    {kCueDig, u"sounds/01/s9_008.ogg", kCueEffects | kCueLoop},
    {kCueTent, u"sounds/01/s9_009.ogg", kCueEffects | kCueLoop | kCueAutoplay},
    {kCueAura, u"sounds/01/s13_000.ogg", 0},
    {kCueWalk, u"sounds/01/sg_015.ogg", 0},
};

// Object command 14's target: x in the low, y in the high 16 bits.
int PackedPoint(int x, int y) {
    // The mask keeps a negative x from overwriting y's bits. For (1024, 18) the result is 18 *
    // 65536 + 1024 = 1180672.
    return (x & 0xFFFF) | (y << 16);
}

// The swinging props' rotations (radians) at s = elapsed / 20000.
float SwingFirst(float s) {
    // The swing reaches kPi / 20, about 0.157 radians or 9 degrees, to each side; a full cycle
    // takes 2 * pi * 20 seconds, about 126 seconds.
    return std::sin(s) * level08::kPi / 20.0f;
}
float SwingSecond(float s) {
    // The phase of a third of pi starts this prop at about 0.136 radians instead of upright, and
    // the factor 1.7 shortens its cycle to about 74 seconds, so the two props do not swing in
    // step.
    return std::sin(1.0471975f - 1.7f * s) * level08::kPi / 20.0f;
}

} // namespace

CLevel11_IndeezReturn::CLevel11_IndeezReturn() {
    TakeStartStage(false);
}

CLevel11_IndeezReturn::~CLevel11_IndeezReturn() = default;

// StartGroupTask gives this one list to both the find list and group mode, so an id changed here
// changes in both.
std::vector<std::u16string> CLevel11_IndeezReturn::CrystalIds() {
    return {u"mod_it_00", u"mod_it_01", u"mod_it_02", u"mod_it_00__1", u"mod_it_01__1"};
}

// With anywhere set the search starts at the root screen and also reaches props of screens not
// being shown; otherwise it covers the current screen. With no screen to search the result is -1.
int CLevel11_IndeezReturn::Contact(const char16_t* id, bool anywhere) {
    CGameScreen* screen = anywhere ? GetRootScreen() : GetCurrentScreen();
    return screen ? GetContactObjectAniId(id, screen) : -1;
}

// ---- Init ----

void CLevel11_IndeezReturn::CreateSparks() {
    // The reference writes each new handle straight into m_sparks, where Update, UpdateTransmitter
    // and the drawing hook read it.
    for (int& handle : m_sparks) {
        handle = AddParticleSystem(kSparksFile);
        ParticleSystem2d* sparks = GetParticleSystem(handle);
        if (!sparks)
            continue;
        sparks->SetBlendMode(ParticleSystem2d::kBlendAdditive);
        sparks->SetPosition(542.0f, 300.0f);
        sparks->SetRate(37);
        sparks->SetColor(0xFFFFFFFFu, true);
        for (const std::uint32_t added : {0x091849u, 0x113564u, 0x185971u, 0x1F7F7Eu})
            sparks->AddColor(added);
        sparks->SetScaleRange(0.3f, 0.4f);
        sparks->SetSpeedRange(0, 0);
        sparks->SetSpinRange(0.0f, 0.0f);
        sparks->SetLifeRange(500, 700);
        sparks->SetDuration(-1);
        sparks->Start(-1);
    }
}

bool CLevel11_IndeezReturn::Init() {
    if (!LoadDialogResources(level11::kParamFile))
        return false;
    {
        // The recording lasts until this block closes and covers the group picture and then the
        // two spark systems. What is made here, and in which order, therefore matters to saves.
        level_family::ScopedUserObjectRecording<CLevel11_IndeezReturn> recording(*this);
        m_groupPicture = AddAniObject(kGroupPictureFile);
        if (!IsIntroSuppressed()) {
            EQelDialogScene::SetDialogMode(0, true);
            if (m_stage == kStageComics)
                ComicsScene::PlayComicsByValue(kComicsStart);
        }
        // These props are set up once for the whole visit, so they are searched from the root and
        // not just on the screen the level opens with.
        SetObjectParam(Contact(kCoIndeez, true), kObjPlay, 0, -1);
        SetObjectParam(Contact(kCoCloud1, true), kObjMoveTo, PackedPoint(1024, 18), 380000);
        SetObjectParam(Contact(kCoCloud2, true), kObjMoveTo, PackedPoint(1024, 41), 300000);
        CreateSparks();
    }
    for (const char16_t* flame : {kCoFlame, kCoFlameDouble}) {
        const int handle = Contact(flame, false);
        SetObjectParam(handle, kObjVisible, 1, 0);
        SetObjectParam(handle, kObjPlay, 0, 1);
    }
    // The pivots are set once here; SetSwing later changes the rotation alone. The rotations for s
    // = 0 match what SetSwing gives on its first frame, so the props do not jump.
    SetObjectParam(Contact(kCoSwing1, true), kObjPivotOffset, 500, -50);
    SetObjectParam(Contact(kCoSwing2, true), kObjPivotOffset, 300, -50);
    SetObjectParamF(Contact(kCoSwing1, true), kObjRotation, SwingFirst(0.0f), 0.0f);
    SetObjectParamF(Contact(kCoSwing2, true), kObjRotation, SwingSecond(0.0f), 0.0f);
    SetCollectByClick(true);
    if (!IsIntroSuppressed())
        StartAutoSave();
    RegisterCues(kReturnCues);
    return true;
}

// ---- Frame ----

void CLevel11_IndeezReturn::Update(std::uint32_t now) {
    TickAutoSave(now, BeginFrame());
    // The sparks are advanced ahead of the stage test, so they keep running during the comics.
    for (const int sparks : m_sparks)
        UpdateObject(now, sparks);
    if (m_stage == kStageComics) {
        ComicsScene::UpdateComics(now);
    } else {
        GameScene::Update(now);
        StartCrystalSearch();
        level08::MoveSkyProps(*this, now);
        UpdateTransmitter(now);
        UpdateFlames();
    }
    // Runs in both stages, so the swing clock starts with the level's first frame even when that
    // frame belongs to the comics.
    SetSwing(now);
}

// Called each play frame but acts once: event value 0 means not started, 1 running, and
// EndGroupMode sets 2, so a finished search is not started again.
void CLevel11_IndeezReturn::StartCrystalSearch() {
    if (Event(kEvFindCrystals) != 0)
        return;
    StartGroupTask();
    Say(kDlgStart);
    SetEvent(kEvFindCrystals, 1);
}

void CLevel11_IndeezReturn::UpdateTransmitter(std::uint32_t now) {
    // The start time is kept as an int with -1 for unset, and cast back to unsigned for the
    // subtraction, so the difference stays right when the millisecond clock wraps. A start at 5000
    // and now at 7500 give 2.5 seconds.
    if (m_transmitterStart == -1)
        m_transmitterStart = static_cast<int>(now);
    const float seconds = static_cast<float>(now - static_cast<std::uint32_t>(m_transmitterStart)) / 1000.0f;
    level08::SwingTransmitter(*this, seconds, m_sparks[0], m_sparks[1]);
}

// The first flame alone decides when to restart, and its twin is started with it to keep the pair
// together. Where the current screen has no first flame, nothing is done.
void CLevel11_IndeezReturn::UpdateFlames() {
    EAniObject* flame = GetAniObject(Contact(kCoFlame, false));
    if (!flame || flame->IsPlaying())
        return;
    flame->PlayAnimation(0, 1);
    if (EAniObject* twin = GetAniObject(Contact(kCoFlameDouble, false)))
        twin->PlayAnimation(0, 1);
}

void CLevel11_IndeezReturn::SetSwing(std::uint32_t now) {
    if (m_swingStart == -1)
        m_swingStart = static_cast<int>(now);
    // Ten seconds after the start s is 0.5, which gives rotations of about 0.075 and 0.031
    // radians.
    const float s = static_cast<float>(now - static_cast<std::uint32_t>(m_swingStart)) / 20000.0f;
    SetObjectParamF(Contact(kCoSwing1, true), kObjRotation, SwingFirst(s), 0.0f);
    SetObjectParamF(Contact(kCoSwing2, true), kObjRotation, SwingSecond(s), 0.0f);
}

// ---- Drawing ----

void CLevel11_IndeezReturn::Render(const SpriteHolder& holder) {
    const LevelBackdrop backdrop = m_stage == kStagePlay     ? LevelBackdrop::kRoom
                                   : m_stage == kStageComics ? LevelBackdrop::kComics
                                                             : LevelBackdrop::kNothing;
    RenderFrame(holder, backdrop, [] {});
}

// The sparks are drawn right after the transmitter, so they lie over it and under whatever the
// scene draws later.
void CLevel11_IndeezReturn::OnAfterDrawContactObject(const SpriteHolder& holder, const std::u16string* contactId) {
    GameScene::OnAfterDrawContactObject(holder, contactId);
    if (!contactId || *contactId != kCoTransmitter)
        return;
    DrawObject(holder, m_sparks[0]);
    DrawObject(holder, m_sparks[1]);
}

// ---- Input and events ----

int CLevel11_IndeezReturn::OnStagePress(PressLayer layer, int x, int y, int keys) {
    // The comics' stage shows no room.
    if (m_stage == kStageComics)
        return -1;
    return GameScene::OnStagePress(layer, x, y, keys);
}

int CLevel11_IndeezReturn::OnRButtonDown(int x, int y, int keys) {
    // During the comics the call goes past GameScene to EAbstractScene, so a right click cannot
    // act on the hidden room.
    if (m_stage == kStageComics)
        return EAbstractScene::OnRButtonDown(x, y, keys);
    return GameScene::OnRButtonDown(x, y, keys);
}

void CLevel11_IndeezReturn::OnMouseMove(int x, int y, int keys) {
    GameScene::OnMouseMove(x, y, keys);
}

bool CLevel11_IndeezReturn::OnEvent(void* sender, event_system::CEvent* event) {
    // An event taken by the auto save ends here and does not reach the game scene.
    if (SaveOnAutoSaveEvent(sender, event))
        return true;
    return GameScene::OnEvent(sender, event);
}
