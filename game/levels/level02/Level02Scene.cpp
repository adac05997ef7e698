/*
 * Runs the lock room from its comics through the opening and the search to the opened door.
 * m_stage picks the update, drawing and input path of a frame: OnComicsEnd and OnScreenEntered
 * lead to the opening, UpdateOpening hands over to the room, and a use of the door lock starts the
 * puzzle. Progress is kept in events, which dialogue ends, contact uses and hints read;
 * key_steam_to_door_zamok becomes 2 when OpenDoor runs. Start times hold -1 until the first frame
 * that needs them sets them.
 */
#include "game/levels/level02/Level02Scene.h"

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/data/EventList.h"
#include "engine/data/Random.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/interface/HintParticles.h"

#include <cmath>
#include <memory>

namespace {

constexpr const char16_t* kBarsFile = u"levels/level02/room/black.xml";
constexpr const char16_t* kOpeningPictureFile = u"levels/level02/room/back_smooth.xml";
constexpr const char16_t* kSpannerFile = u"levels/level02/room/key_item_screw_spanner_take.xml";
constexpr const char16_t* kOilerFile = u"levels/level02/room/key_item_oiler_take.xml";
constexpr const char16_t* kLampLightFile = u"levels/level02/room/lamp_light.xml";
constexpr const char16_t* kClockFile = u"levels/level02/room/watch.xml";
constexpr const char16_t* kPaperFiles[2] = {u"levels/level02/room/key_item_paper_code_fade.xml",
                                            u"levels/level02/room/key_item_paper_code_fade1.xml"};
constexpr const char16_t* kLightParticlesFile = u"particles/light_myxec.xml";

// The cue names are keys: kCues registers a sound under the same text that kUseCues and the Cue
// calls ask for, so one constant serves both sides and they cannot drift apart.
constexpr const char16_t* kCueMove = u"звук всяческого движения";
constexpr const char16_t* kCuePictureDown = u"поставили картину на пол";
constexpr const char16_t* kCueTumbaClosed = u"клик на закрытую тумбу";
constexpr const char16_t* kCueDoorClosed = u"клик на закрытую дверь";
constexpr const char16_t* kCueSpanner = u"откручиваем болты гаечным ключом";
constexpr const char16_t* kCueOiler = u"масленку на ржавые гайки";
constexpr const char16_t* kCueLamp = u"звуки лампы";
constexpr const char16_t* kCueTick1 = u"маятник часов1";
constexpr const char16_t* kCueTick2 = u"маятник часов2";
constexpr const char16_t* kCueDoorOpens = u"открывается дверь";
constexpr const char16_t* kCueSteamKey = u"применяем ключ";
constexpr const char16_t* kCueTumbaOpens = u"открытие тумбы";
constexpr const char16_t* kCuePaperCode = u"проявление кода на бумаге";

// The cues in the order Init registers them.
constexpr SoundCueRow kCues[] = {
    {u"поворот ручки", u"sounds/01/sg_011.ogg", 0},
    {u"Клик на металлическую фишку", u"sounds/01/sm6_2_000.ogg", 0},
    {u"положили или поставили на место", u"sounds/01/sg_009.ogg", 0},
    {u"клик на паз", u"sounds/01/sg_003.ogg", 0},
    {u"сработал механизм замка", u"sounds/01/sg_013.ogg", 0},
    {kCueMove, u"sounds/01/sg_007.ogg", 0},
    {kCuePictureDown, u"sounds/01/sg_020.ogg", 0},
    {kCueTumbaClosed, u"sounds/01/sg_008.ogg", 0},
    {kCueDoorClosed, u"sounds/01/sg_005.ogg", 0},
    {kCueSpanner, u"sounds/01/sg_011.ogg", 0},
    {kCueOiler, u"sounds/01/sg_010.ogg", 0},
    {kCueLamp, u"sounds/01/sg_009.ogg", 0},
    {kCueTick1, u"sounds/01/s2_000-1.ogg", kCueEffects},
    {kCueTick2, u"sounds/01/s2_000-2.ogg", kCueEffects},
    {kCueDoorOpens, u"sounds/01/sg_008.ogg", 0},
    {kCueSteamKey, u"sounds/01/sg_014.ogg", 0},
    {kCueTumbaOpens, u"sounds/01/sg_005.ogg", 0},
    {kCuePaperCode, u"sounds/01/si_005.ogg", 0},
    {u"дзынь", u"sounds/01/sg_020.ogg", 0},
    {u"разъезжаются крышки", u"sounds/01/sg_013.ogg", 0},
    {u"взяли ключ", u"sounds/01/sg_003.ogg", 0},
    {u"ключ повернул замок", u"sounds/01/sg_01_014.ogg", 0},
};

// The sounds the room answers uses with.
constexpr level_family::UseCue kUseCues[] = {
    {u"id_co_suitcase", u"suitcase_state", 0, 2, kCueMove},
    {u"id_co_suitcase", u"suitcase_state", 2, 3, kCueDoorClosed},
    {u"id_co_curtain", u"curtain_open", 0, 1, kCueMove},
    {u"id_co_drawer", u"open_drawer", 0, 1, kCueMove},
    {u"id_co_shkaf_up", u"open_shkaf_up", 0, 1, kCueMove},
    {u"id_co_picture", u"picture_to_down", 0, 1, kCueMove},
    {u"id_co_lamp_place", u"lamp_to_light", 0, 1, kCueLamp},
    {u"id_co_lamp_place", u"lamp_to_place", 0, 1, kCueLamp},
    {u"id_co_door_zamok", u"key_steam_to_door_zamok", 0, 1, kCueSteamKey},
    {u"id_co_tumba", u"tumba_state", 0, 2, kCueTumbaOpens},
    {u"id_co_lamp_place", u"paper_to_light", 0, 1, kCuePaperCode},
};

// A null id matches nothing, so callers may pass a contact id on without testing it first.
bool Is(const std::u16string* id, std::u16string_view name) {
    return id && *id == name;
}

} // namespace

