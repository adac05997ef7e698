#include "tests/game/levels/support/DamagedSaveTable.h"

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/core/ProfilesData.h"
#include "engine/core/SceneRegistry.h"
#include "engine/data/Random.h"
#include "engine/data/XmlDocument.h"
#include "engine/graphics/RenderWindow.h"
#include "game/scene/GameScene.h"
#include "game/scene/ScreenItem.h"
#include "platform/Clock.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "tests/game/levels/LevelHostTest.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/GameHost.h"
#include "tests/support/TempDir.h"
#include "tests/support/walk/Walker.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace savetable {

// ---- The layout ----

BlockLayout& BlockLayout::Add(SavedValue value) {
    value.damaged = !m_innerRepeat;
    m_values.push_back(std::move(value));
    return *this;
}

BlockLayout& BlockLayout::Attribute(const char* name, int low, int high) {
    return Add({SavedValue::Place::kAttribute, name, 0, 0, static_cast<double>(low), static_cast<double>(high)});
}

BlockLayout& BlockLayout::Int(const char* name, int low, int high) {
    return Add({SavedValue::Place::kInt, name, m_ints++, 0, static_cast<double>(low), static_cast<double>(high)});
}

BlockLayout& BlockLayout::Float(const char* name, float low, float high) {
    return Add({SavedValue::Place::kFloat, name, m_floats++, 0, static_cast<double>(low), static_cast<double>(high)});
}

BlockLayout& BlockLayout::List(const char* name, int length, int low, int high) {
    const int list = m_lists++;
    for (int entry = 0; entry < length; ++entry) {
        Add({SavedValue::Place::kListEntry, name, list, entry, static_cast<double>(low), static_cast<double>(high)});
        // A list is read as a whole: its ends stand for the entries between.
        m_values.back().damaged = !m_innerRepeat && (entry == 0 || entry == length - 1);
    }
    return *this;
}

BlockLayout& BlockLayout::Repeat(int count, const std::function<void(BlockLayout&)>& body) {
    const bool outer = m_innerRepeat;
    for (int time = 0; time < count; ++time) {
        m_innerRepeat = outer || (time != 0 && time != count - 1);
        body(*this);
    }
    m_innerRepeat = outer;
    return *this;
}

