#pragma once

#include "engine/data/GameDialogSystem.h"
#include "engine/scene/AbstractScene.h"
#include "game/interface/DnevnikScene.h"

#include <cstdint>

// A developer scene (id 20): the diary with every bookmark and history page opened, in the
// order the story opens them. The events it sets in the game-wide store and the pages it opens
// are undone when the scene goes, so none of it leaks into play.
class CCheatDnevnikScene : public EAbstractScene {
public:
    // How far each step opens the bookmarks book, and the events it sets first.
    struct Step {
        const char16_t* events[3];
        int bookmarkPages;
    };
    static constexpr Step kSteps[] = {
        {{u"open_bookmarks_state"}, 2},  {{u"dnevnik_open_recept", u"recept_1half_take", u"recept_2half_take"}, 3},
        {{u"banker_scheme_take"}, 4},    {{u"bank_poezd_scheme"}, 6},
        {{u"kuznica_podkova1_take"}, 7}, {{u"kuznica_podkova2_take"}, 8},
        {{u"sherif_richagi"}, 9},        {{u"hizhina_dnevnik_take"}, 12},
        {{u"indeez_scheme_take"}, 13},   {{u"dnevnik_medalion1"}, 14},
        {{u"indeez_letter_take"}, 15},   {{u"dnevnik_medalion2"}, 16},
        {{u"shaxta_scheme"}, 17},        {{u"temple_gudget"}, 18},
        {{u"temple_posox"}, 19},         {{u"indeez_return_key"}, 20},
    };
    static constexpr int kHistoryPages = 30;

    CCheatDnevnikScene() = default;
    // The game-wide events go back to their loaded values and both books forget their pages.
    ~CCheatDnevnikScene() override;

    // False when there is no game object or the diary cannot be initialised.
    bool Init() override;
    void Render(const SpriteHolder& holder) override;
    void Update(std::uint32_t now) override;
    int OnLButtonDown(int x, int y, int keys) override;
    void OnMouseMove(int x, int y, int keys) override;

    DnevnikScene& GetDiary() { return m_diary; }

private:
    // Stands in for a level's store; holds no events.
    EGameDialogSystem m_emptyStore;
    DnevnikScene m_diary;
};
