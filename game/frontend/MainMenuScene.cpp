/*
 * Runs the main menu: it shows one screen at a time over the animated backdrop and turns that
 * screen's events into screen changes, profile edits and commands to the game. Input goes to the
 * current screen; its event comes back to OnEvent, and Transition picks the next step from the
 * screen's number and the event's id. ShowScreen keeps m_current, m_currentNumber and the
 * subscriptions in step, so screens should be switched only through it. The profile list arrives
 * by message and can be null. m_mode decides whether the menu or the opening gets the frames.
 */
#include "game/frontend/MainMenuScene.h"

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/core/ProfilesData.h"
#include "engine/data/Strings.h"
#include "engine/data/TextTable.h"
#include "game/frontend/FrontendGame.h"
#include "game/frontend/MMAuthorsScene.h"
#include "game/frontend/MMChangePlayerScene.h"
#include "game/frontend/MMDeleteProfileScene.h"
#include "game/frontend/MMExitScene.h"
#include "game/frontend/MMMainScene.h"
#include "game/frontend/MMMessageScene.h"
#include "game/frontend/MMNewProfileScene.h"
#include "game/frontend/MMOptionsScene.h"
#include "game/frontend/MenuFiles.h"
#include "game/frontend/OpeningSequence.h"
#include "platform/Clock.h"

#include <initializer_list>
#include <string>

namespace {

// Tested when the change-player screen asks for a new profile; at five the request is ignored.
constexpr int kMaxProfiles = 5;
// Continuing a saved game pauses the frame this long after its commands.
constexpr int kContinueSleepMs = 100;
// The ambience counts as an effect, so it follows the effects volume and not the sound volume.
constexpr int kAmbienceFlags = kCueAutoplay | kCueLoop | kCueEffects;

} // namespace

CMainMenuScene::CMainMenuScene() : CMainMenuScene(MakeOpeningSequence()) {}

// Takes ownership of the opening. Null is accepted: each use of m_opening tests for it first.
CMainMenuScene::CMainMenuScene(std::unique_ptr<EAbstractScene> opening) : m_opening(std::move(opening)) {}

CMainMenuScene::~CMainMenuScene() {
    // During destruction a virtual call cannot reach a derived class anyway; the qualified name
    // makes plain which version runs.
    CMainMenuScene::RemoveAllObjects(true);
}

void CMainMenuScene::RemoveAllObjects(bool free) {
    // m_current only borrows a screen held by m_screens, so it is cleared before the screens go,
    // or the input handlers would use a freed object.
    m_current = nullptr;
    m_screens.RemoveAll(free);
    EAbstractScene::RemoveAllObjects(free);
}

// The screens must exist before ShowScreen, which does nothing for a screen it cannot find. The
// opening is set up here too, so that StartOpening only has to change the mode.
bool CMainMenuScene::Init() {
    ETextTable::Instance().Load(menufiles::kLanguage, menufiles::kTextsFile);
    CreateBackdrop();
    if (m_opening)
        m_opening->Init();
    CreateScreens();
    m_mode = kModeMenu;
    ShowScreen(kMainScreen);
    RegisterCues();
    return true;
}

void CMainMenuScene::CreateScreens() {
    // Starting from an empty set keeps a second call from adding the screens twice.
    m_screens = {};
    m_screens.Add<CMMMainScene>();
    m_screens.Add<CMMExitScene>();
    m_screens.Add<CMMAuthorsScene>();
    CMMOptionsScene& options = m_screens.Add<CMMOptionsScene>();
    // These two subscriptions serve until the options screen is first shown; ShowScreen then
    // removes its listeners and subscribes to the same ids again.
    options.Subscribe(CMMOptionsSceneEvent::kSoundVolume, this);
    options.Subscribe(CMMOptionsSceneEvent::kSfxVolume, this);
    m_screens.Add<CMMNewProfileScene>();
    m_screens.Add<CMMChangePlayerScene>();
    m_screens.Add<CMMDeleteProfileScene>();
    m_screens.Add<CMMMessageScene>();
}

