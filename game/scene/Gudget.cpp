/*
 * Runs a pointer ornament built from sprite parts, loaded in three colour rings of which the
 * current one is drawn. Start begins a flight along an arc; when Update sees it end, the ring
 * follows the pointer and OnMouseMove starts to react. OnMouseMove turns the distance to the
 * target into a band, a finer level and a square zone, and Update uses these for spin, sounds and
 * the on-target event. Timers hold -1 until the next Update stamps them, and fades are polled
 * there too, so Update must run regularly for any change of state to finish.
 */
#include "game/scene/Gudget.h"

#include "engine/core/InputState.h"
#include "engine/data/Log.h"
#include "engine/data/XmlDocument.h"
#include "engine/scene/SceneMath.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdlib>

namespace {

using engine::TruncToInt;

// Indexed by the same number as SetValue takes and the saved "color" holds, so reordering the
// folders changes what existing saves show.
constexpr std::u16string_view kRingFolders[CGudget::kRingCount] = {
    u"interface1/gudget/blue/", u"interface1/gudget/green/", u"interface1/gudget/red/"};

// Where each part sits relative to the ring's centre, before its own position.
constexpr PointF kPartOffsets[CGudget::kPartCount] = {
    {4.0f, 33.0f},      {-5.0f, -5.0f},   {-5.0f, -5.0f},   {-162.0f, -158.0f}, {-68.0f, -64.0f},  {-135.0f, -132.0f},
    {-162.0f, -158.0f}, {-69.0f, -65.0f}, {-69.0f, -64.0f}, {-162.0f, -158.0f}, {-162.0f, -158.0f}};
// Render goes through the parts in this order rather than by index: part 7 comes first and the
// fire part 0 only fourth.
constexpr int kDrawOrder[CGudget::kPartCount] = {7, 1, 2, 0, 3, 4, 5, 6, 8, 9, 10};
// The parts ShowRing raises to full alpha. The others stay as they are on showing, because the
// distance to the target decides their alpha.
constexpr int kShowParts[] = {3, 4, 6, 9, 10};
// Faded as one group by effect 0, with an alpha that follows the band and level.
constexpr int kGlowParts[] = {1, 2, 7, 8};

// The fly-in arc: radius 700 about a point 700 to the right of the pointer, from 150 to 180
// degrees, so the ring rises from below into the pointer.
constexpr float kArcRadius = 700.0f;
constexpr float kArcStart = 2.6179938f;
constexpr float kArcSweep = 0.5235988f;
// Time in which the rotation value grows by 1 at factor 1; UpdateSpin multiplies that rate by up
// to 8.
constexpr float kSpinPeriodMs = 3000.0f;
// The wait must be exceeded, not just reached: a dwell stamped at 1000 reports at 1011 or later.
constexpr int kDwellMs = 10;
constexpr int kSoundFadeMs = 300;
constexpr int kBandChangeMs = 250;
// The target's squares: inside the inner the pointer is on it, inside the outer near it.
constexpr float kInnerHalf = 65.0f;
// The strip between the squares keeps the zone from flickering at the edge: entering it from
// inside re-arms the target event but does not yet count as leaving.
constexpr float kOuterHalf = 80.0f;

bool InSquare(PointF point, PointF centre, float half) {
    // Left and top inclusive, right and bottom exclusive, as every rectangle here.
    return point.x >= centre.x - half && point.x < centre.x + half && point.y >= centre.y - half &&
           point.y < centre.y + half;
}

// Reads the pointer as it is now, for the places where Update or SetShown must place the ring
// without a mouse event.
PointF Pointer() {
    const EInputState& input = GlobalInputState();
    return {static_cast<float>(input.mouseX), static_cast<float>(input.mouseY)};
}

} // namespace

std::u16string CGudget::PartFileName(int ring, int part) {
    if (ring < 0 || ring >= kRingCount || part < 0 || part >= kPartCount)
        return {};
    std::u16string name(kRingFolders[ring]);
    if (part == 0)
        return name + u"cobj_fire.xml";
    // File numbers run against the part index: with eleven parts, part 1 is number 9 and part 10
    // is number 0. The number is written as one character, so it must stay between 0 and 9.
    const int number = kPartCount - 1 - part;
    name += u"cobj_0";
    name += static_cast<char16_t>(u'0' + number);
    return name + u".xml";
}

