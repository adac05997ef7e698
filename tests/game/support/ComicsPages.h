#pragma once

// A player's press on a level's comics, for tests that pass the level by hand or by script.
// Header only: the comics player is the game layer's, linked by every level test and walk.
#include "game/story/ComicsScene.h"
#include "game/story/ComicsScene2.h"

namespace testsupport {

// The playing comics shows a page's words, which wait for a press; pictures without words run
// on by themselves.
inline bool ComicsPageShown(ComicsScene& scene) {
    CComicsScene2::COMICS* comics = scene.GetComics2().GetCurrentComics();
    return comics && !comics->LayoutText().empty();
}

// Turns the page once its words show, as a press does; true when it did. Called between passes
// while the comics plays, it reads the comics to its end.
inline bool TurnShownComicsPage(ComicsScene& scene) {
    if (!ComicsPageShown(scene))
        return false;
    scene.GetComics2().Next();
    return true;
}

} // namespace testsupport
