#pragma once

#include "engine/data/ObjectParamsLoader.h"
#include "game/frontend/MMBaseScene.h"

#include <string_view>

// What the in-game screens answer: message 0 sets the alpha of the whole screen (low byte of the
// parameter), 1 fades it (alpha in the low byte, milliseconds above it) and 2 says whether the
// screen is fading out.
class CIGFadingScreen : public CMMBaseScene, public ObjectParamsLoader {
public:
    static constexpr int kMsgSetAlpha = 0;
    static constexpr int kMsgFade = 1;
    static constexpr int kMsgIsClosing = 2;
    // Fade parameters: 255 in 300 ms, and 0 in 300 ms.
    static constexpr int kFadeIn = (300 << 8) | 255;
    static constexpr int kFadeOut = 300 << 8;

    int HandleMessage(int message, int parameter) override;
    virtual int FadeFinishedEvent() const = 0;

protected:
    // Says so with the screen's fade-finished event.
    void OnFadeFinished() override;
};

// The in-game menu's main screen: return, options, exit.
class CIGMainScene : public CIGFadingScreen {
public:
    enum Button { kReturn = 0, kOptions = 1, kExit = 2 };
    static constexpr int kEventFadeFinished = 3;

    CIGMainScene() = default;
    ~CIGMainScene() override;

    bool Init() override;
    bool OnParam(const std::string& name, const std::string& value, const std::string& param) override;
    int FadeFinishedEvent() const override { return kEventFadeFinished; }
};

// The in-game menu's question whether to leave: no and yes. Its first two captions are the two
// questions (leaving to the main menu, and quitting because the window is being closed).
class CIGExitScene : public CIGFadingScreen {
public:
    enum Button { kNo = 0, kYes = 1 };
    static constexpr int kEventFadeFinished = 3884;

    CIGExitScene() = default;
    ~CIGExitScene() override;

    bool Init() override;
    bool OnParam(const std::string& name, const std::string& value, const std::string& param) override;
    int FadeFinishedEvent() const override { return kEventFadeFinished; }
    // The screen commands by kind, as the messages; the tag only names the caller.
    int OnCommand(int kind, int value, std::u16string_view tag);
};
