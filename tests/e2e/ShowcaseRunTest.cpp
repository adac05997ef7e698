// The game run end to end: the entry function, in-process and headless, on the generated demo
// game folder, with the engine showcase as the scene the start-up asks for first. A script feeds
// input through the platform's event queue on a hand-driven clock; frames at fixed scene times
// are compared exactly with golden PNGs (tests/fixtures/golden/e2e_*.png; VORREL_UPDATE_GOLDEN=1
// rewrites them, to be looked at before committing) and the sound output, mixed by hand, is
// checked for what was played.
#include "engine/audio/SoundMaster.h"
#include "engine/core/EntryPoint.h"
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/core/GameTitle.h"
#include "engine/core/SceneRegistry.h"
#include "engine/data/DataPack.h"
#include "engine/data/TextTable.h"
#include "engine/graphics/RenderWindow.h"
#include "engine/scene/AviObject.h"
#include "engine/scene/EditField.h"
#include "engine/scene/HorizSpin.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Platform.h"
#include "tests/e2e/ShowcaseScene.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace gfx = platform::gfx;
using platform::events::Event;
using platform::events::EventType;

const fs::path kGame = VORREL_DEMO_GAME;
// The demo content's title, which names the per-user folder.
constexpr const char* kDemoTitle = "Vorrel Demo";
constexpr int kStepMs = 20;
constexpr int kFramesPerStep = platform::audio::kOutputRate * kStepMs / 1000;

Event Mouse(EventType type, int x, int y) {
    Event event;
    event.type = type;
    event.x = x;
    event.y = y;
    event.button = platform::events::MouseButton::Left;
    event.keyFlags = type == EventType::MouseButtonDown ? platform::events::kKeyFlagLeft : 0;
    return event;
}

Event Key(EventType type, std::uint8_t virtualKey) {
    Event event;
    event.type = type;
    event.virtualKey = virtualKey;
    return event;
}

Event Typed(std::u16string text) {
    Event event;
    event.type = EventType::Text;
    event.text = std::move(text);
    return event;
}

Event Plain(EventType type) {
    Event event;
    event.type = type;
    return event;
}

// Times are milliseconds of scene time: 0 is the showcase's first update.
struct Script {
    // Queued at their time; the frame loop takes one event per pass.
    std::vector<std::pair<int, Event>> events;
    // Golden names by the scene time whose state the frame shows.
    std::map<int, std::string> captures;
    // Runs after every update of the scene.
    std::function<void(int t, ShowcaseScene& scene)> observe;
    // The scene ends the game itself here, so a script whose input fails cannot hang the run.
    int deadlineMs = 20000;
};

struct RunResult {
    int exitCode = -2;
    std::map<std::string, gfx::PixelBuffer> frames;
    // Interleaved stereo from scene time 0, one step of output per update.
    std::vector<float> audio;
    int lastTime = -1;
    bool deadlineHit = false;
    int scenesBuilt = 0;
};

// The showcase with the script running at the end of each of its updates: it reads back the
// frame the pass has just presented, mixes a step of the silent output, queues input and moves
// the hand-driven clock on by one step.
class ScriptedShowcase : public ShowcaseScene {
public:
    ScriptedShowcase(EGame* game, const Script& script, RunResult& result)
        : ShowcaseScene(game), m_script(script), m_result(result) {
        ++m_result.scenesBuilt;
    }

