/*
 * Keeps a table of owned objects and runs drawing, updating and input over lists of handles into
 * it. A factory creates an object, loads it and passes it to AddObject, which gives it a handle;
 * the caller then puts that handle on the draw or update list, while input objects join theirs as
 * they are appended. The passes resolve each handle through GetAniObject at the moment of use, so
 * a removed object is skipped without touching the lists. Handles are plain indexes: once an entry
 * is reused, an old handle means the new object.
 */
#include "engine/scene/AbstractScene.h"

#include "engine/scene/EditField.h"
#include "engine/scene/MoveObject.h"
#include "engine/scene/ParticleSystem2d.h"

#include <new>

// The table is emptied here, while the members still exist: buttons were given the address of
// m_drawnFrames, which is declared after m_objects and so would go first. Derived parts of the
// scene are already destroyed, hence the base version by name.
EAbstractScene::~EAbstractScene() {
    EAbstractScene::RemoveAllObjects(true);
}

int EAbstractScene::AddObject(EAbstractObject* object, int kind) {
    if (!object)
        return -1;
    // The search for a duplicate comes before any storing; a second entry for the same pointer
    // would delete the object twice.
    for (std::size_t i = 0; i < m_objects.size(); ++i) {
        if (m_objects[i].object.get() == object)
            return m_objects[i].kind == kind ? static_cast<int>(i) : -1;
    }
    for (std::size_t i = 0; i < m_objects.size(); ++i) {
        if (!m_objects[i].object) {
            if (auto* button = dynamic_cast<EButton*>(object))
                button->SetDrawnFrameSource(&m_drawnFrames);
            // The reused handle keeps the list places it had; nothing is announced.
            m_objects[i].kind = kind;
            m_objects[i].object.reset(object);
            return static_cast<int>(i);
        }
    }
    if (auto* button = dynamic_cast<EButton*>(object))
        button->SetDrawnFrameSource(&m_drawnFrames);
    m_objects.push_back(Entry{kind, std::unique_ptr<EAbstractObject>(object)});
    const int handle = static_cast<int>(m_objects.size()) - 1;
    // Input membership is decided once, from the type reported at this moment. OnObjectAdded comes
    // last, so an override can already look the handle up.
    if (object->GetType() == EAbstractObject::kTypeInput)
        m_inputList.push_back(handle);
    OnObjectAdded(handle);
    return handle;
}

int EAbstractScene::AddObject(std::unique_ptr<EAbstractObject> object, int kind) {
    // Ownership passes as a raw pointer; a null one comes back as -1.
    return AddObject(object.release(), kind);
}

// Answers null for a bad handle, an emptied entry or another kind. Objects of kind 2 are therefore
// passed over by the list passes and the input dispatch, even when their handle is listed. The
// kind is whatever the caller of AddObject stated, so the cast still checks the real type.
EAniObject* EAbstractScene::GetAniObject(int handle) const {
    if (handle < 0 || handle >= static_cast<int>(m_objects.size()))
        return nullptr;
    const Entry& entry = m_objects[static_cast<std::size_t>(handle)];
    if (entry.kind != kKindAni)
        return nullptr;
    return dynamic_cast<EAniObject*>(entry.object.get());
}

EAbstractObject* EAbstractScene::GetObject(int handle) const {
    if (handle < 0 || handle >= static_cast<int>(m_objects.size()))
        return nullptr;
    return m_objects[static_cast<std::size_t>(handle)].object.get();
}

void EAbstractScene::RemoveObject(int handle, bool free) {
    if (handle < 0 || handle >= static_cast<int>(m_objects.size()))
        return;
    Entry& entry = m_objects[static_cast<std::size_t>(handle)];
    if (!entry.object)
        return;
    // Unload runs while the handle still resolves to the object.
    entry.object->Unload(free);
    // Empty the entry before the object dies, so that whatever its destructor does to the
    // scene finds the handle already free.
    std::unique_ptr<EAbstractObject> doomed = std::move(entry.object);
    doomed.reset();
}

// The lists go first, so a pass that is running when this is called finds its list empty and
// stops. After the table is cleared, handles start again from 0.
void EAbstractScene::RemoveAllObjects(bool free) {
    m_drawList.clear();
    m_updateList.clear();
    m_inputList.clear();
    for (std::size_t i = 0; i < m_objects.size(); ++i)
        RemoveObject(static_cast<int>(i), free);
    m_objects.clear();
}

