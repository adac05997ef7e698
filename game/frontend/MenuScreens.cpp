/*
 * Bounds-checked lookup and teardown of a host's screens; after RemoveAll the count is zero, so
 * each lookup gives null.
 */
#include "game/frontend/MenuScreens.h"

CMMBaseScene* MenuScreens::Get(int number) const {
    if (number < 0 || number >= Count())
        return nullptr;
    return m_screens[static_cast<std::size_t>(number)].get();
}

void MenuScreens::RemoveAll(bool free) {
    for (std::unique_ptr<CMMBaseScene>& screen : m_screens)
        screen->RemoveAllObjects(free);
    m_screens.clear();
}
