#pragma once

#include "engine/scene/SpriteHolder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What the fuzz targets share. Each helper sets itself up on first use and is torn down at
// exit, so a target's entry function stays a few lines and runs the same under libFuzzer and
// under the standalone driver.
namespace fuzz {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A temporary folder of the process's own, made the game folder so that loose-file lookups
// find nothing outside it. It holds the demo content's images as loose files, so that a
// description naming a demo texture finds it without the pack.
const std::filesystem::path& GameFolder();

// Writes the bytes below the game folder (parents created) and returns the full path.
std::filesystem::path WriteFile(std::string_view relative, std::string_view bytes);

// Builds a pack of these entries and opens it as the game's pack, replacing the last one.
using PackEntryBytes = std::pair<std::u16string, std::string_view>;
void OpenPack(const std::vector<PackEntryBytes>& entries);

// A holder drawing into a headless 1024x768 render window; the texture manager makes its
// textures there.
SpriteHolder Holder();

// Undoes what one input may have left behind: textures, the pack, the text table.
void ResetEngineState();

// Inputs that stand for several files hold them one after another, each followed by this line.
inline constexpr std::string_view kPartSeparator = "\n--8<--\n";
// At most maxParts parts; the last one keeps any further separators.
std::vector<std::string_view> SplitParts(std::string_view text, std::size_t maxParts);

} // namespace fuzz
