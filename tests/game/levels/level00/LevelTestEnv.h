#pragma once

#include "game/levels/level00/Level00Scene.h"
#include "tests/game/levels/LevelHostTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace level00test {

// The prologue on the real game (see LevelHostTest).
class LevelTest : public leveltest::LevelHostTest<CLevel00_Raskopki21> {
protected:
    // The start stage given with command 22 (none for -2), then the build.
    bool Build(bool applySave, int stage = 0);
    // Also updates every screen object, as the frame's screen update does.
    void Pass(std::uint32_t ms = 20) override;

    CLevel00_Raskopki21& Level() { return *m_level; }
    EAniObject* Object(const char16_t* contactId) { return m_level->GetAniObject(m_level->Object(contactId)); }
    int Alpha(const char16_t* contactId);
    bool Fading(const char16_t* contactId) { return m_level->IsObjectFading(m_level->Object(contactId)); }
    bool Playing(const char16_t* contactId) { return m_level->IsObjectPlaying(m_level->Object(contactId)); }
    // Runs the tutorial from its question through a yes to its first step.
    void AnswerTutorialYes();
};

} // namespace level00test
