// The game's parameter files, as a level reads them: the input's parts are the level's
// "levels/demo_aspects_init_params.xml", "interface_init_params.xml" (the panel's) and
// "minigamehelp_init_params.xml" (the minigame panel's). The level's aspects are built on them
// and played, in and out of minigame mode.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/fuzz/GameFuzzSupport.h"
#include "tests/game/support/AspectHostScene.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

VORREL_FUZZ_TARGET(game_params) {
    const std::vector<std::string_view> parts = fuzz::SplitParts(fuzz::AsText(data, size), 3);
    const char16_t* const files[] = {u"data\\scr_eng\\levels\\demo_aspects_init_params.xml",
                                     u"data\\scr_eng\\interface_init_params.xml",
                                     u"data\\scr_eng\\minigamehelp_init_params.xml"};
    std::vector<gamefuzz::EntryBytes> replaced;
    for (std::size_t i = 0; i < parts.size(); ++i)
        replaced.emplace_back(files[i], parts[i]);
    gamefuzz::NewInput(replaced, {u"levels/demo_aspects_texts.xml"});

    AspectHostScene host;
    if (!host.Init())
        return 0;
    std::uint32_t now = 1000;
    gamefuzz::Play(host, now, 30);
    host.EnterMinigame(true);
    gamefuzz::Play(host, now, 20);
    host.LeaveMinigame(false);
    gamefuzz::Play(host, now, 10);
    return 0;
}
