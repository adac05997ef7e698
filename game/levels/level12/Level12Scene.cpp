/*
 * Builds the bar's second visit, animates it and leads it on to the mine. Init loads the dialogue
 * parameters and creates the sparkles, lamps, barman, fans and chandeliers, whose handles sit in
 * m_own under their Own value. During play UpdateBar works out new alphas and angles from the
 * frame time, and DrawBeforePanel draws the objects that belong to the current screen. Leaving
 * takes two steps: the end of the comics or the key's arrival sets m_exitState and enters the
 * current screen again, and OnScreenEntered then sees that state and asks for the next scene.
 */
#include "game/levels/level12/Level12Scene.h"
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/interface/HintParticles.h"

#include <array>
#include <memory>

using namespace level12;

namespace {

// Ties a file to its slot in m_own. The handle is stored by the slot's value, so the row order
// decides the order of creation and not where a handle ends up.
struct BarReturnFile {
    CLevel12_BarReturn::Own which;
    const char16_t* file;
};
// The bar's objects in the order they are made (and recorded for saves).
constexpr BarReturnFile kBarReturnFiles[] = {
    {CLevel12_BarReturn::kLamp1, u"levels/level01_bar/back1/ani_light_up1.xml"},
    {CLevel12_BarReturn::kLamp2, u"levels/level01_bar/back1/ani_light_up2.xml"},
    {CLevel12_BarReturn::kLamp3, u"levels/level01_bar/back1/ani_light_down1.xml"},
    {CLevel12_BarReturn::kLamp4, u"levels/level01_bar/back1/ani_light_down2.xml"},
    {CLevel12_BarReturn::kLamp5, u"levels/level01_bar/back1/ani_light_down3.xml"},
    {CLevel12_BarReturn::kBarman, u"levels/level01_bar/back1/ani_barman.xml"},
    {CLevel12_BarReturn::kBarmanCurtain, u"levels/level01_bar/back1/ani_barman_shtora.xml"},
    {CLevel12_BarReturn::kFanLeft, u"levels/level01_bar/back2/ani_spin_left.xml"},
    {CLevel12_BarReturn::kFanLeftCover, u"levels/level01_bar/back2/ani_spin_left_cover.xml"},
    {CLevel12_BarReturn::kFanRight1, u"levels/level01_bar/back2/ani_spin_right1.xml"},
    {CLevel12_BarReturn::kFanRight2, u"levels/level01_bar/back2/ani_spin_right2.xml"},
    {CLevel12_BarReturn::kRoomPicture, kRoomPictureFile},
    {CLevel12_BarReturn::kChandelier1, u"levels/level01_bar/back1/lustra1.xml"},
    {CLevel12_BarReturn::kChandelier2, u"levels/level01_bar/back1/lustra2.xml"},
};

// The position in this list is the index into the alphas from LightAlphas, so moving a lamp gives
// it another lamp's brightness. UpdateBar reads five entries.
constexpr CLevel12_BarReturn::Own kLamps[] = {CLevel12_BarReturn::kLamp1, CLevel12_BarReturn::kLamp2,
                                              CLevel12_BarReturn::kLamp3, CLevel12_BarReturn::kLamp4,
                                              CLevel12_BarReturn::kLamp5};

constexpr SoundCueRow kBarReturnCues[] = {
    {kCueBar, u"sounds/01/sg_012.ogg", kCueEffects | kCueLoop},
    {kCueWalk, u"sounds/01/sg_015.ogg", 0},
};

} // namespace

CLevel12_BarReturn::CLevel12_BarReturn() {
    // The header gives m_own no initial values, so each slot is set to -1 here; a handle read
    // before Init fills it would otherwise be indeterminate.
    for (int& handle : m_own)
        handle = -1;
    TakeStartStage(false);
}

CLevel12_BarReturn::~CLevel12_BarReturn() = default;

