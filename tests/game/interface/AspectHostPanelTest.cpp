// The panel inside the aspect host, the aspects' test level: its parameter file and Init in the
// level's order, its place among the aspects in drawing and input, and its timers through the
// level's timer slot.
#include "engine/core/Game.h"
#include "engine/core/InputState.h"
#include "engine/data/TextTable.h"
#include "game/interface/HintParticles.h"
#include "tests/game/support/AspectHostScene.h"
#include "tests/support/ButtonCentre.h"
#include "tests/support/DemoGameTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>

namespace {

using testing::ElementsAre;

class HostPanelTest : public testsupport::DemoGameTest<> {
protected:
    HostPanelTest() : DemoGameTest(u"panel host tests") {}

    void SetUp() override {
        DemoGameTest::SetUp();
        if (HasFatalFailure())
            return;
        UseDemoPack({}, {});
    }
    void TearDown() override {
        GlobalInputState().Clear();
        m_host.reset();
        DemoGameTest::TearDown();
    }

    // The demo game's entries with these replaced (or added) and those removed, as the
    // global pack; the game's events and texts read from it as start-up reads them.
    void UseDemoPack(const std::vector<std::pair<std::u16string, std::string>>& replaced,
                     const std::vector<std::u16string>& removed) {
        UseDemoPackWith(replaced, removed);
        ASSERT_TRUE(m_game->GetDialogSystem().Load(u"main_events.xml", EGameDialogSystem::kDefaultSound));
        ETextTable::Instance().Load(u"rus", u"common_texts.xml");
    }
    AspectHostScene& Host() {
        if (!m_host) {
            EXPECT_TRUE(testsupport::BootAspectHost(m_host));
        }
        return *m_host;
    }
    void Run(std::uint32_t to) {
        for (; m_now <= to; m_now += 20)
            Host().Update(m_now);
    }
    // The log lines that are not timer lines; clears the log.
    std::vector<std::string> Take() {
        std::vector<std::string> lines;
        for (const std::string& line : Host().log) {
            if (!line.starts_with("timer "))
                lines.push_back(line);
        }
        Host().log.clear();
        return lines;
    }
    static int Warnings(const std::string& captured) {
        return static_cast<int>(testsupport::WarningLines(captured).size());
    }

    std::unique_ptr<AspectHostScene> m_host;
    std::uint32_t m_now = 0;

