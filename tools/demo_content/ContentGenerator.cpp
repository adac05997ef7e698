/*
 * Builds a game folder from folders of demo sets: text files are taken over and pictures, videos,
 * sounds and fonts are generated from manifest lines. Run checks the sets, clears the game folder,
 * handles each set's text tree and then its manifest, and writes the pack last. Content from both
 * sources passes through Put, which stores it in the pack held in memory or as a loose file and
 * refuses a name that is already taken. m_set and m_where say what is being worked on; they must
 * be current before Put or Fail is called, since error messages and the recorded origins use them.
 * The first failure ends the run.
 */
#include "tools/demo_content/ContentGenerator.h"

#include "engine/data/Strings.h"
#include "tools/demo_content/Canvas.h"
#include "tools/demo_content/GlyphFont.h"
#include "tools/demo_content/ImageFiles.h"
#include "tools/demo_content/SoundFiles.h"
#include "tools/media/AviWriter.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

namespace democontent {
namespace {

namespace fs = std::filesystem;

// Every target begins with one of these two prefixes; Put strips it and chooses the destination by
// it.
constexpr std::string_view kPackPrefix = "pack:";
constexpr std::string_view kDiskPrefix = "disk:";
// Relative to the game folder. Put refuses a loose file of this name because Run writes the pack
// there at the end.
constexpr const char* kPackFile = "data/data_eng.pak";
constexpr const char* kManifestName = "generated.txt";

// Options of one manifest line: key=value words; "draw" may repeat and keeps its order.
struct Options {
    // RunLine removes each option as it reads it, so whatever is left here is unknown to that kind
    // of line.
    std::map<std::string, std::string> values;
    std::vector<std::string> draw;
};

bool ReadFile(const fs::path& file, std::vector<std::uint8_t>& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Creates missing parent folders first. Their error code is not examined, since a missing folder
// makes the open fail and that shows in the result.
bool WriteFile(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing before the check lets a failure while flushing the last bytes count as well.
    out.close();
    return static_cast<bool>(out);
}

// Lone LF line ends become CR LF; files that already hold CR are left alone.
std::vector<std::uint8_t> WithCrLf(const std::vector<std::uint8_t>& bytes) {
    // One CR anywhere leaves the whole file unchanged, so existing CR LF pairs do not become CR CR
    // LF.
    if (std::find(bytes.begin(), bytes.end(), '\r') != bytes.end())
        return bytes;
    std::vector<std::uint8_t> out;
    // The extra sixteenth is room for the added CRs; more of them merely cause a reallocation.
    out.reserve(bytes.size() + bytes.size() / 16);
    for (std::uint8_t b : bytes) {
        if (b == '\n')
            out.push_back('\r');
        out.push_back(b);
    }
    return out;
}

std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// Makes the lookup keys of Put and ClaimDiskPath, so names differing in ASCII case count as the
// same. Bytes outside A to Z, including those of multi-byte UTF-8 characters, stay as they are.
std::string FoldAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// A content path below the game folder: relative, '/'-separated, no "." or ".." parts.
bool IsSafeRelativePath(std::string_view path) {
    // Backslashes are refused because Put uses them as the pack's separator, and colons because
    // they could name a drive.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find(':') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // The <= gives a path ending in '/' one more, empty part, which is refused: for "a/" the
    // second round starts at 2, the size of the path.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// The whole text must be the number: empty text, "+5", "5px" and values beyond int all fail.
bool ToInt(std::string_view text, int& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

bool ToFloat(std::string_view text, float& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// Splits at the first 'x', so "64x32" gives 64 and 32 while "64x32x8" fails on "32x8". Empty text
// fails too, which is how RunLine makes the size compulsory.
bool ToSize(std::string_view text, int& width, int& height) {
    const std::size_t x = text.find('x');
    return x != std::string_view::npos && ToInt(text.substr(0, x), width) && ToInt(text.substr(x + 1), height) &&
           width > 0 && height > 0 && width <= 4096 && height <= 4096;
}

// Replaces the one "%d" or "%0<n>d" of a series target with the number. False when the target
// holds no such conversion or another '%'.
bool FormatIndex(std::string_view pattern, int number, std::string& out) {
    // "boom%03d.png" with 7 gives "boom007.png". The steps are: find the '%', read the optional
    // zero and width, then demand 'd' and no further '%'.
    const std::size_t percent = pattern.find('%');
    if (percent == std::string_view::npos)
        return false;
    std::size_t i = percent + 1;
    const bool zeroPad = i < pattern.size() && pattern[i] == '0';
    if (zeroPad)
        ++i;
    int width = 0;
    while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9')
        width = width * 10 + (pattern[i++] - '0');
    if (i >= pattern.size() || pattern[i] != 'd' || pattern.find('%', i) != std::string_view::npos)
        return false;
    std::string digits = std::to_string(number);
    // The width is a minimum: 1234 under "%03d" stays 1234. Without the leading zero the padding
    // is spaces.
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), zeroPad ? '0' : ' ');
    out = std::string(pattern.substr(0, percent)) + digits + std::string(pattern.substr(i + 1));
    return true;
}

// Runs the steps in manifest order, since later ones cover earlier ones, and stops at the first
// that fails, with its reason in error.
bool Paint(Canvas& canvas, const std::vector<std::string>& steps, int index, int count, int number,
           std::string& error) {
    for (const std::string& step : steps)
        if (!PaintStep(canvas, step, index, count, number, error))
            return false;
    return true;
}

} // namespace

ContentGenerator::ContentGenerator(fs::path sources, fs::path gameFolder)
    : m_sources(std::move(sources)), m_gameFolder(std::move(gameFolder)) {}

// Returns false every time, so callers can report and leave in one statement. The set and the
// place are put before the message when they are known.
bool ContentGenerator::Fail(const std::string& message) {
    std::string where = m_set.empty() ? std::string() : "set \"" + m_set + "\": ";
    if (!m_where.empty())
        where += m_where + ": ";
    std::fprintf(stderr, "demo_content: %s%s\n", where.c_str(), message.c_str());
    return false;
}

bool ContentGenerator::Run() {
    std::vector<fs::path> sets;
    // The sources are checked first, so a mistyped source folder fails before anything in the game
    // folder is removed.
    if (!ListSets(sets) || !PrepareGameFolder())
        return false;
    for (const fs::path& set : sets) {
        m_set = set.filename().string();
        // Text files go in before generated content, so when both claim one name the message
        // points at the manifest line and gives the text file as the earlier origin.
        if (!AddTextTree(set))
            return false;
        const fs::path manifest = set / kManifestName;
        // A set without a manifest is valid and contributes just its text files.
        if (fs::is_regular_file(manifest) && !RunManifest(manifest))
            return false;
    }
    // From here on a failure concerns the pack as a whole and should not be blamed on the last
    // set.
    m_set.clear();
    m_where.clear();
    const fs::path packFile = m_gameFolder / kPackFile;
    std::error_code ec;
    fs::create_directories(packFile.parent_path(), ec);
    if (!m_pack.Write(packFile))
        return Fail("cannot write " + packFile.string());
    return true;
}

bool ContentGenerator::ListSets(std::vector<fs::path>& sets) {
    std::error_code ec;
    if (!fs::is_directory(m_sources, ec))
        return Fail(m_sources.string() + " is not a folder of demo sets");
    // A manifest at the top would be silently left out; its lines belong to a set.
    if (fs::exists(m_sources / kManifestName, ec))
        return Fail((m_sources / kManifestName).string() +
                    ": manifests are per set; move its lines to <set>/generated.txt");
    // Plain files beside the set folders are passed over. If the listing cannot start, the loop
    // does not run and ec is reported below.
    for (const fs::directory_entry& entry : fs::directory_iterator(m_sources, ec))
        if (entry.is_directory())
            sets.push_back(entry.path());
    if (ec)
        return Fail("cannot list " + m_sources.string() + ": " + ec.message());
    if (sets.empty())
        return Fail(m_sources.string() + " holds no demo sets (folders with text sources and a generated.txt)");
    // Directory order is unspecified. Sorting gives each run the same pack order and the same
    // answer to which of two clashing sets came first.
    std::sort(sets.begin(), sets.end());
    return true;
}

// Empties the game folder, but if it holds files, only when the marker of an earlier run is there.
// Everything in it is then removed, including files added by hand.
bool ContentGenerator::PrepareGameFolder() {
    std::error_code ec;
    if (fs::exists(m_gameFolder, ec)) {
        if (!fs::is_directory(m_gameFolder, ec))
            return Fail(m_gameFolder.string() + " is not a folder");
        // Empty folders do not count: the build system makes the pack's folder before the run.
        bool holdsFiles = false;
        // Stops at the first entry that is not a folder, as one is enough to require the marker.
        for (fs::recursive_directory_iterator it(m_gameFolder, ec), end; it != end && !ec && !holdsFiles;
             it.increment(ec))
            holdsFiles = !it->is_directory();
        if (ec)
            return Fail("cannot list " + m_gameFolder.string() + ": " + ec.message());
        if (holdsFiles && !fs::exists(m_gameFolder / kMarkerName, ec))
            return Fail(m_gameFolder.string() + " holds files this tool did not write; choose an empty folder");
        // Sources that were removed must not linger in the folder.
        for (const fs::directory_entry& entry : fs::directory_iterator(m_gameFolder, ec))
            fs::remove_all(entry.path(), ec);
        if (ec)
            return Fail("cannot clear " + m_gameFolder.string() + ": " + ec.message());
    }
    // The marker is written before any content, so a run that fails halfway leaves a folder which
    // the next run will agree to clear. This also creates the game folder if it did not exist.
    if (!WriteFile(m_gameFolder / kMarkerName, Bytes("Written by demo_content; rewritten on every run.\n")))
        return Fail("cannot write into " + m_gameFolder.string());
    return true;
}

bool ContentGenerator::AddTextTree(const fs::path& set) {
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(set, ec), end; it != end && !ec; it.increment(ec)) {
        if (!it->is_regular_file())
            continue;
        // Depth 0 means directly inside the set's folder. A generated.txt further down is an
        // ordinary text file and goes into the pack.
        if (it.depth() == 0) {
            // The set's own folder is not the pack's root: only the manifest lives there.
            if (it->path().filename() == kManifestName)
                continue;
            m_where = it->path().string();
            return Fail("a set's folder holds only generated.txt and folders mirroring the pack");
        }
        files.push_back(it->path());
    }
    if (ec)
        return Fail("cannot list " + set.string() + ": " + ec.message());
    // Collected first and sorted afterwards, so that the order in the pack does not depend on the
    // file system.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        m_where = file.string();
        std::vector<std::uint8_t> bytes;
        if (!ReadFile(file, bytes))
            return Fail("cannot read the file");
        // The path below the set becomes the pack name: <set>/data/a.txt is put as
        // "pack:data/a.txt". generic_string supplies '/' on every platform, which matters because
        // Put refuses backslashes.
        if (!Put(std::string(kPackPrefix) + fs::relative(file, set).generic_string(), WithCrLf(bytes)))
            return false;
    }
    return true;
}

bool ContentGenerator::RunManifest(const fs::path& manifest) {
    std::ifstream in(manifest);
    if (!in)
        return Fail("cannot read " + manifest.string());
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank lines and comments are counted too, so the number in a message matches the one an
        // editor shows.
        ++number;
        m_where = manifest.string() + ":" + std::to_string(number);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream words(line);
        std::vector<std::string> tokens;
        // Words are split at white space, so no option value can contain a space; "text" drawing
        // steps write '_' instead.
        for (std::string word; words >> word;)
            tokens.push_back(word);
        // '#' starts a comment when it begins the first word; later in a line it belongs to an
        // option.
        if (tokens.empty() || tokens[0].starts_with('#'))
            continue;
        if (!RunLine(tokens))
            return false;
    }
    return true;
}

