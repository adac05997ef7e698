#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

struct SpriteHolder;

// The interface of everything a scene holds. Input coordinates are logical screen pixels; a
// handler result other than -1 means the input was taken.
class EAbstractObject {
public:
    // Objects that take input report this type; the scene puts them into its input list.
    static constexpr int kTypeInput = 1;

    EAbstractObject() = default;
    virtual ~EAbstractObject() = default;
    EAbstractObject(const EAbstractObject&) = delete;
    EAbstractObject& operator=(const EAbstractObject&) = delete;

    virtual int GetType() const { return -1; }
    virtual void Unload(bool free) = 0;
    virtual void Draw(const SpriteHolder& holder) = 0;
    virtual void Update(std::uint32_t now) = 0;
    virtual bool Load(std::u16string_view name) = 0;

    virtual int OnLButtonDown(int x, int y, int keys);
    virtual int OnRButtonDown(int x, int y, int keys);
    virtual int OnLButtonDown2(int x, int y, int keys);
    virtual int OnLButtonUp(int x, int y, int keys);
    virtual void OnMouseMove(int x, int y, int keys);
    virtual void OnKeyDown(int keyCode, int keyData);
    virtual void OnKeyUp(int keyCode, int keyData);
    virtual void OnChar(int character, int keyData);

    // Expires when the object is destroyed, so that whoever writes into the object through a
    // pointer (tweens) can tell that it is gone.
    std::weak_ptr<const void> GetLifetimeToken() const { return m_lifetime; }

private:
    std::shared_ptr<const int> m_lifetime = std::make_shared<const int>(0);
};
