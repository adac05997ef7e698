#pragma once

#include "engine/audio/SoundCueTable.h"
#include "engine/scene/AbstractScene.h"

#include <cstdint>

// The first scene of every run (scene 15): three logos one after another on black, each fading
// in, holding and fading out; a left click cuts the current one short. At the end it asks for
// the main menu through the first loading screen, whose textures load on a worker thread.
class CShowingLogosScene : public virtual EAbstractScene {
public:
    // There is no state 8.
    enum State {
        kStart = 0,
        kPartnerFadingIn = 1,
        kPartnerHolding = 2,
        kPartnerFadingOut = 3,
        kPublisherStart = 4,
        kPublisherFadingIn = 5,
        kPublisherHolding = 6,
        kPublisherFadingOut = 7,
        kDeveloperFadingIn = 9,
        kDeveloperHolding = 10,
        kDeveloperFadingOut = 11,
    };
    static constexpr int kFadeMs = 1500;
    static constexpr int kPartnerHoldMs = 2000;
    static constexpr int kPublisherHoldMs = 2000;
    static constexpr int kDeveloperHoldMs = 1000;
    static constexpr const char16_t* kFlyCue = u"sound_fly";
    static constexpr const char16_t* kPartnerFile = u"mainmenu/logos/partner.xml";
    static constexpr const char16_t* kPublisherFile = u"mainmenu/logos/vorrel.xml";
    static constexpr const char16_t* kDeveloperFile = u"mainmenu/logos/developer.xml";

    CShowingLogosScene() = default;
    ~CShowingLogosScene() override;

    void Render(const SpriteHolder& holder) override;
    bool Init() override;
    void Update(std::uint32_t now) override;
    int OnLButtonDown(int x, int y, int keys) override;

    int GetState() const { return m_state; }
    int GetPartner() const { return m_partner; }
    int GetPublisher() const { return m_publisher; }
    int GetDeveloper() const { return m_developer; }
    const SoundCueTable& GetCues() const { return m_cues; }

private:
    void FadeIn(int logo);
    void FadeOut(int logo);
    // A logo that exists and has reached the end of its fade.
    bool FadeEnded(int logo) const;
    bool HoldElapsed(std::uint32_t now, int holdMs);
    void StartDeveloper();
    void Finish();

    SoundCueTable m_cues;
    bool m_firstUpdateDone = false;
    int m_startTime = -1;
    int m_partner = -1;
    int m_publisher = -1;
    int m_developer = -1;
    int m_state = kStart;
    bool m_finished = false;
};
