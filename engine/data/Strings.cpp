/*
 * Converts text between UTF-16, UTF-8 and a built-in Windows-1251 table, and cuts text into lines.
 * The work is done by the file-local encoders and decoders, which accept any input and write a
 * substitute for what they cannot represent; the public functions wrap them and add the empty or
 * null checks. Utf8ToAnsi and the UTF-8 line splitters use UTF-16 as the middle form. Nothing is
 * remembered between calls, so their order is free.
 */
#include "engine/data/Strings.h"

#include <array>
#include <cstdint>

namespace {

// Windows-1251, bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F. 0x98 is unassigned and
// maps to the C1 control of the same value, as the system conversion does.
constexpr std::array<char16_t, 64> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// Stands in for broken input in both UTF-8 directions. The ANSI direction writes '?' because the
// code page has no such character.
constexpr char16_t kReplacement = 0xFFFD;

// Bytes from 0xC0 up are a plain offset: 0xE0 gives 0x0410 + 0x20 = U+0430.
char16_t AnsiByteToWide(unsigned char b) {
    if (b < 0x80) {
        return b;
    }
    if (b < 0xC0) {
        return kCp1251High[b - 0x80];
    }
    return char16_t(0x0410 + (b - 0xC0));
}

// Inverse of AnsiByteToWide. The cheap ranges are tested first, so the linear table search runs
// only for the remaining units: U+20AC sits at index 8 and gives 0x88.
char WideUnitToAnsi(char16_t c) {
    if (c < 0x80) {
        return char(c);
    }
    if (c >= 0x0410 && c <= 0x044F) {
        return char(0xC0 + (c - 0x0410));
    }
    for (std::size_t i = 0; i < kCp1251High.size(); ++i) {
        if (kCp1251High[i] == c) {
            return char(0x80 + i);
        }
    }
    return '?';
}

std::string EncodeAnsi(std::u16string_view in) {
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char16_t c = in[i];
        // No half of a surrogate pair is in the table, so the high half gives the '?' and the low
        // half is then stepped over. An unpaired half also gives one '?'.
        out.push_back(WideUnitToAnsi(c));
        // A surrogate pair is one character: one '?'.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            ++i;
        }
    }
    return out;
}

// Expects a valid code point; surrogates must be replaced by the caller, as EncodeUtf8 does.
// U+20AC takes the three-byte branch: 0xE0 | 0x2, 0x80 | 0x02, 0x80 | 0x2C, which is E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

std::string EncodeUtf8(std::u16string_view in) {
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        char32_t c = in[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
                // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600.
                c = 0x10000 + ((c - 0xD800) << 10) + (in[i + 1] - 0xDC00);
                ++i;
            } else {
                // The unit after an unpaired high half is not consumed here; the next round
                // converts it on its own.
                c = kReplacement;
            }
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            c = kReplacement;
        }
        AppendUtf8(out, c);
    }
    return out;
}

// Strict UTF-8 (no overlong forms, no encoded surrogates, nothing above U+10FFFF); each
// maximal ill-formed subpart becomes one U+FFFD.
std::u16string DecodeUtf8(std::string_view in) {
    std::u16string out;
    out.reserve(in.size());
    // Plain char may be signed, and bytes above 0x7F would then fail the range tests below.
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(in[i]); };
    std::size_t i = 0;
    while (i < in.size()) {
        const unsigned char lead = byteAt(i);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        int trail = 0;
        char32_t cp = 0;
        // The range the next trail byte must lie in. E0 and F0 raise the low end to shut out
        // overlong forms, ED lowers the high end to shut out surrogates, and F4 lowers it to stay
        // within U+10FFFF.
        unsigned char lo = 0x80;
        unsigned char hi = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            trail = 1;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            trail = 2;
            cp = lead & 0x0F;
            if (lead == 0xE0) {
                lo = 0xA0;
            } else if (lead == 0xED) {
                hi = 0x9F;
            }
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            trail = 3;
            cp = lead & 0x07;
            if (lead == 0xF0) {
                lo = 0x90;
            } else if (lead == 0xF4) {
                hi = 0x8F;
            }
        } else {
            // Bytes 0x80 to 0xC1 and 0xF5 to 0xFF cannot begin a sequence, so each is replaced
            // singly.
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool ok = true;
        for (int n = 0; n < trail; ++n, ++j) {
            if (j >= in.size()) {
                ok = false;
                break;
            }
            const unsigned char b = byteAt(j);
            if (b < lo || b > hi) {
                ok = false;
                break;
            }
            // Only the first trail byte can have a narrowed range; the later ones take the full
            // 0x80 to 0xBF.
            lo = 0x80;
            hi = 0xBF;
            cp = (cp << 6) | (b & 0x3F);
        }
        if (!ok) {
            out.push_back(kReplacement);
            // j rests on the byte that did not fit, which may begin a character itself, so reading
            // resumes there: E2 82 41 gives U+FFFD and then 'A'. As j is at least i + 1, the loop
            // moves on even after a lone lead byte.
            i = j;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
        i = j;
    }
    return out;
}

} // namespace