    // The middle of one of the panel's buttons, by its handle.
    testsupport::ScreenPoint PanelButton(int handle) {
        const std::optional<testsupport::ScreenPoint> centre = testsupport::ButtonCentre(Host(), handle);
        EXPECT_TRUE(centre) << "no centre on the panel's button " << handle;
        return centre.value_or(testsupport::ScreenPoint{-1, -1});
    }
    // The pointer as the window procedure reports it.
    void MoveTo(int x, int y) {
        GlobalInputState().OnMouseMove(x, y);
        Host().OnMouseMove(x, y, 0);
    }
    void ClickAt(int x, int y) {
        MoveTo(x, y);
        Host().OnLButtonDown(x, y, 0);
    }
    EHintParticles* HintEmitter(int i) {
        return dynamic_cast<EHintParticles*>(Host().GetAniObject(Host().GetHintParticlesId(i)));
    }
};

TEST_F(HostPanelTest, PanelReadsItsParametersAfterTheLevelsAndBeforeTheDiarys) {
    AspectHostScene host;
    ASSERT_TRUE(host.Init());
    const auto at = [&](const char* line) {
        return std::find(host.log.begin(), host.log.end(), line) - host.log.begin();
    };
    const auto end = static_cast<std::ptrdiff_t>(host.log.size());
    EXPECT_LT(at("param dialogs_filename"), at("param button_mainmenu_text"));
    EXPECT_LT(at("param button_mainmenu_text"), at("param targets_title"));
    EXPECT_LT(at("param targets_title"), end);
    // The caption keys reached the panel: its two caption fonts are loaded, in file order.
    EXPECT_EQ(host.GetCaptionFont(u"panel_caption.xml"), 1);
    EXPECT_EQ(host.GetCaptionFont(u"panel_caption.fnt"), 0);
    EXPECT_FALSE(host.IsCollectMode());
    EXPECT_TRUE(host.IsPanelVisible());
}

TEST_F(HostPanelTest, OneParameterHookFeedsThePanelAndTheDialoguePanel) {
    ObjectParamsLoader& loader = Host();
    EXPECT_TRUE(loader.OnParam("button_back_text", "panel_caption.dsc 505 20", "id_interface_back"));
    EXPECT_TRUE(loader.OnParam("dialogs_filename", "levels/other_events.xml", ""));
    EXPECT_THAT(Host().log, ElementsAre("param button_back_text", "param dialogs_filename"));
    // The panel loaded the new font; the dialogue panel took its key.
    EXPECT_EQ(Host().GetCaptionFont(u"panel_caption.dsc"), 2);
    EXPECT_EQ(Host().GetEventFileName(), u"levels/other_events.xml");
}

TEST_F(HostPanelTest, InitStopsWhenThePanelsFilesAreMissing) {
    const struct {
        const char* name;
        std::vector<std::pair<std::u16string, std::string>> replaced;
        std::vector<std::u16string> removed;
        int failedStep;
        int warnings;
    } rows[] = {
        // The panel's parameters are the level's second step, its set-up after the dialogue panel.
        {"parameter file", {}, {u"data\\scr_eng\\interface_init_params.xml"}, 2, 1},
        {"all-taken font",
         {{u"data\\scr_eng\\common_texts.xml",
           "<texts language='rus'><text id='id_dlg_all_objects_taked'><value>x</value></text></texts>"}},
         {},
         14,
         1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        UseDemoPack(row.replaced, row.removed);
        AspectHostScene host;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(host.Init());
        EXPECT_EQ(Warnings(testing::internal::GetCapturedStderr()), row.warnings);
        EXPECT_EQ(host.GetFailedInitStep(), row.failedStep);
    }
}

TEST_F(HostPanelTest, CollectModeOfTheLevelChoosesTheAllTakenVariant) {
    std::string level = testsupport::DemoPackEntry(u"data\\scr_eng\\levels\\demo_aspects.xml");
    const std::size_t init = level.find("<init_data");
    ASSERT_NE(init, std::string::npos);
    level.insert(init + 10, " objects_collect_mode=\"only_current_screen\"");
    UseDemoPack({{u"data\\scr_eng\\levels\\demo_aspects.xml", level}}, {});
    EXPECT_TRUE(Host().IsCollectMode());
}

TEST_F(HostPanelTest, PanelDrawsBeforeTheDialogueAndTheHeroineUnderIt) {
    Host().logFrames = true;
    Run(0);
    SpriteHolder holder = m_game->GetSprite();
    Host().Render(holder);
    EXPECT_THAT(Take(), ElementsAre("update diary", "render panel", "render heroine", "render dialog"));
    // A panel out of use draws nothing, so neither does what stands under it.
    Host().SetPanelVisible(false, false);
    Host().Render(holder);
    EXPECT_THAT(Take(), ElementsAre("render panel", "render dialog"));
}

TEST_F(HostPanelTest, PressGoesToTheDialogueFirstAndThenToThePanel) {
    Host().SetDialogMode(0, true);
    ASSERT_TRUE(Host().StartDialog(u"demo_pages", false));
    Run(100);
    Take();
    // Off the panel the dialogue takes the press and turns its page.
    EXPECT_EQ(Host().OnLButtonDown(600, 300, 0), 1);
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(Host().IsDialogRunning());

    // On the panel's inventory button the dialogue ends at once and the panel acts.
    const auto [x, y] = PanelButton(Host().GetInventoryButton());
    MoveTo(x, y);
    EXPECT_EQ(Host().OnLButtonDown(x, y, 0), 1);
    EXPECT_FALSE(Host().IsDialogRunning());
    EXPECT_THAT(Take(), ElementsAre("dialog end 0", "tasks changed"));
    Run(400);
    // The slide's end came through the level's timer slot.
    EXPECT_THAT(Take(), ElementsAre("panel button", "inventory button", "slide end 1"));
    EXPECT_TRUE(Host().IsInventoryOpen());

    // Without a dialogue the press goes past it to the panel, which closes the inventory.
    EXPECT_EQ(Host().OnLButtonDown(x, y, 0), 0);
    Run(800);
    EXPECT_THAT(Take(), ElementsAre("panel button", "inventory button", "slide end 0"));
    EXPECT_FALSE(Host().IsInventoryOpen());
}

TEST_F(HostPanelTest, MovesReachThePanel) {
    SpriteHolder holder = m_game->GetSprite();
    const auto diaryLightEdge = [&]() {
        holder.renderer->SetBlendMode(platform::gfx::BlendMode::Normal);
        holder.renderer->Clear();
        Host().Render(holder);
        holder.renderer->Present();
        platform::gfx::PixelBuffer frame;
        EXPECT_TRUE(holder.renderer->ReadPixels(frame));
        // Just outside the diary button, inside its light.
        return frame.At(870, 740);
    };
    Run(100);
    const std::uint32_t dark = diaryLightEdge();
    const auto [x, y] = PanelButton(Host().GetPanelDiaryButton());
    Host().OnMouseMove(x, y, 0);
    Run(300);
    EXPECT_NE(diaryLightEdge(), dark);
    Host().OnMouseMove(600, 300, 0);
    Run(500);
    EXPECT_EQ(diaryLightEdge(), dark);
}

TEST_F(HostPanelTest, HintHooksAnswerAsSetAndPointWithTheLevelsHints) {
    for (int i = 0; i < GameScene::kHintParticleCount; ++i) {
        ASSERT_NE(HintEmitter(i), nullptr) << i;
        EXPECT_EQ(HintEmitter(i)->GetCurrentCommand(), -1);
    }
    const std::vector<PanelFindListEntry>& list = Host().GetFindList();
    ASSERT_EQ(list.size(), 7u);
    EXPECT_TRUE(list[3].locked);
    EXPECT_EQ(list[0].id, u"demo_lamp");
    EXPECT_EQ(Host().GetItemCount(0), 3);
    EXPECT_TRUE(Host().GetInventory()[0].plus);
    EXPECT_EQ(Host().GetItemAtSlot(0, 1), Host().DemoItemRecord(8));
    Run(100);
    Take();

    // The hint click asks the host, which lets the player choose; the lamp's entry is chosen.
    Host().findHintAnswer = 2;
    const auto [hintX, hintY] = PanelButton(Host().GetWordHintButton());
    ClickAt(hintX, hintY);
    Run(200);
    ASSERT_TRUE(Host().IsWordHintChoosing());
    MoveTo(350, 722);
    Run(400);
    ClickAt(350, 722);
    EXPECT_THAT(Take(), ElementsAre("panel button", "find hint 120", "find entry chosen demo_lamp"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(HintEmitter(i)->GetCurrentCommand(), 0) << i;
        EXPECT_EQ(HintEmitter(i)->GetCommands().at(0).kind, EHintParticles::kOrbit);
        EXPECT_EQ(HintEmitter(i)->GetCommands().at(0).params[0], 160.0f + 34.0f);
    }
    Run(4000);
    EXPECT_TRUE(Host().IsWordHintCharging());
    EXPECT_EQ(HintEmitter(0)->GetCurrentCommand(), -1);

    // An inventory item chosen: a hint flies from the find-list place of its index.
    Host().SetHintState(0, true);
    Host().SetInventoryOpenNow(true);
    ClickAt(hintX, hintY);
    Run(4200);
    ClickAt(400, 700);
    EXPECT_THAT(Take(), ElementsAre("panel button", "find hint 4020", "inventory item chosen demo_knife"));
    EHintParticles* flying = HintEmitter(6);
    EXPECT_EQ(flying->GetCurrentCommand(), 0);
    EXPECT_EQ(flying->GetPosition().x, 390.0f + 35.0f);
    EXPECT_EQ(flying->GetCommands().at(0).params[0], 880.0f + 34.0f);

    // Pick and drop.
    ClickAt(330, 700);
    EXPECT_EQ(Host().GetHeldItem(), Host().DemoItemRecord(7));
    ClickAt(330, 700);
    EXPECT_EQ(Host().GetHeldItem(), nullptr);
    EXPECT_THAT(Take(), ElementsAre("picked demo_map"));
}

TEST_F(HostPanelTest, SavedGameHoldsThePanelElementFirst) {
    Host().InterfacePanelScene::MarkScreenAllTaken(u"hall");
    Host().SetInventoryOpenNow(true);
    TiXmlDocument document;
    ASSERT_TRUE(Host().SaveGame(document));
    const TiXmlElement* data = document.FirstChildElement("root_save_data")->FirstChildElement("game_scene_data");
    ASSERT_NE(data, nullptr);
    std::vector<std::string> children;
    for (const TiXmlElement* child = data->FirstChildElement(); child; child = child->NextSiblingElement())
        children.push_back(child->Value());
    EXPECT_THAT(children, ElementsAre("interface_panel_data", "dnevnik_data", "dialog_panel_data", "comics_data"));

    AspectHostScene loaded;
    ASSERT_TRUE(loaded.Init());
    ASSERT_TRUE(loaded.LoadGame(&document));
    EXPECT_THAT(loaded.GetAllTakenScreens(), ElementsAre(u"hall"));
    EXPECT_TRUE(loaded.IsInventoryOpen());
}

} // namespace
