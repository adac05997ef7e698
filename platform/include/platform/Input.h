#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Keyboard input in the form the game's handlers expect: the virtual-key codes of the
// original platform and character input as UTF-16 units.
namespace platform::input {

// Virtual-key codes the game itself refers to.
constexpr std::uint8_t kVkBack = 0x08;
constexpr std::uint8_t kVkReturn = 0x0D;
constexpr std::uint8_t kVkMenu = 0x12;
constexpr std::uint8_t kVkEscape = 0x1B;

// The virtual-key code of a key event of the back end, given its raw key code (layout
// dependent) and scan code (physical position). Letters and digits follow the physical key
// when the layout gives them a non-Latin key code, as the original's codes do. 0 for a key
// without a code.
std::uint8_t VirtualKeyFromRaw(std::int32_t keyCode, std::int32_t scanCode);

// Appends the UTF-16 units of a UTF-8 text-input string, one character handler call per
// unit; characters beyond the basic plane become surrogate pairs. Malformed bytes become
// U+FFFD.
void AppendTextInputUtf16(std::string_view utf8, std::u16string& out);

} // namespace platform::input
