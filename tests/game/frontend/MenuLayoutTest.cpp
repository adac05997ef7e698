// How the demo's menu screens lay out their texts: every caption on its screen's panel, the
// longest name the new-profile field takes on every panel that shows it, the player list's
// highlight round its row.
#include "engine/scene/AniObject.h"
#include "engine/scene/Button.h"
#include "engine/scene/EditField.h"
#include "engine/scene/Font.h"
#include "game/frontend/IGMenuScreens.h"
#include "game/frontend/MMAuthorsScene.h"
#include "game/frontend/MMChangePlayerScene.h"
#include "game/frontend/MMDeleteProfileScene.h"
#include "game/frontend/MMExitScene.h"
#include "game/frontend/MMMainScene.h"
#include "game/frontend/MMNewProfileScene.h"
#include "game/frontend/MMOptionsScene.h"
#include "tests/game/frontend/FrontendTestEnv.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The panels' border (demo/frontend/generated.txt): text stays inside it.
constexpr int kPanelBorder = 4;
// The list's highlight and its selected row's name (demo/frontend/generated.txt).
constexpr std::uint32_t kHighlightColour = 0xFF3050A0u;
constexpr std::uint32_t kSelectedNameColour = 0xFFFFFFFFu;

// Bounding box of the pixels handed to Add, with right and bottom one past the last pixel. It
// starts inside out, so the first Add sets all four edges: Add(5, 7) on a new box gives left 5,
// top 7, right 6, bottom 8.
struct Box {
    int left = 1 << 20;
    int top = 1 << 20;
    int right = -1;
    int bottom = -1;

    void Add(int x, int y) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
    }
    // Relies on right keeping its start value of -1 until the first Add; a pixel at x = 0 already
    // moves it to 1.
    bool Empty() const { return right < 0; }
};

// Every screen of the main menu and of the in-game menu, by name.
std::vector<std::pair<const char*, std::unique_ptr<CMMBaseScene>>> EveryMenuScreen() {
    // The screens are only constructed here. Each caller runs Init itself once the game has
    // started, and gets a fresh set, so no state passes from one test to another.
    std::vector<std::pair<const char*, std::unique_ptr<CMMBaseScene>>> screens;
    screens.emplace_back("main", std::make_unique<CMMMainScene>());
    screens.emplace_back("exit", std::make_unique<CMMExitScene>());
    screens.emplace_back("credits", std::make_unique<CMMAuthorsScene>());
    screens.emplace_back("options", std::make_unique<CMMOptionsScene>());
    screens.emplace_back("new profile", std::make_unique<CMMNewProfileScene>());
    screens.emplace_back("change player", std::make_unique<CMMChangePlayerScene>());
    screens.emplace_back("delete profile", std::make_unique<CMMDeleteProfileScene>());
    screens.emplace_back("in-game main", std::make_unique<CIGMainScene>());
    screens.emplace_back("in-game options", std::make_unique<CIGOptionsScene>());
    screens.emplace_back("in-game exit", std::make_unique<CIGExitScene>());
    return screens;
}

// Measuring helpers shared by the layout tests. Each test calls StartGame before it builds a
// screen or asks for LongestName, which dereferences m_game.
class MenuLayoutTest : public fetest::FrontendTest {
protected:
    // Takes the background object's rectangle as the panel, so the screen must have run Init. A
    // missing background is recorded as a failure, yet a default rectangle is returned so that the
    // caller can go on without a null pointer.
    static platform::gfx::Rect PanelOf(CMMBaseScene& screen) {
        EAniObject* background = screen.GetAniObject(screen.GetBackground());
        EXPECT_NE(background, nullptr);
        return background ? background->GetScreenRect() : platform::gfx::Rect{};
    }

    // The glyph of the letter A stands for the height of the whole line; the caption's own letters
    // are not looked at. A font without that glyph gives 0.
    static int TextHeight(EFont& font) {
        const FontGlyph* glyph = font.FindGlyph(u'A');
        return glyph ? glyph->pixelHeight : 0;
    }

