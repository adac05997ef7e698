#pragma once

#include "engine/scene/AbstractScene.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class EButton;
class EFont;

// One caption of a menu screen, already placed: (x, y) is where its text starts.
struct MenuText {
    float x = 0.0f;
    float y = 0.0f;
    EFont* font = nullptr;
    std::uint32_t colour = 0;
    std::u16string text;
    bool visible = true;
    bool rightAligned = false;
};

// The base of every menu screen of the main menu and the in-game menu: a background, decorative
// objects, buttons whose clicks are published as events (the id is the button's number, the
// sender the screen's publisher) and captions that fade with the background. A host creates
// a screen once and draws, updates and feeds it only while it is the host's current screen.
class CMMBaseScene : public virtual EAbstractScene {
public:
    // The hover query the hosts ask after every mouse move (a point, not an int).
    static constexpr int kMsgHoverQuery = 49;
    // Where the hosts move the pointer so that no button keeps its hover look.
    static constexpr int kNowhere = -100;

    CMMBaseScene() = default;
    ~CMMBaseScene() override;

    void Render(const SpriteHolder& holder) override;
    bool Init() override { return true; }
    void Update(std::uint32_t now) override;
    int OnMessage(int message, int parameter) override { return HandleMessage(message, parameter); }

    // The screen's int messages; -1 for anything it does not know.
    virtual int HandleMessage(int message, int parameter);
    // 1 when an enabled button lies under the point, else -1.
    virtual int QueryHover(int x, int y);
    // The current player's name, for the screens that show it; others ignore it.
    virtual void SetProfileName(const std::u16string&) {}
    // Ends the closing state: every button enabled again.
    virtual void EnableButtons();
    virtual int CreateObject(std::u16string_view fileName);
    virtual void DrawExtra(const SpriteHolder&) {}
    virtual void BeforeDrawText(MenuText&) {}
    virtual void AfterDrawText(MenuText&) {}

    // Builds the screen: the background, the objects in order, then the buttons in order (their
    // numbers follow this order from 0). Files that cannot be loaded leave their handle -1.
    void LoadScreen(std::u16string_view background, const std::vector<std::u16string>& objects,
                    const std::vector<std::u16string>& buttons);
    // Adds a caption with the text of textId, centred on x or ending at x, its top 10 pixels
    // above y. False when the font cannot be found (the caption is kept but never drawn).
    bool AddText(std::u16string_view fontFile, std::uint32_t colour, int x, int y, std::u16string_view textId,
                 bool centred);

    void SetAlpha(std::uint8_t alpha);
    // Fades background, objects and buttons (packed time: delay << 16 | ms), disables the buttons
    // and marks the screen closing until the background's fade has ended.
    void FadeTo(std::uint8_t alpha, std::uint32_t packedTime);
    bool IsClosing() const { return m_closing; }
    // Ends a running fade where it stands, without its fade-finished notice: the buttons are
    // enabled again and the screen is no longer closing.
    void StopFade();
    // For a screen becoming its host's current one: no button keeps a hover look from before,
    // and one under the still pointer is hovered at once, so that a press there counts.
    void ResetHover();

    // -1 for a number outside the list.
    int GetButton(int number) const;
    EButton* GetButtonObject(int number) const;
    int GetButtonCount() const { return static_cast<int>(m_buttons.size()); }
    int GetBackground() const { return m_background; }
    const std::vector<int>& GetObjectHandles() const { return m_objectHandles; }
    // Null for an index outside the list.
    MenuText* GetText(int index);
    int GetTextCount() const { return static_cast<int>(m_texts.size()); }

    // The publisher the hosts compare an event's sender with.
    event_system::CEventPublisher* Publisher() { return this; }

protected:
    // The end of a closing fade, after the buttons were enabled again.
    virtual void OnFadeFinished() {}
    // Publishes a plain event with the id on the screen's publisher.
    void PublishEvent(int id);
    // A caption's position from the menu file, held within a screen beyond each edge, where it
    // is long out of sight: further out its arithmetic would overflow. One warning naming the
    // caption when it is moved.
    static int BoundCaptionCoordinate(std::u16string_view caption, const char* axis, int value, int screenSize);

    bool m_closing = false;
    int m_background = -1;
    std::vector<int> m_objectHandles;
    std::vector<int> m_buttons;
    std::vector<MenuText> m_texts;
};
