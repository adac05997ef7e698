#pragma once

#include "game/items/AniItem.h"

#include <vector>

// A cell of a board of the last temple minigame: a point joined to its neighbours by paths. The
// chip standing on it is named by its index in the board's chip list, so the link survives the
// list growing; the board relinks whenever chips are added or removed.
class BallCell {
public:
    static constexpr int kNoChip = -1;
    static constexpr int kUnreached = -1;

    BallCell(int id, ItemPoint point) : m_id(id), m_point(point) {}
    virtual ~BallCell() = default;
    BallCell(const BallCell&) = delete;
    BallCell& operator=(const BallCell&) = delete;

    // Joins two cells both ways; the order of the calls is the order the neighbours are scanned.
    static void Link(BallCell& a, BallCell& b);

    // The chip's own cell is the caller's to set: only the board knows the chip.
    void PutBall(int chip) {
        m_occupied = true;
        m_ball = chip;
    }
    // Forgets the chip too; a cell's chip index means nothing once it is free.
    void Clear() {
        m_occupied = false;
        m_ball = kNoChip;
    }
    void SetOccupied(bool occupied) { m_occupied = occupied; }
    bool IsOccupied() const { return m_occupied; }
    int GetBall() const { return m_ball; }
    int GetId() const { return m_id; }
    ItemPoint GetPosition() const { return m_point; }
    int GetNeighbourCount() const { return m_neighbourCount; }
    const std::vector<BallCell*>& GetNeighbours() const { return m_neighbours; }
    int GetDistance() const { return m_distance; }
    void SetDistance(int distance) { m_distance = distance; }

private:
    int m_ball = kNoChip;
    int m_id = 0;
    ItemPoint m_point;
    bool m_occupied = false;
    int m_neighbourCount = 0;
    std::vector<BallCell*> m_neighbours;
    int m_distance = kUnreached;
};
