// Every level, and every state the temple can be started in, left and continued on the real game
// program: `build/game/game` in the generated demo folder, driven by input scripts. A first run
// starts the level as the level before it would (VORREL_START), clicks through its opening,
// takes the first find of the paper where the level has one, and leaves through the in-game
// menu; a second run, a new start of the program, continues from the main menu and leaves again
// at once. The paper then shows what it showed when the player left, and the second save holds
// what the first did, field by field: the screen, the items, the contact objects, the events, the
// group collection and the gadget, the stages, the panel, the diary, the dialogue panel and the
// comics, the level's own block; only the look of what runs on while the level is shown is left
// aside, and the few fields each row names with why. A third run continues that save with the level's own block
// ("user_data") taken out: the game scene says so once, the level shows its room (or the puzzle its events keep
// running), takes a find, saves a stage it goes on from when left, and is continued once more, from the main menu it
// went back to, without a word. Every developer start a player can leave through the menu is here; the finish comics
// (4:5, 5:3, 7:4, 8:3, 18:1) and the endings (5:5, 16:7) hand over before the menu could open.
#include "platform/Graphics.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameProgram.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The paper's places and the panel round them; where no panel shows (a minigame) the level's
// own animation is there instead, and the frames are not compared.
constexpr int kPaperLeft = 300;
constexpr int kPaperTop = 680;
constexpr int kPaperRight = 860;
constexpr int kPaperBottom = 765;

struct LevelStart {
    const char* what;
    int scene;
    int value;
    // What the level's opening asks before the clicks that run through comics and lines.
    const char* opening;
    // The first find of the paper, pressed where it lies (where the gadget points, when the
    // level's first finds are shown by it, the pointer resting there first); none in a minigame.
    const char* find;
    std::optional<std::pair<int, int>> findAt;
    bool paperShows;
    // The third run's find, one the first did not take (none where the first find staying taken
    // is the check), and the "state" the level saves after it ("-": the level writes none).
    const char* afreshFind;
    std::optional<std::pair<int, int>> afreshFindAt;
    const char* afreshState;
    // Fields of the save a continue changes as the level's own time runs on, blank-separated in
    // the form SavedFields gives them; each row names why.
    const char* runOn = "";
};

// The opening's comics and lines pass with clicks on the paper, which take nothing there.
std::string ThroughTheOpening(const LevelStart& level) {
    std::string script = "when scene " + std::to_string(level.scene) + "\n" + level.opening;
    for (int i = 0; i < 14; ++i)
        script += "wait 1200\nclick 600 740\n";
    return script + "wait 1500\n";
}

// The pointer parked where it lights nothing, then the frame.
std::string Capture(const char* name) {
    return std::string("move 512 160\nwait 600\ncapture ") + name + "\n";
}

// A continued minigame says its help line again, which keeps the menu shut while it shows (the
// spiders' for six seconds).
const char* kPastTheHelpLine = "wait 7000\n";

// Escape, leave, yes: the save is written, the main menu comes.
const char* kLeave = "key Escape\nwait 1000\nclick 512 400\nwait 800\nmove 512 396\nclick 512 400\n"
                     "when scene 14\nwait 500\n";

// The pointer rests on the find, then it is pressed; the line or the sweep it may bring runs out.
std::string TakeAt(const std::optional<std::pair<int, int>>& at) {
    if (!at)
        return "";
    const std::string point = std::to_string(at->first) + " " + std::to_string(at->second);
    return "move " + point + "\nwait 700\nclick " + point + "\nwait 6000\n";
}

// Attributes that give the look of an object running on while the level is shown: where a
// contact object stands, its turn and its light (birds, lamps, swaying things), and the animation
// of an item, which a continue starts at 0 (a taken one has played its take).
bool IsLook(const std::string& element, const std::string& attribute) {
    if (element == "contact_object")
        return attribute == "pos_x" || attribute == "pos_y" || attribute == "focus_pos_x" ||
               attribute == "focus_pos_y" || attribute == "angle" || attribute == "alpha";
    return element == "item" && attribute == "animation";
}

