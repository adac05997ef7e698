#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The value of an environment variable; nullopt when it is not set. An empty value is a value.
std::optional<std::string> GetEnvironment(std::string_view name);

} // namespace platform
