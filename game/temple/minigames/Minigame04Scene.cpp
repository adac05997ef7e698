/*
 * Shows a tinted room with a ball that follows right clicks, and turns a skip message into a
 * finished report. OnMessage only sets the state; Update then moves one state per call, from
 * starting the fade to waiting for it to publishing.
 */
#include "game/temple/minigames/Minigame04Scene.h"

#include "engine/scene/AniObject.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/temple/minigames/MinigameProtocol.h"

CTemple_Minigame04Scene::CTemple_Minigame04Scene() : m_veil(this, kItemMs, false), m_ball(this, kItemMs, false) {}

bool CTemple_Minigame04Scene::Init() {
    if (m_veil.Load(u"interface1/white_point.xml", {0, 0})) {
        // Stretches the point image 1024 times across and 768 times down to lay the tint over the
        // view.
        m_veil.SetScale(1024.0f, 768.0f);
        m_veil.SetColor(kVeilColour, true);
    }
    if (m_ball.Load(u"levels/level10_temple/minigame04/green_ball.xml", {100, 100})) {
        m_ball.SetOrientation(EAniObject::kOrientCentre);
        SetObjectParam(m_ball.GetObjectIndex(), kObjPulseAlpha, 0xFF40, 333);
    }
    return true;
}

void CTemple_Minigame04Scene::Render(const SpriteHolder& holder) {
    m_veil.Draw(holder);
    m_ball.Draw(holder);
}

void CTemple_Minigame04Scene::Update(std::uint32_t now) {
    // The ball is updated ahead of the switch, so the fade that kStateSkipFade waits for keeps
    // advancing.
    m_ball.Update(now);
    switch (m_state) {
    case kStateSkip:
        // A skip would otherwise leave the level waiting for a result that never comes.
        m_ball.FadeOut();
        m_state = kStateSkipFade;
        break;
    case kStateSkipFade:
        if (!m_ball.IsFading())
            m_state = kStateReport;
        break;
    case kStateReport: {
        // Set before publishing, so a skip sent back by a listener during the publish is ignored
        // by OnMessage.
        m_state = kStateDone;
        event_system::CEvent finished(kMinigameFinished);
        Publish(static_cast<event_system::CEventPublisher*>(this), &finished);
        break;
    }
    default:
        break;
    }
}

int CTemple_Minigame04Scene::OnMessage(int code, int) {
    if (code == kMinigameSkip && m_state != kStateDone)
        m_state = kStateSkip;
    return -1;
}

int CTemple_Minigame04Scene::OnRButtonDown(int x, int y, int keys) {
    EAbstractScene::OnLButtonDown(x, y, keys);
    m_ball.MoveTo({x, y});
    return -1;
}
