// What the panel draws itself, and the pieces its owner draws at points of its own order.
#include "game/interface/InterfacePanelScene.h"

namespace {

// These are the middles of the captions, not their left edges: the drawing code subtracts half the
// measured width, so a translated text of another length stays centred on its button.
constexpr float kMainMenuCaptionX = 44.0f;
constexpr float kInventoryCaptionX = 918.0f;
constexpr float kDiaryCaptionX = 933.0f;
constexpr float kWordHintCaptionX = 226.0f;
constexpr float kBackCaptionX = 505.0f;
constexpr std::uint32_t kBackCaptionAlpha = 0xcc;
constexpr float kTitleBackTweenMs = 200.0f;

} // namespace

void InterfacePanelScene::Render(const SpriteHolder& holder) {
    if (!m_visible)
        return;
    // The order of the calls is the stacking order, from back to front. Moving a call changes what
    // covers what: the find list, for one, lies over the paper but under the upper back layer and
    // the buttons.
    RenderUnder(holder);
    DrawObject(holder, m_backLayer);
    DrawObject(holder, m_glass);
    RenderInventory(holder);
    DrawObject(holder, m_paper);
    // The list is left out while the inventory is open and at rest. During the slide both rows are
    // drawn, since parts of both can be in view.
    if (!m_inventoryOpen || IsInventorySliding())
        RenderFindList(holder);
    DrawObject(holder, m_backLayerUp);
    DrawObject(holder, m_mainMenuButton);
    DrawObject(holder, m_inventoryButton);
    DrawObject(holder, m_inventoryButtonLight);
    DrawObject(holder, m_diaryButtonLight);
    DrawObject(holder, m_diaryButton);
    DrawObject(holder, m_wordHintButton);
    DrawObject(holder, m_wordHintFill);
    if (m_wordHintState == kHintCharging)
        DrawObject(holder, m_wordHintFillSurface);
    RenderButtonCaptions(holder);
    DrawObject(holder, m_inventoryLock);
    // The dimming pieces come after the buttons and captions so that they darken them, and the two
    // lights come after the dimming so that they stay bright.
    if (m_wordHintState == kHintChoosing) {
        DrawObject(holder, m_dimmingPoint);
        DrawObject(holder, m_dimmingBand);
        DrawObject(holder, m_wordHintLight);
        DrawObject(holder, m_inventoryRowLight);
    }
    m_taskList.Render(holder);
    RenderScreenFrame(holder);
    DrawObject(holder, m_hintSparkleEmitter);
}

void InterfacePanelScene::RenderScreenFrame(const SpriteHolder& holder) {
    for (const FramePiece piece :
         {kFrameUp, kFrameLeft, kFrameRight, kFrameDown, kFrameLeftUp, kFrameRightUp, kFrameLeftDown})
        DrawObject(holder, m_framePieces[piece]);
}

void InterfacePanelScene::DrawCaption(const SpriteHolder& holder, const PanelButtonCaption& caption,
                                      const std::u16string& text, float x, float y, std::uint32_t argb) {
    // A font index outside the loaded fonts draws nothing. Captions may share a font, so the
    // colour is set before each draw and not relied on afterwards.
    if (caption.font < 0 || caption.font >= static_cast<int>(m_captionFonts.size()))
        return;
    EFont& font = *m_captionFonts[static_cast<std::size_t>(caption.font)].font;
    font.SetColor(argb, true);
    font.DrawTextAt(holder, text, x, y, 0);
}

void InterfacePanelScene::RenderButtonCaptions(const SpriteHolder& holder) {
    // The slide offset goes into the height of each caption below, so the words travel with the
    // sliding panel.
    const PointF slide = *m_slideOffset;
    const auto width = [this](const PanelButtonCaption& caption, const std::u16string& text) {
        if (caption.font < 0 || caption.font >= static_cast<int>(m_captionFonts.size()))
            return 0.0f;
        return m_captionFonts[static_cast<std::size_t>(caption.font)].font->MeasureText(text);
    };

    // The two large captions get a light line under a dark one.
    for (const auto& [index, centre] :
         {std::pair{kCaptionMainMenu, kMainMenuCaptionX}, std::pair{kCaptionInventory, kInventoryCaptionX}}) {
        const PanelButtonCaption& caption = m_captions[static_cast<std::size_t>(index)];
        // The caption's x comes from its fixed centre: a main menu text 60 wide starts at 44 - 30
        // = 14. The light copy then goes one pixel down and the dark one a pixel to the left,
        // which gives the letters an engraved edge.
        const float y = caption.buttonPosition.y + caption.offset.y + slide.y;
        const float x = centre - width(caption, caption.text) / 2.0f;
        DrawCaption(holder, caption, caption.text, x, y + 1.0f, 0x4cffffffu);
        DrawCaption(holder, caption, caption.text, x - 1.0f, y, 0xff160f0fu);
    }

    const PanelButtonCaption& diary = m_captions[kCaptionDiary];
    DrawCaption(holder, diary, diary.text, kDiaryCaptionX - width(diary, diary.text) / 2.0f,
                diary.buttonPosition.y + diary.offset.y + slide.y, 0xff000000u);

    const PanelButtonCaption& hint = m_captions[kCaptionWordHint];
    // The scale is reset before the width is measured below, so that the centring and the drawing
    // use the same size.
    if (hint.font >= 0 && hint.font < static_cast<int>(m_captionFonts.size()))
        m_captionFonts[static_cast<std::size_t>(hint.font)].font->SetUniformScale(1.0f);
    const bool choosing = m_wordHintState == kHintChoosing;
    // Text and offset switch together while the player chooses a target, so the other wording
    // keeps a placement of its own.
    const std::u16string& hintText = choosing ? hint.choiceText : hint.text;
    const PointF hintOffset = choosing ? hint.choiceOffset : hint.offset;
    DrawCaption(holder, hint, hintText, kWordHintCaptionX - width(hint, hintText) / 2.0f,
                hint.buttonPosition.y + hintOffset.y + slide.y, 0xcc000000u);
}

