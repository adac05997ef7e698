/*
 * Runs the in-game menu as a small state machine over three screens, of which one is current and
 * receives the input, updates and drawing. ShowScreen switches between them and subscribes the
 * menu to the new screen; the screen's events come back through OnEvent, which picks the handler
 * by the current index. SetVisible opens and closes the whole menu over a dark layer. An animated
 * close is finished only when the fading screen reports its end, so the menu counts as open, and
 * must go on being updated, until then.
 */
#include "game/frontend/InGameMenuScene.h"

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/core/ProfilesData.h"
#include "engine/data/Log.h"
#include "engine/data/Strings.h"
#include "engine/data/TextTable.h"
#include "engine/scene/AniObject.h"
#include "game/frontend/FrontendGame.h"
#include "game/frontend/IGMenuScreens.h"
#include "game/frontend/MMOptionsScene.h"
#include "game/frontend/MenuFiles.h"

#include <initializer_list>

namespace {
// The dark layer is a small black picture stretched over the screen.
constexpr float kDarkScaleX = 256.0f;
constexpr float kDarkScaleY = 192.0f;
} // namespace

CInGameMenuScene::CInGameMenuScene() = default;

CInGameMenuScene::~CInGameMenuScene() {
    // Points at a screen held by m_screens, so it is cleared before the screens go.
    m_current = nullptr;
    m_screens.RemoveAll(true);
}

bool CInGameMenuScene::Init() {
    ETextTable::Instance().Load(menufiles::kLanguage, menufiles::kTextsFile);
    m_dark = AddAniObject(u"levels/level02/room/black.xml");
    if (m_dark != -1)
        AddToUpdateList(m_dark);
    SetObjectParamF(m_dark, kObjScale, kDarkScaleX, kDarkScaleY);
    SetObjectParam(m_dark, kObjAlpha, 0, 0);

    m_logo.sparkle = AddAniObject(u"mainmenu/logo/cobj_00.xml");
    SetObjectParam(m_logo.sparkle, kObjVisible, 0, 0);
    m_logo.points = {{532.0f, 211.0f}, {432.0f, 246.0f}};

    // ShowScreen finds a screen by its index, so the order of these three calls has to agree with
    // the screen constants.
    m_screens.Add<CIGMainScene>();
    m_screens.Add<CIGOptionsScene>();
    m_screens.Add<CIGExitScene>();
    // Makes the main screen current without opening the menu, so the input handlers have a screen
    // from the start.
    ShowScreen(kMainScreen, false);

    m_cues.AddCue(kHoverCue, u"sounds/01/smm_000.ogg", 0);
    m_cues.AddCue(kClickCue, u"sounds/01/smm_001.ogg", 0);
    m_cues.AddCue(kVolumeClickCue, u"sounds/01/si_00_001.ogg", 0);
    m_cues.AddCue(kShowHideCue, u"sounds/01/si_004.ogg", 0);
    return true;
}

CMMBaseScene* CInGameMenuScene::GetScreen(int index) const {
    return m_screens.Get(index);
}

void CInGameMenuScene::PlayCue(const char16_t* cue) {
    m_cues.Play(cue);
}

void CInGameMenuScene::FadeDark(std::uint8_t alpha, bool animate) {
    if (animate) {
        SetObjectParam(m_dark, kObjFadeTo, alpha, kFadeMs);
        return;
    }
    // At once also over a fade still running, which would carry the layer on to its own end.
    if (EAniObject* dark = GetAniObject(m_dark))
        dark->StopFade();
    SetObjectParam(m_dark, kObjAlpha, alpha, 0);
}

// An animated close clears m_visible at once, but the main screen's fade needs further updates to
// reach its end; the second condition keeps them coming. The exit question needs no such test,
// because m_visible stays set until its fade has ended.
bool CInGameMenuScene::IsOpen() const {
    const CIGMainScene* main = m_screens.Get(kMainSlot);
    return m_visible || (main && main->IsClosing());
}

