// The actions of action comics: what each command does to its object while its slide runs, and
// the end state a skip puts it in.
#include "game/story/ComicsActionReactors.h"

#include "engine/scene/SceneMath.h"
#include "game/story/ComicsParsing.h"

namespace {

using Action = CComicsScene2::COMICS::SLIDE::ACTION;
using comics::ValueScanner;

constexpr std::u16string_view kControlNext = u"control_next";

// Takes the next word off the scanner; a missing or different word counts as no flag.
bool IsControlNext(ValueScanner& scanner) {
    const auto word = scanner.Word();
    return word && *word == kControlNext;
}

// Target x in the low 16 bits and y in the high 16 bits, as the move code takes them.
int PackPoint(PointF point) {
    // The mask keeps the sign bits of a negative x out of y's half: (-5, 10) becomes 0xFFFB |
    // 0x000A0000 = 0x000AFFFB. Coordinates beyond 16 bits lose their upper bits.
    const auto x = static_cast<std::uint32_t>(engine::TruncToInt(point.x)) & 0xFFFFu;
    const auto y = static_cast<std::uint32_t>(engine::TruncToInt(point.y)) << 16;
    return static_cast<int>(x | y);
}

} // namespace

std::unique_ptr<Action::IActionReactor> Action::CreateReactor(std::u16string_view command,
                                                              std::u16string_view parameters) {
    if (command == u"alpha")
        return std::make_unique<AlphaActionReactor>(parameters);
    if (command == u"alpha_fade")
        return std::make_unique<AlphaFadeActionReactor>(parameters);
    if (command == u"alpha_ping")
        return std::make_unique<AlphaPingActionReactor>(parameters);
    if (command == u"move_to")
        return std::make_unique<MoveToActionReactor>(parameters);
    if (command == u"rotate_to")
        return std::make_unique<RotateToActionReactor>(parameters);
    // An unknown command still gets a reactor, one that reports done at once, so callers receive
    // no null and the action holds nothing up.
    return std::make_unique<EmptyActionReactor>();
}

// ---- alpha ----

Action::AlphaActionReactor::AlphaActionReactor(std::u16string_view parameters)
    : alpha(comics::LeadingInt(parameters)) {}

bool Action::AlphaActionReactor::Execute(EAbstractScene* scene, int handle, int) {
    if (!scene)
        return false;
    scene->SetObjectParam(handle, kObjAlpha, alpha, 0);
    return true;
}

// Setting the alpha has no stage in between, so the end state is the same as one Execute.
bool Action::AlphaActionReactor::Finish(EAbstractScene* scene, int handle) {
    return Execute(scene, handle, 0);
}

// ---- alpha_fade ----

Action::AlphaFadeActionReactor::AlphaFadeActionReactor(std::u16string_view parameters) {
    ValueScanner scanner(parameters);
    const auto alpha = scanner.Int();
    // Each read depends on the one before, and the fields are written after the required numbers
    // are in. "128 500 control_next" gives target 128, time 500 and the flag; "128" alone leaves
    // target and time at 0.
    const auto ms = alpha ? scanner.Int() : std::nullopt;
    if (!ms)
        return;
    // Just the low byte counts: 300 becomes 44.
    target = static_cast<std::uint8_t>(*alpha & 0xFF);
    time = *ms;
    controlNext = IsControlNext(scanner);
}

bool Action::AlphaFadeActionReactor::Execute(EAbstractScene* scene, int handle, int) {
    if (!scene)
        return false;
    // Phase 0 is not started, 1 running and 2 done; move_to and rotate_to use the same steps. The
    // start happens once, although Execute is called on every frame. With controlNext the phase
    // jumps to 2 while the object goes on fading by itself.
    if (phase == 0) {
        scene->SetObjectParam(handle, kObjFadeTo, target, time);
        phase = 1;
        if (!controlNext)
            return false;
        phase = 2;
        return true;
    }
    if (phase == 1) {
        const EAniObject* object = scene->GetAniObject(handle);
        // An object that cannot be found counts as not done, so the action waits.
        if (!object || object->IsFading())
            return false;
        phase = 2;
    }
    return true;
}

bool Action::AlphaFadeActionReactor::Finish(EAbstractScene* scene, int handle) {
    phase = 2;
    if (EAniObject* object = scene ? scene->GetAniObject(handle) : nullptr) {
        // The fade is stopped first, or it could go on changing the alpha set next. Phase 2 keeps
        // a later Execute from starting it again.
        object->StopFade();
        object->SetAlpha(target);
    }
    return true;
}

// ---- alpha_ping ----

