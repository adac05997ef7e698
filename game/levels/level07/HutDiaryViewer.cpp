/*
 * Shows eight pages of text over picture spreads and turns them with a fade. Load creates the art
 * and wraps the texts, Open starts the fade-in, and then Render, Update and OnLButtonDown stand in
 * for the level's own while the book is up. A turn has two halves: Turn moves currentSpread and
 * fades the old text out, and Update lets shownSpread follow and fades the new text in. Render
 * takes the text from shownSpread and the arrows from currentSpread, so the two must not be
 * swapped.
 */
#include "game/levels/level07/HutDiaryViewer.h"

#include "engine/data/TextTable.h"
#include "engine/scene/Button.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level07/HutGeometry.h"
#include "game/levels/level07/Level07Names.h"
#include "game/levels/level07/Level07Scene.h"

#include <string>

using namespace level07;

namespace {

constexpr const char16_t* kViewerFolder = u"levels/level07_hizhina/dnevnik/";
constexpr const char16_t* kFontFile = u"myriadpro_cond_italyc_19_dnevnik.xml";
constexpr int kOpenFadeMs = 500;
constexpr int kTurnFadeMs = 125;

std::u16string ViewerFile(std::u16string_view name) {
    return std::u16string(kViewerFolder) + std::u16string(name);
}

// Makes one character, so the value must lie in 0..9. The callers pass at most 8.
std::u16string Digit(int value) {
    return std::u16string(1, static_cast<char16_t>(u'0' + value));
}

} // namespace

bool HutDiaryViewer::Load() {
    CLevel07_Hizhina& s = m_level;
    back = s.AddAniObject(ViewerFile(u"dnevnik_back.xml"));
    backButton = s.AddButton(ViewerFile(u"button_prev.xml"), nullptr, nullptr);
    nextButton = s.AddButton(ViewerFile(u"button_next.xml"), nullptr, nullptr);
    currentSpread = 0;
    shownSpread = 0;
    for (int i = 0; i < kSpreadCount; ++i) {
        pictures[static_cast<std::size_t>(i)] = s.AddAniObject(ViewerFile(u"site" + Digit(i + 1) + u".xml"));
        // Render draws all the pictures each time, and their alpha decides which one is seen.
        // Those other than the first therefore start at 0.
        if (i != currentSpread)
            s.SetObjectParam(pictures[static_cast<std::size_t>(i)], kObjAlpha, 0, 0);
    }
    font.Load(kFontFile);
    font.SetColor(0xFF000000u, true);
    font.SetJustifyWidth(kPageWidth);
    font.SetLetterSpacing(1);
    for (int p = 0; p < kPageCount; ++p) {
        // The text ids count from 1, so page 0 takes the one ending in 1. Wrapping is done once
        // here, and Render draws the finished lines.
        const std::u16string text = ETextTable::Instance().GetText(u"id_dlg_dnevnik_site" + Digit(p + 1));
        pageLines[static_cast<std::size_t>(p)].clear();
        font.WrapText(kPageWidth, text, &pageLines[static_cast<std::size_t>(p)], false);
    }
    return true;
}

void HutDiaryViewer::Open() {
    CLevel07_Hizhina& s = m_level;
    // The back arrow is left out because Render does not draw it on the first spread.
    for (int handle : {back, nextButton, pictures[0]}) {
        s.SetObjectParam(handle, kObjAlpha, 0, 0);
        s.SetObjectParam(handle, kObjFadeTo, 255, kOpenFadeMs);
    }
    font.SetAlpha(0);
    font.FadeTo(255, kOpenFadeMs);
}

void HutDiaryViewer::Render(const SpriteHolder& holder) {
    CLevel07_Hizhina& s = m_level;
    // The qualified call runs the base version directly and cannot land in an override of the
    // level.
    s.GameScene::Render(holder);
    s.DrawObject(holder, back);
    for (int picture : pictures)
        s.DrawObject(holder, picture);
    for (int column = 0; column < 2; ++column) {
        // Spread 2 shows pages 4 and 5. Going by shownSpread keeps the old text in place while it
        // fades out.
        const std::vector<std::u16string>& lines =
            pageLines[static_cast<std::size_t>(DiaryPageOf(shownSpread, column))];
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const PointF p = DiaryLinePoint(shownSpread, column, static_cast<int>(i));
            font.DrawTextAt(holder, lines[i], p.x, p.y, 0);
        }
    }
    if (currentSpread > 0)
        s.DrawObject(holder, backButton);
    if (currentSpread < kSpreadCount - 1)
        s.DrawObject(holder, nextButton);
    s.InterfacePanelScene::Render(holder);
    s.EQelDialogScene::Render(holder);
    s.RenderScreenFrame(holder);
}

