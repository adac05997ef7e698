#pragma once

#include "engine/scene/Font.h"
#include "engine/scene/SpriteHolder.h"

#include <cstdint>
#include <memory>
#include <string>

// The owner's item record. The panel only keeps and passes its address.
class CScreenItem;

// The caption of one panel button.
struct PanelButtonCaption {
    int font = -1; // index into the panel's caption fonts; -1 until the button's key is read
    std::u16string text;
    std::u16string choiceText; // word-hint button only: the text while a hint choice runs
    PointF buttonPosition;     // the back button's caption: the position read from its key
    PointF offset;
    PointF choiceOffset;
    std::uint32_t color = 0xff000000u; // read for the word-hint button; drawing does not use it
};

// A caption font, shared by every caption that names the same file.
struct PanelCaptionFont {
    std::u16string fileName;
    std::unique_ptr<EFont> font;
};

// One place of the find list on the paper.
struct PanelFindListEntry {
    // Find-list entry states.
    static constexpr int kLightFadingIn = 0;
    static constexpr int kLightPulsing = 1;
    static constexpr int kLightFadingOut = 2;
    static constexpr int kNormal = 3;
    static constexpr int kAppearing = 4;
    static constexpr int kLockChanged = 5;
    static constexpr int kTaken = 10;
    static constexpr int kCleared = 11;

    CScreenItem* item = nullptr;
    std::u16string name;
    std::u16string id;
    int picture = -1;
    bool locked = false;
    bool shown = false;
    bool fadeWhenTaken = false;
    int variant = 0;
    int state = kNormal;
    int placeLeft = 0;
    int placeTop = 0;
    int placeRight = 0;
    int placeBottom = 0;
    int stateStart = -1;
    float lightAlpha = 0.5f;
    std::uint8_t alpha = 255;
    std::uint8_t lockAlpha = 0;
    int fullAlphaPlace = -1;
};

// What the panel remembers of a screen whose short find list is centred.
struct ScreenKeyItemsState {
    bool startRemembering = false;
    bool remembering = false;
    PointF offset;
};

// One place of the inventory row.
struct PanelInventoryEntry {
    int picture = -1;
    CScreenItem* item = nullptr;
    bool inHand = false;
    bool plus = false;
    int lightState = 3; // 0 fading in, 1 pulsing, 2 fading out, 3 off
    int lightStart = -1;
    float lightAlpha = 1.0f;
    std::uint8_t pulseMode = 0; // 1: the combine pulse
};
