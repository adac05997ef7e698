#pragma once

class EAbstractScene;

// Slides a panel's group of the scene into view (shown) or out of it, over the slide's time or at
// once. A slide asked while the group runs the other way is not dropped: the running slide ends
// at once and the asked one follows.
void SlidePanelGroup(EAbstractScene& scene, int group, bool shown, bool atOnce);