Level002Scene::Level002Scene() {
    // A start of -1 (a continued game, whose save names the stage) is no stage at all: the comics
    // stage stays, which a restore without its comics leaves for the room.
    m_stage = kStageComics;
    TakeStartStage(true);
    m_blinkTimer = AddTimer(1000, true, true);
    m_leverTimer = AddTimer(1000, false, false);
    // One timer serves two turns. OnTimer opens the door while key_steam_to_door_zamok is not yet
    // 2; OpenDoor may then start it again, and the second time it leads out of the room.
    m_doorTimer = AddTimer(1000, false, false);
}

Level002Scene::~Level002Scene() {
    RemoveAllObjects(true);
}

bool Level002Scene::ReadOwnParam(const std::string& name, const std::string& value, const std::string&) {
    if (name == "zamok_hint_progress_speed") {
        // The value is kept as well as applied, because Init has to apply it a second time after
        // loading.
        m_skipPeriod = level_family::ReadInt(value);
        EMinigameHelpScene::SetHintPeriod(m_skipPeriod);
        return true;
    }
    // Read and not used: the panel keeps its own blink.
    return name == "blink_period_time";
}

// ---- Init ----

bool Level002Scene::Init() {
    if (!LoadDialogResources(kParamFile))
        return false;
    // The minigame panel's own file, read after the level's, puts the panel's default back.
    if (m_skipPeriod >= 0)
        EMinigameHelpScene::SetHintPeriod(m_skipPeriod);

    // The objects must exist before the stage set-up below, since StartLockPuzzle and the opening
    // work on them.
    if (!CreateRecordedObjects())
        return false;

    // With the intro suppressed, the stage set-up, the diary pages and the start of autosaving are
    // all skipped; the cues further down are registered either way.
    if (!IsIntroSuppressed()) {
        switch (m_stage) {
        // This is the opening without comics before it. It gets the same layout that
        // OnScreenEntered gives after the comics; step 0 of UpdateOpening then does the rest.
        case kStageOpening:
            EQelDialogScene::SetTextOffset(0, 0);
            LayoutOpening();
            EQelDialogScene::SetCenterAllLines(true);
            SetInteractive(false);
            InterfacePanelScene::SetButtonsEnabled(false, true);
            break;
        // Just the comics are started here. OnComicsEnd and OnScreenEntered later move the stage
        // on to the opening.
        case kStageComics:
            SetInteractive(false);
            ComicsScene::PlayComics(u"id_cmcs_intro", false);
            InterfacePanelScene::SetButtonsEnabled(false, true);
            break;
        case kStageLock:
            StartLockPuzzle();
            break;
        default:
            EQelDialogScene::ClearPersonPositions();
            EQelDialogScene::SetPromptVisible(false);
            break;
        }
        if (EGame* game = GetGame())
            DnevnikScene::OpenTabPages(0, 4, &game->GetDialogSystem(), true);
        StartAutoSave();
    }
    // Stands outside the intro test because the room needs its sounds, the clock's ticks among
    // them, however it was entered.
    RegisterCues(kCues);
    return true;
}

// The level's objects in the order of "user_ani_objects" in saves.
bool Level002Scene::CreateRecordedObjects() {
    // The guard covers all that is created until the function returns. As the order counts in
    // saves, an object put in between would shift the ones after it.
    level_family::ScopedUserObjectRecording<Level002Scene> recording(*this);
    constexpr level_family::SparkleRect kLightRects[] = {{610, 363, 133, 42}, {690, 224, 238, 140}, {845, 183, 82, 32}};
    // A failed load here makes Init fail. The other pictures are looked up through GetAniObject
    // when needed, and their use is skipped if that gives null.
    auto light = level_family::LoadLightSparkles(kLightParticlesFile, kLightRects);
    if (!light)
        return false;
    m_lightParticles = AddObject(std::unique_ptr<EAbstractObject>(std::move(light)), kKindAni);
    AddToUpdateList(m_lightParticles);

    m_bars = AddAniObject(kBarsFile);
    m_openingPicture = AddAniObject(kOpeningPictureFile);
    CreateLockObjects();
    m_spannerImage = AddAniObject(kSpannerFile);
    m_oilerImage = AddAniObject(kOilerFile);
    CreatePieces();
    CreateKeys();
    m_lampLight = AddAniObjectAt(kLampLightFile, {0.0f, 190.0f}, -1);
    m_clock = AddAniObject(kClockFile);
    for (std::size_t i = 0; i < m_paperImages.size(); ++i) {
        m_paperImages[i] = AddAniObject(kPaperFiles[i]);
        // Both papers start fully transparent; UpdateContactObjectAction later fades them up to
        // 255 one after the other.
        SetObjectParam(m_paperImages[i], kObjAlpha, 0, 0);
    }
    return true;
}

// ---- Frame ----

