#include "engine/core/ProfilesData.h"

#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/GameCodes.h"
#include "engine/core/UserFiles.h"
#include "engine/data/Log.h"
#include "engine/data/Strings.h"
#include "engine/data/XmlDocument.h"
#include "platform/Files.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kInvalidProfile = "invalid_profile";
constexpr std::string_view kFilePrefix = "profile";
constexpr std::string_view kFileSuffix = ".xml";
// Names convert through a buffer of this many units, terminator included.
constexpr std::size_t kConversionBuffer = 4096;

// Settings attributes in the order the file carries them.
struct SettingsField {
    const char* name;
    int ProfileSettings::*field;
};
constexpr SettingsField kSettingsFields[] = {
    {"music_volume", &ProfileSettings::musicVolume},
    {"sound_volume", &ProfileSettings::soundVolume},
    {"sfx_volume", &ProfileSettings::sfxVolume},
    {"fullscreen", &ProfileSettings::fullscreen},
    {"special_cursor", &ProfileSettings::specialCursor},
    {"widescreen", &ProfileSettings::widescreen},
    {"member_wide_for_fullscreen", &ProfileSettings::memberWideForFullscreen},
};

// The number of a save-file name of the form "profile<digits>.xml", or -1 for any other
// name. The name reaches file paths and deletion, so nothing else is accepted; the number
// stays below INT_MAX so that the next one still fits.
int SaveFileNumber(std::string_view name) {
    if (name.size() <= kFilePrefix.size() + kFileSuffix.size() || !name.starts_with(kFilePrefix) ||
        !name.ends_with(kFileSuffix))
        return -1;
    const std::string_view digits =
        name.substr(kFilePrefix.size(), name.size() - kFilePrefix.size() - kFileSuffix.size());
    long long number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return -1;
        number = number * 10 + (c - '0');
        if (number >= INT_MAX)
            return -1;
    }
    return static_cast<int>(number);
}

// Cuts a name longer than the limit at a whole character (a surrogate pair stays together or
// goes); true when it was cut.
bool CutName(std::u16string& name) {
    if (name.size() <= CProfilesData::kMaxNameLength)
        return false;
    std::size_t keep = CProfilesData::kMaxNameLength;
    if (name[keep - 1] >= 0xD800 && name[keep - 1] <= 0xDBFF)
        --keep;
    name.resize(keep);
    return true;
}

std::u16string SaveFileName(int number) {
    return WideFromAscii("profile" + std::to_string(number) + ".xml");
}

bool ToUtf8Limited(std::u16string_view text, std::string& out) {
    std::string converted;
    if (!WideToUtf8(text, converted) || converted.size() >= kConversionBuffer)
        return false;
    out = std::move(converted);
    return true;
}

} // namespace

bool ProfileSettings::ReadXml(const TiXmlElement* element) {
    const TiXmlElement* settings = element ? element->FirstChildElement("settings") : nullptr;
    if (settings == nullptr)
        return false;
    for (const SettingsField& f : kSettingsFields)
        this->*f.field = XmlAttributeInt(settings, f.name, this->*f.field);
    return true;
}

bool ProfileSettings::WriteXml(TiXmlElement* element) const {
    if (element == nullptr)
        return false;
    auto settings = std::make_unique<TiXmlElement>("settings");
    for (const SettingsField& f : kSettingsFields)
        settings->SetAttribute(f.name, this->*f.field);
    element->LinkEndChild(settings.release());
    return true;
}

ProfileRecord::ProfileRecord() = default;
ProfileRecord::~ProfileRecord() = default;
ProfileRecord::ProfileRecord(ProfileRecord&&) noexcept = default;
ProfileRecord& ProfileRecord::operator=(ProfileRecord&&) noexcept = default;

CProfilesData::CProfilesData() = default;
CProfilesData::~CProfilesData() = default;

fs::path CProfilesData::FilePath(std::u16string_view name) const {
    return m_folder / Utf8FromWide(name);
}

