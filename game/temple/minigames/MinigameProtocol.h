#pragma once

#include "engine/scene/AbstractScene.h"

class SoundCueTable;

// What the temple's level and its room minigames say to each other: the messages a minigame
// answers in OnMessage, and the codes of the events it publishes to the level.
enum MinigameMessage : int {
    kMinigameSkip = 0,      // finish the puzzle at once (the side panel's skip)
    kMinigameCueTable = 50, // asked by tiles and boards; answered through MinigameCueTable instead
    kMinigameStart = 51,    // the last minigame: the opening sequence first, later the board again
};

enum MinigameResultEvent : int {
    kMinigameFinished = 0,     // solved or skipped
    kMinigameCoverClosed = 2,  // the last minigame's cover closed after its opening; the level sends 51
    kMinigameLastStarted = 4,  // with 0, when the last minigame runs before its first start
    kMinigameBriefingGone = 5, // the briefing before the last minigame's first board has vanished
};

// A minigame whose pieces play its cues: the typed form of message 50.
class IMinigameCueSource {
public:
    virtual SoundCueTable& GetMinigameCues() = 0;

protected:
    ~IMinigameCueSource() = default;
};

// The cue table of the minigame scene an item or board belongs to; null for any other scene.
inline SoundCueTable* MinigameCueTable(EAbstractScene* scene) {
    auto* source = dynamic_cast<IMinigameCueSource*>(scene);
    return source ? &source->GetMinigameCues() : nullptr;
}