void Level002Scene::Update(std::uint32_t now) {
    TickAutoSave(now, BeginFrame());
    UpdateObjects(now);
    // Runs in all stages so that the clock keeps its phase through the comics, the opening and the
    // lock; the ticks are held back outside the room.
    UpdatePendulum(now);
    switch (m_stage) {
    case kStageLock:
        EQelDialogScene::UpdateDialog(now);
        UpdateLock(now);
        InterfacePanelScene::UpdateBackButton(static_cast<int>(now));
        // The game scene's update, which moves the panels, does not run here: without this the
        // minigame panel would stay below the screen and the toolbar would never arrive at its
        // hidden end, from which alone it can come back when the lock is left.
        EAbstractScene::UpdateSlideGroups(now);
        EMinigameHelpScene::UpdateHelp(now);
        // Comes after UpdateLock, which may change the lock's state, and is repeated each frame
        // for as long as a key is held.
        if (m_lockState == kLockKeyHeld && m_heldKey != -1)
            SetCursorKind(-1);
        break;
    case kStageOpening:
        // May switch m_stage to the room in this very call. GameScene::Update still follows in the
        // same frame, so the change leaves no gap.
        UpdateOpening(now);
        GameScene::Update(now);
        ClearHoverTitle();
        break;
    case kStageComics:
        ComicsScene::UpdateComics(now);
        break;
    case kStageRoom:
        GameScene::Update(now);
        // m_lampLit is set by OnStagePress, not here, so the flicker begins with the press that
        // lights the lamp.
        if (m_lampLit)
            UpdateLampFlicker(now);
        break;
    default:
        break;
    }
}

void Level002Scene::Render(const SpriteHolder& holder) {
    // The lock keeps kNothing, as RenderLock draws its picture inside the callback below.
    LevelBackdrop backdrop = LevelBackdrop::kNothing;
    if (m_stage == kStageRoom || m_stage == kStageOpening)
        backdrop = LevelBackdrop::kRoom;
    else if (m_stage == kStageComics)
        backdrop = LevelBackdrop::kComics;
    // The callback captures the locals by reference, so it is good for the length of this call and
    // must not be stored. The sparkles are drawn in the room but not in the opening, though both
    // have the same backdrop.
    RenderFrame(holder, backdrop, [&] {
        if (m_stage == kStageLock) {
            RenderLock(holder);
            InterfacePanelScene::RenderBackButton(holder);
        } else if (m_stage == kStageRoom) {
            DrawObject(holder, m_lightParticles);
        }
    });
}

void Level002Scene::UpdatePendulum(std::uint32_t now) {
    // The first call just notes the start; the swing is worked out from the next frame on.
    if (m_pendulumStart == -1) {
        m_pendulumStart = static_cast<int>(now);
        return;
    }
    const level02::Pendulum pendulum = level02::PendulumAt(static_cast<int>(now) - m_pendulumStart);
    // A change of parity means that a half-swing has ended, so ticks come about 1257 ms apart. The
    // stored parity is not touched outside the room, so coming back on the other parity ticks at
    // once. The toggle, not the parity, picks the sound, which makes the two alternate without
    // fail.
    if (m_stage == kStageRoom && pendulum.parity != m_pendulumParity) {
        Cue(m_pendulumToggle == 0 ? kCueTick1 : kCueTick2);
        m_pendulumParity = pendulum.parity;
        m_pendulumToggle = m_pendulumToggle == 0 ? 1 : 0;
    }
    m_pendulumAngle = pendulum.angle;
    m_pendulumHalfSwings = pendulum.halfSwings;
}

void Level002Scene::UpdateLampFlicker(std::uint32_t now) {
    // OnStagePress puts -1 here when the lamp is lit, so the flicker curve starts from zero at
    // that moment.
    if (m_flickerStart == -1) {
        m_flickerStart = static_cast<int>(now);
        return;
    }
    // LampAlpha gives 153 to 255, which fits the narrowing to a byte.
    if (EAniObject* light = GetAniObject(m_lampLight))
        light->SetAlpha(static_cast<std::uint8_t>(level02::LampAlpha(static_cast<int>(now) - m_flickerStart)));
}

void Level002Scene::DrawOverScreen(const SpriteHolder& holder) {
    EAniObject* clock = GetAniObject(m_clock);
    if (!clock)
        return;
    // One object plays all three parts, drawn in this order: the swinging part goes over the first
    // and under the last.
    const struct {
        int animation;
        float x, y, pivotX;
        bool swings;
    } parts[] = {{0, 730, 116, 0, false}, {1, 746, 126, 5, true}, {2, 739, 110, 0, false}};
    for (const auto& part : parts) {
        // The object is set up anew and drawn within the same pass, because the next pass
        // overwrites its animation, place, pivot and rotation.
        clock->SetOrientation(EAniObject::kOrientTopLeft);
        clock->PlayAnimation(part.animation, -1);
        clock->SetPosition(part.x, part.y);
        clock->SetPivotOffset(part.pivotX, 0.0f, false);
        clock->SetRotation(part.swings ? m_pendulumAngle : 0.0f);
        DrawObject(holder, m_clock);
    }
    // Leaves the shared object upright for whatever draws it next.
    clock->SetRotation(0.0f);
}

// ---- The opening ----

void Level002Scene::LayoutOpening() {
    // Used both by Init and by OnScreenEntered. Step 0 of UpdateOpening then replaces the text
    // colour and turns the prompt on, so these settings hold until that first step.
    EQelDialogScene::SetPromptVisible(false);
    EQelDialogScene::SetFadeOutOnFinish(false);
    EQelDialogScene::SetTextColor(0xFF000000u);
    EQelDialogScene::SetCenterText(true);
    EQelDialogScene::AddPersonPosition({100.0f, 614.0f});
}