// Reads all options first, then lets the branch for the kind take the ones it knows, check their
// ranges, build the bytes and pass them to Put.
bool ContentGenerator::RunLine(const std::vector<std::string>& words) {
    if (words.size() < 2)
        return Fail("a line needs a kind and a target");
    const std::string& kind = words[0];
    const std::string& target = words[1];
    Options options;
    for (std::size_t i = 2; i < words.size(); ++i) {
        const std::size_t eq = words[i].find('=');
        // The first '=' separates key and value, so a value may be empty or contain further '=';
        // an empty key is refused.
        if (eq == std::string::npos || eq == 0)
            return Fail("\"" + words[i] + "\" is not key=value");
        const std::string key = words[i].substr(0, eq);
        const std::string value = words[i].substr(eq + 1);
        if (key == "draw")
            options.draw.push_back(value);
        else if (!options.values.emplace(key, value).second)
            return Fail("\"" + key + "\" given twice");
    }
    // Removes the option it returns. noLeftovers depends on this and must therefore be called
    // after the last take of a branch, or valid options would be reported as unknown.
    const auto take = [&](const char* key, std::string fallback) {
        auto it = options.values.find(key);
        if (it == options.values.end())
            return fallback;
        std::string value = it->second;
        options.values.erase(it);
        return value;
    };
    const auto takeInt = [&](const char* key, int fallback, int& out) {
        const std::string text = take(key, std::to_string(fallback));
        if (!ToInt(text, out))
            return Fail(std::string(key) + "=" + text + " is not a whole number");
        return true;
    };
    const auto noLeftovers = [&] {
        if (!options.values.empty())
            return Fail("unknown option \"" + options.values.begin()->first + "\" for " + kind);
        return true;
    };
    std::string error;
    int width = 0;
    int height = 0;

    if (kind == "image" || kind == "icon") {
        int count = 1;
        int first = 0;
        if (!ToSize(take("size", ""), width, height))
            return Fail("size=<width>x<height> is missing or out of range");
        // An icon does not take these two, so giving it count or first ends in the unknown-option
        // error.
        if (kind == "image" && (!takeInt("count", 1, count) || !takeInt("first", 0, first)))
            return false;
        if (!noLeftovers())
            return false;
        if (count < 1 || count > 1000)
            return Fail("count must be 1 to 1000");
        for (int i = 0; i < count; ++i) {
            std::string name = target;
            // A single picture uses its target as written. In a series each name is formatted:
            // count=3 first=5 gives the numbers 5, 6 and 7.
            if (count > 1 && !FormatIndex(target, first + i, name))
                return Fail("a series target needs one %d (or %0<n>d) conversion");
            Canvas canvas(width, height);
            // Position and number are separate: i drives "hand" and "sweep" from 0 however the
            // series is numbered, while first + i is what "{i}" shows.
            if (!Paint(canvas, options.draw, i, count, first + i, error))
                return Fail(error);
            std::vector<std::uint8_t> bytes;
            const bool encoded =
                kind == "icon" ? EncodeIcon(canvas, bytes, error) : EncodeImage(canvas, name, bytes, error);
            if (!encoded)
                return Fail(error);
            if (!Put(name, std::move(bytes)))
                return false;
        }
        return true;
    }

    if (kind == "video") {
        int fps = 10;
        int frames = 10;
        if (!ToSize(take("size", ""), width, height))
            return Fail("size=<width>x<height> is missing or out of range");
        if (!takeInt("fps", 10, fps) || !takeInt("frames", 10, frames))
            return false;
        const std::string codec = take("codec", "raw");
        if (!noLeftovers())
            return false;
        // Checked before the loop so that no frame is painted for a line that will be refused.
        if (fps < 1 || fps > 60 || frames < 1 || frames > 1000)
            return Fail("fps must be 1 to 60 and frames 1 to 1000");
        if (codec != "raw" && codec != "png")
            return Fail("codec must be raw or png");
        media::AviClip clip;
        std::vector<std::vector<std::uint8_t>> pngFrames;
        clip.width = width;
        clip.height = height;
        clip.rate = static_cast<std::uint32_t>(fps);
        for (int i = 0; i < frames; ++i) {
            Canvas canvas(width, height);
            // Images start transparent, but frames start opaque black: blending over an opaque
            // pixel keeps it opaque, so translucent steps yield solid colours.
            canvas.Fill(0xFF000000u);
            if (!Paint(canvas, options.draw, i, frames, i, error))
                return Fail(error);
            if (codec == "raw") {
                clip.frames.push_back(canvas.Pixels());
                continue;
            }
            std::vector<std::uint8_t> picture;
            // The name is made up for the encoder and never becomes a target.
            if (!EncodeImage(canvas, "frame.png", picture, error))
                return Fail(error);
            pngFrames.push_back(std::move(picture));
        }
        // For png, clip carries just size and rate while the pictures travel in pngFrames; for
        // raw, they are in clip.frames.
        return Put(target, codec == "png" ? media::BuildPngAvi(clip, pngFrames) : media::BuildAvi(clip));
    }

    if (kind == "sound") {
        SoundSpec spec;
        if (!ParseWave(take("wave", "sine"), spec.wave))
            return Fail("wave must be silence, sine, square, noise or notes");
        int decay = 0;
        // A line without options asks for half a second in one channel at 44100 samples per
        // second.
        if (!takeInt("ms", 500, spec.durationMs) || !takeInt("rate", 44100, spec.rate) ||
            !takeInt("channels", 1, spec.channels) || !takeInt("decay", 0, decay))
            return false;
        spec.decay = decay != 0;
        if (!ToFloat(take("freq", "440"), spec.frequency) || !ToFloat(take("volume", "0.5"), spec.volume))
            return Fail("freq and volume are numbers");
        const std::string notes = take("notes", "");
        std::istringstream list(notes);
        // Without notes the text is empty and the loop does not run. "440,550" gives two entries;
        // an empty one in the middle, as in "440,,550", is refused as not a number.
        for (std::string note; std::getline(list, note, ',');) {
            float f = 0.0f;
            if (!ToFloat(note, f))
                return Fail("notes is a comma-separated list of frequencies");
            spec.notes.push_back(f);
        }
        if (!noLeftovers())
            return false;
        if (spec.durationMs < 1 || spec.durationMs > 60000 || spec.rate < 8000 || spec.rate > 96000 ||
            spec.channels < 1 || spec.channels > 2)
            return Fail("ms must be 1 to 60000, rate 8000 to 96000 and channels 1 or 2");
        std::vector<std::uint8_t> bytes;
        if (!EncodeSound(spec, target, bytes, error))
            return Fail(error);
        return Put(target, std::move(bytes));
    }

    if (kind == "font") {
        // pack:data/fonts/<name>: the three forms next to each other, the atlas where fonts
        // look for their textures (data/tex/fonts/).
        int scale = 1;
        int top = 0;
        if (!takeInt("scale", 1, scale) || !takeInt("top", 0, top) || !noLeftovers())
            return false;
        if (scale < 1 || scale > 8 || top < 0 || top > 32)
            return Fail("scale must be 1 to 8 and top 0 to 32");
        if (!target.starts_with(kPackPrefix))
            return Fail("fonts are read from the pack only");
        const std::string base = target.substr(kPackPrefix.size());
        // Without a '/' rfind returns npos, and npos + 1 wraps to 0, so the whole text is the
        // name. "pack:data/fonts/menu" gives the name "menu" and the picture
        // data/tex/fonts/menu.png.
        const std::string name = base.substr(base.rfind('/') + 1);
        const std::string textureName = name + ".png";
        const FontAtlas atlas = BuildFontAtlas(scale, top);
        std::vector<std::uint8_t> picture;
        if (!EncodeImage(atlas.picture, textureName, picture, error))
            return Fail(error);
        // The picture's folder is fixed whatever the target's folder is, so two fonts with the
        // same last name part clash in Put. The chain stops at the first Put that fails.
        return Put(std::string(kPackPrefix) + "data/tex/fonts/" + textureName, std::move(picture)) &&
               Put(target + ".fnt", Bytes(FontLineForm(atlas, textureName))) &&
               Put(target + ".xml", Bytes(FontXmlForm(atlas, textureName))) &&
               Put(target + ".dsc", Bytes(FontScriptForm(atlas, textureName)));
    }

    return Fail("unknown kind \"" + kind + "\" (image, icon, video, sound, font)");
}