bool CProfilesData::Load(std::string_view fileName) {
    ClearRecords();
    const int wide = m_host && m_host->IsWideScreenAvailable() ? 1 : 0;
    m_defaultSettings.widescreen = wide;
    m_defaultSettings.memberWideForFullscreen = wide;
    m_keepDamagedFile = false;

    const fs::path path = m_folder / fs::path(std::string(fileName));
    TiXmlDocument document;
    std::string why;
    // A first run has no file; an unreadable one counts as missing.
    const user_files::XmlRead read =
        m_folder.empty() ? user_files::XmlRead::Missing : user_files::ReadXml(path, document, TIXML_ENCODING_UTF8, why);
    if (read == user_files::XmlRead::Damaged) {
        SetAsideDamagedFile(path, why);
    } else if (read == user_files::XmlRead::Read) {
        const TiXmlElement* object = document.FirstChildElement("object");
        const TiXmlElement* list = object ? object->FirstChildElement("object_params") : nullptr;
        for (const TiXmlElement* entry = list ? list->FirstChildElement("param") : nullptr; entry;
             entry = entry->NextSiblingElement("param")) {
            const std::string name = XmlAttributeNarrow(entry, "name");
            const std::string value = XmlAttributeNarrow(entry, "value");
            const std::string param = XmlAttributeNarrow(entry, "param");
            OnParam(name, value, param);
            OnParamElement(name, value, param, *entry);
        }
    }

    for (int i = 0; i < GetCount(); ++i) {
        if (m_records[i].name == m_rememberedName) {
            Select(i);
            return true;
        }
    }
    // The list may have shrunk under a kept index; an index past its end names no profile.
    if (m_currentIndex >= GetCount())
        m_currentIndex = -1;
    return true;
}

bool CProfilesData::SetAsideDamagedFile(const fs::path& path, const std::string& why) {
    const fs::path aside = user_files::KeepAside(path);
    if (!aside.empty()) {
        engine::LogWarning("%s: %s; the damaged profile list is kept as %s", path.c_str(), why.c_str(),
                           aside.filename().c_str());
        return true;
    }
    m_keepDamagedFile = true;
    engine::LogWarning("%s: %s; the damaged profile list cannot be moved aside and will not be replaced", path.c_str(),
                       why.c_str());
    return false;
}

void CProfilesData::OnParamElement(const std::string& name, const std::string& value, const std::string& param,
                                   const TiXmlElement& element) {
    if (name == "profile") {
        ProfileRecord record;
        record.name = WideFromUtf8(value);
        const std::size_t length = record.name.size();
        if (CutName(record.name))
            engine::LogWarning("%s: a profile name of %zu characters is cut to %zu", kFileName, length,
                               record.name.size());
        // A name that passes SaveFileNumber is ASCII, as are the names the records hold.
        if (SaveFileNumber(param) >= 0 && m_recordFiles.contains(WideFromAscii(param))) {
            // Two profiles on one file would share a save, and deleting one would delete the other's.
            record.file = SaveFileName(NextFileNumber());
            const std::string fresh = Utf8FromWide(record.file);
            engine::LogWarning("%s: save file \"%s\" belongs to an earlier profile; this one starts afresh with %s",
                               kFileName, param.c_str(), fresh.c_str());
        } else if (SaveFileNumber(param) >= 0) {
            record.file = WideFromAscii(param);
            ReadSaveSummary(record);
        } else {
            record.file = SaveFileName(NextFileNumber());
            const std::string fresh = Utf8FromWide(record.file);
            engine::LogWarning("%s: save file name \"%s\" refused; the profile uses %s", kFileName, param.c_str(),
                               fresh.c_str());
        }
        m_recordFiles.insert(record.file);
        m_records.push_back(std::move(record));
        m_records.back().settings.ReadXml(&element);
    } else if (name == "current_profile") {
        // Cut as the names of the records are, so that it still finds its profile.
        m_rememberedName = WideFromUtf8(value);
        CutName(m_rememberedName);
    } else {
        ProfileSettings& target = m_records.empty() ? m_defaultSettings : m_records.back().settings;
        target.ReadXml(&element);
    }
}

