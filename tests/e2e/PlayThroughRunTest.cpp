// The bar played through: the real game object, booted in-process and headless on the generated
// demo game folder, is asked for scene 2 by a logos stand-in. The ten cups are pressed and go to
// the barman; the hall's sixteen finds are pressed in the order the paper lists them, which gives
// the clothes and lists the key items, each pressed where it lies; the fridge, the mouse hole and
// the cupboard are pressed and the mouse hole's key used on the cupboard; the game is left through
// the in-game menu with a save and continued from the main menu; the machine is entered by a
// press, the bottles and fruit slices held and pressed on their places, the machine switched on
// and its keys pressed in the order 3, 4, 5, 2, 1; its output pressed; the cocktail taken brings
// key 2, the farewell comics plays and scene 4 is asked for with stage 3, which the game refuses
// while it has no such scene. The walk's wall time and its slowest pass go to stdout.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/graphics/TextureManager.h"
#include "game/GameLayer.h"
#include "game/interface/InterfacePanelScene.h"
#include "game/levels/level01/Level001Scene.h"
#include "tests/game/support/FrontEndStandIns.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::GameHost;
using Outcome = inputscript::ScriptRunner::Outcome;
using Clock = std::chrono::steady_clock;

constexpr const char* kDemoTitle = "Vorrel Demo";

std::string At(int x, int y) {
    return std::to_string(x) + " " + std::to_string(y);
}

std::string Narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

class PlayThroughRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(testsupport::BuiltDemoGame() / "data" / "data_eng.pak"))
            << "the demo game folder is not generated";
        m_host.UseGameFolder(testsupport::BuiltDemoGame());
        m_host.WriteProfile(kDemoTitle, "fullscreen=\"0\" special_cursor=\"1\"");
        m_host.Options().registerGameLayer = [] {
            game::RegisterGameLayer();
            testsupport::RegisterLogosStandIn(kSceneLevel001);
        };
        m_hooks.afterPass = [this](std::int64_t) { NotePass(); };
    }

    Level001Scene* Bar() { return dynamic_cast<Level001Scene*>(m_host.Game().GetCurrentScene()); }
    int Value(const char16_t* name) {
        Level001Scene* bar = Bar();
        return bar ? bar->GetEventStore().GetEventValue(name) : -1;
    }
    bool Collected(const char16_t* id) {
        Level001Scene* bar = Bar();
        const CScreenItem* item = bar ? bar->FindItem(id, -1, false) : nullptr;
        return item && item->state != CScreenItem::kStateActive && item->state != CScreenItem::kStateNotActive;
    }

    // One texture a pass, so frames repeat exactly; the slowest pass is kept.
    void NotePass() {
        GlobalTextureManager().JoinWorker();
        const Clock::time_point now = Clock::now();
        const bool loading = m_host.Game().GetCurrentSceneId() != kSceneLevel001;
        if (!loading && m_lastPass != Clock::time_point{})
            m_slowestPass = std::max(m_slowestPass, now - m_lastPass);
        m_lastPass = now;
    }
    void Pass() {
        m_host.Pass();
        NotePass();
    }
    // Passes until the condition holds; false after twenty seconds of game time.
    template <typename Condition> bool PassUntil(Condition condition) {
        for (int pass = 0; pass < 700 && !condition(); ++pass)
            Pass();
        return condition();
    }
    void Run(const std::string& script) {
        const GameHost::ScriptRun run = m_host.RunScript(script, m_hooks);
        ASSERT_EQ(run.result.outcome, Outcome::ScriptEnded) << script;
    }
    bool Idle() {
        Level001Scene* bar = Bar();
        return bar && bar->IsInteractive() && !bar->IsDialogRunning() && bar->GetTakenQueueSize() == 0 &&
               bar->CountBusyContactObjects() == 0 && !bar->IsInventorySliding() && !bar->IsComicsPlaying() &&
               !bar->IsScreenFadeRunning();
    }
    void Press(int x, int y) {
        Pass();
        ASSERT_TRUE(PassUntil([&] { return Idle(); })) << "never idle before the press at " << At(x, y);
        Run("move " + At(x, y) + "\nwait 60\nclick " + At(x, y) + "\nwait 60\n");
    }
    // A point inside the item's take region.
    static bool PointIn(const CScreenItem& item, int& x, int& y) {
        for (int dy = 2; dy < 60; dy += 2)
            for (int dx = 2; dx < 60; dx += 2)
                if (item.ContainsPoint(static_cast<float>(item.x + dx), static_cast<float>(item.y + dy)) &&
                    item.ContainsPoint(static_cast<float>(item.x + dx + 4), static_cast<float>(item.y + dy + 4))) {
                    x = item.x + dx + 2;
                    y = item.y + dy + 2;
                    return true;
                }
        return false;
    }
    // The item pressed where it lies once the paper lists it; on until it is taken.
    void Take(const char16_t* id) {
        Level001Scene* bar = Bar();
        ASSERT_NE(bar, nullptr);
        CScreenItem* item = bar->FindItem(id, -1, false);
        ASSERT_NE(item, nullptr) << Narrow(id);
        Pass();
        ASSERT_TRUE(PassUntil([&] {
            return Idle() && item->state == CScreenItem::kStateActive &&
                   bar->FindItemSlot(item, InterfacePanelScene::kListFind, true) != -1;
        })) << Narrow(id)
            << " never listed (state " << item->state << ", stage " << bar->GetScreenStage() << ", on list "
            << bar->IsItemOnFindList(item) << ", idle " << Idle() << ", busy " << bar->CountBusyContactObjects()
            << " queue " << bar->GetTakenQueueSize() << " inter " << bar->IsInteractive() << ")";
        int x = 0;
        int y = 0;
        ASSERT_TRUE(PointIn(*item, x, y)) << Narrow(id);
        ASSERT_NO_FATAL_FAILURE(Press(x, y));
        ASSERT_TRUE(PassUntil([&] { return Collected(id); }))
            << Narrow(id) << " not taken by the press at " << At(x, y) << " (state " << item->state << ", minigame "
            << bar->IsMinigameMode() << ", held " << (bar->GetHeldItem() != nullptr) << ", visible "
            << (bar->GetAniObject(item->object) && bar->GetAniObject(item->object)->IsVisible()) << ", locked "
            << !item->lockTerms.empty() << ", screen " << Narrow(*bar->GetCurrentScreenId()) << ")";
    }
    // A key item revealed by a use: pressed once it is active, the scene idle and the paper lists it.
    void TakeKeyItem(const char16_t* id) {
        Level001Scene* bar = Bar();
        ASSERT_NE(bar, nullptr);
        CScreenItem* item = bar->FindItem(id, -1, false);
        ASSERT_NE(item, nullptr) << Narrow(id);
        ASSERT_TRUE(PassUntil([&] { return Idle() && item->state == CScreenItem::kStateActive; }))
            << Narrow(id) << " never active (state " << item->state << ")";
        ASSERT_NO_FATAL_FAILURE(Take(id));
        ASSERT_TRUE(PassUntil([&] { return Idle(); }));
    }
    // Every find of the hall, in the order the paper lists them.
    void TakeListedFinds() {
        Level001Scene* bar = Bar();
        ASSERT_NE(bar, nullptr);
        for (int round = 0; round < 40; ++round) {
            int left = 0;
            const CScreenItem* next = nullptr;
            const auto look = [&] {
                left = 0;
                next = nullptr;
                for (const char16_t* id : kFinds) {
                    CScreenItem* item = bar->FindItem(id, -1, false);
                    if (!item || item->state != CScreenItem::kStateActive)
                        continue;
                    ++left;
                    if (!next && bar->FindItemSlot(item, InterfacePanelScene::kListFind, true) != -1)
                        next = item;
                }
                return Idle() && (left == 0 || next);
            };
            ASSERT_TRUE(PassUntil(look)) << left << " finds left and none listed";
            if (left == 0)
                return;
            const std::u16string id = next->id;
            ASSERT_NO_FATAL_FAILURE(Take(id.c_str()));
        }
        FAIL() << "the finds never ran out";
    }
    // The item taken from the open inventory, then a press on the point.
    void UseItemAt(const char16_t* id, int x, int y) {
        Level001Scene* bar = Bar();
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(PassUntil([&] { return Idle(); }));
        if (!bar->IsInventoryOpen()) {
            bar->SetInventoryOpen(true, false, false, 0, -1);
            ASSERT_TRUE(PassUntil([&] { return bar->IsInventoryOpen() && !bar->IsInventorySliding(); }));
        }
        // A screen change asked for in the last pass starts its fade only in the next one.
        Pass();
        ASSERT_TRUE(PassUntil([&] { return Idle() && bar->IsInventoryOpen(); }));
        CScreenItem* item = bar->FindItem(id, -1, false);
        ASSERT_NE(item, nullptr);
        const int place = bar->FindItemSlot(item, InterfacePanelScene::kListInventory, true);
        ASSERT_NE(place, -1) << Narrow(id) << " not in the inventory";
        int sx = 0;
        int sy = 0;
        bar->GetSlotPositionInt(InterfacePanelScene::kListInventory, true, place, sx, sy);
        Run("move " + At(sx, sy) + "\nclick " + At(sx, sy) + "\nwait 60\n");
        ASSERT_EQ(bar->GetHeldItem(), item) << Narrow(id);
        Run("move " + At(x, y) + "\nclick " + At(x, y) + "\nwait 60\n");
        ASSERT_EQ(bar->GetHeldItem(), nullptr)
            << Narrow(id) << " still held after the press at " << At(x, y) << " (state " << item->state << ", stage "
            << bar->GetScreenStage() << ", by click " << bar->IsCollectByClick() << ")";
    }

    static constexpr const char16_t* kFinds[] = {u"obj_glass",  u"obj_fork",      u"obj_spoon",   u"obj_hat",
                                                 u"obj_candle", u"obj_horseshoe", u"obj_dice",    u"obj_cards",
                                                 u"obj_pipe",   u"obj_coin",      u"obj_boot",    u"obj_lamp",
                                                 u"obj_bell",   u"obj_feather",   u"obj_key_old", u"obj_mug"};

    GameHost m_host;
    GameHost::ScriptHooks m_hooks;
    Clock::time_point m_lastPass{};
    Clock::duration m_slowestPass{};
};

