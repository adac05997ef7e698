#pragma once

#include "engine/scene/AbstractScene.h"
#include "engine/scene/Font.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TiXmlElement;

// One line of a task text in the overlay's font.
struct FadeTaskLine {
    std::u16string text;
    float width = 0.0f;
};

// One task shown by the overlay.
struct FadeTaskEntry {
    static constexpr int kGone = -1;
    static constexpr int kWaiting = 0;
    static constexpr int kFadingIn = 2;
    static constexpr int kShown = 3;
    static constexpr int kFadingOut = 4;

    std::vector<FadeTaskLine> lines;
    int stage = kGone;
    int shiftRunning = -1; // 0 while the older lines slide up
    int shiftStart = -1;
    float heightOffset = 0.0f;
    float shiftAmount = 0.0f;
    float currentShift = 0.0f;
    int stageStart = -1;
    std::uint8_t textAlpha = 0;
    std::uint8_t circleAlpha = 0;
};

// The fading task list: each newly active task text shows once per level above the panel's
// left end: a sparkle runs along its line, the line fades in beside a circle, stays ten
// seconds and fades out; newer lines push older ones up. A small scene of its own, which the
// interface panel initialises, updates, draws, saves and hands left presses.
class CFadeTaskList : public EAbstractScene {
public:
    static constexpr int kStripCount = 10;
    static constexpr float kAnchorX = 60.0f;
    static constexpr float kAnchorY = 590.0f;
    static constexpr float kLinePitch = 30.0f;
    static constexpr int kFadeMs = 250;
    static constexpr int kShownMs = 10000;
    // A press with these keys sends every line into its fade-out.
    static constexpr int kDismissAllKeys = 1024;

    CFadeTaskList();
    ~CFadeTaskList() override;

    bool Init() override;
    void Update(std::uint32_t now) override;
    void Render(const SpriteHolder& holder) override;
    int OnLButtonDown(int x, int y, int keys) override;

    // Adds the active texts not shown before; true when at least one was new. The finished
    // texts are not used.
    bool AddTasks(const std::vector<std::u16string>* active, const std::vector<std::u16string>* finished);

    // "task_list_data" with one "task" per text ever shown.
    bool SaveState(TiXmlElement* parent) const;
    bool LoadState(const TiXmlElement* parent);

    const std::vector<FadeTaskEntry>& GetEntries() const { return m_entries; }
    const std::vector<std::u16string>& GetShownTexts() const { return m_shownTexts; }

private:
    void DrawPlate(const SpriteHolder& holder, PointF q, float width, std::uint8_t alpha);

    EFont m_font;
    int m_circle = -1;
    int m_plate = -1;
    std::array<int, kStripCount> m_strips{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::vector<std::u16string> m_shownTexts;
    std::vector<FadeTaskEntry> m_entries;
    bool m_running = false;
};