// Takes the squared distance to spare a root; the limits are 37, 70 and 95 squared. A distance of
// 50 gives 2500 and so band 3, while exactly 37 is already band 3. It never returns 0, so an
// m_band of 0 makes the next move count as a change.
int CGudget::BandFor(float distance2) {
    if (distance2 < 1369.0f)
        return 4;
    if (distance2 < 4900.0f)
        return 3;
    if (distance2 < 9025.0f)
        return 2;
    return 1;
}

// Splits the space between two radii into steps of a tenth of the outer one, counted inwards from
// 0. For 95 and 70 the step is 9, so distance 80 gives 15 / 9 = 1. The result is -1 outside the
// two radii.
int CGudget::Closeness(PointF point, PointF target, int outer, int inner) {
    // An outer radius below 10 would make the integer step zero and the division at the end
    // invalid.
    if (inner >= outer || outer / 10 == 0)
        return -1;
    const float dx = point.x - target.x;
    const float dy = point.y - target.y;
    const float distance2 = dx * dx + dy * dy;
    if (distance2 > static_cast<float>(outer) * static_cast<float>(outer) ||
        distance2 < static_cast<float>(inner) * static_cast<float>(inner))
        return -1;
    return (outer - TruncToInt(std::sqrt(distance2))) / (outer / 10);
}

bool CGudget::Init() {
    bool complete = true;
    // LoadRing stands left of the && so that the remaining rings are still loaded after one has
    // failed.
    for (int ring = 0; ring < kRingCount; ++ring)
        complete = LoadRing(ring) && complete;
    m_color = 0;
    m_cues.AddCue(kDischargeCue, u"sounds/01/sg_026.ogg", kCueEffects | kCueLoop);
    m_cues.AddCue(kAuraCue, u"sounds/01/s13_000.ogg", kCueLoop);
    return complete;
}

// A part that fails to load makes the result false but does not stop the rest, so users of a part
// check for a null object.
bool CGudget::LoadRing(int ring) {
    bool complete = true;
    GudgetRing& target = m_rings[static_cast<std::size_t>(ring)];
    for (int part = 0; part < kPartCount; ++part) {
        GudgetRingPart& record = target.parts[static_cast<std::size_t>(part)];
        record.object = AddAniObject(PartFileName(ring, part));
        EAniObject* object = GetAniObject(record.object);
        if (!object) {
            complete = false;
            continue;
        }
        // Kept apart because LayOut overwrites the object's position; reading it back later would
        // add the offsets again and again.
        record.ownPosition = object->GetPosition();
        if (part == 1 || part == 2 || part == 4 || part == 7 || part == 8)
            object->SetOrientation(EAniObject::kOrientCentre);
        if (part == 0) {
            SetObjectParam(record.object, kObjPivotOffset, 126, 150);
            SetObjectParam(record.object, kObjPlay, 0, -1);
        }
        // These two start invisible; effects 1 to 3 bring them up near the target.
        if (part == 0 || part == 5)
            object->SetAlpha(0);
    }
    return complete;
}

EAniObject* CGudget::Part(int part) {
    return GetAniObject(CurrentRing().parts[static_cast<std::size_t>(part)].object);
}

void CGudget::Render(const SpriteHolder& holder) {
    // Only while it flies in or is in use, and not once faded away.
    if (!IsDrawn())
        return;
    for (const int part : kDrawOrder)
        DrawObject(holder, CurrentRing().parts[static_cast<std::size_t>(part)].object);
}

// Adds centre, part offset and the part's own position. With the centre at (400, 300), a part 0
// whose own position is (10, 20) lands at (414, 353).
void CGudget::LayOut() {
    GudgetRing& ring = CurrentRing();
    for (int part = 0; part < kPartCount; ++part) {
        const GudgetRingPart& record = ring.parts[static_cast<std::size_t>(part)];
        if (EAniObject* object = GetAniObject(record.object))
            object->SetPosition(m_centre.x + kPartOffsets[part].x + record.ownPosition.x,
                                m_centre.y + kPartOffsets[part].y + record.ownPosition.y);
    }
}

void CGudget::FadePart(int part, int alpha, int durationMs) {
    SetObjectParam(CurrentRing().parts[static_cast<std::size_t>(part)].object, kObjFadeTo, alpha, durationMs);
}

// Packs two alpha values into one parameter: 0 in the low byte and 255 in the next, 65280
// together.
void CGudget::PulsePart(int part, int durationMs) {
    SetObjectParam(CurrentRing().parts[static_cast<std::size_t>(part)].object, kObjPulseAlpha, 0 | (255 << 8),
                   durationMs);
}

