/*
 * Runs a start-up screen as a chain of four states, from the intro clip through the fade-in and
 * the loading to a wait for a click. Init hides the backdrop, frame, bar and title and holds the
 * texture queue. The clip's end, or a click that skips it, reaches OnEvent, which starts the
 * fades; Update then moves the state on when the frame has faded in and when the progress reaches
 * 100. A click in the last state ends the special texture handling. The title font may be null, so
 * each use is guarded and the states advance without it.
 */
#include "game/frontend/MMFirstLoadingScene.h"

#include "engine/core/GameCodes.h"
#include "engine/core/LoadingScreenData.h"
#include "engine/data/TextTable.h"
#include "engine/graphics/TextureManager.h"
#include "engine/scene/AviObject.h"
#include "engine/scene/Font.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneMath.h"
#include "game/frontend/FrontendGame.h"
#include "game/frontend/MMLoadingScene.h"

#include <memory>

namespace {

constexpr int kScreenFadeMs = 300;
// Loading starts when this fade ends, 1000 ms into the title's 2000, so the title may still be
// fading in while the textures load.
constexpr int kFrameFadeMs = 1000;
constexpr int kTitleFadeInMs = 2000;
constexpr int kBarFadeMs = 500;
constexpr int kTitleFadeOutMs = 500;
constexpr int kTitlePulseMs = 1000;
// The ambience loops in the effects group and outlives the scene.
constexpr int kLoadingAmbienceFlags = kCueLoop | kCueEffects | kCueKeepOnClear;

constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;

} // namespace

CMMFirstLoadingScene::CMMFirstLoadingScene(const LoadingScreenData& data)
    : m_font(data.loadFontBig), m_titlePosition{data.loadTitleX, data.loadTitleY + kTitleDrop},
      m_text(ETextTable::Instance().GetText(data.loadTitleText)),
      m_text2(ETextTable::Instance().GetText(data.loadTitleText2)) {
    // Turns the centre given by the data into a left edge: a title 200 wide centred on 512 starts
    // at 412.
    if (m_font)
        m_titlePosition.x -= m_font->MeasureText(m_text) / 2.0f;
}

CMMFirstLoadingScene::~CMMFirstLoadingScene() = default;

CAVIObject* CMMFirstLoadingScene::Video() const {
    return dynamic_cast<CAVIObject*>(GetAniObject(m_video));
}

bool CMMFirstLoadingScene::Init() {
    m_cues.AddCue(kVideoCue, u"sounds/01/sr_000.ogg", 0);
    m_cues.AddCue(kAmbienceCue, u"sounds/01/smm_002.ogg", kLoadingAmbienceFlags);

    m_textPanel = AddAniObject(u"interface1/panel_for_co.xml");
    m_smoke = AddParticleSystem(u"particles/ps_shaxta_smoke.xml");
    SetUpSmoke();

    auto back = std::make_unique<EAniObject>();
    back->AddAnimation();
    if (back->AddFramesFromTextures({kBackgroundImage}, {EAniObject::kTexModeDefault})) {
        back->PlayAnimation(0, -1);
        back->Stop();
        back->SetAlpha(0);
        m_back = AddObject(std::move(back), kKindAni);
    }

    m_frame = AddAniObject(u"loading_first/back_progress_bar.xml");
    SetObjectParam(m_frame, kObjAlpha, 0, 0);
    if (m_font)
        m_font->SetAlpha(0);
    m_bar = AddAniObject(u"loading/cobj_01.xml");
    if (EAniObject* bar = GetAniObject(m_bar)) {
        bar->SetSourceRect(0, 0, 0, 0);
        bar->SetAlpha(0);
        const PointF at = bar->GetPosition();
        bar->SetPosition(at.x, at.y + kBarDrop);
    }

    // A clip that cannot be opened still plays: its first update reports the end, so the
    // start-up goes on without it (the platform has said why).
    auto video = std::make_unique<CAVIObject>();
    // The plain pointer is taken before the move empties the unique_ptr; it is used again only if
    // AddObject accepted the clip.
    CAVIObject* clip = video.get();
    video->Load(kVideoFile);
    video->PlayAnimation(0, 1);
    video->SetAnimationOffset({0.0f, 0.0f});
    m_video = AddObject(std::move(video), kKindAni);
    if (m_video != -1)
        clip->Subscribe(CAVIObject::kEventVideoEnded, this);

    GlobalTextureManager().SetQueueHeld(true);
    m_state = kVideoPlaying;
    return true;
}

