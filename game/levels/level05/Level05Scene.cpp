/*
 * Runs the level through one mode number, m_stage, which decides whether the room's game scene,
 * the candle box, the ring lock or the comics get the frame, the drawing and the input. The
 * constructor settles the starting mode, Init loads and looks up the objects and prepares that
 * mode, and from then on Update, Render and the input handlers branch on it. The levers close-up
 * has no mode of its own: it is marked by the event kEvMinigameRychagsMode, so its presses are
 * handled after the mode's own. Objects are kept as handles in members, filled in Init and used by
 * later frames.
 */
#include "game/levels/level05/Level05Scene.h"

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/data/Random.h"
#include "engine/scene/AniObject.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/interface/HintParticles.h"
#include "game/levels/level05/Level05Names.h"

#include <cstdio>
#include <memory>

using namespace level05;

namespace {

constexpr const char16_t* kLightParticlesFile = u"particles/light_myxec.xml";
constexpr const char16_t* kMechanismParticlesFile = u"particles/ps_button_in_mechanism.xml";
constexpr const char16_t* kCrowbarFile = u"levels/level05_sherif/room01/montirovka.xml";
constexpr const char16_t* kBrushFile = u"levels/level05_sherif/room01/schetka.xml";

// In the order Init registers them.
constexpr SoundCueRow kSherifCues[] = {
    {kCueSteps, u"sounds/01/sg_015.ogg", 0},
    {u"закрытая дверца шкафа", u"sounds/01/sg_008.ogg", 0},
    {kCueGlassOff, u"sounds/01/sg_020.ogg", 0},
    {u"клик на ветхие доски", u"sounds/01/s6_000.ogg", 0},
    {kCueDrip, u"sounds/01/sg_010-drop.ogg", kCueEffects},
    {u"мочим щетку", u"sounds/01/sg_009.ogg", 0},
    {u"клик на ведро с водой", u"sounds/01/sg_003.ogg", 0},
    {u"мокрой щеткой трем картину", u"sounds/01/s3_001.ogg", 0},
    {u"открываем дверцу шкафа", u"sounds/01/sg_005.ogg", 0},
    {kCueLightCandle, u"sounds/01/sg_009.ogg", 0},
    {u"ломиком ветхие доски", u"sounds/01/s6_001.ogg", 0},
    {u"кукушку в часы", u"sounds/01/sg_013.ogg", 0},
    {u"кукушка закуковала", u"sounds/01/s6_002.ogg", 0},
    {u"отъехала картина", u"sounds/01/sg_007.ogg", 0},
    {u"решетка клетки опускается", u"sounds/01/s6_003.ogg", kCueLoop},
    {kCueStreet, u"sounds/01/s4_002.ogg", kCueEffects | kCueLoop},
    {u"опускается рычаг", u"sounds/01/sg_018.ogg", 0},
    {kCuePaperOnGlass, u"sounds/01/si_001.ogg", 0},
    {kCueSchemeShown, u"sounds/01/si_005.ogg", 0},
    {kCueRightFit, u"sounds/01/si_005.ogg", 0},
    {kCueCandleClick, u"sounds/01/sg_003.ogg", 0},
    {u"отъезжает красный держатель", u"sounds/01/sg_012.ogg", 0},
    {u"удар блокировки о рычаг", u"sounds/01/sg_020.ogg", 0},
    {u"вставили рычаг на место", u"sounds/01/sg_009.ogg", 0},
    {u"берем плашку с символом", u"sounds/01/sm6_2_000.ogg", 0},
    {u"кладем плашку в паз", u"sounds/01/sg_009.ogg", 0},
    {u"вставили плашку на правильное место", u"sounds/01/si_005.ogg", 0},
    {u"отъехали 3 держателя", u"sounds/01/sg_012.ogg", 0},
    {u"движение рычага", u"sounds/01/sg_018.ogg", 0},
    {kCueSafeOpened, u"sounds/01/sg_011.ogg", 0},
};

// Pads the number to two digits, so 7 gives cobj_07__3 and 23 gives cobj_23__3. That is ten
// characters; the buffer holds fifteen and the end mark, and snprintf would cut a longer name
// instead of writing past it. The text is plain ASCII, so widening it character by character is
// enough.
std::u16string SceneObjectName(int number) {
    char name[16];
    std::snprintf(name, sizeof(name), "cobj_%02d__3", number);
    std::u16string wide;
    for (const char* c = name; *c; ++c)
        wide.push_back(static_cast<char16_t>(*c));
    return wide;
}

} // namespace

