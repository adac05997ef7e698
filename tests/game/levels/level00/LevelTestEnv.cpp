/*
 * Drives the built prologue for the tests: a pass updates the level, then the room's contact
 * objects, at one clock value, and moves the clock on last.
 */
#include "tests/game/levels/level00/LevelTestEnv.h"

namespace level00test {

bool LevelTest::Build(bool applySave, int stage) {
    return stage == -2 ? BuildLevel(applySave) : BuildWithStart(stage, applySave);
}

void LevelTest::Pass(std::uint32_t ms) {
    m_level->Update(m_now);
    if (CGameScreen* room = m_level->GetRootScreen()) {
        for (const auto& contact : room->contactObjects)
            m_level->UpdateObject(m_now, contact->object);
    }
    m_now += ms;
}

// A missing object gives -1, so it can't pass for a fully transparent one at 0.
int LevelTest::Alpha(const char16_t* contactId) {
    const EAniObject* object = Object(contactId);
    return object ? object->GetAlpha() : -1;
}

void LevelTest::AnswerTutorialYes() {
    CTutorialScene& tutorial = m_level->GetTutorial();
    Pass();
    tutorial.Start();
    ASSERT_TRUE(PassUntil([&] { return tutorial.IsAskingQuestion(); }));
    tutorial.OnLButtonDown(430, 350, 1);
    ASSERT_TRUE(PassUntil([&] { return tutorial.GetState() == CTutorialScene::kStateStep; }));
}

} // namespace level00test
