/*
 * Gives menu screens their common parts: a background, plain objects, buttons and captions, all
 * drawn, updated and faded together. LoadScreen and AddText fill the lists; Update publishes a
 * clicked button's number as the event id. FadeTo disables the buttons and sets m_closing, and
 * Update watches the background until the fade ends, then enables the buttons and calls
 * OnFadeFinished. Handles, not pointers, are stored, so objects are looked up at each use and may
 * turn out to be missing.
 */
#include "game/frontend/MMBaseScene.h"

#include "engine/data/Log.h"
#include "engine/data/Strings.h"
#include "engine/data/TextTable.h"
#include "engine/graphics/RenderWindow.h"
#include "engine/scene/Button.h"
#include "engine/scene/Font.h"
#include "game/frontend/FrontendGame.h"

#include <algorithm>
#include <cmath>

CMMBaseScene::~CMMBaseScene() = default;

int CMMBaseScene::CreateObject(std::u16string_view fileName) {
    return AddAniObject(fileName);
}

void CMMBaseScene::LoadScreen(std::u16string_view background, const std::vector<std::u16string>& objects,
                              const std::vector<std::u16string>& buttons) {
    m_background = CreateObject(background);
    for (const std::u16string& file : objects)
        m_objectHandles.push_back(CreateObject(file));
    // The order of the files is part of the interface: a button's place in this list is the number
    // GetButton takes and the event id listeners receive.
    for (const std::u16string& file : buttons)
        m_buttons.push_back(AddButton(file, nullptr, nullptr));
    OnMouseMove(kNowhere, kNowhere, 0);
}

int CMMBaseScene::BoundCaptionCoordinate(std::u16string_view caption, const char* axis, int value, int screenSize) {
    // One screen of margin is allowed on either side. With a size of 1000, the range is -1000 to
    // 2000, so 2500 becomes 2000 with a warning and -300 passes unchanged.
    if (value >= -screenSize && value <= 2 * screenSize)
        return value;
    const int bounded = std::clamp(value, -screenSize, 2 * screenSize);
    engine::LogWarning("menu caption \"%s\": %s %d is far off the screen; read as %d", Utf8FromWide(caption).c_str(),
                       axis, value, bounded);
    return bounded;
}

bool CMMBaseScene::AddText(std::u16string_view fontFile, std::uint32_t colour, int x, int y, std::u16string_view textId,
                           bool centred) {
    // Bounding comes first, so the arithmetic on x and y below cannot overflow however extreme the
    // input.
    x = BoundCaptionCoordinate(textId, "x", x, ERenderWindow::kLogicalWidth);
    y = BoundCaptionCoordinate(textId, "y", y, ERenderWindow::kLogicalHeight);
    MenuText caption;
    caption.text = ETextTable::Instance().GetText(textId);
    caption.colour = colour;
    caption.rightAligned = !centred;
    caption.font = frontend::MenuFont(fontFile);
    // A caption without a font is still stored, which keeps the indices of later captions in step
    // with the AddText calls; Render skips it and the result is false.
    const float width = caption.font ? caption.font->GetTextWidth(caption.text) : 0.0f;
    // x is the middle or the right edge. With x 500 and width 101, a centred caption starts at
    // 449.5, cut to 449, and a right-aligned one at 399.
    const float left = centred ? static_cast<float>(x) - width / 2.0f : static_cast<float>(x) - width;
    caption.x = std::trunc(left);
    caption.y = static_cast<float>(y - 10);
    m_texts.push_back(std::move(caption));
    return m_texts.back().font != nullptr;
}

void CMMBaseScene::SetAlpha(std::uint8_t alpha) {
    SetObjectParam(m_background, kObjAlpha, alpha, 0);
    for (int handle : m_objectHandles)
        SetObjectParam(handle, kObjAlpha, alpha, 0);
    for (int handle : m_buttons)
        SetObjectParam(handle, kObjAlpha, alpha, 0);
}

// Any fade counts as closing, even one towards full opacity: the buttons stay disabled until
// Update sees the background finish or StopFade is called.
void CMMBaseScene::FadeTo(std::uint8_t alpha, std::uint32_t packedTime) {
    const int time = static_cast<int>(packedTime);
    SetObjectParam(m_background, kObjFadeTo, alpha, time);
    for (int handle : m_objectHandles)
        SetObjectParam(handle, kObjFadeTo, alpha, time);
    for (int number = 0; number < GetButtonCount(); ++number) {
        SetObjectParam(GetButton(number), kObjFadeTo, alpha, time);
        if (EButton* button = GetButtonObject(number))
            button->SetEnabled(false);
    }
    m_closing = true;
}