TEST_F(PlayThroughRun, TheBarFromItsStartToTheRequestForTheNextLevel) {
    const Clock::time_point start = Clock::now();
    ASSERT_TRUE(m_host.Start());
    ::testing::internal::CaptureStderr();

    // The start comics runs out; the barman's line; the cups paper; the ten cups pressed where
    // they lie and handed over.
    ASSERT_NO_FATAL_FAILURE(Run("when scene 2\n"));
    ASSERT_TRUE(PassUntil([&] { return Bar() && Bar()->GetGroupState() == GameScene::kGroupCollecting && Idle(); }));
    for (int i = 1; i <= Level001Scene::kCupCount; ++i) {
        const std::u16string id =
            u"mod_it_id_beer_cup" +
            (i == 10 ? std::u16string(u"10") : std::u16string(1, static_cast<char16_t>(u'0' + i)));
        CScreenItem* cup = Bar()->FindItem(id, -1, false);
        ASSERT_NE(cup, nullptr) << i;
        int x = 0;
        int y = 0;
        ASSERT_TRUE(PointIn(*cup, x, y)) << i;
        Run("move " + At(x, y) + "\nwait 100\nclick " + At(x, y) + "\nwait 400\n");
    }
    ASSERT_TRUE(
        PassUntil([&] { return Value(u"beer_cups_given") == 1 && Bar()->GetCupDeliveryStep() == 4 && Idle(); }));
    ASSERT_FALSE(Bar()->IsGroupModeActive());

    // The hall's finds; their end gives the clothes and puts the key items on the paper: the
    // recipe's first half, the board, the fruit from the fridge, the mouse hole's key and the gin
    // from the cupboard it opens.
    ASSERT_NO_FATAL_FAILURE(TakeListedFinds());
    ASSERT_TRUE(PassUntil([&] { return Collected(u"id_odezhda") && Idle(); }))
        << "the finds gave no clothes (stage " << Bar()->GetScreenStage() << ")";
    ASSERT_NO_FATAL_FAILURE(TakeKeyItem(u"id_cxema1"));
    ASSERT_NO_FATAL_FAILURE(TakeKeyItem(u"id_kuh_doska_and_knife"));
    ASSERT_NO_FATAL_FAILURE(Press(880, 480));
    ASSERT_EQ(Value(u"open_xolodilnik"), 1);
    ASSERT_NO_FATAL_FAILURE(TakeKeyItem(u"id_lemon_dolka"));
    ASSERT_NO_FATAL_FAILURE(TakeKeyItem(u"id_orange_dolka"));
    ASSERT_NO_FATAL_FAILURE(Press(661, 619));
    ASSERT_EQ(Value(u"key_from_norka"), 1);
    ASSERT_NO_FATAL_FAILURE(TakeKeyItem(u"id_key_norka"));
    ASSERT_NO_FATAL_FAILURE(UseItemAt(u"id_key_norka", 70, 400));
    ASSERT_TRUE(PassUntil([&] { return Idle(); }));
    ASSERT_EQ(Value(u"shkaf_open"), 1);
    ASSERT_NO_FATAL_FAILURE(TakeKeyItem(u"id_jin"));

    // Left through the in-game menu with a save and continued from the main menu.
    ASSERT_TRUE(PassUntil([&] { return Idle(); }));
    ASSERT_NO_FATAL_FAILURE(
        Run("key Escape\nwait 1000\nclick 512 400\nwait 800\nmove 512 396\nclick 512 400\nwhen scene 14\nwait 1000\n"
            "click 747 430\nwhen scene 2\n"));
    Level001Scene* bar = Bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsIntroSuppressed());
    EXPECT_EQ(Value(u"beer_cups_given"), 1);
    EXPECT_EQ(Value(u"shkaf_open"), 1);
    EXPECT_TRUE(Collected(u"id_jin"));
    EXPECT_TRUE(Collected(u"obj_glass"));

    // The machine: the second recipe half and the two bottles beside it; the bottles and the
    // fruit go in; the switch raises the keys; 3, 4, 5, 2, 1 pour the cocktail.
    ASSERT_NO_FATAL_FAILURE(Press(540, 340));
    ASSERT_TRUE(PassUntil([&] { return Idle() && Bar()->GetViewState() == Level001Scene::kViewMachine; }));
    ASSERT_NO_FATAL_FAILURE(TakeKeyItem(u"id_cxema2"));
    // Each bottle and fruit slice taken from the strip and pressed on its place in the machine.
    ASSERT_NO_FATAL_FAILURE(UseItemAt(u"id_jin", 370, 190));
    ASSERT_NO_FATAL_FAILURE(UseItemAt(u"id_lemon_dolka", 395, 85));
    ASSERT_NO_FATAL_FAILURE(UseItemAt(u"id_orange_dolka", 465, 85));
    ASSERT_NO_FATAL_FAILURE(TakeKeyItem(u"id_brendy"));
    ASSERT_NO_FATAL_FAILURE(UseItemAt(u"id_brendy", 320, 190));
    ASSERT_NO_FATAL_FAILURE(TakeKeyItem(u"id_grenadine"));
    ASSERT_NO_FATAL_FAILURE(UseItemAt(u"id_grenadine", 420, 190));
    ASSERT_TRUE(PassUntil([&] { return Idle(); }));
    for (const char16_t* name : {u"brendy_insert", u"jin_insert", u"grenadine_insert", u"lemon_dolka_insert",
                                 u"orange_dolka_insert", u"cxema1_take", u"cxema2_take", u"recept_complete"})
        EXPECT_EQ(Value(name), 1) << Narrow(name);
    ASSERT_NO_FATAL_FAILURE(Press(540, 330));
    ASSERT_TRUE(PassUntil([&] { return Idle() && Bar()->IsMinigameMode() && Bar()->GetKeySparkleWait() == 0; }));
    EXPECT_EQ(Value(u"onoff_value"), 1);
    for (const int x : {515, 555, 591, 475, 435})
        ASSERT_NO_FATAL_FAILURE(Press(x, 529));
    EXPECT_EQ(Value(u"apparat_buttons_combo"), 5);
    EXPECT_EQ(Value(u"coctail_is_complete"), 1);
    ASSERT_NO_FATAL_FAILURE(Press(575, 620));
    ASSERT_TRUE(PassUntil([&] { return Idle() && Value(u"coctail_out") == 1; }));

    // The cocktail taken brings key 2 with it; the farewell comics runs out and asks for scene 4.
    ASSERT_NO_FATAL_FAILURE(TakeKeyItem(u"id_nedo_coctail"));
    int farewell = -1;
    bool asked = false;
    for (int pass = 0; pass < 1500 && !asked; ++pass) {
        Pass();
        if (Level001Scene* level = Bar(); level && level->GetViewState() == Level001Scene::kViewFinishComics)
            farewell = level->GetEventStore().GetEventValue(u"comics_end");
        asked =
            m_host.Game().GetTargetSceneId() == kSceneLevel003 || m_host.Game().GetCurrentSceneId() != kSceneLevel001;
    }
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(farewell, 3);
    EXPECT_EQ(Value(u"key2_take"), 1);
    EXPECT_EQ(Value(u"coctail_take"), 1);
    EXPECT_EQ(m_host.Game().GetDialogSystem().GetEventValue(u"main_pers_change_clothes"), 1);
    const std::string refused = "warning: scene 4 cannot be shown";
    EXPECT_TRUE(asked || errors.rfind(refused, 0) == 0) << errors;
    EXPECT_TRUE(errors.empty() || (errors.rfind(refused, 0) == 0 && errors.find('\n') == errors.size() - 1)) << errors;

    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double slowest = std::chrono::duration<double, std::milli>(m_slowestPass).count();
    std::printf("bar play-through: %.2f s wall time, slowest pass outside loading %.2f ms\n", wall, slowest);
    EXPECT_EQ(m_host.Shutdown(), 0);
}

} // namespace
