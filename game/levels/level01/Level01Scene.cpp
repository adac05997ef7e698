/*
 * Runs the bar level around m_stage, which decides what is drawn, updated and open to presses.
 * Init makes the objects and starts the opening comics; their end requests a screen entry that
 * hands over to play. From then on, taken items, used contacts and ended dialogues mostly set
 * events and request a screen, and OnScreenEntered turns those events into the next view, the
 * puzzle or the closing comics. Small step members such as m_firstSayPending and
 * m_minigameLeaveStep carry a sequence from one callback to the next.
 */
#include "game/levels/level01/Level01Scene.h"

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/data/EventList.h"
#include "engine/data/Log.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/interface/HintParticles.h"
#include "game/levels/level01/Level01Names.h"

#include <memory>

using namespace level01;

namespace {

// A null id matches no name, so callers need no check of their own.
bool Is(const std::u16string* id, std::u16string_view name) {
    return id && *id == name;
}

// The objects of the level made by Init before the particles, in their order, with the files.
struct OwnFile {
    Level001Scene::Own which;
    const char16_t* file;
};
constexpr OwnFile kOwnFiles[] = {
    {Level001Scene::kLeftWheel, u"levels/level01_bar/back2/ani_spin_left.xml"},
    {Level001Scene::kLeftWheelCover, u"levels/level01_bar/back2/ani_spin_left_cover.xml"},
    {Level001Scene::kRightWheel1, u"levels/level01_bar/back2/ani_spin_right1.xml"},
    {Level001Scene::kRightWheel2, u"levels/level01_bar/back2/ani_spin_right2.xml"},
    {Level001Scene::kRightWheelCover, u"levels/level01_bar/back2/ani_spin_right_cover.xml"},
    {Level001Scene::kMouseEyes, u"levels/level01_bar/back1/ani_eyes_mouse.xml"},
    {Level001Scene::kLightUp1, u"levels/level01_bar/back1/ani_light_up1.xml"},
    {Level001Scene::kLightUp2, u"levels/level01_bar/back1/ani_light_up2.xml"},
    {Level001Scene::kLightDown1, u"levels/level01_bar/back1/ani_light_down1.xml"},
    {Level001Scene::kLightDown2, u"levels/level01_bar/back1/ani_light_down2.xml"},
    {Level001Scene::kLightDown3, u"levels/level01_bar/back1/ani_light_down3.xml"},
    {Level001Scene::kSmallGin, u"levels/level01_bar/back1/small_jin.xml"},
    {Level001Scene::kSmallBrandy, u"levels/level01_bar/back1/small_brendy.xml"},
    {Level001Scene::kSmallGrenadine, u"levels/level01_bar/back1/small_grenadine.xml"},
    {Level001Scene::kBottles, u"levels/level01_bar/back1/ani_bottles.xml"},
    {Level001Scene::kHookStick, u"levels/level01_bar/back1/item_palka_and_kruk_take.xml"},
    {Level001Scene::kHoleFront, u"levels/level01_bar/back1/norka_front.xml"},
    {Level001Scene::kBarrelFront, u"levels/level01_bar/back2/bochka_front.xml"},
    {Level001Scene::kLeftLift, u"levels/level01_bar/back2/bochka_left_lift.xml"},
    {Level001Scene::kLeftFruit, u"levels/level01_bar/back2/bochka_left_fruit.xml"},
    {Level001Scene::kRightLift, u"levels/level01_bar/back2/bochka_right_lift.xml"},
    {Level001Scene::kRightFruit, u"levels/level01_bar/back2/bochka_right_fruit.xml"},
    {Level001Scene::kCupsPaper, u"levels/level01_bar/back1/cups_for_paper.xml"},
    {Level001Scene::kChandelier1, u"levels/level01_bar/back1/lustra1.xml"},
    {Level001Scene::kChandelier2, u"levels/level01_bar/back1/lustra2.xml"},
};

// The paper's inventory-open y minus its closed y.
constexpr float kCupsPaperDrop = 98.0f;
// Added by Init and again on entering the hall for as long as "key_from_norka" is 0, because
// OnScreenEntered clears the regions.
constexpr LevelRect kHoleRegion{639, 597, 45, 45};

// The twelve cues, registered in this order.
constexpr SoundCueRow kCueFiles[] = {
    {kCueFridgeOpen, u"sounds/01/sg_006.ogg", 0},
    {kCueSwitch, u"sounds/01/sg_014.ogg", 0},
    {kCueRunning, u"sounds/01/sg_012.ogg", kCueEffects | kCueLoop},
    {kCueBarrel, u"sounds/01/sg_007.ogg", 0},
    {kCueBottle, u"sounds/01/sg_009.ogg", 0},
    {kCueFridgeClosed, u"sounds/01/sg_008.ogg", 0},
    {kCueKey, u"sounds/01/sm3_000.ogg", 0},
    {kCuePour, u"sounds/01/sm3_001.ogg", 0},
    {kCueCocktailOut, u"sounds/01/sg_011.ogg", 0},
    {kCueKeysRise, u"sounds/01/sg_007.ogg", 0},
    {kCueSteps, u"sounds/01/sg_015.ogg", 0},
    {kCueHookStick, u"sounds/01/s3_001.ogg", 0},
};

} // namespace

