#pragma once

#include "platform/Graphics.h"

#include <cstdint>

// How the headless back end turns draws into pixels.
namespace platform::gfx {

// Deferred keeps the draws made since the last clear and rasterises them only when pixels are
// read (Renderer::ReadPixels), with exactly the pixels Immediate gives; Checked rasterises at
// once and also keeps the draws, and at each read rasterises them apart and compares the two.
// The real back end always draws at once.
enum class HeadlessDrawing { Deferred, Immediate, Checked };

// For renderers made after the call; Deferred until then.
void SetHeadlessDrawing(HeadlessDrawing drawing);
HeadlessDrawing GetHeadlessDrawing();

// A headless renderer's drawing from now on; the pixels drawn so far stay. No effect on the
// real back end.
void SetHeadlessDrawing(Renderer& renderer, HeadlessDrawing drawing);

// Headless reads since the start of the process: those made in checked drawing, those whose two
// rasterisations differed (each also says so in one line on stderr) and those not checked (made
// otherwise, or of pixels drawn before checked drawing began).
struct HeadlessDrawingCheck {
    std::uint64_t reads = 0;
    std::uint64_t mismatches = 0;
    std::uint64_t unchecked = 0;
};
HeadlessDrawingCheck GetHeadlessDrawingCheck();

// Lazy decoding (on unless turned off): while the headless back end is in use, PrepareImage keeps
// the files of textures that need no pixels yet, and each is decoded when its pixels are first
// needed: at a draw, or in deferred drawing when a kept draw of it is rasterised (or before the
// texture changes or goes while kept draws still show it). Most textures a test loads are never
// drawn, and most frames are never read. The real back end always decodes at once, on the
// loader's thread.
void SetHeadlessLazyDecoding(bool on);
bool GetHeadlessLazyDecoding();

// Textures made from kept files since the start of the process, and those of them decoded since.
struct HeadlessDecodingCount {
    std::uint64_t kept = 0;
    std::uint64_t decoded = 0;
};
HeadlessDecodingCount GetHeadlessDecodingCount();

} // namespace platform::gfx
