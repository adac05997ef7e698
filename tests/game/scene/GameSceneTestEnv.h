#pragma once

#include "engine/core/Game.h"
#include "game/scene/GameScene.h"
#include "platform/Graphics.h"
#include "tests/game/scene/LevelModelTestEnv.h"
#include "tests/support/HeadlessPlatform.h"
#include "tests/support/Packs.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace scenetest {

constexpr const char16_t* kDemoParams = u"levels/demo01_init_params.xml";

// A level with no script of its own: it records where the title would be drawn and reaches
// the state the tests check.
class TestLevel : public GameScene {
public:
    // As every level's Init: the game scene's loading through the level's parameter file.
    bool Init() override { return LoadDialogResources(paramFile); }
    void OnDrawHeldItem(CScreenItem* held, PointF& point) override;
    bool KeepHoverTitle() override { return keepTitle; }

    // Puts an item into the hand as the panel does.
    void HoldItem(CScreenItem* item) { m_heldItem = item; }
    // A model read from XML text without objects, its first screen current.
    bool ReadModel(const TiXmlElement* root);
    const std::vector<int>& Timers() const { return m_timers; }
    const PanelButtonCaption& BackCaption() const { return InterfacePanelScene::m_captions[kCaptionBack]; }
    void SetGroupItems(std::vector<std::u16string> ids) { m_groupItemIds = std::move(ids); }
    void SetCursorShown(bool shown) { m_cursorVisible = shown; }

    struct TitleDraw {
        CScreenItem* held = nullptr;
        PointF point;
    };
    std::vector<TitleDraw> titleDraws;
    bool keepTitle = false;
    std::u16string paramFile = kDemoParams;

private:
    std::vector<int> m_timers{m_penaltyTimer, m_graceTimer, m_fadeTimers[0], m_fadeTimers[1], m_fadeTimers[2]};
};

// A headless window and a game object on the built demo game's pack (or one made from it), its
// common texts and sound; the level is built by the test.
class GameSceneTest : public ::testing::Test {
public:
    // The text of a demo pack entry.
    static std::string DemoEntry(const std::u16string& name);

protected:
    void SetUp() override;
    void TearDown() override;

    // A pack of the demo entries that keep() accepts, with some replaced or added (name, text).
    void UsePackFromDemo(const std::function<bool(const std::u16string&)>& keep,
                         const std::vector<std::pair<std::u16string, std::string>>& replaced = {});
    // Builds the level as the game object does (message 20 first, then its Init); the warnings on
    // the way are kept.
    bool BuildLevel();
    platform::gfx::PixelBuffer Frame(const std::function<void(const SpriteHolder&)>& draw);

    testsupport::HeadlessPlatform m_platform;
    testsupport::ScopedGameFolder m_gameFolder{testsupport::BuiltDemoGame()};
    std::unique_ptr<EGame> m_game;
    std::unique_ptr<testsupport::ScopedPack> m_pack;
    std::unique_ptr<TestLevel> m_level;
    std::vector<std::string> m_warnings;
};

} // namespace scenetest
