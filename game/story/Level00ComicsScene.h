#pragma once

#include "engine/data/EventSystem.h"
#include "engine/scene/AbstractScene.h"
#include "game/story/ComicsScene.h"
#include "game/story/FirstTitle.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The opening of the story (scene 21, and held by the main menu for a new game): a title card of
// three lines, then the prologue as a list of three action comics, then the first level (12)
// through the loading screen. A file that gives no comics to play leads to the level straight
// after the title.
class CLevel00_ComicsScene : public EAbstractScene, public event_system::IEventListener {
public:
    enum Phase { kPhaseTitle = 0, kPhaseComics = 1 };

    static constexpr std::u16string_view kTextsFile = u"level00_mm_texts.xml";
    static constexpr std::u16string_view kLevelFile = u"levels/level00_raskopki21_mm.xml";
    static constexpr std::u16string_view kPathFormat = u"data/scr_eng/%s";
    static constexpr int kFirstLevel = 12;

    CLevel00_ComicsScene() = default;
    ~CLevel00_ComicsScene() override;

    // Texts, title lines, the comics of the opening's file. False when the pack lacks the file.
    bool Init() override;
    void Render(const SpriteHolder& holder) override;
    void Update(std::uint32_t now) override;
    // The title (which dismisses its lines) or the comics; their result.
    int OnLButtonDown(int x, int y, int keys) override;
    void OnMouseMove(int x, int y, int keys) override;
    // The title's end starts the comics; the comics' end asks for the first level.
    bool OnEvent(void* sender, event_system::CEvent* event) override;

    // The three comics, in the order they play.
    static const std::vector<std::u16string>& ComicsList();

    int GetPhase() const { return m_phase; }
    bool IsLevelRequested() const { return m_levelRequested; }
    CFirstTitle& GetTitle() { return m_title; }
    ComicsScene& GetComics() { return m_comics; }

private:
    void GoToFirstLevel();

    int m_phase = kPhaseTitle;
    bool m_levelRequested = false;
    // Destroyed after the comics.
    CFirstTitle m_title;
    ComicsScene m_comics;
};
