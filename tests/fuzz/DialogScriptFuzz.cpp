// Dialogue data in its text script form (AddActor, AddEvent, Dialogs with braced bodies).
#include "engine/data/GameDialogSystem.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::OpenPack({{u"data\\scr_eng\\fuzz.txt", fuzz::AsText(data, size)}});
    EGameDialogSystem system;
    if (system.Load(u"fuzz.txt", EGameDialogSystem::kDefaultSound))
        system.ResetEvents();
    fuzz::ResetEngineState();
    return 0;
}
