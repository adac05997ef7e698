#pragma once

#include "engine/scene/AbstractScene.h"
#include "engine/scene/Font.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One line as its owner adds it.
struct TitleLineSpec {
    std::u16string textId;
    PointF position;
    // From the title's first update until the line starts to fade in.
    int delayMs = 0;
    // How long the line stays after the title is dismissed, before it fades out.
    int holdMs = 0;
};

// One line on screen, in its own font.
struct TitleLine {
    enum State { kWaiting = 0, kShown = 1, kDismissed = 2, kFadingOut = 3 };

    std::unique_ptr<EFont> font;
    std::u16string text;
    int state = kWaiting;
    // -1 until the state's clock has started.
    int start = -1;
    // The delay while waiting, the hold once dismissed.
    int wait = 0;
    PointF position;
    int hold = 0;
};

// A title card: lines of localized text in one decorative font that fade in one after another,
// stay, and fade out together when the player clicks or 3 s after the last one has appeared.
// When all have faded out it publishes event 0 once, on its own publisher. Its owner keeps it as
// a member: adds the lines, calls Init once, forwards drawing, updates and left presses.
class CFirstTitle : public EAbstractScene {
public:
    static constexpr int kEventFinished = 0;
    static constexpr std::u16string_view kFontFile = u"coronet40.xml";
    static constexpr int kFadeInMs = 4000;
    static constexpr int kFadeOutMs = 1000;
    static constexpr int kLastLineStayMs = 3000;
    // A first line narrower than this takes the second line's text.
    static constexpr float kJoinWidth = 405.0f;
    static constexpr float kJoinShift = -50.0f;

    CFirstTitle() = default;
    ~CFirstTitle() override;

    // The line's index; -1 for a null id. Lines are added before Init.
    int AddLine(const char16_t* textId, PointF position, int delayMs, int holdMs);

    // Builds the lines; always true.
    bool Init() override;
    void Render(const SpriteHolder& holder) override;
    void Update(std::uint32_t now) override;
    // Dismisses every line not yet dismissed; never takes the press (-1).
    int OnLButtonDown(int x, int y, int keys) override;

    bool IsFinished() const { return m_finished; }
    const std::vector<TitleLine>& GetLines() const { return m_lines; }
    const std::vector<TitleLineSpec>& GetRequestedLines() const { return m_requested; }

private:
    std::vector<TitleLineSpec> m_requested;
    std::vector<TitleLine> m_lines;
    bool m_finished = false;
};
