/*
 * Builds the hut level and runs it frame by frame, with m_stage deciding who gets the update, the
 * drawing and the pointer: the ordinary scene, the comics, the ring lock or the diary viewer. Init
 * loads the resources, steam, lock and viewer, puts the objects in their start poses and only then
 * opens the start mode. Update moves the snake, lamps and steam in every mode before it hands the
 * frame to the active part. Contact objects are looked up again by id at each use; only the two
 * steam systems keep their handles in members.
 */
#include "game/levels/level07/Level07Scene.h"

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level07/HutGeometry.h"
#include "game/levels/level07/Level07Names.h"

#include <cmath>
#include <iterator>

using namespace level07;

namespace {

constexpr const char16_t* kSteamFile = u"particles/ps_steam_in_kuznica.xml";
constexpr const char16_t* kSnake = u"prog_ani_snake";
// Both points share x 949 and lie 27 units apart in y, so the snake slides straight along y
// between them.
constexpr PointF kSnakeDown{949.0f, 495.0f};
constexpr PointF kSnakeUp{949.0f, 468.0f};
constexpr int kSnakeMoveMs = 1000;
// Counted from the first frame after the snake is hidden, not from the start of its move down.
constexpr int kSnakePauseMs = 5000;

// Init registers them in this order.
constexpr SoundCueRow kHutCues[] = {
    {kCueAmbient, u"sounds/01/s8_000.ogg", kCueEffects | kCueLoop},
    {kCueKnightArmOut, u"sounds/01/sg_024.ogg", 0},
    {kCueBasketLid, u"sounds/01/sg_007.ogg", 0},
    {kCueFramesFilled, u"sounds/01/sg_009.ogg", 0},
    {kCueClockMoved, u"sounds/01/sg_013.ogg", 0},
    {kCueGloveboxClosed, u"sounds/01/sg_008.ogg", 0},
    {kCueGloveboxOpened, u"sounds/01/sg_006.ogg", 0},
    {kCueKnightClick, u"sounds/01/s8_001.ogg", 0},
    {kCueKnightHand, u"sounds/01/s8_002.ogg", 0},
    {kCueKeyboardIn, u"sounds/01/sg_009.ogg", 0},
    {kCueTypewriter, u"sounds/01/s8_003.ogg", 0},
    {kCueAcid, u"sounds/01/sg_017.ogg", 0},
    {kCueChestOpens, u"sounds/01/sg_006.ogg", 0},
    {kCueRise, u"sounds/01/sg_015.ogg", 0},
    {kCuePages, u"sounds/01/si_001.ogg", 0},
    {kCueRodOnBasket, u"sounds/01/sg_009.ogg", 0},
    {kCueRingsTurn, u"sounds/01/sg_006.ogg", 0},
    {kCueRingRight, u"sounds/01/si_005.ogg", 0},
    {kCueSluice, u"sounds/01/sg_007.ogg", 0},
    {kCueIconPicked, u"sounds/01/sg_014.ogg", 0},
    {kCueUnlocked, u"sounds/01/sg_014.ogg", 0},
    {kCueSafeDoor, u"sounds/01/sg_011.ogg", 0},
    {kCueArrowTurns, u"sounds/01/sg_022.ogg", 0},
    {kCueBookOut, u"sounds/01/sg_007.ogg", 0},
    {kCueRightBook, u"sounds/01/sg_014.ogg", 0},
    {kCueAllBooks, u"sounds/01/sg_012.ogg", 0},
};

// A contact object's start state at Init: shown or hidden (-1 leaves it), an optional pivot and
// position.
struct StartState {
    const char16_t* id;
    int visible;
    // Pivot and position are applied only when this is true, so a row with empty braces keeps the
    // place the object already has instead of jumping to (0, 0).
    bool placed;
    PointF pivot;
    PointF position;
};
// The pivots of prog_ani_00, prog_ani_01 and prog_ani_02 are repeated in the lamp table of
// UpdateLamps, which overwrites them each frame with a scaled value. A pivot changed here has to
// be changed there too.
constexpr StartState kStartStates[] = {
    {u"prog_ani_03", 1, true, {41, 42}, {696, 486}},
    {u"prog_ani_05", 1, true, {40, 41}, {872, 445}},
    {u"prog_ani_00", 1, true, {67, 66}, {629, 77}},
    {u"prog_ani_01", 1, true, {64, 66}, {478, 79}},
    {u"prog_ani_02", 1, true, {64, 66}, {574, 82}},
    {u"cobj_04", 0, false, {}, {}},
    {kSnake, 0, false, {}, {}},
    {u"prog_ani_00__2", 1, false, {}, {}},
    {u"prog_ani_01__2", 1, false, {}, {}},
    {u"spr_ani_04__2", -1, false, {}, {}},
    {u"prog_ani_02__2", 1, true, {113, 116}, {142, 199}},
    {u"spr_ani_01__2", 0, false, {}, {}},
    {u"cobj_05__2", 0, false, {}, {}},
    {u"spr_ani_02__2", 1, false, {}, {}},
    {u"spr_ani_03__2", 0, false, {}, {}},
    {u"cobj_00__2", 1, false, {}, {}},
};

// One cloud's drift. In each row start and end have the same y, so the drift is purely horizontal.
struct Cloud {
    const char16_t* id;
    PointF start;
    PointF end;
};
// The row's index is what CloudTravelMs receives, so reordering the rows gives the clouds each
// other's travel times.
constexpr Cloud kClouds[] = {
    {u"prog_ani_07", {680, 93}, {948, 93}},
    {u"prog_ani_08", {741, 122}, {945, 122}},
    {u"prog_ani_09", {803, 236}, {942, 236}},
    {u"prog_ani_10", {736, 207}, {943, 207}},
};

// Packs a point into the single integer that kObjMoveTo takes: x in the low 16 bits, y above them.
// Fractions are cut off, and the mask keeps a negative x from spilling into y. For (949, 495) the
// result is 495 * 65536 + 949 = 32441269.
int PackPoint(PointF p) {
    return (static_cast<int>(p.x) & 0xFFFF) | (static_cast<int>(p.y) << 16);
}

} // namespace

