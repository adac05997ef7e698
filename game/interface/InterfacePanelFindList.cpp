// The find list on the paper: its entries and their timed states, the hover lighting of both
// rows, drawing, the cross-out, key-item screens, completed screens and the collect-all sweep.
#include "game/interface/InterfacePanelScene.h"

#include "engine/core/InputState.h"
#include "engine/data/Log.h"
#include "engine/data/Random.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneMath.h"
#include "game/interface/PanelLayout.h"

#include <algorithm>
#include <cmath>

namespace {

using engine::TruncToInt;
using namespace panel_layout;

constexpr float kTwoPi = 2.0f * engine::kPi;
constexpr float kHalfPi = engine::kPi / 2.0f;
constexpr float kLightFadeMs = 50.0f;
constexpr float kEntryFadeMs = 500.0f;
constexpr int kAllTakenTextX = 578;
constexpr float kAllTakenTextBelowPaper = 44.0f;
constexpr std::uint32_t kAllTakenFadeInMs = 1000;
constexpr std::uint32_t kAllTakenHideMs = 300;
constexpr std::uint32_t kAllTakenSweepHideMs = 400;
constexpr int kCloseAfterAllTakenMs = 300;
// The sweep runs from the middle of the item row to both ends.
constexpr PointF kSweepCentre{547.0f + kHalfCell, 685.0f};
// The fronts travel 264.5 to either side of the centre and stay on one height.
constexpr PointF kSweepHalfSpan{582.5f - 318.0f, 0.0f};
constexpr float kSweepEmitSeconds = 1.0f;
constexpr float kSweepEndSeconds = 1.5f;

// Both times are widened before subtracting, so the unsigned clock and the signed start do not
// mix. The result means something only after a start has been stamped; with -1 it is merely now +
// 1.
float Elapsed(std::uint32_t now, int start) {
    return static_cast<float>(static_cast<std::int64_t>(now) - start);
}

// A picture's look, kept while the panel borrows the object to draw it in a place.
struct SavedLook {
    // The constructor notes the look and the destructor puts it back at the end of the scope, so
    // the drawing code may change the object freely. The object must outlive this holder.
    explicit SavedLook(EAniObject& object)
        : object(object), animation(object.GetCurrentAnimation()), loops(object.GetLoopCount()),
          position(object.GetPosition()), visible(object.IsVisible()), orientation(object.GetOrientation()),
          color(object.GetColor()), scale(object.GetScale()), rotation(object.GetRotation()) {}
    // A copy would restore the same object a second time, over changes made in between.
    SavedLook(const SavedLook&) = delete;
    SavedLook& operator=(const SavedLook&) = delete;
    ~SavedLook() {
        // Only a borrowed animation is put back, so the picture's own play runs on undisturbed.
        if (object.GetCurrentAnimation() != animation)
            object.PlayAnimation(animation, loops);
        object.SetPositionVector(position);
        object.SetVisible(visible);
        object.SetOrientation(orientation);
        object.SetColor(color, true);
        object.SetScaleVector(scale);
        object.SetRotation(rotation);
    }

    EAniObject& object;
    int animation;
    int loops;
    PointF position;
    bool visible;
    int orientation;
    std::uint32_t color;
    PointF scale;
    float rotation;
};

} // namespace

// ---- Building the list ----

int InterfacePanelScene::AddFindListEntry(int listType, const std::u16string& id, int picture,
                                          const std::u16string* name, bool shown, bool locked, bool fadeWhenTaken,
                                          int variant, CScreenItem* item) {
    if (listType != kListInventory || !name || !item)
        return -1;
    // A list built while an older one is remembered may not grow past it, because
    // MarkChangedFindListEntries compares the two place by place and gives up when their sizes
    // differ.
    if (!m_previousFindList.empty() && m_findList.size() >= m_previousFindList.size())
        return -1;
    const int index = static_cast<int>(m_findList.size());
    // This limit also guards the rectangle lookup below, which is indexed by place.
    if (index >= kPlaceCount) {
        engine::LogWarning("interface panel: find list entry %d refused, the paper has %d places", index + 1,
                           kPlaceCount);
        return -1;
    }
    PanelFindListEntry entry;
    entry.item = item;
    entry.name = *name;
    entry.id = id;
    entry.picture = picture;
    entry.locked = locked;
    entry.shown = shown;
    entry.fadeWhenTaken = fadeWhenTaken;
    entry.variant = variant;
    // The four numbers are left, top, right and bottom of the place. UpdateFindList shifts them by
    // the key-items offset for its hover test, so they are stored without it.
    const int* rect = kFindPlaceRects[index];
    entry.placeLeft = rect[0];
    entry.placeTop = rect[1];
    entry.placeRight = rect[2];
    entry.placeBottom = rect[3];
    m_findList.push_back(std::move(entry));
    return index;
}

