// A level's save file, applied to the level it names (the game's own levels, each with its
// script) right after the level's Init, as the game object applies a continued game, then
// played and saved again. With VORREL_FUZZ_KEEP_SAVES naming a folder, the save written after
// playing is copied there: that is how the seeds in tests/fuzz/game_level_save were made, from
// a save naming each level and nothing else.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/core/GameTitle.h"
#include "engine/core/SceneRegistry.h"
#include "engine/data/XmlDocument.h"
#include "engine/scene/AbstractScene.h"
#include "game/scene/GameScene.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/fuzz/GameFuzzSupport.h"

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

struct LevelFiles {
    int sceneId;
    const char16_t* texts;
};
// The levels the game layer registers; a save naming none of them goes to the first.
constexpr LevelFiles kLevels[] = {
    {kSceneLevel00Excavation, u"levels/level00_raskopki21_texts.xml"},
    {kSceneLevel001, u"levels/level01_texts.xml"},
    {kSceneLevel002, u"levels/level02_texts.xml"},
};

} // namespace

VORREL_FUZZ_TARGET(game_level_save) {
    TiXmlDocument save;
    if (!ParseXmlText(save, fuzz::AsText(data, size), "fuzz_save.xml", TIXML_DEFAULT_ENCODING))
        return 0;
    const TiXmlElement* root = save.FirstChildElement("root_save_data");
    const int number = XmlAttributeInt(root ? root->FirstChildElement("common_data") : nullptr, "level_number", -1);
    LevelFiles level = kLevels[0];
    for (const LevelFiles& candidate : kLevels)
        if (candidate.sceneId == number)
            level = candidate;

    gamefuzz::NewInput({}, {level.texts});
    SceneBuildContext context;
    context.game = &gamefuzz::Game();
    std::unique_ptr<EAbstractScene> scene = SceneRegistry::Instance().Create(level.sceneId, context);
    auto* saved = dynamic_cast<GameScene*>(scene.get());
    if (!saved)
        return 0;
    scene->OnMessage(kMsgApplySaveFollows, 1);
    if (!scene->Init())
        return 0;
    saved->LoadGame(&save);
    scene->OnBecameCurrent();
    std::uint32_t now = 1000;
    gamefuzz::Play(*scene, now, 40);
    const std::u16string again = u"fuzz_again.xml";
    if (saved->SaveGame(&again, 0))
        if (const char* keep = std::getenv("VORREL_FUZZ_KEEP_SAVES")) {
            std::error_code ec;
            std::filesystem::copy_file(PerUserFolder() / "fuzz_again.xml",
                                       std::filesystem::path(keep) /
                                           ("played_" + std::to_string(level.sceneId) + ".xml"),
                                       std::filesystem::copy_options::overwrite_existing, ec);
        }
    return 0;
}
