#pragma once

#include "platform/HeadlessDrawing.h"

class EGame;

namespace testsupport {

class GameHost;

// The headless drawing of renderers made while the object lives.
class ScopedHeadlessDrawing {
public:
    explicit ScopedHeadlessDrawing(platform::gfx::HeadlessDrawing drawing);
    ~ScopedHeadlessDrawing();
    ScopedHeadlessDrawing(const ScopedHeadlessDrawing&) = delete;
    ScopedHeadlessDrawing& operator=(const ScopedHeadlessDrawing&) = delete;

private:
    platform::gfx::HeadlessDrawing m_old;
};

// The headless drawing of a started game's renderer from now on. A test that compares a frame
// of the game with a golden image draws the passes before it checked.
void SetGameDrawing(EGame& game, platform::gfx::HeadlessDrawing drawing);

// One more pass of the host's game drawn both ways, then its frame as GameHost::Frame gives it:
// how a golden frame of a run that draws deferred is taken.
platform::gfx::PixelBuffer CheckedPassFrame(GameHost& host);

// Notes the checked reads at the start of a test (the test main does), so that a golden
// comparison can tell whether every frame the test read was drawn both ways alike.
void NoteDrawingAtTestStart();
// The reads of the running test: checked, differing and unchecked.
platform::gfx::HeadlessDrawingCheck DrawingOfThisTest();

} // namespace testsupport
