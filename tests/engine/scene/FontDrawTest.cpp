// Drawing, measuring and wrapping lines of text.
#include "engine/data/Strings.h"
#include "tests/engine/scene/FontTestGlyphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using fonttest::FontEnvTest;
using fonttest::kBlack;
using fonttest::kBlue;
using fonttest::kGreen;
using fonttest::kRed;
using fonttest::kWhite;

class FontDrawTest : public FontEnvTest {
protected:
    void SetUp() override {
        FontEnvTest::SetUp();
        OpenPack();
        m_font = &LoadFont(u"set.fnt");
    }

    platform::gfx::PixelBuffer Draw(std::u16string_view text, float x, float y, int justify) {
        return Render([&](const SpriteHolder& holder) { m_font->DrawTextAt(holder, text, x, y, justify); }, Holder());
    }

    EFont* m_font = nullptr;
};

TEST_F(FontDrawTest, GoldenLines) {
    struct GoldenCase {
        const char* name;
        int orientation;
        float rotation;
        int justify;
    };
    const GoldenCase cases[] = {
        {"left", EAniObject::kOrientTopLeft, 0.0f, 0},
        {"centred", EAniObject::kOrientCentre, 0.0f, 0},
        {"justified", EAniObject::kOrientTopLeft, 0.0f, EFont::kJustify},
        {"rotated", EAniObject::kOrientTopLeft, 0.35f, 0},
    };
    m_font->SetJustifyWidth(160.0f);
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_font->SetOrientation(c.orientation);
        m_font->SetRotation(c.rotation);
        const auto frame = Render(
            [&](const SpriteHolder& holder) {
                m_font->DrawTextAt(holder, u"AB \u0430C \u0431|A BA", 400.0f, 300.0f, c.justify);
                m_font->SetUniformScale(2.0f);
                m_font->DrawTextAt(holder, u"A\u0430 B", 400.0f, 400.0f, c.justify);
                m_font->SetUniformScale(1.0f);
            },
            Holder());
        testsupport::ExpectMatchesGolden(frame, std::string("font_") + c.name);
    }
}

TEST_F(FontDrawTest, PenPositions) {
    // Left: A at 100, B right after it, nothing for the glyph-less Z.
    auto frame = Draw(u"AZB", 100.0f, 50.0f, 0);
    EXPECT_EQ(frame.At(100, 51), kRed);
    EXPECT_EQ(frame.At(107, 51), kRed);
    EXPECT_EQ(frame.At(108, 51), kGreen);
    EXPECT_EQ(frame.At(113, 51), kGreen);
    EXPECT_EQ(frame.At(114, 51), kBlack);
    EXPECT_EQ(frame.At(99, 51), kBlack);

    // Right-aligned: the pen starts one text width to the left (each character anchored at its
    // bottom centre, as the orientation says).
    m_font->SetOrientation(EAniObject::kOrientBottomCentre);
    frame = Draw(u"A", 100.0f, 50.0f, 0);
    EXPECT_EQ(frame.At(88, 49), kRed);
    EXPECT_EQ(frame.At(95, 49), kRed);
    EXPECT_EQ(frame.At(87, 49), kBlack);
    EXPECT_EQ(frame.At(96, 49), kBlack);

    // Centred: a line of width 100 at x = 500 starts the pen at 450; the first character is
    // anchored there by its centre.
    m_font->SetOrientation(EAniObject::kOrientCentre);
    const std::u16string hundred = u"AAAAAAAAAAABB";
    ASSERT_EQ(m_font->MeasureText(hundred), 100.0f);
    frame = Draw(hundred, 500.0f, 300.0f, 0);
    EXPECT_EQ(frame.At(446, 293), kRed);
    EXPECT_EQ(frame.At(445, 293), kBlack);
}

TEST_F(FontDrawTest, JustifyStretchesAndShrinksBlanks) {
    // "A A A A" is 44 wide with three blanks: each blank grows or shrinks by 10.
    const std::u16string text = u"A A A A";
    ASSERT_EQ(m_font->MeasureText(text), 44.0f);
    struct JustifyCase {
        float justifyWidth;
        int justify;
        int lastA;
    };
    const JustifyCase cases[] = {
        {74.0f, EFont::kJustify, 166},
        {14.0f, EFont::kJustify, 106},
        {74.0f, 0, 136},
        {74.0f, 2, 136},
    };
    for (const JustifyCase& c : cases) {
        SCOPED_TRACE(c.justifyWidth);
        m_font->SetJustifyWidth(c.justifyWidth);
        const auto frame = Draw(text, 100.0f, 50.0f, c.justify);
        EXPECT_EQ(frame.At(c.lastA, 51), kRed);
        EXPECT_EQ(frame.At(c.lastA + 7, 51), kRed);
        EXPECT_EQ(frame.At(c.lastA + 8, 51), kBlack);
    }
    // Without blanks there is nothing to stretch.
    m_font->SetJustifyWidth(74.0f);
    const auto frame = Draw(u"AB", 100.0f, 50.0f, EFont::kJustify);
    EXPECT_EQ(frame.At(108, 51), kGreen);
}