// Every field of the element's children, keyed by its path: each child named by its id (or name,
// or screen) where it has one, and numbered after the first of its kind; the level's queued
// whole numbers one by one.
void AddFields(const TiXmlElement* element, const std::string& path, std::map<std::string, std::string>& fields) {
    std::map<std::string, int> seen;
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        std::string key = child->Value();
        for (const char* id : {"id_name", "id", "name", "screen"}) {
            if (const char* value = child->Attribute(id)) {
                key += std::string("[") + value + "]";
                break;
            }
        }
        if (const int n = seen[key]++; n > 0)
            key += "#" + std::to_string(n);
        const std::string here = path + "/" + key;
        for (const TiXmlAttribute* a = child->FirstAttribute(); a; a = a->Next()) {
            const std::string name = a->Name();
            if (IsLook(child->Value(), name))
                continue;
            if (name == "group_int") {
                std::istringstream numbers(a->Value());
                std::string number;
                for (int i = 0; numbers >> number; ++i)
                    fields[here + "@group_int[" + std::to_string(i) + "]"] = number;
            } else if (name != "user_ani_objects") {
                // The recorded objects' look runs on as the contact objects' does.
                fields[here + "@" + name] = a->Value();
            }
        }
        AddFields(child, here, fields);
    }
}

// A save as the fields a continue must bring back as they were left, the look of what runs on
// aside: "/game_scene_data/items/item[obj_coin]@state" and the like.
std::map<std::string, std::string> SavedFields(const fs::path& file) {
    TiXmlDocument document;
    std::map<std::string, std::string> fields;
    if (!document.LoadFile(file.string().c_str()) || !document.RootElement())
        return {{"unreadable", file.string()}};
    AddFields(document.RootElement(), "", fields);
    return fields;
}

bool Taken(const std::map<std::string, std::string>& fields, const std::string& id) {
    const std::string item = "/game_scene_data/items/item[" + id + "]@";
    const auto state = fields.find(item + "state");
    const auto enable = fields.find(item + "enable");
    return state != fields.end() && state->second == "7" && enable != fields.end() && enable->second == "0";
}

// Each field that differs between the two saves, with both values; the row's own running fields
// aside.
void ExpectSameFields(const std::map<std::string, std::string>& left,
                      const std::map<std::string, std::string>& continued, const char* runOn) {
    std::set<std::string> aside;
    std::istringstream names(runOn);
    for (std::string name; names >> name;)
        aside.insert(name);
    std::set<std::string> keys;
    for (const auto& fields : {left, continued})
        for (const auto& [key, value] : fields)
            keys.insert(key);
    for (const std::string& key : keys) {
        if (aside.count(key))
            continue;
        const auto a = left.find(key);
        const auto b = continued.find(key);
        const std::string was = a == left.end() ? "(none)" : a->second;
        const std::string is = b == continued.end() ? "(none)" : b->second;
        if (was != is)
            ADD_FAILURE() << key << "\nleft:      " << was << "\ncontinued: " << is;
    }
}

// The pixels of the rectangle differ between the two frames.
bool PaperDiffers(const platform::gfx::PixelBuffer& a, const platform::gfx::PixelBuffer& b) {
    if (a.width != b.width || a.height != b.height || a.width < kPaperRight || a.height < kPaperBottom)
        return true;
    for (int y = kPaperTop; y < kPaperBottom; ++y) {
        for (int x = kPaperLeft; x < kPaperRight; ++x) {
            const std::size_t at =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(a.width) + static_cast<std::size_t>(x);
            if (a.pixels[at] != b.pixels[at])
                return true;
        }
    }
    return false;
}

