/*
 * Carries the game from start-up to shutdown. Start takes the single-instance lock, loads the
 * profiles, picks the screen mode from the current settings, opens the window and then loads the
 * cursor, music cues, events and diary, returning false at the first step the game cannot do
 * without. Its order matters, because later steps read what earlier ones set, such as the screen
 * flags and the renderer. Shutdown frees the scenes before the textures and the window, and does
 * nothing when repeated until Start runs again.
 */
#include "engine/core/Game.h"

#include "engine/audio/SoundMaster.h"
#include "engine/core/GameCodes.h"
#include "engine/core/GameTitle.h"
#include "engine/core/InputState.h"
#include "engine/data/DataPack.h"
#include "engine/data/Log.h"
#include "engine/data/Strings.h"
#include "engine/data/TextTable.h"
#include "engine/graphics/RenderWindow.h"
#include "engine/graphics/TextureManager.h"
#include "engine/scene/AbstractScene.h"
#include "engine/scene/Button.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/SystemCursor.h"

#include <tinyxml.h>

#include <iterator>

namespace {

constexpr int kMusicCueFlags = kCueStream | kCueLoop | kCueMusic;

// The game-wide events that open the diary's bookmarks, in the order the story sets them.
constexpr const char16_t* kBookmarkEvents[] = {
    u"open_bookmarks_state", u"dnevnik_open_recept",  u"recept_1half_take",     u"recept_2half_take",
    u"banker_scheme_take",   u"bank_poezd_scheme",    u"kuznica_podkova1_take", u"kuznica_podkova2_take",
    u"sherif_richagi",       u"hizhina_dnevnik_take", u"indeez_scheme_take",    u"dnevnik_medalion1",
    u"indeez_letter_take",   u"dnevnik_medalion2",    u"shaxta_scheme",         u"temple_posox",
    u"temple_gudget",        u"indeez_return_key",
};

} // namespace

// Null also when the current game object is some other kind of EBaseGame, so a caller has to check
// the result even while a game object exists.
EGame* GetGame() {
    return dynamic_cast<EGame*>(GameObject());
}

EGame::EGame() {
    // Taken only when the place is free, so a second game object does not push out the first. The
    // sound-cue host below follows the same rule, and the destructor gives up only what still
    // points to this object.
    if (GameObject() == nullptr)
        SetGameObject(this);
    m_profiles.SetHost(this);
    m_diaryBooks = GameParts::Instance().CreateDiaryBooks();
    // The cursor animates and blinks on the clock that keeps running while the game is paused.
    m_cursor.SetClock([this] { return static_cast<std::uint32_t>(GetTimeMs(false)); });
    if (GetSoundCueHost() == nullptr)
        SetSoundCueHost(this);
    // A button enabled again checks the pointer where the window last saw it.
    EButton::SetPointerSource([](int& x, int& y) {
        // Uses nothing of this object, so the source may stay installed after the game is deleted;
        // the destructor does not remove it.
        x = GlobalInputState().mouseX;
        y = GlobalInputState().mouseY;
    });
}

EGame::~EGame() {
    EGame::Shutdown();
    // Shutdown returns early if it has already run, so a scene put here since then is freed now,
    // while GameObject() can still return this game.
    m_next.reset();
    if (GetSoundCueHost() == this)
        SetSoundCueHost(nullptr);
    if (GameObject() == this)
        SetGameObject(nullptr);
}

bool EGame::CheckSingleInstance() {
    // A lock that cannot be taken at all (no writable per-user folder) does not stop the game.
    return m_instanceLock.Acquire(PerUserFolder()) != platform::InstanceLock::Result::HeldElsewhere;
}

bool EGame::NeedsFullScreenByModes(int desktopWidth, int desktopHeight, const std::vector<DisplayModeSize>& modes) {
    // A windowed client area of the logical size with its frame does not fit on a desktop of
    // that size either.
    if (desktopWidth <= ERenderWindow::kLogicalWidth || desktopHeight <= ERenderWindow::kLogicalHeight)
        return true;
    // One mode that is large enough in both directions settles it. An empty list falls through to
    // true, so full screen is also the answer when no modes are reported.
    for (const DisplayModeSize& mode : modes)
        if (mode.width >= ERenderWindow::kLogicalWidth && mode.height >= ERenderWindow::kLogicalHeight)
            return false;
    return true;
}

// Each listed DPI has a smallest desktop on which a window is still allowed. At 120 DPI a 1280x720
// desktop needs full screen because 720 is below 768; at 144 DPI 1920x1080 passes both limits and
// does not. A DPI outside the table, such as 192, never forces full screen by this rule.
bool EGame::NeedsFullScreenByDpi(int dpi, int desktopWidth, int desktopHeight) {
    struct Rule {
        int dpi;
        int minWidth;
        int minHeight;
    };
    constexpr Rule kRules[] = {{96, 1024, 768}, {120, 1280, 768}, {144, 1680, 1050}};
    for (const Rule& rule : kRules)
        if (dpi == rule.dpi)
            return desktopWidth < rule.minWidth || desktopHeight < rule.minHeight;
    return false;
}