// The game scene's update is not called here, so the parts that must go on running behind the book
// are stepped one by one.
void HutDiaryViewer::Update(std::uint32_t now) {
    CLevel07_Hizhina& s = m_level;
    s.UpdateMusic();
    for (int handle : {back, backButton, nextButton})
        s.UpdateObject(now, handle);
    s.InterfacePanelScene::Update(now);
    UpdateDiaryOver(now);
    s.UpdateDialog(now);
    s.UpdateHintEffects(now);
    s.UpdateFlyingItems(now);
    CInGameMenuScene& menu = s.GetInGameMenu();
    if (menu.IsOpen()) {
        // The menu takes its time from the game's clock and not from now.
        if (EGame* game = GetGame())
            menu.Update(static_cast<std::uint32_t>(game->GetTimeMs(false)));
    }
    font.Update(now);
    // The text is exchanged when the fade-out has ended. Turning from 0 to 1 takes 125 ms out with
    // the old pages, then 125 ms in with the new ones.
    if (!font.IsFading() && currentSpread != shownSpread) {
        shownSpread = currentSpread;
        font.FadeTo(255, kTurnFadeMs);
        s.SetObjectParam(pictures[static_cast<std::size_t>(currentSpread)], kObjFadeTo, 255, kTurnFadeMs);
    }
    s.SetCursorKind(0);
    for (int picture : pictures)
        s.UpdateObject(now, picture);
    EButton* prev = dynamic_cast<EButton*>(s.GetAniObject(backButton));
    EButton* next = dynamic_cast<EButton*>(s.GetAniObject(nextButton));
    // The bounds here and below keep currentSpread in 0..3, since it indexes the pictures and the
    // pages. Turn itself does not check.
    if (prev && prev->WasClicked() && currentSpread > 0)
        Turn(-1);
    if (next && next->WasClicked() && currentSpread < kSpreadCount - 1)
        Turn(1);
}

// The panel's diary button opens the game's diary over the viewer; without its update the
// diary's close button would never be read and the player would stay in it. The viewer's own
// presses wait behind it.
void HutDiaryViewer::UpdateDiaryOver(std::uint32_t now) {
    CLevel07_Hizhina& s = m_level;
    if (s.DnevnikScene::IsDiaryOpen())
        s.DnevnikScene::Update(now);
}

void HutDiaryViewer::Turn(int step) {
    CLevel07_Hizhina& s = m_level;
    // A turn may begin before the last one has finished. Going from 0 to 1 and at once to 2 sets
    // shownSpread to 1 here, so Update still sees a difference and brings in spread 2.
    shownSpread = currentSpread;
    s.SetObjectParam(pictures[static_cast<std::size_t>(currentSpread)], kObjFadeTo, 0, kTurnFadeMs);
    currentSpread += step;
    font.FadeTo(0, kTurnFadeMs);
    s.Cue(kCuePages);
}

int HutDiaryViewer::OnLButtonDown(int x, int y, int keys) {
    CLevel07_Hizhina& s = m_level;
    EButton* prev = dynamic_cast<EButton*>(s.GetAniObject(backButton));
    EButton* next = dynamic_cast<EButton*>(s.GetAniObject(nextButton));
    const bool onButton = (prev && prev->HitTest(x, y)) || (next && next->HitTest(x, y));
    if (!onButton) {
        // A press beside the arrows means "go on": on the last spread it closes the book and
        // returns to the room, elsewhere it works the next arrow.
        if (currentSpread == kSpreadCount - 1) {
            s.m_stage = CLevel07_Hizhina::kModeRoom;
            currentSpread = 0;
            s.SetDialogMode(0, true);
            s.CancelDialog();
            s.SetInteractive(true);
            if (s.m_diaryItemStep == 1)
                s.m_diaryItemStep = 2;
        } else if (next) {
            // The page is not turned here. Update does it when the button reports its click.
            next->Press();
        }
    }
    s.InterfacePanelScene::OnLButtonDown(x, y, keys);
    // Its arrows, or the panel's buttons over it.
    s.PressLayerButtons(s.GetLayerBelowDialogueAt(x, y), x, y, keys);
    return -1;
}