    // The name the new-profile field holds once the player has typed more than it takes.
    std::u16string LongestName(char16_t letter) {
        // A real screen and its own edit field are used, so the limit measured is the one the
        // player meets and no copy of it has to be kept here.
        CMMNewProfileScene screen;
        screen.Init();
        screen.ResetName();
        screen.SetProfiles(&m_game->GetProfiles());
        CEditField* field = screen.GetEditField();
        EXPECT_NE(field, nullptr);
        if (!field)
            return {};
        // The loop sends 40 letters whatever the field accepts. The result is the longest name
        // only while the field's limit lies below 40; raise the count if the limit ever grows past
        // it.
        for (int i = 0; i < 40; ++i)
            field->OnChar(letter, 0);
        // No typed name becomes an empty string, which the callers' check for more than 8 letters
        // turns into a failure.
        return screen.GetTypedName().value_or(u"");
    }
};

// A caption's x is already its left edge, because AddText has applied the centring or right
// alignment, so adding the text's width gives the right edge for both kinds.
TEST_F(MenuLayoutTest, EveryCaptionOfEveryMenuScreenLiesOnItsPanel) {
    ASSERT_TRUE(StartGame());
    for (auto& [name, screen] : EveryMenuScreen()) {
        SCOPED_TRACE(name);
        screen->Init();
        const platform::gfx::Rect panel = PanelOf(*screen);
        for (int i = 0; i < screen->GetTextCount(); ++i) {
            const MenuText& caption = *screen->GetText(i);
            // A caption whose font could not be loaded stays in the list with a null font, and the
            // two measurements below dereference it.
            ASSERT_NE(caption.font, nullptr);
            const float right = caption.x + caption.font->GetTextWidth(caption.text);
            const float bottom = caption.y + static_cast<float>(TextHeight(*caption.font));
            // Touching the border's inner edge is allowed: with a panel starting at 100, a caption
            // at 104 passes and one at 103 fails.
            EXPECT_GE(caption.x, static_cast<float>(panel.left + kPanelBorder)) << "caption " << i;
            EXPECT_LE(right, static_cast<float>(panel.right - kPanelBorder)) << "caption " << i;
            EXPECT_GE(caption.y, static_cast<float>(panel.top + kPanelBorder)) << "caption " << i;
            EXPECT_LE(bottom, static_cast<float>(panel.bottom - kPanelBorder)) << "caption " << i;
        }
    }
}

// The frame round the play area is drawn over the menus: its bottom line must cross no panel,
// button or control of any screen.
TEST_F(MenuLayoutTest, EveryMenuScreenEndsAboveTheFramesBottomLine) {
    ASSERT_TRUE(StartGame());
    EAniObject bottomLine;
    ASSERT_TRUE(bottomLine.Load(u"interface1/frame/down.xml"));
    const int lineTop = bottomLine.GetScreenRect().top;
    // Makes a line that loaded at the wrong place fail here, once, and not as a failure of each
    // screen below.
    ASSERT_GT(lineTop, 600);
    for (auto& [name, screen] : EveryMenuScreen()) {
        SCOPED_TRACE(name);
        screen->Init();
        // Equality passes, so a panel may end exactly where the line begins. These checks do not
        // stop the test, so one run lists each object that reaches too low.
        EXPECT_LE(PanelOf(*screen).bottom, lineTop) << "the panel";
        for (const int handle : screen->GetObjectHandles()) {
            // Handles that give no such object are passed over without a failure.
            if (EAniObject* object = screen->GetAniObject(handle)) {
                EXPECT_LE(object->GetScreenRect().bottom, lineTop) << "object " << handle;
            }
        }
        for (int i = 0; i < screen->GetButtonCount(); ++i) {
            if (EButton* button = screen->GetButtonObject(i)) {
                EXPECT_LE(button->GetScreenRect().bottom, lineTop) << "button " << i;
            }
        }
    }
}

