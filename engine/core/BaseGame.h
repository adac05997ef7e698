#pragma once

#include "engine/core/GameClock.h"
#include "engine/scene/SpriteHolder.h"

#include <cstdint>
#include <memory>
#include <string_view>

class ERenderWindow;

namespace platform::events {
struct Event;
}

// The engine's application frame: owns the render window, keeps the game clock with its
// pauses and the running flag, and defines what the window procedure calls.
class EBaseGame {
public:
    // Handles one event of the window system; the frame loop passes every event to it.
    using WindowProc = int (*)(const platform::events::Event& event);

    EBaseGame();
    virtual ~EBaseGame();
    EBaseGame(const EBaseGame&) = delete;
    EBaseGame& operator=(const EBaseGame&) = delete;

    virtual void SetWindowProc(WindowProc proc) { m_windowProc = proc; }
    virtual WindowProc GetWindowProc() const { return m_windowProc; }
    virtual int Command(int code, std::intptr_t parameter);

    // The pause starts at the last clock reading; notifyWindow makes the render window
    // inactive (the frame loop then stops rendering and updating).
    virtual void Pause(bool notifyWindow);
    virtual void Resume(bool notifyWindow);
    virtual bool Start();
    // Releases the render window. Safe to call more than once.
    virtual void Shutdown();
    virtual void Render() = 0;
    virtual void Update(std::uint32_t now) = 0;

    // Input; x and y are logical coordinates. -1: nothing took it.
    virtual int OnLButtonDown(int x, int y, int keys);
    virtual int OnRButtonDown(int x, int y, int keys);
    virtual int OnLButtonDown2(int x, int y, int keys);
    virtual int OnLButtonUp(int x, int y, int keys);
    virtual void OnMouseMove(int x, int y, int keys);
    virtual void OnKeyDown(int keyCode, int keyData);
    virtual void OnKeyUp(int keyCode, int keyData);
    virtual void OnChar(int character, int keyData);
    virtual void SetPaused(bool paused);
    // Whether the game shows the desktop's wide size in full screen; the menus ask it of
    // whichever game object there is. The base has no such mode.
    virtual bool IsWideScreenMode() const { return false; }

    // Milliseconds; pauseExcluded gives the game time, which stands still while paused.
    std::uint64_t GetTimeMs(bool pauseExcluded) { return m_clock.GetTimeMs(pauseExcluded); }
    bool IsPaused() const { return m_clock.IsPaused(); }
    bool IsRunning() const { return m_running; }
    void SetRunning() { m_running = true; }
    void Quit() { m_running = false; }
    // The session ends (the system logs out or shuts down, or the program is interrupted): the
    // game ends now, without a question, keeping what it can.
    virtual void EndSession() { Quit(); }
    // Ends the game with an exit code other than the normal 0 (a game that cannot go on).
    void Quit(int exitCode) {
        m_exitCode = exitCode;
        m_running = false;
    }
    int GetExitCode() const { return m_exitCode; }
    // The developer switch: shortcuts that can cost a player progress (a modified click that
    // ends a level and deletes its save) work only with it on. Off unless the boot turns it on.
    bool IsDeveloperMode() const { return m_developerMode; }
    void SetDeveloperMode(bool on) { m_developerMode = on; }
    // Seeds the engine's random generator on the first call only.
    void SeedRandomOnce(std::uint32_t seed);
    void ResetClock() { m_clock.Reset(); }

    // Null after Shutdown.
    ERenderWindow* GetRenderWindow() const { return m_renderWindow.get(); }
    // Draws nothing when there is no window.
    SpriteHolder GetSprite() const;
    // Recreates the render window when it is missing, then opens it. Opening the window
    // starts the running flag and clears the input block.
    bool CreateRenderWindow(std::u16string_view title, int width, int height, bool fullScreen);

private:
    std::unique_ptr<ERenderWindow> m_renderWindow;
    engine::GameClock m_clock;
    bool m_running = false;
    bool m_developerMode = false;
    int m_exitCode = 0;
    bool m_randomSeeded = false;
    WindowProc m_windowProc = nullptr;
};

// The one game object, null before the entry function makes it and after it is deleted.
EBaseGame* GameObject();
void SetGameObject(EBaseGame* game);