int EAbstractScene::AddLoadedObject(std::unique_ptr<EAniObject> object, std::u16string_view name, int kind) {
    if (!object)
        return -1;
    // Loading precedes adding, so a failed load uses up no handle and triggers no OnObjectAdded.
    if (!object->Load(name)) {
        object->Unload(true);
        return -1;
    }
    return AddObject(std::unique_ptr<EAbstractObject>(std::move(object)), kind);
}

int EAbstractScene::AddAniObject(std::u16string_view name) {
    if (name.empty())
        return -1;
    // With nothrow a failed allocation yields null, which AddLoadedObject turns into -1.
    return AddLoadedObject(std::unique_ptr<EAniObject>(new (std::nothrow) EAniObject()), name, kKindAni);
}

int EAbstractScene::AddAniObjectAt(std::u16string_view name, PointF position, int animation) {
    const int handle = AddAniObject(name);
    // After a failed add the handle is -1, which GetAniObject resolves to null, so position and
    // animation are skipped and -1 is returned.
    if (EAniObject* object = GetAniObject(handle)) {
        object->SetPositionVector(position);
        if (animation != -1)
            object->PlayAnimation(animation, -1);
    }
    return handle;
}

int EAbstractScene::AddAniObjectAndPlay(std::u16string_view name, int animation) {
    const int handle = AddAniObject(name);
    if (EAniObject* object = GetAniObject(handle); object && animation != -1)
        object->PlayAnimation(animation, -1);
    return handle;
}

int EAbstractScene::AddParticleSystem(std::u16string_view name) {
    return AddLoadedObject(std::unique_ptr<EAniObject>(new (std::nothrow) ParticleSystem2d()), name, kKindAni);
}

int EAbstractScene::AddButton(std::u16string_view name, const EButton::FocusRect* focus, const PointF* position) {
    std::unique_ptr<EButton> button(new (std::nothrow) EButton());
    if (!button || !button->Load(name))
        return -1;
    // Placed before the add, so an OnObjectAdded override sees the button with its final position
    // and focus rectangle.
    if (position)
        button->SetPositionVector(*position);
    if (focus)
        button->SetFocusRect(focus->offsetX, focus->offsetY, focus->width, focus->height);
    return AddObject(std::unique_ptr<EAbstractObject>(std::move(button)), kKindAni);
}

int EAbstractScene::AddMoveObject(std::u16string_view name) {
    if (name.empty())
        return -1;
    return AddLoadedObject(std::unique_ptr<EAniObject>(new (std::nothrow) EMoveObject()), name, kKindMove);
}

int EAbstractScene::AddEditField(std::u16string_view name) {
    return AddLoadedObject(std::unique_ptr<EAniObject>(new (std::nothrow) CEditField()), name, kKindAni);
}

// Objects may remove others (or clear a list) from inside their calls, so every pass takes the
// list's length once and checks each index against the list as it is now.
void EAbstractScene::DrawObjects(const SpriteHolder& holder) {
    // Handles appended during the pass wait for the next one: with 3 listed at the start and 2
    // added on the way, 3 are drawn.
    const std::size_t count = m_drawList.size();
    for (std::size_t i = 0; i < count && i < m_drawList.size(); ++i) {
        if (EAniObject* object = GetAniObject(m_drawList[i]))
            object->Draw(holder);
    }
}

void EAbstractScene::UpdateObjects(std::uint32_t now) {
    const std::size_t count = m_updateList.size();
    for (std::size_t i = 0; i < count && i < m_updateList.size(); ++i) {
        if (EAniObject* object = GetAniObject(m_updateList[i]))
            object->Update(now);
    }
    // Stored after the pass, so objects that ask during their update still get the time of the
    // previous pass. UpdateObject leaves it alone.
    m_lastUpdateTime = now;
}

void EAbstractScene::DrawObject(const SpriteHolder& holder, int handle) {
    if (EAniObject* object = GetAniObject(handle))
        object->Draw(holder);
}

void EAbstractScene::UpdateObject(std::uint32_t now, int handle) {
    if (EAniObject* object = GetAniObject(handle))
        object->Update(now);
}

