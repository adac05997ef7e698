// The mine's machinery: the cues of the uses, the levers and the axis, the crusher, and the
// timed tool sequences (hammer, hook, halves, boomerang, the two pickaxes).
#include "engine/data/EventList.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level09/Level09Names.h"
#include "game/levels/level09/Level09Scene.h"

#include <cmath>

using namespace level09;

namespace {

// Answers uses, animations and finished actions of the mine's contact objects, and plays the tool
// sequences frame by frame. The handlers call the base scene, then read event values to choose the
// next step, so levers, lid, lift and ladder advance through those events.
// UpdateContactObjectAction picks a sequence by object id and returns true once it has ended. The
// sequences share m_actionState, m_actionStep and the two start times, so one must finish and put
// the state back to -1 before another starts. PuffSmoke and StartSparks lend them the emitters.
bool IsContact(const std::u16string* id, std::u16string_view name) {
    return id && *id == name;
}

// The sounds the mine answers uses with.
constexpr int kAnyOther = level_family::UseCue::kAnyOtherValue;
// A row gives the object, the event, its value before and after the use, and the cue to play. The
// dust rows take kAnyOther because any change away from 0 should sound.
constexpr level_family::UseCue kUseCues[] = {
    {u"cobj_00_1", u"papers_state", 0, 1, kCuePapers},
    {u"cobj_24", u"verevka_state", 0, 1, kCueScissors},
    {u"cobj_11", u"drobilka_state", 0, 1, kCueCrusher},
    {u"cobj_11", u"drobilka_state", 0, 1, kCueCrushed, 1000},
    {u"spr_ani_00_2", u"rychag1_state", 0, 1, kCueFloorLeverMoved},
    {u"spr_ani_01_2", u"rychag2_state", 0, 1, kCueLiftLever},
    {u"cobj_03_2", u"rychag2_state", 1, 2, kCueLid},
    {u"cobj_06_2", u"lift_state", 2, 3, kCueBoards},
    {u"cobj_18", u"drop_crystal_blue_dust", 0, kAnyOther, kCueShards},
    {u"cobj_18", u"drop_crystal_red_dust", 0, kAnyOther, kCueShards},
    {u"cobj_18", u"drop_crystal_green_dust", 0, kAnyOther, kCueShards},
};

// The pickaxe sequences differ in their objects and numbers only.
struct PickaxeLook {
    const char16_t* pickaxe;
    const char16_t* crystal;
    int pivotX;
    int pivotY;
    // Plus or minus one. It mirrors the swing, so the same strike code serves a pickaxe that hits
    // from either side.
    float strikeSign;
    PointF slideFrom;
    // A distance added to slideFrom, not an end point; dropBy works the same way from where the
    // slide ends.
    PointF slideBy;
    // Zero means the crystal gets no rotation command at all during the slide.
    float slideTurn;
    const char16_t* dropCue;
    PointF dropBy;
    const char16_t* pulsed;
    PointF sparks;
    float sparkMin;
    float sparkMax;
    std::uint32_t sparkColour;
    float dropTurn;
    // Must match the angle the slide ends on, or the crystal would jump when the drop begins. Red
    // uses -0.7853982 for both values, and green uses 0 for both.
    float dropTurnBase;
    const char16_t* item;
    PointF itemOffset;
    PointF itemHint;
};
// The red crystal slides from (98, 434) by (51, 93) to (149, 527), then drops by (-55, 29) to (94,
// 556). With the item offset, kit_02 ends up at (66, 560).
constexpr PickaxeLook kRedPickaxe{u"cobj_25",
                                  u"cobj_04_1",
                                  10,
                                  70,
                                  1.0f,
                                  {98.0f, 434.0f},
                                  {51.0f, 93.0f},
                                  -0.7853982f,
                                  kCueRedCrystal,
                                  {-55.0f, 29.0f},
                                  u"cobj_05",
                                  {142.0f, 552.0f},
                                  0.47123888f,
                                  1.0995574f,
                                  0xffff5555u,
                                  2.0420351f,
                                  -0.7853982f,
                                  u"kit_02",
                                  {-28.0f, 4.0f},
                                  {96.0f, 556.0f}};
// The green crystal slides from (826, 415) to (782, 455) and drops to (736, 487), which puts
// kit_04 at (710, 499).
constexpr PickaxeLook kGreenPickaxe{u"cobj_26",
                                    u"cobj_06_1",
                                    48,
                                    71,
                                    -1.0f,
                                    {826.0f, 415.0f},
                                    {-44.0f, 40.0f},
                                    0.0f,
                                    kCueGreenCrystal,
                                    {-46.0f, 32.0f},
                                    u"cobj_09",
                                    {782.0f, 485.0f},
                                    1.2566370f,
                                    1.8849555f,
                                    0xff55ff55u,
                                    1.5009831f,
                                    0.0f,
                                    u"kit_04",
                                    {-26.0f, 12.0f},
                                    {739.0f, 485.0f}};

int Elapsed(std::uint32_t now, int since) {
    // The start times are stored as the clock cast to int, so the clock is cast the same way
    // before the subtraction.
    return static_cast<int>(now) - since;
}

} // namespace

