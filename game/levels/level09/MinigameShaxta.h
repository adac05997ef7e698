#pragma once

#include "engine/audio/SoundCueTable.h"
#include "engine/scene/AbstractScene.h"

#include <array>
#include <cstdint>

class GameScene;

// One gear of the puzzle: its two pictures (-1 until loaded), whether it is being carried, the
// pin it stands on and its place on that pin (0 at the foot), and where it hangs from the
// pointer while carried.
struct ShaxtaGear {
    int front = -1;
    int back = -1;
    int held = 0;
    int pin = 0;
    int level = 0;
    float dragX = 0.0f;
    float dragY = 0.0f;
};

// Where the pictures of a gear on pin p at place l stand: ShaxtaPlaces[p][l].
extern const PointF ShaxtaPlaces[3][4];

// The mine's gear puzzle: four gears stacked on the left pin go, one at a time and never onto a
// smaller one, to the right pin. Click takes the top gear of a pin, moves carry it, the next
// click drops it; a right click sends it back. Its owner forwards render, update and input,
// sends message 0 when it opens the puzzle and hears event 0 once when it is solved.
class CMinigameShaxta : public virtual EAbstractScene {
public:
    static constexpr int kGearCount = 4;
    static constexpr int kPinCount = 3;
    static constexpr int kMessageReset = 0;
    static constexpr int kMessageSave = 42;
    static constexpr int kMessageRestore = 43;
    static constexpr int kEventSolved = 0;
    static constexpr int kCursorNormal = 0;
    static constexpr int kCursorTake = 2;
    // Values SaveTo puts on the queue: plain ints, then one array of the pin tops.
    static constexpr int kSavedIntCount = 21;

    struct SparkArea {
        int x = 0;
        int y = 0;
        int width = -1; // unset until the first correct placement
        int height = -1;
    };

    CMinigameShaxta();

    void Render(const SpriteHolder& holder) override;
    bool Init() override;
    void Update(std::uint32_t now) override;
    // Always -1. Message 0 resets; saving and restoring (42 and 43) need the owning level, so
    // they go through SaveTo and RestoreFrom, and here, with no level to name, do nothing.
    int OnMessage(int message, int parameter) override;
    int OnLButtonDown(int x, int y, int keys) override;
    int OnRButtonDown(int x, int y, int keys) override;
    void OnMouseMove(int x, int y, int keys) override;

    // Messages 42 and 43 with the level's save queue.
    void SaveTo(GameScene& level) const;
    // A set that does not describe a reachable puzzle (an index out of range, a pin top that is
    // not the top gear, gears out of order) resets the puzzle instead, with a warning.
    void RestoreFrom(GameScene& level);

    // The top gear under the point, or -1.
    int HitTest(int x, int y);

    const ShaxtaGear& Gear(int index) const { return m_gears[static_cast<std::size_t>(index)]; }
    int PinTop(int pin) const { return m_pinTops[static_cast<std::size_t>(pin)]; }
    int HeldGear() const { return m_heldGear; }
    int HoverGear() const { return m_hoverGear; }
    int CursorKind() const { return m_cursorKind; }
    int OnTarget() const { return m_onTarget; }
    bool IsSolved() const { return m_solved; }
    bool IsReported() const { return m_reported; }
    const SparkArea& GetSparkArea() const { return m_sparkArea; }
    int SparksHandle() const { return m_sparks; }
    SoundCueTable& Cues() { return m_cues; }

private:
    void Reset();
    void Take(int gear, int x, int y);
    void Drop(int x, int y);
    void FlyBack();
    int DropTarget(int x, int y) const;
    void PlaceGear(int gear, int pin, int level);
    void StartSparks(int gear);
    bool IsRestorable() const;
    platform::gfx::Rect FrontRect(int gear);
    void SelectAnimation(int handle, int animation);

    SoundCueTable m_cues;
    int m_back = -1;
    int m_cursorKind = kCursorNormal;
    std::array<ShaxtaGear, kGearCount> m_gears{};
    std::array<int, kPinCount> m_pinPictures{-1, -1, -1};
    int m_frame = -1; // im_01
    int m_beam = -1;  // im_00
    int m_holdState = 0;
    int m_hoverGear = -1;
    int m_spare = -1;
    int m_heldGear = -1;
    int m_heldFromPin = -1;
    std::array<int, kPinCount> m_pinTops{-1, -1, -1};
    bool m_flash = false;
    int m_sparks = -1;
    SparkArea m_sparkArea;
    int m_onTarget = 0;
    bool m_solved = false;
    bool m_reported = false;
};
