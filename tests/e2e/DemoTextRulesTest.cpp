// Rules over the words of the demo game as a player reads them: every text of its text tables
// that the game shows (all but a contact object's own title, which the game keeps as written and
// never shows) and every label its generated pictures draw (demo/<set>/generated.txt, told apart
// by their file names).
//
// - No text holds a Russian word spelt in Latin letters, as the demo's ids do ("lopata").
// - A text made of its id's words says more than its id: it fails when one of them is a word ids
//   are built from ("kit", "obj", "cobj"), a single letter or a word cut short, when it repeats
//   more than one of the id's numbers ("Kit 03 1", "11 4"), or when it is a line (it ends as a
//   sentence does), which is written, never read off its id. Names made of the id's own English
//   words ("Lamp" for "id_l02_lamp") are what the id says.
// - A line that ends by itself (a phrase with a time) stays long enough to be read: 60 ms for
//   every character of its text, in whole half seconds, never less than a second and a half. A
//   line that fades in needs the fade on top (tests/e2e/DemoRulesRunTest.cpp sees which do).
// - No label tells which frame or state of a thing its picture is ("HORN0" and "HORN1", a lone
//   "0" that counts an animation's frames, a clip's frame number); numbers a player reads as
//   numbers (a code on a paper, a dial's values, a board's numbered pieces) stay.
// - A caption names the thing a player sees, in words: none names the kind of picture or screen
//   it is drawn on ("LOADING SCREEN", "LOGO ONE OF THREE", "MAIN MENU BACKDROP": a screen needs no
//   caption), none is a single letter ("M" for a mug), and a caption that says a thing's state
//   says it before the thing, as a player reads it ("OPEN SUITCASE", "LIT LAMP"), never after it
//   as a file's name does ("SUITCASE OPEN"), nor alone ("OPEN").
// - A caption that names a state shows only once the state is made: no two uses of a contact
//   object leave it in one picture whose caption names a state ("LIT LAMP" after the lamp's base
//   is placed and again after the matches).
// - No find's picture is captioned by a number alone (a serial number of the demo's pictures,
//   the cups' "0"), unless the find's name says that number or names a thing a number is read on
//   (a coin, a code, a counter, a piece of a board, a pedestal).
// - Every comics ends on a page with words in its text box.
// - The loading screens' chapters are spelt out and count up in the order the story plays them.
#include "engine/core/GameCodes.h"
#include "engine/data/Strings.h"
#include "engine/data/XmlDocument.h"
#include "tests/e2e/DemoReadingTime.h"
#include "tests/support/DemoGame.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Russian words the demo's ids spell in Latin letters; a player reads English.
const std::set<std::string, std::less<>> kTransliteratedWords = {
    "apparat",  "bez",        "bochka",  "budilnik", "coctail",   "cxema",    "dnevnik",  "dolka",   "doska",
    "dosku",    "drobilka",   "dverka",  "fonarik",  "gnezdo",    "gudget",   "indeez",   "jacon",   "jin",
    "kareta",   "kirpich",    "kolodez", "korzina",  "kuh",       "kuznica",  "lestniza", "lopata",  "lustra",
    "mashinka", "nedo",       "norka",   "odezhda",  "otvertka",  "pila",     "pipetka",  "podkova", "podval",
    "poezd",    "postament",  "posox",   "provod",   "recept",    "relsi",    "reshetka", "ruchka",  "rukzak",
    "rychag",   "schavel",    "scipetr", "shkaf",    "shkatulka", "skatulka", "skatulke", "stakan",  "statuetka",
    "statuya",  "sunduk",     "tota",    "trava",    "treu",      "trubka",   "tumba",    "vaza",    "vedro",
    "verevka",  "xolodilnik", "xvorost", "yaschik",  "zamok",     "zhelob",   "zvezda",
};

// Words ids are built from that say nothing to a player.
const std::set<std::string, std::less<>> kIdWords = {"ani", "cmcs", "cobj", "dlg", "id",  "im",   "kit",
                                                     "mg",  "mm",   "mod",  "obj", "pos", "prog", "spr"};

bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool IsLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// Lower-case runs of letters and runs of digits ("Room5" gives "room" and "5").
std::vector<std::string> WordsOf(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : text) {
        const bool sameKind =
            !word.empty() && (IsDigit(c) ? IsDigit(word.back()) : IsLetter(c) && IsLetter(word.back()));
        if (!word.empty() && !sameKind) {
            words.push_back(word);
            word.clear();
        }
        if (IsDigit(c) || IsLetter(c))
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

bool IsNumber(const std::string& word) {
    return IsDigit(word.front());
}

// "postaments" read as "postament"; other words as they are.
std::string_view Singular(std::string_view word) {
    return word.ends_with('s') ? word.substr(0, word.size() - 1) : word;
}

bool EndsAsASentence(std::string_view text) {
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return last != std::string_view::npos && (text[last] == '.' || text[last] == '!' || text[last] == '?');
}

// Why a player cannot read the text as English that says what the thing is; empty when they can.
std::string WhyUnreadable(std::string_view text, std::string_view id) {
    const std::vector<std::string> words = WordsOf(text);
    for (const std::string& word : words) {
        if (kTransliteratedWords.contains(word) || kTransliteratedWords.contains(Singular(word)))
            return "\"" + word + "\" is a Russian word in Latin letters";
    }
    const std::vector<std::string> idWords = WordsOf(id);
    const auto inId = [&](const std::string& word) { return std::ranges::find(idWords, word) != idWords.end(); };
    // A word cut short, as a label too narrow for the id is.
    const auto cutFromId = [&](const std::string& word) {
        return !IsNumber(word) && word.size() > 1 &&
               std::ranges::any_of(idWords, [&](const std::string& whole) { return whole.starts_with(word); });
    };
    if (words.empty() ||
        !std::ranges::all_of(words, [&](const std::string& word) { return inId(word) || cutFromId(word); }))
        return {};
    int numbers = 0;
    for (const std::string& word : words) {
        if (IsNumber(word)) {
            ++numbers;
            continue;
        }
        if (kIdWords.contains(word) || (word.size() == 1 && word != "a" && word != "i") || !inId(word))
            return "it is its id reworded (\"" + word + "\")";
    }
    if (numbers > 1)
        return "it is its id reworded (its numbers)";
    if (EndsAsASentence(text))
        return "a line read off its id";
    return {};
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The demo's files of one kind, in a stable order.
std::vector<fs::path> DemoFiles(const std::function<bool(const fs::path&)>& wanted) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(testsupport::DemoSources())) {
        if (entry.is_regular_file() && wanted(entry.path()))
            files.push_back(entry.path());
    }
    std::ranges::sort(files);
    return files;
}

