/*
 * Paints shapes into an array of ARGB pixels and turns written drawing steps into those calls.
 * PaintStep cuts a step at its colons, checks its numbers and colours, and then calls the matching
 * Canvas method, or DrawGlyphText for text. Fill, the gradients and the checker overwrite pixels,
 * while the shapes go through Blend, so each shape lies over what earlier steps left and the order
 * of steps matters. Smooth edges come from the distance between a pixel's centre and the edge or,
 * for arcs and triangles, from counting sample points inside the pixel.
 */
#include "tools/demo_content/Canvas.h"

#include "tools/demo_content/GlyphFont.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace democontent {
namespace {

constexpr float kPi = 3.14159265f;

// With 0xAARRGGBB pixels, shift 24 gives alpha, 16 red, 8 green and 0 blue.
std::uint8_t Channel(std::uint32_t argb, int shift) {
    return static_cast<std::uint8_t>((argb >> shift) & 0xFF);
}

// Mixes all four bytes, alpha included. The bytes are promoted to int before the subtraction, so a
// falling channel works: from 200 to 100 at t = 0.25 gives 200 - 25 = 175. t must stay within
// 0..1, or a rounded value could spill into the neighbouring channel.
std::uint32_t Lerp(std::uint32_t a, std::uint32_t b, float t) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float v = Channel(a, shift) + (Channel(b, shift) - Channel(a, shift)) * t;
        out |= static_cast<std::uint32_t>(std::lround(v)) << shift;
    }
    return out;
}

// Coverage of a pixel centre at signed distance d from an edge (negative inside): a one-pixel ramp.
float EdgeCoverage(float d) {
    // d = -0.5 gives 1, d = 0 gives 0.5 and d = 0.5 gives 0.
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

// Projects the point onto the segment and clamps the position t to the two ends. Beyond an end the
// distance is therefore measured to the end point, which gives lines round caps. A segment of zero
// length has t = 0 and acts as a single point.
float SegmentDistance(float px, float py, float x0, float y0, float x1, float y1) {
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    const float lengthSq = dx * dx + dy * dy;
    float t = lengthSq > 0.0f ? ((px - x0) * dx + (py - y0) * dy) / lengthSq : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
}

// Keeps empty parts, so "a::b" gives "a", "" and "b", and empty text gives one empty part; callers
// may rely on parts[0]. The parts are views into text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

// Succeeds when the list has exactly the expected count, which is what lets PaintStep index n
// without further checks. After a failure out may hold the numbers read so far.
bool ParseNumbers(std::string_view text, std::size_t expected, std::vector<float>& out) {
    out.clear();
    for (std::string_view part : Split(text, ',')) {
        float value = 0.0f;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The end check refuses trailing characters such as "12px"; an empty part between two
        // commas fails through ec.
        if (ec != std::errc() || end != part.data() + part.size())
            return false;
        out.push_back(value);
    }
    return out.size() == expected;
}

} // namespace

bool ParseColor(std::string_view text, std::uint32_t& argb) {
    if (text.size() != 8)
        return false;
    // Eight hexadecimal digits fill 32 bits exactly, so the value cannot overflow. A bad digit
    // further in, as in "12zz5678", returns false but may already have changed argb.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), argb, 16);
    return ec == std::errc() && end == text.data() + text.size();
}

// Negative sizes become 0, and all pixels start fully transparent. m_pixels is sized from the
// clamped members, so these must stay declared before it in the class.
Canvas::Canvas(int width, int height)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)),
      m_pixels(static_cast<std::size_t>(m_width) * m_height, 0u) {}

void Canvas::Set(int x, int y, std::uint32_t argb) {
    if (x >= 0 && y >= 0 && x < m_width && y < m_height)
        m_pixels[static_cast<std::size_t>(y) * m_width + x] = argb;
}

// Source-over for colours that are not premultiplied by their alpha. Example: 0x80FF0000 over
// opaque blue 0xFF0000FF has sa = 128/255 and da = 1, so outA is 1, red becomes 128 and blue 127,
// giving 0xFF80007F.
void Canvas::Blend(int x, int y, std::uint32_t argb, float coverage) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || coverage <= 0.0f)
        return;
    std::uint32_t& dst = m_pixels[static_cast<std::size_t>(y) * m_width + x];
    const float sa = Channel(argb, 24) / 255.0f * std::min(coverage, 1.0f);
    const float da = Channel(dst, 24) / 255.0f;
    const float outA = sa + da * (1.0f - sa);
    // Nothing visible in either colour: the pixel is cleared here because the mixing below divides
    // by outA.
    if (outA <= 0.0f) {
        dst = 0;
        return;
    }
    // The result is gathered in a local value because dst is a reference whose old channels are
    // still read in the loop.
    std::uint32_t out = static_cast<std::uint32_t>(std::lround(outA * 255.0f)) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const float c = (Channel(argb, shift) * sa + Channel(dst, shift) * da * (1.0f - sa)) / outA;
        out |= static_cast<std::uint32_t>(std::lround(std::clamp(c, 0.0f, 255.0f))) << shift;
    }
    dst = out;
}