Level005Scene_Sherif::Level005Scene_Sherif() {
    // Set before TakeStartStage runs, so the start comics are the mode that stands if nothing else
    // is chosen.
    m_stage = kModeStartComics;
    TakeStartStage(false);
    // 666 is a request and not a mode: no switch here has a case for it. Left in m_stage, it would
    // make Update fall to its default and Render draw neither the room nor the box.
    if (m_stage == kStartInBox) {
        m_stage = kModeBox;
        SetCursorAnimationEnabled(false);
    }
    // The comics mode has no comics of its own to start with: nothing would end it, and the save
    // made at once would come back without them. Such a start opens the room.
    if (m_stage == kModeComics)
        m_stage = kModeRoom;
    EMinigameHelpScene::StartHintCharge();
    // Tested after both corrections above, so that a start that has just been turned into the room
    // keeps its interaction.
    if (m_stage != kModeRoom)
        SetInteractive(false);
}

Level005Scene_Sherif::~Level005Scene_Sherif() {
    // A virtual call made in a destructor stops at this class, so it is the override below that
    // runs, while both bases still exist.
    RemoveAllObjects(true);
}

void Level005Scene_Sherif::RemoveAllObjects(bool free) {
    // Both bases are called by their qualified names, so neither call comes back to this override.
    GameScene::RemoveAllObjects(free);
    EAbstractScene::RemoveAllObjects(free);
}

// ---- Small services ----

// A call of the level's own pointer move, so that title and cursor follow a change at once.
void Level005Scene_Sherif::RefreshPointer(int x, int y, int keys) {
    OnMouseMove(x, y, keys);
}

void Level005Scene_Sherif::ShowPanelWithBack() {
    InterfacePanelScene::SetPanelVisible(true, false);
}

// A scripted change of screen (or the same screen entered again) through black. It goes ahead
// while a taken item still flies: dropped then, the request it carries out (the box's next
// stage, the finish comics) would wait for ever.
void Level005Scene_Sherif::GoThroughBlack(const std::u16string& screenId) {
    GoToScreen(screenId, 500, nullptr, false, false);
}

// The lock's result shares the publisher with the comics' events: listen only while it is open.
void Level005Scene_Sherif::SubscribeToLock(bool on) {
    // Makes repeated calls harmless: a second true does not subscribe again, and a false without
    // an earlier true unsubscribes nothing.
    if (on == m_lockSubscribed)
        return;
    if (on)
        event_system::CEventPublisher::Subscribe(kEventSolved, this);
    else
        event_system::CEventPublisher::Unsubscribe(kEventSolved, this);
    m_lockSubscribed = on;
}

// ---- Init ----

