#pragma once

#include "game/story/CheatLocationScene.h"
#include "game/story/ComicsScene.h"
#include "game/story/SceneForRailroadComics.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One entry of the developer comics grid: which level file to read and which comics to play.
struct CheatComicsEntry {
    std::u16string levelFile;
    std::u16string comicsId;
};

// A developer scene (9): a grid of buttons read from "cheat_comics_scheme.xml", each naming a
// level file and a comics id. A click reads that level's comics and plays the one named; the
// grid comes back when it ends, or at once when it cannot start.
class CheatComicsScene : public CheatLocationScene, public ComicsScene {
public:
    static constexpr std::u16string_view kComicsSchemeFile = u"cheat_comics_scheme.xml";
    static constexpr std::string_view kRailroadLevel = "levels/level06_railroad.xml";
    static constexpr std::string_view kMineLevel = "levels/level09_shaxta.xml";
    // Level file and comics id hold at most this many bytes.
    static constexpr std::size_t kMaxNameBytes = 1023;
    static constexpr int kRows = 15;
    static constexpr int kColumnStep = 305;
    static constexpr int kRowStep = 50;
    static constexpr int kButtonWidth = 300;
    static constexpr int kButtonHeight = 45;

    CheatComicsScene() = default;
    ~CheatComicsScene() override;

    // "add_location": caption in the value; "n n n n <level file> <comics id>" in the param.
    bool OnParam(const std::string& name, const std::string& value, const std::string& param) override;
    bool Init() override;
    void RemoveAllObjects(bool free) override;
    void Render(const SpriteHolder& holder) override;
    void Update(std::uint32_t now) override;
    int OnLButtonDown(int x, int y, int keys) override;
    void OnKeyDown(int keyCode, int keyData) override;
    bool OnEvent(void* sender, event_system::CEvent* event) override { return OnComics2Event(sender, event); }

    int GoToLocation(int sceneId, int parameter) override { return PlayLocationComics(sceneId, parameter); }
    // Plays the entry's comics; always 0.
    int PlayLocationComics(int index, int parameter);
    void OnComicsEnd() override;
    void SetButtonsEnabled(bool enabled);

    const std::vector<CheatComicsEntry>& GetEntries() const { return m_entries; }
    int GetPlaying() const { return m_playing; }
    CSceneForRailroadComics& GetRailroadComics() { return m_railroad; }

private:
    // Ends a play that never started: the grid comes back.
    void RestoreGrid();

    std::vector<CheatComicsEntry> m_entries;
    int m_playing = 0;
    CSceneForRailroadComics m_railroad;
};
