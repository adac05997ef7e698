/*
 * Switches how headless renderers draw and counts the checked reads of one test. The scoped object
 * changes the global setting, while SetGameDrawing changes a renderer that already exists. The
 * counts are differences from a snapshot, so NoteDrawingAtTestStart has to run before each test.
 */
#include "tests/support/Drawing.h"

#include "engine/core/Game.h"
#include "engine/graphics/RenderWindow.h"
#include "tests/support/GameHost.h"

namespace testsupport {
namespace {

platform::gfx::HeadlessDrawingCheck g_atTestStart;

} // namespace

ScopedHeadlessDrawing::ScopedHeadlessDrawing(platform::gfx::HeadlessDrawing drawing)
    : m_old(platform::gfx::GetHeadlessDrawing()) {
    platform::gfx::SetHeadlessDrawing(drawing);
}

ScopedHeadlessDrawing::~ScopedHeadlessDrawing() {
    platform::gfx::SetHeadlessDrawing(m_old);
}

// Does nothing when the game has no window or the window no renderer.
void SetGameDrawing(EGame& game, platform::gfx::HeadlessDrawing drawing) {
    ERenderWindow* window = game.GetRenderWindow();
    if (platform::gfx::Renderer* renderer = window ? window->GetRenderer() : nullptr)
        platform::gfx::SetHeadlessDrawing(*renderer, drawing);
}

platform::gfx::PixelBuffer CheckedPassFrame(GameHost& host) {
    SetGameDrawing(host.Game(), platform::gfx::HeadlessDrawing::Checked);
    host.Pass();
    // The frame is read before the switch back, and the game is left deferred whatever its mode
    // was before.
    platform::gfx::PixelBuffer frame = host.Frame();
    SetGameDrawing(host.Game(), platform::gfx::HeadlessDrawing::Deferred);
    return frame;
}

void NoteDrawingAtTestStart() {
    g_atTestStart = platform::gfx::GetHeadlessDrawingCheck();
}

platform::gfx::HeadlessDrawingCheck DrawingOfThisTest() {
    const platform::gfx::HeadlessDrawingCheck now = platform::gfx::GetHeadlessDrawingCheck();
    // The counters are not reset between tests: 12 reads at the start and 15 now make 3 for this
    // test.
    return {now.reads - g_atTestStart.reads, now.mismatches - g_atTestStart.mismatches,
            now.unchecked - g_atTestStart.unchecked};
}

} // namespace testsupport
