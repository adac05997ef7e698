/*
 * Checks that dialogue data loads correctly from its two file forms, XML and text script. One
 * model built in memory is written out in both forms, put into a temporary pack, loaded through
 * EGameDialogSystem and compared field by field with the model. Tables of small hand-written files
 * then pin down where the forms differ and what survives malformed content, each case with its own
 * pack and system. References between parts are indexes into the actor and event lists, so the
 * order of those lists matters throughout.
 */
#include "engine/data/GameDialogSystem.h"

#include "engine/data/Strings.h"
#include "tests/support/Packs.h"
#include "tools/media/TextFileBytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using testsupport::ScopedPack;

// For literals with Cyrillic letters, which are taken as UTF-8 bytes and widened at run time.
std::u16string U(std::string_view utf8) {
    return WideFromUtf8(utf8);
}

// Produces the 8-bit form in which names, titles and sound paths are put into the XML.
std::string Ansi(std::u16string_view text) {
    std::string out;
    WideToAnsi(text, out);
    return out;
}

// The expected store; both file forms are generated from it.
struct DialogModel {
    // Phrases and groups refer to actors by position in this list, and terms refer to events the
    // same way, so reordering either list changes the meaning of the groups.
    std::vector<DialogActor> actors;
    std::vector<NamedEvent> events;
    std::vector<DialogGroup> groups;
};

// Block i goes with times[i], so both vectors need the same length; the writers index the times by
// block number.
GameDialogPhrase MakePhrase(int actor, std::u16string sound, std::vector<std::vector<std::u16string>> blocks,
                            std::vector<int> times) {
    return GameDialogPhrase{actor, std::move(sound), std::move(blocks), std::move(times)};
}

DialogModel SampleModel() {
    DialogModel m;
    // The XML form carries no actor or event text and loads it as "none". The script form writes
    // the text out, so "none" is the value with which both forms give the same store.
    m.actors = {{U("Алиса"), u"none"}, {u"Bob", u"none"}, {u"Narrator", u"none"}};
    m.events = {{u"door_open", u"none", 0}, {U("ключ_найден"), u"none", 1}, {u"coins", u"none", -3}};

    GameDialog plain;
    plain.id = u"intro";
    // A term is event index, value, comparison: {2, 4, kTermNotEqual} asks that "coins" is not 4.
    plain.termsIn = {{0, 0, kTermEqual}, {2, 4, kTermNotEqual}};
    plain.termsOut = {{0, 1, kTermEqual}};
    // The first phrase has two blocks, a line with leading spaces and inner quotes, and a sound.
    // The second has no sound and one block holding a single empty line, which must not be lost.
    plain.phrases = {
        MakePhrase(0, u"dialogs\\alice_01.wav", {{U("Привет, Боб!"), u"  indented, with \"quotes\""}, {u"second"}},
                   {1500, 700}),
        MakePhrase(1, u"", {{u""}}, {0}),
    };

    GameDialog select;
    select.id = U("выбор");
    select.selectFlag = 1;
    // This dialogue gets no termsOut of its own, because the XML loader ignores them for select
    // dialogues and the two forms would then differ.
    select.termsIn = {{1, 1, kTermEqual}};
    DialogSelectPlace first{{{u"Open the door"}, 0xFF80C0FFu},
                            {{0, 1, kTermEqual}, {2, 5, kTermNotEqual}},
                            {MakePhrase(1, u"", {{u"Fine."}}, {900})}};
    // The opposite of the first place: no colour, no terms and no phrases, so the optional parts
    // are tested as absent too.
    DialogSelectPlace second{{{u"Leave", U("Уйти")}, kNoTextColor}, {}, {}};
    select.selectPlaces = {first, second};

    GameDialog random;
    random.id = u"chatter";
    random.randomFlag = 1;
    random.termsOut = {{2, 0, kTermNotEqual}};
    // Index 2 is not among the actors of the group built below, so a phrase may use an actor its
    // group does not list.
    random.randomPlaces = {
        {MakePhrase(2, u"", {{u"Wind."}}, {400}), MakePhrase(0, u"s.wav", {{u"Brr."}}, {300})},
        {MakePhrase(1, u"", {{u"Hm."}}, {200})},
    };

    GameDialog late;
    late.id = u"late";
    late.phrases = {MakePhrase(1, u"", {{u"Late."}}, {100})};

    // The first group names actor 0 twice and the second has no dialogues. Both must come back as
    // they are, without removing duplicates or dropping the empty group.
    m.groups = {DialogGroup{{0, 1, 0}, {plain, select, random}}, DialogGroup{{2}, {}}, DialogGroup{{1}, {late}}};
    return m;
}

// --- XML form -------------------------------------------------------------------------

struct XmlWriter {
    // Only a reference, so the model must outlive the writer.
    const DialogModel& m;
    std::string out;