Action::AlphaPingActionReactor::AlphaPingActionReactor(std::u16string_view parameters) {
    ValueScanner scanner(parameters);
    const auto a = scanner.Int();
    const auto b = a ? scanner.Int() : std::nullopt;
    const auto ms = b ? scanner.Int() : std::nullopt;
    if (!ms)
        return;
    first = static_cast<std::uint8_t>(*a & 0xFF);
    second = static_cast<std::uint8_t>(*b & 0xFF);
    time = *ms;
}

bool Action::AlphaPingActionReactor::Execute(EAbstractScene* scene, int handle, int) {
    if (!scene)
        return false;
    // Both alphas share one integer, the first in the low byte: 255 and 100 give 255 + 100 * 256 =
    // 25855.
    scene->SetObjectParam(handle, kObjPulseAlpha, first | (second << 8), time);
    return true;
}

bool Action::AlphaPingActionReactor::Finish(EAbstractScene*, int) {
    // A pulse has no end state, so a skip leaves a running one going and does not start one that
    // has not begun.
    return true;
}

// ---- move_to ----

Action::MoveToActionReactor::MoveToActionReactor(std::u16string_view parameters) {
    ValueScanner scanner(parameters);
    const auto x = scanner.Int();
    const auto y = x ? scanner.Int() : std::nullopt;
    const auto ms = y ? scanner.Int() : std::nullopt;
    if (!ms)
        return;
    offset = {static_cast<float>(*x), static_cast<float>(*y)};
    time = *ms;
    controlNext = IsControlNext(scanner);
}

bool Action::MoveToActionReactor::Execute(EAbstractScene* scene, int handle, int) {
    if (!scene)
        return false;
    if (phase == 0) {
        // The start is remembered because Finish may need it when the object is already on its
        // way.
        if (const EAniObject* object = scene->GetAniObject(handle))
            start = object->GetPosition();
        scene->SetObjectParam(handle, kObjMoveTo, PackPoint({start.x + offset.x, start.y + offset.y}), time);
        phase = 1;
        if (!controlNext)
            return false;
        phase = 2;
        return true;
    }
    if (phase == 1) {
        const EAniObject* object = scene->GetAniObject(handle);
        if (!object || object->IsMoving())
            return false;
        phase = 2;
    }
    return true;
}

bool Action::MoveToActionReactor::Finish(EAbstractScene* scene, int handle) {
    if (EAniObject* object = scene ? scene->GetAniObject(handle) : nullptr) {
        object->StopMove();
        // Before the move began, its target is measured from where the object stands now.
        const PointF from = phase != 0 ? start : object->GetPosition();
        // A move by (50, -20) from (100, 200) skipped at (120, 192) still ends at (150, 180),
        // because the offset is added to the stored start and not to the current position. For the
        // same reason, finishing a completed move again does not shift the object further.
        scene->SetObjectParam(handle, kObjPosition, engine::TruncToInt(from.x + offset.x),
                              engine::TruncToInt(from.y + offset.y));
    }
    // Set last, since the choice of starting point above depends on the old phase.
    phase = 2;
    return true;
}

// ---- rotate_to ----

Action::RotateToActionReactor::RotateToActionReactor(std::u16string_view parameters) {
    ValueScanner scanner(parameters);
    const auto degrees = scanner.Int();
    const auto ms = degrees ? scanner.Int() : std::nullopt;
    if (!ms)
        return;
    // Degrees to radians: 90 becomes 0.5 * pi, about 1.571.
    angle = static_cast<float>(*degrees) / 180.0f * engine::kPi;
    time = *ms;
    // An endless spin would not stop rotating by itself, so waiting for its end in phase 1 would
    // hold the action open; the flag makes it done at its start.
    controlNext = IsControlNext(scanner) || time == -1;
}

bool Action::RotateToActionReactor::Execute(EAbstractScene* scene, int handle, int) {
    if (!scene)
        return false;
    if (phase == 0) {
        if (EAniObject* object = scene->GetAniObject(handle))
            object->RotateTo(angle, time);
        phase = 1;
        if (!controlNext)
            return false;
        phase = 2;
        return true;
    }
    if (phase == 1) {
        const EAniObject* object = scene->GetAniObject(handle);
        if (!object || object->IsRotating())
            return false;
        phase = 2;
    }
    return true;
}

bool Action::RotateToActionReactor::Finish(EAbstractScene* scene, int handle) {
    // The angle is absolute, so no starting rotation has to be stored as move_to stores its start.
    if (scene)
        scene->SetObjectParamF(handle, kObjRotation, angle, 0.0f);
    phase = 2;
    return true;
}