void CMMFirstLoadingScene::SetUpSmoke() {
    ParticleSystem2d* smoke = GetParticleSystem(m_smoke);
    if (smoke == nullptr)
        return;
    smoke->SetScaleRange(2.0f, 2.5f);
    smoke->SetLifeRange(1500, 1600);
    smoke->SetAngleRange(-engine::kPi, 0.0f, false);
    smoke->SetAlphas(0, 34, 0);
    smoke->SetColor(0xFF609AC2u, true);
    smoke->SetRate(50);
    smoke->SetGravity(-20.0f);
    smoke->SetSpeedRange(1, 2);
    smoke->SetPosition(19.0f, 439.0f);
    ParticleRect area{0, 0, 989, 311};
    smoke->SetSpawnRect(area);
    smoke->SetDuration(-1);
}

void CMMFirstLoadingScene::Update(std::uint32_t now) {
    if (!m_firstUpdateDone) {
        m_firstUpdateDone = true;
        // Started here rather than in Init, so that the sound begins together with the clip's
        // first update and not while the scene is still being built.
        m_cues.Play(kVideoCue);
    }
    UpdateObject(now, m_back);
    UpdateObject(now, m_video);
    UpdateObject(now, m_frame);
    UpdateObject(now, m_smoke);
    if (m_font)
        m_font->Update(now);
    ShowLoadProgress(GetAniObject(m_bar));
    UpdateObject(now, m_bar);
    m_cues.Update(now);

    switch (m_state) {
    case kScreenFadingIn:
        if (!IsObjectFading(m_frame)) {
            m_state = kLoading;
            ETextureManager& textures = GlobalTextureManager();
            textures.SetQueueHeld(false);
            textures.SetKeepDeferred(true);
            SetObjectParam(m_bar, kObjFadeTo, 255, kBarFadeMs);
            if (ParticleSystem2d* smoke = GetParticleSystem(m_smoke))
                smoke->Start(-1);
        }
        break;
    case kLoading:
        // The progress read in the update that released the queue predates the release.
        if (frontend::PostCommand(kCmdGetLoadProgress) == 100) {
            m_state = kLoaded;
            // Asks for the second text: with a font, the block below waits until the first has
            // faded out; without one, it swaps in this same update.
            m_switchText = 0;
            if (m_font)
                m_font->FadeTo(0, kTitleFadeOutMs);
        }
        break;
    default:
        break;
    }

    if (m_switchText == 0 && !(m_font && m_font->IsFading())) {
        m_switchText = -1;
        m_text = m_text2;
        if (m_font) {
            m_titlePosition.x = kScreenCentreX - m_font->MeasureText(m_text) / 2.0f;
            m_font->PulseAlpha(0, 255, kTitlePulseMs);
        }
    }
}

bool CMMFirstLoadingScene::OnEvent(void* sender, event_system::CEvent* event) {
    CAVIObject* video = Video();
    // The sender arrives as a void pointer, so it is compared with the clip's publisher base: with
    // several base classes that address can differ from the object's own, and a caller must pass
    // the same cast, as OnLButtonDown does.
    if (event == nullptr || event->m_type != CAVIObject::kEventVideoEnded || video == nullptr ||
        sender != static_cast<event_system::CEventPublisher*>(video))
        return false;
    SetObjectParam(m_video, kObjFadeTo, 0, kScreenFadeMs);
    m_cues.Play(kAmbienceCue);
    m_state = kScreenFadingIn;
    SetObjectParam(m_back, kObjFadeTo, 255, kScreenFadeMs);
    SetObjectParam(m_frame, kObjFadeTo, 255, kFrameFadeMs);
    if (m_font)
        m_font->FadeTo(255, kTitleFadeInMs);
    return true;
}

