#include "tools/input_script/ScriptRunner.h"

#include "engine/core/EntryPoint.h"
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/core/SceneRegistry.h"
#include "engine/graphics/RenderWindow.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/Input.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace inputscript {
namespace {

using platform::events::Event;
using platform::events::EventType;
using platform::events::MouseButton;

constexpr std::uint8_t kVkTab = 0x09;
constexpr std::uint8_t kVkSpace = 0x20;
// Name of the profile a start request makes when nobody has one.
constexpr const char16_t* kStartProfileName = u"Player";

bool ParseWholeInt(std::string_view word, int& out) {
    const auto [next, error] = std::from_chars(word.data(), word.data() + word.size(), out);
    return !word.empty() && error == std::errc() && next == word.data() + word.size();
}

// The character the window system sends after these keys' presses.
char16_t ControlCharacter(std::uint8_t virtualKey) {
    switch (virtualKey) {
    case platform::input::kVkBack:
    case kVkTab:
    case kVkSpace:
    case platform::input::kVkReturn:
    case platform::input::kVkEscape:
        return virtualKey;
    default:
        return 0;
    }
}

void Push(const Event& event) {
    if (!platform::events::PushEvent(event))
        std::fprintf(stderr, "input script: the event queue refused an event\n");
}

// How far the clock moves before a pass of a timed step with `left` ms to go, when the pass then
// waits `wait` ms on its own: the frame time, less on the last passes so that the step ends on
// its time. A rest shorter than the wait could not end exactly, so the move leaves the next pass
// a whole wait instead.
int MoveBeforeStepPass(std::int64_t left, int frameMs, int wait) {
    std::int64_t move = std::min<std::int64_t>(frameMs, left - wait);
    const std::int64_t rest = left - move - wait;
    if (rest > 0 && rest < wait)
        move = left - 2 * static_cast<std::int64_t>(wait);
    return static_cast<int>(std::clamp<std::int64_t>(move, 0, frameMs));
}

} // namespace

bool ParseStartRequest(std::string_view text, StartRequest& out) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return false;
    StartRequest request;
    if (!ParseWholeInt(text.substr(0, colon), request.scene) || !ParseWholeInt(text.substr(colon + 1), request.value))
        return false;
    if (request.scene < kFirstSceneId || request.scene > kLastSceneId)
        return false;
    out = request;
    return true;
}

int ScriptRunner::Result::Status(int gameExitCode) const {
    switch (outcome) {
    case Outcome::ScriptEnded:
        return kStatusScriptEnded;
    case Outcome::GameQuit:
        return gameExitCode;
    case Outcome::ExpectFailed:
    case Outcome::CaptureFailed:
        return kStatusStepFailed;
    case Outcome::WhenTimedOut:
        return kStatusWhenTimedOut;
    }
    return kStatusStepFailed;
}

ScriptRunner::ScriptRunner(EGame& game, std::function<void(int advanceMs)> pass, Settings settings)
    : m_game(game), m_pass(std::move(pass)), m_settings(std::move(settings)) {
    if (m_settings.frameMs <= 0)
        m_settings.frameMs = kDefaultFrameMs;
    m_startUs = platform::clock::NowMicroseconds();
    m_startPending = m_settings.start.has_value();
}

std::int64_t ScriptRunner::ElapsedMs() const {
    return (platform::clock::NowMicroseconds() - m_startUs) / 1000;
}

namespace {

// Whether the frame presented last when step `index` ends is the one a capture takes: the step
// is that capture, or the steps after it up to the capture make no pass.
bool FrameIsCaptured(const std::vector<ScriptStep>& steps, std::size_t index) {
    if (steps[index].kind == StepKind::Capture)
        return true;
    for (std::size_t next = index + 1; next < steps.size(); ++next) {
        switch (steps[next].kind) {
        case StepKind::Capture:
            return true;
        case StepKind::At:
        case StepKind::Wait:
        case StepKind::WhenScene:
        case StepKind::Click:
        case StepKind::RightClick:
            return false;
        default:
            break;
        }
    }
    return false;
}

} // namespace

