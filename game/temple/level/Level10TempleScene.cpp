/*
 * Builds the temple level and puts it into its starting state. Init loads the parameters, makes
 * the minigames, then the room objects, then the effects, and after that opens the room or
 * minigame named by m_stage. That order matters, because the start code touches emitters,
 * animations and minigames by handles and slots filled just before. Story progress lives in named
 * events, which the start code sets by hand when a start skips ahead, so that rooms, items and
 * effects agree with each other. Much of the rest is the tables and settings for objects and
 * particles.
 */
#include "engine/data/Log.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneMath.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/scene/ScreenItem.h"
#include "game/temple/level/Level10Temple.h"
#include "game/temple/minigames/MinigameProtocol.h"
#include "game/temple/minigames/TempleMinigames.h"

#include <algorithm>

namespace {

constexpr const char16_t* kTempleParamFile = u"levels/level10_init_params.xml";
constexpr const char16_t* kHintCollectAll = u"particles/hint_collect_all.xml";
constexpr const char16_t* kShaxtaSmoke = u"particles/ps_shaxta_smoke.xml";
// A quarter turn against the positive direction. RisingSparkle passes it as both ends of the angle
// range, so the particles travel straight up with no spread.
constexpr float kHalfPiUp = -1.570796f;
constexpr int kTempleDiaryHistoryTab = 2;

// The temple's group items: only its group collections list them.
const std::vector<std::u16string> kTempleGroupItems{
    u"mod_it_00",    u"mod_it_01",    u"mod_it_02",    u"mod_it_03",    u"mod_it_04",    u"mod_it_00__1",
    u"mod_it_01__1", u"mod_it_02__1", u"mod_it_03__1", u"mod_it_00__2", u"mod_it_01__2", u"mod_it_00__3",
    u"mod_it_01__3", u"mod_it_02__3", u"mod_it_03__3", u"mod_it_04__3", u"mod_it_05__3", u"mod_it_06__3",
    u"mod_it_07__3", u"mod_it_08__3", u"mod_it_09__3"};

// One line of the closing title; AddClosingTitleLines hands its three values to m_finalTitle.
struct ClosingTitleLine {
    const char16_t* textId;
    PointF position;
    // Rises by 2500 from one row to the next, from 500 for the first line to 13000 for the sixth.
    // A line put in between has to shift the rows after it to keep that pace.
    int delayMs;
};
constexpr ClosingTitleLine kClosingTitleLines[] = {
    {u"id_last_title_1", {150.0f, 250.0f}, 500},   {u"id_last_title_2", {130.0f, 300.0f}, 3000},
    {u"id_last_title_3", {150.0f, 350.0f}, 5500},  {u"id_last_title_4", {150.0f, 400.0f}, 8000},
    {u"id_last_title_5", {130.0f, 450.0f}, 10500}, {u"id_last_title_6", {650.0f, 550.0f}, 13000},
};

// The first column is the key that cues are played and stopped by, so a changed name must also
// change in the code that plays it; the fifth room's statuette code repeats several of these
// strings exactly. Rows may share one sound file and still be separate cues. A row with kCueLoop,
// such as the opening sarcophagus, goes on until something stops it, as SarcophagusStep does with
// StopCue.
constexpr SoundCueRow kTempleCues[] = {
    {u"синяя комната - статуя активировалась", u"sounds/01/s13_001.ogg", kCueEffects | kCueLoop},
    {u"синяя комната - телепортируется часть шкатулки", u"sounds/01/s13_002.ogg", 0},
    {u"синяя комната - статуя кошки отъехала", u"sounds/01/sg_022.ogg", 0},
    {u"синяя комната - землетрясение", u"sounds/01/sg_027.ogg", 0},
    {u"синяя комната - раскладываются ступеньки", u"sounds/01/sg_022.ogg", kCueLoop},
    {u"синяя комната - открывается проход во 2-ю комнату", u"sounds/01/sg_022.ogg", 0},
    {u"повились 3 сферы", u"sounds/01/sg_002.ogg", 0},
    {u"3 сферы вращаются", u"sounds/01/sr_001.ogg", 0},
    {u"световая вспышка от слияния 3-х сфер", u"sounds/01/sr_002.ogg", 0},
    {u"энергошар в кольцо скипетра", u"sounds/01/sg_009.ogg", 0},
    {u"конец открытия двери", u"sounds/01/sg_020.ogg", 0},
    {u"сбор энергетической ячейки", u"sounds/01/sg_029.ogg", 0},
    {u"беру кольцо", u"sounds/01/sg_01_002.ogg", 0},
    {u"синяя комната - каменная плита поднимается", u"sounds/01/sg_022.ogg", 0},
    {u"зеленая комната - горят чаны с зеленым огнем", u"sounds/01/s13_003.ogg", kCueEffects | kCueLoop},
    {u"зеленая комната - вставили жука скарабея в паз", u"sounds/01/sg_009.ogg", 0},
    {u"зеленая комната - поднялась задвижка", u"sounds/01/sg_011.ogg", 0},
    {u"зеленая комната - вставили древнюю табличку", u"sounds/01/sg_022.ogg", 0},
    {u"зеленая комната - открылась крышка с зеленым лучем", u"sounds/01/sg_013.ogg", 0},
    {u"зеленая комната - появляется зеленый луч", u"sounds/01/s13_004.ogg", 0},
    {u"зеленая комната - поднимаются камни", u"sounds/01/s13_005.ogg", 0},
    {u"зеленая комната - камни падают на пол", u"sounds/01/sg_020.ogg", 0},
    {u"зеленая комната - хождения по храму героини", u"sounds/01/sg_015.ogg", 0},
    {u"зеленая комната - шлюз открывается и выезжает лифт", u"sounds/01/sg_022.ogg", kCueLoop},
    {u"зеленая комната - вставили зеленый камень в лифт", u"sounds/01/sg_009.ogg", 0},
    {u"зеленая комната - лифт активировался и поднялся", u"sounds/01/s13_006.ogg", 0},
    {u"зеленая комната - поставили каменную голову на место", u"sounds/01/sg_009.ogg", 0},
    {u"зеленая комната - статуи кошек поднялись", u"sounds/01/sg_022.ogg", 0},
    {u"зеленая комната - гул от рабочего лифта", u"sounds/01/s13_007.ogg", kCueEffects | kCueLoop},
    {u"зеленая комната - ножом ковыряет кристалл", u"sounds/01/s13_014.ogg", 0},
    {u"зеленая комната - выезжает ступенька", u"sounds/01/sg_028.ogg", 0},
    {u"красная комната - гул сфер", u"sounds/01/s13_008.ogg", kCueEffects | kCueLoop},
    {u"красная комната - внизу раскрывается шлюз", u"sounds/01/sg_013.ogg", 0},
    {u"красная комната - выезжают части постамента", u"sounds/01/sg_011.ogg", 0},
    {u"красная комната - постаменты стали на свои места", u"sounds/01/sg_014.ogg", 0},
    {u"красная комната - вставили осколки красного камня", u"sounds/01/sg_009.ogg", 0},
    {u"красная комната - установка шкатулки на постамент", u"sounds/01/sg_009.ogg", 0},
    {u"красная комната - защелка после установки шкатулки", u"sounds/01/sg_014.ogg", 0},
    {u"красная комната - применение посоха на сферу", u"sounds/01/sg_021.ogg", 0},
    {u"красная комната - зарядка посоха", u"sounds/01/sg_026.ogg", 0},
    {u"красная комната - разряд посоха на обелиск", u"sounds/01/sg_021.ogg", 0},
    {u"красная комната - звук разрядов в стелле", u"sounds/01/sg_026.ogg", 0},
    {u"красная комната - разлет осколков", u"sounds/01/s13_009.ogg", 0},
    {u"красная комната - нажатие на рычаг", u"sounds/01/sg_018.ogg", 0},
    {u"красная комната - рычаг установили на место", u"sounds/01/sg_009.ogg", 0},
    {u"красная комната - шкатулка открылась", u"sounds/01/sg_006.ogg", 0},
    {u"красная комната - появляется пучок света от постамента", u"sounds/01/sg_030.ogg", 0},
    {u"сбор красных кристаллов", u"sounds/01/sm13_1_000.ogg", 0},
    {u"красная комната - раскрывается рычаг", u"sounds/01/s6_003.ogg", 0},
    {u"5-я комната - взяли статуэтку", u"sounds/01/sg_009.ogg", 0},
    {u"5-я комната - все статуэтки стоят правильно", u"sounds/01/si_003.ogg", 0},
    {u"5-я комната - саркофаг открывается", u"sounds/01/sg_022.ogg", kCueLoop},
    {u"5-я комната - саркофаг открылся", u"sounds/01/sg_003.ogg", 0},
    {u"5-я комната - огонь горит", u"sounds/01/s13_003.ogg", kCueEffects | kCueLoop},
    {u"синяя комната2 - опускание цепей", u"sounds/01/s13_010.ogg", kCueLoop},
    {u"синяя комната2 - звук удара", u"sounds/01/sg_020.ogg", 0},
    {u"синяя комната2 - звук землетрясения", u"sounds/01/sg_027.ogg", 0},
    {u"синяя комната2 - поднятие портала на цепях", u"sounds/01/s13_011.ogg", kCueLoop},
    {u"синяя комната2 - вставили камень в портал", u"sounds/01/sg_009.ogg", 0},
    {u"синяя комната2 - вращение малого кольца", u"sounds/01/sg_022.ogg", kCueEffects | kCueLoop},
    {u"синяя комната2 - вращение большого кольца", u"sounds/01/sg_022.ogg", kCueEffects | kCueLoop},
    {u"синяя комната2 - в портале появляется вихрь", u"sounds/01/s13_012.ogg", kCueEffects | kCueLoop},
    {u"синяя комната2 - пол опускается и выезжает платформа", u"sounds/01/sg_022.ogg", kCueLoop},
    {u"синяя комната2 - камень в портале зажигается", u"sounds/01/s13_013.ogg", 0},
    {u"синяя комната2 - конец пускания пола", u"sounds/01/s13_006.ogg", 0},
    {u"синяя комната2 - конец выезда пульта", u"sounds/01/sg_020.ogg", 0},
    {u"загорается аура", u"sounds/01/s13_000.ogg", 0},
};

// The minigame whose result events the level takes: the first four report their end only, the
// last its solve, its closed cover and its vanished briefing.
constexpr int kLastMinigameEvents[] = {CLevel10_Temple::kLastMinigameSolved, kMinigameCoverClosed,
                                       kMinigameBriefingGone};

} // namespace

