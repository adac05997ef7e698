#pragma once

#include "game/levels/level00/Level00Raskopki21.h"
#include "tests/support/GameHost.h"
#include "tests/support/TestScenes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace level00test {

// The real game started on the built demo game (its diary books, game-wide events, cursor and
// sounds), with idle scenes for every id; the tests build the prologue themselves, as the game
// object does, and drive it with their own clock.
class LevelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The start stage given with command 22 (none for -2), message 20 with the apply-save flag,
    // then Init; the warnings on the way are kept.
    bool Build(bool applySave, int stage = 0);
    // One frame of the level at the current time, then the clock moves on: the level's update
    // and every screen object's (as the frame's screen update does).
    void Pass(std::uint32_t ms = 20);
    void PassFor(std::uint32_t ms);
    // Passes until done() (at most ms); false when it did not come.
    template <typename Done> bool PassUntil(Done done, std::uint32_t ms = 10000) {
        for (std::uint32_t spent = 0; spent <= ms; spent += 20) {
            if (done())
                return true;
            Pass();
        }
        return done();
    }

    CLevel00_Raskopki21& Level() { return *m_level; }
    int Event(const char16_t* name) { return m_level->GetEventStore().GetEventValue(name); }
    void SetEvent(const char16_t* name, int value) { m_level->GetEventStore().SetEventValue(name, value); }
    EAniObject* Object(const char16_t* contactId) { return m_level->GetAniObject(m_level->Object(contactId)); }
    int Alpha(const char16_t* contactId);
    bool Fading(const char16_t* contactId) { return m_level->IsObjectFading(m_level->Object(contactId)); }
    bool Playing(const char16_t* contactId) { return m_level->IsObjectPlaying(m_level->Object(contactId)); }
    CScreenItem* Item(const char16_t* id) { return m_level->FindItemById(id, -1, false); }
    // Runs the tutorial from its question through a yes to its first step.
    void AnswerTutorialYes();

    // The log outlives the game whose scenes write into it.
    testsupport::SceneLog m_scenes;
    testsupport::GameHost m_host;
    std::unique_ptr<CLevel00_Raskopki21> m_level;
    std::vector<std::string> m_warnings;
    std::uint32_t m_now = 10000;
};

} // namespace level00test
