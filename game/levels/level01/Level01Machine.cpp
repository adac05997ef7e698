// The cocktail machine behind the counter: loading, the wheels, the barrels, the key puzzle,
// the cocktail coming out and the side panel's help and skip.
#include "engine/data/EventList.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level01/Level01Names.h"
#include "game/levels/level01/Level01Scene.h"

using namespace level01;

namespace {

// Packs a point for kObjMoveTo with x in the low 16 bits and y in the high 16: (379, 53) gives 53
// * 65536 + 379 = 3473787. The mask keeps a negative x from spilling into the y half.
int PackedPoint(int x, int y) {
    return static_cast<int>((static_cast<std::uint32_t>(x) & 0xFFFFu) | (static_cast<std::uint32_t>(y) << 16));
}

// A use that turned its event from 0 to 1 plays its cues.
constexpr level_family::UseCue kUseCues[] = {
    {kCoOnOff, u"onoff_value", 0, 1, kCueSwitch},
    {kCoOnOff, u"onoff_value", 0, 1, kCueRunning},
    {kCoLemon, u"lemon_dolka_insert", 0, 1, kCueBarrel},
    {kCoOrange, u"orange_dolka_insert", 0, 1, kCueBarrel},
    {kCoBrendy, u"brendy_insert", 0, 1, kCueBottle},
    {kCoGrenadine, u"grenadine_insert", 0, 1, kCueBottle},
    {kCoJin, u"jin_insert", 0, 1, kCueBottle},
    {u"id_co_button1", u"button1_value", 0, 1, kCueKey},
    {u"id_co_button1", u"button1_value", 0, 1, kCuePour},
    {u"id_co_button2", u"button2_value", 0, 1, kCueKey},
    {u"id_co_button2", u"button2_value", 0, 1, kCuePour},
    {u"id_co_button3", u"button3_value", 0, 1, kCueKey},
    {u"id_co_button3", u"button3_value", 0, 1, kCuePour},
    {u"id_co_button4", u"button4_value", 0, 1, kCueKey},
    {u"id_co_button4", u"button4_value", 0, 1, kCuePour},
    {u"id_co_button5", u"button5_value", 0, 1, kCueKey},
    {u"id_co_button5", u"button5_value", 0, 1, kCuePour},
};

// Indexed by key number minus one, so the order must stay button 1 to 5. SkipMinigame also relies
// on button 5 being last.
const char16_t* const kKeyValues[] = {u"button1_value", u"button2_value", u"button3_value", u"button4_value",
                                      u"button5_value"};

} // namespace

// The event is set before the line is said, so several entry paths may call this and only the
// first call speaks.
void Level001Scene::FirstHelp(int delayMs) {
    if (Event(u"show_first_minigame_help") != 0)
        return;
    SetEvent(u"show_first_minigame_help", 1);
    Say(u"id_dlg_minigame_help", delayMs);
}

// The mode is set and the current screen entered again, whose entry enters the puzzle.
void Level001Scene::RequestMachineEntry(int mode) {
    // Stored before the re-entry is asked for, because OnScreenEntered tests the mode to choose
    // EnterPuzzle over the ordinary entry.
    m_machineEntryMode = mode;
    EnterAgain(500);
    FirstHelp(500);
}

// Called by OnScreenEntered while a mode is pending. Mode 1 leaves the keys as they are, and
// RaiseKeysOnShown raises them later if m_puzzleHelpPending is 1; another mode raises them right
// here.
void Level001Scene::EnterPuzzle() {
    InterfacePanelScene::OnLButtonDown(0, 0, 1024);
    EnterMinigame(true);
    if (m_machineEntryMode == 1) {
        SetBackButtonActive(false);
        // Only the flags are stored: the strip stays closed.
        if (!IsInventoryOpen())
            SetInventoryOpen(false, false, true, 0, -1);
        FirstHelp(800);
    } else {
        SetBackButtonActive(false);
        RaiseKeys(true, 1500);
    }
    // Spent here, otherwise the next screen entry would enter the puzzle again.
    m_machineEntryMode = 0;
    // OnScreenEntered returns straight after this method and skips its own stage assignment, so
    // the machine's view has to be set here for the wheels to be drawn.
    if (IsCurrentScreen(kScrApparat))
        m_stage = kViewMachine;
}