// More than half the screen above the paper is not black: the level draws a room (or its
// minigame), not the black of a stage nothing draws.
bool ShowsAPicture(const fs::path& capture) {
    platform::gfx::PixelBuffer frame;
    if (!platform::gfx::DecodeImageFile(capture, frame) || frame.width < 1024 || frame.height < kPaperTop)
        return false;
    int lit = 0;
    for (int y = 0; y < kPaperTop; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const std::uint32_t pixel = frame.At(x, y);
            if (((pixel >> 16) & 0xFFu) + ((pixel >> 8) & 0xFFu) + (pixel & 0xFFu) > 30u)
                ++lit;
        }
    }
    return lit * 2 > frame.width * kPaperTop;
}

// The "state" of the save's level block; "-" when the block has none.
std::string SavedLevelStage(const fs::path& file) {
    TiXmlDocument document;
    if (!document.LoadFile(file.string().c_str()))
        return "unreadable " + file.string();
    const TiXmlElement* root = document.RootElement();
    const TiXmlElement* user = root ? root->FirstChildElement("user_data") : nullptr;
    if (!user)
        return "no \"user_data\"";
    const char* state = user->Attribute("state");
    return state ? state : "-";
}

bool RemoveTheLevelsBlock(const fs::path& file) {
    TiXmlDocument document;
    if (!document.LoadFile(file.string().c_str()))
        return false;
    TiXmlElement* root = document.RootElement();
    TiXmlElement* user = root ? root->FirstChildElement("user_data") : nullptr;
    return user && root->RemoveChild(user) && document.SaveFile(file.string().c_str());
}

// The third run and the continue it ends with (see the top).
void ContinueWithoutTheLevelsBlock(const LevelStart& level, const testsupport::TempDir& home, const fs::path& save) {
    SCOPED_TRACE("continued without its own block");
    ASSERT_TRUE(RemoveTheLevelsBlock(save));
    const fs::path captures = home.Path() / "afresh";
    const std::string continueFromTheMenu = "wait 1000\nclick 747 430\nwhen scene " + std::to_string(level.scene) +
                                            "\n" + (level.paperShows ? "wait 1500\n" : kPastTheHelpLine);
    const fs::path script = home.WriteFile("afresh.txt", testsupport::ScriptToTheMainMenu() + continueFromTheMenu +
                                                             Capture("afresh") + TakeAt(level.afreshFindAt) + kLeave +
                                                             continueFromTheMenu + Capture("again") + kLeave);
    const testsupport::ProgramRun third = testsupport::RunGameProgram(
        VORREL_GAME_EXE, home.Path(),
        "VORREL_INPUT_SCRIPT='" + script.string() + "' VORREL_CAPTURE_DIR='" + captures.string() + "'",
        testsupport::BuiltDemoGame());
    ASSERT_EQ(third.status, 0) << third.err;
    EXPECT_EQ(std::count(third.err.begin(), third.err.end(), '\n'), 1) << third.err;
    EXPECT_NE(third.err.find("no \"user_data\"; the level's own state starts afresh"), std::string::npos) << third.err;
    EXPECT_TRUE(ShowsAPicture(captures / "afresh.png")) << "nothing drawn where the room should be";
    EXPECT_TRUE(ShowsAPicture(captures / "again.png")) << "nothing drawn on the next continue";
    EXPECT_EQ(SavedLevelStage(save), level.afreshState);
    if (const char* find = level.afreshFind ? level.afreshFind : level.find) {
        EXPECT_TRUE(Taken(SavedFields(save), find)) << find << " is not taken";
    }
}

