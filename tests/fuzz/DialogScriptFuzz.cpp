// Dialogue data in its text script form (AddActor, AddEvent, Dialogs with braced bodies).
#include "engine/data/GameDialogSystem.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTarget.h"

#include <cstddef>
#include <cstdint>

VORREL_FUZZ_TARGET(dialog_script) {
    fuzz::OpenPack({{u"data\\scr_eng\\fuzz.txt", fuzz::AsText(data, size)}});
    EGameDialogSystem system;
    if (system.Load(u"fuzz.txt", EGameDialogSystem::kDefaultSound))
        system.ResetEvents();
    fuzz::ResetEngineState();
    return 0;
}
