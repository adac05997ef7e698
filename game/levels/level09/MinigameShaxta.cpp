/*
 * Moves four gears between three pins, with the gear index serving as its size rank: a gear may
 * land only on one of a lower index. A click goes through HitTest to Take or, while a gear is
 * carried, through DropTarget to Drop or FlyBack. Those steps change m_holdState, m_heldGear,
 * m_heldFromPin and the gear's held flag together, and keep m_pinTops in line with the pins and
 * levels in m_gears. Update reports the solve once the sparks have stopped. Init must run first,
 * as it makes the picture handles that the rest uses.
 */
#include "game/levels/level09/MinigameShaxta.h"

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/data/Log.h"
#include "engine/data/Random.h"
#include "engine/scene/ParticleSystem2d.h"
#include "game/scene/GameScene.h"

#include <string>

// Places count from the foot, so y falls by 36 or 37 for each gear: 384, 348, 311, 275. The pins
// stand in the same order as in kDropAreas and m_pinTops.
const PointF ShaxtaPlaces[3][4] = {
    {{74.0f, 384.0f}, {74.0f, 348.0f}, {74.0f, 311.0f}, {74.0f, 275.0f}},
    {{377.0f, 384.0f}, {377.0f, 348.0f}, {377.0f, 311.0f}, {377.0f, 275.0f}},
    {{672.0f, 384.0f}, {672.0f, 348.0f}, {672.0f, 311.0f}, {672.0f, 275.0f}},
};

