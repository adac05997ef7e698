#pragma once

#include "game/story/ComicsScene2.h"

#include <cstdint>
#include <string_view>

// What an action does to its object. Execute runs every frame while the slide runs its actions
// (elapsed: ms since the slide began) and says whether the action is done; Finish puts the object
// in the action's end state at once. Both do nothing without a scene, and object calls do nothing
// when the handle names no object.
class CComicsScene2::COMICS::SLIDE::ACTION::IActionReactor {
public:
    IActionReactor() = default;
    virtual ~IActionReactor() = default;
    IActionReactor(const IActionReactor&) = delete;
    IActionReactor& operator=(const IActionReactor&) = delete;

    virtual bool Execute(EAbstractScene* scene, int handle, int elapsed) = 0;
    virtual bool Finish(EAbstractScene* scene, int handle) = 0;
    // Back to the state before the first Execute, for a comics played again.
    virtual void Reset() {}
};

// "alpha": one integer; the alpha is set at once.
class CComicsScene2::COMICS::SLIDE::ACTION::AlphaActionReactor : public IActionReactor {
public:
    explicit AlphaActionReactor(std::u16string_view parameters);
    bool Execute(EAbstractScene* scene, int handle, int elapsed) override;
    bool Finish(EAbstractScene* scene, int handle) override;

    int alpha = 0;
};

// "alpha_fade": target, time and an optional "control_next", which makes the action done as soon
// as the fade has started.
class CComicsScene2::COMICS::SLIDE::ACTION::AlphaFadeActionReactor : public IActionReactor {
public:
    explicit AlphaFadeActionReactor(std::u16string_view parameters);
    bool Execute(EAbstractScene* scene, int handle, int elapsed) override;
    bool Finish(EAbstractScene* scene, int handle) override;
    void Reset() override { phase = 0; }

    std::uint8_t target = 0;
    int time = 0;
    bool controlNext = false;
    int phase = 0;
};

// "alpha_ping": two alphas and a time, pulsed endlessly; done at once.
class CComicsScene2::COMICS::SLIDE::ACTION::AlphaPingActionReactor : public IActionReactor {
public:
    explicit AlphaPingActionReactor(std::u16string_view parameters);
    bool Execute(EAbstractScene* scene, int handle, int elapsed) override;
    bool Finish(EAbstractScene* scene, int handle) override;

    std::uint8_t first = 0;
    std::uint8_t second = 0;
    int time = 0;
};

// "move_to": an offset from where the object stands, a time and an optional "control_next".
class CComicsScene2::COMICS::SLIDE::ACTION::MoveToActionReactor : public IActionReactor {
public:
    explicit MoveToActionReactor(std::u16string_view parameters);
    bool Execute(EAbstractScene* scene, int handle, int elapsed) override;
    bool Finish(EAbstractScene* scene, int handle) override;
    void Reset() override { phase = 0; }

    PointF start;
    PointF offset;
    int time = 0;
    bool controlNext = false;
    int phase = 0;
};

// "rotate_to": an angle in degrees, a time (-1 spins endlessly by the angle per second) and an
// optional "control_next"; the endless spin counts as done at once.
class CComicsScene2::COMICS::SLIDE::ACTION::RotateToActionReactor : public IActionReactor {
public:
    explicit RotateToActionReactor(std::u16string_view parameters);
    bool Execute(EAbstractScene* scene, int handle, int elapsed) override;
    bool Finish(EAbstractScene* scene, int handle) override;
    void Reset() override { phase = 0; }

    float angle = 0.0f; // radians
    int time = 0;
    bool controlNext = false;
    int phase = 0;
};

// Any other command: always done, changes nothing.
class CComicsScene2::COMICS::SLIDE::ACTION::EmptyActionReactor : public IActionReactor {
public:
    bool Execute(EAbstractScene*, int, int) override { return true; }
    bool Finish(EAbstractScene*, int) override { return true; }
};