// The ambience starts by itself and loops; the other three sound only when PlayCue asks for them
// by name.
void CMainMenuScene::RegisterCues() {
    m_cues.AddCue(kClickCue, u"sounds/01/smm_001.ogg", 0);
    m_cues.AddCue(kVolumeClickCue, u"sounds/01/si_00_001.ogg", 0);
    m_cues.AddCue(kAmbienceCue, u"sounds/01/smm_002.ogg", kAmbienceFlags);
    m_cues.AddCue(kHoverCue, u"sounds/01/smm_000.ogg", 0);
}

void CMainMenuScene::PlayCue(const char16_t* cue, std::uint32_t delayMs) {
    m_cues.Play(cue, false, delayMs);
}

CMMBaseScene* CMainMenuScene::GetScreen(int screen) const {
    return m_screens.Get(screen);
}

// Gives -1 both without a profile list and with a list that has no current profile, so callers
// that must tell the two apart test m_profiles as well.
int CMainMenuScene::CurrentProfileIndex() const {
    return m_profiles ? m_profiles->GetCurrentIndex() : -1;
}

std::u16string CMainMenuScene::CurrentProfileName() const {
    const ProfileRecord* record = m_profiles ? m_profiles->GetProfile(m_profiles->GetCurrentIndex()) : nullptr;
    return record ? record->name : std::u16string();
}

// Makes a screen current and fills it with fresh data. A number without a screen changes nothing,
// and the old screen stays.
void CMainMenuScene::ShowScreen(int screen) {
    CMMBaseScene* next = GetScreen(screen);
    if (next == nullptr)
        return;
    m_currentNumber = screen;
    m_current = next;
    // A screen can be shown many times, so old listeners go first; otherwise one press would reach
    // OnEvent once for each earlier visit. The hover state left from the last visit is dropped as
    // well.
    next->RemoveAllListeners();
    next->ResetHover();

    auto subscribe = [&](std::initializer_list<int> ids) {
        for (int id : ids)
            next->Subscribe(id, this);
    };
    const bool hasCurrent = m_profiles && m_profiles->GetCurrentIndex() != -1;
    switch (screen) {
    case kMainScreen:
        subscribe({0, 1, 2, 3, 4});
        // With no current profile the screen names nobody, not the placeholder of its layout.
        if (m_profiles)
            next->SetProfileName(CurrentProfileName());
        break;
    case kExitScreen:
        subscribe({0, 1});
        break;
    case kAuthorsScreen:
        subscribe({0});
        m_screens.Get(kAuthorsSlot)->RestartCredits();
        break;
    case kOptionsScreen: {
        // Ids 1 and 2 are the reports of the sound and effects sliders, 0 is the back button.
        subscribe({1, 2, 0});
        CMMOptionsScene* options = m_screens.Get(kOptionsSlot);
        // The playing track can differ from one visit to the next, and the music slider acts on it
        // directly, so the track is asked for each time.
        options->HandleMessage(CMMOptionsScene::kMsgMusicTrack, frontend::PostCommand(kCmdGetMusicTrack));
        if (m_profiles) {
            // Without a current profile the screen edits the default block and shows no name.
            options->SetProfileName(CurrentProfileName());
            // The screen gets a pointer to the list's own block and edits it in place. Nothing is
            // copied back later, and the block must outlive its use by the screen.
            options->SetSettings(&m_profiles->GetSettings(m_profiles->GetCurrentIndex()));
        }
        break;
    }
    case kNewProfileScreen:
        subscribe({1, 0});
        m_screens.Get(kNewProfileSlot)->ResetName();
        m_screens.Get(kNewProfileSlot)->SetProfiles(m_profiles);
        break;
    case kChangePlayerScreen: {
        subscribe({0, CMMChangePlayerEvent::kType, 1, 2});
        if (m_profiles) {
            CMMChangePlayerScene* list = m_screens.Get(kChangePlayerSlot);
            // The names are cleared before they are added, or each visit would append the whole
            // list again. The row is selected last, when the rows exist; its index is -1 if no
            // profile is current.
            list->HandleMessage(CMMChangePlayerScene::kMsgClearNames, 0);
            for (int i = 0; i < m_profiles->GetCount(); ++i)
                list->AddName(m_profiles->GetProfile(i)->name);
            list->HandleMessage(CMMChangePlayerScene::kMsgSelectRow, m_profiles->GetCurrentIndex());
        }
        break;
    }
    case kDeleteProfileScreen:
        subscribe({1, 0});
        if (hasCurrent)
            next->SetProfileName(CurrentProfileName());
        break;
    case kMessageScreen:
        subscribe({CMMMessageScene::kOk});
        break;
    default:
        break;
    }
}