// The observer is told where each line landed: the area is the box round every pixel the line
// put on the screen, left, centred or justified; hidden or transparent lines, and lines drawn
// once it is cleared, are not reported.
TEST_F(FontDrawTest, TheDrawnLineObserverSeesTheBoxOfEachLine) {
    std::vector<EFont::DrawnLine> seen;
    std::vector<std::u16string> texts;
    EFont::SetDrawnLineObserver([&](const EFont::DrawnLine& line) {
        seen.push_back(line);
        texts.emplace_back(line.text);
    });
    struct LineCase {
        const char* what;
        int orientation;
        int justify;
        std::u16string text;
    };
    const LineCase cases[] = {
        {"left", EAniObject::kOrientTopLeft, 0, u"AZB"},
        {"justified", EAniObject::kOrientTopLeft, EFont::kJustify, u"A A A A"},
        {"centred", EAniObject::kOrientCentre, 0, u"AAAAAAAAAAABB"},
    };
    m_font->SetJustifyWidth(74.0f);
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        seen.clear();
        texts.clear();
        m_font->SetOrientation(c.orientation);
        const auto frame = Draw(c.text, 300.0f, 200.0f, c.justify);
        platform::gfx::Rect drawn{frame.width, frame.height, -1, -1};
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                if (frame.At(x, y) != kBlack) {
                    drawn = {std::min(drawn.left, x), std::min(drawn.top, y), std::max(drawn.right, x + 1),
                             std::max(drawn.bottom, y + 1)};
                }
            }
        }
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].font, m_font);
        EXPECT_EQ(texts[0], c.text);
        EXPECT_EQ(seen[0].colour, m_font->GetColor());
        EXPECT_EQ(seen[0].area.left, drawn.left);
        EXPECT_EQ(seen[0].area.top, drawn.top);
        EXPECT_EQ(seen[0].area.right, drawn.right);
        EXPECT_EQ(seen[0].area.bottom, drawn.bottom);
    }
    m_font->SetOrientation(EAniObject::kOrientTopLeft);
    seen.clear();
    m_font->SetAlpha(0);
    Draw(u"AB", 100.0f, 50.0f, 0);
    m_font->SetAlpha(255);
    m_font->SetVisible(false);
    Draw(u"AB", 100.0f, 50.0f, 0);
    m_font->SetVisible(true);
    EFont::SetDrawnLineObserver({});
    Draw(u"AB", 100.0f, 50.0f, 0);
    EXPECT_TRUE(seen.empty());
}

TEST_F(FontDrawTest, RotationMovesThePenAlongTheLine) {
    // A half turn runs the line to the left; each character turns about its own corner.
    m_font->SetRotation(std::numbers::pi_v<float>);
    const auto frame = Draw(u"A\u0430", 500.0f, 300.0f, 0);
    EXPECT_EQ(frame.At(497, 290), kRed);
    EXPECT_EQ(frame.At(484, 290), kBlue);
    EXPECT_EQ(frame.At(503, 290), kBlack);
}

TEST_F(FontDrawTest, SpacingScaleAndSubpixelPlacement) {
    // Letter spacing counts unscaled in drawing and scaled in measuring.
    EXPECT_EQ(&m_font->SetLetterSpacing(1), m_font);
    EXPECT_EQ(m_font->MeasureText(u"AB"), 16.0f);
    auto frame = Draw(u"AB", 100.0f, 50.0f, 0);
    EXPECT_EQ(frame.At(100, 51), kBlack);
    EXPECT_EQ(frame.At(101, 51), kRed);
    EXPECT_EQ(frame.At(110, 51), kGreen);
    m_font->SetUniformScale(2.0f);
    EXPECT_EQ(m_font->MeasureText(u"AB"), 32.0f);
    EXPECT_EQ(m_font->GetTextWidth(u"AB"), 32.0f);
    frame = Draw(u"AB", 100.0f, 50.0f, 0);
    EXPECT_EQ(frame.At(116, 53), kRed);
    EXPECT_EQ(frame.At(117, 53), kBlack);
    EXPECT_EQ(frame.At(118, 53), kGreen);
    m_font->SetUniformScale(1.0f);
    m_font->SetLetterSpacing(0);

    // Each character lands on whole pixels: x always, y unless subpixel placement is on.
    struct PlaceCase {
        bool subpixel;
        float x;
        float y;
        PointF last;
    };
    const PlaceCase cases[] = {
        {false, 10.7f, 20.6f, {18.0f, 20.0f}},
        {true, 10.7f, 20.6f, {18.0f, 20.6f}},
        {false, -3.5f, -2.5f, {4.0f, -2.0f}},
    };
    for (const PlaceCase& c : cases) {
        m_font->SetSubpixelY(c.subpixel);
        Draw(u"AB", c.x, c.y, 0);
        EXPECT_FLOAT_EQ(m_font->GetPosition().x, c.last.x);
        EXPECT_FLOAT_EQ(m_font->GetPosition().y, c.last.y);
    }
}