    void Update(std::uint32_t now) override {
        if (m_start < 0)
            m_start = static_cast<std::int64_t>(now);
        const int t = static_cast<int>(static_cast<std::int64_t>(now) - m_start);
        // Render runs before Update in a pass: what was presented is the state of the last update.
        if (const auto it = m_script.captures.find(m_lastTime); it != m_script.captures.end()) {
            gfx::PixelBuffer frame;
            const ERenderWindow* window = GetGame() ? GetGame()->GetRenderWindow() : nullptr;
            if (window && window->GetRenderer() && window->GetRenderer()->ReadPixels(frame))
                m_result.frames[it->second] = std::move(frame);
        }
        ShowcaseScene::Update(now);
        if (m_script.observe)
            m_script.observe(t, *this);

        const std::size_t at = m_result.audio.size();
        m_result.audio.resize(at + static_cast<std::size_t>(kFramesPerStep) * 2, 0.0f);
        platform::audio::Mix(m_result.audio.data() + at, kFramesPerStep);

        for (const auto& [when, event] : m_script.events) {
            if (when == t) {
                EXPECT_TRUE(platform::events::PushEvent(event));
            }
        }
        if (t >= m_script.deadlineMs) {
            m_result.deadlineHit = true;
            GetGame()->Quit();
        }
        m_result.lastTime = t;
        m_lastTime = t;
        platform::clock::AdvanceMilliseconds(kStepMs);
    }

private:
    const Script& m_script;
    RunResult& m_result;
    std::int64_t m_start = -1;
    int m_lastTime = -1;
};

// Amplitude of the frequency in the mono mix of a span of the output (Goertzel).
double ToneLevel(const std::vector<float>& audio, int fromMs, int toMs, double hz) {
    const std::size_t first = static_cast<std::size_t>(fromMs) * platform::audio::kOutputRate / 1000;
    const std::size_t last =
        std::min(static_cast<std::size_t>(toMs) * platform::audio::kOutputRate / 1000, audio.size() / 2);
    const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * hz / platform::audio::kOutputRate);
    double s1 = 0.0;
    double s2 = 0.0;
    for (std::size_t i = first; i < last; ++i) {
        const double x = 0.5 * (audio[2 * i] + audio[2 * i + 1]);
        const double s = x + coefficient * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    const double n = static_cast<double>(last - first);
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    return n > 0 ? 2.0 * std::sqrt(std::max(power, 0.0)) / n : 0.0;
}

// The loudest the frequency gets in any 100 ms of the span, looked at every 20 ms.
double PeakToneLevel(const std::vector<float>& audio, int fromMs, int toMs, double hz) {
    double peak = 0.0;
    for (int at = fromMs; at + 100 <= toMs; at += 20)
        peak = std::max(peak, ToneLevel(audio, at, at + 100, hz));
    return peak;
}

double Rms(const std::vector<float>& audio, int fromMs, int toMs) {
    const std::size_t first = static_cast<std::size_t>(fromMs) * platform::audio::kOutputRate / 1000 * 2;
    const std::size_t last =
        std::min(static_cast<std::size_t>(toMs) * platform::audio::kOutputRate / 1000 * 2, audio.size());
    double sum = 0.0;
    for (std::size_t i = first; i < last; ++i)
        sum += static_cast<double>(audio[i]) * audio[i];
    return last > first ? std::sqrt(sum / static_cast<double>(last - first)) : 0.0;
}

void ExpectGolden(const RunResult& result, const std::string& name) {
    const auto found = result.frames.find(name);
    ASSERT_NE(found, result.frames.end()) << name << ": the run never showed that frame";
    testsupport::ExpectMatchesGolden(found->second, name);
}

class ShowcaseRun : public ::testing::Test {
protected:
    ShowcaseRun() : m_xdg("XDG_DATA_HOME", m_home.Path().string()) {}

    void SetUp() override {
        ASSERT_TRUE(fs::exists(kGame / "data" / "data_eng.pak")) << "the demo game folder is not generated";
        platform::clock::UseManualClock(1'000'000);
        platform::gfx::SetHeadlessDisplay(1280, 1024);
        m_oldGameFolder = platform::files::GameFolder();
        platform::files::SetGameFolder(kGame);
        // A window of the logical size (a full screen would sleep through every frame) with the
        // game's drawn cursor, and music loud enough to measure.
        m_home.WriteFile(std::string("Vorrel/") + kDemoTitle + "/profiles.xml",
                         "<object><object_params><param name=\"current_profile\" value=\"A\" />"
                         "<param name=\"profile\" value=\"A\" param=\"profile1.xml\"><settings fullscreen=\"0\" "
                         "special_cursor=\"1\" music_volume=\"60\" sound_volume=\"60\" /></param>"
                         "</object_params></object>");
        SceneRegistry::Instance().Register(kSceneLogos, [this](const SceneBuildContext& context) {
            return std::unique_ptr<EAbstractScene>(
                std::make_unique<ScriptedShowcase>(context.game, m_script, m_result));
        });
    }