// Going to the screen already shown serves to bring about another OnScreenEntered, which is where
// a pending exit is carried out. Without a current screen id nothing happens, and the exit state
// waits for the next entry.
void CLevel12_BarReturn::EnterCurrentScreenAgain(bool rebuild, bool onlyWhenIdle) {
    if (const std::u16string* current = GetCurrentScreenId())
        GoToScreen(*current, 500, nullptr, rebuild, onlyWhenIdle);
}

// ---- Init ----

void CLevel12_BarReturn::CreateSparkles() {
    auto sparkles = std::make_unique<EHintParticles>();
    // A sparkle file that does not load leaves an emitter that shows nothing; the level goes on.
    sparkles->Load(kSparklesFile);
    // These settings follow Load, so they apply on top of what the file brought in.
    sparkles->SetRate(20);
    sparkles->SetLifeRange(1000, 1001);
    sparkles->SetSpeedRange(5, 20);
    sparkles->SetColor(0xFFFFFFFFu, true);
    sparkles->SetAlphas(0, 255, 0);
    sparkles->SetSpinRange(1.0f, 1.0f);
    // The commands are cleared before the two rectangles are added, which leaves these rectangles
    // as the emitter's paths.
    sparkles->ClearCommands();
    sparkles->AddRectPath(2, 319, 150, 101, -1);
    sparkles->AddRectPath(120, 100, 240, 54, -1);
    sparkles->StartAt({0.0f, 0.0f});
    // The move hands the emitter to the scene and leaves the local pointer null, so later code has
    // to go through the handle.
    m_own[kSparkles] = AddObject(std::unique_ptr<EAbstractObject>(std::move(sparkles)), 1);
    AddToUpdateList(m_own[kSparkles]);
}

// Makes the table's objects in row order. The barman alone is set playing and put on the update
// list; UpdateBar sets the lamps, chandeliers and turning fans itself.
void CLevel12_BarReturn::CreateBarObjects() {
    for (const BarReturnFile& own : kBarReturnFiles) {
        m_own[own.which] = AddAniObject(own.file);
        if (own.which == kBarman) {
            SetObjectParam(m_own[kBarman], kObjPlay, 0, -1);
            AddToUpdateList(m_own[kBarman]);
        }
    }
    SetObjectParam(m_own[kChandelier1], kObjPivotOffset, level01::kChandelierPivotFirst, 0);
    SetObjectParam(m_own[kChandelier2], kObjPivotOffset, level01::kChandelierPivotSecond, 0);
}

bool CLevel12_BarReturn::Init() {
    // Nothing has been created yet when the parameters fail to load, so Init can simply return
    // false.
    if (!LoadDialogResources(level12::kParamFile))
        return false;
    if (!IsIntroSuppressed()) {
        EQelDialogScene::SetDialogMode(0, true);
        if (m_stage == kStageComics) {
            ComicsScene::PlayComicsByValue(kComicsFinish);
        } else if (m_stage == kStagePlay && Event(kEvFirstDialog) == 0) {
            Say(kDlgStart);
            // The event is set as soon as the line is requested, not when it ends, so a later Init
            // that finds the event set does not say the line again.
            SetEvent(kEvFirstDialog, 1);
            SetEvent(kEvMedallionPart, 1);
        }
    }
    {
        // The sparkles come first and the table's objects after them. Both calls belong inside
        // this block, because objects made after it closes are not recorded for saves.
        level_family::ScopedUserObjectRecording<CLevel12_BarReturn> recording(*this);
        CreateSparkles();
        CreateBarObjects();
    }
    if (!IsIntroSuppressed()) {
        // The diary pages and the medallion event go into the game's own dialogue store, not this
        // level's events. With the intro suppressed this step is skipped, as are the opening
        // dialogue and the start of auto save.
        if (EGame* game = GetGame()) {
            EGameDialogSystem& store = game->GetDialogSystem();
            DnevnikScene::OpenTabPages(0, 22, &store, false);
            store.SetEventValue(kGameEvDiaryMedallion, 1);
            DnevnikScene::OpenTabPages(2, 15, &store, false);
        }
        StartAutoSave();
    }
    RegisterCues(kBarReturnCues);
    return true;
}

