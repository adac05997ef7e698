#pragma once

#include "engine/data/ObjectParamsLoader.h"
#include "game/frontend/MMBaseScene.h"

#include <vector>

class TiXmlElement;

// One line of the credits: a separator picture, an empty space, or a text in the big or the
// small font (a line whose font is missing takes no room and shows nothing).
struct CreditsLine {
    bool separator = false;
    bool space = false;
    EFont* font = nullptr;
    std::u16string text;
    bool big = false;
};

// The credits: a text from "mainmenu_authors.xml" that scrolls up through a window, 25 pixels a
// second, and starts again from the bottom when its last line has left the window.
class CMMAuthorsScene : public CMMBaseScene, public ObjectParamsLoader {
public:
    enum Button { kReturn = 0 };
    // Lines show while their y lies within [kWindowTop, kWindowBottom].
    static constexpr float kWindowTop = 305.0f;
    static constexpr float kWindowBottom = 583.0f;
    static constexpr PointF kOrigin{747.0f, 588.0f};
    static constexpr float kPixelsPerSecond = 25.0f;

    CMMAuthorsScene() = default;
    ~CMMAuthorsScene() override;

    // False when the credits file is not in the pack; the screen works without its text.
    bool Init() override;
    void Render(const SpriteHolder& holder) override;
    void Update(std::uint32_t now) override;
    // 0 restarts the scroll; every message then goes to the base.
    int HandleMessage(int message, int parameter) override;
    bool OnParam(const std::string& name, const std::string& value, const std::string& param) override;

    void LoadCredits(const TiXmlElement* authors);
    void RestartCredits();

    const std::vector<CreditsLine>& GetLines() const { return m_lines; }
    const std::vector<PointF>& GetOffsets() const { return m_offsets; }
    PointF GetOrigin() const { return m_origin; }
    bool IsRunning() const { return m_running; }
    int GetSeparator() const { return m_separator; }

private:
    EFont* m_bigFont = nullptr;
    EFont* m_smallFont = nullptr;
    std::vector<CreditsLine> m_lines;
    std::vector<PointF> m_offsets;
    bool m_running = false;
    int m_startTime = -1;
    PointF m_origin;
    int m_separator = -1;
    int m_upperMask = -1;
    int m_lowerMask = -1;
};
