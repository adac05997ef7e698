/*
 * Turns a file name and a path format into a path, loads the XML found there and passes each
 * "param" entry to OnParam and then OnParamElement, whose versions here do nothing. The pack is
 * tried first, and the disk only when the pack lacks the file. LoadParams remembers the last
 * format that was not empty, so later calls can leave it out.
 */
#include "engine/data/ObjectParamsLoader.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/data/Log.h"
#include "engine/data/Strings.h"
#include "engine/data/TextFileReader.h"
#include "engine/data/XmlDocument.h"
#include "platform/Files.h"

namespace {

// Formats point below the game folder, or (for the profile list) into the per-user folder,
// which is the one absolute place a parameter file may come from.
std::optional<std::filesystem::path> FindDiskFile(const std::u16string& packPath) {
    std::u16string forward = packPath;
    ConvertSlashes(forward, true);
    const std::string utf8 = Utf8FromWide(forward);
    if (!utf8.empty() && utf8[0] == '/') {
        const std::filesystem::path path(utf8);
        for (const auto& part : path) {
            // Compares whole path components, so a name such as "a..b" passes. A refused path is
            // reported by ParseParams as a file not found.
            if (part == "..") {
                return std::nullopt;
            }
        }
        return path;
    }
    return platform::files::FindLooseFile(utf8);
}

} // namespace

bool ObjectParamsLoader::LoadParams(std::u16string_view fileName, std::u16string_view pathFormat) {
    if (!pathFormat.empty()) {
        m_pathFormat.assign(pathFormat);
    }
    return ParseParams(fileName);
}

bool ObjectParamsLoader::ParseParams(std::u16string_view fileName) {
    std::u16string path = FormatWide(fileName, m_pathFormat);
    ConvertSlashes(path, false);
    const std::string name = Utf8FromWide(path);

    XmlDocument document;
    const XmlDocument::Result fromPack = document.LoadFromPack(path);
    // A broken file in the pack ends the load; a copy on disk is not tried in its place.
    if (fromPack == XmlDocument::Result::Malformed) {
        return false;
    }
    if (fromPack == XmlDocument::Result::Missing) {
        const auto diskFile = FindDiskFile(path);
        std::vector<std::uint8_t> bytes;
        if (!diskFile || !platform::files::ReadWholeFile(*diskFile, bytes)) {
            engine::LogWarning("%s: parameter file not found", name.c_str());
            return false;
        }
        // Only a view of bytes, which must therefore stay alive and unchanged while Parse reads
        // it.
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (!document.Parse(text, name, TIXML_ENCODING_UTF8)) {
            return false;
        }
    }

    const TiXmlElement* object = document.Root("object");
    const TiXmlElement* list = object ? object->FirstChildElement("object_params") : nullptr;
    // A well-formed document without a parameter list is a success in which neither hook is
    // called.
    if (list == nullptr) {
        return true;
    }
    for (const TiXmlElement* entry = list->FirstChildElement("param"); entry;
         entry = entry->NextSiblingElement("param")) {
        const std::string paramName = XmlAttributeNarrow(entry, "name");
        const std::string value = XmlAttributeNarrow(entry, "value");
        const std::string param = XmlAttributeNarrow(entry, "param");
        // Both hooks get every entry, in document order and with repeated names included. What
        // OnParam returns is not looked at, so it cannot hold back OnParamElement or end the loop.
        OnParam(paramName, value, param);
        OnParamElement(paramName, value, param, *entry);
    }
    return true;
}

bool ObjectParamsLoader::OnParam(const std::string&, const std::string&, const std::string&) {
    return false;
}

void ObjectParamsLoader::OnParamElement(const std::string&, const std::string&, const std::string&,
                                        const TiXmlElement&) {}
