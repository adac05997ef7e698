// Building an EAniObject: textures, frames, and the three description forms.
#include "engine/scene/AniObject.h"

#include "engine/data/DataPack.h"
#include "engine/data/Log.h"
#include "engine/data/Strings.h"
#include "engine/data/TextFileReader.h"
#include "engine/data/XmlDocument.h"
#include "engine/graphics/TextureManager.h"
#include "engine/scene/FramePattern.h"
#include "engine/scene/SceneMath.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// Texture names are passed around without this prefix. AddTexturesFromDir puts it in front to
// search the data pack and cuts it off the names it finds.
constexpr std::u16string_view kTexturePrefix = u"data\\tex\\";
constexpr std::u16string_view kAnimFolder = u"data\\anim\\";
constexpr std::u16string_view kListFolder = u"data\\anio\\";

using engine::kPi;

// One statement (a cross of frames, a numbered series) makes at most this many frames: far more
// than any sprite sheet holds, and a bound on what a damaged description can cost.
constexpr std::int64_t kMaxStatementFrames = 65536;

std::string NarrowPath(std::u16string_view text) {
    return Utf8FromWide(text);
}

// The comparison is case-sensitive. The length test must come first, because the subtraction would
// wrap around for a text shorter than the suffix.
bool HasSuffix(std::u16string_view text, std::u16string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Only lower-case extensions match, so a name ending in ".PNG" is passed over.
bool IsImageName(std::u16string_view name) {
    return HasSuffix(name, u".jpa") || HasSuffix(name, u".tga") || HasSuffix(name, u".bmp") ||
           HasSuffix(name, u".jpg") || HasSuffix(name, u".png");
}

// An element without text gives an empty string, as GetText returns null for it.
std::u16string TextAsAnsi(const TiXmlElement* element) {
    std::u16string result;
    if (const char* text = element->GetText())
        AnsiToWide(text, result);
    return result;
}

// The whole ARGB value as "%X" reads it; false when no number is there.
bool ParseHexColor(const char* text, std::uint32_t& value) {
    if (!text)
        return false;
    char* end = nullptr;
    const unsigned long long parsed = std::strtoull(text, &end, 16);
    if (end == text)
        return false;
    // Keeps the low 32 bits. Six digits such as FF8040 give 0x00FF8040, whose alpha is 0, and Draw
    // skips an object with that alpha; a visible colour needs all eight digits.
    value = static_cast<std::uint32_t>(parsed);
    return true;
}

// Opens folder + name as a script; a missing one is reported as the kind of file it is.
bool OpenScript(ETextFileReader& reader, std::u16string_view folder, std::u16string_view name, const char* kind,
                std::u16string& path) {
    // path is filled in before opening, so callers can name the file in their own later warnings.
    path.assign(folder);
    path += name;
    if (reader.Open(path, true))
        return true;
    engine::LogWarning("%s not found: %s", kind, NarrowPath(path).c_str());
    return false;
}

// Calls add with each name of the numbered series first, first + step, ... (count names); false
// for a negative count or a bad pattern, and as soon as add fails.
// A series whose count is within bounds and whose every number is an int.
bool IsSeriesInRange(int first, int count, int step) {
    if (count < 0 || count > kMaxStatementFrames)
        return false;
    if (count == 0)
        return true;
    // The numbers run in one direction from first, which is an int already, so checking the last
    // one covers them all. The sum is made in 64 bits: first 2147483640, count 5 and step 4 end at
    // 2147483656, which is above the int limit and refused.
    const std::int64_t last = static_cast<std::int64_t>(first) + static_cast<std::int64_t>(count - 1) * step;
    return last >= std::numeric_limits<int>::min() && last <= std::numeric_limits<int>::max();
}

// For "walk_%02d.tga" with first 1, count 3 and step 2, add receives walk_01.tga, walk_03.tga and
// walk_05.tga. The name buffer is reused, so add must not keep the view it is given. What add did
// before a failure is not undone.
template <typename Add> bool ForEachSeriesName(std::u16string_view pattern, int first, int count, int step, Add add) {
    if (!IsSeriesInRange(first, count, step))
        return false;
    if (count > 0 && !IsValidFramePattern(pattern))
        return false;
    std::u16string name;
    for (int i = 0; i < count; ++i) {
        FormatFramePattern(pattern, first + i * step, name);
        if (!add(std::u16string_view(name)))
            return false;
    }
    return true;
}

// Gives the reason in the log, which the array builders do not, so the loaders call this before
// them.
bool CheckSeries(int first, int count, int step, const std::u16string& file) {
    if (IsSeriesInRange(first, count, step))
        return true;
    engine::LogWarning("%s: numbered frames from %d, %d of them in steps of %d: more than %lld frames or numbers "
                       "beyond int",
                       NarrowPath(file).c_str(), first, count, step, static_cast<long long>(kMaxStatementFrames));
    return false;
}

// The loaders say which file held a refused pattern; the array builders only refuse it.
bool CheckPattern(std::u16string_view pattern, const std::u16string& file) {
    if (IsValidFramePattern(pattern))
        return true;
    engine::LogWarning("%s: bad numbered frame pattern %s (one %%d, %%i or %%0Nd allowed)", NarrowPath(file).c_str(),
                       NarrowPath(pattern).c_str());
    return false;
}

} // namespace