// Walks m_openingStep from 0 to 4, with m_stepStart at -1 meaning that the step's entry work is
// still to be done. Steps 0 and 2 run on time and advance themselves through stepTime; steps 1 and
// 3 say a line and wait for OnDialogEnd to advance them; step 4 hands over to the room.
void Level002Scene::UpdateOpening(std::uint32_t now) {
    // Gives the step's time as 0 to 1 and, past the end, also moves on to the next step, so it
    // must be called no more than once a frame. At 2100 ms t is 1.05 and is cut to 1, which lands
    // the progress on exactly the curve's end value however late the frame comes.
    const auto stepTime = [&] {
        float t = static_cast<float>(static_cast<int>(now) - m_stepStart) / 2000.0f;
        if (t > 1.0f) {
            t = 1.0f;
            ++m_openingStep;
            m_stepStart = -1;
        }
        return t;
    };
    switch (m_openingStep) {
    case 0:
        if (m_stepStart == -1) {
            EQelDialogScene::SetCenterAllLines(true);
            EQelDialogScene::SetDialogMode(1, true);
            EQelDialogScene::SetTextColor(0xFFFFFFFFu);
            EQelDialogScene::SetPromptVisible(true);
            EQelDialogScene::SetBackVisible(false);
            EQelDialogScene::SetDrawOverlayEnabled(false);
            EQelDialogScene::SetTextOffset(0, -100);
            EQelDialogScene::ClearTextLinePositions();
            EQelDialogScene::AddTextLinePosition(325, 656);
            EQelDialogScene::AddTextLinePosition(325, 682);
            EQelDialogScene::AddTextLinePosition(325, 708);
            SetInteractive(false);
            InterfacePanelScene::SetButtonsEnabled(false, true);
            // Set last, after the one-time dialogue settings; from the next frame on the else
            // branch moves the bars.
            m_stepStart = static_cast<int>(now);
        } else {
            m_openingProgress = level02::OpeningProgressFirst(stepTime());
        }
        break;
    case 1:
        if (m_stepStart == -1) {
            // Here 0 is no time, just a mark that the line has been said; without it Say would run
            // again on each frame.
            m_stepStart = 0;
            EQelDialogScene::SetFadeInMode(1);
            Say(u"id_intro1");
            InterfacePanelScene::SetButtonsEnabled(false, true);
        }
        break;
    case 2:
        // OnDialogEnd left -1 here when the first line ended, so the 2000 ms count from this frame
        // and not from the line's start.
        if (m_stepStart == -1)
            m_stepStart = static_cast<int>(now);
        else
            m_openingProgress = level02::OpeningProgressSecond(stepTime());
        break;
    case 3:
        if (m_stepStart == -1) {
            m_stepStart = 0;
            Say(u"id_intro2");
            InterfacePanelScene::SetButtonsEnabled(false, true);
            // Lets the second line end in a fade, whose progress DrawBeforeDialog uses to fade the
            // picture and the bars along with the text.
            EQelDialogScene::SetFadeOutOnFinish(true);
        }
        break;
    case 4:
        m_openingStep = 3;
        // From here Update takes the room's path and DrawBeforeDialog draws nothing more.
        m_stage = kStageRoom;
        m_stepStart = -1;
        // The dialogue settings that the opening changed are put back to the room's before the
        // next line is said.
        EQelDialogScene::SetTextOffset(-51, 0);
        EQelDialogScene::SetFadeInMode(0);
        EQelDialogScene::SetDialogMode(0, true);
        EQelDialogScene::SetTextColor(0xFF000000u);
        // Set before the line starts, since the end of that dialogue looks for the value 1 and
        // turns it into 2.
        SetEvent(u"intro3_state", 1);
        Say(u"id_intro3");
        EQelDialogScene::SetCenterAllLines(false);
        break;
    default:
        break;
    }
}

void Level002Scene::DrawBeforeDialog(const SpriteHolder& holder) {
    if (m_stage != kStageOpening)
        return;
    // The step through int cuts the fraction off: 0.5 gives 127. The value has to lie in 0 to 1 to
    // fit the byte.
    const auto byteAlpha = [](float value) { return static_cast<std::uint8_t>(static_cast<int>(value * 255.0f)); };
    const bool fading = EQelDialogScene::IsFadingOut();
    const float f = EQelDialogScene::GetFadeOutProgress();
    if (EAniObject* picture = GetAniObject(m_openingPicture)) {
        picture->SetUniformScale(4.0f);
        if (m_openingStep <= 1) {
            picture->PlayAnimation(0, -1);
            picture->SetAlpha(255);
            DrawObject(holder, m_openingPicture);
        } else if (m_openingStep <= 3) {
            picture->PlayAnimation(1, -1);
            // By now the upper picture has faded out, so one layer is enough; drawing both while
            // fading would let one show through the other.
            if (fading) {
                picture->SetAlpha(byteAlpha(1.0f - f));
                DrawObject(holder, m_openingPicture);
            } else {
                // A cross-fade: animation 1 lies opaque below and animation 0 fades above it. Its
                // alpha is 255 at progress 0.85, where step 2 begins, and 0 at 1.85, where it
                // ends.
                picture->SetAlpha(255);
                DrawObject(holder, m_openingPicture);
                picture->PlayAnimation(0, -1);
                picture->SetAlpha(byteAlpha(1.85f - m_openingProgress));
                DrawObject(holder, m_openingPicture);
            }
        } else {
            picture->PlayAnimation(1, -1);
            picture->SetAlpha(byteAlpha(1.0f - (m_openingProgress - 1.85f) / 2.15f));
        }
    }
    if (EAniObject* bars = GetAniObject(m_bars)) {
        for (int i = 0; i < 2; ++i) {
            // The lower bar's top moves down as its scale shrinks: 384 and 96 at progress 0, 469
            // and 74.75 at 0.85, 569 and 49.75 at 1.85. The fixed 569 of step 4 is that last
            // value, so the bar does not jump. The factors 100 and 25 belong together: with a bar
            // picture 4 pixels high the bottom edge stays at 768.
            const float y = i == 0 ? 0.0f : (m_openingStep == 4 ? 569.0f : 384.0f + 100.0f * m_openingProgress);
            bars->SetPosition(0.0f, y);
            // In step 4 the scale and alpha stay as the frame before left them.
            if (m_openingStep != 4) {
                bars->SetScale(256.0f, 96.0f - 25.0f * m_openingProgress);
                if (fading)
                    bars->SetAlpha(byteAlpha(1.0f - f));
            }
            DrawObject(holder, m_bars);
        }
    }
}