namespace {

namespace fs = std::filesystem;
using Place = SavedValue::Place;

constexpr const char* kLeaveScript =
    "key Escape\nwait 1000\nclick 512 400\nwait 800\nmove 512 396\nclick 512 400\nwhen scene 14\n";
constexpr std::uint32_t kFrameMs = 20;
constexpr const char* kMemoryFolder = "/dev/shm";
constexpr std::uint32_t kStartMs = 100000;
constexpr std::uint32_t kSeed = 71;
// Long enough for a comics or a line the menu waits for, clicked through as a player would.
constexpr int kMenuAttempts = 60;
// A continued level shows its room, its comics or its close-up: most of the frame is drawn. A
// level in a stage it cannot draw leaves the screen black.
constexpr double kLeastShareShown = 0.5;
// Half a second apart: long enough for an opening under black bars.
constexpr int kRoomAttempts = 30;

std::string ValueName(const SavedValue& value) {
    switch (value.place) {
    case Place::kAttribute:
        return "\"" + value.name + "\"";
    case Place::kInt:
        return value.name + " (int " + std::to_string(value.index) + ")";
    case Place::kFloat:
        return value.name + " (float " + std::to_string(value.index) + ")";
    case Place::kListEntry:
        return value.name + " (list " + std::to_string(value.index) + " entry " + std::to_string(value.entry) + ")";
    }
    return value.name;
}

// The part of the frame that is not black, from every fourth pixel of every fourth line (the
// test code runs unoptimised); 0 for no frame.
double ShareNotBlack(const platform::gfx::PixelBuffer& frame) {
    constexpr int kStep = 4;
    const std::uint32_t* pixels = frame.pixels.data();
    int looked = 0;
    int shown = 0;
    for (int y = 0; y < frame.height; y += kStep) {
        const std::uint32_t* line = pixels + static_cast<std::ptrdiff_t>(y) * frame.width;
        for (int x = 0; x < frame.width; x += kStep) {
            ++looked;
            shown += (line[x] & 0xFFFFFFu) != 0 ? 1 : 0;
        }
    }
    return looked == 0 ? 0.0 : static_cast<double>(shown) / looked;
}

// ---- The block in the file ----

std::vector<std::string> Pieces(const char* text) {
    std::vector<std::string> pieces;
    std::istringstream stream(text ? text : "");
    for (std::string piece; stream >> piece;)
        pieces.push_back(piece);
    return pieces;
}

std::string Joined(const std::vector<std::string>& pieces) {
    std::string text;
    for (const std::string& piece : pieces)
        text += piece + " ";
    return text;
}

TiXmlElement* UserData(TiXmlDocument& document) {
    TiXmlElement* root = document.FirstChildElement("root_save_data");
    return root ? root->FirstChildElement("user_data") : nullptr;
}

// The element and attribute that hold the value's text piece (the attribute itself for one).
std::pair<TiXmlElement*, const char*> Holder(TiXmlElement* user, const SavedValue& value) {
    if (!user)
        return {nullptr, nullptr};
    switch (value.place) {
    case Place::kAttribute:
        return {user, value.name.c_str()};
    case Place::kInt:
        return {user, "group_int"};
    case Place::kFloat:
        return {user, "group_float"};
    case Place::kListEntry: {
        TiXmlElement* lists = user->FirstChildElement("vec_group_int");
        TiXmlElement* list = lists ? lists->FirstChildElement("group_int") : nullptr;
        for (int i = 0; list && i < value.index; ++i)
            list = list->NextSiblingElement("group_int");
        return {list, "group_int"};
    }
    }
    return {nullptr, nullptr};
}

// The values of one saved block. Each holder's text is split once: the block's lists hold
// hundreds of numbers, and splitting them again for every value was most of a table's time.
class SavedBlockText {
public:
    explicit SavedBlockText(TiXmlDocument& document) : m_user(UserData(document)) {}