bool Level005Scene_Sherif::Init() {
    // A failure here ends Init before any of the objects below is created.
    if (!LoadDialogResources(kParamFile))
        return false;
    {
        // The braces exist for this object: its destructor ends the recording at the closing one,
        // before the comics, the lookups and the start mode. Objects that belong in the recording
        // have to be created inside the block.
        level_family::ScopedUserObjectRecording<Level005Scene_Sherif> recording(*this);
        LoadBoxPuzzle();
        MinigameBreakingLockScene::Init();
        auto light = std::make_unique<EHintParticles>();
        // This effect is required and its failure fails Init. The particle systems in
        // CreateRoomObjects are only left without their settings when they can't be fetched.
        if (!light->Load(kLightParticlesFile))
            return false;
        light->SetRate(20);
        light->SetLifeRange(1000, 1001);
        light->SetSpeedRange(5, 20);
        light->SetColor(0xFFFFFFFFu, true);
        light->SetAlphas(0, 255, 0);
        light->SetSpinRange(1.0f, 1.0f);
        light->ClearCommands();
        light->AddRectPath(519, 240, 94, 81, -1);
        light->AddRectPath(564, 297, 96, 91, -1);
        light->AddRectPath(605, 352, 118, 122, -1);
        light->StartAt({0.0f, 0.0f});
        // Ownership passes to the scene here. From now on the effect is reached through the handle
        // alone, and the local pointer is empty.
        m_lightParticles = AddObject(std::unique_ptr<EAbstractObject>(std::move(light)), kKindAni);
        CreateRoomObjects();
    }
    // A comics mode goes on only with its comics: a start in one plays them.
    if (!IsIntroSuppressed() && m_stage == kModeStartComics)
        ComicsScene::PlayComicsByValue(kComicsStart);
    else if (!IsIntroSuppressed() && m_stage == kModeFinishComics)
        ComicsScene::PlayComicsByValue(kComicsFinish);
    // Searches by name, so it has to follow the loading and creation above.
    LookUpSceneObjects();
    EQelDialogScene::SetDialogMode(0, true);
    SetObjectParam(m_boxGlassLight, kObjAlpha, 0, 0);
    // The same flag guards the comics above and the auto-save below: with the intro suppressed
    // Init builds the level, but starts no comics, sets up no start mode and starts no auto-save.
    if (!IsIntroSuppressed()) {
        ApplyStartMode();
        // As the lock's contact opens it: its save and its restore read the event, and its
        // instructions are said.
        if (m_stage == kModeLock) {
            SetEvent(kEvRingsMinigameState, 1);
            Say(kDlgUnlockInstr);
        }
    }
    // Raised only from 0, so that a later value already reached is not put back to 1.
    if (GameEvent(kEvKuznicaPodkova) == 0)
        SetGameEvent(kEvKuznicaPodkova, 1);
    if (EGame* game = GetGame()) {
        DnevnikScene::OpenTabPages(kDiaryTabBookmarks, 8, &game->GetDialogSystem(), false);
        DnevnikScene::OpenTabPages(kDiaryTabHistory, 12, &game->GetDialogSystem(), true);
    }
    for (const char16_t* id : {u"cobj_19__3", u"cobj_20__3", u"cobj_21__3"})
        SendContactObjectCommand(id, kCommandFocusAnimation, 3, 0);
    // Comes after the mode and the events above are set, because a save made at once has to
    // contain them.
    if (!IsIntroSuppressed())
        StartAutoSave();
    RegisterCues(kSherifCues);
    return true;
}

void Level005Scene_Sherif::CreateRoomObjects() {
    m_mechanismParticles = AddParticleSystem(kMechanismParticlesFile);
    // A null system skips the settings only; the handle from the line above is kept either way.
    if (ParticleSystem2d* mechanism = GetParticleSystem(m_mechanismParticles)) {
        mechanism->SetRate(60);
        mechanism->SetColor(0xFFFFFFFFu, true);
        mechanism->SetUniformScale(1.0f);
        mechanism->SetSpeedRange(20, 60);
        mechanism->SetDuration(500);
    }
    // Each pass fills one candle's particles, highlight, flame and lit flag under the same index,
    // so one number addresses all four arrays.
    for (std::size_t i = 0; i < 3; ++i) {
        m_candleParticles[i] = AddParticleSystem(u"particles/ps_candles_in_sherif_box.xml");
        if (ParticleSystem2d* candle = GetParticleSystem(m_candleParticles[i])) {
            candle->SetPosition(kCandlePoints[i].x, kCandlePoints[i].y);
            candle->SetBlendMode(1);
            candle->SetRate(30);
            candle->SetColor(0xff883306u, true);
            candle->SetUniformScale(0.3f);
            candle->SetScaleRange(0.3f, 0.1f);
            candle->SetAngleRange(-1.2217305f, -1.2851969f, false);
            candle->SetSpeedRange(20, 40);
            candle->SetDuration(-1);
        }
        // Turns the index into one digit for the file names: 2 gives new_candle2.xml and
        // new_candle_flame2.xml. This holds for single digits only, so ten or more candles would
        // need another way.
        const std::u16string number(1, static_cast<char16_t>(u'0' + i));
        m_candleHighlights[i] = AddAniObject(u"levels/level05_sherif/minigame_box/new_candle" + number + u".xml");
        SetObjectParam(m_candleHighlights[i], kObjAlpha, 0, 0);
        m_candleFlames[i] = AddAniObject(u"levels/level05_sherif/minigame_box/new_candle_flame" + number + u".xml");
        SetObjectParam(m_candleFlames[i], kObjAlpha, 0, 0);
        // Agrees with the two alpha values of 0 just set: a candle starts unlit, with its
        // highlight and flame unseen.
        m_candleLit[i] = 0;
    }
    m_crowbarObject = AddAniObjectAt(kCrowbarFile, {410.0f, 520.0f}, -1);
    m_brushObject = AddAniObject(kBrushFile);
}

