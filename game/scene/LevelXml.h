#pragma once

#include "game/scene/LevelModelTypes.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

class TiXmlElement;
class XmlDocument;

// Reading helpers shared by the level file's readers. Warnings name the file through the
// element's document (XmlDocument names it) and the element's line.
namespace levelxml {

// Text attributes are cut to this many code units: content holds ids, file names and captions.
inline constexpr std::size_t kMaxTextChars = 4096;

// Reads data/scr_eng/<fileName> ('/' made '\\') from the pack, else from a loose file of the game
// folder. False when neither has it or it does not parse (each with a warning).
bool LoadLevelDocument(std::string_view fileName, XmlDocument& document);

std::string SourceName(const TiXmlElement* element);

// One warning for the element when any of the named attributes is missing; true when one was.
// what says how the missing values are read ("read as empty").
bool WarnMissing(const TiXmlElement* element, std::initializer_list<const char*> names, const char* what);

// Attributes: 8-bit code-page text, UTF-8 text (both bounded; empty when absent), and whether
// one equals a word.
std::u16string Ansi(const TiXmlElement* element, const char* name);
std::u16string Utf8(const TiXmlElement* element, const char* name);
bool Is(const TiXmlElement* element, const char* name, std::string_view word);
bool Has(const TiXmlElement* element, const char* name);

// Four int attributes into a rectangle (0 when missing).
LevelRect ReadRect(const TiXmlElement* element, const char* left, const char* top, const char* width,
                   const char* height);

// The "event" children of element (none when it is null) appended to list.
void ReadEvents(const TiXmlElement* element, EventList& list, bool addParams);

// "<id> <int>": a word of at most kMaxTextChars bytes, white space, and a number as number_text
// reads it. False, nothing written, when either part is missing.
bool ScanWordAndInt(std::string_view text, std::string& word, int& value);

// A colour as C's %X reads it (FieldReader's hexadecimal field: optional white space and sign,
// optional 0x, hex digits up to the first other character). False when there are none or the
// value does not fit 32 bits.
bool ScanHex(std::string_view text, std::uint32_t& value);

} // namespace levelxml