    // Begins with a space so that it can be appended right after an element name: name and A give
    // ` name="A"`. The value is escaped here, so callers pass it raw.
    static std::string Attr(const char* name, const std::string& value) {
        return std::string(" ") + name + "=\"" + media::XmlEscape(value) + "\"";
    }

    // The element is written even for an empty list. Each eventIndex must be a real position,
    // since it is used to look up the name; the -1 of an unknown event cannot be written.
    void Terms(const char* element, const std::vector<DialogTerm>& terms) {
        out += std::string("<") + element + ">";
        for (const DialogTerm& t : terms) {
            out += "<term" + Attr("name", Ansi(m.events[t.eventIndex].name)) + Attr("value", std::to_string(t.value)) +
                   Attr("param", t.compareMode == kTermNotEqual ? "not_equal" : "equal") + "/>";
        }
        out += std::string("</") + element + ">";
    }

    void Phrases(const std::vector<GameDialogPhrase>& phrases) {
        out += "<phrases>";
        for (const GameDialogPhrase& p : phrases) {
            out += "<phrase" + Attr("actor", Ansi(m.actors[p.actorIndex].name));
            // An absent attribute has to load as an empty sound, so none is written instead of an
            // empty one.
            if (!p.sound.empty()) {
                out += Attr("sound", Ansi(p.sound));
            }
            out += "><text_blocks>";
            for (size_t b = 0; b < p.textBlocks.size(); ++b) {
                out += "<text_block" + Attr("time", std::to_string(p.times[b])) + ">";
                TextStrings(p.textBlocks[b]);
                out += "</text_block>";
            }
            out += "</text_blocks></phrase>";
        }
        out += "</phrases>";
    }

    void TextStrings(const std::vector<std::u16string>& lines) {
        for (const std::u16string& line : lines) {
            // Spoken text is written as UTF-8 while names and titles go through Ansi, although
            // they share one document. The loader has to decode the two kinds differently.
            out += "<text_string" + Attr("value", Utf8FromWide(line)) + "/>";
        }
    }

    void Dialog(const GameDialog& d) {
        // The random flag is tested first, matching the loader, where random_dialog wins over
        // select_dialog.
        const char* inner = d.randomFlag ? "random_dialog" : d.selectFlag ? "select_dialog" : nullptr;
        out += "<dialog";
        if (inner) {
            // Ends the dialog tag and leaves the inner one open, so the title added next lands on
            // the inner element. For a plain dialogue the dialog tag itself is still open and
            // takes it.
            out += std::string("><") + inner;
        }
        out += Attr("title", Ansi(d.id)) + "><terms>";
        Terms("term_in", d.termsIn);
        Terms("term_out", d.termsOut);
        out += "</terms>";
        if (d.randomFlag) {
            out += "<random_places>";
            for (const auto& place : d.randomPlaces) {
                out += "<random_place>";
                Phrases(place);
                out += "</random_place>";
            }
            out += "</random_places>";
        } else if (d.selectFlag) {
            out += "<select_places>";
            for (const DialogSelectPlace& place : d.selectPlaces) {
                out += "<select_place><text_block";
                if (place.textBlock.color != kNoTextColor) {
                    char color[16];
                    // Bare hexadecimal without a prefix, so 0xFF80C0FF becomes ff80c0ff. The
                    // script writer uses capitals, which makes the two forms cover both spellings.
                    std::snprintf(color, sizeof color, "%x", place.textBlock.color);
                    out += Attr("color", color);
                }
                out += ">";
                TextStrings(place.textBlock.lines);
                out += "</text_block>";
                Terms("term_out", place.termsOut);
                Phrases(place.phrases);
                out += "</select_place>";
            }
            out += "</select_places>";
        } else {
            Phrases(d.phrases);
        }
        if (inner) {
            out += std::string("</") + inner + ">";
        }
        out += "</dialog>\n";
    }

    std::string Write() {
        // Assigns instead of appending, so a second call starts afresh.
        out = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<game_dialog_system>\n<actors>";
        for (const DialogActor& a : m.actors) {
            // Only the name is written; the XML form has no place for the actor's text.
            out += "<actor" + Attr("name", Ansi(a.name)) + "/>";
        }
        out += "</actors>\n<events_list>";
        for (const NamedEvent& e : m.events) {
            out += "<event" + Attr("name", Ansi(e.name)) + Attr("value", std::to_string(e.value)) + "/>";
        }
        out += "</events_list>\n<dialogs_list>\n";
        for (const DialogGroup& g : m.groups) {
            out += "<dialogs><actors>";
            for (int a : g.actors) {
                out += "<actor" + Attr("name", Ansi(m.actors[a].name)) + "/>";
            }
            out += "</actors>\n";
            for (const GameDialog& d : g.dialogues) {
                Dialog(d);
            }
            out += "</dialogs>\n";
        }
        out += "</dialogs_list>\n</game_dialog_system>\n";
        return out;
    }
};

// --- text script form -------------------------------------------------------------------

