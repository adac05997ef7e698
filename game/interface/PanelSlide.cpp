#include "game/interface/PanelSlide.h"

#include "engine/scene/AbstractScene.h"

void SlidePanelGroup(EAbstractScene& scene, int group, bool shown, bool atOnce) {
    // A group starts only from its end of the way: asked midway against its run, it would finish
    // that run and leave the panel where the other request wanted it gone (or shown).
    const int againstTheAsked = shown ? SceneSlideGroups::kGoing : SceneSlideGroups::kReturning;
    if (scene.GetSlideGroupState(group) == againstTheAsked)
        scene.SetSlideGroupAtOnce(group, !shown);
    if (atOnce)
        scene.SetSlideGroupAtOnce(group, shown);
    else
        scene.StartSlideGroup(group, shown);
}
