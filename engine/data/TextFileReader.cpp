/*
 * Holds a whole script as UTF-16 units and parses it line by line. Open fills the buffer and
 * rewinds; NextLine cuts the next line out, ReadLine drops empty and comment lines, and
 * ReadKeyword takes the first word and leaves the tail in m_rest. The value readers then eat
 * m_rest from the front, so they must be called after a line was read and in the order the values
 * stand in it. The angle and format helpers at the end do not touch the reader.
 */
#include "engine/data/TextFileReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/data/DataPack.h"
#include "engine/data/Log.h"
#include "engine/data/NumberText.h"
#include "engine/data/Strings.h"
#include "platform/Files.h"

namespace {

bool IsBlank(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

std::size_t SkipBlanks(std::u16string_view s, std::size_t i) {
    while (i < s.size() && IsBlank(s[i])) {
        ++i;
    }
    return i;
}

std::size_t SkipWord(std::u16string_view s, std::size_t i) {
    while (i < s.size() && !IsBlank(s[i])) {
        ++i;
    }
    return i;
}

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    return -1;
}

// Takes the backslash form that Open prepares; the loose branch turns it back to forward slashes
// and UTF-8. An empty loose file counts as a failure.
bool ReadRawFile(std::u16string_view path, bool fromPack, std::vector<std::uint8_t>& data) {
    if (fromPack) {
        return GlobalDataPack().ReadEntry(path, data);
    }
    std::u16string forward(path);
    ConvertSlashes(forward, true);
    auto file = platform::files::FindLooseFile(Utf8FromWide(forward));
    return file && platform::files::ReadWholeFile(*file, data) && !data.empty();
}

} // namespace

void ETextFileReader::Reset() {
    m_text.clear();
    // clear alone would keep the capacity; this asks for the memory to be given back.
    m_text.shrink_to_fit();
    m_rest.clear();
    m_fileName.clear();
    m_position = 0;
    m_open = false;
    m_eof = true;
}

bool ETextFileReader::Open(std::u16string_view path, bool fromPack) {
    std::u16string name(path);
    ConvertSlashes(name, false);
    std::vector<std::uint8_t> data;
    // No member has been changed yet, so after a failed Open the previous file can still be read
    // on.
    if (!ReadRawFile(name, fromPack, data)) {
        return false;
    }

    m_text.clear();
    if (data.size() >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
        // The FF FE mark takes up one unit: 10 bytes give 10 / 2 - 1 = 4 units. An odd last byte
        // is dropped.
        const std::size_t units = data.size() / 2 - 1;
        m_text.reserve(units + 1);
        for (std::size_t i = 0; i < units; ++i) {
            m_text.push_back(static_cast<char16_t>(data[2 + 2 * i] | (data[3 + 2 * i] << 8)));
        }
    } else {
        m_text.assign(data.begin(), data.end());
    }
    m_text.push_back(0);

    m_rest.clear();
    m_fileName.assign(path);
    m_position = 0;
    m_open = true;
    m_eof = false;
    return true;
}

bool ETextFileReader::NextLine(std::u16string& line) {
    const std::size_t length = m_text.size();
    if (!m_open || m_position >= length) {
        m_eof = true;
        return false;
    }
    std::size_t start = m_position;
    // The position was left on the LF that ended the previous line. The terminating 0 guarantees
    // that a unit follows any LF, so start stays inside the text.
    if (m_text[start] == u'\n') {
        ++start;
    }
    std::size_t end = start;
    while (end < length && m_text[end] != u'\n') {
        ++end;
    }

    std::size_t lineEnd = end;
    if (end < length) {
        // Lines end with CR LF; the CR goes with the LF. A bare LF keeps the line whole.
        if (lineEnd > start && m_text[lineEnd - 1] == u'\r') {
            --lineEnd;
        }
    } else {
        // The terminating 0 ends the last line (and is the one unit of the empty line after it).
        lineEnd = length - 1;
    }
    line.assign(m_text.data() + start, lineEnd - start);
    // Stays on the LF, or at length after the last line, which makes the next call fail. For
    // "a\r\nb" the first call gives a and stops at index 2, the second gives b and stops at 5, the
    // third returns false.
    m_position = end;
    return true;
}

bool ETextFileReader::ReadLine(std::u16string& line) {
    // m_rest serves as the line buffer, so after ReadLine the value readers work on the whole
    // line. A "//" behind blanks or text is kept as content.
    while (NextLine(m_rest)) {
        if (m_rest.empty() || m_rest[0] == u'\r' || (m_rest.size() >= 2 && m_rest[0] == u'/' && m_rest[1] == u'/')) {
            continue;
        }
        line = m_rest;
        return true;
    }
    return false;
}