    // The value's text in the file; empty when the file does not hold it.
    std::optional<std::string> Read(const SavedValue& value) {
        const auto [element, attribute] = Holder(m_user, value);
        const char* text = element ? element->Attribute(attribute) : nullptr;
        if (!text)
            return std::nullopt;
        if (value.place == Place::kAttribute)
            return std::string(text);
        auto [split, added] = m_pieces.try_emplace({element, attribute});
        if (added)
            split->second = Pieces(text);
        const std::vector<std::string>& pieces = split->second;
        const std::size_t at = static_cast<std::size_t>(value.place == Place::kListEntry ? value.entry : value.index);
        if (at >= pieces.size())
            return std::nullopt;
        return pieces[at];
    }

private:
    TiXmlElement* m_user;
    std::map<std::pair<const TiXmlElement*, std::string>, std::vector<std::string>> m_pieces;
};

bool WriteValue(TiXmlDocument& document, const SavedValue& value, const std::string& text) {
    const auto [element, attribute] = Holder(UserData(document), value);
    if (!element || !element->Attribute(attribute))
        return false;
    if (value.place == Place::kAttribute) {
        element->SetAttribute(attribute, text);
        return true;
    }
    std::vector<std::string> pieces = Pieces(element->Attribute(attribute));
    const std::size_t at = static_cast<std::size_t>(value.place == Place::kListEntry ? value.entry : value.index);
    if (at >= pieces.size())
        return false;
    pieces[at] = text;
    element->SetAttribute(attribute, Joined(pieces));
    return true;
}

bool Parse(TiXmlDocument& document, const std::string& text) {
    return ParseXmlText(document, text, "damaged_save.xml", TIXML_DEFAULT_ENCODING);
}

// ---- The rows ----

struct Row {
    std::string name;
    std::string text;
    // The warnings continuing it may give.
    std::size_t fewestWarnings = 0;
    std::size_t mostWarnings = 0;
    // A stage row: the level may not be left; with takesFind the find is taken too.
    bool stage = false;
    bool takesFind = false;
};

std::string Number(double value, Place place) {
    if (place != Place::kFloat)
        return std::to_string(static_cast<long long>(value));
    char text[64];
    std::snprintf(text, sizeof(text), "%f", value);
    return text;
}

// -1, 0, one past the range, the int limits and a text, each once.
std::vector<std::pair<std::string, std::optional<double>>> Damages(const SavedValue& value) {
    const bool isFloat = value.place == Place::kFloat;
    std::vector<double> numbers{-1.0, 0.0};
    if (value.high < INT_MAX)
        numbers.push_back(isFloat ? value.high + 1.0 : std::floor(value.high) + 1.0);
    numbers.push_back(isFloat ? 3.0e9 : static_cast<double>(INT_MAX));
    numbers.push_back(isFloat ? -3.0e9 : static_cast<double>(INT_MIN));
    std::vector<std::pair<std::string, std::optional<double>>> damages;
    for (const double number : numbers) {
        const std::string text = Number(number, value.place);
        if (std::none_of(damages.begin(), damages.end(), [&](const auto& d) { return d.first == text; }))
            damages.emplace_back(text, number);
    }
    damages.emplace_back("up", std::nullopt);
    return damages;
}

bool Inside(const SavedValue& value, double number) {
    return number >= value.low && number <= value.high;
}

std::vector<Row> Rows(const LevelTable& table, const std::string& baseline) {
    std::vector<Row> rows{{"the save as made", baseline, 0, 0}};
    TiXmlDocument original;
    Parse(original, baseline);
    const auto damaged = [&](const std::string& name, const std::function<bool(TiXmlElement & user)>& damage) {
        TiXmlDocument document(original);
        TiXmlElement* user = UserData(document);
        // A level that keeps no lists (or no values) has no block to cut short of one.
        if (!user || !damage(*user))
            return;
        rows.push_back({name, PrintedAsSaved(document), 1, 1});
    };
    damaged("the block removed", [](TiXmlElement& user) { return user.Parent()->RemoveChild(&user); });
    damaged("the block written twice",
            [](TiXmlElement& user) { return user.Parent()->InsertAfterChild(&user, TiXmlElement(user)) != nullptr; });
    damaged("the block short of its last value", [](TiXmlElement& user) {
        std::vector<std::string> pieces = Pieces(user.Attribute("group_int"));
        if (pieces.empty())
            return false;
        pieces.pop_back();
        user.SetAttribute("group_int", Joined(pieces));
        return true;
    });
    damaged("the block short of its last list", [](TiXmlElement& user) {
        TiXmlElement* lists = user.FirstChildElement("vec_group_int");
        TiXmlNode* last = lists ? lists->LastChild("group_int") : nullptr;
        return last && lists->RemoveChild(last);
    });

    for (const SavedValue& value : table.block.Values()) {
        if (!value.damaged)
            continue;
        for (const auto& [text, number] : Damages(value)) {
            TiXmlDocument document(original);
            // A list shorter in this save than it may grow holds no such entry to damage.
            if (!WriteValue(document, value, text)) {
                if (value.place != Place::kListEntry)
                    rows.push_back({ValueName(value) + " at " + text + ": the save has no such value", "", 1, 0});
                continue;
            }
            // A text in the queue reads as 0, with the queue's own note about it; an attribute
            // that is no number is the level's to reject.
            const bool attribute = value.place == Place::kAttribute;
            const bool reject = number ? !Inside(value, *number) : attribute || !Inside(value, 0.0);
            const std::size_t note = number || attribute ? 0 : 1;
            rows.push_back(
                {ValueName(value) + " at " + text, PrintedAsSaved(document), (reject ? 1u : 0u) + note, 1 + note});
        }
    }

    const auto stageRow = [&](int stage, const char* kind, std::size_t fewestWarnings, bool takesFind) {
        TiXmlDocument document(original);
        const SavedValue& place = table.block.Values().front();
        const std::string name = ValueName(place) + " at " + std::to_string(stage) + kind;
        if (!WriteValue(document, place, std::to_string(stage)))
            rows.push_back({name + ": the save has no such value", "", 1, 0, true, takesFind});
        else
            rows.push_back({name, PrintedAsSaved(document), fewestWarnings, 1, true, takesFind});
    };
    for (const int stage : table.savedStages)
        stageRow(stage, "", 0, true);
    for (const int stage : table.closeUpStages)
        stageRow(stage, ", a close-up", 0, false);
    for (const int stage : table.unsavedStages)
        stageRow(stage, ", never saved", 1, true);
    return rows;
}

std::string JoinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : " | ") + line;
    return text;
}