CLevel10_Temple::CLevel10_Temple() {
    TakeStartStage(false);
}

CLevel10_Temple::~CLevel10_Temple() = default;

std::unique_ptr<EAbstractScene> CLevel10_Temple::MakeMinigame(int number) {
    return MakeTempleMinigame(number);
}

// Numbers run from 1 while the slots run from 0, so number 1 reads slot 0. Returns null for a
// number out of range and for a slot whose minigame could not be made. The level keeps ownership;
// the pointer is good as long as the slot is not refilled.
EAbstractScene* CLevel10_Temple::GetMinigame(int number) const {
    if (number < 1 || number > kTempleMinigameCount)
        return nullptr;
    return m_minigames[static_cast<std::size_t>(number - 1)].get();
}

// Turns a mode into a minigame number: kModeBlue gives 1, the mode after it gives 2. This holds as
// long as the modes from kModeBlue to kModeLast are consecutive and stand in the same order as the
// minigames.
EAbstractScene* CLevel10_Temple::GetMinigameForMode(int mode) const {
    if (mode < kModeBlue || mode > kModeLast)
        return nullptr;
    return GetMinigame(mode - kModeBlue + 1);
}

// ---- Small helpers ----

int CLevel10_Temple::RootObject(const char16_t* id) {
    // With no root screen yet the answer is -1, and the callers here pass the handle on without
    // testing it.
    CGameScreen* root = GetRootScreen();
    return root ? GetContactObjectAniId(id, root) : -1;
}

