/*
 * Reads an environment variable into an owned string; an unset one gives nullopt, an empty one "".
 */
#include "platform/Environment.h"

#include <cstdlib>

namespace platform {

std::optional<std::string> GetEnvironment(std::string_view name) {
    const std::string key(name);
    const char* value = std::getenv(key.c_str());
    if (value == nullptr)
        return std::nullopt;
    return std::string(value);
}

} // namespace platform
