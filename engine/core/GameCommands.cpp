/*
 * Routes what scenes, the window and the session ask of the game object to the part that handles
 * it. Command is the hub: it answers from the game's own fields, passes messages to the current
 * scene, or stores a scene request for a later switch. Profile settings are the shared state
 * behind the volume and display commands, and ApplyProfileOptions carries them over to the cursor,
 * the mode flags and the window. Pausing, session end and crash saving also work through messages
 * to the current scene, and input goes straight to its handlers. Code here must allow for there
 * being no current scene.
 */
#include "engine/audio/SoundMaster.h"
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/core/GameTitle.h"
#include "engine/core/SceneRegistry.h"
#include "engine/core/UserFiles.h"
#include "engine/data/Log.h"
#include "engine/data/Strings.h"
#include "engine/data/XmlDocument.h"
#include "engine/graphics/RenderWindow.h"
#include "engine/graphics/TextureManager.h"
#include "engine/scene/AbstractScene.h"

#include <tinyxml.h>

#include <string>

namespace {

constexpr std::u16string_view kSaveExtension = u".xml";

// Scene ids, volumes and flags travel as int, so a wider parameter is cut down; a pointer cannot
// be passed through Command.
int IntParameter(std::intptr_t parameter) {
    return static_cast<int>(parameter);
}

} // namespace

int EGame::SendToCurrent(int message, int parameter) {
    return m_current ? m_current->OnMessage(message, parameter) : -1;
}

