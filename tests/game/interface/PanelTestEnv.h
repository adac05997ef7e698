#pragma once

#include "engine/graphics/RenderWindow.h"
#include "engine/scene/SpriteHolder.h"
#include "game/interface/InterfacePanelScene.h"
#include "platform/Graphics.h"
#include "tests/support/ButtonCentre.h"
#include "tests/support/DemoGame.h"
#include "tests/support/HeadlessPlatform.h"
#include "tests/support/Packs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace paneltest {

// Stand-ins for the owner's item records: the panel only keeps and compares their addresses.
CScreenItem* Item(int n);
// "item<n>" for a stand-in, "null" or "?" otherwise.
std::string ItemName(const CScreenItem* item);

// A panel as its owner drives it, logging every hook it is asked ("name arg...") and, at each
// hook, the panel cues that have played since the last look ("cue <name>").
class PanelOwner : public InterfacePanelScene {
public:
    std::vector<std::string> log;

    // The owner offers a press to the scene's buttons first, then to the panel.
    int Press(int x, int y, int keys = 1);
    // The pointer moves as the window procedure reports it: the input state, then the scene.
    int Move(int x, int y);
    // Moves onto a button and presses it, as a player does.
    void Click(int x, int y);
    // Log lines so far, emptied; cues played since the last hook come last.
    std::vector<std::string> Take();

    int slideEndAnswer = 0;
    std::function<void()> onSlideEnd;

    // Answers of the hint, choice and completion hooks.
    int findHintAnswer = 0;
    int findEntryAnswer = 0;
    int inventoryItemAnswer = 0;
    bool combineAnswer = false;
    bool canUseFindEntry = false;
    // -1: the panel's own answer.
    int allTakenAnswer = -1;
    PointF heldItemOffset;

    // The owner's part of a screen change: seven places, "none" fillers after count items
    // (items 1..count, pictures from pictures when given), the locked place or -1.
    void FillFindList(int count, const std::vector<int>& pictures = {}, int locked = -1, bool backup = false);

    // Reads of protected state for the tests.
    int SlideState() const { return m_slideState; }
    int PendingSlide() const { return m_pendingSlide; }
    PointF SlideOffset() const { return *m_slideOffset; }
    PointF PaperCurrent() const { return *m_paperCurrent; }
    PointF HintSparkleCentre() const { return *m_hintSparkleCentre; }
    PointF DiaryGlowLeft() const { return *m_diaryGlowLeft; }
    int WordHintPeriod() const { return m_wordHintPeriod; }
    int WordHintState() const { return m_wordHintState; }
    int WordHintTimer() const { return m_wordHintTimer; }
    const PanelButtonCaption& Caption(int i) const { return m_captions[static_cast<std::size_t>(i)]; }
    const std::vector<PanelCaptionFont>& CaptionFonts() const { return m_captionFonts; }
    const std::u16string& AllTakenText() const { return m_allTakenText; }
    EFont& AllTakenFont() { return m_allTakenFont; }
    PointF CaptionBoxSize() const { return m_captionBoxSize; }
    bool Blinking() const { return m_blinking; }
    int HoveredPlace() const { return m_hoveredPlace; }
    PanelFindListEntry& FindListEntry(int i) { return m_findList[static_cast<std::size_t>(i)]; }
    int CrossOutTimer() const { return m_crossOutTimer; }
    PointF PaperCurrentPoint() const { return *m_paperCurrent; }
    int Handle(const char* name) const;
    EAniObject* Object(const char* name) const { return GetAniObject(Handle(name)); }
    EButton* ButtonOf(const char* name) const { return dynamic_cast<EButton*>(Object(name)); }
    PointF Position(const char* name) const;
    // The middle of the named button, where a player presses it.
    testsupport::ScreenPoint Centre(const char* name) const;

    void OnMainMenuButton(bool animate, int force) override;
    void OnDiaryButton(bool open) override;
    void OnBackButton(int time) override;
    void OnInventorySlideEnd(bool open) override;
    void OnPanelButton() override;
    void OnInventoryButton() override;
    void EnableButtons(bool enabled) override;
    bool TryCombineItems(CScreenItem* held, CScreenItem* other) override;
    int OnFindEntryChosen(CScreenItem* item) override;
    int OnInventoryItemChosen(CScreenItem* item, PointF point) override;
    int RequestFindHint(int time) override;
    void OnItemPicked(CScreenItem* item) override;
    void GetHeldItemOffset(CScreenItem* item, PointF& offset) override;
    int MarkScreenAllTaken(const std::u16string& screenId) override;
    void AfterAllTaken() override;
    void OnCollectAllStart() override;
    void OnCollectAllEnd() override;
    void OnPanelNotify(int count) override;
    void OnHintChoiceFailed() override;
    bool CanUseFindEntry(CScreenItem* item) override;

private:
    void Note(const std::string& line);
    void NoteCues();
};

// A headless window on the built demo game: its pack (or one made from it), its texts, the
// sound output and a seeded generator; the panel is built by the test.
class PanelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A pack of the demo entries that keep() accepts plus extra ones, opened as the game's.
    void UsePackFromDemo(const std::function<bool(const std::u16string&)>& keep,
                         const std::vector<std::pair<std::u16string, std::string>>& extra = {});
    // Builds the panel, reads "interface_init_params.xml" into it as its owner does and runs Init.
    bool MakePanel(bool allTakenVariant = false);
    // Updates at now, now + step, ... up to and including until.
    void RunUntil(std::uint32_t until, std::uint32_t step = 20);
    platform::gfx::PixelBuffer Frame(const std::function<void(const SpriteHolder&)>& draw);

    testsupport::HeadlessPlatform m_platform;
    testsupport::ScopedGameFolder m_gameFolder{testsupport::BuiltDemoGame()};
    std::unique_ptr<testsupport::ScopedPack> m_pack;
    ERenderWindow m_window;
    std::unique_ptr<PanelOwner> m_panel;
    std::uint32_t m_now = 1000;
};

std::string Narrow(const std::u16string& text);

} // namespace paneltest
