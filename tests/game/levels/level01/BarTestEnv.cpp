/*
 * Brings the bar to the states its tests start from and tells which comics is on. BuildInHall
 * takes the scene through its own steps in their order: entry, end of the start comics, screen
 * change. MakeMachineReady takes no such path and sets events alone.
 */
#include "tests/game/levels/level01/BarTestEnv.h"

#include "game/story/ComicsScene2.h"

namespace level01test {

void BarTest::BuildInHall() {
    ASSERT_TRUE(Build(true));
    m_level->Enter(u"id_scr_hall");
    ASSERT_EQ(m_level->GetViewState(), Level001Scene::kViewStartComics);
    m_level->OnComicsEnd();
    m_level->RunChange();
    // The first line is cut short without its end; the scene is handed back as its end would.
    m_level->CancelDialog();
    m_level->SetInteractive(true);
    ASSERT_EQ(m_level->GetViewState(), Level001Scene::kViewHall);
    // The end of the comics left a request for the hall; it is dropped so that tests count only
    // their own.
    m_level->screenRequests.clear();
}

std::u16string BarTest::Comics() {
    if (m_level->IsActionFormat()) {
        const CComicsScene2::COMICS* comics = m_level->GetComics2().GetCurrentComics();
        return m_level->IsComicsPlaying() && comics ? comics->id : u"";
    }
    const int current = m_level->GetCurrentComics();
    const auto& list = m_level->GetComicsList();
    // The index is checked at both ends before the list is read, so no running comics gives an
    // empty string.
    if (!m_level->IsComicsPlaying() || current < 0 || current >= static_cast<int>(list.size()))
        return u"";
    return list[static_cast<std::size_t>(current)].id;
}

void BarTest::MakeMachineReady() {
    SetEvents({{u"recept_complete", 1},
               {u"cxema1_take", 1},
               {u"cxema2_take", 1},
               {u"brendy_insert", 1},
               {u"jin_insert", 1},
               {u"grenadine_insert", 1},
               {u"lemon_dolka_insert", 1},
               {u"orange_dolka_insert", 1},
               {u"onoff_value", 1},
               {u"coctail_is_complete", 0}});
}

} // namespace level01test
