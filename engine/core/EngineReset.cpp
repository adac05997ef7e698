/*
 * Returns the engine's shared state to its starting point by clearing each global in turn and then
 * running the hooks that other code has registered. The hooks live in one list, kept in order of
 * registration and looked up by name.
 */
#include "engine/core/EngineReset.h"

#include "engine/audio/SoundCueHost.h"
#include "engine/audio/SoundMaster.h"
#include "engine/core/BaseGame.h"
#include "engine/core/CrashDumpHelper.h"
#include "engine/core/GameParts.h"
#include "engine/core/GameTitle.h"
#include "engine/core/InputState.h"
#include "engine/core/SceneRegistry.h"
#include "engine/data/DataPack.h"
#include "engine/data/Random.h"
#include "engine/data/TextTable.h"
#include "engine/graphics/TextureManager.h"
#include "engine/scene/Button.h"
#include "engine/scene/Font.h"

#include <utility>
#include <vector>

namespace {

struct ResetHook {
    std::string name;
    std::function<void()> hook;
};

std::vector<ResetHook>& Hooks() {
    // Built on the first call, so a hook can be registered even from a static initialiser in
    // another source file, whatever order those run in.
    static std::vector<ResetHook> hooks;
    return hooks;
}

} // namespace

void ResetEngineState() {
    GlobalDataPack().Close();
    ETextTable::Instance().Clear();
    SceneRegistry::Instance().Clear();
    GameParts::Instance().Clear();
    SetGameTitle(u"");
    SetGameObject(nullptr);
    GlobalInputState().Clear();
    InputStatePointer = nullptr;
    SeedRandom(1);
    GlobalSoundMaster().FreeAll();
    GlobalTextureManager().Reset();
    SetSoundCueHost(nullptr);
    EButton::SetPointerSource(nullptr);
    EFont::SetDrawnLineObserver({});
    CCrashDumpHelper::ResetGlobalState();
    // A copy: a hook may register another.
    const std::vector<ResetHook> hooks = Hooks();
    // The engine's own state is already reset when the hooks run. A hook added by one of them
    // first runs at the next reset.
    for (const ResetHook& entry : hooks)
        entry.hook();
}

void RegisterResetHook(const std::string& name, std::function<void()> hook) {
    std::vector<ResetHook>& hooks = Hooks();
    for (auto it = hooks.begin(); it != hooks.end(); ++it)
        if (it->name == name) {
            // A replaced hook keeps its place in the running order; only a new name goes to the
            // end.
            if (hook)
                it->hook = std::move(hook);
            else
                hooks.erase(it);
            // Leaving at once matters after the erase, which has made the iterator invalid.
            return;
        }
    if (hook)
        hooks.push_back({name, std::move(hook)});
}