// Accepts null, which takes the list away. With no list, or with no current profile in it, the
// player is sent to the new-profile screen; otherwise the shown screen just gets the name. The
// music volume is applied in both cases if there is a list.
void CMainMenuScene::HandOverProfiles(CProfilesData* profiles) {
    m_profiles = profiles;
    if (CurrentProfileIndex() == -1)
        ShowScreen(kNewProfileScreen);
    else if (m_current)
        m_current->SetProfileName(CurrentProfileName());
    if (m_profiles)
        frontend::PostCommand(kCmdApplyMusicVolume, m_profiles->GetSettings(m_profiles->GetCurrentIndex()).musicVolume);
}

// Returns 0 for the profiles message alone and -1 for everything else, even for messages acted on
// here.
int CMainMenuScene::OnMessage(int message, int parameter) {
    switch (message) {
    case kMsgProfiles: {
        EGame* game = GetGame();
        HandOverProfiles(parameter == kProfilesHandedOver && game ? &game->GetProfiles() : nullptr);
        return 0;
    }
    case kMsgMainMenuFlag:
        if (parameter != 0)
            ShowScreen(kAuthorsScreen);
        return -1;
    case kMsgWideScreen:
        // Goes to the options screen whether or not it is the one shown. The two flags are packed
        // into one number: full screen adds 1 and wide screen adds 2, so wide alone gives 2 and
        // both give 3. Without profiles it is 0.
        if (CMMOptionsScene* options = m_screens.Get(kOptionsSlot)) {
            const ProfileSettings* settings =
                m_profiles ? &m_profiles->GetSettings(m_profiles->GetCurrentIndex()) : nullptr;
            options->HandleMessage(CMMOptionsScene::kMsgRefreshWideBox,
                                   settings ? settings->fullscreen + 2 * settings->widescreen : 0);
        }
        return -1;
    case kMsgEffectsVolume:
        m_cues.ApplyVolumeSetting(parameter, true);
        return -1;
    case kMsgDeactivated:
        m_cues.PauseAll(true);
        return -1;
    case kMsgActivated:
        m_cues.PauseAll(false);
        return -1;
    case kMsgDisplayModeChanged:
        // Only the shown screen is told. The options screen has its controls set from the settings
        // again whenever ShowScreen opens it with a profile list.
        if (m_current)
            m_current->HandleMessage(kMsgDisplayModeChanged, 0);
        return -1;
    case kMsgCloseWindow:
        // Closing the window does not quit; it leads to the exit screen, where the player can
        // still say no.
        ShowScreen(kExitScreen);
        return -1;
    default:
        return -1;
    }
}

bool CMainMenuScene::OnEvent(void* sender, event_system::CEvent* event) {
    // Events are taken from the current screen only, so a late one from a screen already left
    // cannot be read with the new screen's meaning.
    if (event == nullptr || m_current == nullptr || sender != m_current->Publisher())
        return false;
    const int id = event->m_type;
    // Ids repeat from screen to screen: 1 and 2 are buttons elsewhere. The event's type, together
    // with the screen's number, shows that a volume is being reported and that m_value may be
    // read.
    const auto* slider = dynamic_cast<const CMMOptionsSceneEvent*>(event);
    if (m_currentNumber == kOptionsScreen && m_profiles && slider &&
        (id == CMMOptionsSceneEvent::kSoundVolume || id == CMMOptionsSceneEvent::kSfxVolume))
        HandleSliderEvent(id, slider->m_value);
    else
        PlayCue(kClickCue);
    // Comes last because it may change the current screen, and the choice of sound above depends
    // on the screen that sent the event.
    Transition(id, event);
    return false;
}

// Needs a profile list, which OnEvent has tested. With no current profile nothing is stored. The
// value is kept in memory here; the save is ordered when the player leaves the options screen.
void CMainMenuScene::HandleSliderEvent(int id, int value) {
    ProfileRecord* record = m_profiles->GetProfile(m_profiles->GetCurrentIndex());
    if (record == nullptr)
        return;
    if (id == CMMOptionsSceneEvent::kSoundVolume) {
        record->settings.soundVolume = value;
    } else {
        record->settings.sfxVolume = value;
        // The ambience follows the effects slider at once.
        m_cues.ApplyVolumeSetting(value, true);
    }
}

