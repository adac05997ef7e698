// The diary: the input's first part is "dnevnik_data.xml" (the history and bookmarks books),
// the second a level file (the demo aspect level's, whose task list the diary shows). The
// diary is opened, its books opened page by page, its tabs turned, then saved and loaded back.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/fuzz/GameFuzzSupport.h"
#include "tests/game/support/AspectHostScene.h"

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

VORREL_FUZZ_TARGET(game_diary) {
    const std::vector<std::string_view> parts = fuzz::SplitParts(fuzz::AsText(data, size), 2);
    std::vector<gamefuzz::EntryBytes> replaced{{u"data\\scr_eng\\dnevnik_data.xml", parts[0]}};
    if (parts.size() > 1)
        replaced.emplace_back(u"data\\scr_eng\\levels\\demo_aspects.xml", parts[1]);
    gamefuzz::NewInput(replaced, {u"levels/demo_aspects_texts.xml"});

    AspectHostScene host;
    if (!host.Init())
        return 0;
    EGameDialogSystem* global = host.GameWideStore();
    EGameDialogSystem* level = &host.GetLevelEventStore();
    std::uint32_t now = 1000;
    host.SetOpen(true, global, level, -1);
    for (int pages : {1, 2, 5, 9}) {
        host.OpenTabPages(0, pages, global, true);
        host.OpenTabPages(2, pages, global, pages % 2 == 1);
        host.RefreshTasks(global, level);
        host.SelectTab(pages % 3);
        gamefuzz::Play(host, now, 12);
    }
    TiXmlDocument saved;
    if (host.SaveGame(saved))
        host.LoadGame(&saved);
    gamefuzz::Play(host, now, 6);
    host.SetOpen(false, global, level, -1);
    return 0;
}