// Ends a fade early. As m_closing is cleared here, Update does not call OnFadeFinished for it.
void CMMBaseScene::StopFade() {
    if (!m_closing)
        return;
    if (EAniObject* background = GetAniObject(m_background))
        background->StopFade();
    for (int handle : m_objectHandles)
        if (EAniObject* object = GetAniObject(handle))
            object->StopFade();
    for (int handle : m_buttons)
        if (EAniObject* button = GetAniObject(handle))
            button->StopFade();
    EnableButtons();
}

void CMMBaseScene::ResetHover() {
    // The order matters: the move to kNowhere goes to the whole scene first, then each button's
    // own pointer check has the last word.
    OnMouseMove(kNowhere, kNowhere, 0);
    for (int number = 0; number < GetButtonCount(); ++number)
        if (EButton* button = GetButtonObject(number))
            button->HoverUnderPointer();
}

void CMMBaseScene::EnableButtons() {
    m_closing = false;
    for (int number = 0; number < GetButtonCount(); ++number)
        if (EButton* button = GetButtonObject(number))
            button->SetEnabled(true);
}

int CMMBaseScene::GetButton(int number) const {
    if (number < 0 || number >= GetButtonCount())
        return -1;
    return m_buttons[static_cast<std::size_t>(number)];
}

EButton* CMMBaseScene::GetButtonObject(int number) const {
    // The cast gives null for an object that is not an EButton, so callers test the result.
    return dynamic_cast<EButton*>(GetAniObject(GetButton(number)));
}

MenuText* CMMBaseScene::GetText(int index) {
    if (index < 0 || index >= GetTextCount())
        return nullptr;
    // Points into the vector, so a later AddText may reallocate it and leave the pointer dangling.
    return &m_texts[static_cast<std::size_t>(index)];
}

// The base handles no message; derived screens pass on what they leave to it and get -1.
int CMMBaseScene::HandleMessage(int, int) {
    return -1;
}

int CMMBaseScene::QueryHover(int x, int y) {
    for (int number = 0; number < GetButtonCount(); ++number) {
        EButton* button = GetButtonObject(number);
        // Disabled buttons do not count, so nothing reports a hover during a fade. A miss gives
        // -1, not 0.
        if (button && button->IsEnabled() && button->HitTest(x, y))
            return 1;
    }
    return -1;
}

void CMMBaseScene::PublishEvent(int id) {
    event_system::CEvent event(id);
    Publish(Publisher(), &event);
}

void CMMBaseScene::Render(const SpriteHolder& holder) {
    // A background made of several animations shows them all, as layers.
    if (EAniObject* background = GetAniObject(m_background)) {
        for (int animation = 0; animation < background->GetAnimationCount(); ++animation) {
            background->PlayAnimation(animation, -1);
            background->Draw(holder);
        }
    }
    for (int handle : m_objectHandles)
        DrawObject(holder, handle);
    for (int handle : m_buttons)
        DrawObject(holder, handle);
    // Comes after the pictures and before the captions, so captions lie on top of whatever it
    // draws.
    DrawExtra(holder);

    const EAniObject* background = GetAniObject(m_background);
    // Captions have no alpha of their own and borrow the background's, which is why SetAlpha and
    // FadeTo leave m_texts alone. Without a background they are opaque.
    const std::uint8_t alpha = background ? background->GetAlpha() : 255;
    for (MenuText& caption : m_texts) {
        if (!caption.visible || caption.font == nullptr)
            continue;
        // Runs before the caption's colour, text and position are read for drawing.
        BeforeDrawText(caption);
        caption.font->SetColor(caption.colour, true);
        caption.font->SetAlpha(alpha);
        caption.font->DrawText(holder, caption.text, {caption.x, caption.y}, 0);
        AfterDrawText(caption);
    }
}

void CMMBaseScene::Update(std::uint32_t now) {
    UpdateObject(now, m_background);
    for (int handle : m_objectHandles)
        UpdateObject(now, handle);
    for (int number = 0; number < GetButtonCount(); ++number) {
        UpdateObject(now, GetButton(number));
        EButton* button = GetButtonObject(number);
        if (button && button->WasClicked())
            PublishEvent(number);
    }
    // Without a background there is no fade to wait for; the screen must not stay closing.
    const EAniObject* background = GetAniObject(m_background);
    // The background alone decides when the fade is over; FadeTo gives the other objects the same
    // time.
    if (m_closing && (!background || !background->IsFading())) {
        // m_closing is cleared before the call, so OnFadeFinished runs once per fade and can start
        // another one without it being undone here.
        EnableButtons();
        OnFadeFinished();
    }
}