void InterfacePanelScene::MarkChangedFindListEntries() {
    if (m_findList.size() != m_previousFindList.size())
        return;
    std::size_t changed = 0;
    for (std::size_t k = 0; k < m_findList.size(); ++k) {
        PanelFindListEntry& entry = m_findList[k];
        const PanelFindListEntry& previous = m_previousFindList[k];
        // State and start time are taken over from the same place in the old list, so a fade under
        // way carries on where it was. The alpha is not copied: for a timed fade UpdateFindList
        // works it out again from the start time.
        entry.state = previous.state;
        entry.stateStart = previous.stateStart;
        const bool sameId = entry.id == previous.id;
        // A place the paper is clearing goes on clearing, shown or not: its owner waits for the
        // report its fade gives.
        if (sameId && previous.state == PanelFindListEntry::kCleared)
            continue;
        // A new id, a new variant or a hidden entry makes the place fade in from nothing. An entry
        // with an empty id is left out, so a list holding one does not count as replaced whole.
        if ((!sameId || entry.variant != previous.variant || !entry.shown) && !entry.id.empty()) {
            entry.state = PanelFindListEntry::kAppearing;
            entry.stateStart = -1;
            entry.alpha = 0;
            ++changed;
        } else if (sameId && entry.locked != previous.locked) {
            entry.state = PanelFindListEntry::kLockChanged;
            entry.stateStart = -1;
        }
    }
    // A list replaced whole fades in with its place backings.
    if (changed == m_findList.size()) {
        // Zero makes RenderFindList draw the backing with the entry's own alpha. UpdateFindList
        // sets it back to -1 when the entry has finished appearing.
        for (PanelFindListEntry& entry : m_findList)
            entry.fullAlphaPlace = 0;
    }
}

int InterfacePanelScene::CountVisibleFindListEntries() const {
    return static_cast<int>(
        std::count_if(m_findList.begin(), m_findList.end(), [](const PanelFindListEntry& e) { return e.shown; }));
}

// Despite its name this sends the places into their fade-out: kCleared runs in UpdateFindList,
// hides the entry at its end and reports it through OnPanelNotify. The returned count lets the
// caller know how many reports to expect.
int InterfacePanelScene::MarkFindListShown() {
    const std::size_t places = std::min<std::size_t>(m_findList.size(), kPlaceCount);
    for (std::size_t i = 0; i < places; ++i) {
        m_findList[i].state = PanelFindListEntry::kCleared;
        m_findList[i].alpha = 255;
        m_findList[i].stateStart = -1;
    }
    return static_cast<int>(m_findList.size());
}

bool InterfacePanelScene::TakeFindListEntry(const std::u16string& id) {
    const std::size_t places = std::min<std::size_t>(m_findList.size(), kPlaceCount);
    for (std::size_t i = 0; i < places; ++i) {
        PanelFindListEntry& entry = m_findList[i];
        // The loop goes on after a match, so entries that share the id are taken together. The
        // result is true even if none matched.
        if (entry.id != id)
            continue;
        // A fading entry stays shown until UpdateFindList has run its 500 ms down; the others
        // vanish at the next draw.
        if (entry.fadeWhenTaken) {
            entry.state = PanelFindListEntry::kTaken;
            entry.alpha = 255;
            entry.stateStart = -1;
        } else {
            entry.shown = false;
        }
    }
    return true;
}

// Sets the first entry with the id and no further one. RenderFindList uses the value during fades,
// and a running fade overwrites it at the next update. For a pulsing place it also picks the
// speed, as 1 selects the faster beat.
bool InterfacePanelScene::SetFindListEntryAlpha(const std::u16string& id, std::uint8_t alpha) {
    const std::size_t places = std::min<std::size_t>(m_findList.size(), kPlaceCount);
    for (std::size_t i = 0; i < places; ++i) {
        if (m_findList[i].id == id) {
            m_findList[i].alpha = alpha;
            return true;
        }
    }
    return false;
}

