/*
 * Plays a short picture sequence that can be shown repeatedly with the same objects. Init creates
 * them once, rewinds them and runs the steam ahead; Update then counts time from its own first
 * call, so Init must come before each showing. When the switch time has passed, Update stops the
 * pan, fades the grey slides in over the coloured ones and no longer advances the steam. Handles
 * of objects that failed to load are skipped throughout.
 */
#include "game/story/SceneForRailroadComics.h"

#include "engine/scene/ParticleSystem2d.h"

namespace {

constexpr std::uint32_t kSteamColours[] = {0xffaaaaaau, 0xfff5f5f5u, 0xffccccccu, 0xffa4a4a4u,
                                           0xffb7b7b7u, 0xffffffffu, 0xffeeeeeeu, 0xffe5e5e5u};

} // namespace

CSceneForRailroadComics::~CSceneForRailroadComics() {
    // The qualified name fixes the call at compile time; virtual dispatch in a destructor would
    // not reach a more derived class anyway.
    CSceneForRailroadComics::RemoveAllObjects(true);
}

void CSceneForRailroadComics::CreateObjects() {
    m_slide1 = AddAniObject(kSlide1File);
    // Read before any pan has moved the slide, since Init returns it to this place for later
    // showings.
    if (EAniObject* slide = GetAniObject(m_slide1))
        m_slide1Start = slide->GetPosition();
    m_slide1Grey = AddAniObject(kSlide1GreyFile);
    m_slide3 = AddAniObject(kSlide3File);
    m_slide3Grey = AddAniObject(kSlide3GreyFile);
    m_steam = AddParticleSystem(kSteamFile);
    SetUpSteam();
    // Set even if some object failed to load, so Init does not try again.
    m_created = true;
}

void CSceneForRailroadComics::SetUpSteam() {
    ParticleSystem2d* steam = GetParticleSystem(m_steam);
    if (!steam)
        return;
    steam->SetPositionInt(96, 197);
    steam->SetColor(0xff222222u, true);
    steam->ClearColors();
    for (std::uint32_t colour : kSteamColours)
        steam->AddColor(colour);
    steam->SetAlphas(127, 63, 0);
    steam->SetAngleRange(0.07853982f, 0.49741882f, false);
    steam->SetSpeedRange(410, 440);
    steam->SetScaleRange(3.5f, 5.7f);
    steam->SetLifeRange(1080, 2000);
    steam->SetRate(200);
    steam->SetDuration(-1);
}

bool CSceneForRailroadComics::Init() {
    if (!m_created)
        CreateObjects();
    m_switched = false;
    m_switchStart = -1;
    m_steamStart = -1;
    if (EAniObject* slide = GetAniObject(m_slide1)) {
        // A pan left over from the last showing is stopped before the slide is put back and sent
        // off anew.
        slide->StopMove();
        slide->SetPositionVector(m_slide1Start);
        slide->SetRotation(kSlideRotation);
        slide->MoveTo(kPanTarget.x, kPanTarget.y, kPanMs);
    }
    if (EAniObject* grey = GetAniObject(m_slide1Grey)) {
        grey->StopFade();
        // A fallback place: Update moves the grey slide to where the coloured one stopped, if that
        // one exists.
        grey->SetPositionVector(kPanTarget);
        grey->SetRotation(kSlideRotation);
        grey->SetAlpha(0);
    }
    if (EAniObject* grey = GetAniObject(m_slide3Grey)) {
        grey->StopFade();
        grey->SetAlpha(0);
    }
    if (ParticleSystem2d* steam = GetParticleSystem(m_steam)) {
        // A second showing starts from clean air, run ahead again.
        steam->StopEmitting(true);
        steam->Start(-1);
        // Steps through 0, 10 and so on to 990, which lets Update carry on from 1000.
        for (std::uint32_t t = 0; t < kRunAheadMs; t += kRunAheadStepMs)
            UpdateObject(t, m_steam);
    }
    return true;
}

void CSceneForRailroadComics::Render(const SpriteHolder& holder) {
    // Each grey slide comes right after its coloured one, so fading it in covers the colour; the
    // steam lies over everything.
    for (int handle : {m_slide1, m_slide1Grey, m_slide3, m_slide3Grey, m_steam})
        DrawObject(holder, handle);
}

void CSceneForRailroadComics::Update(std::uint32_t now) {
    for (int handle : {m_slide1, m_slide1Grey, m_slide3, m_slide3Grey})
        UpdateObject(now, handle);
    // The slides above are still updated after the switch, as their fades need it; the steam below
    // is not, which freezes it.
    if (m_switched)
        return;
    if (m_steamStart == -1)
        m_steamStart = static_cast<int>(now);
    // The steam has its own clock: a first update at 50000 gives it 1000, and one at 50016 gives
    // it 1016.
    UpdateObject(now - static_cast<std::uint32_t>(m_steamStart) + kRunAheadMs, m_steam);
    if (m_switchStart == -1)
        m_switchStart = static_cast<int>(now);
    if (now - static_cast<std::uint32_t>(m_switchStart) > static_cast<std::uint32_t>(kSwitchMs)) {
        EAniObject* slide = GetAniObject(m_slide1);
        if (slide)
            slide->StopMove();
        m_switched = true;
        if (EAniObject* grey = GetAniObject(m_slide1Grey)) {
            // Matched to the stopped slide before the fade, or the picture would jump as it turns
            // grey.
            if (slide)
                grey->SetPositionVector(slide->GetPosition());
            grey->FadeTo(255, kGreyFadeMs);
        }
        if (EAniObject* grey = GetAniObject(m_slide3Grey))
            grey->FadeTo(255, kGreyFadeMs);
    }
}