// Stores finished bytes under a prefixed target. Both branches claim the name before storing, so a
// clash leaves the earlier content untouched.
bool ContentGenerator::Put(std::string_view target, std::vector<std::uint8_t> bytes) {
    const bool toPack = target.starts_with(kPackPrefix);
    if (!toPack && !target.starts_with(kDiskPrefix))
        return Fail("target \"" + std::string(target) + "\" must begin with pack: or disk:");
    const std::string_view path = target.substr(toPack ? kPackPrefix.size() : kDiskPrefix.size());
    if (!IsSafeRelativePath(path))
        return Fail("\"" + std::string(path) + "\" is not a relative path inside the game folder");
    if (!toPack) {
        // A loose file under either name would collide with what Run or PrepareGameFolder writes.
        if (path == kPackFile || path == kMarkerName)
            return Fail("\"" + std::string(path) + "\" is written by the tool itself");
        if (!ClaimDiskPath(path))
            return false;
        if (!WriteFile(m_gameFolder / fs::path(std::string(path)), bytes))
            return Fail("cannot write " + (m_gameFolder / std::string(path)).string());
        return true;
    }
    std::string name(path);
    std::replace(name.begin(), name.end(), '/', '\\');
    // The key is folded to lower case, but the pack receives the name as spelled. On a clash
    // emplace keeps the first entry, whose origin goes into the message.
    const auto [made, fresh] = m_packNames.emplace(FoldAscii(name), Origin{m_set, m_where});
    if (!fresh)
        return Fail("\"" + name + "\" is in the pack already, " + MadeBy(made->second));
    std::u16string wide;
    if (!Utf8ToWide(name, wide))
        return Fail("\"" + name + "\" is not UTF-8");
    // This just adds to the pack in memory; the file appears when Run writes it after the last
    // set.
    m_pack.Add(std::move(wide), std::move(bytes));
    return true;
}

