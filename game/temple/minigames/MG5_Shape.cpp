/*
 * Watches a group of board cells and reacts once when they fill with chips of one colour. Each
 * Update advances the two pictures, then looks up the chips through the cells' indexes into the
 * attached chip list. A full group starts its chips vanishing and switches itself off; if the
 * colour is also the group's own, the closed picture fades out while the open one fades in. Cells
 * and chips are held as plain pointers, so both must outlive their use here.
 */
#include "game/temple/minigames/MG5_Shape.h"

#include "engine/audio/SoundCueTable.h"
#include "engine/scene/ParticleSystem2d.h"
#include "game/temple/minigames/MG5_BallCell.h"
#include "game/temple/minigames/MinigameProtocol.h"

MG5_Shape::MG5_Shape(EAbstractScene* scene, int durationMs)
    : m_open(scene, durationMs, false), m_closed(scene, durationMs, false), m_cues(MinigameCueTable(scene)) {}

bool MG5_Shape::LoadClosedPicture(std::u16string_view name, ItemPoint point) {
    return m_hasPictures && m_closed.Load(name, point);
}

bool MG5_Shape::LoadOpenPicture(std::u16string_view name, ItemPoint point) {
    return m_hasPictures && m_open.Load(name, point);
}

void MG5_Shape::AddCell(BallCell* cell) {
    m_cells.push_back(cell);
    ++m_cellCount;
}

void MG5_Shape::SetPictureDurations(int ms) {
    m_closed.SetDuration(ms);
    m_open.SetDuration(ms);
}

void MG5_Shape::UpdatePictures(std::uint32_t now) {
    if (!m_hasPictures)
        return;
    m_open.Update(now);
    m_closed.Update(now);
}

// The group goes inactive in the update that finds it full, so the burst and its cue do not repeat
// until SetActive(true).
void MG5_Shape::Update(std::uint32_t now) {
    UpdatePictures(now);
    if (!m_active)
        return;
    m_filled = CellsFilledWithOneColour();
    if (m_filled) {
        m_active = false;
        BurstChips();
    }
    if (!m_pending || !m_filled || m_cells.empty())
        return;
    const Ball* first = ChipOn(*m_cells.front());
    if (!first || first->GetKind() != m_kind)
        return;
    m_pending = false;
    // IsOpen reads this flag, so the group counts as open from the start of the crossfade.
    m_closed.SetInPlace(true);
    m_closed.FadeOut();
    m_open.FadeIn();
}

// Comparing neighbours is enough: kinds 2, 2, 1 pass at i = 0 and fail at i = 1. Writing i + 1 <
// size() keeps an empty list from wrapping round, as size() - 1 would.
bool MG5_Shape::CellsFilledWithOneColour() const {
    for (std::size_t i = 0; i + 1 < m_cells.size(); ++i) {
        const BallCell& a = *m_cells[i];
        const BallCell& b = *m_cells[i + 1];
        if (!a.IsOccupied() || !b.IsOccupied())
            return false;
        const Ball* chipA = ChipOn(a);
        const Ball* chipB = ChipOn(b);
        if (chipA && chipB && chipA->GetKind() != chipB->GetKind())
            return false;
    }
    return true;
}

void MG5_Shape::BurstChips() {
    for (const BallCell* cell : m_cells) {
        Ball* chip = ChipOn(*cell);
        if (!chip)
            continue;
        if (ParticleSystem2d* stars = chip->GetParticles().GetParticleSystem()) {
            const ItemPoint at = chip->GetPosition();
            stars->SetPositionVector(Vec2SetFromInts(at.x, at.y));
            stars->Start(kBurstMs);
        }
        chip->SetTweenDuration(kVanishMs);
        chip->SetState(Ball::kStateVanish);
    }
    if (m_cues)
        m_cues->Play(u"mg_5_sound_remove_item_field");
}

Ball* MG5_Shape::ChipOn(const BallCell& cell) const {
    const int index = cell.GetBall();
    if (!m_chips || index < 0 || index >= static_cast<int>(m_chips->size()))
        return nullptr;
    return &(*m_chips)[static_cast<std::size_t>(index)];
}

void MG5_Shape::Draw(const SpriteHolder& holder) {
    if (!m_hasPictures)
        return;
    m_closed.Draw(holder);
    m_open.Draw(holder);
}
