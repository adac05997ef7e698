/*
 * Shows one tile made of a frame, a face and a back, and turns it over by scaling in x. The owner
 * requests a turn with SetFlipState, and each Update moves StepFlip at most one step on: the
 * visible items shrink to width 0, the draw mode changes, and the other side grows back. Both
 * halves share the m_flip tween, which StepScale resets at the end of each. IsBusy stays true
 * until the update after the flip state has become idle.
 */
#include "game/temple/minigames/Minigame01PairTile.h"

#include "engine/audio/SoundCueTable.h"
#include "engine/scene/AbstractScene.h"
#include "engine/scene/AniObject.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/temple/minigames/MinigameProtocol.h"

namespace {

void ShowTileItem(AniItem& item, bool visible) {
    if (item.GetScene())
        item.GetScene()->SetObjectParam(item.GetObjectIndex(), kObjVisible, visible ? 1 : 0, 0);
}

} // namespace

PairTile::PairTile(EAbstractScene* scene)
    : m_scene(scene), m_frame(scene, 0, false), m_face(scene, 0, false), m_back(scene, 0, false) {}

bool PairTile::Load(std::u16string_view frameName, std::u16string_view faceName, std::u16string_view backName,
                    ItemPoint place, int durationMs) {
    m_place = place;
    m_duration = durationMs;
    bool loaded = true;
    for (auto [item, name] : {std::pair{&m_frame, frameName}, {&m_face, faceName}, {&m_back, backName}}) {
        // Load stands on the left of && so that the remaining items still load after one has
        // failed.
        loaded = item->Load(name, place) && loaded;
        item->SetAlpha(0);
        item->FadeToOver(255, durationMs);
    }
    m_cues = MinigameCueTable(m_scene);
    return loaded;
}

void PairTile::CentreItems() {
    // Anchored in their middles, so that an x scale narrows them towards it.
    for (AniItem* item : {&m_frame, &m_face, &m_back}) {
        item->MeasureSize();
        item->SetOrientation(EAniObject::kOrientCentre);
        item->CentreOnPoint();
    }
}

void PairTile::Update(std::uint32_t now) {
    m_frame.Update(now);
    m_face.Update(now);
    m_back.Update(now);
    // Only the first update centres the items; moving the phase from 0 to 10 keeps CentreOnPoint
    // from being applied again.
    if (m_phase == 0) {
        CentreItems();
        m_phase = 10;
    }
    StepFlip(now);
}

// At progress 0.25 a shrink from 1 to 0 gives x = 1 + (0 - 1) * 0.25 = 0.75. The end sets the
// target exactly instead of relying on the last progress, and the reset lets the next half begin
// with Started() false.
bool PairTile::StepScale(std::uint32_t now, AniItem& a, AniItem& b, float from, float to) {
    const float p = m_flip.Step(now);
    if (m_flip.Ended()) {
        a.SetScale(to, 1.0f);
        b.SetScale(to, 1.0f);
        m_flip.Reset();
        return true;
    }
    const float x = from + (to - from) * p;
    a.SetScale(x, 1.0f);
    b.SetScale(x, 1.0f);
    return false;
}

void PairTile::StepFlip(std::uint32_t now) {
    switch (m_flipState) {
    case kFlipOpen:
        m_flipState = kFlipOpenShrink;
        break;
    case kFlipOpenShrink:
        m_busy = true;
        if (!m_flip.Started()) {
            m_frame.SetScale(1.0f, 1.0f);
            m_back.SetScale(1.0f, 1.0f);
        }
        if (StepScale(now, m_frame, m_back, 1.0f, 0.0f)) {
            // The face joins the drawn items now but gets its width of 0 only in the next update,
            // so it stays hidden for the frame between, which could otherwise show it at its old
            // scale.
            ShowTileItem(m_face, false);
            m_drawMode = kDrawOpen;
            m_flipState = kFlipOpenGrow;
        }
        break;
    case kFlipOpenGrow:
        m_busy = true;
        if (!m_flip.Started()) {
            m_face.SetScale(0.0f, 1.0f);
            ShowTileItem(m_face, true);
        }
        if (StepScale(now, m_face, m_frame, 0.0f, 1.0f))
            m_flipState = kFlipIdle;
        break;
    case kFlipCloseWait:
        m_busy = true;
        m_closeWait.Step(now);
        if (m_closeWait.Ended()) {
            m_closeWait.Reset();
            if (m_cues)
                m_cues->Play(u"mg_1_sound_rotate_btn");
            m_flipState = kFlipCloseNow;
        }
        break;
    case kFlipCloseNow:
        m_flipState = kFlipCloseShrink;
        break;
    case kFlipCloseShrink:
        m_busy = true;
        if (StepScale(now, m_frame, m_face, 1.0f, 0.0f)) {
            ShowTileItem(m_back, false);
            m_drawMode = kDrawCovered;
            m_flipState = kFlipCloseGrow;
        }
        break;
    case kFlipCloseGrow:
        m_busy = true;
        if (!m_flip.Started()) {
            m_back.SetScale(0.0f, 1.0f);
            ShowTileItem(m_back, true);
        }
        if (StepScale(now, m_back, m_frame, 0.0f, 1.0f))
            m_flipState = kFlipIdle;
        break;
    case kFlipClose:
        m_flipState = kFlipCloseWait;
        break;
    default:
        m_busy = false;
        break;
    }
}

// The mode adds 1 for the frame, 2 for the face and 4 for the back, so 5 is back and frame. The
// sum 6 has no case and draws nothing.
void PairTile::Draw(const SpriteHolder& holder) {
    switch (m_drawMode) {
    case 1:
        m_frame.Draw(holder);
        break;
    case 2:
        m_face.Draw(holder);
        break;
    case kDrawOpen:
        m_face.Draw(holder);
        m_frame.Draw(holder);
        break;
    case 4:
        m_back.Draw(holder);
        break;
    case kDrawCovered:
        m_back.Draw(holder);
        m_frame.Draw(holder);
        break;
    case 7:
        m_frame.Draw(holder);
        m_face.Draw(holder);
        m_back.Draw(holder);
        break;
    default:
        break;
    }
}

void PairTile::FadeOut(int ms) {
    const int length = ms == 0 ? m_duration : ms;
    m_frame.FadeToOver(0, length);
    m_face.FadeToOver(0, length);
    m_back.FadeToOver(0, length);
}

AniItem& PairTile::GetItem(int index) {
    if (index <= 1)
        return m_frame;
    if (index <= 3)
        return m_face;
    return m_back;
}