ScriptRunner::Result ScriptRunner::Run(const InputScript& script) {
    Result result;
    for (std::size_t index = 0; index < script.steps.size(); ++index) {
        const ScriptStep& step = script.steps[index];
        m_stepCaptured = FrameIsCaptured(script.steps, index);
        if (!m_game.IsRunning())
            result.outcome = Outcome::GameQuit;
        else if (RunStep(step, result) == StepEnd::Next)
            continue;
        result.line = step.line;
        break;
    }
    result.elapsedMs = ElapsedMs();
    const char* what = nullptr;
    switch (result.outcome) {
    case Outcome::ExpectFailed:
        what = "expect scene failed: the current scene is %d";
        break;
    case Outcome::WhenTimedOut:
        what = "when scene timed out: the current scene is %d";
        break;
    case Outcome::CaptureFailed:
        what = "capture failed (current scene %d)";
        break;
    default:
        break;
    }
    if (what) {
        std::fprintf(stderr, "%s:%d: ", script.name.c_str(), result.line);
        std::fprintf(stderr, what, m_game.GetCurrentSceneId());
        std::fprintf(stderr, " at %lld ms\n", static_cast<long long>(result.elapsedMs));
    }
    return result;
}

ScriptRunner::StepEnd ScriptRunner::RunStep(const ScriptStep& step, Result& result) {
    switch (step.kind) {
    case StepKind::At:
        return PassUntil(step.value, result);
    case StepKind::Wait:
        return PassUntil(ElapsedMs() + step.value, result);
    case StepKind::WhenScene: {
        const std::int64_t deadline = ElapsedMs() + kWhenTimeoutMs;
        // The pass that hands a scene over has already presented the loading screen's frame:
        // a capture right after the step must show the scene itself.
        while (!IsSceneSettled(step.value) || m_game.GetDrawnSceneId() != step.value) {
            if (ElapsedMs() >= deadline) {
                result.outcome = Outcome::WhenTimedOut;
                return StepEnd::Stop;
            }
            if (!m_game.IsRunning()) {
                result.outcome = Outcome::GameQuit;
                return StepEnd::Stop;
            }
            Pass();
        }
        return StepEnd::Next;
    }
    case StepKind::ExpectScene:
        if (m_game.GetCurrentSceneId() != step.value) {
            result.outcome = Outcome::ExpectFailed;
            return StepEnd::Stop;
        }
        return StepEnd::Next;
    case StepKind::Move:
        MovePointerTo(step.x, step.y);
        return StepEnd::Next;
    case StepKind::Press:
    case StepKind::Release:
        MovePointerTo(step.x, step.y);
        PushMouse(step.kind == StepKind::Press ? 1 : -1, step.x, step.y);
        return StepEnd::Next;
    case StepKind::Click:
    case StepKind::RightClick: {
        const int button = step.kind == StepKind::Click ? 1 : 2;
        MovePointerTo(step.x, step.y);
        PushMouse(button, step.x, step.y, step.modifiers);
        Pass();
        PushMouse(-button, step.x, step.y, step.modifiers);
        return StepEnd::Next;
    }
    case StepKind::Drag:
        return Drag(step, result);
    case StepKind::Key: {
        Event event;
        event.type = EventType::KeyDown;
        event.virtualKey = step.virtualKey;
        event.systemKey = step.systemKey;
        Push(event);
        if (const char16_t c = step.systemKey ? 0 : ControlCharacter(step.virtualKey)) {
            Event character;
            character.type = EventType::Text;
            character.text.assign(1, c);
            Push(character);
        }
        event.type = EventType::KeyUp;
        Push(event);
        return StepEnd::Next;
    }
    case StepKind::Type: {
        Event event;
        event.type = EventType::Text;
        platform::input::AppendTextInputUtf16(step.text, event.text);
        Push(event);
        return StepEnd::Next;
    }
    case StepKind::Close: {
        Event event;
        event.type = EventType::Quit;
        Push(event);
        return StepEnd::Next;
    }
    case StepKind::Capture:
        if (!Capture(step.text)) {
            result.outcome = Outcome::CaptureFailed;
            return StepEnd::Stop;
        }
        return StepEnd::Next;
    }
    return StepEnd::Next;
}