struct ScriptWriter {
    // Must outlive the writer, like the model of the XML writer.
    const DialogModel& m;
    std::u16string out;

    // Indents by two spaces per level and ends with CR LF. The indentation is for testing that
    // leading blanks are skipped.
    void Line(int indent, std::u16string_view text) {
        out.append(indent * 2, u' ');
        out += text;
        out += u"\r\n";
    }

    void Term(int indent, const char16_t* keyword, const DialogTerm& t) {
        std::u16string line = keyword;
        line += u" " + m.events[t.eventIndex].name + u" " + WideFromAscii(std::to_string(t.value));
        // Equality is the default and gets no sign, so {2, 4, kTermNotEqual} becomes "term_in
        // coins 4 !=" and an equal term ends after its value.
        if (t.compareMode == kTermNotEqual) {
            line += u" !=";
        }
        Line(indent, line);
    }

    void TextLines(int indent, const std::vector<std::u16string>& lines) {
        Line(indent, u"{");
        for (const std::u16string& text : lines) {
            // Inner quotes are not escaped, so the sample line ends in two quotes and the loader
            // must read up to the last one to get the text back.
            Line(indent + 1, u"text \"" + text + u"\"");
        }
        Line(indent, u"}");
    }

    void Phrase(int indent, const GameDialogPhrase& p) {
        Line(indent, u"Phrase " + m.actors[p.actorIndex].name);
        Line(indent, u"{");
        if (!p.sound.empty()) {
            // The quotes are required: a sound without them loads as empty.
            Line(indent + 1, u"sound \"" + p.sound + u"\"");
        }
        for (size_t b = 0; b < p.textBlocks.size(); ++b) {
            // Inside a phrase the number after text_block is the block's time; inside a select
            // place the same keyword is followed by a colour.
            Line(indent + 1, u"text_block " + WideFromAscii(std::to_string(p.times[b])));
            TextLines(indent + 1, p.textBlocks[b]);
        }
        Line(indent, u"}");
    }

    void Dialog(const GameDialog& d) {
        // The keyword alone carries the kind of dialogue; the flags are not written anywhere else.
        Line(1, (d.randomFlag ? u"AddRandomDialog " : d.selectFlag ? u"AddSelectDialog " : u"AddDialog ") + d.id);
        Line(1, u"{");
        for (const DialogTerm& t : d.termsIn) {
            Term(2, u"term_in", t);
        }
        for (const DialogTerm& t : d.termsOut) {
            Term(2, u"term_out", t);
        }
        // All three lists are walked without testing the kind, because the sample fills only the
        // list that belongs to it and the others write nothing.
        for (const GameDialogPhrase& p : d.phrases) {
            Phrase(2, p);
        }
        for (const DialogSelectPlace& place : d.selectPlaces) {
            Line(2, u"SelectPlace");
            Line(2, u"{");
            std::u16string block = u"text_block";
            if (place.textBlock.color != kNoTextColor) {
                char color[16];
                std::snprintf(color, sizeof color, "%X", place.textBlock.color);
                // Gives "text_block FF80C0FF". Without a colour the keyword stands alone, which
                // must load as kNoTextColor.
                block += u" " + WideFromAscii(color);
            }
            Line(3, block);
            TextLines(3, place.textBlock.lines);
            for (const DialogTerm& t : place.termsOut) {
                Term(3, u"term_out", t);
            }
            for (const GameDialogPhrase& p : place.phrases) {
                Phrase(3, p);
            }
            Line(2, u"}");
        }
        for (const auto& place : d.randomPlaces) {
            Line(2, u"RandomPlace");
            Line(2, u"{");
            for (const GameDialogPhrase& p : place) {
                Phrase(3, p);
            }
            Line(2, u"}");
        }
        Line(1, u"}");
    }

    // Appends to out without clearing it, so a writer is good for one call.
    std::string Write() {
        Line(0, u"// generated dialogue system");
        for (const DialogActor& a : m.actors) {
            // Name first, then the rest of the line as text. A space ends the name, so names in
            // the model must not contain one.
            Line(0, u"AddActor " + a.name + u" " + a.text);
        }
        for (const NamedEvent& e : m.events) {
            Line(0, u"AddEvent " + e.name + u" " + WideFromAscii(std::to_string(e.value)) + u" " + e.text);
        }
        Line(0, u"");
        for (const DialogGroup& g : m.groups) {
            std::u16string line = u"Dialogs";
            for (int a : g.actors) {
                // Repeated actors are repeated here, so group {0, 1, 0} yields three names.
                line += u" " + m.actors[a].name;
            }
            Line(0, line);
            Line(0, u"{");
            Line(1, u"// an indented comment passes as an unknown keyword");
            for (const GameDialog& d : g.dialogues) {
                Dialog(d);
            }
            Line(0, u"}");
        }
        // The result holds raw UTF-16 bytes behind a byte order mark. The loader must recognise
        // it, since the hand-written scripts below are 8-bit.
        return media::Utf16LeWithBom(out);
    }
};