int CLevel10_Temple::TreeObject(const char16_t* id) {
    // The null screen means the search is not tied to the root screen as it is in RootObject, so
    // this is the lookup for objects that lie in other rooms.
    return FindObjectByName(id, nullptr);
}

void CLevel10_Temple::SetAlpha(int object, int alpha) {
    SetObjectParam(object, kObjAlpha, alpha, 0);
}

bool CLevel10_Temple::ChangeScreenTimed(const char16_t* screenId) {
    return GoToScreen(screenId, 500, nullptr, false, true);
}

// ---- Init ----

bool CLevel10_Temple::Init() {
    // Without the parameters there are no screens or items to set up, so Init gives up before it
    // creates anything.
    if (!LoadDialogResources(kTempleParamFile))
        return false;
    // A local copy is handed over, so nothing the call does to the list can reach the shared
    // constant table.
    std::vector<std::u16string> groupItems = kTempleGroupItems;
    ResetFindList(&groupItems, true);
    RebuildFindList(true);
    RebuildFindList(true);
    std::u16string collectScreen;
    GetCollectScreenId(collectScreen, GetCurrentScreenId());
    MarkScreenKeyItems(collectScreen);

    AddClosingTitleLines();
    m_finalTitle.Init();
    m_finalTitle.Subscribe(CFirstTitle::kEventFinished, this);
    SetInventoryLocked(true, false, false);
    // Has to come before StartByMode, which may open one of the minigames at once.
    BuildMinigames();
    {
        // Ends the recording on the failed way out too, so no later object joins the save.
        level_family::ScopedUserObjectRecording<CLevel10_Temple> recording(*this);
        // Objects come first, and a failure there skips the effects. Both must be done before
        // StartByMode, since PlayFirstRoomStory changes the alphas set here and starts and stops
        // emitters made here.
        if (!SetUpObjects() || !SetUpEffects())
            return false;
    }

    // With the intro suppressed the stage's start is left out, and so are the diary page and the
    // autosave further down.
    if (!IsIntroSuppressed()) {
        EQelDialogScene::SetDialogMode(0, true);
        StartByMode();
    }
    m_tweener.Subscribe(data_tween::CDataTweener::kEventAllDone, this);

    // The game-wide event is copied into the level's own event, so level code can read the value
    // under the same name.
    const int returned = GameEvent(u"return_to_temple_from_indeez2");
    SetEvent(u"return_to_temple_from_indeez2", returned);
    // A 1 stands for a return that has not been shown yet. Both events move on to 2 before the
    // comics plays, so a later Init reads 2 and does not play it again.
    if (returned == 1) {
        SetGameEvent(u"return_to_temple_from_indeez2", 2);
        SetEvent(u"return_to_temple_from_indeez2", 2);
        ComicsScene::PlayComicsByValue(u"id_comics_after_indeez", false);
        // Replaces the stage that StartByMode has just worked from, so the level now counts as
        // being in the comics.
        m_stage = kModeComics;
        m_comicsState = 2;
        if (EGame* game = GetGame())
            DnevnikScene::OpenTabPages(0, 30, &game->GetDialogSystem(), false);
    }
    if (!IsIntroSuppressed()) {
        if (EGame* game = GetGame())
            DnevnikScene::OpenTabPages(0, 26, &game->GetDialogSystem(), false);
        // Comes after the stage's start and the return handling, so an automatic save finds the
        // events already set.
        StartAutoSave();
    }
    RegisterCues(kTempleCues);
    return true;
}

