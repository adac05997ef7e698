// The office's story script around the room: sounds for what a use changed, the scripted brush,
// crowbar and bucket, their drawing, and the small hooks.
#include "engine/scene/AniObject.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level05/Level05Motion.h"
#include "game/levels/level05/Level05Names.h"
#include "game/levels/level05/Level05Scene.h"

using namespace level05;

namespace {

// A use that took an event from 0 to its value plays its cue; some take the player's hand away
// while their animation runs.
struct UseChangeCue {
    const char16_t* contact;
    const char16_t* event;
    // The value the event must hold once the base scene has handled the use. It need not be 1: the
    // lever put in its place counts only at 667.
    int now;
    const char16_t* cue;
    bool locks;
};
constexpr UseChangeCue kUseChangeCues[] = {
    {u"id_co_00", u"shkaf_state", 1, kCueOpenCupboard, false},
    {u"id_co_kuku", u"kuku_state", 1, kCueCuckooIn, true},
    {u"id_co_02", u"picture_move", 1, kCuePictureMoved, false},
    {u"id_co_reshetka", u"reshetka_open", 1, kCueGrilleDown, false},
    {u"id_co_rychag", u"rychag_move", 1, kCueLeverDown, true},
    {u"cobj_22__3", u"rychag2_to_place", 667, kCueLeverInPlace, false},
};

// A null id matches no name, so the hooks below can test their contact without a null check of
// their own.
bool IsId(const std::u16string* id, std::u16string_view name) {
    return id && *id == name;
}

// The value the use's snapshot held for the event; -1 when it held none.
int SnapshotValue(const EventList& before, std::u16string_view name) {
    for (const EventListEntry& entry : before) {
        if (entry.name == name)
            return entry.value;
    }
    return -1;
}

// Elapsed time as a fraction or multiple of unitMs. With start 5000, now 5250 and a unit of 1000
// the result is 0.25. The unit must not be zero.
float Seconds(std::uint32_t now, int start, int unitMs) {
    return static_cast<float>(static_cast<int>(now) - start) / static_cast<float>(unitMs);
}

} // namespace

// The base call comes first because it can change the events. Comparing the earlier snapshot with
// the values afterwards shows what this use did. Without a contact or a filled snapshot there is
// nothing to compare, so no cue plays.
void Level005Scene_Sherif::OnItemUsed(const std::u16string* contactId, bool fromClick, const EventList* before) {
    GameScene::OnItemUsed(contactId, fromClick, before);
    if (!contactId || !before || before->empty())
        return;
    for (const UseChangeCue& row : kUseChangeCues) {
        // All three conditions must hold. A cupboard going from 0 to 1 plays its cue; using it
        // again finds 1 in the snapshot and stays silent, as does an event the snapshot lacks,
        // which reads as -1.
        if (*contactId != row.contact || SnapshotValue(*before, row.event) != 0 || Event(row.event) != row.now)
            continue;
        Cue(row.cue);
        // The string view makes this a comparison of text; two bare pointers would compare
        // addresses.
        if (row.contact == std::u16string_view(u"id_co_kuku"))
            Cue(kCueCuckooSings, 1000);
        if (row.locks) {
            SetInteractive(false);
            SetCursorVisible(false, true);
        }
    }
}

