/*
 * Turns a numbered-name pattern into text without calling printf. Both public functions go through
 * one parser, which locates the single conversion; formatting then joins the literal text before
 * it, the padded number and the literal text after it.
 */
#include "engine/scene/FramePattern.h"

#include <cstddef>

namespace {

// Widths beyond this are no real frame name and would only make huge strings.
constexpr int kMaxWidth = 32;

struct Conversion {
    std::size_t begin = 0; // index of '%'
    std::size_t end = 0;   // one past the conversion letter
    bool zeroPad = false;
    int width = 0;
};

// Finds the one integer conversion; false when there is none, more than one, or any other one.
bool ParsePattern(std::u16string_view pattern, Conversion& found) {
    int conversions = 0;
    std::size_t i = 0;
    while (i < pattern.size()) {
        if (pattern[i] != u'%') {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        // A doubled percent sign is skipped as a pair, so its second half cannot start a
        // conversion.
        if (j < pattern.size() && pattern[j] == u'%') {
            i = j + 1;
            continue;
        }
        Conversion c;
        c.begin = i;
        if (j < pattern.size() && pattern[j] == u'0') {
            c.zeroPad = true;
            ++j;
        }
        while (j < pattern.size() && pattern[j] >= u'0' && pattern[j] <= u'9') {
            c.width = c.width * 10 + (pattern[j] - u'0');
            // Checked after every digit, so a long run of digits is refused before the width can
            // overflow an int.
            if (c.width > kMaxWidth)
                return false;
            ++j;
        }
        if (j >= pattern.size() || (pattern[j] != u'd' && pattern[j] != u'i'))
            return false;
        c.end = j + 1;
        found = c;
        ++conversions;
        i = c.end;
    }
    return conversions == 1;
}

// Copies text and writes each "%%" as one percent sign.
void AppendLiteral(std::u16string& out, std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        out.push_back(text[i]);
        if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] == u'%')
            ++i;
    }
}

} // namespace

bool IsValidFramePattern(std::u16string_view pattern) {
    Conversion c;
    return ParsePattern(pattern, c);
}

bool FormatFramePattern(std::u16string_view pattern, int value, std::u16string& out) {
    Conversion c;
    if (!ParsePattern(pattern, c))
        return false;
    std::string digits = std::to_string(value);
    bool negative = !digits.empty() && digits[0] == '-';
    if (negative)
        digits.erase(0, 1);
    // The sign counts towards the width. For -5, "%03d" gives "-05", with the zeros after the
    // sign, and "%3d" gives " -5", with the blanks before it. A number longer than the width is
    // written in full.
    std::size_t length = digits.size() + (negative ? 1 : 0);
    std::u16string number;
    if (c.width > 0 && length < static_cast<std::size_t>(c.width)) {
        std::size_t pad = static_cast<std::size_t>(c.width) - length;
        if (c.zeroPad) {
            if (negative)
                number.push_back(u'-');
            number.append(pad, u'0');
        } else {
            number.append(pad, u' ');
            if (negative)
                number.push_back(u'-');
        }
    } else if (negative) {
        number.push_back(u'-');
    }
    for (char d : digits)
        number.push_back(static_cast<char16_t>(d));

    // Built aside and assigned last, so pattern may be a view into out.
    std::u16string result;
    AppendLiteral(result, pattern.substr(0, c.begin));
    result += number;
    AppendLiteral(result, pattern.substr(c.end));
    out = std::move(result);
    return true;
}
