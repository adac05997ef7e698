// Writes the seed inputs of every fuzz target from the generated demo game folder:
//   fuzz_seeds <demo game folder> <output folder> <target>...
// Every target named gets a folder, empty when the demo has nothing for it.
// Files are sorted to targets by what they are (pack folder, ending, XML root element), so
// content added to the demo later becomes a seed without an edit here. Each target keeps its
// smallest few. Inputs the demo has no file for (packs, profile lists, short clips) are made
// here with the same writers the demo content uses.
#include "engine/core/ProfilesData.h"
#include "engine/data/DataPack.h"
#include "engine/data/Strings.h"
#include "tools/demo_content/Canvas.h"
#include "tools/demo_content/ImageFiles.h"
#include "tools/demo_content/SoundFiles.h"
#include "tools/media/AviWriter.h"
#include "tools/pack_builder/PackWriter.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kSeedsPerTarget = 12;
// Larger files make every fuzzing step slower and teach the fuzzer nothing a small one does not.
constexpr std::size_t kMaxSeedBytes = 16 * 1024;
// Must match the fuzz targets' part separator.
constexpr std::string_view kPartSeparator = "\n--8<--\n";

// In the corpus, name is the file name written into the target's folder, so it must be unique
// within a target or the later file replaces the earlier one. AddPackSeeds also uses the type for
// pack entries, with the full path as name.
struct Seed {
    std::string name;
    std::string bytes;
};

using Corpus = std::map<std::string, std::vector<Seed>>;

// Changes only the letters A to Z. The bytes of multi-byte UTF-8 characters pass through
// untouched, so other alphabets keep their case and stay valid text.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

