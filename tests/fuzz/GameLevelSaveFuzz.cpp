// A level's save file, applied to the level it names (the game's own levels, each with its
// script) right after the level's Init, as the game object applies a continued game, then
// played and saved again. With VORREL_FUZZ_KEEP_SAVES naming a folder, the save written after
// playing is copied there, naming its level: that is how the seeds in tests/fuzz/game_level_save
// were made, from a save naming each level and nothing else (level_<scene id>.xml).
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/core/GameTitle.h"
#include "engine/core/SceneRegistry.h"
#include "engine/data/XmlDocument.h"
#include "engine/scene/AbstractScene.h"
#include "game/scene/GameScene.h"
#include "platform/Files.h"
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
#include <vector>

namespace {

struct LevelFiles {
    int sceneId;
    const char16_t* texts;
};
// The levels the game layer registers, the temple among them; a save naming none of them goes to
// the first.
constexpr LevelFiles kLevels[] = {
    {kSceneLevel00Excavation, u"levels/level00_raskopki21_texts.xml"},
    {kSceneLevel001, u"levels/level01_texts.xml"},
    {kSceneLevel002, u"levels/level02_texts.xml"},
    {kSceneLevel003, u"levels/level03_texts.xml"},
    {kSceneLevel004Smithy, u"levels/level04_kuznica_texts.xml"},
    {kSceneLevel005Sheriff, u"levels/level05_sherif_texts.xml"},
    {kSceneLevel006Railroad, u"levels/level06_texts.xml"},
    {kSceneLevel07Hut, u"levels/level07_texts.xml"},
    {kSceneLevel08Indians, u"levels/level08_texts.xml"},
    {kSceneLevel09Mine, u"levels/level09_texts.xml"},
    {kSceneLevel10Temple, u"levels/level10_texts.xml"},
    {kSceneLevel11IndiansReturn, u"levels/level11_texts.xml"},
    {kSceneLevel12BarReturn, u"levels/level12_texts.xml"},
    {kSceneLevel13HutReturn, u"levels/level13_texts.xml"},
};

// The save just written, copied into the folder as played_<scene id>.xml. The level is not the
// game object's current scene here, so the save names none; the copy names the level, as a save
// the game makes of its current level does. Otherwise the copy is the save byte for byte.
void KeepSave(int sceneId, const std::filesystem::path& folder) {
    std::vector<std::uint8_t> bytes;
    if (!platform::files::ReadWholeFile(PerUserFolder() / "fuzz_again.xml", bytes))
        return;
    std::string text(bytes.begin(), bytes.end());
    const std::string attribute = "<common_data level_number=\"";
    const std::size_t at = text.find(attribute);
    const std::size_t end = at == std::string::npos ? at : text.find('"', at + attribute.size());
    if (end == std::string::npos)
        return;
    text.replace(at + attribute.size(), end - at - attribute.size(), std::to_string(sceneId));
    platform::files::WriteFileAtomically(folder / ("played_" + std::to_string(sceneId) + ".xml"), text.data(),
                                         text.size());
}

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
        if (const char* keep = std::getenv("VORREL_FUZZ_KEEP_SAVES"))
            KeepSave(level.sceneId, std::filesystem::path(keep));
    return 0;
}