Level001Scene::Level001Scene() {
    // -1 marks an object that has not been made.
    for (int& handle : m_own)
        handle = -1;
    // Must be in place before Init, which plays the opening comics only in this stage.
    m_stage = kViewStartComics;
    EQelDialogScene::AddPersonPosition({168.0f, 481.0f});
    EQelDialogScene::AddPersonPosition({250.0f, 187.0f});
}

Level001Scene::~Level001Scene() = default;

// ---- Small helpers ----

void Level001Scene::EnterAgain(int fade) {
    // Without a current screen nothing is entered, and a step waiting for the entry stays pending.
    if (const std::u16string* current = GetCurrentScreenId())
        GoToScreen(*current, fade);
}

// Drawn in list order, so a later object covers an earlier one.
void Level001Scene::Draw(const SpriteHolder& holder, std::initializer_list<Own> objects) {
    for (const Own which : objects)
        DrawAnyObject(holder, m_own[which]);
}

void Level001Scene::SetOwnVisible(Own which, bool visible) {
    if (EAniObject* object = GetAniObject(m_own[which]))
        object->SetVisible(visible);
}

// An item that is not found, or not in the inventory, is passed over. `itemId` is read only by the
// first lookup, so it may point into the item being removed, as it does in OnItemCollected.
void Level001Scene::RemoveFromInventory(const char16_t* itemId) {
    CScreenItem* item = FindItemById(itemId, -1, false);
    if (!item)
        return;
    const int slot = FindItemSlot(item, kListInventory, true);
    if (slot != -1)
        RemoveInventoryItemAt(kListInventory, slot);
}

// Nine events must be exactly 1 and the cocktail still at 0, so a finished or spoiled cocktail (1,
// 2 or 666) also makes the machine not ready. The callers use this to decide on entering the
// puzzle.
bool Level001Scene::IsMachineReady() {
    for (const char16_t* name : {u"recept_complete", u"cxema1_take", u"cxema2_take", u"brendy_insert", u"jin_insert",
                                 u"grenadine_insert", u"lemon_dolka_insert", u"orange_dolka_insert", u"onoff_value"}) {
        if (Event(name) != 1)
            return false;
    }
    return Event(u"coctail_is_complete") == 0;
}

// False means the name is none of the four handled here.
bool Level001Scene::ReadOwnParam(const std::string& name, const std::string& value, const std::string&) {
    // The speeds divide the clock: 0 or below leaves the speed as it is.
    const int number = level_family::ReadInt(value);
    if (name == "light_speed_up")
        m_lightSpeedUp = DividingParam(number, m_lightSpeedUp);
    else if (name == "light_speed_left")
        m_lightSpeedLeft = DividingParam(number, m_lightSpeedLeft);
    else if (name == "lustra_speed")
        m_chandelierSpeed = DividingParam(number, m_chandelierSpeed);
    else if (name == "lustra_amplitude")
        m_chandelierAmplitude = number;
    else
        return false;
    return true;
}

// ---- Init ----

void Level001Scene::CreateKeySparkles() {
    // A failed load is tolerated: RaiseKeys and UpdateKeySparkles both test for missing sparkles.
    m_own[kKeySparkles] = AddParticleSystem(u"particles/object_focus.xml");
    ParticleSystem2d* sparkles = GetParticleSystem(m_own[kKeySparkles]);
    if (!sparkles)
        return;
    sparkles->SetBlendMode(ParticleSystem2d::kBlendAdditive);
    sparkles->SetColor(0xFF777777u, true);
    sparkles->SetRate(100);
    sparkles->SetScaleRange(1.0f, 1.0f);
    sparkles->SetAlphas(0, 255, 0);
    sparkles->SetSpeedRange(2, 4);
    sparkles->SetDuration(1500);
}

// Unlike the key sparkles the motes are required: false from here makes Init fail.
bool Level001Scene::CreateLightMotes() {
    auto motes = std::make_unique<EHintParticles>();
    if (!motes->Load(u"particles/light_myxec.xml"))
        return false;
    motes->SetRate(20);
    motes->SetLifeRange(1000, 1001);
    motes->SetSpeedRange(5, 20);
    motes->SetColor(0xFFFFFFFFu, true);
    motes->SetAlphas(0, 255, 0);
    motes->SetSpinRange(1.0f, 1.0f);
    // Commands already present are dropped before the two rectangles are added, so that only these
    // paths are followed.
    motes->ClearCommands();
    motes->AddRectPath(2, 319, 150, 101, -1);
    motes->AddRectPath(120, 100, 240, 54, -1);
    motes->StartAt({0.0f, 0.0f});
    // Ownership passes on here; afterwards the motes are reached only through the stored handle.
    m_own[kLightMotes] = AddObject(std::move(motes), 1);
    AddToUpdateList(m_own[kLightMotes]);
    return true;
}

