#pragma once

#include "engine/scene/SpriteHolder.h"

class CScreenItem;

// One key item on its way from where it was taken to its inventory place. The game scene's
// queue keeps them in taking order and hands them to the stage hooks by address.
struct TakenItemEntry {
    // How the item entered the queue.
    static constexpr int kStartNotSet = -1;
    static constexpr int kStartByClick = 0;
    static constexpr int kStartFromOutside = 3;

    // The stages, in the order an item passes them; a level may hold an entry in 2 or 8.
    static constexpr int kStageFade = 0;
    static constexpr int kStageTrail = 1;
    static constexpr int kStageLevelFlight = 2;
    static constexpr int kStageShow = 3;
    static constexpr int kStageDialog = 4;
    static constexpr int kStageArrived = 5;
    static constexpr int kStageShrink = 6;
    static constexpr int kStageFlight = 7;
    static constexpr int kStageHeld = 8;

    // Owned by its screen or recipe.
    CScreenItem* item = nullptr;
    // The item's position, or (-100, -100) when it came from outside.
    PointF start;
    PointF target;
    int place = 0;
    int startMode = kStartNotSet;
    PointF takePoint;
    int stage = kStageFade;
    // -1 until the stage's first frame, which stores its time here.
    int stageStart = -1;
};
