/*
 * Connects window events to the game object and drives single passes of the frame loop.
 * InitApplication installs MainWindowProc, RunFramePass polls an event and hands it to that
 * procedure, and the procedure updates the shared input block and calls the matching handler of
 * the game. Mouse positions are turned into scene coordinates before a handler sees them. Handlers
 * are skipped while there is no game object, but the input block is still kept up to date.
 */
#include "engine/core/EntryPoint.h"

#include "engine/audio/SoundMaster.h"
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/core/InputState.h"
#include "engine/data/DataPack.h"
#include "engine/graphics/RenderWindow.h"
#include "engine/graphics/TextureManager.h"
#include "platform/Clock.h"
#include "platform/Events.h"

#include <cstdint>

namespace {

constexpr int kInactiveSleepMs = 100;

// Whether the pointer is inside the window; the first move after start-up sends nothing.
bool g_pointerInside = true;

// The key-message data the handlers receive: repeat count 1, bit 30 the key's previous
// state, bit 31 set on release.
int KeyData(bool down, bool repeat) {
    // A first press gives 1, a repeated press 0x40000001 and a release 0xC0000001, which is
    // negative once it is an int. Handlers should therefore test the bits, not the sign or size of
    // the value.
    std::uint32_t data = 1;
    // A key being released was down before, so a release sets the previous-state bit as well.
    if (!down || repeat)
        data |= 1u << 30;
    if (!down)
        data |= 1u << 31;
    return static_cast<int>(data);
}

// Without a game or a window the coordinates pass through unchanged.
void ToScene(EBaseGame* game, int& x, int& y) {
    if (game && game->GetRenderWindow())
        game->GetRenderWindow()->WindowToScene(x, y);
}

// Called for a move as well as for PointerEntered, whichever comes first after the pointer left.
// The flag makes sure that the game gets one kCmdPointerEntered for each return and not one for
// every move.
void OnPointerBack(EBaseGame* game) {
    if (g_pointerInside)
        return;
    g_pointerInside = true;
    if (game)
        game->Command(kCmdPointerEntered, 0);
}

// The button state goes into the block before the handler runs, so a handler that reads the block
// sees the new state. The position in the block is not touched here and remains that of the last
// move; the handler gets the event's own position as arguments.
void OnMouseButton(EBaseGame* game, const platform::events::Event& event, bool down) {
    using platform::events::MouseButton;
    EInputState& input = GlobalInputState();
    const std::uint8_t state = down ? 1 : 0;
    switch (event.button) {
    case MouseButton::Middle:
        input.middleButton = state;
        return;
    case MouseButton::Right:
        input.rightButton = state;
        if (down && game) {
            int x = event.x;
            int y = event.y;
            ToScene(game, x, y);
            game->OnRButtonDown(x, y, event.keyFlags);
        }
        return;
    case MouseButton::Left:
        input.leftButton = state;
        if (game) {
            int x = event.x;
            int y = event.y;
            ToScene(game, x, y);
            if (down) {
                // Both press handlers get every left press; what the first returns does not hold
                // back the second.
                game->OnLButtonDown(x, y, event.keyFlags);
                game->OnLButtonDown2(x, y, event.keyFlags);
            } else {
                game->OnLButtonUp(x, y, event.keyFlags);
            }
        }
        return;
    }
}

} // namespace

