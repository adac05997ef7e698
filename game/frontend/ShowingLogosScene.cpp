/*
 * Runs three logo animations through one state machine that Update advances. Each logo is an alpha
 * fade up, a timed hold and a fade back, and the state tells which of these is being waited for. A
 * click only starts the fade-out and changes the state, so the next Update carries on along the
 * usual path. The sequence ends in Finish, which posts the request for the main menu.
 */
#include "game/frontend/ShowingLogosScene.h"

#include "engine/core/GameCodes.h"
#include "engine/graphics/TextureManager.h"
#include "game/frontend/FrontendGame.h"

CShowingLogosScene::~CShowingLogosScene() = default;

bool CShowingLogosScene::Init() {
    m_cues.AddCue(kFlyCue, u"sounds/01/sd_000.ogg", 0);
    m_partner = AddAniObject(kPartnerFile);
    // All three logos start at alpha 0 because Render draws each of them on every frame; alpha
    // alone keeps the waiting ones out of sight.
    SetObjectParam(m_partner, kObjAlpha, 0, 0);
    m_publisher = AddAniObject(kPublisherFile);
    SetObjectParam(m_publisher, kObjAlpha, 0, 0);
    m_developer = AddAniObject(kDeveloperFile);
    SetObjectParam(m_developer, kObjAlpha, 0, 0);
    return true;
}

void CShowingLogosScene::Render(const SpriteHolder& holder) {
    DrawObject(holder, m_partner);
    DrawObject(holder, m_publisher);
    DrawObject(holder, m_developer);
}

void CShowingLogosScene::FadeIn(int logo) {
    SetObjectParam(logo, kObjFadeTo, 255, kFadeMs);
}

void CShowingLogosScene::FadeOut(int logo) {
    SetObjectParam(logo, kObjFadeTo, 0, kFadeMs);
}

bool CShowingLogosScene::FadeEnded(int logo) const {
    return GetAniObject(logo) != nullptr && !IsObjectFading(logo);
}

// The first call after m_startTime was set to -1 stamps the time and returns false, so the states
// that lead into a hold reset it first. The comparison is strict: with a 2000 ms hold stamped at
// 5000, an update at 7000 still waits and one at 7001 ends the hold.
bool CShowingLogosScene::HoldElapsed(std::uint32_t now, int holdMs) {
    const int time = static_cast<int>(now);
    if (m_startTime == -1)
        m_startTime = time;
    return time - m_startTime > holdMs;
}

void CShowingLogosScene::StartDeveloper() {
    FadeIn(m_developer);
    m_cues.Play(kFlyCue);
    m_state = kDeveloperFadingIn;
}

void CShowingLogosScene::Finish() {
    // The game object replaces this scene in the same pass; should the request be refused, it
    // is not repeated on every frame.
    if (m_finished)
        return;
    m_finished = true;
    GlobalTextureManager().SetLoaderThreadMode(true);
    frontend::PostCommand(kCmdGoToSceneFirstLoading, kSceneMainMenu);
}

void CShowingLogosScene::Update(std::uint32_t now) {
    UpdateObject(now, m_partner);
    UpdateObject(now, m_publisher);
    UpdateObject(now, m_developer);
    m_cues.Update(now);

    if (!m_firstUpdateDone) {
        // A partner logo without a picture is passed over like a missing one.
        const EAniObject* partner = GetAniObject(m_partner);
        // The switch below handles the new state in this same call, so the publisher starts at
        // once and kStart never fades the partner in.
        if (partner == nullptr || partner->GetFrameTexture(partner->GetCurrentFrame()) == -1) {
            FadeIn(m_publisher);
            m_state = kPublisherStart;
        }
        m_firstUpdateDone = true;
    }

    switch (m_state) {
    case kStart:
        FadeIn(m_partner);
        m_state = kPartnerFadingIn;
        break;
    case kPartnerFadingIn:
        if (GetAniObject(m_partner) == nullptr) {
            m_startTime = -1;
            FadeIn(m_publisher);
            m_state = kPublisherStart;
        } else if (FadeEnded(m_partner)) {
            m_startTime = -1;
            m_state = kPartnerHolding;
        }
        break;
    case kPartnerHolding:
        if (HoldElapsed(now, kPartnerHoldMs)) {
            FadeOut(m_partner);
            m_state = kPartnerFadingOut;
        }
        break;
    case kPartnerFadingOut:
        if (!IsObjectFading(m_partner)) {
            FadeIn(m_publisher);
            m_state = kPublisherStart;
        }
        break;
    case kPublisherStart:
        FadeIn(m_publisher);
        m_state = kPublisherFadingIn;
        break;
    case kPublisherFadingIn:
        // FadeEnded is false for a missing logo, so without this test the sequence would wait in
        // this state for good. The developer logo follows directly, with no hold.
        if (GetAniObject(m_publisher) == nullptr) {
            StartDeveloper();
        } else if (FadeEnded(m_publisher)) {
            m_startTime = -1;
            m_state = kPublisherHolding;
        }
        break;
    case kPublisherHolding:
        if (HoldElapsed(now, kPublisherHoldMs)) {
            FadeOut(m_publisher);
            m_state = kPublisherFadingOut;
        }
        break;
    case kPublisherFadingOut:
        if (!IsObjectFading(m_publisher))
            StartDeveloper();
        break;
    case kDeveloperFadingIn:
        if (GetAniObject(m_developer) == nullptr) {
            Finish();
        } else if (FadeEnded(m_developer)) {
            m_startTime = -1;
            m_state = kDeveloperHolding;
        }
        break;
    case kDeveloperHolding:
        if (HoldElapsed(now, kDeveloperHoldMs)) {
            FadeOut(m_developer);
            m_state = kDeveloperFadingOut;
        }
        break;
    case kDeveloperFadingOut:
        if (!IsObjectFading(m_developer))
            Finish();
        break;
    default:
        break;
    }
}

// Clicks count only while a logo fades in or holds; during a fade-out they change nothing, so
// repeated clicks cannot restart it. The developer's case also stops the cue that StartDeveloper
// began.
int CShowingLogosScene::OnLButtonDown(int, int, int) {
    switch (m_state) {
    case kPartnerFadingIn:
    case kPartnerHolding:
        FadeOut(m_partner);
        m_state = kPartnerFadingOut;
        break;
    case kPublisherFadingIn:
    case kPublisherHolding:
        FadeOut(m_publisher);
        m_state = kPublisherFadingOut;
        break;
    case kDeveloperFadingIn:
    case kDeveloperHolding:
        FadeOut(m_developer);
        m_state = kDeveloperFadingOut;
        m_cues.Stop(kFlyCue);
        break;
    default:
        break;
    }
    return -1;
}
