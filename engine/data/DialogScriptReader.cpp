/*
 * Parses the script by recursive descent: Read picks the top-level command, ReadGroup opens a
 * group, and the nested body readers each consume input up to their own closing brace. Keywords
 * come through NextKeyword and operands straight from the same reader, so a line's operands have
 * to be taken before the next keyword is asked for. Actor and event names become indexes at the
 * moment they are read, hence "AddActor" and "AddEvent" lines must stand above the groups that use
 * them. A false from a body reader means the input ran out; it travels up to ReadGroup, which
 * drops the unfinished group.
 */
#include "engine/data/DialogScriptReader.h"

#include "engine/data/GameDialogSystem.h"
#include "engine/data/Log.h"
#include "engine/data/Strings.h"
#include "engine/data/TextFileReader.h"

#include <utility>

namespace {

// The text of a "text" line sits between quotes: the first and last characters are dropped.
std::u16string QuotedRest(ETextFileReader& reader) {
    std::u16string rest;
    // Two characters are the least that can hold a pair of quotes, and the size check also keeps
    // size() - 2 from wrapping around. A rest of four characters, "Hi" with its quotes, gives
    // substr(1, 2), which is Hi. The dropped characters are not compared with a quote.
    if (!reader.ReadString(rest, false) || rest.size() < 2) {
        return {};
    }
    return rest.substr(1, rest.size() - 2);
}

} // namespace

// The system and the reader are held by reference, so both have to outlive this object.
DialogScriptReader::DialogScriptReader(EGameDialogSystem& system, ETextFileReader& reader, std::string fileName)
    : m_system(system), m_reader(reader), m_fileName(std::move(fileName)) {}

// Keywords other than the three commands, a stray "}" included, are passed over without a warning.
void DialogScriptReader::Read() {
    std::u16string keyword;
    while (NextKeyword(keyword)) {
        if (keyword == u"AddActor") {
            ReadActor();
        } else if (keyword == u"AddEvent") {
            ReadEvent();
        } else if (keyword == u"Dialogs") {
            ReadGroup();
        }
    }
}

bool DialogScriptReader::NextKeyword(std::u16string& keyword) {
    if (m_hasPending) {
        // The flag alone tells whether a keyword is waiting, since the moved-from string may hold
        // anything.
        keyword = std::move(m_pending);
        m_hasPending = false;
        return true;
    }
    // A line of blanks holds no keyword but does not end the script.
    while (!m_reader.IsEof()) {
        if (m_reader.ReadKeyword(keyword)) {
            return true;
        }
    }
    return false;
}

// Only the keyword is kept: the reader still holds the rest of that line, since nothing was
// read after it.
void DialogScriptReader::PushBack(std::u16string keyword) {
    // There is room for one keyword only: a second push before the next NextKeyword would
    // overwrite the first.
    m_pending = std::move(keyword);
    m_hasPending = true;
}

// Keywords met before the brace are dropped silently. False means that the input ended without
// one, which the callers treat like an unclosed body.
bool DialogScriptReader::SkipToOpenBrace() {
    std::u16string keyword;
    while (NextKeyword(keyword)) {
        if (keyword == u"{") {
            return true;
        }
    }
    return false;
}

void DialogScriptReader::ReadActor() {
    std::u16string name;
    std::u16string text;
    if (!m_reader.ReadString(name, true) || !m_reader.ReadString(text, false)) {
        engine::LogWarning("%s: \"AddActor\" needs a name and a text; line skipped", m_fileName.c_str());
        return;
    }
    m_system.AddActor(std::move(name), std::move(text));
}

void DialogScriptReader::ReadEvent() {
    std::u16string name;
    int value = 0;
    if (!m_reader.ReadString(name, true) || !m_reader.ReadInt(value)) {
        engine::LogWarning("%s: \"AddEvent\" needs a name and a number; line skipped", m_fileName.c_str());
        return;
    }
    // A second event of a name could never be read by name, and a saved game written by
    // index would set the first one twice.
    if (m_system.FindEvent(name) >= 0) {
        engine::LogWarning("%s: event \"%s\" defined twice; the first one is kept", m_fileName.c_str(),
                           Utf8FromWide(name).c_str());
        return;
    }
    std::u16string text;
    // The text is optional: the result is ignored, so an event with just a name and a number is
    // still added.
    m_reader.ReadString(text, false);
    m_system.AddEvent(std::move(name), std::move(text), value);
}