void CLevel10_Temple::AddClosingTitleLines() {
    for (const ClosingTitleLine& line : kClosingTitleLines)
        m_finalTitle.AddLine(line.textId, line.position, line.delayMs, 0);
}

// Fills the slots in number order and subscribes the level to each minigame's results. Assigning
// to a slot destroys the minigame it held before, so pointers from GetMinigame must not be kept
// across a call.
void CLevel10_Temple::BuildMinigames() {
    for (int number = 1; number <= kTempleMinigameCount; ++number) {
        auto& slot = m_minigames[static_cast<std::size_t>(number - 1)];
        slot = MakeMinigame(number);
        // A number without a minigame leaves its slot null and does not stop the others from being
        // built; GetMinigame then returns null for it.
        if (!slot)
            continue;
        slot->Init();
        // The last number does not subscribe to kMinigameFinished here but to its own three codes,
        // so a handler for the general end event will not hear of it through this loop.
        if (number < kTempleMinigameCount) {
            slot->Subscribe(kMinigameFinished, this);
        } else {
            for (const int code : kLastMinigameEvents)
                slot->Subscribe(code, this);
        }
    }
}

// Opens what m_stage names. Starts past the opening first set the events the skipped story would
// have set, then change the room, then open the minigame. A stage without a case of its own leaves
// the scene as it is.
void CLevel10_Temple::StartByMode() {
    // Every start past the first room finds it as the story leaves it: the ring taken, or it could
    // be taken again and start a collection the story has ended.
    if ((m_stage >= kModeBlue && m_stage <= kModeLast) || m_stage == kModeFifthRoomStart)
        PlayFirstRoomStory();
    switch (m_stage) {
    case kModeComics:
        ComicsScene::PlayComicsByValue(u"id_comics_start", false);
        break;
    case kModeBlue:
        // No room change here, unlike the cases below: the blue minigame opens from the screen the
        // level starts on.
        StartBlueMinigame();
        break;
    case kModeGreen:
        // The room is changed before the minigame opens, so that id_room3 is what lies behind it.
        // The spiders' start below uses the same room and order.
        GoToScreen(u"id_room3", -1, nullptr, false, false);
        StartGreenMinigame();
        break;
    case kModeRed:
        // The story reaches the red minigame only after the blue room's first line and the red
        // room's first comics and line: without them the room's next entry would play that comics
        // over the open minigame and leave it for the room.
        SetEvent(u"find_father", 1);
        SetEvent(u"room3_comics", 1);
        SetEvent(u"take_all_items3", 1);
        // The red minigame is not opened here directly; the step is left for the arrival in
        // id_room4. It is set before the room change so that it is already there if the arrival is
        // handled inside that call.
        m_pendingRoomStep = kStepOpenRed;
        GoToScreen(u"id_room4", -1, nullptr, false, false);
        // Kept when the minigame could not open: the player would be left without a hand.
        if (m_stage == kModeRed || m_pendingRoomStep == kStepOpenRed)
            SetInteractive(false);
        break;
    case kModeSpiders:
        GoToScreen(u"id_room3", -1, nullptr, false, false);
        StartSpidersMinigame();
        break;
    case kModeLast:
        StartLastMinigame();
        break;
    case kModeFifthRoomStart:
        // The start value has done its work once the case is chosen; from here on the level is in
        // ordinary room play.
        m_stage = kModeRoom;
        GoToScreen(u"id_room5", -1, nullptr, false, false);
        // Runs after PlayFirstRoomStory, so its values win where both write: level_state is first
        // set to 3 and then to 44444.
        RestoreReturnState();
        CompleteCollectScreen(true);
        StopCollectAllEffect();
        break;
    default:
        break;
    }
}