bool Level001Scene::Init() {
    {
        // The level's objects are made before the game scene loads, so that the saved look of
        // each comes back with a saved game.
        level_family::ScopedUserObjectRecording<Level001Scene> recording(*this);
        for (const OwnFile& own : kOwnFiles) {
            // The mouse's eyes start playing at once and join the update list, unlike the other
            // objects of this table, which are just added.
            if (own.which == kMouseEyes) {
                m_own[kMouseEyes] = AddAniObjectAndPlay(own.file, 0);
                AddToUpdateList(m_own[kMouseEyes]);
                continue;
            }
            m_own[own.which] = AddAniObject(own.file);
        }
        // -1 means the stick has not moved yet; UpdateContactObjectAction replaces it with the
        // time of the first hold.
        m_hookStickStart = -1;
        // The fruit starts transparent and is faded in to 255 by step 2 of UpdateBarrels.
        for (const Own fruit : {kLeftFruit, kRightFruit})
            SetObjectParam(m_own[fruit], kObjAlpha, 0, 0);
        // The loaded y counts as the closed one, so adding 98 starts the paper at its
        // inventory-open place.
        if (EAniObject* paper = GetAniObject(m_own[kCupsPaper])) {
            const PointF at = paper->GetPosition();
            paper->SetPosition(at.x, at.y + kCupsPaperDrop);
        }
        SetObjectParam(m_own[kChandelier1], kObjPivotOffset, kChandelierPivotFirst, 0);
        SetObjectParam(m_own[kChandelier2], kObjPivotOffset, kChandelierPivotSecond, 0);

        CreateKeySparkles();
        if (!CreateLightMotes()) {
            engine::LogWarning("levels/level01: particles/light_myxec.xml did not load");
            return false;
        }
        m_own[kBarman] = AddAniObject(u"levels/level01_bar/back1/ani_barman.xml");
        SetObjectParam(m_own[kBarman], kObjPlay, 0, -1);
        m_own[kBarmanCurtain] = AddAniObject(u"levels/level01_bar/back1/ani_barman_shtora.xml");
        m_own[kMachineCorner] = AddAniObject(u"levels/level01_bar/back2/ani_ugol.xml");
    }

    // The recording has ended with the block above, so objects made from here on are not part of
    // it.
    if (!LoadDialogResources(kParamFile))
        return false;
    AddScreenRegion(kScrHall, &kHoleRegion);

    // Input stays off from here until the entry after the comics says the first line. OnComicsEnd
    // sets m_firstSayPending to 0, and OnScreenEntered then restores input.
    if (m_stage == kViewStartComics && !IsIntroSuppressed()) {
        SetInteractive(false);
        ComicsScene::PlayComics(u"id_comics_start", false);
    }
    const std::vector<std::u16string> cups = CupIds();
    ResetFindList(&cups, true);

    if (!IsIntroSuppressed()) {
        if (EGame* game = GetGame())
            DnevnikScene::OpenTabPages(0, 6, &game->GetDialogSystem(), true);
        StartLevelAutoSave();
    }
    RegisterCues(kCueFiles);
    return true;
}

// ---- Frame ----

void Level001Scene::Update(std::uint32_t now) {
    // The open menu runs on the raw clock: the game clock stands while it is open.
    TickAutoSave(now, BeginFrame());
    // Updated ahead of the comics' early return, so the barman's animation goes on while a comics
    // plays.
    UpdateObject(now, m_own[kBarman]);
    // During a comics only the comics and the dialogue advance; the base update and the level's
    // own motions stand still.
    if (m_stage == kViewStartComics || m_stage == kViewFinishComics) {
        ComicsScene::UpdateComics(now);
        EQelDialogScene::UpdateDialog(now);
        return;
    }
    GameScene::Update(now);
    UpdateCupDelivery();
    UpdateKeySparkles(now);
    UpdateAnimations(now);
}

// Angles and alphas are computed anew from the clock on each call instead of being added up, so
// the frame rate does not change the speed.
void Level001Scene::UpdateAnimations(std::uint32_t now) {
    m_wheels.Update(now, Event(u"onoff_value") == 1);
    const float angle = m_wheels.GetAngle();
    SetObjectParamF(m_own[kLeftWheel], kObjRotation, angle, 0.0f);
    SetObjectParamF(m_own[kRightWheel1], kObjRotation, angle, 0.0f);
    // The second right wheel turns against the other two.
    SetObjectParamF(m_own[kRightWheel2], kObjRotation, -angle, 0.0f);

    const int time = static_cast<int>(now);
    // The first call becomes time zero. It is taken in whichever view comes first, so the glow
    // keeps its phase while the hall is not shown.
    if (m_lightStart == -1)
        m_lightStart = time;
    // The lights are drawn only in the hall, so their alphas are not written elsewhere.
    if (m_stage == kViewHall) {
        const std::array<int, 5> alphas = LightAlphas(time - m_lightStart, m_lightSpeedUp, m_lightSpeedLeft);
        const Own lights[] = {kLightUp1, kLightUp2, kLightDown1, kLightDown2, kLightDown3};
        for (std::size_t i = 0; i < alphas.size(); ++i)
            SetObjectParam(m_own[lights[i]], kObjAlpha, alphas[i], 0);
    }

    if (m_chandelierStart == -1)
        m_chandelierStart = time;
    const std::array<float, 2> swing =
        ChandelierAngles(time - m_chandelierStart, m_chandelierSpeed, m_chandelierAmplitude);
    SetObjectParam(m_own[kChandelier2], kObjPivotOffset, kChandelierPivotFirst, 0);
    SetObjectParamF(m_own[kChandelier2], kObjRotation, swing[1], 0.0f);
    SetObjectParam(m_own[kChandelier1], kObjPivotOffset, kChandelierPivotSecond, 0);
    SetObjectParamF(m_own[kChandelier1], kObjRotation, swing[0], 0.0f);
}

