#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace democontent {

// An ARGB8888 picture (0xAARRGGBB, rows top to bottom) that shapes are painted onto with
// source-over blending, so pictures can be layered from several drawing steps.
class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const std::vector<std::uint32_t>& Pixels() const { return m_pixels; }
    std::uint32_t At(int x, int y) const { return m_pixels[static_cast<std::size_t>(y) * m_width + x]; }

    // Replaces the pixel (no blending); outside the picture nothing happens.
    void Set(int x, int y, std::uint32_t argb);
    // Blends argb over the pixel with its alpha scaled by coverage (0..1).
    void Blend(int x, int y, std::uint32_t argb, float coverage = 1.0f);

    void Fill(std::uint32_t argb);
    void VerticalGradient(std::uint32_t top, std::uint32_t bottom);
    void HorizontalGradient(std::uint32_t left, std::uint32_t right);
    void Checker(int cell, std::uint32_t first, std::uint32_t second);
    void Rect(float x, float y, float w, float h, std::uint32_t argb);
    void FrameRect(float x, float y, float w, float h, float thickness, std::uint32_t argb);
    void RoundRect(float x, float y, float w, float h, float radius, std::uint32_t argb);
    void Disc(float cx, float cy, float r, std::uint32_t argb);
    // A disc whose alpha falls off towards its edge: the soft dot of particles and glows.
    void SoftDisc(float cx, float cy, float r, std::uint32_t argb);
    void Ring(float cx, float cy, float r, float thickness, std::uint32_t argb);
    // The stretch of a ring from one angle clockwise to another, in degrees clockwise from twelve
    // o'clock (the angles of "hand"), so a dial can mark the hand's positions.
    void Arc(float cx, float cy, float r, float thickness, float fromDegrees, float toDegrees, std::uint32_t argb);
    void Line(float x0, float y0, float x1, float y1, float width, std::uint32_t argb);
    void Triangle(float x0, float y0, float x1, float y1, float x2, float y2, std::uint32_t argb);

private:
    int m_width;
    int m_height;
    std::vector<std::uint32_t> m_pixels;
};

// Paints one drawing step written as "op:numbers:colour[:colour|:text]" (demo/README.md
// lists them). index and count place the picture within a series (animation frames, video
// frames) for the steps "hand" and "sweep"; number is what "{i}" in "text" shows. False, with
// the reason in error, for an unknown or malformed step.
bool PaintStep(Canvas& canvas, std::string_view step, int index, int count, int number, std::string& error);

// "AARRGGBB" (exactly eight hexadecimal digits).
bool ParseColor(std::string_view text, std::uint32_t& argb);

} // namespace democontent