void CProfilesData::ReadSaveSummary(ProfileRecord& record) {
    if (m_folder.empty())
        return;
    const fs::path path = FilePath(record.file);
    auto document = std::make_unique<TiXmlDocument>();
    std::string keptAs;
    const user_files::XmlRead read = user_files::ReadSave(path, *document, keptAs);
    if (read == user_files::XmlRead::Damaged)
        record.setAsideAs = WideFromUtf8(keptAs);
    if (read != user_files::XmlRead::Read)
        return;
    const TiXmlElement* root = document->FirstChildElement("root_save_data");
    if (root) {
        record.levelNumber = XmlAttributeInt(root->FirstChildElement("common_data"), "level_number", -1);
    }
    // Without a level the menu counts this as no save and starts a new game, whose first save
    // would replace the file. A number held at an int limit was written beyond int: no level.
    if (record.levelNumber == -1 || record.levelNumber == INT_MAX || record.levelNumber == INT_MIN) {
        const std::string why = root ? "save file without a usable level number" : "save file without save data";
        SetAsideUnusableSave(record, path, why);
        record.levelNumber = -1;
        return;
    }
    record.saveDocument = std::move(document);
}

void CProfilesData::SetAsideUnusableSave(ProfileRecord& record, const fs::path& path, const std::string& why) {
    const std::string keptAs = user_files::SetSaveAside(path, why);
    if (!keptAs.empty())
        record.setAsideAs = WideFromUtf8(keptAs);
}

bool CProfilesData::Save() {
    if (m_folder.empty() || !platform::files::CreateFolderPath(m_folder)) {
        engine::LogWarning("%s: cannot create the folder for the profile list", m_folder.c_str());
        return false;
    }
    const fs::path path = m_folder / kFileName;
    if (m_keepDamagedFile) {
        engine::LogWarning("%s: not saved over the damaged profile list", path.c_str());
        return false;
    }

    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    auto* object = new TiXmlElement("object");
    document.LinkEndChild(object);
    auto* list = new TiXmlElement("object_params");
    object->LinkEndChild(list);

    auto* current = new TiXmlElement("param");
    current->SetAttribute("name", "current_profile");
    std::string currentName = kInvalidProfile;
    if (const ProfileRecord* record = GetProfile(GetCurrentIndex()))
        ToUtf8Limited(record->name, currentName);
    current->SetAttribute("value", currentName);
    current->SetAttribute("param", "");
    list->LinkEndChild(current);

    for (const ProfileRecord& record : m_records) {
        auto* entry = new TiXmlElement("param");
        entry->SetAttribute("name", "profile");
        std::string name = kInvalidProfile;
        ToUtf8Limited(record.name, name);
        entry->SetAttribute("value", name);
        entry->SetAttribute("param", Utf8FromWide(record.file));
        record.settings.WriteXml(entry);
        list->LinkEndChild(entry);
    }

    TiXmlPrinter printer;
    printer.SetIndent("    ");
    printer.SetLineBreak("\n");
    document.Accept(&printer);
    if (!platform::files::WriteFileAtomically(path, printer.CStr(), printer.Size())) {
        engine::LogWarning("%s: cannot write the profile list", path.c_str());
        return false;
    }
    return true;
}

void CProfilesData::PostSelection(const ProfileSettings& settings) {
    if (m_host == nullptr)
        return;
    m_host->Command(kCmdResetEvents, 0);
    m_host->Command(kCmdResetDiaryBooks, 0);
    m_host->Command(kCmdApplyMusicVolume, settings.musicVolume);
    m_host->Command(kCmdPassEffectsVolume, settings.sfxVolume);
}

bool CProfilesData::Select(int index) {
    if (index < 0 || index >= GetCount())
        return false;
    if (index != m_currentIndex)
        PostSelection(m_records[index].settings);
    m_currentIndex = index;
    return true;
}