// Alpha, animate and duration matter only to effect 0; the others use fixed times. Effects 1 to 3
// raise parts 0 and 5, effects 4 and 5 take them down again, and an unknown number does nothing.
void CGudget::RunEffect(int effect, int alpha, bool animate, int durationMs) {
    switch (effect) {
    case 0:
        for (const int part : kGlowParts) {
            if (animate)
                FadePart(part, alpha, durationMs);
            else if (EAniObject* object = Part(part))
                object->SetAlpha(static_cast<std::uint8_t>(alpha));
        }
        break;
    case 1:
        PulsePart(5, 1000);
        FadePart(0, 255, 1000);
        break;
    case 2:
        PulsePart(5, 1000);
        break;
    case 3:
        FadePart(0, 255, 1000);
        break;
    case 4:
        FadePart(5, 0, 500);
        FadePart(0, 0, 500);
        break;
    case 5:
        FadePart(0, 0, 500);
        break;
    default:
        break;
    }
}

void CGudget::ShowRing(bool show, bool animate) {
    auto apply = [&](int part, int alpha) {
        if (animate) {
            FadePart(part, alpha, 200);
        } else if (EAniObject* object = Part(part)) {
            // A fade still running would otherwise go on changing the alpha set here.
            object->StopFade();
            object->SetAlpha(static_cast<std::uint8_t>(alpha));
        }
    };
    // Showing and hiding are not mirror images: hiding clears the glow and fire parts as well,
    // which showing leaves alone.
    if (show) {
        for (const int part : kShowParts)
            apply(part, 255);
    } else {
        for (int part = 0; part < kPartCount; ++part)
            apply(part, 0);
    }
}

bool CGudget::IsRingFading() {
    // A fade-in touches only the sprites it shows; the glow may pulse on meanwhile.
    if (m_fadeState == kFadingIn) {
        for (const int part : kShowParts) {
            if (EAniObject* object = Part(part); object && object->IsFading())
                return true;
        }
        return false;
    }
    // Hiding fades every part, so the fade-out is over only when none is left fading. A missing
    // part counts as finished.
    for (int part = 0; part < kPartCount; ++part) {
        if (EAniObject* object = Part(part); object && object->IsFading())
            return true;
    }
    return false;
}

// The event lives only for this call, so a subscriber must not keep its address.
void CGudget::Notify(int code) {
    event_system::CEvent event(code);
    event_system::CEventPublisher::Publish(this, &event);
}

// With show set, the whole interaction state is reset and the flight begins at the next Update. In
// both cases mouse moves are ignored afterwards; the end of the flight is what enables them again.
void CGudget::Start(bool show) {
    if (show) {
        m_visible = true;
        ShowRing(true, false);
        m_zone = 0;
        m_band = 0;
        m_level = -1;
        m_lightFlags = 0;
        m_fadeState = kShown;
        m_dwellStart = -1;
        m_targetEventSent = false;
        m_timerStart = -1;
        m_state = kFlyingIn;
    }
    m_enabled = false;
}

void CGudget::SetShown(bool show, bool animate) {
    // Only the flag changes here; alphas and fade state stay as they were. SetShownAtOnce sets all
    // three.
    if (!animate) {
        m_visible = show;
        return;
    }
    // The visible flag stays set during the fade; Update clears it once no part is fading.
    if (!show) {
        m_fadeState = kFadingOut;
        ShowRing(false, true);
        m_cues.FadeOutAll();
        return;
    }
    if (m_visible && m_fadeState != kHidden && m_fadeState != kFadingOut)
        return;
    ShowRing(true, true);
    // This move has to precede the change to kFadingIn: OnMouseMove goes beyond the layout only in
    // kShown or kHidden. Update repeats the move when the fade-in ends.
    const PointF pointer = Pointer();
    OnMouseMove(TruncToInt(pointer.x), TruncToInt(pointer.y), 1);
    m_fadeState = kFadingIn;
}

void CGudget::SetShownAtOnce(bool show) {
    ShowRing(show, false);
    m_visible = show;
    m_fadeState = show ? kShown : kHidden;
}

void CGudget::SetValue(int color) {
    if (color < 0 || color >= kRingCount) {
        engine::LogWarning("gadget: ring colour %d refused, it must be 0 to %d", color, kRingCount - 1);
        return;
    }
    m_color = color;
}