// The same id means something else on each screen, so the screen's number is looked at first. Most
// screens ignore ids they do not know, but any event from the authors or new-profile screen leads
// back to the main screen.
void CMainMenuScene::Transition(int id, event_system::CEvent* event) {
    switch (m_currentNumber) {
    case kMainScreen:
        switch (id) {
        case CMMMainScene::kChangePlayer:
            ShowScreen(kChangePlayerScreen);
            break;
        case CMMMainScene::kStartGame:
            // Nobody to play as: the player names one first.
            if (m_profiles && m_profiles->GetCurrentIndex() == -1)
                ShowScreen(kNewProfileScreen);
            else if (m_profiles)
                StartGame();
            break;
        case CMMMainScene::kOptions:
            ShowScreen(kOptionsScreen);
            break;
        case CMMMainScene::kAuthors:
            ShowScreen(kAuthorsScreen);
            break;
        case CMMMainScene::kExit:
            ShowScreen(kExitScreen);
            break;
        default:
            break;
        }
        break;
    case kExitScreen:
        if (id == CMMExitScene::kNo) {
            ShowScreen(kMainScreen);
        } else if (id == CMMExitScene::kYes) {
            // A profile list that cannot be written does not keep the player in the game.
            if (m_profiles)
                m_profiles->Save();
            if (EGame* game = GetGame())
                game->Quit();
        }
        break;
    case kAuthorsScreen:
        ShowScreen(kMainScreen);
        break;
    case kOptionsScreen:
        if (id == CMMOptionsSceneEvent::kSoundVolume) {
            // The sound slider has a delayed click of its own. The effects slider needs no case
            // here, since its value was handled before the call.
            PlayCue(kVolumeClickCue, kVolumeClickDelayMs);
        } else if (id == CMMOptionsScene::kBack) {
            // The options were edited in place, so leaving the screen only has to ask for the
            // save.
            frontend::PostCommand(kCmdSaveProfiles);
            ShowScreen(kMainScreen);
        }
        break;
    case kNewProfileScreen:
        if (id == CMMNewProfileScene::kConfirm && m_profiles) {
            const std::optional<std::u16string> typed = m_screens.Get(kNewProfileSlot)->GetTypedName();
            std::u16string name = typed.value_or(std::u16string());
            // Cuts trailing blanks: in "Ann  " the last other character is at 2, and the text is
            // erased from 3 on. For blanks alone the search gives npos, and npos + 1 wraps to 0,
            // so the whole name goes and no profile is added.
            name.erase(name.find_last_not_of(u' ') + 1);
            if (!name.empty()) {
                m_profiles->Add(name.c_str(), true);
                frontend::PostCommand(kCmdSaveProfiles);
                frontend::PostCommand(kCmdApplyProfileOptions);
            }
        } else if (id == CMMNewProfileScene::kCancel && m_profiles && m_profiles->GetCount() == 0) {
            m_profiles->Add(m_screens.Get(kNewProfileSlot)->GetDefaultName().c_str(), true);
            frontend::PostCommand(kCmdSaveProfiles);
            frontend::PostCommand(kCmdApplyProfileOptions);
        }
        ShowScreen(kMainScreen);
        break;
    case kChangePlayerScreen:
        switch (id) {
        case CMMChangePlayerScene::kConfirm:
            if (m_profiles)
                m_profiles->Select(m_screens.Get(kChangePlayerSlot)->GetSelectedRow());
            frontend::PostCommand(kCmdSaveProfiles);
            frontend::PostCommand(kCmdApplyProfileOptions);
            ShowScreen(kMainScreen);
            break;
        case CMMChangePlayerScene::kNewProfile:
            if (m_profiles && m_profiles->GetCount() < kMaxProfiles)
                ShowScreen(kNewProfileScreen);
            break;
        case CMMChangePlayerScene::kDelete:
            if (m_profiles && m_profiles->GetCurrentIndex() != -1)
                ShowScreen(kDeleteProfileScreen);
            break;
        // A row event selects its profile at once, so a following delete acts on that profile. No
        // save is ordered here; that waits for the confirm button.
        case CMMChangePlayerEvent::kType:
            if (const auto* row = dynamic_cast<const CMMChangePlayerEvent*>(event); row && m_profiles)
                m_profiles->Select(row->m_index);
            break;
        default:
            break;
        }
        break;
    case kDeleteProfileScreen:
        if (id == CMMDeleteProfileScene::kNo) {
            ShowScreen(kChangePlayerScreen);
        } else if (id == CMMDeleteProfileScene::kYes) {
            if (m_profiles && m_profiles->GetCount() > 0) {
                m_profiles->Delete(m_profiles->GetCurrentIndex(), false);
                frontend::PostCommand(kCmdSaveProfiles);
                frontend::PostCommand(kCmdApplyProfileOptions);
            }
            // The count is read after the deletion: with nobody left the player must name a new
            // profile, otherwise the shortened list is shown again.
            ShowScreen(m_profiles && m_profiles->GetCount() == 0 ? kNewProfileScreen : kChangePlayerScreen);
        }
        break;
    case kMessageScreen:
        if (id == CMMMessageScene::kOk) {
            // Clearing the field marks the notice as read, since TellSaveSetAside shows it only
            // while the field is filled. The opening that StartGame or ContinueSavedGame held back
            // then starts.
            if (ProfileRecord* record = m_profiles ? m_profiles->GetProfile(m_profiles->GetCurrentIndex()) : nullptr)
                record->setAsideAs.clear();
            StartOpening();
        }
        break;
    default:
        break;
    }
}

