#pragma once

#include "engine/scene/Font.h"
#include "engine/scene/SpriteHolder.h"

#include <string>
#include <vector>

class TiXmlElement;

// One line of the title card; placed by the card unless the file gives both coordinates.
struct LevelTitleLine {
    bool autoPosition = true;
    std::u16string text;
    PointF position;
};

// A level's title card as its file describes it: a font and a few lines centred on the screen.
// Nothing starts it, so it stays idle and draws nothing; the loading screen shows the title.
class CLevelTitle {
public:
    static constexpr int kStateIdle = 3;
    static constexpr int kStateRead = -1;
    static constexpr float kCentreX = 512.0f;
    static constexpr float kFirstLineY = 334.0f;
    static constexpr float kLineStep = 35.0f;

    CLevelTitle() = default;
    virtual ~CLevelTitle() = default;
    CLevelTitle(const CLevelTitle&) = delete;
    CLevelTitle& operator=(const CLevelTitle&) = delete;

    // Reads "level_title" of the "init_data" element. False without either or without
    // "font_filename"; lines are "title" children with a "text".
    bool Read(const TiXmlElement* initData);
    void Reset() { m_state = kStateIdle; }
    // Loads the font (white, transparent) and centres the auto-placed lines, one every 35
    // pixels from y 334. False for an empty name or a font that does not load.
    bool LoadFont(const std::u16string& fontFileName);
    bool IsRunning() const { return m_state != kStateIdle; }

    const std::u16string& GetFontFileName() const { return m_fontFileName; }
    EFont& GetFont() { return m_font; }
    const std::vector<LevelTitleLine>& GetLines() const { return m_lines; }
    int GetState() const { return m_state; }

private:
    std::u16string m_fontFileName;
    EFont m_font;
    std::vector<LevelTitleLine> m_lines;
    int m_state = kStateIdle;
};