void Level005Scene_Sherif::LookUpSceneObjects() {
    SetObjectParam(FindObjectByName(kCoSherif, nullptr), kObjPlay, 0, -1);
    for (const char16_t* id : {kCoCherpak}) {
        if (FindContactObject(id, nullptr))
            SetObjectParam(FindObjectByName(id, nullptr), kObjPlay, 0, -1);
    }
    // Played with 1 where the objects above get -1. UpdateDrip waits until this animation is no
    // longer playing before it times the next drop, so an endless one would stop the dripping
    // cycle.
    if (FindContactObject(kCoWaterSmall, nullptr))
        SetObjectParam(FindObjectByName(kCoWaterSmall, nullptr), kObjPlay, 0, 1);
    SendContactObjectCommand(kCo0104, kCommandAnimation, 2, 1 << 24);
    SendContactObjectCommand(kCo0104, kCommandFocusAnimation, 2, 0);
    SendContactObjectCommand(kCo0103, kCommandAnimation, 3, 1 << 24);
    SendContactObjectCommand(kCo0102, kCommandAnimation, 2, 1 << 24);
    SendContactObjectCommand(kCo0102, kCommandFocusAnimation, 2, 0);

    SetObjectParam(FindObjectByName(u"cobj_20__3", nullptr), kObjVisible, 0, 0);
    SetObjectParam(FindObjectByName(u"spr_ani_01__3", nullptr), kObjHoldLastFrame, 1, 0);
    // Hides the nine objects cobj_10__3 to cobj_18__3; the names come from the same padding as
    // those of the plates below.
    for (int i = 10; i <= 18; ++i)
        SetObjectParam(FindObjectByName(SceneObjectName(i), nullptr), kObjVisible, 0, 0);
    // The lists are filled by appending, so they are emptied first. Otherwise a second run would
    // leave eighteen entries in each and the later ones would no longer match their plate number.
    m_plateObjects.clear();
    m_platePositions.clear();
    m_plateAnimOffsets.clear();
    m_plateSlotObjects.clear();
    // Plate i is the object cobj_0i__3. A plate whose object can't be fetched still gets an entry
    // in all three lists, with a default point for position and offset, so index and plate number
    // stay the same.
    for (int i = 0; i <= 8; ++i) {
        const int plate = FindObjectByName(SceneObjectName(i), nullptr);
        m_plateObjects.push_back(plate);
        const EAniObject* object = GetAniObject(plate);
        m_platePositions.push_back(object ? object->GetPosition() : PointF{});
        m_plateAnimOffsets.push_back(object ? object->GetAnimationOffset() : PointF{});
    }
    // Slot objects have the numbers 23 to 31, so the index in the list is the number less 23:
    // cobj_23__3 is slot 0 and cobj_31__3 is slot 8. They start hidden.
    for (int i = 23; i <= 31; ++i) {
        const int slot = FindObjectByName(SceneObjectName(i), nullptr);
        m_plateSlotObjects.push_back(slot);
        SetObjectParam(slot, kObjVisible, 0, 0);
    }
}

void Level005Scene_Sherif::ApplyStartMode() {
    // The room and the comics need nothing here: the room is ready as built, and Init has already
    // started the comics.
    if (m_stage == kModeLock) {
        EQelDialogScene::SetDialogMode(1, true);
        ShowPanelWithBack();
        EMinigameHelpScene::SetShown(true, true);
    } else if (m_stage == kModeBox) {
        // The same two calls open OpenBoxWithItem, which enters the box from the room.
        SetInteractive(false);
        InterfacePanelScene::SetButtonsEnabled(true, true);
    }
}

// ---- Frame ----