// Needs a profile list, which Transition has tested. Chooses between the opening and the saved
// level.
void CMainMenuScene::StartGame() {
    const ProfileRecord* record = m_profiles->GetProfile(m_profiles->GetCurrentIndex());
    if (record == nullptr)
        return;
    // A save without a level number is no game to continue: the player starts afresh.
    if (record->levelNumber == -1) {
        // When the notice is shown, its OK button starts the opening, so it must not be started
        // here too.
        if (!TellSaveSetAside())
            StartOpening();
    } else {
        ContinueSavedGame(record->levelNumber);
    }
}

// Returns true when the message screen has been opened, and the caller must then leave the opening
// to that screen. False means there is nothing to tell or no way to tell it, and the caller goes
// on at once.
bool CMainMenuScene::TellSaveSetAside() {
    ProfileRecord* record = m_profiles ? m_profiles->GetProfile(m_profiles->GetCurrentIndex()) : nullptr;
    CMMMessageScene* message = m_screens.Get(kMessageSlot);
    if (record == nullptr || record->setAsideAs.empty() || message == nullptr)
        return false;
    const std::u16string text =
        FillTextPlaceholder(ETextTable::Instance().GetText(kSaveSetAsideTextId), record->setAsideAs);
    if (!message->SetMessage(text)) {
        // Menu files without the message's layout: the warning at load is all the player gets.
        record->setAsideAs.clear();
        return false;
    }
    ShowScreen(kMessageScreen);
    return true;
}

void CMainMenuScene::StartOpening() {
    m_cues.FadeOutAll();
    m_mode = kModeOpening;
}

// Tries to go to the saved level and, if that is refused, puts the save aside and starts afresh.
void CMainMenuScene::ContinueSavedGame(int level) {
    bool accepted = false;
    // Only a level continues a save: the main menu named in one would come back at once, for good.
    if (IsLevelSceneId(level)) {
        // Only a level the game object accepts may be told to apply the save: the flag would
        // otherwise reach the next level built, which then skips its start.
        const int oldParameter = frontend::PostCommand(kCmdGetSceneParameter);
        frontend::PostCommand(kCmdSetSceneParameter, kNoStartValue);
        frontend::PostCommand(kCmdGoToScene, level);
        // Acceptance is judged by asking for the target scene afterwards: only if it is now this
        // level has the request been taken.
        accepted = frontend::PostCommand(kCmdGetTargetScene) == level;
        if (!accepted)
            frontend::PostCommand(kCmdSetSceneParameter, oldParameter);
    }
    if (!accepted) {
        // Play would do nothing for good: the save goes aside and the player starts afresh.
        m_profiles->SetAsideSave(m_profiles->GetCurrentIndex(),
                                 "save file naming level " + std::to_string(level) + ", which cannot be continued");
        // The notice depends on setAsideAs of the current profile; if that is still empty, the
        // opening starts directly.
        if (!TellSaveSetAside())
            StartOpening();
        return;
    }
    // Reached only for an accepted level. The sleep holds up the calling thread, so the frame does
    // not go on until it is over.
    frontend::PostCommand(kCmdApplySave, 1);
    platform::clock::SleepMilliseconds(kContinueSleepMs);
}