// ---- Frame ----

void CLevel12_BarReturn::Update(std::uint32_t now) {
    TickAutoSave(now, BeginFrame());
    // The bar stands still while the finish comics plays.
    const bool comics = m_stage == kStageComics;
    // The stage is read once before this call, so the frame keeps to one answer even if updating
    // the stage changes m_stage.
    UpdateStage(now, comics);
    if (!comics)
        UpdateBar(now);
}

// Each motion is computed from the time since its own start and not added up frame by frame, so a
// slow frame shifts nothing for good. The clocks start with the first frame outside the comics.
void CLevel12_BarReturn::UpdateBar(std::uint32_t now) {
    const int time = static_cast<int>(now);
    if (m_flickerStart == -1)
        m_flickerStart = time;
    // Both lamp groups get the same period. At 1200 ms per radian a full cycle takes about 7540
    // ms.
    const std::array<int, 5> alphas = level01::LightAlphas(time - m_flickerStart, kFlickerPeriod, kFlickerPeriod);
    for (std::size_t i = 0; i < alphas.size(); ++i)
        SetObjectParam(m_own[kLamps[i]], kObjAlpha, alphas[i], 0);

    if (m_swingStart == -1)
        m_swingStart = time;
    // The first angle belongs to kChandelier1 and the second to kChandelier2, although the second
    // is applied first below.
    const std::array<float, 2> swing = level01::ChandelierAngles(time - m_swingStart, level01::kDefaultChandelierSpeed,
                                                                 level01::kDefaultChandelierAmplitude);
    SetObjectParam(m_own[kChandelier2], kObjPivotOffset, level01::kChandelierPivotFirst, 0);
    SetObjectParamF(m_own[kChandelier2], kObjRotation, swing[1], 0.0f);
    SetObjectParam(m_own[kChandelier1], kObjPivotOffset, level01::kChandelierPivotSecond, 0);
    SetObjectParamF(m_own[kChandelier1], kObjRotation, swing[0], 0.0f);

    // One clock drives three fans, and the second right fan takes the negated angle so that it
    // turns against the others. At 2 radians per 3000 ms the angle grows by 1 radian in 1500 ms,
    // and a full turn takes about 9.4 seconds.
    const float angle = m_fans.Update(now, true);
    SetObjectParamF(m_own[kFanLeft], kObjRotation, angle, 0.0f);
    SetObjectParamF(m_own[kFanRight1], kObjRotation, angle, 0.0f);
    SetObjectParamF(m_own[kFanRight2], kObjRotation, -angle, 0.0f);
}

// ---- Drawing ----

void CLevel12_BarReturn::Render(const SpriteHolder& holder) {
    // A stage that is neither play nor comics gets an empty backdrop instead of falling back to
    // the room.
    const LevelBackdrop backdrop = m_stage == kStagePlay     ? LevelBackdrop::kRoom
                                   : m_stage == kStageComics ? LevelBackdrop::kComics
                                                             : LevelBackdrop::kNothing;
    RenderFrame(holder, backdrop, [] {});
}

void CLevel12_BarReturn::OnBeforeDrawContactObject(const SpriteHolder& holder, const std::u16string* contactId) {
    // The right fans turn behind their cover.
    if (!contactId || *contactId != kCoFanCover)
        return;
    // This hook runs ahead of the cover's own drawing, so the cover ends up over the two fans.
    DrawObject(holder, m_own[kFanRight1]);
    DrawObject(holder, m_own[kFanRight2]);
}