void Canvas::Fill(std::uint32_t argb) {
    std::fill(m_pixels.begin(), m_pixels.end(), argb);
}

void Canvas::VerticalGradient(std::uint32_t top, std::uint32_t bottom) {
    for (int y = 0; y < m_height; ++y) {
        // Dividing by m_height - 1 makes the last row exactly the bottom colour: with 5 rows, t
        // runs 0, 0.25, 0.5, 0.75, 1. A single row takes the top colour and avoids a division by
        // zero.
        const std::uint32_t c = Lerp(top, bottom, m_height > 1 ? static_cast<float>(y) / (m_height - 1) : 0.0f);
        for (int x = 0; x < m_width; ++x)
            Set(x, y, c);
    }
}

void Canvas::HorizontalGradient(std::uint32_t left, std::uint32_t right) {
    for (int x = 0; x < m_width; ++x) {
        // The same scheme across columns: the last column is exactly the right colour, and a
        // single column takes the left one.
        const std::uint32_t c = Lerp(left, right, m_width > 1 ? static_cast<float>(x) / (m_width - 1) : 0.0f);
        for (int y = 0; y < m_height; ++y)
            Set(x, y, c);
    }
}

void Canvas::Checker(int cell, std::uint32_t first, std::uint32_t second) {
    // A cell below 1 would divide by zero in the loop.
    cell = std::max(cell, 1);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            Set(x, y, ((x / cell + y / cell) % 2 == 0) ? first : second);
}

// Edges are rounded to whole pixels, with the right and bottom edge excluded. Rounding x + w
// rather than w lets neighbours meet without a gap or an overlap: x = 0.4, w = 1.2 covers columns
// 0 and 1, and a rectangle starting at 1.6 begins at column 2.
void Canvas::Rect(float x, float y, float w, float h, std::uint32_t argb) {
    const int x0 = static_cast<int>(std::lround(x));
    const int y0 = static_cast<int>(std::lround(y));
    const int x1 = static_cast<int>(std::lround(x + w));
    const int y1 = static_cast<int>(std::lround(y + h));
    for (int py = std::max(y0, 0); py < std::min(y1, m_height); ++py)
        for (int px = std::max(x0, 0); px < std::min(x1, m_width); ++px)
            Blend(px, py, argb);
}

void Canvas::FrameRect(float x, float y, float w, float h, float t, std::uint32_t argb) {
    Rect(x, y, w, t, argb);
    Rect(x, y + h - t, w, t, argb);
    // The side bars leave out the rows of the top and bottom bars, so that a translucent colour is
    // not blended twice in the corners.
    Rect(x, y + t, t, h - 2 * t, argb);
    Rect(x + w - t, y + t, t, h - 2 * t, argb);
}

void Canvas::RoundRect(float x, float y, float w, float h, float radius, std::uint32_t argb) {
    radius = std::clamp(radius, 0.0f, std::min(w, h) / 2.0f);
    for (int py = 0; py < m_height; ++py) {
        for (int px = 0; px < m_width; ++px) {
            const float cx = px + 0.5f;
            const float cy = py + 0.5f;
            // Distance to the rectangle shrunk by the radius, minus the radius.
            const float qx = std::max(std::abs(cx - (x + w / 2)) - (w / 2 - radius), 0.0f);
            const float qy = std::max(std::abs(cy - (y + h / 2)) - (h / 2 - radius), 0.0f);
            const float outside = std::max(std::abs(cx - (x + w / 2)) - w / 2, std::abs(cy - (y + h / 2)) - h / 2);
            // A pixel beyond the straight parts in both directions lies in a corner and is
            // measured against the corner's circle. Elsewhere the distance to the nearest straight
            // side counts.
            const float d = (qx > 0.0f && qy > 0.0f) ? std::hypot(qx, qy) - radius : outside;
            Blend(px, py, argb, EdgeCoverage(d));
        }
    }
}

void Canvas::Disc(float cx, float cy, float r, std::uint32_t argb) {
    for (int py = 0; py < m_height; ++py)
        for (int px = 0; px < m_width; ++px)
            Blend(px, py, argb, EdgeCoverage(std::hypot(px + 0.5f - cx, py + 0.5f - cy) - r));
}