// Gives the logical size unless the game is in full screen with the wide setting on and has a
// window to ask. Even then a desktop lower than the logical height keeps the logical size. Both
// flags must be set beforehand, as Start does.
void EGame::GetDisplayMode(int& width, int& height) {
    width = ERenderWindow::kLogicalWidth;
    height = ERenderWindow::kLogicalHeight;
    ERenderWindow* window = GetRenderWindow();
    if (!window || !m_fullScreen || !m_wideScreen)
        return;
    platform::gfx::Rect desktop;
    window->GetDesktopRect(&desktop, true);
    if (desktop.bottom >= ERenderWindow::kLogicalHeight) {
        width = desktop.right;
        height = desktop.bottom;
    }
}

bool EGame::Start() {
    // TinyXML by default shrinks each run of white space in text to one space. The setting is
    // shared by all documents and acts while parsing, so it comes before the first XML file is
    // read.
    TiXmlBase::SetCondenseWhiteSpace(false);
    // Arms Shutdown again; otherwise a game started anew after a shutdown would skip its clean-up
    // the next time.
    m_shutDown = false;

    if (!CheckSingleInstance()) {
        engine::LogInfo("another copy of the game is already running");
        return false;
    }
    ERenderWindow* window = GetRenderWindow();
    if (window)
        window->GetDesktopRect(nullptr, false);

    ETextTable::Instance().Clear();
    // A save cut off by a kill leaves its temporary file behind; with the lock held no other copy
    // of the game is writing one.
    platform::files::RemoveStaleTemporaries(PerUserFolder());
    m_profiles.SetFolder(PerUserFolder());
    m_profiles.Load(CProfilesData::kFileName);
    // A reference, so forcing full screen below changes the current settings themselves and not
    // just this run's copy.
    ProfileSettings& settings = GetCurrentSettings();

    if (window) {
        platform::gfx::Rect desktop;
        window->GetDesktopRect(&desktop, true);
        std::vector<DisplayModeSize> modes;
        window->EnumDisplayModes(&modes);
        if (NeedsFullScreenByModes(desktop.right, desktop.bottom, modes) ||
            NeedsFullScreenByDpi(platform::events::DesktopHorizontalDpi(), desktop.right, desktop.bottom))
            settings.fullscreen = 1;
    }
    // Both flags have to be in place before GetDisplayMode, which reads them to choose the size.
    m_fullScreen = settings.fullscreen != 0;
    m_wideScreen = settings.widescreen != 0;
    int width = 0;
    int height = 0;
    GetDisplayMode(width, height);

    // Success sets the running flag, so IsRunning() is true even if a later step fails. Callers
    // have to go by what Start returns.
    if (!CreateRenderWindow(GameTitle(), width, height, m_fullScreen)) {
        engine::LogWarning("cannot open the game window (%dx%d)", width, height);
        return false;
    }
    if (!InitGraphics())
        return false;
    m_cursor.SetSystemMode(settings.specialCursor == 0);

    // Without sound output the game runs silent.
    GlobalSoundMaster().Init();
    for (const char16_t* track : kMusicTracks)
        m_music.AddCue(track, track, kMusicCueFlags);

    if (!m_dialogSystem.Load(u"main_events.xml", EGameDialogSystem::kDefaultSound))
        return false;
    m_requestedId = kSceneLogos;
    m_targetId = kSceneNone;

    // Without it the full-screen side bars are not drawn.
    m_blackPoint.Load(u"interface1/black_point.xml");
    ETextTable::Instance().Load(u"rus", u"common_texts.xml");
    if (!LoadLoadingData(u"loading_data.xml"))
        return false;
    return InitDiaryBooks();
}

// A game without registered diary parts starts normally. Once there are parts, both books must
// initialise, bookmarks first, and the first failure stops the start and logs the reason if the
// parts give one.
bool EGame::InitDiaryBooks() {
    // Parts registered after the game object was made still count.
    if (!m_diaryBooks)
        m_diaryBooks = GameParts::Instance().CreateDiaryBooks();
    if (!m_diaryBooks)
        return true;
    for (const IDiaryBooks::Book book : {IDiaryBooks::Book::Bookmarks, IDiaryBooks::Book::History}) {
        if (m_diaryBooks->InitBook(book))
            continue;
        const std::string reason = m_diaryBooks->DescribeFailure(book);
        engine::LogWarning("cannot start: the diary's %s book cannot be initialised%s%s",
                           book == IDiaryBooks::Book::Bookmarks ? "bookmarks" : "history", reason.empty() ? "" : ": ",
                           reason.c_str());
        return false;
    }
    return true;
}