TEST_F(FontDrawTest, WrapEdgeCases) {
    // "AAAAAABB" is 60 wide, "AAAAAAAAAAAAAAA" 120.
    const std::u16string w60 = u"AAAAAABB";
    const std::u16string w120 = u"AAAAAAAAAAAAAAA";
    ASSERT_EQ(m_font->MeasureText(w60), 60.0f);
    ASSERT_EQ(m_font->MeasureText(w120), 120.0f);
    struct WrapCase {
        const char* name;
        std::u16string text;
        std::vector<std::u16string> lines;
    };
    const WrapCase cases[] = {
        {"two words", w60 + u" " + w60, {w60, w60}},
        {"wide first word", w120 + u" B", {u"", w120, u"B"}},
        // 40 + 60 fits; the joining blank is not counted.
        {"fits by the words alone", u"AAAAA " + w60, {u"AAAAA " + w60}},
        {"empty", u"", {u""}},
        {"blanks only", u"  \n ", {u""}},
        {"line feeds join", u"A\nB\n\nA", {u"A B A"}},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::u16string> lines{u"old"};
        ASSERT_TRUE(m_font->WrapText(100.0f, c.text, &lines, false));
        EXPECT_EQ(lines, c.lines);
    }

    std::vector<std::u16string> lines{u"old"};
    ASSERT_TRUE(m_font->WrapText(100.0f, u"A B", &lines, true));
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"old", u"A B"}));

    // Refused calls change nothing.
    EXPECT_FALSE(m_font->WrapText(100.0f, u"A", nullptr, false));
    EXPECT_FALSE(m_font->WrapText(0.0f, u"A", &lines, false));
    EXPECT_FALSE(m_font->WrapText(-5.0f, u"A", &lines, false));
    EXPECT_FALSE(m_font->WrapText(std::nanf(""), u"A", &lines, false));
    EXPECT_FALSE(m_font->WrapText(100.0f, std::u16string_view(), &lines, false));
    EXPECT_EQ(lines.size(), 2u);
}

// Texts and words of any length wrap, beyond the sizes a fixed buffer would hold.
TEST_F(FontDrawTest, WrapsLongTextsAndWords) {
    std::u16string text;
    std::vector<std::u16string> words;
    for (int i = 0; text.size() < 40000; ++i) {
        std::u16string word(static_cast<std::size_t>(1 + i % 7), i % 2 ? u'A' : u'\u0430');
        words.push_back(word);
        text += word + (i % 5 ? u" " : u"\n");
    }
    const std::u16string longWord(3000, u'B');
    words.push_back(longWord);
    words.push_back(u"C");
    text += longWord + u" C";

    std::vector<std::u16string> lines;
    ASSERT_TRUE(m_font->WrapText(300.0f, text, &lines, false));
    // The test that breaks a line counts the blanks already in it, but not the one that would
    // join the next word: a line may pass the width by that last blank alone, and the next
    // line's first word did not fit after it. Only the long word stands alone beyond the width.
    std::vector<std::u16string> rejoined;
    float previousWidth = 0.0f;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float lineWidth = m_font->MeasureText(lines[i]);
        const bool severalWords = lines[i].find(u' ') != std::u16string::npos;
        std::size_t start = 0;
        while (start <= lines[i].size()) {
            const std::size_t end = std::min(lines[i].find(u' ', start), lines[i].size());
            rejoined.push_back(lines[i].substr(start, end - start));
            if (start == 0 && i > 0) {
                EXPECT_GT(previousWidth + m_font->MeasureText(rejoined.back()), 300.0f) << i;
            }
            start = end + 1;
        }
        if (lines[i] != longWord) {
            EXPECT_LE(lineWidth - (severalWords ? 4.0f : 0.0f), 300.0f) << i;
        }
        previousWidth = lineWidth;
    }
    EXPECT_EQ(rejoined, words);
    EXPECT_EQ(lines.back(), u"C");
    EXPECT_EQ(lines[lines.size() - 2], longWord);
}

} // namespace