// ---- Cross-out ----

bool InterfacePanelScene::StartCrossOut(const std::u16string& name, int durationMs) {
    if (durationMs == 0)
        return false;
    const std::size_t places = std::min<std::size_t>(m_findList.size(), kPlaceCount);
    // The first place with the name wins; a second entry of the same name is not touched.
    int place = -1;
    for (std::size_t i = 0; i < places && place == -1; ++i) {
        if (m_findList[i].name == name)
            place = static_cast<int>(i);
    }
    // A name on no entry starts nothing: the place of an earlier cross-out is not this one.
    if (place == -1)
        return false;
    m_crossOutPlace = place;
    StartTimer(m_crossOutTimer, durationMs, false);
    if (ParticleSystem2d* emitter = GetParticleSystem(m_crossOutEmitter)) {
        // The emitter starts outside the screen, so that what it gives off before it is moved to
        // the entry stays out of view.
        emitter->SetPosition(-300.0f, -300.0f);
        emitter->Start(-1);
    }
    return true;
}

void InterfacePanelScene::StopCrossOut() {
    if (ParticleSystem2d* emitter = GetParticleSystem(m_crossOutEmitter))
        emitter->StopEmitting(false);
    m_crossOutPlace = -1;
    StopTimer(m_crossOutTimer);
    // A horizontal scale of 0 leaves the light and the line without width, so they disappear
    // without being hidden and can grow again from nothing.
    for (const int handle : {m_crossOutBackLight, m_crossOutLine}) {
        if (EAniObject* object = GetAniObject(handle))
            object->SetScale(0.0f, 1.0f);
    }
}

// ---- Completion ----

bool InterfacePanelScene::CheckFindListComplete() {
    const std::size_t places = std::min<std::size_t>(m_findList.size(), kPlaceCount);
    const bool anyShown = std::any_of(m_findList.begin(), m_findList.begin() + static_cast<std::ptrdiff_t>(places),
                                      [](const PanelFindListEntry& e) { return e.shown; });
    // As long as something is left to find, the closing text is kept fully transparent.
    if (anyShown) {
        m_allTakenFont.SetAlpha(0);
        return false;
    }
    if (m_allTakenFont.GetAlpha() == 255)
        return false;
    m_allTakenFont.FadeTo(204, kAllTakenFadeInMs);
    // The answer decides how the screen closes. 4 ends here, without the paper's animation. 2 and
    // 3 skip the sweep, and 3 also fades the text out again. 0 sweeps with the text kept, closes
    // an open inventory and calls AfterAllTaken. Another value, such as 1, sweeps while the text
    // fades away.
    const int answer = MarkScreenAllTaken(u"unknown");
    if (answer == 4)
        return true;
    if (answer != 2 && answer != 3) {
        StartCollectAllEffect(answer == 0);
        if (answer == 0) {
            if (m_inventoryOpen)
                SetInventoryOpen(false, false, false, -1, kCloseAfterAllTakenMs);
            AfterAllTaken();
        }
    }
    if (answer == 3)
        m_allTakenFont.FadeTo(0, kAllTakenHideMs);
    SetObjectParam(m_paper, kObjPlay, 1, 0);
    return true;
}

void InterfacePanelScene::StartCollectAllEffect(bool keepText) {
    if (ParticleSystem2d* emitter = GetParticleSystem(m_sweepEmitter))
        emitter->Start(-1);
    m_sweepCentre = kSweepCentre;
    m_sweepHalfSpan = kSweepHalfSpan;
    // The clock starts at the first UpdateCollectAllSweep, so time that passes between this call
    // and that update does not shorten the effect.
    m_sweepStart = -1;
    m_sweepRunning = true;
    if (!keepText)
        m_allTakenFont.FadeTo(0, kAllTakenSweepHideMs);
    OnCollectAllStart();
}