std::string Where(const fs::path& file) {
    return fs::relative(file, testsupport::DemoSources()).generic_string();
}

struct DemoText {
    std::string where;
    std::string id;
    std::string text;
};

// The time a player needs to read the UTF-8 text.
int ReadingTimeMs(std::string_view text) {
    return demoreading::ReadingTimeMs(WideFromUtf8(text));
}

// Every text of every text table (root "texts"), and every other XML file's root in `others`.
std::vector<DemoText> TextTables(std::vector<std::unique_ptr<XmlDocument>>& others) {
    std::vector<DemoText> texts;
    for (const fs::path& file : DemoFiles([](const fs::path& path) { return path.extension() == ".xml"; })) {
        auto document = std::make_unique<XmlDocument>();
        EXPECT_TRUE(document->Parse(ReadFile(file), file.string())) << Where(file);
        const TiXmlElement* table = document->Root("texts");
        if (!table) {
            others.push_back(std::move(document));
            continue;
        }
        for (const TiXmlElement* text = table->FirstChildElement("text"); text;
             text = text->NextSiblingElement("text")) {
            const TiXmlElement* value = text->FirstChildElement("value");
            if (text->Attribute("id") && value && value->GetText())
                texts.push_back({Where(file), text->Attribute("id"), value->GetText()});
        }
    }
    return texts;
}

// The names a contact object's own title gives, and every other attribute and element text.
void CollectReferences(const TiXmlElement& element, std::set<std::string>& ownTitles, std::set<std::string>& others) {
    const bool ownTitle =
        element.ValueStr() == "special_params" && element.Parent() && element.Parent()->ValueStr() == "contact_object";
    for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute; attribute = attribute->Next())
        (ownTitle && attribute->NameTStr() == "title" ? ownTitles : others).insert(attribute->ValueStr());
    if (element.GetText())
        others.insert(element.GetText());
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement())
        CollectReferences(*child, ownTitles, others);
}

// The texts the game shows: all but those only a contact object's own title names.
std::vector<DemoText> ShownTexts() {
    std::vector<std::unique_ptr<XmlDocument>> others;
    const std::vector<DemoText> texts = TextTables(others);
    std::set<std::string> ownTitles;
    std::set<std::string> references;
    for (const std::unique_ptr<XmlDocument>& document : others) {
        for (const TiXmlElement* root = document->Document().FirstChildElement(); root;
             root = root->NextSiblingElement())
            CollectReferences(*root, ownTitles, references);
    }
    std::vector<DemoText> shown;
    std::ranges::copy_if(texts, std::back_inserter(shown), [&](const DemoText& text) {
        return !ownTitles.contains(text.id) || references.contains(text.id);
    });
    return shown;
}

// A generated item that prints a label (a picture's or a clip's "text" steps): where its line is,
// its kind, its target without the "pack:" or "disk:" before it, its series, and the label with
// '_' read as a blank and "{i}" (the number in the series) as written.
struct LabelledItem {
    std::string where;
    std::string kind;
    std::string target;
    int count = 1;
    int first = 0;
    std::string label;
};

constexpr std::string_view kSeriesNumber = "{i}";

std::vector<LabelledItem> LabelledItems() {
    std::vector<LabelledItem> items;
    for (const fs::path& file : DemoFiles([](const fs::path& path) { return path.filename() == "generated.txt"; })) {
        std::istringstream lines(ReadFile(file));
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number) {
            std::istringstream fields(line);
            LabelledItem item;
            item.where = Where(file) + ":" + std::to_string(number);
            if (!(fields >> item.kind >> item.target) || item.kind.starts_with('#'))
                continue;
            item.target.erase(0, item.target.find(':') + 1);
            for (std::string field; fields >> field;) {
                if (field.starts_with("count="))
                    item.count = std::stoi(field.substr(6));
                if (field.starts_with("first="))
                    item.first = std::stoi(field.substr(6));
                if (!field.starts_with("draw=text:"))
                    continue;
                // text:x,y,scale:colour:TEXT
                std::size_t at = field.find(':');
                for (int colon = 0; colon < 2 && at != std::string::npos; ++colon)
                    at = field.find(':', at + 1);
                if (at == std::string::npos)
                    continue;
                std::string words = field.substr(at + 1);
                std::ranges::replace(words, '_', ' ');
                item.label += (item.label.empty() ? "" : " ") + words;
            }
            if (!item.label.empty())
                items.push_back(std::move(item));
        }
    }
    return items;
}