void InterfacePanelScene::RenderBackButton(const SpriteHolder& holder) {
    const EAniObject* button = GetAniObject(m_backButton);
    if (!button || !button->IsVisible())
        return;
    DrawObject(holder, m_backButtonBacking);
    DrawObject(holder, m_backButton);
    // Stays at the top of the screen when the panel slides away.
    const PanelButtonCaption& caption = m_captions[kCaptionBack];
    // Without a usable font the button and its backing are already drawn; just the word is left
    // out.
    if (caption.font < 0 || caption.font >= static_cast<int>(m_captionFonts.size()))
        return;
    const float width = m_captionFonts[static_cast<std::size_t>(caption.font)].font->MeasureText(caption.text);
    // The word fades with its button: a level that fades the button out leaves no word behind.
    const std::uint32_t alpha = kBackCaptionAlpha * button->GetAlpha() / 255u;
    // The alpha moves to the top byte over black. A button at alpha 128 gives 204 * 128 / 255 =
    // 102 for the word.
    DrawCaption(holder, caption, caption.text, kBackCaptionX - width / 2.0f, caption.buttonPosition.y, alpha << 24);
}

void InterfacePanelScene::RenderParticles(const SpriteHolder& holder) {
    DrawObject(holder, m_sweepEmitter);
    // The sweep is drawn whatever the panel's position, but the diary's particles wait until slide
    // group 0 reports state 0.
    if (GetSlideGroupState(0) == 0) {
        DrawObject(holder, m_diaryGlowEmitter);
        DrawObject(holder, m_diarySparkleEmitter);
    }
}

void InterfacePanelScene::RenderTitleBack(const SpriteHolder& holder, float x, float y, float width, float height,
                                          bool* running, int kind) {
    PointF size = m_captionBoxSize;
    // Kind -1 draws the word caption with the remembered, tweened size. Other kinds take the
    // requested size at once, so the comparison below finds no difference and starts no tween.
    if (kind != -1)
        size = {width, height};
    if ((width != size.x || height != size.y) && !m_captionTweenRunning) {
        m_captionTweenRunning = true;
        // The start time is filled in by the next UpdateTitleBackTween, as no clock is at hand
        // while drawing. A request that changes during a running tween waits until that one has
        // ended.
        m_captionTweenStart = -1;
        m_captionTweenFrom = m_captionBoxSize;
        m_captionTweenTo = {width, height};
        // Only the width moves; a new height applies at once, so that a tween, once ended,
        // is not asked for again.
        m_captionBoxSize.y = height;
        if (kind == -1)
            size.y = height;
    }
    if (running)
        *running = m_captionTweenRunning;

    EAniObject* box = GetAniObject(kind == -1 ? m_wordCaptionBox : m_objectCaptionBox);
    if (!box)
        return;
    x -= 12.0f;
    box->SetAlpha(255);
    box->SetUniformScale(1.0f);
    box->PlayAnimation(1, -1);
    box->SetPosition(x, y);
    box->Draw(holder);
    x += box->GetFrameSize().x;

    box->PlayAnimation(0, -1);
    const float frameWidth = box->GetFrameSize().x;
    // Only the middle piece is stretched. A width of 150 over a frame of 10 gives a horizontal
    // scale of 15, while the height is used directly as the vertical scale factor. A frame without
    // width falls back to scale 1, which avoids a division by zero.
    box->SetScale(frameWidth > 0.0f ? size.x / frameWidth : 1.0f, size.y);
    box->SetPosition(x, y);
    box->Draw(holder);
    x += size.x;

    box->PlayAnimation(2, -1);
    box->SetUniformScale(1.0f);
    box->SetPosition(x, y);
    box->Draw(holder);
}

void InterfacePanelScene::UpdateTitleBackTween(std::uint32_t now) {
    if (!m_captionTweenRunning)
        return;
    if (m_captionTweenStart == -1) {
        m_captionTweenStart = static_cast<int>(now);
        return;
    }
    float t = static_cast<float>(static_cast<int>(now) - m_captionTweenStart) / kTitleBackTweenMs;
    // Clamping keeps a late frame from overshooting the target. Widths from 100 to 180 pass 120
    // after 50 ms, as t is then 0.25.
    if (t > 1.0f) {
        t = 1.0f;
        m_captionTweenRunning = false;
    }
    m_captionBoxSize.x = m_captionTweenFrom.x + (m_captionTweenTo.x - m_captionTweenFrom.x) * t;
}