// What the first room's story has done by the time the blue minigame opens: the power and the
// ring taken, the spheres gathered into the power that lit the sceptre, the statue awake and the
// beetle's play over.
void CLevel10_Temple::PlayFirstRoomStory() {
    // These are plain yes-or-no events; the ones set below count through several states and get
    // the value they have reached by this point.
    for (const char16_t* event : {u"first_take", u"take_power", u"gudget_take", u"statuya_state", u"find_father"})
        SetEvent(event, 1);
    SetEvent(u"find_spheres", 2);
    SetEvent(u"scipetr_state", 2);
    SetEvent(u"blue_room_bug_state", 2);
    SetEvent(u"level_blue_state", 4);
    SetEvent(u"level_state", 3);
    // The ring is also recorded for the whole game, not just for this level.
    SetGameEvent(u"temple_gudget", 1);
    // Items are marked as collected directly, without the effects of a real pick-up. An id that is
    // not found is skipped. The list shown to the player follows only with the RebuildFindList at
    // the end.
    for (const char16_t* id : {u"kit_power", u"kit_00", u"mod_it_00", u"mod_it_01", u"mod_it_02"})
        if (CScreenItem* item = FindItemById(id, 1, false))
            item->state = CScreenItem::kStateCollected;
    m_gudgetStep = 1;
    // SetUpParticles starts this sparkle at once to point at the ring; with the ring taken there
    // is nothing left to point at.
    SetParticleParam(m_gadgetSparkle, kPartStop, 0, 0);
    // SetUpEffects has started either the lightning or the star, depending on super_nova_stopped.
    // Here the lightning is stopped in either case and the star is started again in the same
    // place, at 1.3 where the first start used 1.0.
    m_gongLightning.Stop();
    m_novaStar.Start(612, 155, -1, 1.3f);
    // The statue's glow as it first shows; it does not pulse, so a continue finds it as it was left.
    SetAlpha(RootObject(u"cobj_30"), 128);
    SetAlpha(RootObject(u"cobj_31"), 255);
    SetAlpha(RootObject(u"cobj_32"), 178);
    SetAlpha(RootObject(u"cobj_33"), 255);
    // SetUpParticles configures the glow emitters but leaves them stopped, so they have to be
    // started here.
    for (const int glow : m_glowEmitters)
        SetParticleParam(glow, kPartStart, 0, 0);
    // The beetle plays through once and then holds its last frame, which leaves it in the pose it
    // has after its scene.
    const int beetle = RootObject(u"spr_ani_00");
    SetObjectParam(beetle, kObjPlay, 0, 1);
    SetObjectParam(beetle, kObjHoldLastFrame, 1, 0);
    if (EGame* game = GetGame())
        DnevnikScene::OpenTabPages(kTempleDiaryHistoryTab, 18, &game->GetDialogSystem(), false);
    // Must follow the changes of item state above, or the list would still offer the finds marked
    // as collected.
    RebuildFindList(true);
}

// Puts the level into the state for play to go on in the fifth room: that room open, the earlier
// finds gone and the third room's comics counted as seen.
void CLevel10_Temple::RestoreReturnState() {
    SetEvent(u"level_state", 44444);
    SetEvent(u"room3_comics", 1);
    SetEvent(u"room5_opened", 1);
    // Hidden through the whole-tree lookup, because this object is not in the room being entered.
    SetObjectParam(TreeObject(u"cobj_14__3"), kObjVisible, 0, 0);
    std::vector<std::u16string> all{u"all_items"};
    ResetFindList(&all, false);
    // No find of the level comes on the list again and the room counts as all taken: the finds
    // count as taken too, or they would stand in the rooms for good with nothing to take them by.
    TakeFindsAway(GetRootScreen());
    CompleteCollectScreen(true);
    ClearTakenItems();
    if (CScreenItem* key = FindItemById(u"kit_01__3", 1, false))
        key->state = CScreenItem::kStateCollected;
}

// Walks the screen and its sub-screens depth first and turns active finds into collected ones. A
// null screen ends that branch. No visited mark is kept, so the links must form a tree; a loop
// among them would never end.
void CLevel10_Temple::TakeFindsAway(CGameScreen* screen) {
    if (!screen)
        return;
    for (const std::unique_ptr<CScreenItem>& item : screen->items) {
        // Items of other kinds keep their state, so keys and tools can still be found; finds that
        // are not active are left alone too.
        if (item->kind == CScreenItem::kKindObject && item->state == CScreenItem::kStateActive)
            item->state = CScreenItem::kStateCollected;
    }
    for (const std::unique_ptr<CSubScreen>& link : screen->subScreens)
        TakeFindsAway(link->GetScreen());
}

// ---- The rooms' starting look ----

