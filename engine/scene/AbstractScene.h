#pragma once

#include "engine/data/EventSystem.h"
#include "engine/scene/AniObject.h"
#include "engine/scene/Button.h"
#include "engine/scene/SceneParamCodes.h"
#include "engine/scene/SceneSlideGroups.h"
#include "engine/scene/SceneTimers.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class ParticleSystem2d;
struct ParticleRect;

// The base of every scene and scene aspect. It owns the scene's objects in a table addressed by
// integer handles (the index in the table; -1 means none), keeps the draw, update and input
// lists of handles and passes the game's input to the input list. Aspects derive from it
// virtually, so a combined scene has one table, one set of lists and one publisher.
//
// A removed object leaves its entry empty and its handle in every list; the next object added
// takes the first empty entry and with it the old handle's places in the lists.
class EAbstractScene : public virtual event_system::CEventPublisher {
public:
    // Entry kinds: EAniObject or a class derived from it; the move object.
    static constexpr int kKindAni = 1;
    static constexpr int kKindMove = 2;

    EAbstractScene() = default;
    ~EAbstractScene() override;
    EAbstractScene(const EAbstractScene&) = delete;
    EAbstractScene& operator=(const EAbstractScene&) = delete;

    virtual void RemoveAllObjects(bool free);
    virtual void Render(const SpriteHolder& holder) = 0;
    virtual bool Init() = 0;
    virtual void Update(std::uint32_t now) = 0;
    virtual void OnSpareHook() {}
    // The game calls this as it begins drawing the scene's frame: the scene's buttons tell the
    // frames that show them from those that leave them out.
    void BeginFrameDrawing() { ++m_drawnFrames; }
    std::uint64_t GetDrawnFrameCount() const { return m_drawnFrames; }
    virtual int OnMessage(int, int) { return -1; }
    virtual void OnBecameCurrent() {}
    // Left press, second press pass and release reach every object of the input list and give
    // the last result other than -1; a right press stops at the first object that takes it.
    virtual int OnLButtonDown(int x, int y, int keys);
    virtual int OnLButtonDown2(int x, int y, int keys);
    virtual int OnLButtonUp(int x, int y, int keys);
    virtual int OnRButtonDown(int x, int y, int keys);
    virtual void OnMouseMove(int x, int y, int keys);
    virtual void OnKeyDown(int keyCode, int keyData);
    virtual void OnKeyUp(int keyCode, int keyData);
    virtual void OnChar(int character, int keyData);
    virtual void OnObjectAdded(int) {}
    virtual void OnTimer(int) {}
    virtual void OnPause(bool) {}

    // Takes ownership of object. An object already in the table with the same kind keeps its
    // handle; one already there with another kind is refused (-1) and stays where it is.
    int AddObject(EAbstractObject* object, int kind);
    int AddObject(std::unique_ptr<EAbstractObject> object, int kind);
    EAniObject* GetAniObject(int handle) const;
    EAbstractObject* GetObject(int handle) const;
    void RemoveObject(int handle, bool free);
    int GetObjectCount() const { return static_cast<int>(m_objects.size()); }

    // Factories: create, load by name and add; -1 when the name is empty or the load fails.
    int AddAniObject(std::u16string_view name);
    int AddAniObjectAt(std::u16string_view name, PointF position, int animation);
    int AddAniObjectAndPlay(std::u16string_view name, int animation);
    int AddParticleSystem(std::u16string_view name);
    // Position and focus rectangle, when given, are applied after the load.
    int AddButton(std::u16string_view name, const EButton::FocusRect* focus, const PointF* position);
    // An object of kind 2: drawn with DrawAnyObject, reached by its owner through GetObject.
    int AddMoveObject(std::u16string_view name);
    // -1 on failure like every other factory (0 would be a valid handle).
    int AddEditField(std::u16string_view name);

