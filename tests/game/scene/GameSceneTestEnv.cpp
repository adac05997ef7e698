/*
 * Runs a real game object with a headless window, sound and texts over a pack cut from the demo
 * game, so that tests can drive a level and look at its pixels. SetUp makes the window first and
 * the pack before sound and the main events; the test then calls BuildLevel or makes a level
 * itself. Frame draws through the game's renderer and gives back what was drawn. TearDown drops
 * the level before the sound and the game object.
 */
#include "tests/game/scene/GameSceneTestEnv.h"

#include "engine/audio/SoundMaster.h"
#include "engine/core/GameCodes.h"
#include "engine/data/Random.h"
#include "engine/data/TextTable.h"
#include "engine/graphics/TextureManager.h"
#include "tests/support/DemoGame.h"

namespace scenetest {

namespace gfx = platform::gfx;

void TestLevel::OnDrawHeldItem(CScreenItem* held, PointF& point) {
    titleDraws.push_back({held, point});
}

bool TestLevel::ReadModel(const TiXmlElement* root) {
    if (!ReadLevelModel(root, this, m_level, &m_levelTitle))
        return false;
    m_currentScreenIndex = 0;
    // The model keeps ownership of the screen and must hold at least one, since front() needs an
    // element.
    m_currentScreen = m_rootScreen = m_level.screens.front().get();
    return true;
}

void GameSceneTest::SetUp() {
    ASSERT_TRUE(m_platform.Started());
    m_game = std::make_unique<EGame>();
    ASSERT_TRUE(m_game->CreateRenderWindow(u"game scene tests", 1024, 768, false));
    UsePackFromDemo([](const std::u16string&) { return true; });
    ASSERT_TRUE(GlobalSoundMaster().Init());
    // The game-wide events, as start-up loads them and a scene change sets the costume.
    ASSERT_TRUE(m_game->GetDialogSystem().Load(u"main_events.xml", EGameDialogSystem::kDefaultSound));
    m_game->GetDialogSystem().SetEventValue(u"main_pers_change_clothes", 0);
    // A fixed seed makes random choices repeat from run to run.
    SeedRandom(7);
}

void GameSceneTest::TearDown() {
    m_level.reset();
    GlobalSoundMaster().FreeAll();
    // The game object releases the textures and its window while the platform is up.
    m_game.reset();
    m_pack.reset();
}

std::string GameSceneTest::DemoEntry(const std::u16string& name) {
    return testsupport::DemoPackEntry(name);
}

void GameSceneTest::UsePackFromDemo(const std::function<bool(const std::u16string&)>& keep,
                                    const std::vector<std::pair<std::u16string, std::string>>& replaced) {
    const testsupport::PackEntries entries = testsupport::DemoPackEntries(replaced, {}, keep);
    // The old pack closes the global one when it goes, so it goes first.
    m_pack.reset();
    m_pack = std::make_unique<testsupport::ScopedPack>(entries);
    // A test may change packs after SetUp, so the former pack's texts are dropped before loading.
    ETextTable::Instance().Clear();
    ETextTable::Instance().Load(u"rus", u"common_texts.xml");
}

bool GameSceneTest::BuildLevel() {
    m_level = std::make_unique<TestLevel>();
    bool built = false;
    m_warnings = leveltest::Warnings([&] {
        // Warnings from the message and from Init are both captured; m_level stays set even when
        // Init fails.
        m_level->OnMessage(kMsgApplySaveFollows, 0);
        built = m_level->Init();
    });
    return built;
}

gfx::PixelBuffer GameSceneTest::Frame(const std::function<void(const SpriteHolder&)>& draw) {
    gfx::PixelBuffer frame;
    gfx::Renderer* renderer = m_game->GetRenderWindow() ? m_game->GetRenderWindow()->GetRenderer() : nullptr;
    EXPECT_NE(renderer, nullptr);
    // EXPECT does not leave the function, so this check does, with an empty frame.
    if (!renderer)
        return frame;
    SpriteHolder holder;
    holder.renderer = renderer;
    renderer->SetBlendMode(gfx::BlendMode::Normal);
    renderer->Clear();
    draw(holder);
    renderer->Present();
    EXPECT_TRUE(renderer->ReadPixels(frame));
    return frame;
}

} // namespace scenetest
