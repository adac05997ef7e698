#pragma once

#include "engine/scene/SpriteHolder.h"

#include <array>
#include <cstdint>

class CLevel07_Hizhina;

// One ring of the safe's lock.
struct HutRing {
    static constexpr int kFree = 0;
    static constexpr int kDragged = 1;
    static constexpr int kTurningHome = 2;
    static constexpr int kLocked = 3;

    int icons = -1;
    float angle = 0.0f;
    bool reservedFlag = false;
    int startTime = -1;
    std::array<std::uint8_t, 8> reservedMarks{};
    int state = kFree;
    int lockedIcon = -1;
    float fromAngle = 0.0f;
    float grabAngle = 0.0f;
    float homeAngle = 0.0f;
    int homeIndex = 0;
};

// The ring lock on the safe in the hut's cellar: three rings of eight icons turned about one
// centre until the centre's icon sits under the arrow on each. It lives in the level (mode 2),
// which draws, updates and feeds it.
class HutRingLock {
public:
    static constexpr int kOpening = 0;
    static constexpr int kSluiceOpening = 1;
    static constexpr int kReady = 3;
    static constexpr int kWrongDrop = 4;
    static constexpr int kTurningHome = 5;
    static constexpr int kArrowTurning = 6;
    static constexpr int kUnlocking = 7;
    static constexpr int kDone = 8;

    explicit HutRingLock(CLevel07_Hizhina& level) : m_level(level) {}

    bool Load();
    void Render(const SpriteHolder& holder);
    void Update(std::uint32_t now);
    static int HitTestRing(int x, int y);

    // The input branches of mode 2.
    void Grab(int x, int y);
    void Move(int x, int y);
    // 0 for a drop that left the ring where it was, -1 otherwise.
    int Drop();
    // The dragged ring follows the pointer; the frame's drawing does it before the rings are drawn.
    void ApplyDrag();
    // Straight to the finale.
    void Skip();
    // The objects the level's frame updates.
    void UpdateObjects(std::uint32_t now);

    // A restored lock whose rings and arrow agree with its target and places.
    bool IsRestoredSound() const;
    // The lock as it opens, its target kept when it is one of the places.
    void StartAfresh();

    int state = kOpening;
    int timer = -1;
    int back = -1;
    int centreIcon = -1;
    int highlight = -1;
    int circles = -1;
    int sluice = -1;
    int sparkle = -1;
    int sparkleRadius = 100;
    bool rotationSoundOn = false;
    int rotationSoundTimer = -1;
    std::array<HutRing, 3> rings{};
    int alignedPlace = -1;
    int arrow = -1;
    int arrowGlow = -1;
    float arrowAngle = 0.0f;
    int avoidedIndex = 0;
    float arrowFrom = 0.0f;
    float arrowTo = 0.0f;
    int hoveredRing = -1;
    int turnsDone = 0;
    int targetIcon = 0;
    int draggedRing = -1;
    float pointerAngle = 0.0f;
    bool solved = false;

private:
    void SetHovered(int ring);
    void CorrectDrop(HutRing& ring);
    void WrongDrop(HutRing& ring);
    void UpdateArrowGlow();
    void UpdateState(std::uint32_t now);
    void Win();

    CLevel07_Hizhina& m_level;
};
