// The game run end to end: the real game object, booted in-process and headless on the
// generated demo game folder, with the engine showcase as the scene start-up asks for first,
// driven by the input scripts in scripts/. Captured frames are compared exactly with golden
// PNGs (tests/fixtures/golden/e2e_*.png; VORREL_UPDATE_GOLDEN=1 rewrites them, to be looked at
// before committing) and the sound output the runner mixed is checked for what was played.
#include "engine/audio/SoundMaster.h"
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/core/SceneRegistry.h"
#include "engine/scene/EditField.h"
#include "engine/scene/HorizSpin.h"
#include "platform/Audio.h"
#include "tests/e2e/RunFolders.h"
#include "tests/support/AudioAnalysis.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/ShowcaseScene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::GameHost;
using testsupport::PeakToneLevel;
using testsupport::Rms;
using Outcome = inputscript::ScriptRunner::Outcome;

// The demo content's title, which names the per-user folder.

// What the showcase went through, in its own time: 0 is its first update.
struct ShowcaseTrace {
    int scenesBuilt = 0;
    int lastTime = -1;
    // When the first update came, in the script run's time; -1 before it.
    std::int64_t startedAtMs = -1;
    // Runs after every update of the scene.
    std::function<void(int t, ShowcaseScene& scene)> observe;
};

class ObservedShowcase : public ShowcaseScene {
public:
    ObservedShowcase(EGame* game, ShowcaseTrace& trace) : ShowcaseScene(game), m_trace(trace) { ++m_trace.scenesBuilt; }

    void Update(std::uint32_t now) override {
        if (m_start < 0)
            m_start = now;
        const int t = static_cast<int>(static_cast<std::int64_t>(now) - m_start);
        ShowcaseScene::Update(now);
        if (m_trace.observe)
            m_trace.observe(t, *this);
        m_trace.lastTime = t;
    }

private:
    ShowcaseTrace& m_trace;
    std::int64_t m_start = -1;
};

class ShowcaseRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_host.UseBuiltDemoGame());
        // A window of the logical size (full screen would add its frame wait to every pass)
        // with the game's drawn cursor, and music loud enough to measure.
        m_host.WriteProfile(e2e::kDemoTitle,
                            "fullscreen=\"0\" special_cursor=\"1\" music_volume=\"60\" sound_volume=\"60\"");
        SceneRegistry::Instance().Register(kSceneLogos, [this](const SceneBuildContext& context) {
            return std::unique_ptr<EAbstractScene>(std::make_unique<ObservedShowcase>(context.game, m_trace));
        });
        ASSERT_TRUE(m_host.Start());
    }

    // Runs a script of scripts/; the sound output is kept from the showcase's first update on.
    GameHost::ScriptRun Run(const std::string& name) {
        GameHost::ScriptHooks hooks;
        hooks.keepAudio = true;
        hooks.afterPass = [this](std::int64_t elapsedMs) {
            if (m_trace.startedAtMs < 0 && m_trace.lastTime == 0)
                m_trace.startedAtMs = elapsedMs - inputscript::kDefaultFrameMs;
        };
        GameHost::ScriptRun run = m_host.RunScriptFile(e2e::kScripts / name, hooks);
        const std::size_t skip = m_trace.startedAtMs < 0 ? run.audio.size()
                                                         : static_cast<std::size_t>(m_trace.startedAtMs) *
                                                               platform::audio::kOutputRate / 1000 * 2;
        run.audio.erase(run.audio.begin(),
                        run.audio.begin() + static_cast<std::ptrdiff_t>(std::min(skip, run.audio.size())));
        return run;
    }

    // Declared first: the showcase reports into it until the host has shut the game down.
    ShowcaseTrace m_trace;
    GameHost m_host;
};

TEST_F(ShowcaseRun, ScriptedSessionDrawsTheGoldenFramesPlaysItsSoundsAndExits) {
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
    m_trace.observe = [&](int t, ShowcaseScene& scene) {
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
    const GameHost::ScriptRun run = Run("showcase_session.txt");

    // The run ended through Escape, cleanly, after building the showcase once and whole.
    EXPECT_EQ(run.result.outcome, Outcome::GameQuit);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(m_host.Shutdown(), 0);
    EXPECT_EQ(m_trace.lastTime, 4000);
    EXPECT_EQ(m_trace.scenesBuilt, 1);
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

    EXPECT_EQ(run.captures.size(), 3u);
    for (const char* name : {"e2e_showcase_motion", "e2e_showcase_button_pressed", "e2e_showcase_typed_and_dragged"})
        testsupport::ExpectCapturedGolden(run.captures, name);

    // What it played, in the output mixed pass by pass. Until the click only the music sounds.
    const std::vector<float>& audio = run.audio;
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

// Only input ends the showcase: Escape or closing the window, both with exit code 0; without
// input it runs until the script ends, which is a clean end too.
TEST_F(ShowcaseRun, EscapeOrClosingTheWindowEndsTheRunWithExitCodeZero) {
    struct Case {
        const char* script;
        Outcome outcome;
        int lastTime;
    };
    const Case cases[] = {
        {"showcase_escape.txt", Outcome::GameQuit, 200},
        {"showcase_close.txt", Outcome::GameQuit, 200},
        {"showcase_idle.txt", Outcome::ScriptEnded, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        if (!m_host.IsStarted()) {
            m_trace = ShowcaseTrace{};
            ASSERT_TRUE(m_host.Start());
        }
        const GameHost::ScriptRun run = Run(c.script);
        EXPECT_EQ(run.result.outcome, c.outcome);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(m_host.Shutdown(), 0);
        EXPECT_EQ(m_trace.lastTime, c.lastTime);
    }
}

} // namespace