// Turns the outside start value 666 into mode 2, so the rest of the class only has to compare
// m_stage with the kMode constants. Other start values are kept as they come.
CLevel07_Hizhina::CLevel07_Hizhina() {
    TakeStartStage(false);
    if (m_stage == kStartRingLock)
        m_stage = kModeRingLock;
}

// The objects go in the destructor's body, while m_lock and m_viewer still exist; members are
// destroyed only after it ends.
CLevel07_Hizhina::~CLevel07_Hizhina() {
    RemoveAllObjects(true);
}

// ---- Small services ----

void CLevel07_Hizhina::ClickContact(const char16_t* id) {
    SendContactObjectCommand(id, 6, 0, 0);
}

// Gives -1 when the lookup for the current screen finds no contact. Several callers, such as
// SetContactVisible and UpdateLamps, pass that -1 straight on to the object calls, while
// UpdateSnake and the clouds test for it before they start a movement or animation.
int CLevel07_Hizhina::ContactObject(std::u16string_view id) {
    CContactObject* contact = FindContactObject(id, GetCurrentScreen());
    return contact ? contact->object : -1;
}

void CLevel07_Hizhina::SetContactVisible(const char16_t* id, bool visible) {
    SetObjectParam(ContactObject(id), kObjVisible, visible ? 1 : 0, 0);
}

// Goes to the screen that is already current, so that its entry runs again. Without a current
// screen nothing happens.
void CLevel07_Hizhina::EnterAgain(int fade) {
    if (const std::u16string* current = GetCurrentScreenId())
        GoToScreen(*current, fade, nullptr, false, true);
}

// The camp reads the start value the uninterrupted chain gives it, even when the game was
// resumed inside the hut (a continued level is built with none).
void CLevel07_Hizhina::HandOverToCamp() {
    EGame* game = GetGame();
    if (!game)
        return;
    // The start value is set before the scene change is asked for, so it is in place when the camp
    // is built.
    game->Command(kCmdSetSceneParameter, kCampStartValue);
    game->Command(kCmdGoToScene, kSceneLevel08Indians);
}

// ---- Init ----