// Sizes are asserted before indexing. A failed ASSERT leaves only this function, so the calling
// test goes on after it.
void ExpectStore(const EGameDialogSystem& system, const DialogModel& model) {
    EXPECT_EQ(system.GetActors(), model.actors);
    EXPECT_EQ(system.GetEvents(), model.events);
    ASSERT_EQ(system.GetDialogGroups().size(), model.groups.size());
    for (size_t g = 0; g < model.groups.size(); ++g) {
        SCOPED_TRACE("group " + std::to_string(g));
        const DialogGroup& loaded = system.GetDialogGroups()[g];
        EXPECT_EQ(loaded.actors, model.groups[g].actors);
        ASSERT_EQ(loaded.dialogues.size(), model.groups[g].dialogues.size());
        for (size_t d = 0; d < loaded.dialogues.size(); ++d) {
            SCOPED_TRACE("dialogue " + Utf8FromWide(model.groups[g].dialogues[d].id));
            EXPECT_EQ(loaded.dialogues[d], model.groups[g].dialogues[d]);
        }
    }
}

TEST(DialogSystemForms, BothFormsOfOneSystemLoadIntoTheSameStore) {
    const DialogModel model = SampleModel();
    ScopedPack pack({{u"data\\scr_eng\\story.xml", XmlWriter{model, {}}.Write()},
                     {u"data\\scr_eng\\story.txt", ScriptWriter{model, {}}.Write()}});

    for (const char16_t* file : {u"story.xml", u"story.txt"}) {
        SCOPED_TRACE(Utf8FromWide(file));
        EGameDialogSystem system;
        EXPECT_EQ(system.GetDefaultSound(), u"dialogs\\empty_sound.wav");
        ASSERT_TRUE(system.Load(file, u"dialogs\\other.wav"));
        EXPECT_EQ(system.GetDefaultSound(), u"dialogs\\other.wav");
        ExpectStore(system, model);

        // The loaded copy is what ResetEvents returns to.
        system.SetEventValue(u"door_open", 9);
        system.SetEventValueByIndex(2, 40);
        system.ResetEvents();
        EXPECT_EQ(system.GetEvents(), model.events);
    }
}

TEST(DialogSystemForms, MissingFileFailsAndKeepsOnlyTheSound) {
    // The pack is open and holds another script, so the load fails for want of the entry and not
    // for want of a pack.
    ScopedPack pack({{u"data\\scr_eng\\other.txt", "AddActor A a\r\n"}});
    for (const char16_t* file : {u"absent.xml", u"absent.txt"}) {
        EGameDialogSystem system;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(system.Load(file, u"x.wav"));
        EXPECT_NE(testing::internal::GetCapturedStderr().find("absent"), std::string::npos);
        // The default sound is taken over before the file is read, so it changes even when the
        // load fails.
        EXPECT_EQ(system.GetDefaultSound(), u"x.wav");
        EXPECT_TRUE(system.GetActors().empty());
        EXPECT_EQ(system.GetEventCount(), 0);
    }
}

// --- rules of each form -----------------------------------------------------------------

struct RuleCase {
    const char* name;
    // The ending picks the parser: exactly ".xml" means XML, and the other names used here are
    // read as scripts.
    const char16_t* file;
    std::string content; // scripts are 8-bit with CR LF lines
    std::function<void(const EGameDialogSystem&)> check;
};