// ---- Continuing a save ----

struct Continued {
    // Empty when the level went on, took the menu and saved.
    std::string failure;
    std::vector<std::string> warnings;
    std::string saved;
    // The level asked for the next scene: it has ended, nothing is locked.
    bool handedOver = false;
    int nextScene = kSceneNone;
};

class SaveContinuer {
public:
    SaveContinuer(testsupport::GameHost& host, const LevelTable& table)
        : m_host(host), m_table(table), m_folder(host.UserFolder(testsupport::kDemoProfileTitle)) {}

    // The save that leaving the level writes; empty, with why in failure, when none is made.
    std::string Baseline(std::string& failure) {
        walk::Walker walker(m_host);
        const bool arrived = m_table.arrive ? m_table.arrive(walker) : DefaultArrival(walker);
        if (!arrived || !walker.Run(kLeaveScript)) {
            failure = walker.Failure();
            return std::string();
        }
        return testsupport::ReadFileText(m_folder / "profile1.xml");
    }

    // The save made continued from the main menu as the game does it, its menu opened and closed.
    // The level stays the game's current scene, frozen, so that the levels the rows build beside
    // it save under its number, as a current level does.
    std::string ContinueInTheGame() {
        EGame& game = m_host.Game();
        ::testing::internal::CaptureStderr();
        std::string failure;
        const ProfileRecord* profile =
            game.GetProfiles().Load(CProfilesData::kFileName) ? game.GetCurrentProfile() : nullptr;
        if (!profile || profile->levelNumber != m_table.sceneId) {
            failure = "the save made does not name the level";
        } else {
            game.Command(kCmdSetSceneParameter, kNoStartValue);
            game.Command(kCmdGoToScene, profile->levelNumber);
            game.Command(kCmdApplySave, 1);
            walk::Walker walker(m_host);
            const auto menuOpen = [&] {
                auto* level = dynamic_cast<GameScene*>(game.GetCurrentScene());
                return level && level->GetInGameMenu().IsOpen();
            };
            if (!walker.Run("when scene " + std::to_string(m_table.sceneId) + "\nwait 500\nkey Escape\nwait 500\n") ||
                !menuOpen())
                failure = "the save made, continued from the main menu, does not open the in-game menu";
            else if (!walker.Run("key Escape\nwait 500\n") || menuOpen())
                failure = "the in-game menu does not close";
        }
        const std::vector<std::string> warnings = Warnings(::testing::internal::GetCapturedStderr());
        if (failure.empty() && !warnings.empty())
            failure = "the save made continues with warnings";
        return failure.empty() ? failure : failure + " [" + JoinedLines(warnings) + "]";
    }