TEST_F(MenuLayoutTest, TheLongestNameTheFieldTakesFitsTheMainAndDeletePanels) {
    ASSERT_TRUE(StartGame());
    for (const char16_t letter : {u'W', u'Ж'}) {
        const std::u16string name = LongestName(letter);
        SCOPED_TRACE(name.size());
        // A short or empty name would fit on any panel and prove nothing.
        ASSERT_GT(name.size(), 8u);

        // The main screen centres the name on its x.
        CMMMainScene main;
        main.Init();
        main.SetProfileName(name);
        ASSERT_NE(main.GetNameFont(), nullptr);
        const platform::gfx::Rect mainPanel = PanelOf(main);
        const float width = main.GetNameFont()->GetTextWidth(name);
        // A font that measured the name as nothing would pass both edge checks below.
        EXPECT_GT(width, 0.0f);
        // Half the width lies on either side of the position: a name 120 wide at x 500 covers 440
        // to 560, so the panel must reach from 436 or less to 564 or more.
        EXPECT_GE(main.GetNamePosition().x - width / 2, static_cast<float>(mainPanel.left + kPanelBorder));
        EXPECT_LE(main.GetNamePosition().x + width / 2, static_cast<float>(mainPanel.right - kPanelBorder));

        // The delete confirmation shows it in its own font, centred the same way.
        CMMDeleteProfileScene remove;
        remove.Init();
        remove.SetProfileName(name);
        ASSERT_NE(remove.GetNameFont(), nullptr);
        const float deleteWidth = remove.GetNameFont()->GetTextWidth(name);
        const platform::gfx::Rect deletePanel = PanelOf(remove);
        // Only the widths are compared, not the place: a panel 300 wide leaves 292 for the name.
        EXPECT_LE(deleteWidth, static_cast<float>(deletePanel.right - deletePanel.left - 2 * kPanelBorder));
    }
}

// Selects the rows one after another, renders each state and finds the highlight and the name by
// their colours in the picture, so what is checked is what gets drawn and not the layout's own
// numbers.
TEST_F(MenuLayoutTest, TheListHighlightLiesRoundTheSelectedRowsName) {
    ASSERT_TRUE(StartGame());
    const std::u16string name = LongestName(u'W');
    ASSERT_GT(name.size(), 8u);
    CMMChangePlayerScene screen;
    screen.Init();
    // The same long name fills the whole list, so a difference between rows can only come from the
    // row.
    for (int r = 0; r < CMMChangePlayerScene::kRows; ++r)
        screen.AddName(name);
    const CMMChangePlayerScene::RowRect& first = CMMChangePlayerScene::RowRects()[0];
    for (int row = 0; row < CMMChangePlayerScene::kRows; ++row) {
        SCOPED_TRACE(row);
        screen.HandleMessage(CMMChangePlayerScene::kMsgSelectRow, row);
        const platform::gfx::PixelBuffer frame = RenderScene(screen);
        ASSERT_FALSE(frame.Empty());
        Box highlight;
        Box text;
        // The scan reaches beyond the row rectangles on all sides, so a highlight larger than its
        // row is still measured. It ends just below the row with index 4; a longer list would need
        // a later index here.
        for (int y = first.top - 20; y < CMMChangePlayerScene::RowRects()[4].bottom + 10; ++y)
            for (int x = first.left - 40; x < first.right + 40; ++x) {
                // The match is exact, so blended pixels at the edges of letters count for neither
                // box.
                if (frame.At(x, y) == kHighlightColour)
                    highlight.Add(x, y);
                else if (frame.At(x, y) == kSelectedNameColour)
                    text.Add(x, y);
            }
        // Both boxes must hold pixels before they are compared: an empty text box has left at 1 <<
        // 20 and right at -1, and would pass all four checks below.
        ASSERT_FALSE(highlight.Empty());
        ASSERT_FALSE(text.Empty());
        // At least a pixel of highlight on every side of the name.
        EXPECT_LT(highlight.left, text.left);
        // Both right edges are one past the last pixel, so a name ending at 180 needs a highlight
        // ending at 181 or more.
        EXPECT_GT(highlight.right, text.right);
        EXPECT_LT(highlight.top, text.top);
        EXPECT_GT(highlight.bottom, text.bottom);
    }
}

} // namespace