ScriptRunner::StepEnd ScriptRunner::PassUntil(std::int64_t untilMs, Result& result) {
    while (ElapsedMs() < untilMs) {
        if (!m_game.IsRunning()) {
            result.outcome = Outcome::GameQuit;
            return StepEnd::Stop;
        }
        Pass(untilMs);
    }
    return StepEnd::Next;
}

void ScriptRunner::Pass(std::optional<std::int64_t> stepEndMs) {
    if (beforePass)
        beforePass(m_stepCaptured && (!stepEndMs || *stepEndMs - ElapsedMs() <= kCapturedTailMs));
    const int advance = stepEndMs
                            ? MoveBeforeStepPass(*stepEndMs - ElapsedMs(), m_settings.frameMs, FramePassWaitMs(m_game))
                            : m_settings.frameMs;
    const std::int64_t before = platform::clock::NowMicroseconds();
    if (m_pass)
        m_pass(advance);
    // The pass moves a hand-driven clock; one that leaves it standing would have the script wait
    // for ever.
    if (platform::clock::NowMicroseconds() == before)
        platform::clock::AdvanceMilliseconds(std::max(advance, 1));
    const std::int64_t ranAt = ElapsedMs();
    MixUpToNow();
    if (m_startPending && IsStartUpDone())
        ApplyStart();
    if (afterPass)
        afterPass(ranAt);
}

void ScriptRunner::MixUpToNow() {
    // Time the pass itself slept (an inactive window) is mixed too, so sound keeps to the clock.
    const std::int64_t due =
        (platform::clock::NowMicroseconds() - m_startUs) * platform::audio::kOutputRate / 1'000'000;
    const int frames = static_cast<int>(std::max<std::int64_t>(due - m_mixedFrames, 0));
    if (frames == 0)
        return;
    m_mixedFrames = due;
    // Sound nobody records only has to move on: ends and loops still come on time.
    if (!audioSink) {
        platform::audio::Advance(frames);
        return;
    }
    std::vector<float> out(static_cast<std::size_t>(frames) * platform::audio::kOutputChannels);
    platform::audio::Mix(out.data(), frames);
    audioSink(out.data(), frames);
}

bool ScriptRunner::IsSceneSettled(int id) const {
    return m_game.GetCurrentSceneId() == id && m_game.GetTargetSceneId() == kSceneNone &&
           m_game.GetRequestedSceneId() == id;
}

bool ScriptRunner::IsStartUpDone() const {
    const int current = m_game.GetCurrentSceneId();
    if (current == kSceneNone || !IsSceneSettled(current))
        return false;
    // With logos the game is started once they have handed over to what follows them.
    return current != kSceneLogos || !SceneRegistry::Instance().Has(kSceneLogos);
}

void ScriptRunner::ApplyStart() {
    m_startPending = false;
    const StartRequest& start = *m_settings.start;
    if (m_game.GetCurrentProfile() == nullptr) {
        CProfilesData& profiles = m_game.GetProfiles();
        profiles.Add(kStartProfileName, true);
        if (!profiles.Save())
            std::fprintf(stderr, "input script: cannot save the new profile in %s\n",
                         profiles.Folder().string().c_str());
    }
    m_game.Command(kCmdSetSceneParameter, start.value);
    m_game.Command(kCmdGoToScene, start.scene);
}

void ScriptRunner::WindowPoint(int x, int y, int& wx, int& wy) const {
    wx = x;
    wy = y;
    const ERenderWindow* window = m_game.GetRenderWindow();
    if (!window)
        return;
    // The smallest window pixel that maps back onto the logical point.
    const SceneMapping& mapping = window->GetSceneMapping();
    wx = mapping.offsetX + static_cast<int>(std::ceil(static_cast<float>(x) * mapping.scaleX - 1e-3f));
    wy = mapping.offsetY + static_cast<int>(std::ceil(static_cast<float>(y) * mapping.scaleY - 1e-3f));
}

void ScriptRunner::MovePointerTo(int x, int y) {
    // A button pressed somewhere else than the pointer is reaches the game as a move first,
    // as it would from a real pointer.
    if (x == m_pointerX && y == m_pointerY)
        return;
    m_pointerX = x;
    m_pointerY = y;
    PushMouse(0, x, y);
}