// Goes through GetObject, so the kind does not matter.
void EAbstractScene::DrawAnyObject(const SpriteHolder& holder, int handle) {
    if (EAbstractObject* object = GetObject(handle))
        object->Draw(holder);
}

// Later objects are called even after one has taken the input, and the last answer other than -1
// wins: answers 4, -1, 7 give 7.
template <typename Call> int EAbstractScene::DispatchToAll(Call call) {
    int result = -1;
    const std::size_t count = m_inputList.size();
    for (std::size_t i = 0; i < count && i < m_inputList.size(); ++i) {
        if (EAniObject* object = GetAniObject(m_inputList[i])) {
            const int r = call(*object);
            if (r != -1)
                result = r;
        }
    }
    return result;
}

int EAbstractScene::OnLButtonDown(int x, int y, int keys) {
    return DispatchToAll([&](EAniObject& o) { return o.OnLButtonDown(x, y, keys); });
}

int EAbstractScene::OnLButtonDown2(int x, int y, int keys) {
    return DispatchToAll([&](EAniObject& o) { return o.OnLButtonDown2(x, y, keys); });
}

int EAbstractScene::OnLButtonUp(int x, int y, int keys) {
    return DispatchToAll([&](EAniObject& o) { return o.OnLButtonUp(x, y, keys); });
}

// Stops at the first taker: with answers -1, 4, 7 the result is 4 and the third object is not
// called.
int EAbstractScene::OnRButtonDown(int x, int y, int keys) {
    const std::size_t count = m_inputList.size();
    for (std::size_t i = 0; i < count && i < m_inputList.size(); ++i) {
        if (EAniObject* object = GetAniObject(m_inputList[i])) {
            const int r = object->OnRButtonDown(x, y, keys);
            if (r != -1)
                return r;
        }
    }
    return -1;
}

void EAbstractScene::OnMouseMove(int x, int y, int keys) {
    // The handler returns nothing, so the lambda supplies the -1 that DispatchToAll expects; its
    // result is dropped.
    DispatchToAll([&](EAniObject& o) {
        o.OnMouseMove(x, y, keys);
        return -1;
    });
}

void EAbstractScene::OnKeyDown(int keyCode, int keyData) {
    DispatchToAll([&](EAniObject& o) {
        o.OnKeyDown(keyCode, keyData);
        return -1;
    });
}

void EAbstractScene::OnKeyUp(int keyCode, int keyData) {
    DispatchToAll([&](EAniObject& o) {
        o.OnKeyUp(keyCode, keyData);
        return -1;
    });
}

void EAbstractScene::OnChar(int character, int keyData) {
    DispatchToAll([&](EAniObject& o) {
        o.OnChar(character, keyData);
        return -1;
    });
}

// The address belongs to the object, not to the handle: it must not be used after the object is
// removed, even if the handle is filled again. GetLifetimeToken lets the holder notice.
std::uint8_t* EAbstractScene::GetObjectAlphaPtr(int handle) const {
    EAniObject* object = GetAniObject(handle);
    return object ? object->GetAlphaPtr() : nullptr;
}

PointF* EAbstractScene::GetObjectPositionPtr(int handle) const {
    EAniObject* object = GetAniObject(handle);
    return object ? object->GetPositionPtr() : nullptr;
}

PointF* EAbstractScene::GetObjectScalePtr(int handle) const {
    EAniObject* object = GetAniObject(handle);
    return object ? object->GetScalePtr() : nullptr;
}

PointF* EAbstractScene::GetObjectAnimOffsetPtr(int handle) const {
    EAniObject* object = GetAniObject(handle);
    return object ? object->GetAnimationOffsetPtr() : nullptr;
}

// A handle without an object reads as not fading, so waiting for a fade to end also ends when the
// object is removed.
bool EAbstractScene::IsObjectFading(int handle) const {
    const EAniObject* object = GetAniObject(handle);
    return object && object->IsFading();
}

bool EAbstractScene::IsObjectMoving(int handle) const {
    const EAniObject* object = GetAniObject(handle);
    return object && object->IsMoving();
}

bool EAbstractScene::IsObjectRotating(int handle) const {
    const EAniObject* object = GetAniObject(handle);
    return object && object->IsRotating();
}

bool EAbstractScene::IsObjectPlaying(int handle) const {
    const EAniObject* object = GetAniObject(handle);
    return object && object->IsPlaying();
}