void DialogScriptReader::ReadGroup() {
    DialogGroup group;
    std::u16string name;
    while (m_reader.ReadString(name, true)) {
        const int index = m_system.FindActor(name);
        if (index < 0) {
            engine::LogWarning("%s: group names unknown actor \"%s\"", m_fileName.c_str(), Utf8FromWide(name).c_str());
        }
        // An unknown actor is stored as -1 rather than left out, so positions in the list still
        // match the names in the script. If A and C have indexes 0 and 1 and B is unknown, "A B C"
        // gives 0, -1, 1.
        group.actors.push_back(index);
    }
    if (group.actors.empty()) {
        engine::LogWarning("%s: \"Dialogs\" without actors; line skipped", m_fileName.c_str());
        return;
    }
    if (!SkipToOpenBrace() || !ReadGroupBody(group)) {
        engine::LogWarning("%s: a dialogue group is not closed before the end of the file", m_fileName.c_str());
        return;
    }
    // Reached only once the closing brace was read. On the return above, the local group is
    // discarded together with the dialogues already finished in it.
    m_system.AddDialogGroup(group);
}

bool DialogScriptReader::ReadGroupBody(DialogGroup& group) {
    std::u16string keyword;
    while (NextKeyword(keyword)) {
        if (keyword == u"}") {
            return true;
        }
        // A fresh dialogue has both flags at 0, which stands for the plain kind, so "AddDialog"
        // sets nothing and at most one flag is ever 1.
        GameDialog dialog;
        if (keyword == u"AddSelectDialog") {
            dialog.selectFlag = 1;
        } else if (keyword == u"AddRandomDialog") {
            dialog.randomFlag = 1;
        } else if (keyword != u"AddDialog") {
            continue;
        }
        // An id is not required: without one the dialogue is read and stored all the same.
        m_reader.ReadString(dialog.id, true);
        if (!SkipToOpenBrace() || !ReadDialogBody(dialog)) {
            return false;
        }
        group.dialogues.push_back(std::move(dialog));
    }
    return false;
}

bool DialogScriptReader::ReadDialogBody(GameDialog& dialog) {
    const bool plain = dialog.selectFlag == 0 && dialog.randomFlag == 0;
    std::u16string keyword;
    while (NextKeyword(keyword)) {
        if (keyword == u"}") {
            return true;
        }
        if (keyword == u"term_in" || keyword == u"term_out") {
            DialogTerm term;
            // A term lacking its name or number is skipped alone; the rest of the dialogue is
            // still read.
            if (ReadTerm(term)) {
                (keyword == u"term_in" ? dialog.termsIn : dialog.termsOut).push_back(term);
            }
        } else if (keyword == u"Phrase") {
            // Read whole even where it is not allowed, so that its "}" does not end the dialogue.
            GameDialogPhrase phrase;
            if (!ReadPhrase(phrase)) {
                return false;
            }
            if (plain) {
                dialog.phrases.push_back(std::move(phrase));
            } else {
                engine::LogWarning("%s: dialogue \"%s\": \"Phrase\" outside a place is ignored", m_fileName.c_str(),
                                   Utf8FromWide(dialog.id).c_str());
            }
        } else if (keyword == u"SelectPlace" || keyword == u"RandomPlace") {
            const bool select = keyword == u"SelectPlace";
            std::u16string brace;
            if (!NextKeyword(brace)) {
                return false;
            }
            if (brace != u"{") {
                engine::LogWarning("%s: dialogue \"%s\": a place without \"{\" is ignored", m_fileName.c_str(),
                                   Utf8FromWide(dialog.id).c_str());
                // The line may be a command of the dialogue or the "}" that ends it, so it goes
                // back for the loop to handle. When "SelectPlace" is directly followed by
                // "Phrase", that phrase is still read, with its actor name waiting in the reader.
                PushBack(std::move(brace));
                continue;
            }
            if (select) {
                DialogSelectPlace place;
                if (!ReadSelectPlace(place)) {
                    return false;
                }
                // The place has been read up to its "}" whatever the kind of dialogue, so one that
                // does not belong is dropped here without upsetting the brace nesting.
                if (dialog.selectFlag != 0) {
                    dialog.selectPlaces.push_back(std::move(place));
                }
            } else {
                std::vector<GameDialogPhrase> phrases;
                if (!ReadRandomPlace(phrases)) {
                    return false;
                }
                if (dialog.randomFlag != 0) {
                    dialog.randomPlaces.push_back(std::move(phrases));
                }
            }
            if (select ? dialog.selectFlag == 0 : dialog.randomFlag == 0) {
                engine::LogWarning("%s: dialogue \"%s\": \"%s\" does not belong to this kind of dialogue",
                                   m_fileName.c_str(), Utf8FromWide(dialog.id).c_str(),
                                   select ? "SelectPlace" : "RandomPlace");
            }
        }
    }
    return false;
}

