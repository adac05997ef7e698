#pragma once

#include <filesystem>
#include <string>
#include <vector>

class TiXmlElement;

namespace testsupport {

// An attribute of an XML file's element found by a path of element names from the root, where a
// step "name@key=value" takes the first child of that name whose key has that value; "" when
// there is none (or the file is missing or not XML). The runs read the profile's files with it.
std::string SavedAttribute(const std::filesystem::path& file, const std::vector<std::string>& path,
                           const char* attribute);

// The first element of that name below the element (not the element itself), depth first;
// nullptr when there is none or the element is null.
const TiXmlElement* FindElementBelow(const TiXmlElement* element, const char* name);

} // namespace testsupport