void Level001Scene::EnterMachineView() {
    // The region is added only while "onoff_value" is 0. OnScreenEntered has just cleared the old
    // regions, so entering again does not add a second one.
    if (Event(u"onoff_value") == 0) {
        const LevelRect region{468, 308, 151, 64};
        AddScreenRegion(kScrApparat, &region);
    }
    SetBackButtonActive(true);
    // A bad cocktail's flag is tested first: that entry only spends it and does not request the
    // puzzle, even with a ready machine.
    if (Event(u"create_bad_coctail") == 1) {
        SetEvent(u"create_bad_coctail", 0);
        SetBackButtonActive(false);
    } else if (IsMachineReady()) {
        // Entering the same screen from its own entry makes no loop, since the pending mode sends
        // the second entry to EnterPuzzle instead of here.
        RequestMachineEntry(1);
    }
}

// Starts the sparkles and arms m_keySparkleWait; UpdateKeySparkles sets "effect_up_buttons" once
// they stop. The wait is armed even without sparkles, so that the event still comes.
void Level001Scene::RaiseKeys(bool show, int durationMs) {
    for (const char16_t* key :
         {u"id_co_button1", u"id_co_button2", u"id_co_button3", u"id_co_button4", u"id_co_button5"})
        SendContactObjectCommand(key, 6, 0, 0);
    if (ParticleSystem2d* sparkles = GetParticleSystem(m_own[kKeySparkles])) {
        sparkles->SetPositionVector(SparklePoint());
        sparkles->SetVisible(show);
        sparkles->Start(durationMs);
    }
    m_keySparkleWait = 1;
    Cue(kCueKeysRise);
}

// A new random point is given on each frame the sparkles run, which scatters them over the keys.
// `running` is read before UpdateObject, so a stop that happens in that call is acted on a frame
// later.
void Level001Scene::UpdateKeySparkles(std::uint32_t now) {
    ParticleSystem2d* sparkles = GetParticleSystem(m_own[kKeySparkles]);
    // Absent sparkles count as not running, so the wait ends.
    const bool running = sparkles && sparkles->IsRunning();
    if (running)
        sparkles->SetPositionVector(SparklePoint());
    UpdateObject(now, m_own[kKeySparkles]);
    if (m_keySparkleWait == 1 && !running) {
        m_keySparkleWait = 0;
        SetEvent(u"effect_up_buttons", 1);
        // In minigame mode nothing is requested, so sparkles that end during the puzzle do not
        // lead to another entry.
        if (!IsMinigameMode() && IsCurrentScreen(kScrApparat) && IsMachineReady())
            RequestMachineEntry(2);
    }
}

// Runs after the base has handled the use, so the events read here hold the new values. A press
// advances the key order first; a release resets it at the very end.
void Level001Scene::OnMachineContactUsed(const std::u16string& id) {
    if (id == kCoBrendy && Event(u"brendy_insert") != 0)
        SetOwnVisible(kSmallBrandy, true);
    else if (id == kCoJin && Event(u"jin_insert") != 0)
        SetOwnVisible(kSmallGin, true);
    else if (id == kCoGrenadine && Event(u"grenadine_insert") != 0)
        SetOwnVisible(kSmallGrenadine, true);
    else if (id == kCoOnOff)
        ClearScreenRegions(u"all");

    const int key = KeyNumber(id);
    // With progress 2 (keys 3 and 4 done), key 5 at 1 gives 3, while key 1 leaves it at 2. Other
    // contacts give 0 and must stay out, as 0 would index kKeyValues with -1.
    if (key != 0) {
        const int progress = Event(u"apparat_buttons_combo");
        const int next = KeyOrderAfterPress(key, Event(kKeyValues[key - 1]), progress);
        if (next != progress)
            SetEvent(u"apparat_buttons_combo", next);
    }

    // The barrels are not in this list because their lifts still have to move; OnMachineActionDone
    // requests the entry when their action ends.
    if (!IsMinigameMode() && IsCurrentScreen(kScrApparat) && IsMachineReady() &&
        (id == kCoBrendy || id == kCoGrenadine || id == kCoJin || id == kCoOnOff))
        RequestMachineEntry(2);
    if (IsMinigameMode() && IsCurrentScreen(kScrApparat) && Event(u"coctail_is_complete") == 666 &&
        Event(u"create_bad_coctail") != 1)
        Say(u"dlg_bad_coctail_me", 500);
    // One released key drops the whole order: after 3, 4 and 5, key 4 going back to 0 takes the
    // progress from 3 to 0.
    if (key != 0 && Event(kKeyValues[key - 1]) == 0)
        SetEvent(u"apparat_buttons_combo", KeyOrderAfterRelease(0, Event(u"apparat_buttons_combo")));
}

