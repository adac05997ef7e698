#pragma once

#include "platform/Graphics.h"
#include "tools/input_script/InputScript.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class EGame;

namespace inputscript {

// The clock moves this far per pass of the frame loop unless told otherwise.
constexpr int kDefaultFrameMs = 20;
// A "when scene" step gives up after this much game time.
constexpr int kWhenTimeoutMs = 120'000;
// The end of a timed step whose last frame is captured: more than one pass ever moves the clock
// (a frame, full-screen pacing, the 100 ms sleeps of the menus and of an inactive window), so
// its last pass always starts within it.
constexpr int kCapturedTailMs = 500;

// Exit statuses of a script run, beside the game's own when it quits during the script.
constexpr int kStatusScriptEnded = 0;
constexpr int kStatusBadScript = 2;
constexpr int kStatusStepFailed = 3;
constexpr int kStatusWhenTimedOut = 4;

// Where a script run starts instead of where a player would: once start-up is done the game
// stores value as the scene parameter and requests scene the way the level before it would.
struct StartRequest {
    int scene = 0;
    int value = 0;
};
// "<scene>:<value>"; false for anything else or a scene outside the scene table.
bool ParseStartRequest(std::string_view text, StartRequest& out);

// The frame the game presented last, as the logical 1024x768 screen (the logical area of a
// bigger window, one sample per point); false when there is none.
bool ReadPresentedFrame(const EGame& game, platform::gfx::PixelBuffer& out);

// Runs a script against a started game object. Each pass of the frame loop moves the clock on
// by the frame time (the pass function does it on a hand-driven clock; the runner when the pass
// did not), then the game may wait on its own (a full-screen update waits 10 ms). A timed step's
// last passes move the clock less, so that the step ends on its time: only a rest shorter than
// the game's own wait cannot, and ends that much later. Each pass is followed by the sound
// output being mixed for its time (moved on unheard when no audioSink takes it). Input goes
// through the platform's event queue, in window pixels, as the window system would send it.
class ScriptRunner {
public:
    struct Settings {
        int frameMs = kDefaultFrameMs;
        std::optional<StartRequest> start;
        // Captures are written here as <name>.png (created when missing).
        std::filesystem::path captureDir;
    };

    enum class Outcome {
        ScriptEnded,  // every step ran; the game is still running
        GameQuit,     // the game ended during the script
        ExpectFailed, // an "expect scene" step found another scene
        WhenTimedOut, // a "when scene" step waited in vain
        CaptureFailed // a frame could not be read or written
    };

    struct Result {
        Outcome outcome = Outcome::ScriptEnded;
        // The line of the step the run ended on; 0 when the script ended.
        int line = 0;
        std::int64_t elapsedMs = 0;
        // The exit status of the run, given the game's own exit code.
        int Status(int gameExitCode) const;
    };

    // pass runs one pass of the frame loop on the game, a hand-driven clock moved by its argument
    // (milliseconds, 0 to the frame time) before it.
    ScriptRunner(EGame& game, std::function<void(int advanceMs)> pass, Settings settings);

    // Takes a captured frame (the logical 1024x768 screen) instead of writing it; false fails
    // the run like a file that cannot be written.
    std::function<bool(const std::string& name, const platform::gfx::PixelBuffer& frame)> captureSink;
    // Receives the sound output of each pass, interleaved stereo at the output rate.
    std::function<void(const float* stereo, int frames)> audioSink;
    // Called after each pass with the clock's reading then (milliseconds since the run began).
    std::function<void(std::int64_t elapsedMs)> afterPass;
    // Called before each pass: whether the frame it presents may be the one a capture takes
    // (it is the step's last and no pass comes between the step and the capture). Timed steps
    // ("at", "wait", "drag") say so for the passes that start within kCapturedTailMs of their end.
    std::function<void(bool frameMayBeCaptured)> beforePass;

    // Failures are reported on stderr with the script's name and the step's line.
    Result Run(const InputScript& script);

    // Milliseconds of clock since the runner was made.
    std::int64_t ElapsedMs() const;
    // One pass with the clock, sound and start handling of a run; a timed step passes its end.
    void Pass(std::optional<std::int64_t> stepEndMs = std::nullopt);

private:
    enum class StepEnd { Next, Stop };
    StepEnd RunStep(const ScriptStep& step, Result& result);
    // Passes until the clock reads untilMs; Stop when the game quits first.
    StepEnd PassUntil(std::int64_t untilMs, Result& result);
    bool IsSceneSettled(int id) const;
    bool IsStartUpDone() const;
    void ApplyStart();
    void PushMouse(int step, int x, int y, int modifiers = 0);
    void MovePointerTo(int x, int y);
    StepEnd Drag(const ScriptStep& step, Result& result);
    void WindowPoint(int x, int y, int& wx, int& wy) const;
    bool Capture(const std::string& name);
    void MixUpToNow();

    EGame& m_game;
    std::function<void(int advanceMs)> m_pass;
    Settings m_settings;
    std::int64_t m_startUs = 0;
    std::int64_t m_mixedFrames = 0;
    bool m_startPending = false;
    int m_buttonFlags = 0;
    int m_pointerX = -1;
    int m_pointerY = -1;
    // The last frame of the step running is captured.
    bool m_stepCaptured = false;
};

} // namespace inputscript
