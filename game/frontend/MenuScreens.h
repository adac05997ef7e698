#pragma once

#include "game/frontend/MMBaseScene.h"

#include <memory>
#include <utility>
#include <vector>

// A screen's number in its host, with the type the host uses it as.
template <typename Screen> struct MenuScreenSlot { int number; };

// The screens a menu host owns, numbered in the order they were added.
class MenuScreens {
public:
    // Adds the screen and initialises it.
    template <typename Screen> Screen& Add() {
        auto screen = std::make_unique<Screen>();
        Screen& added = *screen;
        m_screens.push_back(std::move(screen));
        added.Init();
        return added;
    }

    // Null for a number outside the list.
    CMMBaseScene* Get(int number) const;
    // As the slot's type, which the host added it as (or as a type derived from it).
    template <typename Screen> Screen* Get(MenuScreenSlot<Screen> slot) const {
        return static_cast<Screen*>(Get(slot.number));
    }
    int Count() const { return static_cast<int>(m_screens.size()); }

    // Empties every screen with the flag, then drops them all.
    void RemoveAll(bool free);

private:
    std::vector<std::unique_ptr<CMMBaseScene>> m_screens;
};
