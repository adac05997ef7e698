// How long a line stays whole on the screen, measured in frames taken every 50 ms of the game's
// hand-driven clock: the rail puzzle's rules line over the minigame side panel, asked for with
// the panel's help button on the game program, and the lock room's three opening lines on the
// game object. A line that fades in is read once its letters are whole, so each must stay whole
// for the time its entry gives, and no longer than one frame more.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/scene/GameScene.h"
#include "platform/Graphics.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"
#include "tests/support/GameProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/walk/Walker.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kSampleMs = 50;

// Where a line's letters stand and their colour: only whole letters show it exactly.
struct LetterArea {
    int left, top, right, bottom;
    std::uint32_t rgb;
};

int ExactPixels(const platform::gfx::PixelBuffer& frame, const LetterArea& area) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            count += (frame.At(x, y) & 0xFFFFFFu) == area.rgb ? 1 : 0;
    return count;
}

// The frames that show the line whole: as many of its pixels in its colour as any frame shows.
int WholeFrames(const std::vector<int>& exactPixels) {
    const int most = exactPixels.empty() ? 0 : *std::max_element(exactPixels.begin(), exactPixels.end());
    return most == 0 ? 0 : static_cast<int>(std::count(exactPixels.begin(), exactPixels.end(), most));
}

// The time the demo level's dialogue gives its last phrase.
int DemoLineTime(const std::string& levelFile, const char* dialogId) {
    TiXmlDocument level;
    if (!level.LoadFile((testsupport::DemoSources() / levelFile).string().c_str()))
        return -1;
    const TiXmlElement* dialogs = TiXmlHandle(&level)
                                      .FirstChildElement("level")
                                      .FirstChildElement("dialogs_data")
                                      .FirstChildElement("dialogs")
                                      .ToElement();
    for (const TiXmlElement* dialog = dialogs ? dialogs->FirstChildElement("dialog") : nullptr; dialog;
         dialog = dialog->NextSiblingElement("dialog")) {
        const char* id = dialog->Attribute("id");
        if (!id || std::string(id) != dialogId)
            continue;
        int time = -1;
        for (const TiXmlElement* phrase = dialog->FirstChildElement("phrase"); phrase;
             phrase = phrase->NextSiblingElement("phrase"))
            phrase->QueryIntAttribute("time", &time);
        return time;
    }
    return -1;
}

// The rail puzzle (start 8:1) on the game program, its help button pressed long after the
// puzzle's opening line has gone; a frame every 50 ms from before the rules line fades in until
// after it has gone.
TEST(LineTimeProgramRun, TheRailRulesLineStaysWholeForItsTime) {
    const int time = DemoLineTime("level06/data/scr_eng/levels/level06_railroad.xml", "id_dlg_minigame_rules");
    ASSERT_GT(time, 0);
    testsupport::TempDir home;
    const fs::path captures = home.Path() / "captures";
    constexpr int kHelpAt = 25000;
    const int lastSample = kHelpAt + time + 2000;
    std::string script = testsupport::ScriptThroughTheStartUp() + "when scene 8\nat " + std::to_string(kHelpAt) +
                         "\nmove 108 739\nwait 20\nclick 108 739\n";
    std::vector<std::string> names;
    for (int at = kHelpAt + kSampleMs; at <= lastSample; at += kSampleMs) {
        names.push_back("t" + std::to_string(at));
        script += "at " + std::to_string(at) + "\ncapture " + names.back() + "\n";
    }
    const testsupport::ProgramRun run =
        testsupport::RunGameScript(VORREL_GAME_EXE, home.Path(), home.WriteFile("rules.txt", script), captures,
                                   "VORREL_START=8:1 VORREL_FRAME_MS=10");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");

    // The box's two lines, black on its paper.
    const LetterArea rules{190, 670, 770, 760, 0x000000u};
    std::vector<int> exact;
    for (const std::string& name : names) {
        platform::gfx::PixelBuffer frame;
        ASSERT_TRUE(platform::gfx::DecodeImageFile(captures / (name + ".png"), frame)) << name;
        exact.push_back(ExactPixels(frame, rules));
    }
    // The frames hold the line's whole showing, and nothing of it at either end.
    EXPECT_EQ(exact.front(), 0);
    EXPECT_EQ(exact.back(), 0);
    const int whole = WholeFrames(exact) * kSampleMs;
    EXPECT_GE(whole, time);
    EXPECT_LE(whole, time + kSampleMs);
}

// The lock room's opening (start 3:0) on the game object, a frame every 50 ms while each of its
// lines runs: the first two fade in over the dark room, in white; the third, in the room's box,
// shows at once.
TEST(LineTimeRun, TheLockRoomsOpeningLinesStayWholeForTheirTimes) {
    testsupport::GameHost host;
    host.Options().frameMs = 10;
    auto bar = std::make_shared<testsupport::LevelStandInRecord>();
    ASSERT_TRUE(testsupport::StartLevelRun(host, kSceneLevel002, 0, kSceneLevel001, bar));
    const std::map<std::u16string, LetterArea> areas{
        {u"id_intro1", {200, 585, 830, 650, 0xFFFFFFu}},
        {u"id_intro2", {200, 585, 830, 650, 0xFFFFFFu}},
        {u"id_intro3", {190, 500, 750, 545, 0x000000u}},
    };
    std::map<std::u16string, std::vector<int>> exact;
    std::map<std::u16string, int> times;
    testsupport::GameHost::ScriptHooks hooks;
    hooks.afterPass = [&](std::int64_t elapsedMs) {
        auto* room = dynamic_cast<GameScene*>(host.Game().GetCurrentScene());
        if (elapsedMs % kSampleMs != 0 || !room || !room->IsDialogRunning())
            return;
        const DialogRecord& dialog = room->GetDialogs()[static_cast<std::size_t>(room->GetRunState().dialogIndex)];
        const auto area = areas.find(dialog.id);
        if (area == areas.end())
            return;
        times[dialog.id] = dialog.phrases.back().time;
        exact[dialog.id].push_back(ExactPixels(host.Frame(), area->second));
    };
    const testsupport::GameHost::ScriptRun run = host.RunScript("when scene 3\nwait 20000\n", hooks);
    ASSERT_EQ(run.status, 0);
    for (const auto& [id, area] : areas) {
        SCOPED_TRACE(walk::Narrow(id));
        ASSERT_EQ(exact.count(id), 1u);
        const int whole = WholeFrames(exact[id]) * kSampleMs;
        EXPECT_GE(whole, times[id]);
        EXPECT_LE(whole, times[id] + kSampleMs);
    }
    EXPECT_EQ(host.Shutdown(), 0);
}

} // namespace
