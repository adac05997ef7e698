#pragma once

// What the cue tables ask of the game: whether the loading scene is current, and the
// player's volume setting of each group. Until a host is set, no scene is loading and
// every group plays at full volume.
class ISoundCueHost {
public:
    virtual ~ISoundCueHost() = default;
    virtual bool IsLoadingSceneCurrent() = 0;
    // Percent 0..100 for group 0 effects, 1 sounds, 2 music.
    virtual int GroupVolumePercent(int group) = 0;
};

void SetSoundCueHost(ISoundCueHost* host);
ISoundCueHost* GetSoundCueHost();