// ---- Drawing ----

void Level001Scene::Render(const SpriteHolder& holder) {
    const bool comics = m_stage == kViewStartComics || m_stage == kViewFinishComics;
    RenderFrame(holder, comics, [] {});
}

// Wheels come before their covers and the barman before his curtain, so that the later ones hide
// parts of them. The recipe view adds nothing.
void Level001Scene::DrawOverBackground(const SpriteHolder& holder) {
    if (m_stage == kViewHall)
        Draw(holder, {kBarman, kBarmanCurtain, kChandelier1, kChandelier2});
    else if (m_stage == kViewMachine)
        Draw(holder, {kLeftWheel, kLeftWheelCover, kRightWheel1, kRightWheel2, kRightWheelCover});
}

void Level001Scene::DrawOverScreen(const SpriteHolder& holder) {
    if (m_stage == kViewHall) {
        Draw(holder, {kMouseEyes, kLightUp1, kLightUp2, kLightDown1, kLightDown2, kLightDown3, kSmallGin, kSmallBrandy,
                      kSmallGrenadine});
        // The full row of bottles appears only when all five parts are in, the two barrels as well
        // as the three bottles.
        bool allIn = true;
        for (const char16_t* name :
             {u"lemon_dolka_insert", u"orange_dolka_insert", u"jin_insert", u"brendy_insert", u"grenadine_insert"})
            allIn = allIn && Event(name) == 1;
        if (allIn)
            Draw(holder, {kBottles});
        Draw(holder, {kLightMotes});
    } else if (m_stage == kViewMachine) {
        Draw(holder, {kMachineCorner, kKeySparkles});
    }
}

// The moving parts of both barrels are drawn together after the orange contact. The barrel front
// comes last and covers the lifts and fruit where they overlap.
void Level001Scene::OnAfterDrawContactObject(const SpriteHolder& holder, const std::u16string* contactId) {
    if (m_stage == kViewMachine && Is(contactId, kCoOrange))
        Draw(holder, {kLeftLift, kLeftFruit, kRightLift, kRightFruit, kBarrelFront});
}

// The two barrels' contacts are left out, as their parts are drawn in OnAfterDrawContactObject.
// The hole's front follows the stick and covers it where they overlap.
void Level001Scene::OnDrawContactObjectLayer(const SpriteHolder& holder, const std::u16string* contactId) {
    if (!contactId || *contactId == kCoLemon || *contactId == kCoOrange)
        return;
    Draw(holder, {kHookStick, kHoleFront});
}

// ---- Input and events ----

int Level001Scene::OnStagePress(PressLayer layer, int x, int y, int keys) {
    // A comics in place of the screen leaves no room to press: a press reaching the screen under
    // it could enter another screen, whose view state leaves the comics neither drawn nor
    // updated, so it would never end.
    if (m_stage == kViewStartComics || m_stage == kViewFinishComics)
        return 0;
    return GameScene::OnStagePress(layer, x, y, keys);
}

bool Level001Scene::OnEvent(void* sender, event_system::CEvent* event) {
    if (!sender || !event)
        return false;
    // An autosave event is used up here and does not reach the base.
    if (SaveOnAutoSaveEvent(sender, event))
        return true;
    return GameScene::OnEvent(sender, event);
}

// Fully shown minigame help lets the menu open even where interaction is barred, unless a dialogue
// is running.
bool Level001Scene::CanOpenInGameMenu(bool interactionAllowed) {
    if (EMinigameHelpScene::IsFullyShown() && !EQelDialogScene::IsDialogRunning())
        return true;
    return interactionAllowed;
}

// ---- Screens ----

