/*
 * Runs one scene on a platform, window, data pack and sound output that the host brings up itself
 * and closes after the scene is gone. Init subscribes the host before it initialises the scene, so
 * codes published during that call already reach OnEvent, which appends them to the results.
 * Stepping feeds the scene the time kept in m_now, while input goes straight to it and is answered
 * with -1 when there is no scene.
 */
#include "tests/game/temple/support/MinigameHost.h"

#include "engine/audio/SoundMaster.h"
#include "engine/data/DataPack.h"
#include "game/temple/minigames/MinigameProtocol.h"
#include "game/temple/minigames/TempleMinigames.h"
#include "tests/support/DemoGame.h"
#include "tests/support/DemoGameTest.h"

namespace templetest {
namespace {

// Every code a temple minigame publishes.
constexpr int kHostedResultCodes[] = {kMinigameFinished,    1, kMinigameCoverClosed, 3, kMinigameLastStarted,
                                      kMinigameBriefingGone};

} // namespace

MinigameHost::MinigameHost(int number) : m_gameFolder(testsupport::BuiltDemoGame()) {
    // The pack and sound output are opened before the factory builds the scene; a scene handed to
    // the other constructor already exists by then.
    Start();
    m_scene = MakeTempleMinigame(number);
}

MinigameHost::MinigameHost(std::unique_ptr<EAbstractScene> scene)
    : m_gameFolder(testsupport::BuiltDemoGame()), m_scene(std::move(scene)) {
    Start();
}

void MinigameHost::Start() {
    // The chain stops at the first failure. Sound has its own flag, so a host without it still
    // counts as ready and skips FreeAll at the end.
    m_ready = m_platform.Started() && m_window.Create(u"temple minigame", 1024, 768, false) &&
              GlobalDataPack().Open(testsupport::BuiltDemoPack());
    m_sound = m_ready && GlobalSoundMaster().Init();
}

MinigameHost::~MinigameHost() {
    if (m_scene) {
        m_scene->RemoveAllListeners();
        m_scene->RemoveAllObjects(true);
    }
    // The scene's cue table frees its sounds as it goes: before the sound output stops.
    m_scene.reset();
    if (m_sound)
        GlobalSoundMaster().FreeAll();
    GlobalDataPack().Close();
    m_window.Release();
}

bool MinigameHost::Init() {
    if (!m_scene)
        return false;
    for (int code : kHostedResultCodes)
        m_scene->Subscribe(code, this);
    return m_scene->Init();
}

void MinigameHost::Step() {
    if (m_scene)
        m_scene->Update(m_now);
    // Time moves on even without a scene, otherwise the loops in Pass and PassUntil would not end.
    m_now += kStepMs;
}

void MinigameHost::Pass(std::uint32_t ms) {
    const std::uint32_t end = m_now + ms;
    // Whole frames only: Pass(50) runs three and moves the time on by 60 ms.
    while (m_now < end)
        Step();
}

bool MinigameHost::PassUntil(const std::function<bool()>& done, std::uint32_t maxMs) {
    const std::uint32_t end = m_now + maxMs;
    // The condition is tested before the limit, so one that comes true in the last allowed frame
    // still counts, and a limit of 0 tests it once.
    while (!done()) {
        if (m_now >= end)
            return false;
        Step();
    }
    return true;
}

int MinigameHost::Press(int x, int y) {
    return m_scene ? m_scene->OnLButtonDown(x, y, 0) : -1;
}

int MinigameHost::SecondPress(int x, int y) {
    return m_scene ? m_scene->OnLButtonDown2(x, y, 0) : -1;
}

int MinigameHost::Release(int x, int y) {
    return m_scene ? m_scene->OnLButtonUp(x, y, 0) : -1;
}

int MinigameHost::RightPress(int x, int y) {
    return m_scene ? m_scene->OnRButtonDown(x, y, 0) : -1;
}

void MinigameHost::Move(int x, int y) {
    if (m_scene)
        m_scene->OnMouseMove(x, y, 0);
}

void MinigameHost::Key(int key) {
    if (m_scene)
        m_scene->OnKeyDown(key, 0);
}

int MinigameHost::Click(int x, int y) {
    Move(x, y);
    return Press(x, y);
}

int MinigameHost::Message(int code, int parameter) {
    return m_scene ? m_scene->OnMessage(code, parameter) : -1;
}

platform::gfx::PixelBuffer MinigameHost::Frame() {
    SpriteHolder holder;
    holder.renderer = m_window.GetRenderer();
    holder.mapping = m_window.GetSceneMapping();
    if (!holder.renderer)
        return {};
    return testsupport::DrawFrame(holder, [&](const SpriteHolder& h) {
        if (m_scene)
            m_scene->Render(h);
    });
}

int MinigameHost::ResultCount(int code) const {
    int count = 0;
    for (int result : m_results)
        count += result == code ? 1 : 0;
    return count;
}

bool MinigameHost::OnEvent(void*, event_system::CEvent* event) {
    if (event)
        m_results.push_back(event->m_type);
    return true;
}

} // namespace templetest
