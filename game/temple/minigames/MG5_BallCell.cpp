/*
 * Records a path in both cells; a repeated pair is stored twice.
 */
#include "game/temple/minigames/MG5_BallCell.h"

void BallCell::Link(BallCell& a, BallCell& b) {
    a.m_neighbours.push_back(&b);
    ++a.m_neighbourCount;
    b.m_neighbours.push_back(&a);
    ++b.m_neighbourCount;
}