    // As the main menu continues the profile's save, then as a player goes on (taking the table's
    // find, with takeFind) and, when leave is set, leaves.
    Continued Continue(const std::string& text, bool leave, bool takeFind = false) {
        Continued result;
        std::ofstream(m_folder / "profile1.xml", std::ios::binary | std::ios::trunc) << text;
        EGame& game = m_host.Game();
        // No scene asked for: what the level asks for shows. Each row plays the same frames with
        // the same numbers, so that a failure repeats and like rows leave like files.
        game.Command(kCmdGoToScene, kSceneNone);
        SeedRandom(kSeed);
        m_now = kStartMs;
        ::testing::internal::CaptureStderr();
        result.failure = Play(leave, takeFind);
        result.warnings = Warnings(::testing::internal::GetCapturedStderr());
        result.nextScene = game.GetTargetSceneId();
        result.handedOver = result.nextScene != kSceneNone;
        if (result.handedOver)
            result.failure.clear();
        else if (result.failure.empty() && leave)
            result.saved = testsupport::ReadFileText(m_folder / "profile1.xml");
        return result;
    }

private:
    static std::vector<std::string> Warnings(const std::string& captured) {
        std::vector<std::string> lines;
        for (const std::string& line : leveltest::CapturedLines(captured)) {
            if (!line.empty())
                lines.push_back(line);
        }
        return lines;
    }

    bool DefaultArrival(walk::Walker& walker) {
        if (!walker.PassUntil([&] { return walker.Scene() != nullptr; }, "the level shown", 1000))
            return false;
        // Idle for a second on end: a chain of lines leaves the level idle between two of them.
        int idleChecks = 0;
        for (int guard = 0; guard < 60 && idleChecks < 2; ++guard) {
            GameScene* level = walker.Scene();
            if (level && level->IsComicsPlaying())
                walker.Run("click 900 700\n");
            else if (level && level->IsDialogRunning())
                walker.Run("click 512 700\n");
            walker.Run("wait 500\n");
            idleChecks = walker.Idle() ? idleChecks + 1 : 0;
        }
        return walker.Check(idleChecks >= 2, "the level never took presses");
    }

    // Frames of the level; only the last is drawn, which keeps a row cheap while a value that
    // only the drawing reads still gets drawn with. With read set, the last frame is drawn on a
    // cleared screen and read back into m_frame (the window is the logical screen).
    void Frames(GameScene& level, int count, bool read = false) {
        for (int i = 0; i < count; ++i) {
            level.Update(m_now);
            if (i == count - 1)
                Draw(level, read);
            m_now += kFrameMs;
            // The open in-game menu fades on the game's own clock.
            platform::clock::AdvanceMilliseconds(kFrameMs);
        }
    }

    void Draw(GameScene& level, bool read) {
        EGame& game = m_host.Game();
        platform::gfx::Renderer* renderer = game.GetRenderWindow() ? game.GetRenderWindow()->GetRenderer() : nullptr;
        if (read && renderer)
            renderer->Clear();
        level.Render(game.GetSprite());
        // The frame's buffer is kept from row to row: a new one each time costs more than the read.
        if (read && !(renderer && renderer->ReadPixels(m_frame)))
            m_frame.Resize(0, 0);
    }

    // A press that moves a comics or a line on, as a player clicks through them.
    static void ClickThrough(GameScene& level) {
        if (level.IsComicsPlaying() || level.IsDialogRunning()) {
            level.OnMouseMove(900, 700, 0);
            level.OnLButtonDown(900, 700, 1);
            level.OnLButtonUp(900, 700, 0);
        }
    }

    bool OpenMenu(GameScene& level) {
        for (int attempt = 0; attempt < kMenuAttempts && m_host.Game().GetTargetSceneId() == kSceneNone; ++attempt) {
            level.OnKeyDown(platform::input::kVkEscape, 0);
            level.OnKeyUp(platform::input::kVkEscape, 0);
            Frames(level, 2);
            if (level.GetInGameMenu().IsOpen())
                return true;
            ClickThrough(level);
            Frames(level, 23);
        }
        return false;
    }