// Runs one step of a timed tool action and returns true once it has finished. The picture, boards
// and bucket share m_stepTimerStart, where -1 means no action has begun: the first call places the
// tool and returns false, later calls move it by elapsed time. Each ending puts -1 back, or the
// next action would start with an old time.
bool Level005Scene_Sherif::UpdateContactObjectAction(std::uint32_t now, const std::u16string* contactId) {
    // The time is stamped even when the tool object is missing, so the action still runs its
    // length and ends instead of starting again on each call.
    const auto startAction = [&](int object, PointF at) {
        m_stepTimerStart = static_cast<int>(now);
        if (EAniObject* tool = GetAniObject(object)) {
            tool->SetPositionVector(at);
            tool->SetVisible(true);
        }
    };
    if (IsId(contactId, kCoPicture) && Event(kEvPictureState) == 1) {
        if (m_stepTimerStart == -1) {
            startAction(m_brushObject, BrushOnPicture(0.0f));
            Cue(kCueWetBrush);
            return false;
        }
        // One unit is the whole run of strokes, so t goes from 0 to 1 and the first call past 1
        // ends the action.
        const float t = Seconds(now, m_stepTimerStart, kBrushStrokesMs);
        if (t <= 1.0f) {
            SetObjectParamF(m_brushObject, kObjPosition, BrushOnPicture(t).x, BrushOnPicture(t).y);
            return false;
        }
        m_stepTimerStart = -1;
        if (CContactObject* dirt = FindContactObject(kCoPictureDirt, GetCurrentScreen()))
            SetObjectParam(dirt->object, kObjFadeTo, 0, 500);
        StopCue(kCueWetBrush);
        return true;
    }
    if (IsId(contactId, kCoBoards) && Event(kEvDoskaOpen) == 1) {
        if (m_stepTimerStart == -1) {
            startAction(m_crowbarObject, CrowbarDrivenIn(0.0f));
            return false;
        }
        // Here t is in seconds: the crowbar is driven in up to 1 and swings as a lever from 1 to
        // 2.
        const float t = Seconds(now, m_stepTimerStart, 1000);
        if (t > 2.0f) {
            m_stepTimerStart = -1;
            return true;
        }
        EAniObject* crowbar = GetAniObject(m_crowbarObject);
        if (m_crowbarPhase == 0) {
            // The first call past one second changes the phase, so the new pivot and the cue are
            // applied once and not on each update. The pivot has to change before the swing, which
            // turns the crowbar about it.
            if (t > 1.0f) {
                m_crowbarPhase = 1;
                if (crowbar) {
                    crowbar->SetOrientation(0);
                    crowbar->SetPivotOffset(30.0f, 100.0f, false);
                    crowbar->SetPositionVector(CrowbarLeverPoint(t));
                }
                Cue(kCueCrowbar);
            } else if (crowbar) {
                crowbar->SetPositionVector(CrowbarDrivenIn(t));
            }
        }
        // This is a separate test so that the call which changes the phase also sets the first
        // rotation. At t = 1.3 the swing gets 0.3.
        if (m_crowbarPhase == 1 && crowbar)
            crowbar->SetRotation(CrowbarSwing(t - 1.0f));
        return false;
    }
    if (IsId(contactId, kCoBucket)) {
        if (m_stepTimerStart == -1) {
            startAction(m_brushObject, BrushInBucket(0.0f));
            return false;
        }
        const float t = Seconds(now, m_stepTimerStart, kBucketDipMs);
        if (t > 1.0f) {
            m_stepTimerStart = -1;
            return true;
        }
        SetObjectParamF(m_brushObject, kObjPosition, BrushInBucket(t).x, BrushInBucket(t).y);
        // The splash point is a share of the dip, not a time in milliseconds. The condition stays
        // true for the rest of the dip, so the flag keeps the water and the cue from starting
        // again on each update.
        if (t > kBucketSplashAt && !m_bucketSplashPlayed) {
            m_bucketSplashPlayed = true;
            for (const char16_t* water : {u"id_co_water_big", u"id_co_water_rings1"}) {
                if (FindContactObject(water, nullptr))
                    SetObjectParam(FindObjectByName(water, nullptr), kObjPlay, 0, 1);
            }
            Cue(kCueDipBrush);
        }
        return false;
    }
    // Other contacts go to the base scene, and so do the picture and the boards while their event
    // is not 1.
    return GameScene::UpdateContactObjectAction(now, contactId);
}

// Draws the tool over the base layer under the same conditions that UpdateContactObjectAction uses
// to move it, so the two sets of tests must change together.
void Level005Scene_Sherif::OnDrawContactObjectLayer(const SpriteHolder& holder, const std::u16string* contactId) {
    GameScene::OnDrawContactObjectLayer(holder, contactId);
    const auto redraw = [&](const char16_t* id) {
        if (CContactObject* contact = FindContactObject(id, GetCurrentScreen()))
            DrawObject(holder, contact->object);
    };
    if (IsId(contactId, kCoBoards) && Event(kEvDoskaOpen) == 1) {
        DrawObject(holder, m_crowbarObject);
        // Drawing the boards again after the crowbar puts them in front, so the bar seems to go in
        // behind them. The bucket covers the brush in the same way, while the brush stays on top
        // of the picture.
        redraw(kCoBoards);
    } else if (IsId(contactId, kCoPicture) && Event(kEvPictureState) == 1) {
        DrawObject(holder, m_brushObject);
    } else if (IsId(contactId, kCoBucket)) {
        DrawObject(holder, m_brushObject);
        redraw(kCoBucket);
    }
}

void Level005Scene_Sherif::OnContactObjectAnimation(const std::u16string* contactId, int animation) {
    GameScene::OnContactObjectAnimation(contactId, animation);
    // Input and the cursor come back only when both the animation and the event stand at 2; either
    // one alone leaves them as they are.
    if (IsId(contactId, kCoSherif) && animation == 2 && Event(kEvSherifState) == 2) {
        SetInteractive(true);
        SetCursorVisible(true, true);
    }
}

void Level005Scene_Sherif::OnAllItemsCollected() {
    GameScene::OnAllItemsCollected();
    SetEvent(u"all_items_collect_flag", 1);
}

void Level005Scene_Sherif::OnScreenItemsCollected(std::u16string screenId) {
    GameScene::OnScreenItemsCollected(std::move(screenId));
    SetEvent(kEvTakeAllItems, 2);
}

// The grille keeps the find list whatever the base scene would answer; other contacts, and a null
// id, get the base answer.
bool Level005Scene_Sherif::KeepFindListAfterAction(const std::u16string* contactId) {
    if (IsId(contactId, u"id_co_reshetka"))
        return true;
    return GameScene::KeepFindListAfterAction(contactId);
}

void Level005Scene_Sherif::OnCloseButton() {
    GameScene::OnCloseButton();
    // Moving the event from 1 to 2 makes this happen on the first close only. The event is set
    // before the refresh, which is handed the event store and so can see the new value.
    if (Event(kEvShowTaskUserScheme) == 1) {
        SetEvent(kEvShowTaskUserScheme, 2);
        if (EGame* game = GetGame())
            DnevnikScene::RefreshTasks(&game->GetDialogSystem(), &GetEventStore());
    }
}