bool DialogScriptReader::ReadTerm(DialogTerm& term) {
    std::u16string name;
    if (!m_reader.ReadString(name, true) || !m_reader.ReadInt(term.value)) {
        engine::LogWarning("%s: a term needs an event name and a number; line skipped", m_fileName.c_str());
        return false;
    }
    std::u16string op;
    // An operator other than "!=", or none at all, gives kTermEqual: "door 1" and "door 1 ==" read
    // alike, while "door 1 !=" becomes kTermNotEqual.
    term.compareMode = m_reader.ReadString(op, true) && op == u"!=" ? kTermNotEqual : kTermEqual;
    term.eventIndex = m_system.FindEvent(name);
    // An unknown event does not reject the term: it is kept with a negative index, and the result
    // is still true.
    if (term.eventIndex < 0) {
        engine::LogWarning("%s: a term names unknown event \"%s\"", m_fileName.c_str(), Utf8FromWide(name).c_str());
    }
    return true;
}

bool DialogScriptReader::ReadPhrase(GameDialogPhrase& phrase) {
    std::u16string actor;
    m_reader.ReadString(actor, true);
    phrase.actorIndex = m_system.FindActor(actor);
    if (phrase.actorIndex < 0) {
        engine::LogWarning("%s: a phrase names unknown actor \"%s\"", m_fileName.c_str(), Utf8FromWide(actor).c_str());
    }
    if (!SkipToOpenBrace()) {
        return false;
    }
    std::u16string keyword;
    while (NextKeyword(keyword)) {
        if (keyword == u"}") {
            return true;
        }
        if (keyword == u"text_block") {
            int time = 0;
            // The time stands on the keyword's own line, so it must be read before SkipToOpenBrace
            // moves on.
            const bool hasTime = m_reader.ReadInt(time);
            std::vector<std::u16string> lines;
            if (!SkipToOpenBrace() || !ReadTextLines(lines)) {
                return false;
            }
            // This check waits until the block has been read through; leaving earlier would let
            // the block's "}" close the phrase.
            if (!hasTime) {
                engine::LogWarning("%s: a text block without a time is ignored", m_fileName.c_str());
                continue;
            }
            // Both vectors grow together, so times[i] belongs to textBlocks[i].
            phrase.textBlocks.push_back(std::move(lines));
            phrase.times.push_back(time);
        } else if (keyword == u"sound") {
            std::u16string word;
            // The length test precedes front and back, which are undefined on an empty string, and
            // stops a lone quote from counting as both ends. A quoted door has six characters, so
            // substr(1, 4) gives door. A word without both quotes leaves the sound as it was.
            if (m_reader.ReadString(word, true) && word.size() >= 2 && word.front() == u'"' && word.back() == u'"') {
                phrase.sound = word.substr(1, word.size() - 2);
            }
        }
    }
    return false;
}

bool DialogScriptReader::ReadSelectPlace(DialogSelectPlace& place) {
    std::u16string keyword;
    while (NextKeyword(keyword)) {
        if (keyword == u"}") {
            return true;
        }
        if (keyword == u"text_block") {
            unsigned int color = 0;
            // A place has a single text block: a further "text_block" replaces the color but adds
            // its lines to those already there.
            place.textBlock.color = m_reader.ReadHex(color) ? color : kNoTextColor;
            if (!SkipToOpenBrace() || !ReadTextLines(place.textBlock.lines)) {
                return false;
            }
        } else if (keyword == u"term_out") {
            DialogTerm term;
            if (ReadTerm(term)) {
                place.termsOut.push_back(term);
            }
        } else if (keyword == u"Phrase") {
            GameDialogPhrase phrase;
            if (!ReadPhrase(phrase)) {
                return false;
            }
            place.phrases.push_back(std::move(phrase));
        }
    }
    return false;
}

bool DialogScriptReader::ReadRandomPlace(std::vector<GameDialogPhrase>& phrases) {
    std::u16string keyword;
    while (NextKeyword(keyword)) {
        if (keyword == u"}") {
            return true;
        }
        // Other keywords are passed over, so a random place is purely a list of phrases in script
        // order.
        if (keyword == u"Phrase") {
            GameDialogPhrase phrase;
            if (!ReadPhrase(phrase)) {
                return false;
            }
            phrases.push_back(std::move(phrase));
        }
    }
    return false;
}

bool DialogScriptReader::ReadTextLines(std::vector<std::u16string>& lines) {
    std::u16string keyword;
    while (NextKeyword(keyword)) {
        if (keyword == u"}") {
            return true;
        }
        if (keyword == u"text") {
            // A "text" line with nothing usable still adds an empty string, so the block keeps one
            // line per "text" keyword.
            lines.push_back(QuotedRest(m_reader));
        }
    }
    return false;
}