// The new animation becomes the current one, and the frame builders and SetAnimationOffset work on
// the current one. Growing the list may move the animations, so pointers into it taken earlier
// must not be used afterwards.
int EAniObject::AddAnimation() {
    m_animations.emplace_back();
    m_currentAnimation = GetAnimationCount() - 1;
    return m_currentAnimation;
}

// Only makes the texture known; a frame needs a separate call. Each success puts its slot into
// m_textures, even one that is there already, and Unload releases the entries one by one. A
// failure returns -1 and records nothing.
int EAniObject::AddTexture(std::u16string_view name, int mode) {
    ETextureManager& textures = GlobalTextureManager();
    int slot = -1;
    switch (mode) {
    case kTexModeDefault:
        slot = textures.LoadTexture(name, true, ETextureManager::kModePlain);
        break;
    case kTexModeBlank:
        slot = textures.CreateBlankTexture(name, -1, 2, 2);
        break;
    case kTexModeGrey:
        // The grey copy strips its suffix only when loaded at once, so defer only while the
        // manager defers anyway.
        slot = textures.LoadTexture(name, !textures.IsLoadingDone(), ETextureManager::kModeGrey);
        break;
    default:
        // kTexModeColor256AndAlpha makes no texture, nor does a mode nobody knows.
        engine::LogWarning("texture mode %d makes no texture: data\\tex\\%s", mode, NarrowPath(name).c_str());
        return -1;
    }
    if (slot < 0)
        return -1;
    m_textures.push_back(slot);
    return slot;
}

// Fails only when there is no current animation. The texture slot is not checked, so a frame with
// a missing texture still takes its place in the play order and the timing of the others stays the
// same.
bool EAniObject::AddFrame(int texture, float left, float top, float right, float bottom) {
    AniAnimation* animation = CurrentAnimation();
    if (!animation)
        return false;
    const TextureRecord record = GlobalTextureManager().GetTextureInfo(texture);
    AniFrame frame;
    frame.texture = texture;
    frame.left = left;
    frame.top = top;
    frame.right = right;
    frame.bottom = bottom;
    // The coordinates come from content: keep absurd ones inside int.
    frame.width = engine::TruncToInt(static_cast<float>(record.surfaceWidth) * (right - left));
    frame.height = engine::TruncToInt(static_cast<float>(record.surfaceHeight) * (bottom - top));
    animation->frames.push_back(frame);
    return true;
}

// The texture is looked up by name, so it has to be added before its frame.
bool EAniObject::AddFullFrame(std::u16string_view textureName) {
    AddFrame(GlobalTextureManager().FindTexture(textureName), 0.0f, 0.0f, 1.0f, 1.0f);
    return true;
}