int MainWindowProc(const platform::events::Event& event) {
    using platform::events::EventType;
    EBaseGame* game = GameObject();
    EInputState& input = GlobalInputState();
    switch (event.type) {
    case EventType::MouseMove: {
        int x = event.x;
        int y = event.y;
        ToScene(game, x, y);
        // The handlers still see the previous position in the block.
        if (game)
            game->OnMouseMove(x, y, event.keyFlags);
        input.OnMouseMove(x, y);
        OnPointerBack(game);
        break;
    }
    case EventType::MouseButtonDown:
        OnMouseButton(game, event, true);
        break;
    case EventType::MouseButtonUp:
        OnMouseButton(game, event, false);
        break;
    case EventType::KeyDown:
        // Keys pressed with Alt, Alt itself and F10 belong to the system.
        if (event.systemKey)
            break;
        // The block is updated before the handler here, the opposite of a mouse move, so OnKeyDown
        // already finds the key recorded.
        input.OnKeyDown(event.virtualKey);
        if (game)
            game->OnKeyDown(event.virtualKey, KeyData(true, event.repeat));
        break;
    case EventType::KeyUp:
        if (event.systemKey)
            break;
        input.OnKeyUp(event.virtualKey);
        if (game)
            game->OnKeyUp(event.virtualKey, KeyData(false, false));
        break;
    case EventType::Text:
        // One call for each UTF-16 unit, so a character stored as a surrogate pair arrives as two
        // calls. The 1 is a plain repeat count.
        if (game)
            for (char16_t unit : event.text)
                game->OnChar(unit, 1);
        break;
    case EventType::FocusGained:
        if (game)
            game->SetPaused(false);
        break;
    case EventType::FocusLost:
        if (game)
            game->SetPaused(true);
        break;
    case EventType::PointerLeft:
        g_pointerInside = false;
        if (game)
            game->Command(kCmdPointerLeft, 0);
        break;
    case EventType::PointerEntered:
        OnPointerBack(game);
        break;
    case EventType::Quit:
        // The one case that hands back the game's own answer instead of 0; RunFramePass ignores
        // the result.
        if (game)
            return game->Command(kCmdCloseWindow, 0);
        break;
    case EventType::EndSession:
        if (game)
            game->EndSession();
        break;
    case EventType::None:
        break;
    }
    return 0;
}

bool InitApplication(EGame& game) {
    game.SetWindowProc(&MainWindowProc);
    // Set before Start, so that code running during start-up already finds the input block.
    InputStatePointer = &GlobalInputState();
    // A second start in the same process must not inherit a pointer that had left the earlier
    // window.
    g_pointerInside = true;
    return game.Start();
}

// The game is shut down explicitly before it is deleted, and the caller's pointer is null
// afterwards. InputStatePointer is cleared last, so the game's destructor can still reach the
// input block through it.
void ShutdownApplication(std::unique_ptr<EGame>& game) {
    GlobalDataPack().Close();
    GlobalSoundMaster().FreeAll();
    if (game) {
        game->Shutdown();
        game.reset();
    }
    InputStatePointer = nullptr;
}

void RunFramePass(EBaseGame& game) {
    const ERenderWindow* window = game.GetRenderWindow();
    if (window && window->IsActive()) {
        game.Render();
        // The time is read after rendering, so a frame shows what the previous update left. Cut to
        // 32 bits, the game time wraps to 0 after about 49.7 days; code that compares times should
        // subtract them as unsigned values.
        game.Update(static_cast<std::uint32_t>(game.GetTimeMs(true)));
    } else {
        platform::clock::SleepMilliseconds(kInactiveSleepMs);
    }
    platform::events::Event event;
    // Polled in inactive passes too, since that is how a FocusGained event can wake the game. With
    // a sleep of 100 ms in each such pass, at most about ten events a second are handled while the
    // window is inactive.
    if (platform::events::PollEvent(event))
        if (const EBaseGame::WindowProc proc = game.GetWindowProc())
            proc(event);
    // A hand-driven clock waits for nothing: the texture the worker reads is done within the
    // pass, so a run's frames follow from its passes alone, however busy the machine is.
    if (platform::clock::IsManual())
        GlobalTextureManager().JoinWorker();
}

int FramePassWaitMs(const EGame& game) {
    // The test has to match the one in RunFramePass, or the wait given here would differ from the
    // sleep that the pass really makes.
    const ERenderWindow* window = game.GetRenderWindow();
    if (!window || !window->IsActive())
        return kInactiveSleepMs;
    return window->IsFullScreen() ? EGame::kFullScreenFrameWaitMs : 0;
}
