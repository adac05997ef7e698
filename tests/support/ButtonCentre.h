#pragma once

#include <optional>

class EAbstractScene;
class EButton;

namespace testsupport {

struct ScreenPoint {
    int x = 0;
    int y = 0;
};

// The middle of the button's focus rectangle on the screen, read from the button itself: its
// position (the middle of its frame for a centred button) and its focus rectangle. Empty when the
// button's own hit test misses that point (a focus rectangle of no size).
std::optional<ScreenPoint> ButtonCentre(EButton& button);
// The same for the scene's object of that handle; empty when it is no button.
std::optional<ScreenPoint> ButtonCentre(const EAbstractScene& scene, int handle);

// Where a press reaches the button now: its centre while it is shown, enabled and on the screen.
std::optional<ScreenPoint> LiveButtonCentre(EButton& button);
std::optional<ScreenPoint> LiveButtonCentre(const EAbstractScene& scene, int handle);

} // namespace testsupport