void Level001Scene::OnScreenEntered(const std::u16string* screenId) {
    // The checks below stand in order of precedence. An early return leaves the later ones
    // untouched, so a pending step such as a machine entry waits for the following screen entry.
    GameScene::OnScreenEntered(screenId);
    // A null id becomes an empty string, which equals none of the screens.
    const std::u16string id = screenId ? *screenId : std::u16string();
    // The running sound belongs to the machine and recipe screens. Entering another screen stops
    // it, as the cue loops.
    if (Event(u"onoff_value") == 1) {
        if (id == kScrApparat || id == kScrRecept)
            Cue(kCueRunning);
        else
            StopCue(kCueRunning);
    }
    // m_stage still holds the view being left, so the steps sound only on the way from the hall.
    // Moved below the stage changes, this test would no longer mean that.
    if (id == kScrApparat && m_stage == kViewHall)
        Cue(kCueSteps);
    if (Event(u"first_enter_mechanism_event") == 0 && id == kScrApparat) {
        SetEvent(u"first_enter_mechanism_event", 1);
        Say(u"dlg_first_to_mechanism", 300);
    }
    // "comics_end" at 1 asks for the finish comics on the next entry, and 3 marks them as started
    // so that they are not played again. 2 stands for the farewell played while items were still
    // to be found.
    if (Event(u"comics_end") == 1) {
        SetEvent(u"comics_end", 3);
        m_stage = kViewFinishComics;
        ComicsScene::PlayComics(u"id_comics_finish", false);
        return;
    }
    // Being in the hall after taking the board settles this event, which keeps OnCollectAllEnd
    // from saying its line about the board.
    if (Event(u"kuh_doska_take") == 1 && id == kScrHall && Event(u"take_doska_and_goout_to_hall") == 0)
        SetEvent(u"take_doska_and_goout_to_hall", 1);
    // Second step of leaving the puzzle, begun in OnMachineActionDone. It returns here, and
    // LeaveMachineOnShown finishes when the screen is shown.
    if (m_minigameLeaveStep == 0) {
        m_minigameLeaveStep = 1;
        SetMinigameMode(false, true);
        return;
    }
    // First entry after the opening comics: input comes back, the first line is said and the
    // hall's view begins. The cups' state of 1 lets OnDialogEnd start the paper fade when that
    // line is over.
    if (m_firstSayPending == 0) {
        m_firstSayPending = -1;
        SetInteractive(true);
        EQelDialogScene::SetFadeOutOnFinish(false);
        Say(u"id_first_say");
        EQelDialogScene::SetDialogMode(0, true);
        SetEvent(u"collect_cups_state", 1);
        m_stage = kViewHall;
    }
    // Cleared before the branches below add their own regions, which would otherwise pile up with
    // repeated entries.
    ClearScreenRegions(u"all");
    if (m_machineEntryMode != 0) {
        EnterPuzzle();
        return;
    }
    m_tubeKeyFlag = false;
    // Key and cocktail are both taken but fewer than kFarewellFindItems items are found. The
    // farewell plays early; OnComicsEnd then returns the player to the hall, and
    // OnAllItemsCollected plays the goodbye once the rest is found.
    if (Event(u"key2_take") != 0 && Event(u"coctail_take") != 0 && GetCollectedItemCount() < kFarewellFindItems &&
        Event(u"comics_end") == 0) {
        SetEvent(u"comics_end", 2);
        EQelDialogScene::SwitchHeroineCostume();
        RemoveFromInventory(kItemNedoCoctail);
        RemoveFromInventory(kItemKey2);
        m_stage = kViewFinishComics;
        ComicsScene::PlayComics(u"id_comics_finish_without_bye", false);
        return;
    }
    if (id == kScrApparat) {
        m_stage = kViewMachine;
        EnterMachineView();
    } else if (id == kScrRecept) {
        m_stage = kViewRecipe;
        SetBackButtonActive(true);
    } else if (id == kScrHall) {
        SetBackButtonActive(false);
        // With the cocktail taken but not the key, the hall is refused: the player is sent back to
        // the machine with a line. The stage is left alone, since the hall is not going to be
        // shown.
        if (Event(u"coctail_take") == 1 && Event(u"key2_take") == 0) {
            GoToScreen(kScrApparat, -1);
            Say(u"id_dlg_need_take_key2");
        } else if (m_stage != kViewStartComics && m_stage != kViewFinishComics) {
            m_stage = kViewHall;
            if (Event(u"key_from_norka") == 0)
                AddScreenRegion(kScrHall, &kHoleRegion);
        }
    }
}

void Level001Scene::OnScreenShown(const std::u16string* screenId) {
    GameScene::OnScreenShown(screenId);
    // The showing that ends the puzzle does nothing more; the steps below wait for a later one.
    if (LeaveMachineOnShown())
        return;
    if (Event(u"beer_cups_state") == 0)
        SetEvent(u"beer_cups_state", 1);
    if (m_cupsAfterRestore) {
        // A save taken while the paper faded resumes the collection here.
        m_cupsAfterRestore = false;
        if (Event(u"collect_cups_state") == 2) {
            m_cupPaperFading = 0;
            OnPanelNotify(0);
        }
    }
    // Kept for the shown screen rather than its entry, so that the keys rise in view.
    RaiseKeysOnShown();
}

bool Level001Scene::CanEnterScreen(const std::u16string* screenId) {
    if (!screenId)
        return false;
    // The machine's screen closes for good once both keys are taken; a null id is refused as well.
    return !(*screenId == kScrApparat && Event(u"key2_take") != 0 && Event(u"tube_key_take") != 0);
}

