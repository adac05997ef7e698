#pragma once

#include "engine/scene/SpriteHolder.h"
#include "game/scene/LevelModelTypes.h"

#include <string>
#include <vector>

class TiXmlElement;
class CScreenItem;

// What a use does to the object's animation, place, draw mode, region and focus image.
struct ContactAnimationParams {
    int animation = -1;
    int loops = -1;
    bool holdLastFrame = false;
    // The action waits in the hold state until the level releases it.
    bool holdForLevel = false;
    // A released hold ends instead of changing the animation.
    bool noAnimationAfterHold = false;
    // Cleared: the new animation starts at once instead of cross-fading.
    bool fadeOnChange = true;
    bool changePosition = false;
    bool move = false;
    PointF target;
    int moveTime = 0;
    bool changeDrawMode = false;
    int drawMode = 1;
    bool changeRegion = false;
    LevelRect region;
    bool changeFocusImage = false;
    int focusX = 0;
    int focusY = 0;
    int focusAnimation = 0;
};

// An item's state set by a use.
struct ContactItemState {
    std::u16string itemId;
    int state = 0;
};

// One way of using a contact object: the item it takes under its terms and where, the cursor
// it shows, and what follows.
struct ContactUse {
    std::u16string specialEvent;
    std::u16string itemId;
    std::vector<LevelRect> regions;
    EventList terms;
    std::u16string title; // resolved through the text table when read
    bool cursorGiven = false;
    int cursorKind = 0;
    bool lightParticles = false;
    EventList effects;
    std::vector<ContactItemState> itemStates;
    bool itemConsumed = true;
    bool itemStaysInCursor = false;
    int mimics = 1; // 1 default, 2 "bad", 0 "none"
    ContactAnimationParams animation;
    std::vector<CUploadContactObject> uploadContactObjects;
    std::vector<TakeInstruction> instructions;
    std::vector<std::u16string> dialogues;
    bool randomDialogue = false;
    int pause = -1;
    int nextDialogue = -1;
    int hintParticles = 0; // 0 default, -1 "none", 1 "show"
};

// Where an action starts from or leads to.
struct ContactActionRecord {
    int animation = -1;
    int loops = -1;
    bool holdLastFrame = false;
    PointF position;
    std::u16string dialogId;
    int pause = -1;
    // Owned by their screens.
    std::vector<CScreenItem*> linkedItems;
    std::vector<std::u16string> followUps;
};

// A reactive thing on a screen (a door, a drawer, a character) on which the player uses items
// or clicks empty-handed. Read from a "contact_object" element; the game scene's use and action
// logic keeps the pending use and the action fields. Contact objects never move in memory once
// read.
class CContactObject {
public:
    static constexpr int kFocusInside = 0;
    static constexpr int kFocusDefault = 1;
    static constexpr int kFocusBack = 2;

    static constexpr int kDrawDefault = 0;
    static constexpr int kDrawFront = 1;
    static constexpr int kDrawSuperFront = 2;

    static constexpr int kActionIdle = 0;
    static constexpr int kActionAnimateNow = 1;
    static constexpr int kActionMove = 2;
    static constexpr int kActionDelayedAnimation = 3;
    static constexpr int kActionHold = 5;

    CContactObject() = default;
    virtual ~CContactObject() = default;
    CContactObject(const CContactObject&) = delete;
    CContactObject& operator=(const CContactObject&) = delete;

    // False without an element or an owner.
    bool Read(const TiXmlElement* element, LevelModelOwner* owner);

    // The hint position (unless ignored), else the first region of the first use that takes
    // that item under holding terms, its centre when asked; (0, 0) without a store or a match.
    PointF GetUsePosition(const NamedEventStore* store, bool centre, bool ignoreHintPosition,
                          const std::u16string& itemId) const;
    // The first region of the first use that takes that item under holding terms; null without
    // a store, while a disable list holds, or without such a use or region.
    const LevelRect* GetLightRegion(const NamedEventStore* store, const std::u16string& itemId) const;
    // Whether the object reacts at the owner's current collect-screen stage.
    bool IsAvailableInStage() const;
    bool IsBusy() const {
        return actionState == kActionMove || actionState == kActionDelayedAnimation || actionState == kActionHold;
    }
    void SetActive(bool on) { active = on; }

    LevelModelOwner* owner = nullptr;
    int animationDelay = 600;
    std::u16string id;
    std::u16string fileName;
    int object = -1;
    int contactTicket = -1;
    int renderTicket = -1;
    bool specialCursor = false;
    int cursorKind = 0;
    bool active = true;
    bool hasHintPosition = false;
    PointF hintPosition;
    bool onlyForItemsMode = false;
    bool forAllModes = false;
    std::u16string focusImageFile;
    int focusObject = -1;
    int focusMode = kFocusDefault;
    int mimics = 1;
    int hintParticles = -1;
    std::vector<std::u16string> hintFadeList;
    std::u16string title; // as written; not a text id
    int drawMode = kDrawFront;
    std::vector<EventList> disableLists;
    EventList doorCursorTerms;
    std::vector<ContactUse> uses;

    int pendingUse = -1;
    int actionState = kActionIdle;
    int nextState = kActionIdle;
    ContactActionRecord current;
    ContactActionRecord target;
    int actionStart = -1;
    int actionDuration = 0;
    float progress = 0.0f;
    float moveStartY = 0.0f;
    PointF moveTarget;
    bool animationStarted = false;

private:
    void ReadAdditionalParams(const TiXmlElement* element);
    void ReadUse(const TiXmlElement* element);
};