bool EAniObject::AddManualFrameRect(int texture, float left, float top, float right, float bottom) {
    AniAnimation* animation = CurrentAnimation();
    if (!animation)
        return false;
    const TextureRecord record = GlobalTextureManager().GetTextureInfo(texture);
    const float width = static_cast<float>(record.surfaceWidth);
    const float height = static_cast<float>(record.surfaceHeight);
    left = std::clamp(left, 0.0f, width);
    right = std::clamp(right, 0.0f, width);
    top = std::clamp(top, 0.0f, height);
    bottom = std::clamp(bottom, 0.0f, height);
    AniFrame frame;
    frame.texture = texture;
    // A missing texture has no size to divide by; its frame is never drawn anyway.
    if (width > 0.0f && height > 0.0f) {
        frame.left = left / width;
        frame.top = top / height;
        frame.right = right / width;
        frame.bottom = bottom / height;
    }
    frame.width = engine::TruncToInt(right - left);
    frame.height = engine::TruncToInt(bottom - top);
    animation->frames.push_back(frame);
    return true;
}

// Names and modes are paired by index, and a longer list's surplus is ignored. A failure stops the
// work but keeps the textures and frames added so far.
bool EAniObject::AddFramesFromTextures(const std::vector<std::u16string>& names, const std::vector<int>& modes) {
    const std::size_t count = std::min(names.size(), modes.size());
    for (std::size_t i = 0; i < count; ++i) {
        // The texture manager has said why.
        if (AddTexture(names[i], modes[i]) < 0)
            return false;
        AddFullFrame(names[i]);
    }
    return true;
}

// Loads the textures of the series without making frames, and stops at the first that fails.
bool EAniObject::AddArrayTextures(std::u16string_view pattern, int first, int count, int step, int mode) {
    return ForEachSeriesName(pattern, first, count, step,
                             [&](std::u16string_view name) { return AddTexture(name, mode) >= 0; });
}

// Makes frames from textures that are already known, so AddArrayTextures has to run first with the
// same pattern and numbers. A name that is not found does not stop the series.
bool EAniObject::AddArrayFullFrames(std::u16string_view pattern, int first, int count, int step) {
    return ForEachSeriesName(pattern, first, count, step, [&](std::u16string_view name) {
        AddFullFrame(name);
        return true;
    });
}

// Adds textures but no frames. The names are collected first and added afterwards, so the slots
// follow the sorted order and not the order in which the pack lists its files.
bool EAniObject::AddTexturesFromDir(std::u16string_view folder, int mode) {
    EDataPack& pack = GlobalDataPack();
    std::u16string prefix(kTexturePrefix);
    prefix += folder;
    std::vector<std::u16string> names;
    std::u16string found;
    for (bool more = pack.FindFirst(prefix, found); more; more = pack.FindNext(found)) {
        // substr would throw on a name shorter than the prefix.
        if (found.size() < kTexturePrefix.size())
            continue;
        std::u16string name = found.substr(kTexturePrefix.size());
        if (name == u"." || name == u".." || !IsImageName(name))
            continue;
        names.push_back(std::move(name));
    }
    // Plain character order: walk_10.png comes before walk_2.png, so numbers in file names need
    // leading zeros to sort by value.
    std::stable_sort(names.begin(), names.end());
    for (const std::u16string& name : names) {
        if (AddTexture(name, mode) < 0)
            return false;
    }
    return true;
}

