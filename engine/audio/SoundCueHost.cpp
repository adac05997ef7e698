/*
 * Keeps the game's one cue host pointer without taking ownership.
 */
#include "engine/audio/SoundCueHost.h"

namespace {
ISoundCueHost* g_host = nullptr;
}

void SetSoundCueHost(ISoundCueHost* host) {
    g_host = host;
}

ISoundCueHost* GetSoundCueHost() {
    return g_host;
}
