#pragma once

#include "game/story/ComicsActionReactors.h"
#include "game/story/ComicsScene.h"
#include "tests/game/story/StoryTestEnv.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace storytest {

// Records the codes a publisher sends.
class EventRecorder : public event_system::IEventListener {
public:
    // Listens to codes 0 to 4 of the publisher.
    void Listen(event_system::CEventPublisher& publisher);
    bool OnEvent(void* sender, event_system::CEvent* event) override;
    // The codes so far; clears them.
    std::vector<int> Take();

    std::vector<int> codes;
};

// The comics player alone, with its notifications recorded ("start <id>", "end") and the events
// of its own publisher and of its action player.
class TestComics : public ComicsScene {
public:
    TestComics();
    void OnComicsStart(std::u16string id) override;
    void OnComicsEnd() override;
    void OnComicsUpdate(std::uint32_t) override { ++updates; }
    // The lines so far; clears them.
    std::vector<std::string> Take();

    std::vector<std::string> log;
    EventRecorder events; // the comics player's own: 0, 1, 2
    EventRecorder player; // the action player's: 0 to 4
    int updates = 0;
};

// The comics on the built demo game: the aspect level's classic comics and the opening's action
// comics, with their texts.
class ComicsTest : public StoryTest {
protected:
    static constexpr const char16_t* kClassicLevel = u"data\\scr_eng\\levels\\demo_aspects.xml";
    static constexpr const char16_t* kActionLevel = u"data\\scr_eng\\levels\\level00_raskopki21_mm.xml";
    static constexpr const char16_t* kSparkleEntry = u"data\\anim\\particles\\hint_filled.xml";
    // Black particles: additive, they leave no trace in a frame.
    static constexpr const char* kSparkleFixture =
        "<object><object_params><param name='sprite_filename' value='interface1/black_point.xml'/></object_params>"
        "</object>";

    void TearDown() override;
    // The demo pack with the opening's texts too, and a sparkle of its own.
    void OpenComicsPack();
    // The same, with these entries added or replaced (the sparkle's too) and those removed.
    void OpenComicsPackWith(const std::vector<std::pair<std::u16string, std::string>>& replaced,
                            const std::vector<std::u16string>& removed = {});
    // A player that read the pack's level file and loaded its resources.
    TestComics& Load(std::u16string_view levelEntry);
    // A player that read this text (a level root) and loaded its resources.
    TestComics& LoadText(std::string_view xml);
    TestComics& Comics() { return *m_comics; }
    CComicsScene2& Player() { return m_comics->GetComics2(); }
    // Updates the player every step ms from..to (inclusive); the last time.
    std::uint32_t Run(std::uint32_t from, std::uint32_t to, std::uint32_t step = 20);
    // Runs until the condition holds or limit passes; the time it held (or limit).
    std::uint32_t RunUntil(std::uint32_t from, std::uint32_t limit, const std::function<bool()>& done,
                           std::uint32_t step = 20);
    platform::gfx::PixelBuffer ComicsFrame();

    std::unique_ptr<TestComics> m_comics;
};

} // namespace storytest