void Level001Scene::OnMachineItemUsed(const std::u16string& id, const EventList* before) {
    PlayUseCues(kUseCues, &id, before);
    if (id == kCoResultCoctail)
        Cue(kCueCocktailOut);
}

bool Level001Scene::IsLiftMoving(Own lift) {
    // A missing object is done moving.
    return GetAniObject(m_own[lift]) && IsObjectMoving(m_own[lift]);
}

// A missing fruit counts as faded, otherwise step 2 of UpdateBarrels would wait forever.
bool Level001Scene::IsFruitFading(Own fruit) {
    return GetAniObject(m_own[fruit]) && IsObjectFading(m_own[fruit]);
}

// Gives -1 when no barrel is at work, 0 while one is and 1 on the frame it finishes. The left
// barrel is handled first, and during its steps 1 to 3 the right one is not looked at.
int Level001Scene::UpdateBarrels(std::uint32_t now, const std::u16string& id) {
    for (const Own own : {kLeftLift, kLeftFruit, kRightLift, kRightFruit})
        UpdateObject(now, m_own[own]);

    // The table is rebuilt on each call, but `step` refers to the scene's own member, so the
    // progress outlasts the call.
    struct Barrel {
        int& step;
        const char16_t* contactId;
        const char16_t* event;
        Own lift;
        Own fruit;
        int x;
    };
    Barrel barrels[] = {{m_leftBarrelStep, kCoLemon, u"lemon_dolka_insert", kLeftLift, kLeftFruit, 379},
                        {m_rightBarrelStep, kCoOrange, u"orange_dolka_insert", kRightLift, kRightFruit, 450}};
    for (Barrel& barrel : barrels) {
        // The contact id matters only for the start. Step 4 is final: it is neither 0 nor a case
        // of the switch, so a barrel opens once.
        if (barrel.step == 0 && id == barrel.contactId && Event(barrel.event) == 1) {
            barrel.step = 1;
            SetObjectParam(m_own[barrel.lift], kObjMoveTo, PackedPoint(barrel.x, 53), 500);
        }
        switch (barrel.step) {
        case 1:
            if (!IsLiftMoving(barrel.lift)) {
                barrel.step = 2;
                SetObjectParam(m_own[barrel.fruit], kObjFadeTo, 255, 500);
            }
            return 0;
        case 2:
            if (!IsFruitFading(barrel.fruit)) {
                barrel.step = 3;
                // For the left barrel the lift goes to (379, 83) and the fruit to (387, 94). Both
                // moves are given the same 500, so step 3 waits for the lift alone.
                SetObjectParam(m_own[barrel.lift], kObjMoveTo, PackedPoint(barrel.x, 83), 500);
                SetObjectParam(m_own[barrel.fruit], kObjMoveTo, PackedPoint(barrel.x + 8, 94), 500);
            }
            return 0;
        case 3:
            if (!IsLiftMoving(barrel.lift)) {
                barrel.step = 4;
                return 1;
            }
            return 0;
        default:
            break;
        }
    }
    return -1;
}

void Level001Scene::OnContactObjectActionDone(const std::u16string* contactId) {
    GameScene::OnContactObjectActionDone(contactId);
    if (contactId)
        OnMachineActionDone(*contactId);
}