    // How much of the level's frame is not black, from its fifth frame on until most of it shows:
    // a level continued into an opening that begins black (bars closed over the room) shows its
    // room within seconds, its lines clicked through. Only such a level draws more than one
    // frame here.
    double ShowsItsRoom(GameScene& level) {
        double shown = 0.0;
        for (int attempt = 0; attempt < kRoomAttempts && m_host.Game().GetTargetSceneId() == kSceneNone; ++attempt) {
            Frames(level, attempt == 0 ? 5 : 25, true);
            shown = ShareNotBlack(m_frame);
            if (shown >= kLeastShareShown)
                break;
            ClickThrough(level);
        }
        // A level that has asked for the next scene is over: it has nothing more to show.
        return m_host.Game().GetTargetSceneId() == kSceneNone ? shown : 1.0;
    }

    // The menu closed again, the pointer rests on the find a while, and a press takes it.
    std::string TakeTheFind(GameScene& level) {
        for (int attempt = 0; attempt < kMenuAttempts && level.GetInGameMenu().IsOpen(); ++attempt) {
            level.OnKeyDown(platform::input::kVkEscape, 0);
            level.OnKeyUp(platform::input::kVkEscape, 0);
            Frames(level, 25);
        }
        if (level.GetInGameMenu().IsOpen())
            return "the in-game menu does not close";
        const std::u16string find(m_table.find.begin(), m_table.find.end());
        const CScreenItem* item = level.FindItem(find, -1, false);
        int x = 0;
        int y = 0;
        if (!item || !walk::PointIn(*item, x, y))
            return "no place to press the find " + m_table.find;
        level.OnMouseMove(x, y, 0);
        Frames(level, 35);
        level.OnLButtonDown(x, y, 1);
        Frames(level, 1);
        level.OnLButtonUp(x, y, 0);
        Frames(level, 150);
        return level.IsItemPickedUp(find.c_str()) ? std::string() : "the find " + m_table.find + " is not taken";
    }

    std::string Play(bool leave, bool takeFind) {
        EGame& game = m_host.Game();
        if (!game.GetProfiles().Load(CProfilesData::kFileName))
            return "the profiles do not load";
        ProfileRecord* profile = game.GetCurrentProfile();
        if (!profile || !profile->saveDocument || profile->levelNumber != m_table.sceneId)
            return "the save is set aside, not continued";
        game.Command(kCmdSetSceneParameter, kNoStartValue);
        SceneBuildContext context;
        context.game = &game;
        std::unique_ptr<EAbstractScene> scene = SceneRegistry::Instance().Create(m_table.sceneId, context);
        auto* level = dynamic_cast<GameScene*>(scene.get());
        if (!level)
            return "the level is not built";
        scene->OnMessage(kMsgApplySaveFollows, 1);
        if (!scene->Init())
            return "the level's Init fails";
        if (!level->LoadGame(profile->saveDocument.get()))
            return "the save is not applied";
        scene->OnBecameCurrent();
        if (const double shown = ShowsItsRoom(*level); shown < kLeastShareShown)
            return "the level draws no room (" + std::to_string(static_cast<int>(shown * 100.0)) +
                   "% of its frame not black)";
        if (!OpenMenu(*level))
            return "the in-game menu does not open on Escape";
        if (takeFind && !m_table.find.empty()) {
            if (std::string failure = TakeTheFind(*level); !failure.empty())
                return failure;
        }
        if (!fs::exists(m_folder / "profile1.xml"))
            return "the save file is deleted";
        // What leaving through the menu writes.
        if (leave && !level->SaveGame(&profile->file, 0))
            return "leaving does not save";
        return std::string();
    }

    testsupport::GameHost& m_host;
    const LevelTable& m_table;
    fs::path m_folder;
    std::uint32_t m_now = kStartMs;
    platform::gfx::PixelBuffer m_frame;
};