bool EGame::InitGraphics() {
    // The base version must be named: a plain Start() would call EGame::Start again, which is what
    // called this method. It also resets the clock, so time spent opening the window does not
    // count.
    if (!EBaseGame::Start())
        return false;
    ERenderWindow* window = GetRenderWindow();
    platform::gfx::Renderer* renderer = window ? window->GetRenderer() : nullptr;
    if (renderer == nullptr) {
        engine::LogWarning("cannot create the renderer");
        return false;
    }
    if (!m_cursor.Load(u"cursor/cursor.xml")) {
        engine::LogWarning("cannot start without the cursor (cursor/cursor.xml)");
        return false;
    }
    m_cursor.PlayAnimation(0, -1);
    m_cursor.SetOrientation(EAniObject::kOrientTopLeft);
    m_cursor.InitInput();
    // The drawn cursor or the system-cursor mode takes over from here.
    platform::cursor::ShowCursor(false);
    renderer->SetBlendMode(platform::gfx::BlendMode::Normal);
    return true;
}

bool EGame::LoadLoadingData(std::u16string_view fileName) {
    return m_loadingData.Load(fileName, [this](std::u16string_view name) { return m_fontCache.GetFont(name); });
}

void EGame::Shutdown() {
    // ShutdownApplication calls this and then deletes the game, whose destructor calls it again;
    // the flag turns the second call into nothing.
    if (m_shutDown)
        return;
    m_shutDown = true;
    m_applySave = false;
    m_pendingSave.reset();
    GlobalSoundMaster().FreeAll();
    // Scenes go first, then the cursor and side bars, then the textures. The window comes last, in
    // EBaseGame::Shutdown, because its renderer must outlive what is drawn with it.
    m_current.reset();
    // A scene still being built behind the loading screen goes too; nothing else would free it.
    m_next.reset();
    m_cursor.Unload(true);
    m_blackPoint.Unload(true);
    GlobalDataPack().Close();
    GlobalTextureManager().ReleaseAll();
    EBaseGame::Shutdown();
}

void EGame::WindowToScene(int& x, int& y) const {
    if (const ERenderWindow* window = GetRenderWindow())
        window->WindowToScene(x, y);
}

// Without a window the mapping is neutral: scale 1 here, offset 0 in GetSceneOffset, and
// WindowToScene leaves the point as it is.
PointF EGame::GetSceneScale() const {
    const ERenderWindow* window = GetRenderWindow();
    return window ? PointF{window->GetSceneMapping().scaleX, window->GetSceneMapping().scaleY} : PointF{1.0f, 1.0f};
}

void EGame::GetSceneOffset(int& x, int& y) const {
    const ERenderWindow* window = GetRenderWindow();
    x = window ? window->GetSceneMapping().offsetX : 0;
    y = window ? window->GetSceneMapping().offsetY : 0;
}

ProfileRecord* EGame::GetCurrentProfile() {
    return m_profiles.GetProfile(m_profiles.GetCurrentIndex());
}

ProfileSettings& EGame::GetCurrentSettings() {
    return m_profiles.GetSettings(m_profiles.GetCurrentIndex());
}

bool EGame::IsWideScreenAvailable() const {
    const ERenderWindow* window = GetRenderWindow();
    return window && window->IsWideScreenAvailable(nullptr);
}

bool EGame::IsLoadingSceneCurrent() {
    return m_currentId == kSceneLoading;
}

int EGame::GroupVolumePercent(int group) {
    // The position in the table is the group number, so the order must not change: group 2 asks
    // for the music volume. A group outside 0 to 2 plays at 100 percent.
    static constexpr int kCommands[] = {kCmdGetSfxVolume, kCmdGetSoundVolume, kCmdGetMusicVolume};
    if (group < 0 || group > 2)
        return 100;
    return Command(kCommands[group], 0);
}

bool EGame::IsWidescreen() {
    // Answers from the profile's present setting, whereas GetDisplayMode goes by m_wideScreen,
    // which Start copies from it.
    return GetCurrentSettings().widescreen != 0;
}

void EGame::OpenAllDiaryEntries() {
    for (const char16_t* name : kBookmarkEvents)
        m_dialogSystem.SetEventValue(name, 1);
}

// Packs the bookmark events into one number, where bit i stands for entry i of kBookmarkEvents and
// is set when that event's value is above 0. With only the first and third events set the result
// is 1 + 4 = 5; with all 18 set it is 262143. Reordering the table would change what each bit
// means, and an int has room for at most 31 entries without touching the sign bit.
int EGame::GetBookmarkState() const {
    int state = 0;
    for (std::size_t i = 0; i < std::size(kBookmarkEvents); ++i) {
        if (m_dialogSystem.GetEventValue(kBookmarkEvents[i]) > 0)
            state |= 1 << i;
    }
    return state;
}