// Showing, hiding with a fade and hiding at once are three separate paths. The faded one ignores
// notify: kEventClosed follows when the fade ends. It relies on the main screen being the current
// one, since Update advances only that screen and OnEvent drops events from the others.
void CInGameMenuScene::SetVisible(bool show, bool animate, bool notify, bool exitOnly) {
    m_visible = show;
    if (show) {
        if (notify) {
            event_system::CEvent opened(kEventOpened);
            Publish(this, &opened);
            PlayCue(kShowHideCue);
        }
        FadeDark(kDarkAlpha, animate);
        // With exitOnly set the second question is shown, the one about quitting; otherwise the
        // first.
        SelectExitTitle(!exitOnly);
        ShowScreen(exitOnly ? kExitScreen : kMainScreen, animate);
        m_exitOnly = exitOnly;
        return;
    }
    if (animate) {
        // Only the main screen closes with a fade; its end is reported by the screen's event.
        PlayCue(kShowHideCue);
        FadeDark(0, true);
        if (CIGMainScene* main = m_screens.Get(kMainSlot)) {
            // Full alpha first, so that the fade out starts from a fully visible screen even if
            // the opening fade was still running.
            main->HandleMessage(CIGFadingScreen::kMsgSetAlpha, 255);
            main->HandleMessage(CIGFadingScreen::kMsgFade, CIGFadingScreen::kFadeOut);
            // Subscribed only now because every finished fade publishes this event: with a
            // standing subscription the end of the opening fade would be taken for a close.
            main->Subscribe(CIGMainScene::kEventFadeFinished, this);
        }
        return;
    }
    FadeDark(0, false);
    if (notify) {
        event_system::CEvent closed(kEventClosed);
        Publish(this, &closed);
    }
}

// Keeps exactly one of the two questions visible when both captions exist; a caption that was not
// loaded is passed over.
void CInGameMenuScene::SelectExitTitle(bool first) {
    CIGExitScene* exit = m_screens.Get(kExitSlot);
    if (exit == nullptr)
        return;
    if (MenuText* question = exit->GetText(0))
        question->visible = first;
    if (MenuText* question = exit->GetText(1))
        question->visible = !first;
}

void CInGameMenuScene::ShowScreen(int index, bool animate) {
    CMMBaseScene* next = GetScreen(index);
    if (next == nullptr)
        return;
    // Whatever way the options screen is left, the settings it changed are kept.
    const bool leavingOptions = m_currentIndex == kOptionsScreen && index != kOptionsScreen;
    if (leavingOptions)
        frontend::PostCommand(kCmdSaveProfiles);

    // Only the current screen is updated: one left during its fade would never reach the fade's
    // end (a main screen closing keeps the menu open for good), and one shown at once during its
    // fade would go on fading out of sight with its buttons live.
    if (m_current && m_current != next)
        m_current->StopFade();
    if (!animate)
        next->StopFade();
    m_currentIndex = index;
    m_current = next;
    // The screens are shown again and again. Clearing the listeners first keeps the subscriptions
    // below from piling up and drops a fade-finished subscription left from an earlier close.
    next->RemoveAllListeners();
    next->ResetHover();
    auto subscribe = [&](std::initializer_list<int> ids) {
        for (int id : ids)
            next->Subscribe(id, this);
    };
    switch (index) {
    case kMainScreen:
    case kExitScreen:
        if (index == kMainScreen)
            subscribe({0, 1, 2});
        else
            subscribe({0, 1});
        if (animate) {
            // Alpha 0 before the fade, so the screen rises from nothing to 255 in 300 ms.
            next->HandleMessage(CIGFadingScreen::kMsgSetAlpha, 0);
            next->HandleMessage(CIGFadingScreen::kMsgFade, CIGFadingScreen::kFadeIn);
        } else {
            next->HandleMessage(CIGFadingScreen::kMsgSetAlpha, 255);
        }
        break;
    case kOptionsScreen: {
        subscribe({0, 1, 2});
        CMMOptionsScene* options = m_screens.Get(kOptionsSlot);
        // The track may have changed while another screen was current, so the remembered value is
        // handed over on each showing. The settings are fetched anew too, as the current profile
        // may be a different one by now.
        options->HandleMessage(CMMOptionsScene::kMsgMusicTrack, m_musicTrack);
        if (m_profiles)
            options->SetSettings(&m_profiles->GetSettings(m_profiles->GetCurrentIndex()));
        break;
    }
    default:
        break;
    }
}