// Replaces unit for unit, so the length stays the same, and a second call with the same flag
// returns 0.
int ConvertSlashes(std::u16string& s, bool toForward) {
    const char16_t from = toForward ? u'\\' : u'/';
    const char16_t to = toForward ? u'/' : u'\\';
    int changed = 0;
    for (char16_t& c : s) {
        if (c == from) {
            c = to;
            ++changed;
        }
    }
    return changed;
}

int ConvertSlashesNarrow(std::string& s, bool toForward) {
    const char from = toForward ? '\\' : '/';
    const char to = toForward ? '/' : '\\';
    int changed = 0;
    for (char& c : s) {
        if (c == from) {
            c = to;
            ++changed;
        }
    }
    return changed;
}

bool WideToAnsi(std::u16string_view in, std::string& out) {
    if (in.empty()) {
        return false;
    }
    out = EncodeAnsi(in);
    return true;
}

bool WideStringToAnsi(const std::u16string& in, std::string& out) {
    return WideToAnsi(in, out);
}

bool WideToUtf8(std::u16string_view in, std::string& out) {
    if (in.empty()) {
        return false;
    }
    out = EncodeUtf8(in);
    return true;
}

bool WideStringToUtf8(const std::u16string& in, std::string& out) {
    return WideToUtf8(in, out);
}

bool AnsiToWide(std::string_view in, std::u16string& out) {
    if (in.empty()) {
        return false;
    }
    std::u16string result;
    result.reserve(in.size());
    for (const char c : in) {
        result.push_back(AnsiByteToWide(static_cast<unsigned char>(c)));
    }
    out = std::move(result);
    return true;
}

bool Utf8ToWide(std::string_view in, std::u16string& out) {
    if (in.empty()) {
        return false;
    }
    out = DecodeUtf8(in);
    return true;
}

// The null test has to precede the string_view, whose constructor measures the text up to its
// zero.
bool Utf8CharsToWide(const char* in, std::u16string& out) {
    if (in == nullptr) {
        return false;
    }
    return Utf8ToWide(std::string_view(in), out);
}

// Unlike the converters above, an empty input empties the output instead of leaving it as it was.
bool Utf8ToAnsi(std::string_view in, std::string& out) {
    out = EncodeAnsi(DecodeUtf8(in));
    return true;
}

bool SplitLines(std::u16string_view text, std::vector<std::u16string>& lines) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == u'\n') {
            ++pos;
            continue;
        }
        std::size_t end = text.find(u'\n', pos);
        if (end == std::u16string_view::npos) {
            end = text.size();
        }
        std::u16string_view line = text.substr(pos, end - pos);
        // Removes a single CR, so a line ending in two keeps the first.
        if (!line.empty() && line.back() == u'\r') {
            line.remove_suffix(1);
        }
        lines.emplace_back(line);
        // pos stops on the line feed, and the test at the top of the loop steps over it and over
        // those that follow. "a\n\nb" gives a and b; "a\r\n\r\nb" gives a, an empty entry and b.
        pos = end;
    }
    return true;
}

bool SplitWideStringLines(std::u16string_view text, std::vector<std::u16string>& lines) {
    return SplitLines(text, lines);
}

bool SplitUtf8TextLines(const char* text, std::vector<std::u16string>& lines) {
    if (text == nullptr) {
        return false;
    }
    // The decoded temporary lives until the call returns; SplitLines copies each line out of its
    // view, so the array does not depend on it.
    return SplitLines(DecodeUtf8(text), lines);
}

bool SplitUtf8StringLines(std::string_view text, std::vector<std::u16string>& lines) {
    // Decoded directly: a detour through the code page would only lose characters.
    return SplitLines(DecodeUtf8(text), lines);
}

std::u16string WideFromUtf8(std::string_view in) {
    return DecodeUtf8(in);
}

std::string Utf8FromWide(std::u16string_view in) {
    return EncodeUtf8(in);
}

std::u16string WideFromAscii(std::string_view in) {
    std::u16string out;
    out.reserve(in.size());
    for (const char c : in) {
        // Without the cast a signed char would be sign-extended: byte 0xE9 must give 0x00E9, not
        // 0xFFE9.
        out.push_back(static_cast<unsigned char>(c));
    }
    return out;
}

bool EqualsIgnoreAsciiCase(std::u16string_view a, std::u16string_view b) {
    // Folding maps one unit to one unit, so texts of different length can never be equal.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldAsciiCase(a[i]) != FoldAsciiCase(b[i])) {
            return false;
        }
    }
    return true;
}

bool StartsWithIgnoreAsciiCase(std::u16string_view text, std::u16string_view prefix) {
    // The size test comes first so that a text shorter than the prefix is rejected at once. An
    // empty prefix matches every text.
    return text.size() >= prefix.size() && EqualsIgnoreAsciiCase(text.substr(0, prefix.size()), prefix);
}