std::string WithSeriesNumber(std::string label, int number) {
    for (std::size_t at = label.find(kSeriesNumber); at != std::string::npos; at = label.find(kSeriesNumber))
        label.replace(at, kSeriesNumber.size(), std::to_string(number));
    return label;
}

// The labels of the generated pictures, by the picture's file name (a series by its first).
std::vector<DemoText> PictureLabels() {
    std::vector<DemoText> labels;
    for (const LabelledItem& item : LabelledItems())
        labels.push_back({item.where, fs::path(item.target).stem().string(), WithSeriesNumber(item.label, 0)});
    return labels;
}

// A series' target for one number: its one "%d" or "%0<n>d" conversion filled in.
std::string SeriesTarget(const std::string& pattern, int number) {
    const std::size_t percent = pattern.find('%');
    if (percent == std::string::npos)
        return pattern;
    const std::size_t d = pattern.find('d', percent);
    const std::string width = pattern.substr(percent + 1, d - percent - 1);
    std::string digits = std::to_string(number);
    if (!width.empty() && std::stoi(width) > static_cast<int>(digits.size()))
        digits.insert(0, static_cast<std::size_t>(std::stoi(width)) - digits.size(), '0');
    return pattern.substr(0, percent) + digits + pattern.substr(d + 1);
}

std::string PictureKey(std::string path) {
    std::ranges::replace(path, '\\', '/');
    std::ranges::transform(path, path.begin(),
                           [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return path;
}

// The engine showcase is a scene of the tests that no player reaches; its pictures and its clip
// carry their numbers on purpose.
bool IsShowcase(const fs::path& target) {
    if (target.stem() == "showcase")
        return true;
    for (const fs::path& part : target.parent_path()) {
        if (part == "showcase")
            return true;
    }
    return false;
}

// A label with a word glued to a number ("HORN0", "T1") reads as an id or a frame's name.
bool GluesAWordToANumber(std::string_view label) {
    for (std::size_t i = 1; i < label.size(); ++i) {
        if (IsLetter(label[i - 1]) && IsDigit(label[i]))
            return true;
    }
    return false;
}

// The label with its digits left out and its blanks tidied: what two labels that differ only in
// their numbers share.
std::string WithoutNumbers(std::string_view label) {
    std::string words;
    for (const std::string& word : WordsOf(label)) {
        if (!IsNumber(word))
            words += (words.empty() ? "" : " ") + word;
    }
    return words;
}

// "00", "04": a number written as an id's part, not as a player counts.
bool HasLeadingZero(std::string_view label) {
    return label.size() > 1 && label.front() == '0' && std::ranges::all_of(label, IsDigit);
}

// What names the kind of picture or screen a caption is drawn on, not a thing in it ("FULL SCREEN"
// names an option, "LOADING SCREEN" a screen).
const std::vector<std::vector<std::string>> kPictureKindNames = {
    {"backdrop"}, {"background"},        {"comics"}, {"icon"},   {"logo"},
    {"minigame"}, {"loading", "screen"}, {"sprite"}, {"texture"}};

// Words that say which state a thing is in.
const std::set<std::string, std::less<>> kStateWords = {"blown", "broken", "clean", "closed", "cut",
                                                        "empty", "full",   "lit",   "moved",  "open"};

// Why the caption does not name what a player sees in words; empty when it does.
std::string WhyCaptionIsNoName(std::string_view caption) {
    const std::vector<std::string> words = WordsOf(caption);
    if (words.size() == 1 && words.front().size() == 1 && IsLetter(words.front().front()))
        return "a single letter names nothing";
    for (const std::vector<std::string>& name : kPictureKindNames) {
        if (std::search(words.begin(), words.end(), name.begin(), name.end()) != words.end())
            return "\"" + name.back() + "\" names the picture, not a thing in it";
    }
    if (words.empty() || !kStateWords.contains(words.back()))
        return {};
    if (words.size() == 1)
        return "a state alone names no thing";
    return "the state \"" + words.back() + "\" follows the thing, as in a file's name; a player reads it before";
}

// Things a player reads a number on as a number.
const std::set<std::string, std::less<>> kNumberedThings = {"code", "coin", "counter", "pedestal", "piece"};

// Why the label of a find's picture reads as a serial or frame number, not as a number the find
// carries; empty when it does not. A label of numbers alone says nothing to a player unless the
// find's name says those numbers ("Page 3") or names a thing a number is read on ("Coin").
std::string WhyFindLabelIsASerialNumber(std::string_view label, std::string_view name) {
    const std::vector<std::string> words = WordsOf(label);
    if (words.empty() || !std::ranges::all_of(words, IsNumber))
        return {};
    const std::vector<std::string> nameWords = WordsOf(name);
    const auto named = [&](const std::string& word) { return std::ranges::find(nameWords, word) != nameWords.end(); };
    const auto numbered = [](const std::string& word) {
        return kNumberedThings.contains(word) || kNumberedThings.contains(Singular(word));
    };
    if (std::ranges::all_of(words, named) || std::ranges::any_of(nameWords, numbered))
        return {};
    return "\"" + std::string(label) + "\" is a number alone, which says nothing of \"" + std::string(name) + "\"";
}

// One object's pictures: for each of its animations (the states it can be in) the labels its
// frames print, in order; an empty label where a frame prints none.
using ObjectLabels = std::vector<std::vector<std::string>>;

// Why the labels of one object's pictures tell which frame or state each picture is; empty when
// they do not. Two labels that differ only in their numbers do: within one animation they count
// its frames ("T0", "T1"; a lone "0", "1"), across its animations they number its states ("HORN0"
// and "HORN1", "VASE" and "VASE 1", "00" and "10"). Bare numbers across states stay, as a dial or
// a counter shows its value.
std::string WhyLabelsNumberTheirPictures(const ObjectLabels& object) {
    struct Picture {
        std::size_t animation;
        const std::string* label;
    };
    std::vector<Picture> pictures;
    for (std::size_t animation = 0; animation < object.size(); ++animation) {
        for (const std::string& label : object[animation]) {
            if (!label.empty())
                pictures.push_back({animation, &label});
        }
    }
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        for (std::size_t j = i + 1; j < pictures.size(); ++j) {
            const std::string& a = *pictures[i].label;
            const std::string& b = *pictures[j].label;
            if (a == b || WithoutNumbers(a) != WithoutNumbers(b))
                continue;
            const std::string both = "\"" + a + "\" and \"" + b + "\"";
            if (pictures[i].animation == pictures[j].animation)
                return both + " count the frames of an animation";
            if (!WithoutNumbers(a).empty() || HasLeadingZero(a) || HasLeadingZero(b))
                return both + " number the states of one thing";
        }
    }
    return {};
}

// The label each generated picture prints, by its picture key (every picture of a series).
std::map<std::string, std::string> LabelsByPicture() {
    std::map<std::string, std::string> labels;
    for (const LabelledItem& item : LabelledItems()) {
        for (int number = item.first; number < item.first + item.count; ++number)
            labels[PictureKey(SeriesTarget(item.target, number))] = WithSeriesNumber(item.label, number);
    }
    return labels;
}

// An animation description's pictures (frames and frame series), by animation.
std::vector<std::vector<std::string>> AnimationPictures(const TiXmlElement& set) {
    std::vector<std::vector<std::string>> animations;
    for (const TiXmlElement* animation = set.FirstChildElement("animation"); animation;
         animation = animation->NextSiblingElement("animation")) {
        std::vector<std::string>& frames = animations.emplace_back();
        for (const TiXmlElement* frame = animation->FirstChildElement(); frame; frame = frame->NextSiblingElement()) {
            if (!frame->GetText())
                continue;
            const std::string picture = PictureKey(std::string("data/tex/") + frame->GetText());
            if (frame->ValueStr() == "frame") {
                frames.push_back(picture);
            } else if (frame->ValueStr() == "frame_set") {
                int start = 0;
                int count = 0;
                frame->QueryIntAttribute("start_index", &start);
                frame->QueryIntAttribute("count", &count);
                for (int number = start; number < start + count; ++number)
                    frames.push_back(SeriesTarget(picture, number));
            }
        }
    }
    return animations;
}

// Every phrase that ends by itself (it has a time): the phrase's text (resolved through the text
// tables) as `text`, its dialogue as `id`, and its time.
void CollectTimedPhrases(const TiXmlElement& element, const std::map<std::string, std::string>& table,
                         const std::string& where, std::vector<std::pair<DemoText, int>>& phrases) {
    const char* id = element.Attribute("id");
    if (element.ValueStr() == "dialog") {
        for (const TiXmlElement* phrase = element.FirstChildElement("phrase"); phrase;
             phrase = phrase->NextSiblingElement("phrase")) {
            int time = -1;
            const char* text = phrase->Attribute("text");
            if (phrase->QueryIntAttribute("time", &time) != TIXML_SUCCESS || time < 0 || !text)
                continue;
            const auto resolved = table.find(text);
            phrases.push_back({{where, id ? id : "", resolved == table.end() ? text : resolved->second}, time});
        }
    }
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement())
        CollectTimedPhrases(*child, table, where, phrases);
}