// Null drops the target and fades out the parts that show closeness. Otherwise the point is
// copied, so the caller need not keep it.
void CGudget::SetTarget(const PointF* target) {
    if (!target) {
        m_hasTarget = false;
        for (const int part : {1, 2, 7, 5, 0, 8})
            FadePart(part, 0, 500);
        return;
    }
    m_hasTarget = true;
    m_target = *target;
    m_outerRadius2 = kOuterRadius2;
    m_innerRadius2 = kInnerRadius2;
}

void CGudget::StopSounds(bool stop) {
    if (!stop)
        return;
    m_cues.FadeOutAll();
    // With the flags cleared the cues count as not playing, so later Updates start again those
    // that still suit the state and band.
    m_soundFlags = 0;
}

// Takes the present rotation as the new base, so that a change of speed does not make the ring
// jump. A ring at 0.5 that enters band 4 goes on from 0.5 and reaches 4.5 after 1500 ms.
void CGudget::RestartSpin(int alpha) {
    m_timerStart = -1;
    m_spinBase = CurrentRing().rotation;
    RunEffect(0, alpha, true, kBandChangeMs);
}

// Moves the ring, then works out its reaction to the target. Types 0 and 1 use bands and levels,
// types 2 and 3 a continuous glow, and the zone is updated for all of them.
void CGudget::OnMouseMove(int x, int y, int type) {
    if (!m_enabled)
        return;
    const PointF point{static_cast<float>(x), static_cast<float>(y)};
    m_centre = point;
    LayOut();
    // Type 4 forgets the band and level so that the type 1 handling applies them afresh even if
    // the pointer has not moved.
    if (type == 4) {
        m_band = 0;
        m_level = -1;
        m_timerStart = -1;
        type = 1;
    }
    // Without a target, or during a fade, the ring only follows; band effects would start fades
    // that disturb the running one.
    if (!m_hasTarget || (m_fadeState != kShown && m_fadeState != kHidden))
        return;

    const float dx = point.x - m_target.x;
    const float dy = point.y - m_target.y;
    const float distance2 = dx * dx + dy * dy;
    // Falls linearly with the squared distance, from 255 at the inner radius to 0 at the outer;
    // midway between the squares it is 127.
    int glow = 0;
    if (distance2 < m_innerRadius2)
        glow = 255;
    else if (distance2 <= m_outerRadius2)
        glow = TruncToInt((m_outerRadius2 - distance2) / (m_outerRadius2 - m_innerRadius2) * 255.0f);

    if (type == 0 || type == 1) {
        const int band = BandFor(distance2);
        // Effects run on a change of band only, otherwise each mouse move would restart the fades.
        // Light flag 2 records that part 0 is raised and flag 1 that part 5 is pulsing.
        if (band != m_band) {
            m_band = band;
            int alpha = 0;
            if (band == 4) {
                alpha = 255;
                if (!(m_lightFlags & 2)) {
                    RunEffect(3);
                    m_lightFlags |= 2;
                }
                if (!(m_lightFlags & 1)) {
                    RunEffect(2);
                    m_lightFlags |= 1;
                }
            } else if (band == 3) {
                alpha = 219;
                // Stepping back from band 4 puts out part 0 but lets the pulse of part 5 go on.
                if (m_lightFlags & 2) {
                    RunEffect(5);
                    m_lightFlags &= ~2;
                }
                if (!(m_lightFlags & 1)) {
                    RunEffect(2);
                    m_lightFlags |= 1;
                }
            } else if (m_lightFlags != 0) {
                RunEffect(4);
                m_lightFlags = 0;
            }
            RestartSpin(alpha);
        }
        int level = -1;
        if (band == 2)
            level = Closeness(point, m_target, 95, 70);
        else if (band == 3)
            level = Closeness(point, m_target, 70, 37);
        if (level != m_level) {
            m_level = level;
            if (level != -1) {
                // Truncated divisions, taken as a byte: band 3 gives 233 to 248.
                const int alpha = band == 2 ? (219 * level + 219) / 10 : (36 * level + 36) / 10 - 26;
                // At distance 80 in band 2, level 1 gives 438 / 10 = 43. At distance 50 in band 3,
                // level 2 gives 10 - 26 = -16, which the mask turns into 240.
                RestartSpin(alpha & 0xFF);
            }
        }
    } else if (type == 2 || type == 3) {
        for (const int part : {1, 2, 7})
            FadePart(part, glow, 500);
        if (type == 2) {
            FadePart(5, glow, 500);
            FadePart(0, glow, 500);
        }
        FadePart(8, 255, 500);
    }

    const int previous = m_zone;
    if (InSquare(point, m_target, kInnerHalf)) {
        m_zone = 2;
    } else if (InSquare(point, m_target, kOuterHalf)) {
        m_zone = 1;
        if (m_targetEventSent) {
            m_targetEventSent = false;
            Notify(kEventTargetRearmed);
        }
    } else {
        m_zone = 0;
        if (previous != 0)
            m_targetEventSent = false;
        // A fast pointer can skip the strip between the squares, so both events are sent here.
        // Coming from the strip, any re-arming has already been reported and only the leaving
        // remains.
        if (previous == 2) {
            Notify(kEventLeftTarget);
            Notify(kEventTargetRearmed);
        } else if (previous == 1) {
            Notify(kEventLeftTarget);
        }
    }
    // The dwell must be unbroken: leaving the inner square starts the wait over.
    if (m_zone != 2)
        m_dwellStart = -1;
}

