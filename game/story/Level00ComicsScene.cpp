/*
 * Runs the opening as two phases driven by events. Init fills the title, reads the comics from the
 * level file and subscribes this scene to both. Update steps the title and the comics in either
 * phase, while drawing and presses go only to the one whose phase it is. OnEvent moves the scene
 * on: the title's end starts the comics, and the comics' end, or their failure to start, posts the
 * commands for the first level.
 */
#include "game/story/Level00ComicsScene.h"

#include "engine/core/GameCodes.h"
#include "engine/data/Log.h"
#include "engine/data/Strings.h"
#include "engine/data/TextFileReader.h"
#include "engine/data/TextTable.h"
#include "engine/data/XmlDocument.h"
#include "game/story/StoryGame.h"

namespace {

struct OpeningLine {
    const char16_t* textId;
    PointF position;
    int delayMs;
};

// The comics player's event: its list has finished.
constexpr int kComicsListFinished = 2;

// Delays run from the title's first update. The third line starts to fade in after 5500 ms, is
// fully shown at about 9500, and with no press the title dismisses itself at about 12500.
constexpr OpeningLine kLines[] = {
    {u"id_first_title_1", {200.0f, 300.0f}, 500},
    {u"id_first_title_2", {200.0f, 350.0f}, 3000},
    {u"id_first_title_3", {550.0f, 400.0f}, 5500},
};

} // namespace

CLevel00_ComicsScene::~CLevel00_ComicsScene() {
    CLevel00_ComicsScene::RemoveAllObjects(true);
}

const std::vector<std::u16string>& CLevel00_ComicsScene::ComicsList() {
    static const std::vector<std::u16string> list = {u"id_comics_start", u"id_comics_get_letter_and_fly",
                                                     u"id_comics_bus"};
    return list;
}

bool CLevel00_ComicsScene::Init() {
    // The texts must be loaded before the title's Init, which looks up each line by its id and
    // keeps the result.
    ETextTable::Instance().Load(u"rus", kTextsFile);
    m_phase = kPhaseTitle;
    for (const OpeningLine& line : kLines)
        m_title.AddLine(line.textId, line.position, line.delayMs, 0);
    m_title.Init();
    m_title.Subscribe(CFirstTitle::kEventFinished, this);

    std::u16string path = FormatWide(kLevelFile, kPathFormat);
    ConvertSlashes(path, false);
    XmlDocument document;
    const XmlDocument::Result read = document.LoadFromPack(path);
    // Only a missing file fails. One without a "level" root still returns true, with no comics
    // read, and OnEvent deals with that once the title ends.
    if (read == XmlDocument::Result::Missing) {
        engine::LogWarning("%s: not in the pack; the opening cannot run", Utf8FromWide(path).c_str());
        return false;
    }
    if (const TiXmlElement* level = document.Root("level")) {
        m_comics.ParseComicsData(level);
        m_comics.LoadComicsResources();
        m_comics.Subscribe(kComicsListFinished, this);
    }
    return true;
}

void CLevel00_ComicsScene::Render(const SpriteHolder& holder) {
    if (m_phase == kPhaseTitle)
        m_title.Render(holder);
    else
        m_comics.DrawComics(holder);
}

void CLevel00_ComicsScene::Update(std::uint32_t now) {
    m_title.Update(now);
    m_comics.UpdateComics(now);
    if (m_phase == kPhaseTitle)
        story::PostCommand(kCmdSetCursorKind, -1);
}

int CLevel00_ComicsScene::OnLButtonDown(int x, int y, int keys) {
    EAbstractScene::OnLButtonDown(x, y, keys);
    if (m_phase == kPhaseTitle)
        return m_title.OnLButtonDown(x, y, keys);
    return m_comics.OnComicsMouse(x, y, keys);
}

void CLevel00_ComicsScene::OnMouseMove(int x, int y, int keys) {
    m_comics.OnMouseMove(x, y, keys);
}

bool CLevel00_ComicsScene::OnEvent(void* sender, event_system::CEvent* event) {
    if (!event)
        return false;
    // The sender arrives as an untyped pointer, so it must be compared with the address of the
    // title's publisher base, the same one the title publishes with; the address of the whole
    // object may differ.
    if (sender == static_cast<event_system::CEventPublisher*>(&m_title) &&
        event->m_type == CFirstTitle::kEventFinished) {
        m_comics.PlayComicsList(ComicsList(), true);
        m_phase = kPhaseComics;
        // A file without the action comics (or without any of the three) would leave the player
        // before a blank screen for good: the story goes on to the first level instead.
        if (!m_comics.IsComicsPlaying() && !m_levelRequested) {
            engine::LogWarning("%s: the opening's comics cannot play; going on to the first level",
                               Utf8FromWide(kLevelFile).c_str());
            GoToFirstLevel();
        }
        return true;
    }
    // The cast through EAbstractScene names which publisher base of the comics is meant. This
    // branch falls through to false, so only the title's end is reported as handled.
    if (sender == static_cast<event_system::CEventPublisher*>(static_cast<EAbstractScene*>(&m_comics)) &&
        event->m_type == kComicsListFinished)
        GoToFirstLevel();
    return false;
}

void CLevel00_ComicsScene::GoToFirstLevel() {
    // Set before the commands are posted and not cleared again in this class.
    m_levelRequested = true;
    story::PostCommand(kCmdSetSceneParameter, 0);
    story::PostCommand(kCmdGoToScene, kFirstLevel);
}
