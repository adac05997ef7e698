/*
 * Runs whole game scenes on fuzz input. One session per process, made on first use and destroyed
 * at exit, holds the headless platform, the game object and a copy in memory of the demo pack's
 * entries. For an input, NewInput clears shared state and writes a pack in which the given entries
 * take the place of the demo ones. It has to come before the scene is built, since it frees sounds
 * and textures and swaps the pack. Play then drives the scene with a fixed pattern of time steps,
 * mouse, keys and draws.
 */
#include "tests/fuzz/GameFuzzSupport.h"

#include "engine/audio/SoundMaster.h"
#include "engine/core/Game.h"
#include "engine/core/GameTitle.h"
#include "engine/data/DataPack.h"
#include "engine/data/Random.h"
#include "engine/data/Strings.h"
#include "engine/data/TextTable.h"
#include "engine/graphics/RenderWindow.h"
#include "engine/graphics/TextureManager.h"
#include "engine/scene/AbstractScene.h"
#include "game/GameLayer.h"
#include "platform/Files.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "tools/pack_builder/PackWriter.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace fs = std::filesystem;

namespace gamefuzz {
namespace {

// Entries above this size (clips, long music) make every input's pack slower to write and are
// not what these targets read.
constexpr std::size_t kMaxEntryBytes = 256 * 1024;
constexpr int kPlatformKeyEscape = 27;
constexpr int kPlatformKeyEnter = 13;

// Keeps the demo entries in memory, so that a new input needs only a pack write and no second pass
// over the demo pack.
class Session {
public:
    Session() {
        std::string pattern = (fs::temp_directory_path() / "vorrel-gamefuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        m_home = pattern;
        // Set before the platform and the game start, replacing any value already there, so that
        // user data lands below the temporary folder and not in the real home of whoever runs
        // this.
        setenv("XDG_DATA_HOME", m_home.c_str(), 1);
        m_pack = m_home / "input.pak";
        platform::files::SetGameFolder(VORREL_DEMO_GAME);
        ReadDemoEntries();
        if (!platform::Init(platform::BackendKind::Headless))
            throw std::runtime_error("cannot start the headless platform");
        game::RegisterGameLayer();
        m_game = std::make_unique<EGame>();
        if (!m_game->CreateRenderWindow(u"game fuzz", ERenderWindow::kLogicalWidth, ERenderWindow::kLogicalHeight,
                                        false))
            throw std::runtime_error("cannot create the headless window");
        GlobalSoundMaster().Init();
    }

    // Sounds and textures are freed while the game and its window still exist, and the game goes
    // before the platform it runs on.
    ~Session() {
        GlobalSoundMaster().FreeAll();
        GlobalTextureManager().ReleaseAll();
        m_game.reset();
        GlobalDataPack().Close();
        ETextTable::Instance().Clear();
        platform::Shutdown();
        std::error_code ec;
        fs::remove_all(m_home, ec);
    }

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    EGame& Game() { return *m_game; }
    const fs::path& Home() const { return m_home; }

    void NewInput(const std::vector<EntryBytes>& replaced, const std::vector<std::u16string>& textFiles) {
        GlobalSoundMaster().FreeAll();
        GlobalTextureManager().ReleaseAll();
        // A fixed seed makes the same input take the same path on each run, whatever ran before
        // it.
        SeedRandom(7);
        PackWriter writer;
        for (const auto& [name, bytes] : m_entries) {
            bool isReplaced = false;
            for (const EntryBytes& entry : replaced)
                isReplaced = isReplaced || EqualsIgnoreAsciiCase(entry.first, name);
            if (!isReplaced)
                writer.AddFile(name, bytes);
        }
        // Entries with no counterpart in the demo pack are added as well, and the size limit for
        // demo entries does not apply to them.
        for (const auto& [name, bytes] : replaced)
            writer.AddFile(name, bytes);
        EDataPack& pack = GlobalDataPack();
        pack.Close();
        if (!writer.Write(m_pack) || !pack.Open(m_pack))
            throw std::runtime_error("cannot build the pack of an input");
        ETextTable::Instance().Clear();
        ETextTable::Instance().Load(u"rus", u"common_texts.xml");
        // The title is looked up in the text table, so this has to follow the load of the common
        // texts.
        SetGameTitle(ETextTable::Instance().GetText(u"id_dlg_text_interface_init_params_00165"));
        for (const std::u16string& file : textFiles)
            ETextTable::Instance().Load(u"rus", file);
        m_game->GetDialogSystem().Load(u"main_events.xml", EGameDialogSystem::kDefaultSound);
        // What the last input saved is not this one's.
        std::error_code ec;
        fs::remove_all(m_home / "Vorrel", ec);
    }

private:
    // Throws when the demo pack is missing, since the scenes are built on its files. Entries that
    // cannot be read or are larger than 256 KiB are left out, so they are absent from the input
    // packs too.
    void ReadDemoEntries() {
        EDataPack& pack = GlobalDataPack();
        pack.Close();
        if (!pack.Open(fs::path(VORREL_DEMO_GAME) / "data" / "data_eng.pak"))
            throw std::runtime_error("no demo pack below " VORREL_DEMO_GAME);
        std::vector<std::u16string> names;
        std::u16string name;
        for (bool more = pack.FindFirst(u"data", name); more; more = pack.FindNext(name))
            names.push_back(name);
        std::vector<std::uint8_t> bytes;
        for (const std::u16string& entry : names) {
            if (!pack.ReadEntry(entry, bytes) || bytes.size() > kMaxEntryBytes)
                continue;
            m_entries.emplace_back(entry, std::string(bytes.begin(), bytes.end()));
        }
        pack.Close();
    }

    fs::path m_home;
    fs::path m_pack;
    std::vector<std::pair<std::u16string, std::string>> m_entries;
    std::unique_ptr<EGame> m_game;
};

Session& TheSession() {
    // The engine's globals are made first, so they outlive the session and its game object.
    GlobalDataPack();
    GlobalTextureManager();
    GlobalSoundMaster();
    ETextTable::Instance();
    static Session session;
    return session;
}

} // namespace

EGame& Game() {
    return TheSession().Game();
}

// The renderer is null when the game has no window; Play checks for that before it draws or reads
// pixels.
SpriteHolder Holder() {
    SpriteHolder holder;
    ERenderWindow* window = Game().GetRenderWindow();
    holder.renderer = window ? window->GetRenderer() : nullptr;
    return holder;
}

void NewInput(const std::vector<EntryBytes>& replaced, const std::vector<std::u16string>& textFiles) {
    TheSession().NewInput(replaced, textFiles);
}

// The clock is taken by reference and moves on 40 per frame, so a later call continues where this
// one stopped. The frame number restarts at 0 with each call, and with it the input pattern.
void Play(EAbstractScene& scene, std::uint32_t& now, int frames) {
    const SpriteHolder holder = Holder();
    // A coarse grid over the logical screen, visited in an order that is not row by row.
    constexpr int kColumns = 9;
    constexpr int kRows = 7;
    for (int frame = 0; frame < frames; ++frame) {
        now += 40;
        scene.Update(now);
        // 17 shares no factor with the 63 cells, so 63 frames visit each cell once. Frame 1 gives
        // cell 17, which is column 8 and row 1, or the point (952, 164). The largest point, (952,
        // 714), is still inside the 1024x768 screen.
        const int cell = (frame * 17) % (kColumns * kRows);
        const int x = 56 + (cell % kColumns) * 112;
        const int y = 54 + (cell / kColumns) * 110;
        scene.OnMouseMove(x, y, 0);
        // Press and release come at the same point within one frame, which makes a full click on
        // frames 1, 4, 7 and so on.
        if (frame % 3 == 1) {
            scene.OnLButtonDown(x, y, 0);
            scene.OnLButtonUp(x, y, 0);
        }
        if (frame % 11 == 5)
            scene.OnRButtonDown(x, y, 0);
        // Hits frames 7, 20, 33 and so on, which alternate between odd and even and so between
        // Enter and Escape. Escape needs a call of at least 21 frames; one of 12 sends only Enter.
        if (frame % 13 == 7)
            scene.OnKeyDown(frame % 2 ? kPlatformKeyEnter : kPlatformKeyEscape, 0);
        // Draws on every fourth frame, after that frame's input, so the picture shows what the
        // input changed.
        if (holder.renderer && frame % 4 == 3)
            scene.Render(holder);
    }
    // The draws are rasterised now, with this input's textures: kept until a read, they would pile
    // up over the inputs, and the one that met the cap would pay for them all.
    if (holder.renderer) {
        platform::gfx::PixelBuffer frame;
        holder.renderer->ReadPixels(frame);
    }
}

// NewInput deletes this folder, so files meant for the scene to find here must be written after
// that call.
std::string UserFolder() {
    return (TheSession().Home() / "Vorrel").string();
}

} // namespace gamefuzz