void Level001Scene::OnScreenItemsCollected(std::u16string screenId) {
    GameScene::OnScreenEntered(&screenId);
    SetEvent(u"take_all_items", 1);
    SetEvent(u"stage_to_2", 1);
}

bool Level001Scene::OnFindListPanelChanged() {
    return Event(u"coctail_is_complete") != 1;
}

// ---- Items ----

void Level001Scene::PlayTakeSound(CScreenItem* item) {
    GameScene::PlayTakeSound(item);
    if (!item)
        return;
    // Besides the sound this notes which recipe half is in flight: 1 or 2.
    // GetNextInventoryPosition reads the note for the flight's target, and OnItemCollected acts on
    // it and resets it to 0.
    if (item->id == kItemCxema1 || item->id == kItemCxema2) {
        m_recipeHalfPending = item->id == kItemCxema1 ? 1 : 2;
        SetEvent(u"cxema_take_part", 1);
    }
}

PointF Level001Scene::GetNextInventoryPosition(bool centre) {
    const PointF place = GameScene::GetNextInventoryPosition(centre);
    // A recipe half flies to the diary button.
    if (m_recipeHalfPending == 1 || m_recipeHalfPending == 2)
        return {991.0f, 716.0f};
    return place;
}

int Level001Scene::OnTakenItemStored(CScreenItem* item) {
    if (item && (item->id == kItemKey2 || item->id == kItemNedoCoctail))
        return 0;
    return -1;
}

void Level001Scene::OnItemCollected(CScreenItem* item, bool rebuildFindList) {
    GameScene::OnItemCollected(item, rebuildFindList);
    // With the cocktail taken, the key is taken along from its hint position. The rest of the
    // method is left for the key's own collection; if no key is found, the method simply goes on.
    if (Event(u"coctail_take") == 1 && Event(u"key2_take") == 0) {
        if (CScreenItem* key = FindItemById(kItemKey2, -1, false)) {
            const PointF at = key->GetHintPosition(&GetEventStore());
            TakeItem(static_cast<int>(at.x), static_cast<int>(at.y), key, false);
            return;
        }
    }
    if (m_recipeHalfPending == 2) {
        m_recipeHalfPending = 0;
        SetGameEvent(u"dnevnik_open_recept", 1);
        SetGameEvent(u"recept_2half_take", 1);
        if (EGame* game = GetGame())
            DnevnikScene::OpenTabPages(2, 3, &game->GetDialogSystem(), false);
        HighlightDiaryButtons();
        BlinkInventoryButton(true);
        // In mode 1 the move to the machine has already been requested, for example by
        // MoveItemToDiary, and is not repeated.
        if (m_machineEntryMode != 1)
            GoToScreen(kScrApparat, 500);
        return;
    }
    if (m_recipeHalfPending == 1) {
        m_recipeHalfPending = 0;
        // The first half is removed from the inventory here; the branch for the second half has no
        // such step.
        if (item)
            RemoveFromInventory(item->id.c_str());
        SetGameEvent(u"dnevnik_open_recept", 1);
        SetGameEvent(u"recept_1half_take", 1);
        if (EGame* game = GetGame())
            DnevnikScene::OpenTabPages(2, 3, &game->GetDialogSystem(), false);
        return;
    }
    // The collected item may have been the last thing the machine needed, so readiness is tested
    // again here.
    if (!IsMinigameMode() && IsCurrentScreen(kScrApparat) && IsMachineReady()) {
        m_machineEntryMode = 1;
        EnterAgain(500);
        FirstHelp(500);
        return;
    }
    // Returning here skips the finale checks below. The flag lasts until an ordinary screen entry
    // clears it.
    if (item && item->id == kItemTubeKey && Event(u"key2_take") != 0) {
        m_tubeKeyFlag = true;
        GoToScreen(kScrHall, 500);
        return;
    }
    // From here the finale runs by itself: input goes off, the sweep started for the key ends in
    // OnCollectAllEnd, that goes to the hall, and the hall's entry finds "comics_end" at 1 and
    // plays the finish comics.
    if (Event(u"key2_take") != 0 && Event(u"coctail_take") != 0 && Event(u"comics_end") == 0) {
        SetEvent(u"comics_end", 1);
        SetInteractive(false);
    }
    if (item && item->id == kItemKey2)
        StartCollectAllEffect(true);
}

// ---- The hall's contact objects ----

void Level001Scene::OnContactObjectUsed(const std::u16string* contactId, bool fromClick) {
    // The base acts first, so the tests below see the events as the use left them: a fridge still
    // at 0 has stayed shut.
    GameScene::OnContactObjectUsed(contactId, fromClick);
    if (!contactId)
        return;
    const std::u16string& id = *contactId;
    if (id == kCoFridge && Event(u"open_xolodilnik") == 0)
        Cue(kCueFridgeClosed);
    if (id == kCoNorka && Event(u"key_from_norka") != 0)
        SetOwnVisible(kMouseEyes, false);
    // The finished recipe opens its screen by itself, once. The event is set before the screen is
    // requested so that later uses fall through to the machine's handling.
    if (id == kCoRecept && Event(u"recept_first_autoenter") == 0 && Event(u"recept_complete") == 1) {
        SetEvent(u"recept_first_autoenter", 1);
        GoToScreen(kScrRecept, 1000);
        return;
    }
    OnMachineContactUsed(id);
}