// While the opening runs, it alone gets the time, and the menu stands still.
void CMainMenuScene::Update(std::uint32_t now) {
    if (m_mode == kModeOpening) {
        if (m_opening)
            m_opening->Update(now);
        return;
    }
    frontend::PostCommand(kCmdSetCursorKind, 0);
    // Checked here and not in Init, so the music is ordered once, with the first frame of the
    // menu.
    if (!m_musicStarted) {
        m_musicStarted = true;
        frontend::PostCommand(kCmdPlayMusic, 0);
    }
    UpdateBackdrop(now);
    // A mode that is neither the menu nor the opening still has its backdrop moving, but not its
    // screen, glints and cues.
    if (m_mode != kModeMenu)
        return;
    for (const LogoGlint& glint : m_glints)
        UpdateObject(now, glint.sparkle);
    if (m_current)
        m_current->Update(now);
    // Runs after the sparkles have been updated, so it works with their state in this frame.
    for (LogoGlint& glint : m_glints)
        AnimateLogoGlint(*this, glint, now);
    m_cues.Update(now);
}

// Draws from back to front: the picture, the backdrop, the logo, the current screen, the sparkles
// and at last the frame, which covers the edges of everything else.
void CMainMenuScene::Render(const SpriteHolder& holder) {
    if (m_mode == kModeOpening) {
        if (m_opening)
            m_opening->Render(holder);
        return;
    }
    DrawObject(holder, m_back);
    DrawBackdrop(holder);
    if (EAniObject* logo = GetAniObject(m_logo)) {
        // Each animation of the logo is a layer: it is selected and drawn in turn, from the
        // highest number down, so animation 0 ends on top.
        for (int animation = logo->GetAnimationCount() - 1; animation >= 0; --animation) {
            logo->PlayAnimation(animation, -1);
            logo->Draw(holder);
        }
    }
    if (m_current)
        m_current->Render(holder);
    for (const LogoGlint& glint : m_glints)
        DrawObject(holder, glint.sparkle);
    DrawFrame(holder);
}

int CMainMenuScene::OnLButtonDown(int x, int y, int keys) {
    if (m_mode == kModeOpening)
        return m_opening ? m_opening->OnLButtonDown(x, y, keys) : -1;
    return m_current ? m_current->OnLButtonDown(x, y, keys) : -1;
}

void CMainMenuScene::OnMouseMove(int x, int y, int keys) {
    if (m_mode == kModeOpening) {
        if (m_opening)
            m_opening->OnMouseMove(x, y, keys);
        return;
    }
    if (m_current == nullptr)
        return;
    m_current->OnMouseMove(x, y, keys);
    const bool wasHovered = m_hovered;
    // The cue marks the step from no hover to hover. Answers of 0, 1, 1 from QueryHover play it
    // once, at the first 1, and it can sound again only after a move that hits nothing.
    m_hovered = m_current->QueryHover(x, y) == 1;
    if (m_hovered && !wasHovered)
        PlayCue(kHoverCue);
}

int CMainMenuScene::OnLButtonDown2(int x, int y, int keys) {
    // Returns -1 without a current screen, as is the case after RemoveAllObjects; the key handlers
    // below test for the same state.
    return m_current ? m_current->OnLButtonDown2(x, y, keys) : -1;
}

int CMainMenuScene::OnLButtonUp(int x, int y, int keys) {
    return m_current ? m_current->OnLButtonUp(x, y, keys) : -1;
}

void CMainMenuScene::OnKeyDown(int keyCode, int keyData) {
    if (m_current)
        m_current->OnKeyDown(keyCode, keyData);
}

void CMainMenuScene::OnKeyUp(int keyCode, int keyData) {
    if (m_current)
        m_current->OnKeyUp(keyCode, keyData);
}

void CMainMenuScene::OnChar(int character, int keyData) {
    if (m_current)
        m_current->OnChar(character, keyData);
}
