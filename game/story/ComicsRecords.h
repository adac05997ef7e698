#pragma once

#include "engine/scene/SpriteHolder.h"

#include <string>
#include <vector>

// What the comics player reads from a "comics_data" element: speakers, and strips of sprites that
// cross-fade slide set by slide set, some with a short text under the picture.

// One speaker, also lent to the action player for its portraits.
struct ComicsPerson {
    std::u16string id;
    std::u16string fileName; // portrait description
    int portrait = -1;       // handle in the comics scene; -1 until loaded, or when it failed
    int actionPortrait = -1; // handle in the action player's scene; only loaded for that format
};

struct ComicsSprite {
    std::u16string fileName;
    int handle = -1;
};

// One sprite change of a slide set.
struct ComicsSlide {
    int sprite = 0;    // index into the strip's sprites, checked when read
    int animation = 0; // played endlessly while shown
    int direction = 0; // nonzero fades in with the cross-fade, 0 fades out
};

struct ComicsTextOne {
    std::u16string author;
    int authorIndex = -1; // first person with that id; -1 shows no portrait
    std::vector<std::u16string> lines;
};

struct ComicsTextSet {
    std::u16string author;
    int authorIndex = -1;
    std::vector<std::u16string> lines;
    std::vector<ComicsTextOne> textOnes;

    bool HasText() const { return !lines.empty() || !textOnes.empty(); }
};

struct ComicsSlideSet {
    int showMode = 1; // 0 "smart": switch at once; 1 "slowly": cross-fade over the morph time
    int showTime = 1000;
    int morphTime = 500;
    bool waitsForNext = false;
    bool keyFrame = false;
    ComicsTextSet text;
    std::vector<ComicsSlide> slides;
};

struct ComicsStrip {
    std::u16string id;
    std::vector<ComicsSprite> sprites;
    std::vector<ComicsSlideSet> slideSets;
};

// What the player shows: the strip, the slide set whose text is paged, and where in that text.
struct ComicsDisplayState {
    int comics = -1;
    int previousSlideSet = -1;
    int slideSet = -1;
    int textOne = -1;
    int firstLine = -1;
    float progress = 0.0f; // of the cross-fade, 0..1
};

// One text line as drawn: where, and whether it is stretched to the box's width.
struct ComicsPageLine {
    std::u16string text;
    PointF position;
    bool justified = false;
};