void LeaveAndContinue(const LevelStart& level) {
    SCOPED_TRACE(level.what);
    testsupport::TempDir home;
    const fs::path captures = home.Path() / "captures";
    const fs::path leaving =
        home.WriteFile("leave.txt", testsupport::ScriptThroughTheStartUp() + ThroughTheOpening(level) +
                                        TakeAt(level.findAt) + Capture("left") + kLeave);
    const std::string start = std::to_string(level.scene) + ":" + std::to_string(level.value);
    const testsupport::ProgramRun first =
        testsupport::RunGameProgram(VORREL_GAME_EXE, home.Path(),
                                    "VORREL_INPUT_SCRIPT='" + leaving.string() + "' VORREL_CAPTURE_DIR='" +
                                        captures.string() + "' VORREL_START=" + start,
                                    testsupport::BuiltDemoGame());
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.err, "");
    const fs::path save = home.Path() / "Vorrel" / "Vorrel Demo" / "profile1.xml";
    const std::map<std::string, std::string> left = SavedFields(save);
    if (level.find) {
        EXPECT_TRUE(Taken(left, level.find)) << "the first find was not taken";
    }

    const fs::path continuing = home.WriteFile(
        "continue.txt", testsupport::ScriptToTheMainMenu() + "wait 1000\nclick 747 430\nwhen scene " +
                            std::to_string(level.scene) + "\n" + kPastTheHelpLine + Capture("continued") + kLeave);
    const testsupport::ProgramRun second = testsupport::RunGameProgram(
        VORREL_GAME_EXE, home.Path(),
        "VORREL_INPUT_SCRIPT='" + continuing.string() + "' VORREL_CAPTURE_DIR='" + captures.string() + "'",
        testsupport::BuiltDemoGame());
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.err, "");
    ExpectSameFields(left, SavedFields(save), level.runOn);

    if (level.paperShows) {
        platform::gfx::PixelBuffer before;
        platform::gfx::PixelBuffer after;
        ASSERT_TRUE(platform::gfx::DecodeImageFile(captures / "left.png", before));
        ASSERT_TRUE(platform::gfx::DecodeImageFile(captures / "continued.png", after));
        EXPECT_FALSE(PaperDiffers(before, after)) << "the paper differs from the one left";
    }
    ContinueWithoutTheLevelsBlock(level, home, save);
}

// What runs on in a level's own block while it is shown, and what a continue sets by the rules
// of a screen entry. The dig site's sparks count their flickers.
const char* kSiteSparks = "/user_data@group_int[7]";
// The forge's glow steps through its pictures and keeps the one before.
const char* kForgeGlow = "/user_data@group_int[32] /user_data@group_int[33]";
// The sheriff's candle flickers step by step and keeps the step before.
const char* kCandleFlicker = "/user_data@group_int[31] /user_data@group_int[32]";
// The hut's snake crawls down, hides and comes back on its own time; the crawl is not saved, so a
// continue finds it hidden and waiting to come back.
const char* kSnake = "/user_data@group_int[31] "
                     "/game_scene_data/contact_objects/contact_object[prog_ani_snake]@visible";
// A continue enters the saved screen, and a screen entry locks the inventory while the room's list
// runs; the temple frees it at its arrival, until the first group collection or the first room
// changed. Nothing in the first room needs the inventory before then, and it holds nothing yet.
const char* kTempleInventory = "/game_scene_data/interface_panel_data@inventory_locked";
// The last minigame's progress is not saved: continued, it begins again with its opening, which
// hides the pointer until its briefing is gone.
const char* kLastMinigameOpening =
    "/game_scene_data/interface_panel_data@inventory_locked /game_scene_data/game_scene@visible_cursor";

// The mine's long water column sends an extra piece down on a random half of its restarts,
// "cobj_20" and "cobj_22" by turns, and leaves it shown where it lands. The random numbers are
// drawn every frame and not saved, so whether each piece has fallen yet by the leave differs
// between the two runs; the continue itself shows each as it was saved.
const char* kMineWaterPieces = "/game_scene_data/contact_objects/contact_object[cobj_20]@visible "
                               "/game_scene_data/contact_objects/contact_object[cobj_22]@visible";

// The hut again's room with both its finds taken: its paper turns to the key items.
const char* kHutAgainRoomDone = "wait 4000\nclick 138 615\nwait 3000\nclick 578 595\nwait 6000\n";

// The excavation's opening waits for a click in the room before its lines.
const char* kExcavationOpening = "wait 6000\nclick 590 350\n";
// Its start comics turned page by page with the next button, then the opening.
const std::string kExcavationComics = [] {
    std::string pages;
    for (int i = 0; i < 12; ++i)
        pages += "wait 1500\nclick 940 730\n";
    return pages + kExcavationOpening;
}();

