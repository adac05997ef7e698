#pragma once

#include "engine/scene/Font.h"
#include "engine/scene/SpriteHolder.h"
#include "game/scene/ContactObject.h"
#include "game/scene/LevelModelTypes.h"
#include "game/scene/ScreenItem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TiXmlElement;
class CSubScreen;

// An ambient animation of a screen, played in cycles or on a timer.
class CGameAnimationObject {
public:
    static constexpr int kModeCycle = 0;
    static constexpr int kModeTimer = 1;
    static constexpr int kDrawBack = 0;
    static constexpr int kDrawFront = 1;
    // Content's time intervals are held within a day (in milliseconds) either way.
    static constexpr int kMaxIntervalMs = 24 * 60 * 60 * 1000;

    CGameAnimationObject() = default;
    virtual ~CGameAnimationObject() = default;
    CGameAnimationObject(const CGameAnimationObject&) = default;
    CGameAnimationObject& operator=(const CGameAnimationObject&) = default;

    int object = -1;
    // Kept by the screen-animation logic: when the current wait began (-1 not yet) and its length.
    int waitStart = -1;
    int waitLength = -1;
    std::u16string fileName;
    std::u16string id;
    int mode = kModeCycle;
    int drawMode = kDrawBack;
    int minInterval = -1;
    int maxInterval = -1;
};

// A caption drawn on a screen.
struct ScreenText {
    std::u16string fontFile;
    EFont font;
    float x = 0.0f;
    float y = 0.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    std::uint32_t color = 0xFFFFFFFF;
    float angle = 0.0f; // radians
    std::vector<std::u16string> lines;
};

// The fade direction towards one neighbouring screen.
struct ScreenFadeDirection {
    int direction = 0;
    std::u16string screenId;
};

// Where hints and the panel's toolbar stand on a screen.
struct ScreenHintSettings {
    bool toolbarVisible = true;
    PointF enterPosition{503.0f, 26.0f};
    // Filled and cleared by level scripts; nothing in the scene reads them.
    std::vector<LevelRect> extraRegions;
    std::vector<LevelRect> lightRegions;
};

// A contact object's place in one of the screen's two orders.
struct ContactTicket {
    int ticket = -1;
    int index = 0; // into the screen's contact objects
    bool operator==(const ContactTicket&) const = default;
};

// One room or close-up of a level: background, ambient animations, captions, the items taken
// there, the contact objects used there, and the sub-screens that lead deeper. Read from a
// "screen" element; the first screen of the level file is the root. Screens, items and contact
// objects keep their addresses for the level's lifetime.
class CGameScreen {
public:
    static constexpr std::u16string_view kRandomItemId = u"_random_item_";
    // Where a hint enters the screen when the file names no point.
    static constexpr PointF kDefaultHintEnter{504.0f, 26.0f};

    CGameScreen() = default;
    virtual ~CGameScreen();
    CGameScreen(const CGameScreen&) = delete;
    CGameScreen& operator=(const CGameScreen&) = delete;

    // True whenever the element and an owner are given.
    bool Read(const TiXmlElement* element, LevelModelOwner* owner);
    // Creates the objects of this screen and of every screen below it. False without an owner,
    // when the background cannot be made, or when a screen below fails.
    bool LoadResources(LevelModelOwner* owner);
    // Removes, from the scene, the objects LoadResources made for this screen and the screens
    // below it.
    void RemoveObjects(EAbstractScene& scene);

    // Reverses the stretch of unticketed contact objects in both orders, also below when asked.
    void ReverseUnticketedOrder(bool recursive);
    // The direction towards that neighbour; the default for null, no match or no list.
    int GetFadeDirection(const std::u16string* screenId) const;

    // Mode 0 this screen, 1 also below (subScreen becomes the sub-screen of this screen that
    // leads to the hit), 2 this screen, then its parents upward. Modes 1 and 2 need subScreen.
    CScreenItem* FindItem(std::u16string_view itemId, int mode, CSubScreen** subScreen);
    // The first contact object with a use that takes the item under holding terms; modes as
    // FindItem (mode 2 leaves subScreen alone).
    CContactObject* FindUseTarget(const NamedEventStore* store, const CScreenItem* item, int mode,
                                  CSubScreen** subScreen);
    // Ids of this screen's items of that kind (all for -1), then of the screens below; the count
    // appended.
    int CollectItemIds(std::vector<std::u16string>& ids, int kind) const;
    void RebuildLightRegions(const NamedEventStore* store, const std::u16string& heldItemId);
    // The offsets of the current animations of the background and the contact objects (null for
    // an object without one), so that a level can shift the whole screen.
    void CollectObjectIds(std::vector<PointF*>& offsets) const;

