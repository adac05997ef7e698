/*
 * Runs a table of patterns through FormatFramePattern and IsValidFramePattern and checks that both
 * accept and refuse the same ones. The formatted name is compared with the table as well.
 */
#include "engine/scene/FramePattern.h"

#include <gtest/gtest.h>

namespace {

struct PatternCase {
    const char16_t* pattern;
    int value;
    const char16_t* expected; // null: the pattern is refused
};

// The width is a minimum that counts the sign: -5 under %04d gives -005, and 123 under %02d keeps
// its three digits.
const PatternCase kCases[] = {
    {u"items/key%d.png", 7, u"items/key7.png"},
    {u"items/key%i.png", 12, u"items/key12.png"},
    {u"anim/walk%02d.png", 3, u"anim/walk03.png"},
    {u"anim/walk%02d.png", 123, u"anim/walk123.png"},
    {u"anim/walk%04d.png", -5, u"anim/walk-005.png"},
    {u"anim/walk%3d.png", 5, u"anim/walk  5.png"},
    {u"100%%/f%d.png", 1, u"100%/f1.png"},
    {u"%d", 0, u"0"},
    // Anything but one integer conversion is refused.
    {u"items/key.png", 1, nullptr},
    {u"items/%d_%d.png", 1, nullptr},
    {u"items/%s.png", 1, nullptr},
    {u"items/%n.png", 1, nullptr},
    {u"items/%x.png", 1, nullptr},
    {u"items/%-3d.png", 1, nullptr},
    {u"items/%.2d.png", 1, nullptr},
    {u"items/%ld.png", 1, nullptr},
    {u"items/%d%", 1, nullptr},
    {u"items/%099999999d.png", 1, nullptr},
    {u"", 1, nullptr},
};

TEST(FramePattern, FormatsOneIntegerConversionAndRefusesEverythingElse) {
    for (const PatternCase& c : kCases) {
        // A refused pattern must leave the output alone, and this marker text makes any write
        // visible.
        std::u16string out = u"untouched";
        const bool ok = FormatFramePattern(c.pattern, c.value, out);
        const std::u16string pattern(c.pattern);
        // The narrowing copy serves the failure message alone; it stays readable because the
        // patterns are ASCII.
        EXPECT_EQ(ok, c.expected != nullptr) << std::string(pattern.begin(), pattern.end());
        EXPECT_EQ(IsValidFramePattern(c.pattern), c.expected != nullptr);
        EXPECT_EQ(out, c.expected ? std::u16string(c.expected) : std::u16string(u"untouched"));
    }
}

} // namespace