TEST(EveryLevelContinueRun, TheFirstHalf) {
    const LevelStart levels[] = {
        {"the excavation",
         12,
         0,
         kExcavationOpening,
         "obj_coin",
         {{774, 337}},
         true,
         "obj_shard",
         {{404, 564}},
         "0",
         kSiteSparks},
        {"the bar", 2, -1, "", "mod_it_id_beer_cup1", {{149, 374}}, true, "mod_it_id_beer_cup2", {{234, 494}}, "0"},
        {"the lock room", 3, 3, "", "id_mus_shkatulka", {{134, 414}}, true, "id_lamp", {{704, 624}}, "1"},
        {"the bank, in its dynamite", 4, 3, "", nullptr, std::nullopt, false, nullptr, std::nullopt, "0"},
        {"the smithy", 5, 2, "", "obj_plank1", {{124, 524}}, true, "obj_plank2", {{424, 644}}, "-", kForgeGlow},
        {"the sheriff's office",
         7,
         2,
         "",
         "id_l05_cup",
         {{154, 624}},
         true,
         "id_l05_hat",
         {{504, 184}},
         "0",
         kCandleFlicker},
        {"the railway", 8, 0, "", "obj_lamp", {{64, 204}}, true, "obj_bucket", {{254, 564}}, "0"},
    };
    for (const LevelStart& level : levels)
        LeaveAndContinue(level);
}

TEST(EveryLevelContinueRun, TheSecondHalf) {
    const LevelStart levels[] = {
        {"the hut", 10, 1, "", "mod_it_lamp", {{604, 624}}, true, "mod_it_cup", {{254, 604}}, "1", kSnake},
        {"the camp", 11, 1, "", "obj_feather", {{44, 524}}, true, "obj_pipe", {{304, 524}}, "0"},
        {"the mine", 13, 1, "", "obj_lamp", {{44, 124}}, true, "obj_helmet", {{576, 136}}, "0", kMineWaterPieces},
        {"the camp again", 17, 0, "", "mod_it_01", {{836, 576}}, true, nullptr, std::nullopt, "0"},
        {"the bar again", 18, 0, "", "obj_mug", {{204, 564}}, true, "obj_key_ring", {{304, 604}}, "0"},
        {"the hut again", 19, 0, "", "obj_spoon", {{124, 604}}, true, "obj_bell", {{564, 584}}, "0"},
        {"the hut again with its room's finds taken", 19, 0, kHutAgainRoomDone, nullptr, std::nullopt, true, nullptr,
         std::nullopt, "0"},
    };
    for (const LevelStart& level : levels)
        LeaveAndContinue(level);
}