bool CLevel07_Hizhina::Init() {
    if (!LoadDialogResources(kParamFile))
        return false;
    {
        level_family::ScopedUserObjectRecording<CLevel07_Hizhina> recording(*this);
        CreateSteam();
        if (!m_lock.Load() || !m_viewer.Load())
            return false;
    }
    // Needs the contact objects, so it must come after LoadDialogResources.
    SetStartStates();
    std::vector<std::u16string> papers = level07::PaperIds();
    ResetFindList(&papers, true);
    // OpenStartMode comes before StartAutoSave because it may still change m_stage and the events,
    // and the first save has to hold the settled values. With the intro suppressed, none of this
    // block runs and the mode stays as the constructor left it.
    if (!IsIntroSuppressed()) {
        OpenStartMode();
        if (EGame* game = GetGame())
            DnevnikScene::OpenTabPages(0, 16, &game->GetDialogSystem(), true);
        StartAutoSave();
    }
    RegisterCues(kHutCues);
    return true;
}

// Creates two emitters from the same file and tunes them apart. The cellar's is only prepared
// here, while the room's is also started at once. A system that cannot be fetched is skipped
// without failing Init.
void CLevel07_Hizhina::CreateSteam() {
    m_cellarSteam = AddParticleSystem(kSteamFile);
    if (ParticleSystem2d* steam = GetParticleSystem(m_cellarSteam)) {
        steam->SetPosition(576.0f, 343.0f);
        steam->SetRate(30);
        steam->SetColor(0xFFFFFFFFu, true);
        steam->SetAlphas(31, 63, 0);
        steam->SetUniformScale(1.3f);
        // From -5/8 pi to -3/8 pi: a fan of 45 degrees centred on -pi/2.
        steam->SetAngleRange(-1.9635f, -1.1781f, false);
        steam->SetSpeedRange(50, 70);
        steam->SetScaleRange(1.2f, 1.7f);
        steam->SetLifeRange(1180, 2000);
        steam->SetDuration(1000);
    }
    m_roomSteam = AddParticleSystem(kSteamFile);
    if (ParticleSystem2d* steam = GetParticleSystem(m_roomSteam)) {
        steam->SetPosition(300.0f, 436.0f);
        steam->SetRate(10);
        steam->SetColor(0x3F888888u, true);
        steam->SetAlphas(0, 63, 0);
        steam->SetAngleRange(0.0f, kPi, false);
        steam->SetSpeedRange(1, 2);
        steam->SetScaleRange(0.3f, 0.3f);
        steam->SetLifeRange(4580, 4580);
        steam->SetGravity(-4.0f);
        steam->SetDuration(-1);
        steam->Start(-1);
    }
    m_reservedByte = false;
}

// Applies the table to whatever contacts the lookup finds and passes over the rest, so a missing
// id does not stop the level from opening.
void CLevel07_Hizhina::SetStartStates() {
    CGameScreen* screen = GetCurrentScreen();
    for (const StartState& entry : kStartStates) {
        CContactObject* contact = FindContactObject(entry.id, screen);
        if (!contact)
            continue;
        const int object = contact->object;
        if (entry.visible != -1)
            SetObjectParam(object, kObjVisible, entry.visible, 0);
        if (entry.placed) {
            SetObjectParamF(object, kObjPivotOffset, entry.pivot.x, entry.pivot.y);
            SetObjectParamF(object, kObjPosition, entry.position.x, entry.position.y);
        }
    }
    if (EAniObject* bird = GetAniObject(ContactObject(u"spr_ani_04__2")))
        bird->PlayAnimation(0, -1);
    if (EAniObject* typewriter = GetAniObject(ContactObject(u"spr_ani_01__2")))
        typewriter->SetHoldLastFrame(false);
    // The knight's arm rests on its first frame until its action plays it.
    if (EAniObject* arm = GetAniObject(ContactObject(u"spr_ani_02__2"))) {
        arm->SetHoldLastFrame(false);
        arm->PlayAnimation(0, 1);
        arm->Stop();
    }
}