void CGudget::Update(std::uint32_t now) {
    // Taken before UpdateSounds can set the flag, so the aura and discharge cues start one Update
    // after the spin flag at the earliest.
    const bool turning = (m_soundFlags & kSoundSpin) != 0;
    if (m_state == kFlyingIn || m_state == kFollowing) {
        for (const GudgetRingPart& part : CurrentRing().parts)
            UpdateObject(now, part.object);
    }
    if (m_state == kFlyingIn) {
        if (m_timerStart == -1)
            m_timerStart = static_cast<int>(now);
        const float t = static_cast<float>(static_cast<std::int64_t>(now) - m_timerStart) / kFlyInMs;
        const PointF pointer = Pointer();
        if (t <= 1.0f) {
            // At t = 0 the centre is about 94 right of the pointer and 350 below it; at t = 1 it
            // is on the pointer. The pointer is read each time, so the arc moves along with it.
            const float angle = kArcStart + kArcSweep * t;
            m_centre = {pointer.x + kArcRadius + kArcRadius * std::cos(angle),
                        pointer.y + kArcRadius * std::sin(angle)};
            LayOut();
        } else {
            // State and enabling are set before the event, so a subscriber finds the ring already
            // following. The move after it would return at once if the ring were not enabled.
            m_state = kFollowing;
            m_timerStart = -1;
            m_enabled = true;
            Notify(kEventFlyInDone);
            OnMouseMove(TruncToInt(pointer.x), TruncToInt(pointer.y), 1);
        }
    } else if (m_state == kFollowing) {
        UpdateSpin(now);
        LayOut();
        if (m_fadeState == kFadingOut && !IsRingFading()) {
            m_fadeState = kHidden;
            m_visible = false;
        } else if (m_fadeState == kFadingIn && !IsRingFading()) {
            // Band effects were held back during the fade, so the current pointer position is
            // replayed once the ring is shown.
            m_fadeState = kShown;
            m_visible = true;
            const PointF pointer = Pointer();
            OnMouseMove(TruncToInt(pointer.x), TruncToInt(pointer.y), 1);
        }
        if (m_fadeState == kShown && m_zone == 2 && !m_targetEventSent) {
            if (m_dwellStart == -1)
                m_dwellStart = static_cast<int>(now);
            if (static_cast<std::int64_t>(now) - m_dwellStart > kDwellMs) {
                // Set before the event goes out, so one stay on the target reports once;
                // OnMouseMove clears it when the pointer leaves the inner square.
                m_targetEventSent = true;
                Notify(kEventOnTarget);
            }
        }
    }
    UpdateSounds(turning);
}

// The speed depends on band and level: 8 in band 4, 4.4 to 6 in band 3, and from 0.4 upwards in
// band 2. Band 3 at level 2 gives 5.2, so 1500 ms add 2.6 to the rotation.
void CGudget::UpdateSpin(std::uint32_t now) {
    if (m_timerStart == -1)
        m_timerStart = static_cast<int>(now);
    float factor = 1.0f;
    if (m_band == 4)
        factor = 8.0f;
    else if (m_band == 3)
        factor = static_cast<float>(4 * m_level + 4) / 10.0f + 4.0f;
    else if (m_level != -1)
        factor = static_cast<float>(4 * m_level + 4) / 10.0f;
    const float elapsed = static_cast<float>(static_cast<std::int64_t>(now) - m_timerStart);
    GudgetRing& ring = CurrentRing();
    ring.rotation = m_spinBase + elapsed / kSpinPeriodMs * factor;
    for (const int part : {5, 8, 9})
        SetObjectParamF(ring.parts[static_cast<std::size_t>(part)].object, kObjRotation, ring.rotation, 0.0f);
    // Part 2 turns at half speed and part 3 at half speed the other way, both derived from the
    // same rotation so they stay in step.
    SetObjectParamF(ring.parts[2].object, kObjRotation, ring.rotation / 2.0f, 0.0f);
    SetObjectParamF(ring.parts[3].object, kObjRotation, -ring.rotation / 2.0f, 0.0f);
}

