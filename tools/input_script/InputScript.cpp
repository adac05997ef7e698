/*
 * Reads a line-based input script into a list of steps, stopping at the first error.
 * ParseInputScript cuts the text into lines, drops comments and blank lines, and gives each
 * remaining line to a Parser, which takes words off its front and fills one ScriptStep. Failures
 * travel back as false, with a message that carries the script's name and line number. Parsing
 * only checks and records; no step is carried out here.
 */
#include "tools/input_script/InputScript.h"

#include "engine/core/GameCodes.h"
#include "platform/Events.h"

#include <array>
#include <charconv>
#include <fstream>
#include <sstream>

namespace inputscript {
namespace {

// Function key codes are consecutive, so KeyFromName counts up from this one.
constexpr std::uint8_t kVkF1 = 0x70;
constexpr std::uint8_t kVkF10 = 0x79;
// Longest wait a step may ask for: a day of game time.
constexpr int kMaxMs = 24 * 60 * 60 * 1000;

// A newline is not included, because lines are split before any blank is trimmed.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Splits off the first word; rest keeps what follows it, leading blanks removed.
std::string_view NextWord(std::string_view& rest) {
    rest = Trim(rest);
    std::size_t end = 0;
    while (end < rest.size() && !IsSpace(rest[end]))
        ++end;
    const std::string_view word = rest.substr(0, end);
    rest = Trim(rest.substr(end));
    return word;
}

// The whole word must be a decimal number within low to high, both included: "12ms", "+5" and a
// value too large for an int all fail. On failure out keeps its old value.
bool ParseInt(std::string_view word, int low, int high, int& out) {
    int value = 0;
    const auto [next, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || error != std::errc() || next != word.data() + word.size() || value < low || value > high)
        return false;
    out = value;
    return true;
}

// Plain ASCII arithmetic, so the result does not depend on the locale.
char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i]))
            return false;
    return true;
}

// State for one script. The line number is set by ParseInputScript before each Step, and error
// holds the message of the step that failed.
struct Parser {
    std::string_view name;
    int line = 0;
    std::string error;

    // Always returns false, so a caller can record the message and give up in one return
    // statement.
    bool Fail(const std::string& what) {
        error = std::string(name) + ":" + std::to_string(line) + ": " + what;
        return false;
    }

    bool Milliseconds(std::string_view& rest, const char* step, ScriptStep& out) {
        const std::string_view word = NextWord(rest);
        if (!ParseInt(word, 0, kMaxMs, out.value))
            return Fail(std::string(step) + " needs a time in milliseconds from 0 to " + std::to_string(kMaxMs) +
                        ", not '" + std::string(word) + "'");
        return true;
    }

    // Takes two words, the literal "scene" and then the id. The accepted range includes
    // kSceneNone, so a script can also name the state without a scene.
    bool Scene(std::string_view& rest, const char* step, ScriptStep& out) {
        if (NextWord(rest) != "scene")
            return Fail(std::string(step) + " must be followed by 'scene <id>'");
        const std::string_view word = NextWord(rest);
        if (!ParseInt(word, kSceneNone, kLastSceneId, out.value))
            return Fail(std::string(step) + " scene needs a scene id from " + std::to_string(kSceneNone) + " to " +
                        std::to_string(kLastSceneId) + ", not '" + std::string(word) + "'");
        return true;
    }

    // Both words are taken before either is checked, so the message can show the pair. Coordinates
    // start at 0, which makes the largest ones the width and height less one.
    bool Point(std::string_view& rest, const std::string& step, ScriptStep& out) {
        const std::string_view x = NextWord(rest);
        const std::string_view y = NextWord(rest);
        if (!ParseInt(x, 0, kLogicalWidth - 1, out.x) || !ParseInt(y, 0, kLogicalHeight - 1, out.y))
            return Fail(step + " needs a point of the " + std::to_string(kLogicalWidth) + "x" +
                        std::to_string(kLogicalHeight) + " screen, not '" + std::string(x) + " " + std::string(y) +
                        "'");
        return true;
    }

