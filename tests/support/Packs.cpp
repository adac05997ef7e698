/*
 * Builds the data a test game runs on: small files made in memory, packs written from them, and
 * guards that make a pack or a folder current. Lists of entries link the parts:
 * StartablePackEntries makes a minimal list, DemoPackEntries a changed copy of the demo's, and
 * WritePack or ScopedPack turns either into a file. The global pack and the game folder are shared
 * by the whole process. ScopedPack leaves the global pack closed at its end, while
 * ScopedGameFolder puts the former folder back.
 */
#include "tests/support/Packs.h"

#include "engine/data/DataPack.h"
#include "engine/data/Strings.h"
#include "platform/Files.h"
#include "platform/Graphics.h"
#include "tests/support/DemoGame.h"
#include "tests/support/WavWriter.h"
#include "tools/pack_builder/PackWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace testsupport {

// The characters are copied as they are, with no terminating zero added.
std::vector<std::uint8_t> Bytes(std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// A depth of 2 gives "<a><a></a></a>"; zero or less gives an empty string.
std::string NestedElements(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}

std::vector<std::uint8_t> SolidPng(int width, int height, std::uint32_t argb) {
    platform::gfx::PixelBuffer image;
    image.Resize(width, height, argb);
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(platform::gfx::EncodePng(image, bytes));
    return bytes;
}

std::vector<std::uint8_t> IconFile() {
    std::vector<std::uint8_t> bytes;
    // Low byte first, as the icon format wants it: 0x1234 is stored as 34 12.
    auto put16 = [&](unsigned v) {
        bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    // The low half goes first as well, so 48 becomes 30 00 00 00.
    auto put32 = [&](unsigned v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    // Directory: one 1x1 32-bit image of 48 bytes at offset 22.
    put16(0);
    put16(1);
    put16(1);
    bytes.insert(bytes.end(), {1, 1, 0, 0});
    put16(1);
    put16(32);
    // 48 is the 40-byte header, 4 bytes of pixel and 4 bytes of mask row. The 22 below is the
    // 6-byte directory head and its one 16-byte entry. Both have to follow any change to what is
    // written here.
    put32(48);
    put32(22);
    // The image's header (height doubled for the mask), its pixel and its mask row.
    put32(40);
    put32(1);
    put32(2);
    put16(1);
    put16(32);
    // The fields so far take 16 bytes; six zero words bring the header to the 40 it declares.
    for (int i = 0; i < 6; ++i)
        put32(0);
    put32(0xFFFFFFFFu);
    put32(0);
    return bytes;
}

bool WritePack(const PackEntries& entries, const std::filesystem::path& file) {
    PackWriter writer;
    for (const auto& [name, bytes] : entries)
        writer.Add(name, bytes);
    // An error here is dropped because a folder that could not be made shows up in the result of
    // Write.
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    return writer.Write(file);
}

namespace {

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

} // namespace

PackEntries StartablePackEntries() {
    // The entries refer to each other: cursor.xml names the frame cursor/arrow.png, which is
    // packed as data\tex\cursor\arrow.png, and loading_data.xml names id_level_2, which
    // common_texts.xml defines. A rename has to be made on both sides.
    return {
        {u"data\\scr_eng\\common_texts.xml",
         Bytes(std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><texts language=\"rus\">"
                           "<text id=\"id_dlg_text_interface_init_params_00165\"><value>") +
               kStartableTitle +
               "</value></text>"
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
        {u"data\\tex\\cursor\\arrow.png", SolidPng(4, 4, 0xFFFFFFFFu)},
        {u"data\\tex\\cursor\\hand.png", SolidPng(4, 4, 0xFF00FF00u)},
        {u"data\\anim\\interface1\\black_point.xml",
         Bytes("<animation_set><animation><frame>interface1/black.png</frame></animation></animation_set>")},
        {u"data\\tex\\interface1\\black.png", SolidPng(1, 1, 0xFF000000u)},
    };
}

namespace {

// Every entry of the built demo pack, read once per process: suites build a pack from it for
// each test, and reading the pack is most of that.
const PackEntries* AllDemoEntries() {
    // The static keeps a failure too: after one failed read the later calls get the empty result
    // without trying again.
    static const std::optional<PackEntries> all = []() -> std::optional<PackEntries> {
        EDataPack demo;
        const std::filesystem::path file = BuiltDemoPack();
        if (!demo.Open(file)) {
            ADD_FAILURE() << "cannot open the demo pack " << file;
            return std::nullopt;
        }
        PackEntries entries;
        std::u16string name;
        for (bool more = demo.FindFirst(u"data", name); more; more = demo.FindNext(name)) {
            std::vector<std::uint8_t> bytes;
            if (!demo.ReadEntry(name, bytes)) {
                ADD_FAILURE() << "cannot read " << Utf8FromWide(name) << " from the demo pack";
                return std::nullopt;
            }
            // The name is copied because FindNext gets the same string again; the bytes are made
            // anew on each pass and can be moved.
            entries.emplace_back(name, std::move(bytes));
        }
        return entries;
    }();
    // This stands outside the initialiser, which runs once, so that each test asking for the
    // entries fails and not just the first.
    if (!all)
        ADD_FAILURE() << "the demo pack could not be read";
    // The pointer leads to the static list and stays valid between calls; callers copy from it and
    // leave it unchanged.
    return all ? &*all : nullptr;
}

} // namespace

PackEntries DemoPackEntries(const std::vector<std::pair<std::u16string, std::string>>& replaced,
                            const std::vector<std::u16string>& removed,
                            const std::function<bool(const std::u16string&)>& keep) {
    const PackEntries* all = AllDemoEntries();
    if (!all)
        return {};
    PackEntries entries;
    for (const auto& [name, bytes] : *all) {
        // Captured by an explicit reference: clang 14 (the fuzz build's compiler) cannot capture a
        // structured binding.
        const auto same = [&name = name](std::u16string_view other) { return EqualsIgnoreAsciiCase(other, name); };
        // A name that is replaced is dropped here and comes back below, so DATA\X.XML as a
        // replacement removes the demo's data\x.xml. keep is asked last, about names that neither
        // list has taken out.
        if (std::any_of(removed.begin(), removed.end(), same) ||
            std::any_of(replaced.begin(), replaced.end(), [&](const auto& entry) { return same(entry.first); }) ||
            (keep && !keep(name)))
            continue;
        entries.emplace_back(name, bytes);
    }
    // No match in the demo is needed, so a replacement can also add a new file. A name in both
    // lists ends up in the pack with its new text.
    for (const auto& [entry, text] : replaced)
        entries.emplace_back(entry, Bytes(text));
    return entries;
}

std::string DemoPackEntry(std::u16string_view name) {
    // A reader of its own fetches the one entry without loading the whole demo list.
    EDataPack demo;
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(demo.Open(BuiltDemoPack()));
    EXPECT_TRUE(demo.ReadEntry(name, bytes)) << Utf8FromWide(name) << " is not in the demo pack";
    return std::string(bytes.begin(), bytes.end());
}

void WriteStartableLooseFiles(const TempDir& gameFolder) {
    // Music streams: any decodable sound will do.
    const std::vector<std::uint8_t> wav = MakeWav16(44100, 2, std::vector<std::int16_t>(2 * 4410, 1000));
    // The WAV bytes are stored under .ogg names. 2 * 4410 samples over two channels at 44100 a
    // second last a tenth of a second.
    for (const char* track : {"mainmenu", "game1", "game2"})
        gameFolder.WriteFile(std::string("data/sfx/music/") + track + ".ogg", wav);
    for (const char* icon : {"zoom", "take", "dialog"})
        gameFolder.WriteFile(std::string("data/tex/cursor/") + icon + ".ico", IconFile());
}

ScopedPack::ScopedPack(const std::vector<std::pair<std::u16string, std::string>>& entries) {
    PackEntries bytes;
    for (const auto& [name, text] : entries)
        bytes.emplace_back(name, Bytes(text));
    Open(bytes);
}

ScopedPack::ScopedPack(const PackEntries& entries) {
    Open(entries);
}

// Both constructors end here. The pack is written in full before the global pack is switched to
// it, and whatever pack was open before is closed first.
void ScopedPack::Open(const PackEntries& entries) {
    m_file = m_dir.Path() / "test.pak";
    EXPECT_TRUE(WritePack(entries, m_file));
    GlobalDataPack().Close();
    EXPECT_TRUE(GlobalDataPack().Open(m_file));
}

ScopedPack::~ScopedPack() {
    // The body of a destructor runs before the members are destroyed, so the pack is closed while
    // m_dir still exists.
    GlobalDataPack().Close();
}

// An empty path is the sign for the temporary folder.
ScopedGameFolder::ScopedGameFolder() : ScopedGameFolder(std::filesystem::path()) {}

// Members are initialised in the order of their declaration: m_dir has to come before m_path,
// which may take its path. m_old is read before the body sets the new folder. Nested guards have
// to end in reverse order to restore the right one.
ScopedGameFolder::ScopedGameFolder(const std::filesystem::path& existing)
    : m_path(existing.empty() ? m_dir.Path() : existing), m_old(platform::files::GameFolder()) {
    platform::files::SetGameFolder(m_path);
}

ScopedGameFolder::~ScopedGameFolder() {
    platform::files::SetGameFolder(m_old);
}

} // namespace testsupport