void Level001Scene::OnItemUsed(const std::u16string* contactId, bool fromClick, const EventList* before) {
    GameScene::OnItemUsed(contactId, fromClick, before);
    // `before` holds the events from before the use. Without it no change can be detected, so no
    // cue is played.
    if (!contactId || !before || before->empty())
        return;
    // Needs the change from 0 to 1; using an item on a fridge that is already open stays silent.
    if (*contactId == kCoFridge && Event(u"open_xolodilnik") == 1 && GetEventListValue(before, u"open_xolodilnik") == 0)
        Cue(kCueFridgeOpen);
    OnMachineItemUsed(*contactId, before);
}

// Returns true when the contact's action is over. A barrel at work answers for itself with 0 or 1;
// on -1 the call goes on to the hook stick.
bool Level001Scene::UpdateContactObjectAction(std::uint32_t now, const std::u16string* contactId) {
    if (!contactId)
        return false;
    const int barrels = UpdateBarrels(now, *contactId);
    if (barrels != -1)
        return barrels != 0;

    // The hook stick moves during the first hold of the level only.
    UpdateObject(now, m_own[kHookStick]);
    const int time = static_cast<int>(now);
    // The first hold only records its start. The time is never reset, so once 2000 ms have passed
    // later holds end at once.
    if (m_hookStickStart == -1) {
        m_hookStickStart = time;
        ClearScreenRegions(u"all");
        Cue(kCueHookStick);
        return false;
    }
    const float t = static_cast<float>(time - m_hookStickStart) / 2000.0f;
    // The end depends on the clock alone, so a missing stick cannot hold the action up.
    if (t > 1.0f)
        return true;
    EAniObject* stick = GetAniObject(m_own[kHookStick]);
    // After 1000 ms, the turning point of the path, animation 1 takes over. Testing for animation
    // 0 keeps it from being started again on later frames.
    if (stick && t > 0.5f && stick->GetCurrentAnimation() == 0)
        stick->PlayAnimation(1, 1);
    if (stick) {
        const PointF at = HookStickPoint(time - m_hookStickStart);
        stick->SetPosition(at.x, at.y);
    }
    return false;
}

// ---- Dialogues and the finale ----

void Level001Scene::OnDialogEnd(std::uint32_t time) {
    GameScene::OnDialogEnd(time);
    // While a dialogue is still running after the base call, the follow-ups below wait for its
    // end.
    if (EQelDialogScene::IsDialogRunning())
        return;
    if (m_cupDeliveryStep == 2 && OnCupsDialogEnd())
        return;
    // End of the bad cocktail: the result contact gets its command and the flag is cleared, so the
    // next machine entry is not taken for one after a bad cocktail. The other follow-ups are
    // skipped.
    if (Event(u"coctail_is_complete") == 666) {
        SendContactObjectCommand(kCoResultCoctail, 6, 0, 0);
        SetEvent(u"create_bad_coctail", 0);
        return;
    }
    // Any dialogue that ends inside the puzzle can bring up the first help, which its own event
    // limits to one time.
    if (IsMinigameMode())
        FirstHelp(200);
    if (Event(u"odezhda_take") == 1 && GameEvent(u"main_pers_change_clothes") == 0)
        SetGameEvent(u"main_pers_change_clothes", 1);

    const int found = GetCollectedItemCount();
    const int findTotal = CountFindItemsTotal();
    // With the cocktail at 2, one reminder is said: about missing items if the clothes are taken,
    // or about the clothes if everything is found. "cheat_last_phrase" becomes 1 or 2 accordingly
    // and blocks both from then on.
    if (found < findTotal || GetCollectedKeyItemCount() < CountKeyItemsTotal()) {
        if (Event(u"coctail_is_complete") == 2 && Event(u"odezhda_take") == 1 && Event(u"cheat_last_phrase") == 0) {
            SetEvent(u"cheat_last_phrase", 1);
            Say(u"dlg_not_all_take");
        }
    } else if (found == findTotal) {
        if (Event(u"coctail_is_complete") == 2 && Event(u"odezhda_take") == 0 && Event(u"cheat_last_phrase") == 0) {
            SetEvent(u"cheat_last_phrase", 2);
            Say(u"dlg_bez_odezhda");
        }
    }
    // State 1 is set by the first entry after the opening comics, so this normally follows the
    // first line.
    if (Event(u"collect_cups_state") == 1)
        StartCupsPaperFade();
}

