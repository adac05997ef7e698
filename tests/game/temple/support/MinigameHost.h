#pragma once

#include "engine/data/EventSystem.h"
#include "engine/graphics/RenderWindow.h"
#include "engine/scene/AbstractScene.h"
#include "platform/Graphics.h"
#include "tests/support/HeadlessPlatform.h"
#include "tests/support/Packs.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace templetest {

// One temple minigame scene run in-process as the temple level runs it, on the built demo game:
// a headless window, the demo pack, the sound output, a hand-driven game time (kStepMs a frame),
// the pointer and buttons forwarded as the level forwards them, and every event the scene
// publishes recorded in order. Build it inside a test (it brings the platform up and takes it
// down with itself); the engine-wide reset runs after the scene is gone.
class MinigameHost : public event_system::IEventListener {
public:
    static constexpr std::uint32_t kStepMs = 20;
    static constexpr std::uint32_t kStartTime = 10000;

    // The scene the factory builds for this number (1-5); Scene() is null when it has none.
    explicit MinigameHost(int number);
    explicit MinigameHost(std::unique_ptr<EAbstractScene> scene);
    ~MinigameHost() override;
    MinigameHost(const MinigameHost&) = delete;
    MinigameHost& operator=(const MinigameHost&) = delete;

    // False when the platform, the window or the demo pack could not be had.
    bool Ready() const { return m_ready; }
    // Subscribes to every result code, then the scene's Init; its answer.
    bool Init();

    EAbstractScene* Scene() const { return m_scene.get(); }
    template <typename T> T& As() const { return dynamic_cast<T&>(*m_scene); }

    // The game time the next update gets.
    std::uint32_t Now() const { return m_now; }
    // One frame: Update(now), then the time moves on by kStepMs.
    void Step();
    // Frames until at least ms have passed.
    void Pass(std::uint32_t ms);
    // Frames until done() holds (checked before each frame); false when maxMs passed first.
    bool PassUntil(const std::function<bool()>& done, std::uint32_t maxMs);

    // Input in the logical 1024 x 768 screen; each returns the scene's answer.
    int Press(int x, int y);
    int SecondPress(int x, int y);
    int Release(int x, int y);
    int RightPress(int x, int y);
    void Move(int x, int y);
    void Key(int key);
    // A move to the point, then a press there: what a player's click does.
    int Click(int x, int y);
    int Message(int code, int parameter = 0);

    // The scene rendered alone on black and read back.
    platform::gfx::PixelBuffer Frame();

    // Codes of the events the scene published, in order.
    const std::vector<int>& Results() const { return m_results; }
    int ResultCount(int code) const;

    bool OnEvent(void* sender, event_system::CEvent* event) override;

private:
    void Start();

    testsupport::HeadlessPlatform m_platform;
    testsupport::ScopedGameFolder m_gameFolder;
    ERenderWindow m_window;
    std::unique_ptr<EAbstractScene> m_scene;
    std::vector<int> m_results;
    std::uint32_t m_now = kStartTime;
    bool m_ready = false;
    bool m_sound = false;
};

} // namespace templetest