    LevelModelOwner* owner = nullptr;
    std::u16string fileName;
    std::u16string id;
    int background = -1;
    int defaultFadeDirection = -1;
    bool inverseContactQueue = false;
    std::vector<ScreenFadeDirection> fadeDirections;
    bool fadeOutNow = true;
    std::u16string parentCollectScreen;
    // Set by the hint logic before it searches items; items whose locking terms hold against
    // it are not found.
    const NamedEventStore* lockStore = nullptr;
    ScreenHintSettings hint;
    std::u16string dialogId;
    bool dialogStarted = false;
    int dialogTimer = -1;
    std::vector<CGameAnimationObject> animations;
    std::vector<std::unique_ptr<CContactObject>> contactObjects;
    std::vector<ContactTicket> contactOrder;
    std::vector<ContactTicket> renderOrder;
    std::vector<std::unique_ptr<CScreenItem>> items;
    std::vector<std::unique_ptr<ScreenText>> texts;
    CSubScreen* holdingSubScreen = nullptr;
    CGameScreen* parentScreen = nullptr;
    std::vector<std::unique_ptr<CSubScreen>> subScreens;
    // Every object LoadResources made for this screen (not for the screens below).
    std::vector<int> objectHandles;

private:
    void ReadAttributes(const TiXmlElement* element);
    void ReadEnvironment(const TiXmlElement* element);
    static void BoundIntervals(const TiXmlElement* element, CGameAnimationObject& animation);
    void ReadTexts(const TiXmlElement* element);
    void ReadContactObjects(const TiXmlElement* element);
    void ReadSubScreens(const TiXmlElement* element);
    void AddToOrders(int ticketForContact, int ticketForRender, int index);
    bool IsLockedByStore(const CScreenItem& item) const;
    CScreenItem* FindItemHere(std::u16string_view itemId);
    CContactObject* FindUseTargetHere(const NamedEventStore* store, const CScreenItem& item);
};

// A title shown over a sub-screen's link while its terms hold.
struct SubScreenTitle {
    std::u16string title; // resolved through the text table
    int cursorKind = 0;
    bool cursorFlag = false;
    EventList terms;
};

struct SubScreenFocus {
    std::u16string focusImageFile;
    int focusObject = -1;
    bool fadeEffect = false;
};

// A clickable area of a screen that leads into a nested screen, guarded by event terms. Owns
// its screen; the record the game scene makes for the root screen links to it instead.
class CSubScreen {
public:
    CSubScreen();
    virtual ~CSubScreen() = default;
    CSubScreen(const CSubScreen&) = delete;
    CSubScreen& operator=(const CSubScreen&) = delete;

    // Reads the "subscreen" element and its "screen". False, with a warning, when there is no
    // "screen" child or it does not read: the caller then leaves the sub-screen out.
    bool Read(const TiXmlElement* element, CGameScreen* parent, LevelModelOwner* owner);
    // Each "event_list" child's events (without add_params) as one list; empty lists are left out.
    static bool ReadEventLists(const TiXmlElement* element, std::vector<EventList>* lists);
    // No locking list holds, an enter list holds (when there are any), the point lies in a region
    // (when given); then the titles whose cursor flag is set and whose terms hold write their
    // kind (the last wins).
    bool CanEnter(const NamedEventStore* store, const PointF* point, int* cursorKind) const;

    // Links to a screen owned elsewhere, both ways (the root screen's record).
    void LinkScreen(CGameScreen* linked);
    CGameScreen* GetScreen() const { return m_screen; }

    SubScreenFocus focus;
    std::vector<SubScreenTitle> titles;
    std::vector<LevelRect> regions;
    std::vector<EventList> enterLists;
    std::vector<EventList> lockingLists;
    PointF hintEnterPosition;

private:
    std::unique_ptr<CGameScreen> m_ownedScreen;
    CGameScreen* m_screen = nullptr;
};
