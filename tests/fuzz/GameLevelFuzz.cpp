// A level's description file ("levels/demo01.xml" of the demo level), built into a level with no
// script of its own as the game object builds one, then played, saved and loaded back into a
// second build.
#include "engine/core/GameCodes.h"
#include "engine/core/GameTitle.h"
#include "engine/data/XmlDocument.h"
#include "game/scene/GameScene.h"
#include "platform/Files.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/fuzz/GameFuzzSupport.h"

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace {

class DescribedLevel : public GameScene {
public:
    // This Init only loads the parameter file, so the level's content comes from the description
    // the input supplies and not from a scene class of the game.
    bool Init() override { return LoadDialogResources(u"levels/demo01_init_params.xml"); }
};

// Returns null when Init fails, and both callers then end the input.
std::unique_ptr<DescribedLevel> Build(bool restoring) {
    auto level = std::make_unique<DescribedLevel>();
    // Sent before Init, so the level already knows while it initialises whether a save will
    // follow: 1 announces one, 0 means a fresh start.
    level->OnMessage(kMsgApplySaveFollows, restoring ? 1 : 0);
    if (!level->Init())
        return nullptr;
    level->OnBecameCurrent();
    return level;
}

} // namespace

VORREL_FUZZ_TARGET(game_level) {
    gamefuzz::NewInput({{u"data\\scr_eng\\levels\\demo01.xml", fuzz::AsText(data, size)}},
                       {u"levels/demo01_texts.xml"});
    std::uint32_t now = 1000;
    std::unique_ptr<DescribedLevel> level = Build(false);
    if (!level)
        return 0;
    gamefuzz::Play(*level, now, 48);
    const std::u16string saveName = u"fuzz_level.xml";
    const bool saved = level->SaveGame(&saveName, 0);
    // The first level is destroyed before the second is built, so what LoadGame restores can only
    // come from the file. The clock is not reset: the second level carries on from the time the
    // first one reached.
    level.reset();
    if (!saved)
        return 0;

    std::vector<std::uint8_t> bytes;
    if (!platform::files::ReadWholeFile(PerUserFolder() / "fuzz_level.xml", bytes))
        return 0;
    TiXmlDocument save;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!ParseXmlText(save, text, "fuzz_level.xml", TIXML_DEFAULT_ENCODING))
        return 0;
    level = Build(true);
    if (!level)
        return 0;
    level->LoadGame(&save);
    gamefuzz::Play(*level, now, 12);
    return 0;
}
