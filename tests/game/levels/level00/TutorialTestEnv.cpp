/*
 * Brings up a headless window, the demo pack and sound, then drives one tutorial scene on a clock
 * kept by hand. Among these helpers only Step moves m_now, so RunUntilState and AnswerYes pass
 * time through it. Frame draws the current state and reads the pixels back without an update.
 */
#include "tests/game/levels/level00/TutorialTestEnv.h"

#include "engine/audio/SoundMaster.h"
#include "engine/core/EngineReset.h"
#include "engine/data/DataPack.h"
#include "engine/graphics/TextureManager.h"
#include "game/levels/level00/Level00Layout.h"

namespace level00test {

namespace gfx = platform::gfx;

void TutorialTest::SetUp() {
    ASSERT_TRUE(m_platform.Started());
    ASSERT_TRUE(m_window.Create(u"tutorial tests", 1024, 768, false));
    ASSERT_TRUE(GlobalDataPack().Open(testsupport::BuiltDemoPack()));
    ASSERT_TRUE(GlobalSoundMaster().Init());
    m_tutorial = std::make_unique<CTutorialScene>();
    ASSERT_TRUE(m_tutorial->Init());
    m_tutorial->SetStepRects(level00::TutorialStepRects());
    m_events.codes.clear();
    for (int code : {0, 1, 2})
        m_tutorial->Subscribe(code, &m_events);
}

void TutorialTest::TearDown() {
    // Goes first, while the sound, textures, window and the subscribed m_events still exist; when
    // SetUp stopped early the pointer may be empty, and resetting it then does nothing.
    m_tutorial.reset();
    GlobalSoundMaster().FreeAll();
    GlobalTextureManager().ReleaseAll();
    m_window.Release();
    ResetEngineState();
}

void TutorialTest::Step(std::uint32_t step) {
    m_tutorial->Update(m_now);
    m_now += step;
}

bool TutorialTest::RunUntilState(int state) {
    // The state is checked before each update, so one already reached costs no time; 200 steps of
    // 20 move the clock by at most 4000.
    for (int i = 0; i < 200; ++i) {
        if (m_tutorial->GetState() == state)
            return true;
        Step();
    }
    return m_tutorial->GetState() == state;
}

void TutorialTest::AnswerYes() {
    Step();
    m_tutorial->Start();
    ASSERT_TRUE(RunUntilState(CTutorialScene::kStateQuestion));
    m_tutorial->OnLButtonDown(430, 350, 1);
    ASSERT_TRUE(RunUntilState(CTutorialScene::kStateStep));
}

gfx::PixelBuffer TutorialTest::Frame() {
    gfx::PixelBuffer frame;
    gfx::Renderer* renderer = m_window.GetRenderer();
    EXPECT_NE(renderer, nullptr);
    if (!renderer)
        return frame;
    SpriteHolder holder;
    holder.renderer = renderer;
    renderer->SetBlendMode(gfx::BlendMode::Normal);
    renderer->Clear();
    m_tutorial->Render(holder);
    renderer->Present();
    EXPECT_TRUE(renderer->ReadPixels(frame));
    return frame;
}

} // namespace level00test
