#pragma once

#include "platform/Graphics.h"

#include <map>
#include <string>
#include <vector>

namespace testsupport {

// Compares a frame pixel for pixel with tests/fixtures/golden/<name>.png and reports a missing
// image, a size that differs, or the number of differing pixels and the first of them.
// With VORREL_UPDATE_GOLDEN=1 the image is rewritten from the frame instead: refresh only on
// purpose, and look at the new images before they are committed.
void ExpectMatchesGolden(const platform::gfx::PixelBuffer& frame, const std::string& name);

// The frames an input script captured, by name.
using Captures = std::map<std::string, platform::gfx::PixelBuffer>;
// The named capture compared with its golden image; a failure when the script never took it.
void ExpectCapturedGolden(const Captures& captures, const std::string& name);
// Each named capture compared with its golden image; the script must have taken exactly these.
void ExpectCapturedGoldens(const Captures& captures, const std::vector<std::string>& names);

} // namespace testsupport
