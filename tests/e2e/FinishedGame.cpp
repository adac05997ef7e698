/*
 * Checks a finished game from two sides: the files saved under the user folder, then the profile
 * list and dialog events held in memory by the host's game, which must therefore still exist when
 * this is called.
 */
#include "tests/e2e/FinishedGame.h"

#include "engine/core/Game.h"
#include "engine/core/ProfilesData.h"
#include "tests/support/GameHost.h"
#include "tests/support/SavedFiles.h"
#include "tests/support/walk/Walker.h"

#include <gtest/gtest.h>

void ExpectTheFinishedGame(testsupport::GameHost& host, const std::filesystem::path& userFolder,
                           const std::string& profileName) {
    using testsupport::SavedAttribute;
    EXPECT_FALSE(std::filesystem::exists(userFolder / "profile1.xml"));
    // The temple's side save, written on the way to the camp, goes with the rest.
    EXPECT_FALSE(std::filesystem::exists(userFolder / "profile1_save_temple.xml"));
    const std::filesystem::path profiles = userFolder / "profiles.xml";
    EXPECT_EQ(SavedAttribute(profiles, {"object_params", "param@name=current_profile"}, "value"), profileName);
    // The entry still names its save file, although that file was checked above to be gone.
    EXPECT_EQ(SavedAttribute(profiles, {"object_params", "param@name=profile"}, "param"), "profile1.xml");
    CProfilesData& list = host.Game().GetProfiles();
    const ProfileRecord* profile = list.GetProfile(list.GetCurrentIndex());
    // A null record ends only this function, before the reads below; the calling test runs on
    // unless it checks for the fatal failure itself.
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->levelNumber, -1);
    EXPECT_EQ(profile->saveDocument, nullptr);
    for (const char16_t* name : {u"return_to_temple_from_indeez2", u"indeez_return_key"})
        EXPECT_EQ(host.Game().GetDialogSystem().GetEventValue(name), 0) << walk::Narrow(name);
}