// Every line gets its CR LF, the last one included. Bytes are passed through, so a line may hold
// non-ASCII bytes.
std::string Script(std::initializer_list<const char*> lines) {
    std::string out;
    for (const char* line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

// Reports a wrong shape as a failure and returns an empty dialogue, so the check that called it
// can go on without indexing outside the lists. The fallback is static because a reference to it
// is returned.
const GameDialog& OnlyDialog(const EGameDialogSystem& s) {
    static const GameDialog kNone;
    if (s.GetDialogGroups().size() != 1 || s.GetDialogGroups()[0].dialogues.size() != 1) {
        ADD_FAILURE() << "expected one group with one dialogue";
        return kNone;
    }
    return s.GetDialogGroups()[0].dialogues[0];
}

// Leaves the root element open; each case adds its dialogs_list and the closing tag. Event "e" has
// index 0 and value 7, "f" has index 1 and value 2.
const char* const kXmlHead =
    "<game_dialog_system><actors><actor name=\"A\"/></actors>"
    "<events_list><event name=\"e\" value=\"7\"/><event name=\"f\" value=\"2\"/></events_list>";

std::vector<RuleCase> RuleCases() {
    return {
        {"xml term without value takes the event's loaded value; params equal, not_equal, less, other", u"t.xml",
         std::string(kXmlHead) +
             "<dialogs_list><dialogs><actors><actor name=\"A\"/></actors><dialog title=\"d\"><terms><term_in>"
             "<term name=\"e\" param=\"less\"/><term name=\"f\" value=\"3\" param=\"not_equal\"/>"
             "<term name=\"e\" value=\"1\" param=\"greater\"/><term name=\"missing\" value=\"4\"/>"
             "</term_in></terms></dialog></dialogs></dialogs_list></game_dialog_system>",
         [](const EGameDialogSystem& s) {
             // In order: no value, so the 7 of "e" is used; "not_equal" with its own 3; the
             // unrecognised "greater" falls back to equal; an unknown event keeps its value 4
             // under index -1.
             const std::vector<DialogTerm> expected{
                 {0, 7, kTermLess}, {1, 3, kTermNotEqual}, {0, 1, kTermEqual}, {-1, 4, kTermEqual}};
             EXPECT_EQ(OnlyDialog(s).termsIn, expected);
         }},
        {"xml select dialogue ignores term_out of its terms but keeps each place's", u"t.xml",
         std::string(kXmlHead) +
             "<dialogs_list><dialogs><actors><actor name=\"A\"/></actors><dialog><select_dialog title=\"s\">"
             "<terms><term_out><term name=\"e\" value=\"1\"/></term_out></terms><select_places><select_place>"
             "<term_out><term name=\"f\" value=\"5\"/></term_out></select_place></select_places>"
             "</select_dialog></dialog></dialogs></dialogs_list></game_dialog_system>",
         [](const EGameDialogSystem& s) {
             const GameDialog& d = OnlyDialog(s);
             EXPECT_EQ(d.selectFlag, 1);
             // The term_out in the dialogue's own terms is dropped without failing the load, while
             // the one inside the place is kept.
             EXPECT_TRUE(d.termsOut.empty());
             ASSERT_EQ(d.selectPlaces.size(), 1u);
             EXPECT_EQ(d.selectPlaces[0].termsOut, (std::vector<DialogTerm>{{1, 5, kTermEqual}}));
             // The place has no text_block element at all, which counts as no colour.
             EXPECT_EQ(d.selectPlaces[0].textBlock.color, kNoTextColor);
             EXPECT_TRUE(d.selectPlaces[0].phrases.empty());
         }},
        {"xml random_dialog wins over select_dialog and takes the title; missing places give empty lists", u"t.xml",
         std::string(kXmlHead) + "<dialogs_list><dialogs><actors><actor name=\"A\"/></actors><dialog title=\"outer\">"
                                 "<select_dialog title=\"sel\"/><random_dialog title=\"rnd\"/></dialog>"
                                 "</dialogs></dialogs_list></game_dialog_system>",
         [](const EGameDialogSystem& s) {
             const GameDialog& d = OnlyDialog(s);
             // The outer title and the one on select_dialog are both passed over.
             EXPECT_EQ(d.id, u"rnd");
             EXPECT_EQ(d.randomFlag, 1);
             EXPECT_EQ(d.selectFlag, 0);
             EXPECT_TRUE(d.randomPlaces.empty());
         }},
        {"xml root of another name adds nothing", u"t.xml", "<other><actors><actor name=\"A\"/></actors></other>",
         [](const EGameDialogSystem& s) { EXPECT_TRUE(s.GetActors().empty()); }},
        {"capital .XML is read as a text script", u"t.XML", Script({"AddActor A text", "AddEvent e 1 t"}),
         [](const EGameDialogSystem& s) {
             // The ending is compared with its letter case. Parsed as XML, these lines would not
             // load.
             EXPECT_EQ(s.GetActors(), (std::vector<DialogActor>{{u"A", u"text"}}));
             EXPECT_EQ(s.GetEventValue(u"e"), 1);
         }},
        {"script: values, texts, comments, blank lines and bytes widened without a code page", u"t.txt",
         Script({"// comment", "AddActor A  the rest  of the line", "AddEvent e 5", "  \t ", "AddEvent f -2 some text",
                 "AddEvent g x not a number", "\r", "Unknown keyword", "AddEvent \xC0 1"}),
         [](const EGameDialogSystem& s) {
             // Blanks between name and text are skipped, but the double space inside the text is
             // kept.
             EXPECT_EQ(s.GetActors(), (std::vector<DialogActor>{{u"A", u"the rest  of the line"}}));
             // The event "g" is missing because its value is not a number. Byte C0 becomes U+00C0
             // and not a Cyrillic letter, so 8-bit scripts are widened byte by byte.
             const std::vector<NamedEvent> expected{{u"e", u"", 5}, {u"f", u"some text", -2}, {u"\u00C0", u"", 1}};
             EXPECT_EQ(s.GetEvents(), expected);
         }},
        {"script terms: != gives not equal, an unknown event gives -1", u"t.txt",
         Script({"AddActor A a", "AddEvent e 0", "Dialogs A", "{", "AddDialog d", "{", "term_in e 3 !=", " ",
                 "term_in e 4", "term_out nothing 1", "term_out e", "}", "}"}),
         [](const EGameDialogSystem& s) {
             const GameDialog& d = OnlyDialog(s);
             // The blank line between the terms is skipped, and the missing sign on the second
             // term means equal.
             EXPECT_EQ(d.termsIn, (std::vector<DialogTerm>{{0, 3, kTermNotEqual}, {0, 4, kTermEqual}}));
             // The unknown event is kept with index -1, but the last term_out has no value and
             // adds nothing.
             EXPECT_EQ(d.termsOut, (std::vector<DialogTerm>{{-1, 1, kTermEqual}}));
         }},
        {"script phrase: unknown actor is -1, unquoted sound is empty, short text is empty", u"t.txt",
         Script({"AddActor A a", "Dialogs A", "{", "AddDialog d", "{", "Phrase Nobody", "ignored before the brace", "{",
                 "sound plain.wav", "text_block 10", "{", "text x", "text", "text \"ok\"", "}", "}", "}", "}"}),
         [](const EGameDialogSystem& s) {
             const GameDialog& d = OnlyDialog(s);
             ASSERT_EQ(d.phrases.size(), 1u);
             // Lines between the Phrase keyword and its brace are skipped. A text line without
             // quotes, or with nothing after the keyword, still counts as an empty line, so the
             // block has three.
             EXPECT_EQ(d.phrases[0], MakePhrase(-1, u"", {{u"", u"", u"ok"}}, {10}));
         }},
    };
}

TEST(DialogSystemRules, EachFormFollowsItsRules) {
    for (const RuleCase& c : RuleCases()) {
        SCOPED_TRACE(c.name);
        // The cases reuse the same file names, so each needs a pack of its own.
        ScopedPack pack({{std::u16string(u"data\\scr_eng\\") + c.file, c.content}});
        EGameDialogSystem system;
        // Warnings are collected and ignored here; these cases are judged by the resulting store
        // alone.
        testing::internal::CaptureStderr();
        // Even the XML with a foreign root counts as loaded: it is well formed and merely adds
        // nothing.
        EXPECT_TRUE(system.Load(c.file, u"s.wav"));
        testing::internal::GetCapturedStderr();
        c.check(system);
    }
}

TEST(DialogSystemRules, SecondXmlReplacesEventsButAddsActorsAndGroups) {
    const std::string first = "<game_dialog_system><actors><actor name=\"A\"/></actors><events_list>"
                              "<event name=\"one\" value=\"1\"/></events_list><dialogs_list><dialogs><actors>"
                              "<actor name=\"A\"/></actors></dialogs></dialogs_list></game_dialog_system>";
    // The event has no value attribute, which loads as -1.
    const std::string second = "<game_dialog_system><actors><actor name=\"B\"/></actors><events_list>"
                               "<event name=\"two\"/></events_list><dialogs_list><dialogs><actors>"
                               "<actor name=\"B\"/></actors></dialogs></dialogs_list></game_dialog_system>";
    ScopedPack pack({{u"data\\scr_eng\\a.xml", first}, {u"data\\scr_eng\\b.xml", second}});
    EGameDialogSystem system;
    ASSERT_TRUE(system.Load(u"a.xml", u"s.wav"));
    ASSERT_TRUE(system.Load(u"b.xml", u"s.wav"));
    EXPECT_EQ(system.GetActors().size(), 2u);
    // Event "one" is gone, while both actors and both groups remain.
    EXPECT_EQ(system.GetEvents(), (std::vector<NamedEvent>{{u"two", u"none", -1}}));
    ASSERT_EQ(system.GetDialogGroups().size(), 2u);
    // Names in the second file are resolved against the combined list, where "B" comes after the
    // "A" of the first file.
    EXPECT_EQ(system.GetDialogGroups()[1].actors, std::vector<int>{1});
    system.SetEventValue(u"two", 5);
    system.ResetEvents();
    // The copy used by ResetEvents was replaced along with the list, so the reset gives the second
    // file's value.
    EXPECT_EQ(system.GetEventValue(u"two"), -1);
}

TEST(DialogSystemRules, ScriptAppendsEventsToWhatIsThere) {
    ScopedPack pack({{u"data\\scr_eng\\a.xml", "<game_dialog_system><events_list><event name=\"x\" value=\"1\"/>"
                                               "</events_list></game_dialog_system>"},
                     {u"data\\scr_eng\\b.txt", Script({"AddEvent y 2"})}});
    EGameDialogSystem system;
    ASSERT_TRUE(system.Load(u"a.xml", u"s.wav"));
    // Changed between the loads, so the refreshed copy holds 8 and no longer the 1 from the file.
    system.SetEventValue(u"x", 8);
    ASSERT_TRUE(system.Load(u"b.txt", u"s.wav"));
    ASSERT_EQ(system.GetEventCount(), 2);
    // Each added event refreshes the loaded copy, values changed before it included.
    system.SetEventValue(u"y", 0);
    system.ResetEvents();
    EXPECT_EQ(system.GetEventValue(u"x"), 8);
    // This change came after the last event was added, so the reset undoes it.
    EXPECT_EQ(system.GetEventValue(u"y"), 2);
}

// --- malformed content ------------------------------------------------------------------

struct MalformedCase {
    const char* name;
    const char16_t* file;
    std::string content;
    // The expected return value of Load. Damage inside a readable file gives a warning but still
    // true.
    bool loads;
    // A text the warnings must contain. Null is stricter than an empty expectation: nothing may be
    // written to stderr.
    const char* warningMentions;
    std::function<void(const EGameDialogSystem&)> check;
};

std::vector<MalformedCase> MalformedCases() {
    // Placed before and after the faulty group, to show that reading resumes behind it.
    const std::string groupA = "<dialogs><actors><actor name=\"A\"/></actors><dialog title=\"a\"/></dialogs>";
    return {
        {"broken XML", u"m.xml", "<game_dialog_system><actors><actor name=\"A\"></actors>", false, "m.xml",
         [](const EGameDialogSystem& s) { EXPECT_TRUE(s.GetActors().empty()); }},
        {"empty XML", u"m.xml", "", false, "m.xml", [](const EGameDialogSystem&) {}},
        {"duplicate event keeps the first and reads on", u"m.xml",
         "<game_dialog_system><events_list><event name=\"a\" value=\"1\"/><event name=\"a\" value=\"2\"/>"
         "<event name=\"b\" value=\"3\"/></events_list></game_dialog_system>",
         true, "\"a\"",
         [](const EGameDialogSystem& s) {
             // The repeated name is ignored, its value included, so "a" stays 1 and "b" takes
             // index 1.
             EXPECT_EQ(s.GetEvents(), (std::vector<NamedEvent>{{u"a", u"none", 1}, {u"b", u"none", 3}}));
         }},
        {"group with an unknown actor is skipped, later groups read", u"m.xml",
         "<game_dialog_system><actors><actor name=\"A\"/></actors><dialogs_list>" + groupA +
             "<dialogs><actors><actor name=\"A\"/><actor name=\"Ghost\"/></actors><dialog title=\"g\"/></dialogs>" +
             groupA + "</dialogs_list></game_dialog_system>",
         true, "Ghost",
         [](const EGameDialogSystem& s) {
             // Three groups are in the file. The one naming Ghost is dropped whole, although its
             // other actor is known.
             ASSERT_EQ(s.GetDialogGroups().size(), 2u);
             EXPECT_EQ(s.GetDialogGroups()[1].dialogues[0].id, u"a");
         }},
        {"missing attributes read as empty, -1 or 0; unknown phrase actors and phrases without blocks dropped",
         u"m.xml",
         "<game_dialog_system><actors><actor/></actors><events_list><event name=\"e\"/></events_list>"
         "<dialogs_list><dialogs><actors><actor/></actors><dialog><terms><term_in><term value=\"2\"/></term_in>"
         "</terms><phrases><phrase actor=\"Ghost\"><text_blocks><text_block/></text_blocks></phrase><phrase/>"
         "<phrase actor=\"\"/><phrase actor=\"\"><text_blocks><text_block><text_string/></text_block>"
         "</text_blocks></phrase></phrases></dialog></dialogs></dialogs_list></game_dialog_system>",
         true, "Ghost",
         [](const EGameDialogSystem& s) {
             // The nameless actor is stored under an empty name, so the group's nameless actor and
             // the phrases with an empty actor attribute resolve to index 0.
             EXPECT_EQ(s.GetActors(), (std::vector<DialogActor>{{u"", u"none"}}));
             EXPECT_EQ(s.GetEvents(), (std::vector<NamedEvent>{{u"e", u"none", -1}}));
             const GameDialog& d = OnlyDialog(s);
             EXPECT_EQ(d.id, u"");
             EXPECT_EQ(d.termsIn, (std::vector<DialogTerm>{{-1, 2, kTermEqual}}));
             // Of four phrases one survives: the first has an unknown actor, and the next two have
             // no text blocks.
             ASSERT_EQ(d.phrases.size(), 1u);
             // The missing time reads as 0, and the text_string without a value gives one empty
             // line.
             EXPECT_EQ(d.phrases[0], MakePhrase(0, u"", {{u""}}, {0}));
         }},
        {"script group without its closing brace is dropped, what came before stays", u"m.txt",
         Script({"AddActor A a", "AddEvent e 1", "Dialogs A", "{", "AddDialog d", "{", "}"}), true, "end of the file",
         [](const EGameDialogSystem& s) {
             // The only closing brace ends the dialogue, so the file stops inside the group. The
             // group goes, while the actor and event read earlier stay.
             EXPECT_EQ(s.GetActors().size(), 1u);
             EXPECT_EQ(s.GetEventValue(u"e"), 1);
             EXPECT_TRUE(s.GetDialogGroups().empty());
         }},
        {"script dialogue without its brace swallows the group's", u"m.txt",
         Script({"AddActor A a", "Dialogs A", "{", "AddDialog d", "{", "}", "}", "Dialogs A", "{", "AddDialog e", "{",
                 "}"}),
         true, "end of the file", [](const EGameDialogSystem& s) { EXPECT_EQ(s.GetDialogGroups().size(), 1u); }},
        {"script stray closing braces at the top level are passed over", u"m.txt",
         Script({"}", "}", "AddActor A a", "}", "Dialogs A", "{", "}"}), true, nullptr,
         [](const EGameDialogSystem& s) {
             // An extra brace outside a group neither stops the reading nor hides the lines after
             // it.
             EXPECT_EQ(s.GetActors().size(), 1u);
             EXPECT_EQ(s.GetDialogGroups().size(), 1u);
         }},
        {"script place without its brace is ignored, the dialogue reads on", u"m.txt",
         Script({"AddActor A a", "Dialogs A", "{", "AddSelectDialog d", "{", "SelectPlace", "term_in e 1", "}", "}"}),
         true, "without",
         [](const EGameDialogSystem& s) {
             // The line after SelectPlace is no brace, so the place is given up, but that line is
             // still read as a term of the dialogue.
             const GameDialog& d = OnlyDialog(s);
             EXPECT_TRUE(d.selectPlaces.empty());
             EXPECT_EQ(d.termsIn.size(), 1u);
         }},
        {"script phrase in a random dialogue outside a place is read whole and dropped", u"m.txt",
         Script({"AddActor A a", "Dialogs A", "{", "AddRandomDialog d", "{", "Phrase A", "{", "text_block 5", "{",
                 "text \"x\"", "}", "}", "term_in e 1", "}", "}"}),
         true, "Phrase",
         [](const EGameDialogSystem& s) {
             const GameDialog& d = OnlyDialog(s);
             EXPECT_TRUE(d.randomPlaces.empty());
             // The phrase is read through its own closing brace before being dropped. Skipping
             // only its first line would let its braces end the dialogue, and this term would be
             // lost.
             EXPECT_EQ(d.termsIn.size(), 1u);
         }},
        {"script duplicates, unknown actors and missing values", u"m.txt",
         Script({"AddActor A",
                 "AddActor B b",
                 "AddEvent e 1",
                 "AddEvent e 2",
                 "AddEvent",
                 "Dialogs",
                 "Dialogs B Ghost B",
                 "{",
                 "AddDialog d",
                 "{",
                 "Phrase B",
                 "{",
                 "text_block",
                 "{",
                 "text \"lost\"",
                 "}",
                 "text_block 3",
                 "{",
                 "text \"kept\"",
                 "}",
                 "}",
                 "}",
                 "}"}),
         true, "Ghost",
         [](const EGameDialogSystem& s) {
             // An actor line without text is rejected, so "A" is missing and "B" gets index 0.
             EXPECT_EQ(s.GetActors(), (std::vector<DialogActor>{{u"B", u"b"}}));
             EXPECT_EQ(s.GetEvents(), (std::vector<NamedEvent>{{u"e", u"", 1}}));
             ASSERT_EQ(s.GetDialogGroups().size(), 1u);
             // A script keeps an unknown actor as -1 within its group, whereas XML drops the whole
             // group. The bare Dialogs line creates no group.
             EXPECT_EQ(s.GetDialogGroups()[0].actors, (std::vector<int>{0, -1, 0}));
             const GameDialog& d = OnlyDialog(s);
             ASSERT_EQ(d.phrases.size(), 1u);
             // A text_block without a time is dropped together with its text, so only the block
             // with time 3 remains.
             EXPECT_EQ(d.phrases[0], MakePhrase(0, u"", {{u"kept"}}, {3}));
         }},
        {"empty script", u"m.txt", "", true, nullptr,
         [](const EGameDialogSystem& s) { EXPECT_TRUE(s.GetActors().empty()); }},
    };
}

TEST(DialogSystemMalformed, LoadsWhatItCanAndWarns) {
    for (const MalformedCase& c : MalformedCases()) {
        SCOPED_TRACE(c.name);
        ScopedPack pack({{std::u16string(u"data\\scr_eng\\") + c.file, c.content}});
        EGameDialogSystem system;
        testing::internal::CaptureStderr();
        EXPECT_EQ(system.Load(c.file, u"s.wav"), c.loads);
        const std::string warnings = testing::internal::GetCapturedStderr();
        if (c.warningMentions != nullptr) {
            EXPECT_NE(warnings.find(c.warningMentions), std::string::npos) << warnings;
            // The "m." is common to m.xml and m.txt, so one test serves both forms.
            EXPECT_NE(warnings.find("m."), std::string::npos) << "the file is named: " << warnings;
        } else {
            EXPECT_EQ(warnings, "");
        }
        // Runs after failed loads as well, since those must leave nothing half-read behind.
        c.check(system);
    }
}

} // namespace