void ExpectReadable(const std::vector<DemoText>& texts) {
    for (const DemoText& text : texts) {
        const std::string why = WhyUnreadable(text.text, text.id);
        if (!why.empty())
            ADD_FAILURE() << text.where << ": \"" << text.text << "\" (" << text.id << "): " << why;
    }
}

TEST(DemoTextRules, TheWordRulesTellIdsFromEnglish) {
    const struct {
        const char* text;
        const char* id;
        bool readable;
    } cases[] = {
        {"Lamp", "id_l02_lamp", true},
        {"Beer cups", "id_l01_id_beer_cups", true},
        {"Table panel 1", "cobj_table_panel_1", true},
        {"00", "b00_0", true},
        {"The spade", "id_l08_kit_lopata", true},
        {"Where am I?", "id_l02_line_intro1", true},
        {"Kit lopata", "id_l08_kit_lopata", false},
        {"Kit 03 1", "id_l09_kit_03_1", false},
        {"Mod it 00", "id_l10_mod_it_00", false},
        {"Obj room01 0", "id_l10_obj_room01_0", false},
        {"Statuya o skatulke.", "id_l10_line_id_dlg_statuya_o_skatulke", false},
        {"First say upped portal.", "id_l10_line_id_dlg_first_say_upped_portal", false},
        {"right rychag", "cobj_right_rychag_0_0", false},
        {"prog ani 00", "prog_ani_00_0_0", false},
        {"11  4", "cobj_11__4_0_0", false},
        {"ani 00 4", "spr_ani_00__4_0_0", false},
        {"broken li", "cobj_broken_lift__1_0_0", false},
        {"A shovel from the tumba", "id_l08_kit_lopata", false},
        {"Five postaments and a cache.", "id_l13_line_id_dlg_first_shkaf", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WhyUnreadable(c.text, c.id).empty(), c.readable) << c.text << " (" << c.id << ")";
}

TEST(DemoTextRules, EveryTextTheGameShowsSaysWhatItIsInEnglish) {
    const std::vector<DemoText> texts = ShownTexts();
    // The front end's, the panel's and every level's.
    EXPECT_GE(texts.size(), 500u);
    ExpectReadable(texts);
}

TEST(DemoTextRules, ALineGetsItsReadingTimeInHalfSecondsAndNeverLessThanASecondAndAHalf) {
    const struct {
        std::string text;
        int ms;
    } cases[] = {
        {"", 1500},
        {"Hm.", 1500},
        {std::string(25, 'a'), 1500},
        {std::string(26, 'a'), 2000},
        {std::string(33, 'a'), 2000},
        {std::string(34, 'a'), 2500},
        // Characters, not bytes: 26 two-byte letters.
        {[] {
             std::string text;
             for (int i = 0; i < 26; ++i)
                 text += "\xC3\xA9";
             return text;
         }(),
         2000},
        // The rail puzzle's rules.
        {std::string(89, 'a'), 5500},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadingTimeMs(c.text), c.ms) << c.text.size() << " bytes";
}

TEST(DemoTextRules, EveryLineThatEndsByItselfStaysLongEnoughToRead) {
    std::vector<std::unique_ptr<XmlDocument>> others;
    std::map<std::string, std::string> table;
    for (const DemoText& text : TextTables(others))
        table.emplace(text.id, text.text);
    std::vector<std::pair<DemoText, int>> phrases;
    for (const std::unique_ptr<XmlDocument>& document : others) {
        const std::string where = Where(document->Document().ValueStr());
        for (const TiXmlElement* root = document->Document().FirstChildElement(); root;
             root = root->NextSiblingElement())
            CollectTimedPhrases(*root, table, where, phrases);
    }
    // Every level's remarks and help lines.
    EXPECT_GE(phrases.size(), 180u);
    for (const auto& [line, time] : phrases) {
        EXPECT_GE(time, ReadingTimeMs(line.text))
            << line.where << ": " << line.id << " shows \"" << line.text << "\" for " << time << " ms";
    }
}

TEST(DemoTextRules, EveryPictureLabelSaysWhatItIsInEnglish) {
    const std::vector<DemoText> labels = PictureLabels();
    EXPECT_GE(labels.size(), 500u);
    ExpectReadable(labels);
}

TEST(DemoTextRules, TheFrameRulesTellTheNumbersAPlayerReadsFromFrameNames) {
    const struct {
        ObjectLabels object;
        bool numbersPictures;
    } objects[] = {
        // Frames of one animation.
        {{{"T0", "T1", "T2"}}, true},
        {{{"0", "1"}}, true},
        {{{"00", "01", "02"}}, true},
        {{{"HOOKS", "HOOKS"}}, false},
        {{{"", "1"}}, false},
        // States of one thing.
        {{{"HORN0"}, {"HORN1"}}, true},
        {{{"VASE"}, {"VASE 1"}}, true},
        {{{"00"}, {"10"}}, true},
        {{{"CHEST"}, {"CHEST OPEN"}}, false},
        {{{"0"}, {"0 IN"}, {"0 HELD"}}, false},
        {{{"FIGURE 1"}, {"FIGURE 1"}}, false},
        // A dial's values, a board's button in its three looks.
        {{{"0"}, {"1"}, {"2"}}, false},
        {{{"00"}, {"00"}, {"00"}}, false},
    };
    for (const auto& c : objects) {
        std::string labels;
        for (const auto& animation : c.object) {
            for (const std::string& label : animation)
                labels += "[" + label + "]";
            labels += " ";
        }
        EXPECT_EQ(!WhyLabelsNumberTheirPictures(c.object).empty(), c.numbersPictures) << labels;
    }
    const struct {
        const char* label;
        bool glued;
    } labels[] = {
        {"HORN0", true},  {"T1", true},        {"LADDER2", true}, {"LEVER", false},
        {"2 0 1", false}, {"FIGURE 1", false}, {"0 IN", false},   {"RECIPE 3 4 5 2 1", false},
    };
    for (const auto& c : labels)
        EXPECT_EQ(GluesAWordToANumber(c.label), c.glued) << c.label;
}

TEST(DemoTextRules, NoPictureLabelNamesTheFrameOrStateItShows) {
    for (const LabelledItem& item : LabelledItems()) {
        if (IsShowcase(item.target))
            continue;
        const std::string first = WithSeriesNumber(item.label, item.first);
        if (GluesAWordToANumber(first))
            ADD_FAILURE() << item.where << ": \"" << first << "\" glues a word to a number, as a frame's name does";
        if (item.kind == "video" && item.label.find(kSeriesNumber) != std::string::npos)
            ADD_FAILURE() << item.where << ": \"" << item.label << "\" counts the clip's frames";
    }
    const std::map<std::string, std::string> labels = LabelsByPicture();
    int labelledObjects = 0;
    for (const fs::path& file : DemoFiles([](const fs::path& path) { return path.extension() == ".xml"; })) {
        XmlDocument document;
        if (!document.Parse(ReadFile(file), file.string()) || !document.Root("animation_set"))
            continue;
        const std::vector<std::vector<std::string>> pictures = AnimationPictures(*document.Root("animation_set"));
        ObjectLabels object;
        bool labelled = false;
        bool showcase = false;
        for (const std::vector<std::string>& animation : pictures) {
            std::vector<std::string>& shown = object.emplace_back();
            for (const std::string& picture : animation) {
                const auto label = labels.find(picture);
                shown.push_back(label == labels.end() ? std::string() : label->second);
                labelled = labelled || label != labels.end();
                showcase = showcase || IsShowcase(picture);
            }
        }
        if (!labelled || showcase)
            continue;
        ++labelledObjects;
        const std::string why = WhyLabelsNumberTheirPictures(object);
        if (!why.empty())
            ADD_FAILURE() << Where(file) << ": " << why;
    }
    // Every level's things, the panel's and the temple's.
    EXPECT_GE(labelledObjects, 300);
}

TEST(DemoTextRules, TheCaptionRuleTellsNamesOfThingsFromNamesOfPictures) {
    const struct {
        const char* caption;
        bool names;
    } cases[] = {
        {"OPEN SUITCASE", true},
        {"LIT LAMP", true},
        {"BROKEN VASE", true},
        {"GEARS IN PLACE", true},
        {"TENT BY DAY", true},
        {"RED KEY", true},
        {"A SNAKE!", true},
        {"3", true},
        {"12", true},
        {"?", true},
        {"MUG", true},
        {"FULL SCREEN", true},
        {"LOCKED IN", true},
        // A state after its thing, or alone.
        {"SUITCASE OPEN", false},
        {"LAMP LIT", false},
        {"VASE BROKEN", false},
        {"HORN BLOWN", false},
        {"PACKAGE CUT", false},
        {"HAT MOVED", false},
        {"DOOR CLOSED", false},
        {"FRAMES EMPTY", false},
        {"GLASS FULL", false},
        {"OPEN", false},
        {"CLEAN", false},
        // A letter.
        {"M", false},
        // The picture's kind.
        {"LOADING SCREEN", false},
        {"LOGO ONE OF THREE", false},
        {"MAIN MENU BACKDROP", false},
        {"TEMPLE LAST MINIGAME", false},
        {"COMICS", false},
        {"HALL BACKGROUND", false},
        {"KEY ICON", false},
        {"LAMP SPRITE", false},
        {"WOOD TEXTURE", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WhyCaptionIsNoName(c.caption).empty(), c.names) << c.caption;
}

TEST(DemoTextRules, EveryCaptionNamesWhatAPlayerSeesInWords) {
    int captions = 0;
    for (const LabelledItem& item : LabelledItems()) {
        if (IsShowcase(item.target))
            continue;
        ++captions;
        for (int number = item.first; number < item.first + item.count; ++number) {
            const std::string caption = WithSeriesNumber(item.label, number);
            const std::string why = WhyCaptionIsNoName(caption);
            if (!why.empty()) {
                ADD_FAILURE() << item.where << ": \"" << caption << "\": " << why;
                break;
            }
        }
    }
    EXPECT_GE(captions, 500);
}

TEST(DemoTextRules, TheFindRuleTellsANumberAFindCarriesFromASerialNumber) {
    const struct {
        const char* label;
        const char* name;
        bool serial;
    } cases[] = {
        {"0", "Beer cup", true},
        {"17", "Bell", true},
        {"0 1", "Lever", true},
        {"12", "Page 3", true},
        {"3 12", "Page 3", true},
        // Digits are not the word the name spells.
        {"10", "Ten beer cups", true},
        {"3", "Page 3", false},
        {"1", "Coin", false},
        {"4512", "Paper with a code", false},
        {"2", "Pedestals", false},
        {"5", "Counter", false},
        {"CUP", "Beer cup", false},
        {"CUP 2", "Beer cup", false},
        {"", "Bell", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!WhyFindLabelIsASerialNumber(c.label, c.name).empty(), c.serial) << c.label << " on " << c.name;
}

// The finds below the element: items with a description of their pictures.
void CollectFinds(const TiXmlElement& element, std::vector<const TiXmlElement*>& finds) {
    if (element.ValueStr() == "item" && element.Attribute("filename"))
        finds.push_back(&element);
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement())
        CollectFinds(*child, finds);
}

// A find's picture tells the player what to look for; a number alone tells nothing.
// The animation descriptions among the documents, by their name in the game folder (below the
// set's own folder) as PictureKey writes it.
std::map<std::string, const TiXmlElement*>
AnimationDescriptions(const std::vector<std::unique_ptr<XmlDocument>>& documents) {
    std::map<std::string, const TiXmlElement*> descriptions;
    for (const std::unique_ptr<XmlDocument>& document : documents) {
        const std::string where = Where(document->Document().ValueStr());
        if (const TiXmlElement* set = document->Root("animation_set"))
            descriptions.emplace(PictureKey(where.substr(where.find('/') + 1)), set);
    }
    return descriptions;
}

TEST(DemoTextRules, NoFindIsCaptionedByANumberItDoesNotCarry) {
    std::vector<std::unique_ptr<XmlDocument>> others;
    std::map<std::string, std::string> names;
    for (const DemoText& text : TextTables(others))
        names.emplace(text.id, text.text);
    const std::map<std::string, const TiXmlElement*> descriptions = AnimationDescriptions(others);
    const std::map<std::string, std::string> labels = LabelsByPicture();
    int labelledFinds = 0;
    std::set<std::string> reported;
    for (const std::unique_ptr<XmlDocument>& document : others) {
        const TiXmlElement* level = document->Root("level");
        std::vector<const TiXmlElement*> finds;
        if (level)
            CollectFinds(*level, finds);
        for (const TiXmlElement* find : finds) {
            const auto description =
                descriptions.find(PictureKey(std::string("data/anim/") + find->Attribute("filename")));
            if (description == descriptions.end())
                continue;
            const char* title = find->Attribute("title");
            const auto name = names.find(title ? title : "");
            const std::string shown = name == names.end() ? std::string(title ? title : "") : name->second;
            bool labelled = false;
            for (const std::vector<std::string>& animation : AnimationPictures(*description->second)) {
                for (const std::string& picture : animation) {
                    const auto label = labels.find(picture);
                    if (label == labels.end() || IsShowcase(picture))
                        continue;
                    labelled = true;
                    const std::string why = WhyFindLabelIsASerialNumber(label->second, shown);
                    const std::string what = Where(document->Document().ValueStr()) + ": " + picture;
                    if (!why.empty() && reported.insert(what).second)
                        ADD_FAILURE() << what << ": " << why;
                }
            }
            labelledFinds += labelled ? 1 : 0;
        }
    }
    // The bar's finds and key items, the returns' finds (but the camp's crystals) and the coins of
    // the aspect level and the demo level: the other levels' finds print no label.
    EXPECT_GE(labelledFinds, 45);
}

// One use of a contact object: what it takes and the animation it leaves the object in.
struct ContactUseShown {
    std::string item;
    int animation = -1;
};

// Why the uses of one contact object show a state before it is made; empty when they do not.
// The uses of an object each make a step of its story, and a caption that names a state ("LIT
// LAMP") names one step's: two uses that leave the object in a picture captioned so show the
// state at the other step as well (the lamp's stand captioned LIT LAMP from the placing of its
// base on, before the matches).
std::string WhyAStateShowsBeforeItIsMade(const std::vector<ContactUseShown>& uses, const ObjectLabels& animations) {
    for (std::size_t i = 0; i < uses.size(); ++i) {
        const int animation = uses[i].animation;
        if (animation < 0 || animation >= static_cast<int>(animations.size()))
            continue;
        for (const std::string& label : animations[static_cast<std::size_t>(animation)]) {
            std::string state;
            for (const std::string& word : WordsOf(label))
                state = kStateWords.contains(word) ? word : state;
            if (state.empty())
                continue;
            for (std::size_t j = i + 1; j < uses.size(); ++j) {
                if (uses[j].animation == animation)
                    return "\"" + label + "\" shows after the use of " + uses[i].item + " and after the use of " +
                           uses[j].item + ", yet \"" + state + "\" is the state of one of them";
            }
        }
    }
    return {};
}

TEST(DemoTextRules, TheStateRuleTellsAStateShownAtTwoStepsFromOneShownAtOne) {
    const ObjectLabels lampBefore = {{"LAMP STAND"}, {"LIT LAMP"}};
    const ObjectLabels lampAfter = {{"LAMP STAND"}, {"LAMP"}, {"LIT LAMP"}};
    const ObjectLabels safe = {{"SAFE"}, {"OPEN SAFE"}, {"EMPTY SAFE"}};
    const struct {
        std::vector<ContactUseShown> uses;
        const ObjectLabels* animations;
        bool early;
    } cases[] = {
        {{{"base", 1}, {"matches", 1}}, &lampBefore, true},
        {{{"base", 1}, {"matches", 2}}, &lampAfter, false},
        {{{"matches", 2}, {"base", 1}}, &lampAfter, false},
        {{{"base", 1}}, &lampBefore, false},
        // A picture that names no state may stand for several steps (the smithy's part).
        {{{"none", 1}, {"none", 1}}, &lampAfter, false},
        {{{"key", 2}, {"crowbar", 2}}, &lampAfter, true},
        {{{"key", 1}, {"hand", 2}}, &safe, false},
        {{{"key", 1}, {"crowbar", 1}, {"hand", 2}}, &safe, true},
        // A use that names no animation of the object changes no picture.
        {{{"base", 3}, {"matches", 3}}, &lampAfter, false},
    };
    for (const auto& c : cases) {
        std::string uses;
        for (const ContactUseShown& use : c.uses)
            uses += use.item + "->" + std::to_string(use.animation) + " ";
        EXPECT_EQ(!WhyAStateShowsBeforeItIsMade(c.uses, *c.animations).empty(), c.early) << uses;
    }
}

// The contact objects below the element.
void CollectContactObjects(const TiXmlElement& element, std::vector<const TiXmlElement*>& found) {
    if (element.ValueStr() == "contact_object" && element.Attribute("filename"))
        found.push_back(&element);
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement())
        CollectContactObjects(*child, found);
}

TEST(DemoTextRules, EveryCaptionThatNamesAStateShowsOnlyOnceTheStateIsMade) {
    std::vector<std::unique_ptr<XmlDocument>> others;
    TextTables(others);
    const std::map<std::string, const TiXmlElement*> descriptions = AnimationDescriptions(others);
    const std::map<std::string, std::string> labels = LabelsByPicture();
    int changing = 0;
    for (const std::unique_ptr<XmlDocument>& document : others) {
        const TiXmlElement* level = document->Root("level");
        std::vector<const TiXmlElement*> contacts;
        if (level)
            CollectContactObjects(*level, contacts);
        for (const TiXmlElement* contact : contacts) {
            const auto description =
                descriptions.find(PictureKey(std::string("data/anim/") + contact->Attribute("filename")));
            if (description == descriptions.end())
                continue;
            std::vector<ContactUseShown> uses;
            for (const TiXmlElement* use = contact->FirstChildElement("contact"); use;
                 use = use->NextSiblingElement("contact")) {
                const TiXmlElement* in = use->FirstChildElement("in");
                const TiXmlElement* out = use->FirstChildElement("out");
                const TiXmlElement* shown = out ? out->FirstChildElement("animation_params") : nullptr;
                int animation = -1;
                if (shown && shown->QueryIntAttribute("ani", &animation) == TIXML_SUCCESS)
                    uses.push_back({in && in->Attribute("item_id") ? in->Attribute("item_id") : "?", animation});
            }
            ObjectLabels animations;
            for (const std::vector<std::string>& pictures : AnimationPictures(*description->second)) {
                std::vector<std::string>& shown = animations.emplace_back();
                for (const std::string& picture : pictures) {
                    const auto label = labels.find(picture);
                    shown.push_back(label == labels.end() ? std::string() : label->second);
                }
            }
            changing += uses.empty() ? 0 : 1;
            const std::string why = WhyAStateShowsBeforeItIsMade(uses, animations);
            if (!why.empty())
                ADD_FAILURE() << Where(document->Document().ValueStr()) << ", " << contact->Attribute("id") << ": "
                              << why;
        }
    }
    // The contact objects whose uses change their pictures, in every level.
    EXPECT_GE(changing, 40);
}

// Whether the slide shows text in the comics' text box.
bool ShowsText(const TiXmlElement& slide) {
    const TiXmlElement* data = slide.FirstChildElement("text_data");
    for (const TiXmlElement* block = data ? data->FirstChildElement("text_block") : nullptr; block;
         block = block->NextSiblingElement("text_block")) {
        const TiXmlElement* text = block->FirstChildElement("text");
        if (text && text->GetText() &&
            std::string_view(text->GetText()).find_first_not_of(" \t\r\n") != std::string_view::npos)
            return true;
    }
    return false;
}

// The comics of the action format ("comics_data2") below the element.
void CollectComics(const TiXmlElement& element, std::vector<const TiXmlElement*>& comics) {
    if (element.ValueStr() == "comics" && element.Parent() && element.Parent()->ValueStr() == "comics_data2")
        comics.push_back(&element);
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement())
        CollectComics(*child, comics);
}

