// The input-script grammar: what each step reads, and one-line errors naming the line.
#include "tests/support/TempDir.h"
#include "tools/input_script/InputScript.h"
#include "tools/input_script/ScriptRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace inputscript {
namespace {

// Feeds one script with mixed line ends, tabs, indents and no final newline, then checks the steps
// by index. Drag is left to a test of its own below.
TEST(InputScriptParseTest, ReadsEveryStepKindSkippingCommentsAndBlankLines) {
    const char* text = "# a session\n"
                       "\n"
                       "at 1000\r\n"
                       "  wait\t40   # settle\n"
                       "when scene 15\n"
                       "move 0 0\n"
                       "press 1023 767\n"
                       "release 10 20\n"
                       "click 160 460\n"
                       "rclick 5 6\n"
                       "key Escape\n"
                       "key return\n"
                       "key F10\n"
                       "key q\n"
                       "key 7\n"
                       "type Hello, w\xC3\xB6rld!  \n"
                       "close\n"
                       "capture e2e_showcase-1.v2\n"
                       "expect scene 0";
    InputScript script;
    std::string error;
    ASSERT_TRUE(ParseInputScript(text, "s.txt", script, error)) << error;
    const std::vector<StepKind> kinds = {
        StepKind::At,      StepKind::Wait,       StepKind::WhenScene,  StepKind::Move, StepKind::Press,
        StepKind::Release, StepKind::Click,      StepKind::RightClick, StepKind::Key,  StepKind::Key,
        StepKind::Key,     StepKind::Key,        StepKind::Key,        StepKind::Type, StepKind::Close,
        StepKind::Capture, StepKind::ExpectScene};
    // The loop and the fixed indices below rely on this count: 19 lines less the comment and the
    // blank one make 17 steps.
    ASSERT_EQ(script.steps.size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(script.steps[i].kind, kinds[i]) << "step " << i;

    // The one value field serves several kinds: a time for at and wait, a scene id for when and
    // expect.
    EXPECT_EQ(script.steps[0].value, 1000);
    EXPECT_EQ(script.steps[0].line, 3);
    EXPECT_EQ(script.steps[1].value, 40);
    EXPECT_EQ(script.steps[2].value, 15);
    // The largest point the grammar takes, the last pixel of a 1024 by 768 screen.
    EXPECT_EQ(script.steps[4].x, 1023);
    EXPECT_EQ(script.steps[4].y, 767);
    // The codes are Windows virtual keys. Function keys run on from F1 at 0x70, so F10 is 0x70 + 9
    // = 0x79.
    EXPECT_EQ(script.steps[8].virtualKey, 0x1B);
    EXPECT_EQ(script.steps[9].virtualKey, 0x0D);
    EXPECT_EQ(script.steps[10].virtualKey, 0x79);
    EXPECT_TRUE(script.steps[10].systemKey) << "F10 belongs to the window system";
    EXPECT_FALSE(script.steps[8].systemKey);
    // Letters and digits use their ASCII code, letters in upper case, so "q" gives 'Q'.
    EXPECT_EQ(script.steps[11].virtualKey, 'Q');
    EXPECT_EQ(script.steps[12].virtualKey, '7');
    // The rest of the line, its trailing blanks included.
    EXPECT_EQ(script.steps[13].text, "Hello, w\xC3\xB6rld!  ");
    EXPECT_EQ(script.steps[15].text, "e2e_showcase-1.v2");
    EXPECT_EQ(script.steps.back().value, 0);
    EXPECT_EQ(script.steps.back().line, 19);
}

// Blanks are text: only the keyword's one blank, the comment and the line end are cut.
TEST(InputScriptParseTest, TypeKeepsItsBlanks) {
    struct Case {
        const char* line;
        const char* text;
    };
    // In the first case one of the two blanks ends the keyword and the other is the text. In the
    // last, the comment is cut from its # on and both blanks before it stay. An indent before the
    // keyword does not count as text.
    const Case cases[] = {
        {"type  ", " "},
        {"type a b  \r", "a b  "},
        {"  type \tx", "\tx"},
        {"type  lead", " lead"},
        {"type x  # said", "x  "},
    };
    for (const Case& c : cases) {
        InputScript script;
        std::string error;
        ASSERT_TRUE(ParseInputScript(c.line, "s.txt", script, error)) << c.line << ": " << error;
        ASSERT_EQ(script.steps.size(), 1u);
        EXPECT_EQ(script.steps[0].text, c.text) << c.line;
    }
}

// Drags carry both points and their time; clicks take the modifier keys held with them.
TEST(InputScriptParseTest, DragsAndModifierClicks) {
    const char* text = "drag 10 20 1023 767 300\n"
                       "click 5 6 ctrl\n"
                       "rclick 7 8 shift\n"
                       "click 9 10 shift ctrl\n"
                       "click 11 12\n";
    InputScript script;
    std::string error;
    ASSERT_TRUE(ParseInputScript(text, "s.txt", script, error)) << error;
    ASSERT_EQ(script.steps.size(), 5u);
    const ScriptStep& drag = script.steps[0];
    EXPECT_EQ(drag.kind, StepKind::Drag);
    // Compared as one list, so a failure prints all five numbers together. The drag's time is in
    // value, the field that holds the time of at and wait.
    EXPECT_EQ((std::vector<int>{drag.x, drag.y, drag.toX, drag.toY, drag.value}),
              (std::vector<int>{10, 20, 1023, 767, 300}));
    // One entry per step, the drag first with none. Shift is bit 4 and ctrl bit 8, as in Windows
    // mouse messages, so both together give 4 + 8 = 12, whatever order they are written in.
    const std::vector<int> modifiers = {0, 8, 4, 12, 0};
    for (std::size_t i = 0; i < modifiers.size(); ++i)
        EXPECT_EQ(script.steps[i].modifiers, modifiers[i]) << "step " << i;
    EXPECT_EQ(script.steps[2].kind, StepKind::RightClick);
}

TEST(InputScriptParseTest, KeyNamesOfTheGrammar) {
    struct Case {
        const char* name;
        int code; // -1: not a key
    };
    // Key names ignore case, so f5 counts as F5. Function keys stop at F12 and take no leading
    // zero, while F alone is the letter. The Return key has only that name, so Enter is refused.
    const Case cases[] = {
        {"Escape", 0x1B}, {"Return", 0x0D}, {"Space", 0x20}, {"BackSpace", 0x08}, {"Tab", 0x09}, {"Left", 0x25},
        {"Up", 0x26},     {"Right", 0x27},  {"Down", 0x28},  {"F1", 0x70},        {"F12", 0x7B}, {"f5", 0x74},
        {"a", 'A'},       {"Z", 'Z'},       {"0", '0'},      {"F0", -1},          {"F13", -1},   {"F01", -1},
        {"Enter", -1},    {"", -1},         {"ab", -1},      {"!", -1},           {"F", 'F'},    {"F+1", -1},
    };
    for (const Case& c : cases) {
        std::uint8_t code = 0;
        EXPECT_EQ(KeyFromName(c.name, code), c.code >= 0) << c.name;
        // The code is compared only for accepted names; what a refused name leaves in it is not
        // part of the contract.
        if (c.code >= 0) {
            EXPECT_EQ(code, c.code) << c.name;
        }
    }
}

TEST(InputScriptParseTest, ErrorsNameTheLineAndWhatIsWrong) {
    struct Case {
        const char* text;
        int line;
        const char* says;
    };
    // Step keywords, unlike key names, must be in lower case. The rows also mark the limits: scene
    // ids end below 24, points below 1024 and 768, times must be whole, not negative and fit the
    // number type. A capture name may contain dots but not begin with one, and may not contain a
    // slash. A modifier may be given once per click.
    const Case cases[] = {
        {"jump 1 2", 1, "unknown step 'jump'"},
        {"AT 100", 1, "unknown step 'AT'"},
        {"# header\n\nat", 3, "at needs a time"},
        {"at -5", 1, "at needs a time"},
        {"at 10ms", 1, "at needs a time"},
        {"at 99999999999", 1, "at needs a time"},
        {"wait 1 2", 1, "unexpected '2' after wait"},
        {"when 15", 1, "when must be followed by 'scene <id>'"},
        {"when scene", 1, "when scene needs a scene id"},
        {"when scene 24", 1, "when scene needs a scene id"},
        {"expect scene -1", 1, "expect scene needs a scene id"},
        {"expect 3", 1, "expect must be followed by 'scene <id>'"},
        {"move 10", 1, "move needs a point"},
        {"click 1024 0", 1, "click needs a point"},
        {"press 0 768", 1, "press needs a point"},
        {"rclick -1 5", 1, "rclick needs a point"},
        {"release 1.5 2", 1, "release needs a point"},
        {"move 1 2 3", 1, "unexpected '3' after move"},
        {"key", 1, "unknown key ''"},
        {"key Enter", 1, "unknown key 'Enter'"},
        {"key a b", 1, "unexpected 'b' after key"},
        {"type", 1, "type needs the text"},
        {"type # only a comment", 1, "type needs the text"},
        {"close now", 1, "unexpected 'now' after close"},
        {"capture", 1, "capture needs a name"},
        {"capture ../escape", 1, "capture needs a name"},
        {"capture .hidden", 1, "capture needs a name"},
        {"capture a/b", 1, "capture needs a name"},
        {"capture one two", 1, "unexpected 'two' after capture"},
        {"at 0\nat 10\nwait x", 3, "wait needs a time"},
        {"type ", 1, "type needs the text"},
        {"drag 1 2 3 4", 1, "drag needs a time"},
        {"drag 1 2 3", 1, "drag needs a point"},
        {"drag 1 2 1024 4 10", 1, "drag needs a point"},
        {"drag 1 2 3 4 -1", 1, "drag needs a time"},
        {"drag 1 2 3 4 10 ctrl", 1, "unexpected 'ctrl' after drag"},
        {"click 1 2 alt", 1, "click takes the modifier keys ctrl and shift after its point, not 'alt'"},
        {"click 1 2 ctrl ctrl", 1, "not 'ctrl'"},
        {"rclick 1 2 Ctrl", 1, "not 'Ctrl'"},
        {"press 1 2 ctrl", 1, "unexpected 'ctrl' after press"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        InputScript script;
        std::string error;
        EXPECT_FALSE(ParseInputScript(c.text, "dir/s.txt", script, error));
        // The expected start is name, line and a blank, as in "dir/s.txt:3: " for the case with a
        // header and a blank line before the step.
        const std::string prefix = "dir/s.txt:" + std::to_string(c.line) + ": ";
        // rfind with position 0 can match only at the very start, so this tests for a prefix.
        EXPECT_EQ(error.rfind(prefix, 0), 0u) << error;
        // Looks for a part of the message, so a case may give just the telling words, such as "not
        // 'Ctrl'".
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
}

TEST(InputScriptParseTest, FilesAreReadWithTheirNameInMessages) {
    testsupport::TempDir dir;
    // A UTF-8 byte order mark before the first keyword must be skipped. The literal is split
    // because the a of "at" is a hex digit and would otherwise be read as part of the \xBF escape.
    const auto good = dir.WriteFile("good.txt", "\xEF\xBB\xBF"
                                                "at 20\n");
    const auto bad = dir.WriteFile("bad.txt", "at 20\nnope\n");
    InputScript script;
    std::string error;
    ASSERT_TRUE(LoadInputScript(good, script, error)) << error;
    EXPECT_EQ(script.steps.size(), 1u);
    // The path as given becomes the script's name, and it is also what messages begin with.
    EXPECT_EQ(script.name, good.string());

    EXPECT_FALSE(LoadInputScript(bad, script, error));
    EXPECT_EQ(error, bad.string() + ":2: unknown step 'nope'");
    EXPECT_FALSE(LoadInputScript(dir.Path() / "missing.txt", script, error));
    EXPECT_NE(error.find("missing.txt: cannot read"), std::string::npos) << error;
    // A folder exists but cannot be read as a script, so it has to be refused just like a missing
    // file.
    EXPECT_FALSE(LoadInputScript(dir.Path(), script, error));
}

// A request is written as scene:value with nothing around it. Scene 0 is refused here, although
// "expect scene 0" is valid in a script; the value may be negative.
TEST(InputScriptParseTest, StartRequestsNameASceneAndAValue) {
    struct Case {
        const char* text;
        bool ok;
        int scene;
        int value;
    };
    const Case cases[] = {
        {"2:5", true, 2, 5},    {"16:-1", true, 16, -1}, {"23:0", true, 23, 0}, {"0:1", false, 0, 0},
        {"24:1", false, 0, 0},  {"2", false, 0, 0},      {"2:", false, 0, 0},   {":5", false, 0, 0},
        {"2:5:6", false, 0, 0}, {" 2:5", false, 0, 0},   {"a:b", false, 0, 0},
    };
    for (const Case& c : cases) {
        // Starts from numbers no case expects, so an accepted request that leaves a field
        // unwritten is noticed.
        StartRequest request{-7, -7};
        EXPECT_EQ(ParseStartRequest(c.text, request), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(request.scene, c.scene) << c.text;
            EXPECT_EQ(request.value, c.value) << c.text;
        }
    }
}

} // namespace
} // namespace inputscript