void CGudget::UpdateSounds(bool turning) {
    if (m_state == kFollowing && (m_fadeState == kShown || m_fadeState == kFadingIn)) {
        if (!(m_soundFlags & kSoundSpin)) {
            // The flag is set even when there is no spin cue, because the other two cues wait for
            // it.
            m_soundFlags |= kSoundSpin;
            // Only a cue the table holds is asked for: the ring has no sound of its own.
            if (m_cues.FindCue(kSpinCue) != -1)
                m_cues.Play(kSpinCue, true, 0, kSoundFadeMs);
        }
    } else if (m_fadeState == kFadingOut || m_fadeState == kHidden) {
        if (m_soundFlags & kSoundSpin) {
            m_soundFlags &= ~kSoundSpin;
            if (m_cues.FindCue(kSpinCue) != -1)
                m_cues.Stop(kSpinCue, true, kSoundFadeMs);
        }
    }
    if (m_band == 2 && turning && !(m_soundFlags & kSoundAura)) {
        m_soundFlags |= kSoundAura;
        m_cues.Play(kAuraCue, true, 0, kSoundFadeMs);
    }
    // Bands 3 and 4 keep the flag, so returning from there to band 2 does not ask for the aura
    // again; dropping back to band 1 does allow it.
    if (m_band == 0 || m_band == 1)
        m_soundFlags &= ~kSoundAura;
    if (m_band == 4 && turning && !(m_soundFlags & kSoundDischarge)) {
        m_soundFlags |= kSoundDischarge;
        m_cues.Play(kDischargeCue, true, 0, kSoundFadeMs);
    } else if ((m_soundFlags & kSoundDischarge) && m_band != 4) {
        m_cues.Stop(kDischargeCue, true, kSoundFadeMs);
        m_soundFlags &= ~kSoundDischarge;
    }
}

bool CGudget::SaveState(TiXmlElement* parent) const {
    if (!parent)
        return false;
    TiXmlElement info("gudget_info");
    info.SetAttribute("enable", m_enabled ? "1" : "0");
    info.SetAttribute("visible", m_visible ? "1" : "0");
    info.SetAttribute("color", m_color);
    info.SetAttribute("state", m_state);
    // Target coordinates are cut to whole numbers, 120.7 to 120; without a target both attributes
    // are left out.
    if (m_hasTarget) {
        info.SetAttribute("find_pos_x", TruncToInt(m_target.x));
        info.SetAttribute("find_pos_y", TruncToInt(m_target.y));
    }
    // TinyXML inserts a copy, so the local element may go out of scope.
    parent->InsertEndChild(info);
    return true;
}

bool CGudget::LoadState(const TiXmlElement* parent) {
    const TiXmlElement* info = parent ? parent->FirstChildElement("gudget_info") : nullptr;
    if (!info)
        return false;
    m_enabled = XmlAttributeInt(info, "enable", 0) != 0;
    int state = 0;
    if (XmlQueryInt(info, "state", state)) {
        // Only a state within the known range is taken, since Update has no branch for any other;
        // a bad value leaves the present one.
        if (state >= 0 && state <= kFollowing)
            m_state = state;
        else
            engine::LogWarning("gudget_info: state %d out of range, kept %d", state, m_state);
    }
    // The colour is settled before SetShownAtOnce below, which sets alphas on the current ring
    // only. A missing attribute counts as ring 0.
    const int color = XmlAttributeInt(info, "color", 0);
    if (color >= 0 && color < kRingCount)
        m_color = color;
    else
        engine::LogWarning("gudget_info: colour %d out of range, kept %d", color, m_color);
    int x = 0;
    int y = 0;
    // Both coordinates are needed; with one missing, the target set earlier stays.
    if (XmlQueryInt(info, "find_pos_x", x) && XmlQueryInt(info, "find_pos_y", y)) {
        const PointF target{static_cast<float>(x), static_cast<float>(y)};
        SetTarget(&target);
    }
    SetShownAtOnce(XmlAttributeInt(info, "visible", 0) != 0);
    return true;
}