// ---- Uses ----

void CLevel09_Shaxta::OnItemUsed(const std::u16string* contactId, bool fromClick, const EventList* before) {
    GameScene::OnItemUsed(contactId, fromClick, before);
    // Cues are chosen by comparing events with their values before the use, so without that
    // earlier list there is nothing to compare and no sound is played.
    if (!before || before->empty())
        return;
    // Any other use of the lift sounds broken.
    if (!PlayUseCues(kUseCues, contactId, before) && IsContact(contactId, u"cobj_06_2"))
        Cue(kCueBrokenLift);
}

void CLevel09_Shaxta::OnContactObjectUsed(const std::u16string* contactId, bool fromClick) {
    GameScene::OnContactObjectUsed(contactId, fromClick);
    if (!contactId)
        return;
    const std::u16string& id = *contactId;
    // Input is locked while these objects carry out a chain of steps. The matching unlocks are in
    // OnContactObjectAnimation for the levers and in OnContactObjectActionDone for the docked axis
    // and for cobj_17.
    if ((id == u"spr_ani_00_2" && Event(u"rychag1_state") == 1) ||
        (id == u"spr_ani_01_2" && Event(u"rychag2_state") == 1) || (id == u"cobj_17" && Event(u"lestniza_state") == 2))
        LockInput();
    // The held item is put away once both crystal states are 1, because it is still needed for the
    // second crystal after the first.
    if ((id == u"cobj_04" || id == u"cobj_06") && Event(u"crystal_green_state") == 1 &&
        Event(u"crystal_red_state") == 1)
        InterfacePanelScene::SetHeldItem(nullptr, false, false);
    if (id == u"cobj_01_2")
        StartGearPuzzle();
    if (id == u"cobj_00_1") {
        if (ParticleSystem2d* puff = Emitter(kSmokePuff))
            puff->Start(500);
    }
    // The show_drova event makes this reveal happen once, although lift_state may still be 3 on
    // later uses.
    if (id == u"cobj_06_2" && Event(u"lift_state") == 3 && Event(u"show_drova") == 0) {
        SetEvent(u"show_drova", 1);
        ShowContact(u"cobj_09_2", true);
        // Set to transparent before the fade is ordered, so the boards rise from 0 to 255 instead
        // of starting fully visible.
        SetObjectParam(Contact(u"cobj_09_2"), kObjAlpha, 0, 0);
        SetObjectParam(Contact(u"cobj_09_2"), kObjFadeTo, 255, 500);
        PuffSmoke({807.0f, 483.0f}, 180, 105, 500);
    }
    // Locked until spr_ani_03 reports animation 2 in OnContactObjectAnimation.
    if ((id == u"cobj_11" && Event(u"drobilka_state") == 1) || id == u"spr_ani_03")
        LockInput();
}