// The left button goes down at the start, the pointer moves once a pass along the straight line
// by the share of the time gone, and the button comes up at the end when the time is over.
ScriptRunner::StepEnd ScriptRunner::Drag(const ScriptStep& step, Result& result) {
    MovePointerTo(step.x, step.y);
    PushMouse(1, step.x, step.y);
    const std::int64_t startMs = ElapsedMs();
    const std::int64_t endMs = startMs + step.value;
    while (ElapsedMs() < endMs) {
        if (!m_game.IsRunning()) {
            result.outcome = Outcome::GameQuit;
            return StepEnd::Stop;
        }
        Pass(endMs);
        const double share = std::min(1.0, static_cast<double>(ElapsedMs() - startMs) / step.value);
        MovePointerTo(step.x + static_cast<int>(std::lround((step.toX - step.x) * share)),
                      step.y + static_cast<int>(std::lround((step.toY - step.y) * share)));
    }
    MovePointerTo(step.toX, step.toY);
    PushMouse(-1, step.toX, step.toY);
    return StepEnd::Next;
}

// button: 0 a move; 1 left, 2 right; negative a release of that button. modifiers: the
// kKeyFlag bits of the keys held with it.
void ScriptRunner::PushMouse(int button, int x, int y, int modifiers) {
    Event event;
    WindowPoint(x, y, event.x, event.y);
    const int flag = std::abs(button) == 2 ? platform::events::kKeyFlagRight : platform::events::kKeyFlagLeft;
    event.button = std::abs(button) == 2 ? MouseButton::Right : MouseButton::Left;
    if (button == 0) {
        event.type = EventType::MouseMove;
    } else if (button > 0) {
        event.type = EventType::MouseButtonDown;
        m_buttonFlags |= flag;
    } else {
        event.type = EventType::MouseButtonUp;
        m_buttonFlags &= ~flag;
    }
    event.keyFlags = m_buttonFlags | modifiers;
    Push(event);
}

bool ReadPresentedFrame(const EGame& game, platform::gfx::PixelBuffer& out) {
    const ERenderWindow* window = game.GetRenderWindow();
    platform::gfx::Renderer* renderer = window ? window->GetRenderer() : nullptr;
    platform::gfx::PixelBuffer frame;
    if (!renderer || !renderer->ReadPixels(frame) || frame.width <= 0 || frame.height <= 0)
        return false;
    const SceneMapping& mapping = window->GetSceneMapping();
    if (frame.width == kLogicalWidth && frame.height == kLogicalHeight && mapping.offsetX == 0 &&
        mapping.offsetY == 0 && mapping.scaleX == 1.0f && mapping.scaleY == 1.0f) {
        out = std::move(frame);
        return true;
    }
    // A bigger (full-screen) window: the logical screen's area of it, one sample per point.
    out.Resize(kLogicalWidth, kLogicalHeight);
    for (int y = 0; y < kLogicalHeight; ++y) {
        const int wy = std::clamp(mapping.offsetY + static_cast<int>((static_cast<float>(y) + 0.5f) * mapping.scaleY),
                                  0, frame.height - 1);
        for (int x = 0; x < kLogicalWidth; ++x) {
            const int wx =
                std::clamp(mapping.offsetX + static_cast<int>((static_cast<float>(x) + 0.5f) * mapping.scaleX), 0,
                           frame.width - 1);
            out.At(x, y) = frame.At(wx, wy);
        }
    }
    return true;
}

bool ScriptRunner::Capture(const std::string& name) {
    platform::gfx::PixelBuffer frame;
    if (!ReadPresentedFrame(m_game, frame))
        return false;
    if (captureSink)
        return captureSink(name, frame);
    const std::filesystem::path folder = m_settings.captureDir.empty() ? "." : m_settings.captureDir;
    std::vector<std::uint8_t> png;
    if (!platform::files::CreateFolderPath(folder) || !platform::gfx::EncodePng(frame, png) ||
        !platform::files::WriteFileAtomically(folder / (name + ".png"), png.data(), png.size())) {
        std::fprintf(stderr, "input script: cannot write %s\n", (folder / (name + ".png")).string().c_str());
        return false;
    }
    return true;
}

} // namespace inputscript