void CLevel07_Hizhina::OpenStartMode() {
    // The plain dialogue mode is the base; the ring lock and the viewer replace it below with
    // modes 1 and 2.
    EQelDialogScene::SetDialogMode(0, true);
    switch (m_stage) {
    case kModeComics:
        // The hut's comics are the basket's snakes, which the basket starts: a start in their mode
        // has none to play, and nothing else would end the mode. It starts in the room, and so
        // does the save it makes at once.
        m_stage = kModeRoom;
        break;
    case kModeRingLock:
        // As the lock's contact opens it: its save and its restore read the event, and the
        // puzzle's mode, which the save keeps.
        SetEvent(u"safe_minigame_started", 1);
        SetMinigameMode(true, false);
        EQelDialogScene::SetDialogMode(1, true);
        EMinigameHelpScene::SetShown(true, true);
        EMinigameHelpScene::SetButtonsEnabled(true);
        EMinigameHelpScene::StartHintCharge();
        // Pointer input reaches the lock's Grab and Move only in kReady, so no ring can be taken
        // while the lock is still opening.
        m_lock.state = HutRingLock::kOpening;
        break;
    case kModeViewer:
        // As the diary's flight opens it.
        SetEvent(u"first_sunduk_enter", 1);
        SetEvent(u"see_dnevnik", 1);
        // LoadLevelState accepts the viewer's mode only when this step is 1; with another value a
        // save made here would come back in the room.
        m_diaryItemStep = 1;
        m_viewer.Open();
        EQelDialogScene::SetDialogMode(2, true);
        SetInteractive(false);
        Say(u"id_dlg_empty");
        EQelDialogScene::SetPromptColors(0xFFFFFFFFu, true, 0xFF000000u);
        EQelDialogScene::SetPromptPosition(429.0f, 612.0f);
        break;
    default:
        break;
    }
}

// ---- Frame ----

void CLevel07_Hizhina::Update(std::uint32_t now) {
    m_frameTime = now;
    CInGameMenuScene& menu = GetInGameMenu();
    if (menu.IsOpen()) {
        if (EGame* game = GetGame())
            menu.Update(static_cast<std::uint32_t>(game->GetTimeMs(false)));
    }
    // Auto-saving is allowed only while interaction is allowed and the menu is closed.
    TickAutoSave(now, IsInteractionAllowed() && !menu.IsOpen());
    // The lock's objects and both steam systems are updated in every mode, whether or not they are
    // drawn.
    m_lock.UpdateObjects(now);
    UpdateObject(now, m_cellarSteam);
    UpdateObject(now, m_roomSteam);
    // Decided once, on the first frame: if that frame shows neither the room nor the wardrobe, the
    // flag is set all the same and this code will not start the ambient cue later.
    if (!m_ambientStarted) {
        if (IsCurrentScreen(kScrRoom) || IsCurrentScreen(kScrShkaf))
            Cue(kCueAmbient);
        m_ambientStarted = true;
    }
    // The event is set in the same frame, so the greeting is not said again while the event keeps
    // its value.
    if (Event(u"first_dialog") == 0) {
        Say(u"id_dlg_start_dialog", 500);
        SetEvent(u"first_dialog", 1);
        SetEvent(u"take_all_items", 1);
    }
    UpdateSnake(now);
    UpdateLamps(now);
    // GameScene::Update runs from here only for the comics and the ordinary modes. The lock and
    // the viewer have the frame to themselves, so anything they need from the base update they
    // must do on their own.
    switch (m_stage) {
    case kModeRingLock:
        m_lock.Update(now);
        break;
    case kModeComics:
        ComicsScene::UpdateComics(now);
        GameScene::Update(now);
        break;
    case kModeViewer:
        m_viewer.Update(now);
        break;
    default:
        GameScene::Update(now);
        break;
    }
}

// A four-step loop: play the animation, slide down, hide, pause, then RestartSnake. Each step
// waits for the previous one to finish, so several steps never pass in one frame. The start table
// hides the snake, and in this loop only RestartSnake makes it visible.
void CLevel07_Hizhina::UpdateSnake(std::uint32_t now) {
    const int snake = ContactObject(kSnake);
    switch (m_snakeState) {
    case 0:
        if (snake != -1 && !IsObjectPlaying(snake)) {
            SetObjectParam(snake, kObjPlay, 0, 1);
            m_snakeState = 1;
        }
        break;
    case 1:
        if (!IsObjectPlaying(snake)) {
            SetObjectParam(snake, kObjMoveTo, PackPoint(kSnakeDown), kSnakeMoveMs);
            m_snakeState = 2;
        }
        break;
    case 2:
        if (!IsObjectMoving(snake)) {
            SetObjectParam(snake, kObjVisible, 0, 0);
            m_snakeState = 3;
            // -1 means that the pause has not been timed yet; step 3 fills in the time on its
            // first frame. The step is saved but the timer is not, so a level restored in step 3
            // waits the whole pause again.
            m_snakeTimer = -1;
        }
        break;
    case 3:
        if (m_snakeTimer == -1)
            m_snakeTimer = static_cast<int>(now);
        // The comparison is strict: with the timer at 20000 the snake is still hidden at 25000 and
        // returns on the first frame after it.
        if (static_cast<int>(now) - m_snakeTimer > kSnakePauseMs)
            RestartSnake();
        break;
    default:
        break;
    }
}

