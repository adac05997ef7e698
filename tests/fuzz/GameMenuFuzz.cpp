// The menus' captions and credits: the input's first part is "mainmenu_init_params.xml" (every
// menu screen's captions and controls), the second "mainmenu_authors.xml" (the credits). Each
// screen of the main menu and of the in-game menu is built on them and played.
#include "game/frontend/IGMenuScreens.h"
#include "game/frontend/MMAuthorsScene.h"
#include "game/frontend/MMChangePlayerScene.h"
#include "game/frontend/MMDeleteProfileScene.h"
#include "game/frontend/MMExitScene.h"
#include "game/frontend/MMMainScene.h"
#include "game/frontend/MMNewProfileScene.h"
#include "game/frontend/MMOptionsScene.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/fuzz/GameFuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

template <typename Screen> void PlayScreen(std::uint32_t& now) {
    auto screen = std::make_unique<Screen>();
    if (screen->Init())
        gamefuzz::Play(*screen, now, 16);
}

} // namespace

VORREL_FUZZ_TARGET(game_menu) {
    const std::vector<std::string_view> parts = fuzz::SplitParts(fuzz::AsText(data, size), 2);
    std::vector<gamefuzz::EntryBytes> replaced{{u"data\\scr_eng\\mainmenu_init_params.xml", parts[0]}};
    if (parts.size() > 1)
        replaced.emplace_back(u"data\\scr_eng\\mainmenu_authors.xml", parts[1]);
    gamefuzz::NewInput(replaced, {u"mainmenu_texts.xml", u"mainmenu_authors_texts.xml"});

    std::uint32_t now = 1000;
    PlayScreen<CMMMainScene>(now);
    PlayScreen<CMMOptionsScene>(now);
    PlayScreen<CMMAuthorsScene>(now);
    PlayScreen<CMMExitScene>(now);
    PlayScreen<CMMNewProfileScene>(now);
    PlayScreen<CMMChangePlayerScene>(now);
    PlayScreen<CMMDeleteProfileScene>(now);
    PlayScreen<CIGMainScene>(now);
    PlayScreen<CIGExitScene>(now);
    PlayScreen<CIGOptionsScene>(now);
    return 0;
}
