#pragma once

#include "engine/core/GameCodes.h"
#include "engine/data/Strings.h"
#include "tests/game/scene/GameSceneTestEnv.h"

#include <cstdint>
#include <string>
#include <vector>

namespace scenetest {

// A level that records the screen hooks with the game time of the update they came in, ends its
// Render with the overlay and the menu as every level does, and lets the frame tests reach the
// scene's state.
class FrameLevel : public TestLevel {
public:
    struct HookCall {
        std::string what; // "change <from> <to> <fade>", "entered <id>", "shown <id>"
        int time = 0;
        bool operator==(const HookCall&) const = default;
    };

    void Render(const SpriteHolder& holder) override {
        GameScene::Render(holder);
        DrawFadeAndMenu(holder);
    }
    void OnScreenChange(const std::u16string* from, const std::u16string* to, int fade) override {
        Record("change " + Id(from) + " " + Id(to) + " " + std::to_string(fade));
    }
    void OnScreenEntered(const std::u16string* id) override {
        Record("entered " + Id(id));
        GameScene::OnScreenEntered(id);
    }
    void OnScreenShown(const std::u16string* id) override {
        Record("shown " + Id(id));
        GameScene::OnScreenShown(id);
    }
    bool CanFollowArrow(CGameScreen* target) override { return followArrows && GameScene::CanFollowArrow(target); }

    std::uint8_t FocusAlpha() const { return m_focusAlpha; }
    int FadeTimer(int step) const { return m_fadeTimers[static_cast<std::size_t>(step)]; }
    int HighlightedLink() const { return m_highlightedLink; }
    void SetWordHintChoosing(bool choosing) { m_wordHintState = choosing ? kHintChoosing : kHintCharging; }
    // The screen becomes current without a change (no hooks).
    void MakeCurrent(CGameScreen* screen) { m_currentScreen = screen; }

    std::vector<HookCall> hooks;
    bool followArrows = true;

private:
    static std::string Id(const std::u16string* id) { return id ? Utf8FromWide(*id) : std::string("(null)"); }
    void Record(std::string what) { hooks.push_back({std::move(what), GetLastUpdate()}); }
};

// The demo level (or a variant of its file) built as the game object builds it, as a FrameLevel.
class FrameSceneTest : public GameSceneTest {
protected:
    bool BuildFrameLevel() {
        m_level = std::make_unique<FrameLevel>();
        bool built = false;
        m_warnings = leveltest::Warnings([&] {
            m_level->OnMessage(kMsgApplySaveFollows, 0);
            built = m_level->Init();
        });
        return built;
    }
    FrameLevel& Level() { return static_cast<FrameLevel&>(*m_level); }
    // One update every step ms from `from` up to and including `to`.
    void Run(std::uint32_t from, std::uint32_t to, std::uint32_t step = 20) {
        for (std::uint32_t now = from; now <= to; now += step)
            m_level->Update(now);
    }
    // The demo level file with `from` replaced by `to` (once, which must be there).
    static std::string DemoLevelWith(const std::string& from, const std::string& to) {
        std::string text = DemoEntry(u"data\\scr_eng\\levels\\demo01.xml");
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
        return text;
    }
};

} // namespace scenetest
