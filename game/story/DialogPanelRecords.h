#pragma once

#include "engine/scene/SpriteHolder.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// What the dialogue panel reads from a level's "dialogs_data" and from "common_dialogs.xml".

// One speaker.
struct DialogPerson {
    int portrait = -1;       // handle of the portrait object; -1 until loaded, or when it failed
    std::u16string id;       // what phrases name
    std::u16string title;    // kept with the person; the panel does not show it
    std::u16string fileName; // sprite description of the portrait
};

// One phrase, its text already wrapped to the panel's width.
struct DialogPhrase {
    std::u16string speaker;
    int time = -1; // ms; only the last phrase of a dialogue uses it
    std::vector<std::u16string> lines;
};

struct DialogRecord {
    std::u16string id;
    std::vector<DialogPhrase> phrases;
};

// The panel's layout, set by the presets and the level's setters between dialogues.
struct DialogPanelLayout {
    bool backVisible = true;
    bool promptVisible = true;
    bool centerText = false;
    bool buttonsVisible = false;
    bool drawOverlay = true;
    bool fadeOutOnFinish = true;
    // Stored for the levels that set them; nothing in the panel reads them.
    bool inputEnabled = true;
    bool spareFlag = true;
    std::u16string currentScreen = u"none";

    int fadeInMode = 0;
    // Added to the centre of centred lines in mode 1, and to their y.
    PointF centerOffset{-51.0f, -30.0f};
    bool forceCenter = false;

    std::vector<PointF> personPositions;
    std::vector<PointF> textLinePositions;
    // Per mode; mode 0 holds the persons' positions from the level file and wins over the
    // person positions, whatever a preset does to those.
    std::map<int, std::vector<PointF>> modePositions;

    PointF promptPosition;
    bool promptShadow = false;
    std::uint32_t promptShadowColor = 0;
};

// The dialogue that runs, if any.
struct DialogRunState {
    bool running = false;
    int state = 0; // 0 showing, 1 fading out after a finish
    int fadeOutStart = -1;
    float fadeOutProgress = 0.0f;
    int dialogIndex = 0;
    int phraseIndex = 0;
    int pageIndex = 0;
    int personIndex = 0; // -1 while the current speaker names no person
    int pageStart = -1;  // time of the first update that showed the current page whole
    bool advanceRequest = false;
    bool ignoreFirstPress = false;
    std::u16string pendingId; // of a delayed start
    int promptPulseStart = -1;
    float promptPulse = 0.0f;
};
