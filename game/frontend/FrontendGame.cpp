/*
 * Forwards the menus' requests to the game object, its window, its fonts and its music. The game
 * and the window are looked up anew on every call and never kept, so the functions follow whatever
 * exists at that moment and turn a missing object into a neutral result.
 */
#include "game/frontend/FrontendGame.h"

#include "engine/audio/SoundMaster.h"
#include "engine/core/Game.h"
#include "engine/graphics/RenderWindow.h"
#include "engine/scene/FontCache.h"
#include "platform/Events.h"

#include <vector>

namespace frontend {

namespace {
// The game's own cache comes first; without a game the current cache is used, so a screen standing
// alone can still find fonts.
EFontCache* FontRegistry() {
    if (EGame* game = GetGame())
        return &game->GetFontCache();
    return EFontCache::Current();
}
} // namespace

int PostCommand(int code, std::intptr_t parameter) {
    EGame* game = GetGame();
    return game ? game->Command(code, parameter) : -1;
}

EFont* MenuFont(std::u16string_view fileName) {
    EFontCache* fonts = FontRegistry();
    return fonts && !fileName.empty() ? fonts->GetFont(fileName) : nullptr;
}

EFont* MenuFontNarrow(std::string_view fileName) {
    EFontCache* fonts = FontRegistry();
    return fonts && !fileName.empty() ? fonts->GetFontNarrow(fileName) : nullptr;
}

// The index is checked against the table before it is used. A track whose name has no cue in the
// music table is left alone.
void SetMusicTrackVolume(int track, float volume) {
    EGame* game = GetGame();
    if (game == nullptr || track < 0 || track >= static_cast<int>(std::size(EGame::kMusicTracks)))
        return;
    const SoundCueTable& music = game->GetMusicTable();
    if (const CSfxItem* cue = music.Cue(music.FindCue(EGame::kMusicTracks[track])))
        GlobalSoundMaster().SetVolume(cue->Sound(), volume, false);
}

namespace {
ERenderWindow* Window() {
    EGame* game = GetGame();
    return game ? game->GetRenderWindow() : nullptr;
}
} // namespace

// Either test is enough, and the DPI is asked for only when the mode test has not already decided.
// The rectangle's right and bottom edges are passed as the desktop's width and height.
bool DisplayNeedsFullScreen() {
    ERenderWindow* window = Window();
    if (window == nullptr)
        return false;
    platform::gfx::Rect desktop;
    window->GetDesktopRect(&desktop, true);
    std::vector<DisplayModeSize> modes;
    window->EnumDisplayModes(&modes);
    return EGame::NeedsFullScreenByModes(desktop.right, desktop.bottom, modes) ||
           EGame::NeedsFullScreenByDpi(platform::events::DesktopHorizontalDpi(), desktop.right, desktop.bottom);
}

bool IsWindowFullScreen() {
    const ERenderWindow* window = Window();
    return window && window->IsFullScreen();
}

bool IsWideScreenAvailable() {
    EGame* game = GetGame();
    return game && game->IsWideScreenAvailable();
}

bool IsWideScreenMode() {
    const EBaseGame* game = GameObject();
    return game && game->IsWideScreenMode();
}

void ChangeDisplayMode(int width, int height, bool fullScreen) {
    if (ERenderWindow* window = Window())
        window->ChangeMode(width, height, fullScreen);
}

// Both results are cleared first, so the caller never reads stale values when there is no window.
void GetDesktopSize(int& width, int& height) {
    width = 0;
    height = 0;
    if (ERenderWindow* window = Window()) {
        platform::gfx::Rect desktop;
        window->GetDesktopRect(&desktop, true);
        width = desktop.right;
        height = desktop.bottom;
    }
}

} // namespace frontend
