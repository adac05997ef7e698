#pragma once

#include "engine/audio/SfxItem.h"
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/data/Random.h"
#include "engine/graphics/RenderWindow.h"
#include "game/GameLayer.h"
#include "game/scene/GameScreen.h"
#include "game/scene/ScreenItem.h"
#include "platform/Graphics.h"
#include "tests/game/levels/LevelServiceLog.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"
#include "tests/support/TestScenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace leveltest {

// The captured text split at its line ends.
inline std::vector<std::string> CapturedLines(const std::string& captured) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < captured.size()) {
        std::size_t end = captured.find('\n', start);
        if (end == std::string::npos)
            end = captured.size();
        lines.push_back(captured.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The real game started on the built demo game (its diary books, game-wide events, cursor and
// sounds), with idle scenes for every id, for tests that build what the game would themselves.
class DemoGameHostTest : public ::testing::Test {
protected:
    // Started windowed by the profile, and one pass made.
    void StartDemoGame() {
        m_host.UseGameFolder(testsupport::BuiltDemoGame());
        m_host.WriteProfile("Vorrel Demo", "fullscreen=\"0\"");
        m_host.Options().registerGameLayer = [this] {
            game::RegisterGameLayer();
            testsupport::RegisterTestScenes(m_scenes);
        };
        ASSERT_TRUE(m_host.Start());
        m_host.Pass();
    }

    // The log outlives the game whose scenes write into it.
    testsupport::SceneLog m_scenes;
    testsupport::GameHost m_host;
};

// The level tests build their level on the started demo game, as the game object does, and drive
// it with their own clock.
template <typename Level> class LevelHostTest : public DemoGameHostTest {
protected:
    void SetUp() override {
        StartDemoGame();
        SeedRandom(7);
    }
    void TearDown() override { m_level.reset(); }

    // Message 20 with the apply-save flag, then Init; the warnings on the way are kept, and what
    // the new level asks of its services from its first step on.
    bool BuildLevel(bool applySave) {
        ::testing::internal::CaptureStderr();
        m_services.Clear();
        m_level = std::make_unique<Level>();
        m_level->SetServiceObserver(&m_services);
        m_level->OnMessage(kMsgApplySaveFollows, applySave ? 1 : 0);
        const bool built = m_level->Init();
        m_warnings = CapturedLines(::testing::internal::GetCapturedStderr());
        return built;
    }
    // The start value the game holds for the level (command 22), then the build.
    bool BuildWithStart(int startValue, bool applySave) {
        m_host.Game().Command(kCmdSetSceneParameter, startValue);
        return BuildLevel(applySave);
    }

    // One frame of the level at the current time, then the clock moves on.
    virtual void Pass(std::uint32_t ms = 20) = 0;
    void PassFor(std::uint32_t ms) {
        for (std::uint32_t spent = 0; spent < ms; spent += 20)
            Pass();
    }
    // Passes until done() (at most ms); false when it did not come.
    template <typename Done> bool PassUntil(Done done, std::uint32_t ms = 10000) {
        for (std::uint32_t spent = 0; spent <= ms; spent += 20) {
            if (done())
                return true;
            Pass();
        }
        return done();
    }

    // The dialogue that runs, or the one waiting for its delay; empty for none.
    std::u16string Dialog() {
        const auto& run = m_level->GetRunState();
        if (!run.pendingId.empty())
            return run.pendingId;
        const auto& dialogs = m_level->GetDialogs();
        if (!run.running || run.dialogIndex < 0 || run.dialogIndex >= static_cast<int>(dialogs.size()))
            return u"";
        return dialogs[static_cast<std::size_t>(run.dialogIndex)].id;
    }
    // What draw puts into the game's renderer, read back; by default the level's whole frame.
    // Empty when nothing could be read.
    template <typename Draw> std::vector<std::uint32_t> DrawnFrame(Draw draw) {
        platform::gfx::Renderer* renderer =
            m_host.Game().GetRenderWindow() ? m_host.Game().GetRenderWindow()->GetRenderer() : nullptr;
        platform::gfx::PixelBuffer frame;
        if (!renderer)
            return {};
        SpriteHolder holder;
        holder.renderer = renderer;
        renderer->Clear();
        draw(holder);
        renderer->Present();
        if (!renderer->ReadPixels(frame))
            return {};
        return {frame.pixels.begin(), frame.pixels.end()};
    }
    std::vector<std::uint32_t> DrawnFrame() {
        return DrawnFrame([this](const SpriteHolder& holder) { m_level->Render(holder); });
    }

    LevelServiceLog& Services() { return m_services; }
    const LevelServiceLog& Services() const { return m_services; }

    // The current screen's id; empty for none.
    std::u16string Screen() {
        const std::u16string* id = m_level->GetCurrentScreenId();
        return id ? *id : std::u16string();
    }

    int Event(const char16_t* name) { return m_level->GetEventStore().GetEventValue(name); }
    void SetEvent(const char16_t* name, int value) { m_level->GetEventStore().SetEventValue(name, value); }
    void SetEvents(std::initializer_list<std::pair<const char16_t*, int>> events) {
        for (const auto& [name, value] : events)
            SetEvent(name, value);
    }
    // The same for a table row's list.
    void SetEvents(const std::vector<std::pair<const char16_t*, int>>& events) {
        for (const auto& [name, value] : events)
            SetEvent(name, value);
    }
    // Every find and item of the level taken at once, until the level counts everything
    // collected; false when it does not within 5 s.
    bool TakeEveryItem() {
        std::vector<std::u16string> ids;
        m_level->GetRootScreen()->CollectItemIds(ids, -1);
        for (const std::u16string& id : ids)
            m_level->TakeItemInstantly(id);
        return PassUntil([&] { return m_level->IsAllItemsCollected(); }, 5000);
    }
    CScreenItem* Item(const char16_t* id) { return m_level->FindItemById(id, -1, false); }
    // The cue was last played rather than stopped, whether or not its sound is heard.
    bool CuePlaying(const char16_t* cue) {
        const CSfxItem* item = m_level->GetLevelCues().Cue(m_level->GetLevelCues().FindCue(cue));
        return item && item->IsPlaying();
    }
    std::vector<std::string> Warnings() const { return m_warnings; }
    // Whether a warning on the way held the text.
    bool WarnedOf(const std::string& part) const {
        return std::any_of(m_warnings.begin(), m_warnings.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }
    // On until the current screen is the one named and no fade runs.
    bool ArriveAt(const char16_t* screen) {
        return PassUntil([&] { return Screen() == screen && !m_level->IsScreenFadeRunning(); }, 3000);
    }

    // Outlives the level that writes into it.
    LevelServiceLog m_services;
    std::unique_ptr<Level> m_level;
    std::vector<std::string> m_warnings;
    std::uint32_t m_now = 10000;
};

// A level whose frame runs its contact objects' actions too, as the frame's screen update does,
// built with a start value.
template <typename Level> class ActingLevelTest : public LevelHostTest<Level> {
protected:
    bool Build(bool applySave, int startValue) { return this->BuildWithStart(startValue, applySave); }
    void Pass(std::uint32_t ms = 20) override {
        this->m_level->Update(this->m_now);
        this->m_level->UpdateContactObjectActions(this->m_now);
        this->m_now += ms;
    }
};

} // namespace leveltest
