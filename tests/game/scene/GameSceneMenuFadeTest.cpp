// The in-game menu's fades on the demo level: whatever the player presses while the menu fades in,
// fades out or fades its question away, and however the question is then answered no, the level
// gets its presses back and no button of a screen out of sight takes one.
#include "engine/scene/Button.h"
#include "game/frontend/MMBaseScene.h"
#include "platform/Input.h"
#include "tests/game/scene/InputRecordingLevel.h"
#include "tests/support/ButtonCentre.h"

#include <string>
#include <vector>

namespace scenetest {
namespace {

// A point of the room that lies on nothing: no item, contact object, link or panel.
constexpr int kBareRoomX = 512;
constexpr int kBareRoomY = 300;
constexpr std::uint32_t kMenuFrameMs = 10;

class GameSceneMenuFadeTest : public InputLevelTest {
protected:
    enum class Fade { kOpening, kClosing, kQuestionLeaving };
    enum class Press { kReturnButton, kEscape, kWindowClose };

    CInGameMenuScene& Menu() { return Level().GetInGameMenu(); }

    // The menu's frames, as the level runs them.
    void Pass(int ms) {
        for (int passed = 0; passed < ms; passed += static_cast<int>(kMenuFrameMs)) {
            m_now += kMenuFrameMs;
            Menu().Update(m_now);
        }
    }
    // A press on the button of the menu's screen, wherever that screen stands; a button that
    // takes it reports its click once its press has played.
    void ClickButton(CInGameMenuScene::Screen screen, int button) {
        EButton* object = Menu().GetScreen(screen)->GetButtonObject(button);
        ASSERT_NE(object, nullptr);
        const auto [x, y] = testsupport::ButtonCentre(*object).value();
        Level().OnMouseMove(x, y, 0);
        Level().OnLButtonDown(x, y, 1);
        Level().OnLButtonDown2(x, y, 1);
        Level().OnLButtonUp(x, y, 0);
        for (int frame = 0; frame < 100 && object->GetState() == EButton::kStatePressed; ++frame)
            Pass(static_cast<int>(kMenuFrameMs));
        Pass(static_cast<int>(kMenuFrameMs));
    }
    void Apply(Press press) {
        switch (press) {
        case Press::kReturnButton:
            ClickButton(CInGameMenuScene::kMainScreen, 0);
            break;
        case Press::kEscape:
            Level().OnKeyDown(platform::input::kVkEscape, 0);
            break;
        case Press::kWindowClose:
            Level().OnMessage(kMsgCloseWindow, 0);
            break;
        }
    }
    // The menu on the screen, as a player sees it: open, current and not faded out.
    bool Shows(CInGameMenuScene::Screen screen) {
        const CMMBaseScene* shown = Menu().GetScreen(screen);
        const EAniObject* background = shown->GetAniObject(shown->GetBackground());
        return Menu().IsOpen() && Menu().GetCurrentScreenIndex() == screen && background && background->IsVisible() &&
               background->GetAlpha() > 0;
    }

    std::uint32_t m_now = 1000;
};

TEST_F(GameSceneMenuFadeTest, PressesDuringEachFadeThenNoGiveTheLevelItsPressesBack) {
    const struct {
        const char* name;
        Fade fade;
    } fades[] = {
        {"opening", Fade::kOpening},
        {"closing", Fade::kClosing},
        {"the window-close question leaving after no", Fade::kQuestionLeaving},
    };
    const struct {
        const char* name;
        Press press;
    } presses[] = {
        {"the return button", Press::kReturnButton},
        {"Escape", Press::kEscape},
        {"a window close", Press::kWindowClose},
    };
    for (const auto& fade : fades) {
        for (const auto& press : presses) {
            for (const int at : {0, 100, 250, 400}) {
                SCOPED_TRACE(std::string(fade.name) + ", " + press.name + " at " + std::to_string(at) + " ms");
                TearDown();
                SetUp();
                switch (fade.fade) {
                case Fade::kOpening:
                    Apply(Press::kEscape);
                    break;
                case Fade::kClosing:
                    Apply(Press::kEscape);
                    Pass(1000);
                    Apply(Press::kEscape);
                    break;
                case Fade::kQuestionLeaving:
                    Apply(Press::kWindowClose);
                    Pass(1000);
                    ASSERT_TRUE(Shows(CInGameMenuScene::kExitScreen));
                    ClickButton(CInGameMenuScene::kExitScreen, 0);
                    break;
                }
                Pass(at);
                Apply(press.press);
                // A window close always asks, over the darkened level.
                Pass(500);
                if (press.press == Press::kWindowClose) {
                    EXPECT_TRUE(Shows(CInGameMenuScene::kExitScreen));
                    EXPECT_EQ(Menu().GetAniObject(Menu().GetDarkLayer())->GetAlpha(), CInGameMenuScene::kDarkAlpha);
                }
                // As a player goes on: no to a question in sight, then back to the game from the
                // main screen in sight.
                if (Shows(CInGameMenuScene::kExitScreen)) {
                    ClickButton(CInGameMenuScene::kExitScreen, 0);
                    Pass(500);
                }
                if (Shows(CInGameMenuScene::kMainScreen)) {
                    ClickButton(CInGameMenuScene::kMainScreen, 0);
                    Pass(500);
                }
                EXPECT_FALSE(Menu().IsOpen());
                Level().TakeCalls();
                EXPECT_EQ(Level().OnLButtonDown(kBareRoomX, kBareRoomY, 0), 0);
                EXPECT_EQ(Level().TakeCalls(), std::vector<std::string>{"move 512 300"});
            }
        }
    }
}

} // namespace
} // namespace scenetest
