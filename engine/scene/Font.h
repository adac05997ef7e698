#pragma once

#include "engine/scene/AniObject.h"
#include "engine/scene/FontCodeTable.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// One character picture of a font. The rectangle is in texture coordinates once loading has
// finished (a description script in pixel mode keeps pixels until the frames are built).
struct FontGlyph {
    std::uint32_t code = 0;
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float spaceBefore = 0.0f;
    float spaceAfter = 0.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    // The size in the file's pixels and the texture size those count against, when the file
    // gives pixels (basis 0 otherwise): the frame's size is cut from these exact values, not
    // from the rounded fractions above.
    double pixelWidth = 0.0;
    double pixelHeight = 0.0;
    double basisWidth = 0.0;
    double basisHeight = 0.0;
};

// A bitmap font: every character with a glyph is an animation of one frame cut from the font
// texture, so colour, alpha, scale, rotation and anchor of the text are those of the object.
// Read from data\fonts\ in one of three forms chosen by the name's ending (case-sensitive):
// ".fnt" the line form ("Bitmap=" / "Char=" lines), ".xml" the XML bitmap-font form, anything
// else a description script (FontTexture / ModeCoords / AddSymbol). Draws one line at a time;
// callers lay out several lines with WrapText.
class EFont : public EAniObject {
public:
    // Code units 0..kCodeCount-1 may have a glyph; U+FFFF never does.
    static constexpr int kCodeCount = 65535;
    static constexpr int kMaxGlyphs = 65535;
    static constexpr int kCoordTexture = 0;
    static constexpr int kCoordPixels = 1;
    static constexpr int kJustify = 1;

    EFont();
    ~EFont() override;

    // Loads once; false for an empty name or a file that is missing or unusable.
    bool Load(std::u16string_view name) override;

    // justify kJustify stretches the blanks so that the line fills the justify width (they
    // shrink when the text is wider); any other value draws normally. The object's orientation
    // aligns the line: 1 centres it on x, 2 ends it at x.
    void DrawTextAt(const SpriteHolder& holder, std::u16string_view text, float x, float y, int justify);
    void DrawText(const SpriteHolder& holder, std::u16string_view text, PointF position, int justify);

    // Width in pixels at the object's scale; characters without a glyph add nothing. Leaves the
    // last measured character's animation selected.
    float MeasureText(std::u16string_view text);
    float GetTextWidth(std::u16string_view text) { return MeasureText(text); }

    // Breaks text at blanks and line feeds into lines no wider than width (a word wider than
    // width stands alone on its line). The list is emptied first unless append. False, nothing
    // changed, for a null list or text, or a width not above 0.
    bool WrapText(float width, std::u16string_view text, std::vector<std::u16string>* lines, bool append);

    void SetJustifyWidth(float width) { m_justifyWidth = width; }
    // Whole pixels added before every character: unscaled in drawing, times the horizontal
    // scale in measuring.
    EFont& SetLetterSpacing(int spacing) {
        m_letterSpacing = spacing;
        return *this;
    }
    // false cuts each character's vertical position to a whole pixel.
    void SetSubpixelY(bool on) { m_subpixelY = on; }

    float GetJustifyWidth() const { return m_justifyWidth; }
    int GetLetterSpacing() const { return m_letterSpacing; }
    bool GetSubpixelY() const { return m_subpixelY; }
    int GetFontTexture() const { return m_texture; }
    int GetGlyphCount() const { return static_cast<int>(m_glyphs.size()); }
    // The glyph of a code unit, or null.
    const FontGlyph* FindGlyph(std::uint32_t code) const;

    // A line as drawn: the rectangle its characters cover, in logical pixels, and the colour it
    // was drawn in.
    struct DrawnLine {
        const EFont* font = nullptr;
        std::u16string_view text;
        platform::gfx::Rect area;
        std::uint32_t colour = 0;
    };
    // Called for every line drawn while set (an empty function stops it), so that a test can
    // check where text lands on the screen; the engine's reset clears it.
    static void SetDrawnLineObserver(std::function<void(const DrawnLine&)> observer);

protected:
    void RenderText(const SpriteHolder& holder, std::u16string_view text, float x, float y, int justify);

private:
    bool LoadLineForm(const std::u16string& path);
    bool LoadXmlForm(const std::u16string& path);
    bool LoadScript(const std::u16string& path);
    void ParseCharLine(std::string_view rest, float textureWidth, float textureHeight);
    void AddGlyph(const FontGlyph& glyph);
    void BuildFrames();
    // The glyph of a code unit that has an animation, or null.
    const FontGlyph* DrawnGlyphOf(char16_t code, int* animation) const;

    std::vector<FontGlyph> m_glyphs;
    FontCodeTable m_codes;
    int m_texture = -1;
    int m_coordMode = kCoordTexture;
    float m_justifyWidth = 0.0f;
    int m_letterSpacing = 0;
    bool m_subpixelY = false;
};