void CLevel09_Shaxta::OnContactObjectAnimation(const std::u16string* contactId, int animation) {
    GameScene::OnContactObjectAnimation(contactId, animation);
    if (!contactId)
        return;
    const std::u16string& id = *contactId;
    if (id == u"spr_ani_00_2") {
        const int lever = Event(u"rychag1_state");
        // The lever has been pulled, so the three axis parts are sent off together. State 2 then
        // tells OnContactObjectActionDone to collect their finished actions.
        if (lever == 1) {
            for (const char16_t* part : {u"cobj_08_2", u"cobj_04_2", u"cobj_07_2"})
                Trigger(part);
            SetEvent(u"rychag1_state", 2);
            Cue(kCueAxisUpDown);
            if (Event(u"minigame_state") != 0)
                Cue(kCueAxisDocks);
        } else if (lever == 0) {
            if (Event(u"minigame_state") == 0) {
                UnlockInput();
                Cue(kCueFloorLever);
            }
            Cue(kCueFloorLever);
        }
        return;
    }
    if (id == u"spr_ani_01_2") {
        const int lever = Event(u"rychag2_state");
        // Values 0 and 4 are the ones where no further step is waiting. With any other value the
        // lid and the water still have work to do, so input stays locked.
        if (lever == 0 || lever == 4)
            UnlockInput();
        return;
    }
    if (id == u"spr_ani_03" && animation == 2) {
        UnlockInput();
        return;
    }
    // Pairs a crusher animation with the dust item it yields. The objects differ, so at most one
    // row matches and the count rises by one for each report.
    struct CrusherSlot {
        const char16_t* object;
        const char16_t* dust;
    };
    static constexpr CrusherSlot kSlots[] = {
        {u"spr_ani_02", u"kit_01"}, {u"spr_ani_01", u"kit_05"}, {u"spr_ani_00", u"kit_03"}};
    for (const CrusherSlot& slot : kSlots) {
        if (id != slot.object)
            continue;
        TakeItemById(slot.dust, true);
        SetEvent(u"crystal_dust_count", Event(u"crystal_dust_count") + 1);
    }
}

void CLevel09_Shaxta::OnContactObjectActionDone(const std::u16string* contactId) {
    if (!contactId)
        return;
    GameScene::OnContactObjectActionDone(contactId);
    const std::u16string& id = *contactId;
    if (id == u"cobj_11" && Event(u"drobilka_state") == 2)
        LockInput();
    // Checked after any finished action, because the three dusts can be dropped in any order and
    // the last one completes the set. SendBugsToBox sets box_state to 1, which keeps this from
    // firing twice.
    if (Event(u"drop_crystal_blue_dust") == 2 && Event(u"drop_crystal_red_dust") == 2 &&
        Event(u"drop_crystal_green_dust") == 2 && Event(u"box_state") == 0)
        SendBugsToBox();
    if (id == u"cobj_17" && Event(u"lestniza_state") == 1) {
        ShowContact(u"im_01", false);
        LockInput();
    }
    // State 3 ends the ladder sequence, so the lock taken during it is released and the screen
    // arrows are worked out again.
    if (id == u"cobj_17" && Event(u"lestniza_state") == 3) {
        UnlockInput();
        RefreshChangeScreenArrows(GetCurrentScreenId(), false, false);
    }
    if (id == u"cobj_03_2") {
        // The lid's action reports here twice in a run. With rychag2_state at 2 and no water
        // flowing it starts the water; with 3 the run is over and the lever is sent back.
        if (!IsWaterfallRunning() && Event(u"rychag2_state") == 2) {
            StartWater();
            if (Event(u"minigame_state") == 1)
                Cue(kCueLiftRises, 1200);
        } else if (Event(u"rychag2_state") == 3) {
            Trigger(u"spr_ani_01_2");
            Cue(kCueLiftLever);
        }
    }
    if (Event(u"rychag1_state") == 2) {
        struct AxisPart {
            const char16_t* id;
            int bit;
        };
        static constexpr AxisPart kParts[] = {{u"cobj_04_2", 1}, {u"cobj_07_2", 2}, {u"cobj_08_2", 4}};
        for (const AxisPart& part : kParts) {
            // Each part owns one bit, so they may finish in any order and a repeated report
            // changes nothing. For example, cobj_04_2 and then cobj_08_2 give 1 | 4 = 5, and
            // cobj_07_2 brings it to 7.
            if (id == part.id)
                SetEvent(u"rychag1_combo", Event(u"rychag1_combo") | part.bit);
        }
        if (Event(u"rychag1_combo") == 7) {
            if (Event(u"minigame_state") == 0) {
                // The bits are cleared so that the next pull of the lever collects all three parts
                // again.
                SetEvent(u"rychag1_combo", 0);
                for (const char16_t* part : {u"cobj_08_2", u"cobj_04_2", u"cobj_07_2"})
                    Trigger(part);
                SetEvent(u"rychag1_state", 3);
                Cue(kCueAxisUpDown);
                Cue(kCueDockFailed);
            } else {
                Cue(kCueDockFailed);
                ShowContact(u"cobj_02_2", false);
                ShowContact(u"cobj_08_2", false);
                ShowContact(u"spr_ani_02_2", true);
                // Leaving state 2 ends the collecting, so the combo can keep its 7. The separate
                // axis pieces have been swapped for the single spr_ani_02_2, which the water wheel
                // later drives.
                SetEvent(u"rychag1_state", 4);
                UnlockInput();
            }
        }
    } else if (id == u"cobj_07_2" && Event(u"rychag1_state") == 3) {
        // The else matters here. The branch above can set state 3 while cobj_07_2 is the part
        // being reported, and a plain if would then return the lever before the parts had moved
        // back.
        Trigger(u"spr_ani_00_2");
    }
    if (id == u"cobj_06_2" && Event(u"lift_state") == 2) {
        PuffSmoke({824.0f, 438.0f}, 125, 93, 200);
        Cue(kCueLiftArrived);
    }
}

