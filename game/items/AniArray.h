#pragma once

#include "game/items/AniItem.h"

#include <cstdint>
#include <string>
#include <vector>

// A row of items loaded together and treated alike; the first update measures them and, when the
// array is centred, centres them on their points.
class AniArray {
public:
    static constexpr int kLoadStateFresh = 1;
    static constexpr int kLoadStateMeasured = 3;

    AniArray(EAbstractScene* scene, int count, bool centred);
    virtual ~AniArray() = default;
    AniArray(const AniArray&) = default;
    AniArray& operator=(const AniArray&) = default;

    // Item i from names[i] at points[i], for the array's count.
    virtual bool Load(const std::vector<std::u16string>& names, const std::vector<ItemPoint>& points);
    virtual void Draw(const SpriteHolder& holder);
    virtual void Update(std::uint32_t now);

    void SetScale(float x, float y);
    void StartScaleTween(float x, float y);
    void SetAlpha(int alpha);
    void FadeTo(int alpha);
    void SetOrientation(int mode);
    void SetDuration(int ms);
    void MeasureAll();
    void CentreAll();

    int GetCount() const { return m_count; }
    std::vector<AniItem>& Items() { return m_items; }
    const std::vector<AniItem>& Items() const { return m_items; }
    int GetLoadState() const { return m_loadState; }

protected:
    std::vector<AniItem> m_items;
    EAbstractScene* m_scene = nullptr;
    int m_count = 0;
    int m_spare = -1;
    int m_loadState = kLoadStateFresh;
    bool m_centred = false;
};

// Items that turn on their own: an array whose items are centred and anchored at their centres.
class AniGroup {
public:
    static constexpr int kStateFresh = 0;
    static constexpr int kStateRunning = 33;

    AniGroup(EAbstractScene* scene, int count);

    bool Load(const std::vector<std::u16string>& names, const std::vector<ItemPoint>& points);
    void Update(std::uint32_t now);
    void Draw(const SpriteHolder& holder) { m_items.Draw(holder); }
    void SetItemRotation(int index, int degrees, int ms, int direction);
    void StartRotations();

    AniArray& Items() { return m_items; }
    int GetState() const { return m_state; }

private:
    AniArray m_items;
    int m_state = kStateFresh;
};