bool CLevel10_Temple::SetUpObjects() {
    // A play count of -1 repeats the animation without end, while 1, as for the beetle, plays it
    // once.
    SetObjectParam(RootObject(u"spr_ani_01"), kObjPlay, 0, -1);
    // Most hidden parts of the rooms are hidden by alpha 0 and stay visible as objects, so raising
    // the alpha is enough to bring them back, as PlayFirstRoomStory does for cobj_30 to cobj_33.
    // Objects hidden with kObjVisible need that parameter set to 1 instead.
    for (const char16_t* id : {u"cobj_30", u"cobj_31", u"cobj_32", u"cobj_33", u"cobj_25", u"cobj_27"})
        SetAlpha(RootObject(id), 0);
    for (const char16_t* id : {u"cobj_42", u"cobj_43", u"cobj_44"})
        SetAlpha(TreeObject(id), 0);
    for (const char16_t* id : {u"cobj_34", u"cobj_35", u"cobj_00", u"cobj_01"})
        SetAlpha(RootObject(id), 0);
    // Each slot gets its own copy of the effect, so the flashes can be placed and faded
    // separately. They start transparent and are put on the update list so that they are animated.
    for (int& flash : m_electricToSheet) {
        flash = AddAniObject(u"levels/level10_temple/effects/electric_to_sheet.xml");
        SetAlpha(flash, 0);
        SetObjectParam(flash, kObjPivotOffset, 124, 51);
        AddToUpdateList(flash);
    }
    // The two pulses get different times, 2100 and 2500, so they drift against each other instead
    // of beating together.
    SetObjectParam(RootObject(u"cobj_06__1"), kObjPulseAlpha, 255, 2100);
    SetObjectParam(RootObject(u"cobj_07__1"), kObjPulseAlpha, 255, 2500);
    // Needs one name for each element of m_roomOneObjects, since the loop below runs to that
    // array's size. The handles are kept to save looking them up again.
    const char16_t* roomOne[] = {u"cobj_00__1", u"cobj_01__1", u"cobj_02__1"};
    for (std::size_t i = 0; i < m_roomOneObjects.size(); ++i)
        m_roomOneObjects[i] = TreeObject(roomOne[i]);

    for (const char16_t* id : {u"cobj_01__2", u"cobj_02__2", u"cobj_03__2", u"cobj_04__2", u"cobj_05__2", u"cobj_06__2",
                               u"cobj_07__2", u"cobj_08__2", u"cobj_09__2", u"cobj_10__2"})
        SetAlpha(RootObject(id), 0);
    SetAlpha(TreeObject(u"cobj_light_up"), 0);
    for (const char16_t* id : {u"cobj_46__2", u"cobj_00__2", u"cobj_36__2", u"cobj_40__2", u"cobj_41__2", u"cobj_39__2",
                               u"cobj_49__2", u"cobj_20__2", u"cobj_11__2", u"cobj_12__2", u"cobj_13__2", u"cobj_14__2",
                               u"cobj_15__2", u"cobj_16__2", u"cobj_17__2", u"cobj_18__2", u"cobj_19__2"})
        SetAlpha(RootObject(id), 0);
    SetAlpha(TreeObject(u"cobj_23__2"), 0);
    SetAlpha(TreeObject(u"cobj_24__2"), 0);
    m_portalCrystalAni = RootObject(u"spr_ani_01__2");

    for (const char16_t* id : {u"spr_ani_08__3", u"spr_ani_09__3", u"spr_ani_10__3", u"spr_ani_11__3"})
        SetObjectParam(RootObject(id), kObjPlay, 0, -1);
    for (const char16_t* id :
         {u"cobj_00__3", u"cobj_02__3", u"cobj_03__3", u"cobj_04__3", u"cobj_05__3", u"cobj_06__3"})
        SetAlpha(RootObject(id), 0);
    const int crystal = TreeObject(u"cobj_02__3");
    SetObjectParam(crystal, kObjPivotOffset, 64, 83);
    SetObjectParam(crystal, kObjPosition, 540, 370);
    for (const char16_t* id : {u"cobj_16__3", u"cobj_17__3", u"spr_ani_00__3", u"spr_ani_01__3", u"spr_ani_02__3",
                               u"spr_ani_05__3", u"spr_ani_06__3", u"spr_ani_04__3"})
        SetAlpha(RootObject(id), 0);
    SetObjectParam(TreeObject(u"cobj_knife_for_lift__1"), kObjVisible, 0, 0);
    // Two alphas share one number: 0 in the low byte and 255 in the next, 65280 together. The
    // plain 255 given to the pulses further up holds the same pair the other way round.
    SetObjectParam(TreeObject(u"cobj_light_green_crystal__1"), kObjPulseAlpha, 0 | (255 << 8), 2000);

    for (int& staff : m_posoxsBig) {
        staff = AddAniObject(u"levels/level10_temple/room04/posoxs_big.xml");
        SetAlpha(staff, 0);
        AddToUpdateList(staff);
    }
    // cobj_05__4 to cobj_09__4 are the statuettes as they stand on the postaments, shown when one
    // is put down; cobj_10__4 appears in EnterFifthRoom once the sarcophagus has opened.
    for (const char16_t* id :
         {u"cobj_05__4", u"cobj_06__4", u"cobj_07__4", u"cobj_08__4", u"cobj_09__4", u"cobj_10__4"})
        SetObjectParam(TreeObject(id), kObjVisible, 0, 0);
    // In statuette order, 1 to 5, matching the home objects in the statuette code. The positions
    // must be read before a statuette is first dragged, because dragging moves these same objects
    // and CancelStatuetteDrag returns them to the point stored here.
    const char16_t* statuettes[] = {u"cobj_00__4", u"cobj_01__4", u"cobj_02__4", u"cobj_03__4", u"cobj_04__4"};
    for (std::size_t i = 0; i < m_statuetteHomePositions.size(); ++i) {
        if (EAniObject* statuette = GetAniObject(TreeObject(statuettes[i])))
            m_statuetteHomePositions[i] = statuette->GetPosition();
    }
    return true;
}

bool CLevel10_Temple::IsEnergyCell(std::u16string_view id) {
    return std::find(kEnergyCells.begin(), kEnergyCells.end(), id) != kEnergyCells.end();
}

