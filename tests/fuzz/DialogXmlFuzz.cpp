// Dialogue data in its XML form ("game_dialog_system": actors, named events, dialogue groups).
#include "engine/data/GameDialogSystem.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTarget.h"

#include <cstddef>
#include <cstdint>

VORREL_FUZZ_TARGET(dialog_xml) {
    fuzz::OpenPack({{u"data\\scr_eng\\fuzz.xml", fuzz::AsText(data, size)}});
    EGameDialogSystem system;
    if (system.Load(u"fuzz.xml", EGameDialogSystem::kDefaultSound))
        system.ResetEvents();
    fuzz::ResetEngineState();
    return 0;
}