void Level001Scene::OnAllItemsCollected() {
    GameScene::OnAllItemsCollected();
    if (!IsGroupModeActive())
        SetEvent(u"take_all_items_and_objects", 1);
    // At 2 the farewell has already been played, so only the goodbye is left. At 1 the hall's
    // entry plays the full finish comics instead.
    if (Event(u"comics_end") == 2) {
        m_stage = kViewFinishComics;
        ComicsScene::PlayComics(u"id_comics_finish_only_bye", false);
        // Changed from 2 to 1 so that OnComicsEnd goes on to the next level instead of returning
        // to the hall.
        SetEvent(u"comics_end", 1);
    } else if (Event(u"comics_end") == 1) {
        GoToScreen(kScrHall, 500);
    }
}

void Level001Scene::OnCollectAllEnd() {
    CupsBeforeCollectAllEnd();
    GameScene::OnCollectAllEnd();
    // Not once the goodbye after the farewell has started from the same sweep's end: the hall's
    // entry would put the finish comics in its place.
    if (Event(u"comics_end") == 1 && m_stage != kViewFinishComics)
        GoToScreen(kScrHall, 500);
    // Said only if the player has not already entered the hall with the board; both places set the
    // same event, so the line comes once at most.
    if (Event(u"kuh_doska_take") == 1 && Event(u"take_doska_and_goout_to_hall") == 0 && IsCurrentScreen(kScrHall)) {
        Say(u"id_dlg_pro_dosku", 300);
        SetEvent(u"take_doska_and_goout_to_hall", 1);
    }
    CupsAfterCollectAllEnd();
}

void Level001Scene::OnComicsEnd() {
    if (m_stage == kViewStartComics) {
        // Only marks the step; the entry requested next says the first line and switches to the
        // hall's view.
        m_firstSayPending = 0;
        EnterAgain(500);
        return;
    }
    // The end of a comics in another view changes nothing.
    if (m_stage != kViewFinishComics)
        return;
    if (Event(u"comics_end") == 2) {
        // The view must leave the comics before the hall is entered: that entry keeps a comics
        // stage as it is, and Update would go on running only the comics.
        m_stage = kViewHall;
        SetInteractive(true);
        GoToScreen(kScrHall, -1);
        Say(u"dlg_not_all_take");
        return;
    }
    SetGameEvent(u"main_pers_change_clothes", 1);
    level_family::GoOn(kSceneLevel003, 3);
}

// ---- Hints ----

int Level001Scene::ShowLevelHint(CScreenItem* item) {
    // The hints return 2 when one was shown and 0 when there is none to give. For the board the
    // hint is tied to the orange not being taken yet.
    if (item && item->id == kItemKuhDoska && Event(u"orange_take") == 0) {
        ShowHint(0, {70.0f, 533.0f});
        return 2;
    }
    if (GetItemCount(0) == 0 && Event(u"onoff_value") == 0) {
        if (IsCurrentScreen(kScrHall)) {
            ShowHint(6, {511.0f, 470.0f});
            return 2;
        }
        // The point (532, 340) lies inside the region that EnterMachineView adds while the machine
        // is off, so the hint marks the switch.
        if (IsCurrentScreen(kScrApparat)) {
            ShowHint(0, {532.0f, 340.0f});
            return 2;
        }
    }
    return 0;
}

// Returns 2 after showing a hint and 1 after saying a line. A null item, and cases not settled
// here, go to the base.
int Level001Scene::ShowLevelItemHint(CScreenItem* item) {
    if (!item)
        return GameScene::ShowLevelItemHint(item);
    if (item->id == kItemCxema2) {
        if (IsCurrentScreen(kScrApparat)) {
            ShowHint(6, {533.0f, 427.0f});
            return 2;
        }
        if (IsCurrentScreen(kScrHall)) {
            ShowHint(6, {510.0f, 465.0f});
            return 2;
        }
    } else if (item->id == kItemKey2 || item->id == kItemNedoCoctail) {
        if (GetItemCount(3) != 2) {
            Say(u"id_dlg_this_item_inside_to_apparat");
            return 1;
        }
        if (Event(u"coctail_is_complete") == 0) {
            // The cocktail is still to be made, so the hint leads towards the machine from the
            // recipe screen or the hall, and to the switch's place otherwise.
            if (IsCurrentScreen(kScrRecept))
                ShowHint(6, {503.0f, 25.0f});
            else if (IsCurrentScreen(kScrHall))
                ShowHint(6, {510.0f, 465.0f});
            else
                ShowHint(0, {532.0f, 340.0f});
            return 2;
        }
    }
    return GameScene::ShowLevelItemHint(item);
}

int Level001Scene::ShowLevelUseHint(CScreenItem** item) {
    // Until the second recipe half is taken, the machine's screen points at it. `item` may be
    // null, and without a root screen the caller's pointer is left unchanged.
    if (Event(u"cxema2_take") == 0 && IsCurrentScreen(kScrApparat)) {
        ShowHint(5, {528.0f, 428.0f});
        if (item && GetRootScreen())
            *item = FindItem(kItemCxema2, -1, false);
        return 2;
    }
    return GameScene::ShowLevelUseHint(item);
}