    void TearDown() override {
        SceneRegistry::Instance().Unregister(kSceneLogos);
        ETextTable::Instance().Clear();
        GlobalDataPack().Close();
        SetGameTitle(u"");
        platform::files::SetGameFolder(m_oldGameFolder);
        platform::clock::UseRealClock();
    }

    void Run() {
        m_result = RunResult{};
        m_result.exitCode = RunGame(platform::BackendKind::Headless);
    }

    testsupport::TempDir m_home;
    testsupport::ScopedEnv m_xdg;
    fs::path m_oldGameFolder;
    Script m_script;
    RunResult m_result;
};

// Places on screen, from the showcase layout.
constexpr int kButtonX = 160;
constexpr int kButtonY = 460;
constexpr int kEditX = 800;
constexpr int kEditY = 460;
constexpr int kKnobX = 470;
constexpr int kKnobY = 448;

// The scripted session: hover and click the button, focus the edit field and type, drag the
// slider's knob to the left end, press Enter, then Escape.
TEST_F(ShowcaseRun, ScriptedSessionDrawsTheGoldenFramesPlaysItsSoundsAndExits) {
    using platform::input::kVkEscape;
    using platform::input::kVkReturn;
    m_script.events = {
        {1000, Mouse(EventType::MouseMove, kButtonX, kButtonY)},
        {1100, Mouse(EventType::MouseButtonDown, kButtonX, kButtonY)},
        {1140, Mouse(EventType::MouseButtonUp, kButtonX, kButtonY)},
        {1600, Mouse(EventType::MouseMove, kEditX, kEditY)},
        {1620, Mouse(EventType::MouseButtonDown, kEditX, kEditY)},
        {1640, Mouse(EventType::MouseButtonUp, kEditX, kEditY)},
        {1700, Typed(u"Hello, e2e!")},
        {2000, Mouse(EventType::MouseMove, kKnobX, kKnobY)},
        {2020, Mouse(EventType::MouseButtonDown, kKnobX, kKnobY)},
        {2060, Mouse(EventType::MouseMove, 400, kKnobY)},
        {2100, Mouse(EventType::MouseMove, 300, kKnobY)},
        {2140, Mouse(EventType::MouseButtonUp, 300, kKnobY)},
        {2600, Key(EventType::KeyDown, kVkReturn)},
        {2620, Key(EventType::KeyUp, kVkReturn)},
        {4000, Key(EventType::KeyDown, kVkEscape)},
    };
    m_script.captures = {
        {600, "e2e_showcase_motion"},
        {1200, "e2e_showcase_button_pressed"},
        {2540, "e2e_showcase_typed_and_dragged"},
    };

    struct Seen {
        int entries = 0;
        int skipped = -1;
        int buttonStateAt1200 = -1;
        bool focusedWhenShown = false;
        bool focusedAt3000 = true;
        std::u16string text;
        int sliderValue = -1;
        int videoStartsAt2900 = 0;
        int videoStartsAt3100 = 0;
        int musicTrack = -1;
        bool musicPlayingAt3400 = false;
        float musicVolumeAt3400 = -1.0f;
    } seen;
    m_script.observe = [&](int t, ShowcaseScene& scene) {
        switch (t) {
        case 0:
            seen.entries = scene.GetEntryCount();
            seen.skipped = scene.GetSkippedCount();
            seen.musicTrack = GetGame()->Command(kCmdGetMusicTrack, 0);
            break;
        case 1200:
            seen.buttonStateAt1200 = scene.GetButton() ? scene.GetButton()->GetState() : -1;
            break;
        case 2540:
            seen.focusedWhenShown = scene.GetEditField() && scene.GetEditField()->HasFocus();
            break;
        case 2900:
            seen.videoStartsAt2900 = scene.GetVideoStarts();
            break;
        case 3000:
            seen.focusedAt3000 = scene.GetEditField() && scene.GetEditField()->HasFocus();
            seen.text = scene.GetEditField() ? scene.GetEditField()->GetText() : u"";
            seen.sliderValue = scene.GetSlider() ? scene.GetSlider()->GetValue() : -1;
            break;
        case 3100:
            seen.videoStartsAt3100 = scene.GetVideoStarts();
            break;
        case 3400:
            if (const CSfxItem* music =
                    GetGame()->GetMusicTable().Cue(GetGame()->GetMusicTable().FindCue(EGame::kMusicTracks[0]))) {
                seen.musicPlayingAt3400 = GlobalSoundMaster().IsPlaying(music->Sound());
                seen.musicVolumeAt3400 = GlobalSoundMaster().GetVolume(music->Sound());
            }
            break;
        default:
            break;
        }
    };
    Run();

    // The run ended through Escape, cleanly, after building the showcase once and whole.
    EXPECT_EQ(m_result.exitCode, 0);
    EXPECT_FALSE(m_result.deadlineHit);
    EXPECT_EQ(m_result.lastTime, 4000);
    EXPECT_EQ(m_result.scenesBuilt, 1);
    EXPECT_EQ(seen.entries, 30);
    EXPECT_EQ(seen.skipped, 0);
    EXPECT_EQ(seen.musicTrack, 0);

    // What the input did.
    EXPECT_EQ(seen.buttonStateAt1200, EButton::kStatePressed);
    EXPECT_TRUE(seen.focusedWhenShown);
    EXPECT_FALSE(seen.focusedAt3000) << "Enter leaves the field";
    EXPECT_EQ(seen.text, u"Hello, e2e!");
    EXPECT_EQ(seen.sliderValue, 0);
    // The three-second clip starts again when it ends.
    EXPECT_EQ(seen.videoStartsAt2900, 1);
    EXPECT_EQ(seen.videoStartsAt3100, 2);

    for (const auto& [t, name] : m_script.captures)
        ExpectGolden(m_result, name);

    // What it played, in the output mixed step by step. Until the click only the music sounds.
    const std::vector<float>& audio = m_result.audio;
    EXPECT_GT(Rms(audio, 0, 1000), 0.01);
    // The button's click (1200 Hz) once its press has shown, and not before.
    EXPECT_LT(PeakToneLevel(audio, 0, 1100, 1200.0), 0.003);
    EXPECT_GT(PeakToneLevel(audio, 1100, 1800, 1200.0), 0.03);
    // Releasing the knob plays the noise and sets the music volume to the slider's 0.
    EXPECT_GT(Rms(audio, 2160, 2360), 0.02);
    // Enter in the field: the chime (880 Hz, then 1320 Hz).
    EXPECT_LT(PeakToneLevel(audio, 1700, 2600, 880.0), 0.01);
    EXPECT_GT(PeakToneLevel(audio, 2600, 3300, 880.0), 0.05);
    // Once the chime has died away nothing sounds: the music is still playing, at volume 0.
    EXPECT_LT(Rms(audio, 3400, 4000), 1e-4);
    EXPECT_TRUE(seen.musicPlayingAt3400);
    EXPECT_EQ(seen.musicVolumeAt3400, 0.0f);
}

// Only input ends the showcase: Escape or closing the window, both with exit code 0.
TEST_F(ShowcaseRun, EscapeOrClosingTheWindowEndsTheRunWithExitCodeZero) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, Event>> events;
        int lastTime;
        bool deadlineHit;
    };
    const Case cases[] = {
        {"Escape", {{200, Key(EventType::KeyDown, platform::input::kVkEscape)}}, 200, false},
        {"window closed", {{200, Plain(EventType::Quit)}}, 200, false},
        {"no input: runs on", {}, 600, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_script = Script{};
        m_script.events = c.events;
        m_script.deadlineMs = 600;
        Run();
        EXPECT_EQ(m_result.exitCode, 0);
        EXPECT_EQ(m_result.lastTime, c.lastTime);
        EXPECT_EQ(m_result.deadlineHit, c.deadlineHit);
    }
}

} // namespace