void InterfacePanelScene::StopCollectAllEffect() {
    m_sweepStart = -1;
    // Here the live sparkles are killed at once, unlike the natural end in UpdateCollectAllSweep,
    // which lets them live out. OnCollectAllEnd is called in both cases.
    if (ParticleSystem2d* emitter = GetParticleSystem(m_sweepEmitter))
        emitter->StopEmitting(true);
    m_sweepRunning = false;
    OnCollectAllEnd();
}

void InterfacePanelScene::UpdateCollectAllSweep(std::uint32_t now) {
    EAniObject* emitter = GetAniObject(m_sweepEmitter);
    if (m_sweepRunning) {
        float t = 0.0f;
        // The first update only stamps the time; t stays 0 and both fronts stand at the centre.
        if (m_sweepStart == -1) {
            m_sweepStart = static_cast<int>(now);
        } else {
            t = Elapsed(now, m_sweepStart) / 1000.0f;
            if (t > kSweepEmitSeconds) {
                // The sparkles already out finish their lives.
                if (ParticleSystem2d* particles = GetParticleSystem(m_sweepEmitter))
                    particles->StopEmitting(false);
                // Between 1 and 1.5 seconds the sweep still counts as running although it emits
                // nothing more, which gives the last sparkles time before OnCollectAllEnd. From 1
                // second on t is held at 1, so the fronts stay at the ends of the row.
                if (t > kSweepEndSeconds) {
                    m_sweepRunning = false;
                    OnCollectAllEnd();
                }
                t = 1.0f;
            }
        }
        // Each update the emitter jumps to one of the two fronts, somewhere down the row.
        const bool right = RandomInt() % 1000 > 499;
        const float drop = static_cast<float>(RandomInt() % kCellSize);
        // Halfway through, with t = 0.5, the emitter stands 132.25 to the right or left of the
        // centre. The random choice of side makes one emitter look like two.
        const float x = right ? m_sweepCentre.x + m_sweepHalfSpan.x * t : m_sweepCentre.x - m_sweepHalfSpan.x * t;
        if (emitter)
            emitter->SetPosition(x, m_sweepCentre.y + m_sweepHalfSpan.y * t + drop);
    }
    // Also once the sweep has ended, so that its last sparkles age and go.
    UpdateObject(now, m_sweepEmitter);
}

// ---- Key-item screens ----

void InterfacePanelScene::MarkScreenKeyItems(const std::u16string& screenId) {
    // The flag is a request that the next ComputeKeyItemsOffset picks up and clears. A screen not
    // met before gets its state here.
    m_keyItemScreens[screenId].startRemembering = true;
}

void InterfacePanelScene::BeginScreenKeyItems(const std::u16string& screenId, bool forceSingle) {
    MarkScreenKeyItems(screenId);
    ComputeKeyItemsOffset(m_keyItemsOffset, forceSingle);
}

bool InterfacePanelScene::ComputeKeyItemsOffset(PointF& out, bool forceSingle) {
    for (auto& screen : m_keyItemScreens) {
        ScreenKeyItemsState& state = screen.second;
        // One flagged screen is handled per call, the first in the map's order. Without a flag the
        // method returns false and leaves out as it was, which makes it cheap enough for
        // RenderFindList to call on each draw.
        if (!state.startRemembering)
            continue;
        state.startRemembering = false;
        state.remembering = true;
        const std::size_t places = std::min<std::size_t>(m_findList.size(), kPlaceCount);
        int n = 0;
        for (std::size_t i = 0; i < places; ++i) {
            // Fillers with the none id take a place in the list but are not counted, so the real
            // items alone decide the centring.
            if (m_findList[i].shown && m_findList[i].id != kNoneId)
                ++n;
        }
        if (forceSingle)
            n = 1;
        // With no item, or with a full row, the offset stored earlier for the screen is kept and
        // handed out.
        if (n > 0 && n < kPlaceCount) {
            // n places and their gaps, centred between the first place's left edge and the last
            // place's right edge.
            const int rowWidth =
                static_cast<int>(kFindPlaceX[kPlaceCount - 1]) + kCellSize - static_cast<int>(kFindPlaceX[0]);
            const int gap = static_cast<int>(kFindPlaceX[1]) - (kCellSize + static_cast<int>(kFindPlaceX[0]));
            // If cells were 50 wide with gaps of 10 and the row 350 wide, two items would need 110
            // and move right by (350 - 110) / 2 = 120. The integer division keeps the row on whole
            // pixels.
            state.offset = {static_cast<float>((rowWidth - (kCellSize * n + gap * (n - 1))) / 2), 0.0f};
        }
        out = state.offset;
        return true;
    }
    return false;
}