namespace {

constexpr char16_t kShaxtaFolder[] = u"levels/level09_shaxta/minigames/";
constexpr const char16_t* kGearFronts[] = {u"cobj_03.xml", u"cobj_02.xml", u"cobj_01.xml", u"cobj_00.xml"};
constexpr const char16_t* kGearBacks[] = {u"cobj_07.xml", u"cobj_06.xml", u"cobj_05.xml", u"cobj_04.xml"};
constexpr const char16_t* kPinNames[] = {u"cobj_10.xml", u"cobj_09.xml", u"cobj_08.xml"};

constexpr char16_t kCueTake[] = u"берем шестеренку";
constexpr char16_t kCueRight[] = u"кладем шестеренку на штыри верно";
constexpr char16_t kCueWrong[] = u"неправильно положили шестеренку";

// Drop areas of the pins; the first is also where a gear without its picture is looked for.
constexpr platform::gfx::Rect kDropAreas[] = {{177, 257, 287, 521}, {477, 261, 587, 525}, {773, 262, 883, 526}};
constexpr int kSparkRate = 60;
constexpr int kSparkDurationMs = 500;
constexpr int kTargetPin = 2;

std::u16string ShaxtaName(const char16_t* file) {
    return std::u16string(kShaxtaFolder) + file;
}

// Left and top edges count, right and bottom do not: with left 10 and right 20, x from 10 to 19 is
// inside.
bool Inside(const platform::gfx::Rect& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

bool InRange(int value, int low, int high) {
    return value >= low && value <= high;
}

} // namespace

CMinigameShaxta::CMinigameShaxta() = default;

bool CMinigameShaxta::Init() {
    m_back = AddAniObject(ShaxtaName(u"back.xml"));
    m_frame = AddAniObject(ShaxtaName(u"im_01.xml"));
    for (int i = 0; i < kGearCount; ++i) {
        ShaxtaGear& gear = m_gears[static_cast<std::size_t>(i)];
        const PointF place = ShaxtaPlaces[0][i];
        gear.front = AddAniObjectAt(ShaxtaName(kGearFronts[i]), place, -1);
        SetObjectParam(gear.front, kObjPlay, 1, 1);
        gear.back = AddAniObjectAt(ShaxtaName(kGearBacks[i]), place, -1);
        gear.level = i;
    }
    for (int j = 0; j < kPinCount; ++j) {
        m_pinPictures[static_cast<std::size_t>(j)] = AddAniObject(ShaxtaName(kPinNames[j]));
        // -1 marks an empty pin and, being below every gear index, lets any gear land there.
        m_pinTops[static_cast<std::size_t>(j)] = -1;
    }
    m_pinTops[0] = kGearCount - 1;
    m_beam = AddAniObject(ShaxtaName(u"im_00.xml"));
    m_sparks = AddParticleSystem(u"particles/ps_button_in_mechanism.xml");
    if (ParticleSystem2d* sparks = GetParticleSystem(m_sparks)) {
        sparks->SetRate(kSparkRate);
        sparks->SetColor(0xFFFFFFFFu, true);
        sparks->SetUniformScale(1.0f);
        sparks->SetSpeedRange(20, 60);
        sparks->SetDuration(kSparkDurationMs);
    }
    m_cues.AddCue(kCueTake, u"sounds/01/sg_003.ogg", 0);
    m_cues.AddCue(kCueRight, u"sounds/01/si_005.ogg", 0);
    m_cues.AddCue(kCueWrong, u"sounds/01/sg_007.ogg", 0);
    return true;
}

void CMinigameShaxta::PlaceGear(int gear, int pin, int level) {
    const PointF place = ShaxtaPlaces[pin][level];
    const ShaxtaGear& g = m_gears[static_cast<std::size_t>(gear)];
    SetObjectParamF(g.front, kObjPosition, place.x, place.y);
    SetObjectParamF(g.back, kObjPosition, place.x, place.y);
}

// Leaves the cursor kind and m_reported as they are, which is why RestoreFrom sets both itself
// after calling this.
void CMinigameShaxta::Reset() {
    for (int i = 0; i < kGearCount; ++i) {
        ShaxtaGear& gear = m_gears[static_cast<std::size_t>(i)];
        gear.pin = 0;
        gear.level = i;
        gear.held = 0;
        SetObjectParam(gear.front, kObjPlay, 1, 1);
        PlaceGear(i, 0, i);
    }
    m_pinTops = {-1, -1, -1};
    m_pinTops[0] = kGearCount - 1;
    m_flash = false;
    m_hoverGear = -1;
    m_spare = -1;
    m_heldGear = -1;
    m_heldFromPin = -1;
    m_holdState = 0;
    m_onTarget = 0;
}

int CMinigameShaxta::OnMessage(int message, int /*parameter*/) {
    if (message == kMessageReset)
        Reset();
    return -1;
}

// RestoreFrom has to pop in exactly this order. The pin tops come after 18 plain ints: 1 for the
// cursor, 12 for the gears and 5 for the hold, hover and carry values.
void CMinigameShaxta::SaveTo(GameScene& level) const {
    level.PushSaveInt(m_cursorKind);
    for (const ShaxtaGear& gear : m_gears) {
        level.PushSaveInt(gear.held);
        level.PushSaveInt(gear.level);
        level.PushSaveInt(gear.pin);
    }
    level.PushSaveInt(m_holdState);
    level.PushSaveInt(m_hoverGear);
    level.PushSaveInt(m_spare);
    level.PushSaveInt(m_heldGear);
    level.PushSaveInt(m_heldFromPin);
    level.PushSaveIntArray(m_pinTops.data(), kPinCount);
    level.PushSaveInt(m_flash ? 1 : 0);
    level.PushSaveInt(m_onTarget);
    level.PushSaveInt(m_reported ? 1 : 0);
}

void CMinigameShaxta::RestoreFrom(GameScene& level) {
    level.PopSaveInt(&m_cursorKind);
    for (ShaxtaGear& gear : m_gears) {
        level.PopSaveInt(&gear.held);
        level.PopSaveInt(&gear.level);
        level.PopSaveInt(&gear.pin);
    }
    level.PopSaveInt(&m_holdState);
    level.PopSaveInt(&m_hoverGear);
    level.PopSaveInt(&m_spare);
    level.PopSaveInt(&m_heldGear);
    level.PopSaveInt(&m_heldFromPin);
    m_pinTops = {-1, -1, -1};
    level.PopSaveIntArray(m_pinTops.data(), kPinCount);
    // Popped as ints so that a value other than 0 or 1 can still be refused below; a bool would
    // turn a 7 into true.
    int flash = m_flash ? 1 : 0;
    int reported = m_reported ? 1 : 0;
    level.PopSaveInt(&flash);
    level.PopSaveInt(&m_onTarget);
    level.PopSaveInt(&reported);
    m_flash = flash != 0;
    m_reported = reported != 0;
    if (!InRange(flash, 0, 1) || !InRange(reported, 0, 1) || !IsRestorable()) {
        engine::LogWarning("gear puzzle: the saved gears are not a puzzle state; the puzzle starts again");
        Reset();
        m_cursorKind = kCursorNormal;
        m_reported = false;
    }
}

// A saved set must be one the moves can reach: on every pin the gears (a carried one counted on
// the pin it came from, and only as its top) stand in index order at places 0, 1, 2, ..., the
// pin top names the highest gear not carried, and the target count is the gears on the last pin.
bool CMinigameShaxta::IsRestorable() const {
    if (m_cursorKind != kCursorNormal && m_cursorKind != kCursorTake)
        return false;
    // The spare value is only carried through saves and never read.
    if (!InRange(m_holdState, 0, 1) || !InRange(m_hoverGear, -1, kGearCount - 1) ||
        !InRange(m_heldGear, -1, kGearCount - 1) || !InRange(m_heldFromPin, -1, kPinCount - 1) ||
        !InRange(m_onTarget, 0, kGearCount))
        return false;
    // Hold state, carried gear and home pin are either all set or all unset. A hold state of 1
    // with gear -1 would make OnMouseMove index the gears with -1.
    if ((m_holdState == 1) != (m_heldGear != -1) || (m_heldGear == -1) != (m_heldFromPin == -1))
        return false;
    int onTarget = 0;
    for (int i = 0; i < kGearCount; ++i) {
        const ShaxtaGear& gear = m_gears[static_cast<std::size_t>(i)];
        if (!InRange(gear.held, 0, 1) || !InRange(gear.pin, 0, kPinCount - 1) ||
            !InRange(gear.level, 0, kGearCount - 1))
            return false;
        if ((gear.held == 1) != (i == m_heldGear))
            return false;
        if (gear.pin == kTargetPin)
            ++onTarget;
    }
    if (onTarget != m_onTarget)
        return false;
    if (m_heldGear != -1 && m_gears[static_cast<std::size_t>(m_heldGear)].pin != m_heldFromPin)
        return false;
    for (int pin = 0; pin < kPinCount; ++pin) {
        int count = 0;
        int top = -1;
        bool carriedSeen = false;
        for (int i = 0; i < kGearCount; ++i) {
            const ShaxtaGear& gear = m_gears[static_cast<std::size_t>(i)];
            if (gear.pin != pin)
                continue;
            // The loop meets a pin's gears from the foot up, so each level must equal the number
            // already met. Gears 0 and 2 on one pin need levels 0 and 1 and a pin top of 2, or of
            // 0 while gear 2 is carried. A gear met after the carried one means the carried one
            // was not on top.
            if (carriedSeen || gear.level != count)
                return false;
            ++count;
            if (gear.held == 1)
                carriedSeen = true;
            else
                top = i;
        }
        if (m_pinTops[static_cast<std::size_t>(pin)] != top)
            return false;
    }
    return true;
}

platform::gfx::Rect CMinigameShaxta::FrontRect(int gear) {
    if (EAniObject* front = GetAniObject(m_gears[static_cast<std::size_t>(gear)].front))
        return front->GetScreenRect();
    return kDropAreas[0];
}

// A higher index stands higher, so a gear is covered when its pin also holds a higher one. A
// covered gear does not end the search: where pictures overlap, a free gear of lower index can
// still be found.
int CMinigameShaxta::HitTest(int x, int y) {
    for (int i = kGearCount - 1; i >= 0; --i) {
        if (!Inside(FrontRect(i), x, y))
            continue;
        bool covered = false;
        for (int above = i + 1; above < kGearCount; ++above)
            covered =
                covered || m_gears[static_cast<std::size_t>(above)].pin == m_gears[static_cast<std::size_t>(i)].pin;
        if (!covered)
            return i;
    }
    return -1;
}

int CMinigameShaxta::OnLButtonDown(int x, int y, int /*keys*/) {
    if (m_holdState == 0) {
        const int gear = HitTest(x, y);
        if (gear != -1)
            Take(gear, x, y);
    } else {
        Drop(x, y);
    }
    return -1;
}

// The gear keeps its pin and level while carried, and m_onTarget does not change; FlyBack and Drop
// both build on that.
void CMinigameShaxta::Take(int gear, int x, int y) {
    m_cues.Play(kCueTake);
    ShaxtaGear& g = m_gears[static_cast<std::size_t>(gear)];
    m_heldGear = gear;
    m_heldFromPin = g.pin;
    m_holdState = 1;
    g.held = 1;
    int below = -1;
    // The nearest lower index on the same pin becomes the new top. Taking gear 3 from a pin with
    // 0, 1 and 3 leaves 1; taking a lone gear leaves -1.
    for (int i = gear - 1; i >= 0 && below == -1; --i) {
        if (m_gears[static_cast<std::size_t>(i)].pin == g.pin)
            below = i;
    }
    m_pinTops[static_cast<std::size_t>(g.pin)] = below;
    const platform::gfx::Rect rect = FrontRect(gear);
    // A front picture of 80 by 100 gives offsets of -40 and -30: half the size back from the
    // pointer, then 20 down.
    g.dragX = static_cast<float>(-(rect.right - rect.left) / 2);
    g.dragY = static_cast<float>(-(rect.bottom - rect.top) / 2 + 20);
    m_cursorKind = kCursorNormal;
    m_hoverGear = -1;
    // The hold is already set here, so the gear goes to the pointer at the click without waiting
    // for the first move.
    OnMouseMove(x, y, 0);
}

// Take has already lowered the top of the home pin, so the gear may also go back there: with gear
// 3 taken from pin 0 the top is 2, and 2 < 3.
int CMinigameShaxta::DropTarget(int x, int y) const {
    for (int j = 0; j < kPinCount; ++j) {
        if (Inside(kDropAreas[j], x, y) && m_pinTops[static_cast<std::size_t>(j)] < m_heldGear)
            return j;
    }
    return -1;
}

void CMinigameShaxta::Drop(int x, int y) {
    const int pin = DropTarget(x, y);
    if (pin == -1) {
        FlyBack();
        return;
    }
    const int gear = m_heldGear;
    // The carried gear was still counted on its home pin, so only a move onto or off the last pin
    // changes the count.
    if (pin == kTargetPin && m_heldFromPin != kTargetPin)
        ++m_onTarget;
    else if (m_heldFromPin == kTargetPin && pin != kTargetPin)
        --m_onTarget;

    ShaxtaGear& g = m_gears[static_cast<std::size_t>(gear)];
    g.pin = pin;
    g.held = 0;
    // DropTarget passes only pins whose gears all have lower indices, so the last match is the top
    // one: gears 0 and 1 at places 0 and 1 give the new gear place 2. The gear itself is skipped,
    // or on its home pin it would count as its own support.
    int level = 0;
    for (int i = 0; i < kGearCount; ++i) {
        if (i != gear && m_gears[static_cast<std::size_t>(i)].pin == pin)
            level = m_gears[static_cast<std::size_t>(i)].level + 1;
    }
    g.level = level;
    PlaceGear(gear, pin, level);
    m_pinTops[static_cast<std::size_t>(pin)] = gear;

    // Right means the last pin with every lower index already there. Gear 1 dropped on an empty
    // last pin is a legal move and stays, yet plays the wrong cue.
    bool correct = pin == kTargetPin;
    for (int i = 0; i < gear && correct; ++i)
        correct = m_gears[static_cast<std::size_t>(i)].pin == kTargetPin;
    if (correct) {
        StartSparks(gear);
        m_cues.Play(kCueRight);
        if (m_onTarget == kGearCount)
            m_solved = true;
    } else {
        m_cues.Play(kCueWrong);
    }
    m_holdState = 0;
    m_heldGear = -1;
    m_heldFromPin = -1;
}

void CMinigameShaxta::StartSparks(int gear) {
    // The gear index can stand for the place because a correct gear has all lower ones beneath it.
    const PointF place = ShaxtaPlaces[kTargetPin][gear];
    m_sparkArea.x = static_cast<int>(place.x);
    m_sparkArea.y = static_cast<int>(place.y);
    if (EAniObject* front = GetAniObject(m_gears[static_cast<std::size_t>(gear)].front)) {
        const platform::gfx::Rect rect = front->GetScreenRect();
        m_sparkArea.width = rect.right - rect.left;
        m_sparkArea.height = rect.bottom - rect.top;
    } else {
        m_sparkArea.width = 100;
        m_sparkArea.height = 100;
    }
    if (ParticleSystem2d* sparks = GetParticleSystem(m_sparks)) {
        sparks->SetPositionInt(m_sparkArea.x, m_sparkArea.y);
        sparks->SetRate(kSparkRate);
        sparks->Start(-1);
    }
}

void CMinigameShaxta::FlyBack() {
    if (m_heldGear == -1)
        return;
    ShaxtaGear& g = m_gears[static_cast<std::size_t>(m_heldGear)];
    g.pin = m_heldFromPin;
    g.held = 0;
    PlaceGear(m_heldGear, g.pin, g.level);
    // Undoes the lowering done in Take; otherwise DropTarget would judge by the gear below and let
    // a gear land on one of a higher index.
    m_pinTops[static_cast<std::size_t>(g.pin)] = m_heldGear;
    m_holdState = 0;
    m_heldGear = -1;
    m_heldFromPin = -1;
    m_hoverGear = -1;
    m_cues.Play(kCueWrong);
}

int CMinigameShaxta::OnRButtonDown(int /*x*/, int /*y*/, int /*keys*/) {
    FlyBack();
    return -1;
}

void CMinigameShaxta::OnMouseMove(int x, int y, int /*keys*/) {
    if (m_holdState == 1) {
        const ShaxtaGear& g = m_gears[static_cast<std::size_t>(m_heldGear)];
        const float px = static_cast<float>(x) + g.dragX;
        const float py = static_cast<float>(y) + g.dragY;
        SetObjectParamF(g.front, kObjPosition, px, py);
        SetObjectParamF(g.back, kObjPosition, px, py);
        return;
    }
    const int gear = HitTest(x, y);
    if (gear == -1) {
        m_hoverGear = -1;
        m_cursorKind = kCursorNormal;
        for (const ShaxtaGear& g : m_gears) {
            SelectAnimation(g.front, 0);
            SelectAnimation(g.back, 0);
        }
        return;
    }
    m_hoverGear = gear;
    m_cursorKind = kCursorTake;
    // The gear hovered before needs no clearing here, since Render selects the animations again
    // from m_hoverGear.
    SelectAnimation(m_gears[static_cast<std::size_t>(gear)].back, 1);
}

void CMinigameShaxta::SelectAnimation(int handle, int animation) {
    SetObjectParam(handle, kObjPlay, animation, 0);
}

void CMinigameShaxta::Update(std::uint32_t now) {
    m_cues.Update(now);
    if (EGame* game = GetGame())
        game->Command(kCmdSetCursorKind, m_cursorKind);
    UpdateObject(now, m_sparks);
    ParticleSystem2d* sparks = GetParticleSystem(m_sparks);
    // Keeps out the unset size of -1, with which the remainder would be taken by 0. A height of
    // 100 gives a divisor of 101, so the offset can reach the far edge.
    if (sparks && m_sparkArea.width >= 0 && m_sparkArea.height >= 0) {
        const int dy = RandomInt() % (m_sparkArea.height + 1);
        const int dx = RandomInt() % (m_sparkArea.width + 1);
        sparks->SetPositionInt(m_sparkArea.x + dx, m_sparkArea.y + dy);
    }
    // Without sparks there is no burst to wait for: the solve is told at once.
    const bool burstOver = !sparks || !sparks->IsRunning();
    if (burstOver && m_solved && !m_reported) {
        // Set before publishing, so a listener that leads back into Update cannot cause a second
        // event.
        m_reported = true;
        event_system::CEvent solvedEvent(kEventSolved);
        Publish(static_cast<event_system::CEventPublisher*>(this), &solvedEvent);
    }
}

// Draws from back to front, with the frame between the back and front pictures of the standing
// gears. The carried gear is left out of both passes and drawn whole afterwards, so it passes over
// the frame and the other gears.
void CMinigameShaxta::Render(const SpriteHolder& holder) {
    DrawObject(holder, m_back);
    for (int j = 0; j < kPinCount; ++j) {
        // A carried gear does not count, so taking the last gear off a pin hides that pin's
        // picture.
        bool footTaken = false;
        for (const ShaxtaGear& g : m_gears)
            footTaken = footTaken || (g.held == 0 && g.pin == j && g.level == 0);
        if (footTaken)
            DrawObject(holder, m_pinPictures[static_cast<std::size_t>(j)]);
    }
    for (int i = 0; i < kGearCount; ++i) {
        if (i == m_heldGear)
            continue;
        const ShaxtaGear& g = m_gears[static_cast<std::size_t>(i)];
        SelectAnimation(g.back, i == m_hoverGear ? 1 : 0);
        DrawObject(holder, g.back);
    }
    // One object supplies three layers, so each draw must directly follow its own animation
    // choice.
    SelectAnimation(m_frame, 0);
    DrawObject(holder, m_frame);
    SelectAnimation(m_frame, 1);
    DrawObject(holder, m_frame);
    SelectAnimation(m_frame, 2);
    DrawObject(holder, m_frame);
    for (int i = 0; i < kGearCount; ++i) {
        if (i == m_heldGear)
            continue;
        const ShaxtaGear& g = m_gears[static_cast<std::size_t>(i)];
        SelectAnimation(g.front, i == m_hoverGear ? 2 : 1);
        DrawObject(holder, g.front);
        // A gear with the next index standing on its pin gets its front drawn again with animation
        // 0 over the first. The bound keeps the last gear from looking past the array.
        if (i + 1 < kGearCount) {
            const ShaxtaGear& next = m_gears[static_cast<std::size_t>(i + 1)];
            if (next.pin == g.pin && next.held == 0) {
                SelectAnimation(g.front, 0);
                DrawObject(holder, g.front);
            }
        }
    }
    if (m_heldGear != -1) {
        const ShaxtaGear& g = m_gears[static_cast<std::size_t>(m_heldGear)];
        SelectAnimation(g.back, 0);
        DrawObject(holder, g.back);
        SelectAnimation(g.front, 1);
        DrawObject(holder, g.front);
    }
    DrawObject(holder, m_beam);
    DrawObject(holder, m_sparks);
}
