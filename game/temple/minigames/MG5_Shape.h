#pragma once

#include "game/items/AniItem.h"
#include "game/items/Ball.h"

#include <cstdint>
#include <string_view>
#include <vector>

class BallCell;
class SoundCueTable;

// A group of three or four cells of a board. When every cell holds a chip and the chips share one
// colour, the chips burst and vanish; when that colour is the shape's own, the shape opens: its
// closed picture fades out and its open picture in. Shapes without pictures only clear chips.
class MG5_Shape {
public:
    static constexpr int kBurstMs = 100;
    static constexpr int kVanishMs = 750;

    MG5_Shape(EAbstractScene* scene, int durationMs);

    // The board's chip list, which the cells' chip indexes refer to.
    void AttachChips(std::vector<Ball>* chips) { m_chips = chips; }

    bool LoadClosedPicture(std::u16string_view name, ItemPoint point);
    bool LoadOpenPicture(std::u16string_view name, ItemPoint point);
    void AddCell(BallCell* cell);

    // The pictures, then (while active) the fill test and the opening.
    void Update(std::uint32_t now);
    void UpdatePictures(std::uint32_t now);
    void Draw(const SpriteHolder& holder);

    bool IsOpen() const { return m_closed.IsInPlace(); }
    void SetActive(bool active) { m_active = active; }
    bool IsActive() const { return m_active; }
    void SetHasPictures(bool hasPictures) { m_hasPictures = hasPictures; }
    bool HasPictures() const { return m_hasPictures; }
    void SetKind(int kind) { m_kind = kind; }
    int GetKind() const { return m_kind; }
    void SetIndex(int index) { m_index = index; }
    int GetIndex() const { return m_index; }
    bool IsPending() const { return m_pending; }
    bool IsFilled() const { return m_filled; }
    void FadeClosedTo(int alpha) { m_closed.FadeTo(alpha); }
    void FadeOpenTo(int alpha) { m_open.FadeTo(alpha); }
    void SetPictureDurations(int ms);
    AniItem& ClosedPicture() { return m_closed; }
    AniItem& OpenPicture() { return m_open; }
    const AniItem& ClosedPicture() const { return m_closed; }
    const AniItem& OpenPicture() const { return m_open; }
    const std::vector<BallCell*>& GetCells() const { return m_cells; }

private:
    // The chip on a cell, or null.
    Ball* ChipOn(const BallCell& cell) const;
    bool CellsFilledWithOneColour() const;
    void BurstChips();

    int m_kind = -1;
    bool m_pending = true;
    bool m_filled = false;
    int m_cellCount = 0;
    std::vector<BallCell*> m_cells;
    int m_index = -1;
    AniItem m_open;
    AniItem m_closed;
    bool m_hasPictures = true;
    bool m_active = true;
    SoundCueTable* m_cues = nullptr;
    std::vector<Ball>* m_chips = nullptr;
};