    // Optional modifier keys after a click's point: "ctrl", "shift" or both, once each.
    bool Modifiers(std::string_view& rest, const std::string& step, ScriptStep& out) {
        // Runs until the line is used up, so any word that is not a modifier is reported here and
        // not by the leftover check in Step.
        while (!rest.empty()) {
            const std::string_view word = NextWord(rest);
            const int flag = word == "ctrl"    ? platform::events::kKeyFlagControl
                             : word == "shift" ? platform::events::kKeyFlagShift
                                               : 0;
            // A flag that is already set means a repeated key, so "ctrl ctrl" is refused while
            // "shift ctrl" and "ctrl shift" give the same result.
            if (flag == 0 || (out.modifiers & flag) != 0)
                return Fail(step + " takes the modifier keys ctrl and shift after its point, not '" +
                            std::string(word) + "'");
            out.modifiers |= flag;
        }
        return true;
    }

    // text: the line with its comment and line end cut and leading blanks removed; trailing
    // blanks stay for "type".
    bool Step(std::string_view text, ScriptStep& out) {
        std::string_view rest = text;
        const std::string_view word = NextWord(rest);
        // An owned copy for building messages; word itself is a view into the line.
        const std::string keyword(word);
        bool ok = true;
        if (word == "at") {
            out.kind = StepKind::At;
            ok = Milliseconds(rest, "at", out);
        } else if (word == "wait") {
            out.kind = StepKind::Wait;
            ok = Milliseconds(rest, "wait", out);
        } else if (word == "when") {
            out.kind = StepKind::WhenScene;
            ok = Scene(rest, "when", out);
        } else if (word == "expect") {
            out.kind = StepKind::ExpectScene;
            ok = Scene(rest, "expect", out);
        } else if (word == "move" || word == "press" || word == "release") {
            out.kind = word == "move" ? StepKind::Move : word == "press" ? StepKind::Press : StepKind::Release;
            ok = Point(rest, keyword, out);
        } else if (word == "click" || word == "rclick") {
            out.kind = word == "click" ? StepKind::Click : StepKind::RightClick;
            ok = Point(rest, keyword, out) && Modifiers(rest, keyword, out);
        } else if (word == "drag") {
            out.kind = StepKind::Drag;
            // Point writes to x and y, so the end point needs a step of its own before it is
            // copied to toX and toY. "drag 1 2 3 4 500" goes from (1, 2) to (3, 4) with 500 as the
            // value. The chain stops at the first part that fails, so the message names that part.
            ScriptStep to;
            ok = Point(rest, keyword, out) && Point(rest, keyword, to) && Milliseconds(rest, "drag", out);
            out.toX = to.x;
            out.toY = to.y;
        } else if (word == "key") {
            out.kind = StepKind::Key;
            const std::string_view key = NextWord(rest);
            if (!KeyFromName(key, out.virtualKey))
                return Fail("unknown key '" + std::string(key) + "'");
            // F10 is singled out because Windows reports it through its system key messages, not
            // the ordinary ones.
            out.systemKey = out.virtualKey == kVkF10;
        } else if (word == "type") {
            // Blanks are text too: everything after the one blank that ends the keyword.
            out.kind = StepKind::Type;
            // Works from text, not rest, because NextWord has already trimmed rest. With two
            // blanks after the keyword, the second one is part of what is typed.
            const std::string_view typed = text.size() > word.size() + 1 && IsSpace(text[word.size()])
                                               ? text.substr(word.size() + 1)
                                               : std::string_view();
            if (typed.empty())
                return Fail("type needs the text to type");
            out.text = typed;
            // Returns at once: rest still holds the typed words and would fail the leftover check
            // below.
            return true;
        } else if (word == "close") {
            out.kind = StepKind::Close;
        } else if (word == "capture") {
            out.kind = StepKind::Capture;
            const std::string_view capture = NextWord(rest);
            if (!IsCaptureName(capture))
                return Fail("capture needs a name of letters, digits, '_', '-' and '.', not '" + std::string(capture) +
                            "'");
            out.text = capture;
        } else {
            return Fail("unknown step '" + keyword + "'");
        }
        // Comes before the leftover check so that the first message is not overwritten by one
        // about the words that were never read.
        if (!ok)
            return false;
        if (!rest.empty())
            return Fail("unexpected '" + std::string(rest) + "' after " + keyword);
        return true;
    }
};

} // namespace