// ---- Dialogue ends and comics ----

void Level002Scene::OnDialogEnd(std::uint32_t time) {
    GameScene::OnDialogEnd(time);
    if (m_stage == kStageOpening) {
        // Steps 1 and 3 are the ones that wait for a line. Clearing m_stepStart along with the
        // change of step makes the next step do its entry work.
        if (m_openingStep == 1) {
            m_stepStart = -1;
            m_openingStep = 2;
            InterfacePanelScene::SetButtonsEnabled(false, true);
        } else if (m_openingStep == 3) {
            m_stepStart = -1;
            m_openingStep = 4;
            EQelDialogScene::SetPromptVisible(false);
            InterfacePanelScene::SetButtonsEnabled(false, true);
            EQelDialogScene::SetDialogMode(0, true);
        }
        SetInteractive(false);
        return;
    }
    // The lock's own dialogue gives the help panel its buttons back, but the scene stays closed to
    // ordinary room clicks.
    if (m_stage == kStageLock) {
        SetInteractive(false);
        EMinigameHelpScene::SetButtonsEnabled(true);
        return;
    }
    if (m_stage != kStageRoom)
        return;
    // A dialogue may have been running when the last condition for leaving was met, so the way on
    // is tried again here.
    if (Event(u"key_steam_to_door_zamok") == 2)
        AskForBarIfDone();

    // Only the first rule that holds, so that pending task events come one per dialogue.
    const struct {
        // All pairs of a rule must match. The table's order is the priority: with intro3_state at
        // 1 and picture_to_down at 1, the first dialogue to end sets intro3_state, and the next
        // one sets show_safe_show_task.
        std::vector<std::pair<const char16_t*, int>> when;
        const char16_t* set;
    } rules[] = {
        {{{u"intro3_state", 1}}, u"intro3_state"},
        {{{u"show_safe_show_task", 0}, {u"picture_to_down", 1}}, u"show_safe_show_task"},
        {{{u"tumba_task_show", 1}, {u"tumba_task_show1", 0}, {u"key_take", 0}}, u"tumba_task_show1"},
        {{{u"convert_take", 1}, {u"convert_take1", 0}}, u"convert_take1"},
        {{{u"door_task_show", 1}, {u"door_task_show1", 0}, {u"key_steam_take", 0}}, u"door_task_show1"},
        {{{u"show_tasker_paper_take", 0}, {u"paper_take", 1}}, u"show_tasker_paper_take"},
        {{{u"show_tasker_move_suitcase", 0}, {u"suitcase_state", 2}}, u"show_tasker_move_suitcase"},
        {{{u"key_steam_to_door_zamok", 2}, {u"show_tasker_open_door", 0}}, u"show_tasker_open_door"},
    };
    for (const auto& rule : rules) {
        bool holds = true;
        for (const auto& [name, value] : rule.when)
            holds = holds && Event(name) == value;
        if (holds) {
            // Setting the event must make its own rule false, or it would block the rules below it
            // for good. intro3_state is awaited at 1 and so goes to 2; the others are awaited at 0
            // and go to 1. The view compares the text, not the pointers.
            SetEvent(rule.set, rule.set == std::u16string_view(u"intro3_state") ? 2 : 1);
            break;
        }
    }
}

void Level002Scene::OnComicsEnd() {
    if (m_stage != kStageComics)
        return;
    // A note for OnScreenEntered. The stage stays at the comics until the screen is entered again,
    // so the change to the opening happens behind the black.
    m_openingPending = 0;
    if (const std::u16string* screen = GetCurrentScreenId())
        GoToScreenThroughBlack(*screen);
    InterfacePanelScene::SetButtonsEnabled(false, true);
}

void Level002Scene::OnScreenEntered(const std::u16string* screenId) {
    GameScene::OnScreenEntered(screenId);
    // Cleared at once so that later screen changes do not start the opening again.
    if (m_openingPending == 0) {
        m_openingPending = -1;
        LayoutOpening();
        SetInteractive(false);
        m_stage = kStageOpening;
        EQelDialogScene::SetTextOffset(0, 0);
        return;
    }
    // The finished lock is left when the screen change arrives, not at the moment the puzzle is
    // solved.
    if (m_lockState == kLockFinished && m_stage == kStageLock)
        LeaveLock();
}

// ---- Collecting and the way on ----

bool Level002Scene::AreAllItemsCollected() {
    return GetCollectedItemCount() >= CountFindItemsTotal() && GetCollectedKeyItemCount() >= CountKeyItemsTotal();
}