bool EndsWith(std::string_view text, std::string_view ending) {
    // The size test has to come first: with a text shorter than the ending, the unsigned
    // subtraction would wrap and substr would throw.
    return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

// Gives an empty string when no root element was read, which matches none of the names callers
// compare with. The parse's error state is not consulted, and text after a zero byte is not seen.
std::string RootElement(const std::string& bytes) {
    TiXmlDocument document;
    document.Parse(bytes.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    const TiXmlElement* root = document.RootElement();
    return root ? root->ValueStr() : std::string();
}

// The targets a file of the demo content seeds; name is its lower-case path with '/'.
std::vector<std::string> TargetsOf(const std::string& name, const std::string& bytes) {
    // The tests below add to one list, so a file can seed several targets: "data/fonts/a.fnt"
    // gives font_line and text_script, and "data/scr_eng/a.txt" gives dialog_script and
    // text_script.
    std::vector<std::string> targets;
    const bool isText = EndsWith(name, ".txt") || EndsWith(name, ".fnt") || EndsWith(name, ".dsc");
    if (name.starts_with("data/fonts/")) {
        targets.push_back(EndsWith(name, ".fnt") ? "font_line" : EndsWith(name, ".xml") ? "font_xml" : "font_script");
    } else if (name.starts_with("data/anim/") && EndsWith(name, ".txt")) {
        targets.push_back("anim_script");
    } else if (name.starts_with("data/scr_eng/") && EndsWith(name, ".txt")) {
        targets.push_back("dialog_script");
    }
    // Everything in the fonts folder also goes to text_script whatever its ending, so
    // "data/fonts/a.xml" seeds both font_xml and text_script.
    if (isText || name.starts_with("data/fonts/"))
        targets.push_back("text_script");
    if (EndsWith(name, ".xml")) {
        const std::string root = RootElement(bytes);
        if (root == "animation_set")
            targets.push_back("anim_xml");
        else if (root == "texts")
            targets.push_back("text_table");
        else if (root == "object")
            targets.push_back("params");
        else if (root == "title_data")
            targets.push_back("loading_data");
        else if (root == "game_dialog_system")
            targets.push_back("dialog_xml");
        // Searched as plain text because events may sit at any depth and under any root, so this
        // target comes on top of the one chosen by root. The space in the pattern keeps a longer
        // element name such as "<events" from matching.
        if (bytes.find("<event ") != std::string::npos)
            targets.push_back("event_list");
    }
    for (std::string_view ending : {".png", ".jpg", ".bmp", ".tga"})
        if (EndsWith(name, ending))
            targets.push_back("image");
    if (EndsWith(name, ".wav") || EndsWith(name, ".ogg"))
        targets.push_back("sound");
    return targets;
}

// Flattens a path into one file name, as a target's seeds lie side by side in its folder:
// "data/fonts/a.fnt" becomes "data_fonts_a.fnt". Keeping the folders in the name avoids clashes,
// and the ending stays for Choose to group by.
std::string FileName(std::string path) {
    std::replace(path.begin(), path.end(), '/', '_');
    return path;
}

// A seed over the limit is silently left out: 16,384 bytes for most targets, 65,536 for those
// whose name starts with "game_". A target that gets nothing this way has no corpus entry, but
// WriteCorpus still makes its folder.
void Add(Corpus& corpus, const std::string& target, std::string name, std::string bytes) {
    // The game layer's files (whole levels, the diary's books) are larger; one input there builds
    // a level anyway.
    const std::size_t limit = target.starts_with("game_") ? 4 * kMaxSeedBytes : kMaxSeedBytes;
    if (bytes.size() <= limit)
        corpus[target].push_back({std::move(name), std::move(bytes)});
}

// The separator goes between parts only, so a single part comes back unchanged. The order matters,
// because the targets tell their parts apart by position alone. No pointer may be null.
std::string Joined(const std::vector<const std::string*>& parts) {
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            joined += kPartSeparator;
        joined += *parts[i];
    }
    return joined;
}

// The game layer's targets: level files by what they carry, and the files read together joined
// into one input the way each target splits it.
void AddGameSeeds(Corpus& corpus, const std::map<std::string, std::string>& files) {
    const std::string levels = "data/scr_eng/levels/";
    for (const auto& [name, bytes] : files) {
        if (!name.starts_with(levels) || RootElement(bytes) != "level")
            continue;
        const std::string file = FileName(name);
        Add(corpus, "game_level", file, bytes);
        // The first pattern has no closing character, so it finds "<comics_data2" as well as
        // "<comics_data".
        if (bytes.find("<comics_data") != std::string::npos || bytes.find("<dialogs") != std::string::npos)
            Add(corpus, "game_story", file, bytes);
        // The books come first and the level second. When the demo has no books file, the level
        // goes in alone.
        if (bytes.find("<tasker") != std::string::npos)
            Add(corpus, "game_diary", "books_and_" + file,
                files.count("data/scr_eng/dnevnik_data.xml")
                    ? Joined({&files.at("data/scr_eng/dnevnik_data.xml"), &bytes})
                    : bytes);
    }
    // The pointer refers into the files map, which is not changed here, so it stays valid until
    // the parts are joined.
    const auto find = [&](const std::string& name) -> const std::string* {
        const auto it = files.find(name);
        return it == files.end() ? nullptr : &it->second;
    };
    const auto addJoined = [&](const std::string& target, const std::string& seed,
                               const std::vector<std::string>& names) {
        std::vector<const std::string*> parts;
        for (const std::string& name : names)
            if (const std::string* part = find(name))
                parts.push_back(part);
        // All or nothing: if one file were missing and the rest joined anyway, each later part
        // would move up a place and be read as the wrong file.
        if (parts.size() == names.size())
            Add(corpus, target, seed, Joined(parts));
    };
    addJoined("game_story", "aspects_and_common.xml", {levels + "demo_aspects.xml", "data/scr_eng/common_dialogs.xml"});
    addJoined("game_diary", "books.xml", {"data/scr_eng/dnevnik_data.xml"});
    addJoined("game_params", "aspects_interface_minigame.xml",
              {levels + "demo_aspects_init_params.xml", "data/scr_eng/interface_init_params.xml",
               "data/scr_eng/minigamehelp_init_params.xml"});
    // A shorter seed is useful in its own right: game_params replaces only the entries it has
    // parts for, so here the two panel files stay as they are in the demo pack.
    addJoined("game_params", "aspects_only.xml", {levels + "demo_aspects_init_params.xml"});
    addJoined("game_menu", "captions_and_credits.xml",
              {"data/scr_eng/mainmenu_init_params.xml", "data/scr_eng/mainmenu_authors.xml"});
    addJoined("game_menu", "captions.xml", {"data/scr_eng/mainmenu_init_params.xml"});
}

bool ReadFile(const fs::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The writer can only write to a file, so the pack takes a detour through scratch, which is
// removed again before returning. That lets successive calls share the same path. The result is
// empty when writing or reading back fails.
std::string PackBytes(const PackWriter& writer, const fs::path& scratch) {
    std::string bytes;
    if (!writer.Write(scratch) || !ReadFile(scratch, bytes))
        bytes.clear();
    fs::remove(scratch);
    return bytes;
}

// The pack's own entries, and packs of a few of them.
bool AddPackSeeds(Corpus& corpus, const fs::path& game, const fs::path& scratch) {
    EDataPack pack;
    if (!pack.Open(game / "data" / "data_eng.pak"))
        return false;
    // The pack itself keeps the place of the search, as FindNext is given no handle, so all names
    // are gathered before any entry is read.
    std::vector<std::u16string> names;
    std::u16string name;
    for (bool more = pack.FindFirst(u"data", name); more; more = pack.FindNext(name))
        names.push_back(name);
    std::vector<Seed> entries;
    for (const std::u16string& entry : names) {
        std::vector<std::uint8_t> bytes;
        if (!pack.ReadEntry(entry, bytes))
            return false;
        // The entry is read under its own name. Only the copy is turned into the lower-case form
        // with '/' that TargetsOf and AddGameSeeds compare with.
        std::u16string path = entry;
        ConvertSlashes(path, true);
        entries.push_back({Lower(Utf8FromWide(path)), std::string(bytes.begin(), bytes.end())});
    }
    std::map<std::string, std::string> files;
    for (const Seed& entry : entries) {
        for (const std::string& target : TargetsOf(entry.name, entry.bytes))
            Add(corpus, target, FileName(entry.name), entry.bytes);
        // Files read together are looked up by name in this map, so AddGameSeeds can run only once
        // it is complete. It holds copies, since the entries are still needed for the packs below.
        files[entry.name] = entry.bytes;
    }
    AddGameSeeds(corpus, files);

    std::sort(entries.begin(), entries.end(),
              [](const Seed& a, const Seed& b) { return a.bytes.size() < b.bytes.size(); });
    Add(corpus, "pack", "empty.pak", PackBytes(PackWriter(), scratch));
    // Makes smallest_1.pak and smallest_4.pak from the front of the sorted list. The minimum keeps
    // the loop inside the list when the demo has fewer than four entries.
    for (std::size_t count : {1u, 4u}) {
        PackWriter writer;
        for (std::size_t i = 0; i < std::min(count, entries.size()); ++i)
            writer.AddFile(WideFromUtf8(entries[i].name), entries[i].bytes);
        Add(corpus, "pack", "smallest_" + std::to_string(count) + ".pak", PackBytes(writer, scratch));
    }
    return true;
}

// Loose files: music and ambience streams.
void AddDiskSeeds(Corpus& corpus, const fs::path& game) {
    // With an error code, a folder that cannot be opened gives an empty range and no exception, so
    // the demo may do without loose files.
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(game / "data", ec)) {
        // Packs are passed over because AddPackSeeds has already taken the demo pack apart entry
        // by entry.
        if (!entry.is_regular_file(ec) || entry.path().extension() == ".pak")
            continue;
        // Taken relative to the game folder, the name begins with "data/" just like a pack
        // entry's, so the same rules in TargetsOf fit both.
        const std::string name = Lower(fs::relative(entry.path(), game, ec).generic_string());
        std::string bytes;
        // The size is checked before reading, so long music is never loaded just to be dropped by
        // Add. If the size query fails it returns the largest possible value, and the file is
        // skipped as well.
        if (entry.file_size(ec) > kMaxSeedBytes || !ReadFile(entry.path(), bytes))
            continue;
        for (const std::string& target : TargetsOf(name, bytes))
            Add(corpus, target, FileName(name), bytes);
    }
}

// Small pictures and sounds in every form the demo writes: its own are mostly too large to
// fuzz well.
void AddSmallMediaSeeds(Corpus& corpus) {
    democontent::Canvas picture(12, 10);
    picture.VerticalGradient(0xFF203040u, 0x80000000u);
    picture.Disc(6.0f, 5.0f, 3.5f, 0xFFFFCC00u);
    std::string error;
    for (const char* name : {"small.png", "small.jpg", "small.bmp", "small.tga"}) {
        std::vector<std::uint8_t> bytes;
        // Only the name differs between the rounds, so it is what tells the encoder which form to
        // write. A form that fails to encode is left out and the others still go in.
        if (democontent::EncodeImage(picture, name, bytes, error))
            Add(corpus, "image", name, std::string(bytes.begin(), bytes.end()));
    }
    // Very short sounds: 40 ms at 8000 Hz are 320 samples, and 60 ms at 22050 Hz are 1323 for each
    // channel.
    democontent::SoundSpec mono;
    mono.durationMs = 40;
    mono.rate = 8000;
    democontent::SoundSpec stereo;
    stereo.wave = democontent::SoundSpec::Wave::Notes;
    stereo.durationMs = 60;
    stereo.rate = 22050;
    stereo.channels = 2;
    stereo.notes = {440.0f, 660.0f};
    for (const auto& [name, sound] : {std::pair{"mono_8k.wav", mono}, std::pair{"stereo_22k.wav", stereo},
                                      std::pair{"mono_8k.ogg", mono}, std::pair{"stereo_22k.ogg", stereo}}) {
        std::vector<std::uint8_t> bytes;
        if (democontent::EncodeSound(sound, name, bytes, error))
            Add(corpus, "sound", name, std::string(bytes.begin(), bytes.end()));
    }
}

// Short clips in the demo's own form (its clips are too large to fuzz well): an even and an
// odd width, so row padding is covered.
void AddVideoSeeds(Corpus& corpus) {
    // An AVI's frame rate is rate divided by scale, so the first clip runs at 10 frames a second
    // and the second at 12.5, which covers a rate that is no whole number.
    media::AviClip even{.width = 8, .height = 6, .rate = 10, .scale = 1, .frames = {}};
    media::AviClip odd{.width = 5, .height = 3, .rate = 25, .scale = 2, .frames = {}};
    for (std::uint32_t colour : {0xFF0000u, 0x00FF00u, 0x0000FFu}) {
        even.frames.push_back(media::SolidFrame(even.width, even.height, colour));
        // The exclusive or inverts the colour, 0xFF0000 becoming 0x00FFFF, so the two clips share
        // no frame colour.
        odd.frames.push_back(media::SolidFrame(odd.width, odd.height, colour ^ 0xFFFFFFu));
    }
    for (const auto& [name, clip] : {std::pair{"even.avi", even}, std::pair{"odd.avi", odd}}) {
        const std::vector<std::uint8_t> bytes = media::BuildAvi(clip);
        Add(corpus, "video", name, std::string(bytes.begin(), bytes.end()));
    }
}

// A profile list as the game writes it, followed by a save file for its first profile.
bool AddProfileSeeds(Corpus& corpus, const fs::path& scratch) {
    // A folder of its own beside the scratch file, so that removing it whole touches nothing else.
    const fs::path folder = scratch.parent_path() / "profiles";
    CProfilesData profiles;
    profiles.SetFolder(folder);
    profiles.Add(u"Player", true);
    profiles.Add(u"\u0418\u0433\u0440\u043e\u043a", false);
    std::string list;
    // The list is read only after a successful save. The result is kept in a variable so the
    // folder is removed on failure too.
    const bool saved = profiles.Save() && ReadFile(folder / CProfilesData::kFileName, list);
    fs::remove_all(folder);
    if (!saved)
        return false;
    const std::string save = "<?xml version=\"1.0\" ?>\n<root_save_data>\n    <common_data level_number=\"2\" />\n"
                             "    <user_data state=\"1\" />\n</root_save_data>\n";
    Add(corpus, "profiles", "list_only.xml", list);
    // The profiles target writes the second part as "profile1.xml", so the save has to follow the
    // list.
    Add(corpus, "profiles", "list_and_save.xml", list + std::string(kPartSeparator) + save);
    return true;
}

// The dot is part of the result, as in ".xml". A name without a dot gives an empty string and
// forms a group of its own.
std::string Ending(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

// The smallest few of each target, taken in turn from each file ending so that every form a
// target reads is seeded.
std::vector<Seed> Choose(std::vector<Seed> seeds) {
    // Stable, so seeds of equal size keep the order in which they were added and the same demo
    // gives the same choice each time. The groups below are filled in this order and are therefore
    // sorted by size too.
    std::stable_sort(seeds.begin(), seeds.end(),
                     [](const Seed& a, const Seed& b) { return a.bytes.size() < b.bytes.size(); });
    std::map<std::string, std::vector<Seed>> byEnding;
    for (Seed& seed : seeds)
        byEnding[Ending(seed.name)].push_back(std::move(seed));
    std::vector<Seed> chosen;
    // Each round takes the next smallest seed of every group that still has one. With 20 .png and
    // 2 .bmp seeds, the first two rounds take one of each and the next eight a .png, giving 10 and
    // 2.
    for (std::size_t round = 0; chosen.size() < kSeedsPerTarget; ++round) {
        bool any = false;
        for (auto& [ending, group] : byEnding) {
            if (round < group.size() && chosen.size() < kSeedsPerTarget) {
                chosen.push_back(std::move(group[round]));
                any = true;
            }
        }
        // Without this stop, a target with fewer seeds than the maximum would loop forever once
        // its groups ran out.
        if (!any)
            break;
    }
    return chosen;
}

bool WriteCorpus(Corpus& corpus, const fs::path& out, const std::vector<std::string>& targets) {
    std::error_code ec;
    // Cleared first, so seeds of an earlier run do not linger after the demo or the choice has
    // changed.
    fs::remove_all(out, ec);
    for (const std::string& target : targets)
        fs::create_directories(out / target, ec);
    for (auto& [target, seeds] : corpus) {
        // A name used by the functions above but not given on the command line stops the run, so a
        // renamed or misspelled target is noticed and its seeds are not quietly lost.
        if (std::find(targets.begin(), targets.end(), target) == targets.end()) {
            std::fprintf(stderr, "fuzz_seeds: seeds for %s, which is no target\n", target.c_str());
            return false;
        }
        // The seeds are moved out, so the corpus can be written only once.
        for (const Seed& seed : Choose(std::move(seeds))) {
            std::ofstream file(out / target / seed.name, std::ios::binary);
            file.write(seed.bytes.data(), static_cast<std::streamsize>(seed.bytes.size()));
            if (!file)
                return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: fuzz_seeds <demo game folder> <output folder> <target>...\n", stderr);
        return 2;
    }
    const fs::path game = argv[1];
    const fs::path out = argv[2];
    const std::vector<std::string> targets(argv + 3, argv + argc);
    std::error_code ec;
    // The parent must exist before the first pack is written to scratch. For an output folder
    // without a parent the call fails, the error is ignored, and scratch lands in the current
    // folder.
    fs::create_directories(out.parent_path(), ec);
    const fs::path scratch = out.parent_path() / "seed_scratch.pak";

    Corpus corpus;
    // The pack comes first. Across these calls, the order decides which of two equally small seeds
    // of one ending Choose prefers.
    if (!AddPackSeeds(corpus, game, scratch)) {
        std::fprintf(stderr, "fuzz_seeds: cannot read the demo pack below %s\n", game.c_str());
        return 1;
    }
    AddDiskSeeds(corpus, game);
    AddSmallMediaSeeds(corpus);
    AddVideoSeeds(corpus);
    if (!AddProfileSeeds(corpus, scratch)) {
        std::fputs("fuzz_seeds: cannot write a profile list\n", stderr);
        return 1;
    }
    if (!WriteCorpus(corpus, out, targets)) {
        std::fprintf(stderr, "fuzz_seeds: cannot write the seeds below %s\n", out.c_str());
        return 1;
    }
    // Written last, so a run that fails before this point does not write it. It has to follow
    // WriteCorpus, which empties the folder.
    std::ofstream(out / ".stamp") << "seeds of the demo content\n";
    return 0;
}