// A comics shows its text box under every page. Pages without text may lead into one that has
// text (a picture fading in, a plane flying off), but the last page a comics stops on needs words
// in its box: alone, its picture sits over an empty box.
TEST(DemoTextRules, EveryComicsEndsOnAPageWithText) {
    std::vector<std::unique_ptr<XmlDocument>> others;
    TextTables(others);
    int count = 0;
    for (const std::unique_ptr<XmlDocument>& document : others) {
        std::vector<const TiXmlElement*> comics;
        for (const TiXmlElement* root = document->Document().FirstChildElement(); root;
             root = root->NextSiblingElement())
            CollectComics(*root, comics);
        for (const TiXmlElement* each : comics) {
            const TiXmlElement* last = nullptr;
            for (const TiXmlElement* slides = each->FirstChildElement("slides"); slides;
                 slides = slides->NextSiblingElement("slides")) {
                for (const TiXmlElement* slide = slides->FirstChildElement("slide"); slide;
                     slide = slide->NextSiblingElement("slide"))
                    last = slide;
            }
            ++count;
            if (last && !ShowsText(*last))
                ADD_FAILURE() << Where(document->Document().ValueStr()) << ": comics " << each->Attribute("id")
                              << " ends on page \"" << (last->Attribute("name") ? last->Attribute("name") : "")
                              << "\" with an empty text box";
        }
    }
    // The opening's and every level's.
    EXPECT_GE(count, 35);
}