// Step 0 checks only whether the animation is playing, not whether the snake is moving, so the
// animation can begin while the snake is still on its way up.
void CLevel07_Hizhina::RestartSnake() {
    m_snakeState = 0;
    const int snake = ContactObject(kSnake);
    SetObjectParam(snake, kObjVisible, 1, 0);
    SetObjectParam(snake, kObjMoveTo, PackPoint(kSnakeUp), kSnakeMoveMs);
}

void CLevel07_Hizhina::UpdateLamps(std::uint32_t now) {
    // The first frame only records the start time, so that the waves run from the level's own
    // beginning; the lamps change from the second frame on.
    if (m_flickerStart == -1) {
        m_flickerStart = static_cast<int>(now);
        return;
    }
    // The factors come down to milliseconds / 750: after 7500 ms t is 10. Every speed below is per
    // unit of t, so changing this line changes the pace of all the lamps together.
    const float t = (static_cast<float>(static_cast<int>(now) - m_flickerStart) / 1500.0f / 1.5f) * 3.0f;
    // Maps a wave from -1 to 1 onto 30 to 70 percent opacity: -1 gives 76, 0 gives 127 and 1 gives
    // 178.
    const auto alphaOf = [](float wave) { return static_cast<int>(255.0f * (0.3f + 0.4f * (wave + 1.0f) / 2.0f)); };
    // A product of three sines and cosines stays within -1 to 1, as alphaOf needs, and their
    // unrelated speeds keep the flicker from looking regular.
    const float a =
        std::sin(7.3333f * t + 3.147345f) * std::sin(1.777778f * t + 1000.0f) * std::cos(1.3567f * t - 300.0f);
    const int alpha1 = alphaOf(a);
    SetObjectParam(ContactObject(u"prog_ani_04"), kObjAlpha, alpha1, 0);
    // The second object follows the same flicker at 30 percent of its strength, for instance 38
    // when alpha1 is 127.
    SetObjectParam(ContactObject(u"prog_ani_00__2"), kObjAlpha, static_cast<int>(static_cast<float>(alpha1) * 0.3f), 0);
    const float b =
        std::sin(7.3333f * t / 1.7f + 3.147345f) * std::sin(4.777778f * t + 1000.0f) * std::cos(3.3567f * t - 300.0f);
    const int alpha2 = alphaOf(b);
    SetObjectParam(ContactObject(u"prog_ani_06"), kObjAlpha, alpha2, 0);
    SetObjectParam(ContactObject(u"prog_ani_01__2"), kObjAlpha, alpha2, 0);
    for (const char16_t* id : {u"prog_ani_03", u"prog_ani_05"}) {
        const int object = ContactObject(id);
        // Shown again on each frame, as are the lamps and the wheel below, so hiding one of them
        // elsewhere lasts only until the next call.
        SetObjectParam(object, kObjVisible, 1, 0);
        SetObjectParamF(object, kObjRotation, 0.1f * t, 0.0f);
    }
    // The swinging lamps: a turn and a breathing scale about their pivots.
    const struct {
        const char16_t* id;
        float speed, phase, base, depth, wave, wavePhase;
        PointF pivot;
    } lamps[] = {
        {u"prog_ani_00", 0.2f, 304.33f, 0.8f, 0.2f, 15.0f, 123.0f, {67, 66}},
        {u"prog_ani_01", 0.13f, 12.03f, 0.7f, 0.3f, 5.0f * kPi, 3.0f, {64, 66}},
        {u"prog_ani_02", 0.14f, 12.0f, 0.8f, 0.2f, 9.0f * kPi, 223.0f, {64, 66}},
    };
    for (const auto& lamp : lamps) {
        const int object = ContactObject(lamp.id);
        // The pulse below is driven by this angle rather than by t, so speed sets both the turning
        // and the breathing. For prog_ani_00 the sine advances 15 * 0.2 = 3 per unit of t, which
        // makes one breath about 1.6 seconds.
        const float r = lamp.speed * t + lamp.phase;
        // The scale runs from base to base + depth, which is 1.0 at the top for all three lamps.
        const float s = lamp.base + lamp.depth * (0.5f + 0.5f * std::sin(lamp.wave * r + lamp.wavePhase));
        SetObjectParam(object, kObjVisible, 1, 0);
        SetObjectParamF(object, kObjRotation, r, 0.0f);
        // The pivot shrinks with the scale so that it stays on the same spot of the picture: at s
        // = 0.9, (67, 66) becomes (60.3, 59.4). Left unscaled, it would drift off the centre as
        // the lamp breathes.
        SetObjectParamF(object, kObjPivotOffset, lamp.pivot.x * s, lamp.pivot.y * s);
        SetObjectParamF(object, kObjScale, s, s);
    }
    const int wheel = ContactObject(u"prog_ani_02__2");
    SetObjectParam(wheel, kObjVisible, 1, 0);
    SetObjectParamF(wheel, kObjRotation, 0.03f * t, 0.0f);
}