// Tries the named keys, then single letters and digits, then F1 to F12, ignoring ASCII case
// throughout. virtualKey is written only when a name matches.
bool KeyFromName(std::string_view name, std::uint8_t& virtualKey) {
    struct Named {
        std::string_view name;
        std::uint8_t code;
    };
    static constexpr std::array<Named, 9> kNamed = {{
        {"Escape", 0x1B},
        {"Return", 0x0D},
        {"Space", 0x20},
        {"BackSpace", 0x08},
        {"Tab", 0x09},
        {"Left", 0x25},
        {"Up", 0x26},
        {"Right", 0x27},
        {"Down", 0x28},
    }};
    for (const Named& named : kNamed) {
        if (EqualsNoCase(name, named.name)) {
            virtualKey = named.code;
            return true;
        }
    }
    // Letter and digit keys have the code of their upper-case ASCII character, so "a" gives 0x41.
    // Since one-character names end here, a lone "F" is the letter key.
    if (name.size() == 1) {
        const char c = AsciiUpper(name[0]);
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            virtualKey = static_cast<std::uint8_t>(c);
            return true;
        }
        return false;
    }
    int number = 0;
    // The check for '0' refuses spellings such as "F05", which ParseInt would read as 5. "F10"
    // gives 0x70 + 10 - 1 = 0x79, the value of kVkF10.
    if (name.size() >= 2 && AsciiUpper(name[0]) == 'F' && name[1] != '0' && ParseInt(name.substr(1), 1, 12, number)) {
        virtualKey = static_cast<std::uint8_t>(kVkF1 + number - 1);
        return true;
    }
    return false;
}

// With no path separators and no dot in front, a name can neither reach into another folder nor be
// "." or "..". Dots further in are allowed, as in "menu.2".
bool IsCaptureName(std::string_view name) {
    if (name.empty() || name.front() == '.')
        return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.';
        if (!ok)
            return false;
    }
    return true;
}

// On failure out holds the steps read before the bad line, so callers must go by the result. Text
// without any steps succeeds with an empty list.
bool ParseInputScript(std::string_view text, std::string_view name, InputScript& out, std::string& error) {
    out = InputScript{};
    out.name = name;
    Parser parser;
    parser.name = name;
    // Editors on some systems start a UTF-8 file with a byte-order mark.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    // The loop ends after the piece that has no newline behind it, so a last line without a line
    // end is still read. The end test runs before start is used again, which matters because npos
    // + 1 wraps to 0.
    for (std::size_t start = 0, end = 0; end != std::string_view::npos; start = end + 1) {
        // Counted before anything is skipped, so blank and comment lines keep the numbers in step
        // with an editor's.
        ++parser.line;
        end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        // The cut applies to every step, "type" included, so typed text ends at the first '#'. In
        // "type ab # note" the blank before the '#' is still typed.
        if (const std::size_t comment = line.find('#'); comment != std::string_view::npos)
            line = line.substr(0, comment);
        while (!line.empty() && IsSpace(line.front()))
            line.remove_prefix(1);
        if (Trim(line).empty())
            continue;
        // A fresh step for each line, so no field carries over from the one before.
        ScriptStep step;
        step.line = parser.line;
        if (!parser.Step(line, step)) {
            error = parser.error;
            return false;
        }
        out.steps.push_back(std::move(step));
    }
    return true;
}

bool LoadInputScript(const std::filesystem::path& file, InputScript& out, std::string& error) {
    // Binary mode hands the bytes over unchanged; the parser deals with carriage returns itself.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    // An empty file sets the fail state on text, not on in, so it passes the check below and
    // parses as a script without steps.
    if (in)
        text << in.rdbuf();
    std::error_code ignored;
    // On some systems a directory can be opened like a file, hence the separate test. The
    // error_code overload keeps a failed query from throwing.
    if (!in || std::filesystem::is_directory(file, ignored)) {
        error = file.string() + ": cannot read the input script";
        return false;
    }
    return ParseInputScript(text.str(), file.string(), out, error);
}

} // namespace inputscript
