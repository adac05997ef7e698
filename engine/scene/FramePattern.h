#pragma once

#include <string>
#include <string_view>

// Numbered texture names ("items/key%02d.png") come from content, so the pattern is never handed
// to printf: it may hold exactly one integer conversion (%d, %i, optionally with a zero flag and
// a width, as in %02d) and "%%" for a literal percent sign. Anything else is refused.
bool IsValidFramePattern(std::u16string_view pattern);

// Writes the pattern with its one conversion replaced by value. False, with out untouched, when
// the pattern is not valid.
bool FormatFramePattern(std::u16string_view pattern, int value, std::u16string& out);