// Coverage is the square of the remaining distance to the rim: 1 at the centre, 0.25 at half the
// radius and 0 at the rim. The radius is a divisor, so zero or less paints nothing.
void Canvas::SoftDisc(float cx, float cy, float r, std::uint32_t argb) {
    if (r <= 0.0f)
        return;
    for (int py = 0; py < m_height; ++py) {
        for (int px = 0; px < m_width; ++px) {
            const float d = std::hypot(px + 0.5f - cx, py + 0.5f - cy) / r;
            if (d < 1.0f)
                Blend(px, py, argb, (1.0f - d) * (1.0f - d));
        }
    }
}

void Canvas::Ring(float cx, float cy, float r, float thickness, std::uint32_t argb) {
    for (int py = 0; py < m_height; ++py) {
        for (int px = 0; px < m_width; ++px) {
            // The thickness is centred on r: r = 20 with thickness 4 covers distances 18 to 22.
            const float d = std::abs(std::hypot(px + 0.5f - cx, py + 0.5f - cy) - r) - thickness / 2.0f;
            Blend(px, py, argb, EdgeCoverage(d));
        }
    }
}

void Canvas::Arc(float cx, float cy, float r, float thickness, float fromDegrees, float toDegrees, std::uint32_t argb) {
    // Brings an angle into one turn starting at 0, also from below: -90 becomes 270.
    const auto turn = [](float degrees) { return degrees - 360.0f * std::floor(degrees / 360.0f); };
    const float from = turn(fromDegrees);
    // Taking the span from the difference lets an arc cross twelve o'clock. From 300 to 60 degrees
    // the span is turn(-240) = 120; a sample at 30 degrees lies turn(-270) = 90 past the start and
    // so counts as inside.
    const float span = turn(toDegrees - fromDegrees);
    // Sixteen sample points per pixel smooth the curved edges and the straight ends alike, in
    // coverage steps of 1/16.
    constexpr int kSamples = 4;
    for (int py = 0; py < m_height; ++py) {
        for (int px = 0; px < m_width; ++px) {
            int inside = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float dx = px + (sx + 0.5f) / kSamples - cx;
                    const float dy = py + (sy + 0.5f) / kSamples - cy;
                    if (std::abs(std::hypot(dx, dy) - r) > thickness / 2.0f)
                        continue;
                    // Clockwise from twelve o'clock, y growing downwards.
                    const float angle = turn(std::atan2(dx, -dy) * 180.0f / kPi);
                    if (turn(angle - from) <= span)
                        ++inside;
                }
            }
            if (inside > 0)
                Blend(px, py, argb, static_cast<float>(inside) / (kSamples * kSamples));
        }
    }
}

void Canvas::Line(float x0, float y0, float x1, float y1, float width, std::uint32_t argb) {
    for (int py = 0; py < m_height; ++py)
        for (int px = 0; px < m_width; ++px)
            Blend(px, py, argb, EdgeCoverage(SegmentDistance(px + 0.5f, py + 0.5f, x0, y0, x1, y1) - width / 2.0f));
}

void Canvas::Triangle(float x0, float y0, float x1, float y1, float x2, float y2, std::uint32_t argb) {
    // Twice the signed area of the triangle a, b, p; the sign tells on which side of the line from
    // a to b the point lies.
    const auto edge = [](float ax, float ay, float bx, float by, float px, float py) {
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    const float area = edge(x0, y0, x1, y1, x2, y2);
    // Corners on one line enclose nothing, and the weights below divide by the area.
    if (area == 0.0f)
        return;
    constexpr int kSamples = 4;
    for (int py = 0; py < m_height; ++py) {
        for (int px = 0; px < m_width; ++px) {
            int inside = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float x = px + (sx + 0.5f) / kSamples;
                    const float y = py + (sy + 0.5f) / kSamples;
                    // Dividing by the signed area makes all three weights positive inside the
                    // triangle whichever way round its corners are given.
                    const float w0 = edge(x1, y1, x2, y2, x, y) / area;
                    const float w1 = edge(x2, y2, x0, y0, x, y) / area;
                    const float w2 = edge(x0, y0, x1, y1, x, y) / area;
                    if (w0 >= 0.0f && w1 >= 0.0f && w2 >= 0.0f)
                        ++inside;
                }
            }
            Blend(px, py, argb, static_cast<float>(inside) / (kSamples * kSamples));
        }
    }
}