void CLevel09_Shaxta::PuffSmoke(PointF at, int width, int height, int ms) {
    // One emitter serves all puffs, so a new call moves a puff that may still be running. Place
    // and size are set before Start so the first particles appear in the right spot.
    ParticleSystem2d* puff = Emitter(kSmokePuff);
    if (!puff)
        return;
    puff->SetPosition(at.x, at.y);
    ParticleRect rect{0, 0, width, height};
    puff->SetSpawnRect(rect);
    puff->Start(ms);
}

void CLevel09_Shaxta::StartSparks(PointF at, float angleMin, float angleMax, std::uint32_t colour) {
    ParticleSystem2d* sparks = Emitter(kSparks);
    if (!sparks)
        return;
    // The angles are radians, and the burst lasts 100 ms. Position, direction and colour are set
    // on every call because the previous user left its own values in the shared emitter.
    sparks->SetPosition(at.x, at.y);
    sparks->SetAngleRange(angleMin, angleMax, false);
    sparks->SetRate(200);
    sparks->SetColor(colour, true);
    sparks->Start(100);
}

// ---- Timed actions ----

bool CLevel09_Shaxta::UpdateContactObjectAction(std::uint32_t now, const std::u16string* contactId) {
    // The base result is dropped: for this level the handler below decides, and true means the
    // sequence has ended. Objects without a handler return false.
    GameScene::UpdateContactObjectAction(now, contactId);
    if (!contactId)
        return false;
    const std::u16string& id = *contactId;
    if (id == u"cobj_06_2")
        return UpdateHammer(now);
    if (id == u"cobj_17")
        return UpdateHook(now);
    if (id == u"cobj_24")
        return UpdateHalves(now);
    if (id == u"cobj_02")
        return UpdateBoomerang(now);
    if (id == u"cobj_04")
        return UpdatePickaxe(now, true);
    if (id == u"cobj_06")
        return UpdatePickaxe(now, false);
    return false;
}

// actionState: -1 start, 0 down, 1 up, 2 end.
bool CLevel09_Shaxta::UpdateHammer(std::uint32_t now) {
    // Called once a frame until it returns true. The start block falls through into the first
    // stroke, so the hammer is already posed in the frame it appears.
    const int hammer = Contact(u"cobj_00_2");
    if (m_actionState == -1) {
        ShowContact(u"cobj_00_2", true);
        SetObjectParam(hammer, kObjPivotOffset, 10, 70);
        m_actionStep = 0;
        m_actionState = 0;
        m_actionStartTime = static_cast<int>(now);
    }
    if (m_actionState == 0) {
        const float q = Progress(Elapsed(now, m_actionStartTime), kHammerDownMs);
        SetObjectParamF(hammer, kObjRotation, HammerDownRotation(q), 0.0f);
        if (q < 1.0f)
            return false;
        // The blow lands at the end of the down stroke, so smoke and sound belong here and repeat
        // for each blow.
        PuffSmoke({824.0f, 438.0f}, 125, 93, 200);
        Cue(kCueHammer);
        m_actionState = 1;
        m_actionStartTime = static_cast<int>(now);
        return false;
    }
    if (m_actionState == 1) {
        const float q = Progress(Elapsed(now, m_actionStartTime), kHammerUpMs);
        SetObjectParamF(hammer, kObjRotation, HammerUpRotation(q), 0.0f);
        if (q < 1.0f)
            return false;
        m_actionStep += 1;
        m_actionStartTime = static_cast<int>(now);
        // Goes back to the down stroke until kHammerBlows have landed. After the last one the code
        // runs on to the end steps in the same frame.
        if (m_actionStep < kHammerBlows) {
            m_actionState = 0;
            return false;
        }
        ShowContact(u"cobj_00_2", false);
        m_actionState = 2;
    }
    FadeOutContact(u"cobj_09_2", 500);
    // Back to -1, the value that makes the next sequence run its own start block.
    m_actionState = -1;
    m_actionStartTime = -1;
    return true;
}