// Carries out the script one statement at a time. Unknown keywords and statements with missing
// required values are skipped; a script that cannot be opened or a failing AddTexture statement
// makes the result false. Frames find their textures by name, so a script must add a texture
// before the frames that use it. What was added before a failure stays in the object.
bool EAniObject::LoadAnimationScript(std::u16string_view name) {
    std::u16string path;
    ETextFileReader reader;
    if (!OpenScript(reader, kAnimFolder, name, "animation script", path))
        return false;
    ETextureManager& textures = GlobalTextureManager();
    int mode = kTexModeDefault;
    std::u16string keyword;
    std::u16string word;
    while (!reader.IsEof()) {
        if (!reader.ReadKeyword(keyword))
            continue;
        if (keyword == u"SetTextureMode") {
            // This is the one word that changes the mode, and the change lasts to the end of the
            // script. AddTexture makes no texture in this mode, so an AddTexture statement after
            // it ends the script with a failure.
            if (reader.ReadString(word, true) && word == u"color256_and_alpha")
                mode = kTexModeColor256AndAlpha;
        } else if (keyword == u"AddTexture") {
            if (!reader.ReadString(word, true))
                continue;
            if (AddTexture(word, mode) < 0) {
                engine::LogWarning("%s: cannot add texture %s", NarrowPath(path).c_str(), NarrowPath(word).c_str());
                return false;
            }
        } else if (keyword == u"AddArrayTextures") {
            int first = 0;
            int count = 0;
            int step = 1;
            if (!reader.ReadString(word, true))
                continue;
            // Missing numbers fall back to first 0, count 0 and step 1, and a count of 0 makes the
            // statement do nothing.
            if (!reader.ReadInt(first))
                first = 0;
            if (!reader.ReadInt(count))
                count = 0;
            if (!reader.ReadInt(step))
                step = 1;
            // A refused series costs just this statement and the script goes on, whereas LoadXml
            // gives up on the whole description.
            if (count > 0 && CheckPattern(word, path) && CheckSeries(first, count, step, path))
                AddArrayTextures(word, first, count, step, mode);
        } else if (keyword == u"AddTexturesFromDir") {
            if (reader.ReadString(word, true))
                AddTexturesFromDir(word, mode);
        } else if (keyword == u"AddManualFrameUV" || keyword == u"AddManualFrameWH") {
            float l = 0.0f;
            float t = 0.0f;
            float r = 0.0f;
            float b = 0.0f;
            // Both forms give left, top, right and bottom edges: AddManualFrameUV in texture
            // coordinates, AddManualFrameWH in texels. The last two numbers are edges in both, not
            // a width and height.
            if (!reader.ReadString(word, true) || !reader.ReadFloat(l) || !reader.ReadFloat(t) ||
                !reader.ReadFloat(r) || !reader.ReadFloat(b))
                continue;
            if (keyword == u"AddManualFrameUV")
                AddFrame(textures.FindTexture(word), l, t, r, b);
            else
                AddManualFrameRect(textures.FindTexture(word), l, t, r, b);
        } else if (keyword == u"AddFullFrame") {
            if (reader.ReadString(word, true))
                AddFrame(textures.FindTexture(word), 0.0f, 0.0f, 1.0f, 1.0f);
        } else if (keyword == u"AddCrossFrame") {
            int columns = 0;
            int rows = 0;
            if (!reader.ReadString(word, true) || !reader.ReadInt(columns) || !reader.ReadInt(rows))
                continue;
            const int slot = textures.FindTexture(word);
            // Each frame at least a pixel of the texture (of the largest one while its size is not
            // known yet), and no more frames than one statement may make.
            const TextureRecord record = textures.GetTextureInfo(slot);
            // A surface size of 0 or below falls back to the largest image side, so a grid on such
            // a texture is still limited.
            const int maxColumns = record.surfaceWidth > 0 ? record.surfaceWidth : platform::gfx::kMaxImageSide;
            const int maxRows = record.surfaceHeight > 0 ? record.surfaceHeight : platform::gfx::kMaxImageSide;
            // Negative counts are raised to 0 before multiplying, otherwise -300 by -300 would
            // look like 90000 frames. They pass this test and the loops below then make nothing.
            if (columns > maxColumns || rows > maxRows ||
                static_cast<std::int64_t>(std::max(columns, 0)) * std::max(rows, 0) > kMaxStatementFrames) {
                engine::LogWarning("%s: AddCrossFrame %s %d %d: more frames than the texture can hold",
                                   NarrowPath(path).c_str(), NarrowPath(word).c_str(), columns, rows);
                continue;
            }
            const auto cols = static_cast<float>(columns);
            const auto rws = static_cast<float>(rows);
            // Frames run left to right, then down, which is their play order. With 4 columns and 2
            // rows, column 2 of row 1 is frame 6 and covers 0.5 to 0.75 across and 0.5 to 1.0
            // down.
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < columns; ++c)
                    AddFrame(slot, static_cast<float>(c) / cols, static_cast<float>(r) / rws,
                             static_cast<float>(c + 1) / cols, static_cast<float>(r + 1) / rws);
        } else if (keyword == u"AddArrayFullFrames") {
            int first = 0;
            int count = 0;
            int step = 1;
            // Unlike AddArrayTextures, a missing first number or count skips the statement here;
            // only the step may be left out.
            if (!reader.ReadString(word, true) || !reader.ReadInt(first) || !reader.ReadInt(count))
                continue;
            if (!reader.ReadInt(step))
                step = 1;
            if (count > 0 && CheckPattern(word, path) && CheckSeries(first, count, step, path))
                AddArrayFullFrames(word, first, count, step);
        } else if (keyword == u"SetSpeedAnimation") {
            // Speed, flip, scale and orientation belong to the whole object, so in a list of
            // several scripts the last one to set them decides for all the animations. SetFps
            // ignores 0 and negative values.
            int fps = 0;
            if (reader.ReadInt(fps))
                SetFps(static_cast<float>(fps));
        } else if (keyword == u"SetFlipLeftRight") {
            int flag = 0;
            if (reader.ReadInt(flag))
                m_flipX = flag != 0;
        } else if (keyword == u"SetScale") {
            float x = 0.0f;
            float y = 0.0f;
            if (reader.ReadFloat(x) && reader.ReadFloat(y))
                SetScaleVector({x, y});
        } else if (keyword == u"SetOrientation") {
            int orientation = 0;
            if (reader.ReadInt(orientation))
                SetOrientation(orientation);
        } else if (keyword == u"SetOffset") {
            float x = 0.0f;
            float y = 0.0f;
            if (reader.ReadFloat(x) && reader.ReadFloat(y))
                SetAnimationOffset({x, y});
        }
    }
    reader.Reset();
    return true;
}

