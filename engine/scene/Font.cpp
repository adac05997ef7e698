#include "engine/scene/Font.h"

#include "engine/data/DataPack.h"
#include "engine/data/Log.h"
#include "engine/data/NumberText.h"
#include "engine/data/Strings.h"
#include "engine/data/TextFileReader.h"
#include "engine/data/XmlDocument.h"
#include "engine/graphics/TextureManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <list>
#include <memory>
#include <mutex>

namespace {

constexpr std::u16string_view kFontFolder = u"data\\fonts\\";
constexpr std::u16string_view kFontTextureFolder = u"fonts/";
constexpr std::size_t kMaxLineBytes = 4095;
constexpr char16_t kBlank = u' ';

bool EndsWith(std::u16string_view text, std::u16string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// A byte of the ANSI code page as UTF-16. The content expects C0..FF to land on the Cyrillic
// letters U+0410..U+044F even where the code page leaves them at U+00C0..U+00FF.
char16_t CodePageChar(unsigned byte) {
    std::u16string wide;
    char16_t c = u'?';
    if (AnsiToWide(std::string(1, static_cast<char>(byte)), wide) && !wide.empty())
        c = wide[0];
    if (c >= 0x00C0 && c <= 0x00FF)
        c = static_cast<char16_t>(c + 0x350);
    return c;
}

// Keeps the texture manager from deferring the font texture while a font loads, whatever way
// the load ends.
class ImmediateTextureLoads {
public:
    ImmediateTextureLoads() : m_wasDeferred(GlobalTextureManager().IsDeferredLoading()) {
        GlobalTextureManager().SetDeferredLoading(false);
    }
    ~ImmediateTextureLoads() { GlobalTextureManager().SetDeferredLoading(m_wasDeferred); }
    ImmediateTextureLoads(const ImmediateTextureLoads&) = delete;
    ImmediateTextureLoads& operator=(const ImmediateTextureLoads&) = delete;

private:
    bool m_wasDeferred;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Leading hexadecimal digits; false when there are none. Saturates instead of wrapping.
bool ParseHexCode(std::string_view text, std::uint32_t& code) {
    std::size_t i = 0;
    std::uint64_t value = 0;
    while (i < text.size() && HexDigit(text[i]) >= 0) {
        value = std::min<std::uint64_t>(value * 16 + static_cast<unsigned>(HexDigit(text[i])), 0xFFFFFFFFu);
        ++i;
    }
    if (i == 0)
        return false;
    code = static_cast<std::uint32_t>(value);
    return true;
}

std::string Narrow(std::u16string_view text) {
    return Utf8FromWide(text);
}

// One integer as number_text reads it, advancing text past it.
bool ReadCInteger(std::string_view& text, int& value) {
    const std::size_t taken = number_text::ReadInt(text, value);
    text.remove_prefix(taken);
    return taken > 0;
}

enum class FloatRead { Ok, None, Unusable };

// One float as number_text reads it, advancing text past it (past an unusable one too).
FloatRead ReadCFloat(std::string_view& text, float& value) {
    const number_text::FloatReading reading = number_text::ReadFloat(text, value);
    text.remove_prefix(reading.taken);
    switch (reading.kind) {
    case number_text::FloatKind::Number:
        return FloatRead::Ok;
    case number_text::FloatKind::Unusable:
        return FloatRead::Unusable;
    case number_text::FloatKind::None:
        break;
    }
    return FloatRead::None;
}

// A size in pixels against a texture size, rescaled to the texture's surface and cut toward
// zero; computed from the exact values so that 45 of 292 pixels stay 45.
int ExactFrameSize(int surface, double pixels, double basis) {
    const double size = static_cast<double>(surface) * pixels / basis;
    if (!(size > static_cast<double>(std::numeric_limits<int>::min())))
        return size != size ? 0 : std::numeric_limits<int>::min();
    if (size >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(size);
}

} // namespace

EFont::EFont() = default;

EFont::~EFont() = default;

const FontGlyph* EFont::FindGlyph(std::uint32_t code) const {
    if (code >= static_cast<std::uint32_t>(kCodeCount))
        return nullptr;
    const FontCodeTable::Entry* entry = m_codes.Find(code);
    return !entry || entry->glyph < 0 ? nullptr : &m_glyphs[static_cast<std::size_t>(entry->glyph)];
}

const FontGlyph* EFont::DrawnGlyphOf(char16_t code, int* animation) const {
    if (code >= kCodeCount)
        return nullptr;
    const FontCodeTable::Entry* entry = m_codes.Find(code);
    if (!entry || entry->animation < 0)
        return nullptr;
    *animation = entry->animation;
    return &m_glyphs[static_cast<std::size_t>(entry->glyph)];
}

void EFont::AddGlyph(const FontGlyph& glyph) {
    if (m_glyphs.size() >= static_cast<std::size_t>(kMaxGlyphs) || glyph.code >= static_cast<std::uint32_t>(kCodeCount))
        return;
    m_glyphs.push_back(glyph);
    m_codes.At(glyph.code).glyph = static_cast<int>(m_glyphs.size()) - 1;
}

bool EFont::Load(std::u16string_view name) {
    if (name.empty())
        return false;
    std::u16string path(kFontFolder);
    path += name;
    ImmediateTextureLoads immediate;
    bool loaded = false;
    if (EndsWith(path, u".fnt"))
        loaded = LoadLineForm(path);
    else if (EndsWith(path, u".xml"))
        loaded = LoadXmlForm(path);
    else
        loaded = LoadScript(path);
    if (loaded)
        BuildFrames();
    return loaded;
}

// ---- The line form ----

void EFont::ParseCharLine(std::string_view rest, float textureWidth, float textureHeight) {
    std::uint32_t code = 0;
    std::size_t numbersAt = 0;
    if (!rest.empty() && rest[0] == '"') {
        if (rest.size() < 2)
            return;
        // The byte between the quotes is the code as it stands, whatever the code page says.
        code = static_cast<unsigned char>(rest[1]);
        numbersAt = 4;
    } else {
        if (!ParseHexCode(rest, code))
            return;
        numbersAt = code <= 0xFF ? 3 : 5;
        if (code >= 0x80 && code <= 0xFF)
            code = CodePageChar(code);
    }
    if (numbersAt > rest.size())
        return;
    // x,y,w,h,before,after separated by single commas; numbers after the first may be missing.
    std::string_view numbers = rest.substr(numbersAt);
    int values[6] = {};
    int read = 0;
    while (read < 6 && ReadCInteger(numbers, values[read])) {
        ++read;
        if (numbers.empty() || numbers.front() != ',')
            break;
        numbers.remove_prefix(1);
    }
    if (read < 1)
        return;
    const auto [x, y, w, h, a, b] = values;
    FontGlyph glyph;
    glyph.code = code;
    glyph.left = static_cast<float>(x) / textureWidth;
    glyph.top = static_cast<float>(y) / textureHeight;
    glyph.right = (static_cast<float>(x) + static_cast<float>(w)) / textureWidth;
    glyph.bottom = (static_cast<float>(y) + static_cast<float>(h)) / textureHeight;
    glyph.spaceBefore = static_cast<float>(a);
    glyph.spaceAfter = static_cast<float>(b) + 1.0f;
    glyph.pixelWidth = w;
    glyph.pixelHeight = h;
    glyph.basisWidth = textureWidth;
    glyph.basisHeight = textureHeight;
    AddGlyph(glyph);
}

bool EFont::LoadLineForm(const std::u16string& path) {
    std::vector<std::uint8_t> bytes;
    if (!GlobalDataPack().ReadEntry(path, bytes)) {
        engine::LogWarning("font not found: %s", Narrow(path).c_str());
        return false;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    float textureWidth = 1.0f;
    float textureHeight = 1.0f;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Only a CR of a CR LF end goes; files with bare LF ends keep their last character.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty())
            continue;
        line = line.substr(0, kMaxLineBytes);

        if (line.starts_with("Bitmap=")) {
            std::u16string name(kFontTextureFolder);
            name += WideFromUtf8(line.substr(7));
            const int slot = AddTexture(name, kTexModeDefault);
            if (slot < 0) {
                engine::LogWarning("%s: font texture %s not loaded", Narrow(path).c_str(), Narrow(name).c_str());
                continue;
            }
            m_texture = slot;
            const TextureRecord record = GlobalTextureManager().GetTextureInfo(slot);
            if (record.imageWidth > 0 && record.imageHeight > 0) {
                textureWidth = static_cast<float>(record.imageWidth);
                textureHeight = static_cast<float>(record.imageHeight);
            }
        } else if (line.starts_with("Char=")) {
            ParseCharLine(line.substr(5), textureWidth, textureHeight);
        }
    }
    return true;
}

// ---- The XML form ----

namespace {

// What an XML font file says: its scale, its page's texture and the characters that give every
// number, in the file's order (ids as written, in range or not).
struct XmlFontTable {
    struct Char {
        int id = 0, x = 0, y = 0, width = 0, height = 0, xoffset = 0, yoffset = 0, xadvance = 0;
    };
    int scaleW = 0;
    int scaleH = 0;
    std::u16string pageFile;
    bool hasChars = false;
    std::vector<Char> chars;
};

// Tables of XML fonts kept by the bytes they were read from: every scene loads its fonts again,
// and parsing a table of a few hundred characters was most of a scene's load. Only whole tables
// are kept; the newest up to a total of file bytes.
class KeptXmlFontTables {
public:
    std::shared_ptr<const XmlFontTable> Find(const std::vector<std::uint8_t>& bytes) {
        const std::uint64_t hash = HashOf(bytes);
        std::lock_guard lock(m_mutex);
        for (auto it = m_kept.begin(); it != m_kept.end(); ++it)
            if (it->hash == hash && it->bytes == bytes) {
                m_kept.splice(m_kept.begin(), m_kept, it);
                return it->table;
            }
        return nullptr;
    }

    void Keep(const std::vector<std::uint8_t>& bytes, std::shared_ptr<const XmlFontTable> table) {
        if (bytes.size() > kMaxBytes)
            return;
        std::lock_guard lock(m_mutex);
        m_kept.push_front({HashOf(bytes), bytes, std::move(table)});
        m_bytes += bytes.size();
        while (m_bytes > kMaxBytes) {
            m_bytes -= m_kept.back().bytes.size();
            m_kept.pop_back();
        }
    }

private:
    static constexpr std::size_t kMaxBytes = std::size_t{4} << 20;

    struct Kept {
        std::uint64_t hash = 0;
        std::vector<std::uint8_t> bytes;
        std::shared_ptr<const XmlFontTable> table;
    };

    // FNV-1a: a cheap first test before the bytes are compared whole.
    static std::uint64_t HashOf(const std::vector<std::uint8_t>& bytes) {
        std::uint64_t hash = 0xcbf29ce484222325ull;
        for (const std::uint8_t byte : bytes)
            hash = (hash ^ byte) * 0x100000001b3ull;
        return hash;
    }

    std::mutex m_mutex;
    std::list<Kept> m_kept; // newest first
    std::size_t m_bytes = 0;
};

KeptXmlFontTables& XmlFontTables() {
    static KeptXmlFontTables tables;
    return tables;
}

// The file's table; null (with its warning) when the file is missing, malformed or lacks its
// scale or page.
std::shared_ptr<const XmlFontTable> ReadXmlFontTable(const std::u16string& path, const std::string& name) {
    std::vector<std::uint8_t> bytes;
    if (!GlobalDataPack().ReadEntry(path, bytes)) {
        engine::LogWarning("font not found: %s", name.c_str());
        return nullptr;
    }
    if (std::shared_ptr<const XmlFontTable> kept = XmlFontTables().Find(bytes))
        return kept;
    XmlDocument document;
    if (!document.Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                        Utf8FromWide(path)))
        return nullptr;
    // A parsed document has a root element.
    const TiXmlElement* root = document.Document().RootElement();
    auto table = std::make_shared<XmlFontTable>();
    const TiXmlElement* common = root->FirstChildElement("common");
    if (!XmlQueryInt(common, "scaleW", table->scaleW) || !XmlQueryInt(common, "scaleH", table->scaleH) ||
        table->scaleW < 1 || table->scaleH < 1) {
        engine::LogWarning("%s: missing or unusable \"common\" scale", name.c_str());
        return nullptr;
    }
    const TiXmlElement* pages = root->FirstChildElement("pages");
    const TiXmlElement* page = pages ? pages->FirstChildElement("page") : nullptr;
    if (!page || !page->Attribute("file")) {
        engine::LogWarning("%s: no font page file", name.c_str());
        return nullptr;
    }
    table->pageFile = XmlAttributeAnsi(page, "file");
    const TiXmlElement* chars = root->FirstChildElement("chars");
    table->hasChars = chars != nullptr;
    for (const TiXmlElement* c = chars ? chars->FirstChildElement("char") : nullptr; c;
         c = c->NextSiblingElement("char")) {
        XmlFontTable::Char ch;
        if (XmlQueryInt(c, "id", ch.id) && XmlQueryInt(c, "x", ch.x) && XmlQueryInt(c, "y", ch.y) &&
            XmlQueryInt(c, "width", ch.width) && XmlQueryInt(c, "height", ch.height) &&
            XmlQueryInt(c, "xoffset", ch.xoffset) && XmlQueryInt(c, "yoffset", ch.yoffset) &&
            XmlQueryInt(c, "xadvance", ch.xadvance))
            table->chars.push_back(ch);
    }
    if (table->hasChars)
        XmlFontTables().Keep(bytes, table);
    return table;
}

} // namespace

bool EFont::LoadXmlForm(const std::u16string& path) {
    const std::string name = Narrow(path);
    const std::shared_ptr<const XmlFontTable> table = ReadXmlFontTable(path, name);
    if (!table)
        return false;
    std::u16string textureName(kFontTextureFolder);
    textureName += table->pageFile;
    m_texture = AddTexture(textureName, kTexModeDefault);
    if (m_texture < 0)
        engine::LogWarning("%s: font texture %s not loaded", name.c_str(), Narrow(textureName).c_str());

    if (!table->hasChars) {
        engine::LogWarning("%s: no \"chars\"", name.c_str());
        EAniObject::Unload(true);
        m_texture = -1;
        return false;
    }
    const float w = static_cast<float>(table->scaleW);
    const float h = static_cast<float>(table->scaleH);
    for (const XmlFontTable::Char& c : table->chars) {
        if (c.id < 0 || c.id >= kCodeCount) {
            engine::LogWarning("%s: character id %d out of range", name.c_str(), c.id);
            continue;
        }
        FontGlyph glyph;
        glyph.code = static_cast<std::uint32_t>(c.id);
        glyph.left = static_cast<float>(c.x) / w;
        glyph.top = static_cast<float>(c.y) / h;
        glyph.right = (static_cast<float>(c.x) + static_cast<float>(c.width)) / w;
        glyph.bottom = (static_cast<float>(c.y) + static_cast<float>(c.height)) / h;
        glyph.spaceAfter = static_cast<float>(static_cast<std::int64_t>(c.xadvance) - c.width);
        glyph.offsetX = static_cast<float>(c.xoffset);
        glyph.offsetY = static_cast<float>(c.yoffset);
        glyph.pixelWidth = c.width;
        glyph.pixelHeight = c.height;
        glyph.basisWidth = table->scaleW;
        glyph.basisHeight = table->scaleH;
        AddGlyph(glyph);
    }
    return true;
}

// ---- The description script ----

bool EFont::LoadScript(const std::u16string& path) {
    ETextFileReader reader;
    if (!reader.Open(path, true)) {
        engine::LogWarning("font not found: %s", Narrow(path).c_str());
        return false;
    }
    std::u16string keyword;
    std::u16string value;
    while (!reader.IsEof()) {
        if (!reader.ReadKeyword(keyword))
            continue;
        if (keyword == u"FontTexture") {
            if (!reader.ReadString(value, false) || value.size() < 2 || value.front() != u'"' || value.back() != u'"')
                continue;
            const std::u16string name = value.substr(1, value.size() - 2);
            const int slot = AddTexture(name, kTexModeDefault);
            if (slot < 0)
                engine::LogWarning("%s: font texture %s not loaded", Narrow(path).c_str(), Narrow(name).c_str());
            else
                m_texture = slot;
        } else if (keyword == u"ModeCoords") {
            if (reader.ReadString(value, true) && value == u"PIXELS")
                m_coordMode = kCoordPixels;
        } else if (keyword == u"AddSymbol") {
            // A delimiter, the character, a delimiter, then left top right bottom.
            if (!reader.ReadString(value, false) || value.size() < 3)
                continue;
            std::string numbers;
            for (char16_t unit : std::u16string_view(value).substr(3))
                numbers += unit < 0x80 ? static_cast<char>(unit) : '?';
            FontGlyph glyph;
            std::string_view rest = numbers;
            FloatRead read = FloatRead::Ok;
            for (float* field : {&glyph.left, &glyph.top, &glyph.right, &glyph.bottom}) {
                if (read == FloatRead::Ok)
                    read = ReadCFloat(rest, *field);
            }
            if (read == FloatRead::Unusable)
                engine::LogWarning("%s: AddSymbol %s: a coordinate is not a usable number", Narrow(path).c_str(),
                                   Narrow(value).c_str());
            if (read != FloatRead::Ok)
                continue;
            char16_t code = value[1];
            // Script bytes above 127 are characters of the code page; a UTF-16 script already
            // holds its characters.
            if (code >= 0x80 && code <= 0xFF)
                code = CodePageChar(code);
            glyph.code = code;
            AddGlyph(glyph);
        }
    }
    return true;
}

// ---- Frames ----

void EFont::BuildFrames() {
    const TextureRecord record = GlobalTextureManager().GetTextureInfo(m_texture);
    float divideX = 1.0f;
    float divideY = 1.0f;
    if (m_coordMode == kCoordPixels && record.imageWidth > 0 && record.imageHeight > 0) {
        divideX = static_cast<float>(record.imageWidth);
        divideY = static_cast<float>(record.imageHeight);
    }
    // One animation per drawn code, most codes with a glyph of their own.
    m_animations.reserve(m_animations.size() + m_glyphs.size());
    m_codes.ForEachInCodeOrder([&](std::uint32_t, FontCodeTable::Entry& entry) {
        if (entry.glyph < 0)
            return;
        FontGlyph& glyph = m_glyphs[static_cast<std::size_t>(entry.glyph)];
        if (m_coordMode == kCoordPixels) {
            glyph.pixelWidth = static_cast<double>(glyph.right) - glyph.left;
            glyph.pixelHeight = static_cast<double>(glyph.bottom) - glyph.top;
            glyph.basisWidth = divideX;
            glyph.basisHeight = divideY;
            glyph.left /= divideX;
            glyph.right /= divideX;
            glyph.top /= divideY;
            glyph.bottom /= divideY;
        }
        entry.animation = AddAnimation();
        AddFrame(m_texture, glyph.left, glyph.top, glyph.right, glyph.bottom);
        AniFrame& frame = m_animations[static_cast<std::size_t>(entry.animation)].frames.back();
        if (glyph.basisWidth > 0.0 && glyph.basisHeight > 0.0) {
            frame.width = ExactFrameSize(record.surfaceWidth, glyph.pixelWidth, glyph.basisWidth);
            frame.height = ExactFrameSize(record.surfaceHeight, glyph.pixelHeight, glyph.basisHeight);
        }
    });
}

// ---- Measuring and drawing ----

float EFont::MeasureText(std::u16string_view text) {
    const float sx = m_scale.x;
    float width = 0.0f;
    int last = -1;
    for (char16_t c : text) {
        int animation = -1;
        const FontGlyph* found = DrawnGlyphOf(c, &animation);
        if (!found)
            continue;
        const FontGlyph& glyph = *found;
        const AniAnimation& frames = m_animations[static_cast<std::size_t>(animation)];
        const float frameWidth = frames.frames.empty() ? 0.0f : static_cast<float>(frames.frames[0].width) * sx;
        width += (static_cast<float>(m_letterSpacing) + glyph.spaceBefore) * sx + frameWidth + glyph.spaceAfter * sx;
        last = animation;
    }
    if (last >= 0)
        PlayAnimation(last, -1);
    return width;
}

void EFont::DrawTextAt(const SpriteHolder& holder, std::u16string_view text, float x, float y, int justify) {
    RenderText(holder, text, x, y, justify);
}

void EFont::DrawText(const SpriteHolder& holder, std::u16string_view text, PointF position, int justify) {
    RenderText(holder, text, position.x, position.y, justify);
}

namespace {

std::function<void(const EFont::DrawnLine&)>& DrawnLineObserver() {
    static std::function<void(const EFont::DrawnLine&)> observer;
    return observer;
}

// The smallest rectangle holding both; rectangles whose right is not above their left are empty.
platform::gfx::Rect CoveringRect(const platform::gfx::Rect& a, const platform::gfx::Rect& b) {
    if (b.right <= b.left)
        return a;
    if (a.right <= a.left)
        return b;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

} // namespace

void EFont::SetDrawnLineObserver(std::function<void(const DrawnLine&)> observer) {
    DrawnLineObserver() = std::move(observer);
}

void EFont::RenderText(const SpriteHolder& holder, std::u16string_view text, float x, float y, int justify) {
    if (text.empty())
        return;
    const bool observed = DrawnLineObserver() && IsVisible() && GetAlpha() != 0;
    platform::gfx::Rect area;
    const float width = MeasureText(text);
    float extra = 0.0f;
    if (justify == kJustify) {
        const auto blanks = std::count(text.begin(), text.end(), kBlank);
        if (blanks > 0)
            extra = (m_justifyWidth - width) / static_cast<float>(blanks);
    }
    const int orientation = GetOrientation();
    if (orientation == kOrientCentre)
        x -= width / 2.0f;
    else if (orientation == kOrientBottomCentre)
        x -= width;

    const float r = m_rotation;
    const float cosR = std::cos(-r);
    const float sinR = std::sin(-r);
    for (char16_t c : text) {
        int animation = -1;
        const FontGlyph* found = DrawnGlyphOf(c, &animation);
        if (!found)
            continue;
        const FontGlyph& glyph = *found;
        const float before = static_cast<float>(m_letterSpacing) + glyph.spaceBefore;
        x += r == 0.0f ? before : cosR * before;

        PointF position{std::trunc(x + glyph.offsetX), y + glyph.offsetY};
        if (!m_subpixelY)
            position.y = std::trunc(position.y);
        SetPositionVector(position);
        PlayAnimation(animation, -1);
        Draw(holder);
        if (observed)
            area = CoveringRect(area, GetFrameRect());

        const PointF size = GetFrameSize();
        const float e = c == kBlank && justify == kJustify ? extra : 0.0f;
        const float advance = size.x + e + glyph.spaceAfter;
        if (r == 0.0f) {
            x += advance;
        } else {
            x += cosR * advance;
            y += sinR * size.y * size.x / 32.0f;
        }
    }
    if (observed && area.right > area.left)
        DrawnLineObserver()({this, text, area, GetColor()});
}

// ---- Wrapping ----

bool EFont::WrapText(float width, std::u16string_view text, std::vector<std::u16string>* lines, bool append) {
    if (!lines || text.data() == nullptr || !(width > 0.0f))
        return false;
    if (!append)
        lines->clear();
    const float blankWidth = MeasureText(std::u16string_view(&kBlank, 1));
    std::u16string current;
    float currentWidth = 0.0f;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == kBlank || text[i] == u'\n') {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && text[end] != kBlank && text[end] != u'\n')
            ++end;
        const std::u16string_view word = text.substr(i, end - i);
        i = end;
        const float w = MeasureText(word);
        if (width < currentWidth + w) {
            lines->push_back(std::move(current));
            current.assign(word);
            currentWidth = w;
        } else {
            if (!current.empty()) {
                current += kBlank;
                currentWidth += blankWidth;
            }
            current += word;
            currentWidth += w;
        }
    }
    lines->push_back(std::move(current));
    return true;
}