// actionState: -1 start, 0 throw, 1 lift.
bool CLevel09_Shaxta::UpdateHook(std::uint32_t now) {
    const int hook = Contact(u"cobj_07");
    if (m_actionState == -1) {
        m_actionStep = -1;
        ShowContact(u"cobj_07", true);
        SetObjectParam(hook, kObjPivotOffset, 54, 1);
        ShowContact(u"cobj_08", true);
        ShowContact(u"cobj_10", true);
        LockInput();
        m_liftArmed = false;
        m_actionState = 0;
        // Two clocks are used: this one for the throw, and m_actionSubStartTime for the lift,
        // which has no start until HookLiftArmed says so.
        m_actionStartTime = static_cast<int>(now);
        m_actionSubStartTime = -1;
    }
    const int elapsed = Elapsed(now, m_actionStartTime);
    bool thrown = false;
    if (m_actionState == 0) {
        const float q = HookThrowQ(elapsed);
        SetObjectParamF(hook, kObjRotation, HookRotation(q), 0.0f);
        // The lift can begin while the throw is still turning the hook. The flag makes sure its
        // clock is stamped once and not again in each later frame.
        if (!m_liftArmed && HookLiftArmed(q)) {
            m_liftArmed = true;
            m_actionSubStartTime = static_cast<int>(now);
        }
        if (elapsed >= kHookThrowMs) {
            Cue(kCueHook);
            m_actionState = 1;
        }
    } else {
        // Set on the frame after the throw has ended, since the branch above only moves the state
        // on. The sequence ends when this is true and an armed lift has run its full time.
        thrown = true;
    }
    if (m_liftArmed) {
        const float q = EaseOut(Progress(Elapsed(now, m_actionSubStartTime), kHookLiftMs));
        const HookLift lift = HookLiftPoints(q);
        // Hook and ladder both take their places from the same eased value, which keeps them
        // moving together.
        SetObjectParamF(hook, kObjPosition, lift.hook.x, lift.hook.y);
        SetObjectParamF(Contact(u"cobj_10"), kObjPosition, lift.ladder.x, lift.ladder.y);
        if (Elapsed(now, m_actionSubStartTime) < kHookLiftMs)
            return false;
    }
    if (!thrown)
        return false;
    for (const char16_t* faded : {u"cobj_07", u"cobj_08", u"cobj_10"})
        FadeOutContact(faded, 500);
    m_liftArmed = false;
    m_actionState = -1;
    m_actionStartTime = -1;
    m_actionSubStartTime = -1;
    return true;
}

bool CLevel09_Shaxta::UpdateHalves(std::uint32_t now) {
    if (m_actionState == -1) {
        for (const char16_t* half : {u"cobj_00", u"cobj_01"}) {
            ShowContact(half, true);
            SetObjectParam(Contact(half), kObjOrientation, 1, 1);
        }
        m_actionState = 0;
        m_actionStartTime = static_cast<int>(now);
    }
    const float q = Progress(Elapsed(now, m_actionStartTime), 1000);
    // A half sine opens and closes the halves in one second: 0 at the start, pi / 8 or 22.5
    // degrees at the middle, and back to 0. The second half gets the negative angle, so the two
    // mirror each other.
    const float a = std::fabs(std::sin(q * kPi)) * kPi / 8.0f;
    SetObjectParamF(Contact(u"cobj_00"), kObjRotation, a, 0.0f);
    SetObjectParamF(Contact(u"cobj_01"), kObjRotation, -a, 0.0f);
    if (q < 1.0f)
        return false;
    ShowContact(u"cobj_00", false);
    ShowContact(u"cobj_01", false);
    m_actionState = -1;
    m_actionStartTime = -1;
    return true;
}