int CMMFirstLoadingScene::OnLButtonDown(int x, int y, int keys) {
    CAVIObject* video = Video();
    if (video && video->IsVideoPlaying()) {
        // Skipping hands the end to OnEvent directly, so it takes the same path as a clip that ran
        // out. The state is then kScreenFadingIn, so this click cannot also count as the one that
        // leaves the screen.
        video->Stop();
        m_cues.Stop(kVideoCue);
        event_system::CEvent ended(CAVIObject::kEventVideoEnded);
        OnEvent(static_cast<event_system::CEventPublisher*>(video), &ended);
    }
    if (m_state == kLoaded) {
        if (m_font)
            m_font->SetAlpha(255);
        // Ends the deferring that Update switched on when loading began; a click before kLoaded
        // leaves it as it is.
        ETextureManager& textures = GlobalTextureManager();
        textures.SetKeepDeferred(false);
        textures.SetLoaderThreadMode(false);
    }
    return EAbstractScene::OnLButtonDown(x, y, keys);
}

int CMMFirstLoadingScene::OnMessage(int message, int) {
    if (message == kMsgDeactivated)
        m_cues.PauseAll(true);
    else if (message == kMsgActivated)
        m_cues.PauseAll(false);
    return -1;
}

void CMMFirstLoadingScene::Render(const SpriteHolder& holder) {
    DrawObject(holder, m_video);
    DrawObject(holder, m_back);
    DrawObject(holder, m_frame);
    DrawObject(holder, m_smoke);
    if (m_font) {
        // The panel takes the title's alpha, so both fade and pulse together. With DrawTextPanel's
        // own shift it begins 16 left of the title and 6 above.
        DrawTextPanel(holder, {m_titlePosition.x + 1.0f, m_titlePosition.y - 3.0f}, m_font->GetAlpha(),
                      m_font->MeasureText(m_text));
        m_font->SetOrientation(EAniObject::kOrientTopLeft);
        m_font->SetColor(kOpaqueBlack, false);
        m_font->DrawText(holder, m_text, {m_titlePosition.x + 1.0f, m_titlePosition.y + 1.0f}, 0);
        m_font->SetColor(kOpaqueWhite, false);
        m_font->DrawText(holder, m_text, m_titlePosition, 0);
    }
    DrawObject(holder, m_bar);
}

void CMMFirstLoadingScene::DrawTextPanel(const SpriteHolder& holder, PointF position, std::uint8_t alpha, float size) {
    EAniObject* panel = GetAniObject(m_textPanel);
    // All three pieces are needed: animation 1 is the left end, 0 the middle, 2 the right end.
    // Otherwise the title stands without a panel.
    if (panel == nullptr || panel->GetAnimationCount() < 3)
        return;
    panel->SetAlpha(alpha);
    panel->SetUniformScale(1.0f);

    float x = position.x - 17.0f;
    const float y = position.y - 3.0f;
    panel->PlayAnimation(1, -1);
    panel->SetPosition(x, y);
    panel->Draw(holder);
    x += panel->GetFrameSize().x;

    panel->PlayAnimation(0, -1);
    const float middle = panel->GetFrameSize().x;
    // A text 200 wide over a middle piece 50 wide gives a stretch of 4; a piece without width
    // stays at 1, which avoids dividing by zero.
    const float stretch = middle > 0.0f ? size / middle : 1.0f;
    panel->SetScale(stretch, 1.0f);
    panel->SetPosition(x, y);
    panel->Draw(holder);
    x += panel->GetFrameSize().x;

    // Without this the right end would be drawn with the middle's stretch.
    panel->SetUniformScale(1.0f);
    panel->PlayAnimation(2, -1);
    panel->SetPosition(x, y);
    panel->Draw(holder);
}