// The result -1 has several meanings: a command without an answer, a failed one and an unknown
// code. Callers can rely on it only for commands that document an answer.
int EGame::Command(int code, std::intptr_t parameter) {
    const int value = IntParameter(parameter);
    switch (code) {
    case kCmdSceneMessage0:
        return SendToCurrent(kMsgProfiles, 0);
    case kCmdIsLoadingDone:
        return GlobalTextureManager().IsLoadingDone() ? 0 : -1;
    case kCmdGetLoadProgress:
        // The fraction is cut off, not rounded: 99.6 reads as 99.
        return static_cast<int>(m_loadProgress);
    case kCmdGoToLoadingScreen:
        RequestScene(kSceneLoading, m_targetId);
        return -1;
    case kCmdDeferTextures:
        GlobalTextureManager().SetDeferredLoading(true);
        return -1;
    case kCmdSetLoadProgress:
        m_loadProgress = static_cast<float>(value);
        return -1;
    case kCmdSetCursorKind:
        m_cursor.SetKind(value);
        return -1;
    case kCmdSetCursorFps:
        SetCursorFps(value);
        return -1;
    case kCmdGetCursorKind:
        return m_cursor.GetKind();
    case kCmdBlinkCursor:
        m_cursor.StartBlink(value);
        return -1;
    case kCmdSetSystemCursor:
        m_cursor.SetSystemMode(value != 0);
        return -1;
    case kCmdResetDiaryBooks:
        if (m_diaryBooks) {
            m_diaryBooks->ResetPages(IDiaryBooks::Book::Bookmarks);
            m_diaryBooks->ResetPages(IDiaryBooks::Book::History);
        }
        return -1;
    // Goes through the loading screen to the scene that is current already, so it is built anew.
    case kCmdReloadScene:
        RequestScene(kSceneLoading, m_currentId);
        return -1;
    case kCmdGetCurrentScene:
        return m_currentId;
    case kCmdGetTargetScene:
        return m_targetId;
    // The result is -1 whether RequestScene took the request or refused it; a caller that must
    // know has to check the target beforehand, as LoadTempleSideSave does.
    case kCmdGoToScene:
        RequestScene(kSceneLoading, value);
        return -1;
    case kCmdGoToSceneFirstLoading:
        RequestScene(kSceneFirstLoading, value);
        return -1;
    case kCmdLoadTempleSideSave:
        return LoadTempleSideSave();
    case kCmdApplySave:
        m_applySave = true;
        return -1;
    case kCmdGetSceneParameter:
        return m_sceneParameter;
    case kCmdSetSceneParameter:
        m_sceneParameter = value;
        return -1;
    case kCmdSetMainMenuFlag:
        m_mainMenuFlag = value != 0;
        return -1;
    case kCmdGetMusicVolume:
        return GetCurrentSettings().musicVolume;
    case kCmdGetSoundVolume:
        return GetCurrentSettings().soundVolume;
    case kCmdGetSfxVolume:
        return GetCurrentSettings().sfxVolume;
    // Flips between 0 and 1 and returns the new value, so the first call gives 1 and the second 0.
    case kCmdToggleMusicAlternation:
        m_musicAlternation = 1 - m_musicAlternation;
        return m_musicAlternation;
    case kCmdPlayMusic:
        PlayMusic(value);
        return -1;
    case kCmdApplyMusicVolume:
        m_music.ApplyVolumeSetting(value, false);
        return -1;
    case kCmdPassEffectsVolume:
        SendToCurrent(kMsgEffectsVolume, value);
        return -1;
    case kCmdFadeOutSound:
        GlobalSoundMaster().SetVolume(value, 0.0f, true);
        return -1;
    case kCmdNoOperation:
        return -1;
    case kCmdGetMusicTrack:
        return m_musicTrack;
    case kCmdResetEvents:
        m_dialogSystem.ResetEvents();
        return -1;
    // The flag and the document go together with the profile, otherwise a save already read from
    // it could still be applied to a level.
    case kCmdDeleteCurrentSave:
        m_profiles.Delete(m_profiles.GetCurrentIndex(), true);
        m_applySave = false;
        m_pendingSave.reset();
        return -1;
    case kCmdPointerLeft:
        m_cursor.SetPointerInside(false);
        return -1;
    case kCmdPointerEntered:
        m_cursor.SetPointerInside(true);
        return -1;
    // Without a scene this gives 0, not the -1 of SendToCurrent.
    case kCmdIsClickPenaltyRunning:
        return m_current ? m_current->OnMessage(kMsgIsClickPenaltyRunning, 0) : 0;
    case kCmdToggleFullScreen:
        ToggleFullScreen();
        return -1;
    case kCmdCloseWindow:
        // Without a scene to decide, closing the window must still end the game.
        if (m_current)
            m_current->OnMessage(kMsgCloseWindow, 0);
        else
            Quit();
        return -1;
    case kCmdGetProfiles:
        return 0;
    case kCmdGetCurrentProfile:
        return GetCurrentProfile() ? 0 : -1;
    case kCmdSaveProfiles:
        m_profiles.Save();
        return -1;
    case kCmdApplyProfileOptions:
        ApplyProfileOptions(&GetCurrentSettings());
        return -1;
    default:
        return -1;
    }
}

void EGame::SetCursorFps(int fps) {
    // Asking for the speed already in force must not restart the animation. The exact comparison
    // works for speeds set here, as both sides come from an int.
    if (m_cursor.GetFps() == static_cast<float>(fps))
        return;
    m_cursor.SetFps(static_cast<float>(fps));
    m_cursor.PlayAnimation(m_cursor.GetKind(), -1);
}

// Switches tracks: the old one is stopped before the new one starts, so going from 1 to 2 stops
// game1.ogg and plays game2.ogg. A number outside 0 to 2, the indexes of kMusicTracks, leaves the
// current music playing.
void EGame::PlayMusic(int track) {
    if (track == m_musicTrack)
        return;
    if (track < 0 || track > 2) {
        engine::LogWarning("music track %d does not exist", track);
        return;
    }
    // -1 means no track was started yet, and it must not be used as an index.
    if (m_musicTrack != -1)
        m_music.Stop(kMusicTracks[m_musicTrack], true, -1);
    m_musicTrack = track;
    m_music.Play(kMusicTracks[track], true, 0, -1);
}