void InterfacePanelScene::ApplyScreenKeyItemsOffset(const std::u16string& screenId) {
    // A screen that was never marked gets a fresh state here, and its initial offset is used.
    m_keyItemsOffset = m_keyItemScreens[screenId].offset;
}

// ---- Update ----

void InterfacePanelScene::UpdateFindList(std::uint32_t now) {
    const bool paperResting = !m_inventoryOpen && !IsInventorySliding();
    int finished = 0;
    for (PanelFindListEntry& entry : m_findList) {
        // Timed states begin at their first update; a lock change waits for a resting paper.
        bool first = false;
        // A resting entry needs no clock. The code that puts an entry into a timed state sets its
        // start to -1, and this loop then stamps it once.
        const bool waits = entry.state == PanelFindListEntry::kNormal ||
                           (entry.state == PanelFindListEntry::kLockChanged && !paperResting);
        if (entry.stateStart == -1 && !waits) {
            entry.stateStart = static_cast<int>(now);
            first = true;
        }
        const float elapsed = Elapsed(now, entry.stateStart);
        switch (entry.state) {
        case PanelFindListEntry::kLightFadingIn: {
            float a = elapsed / kLightFadeMs;
            if (a > 1.0f) {
                a = 1.0f;
                // The pulse begins at full light, where this fade ends, so the change of state
                // shows no jump. Its clock starts with the next update.
                entry.state = PanelFindListEntry::kLightPulsing;
                entry.stateStart = -1;
            }
            entry.lightAlpha = a;
            break;
        }
        case PanelFindListEntry::kLightPulsing: {
            // In the light states alpha does not mean opacity but chooses the period: half a
            // second for 1, otherwise a full second.
            const float t = elapsed / (entry.alpha == 1 ? 500.0f : 1000.0f);
            // The quarter-turn shift starts the wave at its top: the light is 1 at t = 0, 0 at t =
            // 0.5 and 1 again at t = 1.
            entry.lightAlpha = std::sin(kTwoPi * t + kHalfPi) / 2.0f + 0.5f;
            break;
        }
        case PanelFindListEntry::kLightFadingOut: {
            float a = elapsed / kLightFadeMs;
            if (a > 1.0f) {
                a = 1.0f;
                entry.state = PanelFindListEntry::kNormal;
            }
            entry.lightAlpha = 1.0f - a;
            break;
        }
        case PanelFindListEntry::kAppearing: {
            if (first)
                entry.alpha = 0;
            float t = elapsed / kEntryFadeMs;
            // With fading switched off the entry jumps to full alpha and to rest at its first
            // update.
            if (t > 1.0f || !m_fadeInNewEntries) {
                t = 1.0f;
                entry.state = PanelFindListEntry::kNormal;
                entry.fullAlphaPlace = -1;
            }
            entry.alpha = static_cast<std::uint8_t>(TruncToInt(t * 255.0f));
            break;
        }
        case PanelFindListEntry::kLockChanged: {
            if (!paperResting)
                break;
            if (first)
                entry.lockAlpha = 255;
            const float t = elapsed / kEntryFadeMs;
            if (t > 1.0f) {
                entry.state = PanelFindListEntry::kNormal;
                entry.lockAlpha = 255;
            } else {
                // This value is a countdown rather than an opacity: it runs from 255 to 0 over 500
                // ms, and RenderFindList turns it into the blinking.
                entry.lockAlpha = static_cast<std::uint8_t>(TruncToInt((1.0f - t) * 255.0f));
            }
            break;
        }
        case PanelFindListEntry::kTaken:
        case PanelFindListEntry::kCleared: {
            if (first)
                entry.alpha = 255;
            float t = elapsed / kEntryFadeMs;
            if (t > 1.0f) {
                t = 1.0f;
                // Every place counts once when its fade ends, a filler too: the owner waits for
                // as many as it marked. The place then rests, so it is not counted again.
                entry.shown = false;
                entry.state = PanelFindListEntry::kNormal;
                entry.stateStart = -1;
                ++finished;
            }
            // After 250 ms t is 0.5 and the alpha 127. On the update that ends the fade it comes
            // out as 0, after shown has been cleared above.
            entry.alpha = static_cast<std::uint8_t>(TruncToInt((1.0f - t) * 255.0f));
            break;
        }
        default:
            break;
        }
    }
    // The report goes out after the loop, so a handler that changes the list does not disturb the
    // iteration, and places that end together are reported as one number.
    if (finished > 0)
        OnPanelNotify(finished);

    // Places light up only while the player chooses a target for the hint or holds an item. The
    // states above run regardless, so a light already started still completes its fade-in and goes
    // on pulsing.
    if (m_wordHintState != kHintChoosing && !m_heldItem)
        return;

    // Hover lighting: the place under the pointer lights up, others that pulse go out.
    const int previous = m_hoveredPlace;
    m_hoveredPlace = -1;
    const EInputState& input = GlobalInputState();
    const int px = input.mouseX;
    const int py = input.mouseY;
    if (!m_inventoryOpen) {
        // The same offset moves the pictures in RenderFindList, so the sensitive areas have to
        // move with them.
        const int dx = TruncToInt(m_keyItemsOffset.x);
        const int dy = TruncToInt(m_keyItemsOffset.y);
        const std::size_t places = std::min<std::size_t>(m_findList.size(), kPlaceCount);
        for (std::size_t i = 0; i < places; ++i) {
            PanelFindListEntry& entry = m_findList[i];
            const Rect place{entry.placeLeft + dx, entry.placeTop + dy, entry.placeRight + dx, entry.placeBottom + dy};
            if (place.Contains(px, py)) {
                // Only a resting, visible entry may light up. One that is appearing, being taken
                // or changing its lock keeps its state, which would otherwise be lost along with
                // its report. Alpha 0 selects the slow pulse.
                if (entry.state == PanelFindListEntry::kNormal && entry.shown) {
                    entry.state = PanelFindListEntry::kLightFadingIn;
                    entry.stateStart = -1;
                    entry.lightAlpha = 0.0f;
                    entry.alpha = 0;
                    m_hoveredPlace = static_cast<int>(i);
                }
            } else if (entry.state == PanelFindListEntry::kLightPulsing) {
                // A light still fading in is not interrupted: it first reaches the pulsing state
                // and goes out at a later update, if the pointer is still elsewhere.
                entry.state = PanelFindListEntry::kLightFadingOut;
                entry.stateStart = -1;
            }
        }
    } else {
        const int hit = HitTestSlot(px, py, 3);
        // The combine hook may change the inventory: indexes are checked again each turn.
        for (std::size_t c = 0; c < m_inventory.size() && c < static_cast<std::size_t>(kPlaceCount); ++c) {
            if (hit == static_cast<int>(c)) {
                PanelInventoryEntry& entry = m_inventory[c];
                // The inventory uses plain numbers for similar steps: a light begins from 3 by
                // going to 0, and 1 turns to 2 when the pointer is elsewhere. The held item does
                // not light up under itself.
                if (entry.lightState == 3 && entry.item != m_heldItem) {
                    entry.lightState = 0;
                    entry.lightStart = -1;
                    entry.lightAlpha = 0.0f;
                    entry.pulseMode = 0;
                    m_hoveredPlace = static_cast<int>(c);
                    // The item is copied out before the hook runs, since a changed inventory can
                    // leave the reference above dangling. For the same reason the entry is looked
                    // up afresh afterwards, once the index has been checked.
                    CScreenItem* item = entry.item;
                    if (m_heldItem && TryCombineItems(m_heldItem, item) && c < m_inventory.size())
                        m_inventory[c].pulseMode = 1;
                }
            } else if (m_inventory[c].lightState == 1) {
                m_inventory[c].lightState = 2;
                m_inventory[c].lightStart = -1;
            }
        }
    }
    // While an item is held the hover stays silent.
    if (m_hoveredPlace != previous && !m_heldItem)
        PlayCue(kCueHoverItem);
}

