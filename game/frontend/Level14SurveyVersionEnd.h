#pragma once

#include "engine/scene/AbstractScene.h"
#include "engine/scene/Font.h"

#include <cstdint>
#include <string>
#include <vector>

// The end screen of the shortened survey edition: a question with the game's title worked in
// and one OK button. A level holds it and ends the game on its event 0; the game object can
// also build it as scene 23, where nobody listens.
class CLevel14SurveyVersionEnd : public virtual EAbstractScene {
public:
    static constexpr int kEventOk = 0;
    // The button: left, top, right, bottom; right and bottom outside.
    static constexpr int kButtonLeft = 450;
    static constexpr int kButtonTop = 332;
    static constexpr int kButtonRight = 572;
    static constexpr int kButtonBottom = 368;
    static constexpr float kWrapWidth = 276.0f;
    static constexpr int kLinesX = 376;
    static constexpr int kLinesY = 254;
    static constexpr int kLineStep = 20;

    CLevel14SurveyVersionEnd() = default;
    ~CLevel14SurveyVersionEnd() override;

    void Render(const SpriteHolder& holder) override;
    bool Init() override;
    void Update(std::uint32_t) override {}
    int OnLButtonDown(int x, int y, int keys) override;
    void OnMouseMove(int x, int y, int keys) override;

    const std::vector<std::u16string>& GetLines() const { return m_lines; }
    const std::u16string& GetOkText() const { return m_okText; }
    PointF GetOkPosition() const { return m_okPosition; }
    int GetHighlight() const { return m_highlight; }
    bool WasClicked() const { return m_clicked; }
    const EFont& GetFont() const { return m_font; }

private:
    static bool InButton(int x, int y);

    int m_back = -1;
    int m_face = -1;
    int m_highlight = -1;
    std::vector<std::u16string> m_lines;
    std::u16string m_okText;
    PointF m_okPosition;
    EFont m_font;
    bool m_fontLoaded = false;
    bool m_clicked = false;
};
