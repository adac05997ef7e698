/*
 * Looks up elements and attributes in XML for tests that check stored files. SavedAttribute
 * follows a given path, one level of children for each step, while FindElementBelow searches a
 * whole subtree. SavedAttribute returns a copy of the text because its document ends with the
 * call; the pointer from FindElementBelow belongs to the caller's document.
 */
#include "tests/support/SavedFiles.h"

#include "tests/support/TempDir.h"

#include <tinyxml.h>

namespace testsupport {

std::string SavedAttribute(const std::filesystem::path& file, const std::vector<std::string>& path,
                           const char* attribute) {
    TiXmlDocument document;
    document.Parse(ReadFileText(file).c_str());
    const TiXmlElement* at = document.RootElement();
    for (const std::string& step : path) {
        const std::size_t key = step.find('@');
        const std::size_t equals = step.find('=');
        // Without an '@' key is npos, so the name is the whole step and the first child of that
        // name is taken.
        const std::string name = step.substr(0, key);
        const TiXmlElement* child = at ? at->FirstChildElement(name.c_str()) : nullptr;
        for (; child && key != std::string::npos; child = child->NextSiblingElement(name.c_str())) {
            // For "slot@id=3" key is 4 and equals is 7, which gives the name "slot", the attribute
            // "id" and the value "3".
            const char* value = child->Attribute(step.substr(key + 1, equals - key - 1).c_str());
            if (value && step.substr(equals + 1) == value)
                break;
        }
        // A step without a match leaves null here, which the remaining steps pass on.
        at = child;
    }
    const char* value = at ? at->Attribute(attribute) : nullptr;
    return value ? value : "";
}

const TiXmlElement* FindElementBelow(const TiXmlElement* element, const char* name) {
    for (const TiXmlElement* child = element ? element->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement()) {
        if (child->ValueStr() == name)
            return child;
        if (const TiXmlElement* found = FindElementBelow(child, name))
            return found;
    }
    return nullptr;
}

} // namespace testsupport