// The other developer starts of each level: its other stages, the comics that lead into them, its
// puzzles and close-ups, left and continued as above.
TEST(EveryLevelContinueRun, TheOtherStartsOfTheFirstHalf) {
    const LevelStart levels[] = {
        {"the excavation from its comics",
         12,
         1,
         kExcavationComics.c_str(),
         "obj_coin",
         {{774, 337}},
         true,
         "obj_shard",
         {{404, 564}},
         "0",
         kSiteSparks},
        {"the lock room in its opening",
         3,
         0,
         "",
         "id_mus_shkatulka",
         {{134, 414}},
         true,
         "id_lamp",
         {{704, 624}},
         "1"},
        {"the lock room", 3, 1, "", "id_mus_shkatulka", {{134, 414}}, true, "id_lamp", {{704, 624}}, "1"},
        {"the lock room's lock", 3, 2, "", nullptr, std::nullopt, false, nullptr, std::nullopt, "1"},
        {"the bank's dynamite", 4, 0, "", nullptr, std::nullopt, false, nullptr, std::nullopt, "0"},
        {"the bank", 4, 1, "", "obj_inkpot", {{74, 434}}, true, "obj_stamp", {{494, 614}}, "1"},
        {"the bank's safe", 4, 2, "", nullptr, std::nullopt, false, nullptr, std::nullopt, "1"},
        {"the bank from its entry comics", 4, 4, "", nullptr, std::nullopt, false, nullptr, std::nullopt, "0"},
        {"the smithy", 5, 0, "", "obj_plank1", {{124, 524}}, true, "obj_plank2", {{424, 644}}, "-", kForgeGlow},
        {"the smithy's board", 5, 1, "", nullptr, std::nullopt, false, nullptr, std::nullopt, "-", kForgeGlow},
        {"the smithy's second room", 5, 4, "", nullptr, std::nullopt, true, nullptr, std::nullopt, "-", kForgeGlow},
        {"the sheriff's office",
         7,
         0,
         "",
         "id_l05_cup",
         {{154, 624}},
         true,
         "id_l05_hat",
         {{504, 184}},
         "0",
         kCandleFlicker},
        {"the sheriff's candle box", 7, 1, "", nullptr, std::nullopt, false, nullptr, std::nullopt, "0",
         kCandleFlicker},
        {"the sheriff's ring lock", 7, 3, "", nullptr, std::nullopt, false, nullptr, std::nullopt, "3", kCandleFlicker},
        {"the sheriff's office in its comics mode",
         7,
         5,
         "",
         "id_l05_cup",
         {{154, 624}},
         true,
         "id_l05_hat",
         {{504, 184}},
         "0",
         kCandleFlicker},
        {"the sheriff's candle box by its start", 7, 666, "", nullptr, std::nullopt, false, nullptr, std::nullopt, "0",
         kCandleFlicker},
        {"the railway's puzzle", 8, 1, "", nullptr, std::nullopt, false, nullptr, std::nullopt, "1"},
        {"the railway from its start comics", 8, 2, "", "obj_lamp", {{64, 204}}, true, "obj_bucket", {{254, 564}}, "0"},
    };
    for (const LevelStart& level : levels)
        LeaveAndContinue(level);
}

TEST(EveryLevelContinueRun, TheOtherStartsOfTheSecondHalf) {
    const LevelStart levels[] = {
        {"the hut in its comics mode",
         10,
         0,
         "",
         "mod_it_lamp",
         {{604, 624}},
         true,
         "mod_it_cup",
         {{254, 604}},
         "1",
         kSnake},
        {"the hut's ring lock", 10, 2, "", nullptr, std::nullopt, false, nullptr, std::nullopt, "2"},
        {"the hut's diary", 10, 3, "", nullptr, std::nullopt, false, nullptr, std::nullopt, "1"},
        {"the hut's ring lock by its start", 10, 666, "", nullptr, std::nullopt, false, nullptr, std::nullopt, "2"},
        {"the camp", 11, 0, "", "obj_feather", {{44, 524}}, true, "obj_pipe", {{304, 524}}, "0"},
        {"the camp's letter", 11, 2, "", nullptr, std::nullopt, false, nullptr, std::nullopt, "0"},
        {"the mine", 13, 0, "", "obj_lamp", {{44, 124}}, true, "obj_helmet", {{576, 136}}, "0", kMineWaterPieces},
        {"the mine's gear puzzle", 13, 2, "", nullptr, std::nullopt, false, nullptr, std::nullopt, "2",
         kMineWaterPieces},
        {"the camp again from its comics", 17, 1, "", "mod_it_01", {{836, 576}}, true, nullptr, std::nullopt, "0"},
    };
    for (const LevelStart& level : levels)
        LeaveAndContinue(level);
}

// The pixels of the rectangle are the same in both frames.
bool SameIn(const platform::gfx::PixelBuffer& a, const platform::gfx::PixelBuffer& b, int left, int top, int right,
            int bottom) {
    if (a.width != b.width || a.height != b.height || a.width < right || a.height < bottom)
        return false;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            if (a.At(x, y) != b.At(x, y))
                return false;
        }
    }
    return true;
}

