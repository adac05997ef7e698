// The main of every test executable: each test starts from the engine-wide state a fresh
// process has and leaves it that way, whatever it built.
#include "engine/core/EngineReset.h"
#include "platform/HeadlessDrawing.h"
#include "tests/support/Drawing.h"

#include <gtest/gtest.h>

namespace {

class EngineStateReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        ResetEngineState();
        testsupport::NoteDrawingAtTestStart();
    }
    // Runs after the fixture is gone, so nothing the test built is alive any more.
    void OnTestEnd(const ::testing::TestInfo&) override { ResetEngineState(); }
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Every frame a test reads is drawn both ways and compared; the game runs of the host draw
    // deferred, as the program does, unless their test asks otherwise.
    platform::gfx::SetHeadlessDrawing(platform::gfx::HeadlessDrawing::Checked);
    ::testing::UnitTest::GetInstance()->listeners().Append(new EngineStateReset);
    return RUN_ALL_TESTS();
}
