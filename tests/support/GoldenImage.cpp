/*
 * Compares frames with stored pictures and reports differences as test failures that let the test
 * go on. A list of names is taken one by one, each is looked up among the captures, and
 * ExpectMatchesGolden does the comparing, so one bad picture does not hide the state of the next.
 * The drawing counters of the running test are checked as well, so a frame can fail although its
 * pixels match.
 */
#include "tests/support/GoldenImage.h"

#include "tests/support/Drawing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace testsupport {

namespace {

// The headless back end rasterises only what is read: every golden frame is drawn both ways
// (at once and deferred) and the two must agree, so that the goldens prove both.
void ExpectDrawnBothWays(const std::string& name) {
    const platform::gfx::HeadlessDrawingCheck drawing = DrawingOfThisTest();
    EXPECT_GT(drawing.reads, 0u) << name << ": no frame of the test was drawn both ways (draw it checked)";
    EXPECT_EQ(drawing.unchecked, 0u) << name << ": the test read frames not drawn both ways (draw them checked)";
    EXPECT_EQ(drawing.mismatches, 0u) << name << ": deferred drawing gave other pixels than drawing at once";
}

} // namespace

void ExpectMatchesGolden(const platform::gfx::PixelBuffer& frame, const std::string& name) {
    namespace gfx = platform::gfx;
    // This comes before the update branch, so a refresh also reports frames whose two drawings
    // disagree.
    ExpectDrawnBothWays(name);
    const std::filesystem::path golden = std::filesystem::path(VORREL_GOLDEN_DIR) / (name + ".png");
    const char* update = std::getenv("VORREL_UPDATE_GOLDEN");
    // Just the exact value "1" rewrites the image; "0" or an empty value compares as usual.
    if (update && std::string_view(update) == "1") {
        EXPECT_TRUE(gfx::SavePng(frame, golden)) << golden;
        return;
    }
    gfx::PixelBuffer expected;
    if (!gfx::DecodeImageFile(golden, expected)) {
        ADD_FAILURE() << "missing golden image " << golden;
        return;
    }
    // The loops below read both images at the same coordinates, so the sizes have to agree first.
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
    // The lookups below find missing captures; a surplus one shows up in this count alone.
    EXPECT_EQ(captures.size(), names.size());
    for (const std::string& name : names)
        ExpectCapturedGolden(captures, name);
}

} // namespace testsupport
