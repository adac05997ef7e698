// The player's profile list and the save files it names: the input's first part is
// "profiles.xml", the second "profile1.xml". The list is then changed, saved and read again,
// and must come back as it was saved.
#include "engine/core/ProfilesData.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTarget.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// What must survive a save and a reload. The defaulted comparison goes member by member, so two
// lists match only with the same count, order and values.
struct Summary {
    std::u16string file;
    int musicVolume;
    int soundVolume;
    int sfxVolume;
    int fullscreen;
    int memberWideForFullscreen;
    int specialCursor;
    int widescreen;
    bool operator==(const Summary&) const = default;
};

std::vector<Summary> Summarise(const CProfilesData& profiles) {
    std::vector<Summary> out;
    for (int i = 0; i < profiles.GetCount(); ++i) {
        const ProfileRecord& r = *profiles.GetProfile(i);
        const ProfileSettings& s = r.settings;
        out.push_back({r.file, s.musicVolume, s.soundVolume, s.sfxVolume, s.fullscreen, s.memberWideForFullscreen,
                       s.specialCursor, s.widescreen});
    }
    return out;
}

} // namespace

VORREL_FUZZ_TARGET(profiles) {
    const std::filesystem::path folder = fuzz::GameFolder() / "user";
    // Files written for an earlier input would otherwise still be there when this input has only
    // one part.
    std::filesystem::remove_all(folder);
    const std::vector<std::string_view> parts = fuzz::SplitParts(fuzz::AsText(data, size), 2);
    fuzz::WriteFile("user/profiles.xml", parts[0]);
    if (parts.size() > 1)
        fuzz::WriteFile("user/profile1.xml", parts[1]);

    CProfilesData profiles;
    profiles.SetFolder(folder);
    profiles.Load(CProfilesData::kFileName);
    // Starts one below the first index and ends one past the last, so both out-of-range sides are
    // asked for too.
    for (int i = -1; i <= profiles.GetCount(); ++i)
        profiles.GetSettings(i);
    profiles.Select(profiles.GetCount() - 1);
    profiles.Add(u"Fuzz \u00e9", true);
    // Deletes only when another profile would remain. The flag follows the parity of the count:
    // true with 2 profiles, false with 3.
    if (profiles.GetCount() > 1)
        profiles.Delete(0, profiles.GetCount() % 2 == 0);
    if (!profiles.Save())
        return 0;

    CProfilesData again;
    again.SetFolder(folder);
    again.Load(CProfilesData::kFileName);
    // A mismatch has to abort, because a fuzzer reports a crash and not a return value.
    if (Summarise(again) != Summarise(profiles))
        std::abort();
    return 0;
}
