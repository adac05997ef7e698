#include "tests/support/GoldenImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace testsupport {

void ExpectMatchesGolden(const platform::gfx::PixelBuffer& frame, const std::string& name) {
    namespace gfx = platform::gfx;
    const std::filesystem::path golden = std::filesystem::path(VORREL_GOLDEN_DIR) / (name + ".png");
    const char* update = std::getenv("VORREL_UPDATE_GOLDEN");
    if (update && std::string_view(update) == "1") {
        EXPECT_TRUE(gfx::SavePng(frame, golden)) << golden;
        return;
    }
    gfx::PixelBuffer expected;
    if (!gfx::DecodeImageFile(golden, expected)) {
        ADD_FAILURE() << "missing golden image " << golden;
        return;
    }
    if (expected.width != frame.width || expected.height != frame.height) {
        ADD_FAILURE() << name << ": the frame is " << frame.width << "x" << frame.height << ", the golden image "
                      << expected.width << "x" << expected.height;
        return;
    }
    int mismatches = 0;
    int firstX = -1;
    int firstY = -1;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            if (frame.At(x, y) != expected.At(x, y) && mismatches++ == 0) {
                firstX = x;
                firstY = y;
            }
    EXPECT_EQ(mismatches, 0) << name << ": first difference at (" << firstX << ", " << firstY << ")";
}

void ExpectCapturedGolden(const Captures& captures, const std::string& name) {
    const auto found = captures.find(name);
    if (found == captures.end())
        ADD_FAILURE() << name << ": the script never captured that frame";
    else
        ExpectMatchesGolden(found->second, name);
}

void ExpectCapturedGoldens(const Captures& captures, const std::vector<std::string>& names) {
    EXPECT_EQ(captures.size(), names.size());
    for (const std::string& name : names)
        ExpectCapturedGolden(captures, name);
}

} // namespace testsupport