// Called from the dialogue's end, the door timer and a click on the door, whichever comes first
// once the door is open and everything is collected. m_wentOn is set before GoOn, so a repeated
// call drops out at the test; SetSceneLocked shares the same flag.
void Level002Scene::AskForBarIfDone() {
    if (m_wentOn || !AreAllItemsCollected() || Event(u"key_steam_to_door_zamok") != 2)
        return;
    m_wentOn = true;
    level_family::GoOn(kSceneLevel001, kNoStartValue);
}

void Level002Scene::OnScreenItemsCollected(std::u16string) {
    SetEvent(u"take_all_items", 1);
}

void Level002Scene::OnItemCollected(CScreenItem* item, bool rebuildFindList) {
    GameScene::OnItemCollected(item, rebuildFindList);
    // The lamp has a bearing on the diary's tasks, so they are refreshed as soon as it is taken.
    // Without a game the dialogue system is passed as null.
    if (item && item->id == u"id_lamp") {
        EGame* game = GetGame();
        DnevnikScene::RefreshTasks(&GetEventStore(), game ? &game->GetDialogSystem() : nullptr);
    }
}

void Level002Scene::OnAllItemsCollected() {
    // show_tasker_take_all doubles as the mark that this has been done, so a second call changes
    // nothing.
    if (Event(u"show_tasker_take_all") != 0)
        return;
    SetEvent(u"take_all_items_and_objects", 1);
    SetEvent(u"show_tasker_take_all", 1);
    // Also arms a rule in OnDialogEnd, which sets door_task_show1 if the steam key has not been
    // taken by then.
    SetEvent(u"door_task_show", 1);
}

void Level002Scene::SetSceneLocked(bool locked) {
    GameScene::SetSceneLocked(locked);
    // Another way out of the room, tried when the scene is unlocked. It goes by the event
    // take_all_items_and_objects where AskForBarIfDone counts the items.
    if (!locked && Event(u"key_steam_to_door_zamok") == 2 && Event(u"take_all_items_and_objects") == 1 && !m_wentOn) {
        m_wentOn = true;
        level_family::GoOn(kSceneLevel001, kNoStartValue);
    }
}

void Level002Scene::OnTimer(int index) {
    GameScene::OnTimer(index);
    if (index != m_doorTimer)
        return;
    // At 2 the door is already open, so this is the second run, started at the end of OpenDoor.
    if (Event(u"key_steam_to_door_zamok") == 2) {
        AskForBarIfDone();
        return;
    }
    OpenDoor();
}

void Level002Scene::OpenDoor() {
    m_doorOpened = true;
    SetInteractive(true);
    // Leaving the lock hid the cursor and stopped contact objects; nothing else gives them back,
    // and without them the room's last items could not be taken nor the door clicked.
    SetCursorVisible(true, true);
    SetCollectByClickNow(true);
    // The stage must be the room again before the line below is said, as OnDialogEnd sets its task
    // events and tries the way on in that stage alone.
    m_stage = kStageRoom;
    EQelDialogScene::SetBackAnimation(0);
    EQelDialogScene::SetDialogMode(0, true);
    // The value 2 marks the open door for OnTimer, OnDialogEnd, SetSceneLocked and clicks on the
    // door.
    SetEvent(u"key_steam_to_door_zamok", 2);
    OpenDoorObject();
    Cue(kCueDoorOpens);
    // The puzzle's dialogue layout is cleared before the room's two places are added, otherwise
    // they would be appended to the old ones.
    EQelDialogScene::ClearPersonPositions();
    EQelDialogScene::SetTextColor(0xFF000000u);
    EQelDialogScene::SetCenterText(false);
    EQelDialogScene::SetButtonsVisible(false);
    EQelDialogScene::ClearTextLinePositions();
    EQelDialogScene::ClearPersonPositions();
    EQelDialogScene::AddPersonPosition({168.0f, 481.0f});
    EQelDialogScene::AddPersonPosition({250.0f, 187.0f});
    if (Event(u"take_all_items_and_objects") == 0)
        Say(u"id_dlg_open_door_and_not_all_collect", 500);
    EnterMinigameMode(false);
    EQelDialogScene::PlayHeroineGesture(3);
    // With nothing left to find, the room is left a second later without a further click.
    // Otherwise the player goes on searching, and a later dialogue end or a click on the door
    // tries again.
    if (AreAllItemsCollected())
        StartTimer(m_doorTimer, 1000, false);
}

bool Level002Scene::OnEvent(void* sender, event_system::CEvent* event) {
    // An autosave event is used up here and does not reach the game scene.
    if (SaveOnAutoSaveEvent(sender, event))
        return true;
    return GameScene::OnEvent(sender, event);
}

// ---- Input ----

std::optional<int> Level002Scene::TakePressBeforeLayers(int x, int y, int keys) {
    // The opening's lines take every press, the panel's too.
    if (m_stage == kStageOpening && EQelDialogScene::IsDialogRunning())
        return EQelDialogScene::OnMouseDown(x, y, keys);
    // An empty result leaves the press to the usual layers, whereas a number counts as the answer
    // to it.
    return std::nullopt;
}