// Swirl i belongs to kEnergyCells[i], so that table must be at least as long as the swirl array. A
// cell that is not found leaves its swirl's target as it was.
void CLevel10_Temple::AimSwirlsAtEnergyCells() {
    for (std::size_t i = 0; i < m_sphereSwirls.size(); ++i) {
        if (CScreenItem* cell = FindItemById(kEnergyCells[i], CScreenItem::kKindObject, false))
            m_sphereSwirls[i].SetTarget(*cell);
    }
}

bool CLevel10_Temple::SetUpEffects() {
    // The swirls are initialised before they are given their targets.
    for (CSphereSwirl& swirl : m_sphereSwirls)
        swirl.Init();
    AimSwirlsAtEnergyCells();
    m_novaSwirlObject = AddAniObject(u"particles/sphere_swirl_nova.xml");

    struct FirePlace {
        int x, y, colorMode;
    };
    // One row for each green fire, in slot order. The first two rows have colour mode 0, which
    // means the default is not touched; the last two switch to mode 1 after they have started.
    constexpr FirePlace kFires[] = {{71, 275, 0}, {724, 210, 0}, {160, 113, 1}, {832, 123, 1}};
    for (std::size_t i = 0; i < m_greenFires.size(); ++i) {
        m_greenFires[i].Init();
        m_greenFires[i].Start(kFires[i].x, kFires[i].y, 10, 5);
        if (kFires[i].colorMode != 0)
            m_greenFires[i].SetColorMode(kFires[i].colorMode);
    }
    m_novaStar.Init();
    m_gongLightning.Init();
    // One of the two is running from here on, never both: the lightning once super_nova_stopped is
    // 1, the star before that.
    if (Event(u"super_nova_stopped") == 1)
        m_gongLightning.Start();
    else
        m_novaStar.Start(612, 155, -1, 1.0f);
    m_redRoomSpheres[0].Init();
    m_redRoomSpheres[0].Start(238, 278, 1);
    m_redRoomSpheres[1].Init();
    m_redRoomSpheres[1].Start(630, 295, 0);
    m_portalDistortion.Init();
    SetUpParticles();
    return true;
}

namespace {

void SpawnRect(ParticleSystem2d& system, int left, int top, int width, int height) {
    ParticleRect rect{left, top, width, height};
    system.SetSpawnRect(rect);
}

// The sparkle over a place to look at: rising slowly, growing from a third of its size.
void RisingSparkle(ParticleSystem2d& system, std::uint32_t color, int rate, float scaleBirth, float scaleDeath,
                   int lifeMs) {
    system.SetBlendMode(ParticleSystem2d::kBlendAdditive);
    system.SetColor(color, true);
    system.SetRate(rate);
    system.SetScale(0.3f, 0.3f);
    system.SetScaleRange(scaleBirth, scaleDeath);
    // The sparkle appears faint at 51, reaches full strength and fades to 0, so particles neither
    // pop in nor vanish abruptly.
    system.SetAlphas(51, 255, 0);
    system.SetSpeedRange(5, 15);
    // Equal ends give all particles the same lifetime.
    system.SetLifeRange(lifeMs, lifeMs);
    system.SetAngleRange(kHalfPiUp, kHalfPiUp, false);
    // A duration of -1 sets no end. The function does not start the system; the caller does so, or
    // a later kPartStart.
    system.SetDuration(-1);
}

} // namespace