// The values of the file the level left that lie outside their ranges, or a block that is not
// whole.
std::string OutOfRange(const LevelTable& table, const std::string& saved) {
    TiXmlDocument document;
    if (!Parse(document, saved) || !UserData(document))
        return "the saved file holds no block";
    SavedBlockText block(document);
    std::string wrong;
    for (const SavedValue& value : table.block.Values()) {
        const std::optional<std::string> text = block.Read(value);
        if (!text) {
            if (value.place != Place::kListEntry)
                wrong += " " + ValueName(value) + " missing;";
            continue;
        }
        char* end = nullptr;
        const double number = std::strtod(text->c_str(), &end);
        if (end == text->c_str() || !Inside(value, number))
            wrong += " " + ValueName(value) + " is " + *text + ";";
    }
    return wrong.empty() ? std::string() : "after leaving" + wrong;
}

} // namespace

std::vector<std::string> RunDamagedSaveTable(const LevelTable& table) {
    // Hundreds of saves are written, each synced to its disk: a memory folder makes them free.
    std::error_code error;
    std::optional<testsupport::ScopedEnv> memoryFolder;
    if (fs::is_directory(kMemoryFolder, error))
        memoryFolder.emplace("TMPDIR", kMemoryFolder);
    testsupport::GameHost host;
    if (!host.UseBuiltDemoGame())
        return {table.level + ": the demo game is not built"};
    testsupport::PrepareLevelStart(host, table.sceneId, table.startValue);
    if (!host.Start())
        return {table.level + ": the game does not start"};
    SaveContinuer continuer(host, table);
    std::string failure;
    const std::string baseline = continuer.Baseline(failure);
    if (baseline.empty())
        return {table.level + ": no save made by leaving the level: " + failure};
    if (failure = continuer.ContinueInTheGame(); !failure.empty())
        return {table.level + ": " + failure};

    std::vector<std::string> failures;
    // Files the level left that have continued cleanly already: many rows leave the same one.
    std::set<std::string> continuedAgain;
    for (const Row& row : Rows(table, baseline)) {
        const std::string name = table.level + ", " + row.name + ": ";
        if (row.text.empty()) {
            failures.push_back(name + "not made");
            continue;
        }
        const Continued first = continuer.Continue(row.text, true, row.takesFind);
        if (row.stage && first.handedOver) {
            failures.push_back(name + "the level is left for scene " + std::to_string(first.nextScene) + " [" +
                               JoinedLines(first.warnings) + "]");
            continue;
        }
        if (!first.failure.empty()) {
            failures.push_back(name + first.failure + " [" + JoinedLines(first.warnings) + "]");
            continue;
        }
        if (first.warnings.size() < row.fewestWarnings || first.warnings.size() > row.mostWarnings)
            failures.push_back(name + std::to_string(first.warnings.size()) + " warnings, expected " +
                               std::to_string(row.fewestWarnings) + " to " + std::to_string(row.mostWarnings) + " [" +
                               JoinedLines(first.warnings) + "]");
        if (first.handedOver)
            continue;
        if (const std::string wrong = OutOfRange(table, first.saved); !wrong.empty())
            failures.push_back(name + wrong);
        if (continuedAgain.count(first.saved))
            continue;
        const Continued again = continuer.Continue(first.saved, false);
        if (!again.warnings.empty() || !again.failure.empty())
            failures.push_back(name + "the file left continues " +
                               (again.failure.empty() ? std::string("with warnings") : again.failure) + " [" +
                               JoinedLines(again.warnings) + "]");
        else
            continuedAgain.insert(first.saved);
    }
    host.Shutdown();
    return failures;
}

void ExpectNoFailingRows(const std::vector<std::string>& failures) {
    std::string lines;
    for (const std::string& failure : failures)
        lines += "\n  " + failure;
    EXPECT_TRUE(failures.empty()) << failures.size() << " rows fail:" << lines;
}

void ExpectEveryRowHolds(const LevelTable& table) {
    ExpectNoFailingRows(RunDamagedSaveTable(table));
}

std::string PrintedAsSaved(const TiXmlDocument& document) {
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    printer.SetLineBreak("\n");
    document.Accept(&printer);
    return printer.CStr();
}

} // namespace savetable
