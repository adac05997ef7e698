#pragma once

#include "engine/scene/SpriteHolder.h"
#include "game/scene/LevelModelTypes.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TiXmlElement;

// Where hints point at an item while the terms hold (an empty list always holds).
struct ItemHintPosition {
    EventList terms;
    int x = 0;
    int y = 0;
};

// A thing on a screen the player can take: a hidden object of the find list (kind object) or
// an item for the inventory (kind item). Read from an "item" element of a screen, a recipe's
// result or an item's "subitems". The game scene and its parts read and change the fields
// directly; items never move in memory once read (lists hold them by pointer).
class CScreenItem {
public:
    static constexpr int kKindObject = 0;
    static constexpr int kKindItem = 1;

    // Sub-kinds: how the find list and the diary treat the item.
    static constexpr int kSubKindPlain = 0;
    static constexpr int kSubKindToDiary = 1;
    static constexpr int kSubKindNotOnPaper = 2;
    static constexpr int kSubKindKeyForStage1 = 3;
    static constexpr int kSubKindLockedIfNotActive = 4;
    static constexpr int kSubKindLighting = 5;
    static constexpr int kSubKindNotOnPaperNorDiary = 6;

    static constexpr int kHideNone = 0;
    static constexpr int kHideUnfade = 1;
    static constexpr int kHideSlowly = 2;
    static constexpr int kHideOnlyUnfade = 3;

    static constexpr int kDrawFront = 0;
    static constexpr int kDrawNormal = 1;
    static constexpr int kDrawBack = 2;
    static constexpr int kDrawBeforeInterfaceFront = 3;
    static constexpr int kDrawOnlyGudget = 4;

    // States the file gives; taking, the find list and contact uses set the others.
    static constexpr int kStateNotActive = 0;
    static constexpr int kStateActive = 1;
    static constexpr int kStateTaken = 2;
    static constexpr int kStateFlying = 4;
    static constexpr int kStateCollected = 7;
    static constexpr int kStateFade = 9;
    static constexpr int kStateActiveSmart = 10;

    CScreenItem() = default;
    virtual ~CScreenItem() = default;
    CScreenItem(const CScreenItem&) = delete;
    CScreenItem& operator=(const CScreenItem&) = delete;

    // Fills the item from an "item" element. False only without an element.
    bool Read(const TiXmlElement* element, LevelModelOwner* owner);
    // Creates the item's objects (and its sub-items'). False only without an owner; an object
    // that cannot be made keeps handle -1.
    bool LoadResources(LevelModelOwner* owner);

    // In the take region, else in an additional region.
    bool ContainsPoint(float x, float y) const;
    // The centre of the take region's size at the item's position, or the first hint position
    // whose terms hold; (0, 0) without a store.
    PointF GetHintPosition(const NamedEventStore* store) const;
    // Enabled, not locked, active, and the locking terms do not hold (against the level's store
    // when none is given).
    bool IsTakeable(const NamedEventStore* store) const;
    // The object exists, is visible and is not scaled to nothing.
    bool IsShownOnScreen() const;
    // A lighting item that is active hides its light object while the point is outside its
    // take region.
    void HideLightOutside(float x, float y);

    // The handles of every object the item and its sub-items made.
    void AppendObjectHandles(std::vector<int>& handles) const;

    LevelModelOwner* owner = nullptr;
    std::u16string id;
    std::u16string title; // resolved through the text table when read
    std::u16string fileName;
    std::u16string lightFileName;
    int object = -1;
    int lightObject = -1;
    bool scheme = false;
    std::u16string hintFileName;
    int hintObject = -1;
    bool keyForLocked = false;
    int hideMode = kHideNone;
    int kind = kKindObject;
    int subKind = kSubKindPlain;
    int thirdMode = -1; // 0: held back until the rest is collected
    int drawMode = kDrawNormal;
    int state = kStateActive;
    int stateTime = -1;
    bool positionFromObject = true;
    int x = 0;
    int y = 0;
    int inventoryX = 0;
    int inventoryY = 0;
    LevelRect takeRegion;
    std::vector<LevelRect> additionalRegions;
    bool locked = false;
    bool enabled = true;
    bool hasHintPositions = false;
    std::vector<ItemHintPosition> hintPositions;
    std::vector<std::u16string> dialogues;
    int nextDialogue = -1;
    bool randomDialogue = false;
    std::vector<std::u16string> lockedDialogues;
    int nextLockedDialogue = -1;
    EventList lockTerms;
    EventList lockedClickEvents;
    EventList takeEvents;
    std::vector<CUploadContactObject> uploadContactObjects;
    std::vector<std::unique_ptr<CScreenItem>> subItems;
    std::vector<TakeInstruction> takeInstructions;
    // Where the item was read, for warnings about the level's content.
    int sourceLine = 0;

private:
    void ReadLockedEvents(const TiXmlElement* element);
    void ReadModeHide(const TiXmlElement* element);
};
