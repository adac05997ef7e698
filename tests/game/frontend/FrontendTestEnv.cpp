/*
 * Support for the menu screen tests: it starts a game on a demo pack, feeds a screen mouse input
 * and time, and records what comes out. A test may first choose a pack with UsePack, then calls
 * StartGame, and only then writes profiles or draws, as both use the running game. RecordingGame
 * keeps the commands sent to the game and EventRecorder the events of a screen. Time is passed in
 * by the caller and moved on by the helpers, so no test waits on a real clock.
 */
#include "tests/game/frontend/FrontendTestEnv.h"

#include "engine/core/EngineReset.h"
#include "engine/core/EntryPoint.h"
#include "engine/core/GameCodes.h"
#include "engine/core/GameTitle.h"
#include "engine/core/SceneRegistry.h"
#include "engine/data/DataPack.h"
#include "engine/data/Random.h"
#include "engine/data/TextTable.h"
#include "engine/graphics/RenderWindow.h"
#include "engine/scene/Button.h"
#include "game/frontend/MMBaseScene.h"
#include "game/frontend/MMChangePlayerScene.h"
#include "game/frontend/MMOptionsScene.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "tests/support/ButtonCentre.h"
#include "tests/support/DemoGame.h"

#include <sstream>

namespace fetest {

namespace fs = std::filesystem;

namespace {
constexpr const char* kDemoTitle = "Vorrel Demo";
} // namespace

// Records before passing on, so a command sent from within the base call through this object is
// listed after the one that caused it. The parameter is cut to int in the record only; the game
// gets it whole.
int RecordingGame::Command(int code, std::intptr_t parameter) {
    commands.emplace_back(code, static_cast<int>(parameter));
    return EGame::Command(code, parameter);
}

// Returns what was recorded since the last call and empties the list. Queries and cursor changes
// are dropped, so tests can compare the exact list of commands that change something.
std::vector<std::pair<int, int>> RecordingGame::TakeCommands() {
    std::vector<std::pair<int, int>> out;
    for (const auto& command : commands) {
        const int code = command.first;
        const bool query = code == kCmdGetTargetScene || code == kCmdGetSceneParameter || code == kCmdGetMusicTrack ||
                           code == kCmdGetMusicVolume || code == kCmdGetSoundVolume || code == kCmdGetSfxVolume;
        if (code != kCmdSetCursorKind && !query)
            out.push_back(command);
    }
    commands.clear();
    return out;
}

FrontendTest::FrontendTest() : m_gameFolder(testsupport::BuiltDemoGame()), m_pack(testsupport::BuiltDemoPack()) {}

// Restart calls this too, so it must cope with a game that is already gone.
void FrontendTest::TearDown() {
    if (m_game) {
        m_game->Shutdown();
        m_game.reset();
    }
}

// The game goes first, then the engine state it used, then its saved files. The chosen pack is
// kept, and StartGame has to be called again.
void FrontendTest::Restart() {
    TearDown();
    ResetEngineState();
    std::filesystem::remove_all(m_home.Path() / "Vorrel");
}

// Writes a changed copy of the demo pack and makes it the one StartGame opens next; a game already
// running is not touched. An entry given in both lists ends up with the new content.
void FrontendTest::UsePack(const std::set<std::u16string>& leaveOut,
                           const std::vector<std::pair<std::u16string, std::string>>& extra) {
    const testsupport::PackEntries entries = testsupport::DemoPackEntries(extra, {leaveOut.begin(), leaveOut.end()});
    m_pack = m_packFolder.Path() / "data_eng.pak";
    ASSERT_TRUE(testsupport::WritePack(entries, m_pack));
}

// The order matters: the pack must be open before texts are loaded from it, and the title is
// looked up in those texts before the application starts.
bool FrontendTest::StartGame() {
    GlobalDataPack().Close();
    EXPECT_TRUE(GlobalDataPack().Open(m_pack));
    ETextTable::Instance().Load(u"rus", u"common_texts.xml");
    SetGameTitle(ETextTable::Instance().GetText(u"id_dlg_text_interface_init_params_00165"));
    m_game = std::make_unique<RecordingGame>();
    const bool started = InitApplication(*m_game);
    // The menu hosts load the captions' texts; the screens are tested without them too.
    ETextTable::Instance().Load(u"rus", u"mainmenu_texts.xml");
    // Drops the commands of the start itself, so a test sees only those it caused.
    m_game->commands.clear();
    return started;
}

void FrontendTest::RegisterStandIns() {
    for (int id : {kSceneLoading, kSceneLevel001, kSceneLevel002, kSceneLevel00Excavation})
        SceneRegistry::Instance().Register(id, [](const SceneBuildContext&) -> std::unique_ptr<EAbstractScene> {
            return std::make_unique<StandInScene>();
        });
}

fs::path FrontendTest::UserFolder() const {
    return m_home.Path() / "Vorrel" / kDemoTitle;
}

// Each profile is written as name, name:level or name:level:state. "player:3:1" gives level 3 and
// state 1, "player:3" state 0, and "player::1" a save without a level number. A bare "player" is
// listed but gets no save file. The game must be running, as it reloads the list at the end.
void FrontendTest::WriteProfiles(const std::vector<std::string>& profiles, const std::string& current) {
    fs::create_directories(UserFolder());
    std::ostringstream out;
    out << "<object><object_params><param name=\"current_profile\" value=\"" << current << "\" param=\"\" />";
    int number = 1;
    for (const std::string& entry : profiles) {
        const std::size_t colon = entry.find(':');
        const std::string name = entry.substr(0, colon);
        const std::string file = "profile" + std::to_string(number++) + ".xml";
        out << "<param name=\"profile\" value=\"" << name << "\" param=\"" << file << "\"><settings /></param>";
        if (colon == std::string::npos)
            continue;
        const std::size_t second = entry.find(':', colon + 1);
        // Without a second colon the length wraps to a huge count, which substr cuts at the end of
        // the string: "player:3" gives "3".
        const std::string level = entry.substr(colon + 1, second - colon - 1);
        const std::string state = second == std::string::npos ? "0" : entry.substr(second + 1);
        std::string save = "<root_save_data><common_data";
        if (!level.empty())
            save += " level_number=\"" + level + "\"";
        save += " /><user_data state=\"" + state + "\" /></root_save_data>";
        ASSERT_TRUE(platform::files::WriteFileAtomically(UserFolder() / file, save.data(), save.size()));
    }
    out << "</object_params></object>";
    const std::string text = out.str();
    ASSERT_TRUE(platform::files::WriteFileAtomically(UserFolder() / "profiles.xml", text.data(), text.size()));
    m_game->GetProfiles().Load(CProfilesData::kFileName);
    m_game->commands.clear();
}

// Draws one frame and reads it back. With no game or renderer it records a failure and returns an
// empty buffer instead of crashing.
platform::gfx::PixelBuffer FrontendTest::RenderScene(EAbstractScene& scene) {
    platform::gfx::PixelBuffer frame;
    platform::gfx::Renderer* renderer = m_game ? m_game->GetRenderWindow()->GetRenderer() : nullptr;
    EXPECT_NE(renderer, nullptr);
    if (!renderer)
        return frame;
    // The blend mode is renderer state, so it is set anew in case an earlier frame left another.
    renderer->SetBlendMode(platform::gfx::BlendMode::Normal);
    renderer->Clear();
    scene.Render(m_game->GetSprite());
    renderer->Present();
    EXPECT_TRUE(renderer->ReadPixels(frame));
    return frame;
}

// The clock moves before each update and the caller's now keeps the result, so calls follow on
// from each other. The time is rounded up to whole steps: 100 ms in steps of 40 makes three
// updates and 120 ms. The step must be above zero.
void Updates(EAbstractScene& scene, std::uint32_t& now, int ms, int stepMs) {
    for (int passed = 0; passed < ms; passed += stepMs) {
        now += static_cast<std::uint32_t>(stepMs);
        scene.Update(now);
    }
}

// Sends the move first, so the screen knows what is under the cursor before the press. The updates
// after the release give a delayed reaction time to happen.
void Click(EAbstractScene& scene, int x, int y, std::uint32_t& now) {
    scene.OnMouseMove(x, y, 0);
    scene.OnLButtonDown(x, y, 1);
    scene.OnLButtonDown2(x, y, 1);
    scene.OnLButtonUp(x, y, 0);
    Updates(scene, now, 400);
}

// The button is looked up on the screen but the mouse goes to the host, which may be another scene
// that holds it. Both can be the same object.
void ClickButton(EAbstractScene& host, CMMBaseScene& screen, int button, std::uint32_t& now) {
    EButton* object = screen.GetButtonObject(button);
    ASSERT_NE(object, nullptr) << "no button " << button;
    const std::optional<testsupport::ScreenPoint> centre = testsupport::ButtonCentre(*object);
    ASSERT_TRUE(centre) << "no centre on button " << button;
    Click(host, centre->x, centre->y, now);
}

// Slider and row events add a value as well; others add only an id, so the two lists need not
// match by index. Without an answer function the event counts as handled.
bool EventRecorder::OnEvent(void*, event_system::CEvent* event) {
    if (event == nullptr)
        return false;
    ids.push_back(event->m_type);
    if (const auto* slider = dynamic_cast<const CMMOptionsSceneEvent*>(event))
        values.push_back(slider->m_value);
    else if (const auto* row = dynamic_cast<const CMMChangePlayerEvent*>(event))
        values.push_back(row->m_index);
    return answer ? answer(event) : true;
}

void EventRecorder::Listen(event_system::CEventPublisher& publisher, std::initializer_list<int> codes) {
    for (int code : codes)
        publisher.Subscribe(code, this);
}

// Every non-empty line on stderr counts as a warning. A failed ASSERT in the body leaves only the
// body, so the capture still ends. Calls must not nest, as GoogleTest allows one stderr capture at
// a time.
std::vector<std::string> WarningsDuring(const std::function<void()>& body) {
    ::testing::internal::CaptureStderr();
    body();
    const std::string text = ::testing::internal::GetCapturedStderr();
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

} // namespace fetest