// actionState: -1 start, 0 running; the fall runs beside the flight once armed.
bool CLevel09_Shaxta::UpdateBoomerang(std::uint32_t now) {
    const int boomerang = Contact(u"cobj_27");
    const int crystal = Contact(u"cobj_02_1");
    if (m_actionState == -1) {
        ShowContact(u"cobj_27", true);
        SetObjectParam(boomerang, kObjOrientation, 1, 0);
        // The spin is ordered once and left to run, while the position is set afresh each frame
        // from the flight curve.
        SetObjectParam(boomerang, kObjRotateTo, 36000, 50000);
        m_flightDone = false;
        m_fallArmed = false;
        m_actionState = 0;
        m_actionStartTime = static_cast<int>(now);
        m_actionSubStartTime = -1;
    }
    if (!m_flightDone) {
        const float q = Progress(Elapsed(now, m_actionStartTime), kBoomerangMs);
        const PointF at = BoomerangPoint(q);
        SetObjectParamF(boomerang, kObjPosition, at.x, at.y);
        // Triggered by the boomerang's x and not by time. The flag keeps the swap of pictures, the
        // sound and the stamping of the fall clock to a single frame.
        if (!m_fallArmed && BoomerangHitsBucket(at.x)) {
            Cue(kCueBoomerangHit);
            m_fallArmed = true;
            m_actionSubStartTime = static_cast<int>(now);
            ShowContact(u"im_00", false);
            ShowContact(u"cobj_12", false);
            SetObjectParam(crystal, kObjPlay, 0, 1);
            SetObjectParam(crystal, kObjOrientation, 1, 1);
            const EAniObject* object = GetAniObject(crystal);
            // The fall starts wherever the crystal now stands and ends 52 to the right and 447
            // below. A missing object gives (0, 0) as the start.
            m_fallFrom = object ? object->GetPosition() : PointF{};
            m_fallTo = {m_fallFrom.x + 52.0f, m_fallFrom.y + 447.0f};
        }
        if (q >= 1.0f) {
            ShowContact(u"cobj_27", false);
            m_flightDone = true;
        }
    }
    // Everything below belongs to the fall, so the sequence can end only if BoomerangHitsBucket
    // accepts some x along the flight.
    if (!m_fallArmed)
        return false;
    const int fallElapsed = Elapsed(now, m_actionSubStartTime);
    // Eased in, so the crystal starts slowly and gathers speed. The same value turns it through
    // one full circle, which leaves it upright on landing.
    const float q = EaseIn(Progress(fallElapsed, kCrystalFallMs));
    const float x = m_fallFrom.x + (m_fallTo.x - m_fallFrom.x) * q;
    const float y = m_fallFrom.y + (m_fallTo.y - m_fallFrom.y) * q;
    SetObjectParamF(crystal, kObjPosition, x, y);
    SetObjectParamF(crystal, kObjRotation, 2.0f * kPi * q, 0.0f);
    // The flight and the fall may end in either order, so both are required before the item is
    // handed over.
    if (fallElapsed < kCrystalFallMs || !m_flightDone)
        return false;
    ShowContact(u"cobj_03", true);
    PulseInContact(u"cobj_03");
    // The collectable item takes over where the crystal stopped. Its own x and y and its drawn
    // object are both moved, by the same offset of (-24, -18), so that the two agree.
    if (CScreenItem* item = FindItemById(u"kit_00", -1, false)) {
        item->x = static_cast<int>(x - 24.0f);
        item->y = static_cast<int>(y - 18.0f);
        SetObjectParamF(item->object, kObjRotation, 2.0f * kPi * q, 0.0f);
        SetObjectParamF(item->object, kObjPosition, x - 24.0f, y - 18.0f);
        item->hintPositions.push_back({{}, 671, 579});
        item->hasHintPositions = true;
    }
    StartSparks({661.0f, 594.0f}, 1.2566370f, 1.8849555f, 0xff5555ffu);
    Cue(kCueCrystalOut);
    m_fallArmed = false;
    m_actionState = -1;
    m_actionStartTime = -1;
    m_actionSubStartTime = -1;
    return true;
}