void Level005Scene_Sherif::Update(std::uint32_t now) {
    // BeginFrame is an argument, so it runs before the auto-save's tick, which receives its
    // result.
    TickAutoSave(now, BeginFrame());
    // Both calls run in all modes, ahead of the mode's own update. What belongs to one mode or
    // screen, such as the street sound or the drip's sound, therefore tests for it inside.
    UpdateRoomEffects(now);
    UpdateLeversPuzzle(now);
    switch (m_stage) {
    case kModeBox:
        UpdateBoxPuzzle(now);
        break;
    case kModeRoom:
        GameScene::Update(now);
        break;
    case kModeLock:
        MinigameBreakingLockScene::Update(now);
        // GameScene::Update is not called here in this mode, so the dialogue, the help and the
        // back button are given their time one by one.
        EQelDialogScene::UpdateDialog(now);
        EMinigameHelpScene::UpdateHelp(now);
        InterfacePanelScene::UpdateBackButton(static_cast<int>(now));
        break;
    case kModeStartComics:
    case kModeFinishComics:
    case kModeComics:
        ComicsScene::UpdateComics(now);
        break;
    default:
        break;
    }
}

void Level005Scene_Sherif::UpdateRoomEffects(std::uint32_t now) {
    UpdateObject(now, m_lightParticles);
    UpdateObject(now, m_mechanismParticles);
    UpdateCandleFlicker(now);
    for (const int candle : m_candleParticles)
        UpdateObject(now, candle);
    // Waits for the first frame in the room, so a start in the comics, the box or the lock stays
    // without the street sound. The cue loops, and the flag keeps later frames from starting it
    // again.
    if (m_stage == kModeRoom && !m_streetSoundStarted) {
        Cue(kCueStreet);
        m_streetSoundStarted = true;
    }
    // Only 0 asks for the remark. The field starts at -1 and moves on to 1 here, so one request
    // gives one remark and not one in each frame.
    if (m_movePictureDialogState == 0) {
        m_stepTimerStart = -1;
        m_movePictureDialogState = 1;
        SetCursorVisible(true, true);
        Say(kDlgMovePicture, -1);
        SetEvent(kEvSayMovePicture, 2);
    }
    UpdateDrip(now);
}

void Level005Scene_Sherif::UpdateDrip(std::uint32_t now) {
    // Works as a cycle: once the drop's animation has stopped, a random pause is drawn; when it
    // has passed, the animation plays again, and its sound follows part of the way through. A
    // timer of -1 means that no pause is running. Without the contact or its object the cycle
    // rests.
    const CContactObject* drop = FindContactObject(kCoWaterSmall, nullptr);
    if (!drop)
        return;
    const EAniObject* object = GetAniObject(drop->object);
    if (!object)
        return;
    if (!object->IsPlaying()) {
        if (m_dripTimerStart == -1) {
            m_dripTimerStart = static_cast<int>(now);
            // For a draw of zero or more this gives 1500 to 5499 in the units of now: a draw of
            // 4321 leaves 321 and makes a pause of 1821.
            m_dripDelay = RandomInt() % 4000 + 1500;
        } else if (static_cast<std::uint32_t>(static_cast<int>(now) - m_dripTimerStart) >
                   static_cast<std::uint32_t>(m_dripDelay)) {
            // Reached only when more than the pause has passed: with a timer started at 10000 and
            // a pause of 1821, 11821 still waits and 11822 plays. The flag and the timer are reset
            // here so that the next drop gets its own sound and its own pause.
            m_dripSoundPlayed = false;
            m_dripTimerStart = -1;
            SetObjectParam(drop->object, kObjPlay, 0, 1);
            if (FindContactObject(kCoWaterRings, nullptr))
                SetObjectParam(FindObjectByName(kCoWaterRings, nullptr), kObjPlay, 0, 1);
        }
    } else if (object->GetCurrentFrame() > 12 && !m_dripSoundPlayed) {
        // Reached from frame 13 on. The flag is set even when kScrRoom2 is not the current screen,
        // so entering it in the middle of a drop doesn't bring the sound late.
        m_dripSoundPlayed = true;
        if (IsCurrentScreen(kScrRoom2))
            Cue(kCueDrip);
    }
}

