#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/data/ObjectParamsLoader.h"

class TiXmlDocument;
class TiXmlElement;

// A player's options. New blocks start with the values a first run uses.
struct ProfileSettings {
    int musicVolume = 15;
    int soundVolume = 60;
    int sfxVolume = 40;
    int fullscreen = 1;
    // The wide-screen choice kept while the game runs in a window.
    int memberWideForFullscreen = 0;
    // 1 the drawn game cursor, 0 the system cursor.
    int specialCursor = 0;
    int widescreen = 0;

    // Reads the "settings" child of the element; attributes that are absent or not numbers
    // leave their field alone. False when the element or the child is missing.
    bool ReadXml(const TiXmlElement* element);
    // Appends a "settings" child with all seven values.
    bool WriteXml(TiXmlElement* element) const;
};

struct ProfileRecord {
    ProfileRecord();
    ~ProfileRecord();
    ProfileRecord(ProfileRecord&&) noexcept;
    ProfileRecord& operator=(ProfileRecord&&) noexcept;

    ProfileSettings settings;
    std::u16string name;
    // The save file's name inside the per-user folder, always "profile<number>.xml".
    std::u16string file;
    // The level of the save file as it was at the last load; -1 when there is none.
    int levelNumber = -1;
    std::unique_ptr<TiXmlDocument> saveDocument;
    // The name a save that could not be continued was kept under at the last load, until the
    // player has been told; empty otherwise.
    std::u16string setAsideAs;
};

// The game object's side of the profile list.
class IProfilesHost {
public:
    virtual ~IProfilesHost() = default;
    // Receives the game commands a profile selection posts.
    virtual int Command(int code, std::intptr_t parameter) = 0;
    virtual bool IsWideScreenAvailable() const = 0;
};

// The player profiles with their settings and save-file summaries, kept in "profiles.xml"
// in the per-user folder.
class CProfilesData : public ObjectParamsLoader {
public:
    static constexpr const char* kFileName = "profiles.xml";
    // Names read from the file are cut to this many UTF-16 units, well beyond what the name
    // field lets a player type: every menu frame draws the name.
    static constexpr std::size_t kMaxNameLength = 255;

    CProfilesData();
    ~CProfilesData() override;
    CProfilesData(const CProfilesData&) = delete;
    CProfilesData& operator=(const CProfilesData&) = delete;

    // Without a host nothing is posted and wide screen counts as unavailable.
    void SetHost(IProfilesHost* host) { m_host = host; }
    // The per-user folder every profile file lives in; set before Load and Save.
    void SetFolder(const std::filesystem::path& folder) { m_folder = folder; }
    const std::filesystem::path& Folder() const { return m_folder; }

    // Replaces the list from the file and selects the profile remembered as current. A
    // missing file leaves the list empty; a damaged one is renamed aside with ".bad" appended
    // so the player can recover it, and the list stays empty. A profile naming a save file an
    // earlier one already names gets a fresh file. Always true.
    bool Load(std::string_view fileName);
    // Writes "profiles.xml" atomically. False when the folder or the file cannot be written;
    // the old file is then left as it was.
    bool Save();

    // False, changing nothing, for a bad index. Choosing another profile posts, in order,
    // commands 37 (0), 13 (0), 30 (music volume) and 31 (effects volume).
    bool Select(int index);
    // Appends a profile with new settings and a fresh save-file name; returns its index, or 0
    // for a null name (nothing added). Does not save.
    int Add(const char16_t* name, bool select);
    // The number for the next save-file name: one past the last record's, moved on past any
    // number whose file already exists or that a record uses.
    int NextFileNumber() const;
    // Deletes the profile's save file, its temple side save and its summary, and with
    // keepRecord false the profile too. Returns the current index afterwards, -1 for a bad index.
    int Delete(int index, bool keepRecord);
    // Moves the profile's save file aside, as a load does with one that cannot be continued, and
    // drops its summary; why ends up in the warning line. False, changing nothing, for a bad index.
    bool SetAsideSave(int index, const std::string& why);
    // The temple's side save of a save file: its name without the last four characters (its
    // ".xml") followed by "_save_temple.xml"; empty for a name shorter than that.
    static std::u16string TempleSideSaveName(std::u16string_view saveFile);

    ProfileRecord* GetProfile(int index);
    const ProfileRecord* GetProfile(int index) const;
    // The default block for an index outside the list; the game object changes it in place.
    ProfileSettings& GetSettings(int index);
    int GetCurrentIndex() const { return m_currentIndex; }
    int GetCount() const { return static_cast<int>(m_records.size()); }
    const std::u16string& GetRememberedName() const { return m_rememberedName; }

    void OnParamElement(const std::string& name, const std::string& value, const std::string& param,
                        const TiXmlElement& element) override;
    // Empties the list; the current index and the remembered name stay.
    void ClearRecords();

private:
    std::filesystem::path FilePath(std::u16string_view name) const;
    void PostSelection(const ProfileSettings& settings);
    // A save that cannot be continued is moved aside, so that the new game the menu then starts
    // does not replace it.
    void ReadSaveSummary(ProfileRecord& record);
    void SetAsideUnusableSave(ProfileRecord& record, const std::filesystem::path& path, const std::string& why);
    bool SetAsideDamagedFile(const std::filesystem::path& path, const std::string& why);

    std::vector<ProfileRecord> m_records;
    // The save-file names the records use, so that a long list is never searched for one.
    std::unordered_set<std::u16string> m_recordFiles;
    ProfileSettings m_defaultSettings;
    std::u16string m_rememberedName;
    int m_currentIndex = -1;
    IProfilesHost* m_host = nullptr;
    std::filesystem::path m_folder;
    // Set when a damaged file could not be moved aside: saving must not replace it.
    bool m_keepDamagedFile = false;
};