// actionState: -1 start, 0 strike, 1 back, 2 slide, 3 drop.
bool CLevel09_Shaxta::UpdatePickaxe(std::uint32_t now, bool red) {
    const PickaxeLook& look = red ? kRedPickaxe : kGreenPickaxe;
    const int pickaxe = Contact(look.pickaxe);
    const int crystal = Contact(look.crystal);
    if (m_actionState == -1) {
        ShowContact(look.pickaxe, true);
        SetObjectParam(pickaxe, kObjPivotOffset, look.pivotX, look.pivotY);
        m_actionStep = 0;
        m_actionState = 0;
        m_actionStartTime = static_cast<int>(now);
    }
    // Taken before the state can change, which is why each finished phase returns instead of
    // falling through: the next phase needs a time measured from its own start.
    const int elapsed = Elapsed(now, m_actionStartTime);
    if (m_actionState == 0) {
        // The length is looked up by strike number, so individual strikes can differ in speed.
        const float q = Progress(elapsed, PickaxeStrikeMs(m_actionStep));
        SetObjectParamF(pickaxe, kObjRotation, look.strikeSign * kToolSwing * q, 0.0f);
        if (q < 1.0f)
            return false;
        Cue(kCuePickaxe);
        m_actionState = 1;
        m_actionStartTime = static_cast<int>(now);
        return false;
    }
    if (m_actionState == 1) {
        const float q = Progress(elapsed, kPickaxeBackMs);
        // Runs the angle from the full swing back to zero, starting exactly where the strike
        // stopped.
        SetObjectParamF(pickaxe, kObjRotation, look.strikeSign * (kToolSwing - kToolSwing * q), 0.0f);
        if (q < 1.0f)
            return false;
        m_actionStep += 1;
        m_actionStartTime = static_cast<int>(now);
        if (m_actionStep < kPickaxeStrikes) {
            m_actionState = 0;
            return false;
        }
        ShowContact(look.pickaxe, false);
        SetObjectParam(crystal, kObjOrientation, 1, 1);
        m_actionState = 2;
        return false;
    }
    if (m_actionState == 2) {
        const float q = EaseIn(Progress(elapsed, kCrystalSlideMs));
        // With the eased value at 0.5, the red crystal is halfway along its slide, at (123.5,
        // 480.5).
        SetObjectParamF(crystal, kObjPosition, look.slideFrom.x + look.slideBy.x * q,
                        look.slideFrom.y + look.slideBy.y * q);
        if (look.slideTurn != 0.0f)
            SetObjectParamF(crystal, kObjRotation, look.slideTurn * q, 0.0f);
        if (elapsed < kCrystalSlideMs)
            return false;
        Cue(look.dropCue);
        const EAniObject* object = GetAniObject(crystal);
        // The drop starts from the object's real position, or from the computed end of the slide
        // when the object is missing, so the path stays continuous.
        m_fallFrom = object ? object->GetPosition()
                            : PointF{look.slideFrom.x + look.slideBy.x, look.slideFrom.y + look.slideBy.y};
        m_fallTo = {m_fallFrom.x + look.dropBy.x, m_fallFrom.y + look.dropBy.y};
        PulseInContact(look.pulsed);
        StartSparks(look.sparks, look.sparkMin, look.sparkMax, look.sparkColour);
        m_actionState = 3;
        m_actionStartTime = static_cast<int>(now);
        return false;
    }
    const float q = Progress(elapsed, kCrystalDropMs);
    const float x = m_fallFrom.x + (m_fallTo.x - m_fallFrom.x) * q;
    const float y = m_fallFrom.y + (m_fallTo.y - m_fallFrom.y) * q;
    // For red the turn runs from -0.785 through about 0.236 at half time to about 1.257 at the
    // end. The item below receives that same final angle.
    const float turn = look.dropTurn * q + look.dropTurnBase;
    SetObjectParamF(crystal, kObjPosition, x, y);
    SetObjectParamF(crystal, kObjRotation, turn, 0.0f);
    if (elapsed < kCrystalDropMs)
        return false;
    Cue(look.dropCue);
    // The item is moved to the crystal's final place plus its own offset. When it is not found,
    // the sequence still ends normally.
    if (CScreenItem* item = FindItemById(look.item, -1, false)) {
        item->x = static_cast<int>(x + look.itemOffset.x);
        item->y = static_cast<int>(y + look.itemOffset.y);
        SetObjectParamF(item->object, kObjRotation, turn, 0.0f);
        SetObjectParamF(item->object, kObjPosition, x + look.itemOffset.x, y + look.itemOffset.y);
        item->hintPositions.push_back({{}, static_cast<int>(look.itemHint.x), static_cast<int>(look.itemHint.y)});
        item->hasHintPositions = true;
    }
    m_actionState = -1;
    m_actionStartTime = -1;
    return true;
}