// The chapters of the loading screens count up as the story plays the levels.
TEST(DemoTextRules, TheChaptersCountUpInTheOrderTheLevelsArePlayed) {
    const int playOrder[] = {
        kSceneLevel00Excavation, kSceneLevel002,
        kSceneLevel001,          kSceneLevel003,
        kSceneLevel004Smithy,    kSceneLevel005Sheriff,
        kSceneLevel006Railroad,  kSceneLevel07Hut,
        kSceneLevel08Indians,    kSceneLevel13HutReturn,
        kSceneLevel12BarReturn,  kSceneLevel09Mine,
        kSceneLevel10Temple,     kSceneLevel11IndiansReturn,
        kTempleReturnTitleId,
    };
    const char* const numbers[] = {"One",   "Two",  "Three", "Four",   "Five",   "Six",      "Seven",
                                   "Eight", "Nine", "Ten",   "Eleven", "Twelve", "Thirteen", "Fourteen"};
    std::vector<std::unique_ptr<XmlDocument>> others;
    std::map<std::string, std::string> table;
    for (const DemoText& text : TextTables(others))
        table.emplace(text.id, text.text);
    std::map<int, std::pair<std::string, std::string>> titles;
    for (const std::unique_ptr<XmlDocument>& document : others) {
        const TiXmlElement* data = document->Root("title_data");
        for (const TiXmlElement* level = data ? data->FirstChildElement("level_title") : nullptr; level;
             level = level->NextSiblingElement("level_title")) {
            const TiXmlElement* chapter = level->FirstChildElement("chapter");
            const TiXmlElement* title = level->FirstChildElement("title");
            int id = -1;
            level->QueryIntAttribute("id", &id);
            if (chapter && title && chapter->Attribute("text") && title->Attribute("text"))
                titles[id] = {table[chapter->Attribute("text")], table[title->Attribute("text")]};
        }
    }
    EXPECT_EQ(titles.size(), std::size(playOrder));
    for (std::size_t i = 0; i < std::size(playOrder); ++i) {
        const auto entry = titles.find(playOrder[i]);
        ASSERT_NE(entry, titles.end()) << "scene " << playOrder[i] << " has no loading title";
        EXPECT_EQ(entry->second.first, i == 0 ? std::string("Prologue") : std::string("Chapter ") + numbers[i - 1])
            << "scene " << playOrder[i] << ", " << entry->second.second;
        EXPECT_FALSE(entry->second.second.empty()) << "scene " << playOrder[i];
    }
}

} // namespace