// Reads the save that lies beside the current profile's own and, when it names a level that can be
// built, requests that level with the save to be applied. The document stays in m_pendingSave for
// the level to read.
int EGame::LoadTempleSideSave() {
    const ProfileRecord* profile = GetCurrentProfile();
    if (profile == nullptr)
        return -1;
    const std::u16string& file = profile->file;
    // The name needs at least one character before the extension: "a.xml" passes, ".xml" does not.
    // The comparison is case-sensitive, so "a.XML" is refused too.
    if (file.size() <= kSaveExtension.size() || !file.ends_with(kSaveExtension)) {
        engine::LogWarning("profile save name \"%s\" is not an .xml file; no temple save is read",
                           Utf8FromWide(file).c_str());
        return -1;
    }
    const std::u16string sideName = CProfilesData::TempleSideSaveName(file);
    const std::filesystem::path path = PerUserFolder() / Utf8FromWide(sideName);

    m_pendingSave = std::make_unique<TiXmlDocument>();
    std::string why;
    const user_files::XmlRead read = user_files::ReadXml(path, *m_pendingSave, TIXML_DEFAULT_ENCODING, why);
    // Only a damaged file is logged here; every result other than Read drops the document.
    if (read == user_files::XmlRead::Damaged)
        engine::LogWarning("%s: not a readable save (%s)", path.string().c_str(), why.c_str());
    if (read != user_files::XmlRead::Read) {
        m_pendingSave.reset();
        return -1;
    }

    const TiXmlElement* root = m_pendingSave->FirstChildElement("root_save_data");
    if (root == nullptr)
        return 0;
    // Stays -1 when the save has no common_data, and the level check below then refuses it.
    int level = -1;
    if (const TiXmlElement* common = root->FirstChildElement("common_data"))
        XmlQueryInt(common, "level_number", level);

    // A level the game cannot build would leave it without a scene, and any other scene takes no save.
    if (!IsLevelSceneId(level) || !CanBuildTarget(kSceneLoading, level)) {
        engine::LogWarning("%s: level %d cannot be continued", path.string().c_str(), level);
        m_pendingSave.reset();
        return -1;
    }
    Command(kCmdSetSceneParameter, kNoStartValue);
    Command(kCmdGoToScene, level);
    Command(kCmdApplySave, 1);
    return 0;
}

// Windowed mode is never wide, so the wide choice is parked in memberWideForFullscreen. From full
// screen with widescreen 1, the first toggle stores 1 and sets widescreen to 0; the second brings
// the 1 back.
void EGame::ToggleFullScreen() {
    ProfileSettings& settings = GetCurrentSettings();
    settings.fullscreen = settings.fullscreen == 0 ? 1 : 0;
    if (settings.fullscreen == 0) {
        settings.memberWideForFullscreen = settings.widescreen;
        settings.widescreen = 0;
    } else {
        settings.widescreen = settings.memberWideForFullscreen;
    }
    ApplyProfileOptions(&settings);
    SendToCurrent(kMsgDisplayModeChanged, 0);
}

bool EGame::ApplyProfileOptions(ProfileSettings* settings) {
    if (settings == nullptr)
        return false;
    m_cursor.SetSystemMode(settings->specialCursor == 0);
    // Both flags must be set before GetDisplayMode, whose size depends on them.
    m_wideScreen = settings->widescreen != 0;
    m_fullScreen = settings->fullscreen != 0;
    int width = 0;
    int height = 0;
    GetDisplayMode(width, height);
    if (ERenderWindow* window = GetRenderWindow())
        window->ChangeMode(width, height, settings->fullscreen != 0);
    if (m_currentId == kSceneMainMenu && m_current) {
        m_current->OnMessage(kMsgMusicVolume, settings->musicVolume);
        m_current->OnMessage(kMsgWideScreen, settings->widescreen);
    }
    return true;
}