void Level001Scene::OnMachineActionDone(const std::u16string& id) {
    if (id == kCoResultCoctail) {
        StopCue(kCueCocktailOut, true, 300);
        if (Event(u"coctail_is_complete") == 1) {
            // The 0 starts a chain: the entry requested next leaves minigame mode and sets 1, and
            // LeaveMachineOnShown ends the chain with -1.
            m_minigameLeaveStep = 0;
            EnterAgain(500);
        }
        return;
    }
    if (id != kCoLemon && id != kCoOrange)
        return;
    for (const char16_t* name : {u"lemon_dolka_insert", u"orange_dolka_insert", u"jin_insert", u"brendy_insert",
                                 u"grenadine_insert", u"onoff_value", u"cxema1_take", u"cxema2_take"}) {
        if (Event(name) != 1)
            return;
    }
    // This event is set when the key sparkles have ended, so the keys are not introduced a second
    // time.
    if (Event(u"effect_up_buttons") != 0)
        return;
    RequestMachineEntry(1);
    // Mode 1 does not raise the keys; this flag makes RaiseKeysOnShown do it once the screen is
    // shown.
    m_puzzleHelpPending = 1;
}

// True tells OnScreenShown to stop there, so the showing that ends the puzzle triggers nothing
// else.
bool Level001Scene::LeaveMachineOnShown() {
    if (m_minigameLeaveStep != 1)
        return false;
    m_minigameLeaveStep = -1;
    SetInventoryOpen(false, false, false, 0, -1);
    return true;
}

void Level001Scene::RaiseKeysOnShown() {
    if (m_puzzleHelpPending != 1)
        return;
    m_puzzleHelpPending = -1;
    FirstHelp(500);
    RaiseKeys(true, 1500);
}

void Level001Scene::MoveItemToDiary(CScreenItem* item, bool lightDiaryButtons) {
    GameScene::MoveItemToDiary(item, lightDiaryButtons);
    // Readiness is judged after the base call, on the events as it leaves them.
    if (!IsMinigameMode() && IsCurrentScreen(kScrApparat) && IsMachineReady()) {
        RequestMachineEntry(1);
        m_puzzleHelpPending = 1;
        return;
    }
    // Away from the machine EnterAgain would enter the wrong screen, so the mode is set by hand
    // and the machine's screen is named.
    if (item && item->id == kItemCxema2 && IsMachineReady()) {
        m_machineEntryMode = 1;
        GoToScreen(kScrApparat, 500);
        m_puzzleHelpPending = 1;
    }
}

void Level001Scene::OnCloseButton() {
    GameScene::OnCloseButton();
    // A ready machine takes the player into the puzzle from whichever screen was closed; the
    // recipe screen otherwise leads back to the machine without a pending mode.
    if (IsMachineReady() && !IsMinigameMode()) {
        m_machineEntryMode = 1;
        GoToScreen(kScrApparat, 500);
        FirstHelp(500);
    } else if (IsCurrentScreen(kScrRecept) && Event(u"cxema2_take") == 1) {
        GoToScreen(kScrApparat, 500);
    }
}

// Writes the finished state into the events first and only then sends the commands to button 5, so
// that contact acts on the finished state.
int Level001Scene::SkipMinigame(float value) {
    GameScene::SkipMinigame(value);
    for (int i = 0; i < 4; ++i)
        SetEvent(kKeyValues[i], 1);
    SetEvent(u"button5_value", 0);
    // 5 is past the last step of the order, so a further press cannot move it, though a release
    // would still reset it to 0.
    SetEvent(u"apparat_buttons_combo", 5);
    for (const char16_t* name : {u"lemon_tails", u"orange_tails", u"jin_tails", u"brendy_tails"})
        SetEvent(name, 4);
    SetEvent(u"grenadine_tails", 2);
    SetEvent(u"coctail_is_complete", 0);
    SendContactObjectCommand(kCoButton5, 6, 0, 0);
    // The point is packed as PackedPoint does it: x 576, y 524, which lies in the area where
    // SparklePoint scatters the sparkles.
    SendContactObjectCommand(kCoButton5, 5, 576 + 524 * 65536, 1);
    return 1;
}

// Unlike FirstHelp this neither tests nor sets the event, so the help can be asked for repeatedly.
void Level001Scene::ShowMinigameHelp() {
    Say(u"id_dlg_minigame_help");
}