// Neither form clears the object first: new animations are added behind the ones already there.
// The suffix test is case-sensitive, so any other spelling of ".xml" goes to the list form.
bool EAniObject::Load(std::u16string_view name) {
    return HasSuffix(name, u".xml") ? LoadXml(name) : LoadList(name);
}

void EAniObject::FinishLoad() {
    // Building leaves the last animation current, so the first one is selected again. If nothing
    // was built, 0 is outside the list and CurrentAnimation returns null.
    m_currentAnimation = 0;
    if (GetFrameCount() > 0)
        SetHoldLastFrame(m_holdLastFrame);
}

bool EAniObject::LoadXml(std::u16string_view name) {
    std::u16string path(kAnimFolder);
    path += name;
    ConvertSlashes(path, false);
    XmlDocument document;
    const XmlDocument::Result result = document.LoadFromPack(path);
    if (result == XmlDocument::Result::Missing) {
        engine::LogWarning("animation description not found: %s", NarrowPath(path).c_str());
        return false;
    }
    // A description that does not parse (already reported) leaves the object empty.
    const TiXmlElement* set = document.Root("animation_set");
    if (result != XmlDocument::Result::Ok || !set)
        return true;

    // Most attributes fall back to a default when absent and so replace what the object had.
    // Visibility, rotation and colour are changed only when their attribute is there and usable.
    SetFps(XmlAttributeFloat(set, "speed_fps", 12.0f));
    if (const char* visible = set->Attribute("visible"); visible && std::string_view(visible) == "false")
        SetVisible(false);
    SetOrientation(XmlAttributeInt(set, "orientation", 0));
    SetPositionVector({XmlAttributeFloat(set, "position_x", 0.0f), XmlAttributeFloat(set, "position_y", 0.0f)});
    SetPivotOffset(XmlAttributeFloat(set, "offset_orientation_x", 0.0f),
                   XmlAttributeFloat(set, "offset_orientation_y", 0.0f), false);
    // Read here but used at the very end, when the animations exist.
    const int playAnimation = XmlAttributeInt(set, "play_animation", -1);
    SetUniformScale(XmlAttributeFloat(set, "scale", 1.0f));
    float angle = 0.0f;
    if (XmlQueryFloat(set, "angle", angle))
        SetRotation(angle / 180.0f * kPi);
    std::uint32_t color = 0;
    if (ParseHexColor(set->Attribute("color"), color))
        SetColor(color, true);

    for (const TiXmlElement* element = set->FirstChildElement("animation"); element;
         element = element->NextSiblingElement("animation")) {
        const float offsetX = XmlAttributeFloat(element, "offset_x", 0.0f);
        const float offsetY = XmlAttributeFloat(element, "offset_y", 0.0f);
        // One animation element makes at most one animation, shared by its frame and frame_set
        // children. This flag records whether it has been made yet.
        bool added = false;

        std::vector<std::u16string> names;
        std::vector<int> modes;
        // All frame children are gathered before any frame_set is handled, so their frames play
        // first, wherever they stand in the element.
        for (const TiXmlElement* frame = element->FirstChildElement("frame"); frame;
             frame = frame->NextSiblingElement("frame")) {
            names.push_back(TextAsAnsi(frame));
            modes.push_back(XmlAttributeInt(frame, "tex_mode", 0));
        }
        if (!names.empty()) {
            AddAnimation();
            added = true;
            if (!AddFramesFromTextures(names, modes)) {
                engine::LogWarning("%s: cannot build animation %d", NarrowPath(path).c_str(), GetAnimationCount() - 1);
                // Leaving here skips FinishLoad, so the last animation stays current and those
                // already built remain in the object.
                return false;
            }
        }

        for (const TiXmlElement* frameSet = element->FirstChildElement("frame_set"); frameSet;
             frameSet = frameSet->NextSiblingElement("frame_set")) {
            std::u16string pattern = TextAsAnsi(frameSet);
            const int mode = XmlAttributeInt(frameSet, "tex_mode", 0);
            const int start = XmlAttributeInt(frameSet, "start_index", 0);
            const int interval = XmlAttributeInt(frameSet, "interval", 1);
            const int count = XmlAttributeInt(frameSet, "count", 1);
            // A grey texture is known by a name ending in "_BW", so "walk_%02d.tga" becomes
            // "walk_%02d.tga_BW". The changed pattern serves both calls below, which lets the
            // frames find the textures. The frame children get no such suffix and must carry it in
            // their own text.
            if (mode == kTexModeGrey)
                pattern += u"_BW";
            if (!added) {
                AddAnimation();
                added = true;
            }
            // A count of 0 passes and adds no frames, though the animation itself has been made. A
            // negative count also passes this test, but AddArrayTextures refuses it.
            if (count > 0 && (!CheckPattern(pattern, path) || !CheckSeries(start, count, interval, path)))
                return false;
            // Textures come first because the frames look them up by name.
            if (!AddArrayTextures(pattern, start, count, interval, mode) ||
                !AddArrayFullFrames(pattern, start, count, interval)) {
                engine::LogWarning("%s: cannot build animation %d", NarrowPath(path).c_str(), GetAnimationCount() - 1);
                return false;
            }
        }

        // The offset goes to the current animation. If this element made none, that would still be
        // the animation of an earlier element, so it is left alone.
        if (added)
            SetAnimationOffsetXY(offsetX, offsetY);
    }

    // A derived class reads its parameters after the common ones, so it can replace them. The
    // result is not used, and a false return does not fail the load.
    LoadParams(set);
    FinishLoad();
    // Must follow FinishLoad, which would otherwise select animation 0 again. The play is endless,
    // and PlayAnimation ignores an index outside the list.
    if (playAnimation != -1)
        PlayAnimation(playAnimation, -1);
    return true;
}

// Each AddAnimation statement names a script that fills one animation; other keywords are ignored.
bool EAniObject::LoadList(std::u16string_view name) {
    std::u16string path;
    ETextFileReader reader;
    if (!OpenScript(reader, kListFolder, name, "animation list", path))
        return false;
    std::u16string keyword;
    std::u16string script;
    while (!reader.IsEof()) {
        if (!reader.ReadKeyword(keyword) || keyword != u"AddAnimation")
            continue;
        if (!reader.ReadString(script, true))
            script.clear();
        // The animation has to exist before its script runs, because the script adds frames to the
        // current one. If the script fails, the new animation stays, the rest of the list is not
        // read and FinishLoad is skipped.
        AddAnimation();
        if (!LoadAnimationScript(script)) {
            engine::LogWarning("%s: cannot add animation from script %s", NarrowPath(path).c_str(),
                               NarrowPath(script).c_str());
            return false;
        }
    }
    FinishLoad();
    return true;
}