int CProfilesData::Add(const char16_t* name, bool select) {
    if (name == nullptr)
        return 0;
    ProfileRecord record;
    // The display may force full screen; a new profile has it on either way.
    record.settings.fullscreen = 1;
    const int wide = m_host && m_host->IsWideScreenAvailable() ? 1 : 0;
    record.settings.widescreen = wide;
    record.settings.memberWideForFullscreen = wide;
    record.name = name;
    record.file = SaveFileName(NextFileNumber());
    const int index = GetCount();
    m_recordFiles.insert(record.file);
    m_records.push_back(std::move(record));
    if (select)
        Select(index);
    return index;
}

int CProfilesData::NextFileNumber() const {
    int number = 1;
    if (!m_records.empty()) {
        // Records only ever carry checked names, so the number is there and below INT_MAX.
        const int last = SaveFileNumber(Utf8FromWide(m_records.back().file));
        number = std::max(last, 0) + 1;
    }
    // A save file left behind (by a lost or damaged list, or a failed deletion) belongs to
    // someone: never hand out its number.
    auto taken = [&](int n) {
        const std::u16string file = SaveFileName(n);
        if (m_recordFiles.contains(file))
            return true;
        std::error_code ec;
        return !m_folder.empty() && fs::exists(FilePath(file), ec);
    };
    while (number < INT_MAX && taken(number))
        ++number;
    return number;
}

int CProfilesData::Delete(int index, bool keepRecord) {
    if (index < 0 || index >= GetCount())
        return -1;
    ProfileRecord& record = m_records[index];
    if (!m_folder.empty()) {
        // The side save is the same game's progress: left behind, a finished or deleted game
        // would keep a part of itself on disk.
        const std::u16string sideSave = TempleSideSaveName(record.file);
        for (const std::u16string& file : {record.file, sideSave}) {
            if (file.empty())
                continue;
            std::error_code ec;
            const fs::path path = FilePath(file);
            if (!fs::remove(path, ec) && ec)
                engine::LogWarning("%s: cannot delete the save file", path.c_str());
        }
    }
    record.levelNumber = -1;
    record.saveDocument.reset();
    if (keepRecord)
        return m_currentIndex;

    m_recordFiles.erase(record.file);
    m_records.erase(m_records.begin() + index);
    if (m_records.empty()) {
        m_currentIndex = -1;
    } else if (index < m_currentIndex) {
        // The current profile moved up with the others; it stays current.
        --m_currentIndex;
    } else if (index == m_currentIndex) {
        // Another player's profile becomes current: its settings and the game-wide events
        // must be applied as on any selection.
        const int next = std::min(m_currentIndex, GetCount() - 1);
        m_currentIndex = -1;
        Select(next);
    }
    return m_currentIndex;
}

bool CProfilesData::SetAsideSave(int index, const std::string& why) {
    ProfileRecord* record = GetProfile(index);
    if (record == nullptr)
        return false;
    if (!m_folder.empty())
        SetAsideUnusableSave(*record, FilePath(record->file), why);
    record->levelNumber = -1;
    record->saveDocument.reset();
    return true;
}

std::u16string CProfilesData::TempleSideSaveName(std::u16string_view saveFile) {
    constexpr std::u16string_view kSuffix = u"_save_temple.xml";
    if (saveFile.size() < 4)
        return {};
    return std::u16string(saveFile.substr(0, saveFile.size() - 4)) + std::u16string(kSuffix);
}

ProfileRecord* CProfilesData::GetProfile(int index) {
    return index >= 0 && index < GetCount() ? &m_records[index] : nullptr;
}

const ProfileRecord* CProfilesData::GetProfile(int index) const {
    return index >= 0 && index < GetCount() ? &m_records[index] : nullptr;
}

ProfileSettings& CProfilesData::GetSettings(int index) {
    ProfileRecord* record = GetProfile(index);
    return record ? record->settings : m_defaultSettings;
}

void CProfilesData::ClearRecords() {
    m_records.clear();
    m_recordFiles.clear();
}
