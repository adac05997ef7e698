// The dialogue panel's layout: the three presets (dialogue modes), the finer setters the levels
// use between dialogues, and the panel's alpha.
#include "game/story/QelDialogScene.h"

// Any mode is stored, but one outside 0 to 2 leaves the layout as it was. Presets set only part of
// the layout: mode 2 keeps the earlier person and line positions, and neither 1 nor 2 touches
// backVisible or drawOverlay.
void EQelDialogScene::SetDialogMode(int mode, bool addDefaultPositions) {
    m_mode = mode;
    if (mode < 0 || mode > 2)
        return;
    // Every preset: the panel does not draw the buttons, and a finish ends at once.
    SetButtonsVisible(false);
    m_layout.fadeOutOnFinish = false;
    switch (mode) {
    case 0:
        ClearPersonPositions();
        // Without these, GetSpeakerAnchor falls back to its default anchors until a level adds
        // positions.
        if (addDefaultPositions) {
            AddPersonPosition({168.0f, 481.0f});
            AddPersonPosition({250.0f, 187.0f});
        }
        ClearTextLinePositions();
        m_layout.centerText = false;
        m_layout.backVisible = true;
        m_layout.spareFlag = true;
        m_layout.drawOverlay = true;
        m_layout.promptVisible = false;
        SetBackAnimation(0);
        break;
    case 1:
        ClearPersonPositions();
        AddPersonPosition({143.0f, 612.0f});
        ClearTextLinePositions();
        AddTextLinePosition(332.0f, 669.0f);
        AddTextLinePosition(332.0f, 689.0f);
        AddTextLinePosition(332.0f, 709.0f);
        m_layout.centerText = true;
        m_layout.promptVisible = false;
        // StartNow looks for animation 1 on the back and then fades the back and the phrase fonts
        // in, so this choice also decides how a dialogue opens.
        SetBackAnimation(1);
        SetTextColor(0xFF000000u);
        break;
    default:
        m_layout.centerText = true;
        m_layout.promptVisible = true;
        SetBackAnimation(2);
        break;
    }
}

void EQelDialogScene::SetButtonsVisible(bool on) {
    m_layout.buttonsVisible = on;
    for (const int handle : {m_skipButton, m_closeButton}) {
        if (EButton* button = Button(handle))
            button->SetEnabled(!on);
    }
}

// Lasts only outside mode 0, where DrawDialog sets the speaker's animation again on each draw.
void EQelDialogScene::SetBackAnimation(int animation) {
    if (EAniObject* back = Object(m_back))
        back->PlayAnimation(animation, -1);
}

void EQelDialogScene::SetTextColor(std::uint32_t argb) {
    m_fontA.SetColor(argb, true);
    m_fontB.SetColor(argb, true);
}

// The shadow colour is only stored here; DrawPrompt lends it to the font while it draws the
// shadow.
void EQelDialogScene::SetPromptColors(std::uint32_t argb, bool shadow, std::uint32_t shadowArgb) {
    m_promptFont.SetColor(argb, true);
    m_layout.promptShadow = shadow;
    m_layout.promptShadowColor = shadowArgb;
}

void EQelDialogScene::SetCurrentScreen(const std::u16string* screen) {
    if (screen)
        m_layout.currentScreen = *screen;
}

// Expects 0 to 255, as the cast keeps only the low eight bits: 256 would become 0. FadeOutStep at
// half way passes 255 - 127 = 128.
void EQelDialogScene::SetDialogAlpha(int alpha) {
    const auto a = static_cast<std::uint8_t>(alpha);
    if (EAniObject* back = Object(m_back))
        back->SetAlpha(a);
    for (const DialogPerson& person : m_persons) {
        if (EAniObject* portrait = Object(person.portrait))
            portrait->SetAlpha(a);
    }
    for (const int handle : {m_skipButton, m_closeButton}) {
        if (EButton* button = Button(handle))
            button->SetAlpha(a);
    }
    m_fontA.SetAlpha(a);
    m_fontB.SetAlpha(a);
    // The prompt does not follow the panel's alpha; DrawPrompt sets its own from the pulse.
    m_promptFont.SetAlpha(0);
    OnPanelAlpha(alpha);
}