bool PaintStep(Canvas& canvas, std::string_view step, int index, int count, int number, std::string& error) {
    // Splitting at every colon means the text of a "text" step cannot itself hold one: it would
    // yield a fifth part and be refused.
    const std::vector<std::string_view> parts = Split(step, ':');
    const std::string_view op = parts[0];
    std::vector<float> n;
    std::uint32_t c1 = 0;
    std::uint32_t c2 = 0;
    // Returns false as well as setting the message, so a failed check can simply return bad().
    const auto bad = [&] {
        error = "malformed drawing step \"" + std::string(step) + "\"";
        return false;
    };
    // Steps whose form is op:COLOUR or op:COLOUR:COLOUR.
    if (op == "fill") {
        if (parts.size() != 2 || !ParseColor(parts[1], c1))
            return bad();
        canvas.Fill(c1);
        return true;
    }
    if (op == "vgrad" || op == "hgrad") {
        if (parts.size() != 3 || !ParseColor(parts[1], c1) || !ParseColor(parts[2], c2))
            return bad();
        op == "vgrad" ? canvas.VerticalGradient(c1, c2) : canvas.HorizontalGradient(c1, c2);
        return true;
    }
    if (op == "checker") {
        if (parts.size() != 4 || !ParseNumbers(parts[1], 1, n) || !ParseColor(parts[2], c1) ||
            !ParseColor(parts[3], c2))
            return bad();
        canvas.Checker(static_cast<int>(n[0]), c1, c2);
        return true;
    }
    if (op == "text") {
        if (parts.size() != 4 || !ParseNumbers(parts[1], 3, n) || !ParseColor(parts[2], c1))
            return bad();
        std::string text;
        for (std::size_t i = 0; i < parts[3].size(); ++i) {
            // Near the end substr yields fewer than three characters, which cannot match. The
            // loop's own ++i adds to the 2 here to skip the whole marker: "HP_{i}" with number 7
            // becomes "HP 7".
            if (parts[3].substr(i, 3) == "{i}") {
                text += std::to_string(number);
                i += 2;
            } else {
                text += parts[3][i] == '_' ? ' ' : parts[3][i];
            }
        }
        DrawGlyphText(canvas, static_cast<int>(n[0]), static_cast<int>(n[1]), static_cast<int>(n[2]), c1, text);
        return true;
    }

    // Steps whose form is op:NUMBERS:COLOUR.
    struct Shape {
        std::string_view name;
        std::size_t numbers;
    };
    // The count given here guards the n[...] accesses below. A new shape needs an entry in this
    // table and a branch in the chain before the final else, which otherwise treats it as "sweep".
    static constexpr Shape kShapes[] = {{"rect", 4}, {"frame", 5}, {"round", 5}, {"disc", 3}, {"soft", 3}, {"ring", 4},
                                        {"arc", 6},  {"line", 5},  {"tri", 6},   {"hand", 4}, {"sweep", 1}};
    const auto shape =
        std::find_if(std::begin(kShapes), std::end(kShapes), [&](const Shape& s) { return s.name == op; });
    if (shape == std::end(kShapes)) {
        error = "unknown drawing step \"" + std::string(step) + "\"";
        return false;
    }
    if (parts.size() != 3 || !ParseNumbers(parts[1], shape->numbers, n) || !ParseColor(parts[2], c1))
        return bad();
    // Divides by count, not count - 1, so that a looping hand does not show its first position
    // twice: four pictures give 0, 0.25, 0.5 and 0.75.
    const float t = count > 1 ? static_cast<float>(index) / count : 0.0f;
    if (op == "rect")
        canvas.Rect(n[0], n[1], n[2], n[3], c1);
    else if (op == "frame")
        canvas.FrameRect(n[0], n[1], n[2], n[3], n[4], c1);
    else if (op == "round")
        canvas.RoundRect(n[0], n[1], n[2], n[3], n[4], c1);
    else if (op == "disc")
        canvas.Disc(n[0], n[1], n[2], c1);
    else if (op == "soft")
        canvas.SoftDisc(n[0], n[1], n[2], c1);
    else if (op == "ring")
        canvas.Ring(n[0], n[1], n[2], n[3], c1);
    else if (op == "arc")
        canvas.Arc(n[0], n[1], n[2], n[3], n[4], n[5], c1);
    else if (op == "line")
        canvas.Line(n[0], n[1], n[2], n[3], n[4], c1);
    else if (op == "tri")
        canvas.Triangle(n[0], n[1], n[2], n[3], n[4], n[5], c1);
    else if (op == "hand") {
        // Clockwise from twelve o'clock, one turn over the series.
        const float angle = t * 2.0f * kPi - kPi / 2.0f;
        // With y growing downwards, angle 0 points right, hence the quarter turn taken off:
        // picture 1 of 4 has angle 0 and shows three o'clock.
        canvas.Line(n[0], n[1], n[0] + std::cos(angle) * n[2], n[1] + std::sin(angle) * n[2], n[3], c1);
    } else {
        // A full-height bar crossing the picture over the series.
        const float span = static_cast<float>(canvas.Width()) - n[0];
        // Here the last picture must reach the right edge, so the divisor is count - 1: a bar of
        // 10 in a width of 100 over four pictures stands at 0, 30, 60 and 90.
        const float x = count > 1 ? span * index / (count - 1) : 0.0f;
        canvas.Rect(x, 0.0f, n[0], static_cast<float>(canvas.Height()), c1);
    }
    return true;
}

} // namespace democontent