// The return value matters only for kMsgBack: 1 means the main screen was already showing and the
// caller has to act, 0 that the menu went back to it. The other messages give -1.
int CInGameMenuScene::OnMessage(int message, int parameter) {
    switch (message) {
    case kMsgProfiles: {
        EGame* game = GetGame();
        m_profiles = parameter == kProfilesHandedOver && game ? &game->GetProfiles() : nullptr;
        return -1;
    }
    // Kept even when no screen can use it now; ShowScreen passes it to the options screen later.
    case kMsgMusicTrack:
        m_musicTrack = parameter;
        if (m_current)
            m_current->HandleMessage(CMMOptionsScene::kMsgMusicTrack, parameter);
        return -1;
    case kMsgBack: {
        const bool onMain = m_currentIndex == kMainScreen;
        if (!onMain)
            ShowScreen(kMainScreen, false);
        return onMain ? 1 : 0;
    }
    case kMsgDisplayModeChanged:
        if (m_current)
            m_current->HandleMessage(kMsgDisplayModeChanged, 0);
        return -1;
    default:
        return -1;
    }
}

int CInGameMenuScene::OnLButtonDown(int x, int y, int keys) {
    if (!IsOpen())
        return -1;
    // The current screen gets the click first, then the menu scene's own objects through the base
    // class.
    if (m_current)
        m_current->OnLButtonDown(x, y, keys);
    return EAbstractScene::OnLButtonDown(x, y, keys);
}

int CInGameMenuScene::OnLButtonDown2(int x, int y, int keys) {
    if (m_current)
        m_current->OnLButtonDown2(x, y, keys);
    return EAbstractScene::OnLButtonDown2(x, y, keys);
}

int CInGameMenuScene::OnLButtonUp(int x, int y, int keys) {
    if (m_current)
        m_current->OnLButtonUp(x, y, keys);
    return EAbstractScene::OnLButtonUp(x, y, keys);
}

void CInGameMenuScene::OnMouseMove(int x, int y, int keys) {
    if (m_current == nullptr)
        return;
    m_current->OnMouseMove(x, y, keys);
    // Asked after the move has been passed on, so the answer belongs to the new position.
    m_hovered = m_current->QueryHover(x, y) == 1;
}

bool CInGameMenuScene::OnEvent(void* sender, event_system::CEvent* event) {
    if (sender == nullptr || event == nullptr)
        return false;
    // Events of a screen that is no longer current are swallowed. The ids overlap between screens
    // (0 is return on the main screen and no on the exit screen), so the current index alone tells
    // what an id means.
    if (m_current == nullptr || sender != m_current->Publisher())
        return true;
    switch (m_currentIndex) {
    case kMainScreen:
        OnMainScreenEvent(event->m_type);
        break;
    case kOptionsScreen:
        OnOptionsScreenEvent(event->m_type, event);
        break;
    case kExitScreen:
        OnExitScreenEvent(event->m_type);
        break;
    default:
        break;
    }
    return true;
}

void CInGameMenuScene::OnMainScreenEvent(int id) {
    switch (id) {
    case CIGMainScene::kReturn:
        PlayCue(kClickCue);
        // Only begins the close; kEventClosed is published from the fade-finished case below.
        SetVisible(false, true, true, false);
        break;
    case CIGMainScene::kOptions:
        PlayCue(kClickCue);
        ShowScreen(kOptionsScreen, false);
        break;
    case CIGMainScene::kExit:
        PlayCue(kClickCue);
        ShowScreen(kExitScreen, false);
        break;
    case CIGMainScene::kEventFadeFinished: {
        event_system::CEvent closed(kEventClosed);
        Publish(this, &closed);
        // The subscription serves a single close and is given back here.
        m_screens.Get(kMainSlot)->Unsubscribe(CIGMainScene::kEventFadeFinished, this);
        break;
    }
    default:
        break;
    }
}

// Slider events carry a value and are published again under the menu's own ids for the game to
// apply.
void CInGameMenuScene::OnOptionsScreenEvent(int id, event_system::CEvent* event) {
    if (id == CMMOptionsScene::kBack) {
        PlayCue(kClickCue);
        ShowScreen(kMainScreen, false);
        return;
    }
    const auto* slider = dynamic_cast<const CMMOptionsSceneEvent*>(event);
    if (slider == nullptr)
        return;
    if (id == CMMOptionsSceneEvent::kSoundVolume) {
        CMMOptionsSceneEvent out(kEventSoundVolume, slider->m_value);
        Publish(this, &out);
        // The menu's own cues take the new volume before the click is played, so the player hears
        // the level just chosen.
        m_cues.ApplyVolumeSetting(slider->m_value, false);
        PlayCue(kVolumeClickCue);
    } else if (id == CMMOptionsSceneEvent::kSfxVolume) {
        CMMOptionsSceneEvent out(kEventSfxVolume, slider->m_value);
        Publish(this, &out);
    }
}