// The box and the room draw the open diary themselves.
void Level005Scene_Sherif::Render(const SpriteHolder& holder) {
    // Stays kNothing for the box and the lock, which the callback below draws in full. For the
    // room and the comics the callback matches no branch and adds nothing.
    LevelBackdrop backdrop = LevelBackdrop::kNothing;
    if (m_stage == kModeRoom)
        backdrop = LevelBackdrop::kRoom;
    else if (m_stage == kModeStartComics || m_stage == kModeFinishComics || m_stage == kModeComics)
        backdrop = LevelBackdrop::kComics;
    RenderFrame(
        holder, backdrop,
        [&] {
            if (m_stage == kModeBox) {
                RenderBoxPuzzle(holder);
            } else if (m_stage == kModeLock && DnevnikScene::IsDiaryOpen()) {
                // The side panel's diary opens over the lock, alone.
                DnevnikScene::Render(holder);
                InterfacePanelScene::RenderScreenFrame(holder);
            } else if (m_stage == kModeLock) {
                // The order is the layering: the dialogue goes over the lock, the help over the
                // dialogue, then the back button, and the screen frame over them all.
                MinigameBreakingLockScene::Render(holder);
                EQelDialogScene::Render(holder);
                EMinigameHelpScene::DrawHelp(holder);
                InterfacePanelScene::RenderBackButton(holder);
                InterfacePanelScene::RenderScreenFrame(holder);
            }
        },
        DiaryInFrame::kStageDraws);
}

void Level005Scene_Sherif::DrawBeforePanel(const SpriteHolder& holder) {
    // The event's value serves as an index into the plates. A value outside the list, such as -1,
    // or 9 with nine plates, draws none, and so does any value while the list is still empty.
    const int plate = Event(kEvTakedTabloid);
    if (plate >= 0 && plate < static_cast<int>(m_plateObjects.size()))
        DrawObject(holder, m_plateObjects[static_cast<std::size_t>(plate)]);
    DrawObject(holder, m_mechanismParticles);
}

void Level005Scene_Sherif::OnBeforeDrawContactObject(const SpriteHolder& holder, const std::u16string* contactId) {
    // Drawn just before the sheriff's object, the light lies behind it. The pointer is tested
    // first because the id may be null.
    if (contactId && *contactId == kCoSherif)
        DrawObject(holder, m_lightParticles);
}

// ---- Input ----

int Level005Scene_Sherif::OnStagePress(PressLayer layer, int x, int y, int keys) {
    // The mode handles the press first and the event is read afterwards, so a press that has just
    // switched the levers mode on also reaches PlatePress. The plate's part doesn't change the
    // returned result.
    const int result = ModeLeftPress(layer, x, y, keys);
    if (Event(kEvMinigameRychagsMode) == 1)
        PlatePress(x, y, true);
    return result;
}

int Level005Scene_Sherif::ModeLeftPress(PressLayer layer, int x, int y, int keys) {
    switch (m_stage) {
    case kModeRoom: {
        // Used when the box's contact is not on the current screen or gives no region; otherwise
        // the region replaces it.
        LevelRect box{-100, -100, 101, 101};
        if (CContactObject* contact = FindContactObject(kCoBox, GetCurrentScreen())) {
            if (const LevelRect* region = contact->GetLightRegion(&GetEventStore(), std::u16string(kScrNone)))
                box = *region;
        }
        const bool inBox = box.Contains(static_cast<float>(x), static_cast<float>(y));
        // All of these must hold for the box to open: its event is not 666, the main room is on
        // screen, no minigame runs, an item is held and the pointer is in the region. In any other
        // case, such as an empty hand on the box, the press goes on to the room.
        if (Event(kEvYaschikState) != 666 && IsCurrentScreen(kScrRoom) && !IsMinigameMode() &&
            InterfacePanelScene::GetHeldItem() && inBox) {
            OpenBoxWithItem();
            // The mode is already the box, so this move goes to BoxMouseMove with the same
            // position.
            RefreshPointer(x, y, keys);
            return 0;
        }
        return GameScene::OnStagePress(layer, x, y, keys);
    }
    case kModeBox:
        return BoxPress(x, y, keys);
    case kModeLock:
        // The lock itself takes the press in the second pass.
        InterfacePanelScene::OnLButtonDown(x, y, keys);
        return 0;
    default:
        // A comics in place of the office leaves nothing else to press.
        return -1;
    }
}

