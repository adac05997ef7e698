#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Random.h"

// Reads a line-oriented text script whole and hands it out line by line: empty lines and lines
// beginning with "//" are skipped by ReadLine; ReadKeyword splits off the first word and the
// value readers walk along the rest of that line. One reader per file.
class ETextFileReader {
public:
    ETextFileReader() = default;
    ~ETextFileReader() = default;
    ETextFileReader(const ETextFileReader&) = delete;
    ETextFileReader& operator=(const ETextFileReader&) = delete;

    void Reset();

    // UTF-16LE when the data begins with FF FE, otherwise one unit per byte, widened unchanged
    // (callers that need code-page characters convert them). fromPack false reads a loose file
    // below the game folder.
    bool Open(std::u16string_view path, bool fromPack);

    bool IsEof() const { return m_eof; }
    const std::u16string& FileName() const { return m_fileName; }
    const std::u16string& RestOfLine() const { return m_rest; }

    // The next raw line, empty lines included, without its CR LF end.
    bool NextLine(std::u16string& line);
    // The next line that is not empty and does not begin with CR or "//".
    bool ReadLine(std::u16string& line);
    // The first word of the next line; the rest of the line, from the blank after the word,
    // is kept for the value readers.
    bool ReadKeyword(std::u16string& keyword);

    // Value readers: each consumes what it read from the rest of line.
    // A number as number_text reads it; false when none starts there.
    bool ReadInt(int& value);
    // wordOnly false: everything from the first non-blank to the end of the line.
    bool ReadString(std::u16string& text, bool wordOnly);
    // The next word's float as number_text reads it. A word that is not a number gives 0.0 and
    // true; false when no word is left, and (with a warning, the word consumed) for an unusable
    // one ("nan", "inf", beyond float).
    bool ReadFloat(float& value);
    // Hexadecimal digits with an optional 0x prefix.
    bool ReadHex(unsigned int& value);

private:
    // The decoded file followed by a terminating 0 unit, which counts as a unit of the text.
    std::vector<char16_t> m_text;
    std::u16string m_rest;
    std::u16string m_fileName;
    std::size_t m_position = 0;
    bool m_open = false;
    bool m_eof = true;
};

// Radians, from -pi/2 (x = 0, y <= 0) to 3pi/2.
float VectorAngle(float x, float y);
float AtanFloat(float v);
// The format with its first "%s" replaced by value; nothing else in the format is interpreted.
std::u16string FormatWide(std::u16string_view value, std::u16string_view format);
