#pragma once

#include "engine/scene/SpriteHolder.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class EAbstractScene;
class EGame;

// What the game layer's fuzz targets share. The game is booted once per process (headless
// platform, the game layer registered, a game object with its window, a per-user folder of its
// own, the demo game as the game folder); between inputs only what one input changes is put
// back (see NewInput), so each input costs a scene, not a boot.
namespace gamefuzz {

EGame& Game();
SpriteHolder Holder();

// The pack entry (names with '\\' below "data\\") replaced by the input's bytes.
using EntryBytes = std::pair<std::u16string, std::string_view>;

// Starts an input: the previous input's textures and sounds go, the random generator is seeded,
// and the demo pack with these entries replaced (or added) becomes the game's pack, with the
// game-wide events and the texts of common_texts.xml and of textFiles loaded from it.
void NewInput(const std::vector<EntryBytes>& replaced, const std::vector<std::u16string>& textFiles = {});

// Plays the scene as a restless player would: frames of update and drawing, the mouse moved
// over a grid of the screen with presses on its points, right presses and keys in between; the
// frames' draws are rasterised at the end. now is the game time, moved on by each frame.
void Play(EAbstractScene& scene, std::uint32_t& now, int frames);

// The per-user folder the game saves into.
std::string UserFolder();

} // namespace gamefuzz