// The lock and the viewer replace the backdrop altogether. Steam is drawn only over the room
// backdrop and only on its own screen, so the comics show none.
void CLevel07_Hizhina::Render(const SpriteHolder& holder) {
    LevelBackdrop backdrop = LevelBackdrop::kRoom;
    if (m_stage == kModeRingLock || m_stage == kModeViewer)
        backdrop = LevelBackdrop::kNothing;
    else if (m_stage == kModeComics)
        backdrop = LevelBackdrop::kComics;
    RenderFrame(holder, backdrop, [&] {
        if (m_stage == kModeRingLock)
            m_lock.Render(holder);
        else if (m_stage == kModeViewer)
            m_viewer.Render(holder);
        else if (backdrop == LevelBackdrop::kRoom && IsCurrentScreen(kScrPodval))
            DrawObject(holder, m_cellarSteam);
        else if (backdrop == LevelBackdrop::kRoom && IsCurrentScreen(kScrRoom))
            DrawObject(holder, m_roomSteam);
    });
}

void CLevel07_Hizhina::DrawOverBackground(const SpriteHolder& holder) {
    const auto showAndDraw = [&](std::initializer_list<const char16_t*> ids) {
        for (const char16_t* id : ids) {
            const int object = ContactObject(id);
            SetObjectParam(object, kObjVisible, 1, 0);
            DrawObject(holder, object);
        }
    };
    if (IsCurrentScreen(kScrRoom))
        showAndDraw({u"prog_ani_04", u"prog_ani_06", u"prog_ani_03", u"prog_ani_05"});
    else if (IsCurrentScreen(kScrPodval))
        showAndDraw({u"prog_ani_00__2", u"prog_ani_01__2"});
}

void CLevel07_Hizhina::DrawBeforeScreen(const SpriteHolder& holder) {
    GameScene::DrawBeforeScreen(holder);
    if (!IsCurrentScreen(kScrRoom))
        return;
    // The object is visible only for the length of this one draw and hidden again afterwards,
    // which keeps the ordinary drawing of the screen from showing it a second time.
    const auto drawOnce = [&](int object) {
        SetObjectParam(object, kObjVisible, 1, 0);
        DrawObject(holder, object);
        SetObjectParam(object, kObjVisible, 0, 0);
    };
    drawOnce(ContactObject(u"im_01"));
    for (std::size_t i = 0; i < std::size(kClouds); ++i) {
        const Cloud& cloud = kClouds[i];
        const int object = ContactObject(cloud.id);
        drawOnce(object);
        // A cloud that has arrived, or has not yet set out, is put back at its start and sent off
        // again, which makes the drift endless. The test sits in the drawing code, so a finished
        // cloud waits at its end until the room is drawn again.
        if (object != -1 && !IsObjectMoving(object)) {
            SetObjectParamF(object, kObjPosition, cloud.start.x, cloud.start.y);
            SetObjectParam(object, kObjMoveTo, PackPoint(cloud.end), CloudTravelMs(static_cast<int>(i)));
        }
    }
}

// ---- Input ----

std::optional<int> CLevel07_Hizhina::TakePressBeforeLayers(int x, int y, int keys) {
    // The viewer shows its pages through the dialogue panel: its presses are its own.
    if (m_stage == kModeViewer)
        return m_viewer.OnLButtonDown(x, y, keys);
    // No value means that the press was not taken and goes on through the usual layers.
    return std::nullopt;
}