void CInGameMenuScene::OnExitScreenEvent(int id) {
    switch (id) {
    case CIGExitScene::kNo:
        PlayCue(kClickCue);
        // When the menu was opened only for this question there is no main screen to go back to.
        // Otherwise the first question is restored and the main screen returns at once.
        if (m_exitOnly) {
            // The question fades away and the menu closes with it.
            PlayCue(kShowHideCue);
            FadeDark(0, true);
            CIGExitScene* exit = m_screens.Get(kExitSlot);
            exit->OnCommand(CIGFadingScreen::kMsgSetAlpha, 255, u"menu_fade");
            exit->OnCommand(CIGFadingScreen::kMsgFade, CIGFadingScreen::kFadeOut, u"menu_fade2");
            exit->Subscribe(CIGExitScene::kEventFadeFinished, this);
        } else {
            SelectExitTitle(true);
            ShowScreen(kMainScreen, false);
        }
        m_exitOnly = false;
        break;
    case CIGExitScene::kEventFadeFinished: {
        SelectExitTitle(true);
        // Hides without notifying, since the closed event is published just below and must go out
        // once. By then m_visible is already false for the listeners.
        SetVisible(false, false, false, false);
        event_system::CEvent closed(kEventClosed);
        Publish(this, &closed);
        m_screens.Get(kExitSlot)->Unsubscribe(CIGExitScene::kEventFadeFinished, this);
        break;
    }
    case CIGExitScene::kYes:
        Leave();
        break;
    default:
        break;
    }
}

// Saves first, then leaves: to the desktop when the menu was opened only for the exit question,
// otherwise to the main menu. Without a profile record nothing is saved and the game is left
// directly.
void CInGameMenuScene::Leave() {
    PlayCue(kClickCue);
    const ProfileRecord* record = m_profiles ? m_profiles->GetProfile(m_profiles->GetCurrentIndex()) : nullptr;
    if (record) {
        // The listener has to save within the Publish call, because m_saved is read right after
        // it. The event lives on this stack frame, so a listener must not keep it.
        CInGameMenuEvent request(kEventSaveRequest, record->file);
        Publish(this, &request);
        // Leaving now would drop the progress since the last save; the old file is still intact.
        if (!request.m_saved) {
            engine::LogWarning("the game could not be saved to %s; the level goes on",
                               Utf8FromWide(request.m_saveFile).c_str());
            return;
        }
        // The main menu must see the new save.
        m_profiles->Load(CProfilesData::kFileName);
    }
    EGame* game = GetGame();
    // The game is resumed before it quits or changes scene; a failed save returns earlier and
    // leaves it as it was.
    if (game)
        game->Resume(true);
    if (m_exitOnly) {
        if (game)
            game->Quit();
    } else {
        frontend::PostCommand(kCmdGoToScene, kSceneMainMenu);
    }
}

void CInGameMenuScene::AnimateLogo(std::uint32_t now) {
    AnimateLogoGlint(*this, m_logo, now);
}

// The order is the layering: the dark layer lies under the screen and the sparkle over it, on the
// main screen only.
void CInGameMenuScene::Render(const SpriteHolder& holder) {
    if (!IsOpen())
        return;
    DrawObject(holder, m_dark);
    if (m_current)
        m_current->Render(holder);
    if (m_currentIndex == kMainScreen)
        DrawObject(holder, m_logo.sparkle);
}

// Advances the dark layer and the current screen, which lets their fades run to the end. The logo
// is advanced on every screen although it is drawn on one, and the cursor kind is requested again
// on each update while the menu is open.
void CInGameMenuScene::Update(std::uint32_t now) {
    if (!IsOpen())
        return;
    UpdateObject(now, m_dark);
    if (m_current)
        m_current->Update(now);
    UpdateObject(now, m_logo.sparkle);
    AnimateLogo(now);
    frontend::PostCommand(kCmdSetCursorKind, 0);
}
