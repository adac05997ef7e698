#include "tests/game/levels/level00/LevelTestEnv.h"

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/data/Random.h"
#include "game/GameLayer.h"
#include "tests/support/DemoGame.h"

namespace level00test {

namespace {

std::vector<std::string> CapturedLines(const std::string& captured) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < captured.size()) {
        std::size_t end = captured.find('\n', start);
        if (end == std::string::npos)
            end = captured.size();
        lines.push_back(captured.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

} // namespace

void LevelTest::SetUp() {
    m_host.UseGameFolder(testsupport::BuiltDemoGame());
    m_host.WriteProfile("Vorrel Demo", "fullscreen=\"0\"");
    m_host.Options().registerGameLayer = [this] {
        game::RegisterGameLayer();
        testsupport::RegisterTestScenes(m_scenes);
    };
    ASSERT_TRUE(m_host.Start());
    m_host.Pass();
    SeedRandom(7);
}

void LevelTest::TearDown() {
    m_level.reset();
}

bool LevelTest::Build(bool applySave, int stage) {
    if (stage != -2)
        m_host.Game().Command(kCmdSetSceneParameter, stage);
    bool built = false;
    ::testing::internal::CaptureStderr();
    m_level = std::make_unique<CLevel00_Raskopki21>();
    m_level->OnMessage(kMsgApplySaveFollows, applySave ? 1 : 0);
    built = m_level->Init();
    m_warnings = CapturedLines(::testing::internal::GetCapturedStderr());
    return built;
}

void LevelTest::Pass(std::uint32_t ms) {
    m_level->Update(m_now);
    if (CGameScreen* room = m_level->GetRootScreen()) {
        for (const auto& contact : room->contactObjects)
            m_level->UpdateObject(m_now, contact->object);
    }
    m_now += ms;
}

void LevelTest::PassFor(std::uint32_t ms) {
    for (std::uint32_t spent = 0; spent < ms; spent += 20)
        Pass();
}

int LevelTest::Alpha(const char16_t* contactId) {
    const EAniObject* object = Object(contactId);
    return object ? object->GetAlpha() : -1;
}

void LevelTest::AnswerTutorialYes() {
    CTutorialScene& tutorial = m_level->GetTutorial();
    Pass();
    tutorial.Start();
    ASSERT_TRUE(PassUntil([&] { return tutorial.IsAskingQuestion(); }));
    tutorial.OnLButtonDown(430, 350, 1);
    ASSERT_TRUE(PassUntil([&] { return tutorial.GetState() == CTutorialScene::kStateStep; }));
}

} // namespace level00test