void CLevel10_Temple::SetUpParticles() {
    for (int& handle : m_electricEmitters) {
        // The handle is stored before the check, so a system that failed to load still leaves its
        // slot filled and is just not configured. The other emitter loops here work the same way.
        handle = AddParticleSystem(u"particles/ps_electric.xml");
        ParticleSystem2d* electric = GetParticleSystem(handle);
        if (!electric)
            continue;
        electric->SetBlendMode(ParticleSystem2d::kBlendAdditive);
        electric->SetPosition(542.0f, 300.0f);
        electric->SetRate(15);
        electric->SetColor(0xFFFFFFFFu, true);
        for (const std::uint32_t added : {0x091849u, 0x113564u, 0x185971u, 0x1F7F7Eu})
            electric->AddColor(added);
        electric->SetScaleRange(0.3f, 0.4f);
        electric->SetSpeedRange(0, 0);
        electric->SetSpinRange(0.0f, 0.0f);
        electric->SetOrientation(0);
        electric->SetPivotOffset(87.0f, 12.0f, true);
        // A full turn, so the arcs leave their common centre in all directions.
        electric->SetRotationRange(0.0f, 6.283185f);
        electric->SetLifeRange(1300, 2400);
        electric->SetDuration(-1);
    }
    for (std::size_t i = 0; i < m_smokeEmitters.size(); ++i) {
        m_smokeEmitters[i] = AddParticleSystem(kShaxtaSmoke);
        ParticleSystem2d* smoke = GetParticleSystem(m_smokeEmitters[i]);
        if (!smoke)
            continue;
        smoke->SetPosition(525.0f, 490.0f);
        smoke->SetScaleRange(2.0f, 2.5f);
        smoke->SetLifeRange(1500, 1600);
        // From minus half a turn to 0: the upper half circle, since angles below zero point up
        // here.
        smoke->SetAngleRange(-engine::kPi, 0.0f, false);
        smoke->SetAlphas(17, 51, 0);
        smoke->SetColor(0xFFEFD280u, true);
        smoke->SetRate(20);
        // Negative gravity makes the smoke rise; the sparks below have 500 and fall.
        smoke->SetGravity(-20.0f);
        smoke->SetSpeedRange(1, 2);
        // This position is the one that counts. The emitters stand side by side, 330 apart: number
        // 0 at x 307, number 1 at x 637.
        smoke->SetPosition(307.0f + 330.0f * static_cast<float>(i), 636.0f);
        SpawnRect(*smoke, -70, -30, 70, 30);
    }
    m_sparksEmitter = AddParticleSystem(u"particles/ps_sparks.xml");
    if (ParticleSystem2d* sparks = GetParticleSystem(m_sparksEmitter)) {
        sparks->SetPosition(609.0f, 153.0f);
        sparks->SetRate(200);
        sparks->SetColor(0xFFFFFFFFu, true);
        sparks->SetAlphas(255, 240, 0);
        sparks->SetSpeedRange(180, 190);
        sparks->SetGravity(500.0f);
        sparks->SetLifeRange(200, 200);
    }
    // Placed on the same point as the sparks, 609 by 153, so that the two read as one effect.
    m_sparksSmokeEmitter = AddParticleSystem(kShaxtaSmoke);
    if (ParticleSystem2d* smoke = GetParticleSystem(m_sparksSmokeEmitter)) {
        smoke->SetOrientation(1);
        smoke->SetBlendMode(0);
        smoke->SetColor(0xFFAA5511u, true);
        smoke->SetRate(30);
        smoke->SetScaleRange(1.0f, 1.5f);
        smoke->SetLifeRange(1000, 1000);
        smoke->SetDuration(-1);
        smoke->SetSpinRange(0.0f, 0.0f);
        smoke->SetAlphas(255, 255, 0);
        smoke->SetSpinRange(0.0f, 0.0f);
        smoke->SetPosition(609.0f, 153.0f);
        smoke->SetScaleRange(0.0f, 1.0f);
        smoke->SetColors(0xFF7A7A7Au, 0xFF7A7A7Au, 0xFF7A7A7Au);
        smoke->SetRotationRange(0.0f, 6.283185f);
    }
    m_teleportParticles.Init();
    // One point for each glow emitter. They are prepared here and stay off until the story, or
    // PlayFirstRoomStory in its place, starts them.
    const PointF glowAt[] = {{550.0f, 192.0f}, {563.0f, 187.0f}};
    for (std::size_t i = 0; i < m_glowEmitters.size(); ++i) {
        m_glowEmitters[i] = AddParticleSystem(kHintCollectAll);
        ParticleSystem2d* glow = GetParticleSystem(m_glowEmitters[i]);
        if (!glow)
            continue;
        RisingSparkle(*glow, 0xFFFFFFFFu, 10, 1.0f, 0.1f, 3000);
        glow->SetPosition(glowAt[i].x, glowAt[i].y);
        SpawnRect(*glow, 0, 0, 8, 4);
    }
    // No position or spawn area yet: OnRightStatuetteCombination sets both and starts the sparkles
    // when the fifth room's puzzle is solved.
    for (int& handle : m_hintSparkles) {
        handle = AddParticleSystem(kHintCollectAll);
        if (ParticleSystem2d* sparkle = GetParticleSystem(handle))
            RisingSparkle(*sparkle, 0xFFFFFF00u, 50, 1.0f, 0.1f, 3000);
    }
    m_gadgetSparkle = AddParticleSystem(kHintCollectAll);
    if (ParticleSystem2d* gadget = GetParticleSystem(m_gadgetSparkle)) {
        RisingSparkle(*gadget, 0xFF9999FFu, 10, 1.0f, 0.1f, 3000);
        gadget->SetPosition(729.0f, 611.0f);
        SpawnRect(*gadget, 0, 0, 35, 22);
        // Runs from the beginning, as the ring can be taken from the start; a later start turns it
        // off again in PlayFirstRoomStory.
        gadget->Start(-1);
    }
    // The positions and the colours below are read with the same index as m_extraSparkles, so the
    // three must keep the same length and order.
    const PointF extraAt[] = {{198.0f, 313.0f}, {594.0f, 314.0f}};
    const std::uint32_t extraColor[] = {0xFF09EFFCu, 0xFF97FF0Fu};
    for (std::size_t i = 0; i < m_extraSparkles.size(); ++i) {
        m_extraSparkles[i] = AddParticleSystem(kHintCollectAll);
        ParticleSystem2d* extra = GetParticleSystem(m_extraSparkles[i]);
        if (!extra)
            continue;
        RisingSparkle(*extra, extraColor[i], 30, 0.5f, 1.5f, 1500);
        extra->SetPosition(extraAt[i].x, extraAt[i].y);
        SpawnRect(*extra, 0, 0, 72, 65);
        extra->Start(-1);
    }
}