// Music and the activation message are handled first in either case. A scene that answers 1 to
// kMsgKeepRunningWhenInactive then only has the window's active state changed; the base class is
// not paused and the scene gets no OnPause.
void EGame::SetPaused(bool paused) {
    if (m_musicTrack != -1)
        m_music.PauseAll(paused);
    SendToCurrent(paused ? kMsgDeactivated : kMsgActivated, 0);
    if (m_current && m_current->OnMessage(kMsgKeepRunningWhenInactive, 0) == 1) {
        if (ERenderWindow* window = GetRenderWindow())
            window->SetActive(!paused);
        return;
    }
    EBaseGame::SetPaused(paused);
    m_cursor.SetPointerInside(!paused);
    if (m_current)
        m_current->OnPause(paused);
}

void EGame::EndSession() {
    // A repeated call must not push the deadline back.
    if (m_sessionEndsBy)
        return;
    // A level in the middle of a step it cannot write down (an item in flight, a fade) gets a few
    // more passes to reach a moment it can save, still well inside the second a session manager
    // waits before it kills.
    m_sessionEndsBy = GetTimeMs(false) + kSessionEndGraceMs;
    // The first try is made at once, so a level that can save now does not use the grace. Set at a
    // raw reading of 10000, the deadline is 10600: a try at 10300 may still wait, one at 10600
    // ends the session.
    TryEndSession();
}

// Needs m_sessionEndsBy to be set. A scene that is no level, or does not implement
// ISavedGameScene, gives null and goes straight to writing the profiles and quitting.
void EGame::TryEndSession() {
    ISavedGameScene* level =
        m_current && IsLevelSceneId(m_currentId) ? dynamic_cast<ISavedGameScene*>(m_current.get()) : nullptr;
    if (level && !level->IsSaveAllowedNow()) {
        // The raw clock is used because game time excludes pauses. A paused game is not waited for
        // at all.
        if (!IsPaused() && GetTimeMs(false) < *m_sessionEndsBy)
            return;
        engine::LogWarning("the session ends where the level cannot be saved; its last save is kept");
    } else if (level) {
        m_current->OnMessage(kMsgCrashSave, 0);
    }
    m_sessionEndsBy.reset();
    m_profiles.Save();
    Quit();
}

// False is returned only for a null sender or event. Events of another type count as handled
// without any action, and type 0 reaches the scene only when it is a level.
bool EGame::OnEvent(void* sender, event_system::CEvent* event) {
    if (sender == nullptr || event == nullptr)
        return false;
    if (event->m_type != 0)
        return true;
    if (m_current && IsLevelSceneId(m_currentId))
        m_current->OnMessage(kMsgCrashSave, 0);
    return true;
}

// The four button handlers return the scene's own result, or -1 when there is no scene.
int EGame::OnLButtonDown(int x, int y, int keys) {
    return m_current ? m_current->OnLButtonDown(x, y, keys) : -1;
}

int EGame::OnRButtonDown(int x, int y, int keys) {
    return m_current ? m_current->OnRButtonDown(x, y, keys) : -1;
}

int EGame::OnLButtonDown2(int x, int y, int keys) {
    return m_current ? m_current->OnLButtonDown2(x, y, keys) : -1;
}

int EGame::OnLButtonUp(int x, int y, int keys) {
    return m_current ? m_current->OnLButtonUp(x, y, keys) : -1;
}

// The cursor follows the mouse even without a scene; with one, the scene sees the move first.
void EGame::OnMouseMove(int x, int y, int keys) {
    if (m_current)
        m_current->OnMouseMove(x, y, keys);
    m_cursor.OnMouseMove(x, y, keys);
}

void EGame::OnKeyDown(int keyCode, int keyData) {
    if (m_current)
        m_current->OnKeyDown(keyCode, keyData);
}

void EGame::OnKeyUp(int keyCode, int keyData) {
    if (m_current)
        m_current->OnKeyUp(keyCode, keyData);
}

void EGame::OnChar(int character, int keyData) {
    if (m_current)
        m_current->OnChar(character, keyData);
}