// The rail puzzle started by its start value, left and continued: its side panel (the menu and
// help buttons, the diary) and its rules line on their box come back as the start showed them.
// The start once left the story's opening of the puzzle unset, and the continued puzzle showed
// neither.
TEST(EveryLevelContinueRun, TheRailPuzzlesPanelAndRulesLineComeBack) {
    testsupport::TempDir home;
    const fs::path captures = home.Path() / "captures";
    const auto run = [&](const std::string& script, const std::string& start) {
        const fs::path file = home.WriteFile("script.txt", script);
        return testsupport::RunGameProgram(VORREL_GAME_EXE, home.Path(),
                                           "VORREL_INPUT_SCRIPT='" + file.string() + "' VORREL_CAPTURE_DIR='" +
                                               captures.string() + "'" + start,
                                           testsupport::BuiltDemoGame());
    };
    // The lines pass with presses on their box before the menu opens.
    const std::string pastTheLines = "wait 1200\nclick 600 740\nwait 1200\nclick 600 740\nwait 1500\n";
    const testsupport::ProgramRun started = run(
        testsupport::ScriptThroughTheStartUp() + "when scene 8\nwait 1500\ncapture started\n" + pastTheLines + kLeave,
        " VORREL_START=8:1");
    ASSERT_EQ(started.status, 0) << started.err;
    EXPECT_EQ(started.err, "");
    const testsupport::ProgramRun continued =
        run(testsupport::ScriptToTheMainMenu() +
                "wait 1000\nclick 747 430\nwhen scene 8\nwait 1500\ncapture continued\n" + pastTheLines + kLeave,
            "");
    ASSERT_EQ(continued.status, 0) << continued.err;
    EXPECT_EQ(continued.err, "");

    platform::gfx::PixelBuffer before;
    platform::gfx::PixelBuffer after;
    ASSERT_TRUE(platform::gfx::DecodeImageFile(captures / "started.png", before));
    ASSERT_TRUE(platform::gfx::DecodeImageFile(captures / "continued.png", after));
    EXPECT_TRUE(SameIn(before, after, 10, 675, 190, 760)) << "the menu and help buttons differ";
    EXPECT_TRUE(SameIn(before, after, 940, 690, 1020, 765)) << "the diary button differs";
    // The line's box: its cream ground in the same place.
    constexpr std::uint32_t kLineBox = 0xF3E6C8u;
    EXPECT_EQ(before.At(480, 745) & 0xFFFFFFu, kLineBox);
    EXPECT_EQ(after.At(480, 745) & 0xFFFFFFu, kLineBox) << "no rules line";
}

TEST(EveryLevelContinueRun, TheTemplesStartStates) {
    const LevelStart states[] = {
        {"the temple's first room",
         16,
         0,
         "",
         "obj_room01_0",
         {{704, 514}},
         true,
         "obj_room01_1",
         {{794, 514}},
         "0",
         kTempleInventory},
        {"the temple after comics", 16, 1, "", "obj_room01_0", {{704, 514}}, true, "obj_room01_1", {{794, 514}}, "0"},
        {"the temple's blue minigame", 16, 2, "", nullptr, std::nullopt, false, nullptr, std::nullopt, "0",
         kTempleInventory},
        {"the temple's green minigame", 16, 3, "", nullptr, std::nullopt, false, nullptr, std::nullopt, "0"},
        {"the temple's red minigame", 16, 4, "", nullptr, std::nullopt, false, nullptr, std::nullopt, "0"},
        {"the temple's spiders", 16, 5, "", nullptr, std::nullopt, false, nullptr, std::nullopt, "0"},
        {"the temple's last minigame", 16, 6, "", nullptr, std::nullopt, false, nullptr, std::nullopt, "0",
         kLastMinigameOpening},
        {"the temple's fifth room", 16, 666, "", nullptr, std::nullopt, false, nullptr, std::nullopt, "0"},
    };
    for (const LevelStart& state : states)
        LeaveAndContinue(state);
}

} // namespace
