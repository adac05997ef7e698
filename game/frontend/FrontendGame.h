#pragma once

#include <cstdint>
#include <string_view>

class EFont;
class EGame;

// What the menus ask of the game object. Each call does nothing (or finds nothing) when there is
// no game object, so a single screen can live in a test without one.
namespace frontend {

// EGame::Command; -1 without a game object.
int PostCommand(int code, std::intptr_t parameter = 0);
// A font of the game's registry; null when it cannot be loaded.
EFont* MenuFont(std::u16string_view fileName);
// The name read through the code page, as the credits file gives it.
EFont* MenuFontNarrow(std::string_view fileName);
// Sets the volume (0..1) of a music track of the game (command 34 names the one playing) at
// once; nothing for -1 or a track that does not exist.
void SetMusicTrackVolume(int track, float volume);
// Whether the display cannot show the game in a window (too small, no usable mode, or too small
// for its DPI).
bool DisplayNeedsFullScreen();
// The game window's full-screen flag; false without a window.
bool IsWindowFullScreen();
// Whether the display has a wide mode.
bool IsWideScreenAvailable();
// The game's wide-screen mode.
bool IsWideScreenMode();
// Changes the display mode of the game window.
void ChangeDisplayMode(int width, int height, bool fullScreen);
// The desktop's size; 0 x 0 without a window.
void GetDesktopSize(int& width, int& height);

} // namespace frontend
