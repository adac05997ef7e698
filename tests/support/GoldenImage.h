#pragma once

#include "platform/Graphics.h"

#include <string>

namespace testsupport {

// Compares a frame pixel for pixel with tests/fixtures/golden/<name>.png and reports a missing
// image, a size that differs, or the number of differing pixels and the first of them.
// With VORREL_UPDATE_GOLDEN=1 the image is rewritten from the frame instead: refresh only on
// purpose, and look at the new images before they are committed.
void ExpectMatchesGolden(const platform::gfx::PixelBuffer& frame, const std::string& name);

} // namespace testsupport
