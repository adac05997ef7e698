/*
 * Checks two conversions of raw keyboard input with tables of cases: key and scan code pairs into
 * Windows virtual-key codes, and UTF-8 text into UTF-16 units. Both are called directly with plain
 * values, so no window or back end is started. Each failure prints the name of its case and the
 * loop goes on.
 */
#include "platform/Input.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Raw back-end values: key codes of printable keys are their characters, the others are
// the scan code with bit 30 set; scan codes are USB usage ids.
constexpr std::int32_t kScanKey = 1 << 30;
constexpr std::int32_t kScanA = 4;
constexpr std::int32_t kScanQ = 20;
constexpr std::int32_t kScan1 = 30;
constexpr std::int32_t kScan0 = 39;
constexpr std::int32_t kScanSemicolon = 51;

TEST(Input, RawKeysMapToTheOriginalVirtualKeyCodes) {
    struct Case {
        const char* what;
        std::int32_t keyCode;
        std::int32_t scanCode;
        int expected;
    };
    // A Latin letter follows the key code, so 'a' on the Q position is still 'A'. Other characters
    // fall back to the position: 0x0444 on scan code 4 gives 'A', and '&' on scan code 30 gives
    // '1'. Left Shift gives the code shared by both sides, 0x10.
    const Case cases[] = {
        {"lower-case letter", 'a', kScanA, 'A'},
        {"last letter", 'z', 29, 'Z'},
        {"letter moved by the layout follows the layout", 'a', kScanQ, 'A'},
        {"Cyrillic letter follows the position", 0x0444, kScanA, 'A'},
        {"digit", '1', kScan1, '1'},
        {"zero", '0', kScan0, '0'},
        {"digit row of a layout that prints symbols there", '&', kScan1, '1'},
        {"Enter", '\r', 40, 0x0D},
        {"keypad Enter", kScanKey | 88, 88, 0x0D},
        {"Backspace", '\b', 42, 0x08},
        {"Escape", 27, 41, 0x1B},
        {"space", ' ', 44, 0x20},
        {"F1", kScanKey | 58, 58, 0x70},
        {"F12", kScanKey | 69, 69, 0x7B},
        {"left arrow", kScanKey | 80, 80, 0x25},
        {"left Shift", kScanKey | 225, 225, 0x10},
        {"right Alt", kScanKey | 230, 230, 0x12},
        {"keypad 5", kScanKey | 93, 93, 0x65},
        {"Delete", 127, 76, 0x2E},
        {"semicolon", ';', kScanSemicolon, 0xBA},
        {"Cyrillic letter on the semicolon key", 0x0436, kScanSemicolon, 0xBA},
        {"unknown key", 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::input::VirtualKeyFromRaw(c.keyCode, c.scanCode), c.expected) << c.what;
}

TEST(Input, TextInputBecomesUtf16Units) {
    struct Case {
        const char* what;
        std::string utf8;
        std::u16string expected;
    };
    // Each byte that can't be part of a valid sequence becomes its own U+FFFD, so ED A0 80 gives
    // three. U+1F600 splits into a pair: 0xF600 remains after subtracting 0x10000, its upper ten
    // bits 0x3D give D83D and its lower ten 0x200 give DE00. The literals before "b" are split
    // because b is a hex digit and would join the escape.
    const Case cases[] = {
        {"ASCII", "Ab", u"Ab"},
        {"two-byte", "\xC3\xA9", u"\u00E9"},
        {"Cyrillic", "\xD0\xB6", u"\u0436"},
        {"three-byte", "\xE2\x82\xAC", u"\u20AC"},
        {"beyond the basic plane", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        {"truncated sequence", "a\xC3", u"a\uFFFD"},
        {"stray continuation byte",
         "a\x80"
         "b",
         u"a\uFFFD"
         u"b"},
        {"overlong form", "\xC0\x80", u"\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"past the last plane", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        // Starts non-empty to show that the text is appended and what was there is kept.
        std::u16string out = u"x";
        platform::input::AppendTextInputUtf16(c.utf8, out);
        EXPECT_EQ(out, u"x" + c.expected) << c.what;
    }
}

} // namespace