// ---- Drawing ----

void InterfacePanelScene::RenderFindList(const SpriteHolder& holder) {
    // A pending centring request is settled before the offset is read, so a new row is already
    // centred at its first draw.
    ComputeKeyItemsOffset(m_keyItemsOffset, false);
    const PointF offset = m_keyItemsOffset;
    EAniObject* backing = GetAniObject(m_findPlace);
    EAniObject* light = GetAniObject(m_hintLight);
    EAniObject* lock = GetAniObject(m_lockMark);

    const std::size_t places = std::min<std::size_t>(m_findList.size(), kPlaceCount);
    for (std::size_t i = 0; i < places; ++i) {
        const PanelFindListEntry& entry = m_findList[i];
        if (!entry.shown)
            continue;
        const int state = entry.state;
        const bool fading = state == PanelFindListEntry::kAppearing || state == PanelFindListEntry::kTaken ||
                            state == PanelFindListEntry::kCleared;
        // Height follows the paper's current position, so the entries slide with it. The light
        // below uses a fixed height instead.
        const PointF position{kFindPlaceX[i] + offset.x, m_paperCurrent->y + kFindPlaceBelowPaper + offset.y};

        if (backing) {
            backing->SetAlpha(fading || entry.fullAlphaPlace == 0 ? entry.alpha : 255);
            backing->SetPositionVector(position);
            backing->Draw(holder);
        }

        // The test relies on the numbering of the states: those up to kLightFadingOut draw the
        // light, so a new state without a light has to be numbered above it.
        if (light && state <= PanelFindListEntry::kLightFadingOut) {
            light->PlayAnimation(0, -1);
            light->SetPosition(kInventoryPlaceX[i] - 4.0f + offset.x, 687.0f + offset.y);
            light->SetAlpha(static_cast<std::uint8_t>(TruncToInt(entry.lightAlpha * 255.0f)));
            light->Draw(holder);
        }

        if (EAniObject* picture = GetAniObject(entry.picture)) {
            // The picture belongs to someone else, so its look is restored when this block ends,
            // right after the draw.
            const SavedLook saved(*picture);
            const std::uint8_t alpha = fading ? entry.alpha : 255;
            // White with the alpha in the top byte leaves the picture's own colours alone: alpha
            // 128 gives 0x80FFFFFF.
            picture->SetColor(0x00FFFFFFu | (static_cast<std::uint32_t>(alpha) << 24), true);
            picture->SetOrientation(EAniObject::kOrientTopLeft);
            picture->SetUniformScale(1.0f);
            picture->SetRotation(0.0f);
            picture->SetVisible(true);
            if (picture->GetCurrentAnimation() != 3)
                picture->PlayAnimation(3, -1);
            picture->SetPositionVector(position);
            picture->Draw(holder);
        }

        // An entry that has just been unlocked still draws its lock during kLockChanged, as there
        // would otherwise be nothing to blink out.
        if (lock && (entry.locked || state == PanelFindListEntry::kLockChanged)) {
            std::uint8_t alpha =
                state == PanelFindListEntry::kAppearing || state == PanelFindListEntry::kCleared ? entry.alpha : 255;
            // A lock that changed flickers out: two blinks over the fade.
            if (state == PanelFindListEntry::kLockChanged) {
                // The countdown from 255 to 0 maps to a phase from 4 pi down to 0, two full waves
                // in 500 ms. At both ends the sine is 0 and the alpha 127.
                const float phase = static_cast<float>(entry.lockAlpha) / 255.0f * 2.0f * kTwoPi;
                alpha = static_cast<std::uint8_t>(TruncToInt((std::sin(phase) / 2.0f + 0.5f) * 255.0f));
            }
            // The lock is placed by its centre, hence the half cell added to the corner position
            // used for the picture.
            lock->SetOrientation(EAniObject::kOrientCentre);
            lock->SetPosition(position.x + kHalfCell, position.y + kHalfCell);
            lock->SetAlpha(alpha);
            lock->SetUniformScale(1.0f);
            lock->Draw(holder);
        }
    }

    if (m_allTakenTextEnabled) {
        // The text is centred on 578 and rides with the paper. Its visibility comes from the
        // font's alpha, which CheckFindListComplete fades, so it can be drawn here without a test.
        const float width = m_allTakenFont.MeasureText(m_allTakenText);
        m_allTakenFont.DrawTextAt(holder, m_allTakenText, static_cast<float>(kAllTakenTextX) - width / 2.0f,
                                  m_paperCurrent->y + kAllTakenTextBelowPaper, 0);
    }
}
