#pragma once

#include <memory>

class EAbstractScene;

// Builds the opening sequence that the main menu plays in place of itself when a player without
// a saved game starts. It asks for the first level itself when it ends.
std::unique_ptr<EAbstractScene> MakeOpeningSequence();
