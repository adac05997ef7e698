#pragma once

#include "game/items/AniArray.h"
#include "game/items/ItemTween.h"

#include <cstdint>
#include <string>
#include <vector>

// The decoration of the blue, green and red minigames: groups whose items spring out of one
// centre when the minigame opens (appear), move while it is played, and fly back into the centre
// when it closes (vanish). Every item keeps its own point; the groups move the objects alone.
class SpringGroup : public AniArray {
public:
    static constexpr int kStateRest = 0;
    static constexpr int kStateAppear = 1;
    static constexpr int kStateVanish = 78;

    SpringGroup(EAbstractScene* scene, int count, int durationMs);

    void SetCentre(ItemPoint centre) { m_centre = centre; }
    // Every item at the centre, scale 0, flying to its own point over the duration.
    bool Load(const std::vector<std::u16string>& names, const std::vector<ItemPoint>& points) override;
    void SetStateAndUpdate(std::uint32_t now, int state) {
        m_state = state;
        Update(now);
    }
    int GetState() const { return m_state; }

protected:
    void FlyInFromTheCentre(AniItem& item);
    // Every item scaled to the progress; true at the end.
    bool StepAppear(std::uint32_t now);
    // Every item flies to the centre (at the first step) shrinking to nothing; state 0 at the end.
    bool StepVanish(std::uint32_t now);
    void ScaleAll(float scale);

    float m_duration = 0.0f;
    int m_state = kStateAppear;
    ItemTween m_tween;
    ItemPoint m_centre;
};

// Panel lines: appear, then rest until they vanish.
class Lines : public SpringGroup {
public:
    Lines(EAbstractScene* scene, int count, int durationMs) : SpringGroup(scene, count, durationMs) {}
    void Update(std::uint32_t now) override;
};

// The rays of a star: they appear, then twinkle (all but the last) until they vanish.
class StarRays : public SpringGroup {
public:
    static constexpr int kStateTwinkle = 6;

    StarRays(EAbstractScene* scene, int count, int durationMs) : SpringGroup(scene, count, durationMs) {}
    // One more ray, flying in from the centre; the last ray added never twinkles.
    void AddRay(const std::u16string& name, ItemPoint point);
    void Update(std::uint32_t now) override;

private:
    void Twinkle();
};

// Panel sprites that jitter sideways, ten pixels either side of their points, neighbours in
// opposite phase.
class Noise : public SpringGroup {
public:
    static constexpr int kStateJitter = 7;
    static constexpr int kSwing = 10;

    Noise(EAbstractScene* scene, int count, int durationMs);
    bool Load(const std::vector<std::u16string>& names, const std::vector<ItemPoint>& points) override;
    void Update(std::uint32_t now) override;
    // While appearing or vanishing.
    bool IsBusy() const { return m_busy; }

private:
    void Jitter();

    std::vector<int> m_offsets;
    bool m_busy = true;
};