    void AddToDrawList(int handle) { m_drawList.push_back(handle); }
    void AddToUpdateList(int handle) { m_updateList.push_back(handle); }
    void ClearDrawList() { m_drawList.clear(); }
    void ClearUpdateList() { m_updateList.clear(); }
    const std::vector<int>& GetDrawList() const { return m_drawList; }
    const std::vector<int>& GetUpdateList() const { return m_updateList; }
    const std::vector<int>& GetInputList() const { return m_inputList; }

    void DrawObjects(const SpriteHolder& holder);
    void UpdateObjects(std::uint32_t now);
    void DrawObject(const SpriteHolder& holder, int handle);
    void UpdateObject(std::uint32_t now, int handle);
    void DrawAnyObject(const SpriteHolder& holder, int handle);
    std::uint32_t GetLastUpdateTime() const { return m_lastUpdateTime; }

    // Addresses for tweens; null for a bad handle.
    std::uint8_t* GetObjectAlphaPtr(int handle) const;
    PointF* GetObjectPositionPtr(int handle) const;
    PointF* GetObjectScalePtr(int handle) const;
    PointF* GetObjectAnimOffsetPtr(int handle) const;
    bool IsObjectFading(int handle) const;
    bool IsObjectMoving(int handle) const;
    bool IsObjectRotating(int handle) const;
    bool IsObjectPlaying(int handle) const;

    // Timers in the game time given to UpdateTimers, which the scene calls from its own update.
    // A one-shot timer that ends calls OnTimer; a repeating one starts its next cycle silently.
    int AddTimer(int intervalMs, bool startNow, bool repeat);
    bool StartTimer(int index, int intervalMs, bool repeat);
    void PauseTimer(int index, bool paused);
    void StopTimer(int index);
    bool IsTimerRunning(int index) const;
    float GetTimerProgress(int index) const;
    void UpdateTimers(std::uint32_t now);

    // Slide groups 0 and 1: entries move 200 pixels down over 800 ms and back. A point entry
    // is written only while its owner keeps the point.
    int AddObjectToSlideGroup(int group, int handle);
    int AddPointToSlideGroup(int group, const std::shared_ptr<PointF>& point);
    void StartSlideGroup(int group, bool back);
    int GetSlideGroupState(int group) const;
    void UpdateSlideGroups(std::uint32_t now);
    // Lands the group at its end (or back at rest) at once; entries in motion in either group
    // jump to their ends too.
    void SetSlideGroupAtOnce(int group, bool back);
    void ClearSlideGroup(int group);

    // Numeric commands on kind-1 objects (ObjectParamCode) and on emitters (ParticleParamCode).
    bool SetObjectParam(int handle, int code, int a, int b);
    bool SetObjectParamF(int handle, int code, float a, float b);
    // Code 2 (spawn rectangle) needs an address: through the int form only 0 (nothing) is
    // accepted; SetParticleSpawnRect is its typed form.
    bool SetParticleParam(int handle, int code, int a, int b);
    bool SetParticleSpawnRect(int handle, ParticleRect* rect);
    // Null unless the handle holds an emitter.
    ParticleSystem2d* GetParticleSystem(int handle) const;

protected:
    // Loads a freshly made object and adds it; on failure the object is unloaded and deleted and
    // the result is -1. The factories of the derived object kinds go through here.
    int AddLoadedObject(std::unique_ptr<EAniObject> object, std::u16string_view name, int kind);

private:
    struct Entry {
        int kind = 0;
        std::unique_ptr<EAbstractObject> object;
    };

    template <typename Call> int DispatchToAll(Call call);

    std::vector<Entry> m_objects;
    std::vector<int> m_drawList;
    std::vector<int> m_updateList;
    std::vector<int> m_inputList;
    std::uint32_t m_lastUpdateTime = 0;
    std::uint64_t m_drawnFrames = 0;
    SceneTimers m_timers;
    SceneSlideGroups m_slideGroups;
};