void Level005Scene_Sherif::OpenBoxWithItem() {
    // Enters the box by a change of mode alone, with no change of screen.
    SetInteractive(false);
    InterfacePanelScene::SetButtonsEnabled(true, true);
    ShowPanelWithBack();
    m_stage = kModeBox;
    SetCursorAnimationEnabled(false);
    Cue(kCueSteps);
    StopHint(true);
}

int Level005Scene_Sherif::OnLButtonDown2(int x, int y, int keys) {
    GameScene::OnLButtonDown2(x, y, keys);
    // The second pass of a press reaches the lock only where the first would reach the stage.
    if (m_stage == kModeLock && GetTopmostLayerAt(x, y) == PressLayer::kStage)
        return MinigameBreakingLockScene::OnButtonDown(x, y, keys);
    return -1;
}

int Level005Scene_Sherif::OnLButtonUp(int x, int y, int keys) {
    // The lock gets the release without the layer test of the press, so a drag begun on it still
    // ends when the pointer has moved over another layer.
    GameScene::OnLButtonUp(x, y, keys);
    if (m_stage == kModeLock)
        return MinigameBreakingLockScene::OnButtonUp(x, y, keys);
    return -1;
}

int Level005Scene_Sherif::OnRButtonDown(int x, int y, int keys) {
    // Same order as for the left button; the false below tells PlatePress that it was the right
    // one.
    const int result = ModeRightPress(x, y, keys);
    if (Event(kEvMinigameRychagsMode) == 1)
        PlatePress(x, y, false);
    return result;
}

int Level005Scene_Sherif::ModeRightPress(int x, int y, int keys) {
    switch (m_stage) {
    case kModeBox:
        GameScene::OnRButtonDown(x, y, keys);
        BoxRightPress(x, y, keys);
        // Comes last, so that the cursor and title follow whatever the right press has changed in
        // the box.
        RefreshPointer(x, y, keys);
        return 0;
    case kModeStartComics:
    case kModeFinishComics:
    case kModeComics:
        return EAbstractScene::OnRButtonDown(x, y, keys);
    default:
        return GameScene::OnRButtonDown(x, y, keys);
    }
}

void Level005Scene_Sherif::OnMouseMove(int x, int y, int keys) {
    // Stored before the mode's handler runs, so the handler already finds the new position here.
    m_pointerX = x;
    m_pointerY = y;
    switch (m_stage) {
    case kModeBox:
        BoxMouseMove(x, y, keys);
        break;
    case kModeLock:
        // An open menu takes the move alone: neither the game scene nor the lock behind it sees
        // the pointer.
        if (IsMenuOpen()) {
            GetInGameMenu().OnMouseMove(x, y, keys);
        } else {
            GameScene::OnMouseMove(x, y, keys);
            MinigameBreakingLockScene::OnMouseMove(x, y, keys);
        }
        break;
    default:
        GameScene::OnMouseMove(x, y, keys);
        break;
    }
    // Runs in every mode, whether or not a plate is in hand, and after the mode's own handler.
    PlateFollowsPointer(x, y);
}

void Level005Scene_Sherif::OnKeyDown(int keyCode, int keyData) {
    // While a comics mode is on, keys go to the comics and pass the game scene by.
    if (m_stage == kModeStartComics || m_stage == kModeFinishComics || m_stage == kModeComics)
        ComicsScene::ForwardKeyToComics2(keyCode, keyData);
    else
        GameScene::OnKeyDown(keyCode, keyData);
}

void Level005Scene_Sherif::OnKeyUp(int keyCode, int keyData) {
    if (m_stage == kModeStartComics || m_stage == kModeFinishComics || m_stage == kModeComics)
        EAbstractScene::OnKeyUp(keyCode, keyData);
    else
        GameScene::OnKeyUp(keyCode, keyData);
}

int Level005Scene_Sherif::OnMessage(int message, int parameter) {
    // Both bases get the message, but only the game scene's answer is returned.
    EAbstractScene::OnMessage(message, parameter);
    return GameScene::OnMessage(message, parameter);
}
