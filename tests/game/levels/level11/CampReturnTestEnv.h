#pragma once

#include "game/levels/level11/Level11Scene.h"
#include "tests/game/levels/OwnClockLevelTest.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace level11test {

// The camp's second visit with its saves counted instead of written.
using RecordingCampReturn = leveltest::SaveCountingLevel<CLevel11_IndeezReturn>;

class CampReturnTest : public leveltest::OwnClockLevelTest<RecordingCampReturn> {
protected:
    RecordingCampReturn& Camp() { return *m_level; }
    EAniObject* Contact(const char16_t* id) {
        return m_level->GetAniObject(m_level->GetContactObjectAniId(id, m_level->GetRootScreen()));
    }
    // The temple's side save of the demo profile, from the hand-written fixture.
    void PutTempleSideSave() {
        const std::filesystem::path folder = m_host.UserFolder("Vorrel Demo");
        std::filesystem::copy_file(std::filesystem::path(VORREL_LEVEL11_FIXTURES) / "profile1_save_temple.xml",
                                   folder / "profile1_save_temple.xml",
                                   std::filesystem::copy_options::overwrite_existing);
    }
};

} // namespace level11test