int Level002Scene::OnStagePress(PressLayer layer, int x, int y, int keys) {
    // In the lock the room's own press handling is passed over, so nothing behind the puzzle can
    // be clicked.
    if (m_stage == kStageLock)
        return LockPress(x, y, keys);
    const int result = GameScene::OnStagePress(layer, x, y, keys);
    // Read after the game scene has handled the press, because that press may be the use that sets
    // lamp_to_light. A press answered with 1 leaves the lamp for a later one.
    if (result != 1 && m_stage == kStageRoom && !m_lampLit && Event(u"lamp_to_light") == 1) {
        m_lampLit = true;
        m_flickerStart = -1;
    }
    return result;
}

int Level002Scene::OnRButtonDown(int x, int y, int keys) {
    GameScene::OnRButtonDown(x, y, keys);
    if (m_stage == kStageLock)
        LockRightPress(x, y, keys);
    return -1;
}

void Level002Scene::OnMouseMove(int x, int y, int keys) {
    GameScene::OnMouseMove(x, y, keys);
    // Kept in all stages, so the position is already right when the lock starts.
    m_mouseX = x;
    m_mouseY = y;
    if (m_stage != kStageLock)
        return;
    // An open menu takes the moves, so that keys and handles beneath it do not react.
    if (IsMenuOpen())
        GetInGameMenu().OnMouseMove(x, y, keys);
    else
        LockMouseMove(x, y, keys);
}

// The lock keeps the scene non-interactive, so interactionAllowed is not asked there; a running
// dialogue alone holds the menu back.
bool Level002Scene::CanOpenInGameMenu(bool interactionAllowed) {
    if (m_stage == kStageLock)
        return !EQelDialogScene::IsDialogRunning();
    return GameScene::CanOpenInGameMenu(interactionAllowed);
}

bool Level002Scene::KeepHoverTitle() {
    return m_stage == kStageOpening || (m_stage == kStageLock && m_lockState == kLockKeysWait && m_hoveredSlot != -1);
}

// ---- Contact objects ----

void Level002Scene::OnContactObjectUsed(const std::u16string* contactId, bool noUsesLeft) {
    if (!contactId)
        return;
    // At 0 the cabinet is still shut, so a click just gets the sound of a closed one.
    if (Is(contactId, u"id_co_tumba") && Event(u"tumba_state") == 0)
        Cue(kCueTumbaClosed);
    if (!Is(contactId, u"id_co_door_zamok"))
        return;
    if (Event(u"run_zamok_game") == 0)
        Cue(kCueDoorClosed);
    if (!noUsesLeft)
        return;
    // The open door is tested first, so a click on it leads out. A puzzle can start when the steam
    // key has been applied, which is the value 1, and run_zamok_game is set.
    if (m_doorOpened && Event(u"key_steam_to_door_zamok") == 2)
        AskForBarIfDone();
    else if (Event(u"key_steam_to_door_zamok") == 1 && Event(u"run_zamok_game") == 1)
        StartLockPuzzle();
}

void Level002Scene::OnItemUsed(const std::u16string* contactId, bool, const EventList* before) {
    // The events from before the use are needed to see which of them this use has changed; by now
    // the store holds the new values.
    PlayUseCues(kUseCues, contactId, before);
}

void Level002Scene::OnContactObjectActionDone(const std::u16string* contactId) {
    if (Is(contactId, u"id_co_picture") && Event(u"picture_to_down") == 1)
        Cue(kCuePictureDown);
}

// Returns true when the held action is finished and false while it must go on. It plays two kinds:
// the code appearing on the paper, and the oiler or spanner at work on the safe.
bool Level002Scene::UpdateContactObjectAction(std::uint32_t now, const std::u16string* contactId) {
    GameScene::UpdateContactObjectAction(now, contactId);
    if (!contactId)
        return false;
    // m_paperStage goes from 0 to 3: start, first picture fading in, second fading in, done. At 3
    // this block is skipped, so the scene does not play twice.
    if (Event(u"paper_to_light") == 1 && m_paperStage >= 0 && m_paperStage <= 2) {
        for (const int image : m_paperImages)
            UpdateObject(now, image);
        switch (m_paperStage) {
        case 0:
            SetObjectParam(m_paperImages[0], kObjFadeTo, 255, 300);
            m_paperStage = 1;
            // The player is shut out until the second picture is fully visible; stage 2 gives the
            // cursor and the clicks back.
            SetCursorVisible(false, true);
            SetInteractive(false);
            return false;
        case 1:
            if (!IsObjectFading(m_paperImages[0])) {
                SetObjectParam(m_paperImages[1], kObjFadeTo, 255, 2500);
                m_paperStage = 2;
            }
            return false;
        default:
            if (!IsObjectFading(m_paperImages[1])) {
                m_paperStage = 3;
                SetCursorVisible(true, true);
                SetInteractive(true);
                return true;
            }
            return false;
        }
    }
    // The flag lets the oiler's action start once, although safe_state stays at 1. Clearing the
    // start time makes the block below begin a fresh count.
    if (!m_oilerApplied && Event(u"safe_state") == 1) {
        m_oilerApplied = true;
        m_safeActionStart = -1;
        SetInteractive(false);
    }
    // The spanner resets the same start time, so its action gets its own full 2000 ms after the
    // oiler's.
    if (!m_spannerApplied && Event(u"safe_state") == 2) {
        m_spannerApplied = true;
        m_safeActionStart = -1;
        SetInteractive(false);
    }
    // Until a bolt action has run every held action waits here; afterwards one ends at once,
    // its time counting from that bolt action's start.
    if (!m_oilerApplied && !m_spannerApplied)
        return false;
    // The sound is tied to the frame that sets the start, so it is heard once per action.
    if (m_safeActionStart == -1) {
        m_safeActionStart = static_cast<int>(now);
        Cue(m_spannerApplied ? kCueSpanner : kCueOiler);
        return false;
    }
    const float t = static_cast<float>(static_cast<int>(now) - m_safeActionStart) / 2000.0f;
    if (t > 1.0f) {
        SetInteractive(true);
        return true;
    }
    // Swings the tool out and back: the sine goes 0, 1, 0 over the action, which makes the angle
    // kPi / 8 at the start, kPi / 4 at t = 0.5 and kPi / 8 again at the end.
    const float angle = (std::sin(t * level02::kPi) * 0.5f + 0.5f) * level02::kPi / 4.0f;
    if (!m_spannerApplied) {
        if (EAniObject* oiler = GetAniObject(m_oilerImage))
            oiler->SetRotation(angle);
    } else if (EAniObject* spanner = GetAniObject(m_spannerImage)) {
        spanner->SetPivotOffset(12.0f, 12.0f, false);
        spanner->SetRotation(angle);
    }
    return false;
}

