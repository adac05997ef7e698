/*
 * Holds the parts of the scene fixture that do not depend on its game type: filtering captured
 * stderr and taking one painted frame.
 */
#include "tests/support/DemoGameTest.h"

#include <sstream>

namespace testsupport {

std::vector<std::string> WarningLines(const std::string& captured) {
    std::vector<std::string> lines;
    std::istringstream in(captured);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("warning: "))
            lines.push_back(line);
    }
    return lines;
}

platform::gfx::PixelBuffer DrawFrame(const SpriteHolder& holder, const std::function<void(const SpriteHolder&)>& draw) {
    platform::gfx::PixelBuffer frame;
    EXPECT_NE(holder.renderer, nullptr);
    // EXPECT_NE only records the failure and runs on, so this return is what prevents the null
    // dereference; the caller gets a default buffer.
    if (!holder.renderer)
        return frame;
    holder.renderer->SetBlendMode(platform::gfx::BlendMode::Normal);
    holder.renderer->Clear();
    draw(holder);
    holder.renderer->Present();
    EXPECT_TRUE(holder.renderer->ReadPixels(frame));
    return frame;
}

} // namespace testsupport
