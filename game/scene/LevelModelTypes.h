#pragma once

#include "engine/data/EventList.h"
#include "engine/scene/SceneMath.h"

#include <string>
#include <utility>
#include <vector>

class EAbstractScene;
class NamedEventStore;

// What the level's screens, items and contact objects need from the scene that owns them: the
// one object table their pictures live in, the level's named events and the stage of the
// current collect screen. The game scene is the owner; tests give a small one of their own.
class LevelModelOwner {
public:
    virtual ~LevelModelOwner() = default;

    virtual EAbstractScene& GetModelScene() = 0;
    // The level's store; null while there is none.
    virtual const NamedEventStore* GetModelEventStore() = 0;
    // 0 while the current collect screen's find list runs, 1 once it is done, -1 without an entry.
    virtual int GetModelScreenStage() = 0;
};

// A rectangle as level files give it: left, top, width, height. It holds a point when
// left <= x < left + width and top <= y < top + height.
struct LevelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool Contains(float x, float y) const {
        // Wide sums: content may give edges near the int limits.
        return engine::HalfOpenRectContains<double>(left, top, static_cast<double>(left) + width,
                                                    static_cast<double>(top) + height, x, y);
    }
    bool operator==(const LevelRect&) const = default;
};

// Appends a copy of the rectangle; the index of the new entry.
inline int PushBackIndex(std::vector<LevelRect>& list, const LevelRect& rect) {
    list.push_back(rect);
    return static_cast<int>(list.size()) - 1;
}

// A contact object that is run through the use logic when an item goes into the inventory.
class CUploadContactObject {
public:
    CUploadContactObject() = default;
    explicit CUploadContactObject(std::u16string contactId) : id(std::move(contactId)) {}
    virtual ~CUploadContactObject() = default;
    CUploadContactObject(const CUploadContactObject&) = default;
    CUploadContactObject& operator=(const CUploadContactObject&) = default;

    std::u16string id;
};

// A command of the contact-object command set with the events it carries, run after a take or
// a use.
struct TakeInstruction {
    std::u16string command;
    EventList events;
};
