/*
 * Works out where a test can press a button, from the button's own geometry. The handle overloads
 * look the object up in the scene and hand it to the button overloads, and the live variants put
 * state and screen checks around the plain centre. A step that fails gives an empty optional, so
 * callers must test the result before using the point.
 */
#include "tests/support/ButtonCentre.h"

#include "engine/scene/AbstractScene.h"
#include "engine/scene/Button.h"

#include <cmath>

namespace testsupport {
namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// A null object and an object of another type both come out as null, so callers need one check.
EButton* ButtonOfHandle(const EAbstractScene& scene, int handle) {
    return dynamic_cast<EButton*>(scene.GetObject(handle));
}

} // namespace

std::optional<ScreenPoint> ButtonCentre(EButton& button) {
    const EButton::FocusRect focus = button.GetFocusRect();
    const PointF position = button.GetPosition();
    int originX = static_cast<int>(std::trunc(position.x));
    int originY = static_cast<int>(std::trunc(position.y));
    if (button.GetOrientation() == EAniObject::kOrientCentre) {
        const platform::gfx::Rect frame = button.GetScreenRect();
        // With position 512 and a frame 101 wide the origin is 512 - 50 = 462; a focus offset of
        // 10 and width of 80 then give 462 + 10 + 40 = 512.
        originX -= (frame.right - frame.left) / 2;
        originY -= (frame.bottom - frame.top) / 2;
    }
    const ScreenPoint centre{originX + focus.offsetX + focus.width / 2, originY + focus.offsetY + focus.height / 2};
    if (!button.HitTest(centre.x, centre.y))
        return std::nullopt;
    return centre;
}

std::optional<ScreenPoint> ButtonCentre(const EAbstractScene& scene, int handle) {
    EButton* button = ButtonOfHandle(scene, handle);
    return button ? ButtonCentre(*button) : std::nullopt;
}

std::optional<ScreenPoint> LiveButtonCentre(EButton& button) {
    if (!button.IsVisible() || !button.IsEnabled())
        return std::nullopt;
    const std::optional<ScreenPoint> centre = ButtonCentre(button);
    // The upper bounds are exclusive: x = 1023 still passes, 1024 does not.
    if (!centre || centre->x < 0 || centre->y < 0 || centre->x >= kScreenWidth || centre->y >= kScreenHeight)
        return std::nullopt;
    return centre;
}

std::optional<ScreenPoint> LiveButtonCentre(const EAbstractScene& scene, int handle) {
    EButton* button = ButtonOfHandle(scene, handle);
    return button ? LiveButtonCentre(*button) : std::nullopt;
}

} // namespace testsupport
