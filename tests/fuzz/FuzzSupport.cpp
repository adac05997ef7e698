/*
 * Gives fuzz targets a private game folder, a headless window and a pack built from the input. One
 * workspace, made on the first call that needs it and destroyed at exit, owns the folder and the
 * window. The demo images are copied into the folder once, right after it is made. A target
 * typically asks for a holder if it draws, opens a pack, runs the engine code and then resets the
 * engine's shared state. That reset leaves the workspace standing for the next input.
 */
#include "tests/fuzz/FuzzSupport.h"

#include "engine/data/DataPack.h"
#include "engine/data/Strings.h"
#include "engine/data/TextTable.h"
#include "engine/graphics/RenderWindow.h"
#include "engine/graphics/TextureManager.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "tools/pack_builder/PackWriter.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace fs = std::filesystem;

namespace fuzz {
namespace {

// Images above this size slow every input down and add nothing a small one does not.
constexpr std::size_t kMaxLooseImageBytes = 64 * 1024;

// Creates the parent folders and replaces an existing file of that name.
fs::path WriteBelow(const fs::path& folder, std::string_view relative, std::string_view bytes) {
    const fs::path target = folder / fs::path(std::string(relative));
    fs::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so the check after it also catches a write that fails
    // only at this point, such as on a full disk.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + target.string());
    return target;
}

bool IsImageName(std::u16string_view name) {
    // The length test has to come before substr: for a name shorter than the ending the
    // subtraction would wrap around and substr would throw.
    for (std::u16string_view ending : {u".png", u".jpg", u".bmp", u".tga"})
        if (name.size() >= ending.size() && EqualsIgnoreAsciiCase(name.substr(name.size() - ending.size()), ending))
            return true;
    return false;
}

// Copies the demo pack's small images below folder, as loose files under their pack names.
void CopyDemoImages(const fs::path& folder) {
    EDataPack& pack = GlobalDataPack();
    pack.Close();
    // A missing demo pack is not fatal. The targets still run, only without the loose textures.
    if (!pack.Open(fs::path(VORREL_DEMO_GAME) / "data" / "data_eng.pak")) {
        std::fputs("fuzz: no demo pack; descriptions will find no textures\n", stderr);
        return;
    }
    // The names are gathered before any entry is read, so the search is finished by the time the
    // pack is used for reading.
    std::vector<std::u16string> names;
    std::u16string name;
    for (bool more = pack.FindFirst(u"data\\tex", name); more; more = pack.FindNext(name))
        if (IsImageName(name))
            names.push_back(name);
    std::vector<std::uint8_t> bytes;
    for (std::u16string& image : names) {
        if (!pack.ReadEntry(image, bytes) || bytes.size() > kMaxLooseImageBytes)
            continue;
        // Pack names separate folders with backslashes, which a POSIX path takes as ordinary
        // characters, so the slashes are converted before the name becomes a path.
        ConvertSlashes(image, true);
        WriteBelow(folder, Utf8FromWide(image), {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    }
    pack.Close();
}

// Owns what the helpers set up and releases it at exit, before the engine's globals go.
class Workspace {
public:
    Workspace() {
        // mkdtemp replaces the X characters in place, so it needs a writable string, which
        // afterwards holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "vorrel-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        m_folder = pattern;
        m_oldGameFolder = platform::files::GameFolder();
        platform::files::SetGameFolder(m_folder);
    }

    // Textures go first, while the window they were made in still exists. The platform is shut
    // down only if a window was ever asked for.
    ~Workspace() {
        GlobalTextureManager().ReleaseAll();
        GlobalDataPack().Close();
        ETextTable::Instance().Clear();
        if (m_window) {
            m_window->Release();
            platform::Shutdown();
        }
        platform::files::SetGameFolder(m_oldGameFolder);
        // With an error code a failed removal is ignored; an exception leaving a destructor would
        // end the program.
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }

    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    const fs::path& Folder() const { return m_folder; }

    // Created on demand, so a target that only reads data never starts the platform.
    ERenderWindow& Window() {
        if (!m_window) {
            if (!platform::Init(platform::BackendKind::Headless))
                throw std::runtime_error("cannot start the headless platform");
            m_window = std::make_unique<ERenderWindow>();
            if (!m_window->Create(u"fuzz", ERenderWindow::kLogicalWidth, ERenderWindow::kLogicalHeight, false))
                throw std::runtime_error("cannot create the headless render window");
        }
        return *m_window;
    }

private:
    fs::path m_folder;
    fs::path m_oldGameFolder;
    std::unique_ptr<ERenderWindow> m_window;
};

Workspace& TheWorkspace() {
    // The engine's globals are made first, so they outlive the workspace.
    GlobalDataPack();
    GlobalTextureManager();
    ETextTable::Instance();
    static Workspace workspace;
    // The comma expression turns the copy into a static initialiser, which runs once. The folder
    // is passed in because calling GameFolder from the copy would re-enter this function during
    // that initialisation.
    static const bool imagesCopied = (CopyDemoImages(workspace.Folder()), true);
    (void)imagesCopied;
    return workspace;
}

} // namespace

const fs::path& GameFolder() {
    return TheWorkspace().Folder();
}

fs::path WriteFile(std::string_view relative, std::string_view bytes) {
    return WriteBelow(GameFolder(), relative, bytes);
}

// The entries hold views, so their bytes must stay alive for the whole call. The old pack is
// closed before the file under the same path is rewritten.
void OpenPack(const std::vector<PackEntryBytes>& entries) {
    PackWriter writer;
    for (const auto& [name, bytes] : entries)
        writer.AddFile(name, bytes);
    const fs::path path = GameFolder() / "fuzz.pak";
    EDataPack& pack = GlobalDataPack();
    pack.Close();
    if (!writer.Write(path) || !pack.Open(path))
        throw std::runtime_error("cannot build the pack of an input");
}

SpriteHolder Holder() {
    SpriteHolder holder;
    holder.renderer = TheWorkspace().Window().GetRenderer();
    return holder;
}

// The window, the temporary folder and the loose files in it stay for the next input.
void ResetEngineState() {
    GlobalTextureManager().ReleaseAll();
    GlobalDataPack().Close();
    ETextTable::Instance().Clear();
}

// Returns views into text, and at least one part even for empty text, so callers may read parts[0]
// unchecked. With maxParts 2, three pieces a, b and c give a, then b and c with the separator
// still between them.
std::vector<std::string_view> SplitParts(std::string_view text, std::size_t maxParts) {
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < maxParts) {
        const std::size_t at = text.find(kPartSeparator);
        if (at == std::string_view::npos)
            break;
        parts.push_back(text.substr(0, at));
        text.remove_prefix(at + kPartSeparator.size());
    }
    parts.push_back(text);
    return parts;
}

} // namespace fuzz
