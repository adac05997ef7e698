#include "tests/engine/core/GameTestEnv.h"

#include "engine/core/EntryPoint.h"
#include "engine/core/GameCodes.h"
#include "engine/core/GameTitle.h"
#include "engine/core/InputState.h"
#include "engine/data/DataPack.h"
#include "engine/data/Strings.h"
#include "engine/data/TextTable.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "tests/support/WavWriter.h"
#include "tools/pack_builder/PackWriter.h"

#include <tinyxml.h>

#include <algorithm>

namespace gametest {

std::vector<std::string> SceneLog::Take(const std::vector<std::string>& skipPrefixes) {
    std::vector<std::string> out;
    for (std::string& line : lines) {
        bool skip = false;
        for (const std::string& prefix : skipPrefixes)
            skip = skip || line.starts_with(prefix);
        if (!skip)
            out.push_back(std::move(line));
    }
    lines.clear();
    return out;
}

TestScene::TestScene(int sceneId, SceneLog& log, const SceneBuildContext& context) : id(sceneId), m_log(log) {
    std::string line = "new " + std::to_string(id);
    if (context.levelTitle)
        line += " title=" + Utf8FromWide(context.levelTitle->titleText);
    Log(line);
}

TestScene::~TestScene() {
    Log("delete " + std::to_string(id));
}

void TestScene::Log(const std::string& line) {
    m_log.lines.push_back(line);
}

bool TestScene::Init() {
    Log("init " + std::to_string(id));
    return true;
}

void TestScene::Update(std::uint32_t now) {
    m_log.updates.emplace_back(id, now);
    if (m_log.onUpdate)
        m_log.onUpdate(id, now);
}

int TestScene::OnMessage(int message, int parameter) {
    Log("msg " + std::to_string(id) + " " + std::to_string(message) + " " + std::to_string(parameter));
    const auto it = m_log.answers.find({id, message});
    return it == m_log.answers.end() ? -1 : it->second;
}

void TestScene::OnBecameCurrent() {
    Log("current " + std::to_string(id));
}

void TestScene::OnPause(bool paused) {
    Log("pause " + std::to_string(id) + " " + std::to_string(paused ? 1 : 0));
}

namespace {
std::string Point(int x, int y, int keys) {
    return std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(keys);
}
} // namespace

int TestScene::OnLButtonDown(int x, int y, int keys) {
    Log("ldown " + Point(x, y, keys));
    return 5;
}

int TestScene::OnLButtonDown2(int x, int y, int keys) {
    Log("ldown2 " + Point(x, y, keys));
    return -1;
}

int TestScene::OnLButtonUp(int x, int y, int keys) {
    Log("lup " + Point(x, y, keys));
    return -1;
}

int TestScene::OnRButtonDown(int x, int y, int keys) {
    Log("rdown " + Point(x, y, keys));
    return -1;
}

void TestScene::OnMouseMove(int x, int y, int keys) {
    const EInputState* input = InputStatePointer;
    Log("move " + Point(x, y, keys) +
        (input ? " prev=" + std::to_string(input->mouseX) + "," + std::to_string(input->mouseY) : std::string()));
}

void TestScene::OnKeyDown(int keyCode, int keyData) {
    Log("key " + std::to_string(keyCode) + " " + std::to_string(keyData));
}

void TestScene::OnKeyUp(int keyCode, int keyData) {
    Log("keyup " + std::to_string(keyCode) + " " + std::to_string(keyData));
}

void TestScene::OnChar(int character, int) {
    Log("char " + std::to_string(character));
}

bool TestGameScene::LoadGame(const TiXmlDocument* document) {
    const TiXmlElement* root = document ? document->FirstChildElement("root_save_data") : nullptr;
    const TiXmlElement* user = root ? root->FirstChildElement("user_data") : nullptr;
    const char* state = user ? user->Attribute("state") : nullptr;
    Log("load " + std::to_string(id) + " state=" + (state ? state : "none"));
    return root != nullptr;
}

void RegisterTestScenes(SceneLog& log) {
    static constexpr int kGameScenes[] = {2, 3, 4, 5, 7, 8, 10, 11, 12, 13, 16, 17, 18, 19};
    for (int id = kFirstSceneId; id <= kLastSceneId; ++id) {
        const bool game = std::find(std::begin(kGameScenes), std::end(kGameScenes), id) != std::end(kGameScenes);
        SceneRegistry::Instance().Register(id, [id, game, &log](const SceneBuildContext& context) {
            std::unique_ptr<EAbstractScene> scene;
            if (game)
                scene = std::make_unique<TestGameScene>(id, log, context);
            else
                scene = std::make_unique<TestScene>(id, log, context);
            return scene;
        });
    }
}

std::vector<std::uint8_t> Bytes(std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

namespace {
std::vector<std::uint8_t> Png(int width, int height, std::uint32_t argb) {
    platform::gfx::PixelBuffer image;
    image.Resize(width, height, argb);
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(platform::gfx::EncodePng(image, bytes));
    return bytes;
}
// The game-wide events the diary's pages wait for.
std::string DiaryEvents() {
    std::string out;
    for (const char* name :
         {"open_bookmarks_state", "dnevnik_open_recept", "recept_1half_take", "recept_2half_take", "banker_scheme_take",
          "bank_poezd_scheme", "kuznica_podkova1_take", "kuznica_podkova2_take", "sherif_richagi",
          "hizhina_dnevnik_take", "indeez_scheme_take", "dnevnik_medalion1", "indeez_letter_take", "dnevnik_medalion2",
          "shaxta_scheme", "temple_posox", "temple_gudget", "indeez_return_key"})
        out += std::string("<event name=\"") + name + "\" value=\"0\"/>";
    return out;
}

// A 1x1 32-bit icon file.
std::vector<std::uint8_t> IconFile() {
    std::vector<std::uint8_t> bytes;
    auto put16 = [&](unsigned v) {
        bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto put32 = [&](unsigned v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    put16(0);
    put16(1);
    put16(1);
    bytes.insert(bytes.end(), {1, 1, 0, 0});
    put16(1);
    put16(32);
    put32(48);
    put32(22);
    put32(40);
    put32(1);
    put32(2);
    put16(1);
    put16(32);
    for (int i = 0; i < 6; ++i)
        put32(0);
    put32(0xFFFFFFFFu);
    put32(0);
    return bytes;
}

} // namespace

std::vector<std::pair<std::u16string, std::vector<std::uint8_t>>> StartablePackEntries() {
    return {
        {u"data\\scr_eng\\common_texts.xml",
         Bytes("<?xml version=\"1.0\" encoding=\"UTF-8\"?><texts language=\"rus\">"
               "<text id=\"id_dlg_text_interface_init_params_00165\"><value>Test Game</value></text>"
               "<text id=\"id_ch_return\"><value>Return</value></text>"
               "<text id=\"id_level_2\"><value>Town</value></text></texts>")},
        {u"data\\scr_eng\\main_events.xml",
         Bytes(std::string("<game_dialog_system><actors><actor name=\"hero\"/></actors><events_list>"
                           "<event name=\"main_pers_change_clothes\" value=\"5\"/>"
                           "<event name=\"return_to_temple_from_indeez2\" value=\"0\"/>") +
               DiaryEvents() + "</events_list><dialogs_list/></game_dialog_system>")},
        {u"data\\scr_eng\\loading_data.xml",
         Bytes("<title_data><load_title x=\"10\" y=\"20\" text=\"id_loading\"/>"
               "<level_title id=\"2\"><title x=\"1\" y=\"2\" text=\"id_level_2\"/></level_title>"
               "<level_title id=\"111\"><title x=\"3\" y=\"4\" text=\"id_ch_return\"/></level_title>"
               "</title_data>")},
        {u"data\\anim\\cursor\\cursor.xml",
         Bytes("<animation_set><animation><frame>cursor/arrow.png</frame></animation>"
               "<animation><frame>cursor/hand.png</frame></animation></animation_set>")},
        {u"data\\tex\\cursor\\arrow.png", Png(4, 4, 0xFFFFFFFFu)},
        {u"data\\tex\\cursor\\hand.png", Png(4, 4, 0xFF00FF00u)},
        {u"data\\anim\\interface1\\black_point.xml",
         Bytes("<animation_set><animation><frame>interface1/black.png</frame></animation></animation_set>")},
        {u"data\\tex\\interface1\\black.png", Png(1, 1, 0xFF000000u)},
    };
}

bool WritePack(const std::vector<std::pair<std::u16string, std::vector<std::uint8_t>>>& entries,
               const std::filesystem::path& file) {
    PackWriter writer;
    for (const auto& [name, bytes] : entries)
        writer.Add(name, bytes);
    std::filesystem::create_directories(file.parent_path());
    return writer.Write(file);
}

GameTest::GameTest() : m_xdg("XDG_DATA_HOME", m_home.Path().string()) {}

void GameTest::SetUp() {
    platform::clock::UseManualClock(5'000'000);
    ASSERT_TRUE(platform::Init(platform::BackendKind::Headless));
    platform::gfx::SetHeadlessDisplay(1280, 1024);
    platform::events::SetHeadlessDpi(96);
    m_oldGameFolder = platform::files::GameFolder();
    platform::files::SetGameFolder(m_gameFolder.Path());
    // Music streams: any decodable sound will do.
    const std::vector<std::uint8_t> wav = testsupport::MakeWav16(44100, 2, std::vector<std::int16_t>(2 * 4410, 1000));
    for (const char* track : {"mainmenu", "game1", "game2"})
        m_gameFolder.WriteFile(std::string("data/sfx/music/") + track + ".ogg", wav);
    for (const char* icon : {"zoom", "take", "dialog"})
        m_gameFolder.WriteFile(std::string("data/tex/cursor/") + icon + ".ico", IconFile());
    m_entries = StartablePackEntries();
    RegisterTestScenes(m_log);
}

void GameTest::TearDown() {
    m_game.reset();
    SceneRegistry::Instance().Clear();
    ETextTable::Instance().Clear();
    GlobalDataPack().Close();
    SetGameTitle(u"");
    platform::files::SetGameFolder(m_oldGameFolder);
    platform::Shutdown();
    platform::clock::UseRealClock();
}

bool GameTest::StartGame() {
    const std::filesystem::path pack = m_gameFolder.Path() / "data" / "data_eng.pak";
    EXPECT_TRUE(WritePack(m_entries, pack));
    GlobalDataPack().Close();
    EXPECT_TRUE(GlobalDataPack().Open(pack));
    ETextTable::Instance().Load(u"rus", u"common_texts.xml");
    SetGameTitle(ETextTable::Instance().GetText(u"id_dlg_text_interface_init_params_00165"));
    m_game = std::make_unique<EGame>();
    return InitApplication(*m_game);
}

void GameTest::Pass(int count) {
    for (int i = 0; i < count; ++i)
        RunFramePass(*m_game);
}

bool GameTest::PassUntilScene(int id) {
    for (int i = 0; i < 20; ++i) {
        if (m_game->GetCurrentSceneId() == id && m_game->GetTargetSceneId() == 0)
            return true;
        Pass();
    }
    return false;
}

std::filesystem::path GameTest::UserFolder() const {
    return m_home.Path() / "Vorrel" / kTitle;
}

void GameTest::WriteProfile(const std::string& settingsAttributes) {
    std::filesystem::create_directories(UserFolder());
    const std::string text = "<object><object_params><param name=\"current_profile\" value=\"A\" />"
                             "<param name=\"profile\" value=\"A\" param=\"profile1.xml\"><settings " +
                             settingsAttributes + " /></param></object_params></object>";
    ASSERT_TRUE(platform::files::WriteFileAtomically(UserFolder() / "profiles.xml", text.data(), text.size()));
}

void GameTest::StartActive() {
    ASSERT_TRUE(StartGame());
    Pass(2);
    ASSERT_EQ(m_game->GetCurrentSceneId(), kSceneLogos);
    m_log.Take();
}

void GameTest::PushEvent(const platform::events::Event& event) {
    ASSERT_TRUE(platform::events::PushEvent(event));
}

} // namespace gametest
