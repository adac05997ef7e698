/*
 * Runs a button grid and a comics player in one scene, with m_playing choosing which of them is
 * drawn, updated and given input: 0 the grid, 1 the comics. OnParam grows m_locations and
 * m_entries in step, so a button's sceneId is the index of its entry. A click found by UpdateGrid
 * goes through GoToLocation to PlayLocationComics, which clears the scene, rebuilds the buttons
 * and loads the level; OnComicsEnd gives control back to the grid.
 */
#include "game/story/CheatComicsScene.h"

#include "engine/data/Log.h"
#include "engine/data/Strings.h"
#include "engine/data/TextTable.h"
#include "engine/data/XmlDocument.h"
#include "engine/graphics/TextureManager.h"
#include "game/story/FieldReader.h"

namespace {

struct LevelTexts {
    std::string_view levelFile;
    std::u16string_view textsFile;
};

// Texts loaded before the level's comics are parsed; a level without a row here loads none. The
// level file is compared exactly, slashes included, with its spelling in the grid's scheme.
constexpr LevelTexts kLevelTexts[] = {
    {"levels/level00_raskopki21_mm.xml", u"level00_mm_texts.xml"},
    {"levels/level01.xml", u"levels/level01_texts.xml"},
    {"levels/level02.xml", u"levels/level02_texts.xml"},
    {"levels/level03.xml", u"levels/level03_texts.xml"},
};

// Deferred texture loading is off while a level's comics loads, and on again however it ends.
class DeferredLoadingOff {
public:
    DeferredLoadingOff() { GlobalTextureManager().SetDeferredLoading(false); }
    ~DeferredLoadingOff() { GlobalTextureManager().SetDeferredLoading(true); }
    DeferredLoadingOff(const DeferredLoadingOff&) = delete;
    DeferredLoadingOff& operator=(const DeferredLoadingOff&) = delete;
};

} // namespace

CheatComicsScene::~CheatComicsScene() {
    // The finish picture goes before the player that draws it.
    GetComics2().SetSubScene(nullptr);
    CheatComicsScene::RemoveAllObjects(true);
}

bool CheatComicsScene::OnParam(const std::string& name, const std::string& value, const std::string& param) {
    if (name != "add_location")
        return true;
    const int index = static_cast<int>(m_locations.size());
    CheatLocation location;
    location.caption = WideFromUtf8(value);
    // Columns fill from top to bottom: index 17 gives column 17 / 15 = 1 and row 17 % 15 = 2, so
    // the button stands at (305, 100).
    location.x = (index / kRows) * kColumnStep;
    location.y = (index % kRows) * kRowStep;
    location.width = kButtonWidth;
    location.height = kButtonHeight;
    location.sceneId = index;
    location.parameter = 0;
    // Four numbers nobody uses, then the file and the id; what is missing stays empty.
    FieldReader reader(param);
    int unused = 0;
    for (int i = 0; i < 4; ++i)
        reader.ReadInt(unused);
    std::string levelFile;
    std::string comicsId;
    reader.ReadWord(levelFile, kMaxNameBytes);
    reader.ReadWord(comicsId, kMaxNameBytes);
    m_locations.push_back(std::move(location));
    m_entries.push_back(CheatComicsEntry{WideFromUtf8(levelFile), WideFromUtf8(comicsId)});
    return true;
}

bool CheatComicsScene::Init() {
    return InitGrid(kComicsSchemeFile);
}

void CheatComicsScene::RemoveAllObjects(bool free) {
    EAbstractScene::RemoveAllObjects(free);
    ComicsScene::ResetComics(free);
}

void CheatComicsScene::Render(const SpriteHolder& holder) {
    if (m_playing == 0)
        DrawGrid(holder);
    else if (m_playing == 1)
        DrawComics(holder);
}

void CheatComicsScene::Update(std::uint32_t now) {
    if (m_playing == 0)
        UpdateGrid(now);
    else if (m_playing == 1)
        UpdateComics(now);
}

int CheatComicsScene::OnLButtonDown(int x, int y, int keys) {
    if (m_playing == 0)
        return CheatLocationScene::OnLButtonDown(x, y, keys);
    if (m_playing == 1)
        return OnComicsMouse(x, y, keys);
    return -1;
}

void CheatComicsScene::OnKeyDown(int keyCode, int keyData) {
    if (m_playing == 0)
        EAbstractScene::OnKeyDown(keyCode, keyData);
    else if (m_playing == 1)
        ForwardKeyToComics2(keyCode, keyData);
}

int CheatComicsScene::PlayLocationComics(int index, int) {
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return 0;
    const CheatComicsEntry& entry = m_entries[static_cast<std::size_t>(index)];
    std::string levelFile = Utf8FromWide(entry.levelFile);
    std::u16string path = u"data/scr_eng/" + entry.levelFile;
    ConvertSlashes(path, false);
    XmlDocument document;
    // The file is read before anything is torn down, so when it is missing the grid stays as it
    // was.
    const XmlDocument::Result read = document.LoadFromPack(path);
    if (read == XmlDocument::Result::Missing) {
        engine::LogWarning("%s: not in the pack; no comics to play", Utf8FromWide(path).c_str());
        return 0;
    }
    for (const LevelTexts& texts : kLevelTexts) {
        if (levelFile == texts.levelFile)
            ETextTable::Instance().Load(u"rus", texts.textsFile);
    }
    {
        // The enclosing block ends this guard before playback starts, and its destructor also
        // covers the early return below.
        DeferredLoadingOff deferredOff;
        // Each play reads its file into a fresh player, so objects and comics do not pile up
        // from one play to the next; the grid's buttons are made again with it.
        RemoveAllObjects(true);
        // The order matters: the buttons live among the scene's objects, so building them before
        // the removal above would lose them again.
        GetComics2().Reset();
        BuildButtons();
        if (const TiXmlElement* level = document.Root("level"))
            ParseComicsData(level);
        // m_playing is still untouched here, so a failed load leaves the grid running with its new
        // buttons.
        if (!LoadComicsResources())
            return 0;
        const bool railroad = levelFile == kRailroadLevel;
        if (railroad)
            m_railroad.Init();
        // Null for other levels takes away the railroad scene that an earlier play may have set.
        GetComics2().SetSubScene(railroad ? &m_railroad : nullptr);
    }
    // For this one pair of level and id, a list of three comics is handed over, ending with the
    // requested one.
    if (levelFile == kMineLevel && entry.comicsId == u"id_comics_start")
        PlayComicsList({u"ind_prepress", u"id_comics_start_indeez", u"id_comics_start"}, true);
    else
        PlayComics(entry.comicsId);
    m_playing = 1;
    SetButtonsEnabled(false);
    // This check comes after the switch to comics mode, so it also undoes the switch when the
    // player is already idle again; otherwise the grid would stay hidden with its buttons
    // disabled.
    if (!IsComicsPlaying()) {
        engine::LogWarning("%s: comics \"%s\" does not play", levelFile.c_str(), Utf8FromWide(entry.comicsId).c_str());
        RestoreGrid();
    }
    return 0;
}

void CheatComicsScene::OnComicsEnd() {
    RestoreGrid();
}

void CheatComicsScene::RestoreGrid() {
    m_playing = 0;
    SetButtonsEnabled(true);
}

void CheatComicsScene::SetButtonsEnabled(bool enabled) {
    // The buttons stay in the scene while comics play, hence the disabling. The cast skips a
    // handle that does not lead to an EButton.
    for (const CheatLocation& location : m_locations) {
        if (auto* button = dynamic_cast<EButton*>(GetAniObject(location.button)))
            button->SetEnabled(enabled);
    }
}