int CLevel07_Hizhina::OnStagePress(PressLayer layer, int x, int y, int keys) {
    switch (m_stage) {
    case kModeRingLock:
        // The lock takes the press in the second pass.
    case kModeComics:
        return -1;
    default:
        return GameScene::OnStagePress(layer, x, y, keys);
    }
}

int CLevel07_Hizhina::OnLButtonDown2(int x, int y, int keys) {
    // The second pass of a press reaches the lock only where the first would reach the stage.
    if (m_stage != kModeRingLock || m_lock.state != HutRingLock::kReady || EQelDialogScene::IsDialogRunning() ||
        GetTopmostLayerAt(x, y) != PressLayer::kStage)
        return GameScene::OnLButtonDown2(x, y, keys);
    m_lock.Grab(x, y);
    return -1;
}

// In the lock's mode an open menu gets the release first. Otherwise Drop is called for every
// release, including one whose press never grabbed a ring.
int CLevel07_Hizhina::OnLButtonUp(int x, int y, int keys) {
    if (m_stage != kModeRingLock)
        return GameScene::OnLButtonUp(x, y, keys);
    CInGameMenuScene& menu = GetInGameMenu();
    if (menu.IsOpen())
        return menu.OnLButtonUp(x, y, keys);
    return m_lock.Drop();
}

void CLevel07_Hizhina::OnMouseMove(int x, int y, int keys) {
    if (m_stage != kModeRingLock) {
        GameScene::OnMouseMove(x, y, keys);
        return;
    }
    // An open diary gets the move without ending it, whereas an open menu ends it, so rings, help
    // buttons and panel do not react beneath the menu.
    if (DnevnikScene::IsDiaryOpen())
        DnevnikScene::OnMouseMove(x, y, keys);
    CInGameMenuScene& menu = GetInGameMenu();
    if (menu.IsOpen()) {
        menu.OnMouseMove(x, y, keys);
        return;
    }
    if (m_lock.state == HutRingLock::kReady && !EQelDialogScene::IsDialogRunning())
        m_lock.Move(x, y);
    EMinigameHelpScene::OnMouseMove(x, y, keys);
    InterfacePanelScene::OnMouseMove(x, y, keys);
}

bool CLevel07_Hizhina::OnEvent(void* sender, event_system::CEvent* event) {
    if (!sender || !event)
        return false;
    // The auto-save's own event is consumed here and does not reach GameScene.
    if (SaveOnAutoSaveEvent(sender, event))
        return true;
    return GameScene::OnEvent(sender, event);
}

// The body is empty and the base is not called, so a request to lock the scene changes nothing in
// this level.
void CLevel07_Hizhina::SetSceneLocked(bool) {}

// The answer itself is the base's; only the cursor kind is reset to 0 during the comics. The
// pointer may be null when the caller does not want the cursor.
bool CLevel07_Hizhina::CanInteractNow(int* cursorKind) {
    const bool result = GameScene::CanInteractNow(cursorKind);
    if (cursorKind && m_stage == kModeComics)
        *cursorKind = 0;
    return result;
}

// In the lock's mode the menu may open even when interaction is otherwise not allowed, but not
// while a dialogue is running.
bool CLevel07_Hizhina::CanOpenInGameMenu(bool interactionAllowed) {
    if (m_stage == kModeRingLock && !EQelDialogScene::IsDialogRunning())
        return true;
    return interactionAllowed;
}

int CLevel07_Hizhina::SkipMinigame(float amount) {
    if (m_stage == kModeRingLock) {
        m_lock.Skip();
        return -1;
    }
    EMinigameHelpScene::SkipMinigame(amount);
    // True for every mode except comics and viewer, since the lock has already returned above:
    // modes 0 and 3 give -1, while 1 and values outside 0 to 3 skip the bookshelf.
    if (m_stage == kModeRoom || m_stage > kModeViewer || m_stage < kModeComics)
        return SkipBookshelf();
    return -1;
}

// Every mode other than the ring lock gets the bookshelf's rules.
void CLevel07_Hizhina::ShowMinigameHelp() {
    if (m_stage == kModeRingLock)
        Say(u"id_dlg_first_enter_safe");
    else
        Say(u"id_dlg_books_rules");
}