bool ETextFileReader::ReadKeyword(std::u16string& keyword) {
    if (m_eof) {
        return false;
    }
    std::u16string line;
    if (!ReadLine(line)) {
        return false;
    }
    const std::size_t begin = SkipBlanks(line, 0);
    const std::size_t end = SkipWord(line, begin);
    // A line holding only blanks gets through ReadLine and ends here. Callers tell this false from
    // the end of the file by IsEof.
    if (begin == end) {
        return false;
    }
    keyword = line.substr(begin, end - begin);
    m_rest = line.substr(end);
    return true;
}

bool ETextFileReader::ReadInt(int& value) {
    const std::size_t taken = number_text::ReadInt(m_rest, value);
    m_rest.erase(0, taken);
    return taken > 0;
}

bool ETextFileReader::ReadString(std::u16string& text, bool wordOnly) {
    const std::size_t begin = SkipBlanks(m_rest, 0);
    if (begin >= m_rest.size()) {
        return false;
    }
    if (wordOnly) {
        const std::size_t end = SkipWord(m_rest, begin);
        text = m_rest.substr(begin, end - begin);
        m_rest.erase(0, end);
    } else {
        // The rest is taken as it stands, trailing blanks included.
        text = m_rest.substr(begin);
        m_rest.clear();
    }
    return true;
}

bool ETextFileReader::ReadFloat(float& value) {
    const std::size_t begin = SkipBlanks(m_rest, 0);
    if (begin >= m_rest.size()) {
        return false;
    }
    const std::size_t end = SkipWord(m_rest, begin);
    std::string word;
    word.reserve(end - begin);
    for (std::size_t i = begin; i < end; ++i) {
        word.push_back(static_cast<char>(m_rest[i] & 0xFF));
    }
    // Consumed before the number is judged, so a rejected word does not hold up the next reader.
    m_rest.erase(0, end);
    // A word that is no number reads 0.
    float parsed = 0.0f;
    if (number_text::ReadFloat(word, parsed).kind == number_text::FloatKind::Unusable) {
        engine::LogWarning("%s: %s is not a usable number", Utf8FromWide(m_fileName).c_str(), word.c_str());
        return false;
    }
    value = parsed;
    return true;
}

bool ETextFileReader::ReadHex(unsigned int& value) {
    const std::size_t begin = SkipBlanks(m_rest, 0);
    if (begin >= m_rest.size()) {
        return false;
    }
    const std::size_t end = SkipWord(m_rest, begin);
    std::size_t i = begin;
    // The prefix is skipped only when a digit follows it; "0x" alone reads as the digit 0. When no
    // digit is found at all, the rest of the line stays untouched.
    if (end - i > 2 && m_rest[i] == u'0' && (m_rest[i + 1] == u'x' || m_rest[i + 1] == u'X') &&
        HexDigit(m_rest[i + 2]) >= 0) {
        i += 2;
    }
    if (i >= end || HexDigit(m_rest[i]) < 0) {
        return false;
    }
    std::uint64_t parsed = 0;
    for (; i < end && HexDigit(m_rest[i]) >= 0; ++i) {
        // Clamping in every round saturates long numbers and keeps the 64-bit product from
        // overflowing: 123456789 gives 0xFFFFFFFF.
        parsed = std::min<std::uint64_t>(parsed * 16 + HexDigit(m_rest[i]), 0xFFFFFFFFu);
    }
    value = static_cast<unsigned int>(parsed);
    // The whole word goes, even past the first non-digit: "1Fz" gives 31 and leaves no z behind.
    m_rest.erase(0, end);
    return true;
}

float AtanFloat(float v) {
    return std::atan(v);
}

float VectorAngle(float x, float y) {
    if (x == 0.0f) {
        return y > 0.0f ? 1.5707963f : -1.5707963f;
    }
    float angle = AtanFloat(y / x);
    // atan covers only the right half plane, so the left one is turned by pi: (-1, -1) gives 0.785
    // + 3.142 = 3.927.
    if (x < 0.0f) {
        angle += 3.1415925f;
    }
    return angle;
}

std::u16string FormatWide(std::u16string_view value, std::u16string_view format) {
    const std::size_t at = format.find(u"%s");
    if (at == std::u16string_view::npos) {
        // Without a "%s" the value is dropped and the format returned alone.
        return std::u16string(format);
    }
    std::u16string result;
    result.reserve(format.size() - 2 + value.size());
    result.append(format.substr(0, at));
    result.append(value);
    result.append(format.substr(at + 2));
    return result;
}
