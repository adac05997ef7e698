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
// - A help line (a dialogue whose id names it help) that ends by itself stays long enough to be
//   read: its time gives every character of its text 60 ms.
#include "engine/data/Strings.h"
#include "engine/data/XmlDocument.h"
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

bool EndsAsASentence(std::string_view text) {
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return last != std::string_view::npos && (text[last] == '.' || text[last] == '!' || text[last] == '?');
}

// Why a player cannot read the text as English that says what the thing is; empty when they can.
std::string WhyUnreadable(std::string_view text, std::string_view id) {
    const std::vector<std::string> words = WordsOf(text);
    for (const std::string& word : words) {
        // "postaments" too.
        const std::string_view singular =
            word.ends_with('s') ? std::string_view(word).substr(0, word.size() - 1) : word;
        if (kTransliteratedWords.contains(word) || kTransliteratedWords.contains(singular))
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

// Reading speed: about 16 characters a second.
constexpr int kReadingMsPerCharacter = 60;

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

// The labels of the generated pictures: a picture's "text" steps, '_' read as a blank and "{i}"
// as its number, by the picture's file name.
std::vector<DemoText> PictureLabels() {
    std::vector<DemoText> labels;
    for (const fs::path& file : DemoFiles([](const fs::path& path) { return path.filename() == "generated.txt"; })) {
        std::istringstream lines(ReadFile(file));
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number) {
            std::istringstream fields(line);
            std::string kind;
            std::string target;
            if (!(fields >> kind >> target) || kind.starts_with('#'))
                continue;
            std::string label;
            for (std::string field; fields >> field;) {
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
                for (std::size_t series = words.find("{i}"); series != std::string::npos; series = words.find("{i}"))
                    words.replace(series, 3, "0");
                label += (label.empty() ? "" : " ") + words;
            }
            const std::string name = fs::path(target.substr(target.find(':') + 1)).stem().string();
            if (!label.empty())
                labels.push_back({Where(file) + ":" + std::to_string(number), name, label});
        }
    }
    return labels;
}

// Each help line's phrases that end by themselves: the phrase's text (resolved through the text
// tables) as `text` and its time as `id`.
void CollectHelpPhrases(const TiXmlElement& element, const std::map<std::string, std::string>& table,
                        const std::string& where, std::vector<std::pair<DemoText, int>>& phrases) {
    const char* id = element.Attribute("id");
    if (element.ValueStr() == "dialog" && id && std::string_view(id).find("help") != std::string_view::npos) {
        for (const TiXmlElement* phrase = element.FirstChildElement("phrase"); phrase;
             phrase = phrase->NextSiblingElement("phrase")) {
            int time = -1;
            const char* text = phrase->Attribute("text");
            if (phrase->QueryIntAttribute("time", &time) != TIXML_SUCCESS || time < 0 || !text)
                continue;
            const auto resolved = table.find(text);
            phrases.push_back({{where, id, resolved == table.end() ? text : resolved->second}, time});
        }
    }
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement())
        CollectHelpPhrases(*child, table, where, phrases);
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

TEST(DemoTextRules, EveryHelpLineStaysLongEnoughToRead) {
    std::vector<std::unique_ptr<XmlDocument>> others;
    std::map<std::string, std::string> table;
    for (const DemoText& text : TextTables(others))
        table.emplace(text.id, text.text);
    std::vector<std::pair<DemoText, int>> phrases;
    for (const std::unique_ptr<XmlDocument>& document : others) {
        const std::string where = Where(document->Document().ValueStr());
        for (const TiXmlElement* root = document->Document().FirstChildElement(); root;
             root = root->NextSiblingElement())
            CollectHelpPhrases(*root, table, where, phrases);
    }
    // The lock's, the bank's, the sheriff's, the bar's and the temple's.
    EXPECT_GE(phrases.size(), 10u);
    for (const auto& [line, time] : phrases) {
        const int needed = kReadingMsPerCharacter * static_cast<int>(line.text.size());
        EXPECT_GE(time, needed) << line.where << ": " << line.id << " shows \"" << line.text << "\" for " << time
                                << " ms";
    }
}

TEST(DemoTextRules, EveryPictureLabelSaysWhatItIsInEnglish) {
    const std::vector<DemoText> labels = PictureLabels();
    EXPECT_GE(labels.size(), 500u);
    ExpectReadable(labels);
}

} // namespace