// Records each folder on the way as well as the file: "sound/ui/click.wav" claims "sound",
// "sound/ui" and the full path. Checking the folders catches spellings that differ in case on file
// systems that would keep them apart. The path must be non-empty and have passed
// IsSafeRelativePath, as the search starts at its second character.
bool ContentGenerator::ClaimDiskPath(std::string_view path) {
    const Origin here{m_set, m_where};
    std::size_t end = 0;
    do {
        end = std::min(path.find('/', end + 1), path.size());
        const bool isFile = end == path.size();
        const std::string spelling(path.substr(0, end));
        const auto [known, fresh] = m_diskPaths.emplace(FoldAscii(spelling), DiskEntry{spelling, isFile, here});
        // In a do-while loop continue goes to the condition, so a new last part ends the loop
        // normally.
        if (fresh)
            continue;
        const DiskEntry& earlier = known->second;
        if (earlier.spelling != spelling)
            return Fail("loose path \"" + spelling + "\" differs only in case from \"" + earlier.spelling + "\", " +
                        MadeBy(earlier.origin) + "; the game would find only one of them");
        // Two folders with the same spelling are fine, as many files share one. A repeated file, a
        // file where a folder is, or a folder where a file is, is refused.
        if (isFile || earlier.isFile)
            return Fail("loose " + std::string(earlier.isFile ? "file" : "folder") + " \"" + spelling +
                        "\" is written already, " + MadeBy(earlier.origin));
    } while (end < path.size());
    return true;
}

std::string ContentGenerator::MadeBy(const Origin& origin) {
    return "from set \"" + origin.set + "\" (" + origin.where + ")";
}

} // namespace democontent