void Level002Scene::OnAfterDrawContactObject(const SpriteHolder& holder, const std::u16string* contactId) {
    if (!contactId)
        return;
    if (*contactId == u"id_co_lamp_place" && m_lampLit)
        DrawObject(holder, m_lampLight);
    // Uses the same condition as UpdateContactObjectAction, so the papers are on screen just as
    // long as they are being faded.
    if (Event(u"paper_to_light") == 1 && m_paperStage >= 0 && m_paperStage <= 2) {
        for (const int image : m_paperImages)
            DrawObject(holder, image);
    }
    if (*contactId == u"id_co_shkaf_down") {
        CScreenItem* box = FindItem(u"id_mus_shkatulka", 0, false);
        if (box && box->enabled) {
            EAniObject* object = GetAniObject(box->object);
            if (object) {
                // The box is made visible for this one draw and hidden again, so that it appears
                // as part of the lower cupboard and not in the ordinary drawing of items.
                object->SetVisible(true);
                DrawObject(holder, box->object);
                object->SetVisible(false);
            }
        }
    }
}

void Level002Scene::OnDrawContactObjectLayer(const SpriteHolder& holder, const std::u16string* contactId) {
    // The paper scene has the layer to itself; the tools stay away until it is done.
    if (!contactId || (Event(u"paper_to_light") == 1 && m_paperStage >= 0 && m_paperStage <= 2))
        return;
    // The oiler shows until the spanner has been applied, then the spanner takes its place.
    if (m_oilerApplied && !m_spannerApplied)
        DrawObject(holder, m_oilerImage);
    else if (m_oilerApplied && m_spannerApplied)
        DrawObject(holder, m_spannerImage);
}

// ---- Hints ----

int Level002Scene::ShowLevelHint(CScreenItem* item) {
    // The game scene's hint runs first in all cases, and its result is returned where no rule of
    // this room applies.
    const int fallback = GameScene::ShowLevelHint(item);
    if (!item) {
        // A value of 0 to 399 against the limit of 100 gives the room's own hint about one time in
        // four. With no random item left on the screen r is fixed at 50, which passes that limit
        // every time.
        int r = RandomInt() % 400;
        CGameScreen* screen = GetCurrentScreen();
        if (!screen || !FindItemOnScreen(screen, u"_random_item_", -1))
            r = 50;
        if (Event(u"lamp_to_place") == 1 && Event(u"lamp_to_light") == 0 && r < 100) {
            const int r2 = RandomInt() % 1000;
            // With both still closed the curtain and the drawer are hinted about equally often. An
            // open curtain leaves the drawer for any r2; if neither applies, the game scene's
            // result is used.
            if (Event(u"curtain_open") == 0 && r2 < 500) {
                PointHint(0, {{968.0f, 262.0f}});
                return 2;
            }
            if (Event(u"open_drawer") == 0) {
                PointHint(0, {{89.0f, 502.0f}});
                return 2;
            }
        }
        return fallback;
    }
    const std::u16string& id = item->id;
    // While the picture still hangs, the hint points at two places: the item's and the picture's,
    // which has to be moved first.
    if ((id == u"id_screw_spanner" || id == u"id_oiler") && Event(u"picture_to_down") == 0) {
        PointHint(2, {ItemPlace(id.c_str()), {441.0f, 185.0f}});
        return 2;
    }
    if (id == u"id_lamp_base" && Event(u"open_shkaf_up") == 0) {
        PointHint(2, {ItemPlace(id.c_str()), {137.0f, 118.0f}});
        return 2;
    }
    // The matches need the lamp in place and the paper needs it lit. Until then a line says so and
    // no place is pointed out; 1 is returned instead of the 2 that goes with a pointed hint.
    if ((id == u"id_matches" && Event(u"lamp_to_place") != 1) || (id == u"id_paper" && Event(u"lamp_to_light") == 0)) {
        Say(u"id_dlg_cannot_use_now");
        return 1;
    }
    return fallback;
}

int Level002Scene::RequestItemHint(int time) {
    // When the paper is the one item left in the inventory a hint would have nothing to point at,
    // so the inventory is opened and a line explains that it is used later.
    if (InterfacePanelScene::GetItemCount(0) == 1) {
        CScreenItem* paper = FindItem(u"id_paper", -1, false);
        if (paper && InterfacePanelScene::FindItemSlot(paper, 0, true) != -1) {
            InterfacePanelScene::SetInventoryOpen(true, false, true, false, -1);
            Say(u"id_dlg_only_paper_use_later");
            return 0;
        }
    }
    return GameScene::RequestItemHint(time);
}
