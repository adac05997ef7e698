#pragma once

// The codes of EGame::Command.
enum GameCommand : int {
    kCmdSceneMessage0 = 0,
    kCmdIsLoadingDone = 2,
    kCmdGetLoadProgress = 3,
    kCmdGoToLoadingScreen = 4,
    kCmdDeferTextures = 5,
    kCmdSetLoadProgress = 6,
    kCmdSetCursorKind = 7,
    kCmdSetCursorFps = 8,
    kCmdGetCursorKind = 9,
    kCmdBlinkCursor = 10,
    kCmdSetSystemCursor = 11,
    kCmdResetDiaryBooks = 13,
    kCmdReloadScene = 14,
    kCmdGetCurrentScene = 15,
    kCmdGetTargetScene = 16,
    kCmdGoToScene = 17,
    kCmdGoToSceneFirstLoading = 18,
    kCmdLoadTempleSideSave = 19,
    kCmdApplySave = 20,
    kCmdGetSceneParameter = 21,
    kCmdSetSceneParameter = 22,
    kCmdSetMainMenuFlag = 23,
    kCmdGetMusicVolume = 25,
    kCmdGetSoundVolume = 26,
    kCmdGetSfxVolume = 27,
    kCmdToggleMusicAlternation = 28,
    kCmdPlayMusic = 29,
    kCmdApplyMusicVolume = 30,
    // The profile selection hands the effects volume to the current scene (its message 31).
    kCmdPassEffectsVolume = 31,
    kCmdFadeOutSound = 32,
    // Known to the hub but without effect.
    kCmdNoOperation = 33,
    kCmdGetMusicTrack = 34,
    kCmdResetEvents = 37,
    kCmdDeleteCurrentSave = 40,
    kCmdPointerLeft = 44,
    kCmdPointerEntered = 45,
    // Asks the current scene whether its random-click penalty runs (its message 46).
    kCmdIsClickPenaltyRunning = 46,
    kCmdToggleFullScreen = 47,
    kCmdCloseWindow = 48,
    // A pointer does not fit the int result: EGame::GetProfiles and EGame::GetCurrentProfile
    // give them typed. The commands say only whether they exist (0, or -1 for none).
    kCmdGetProfiles = 52,
    kCmdGetCurrentProfile = 53,
    kCmdSaveProfiles = 54,
    kCmdApplyProfileOptions = 55,
};

// The scene parameter a level continued from a save is built with: no start value. The level's
// own block names its stage, checked where it is read; a value handed over beside it could only
// be acted on before that check.
inline constexpr int kNoStartValue = -1;

// The messages the game object sends through EAbstractScene::OnMessage.
enum SceneMessage : int {
    // Parameter 0 from command 0; kProfilesHandedOver when the main menu is built: it reads
    // them through EGame::GetProfiles.
    kMsgProfiles = 0,
    kMsgMusicVolume = 1,
    kMsgMainMenuFlag = 2,
    kMsgWideScreen = 3,
    kMsgApplySaveFollows = 20,
    // Parameter: the id of the level title entry to show (EGame::GetLoadingScreenData).
    kMsgShowLevelTitle = 24,
    kMsgEffectsVolume = 31,
    kMsgKeepRunningWhenInactive = 35,
    kMsgDeactivated = 38,
    kMsgActivated = 39,
    kMsgCrashSave = 41,
    // 1 while the random-click penalty runs, else -1.
    kMsgIsClickPenaltyRunning = 46,
    kMsgDisplayModeChanged = 47,
    kMsgCloseWindow = 48,
};

constexpr int kProfilesHandedOver = 1;

// The scenes the game object switches between.
enum SceneId : int {
    kSceneNone = 0,
    kSceneLoading = 1,
    kSceneLevel001 = 2,
    kSceneLevel002 = 3,
    kSceneLevel003 = 4,
    kSceneLevel004Smithy = 5,
    kSceneCheatLocation = 6,
    kSceneLevel005Sheriff = 7,
    kSceneLevel006Railroad = 8,
    kSceneCheatComics = 9,
    kSceneLevel07Hut = 10,
    kSceneLevel08Indians = 11,
    kSceneLevel00Excavation = 12,
    kSceneLevel09Mine = 13,
    kSceneMainMenu = 14,
    kSceneLogos = 15,
    kSceneLevel10Temple = 16,
    kSceneLevel11IndiansReturn = 17,
    kSceneLevel12BarReturn = 18,
    kSceneLevel13HutReturn = 19,
    kSceneCheatDiary = 20,
    kSceneLevel00Comics = 21,
    kSceneFirstLoading = 22,
    kSceneSurveyEnd = 23,
};

constexpr int kFirstSceneId = 1;
constexpr int kLastSceneId = 23;

// The levels and the temple: the scenes that save the game, and the only ones a save continues.
constexpr bool IsLevelSceneId(int id) {
    switch (id) {
    case kSceneLevel001:
    case kSceneLevel002:
    case kSceneLevel003:
    case kSceneLevel004Smithy:
    case kSceneLevel005Sheriff:
    case kSceneLevel006Railroad:
    case kSceneLevel07Hut:
    case kSceneLevel08Indians:
    case kSceneLevel00Excavation:
    case kSceneLevel09Mine:
    case kSceneLevel10Temple:
    case kSceneLevel11IndiansReturn:
    case kSceneLevel12BarReturn:
    case kSceneLevel13HutReturn:
        return true;
    default:
        return false;
    }
}

// Level title entry the loading screen shows on the return to the temple.
constexpr int kTempleReturnTitleId = 111;
