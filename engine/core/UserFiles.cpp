/*
 * Reads XML files and renames unusable ones out of the way. ReadSave chains the steps: ReadXml
 * classifies the file, and a damaged one goes through SetSaveAside to KeepAside, which looks for a
 * free name. An empty result means the file was not moved.
 */
#include "engine/core/UserFiles.h"

#include <cstdint>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/data/Log.h"
#include "engine/data/XmlDocument.h"
#include "platform/Files.h"

namespace fs = std::filesystem;

namespace user_files {

XmlRead ReadXml(const fs::path& path, TiXmlDocument& document, TiXmlEncoding encoding, std::string& why) {
    std::vector<std::uint8_t> bytes;
    if (!platform::files::ReadWholeFile(path, bytes))
        return XmlRead::Missing;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    why.clear();
    if (!ParseXmlText(document, text, path.string(), encoding, &why) || document.RootElement() == nullptr) {
        // The parse may have passed with no root element, leaving no reason to report.
        if (why.empty())
            why = "no root element";
        return XmlRead::Damaged;
    }
    return XmlRead::Read;
}

fs::path KeepAside(const fs::path& path) {
    std::error_code ec;
    fs::path aside = path;
    aside += ".bad";
    // Earlier damaged copies are kept too.
    for (int n = 1; fs::exists(aside, ec) && n < 1000; ++n) {
        // Each try restarts from the path, so a.xml gives a.xml.1.bad, then a.xml.2.bad.
        aside = path;
        aside += "." + std::to_string(n) + ".bad";
    }
    // With .bad and .1.bad to .999.bad all taken nothing is moved, since renaming could replace an
    // earlier copy.
    if (fs::exists(aside, ec))
        return {};
    fs::rename(path, aside, ec);
    return ec ? fs::path() : aside;
}

std::string SetSaveAside(const fs::path& path, const std::string& why) {
    const fs::path aside = KeepAside(path);
    if (aside.empty()) {
        engine::LogWarning("%s: %s, the profile starts without it (it cannot be moved aside)", path.c_str(),
                           why.c_str());
        return {};
    }
    engine::LogWarning("%s: %s, the profile starts without it; the file is kept as %s", path.c_str(), why.c_str(),
                       aside.filename().c_str());
    return aside.filename().string();
}

XmlRead ReadSave(const fs::path& path, TiXmlDocument& document, std::string& keptAs) {
    std::string why;
    const XmlRead read = ReadXml(path, document, TIXML_DEFAULT_ENCODING, why);
    // For Missing and Read, keptAs keeps the caller's value.
    if (read == XmlRead::Damaged)
        keptAs = SetSaveAside(path, "damaged save file (" + why + ")");
    return read;
}

} // namespace user_files