// The lists are in drawing order, later entries lying over earlier ones: the curtain over the
// barman, the left cover over its fan. A screen other than these two gets nothing extra.
void CLevel12_BarReturn::DrawBeforePanel(const SpriteHolder& holder) {
    if (IsCurrentScreen(kScrRoom)) {
        for (const Own own :
             {kBarman, kBarmanCurtain, kLamp1, kLamp2, kLamp3, kLamp4, kLamp5, kSparkles, kChandelier1, kChandelier2})
            DrawObject(holder, m_own[own]);
    } else if (IsCurrentScreen(kScrRoom2)) {
        for (const Own own : {kFanLeft, kFanLeftCover, kFanRight1, kFanRight2, kRoomPicture})
            DrawObject(holder, m_own[own]);
        // The shelf item is looked up anew on each draw and put over the room picture, which would
        // otherwise hide it. When the lookup finds no such item, the step is skipped.
        if (CScreenItem* shelf = FindItemById(kItemFanShelf, 0, false))
            DrawObject(holder, shelf->object);
    }
}

// ---- Input and events ----

int CLevel12_BarReturn::OnStagePress(PressLayer layer, int x, int y, int keys) {
    // The comics' stage shows no room.
    if (m_stage == kStageComics)
        return -1;
    return GameScene::OnStagePress(layer, x, y, keys);
}

int CLevel12_BarReturn::OnRButtonDown(int x, int y, int keys) {
    // Skips GameScene while the comics is up, for the same reason that OnStagePress returns -1
    // there.
    if (m_stage == kStageComics)
        return EAbstractScene::OnRButtonDown(x, y, keys);
    return GameScene::OnRButtonDown(x, y, keys);
}

void CLevel12_BarReturn::OnMouseMove(int x, int y, int keys) {
    GameScene::OnMouseMove(x, y, keys);
}

bool CLevel12_BarReturn::OnEvent(void* sender, event_system::CEvent* event) {
    // The auto save gets the event first, and one it handles goes no further.
    if (SaveOnAutoSaveEvent(sender, event))
        return true;
    return GameScene::OnEvent(sender, event);
}

void CLevel12_BarReturn::OnDialogEnd(std::uint32_t time) {
    GameScene::OnDialogEnd(time);
}

void CLevel12_BarReturn::OnComicsEnd() {
    ComicsScene::OnComicsEnd();
    // Set before the screen is entered again, because OnScreenEntered reads it to decide whether
    // to leave.
    m_exitState = kExitComicsEnded;
    EnterCurrentScreenAgain(false, true);
}

// ---- Items and screens ----

int CLevel12_BarReturn::OnTakenItemArrived(CScreenItem* item) {
    // Other items, and a null one, take the game scene's usual path; the key alone ends the level.
    if (!item || item->id != kItemKey)
        return GameScene::OnTakenItemArrived(item);
    m_exitState = kExitKeyArrived;
    // The key stays parked in the taken list until the screen entry empties it.
    EnterCurrentScreenAgain(true, false);
    return 1;
}

void CLevel12_BarReturn::OnItemCollected(CScreenItem* item, bool rebuildFindList) {
    // The count goes up before the game scene handles the item, so whatever that call sets off
    // already sees the new number. A second item, for example, is handled with the count at 2.
    SetEvent(kEvTakenCount, Event(kEvTakenCount) + 1);
    GameScene::OnItemCollected(item, rebuildFindList);
}

int CLevel12_BarReturn::OnTakenItemFlight(TakenItemEntry* entry) {
    return GameScene::OnTakenItemFlight(entry);
}

void CLevel12_BarReturn::OnScreenEntered(const std::u16string* screenId) {
    // The parked key is cleared before the game scene handles the entry, while m_exitState still
    // tells that the key has arrived; the reset further down would lose that.
    if (m_exitState == kExitKeyArrived)
        ClearTakenItems();
    GameScene::OnScreenEntered(screenId);
    // A null id counts as a screen other than the hall, so the bar and step cues play for it too.
    if (screenId && *screenId == kScrRoom) {
        StopCue(kCueBar, true);
    } else {
        Cue(kCueBar);
        Cue(kCueWalk);
    }
    if (m_exitState == kExitComicsEnded || m_exitState == kExitKeyArrived) {
        // Reset first, so that the request is made once.
        m_exitState = kExitNone;
        // Both ways of leaving end in this one request, whether the state was 0 from the comics or
        // 1 from the key.
        level_family::GoOn(kSceneLevel09Mine, 1);
    }
}
