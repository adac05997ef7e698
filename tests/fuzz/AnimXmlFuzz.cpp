// Animation descriptions in their XML form, read by the plain sprite and by the two kinds that
// read their own parameters from it (button, edit field), then played and drawn a little.
#include "engine/scene/AniObject.h"
#include "engine/scene/Button.h"
#include "engine/scene/EditField.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTarget.h"

#include <cstddef>
#include <cstdint>

namespace {

void LoadAndRun(EAniObject& object, const SpriteHolder& holder) {
    if (!object.Load(u"fuzz.xml"))
        return;
    for (std::uint32_t now : {0u, 40u, 1000u, 100000u}) {
        object.Update(now);
        object.Draw(holder);
    }
}

} // namespace

VORREL_FUZZ_TARGET(anim_xml) {
    const SpriteHolder holder = fuzz::Holder();
    fuzz::OpenPack({{u"data\\anim\\fuzz.xml", fuzz::AsText(data, size)}});
    {
        EAniObject sprite;
        LoadAndRun(sprite, holder);
        EButton button;
        LoadAndRun(button, holder);
        CEditField field;
        LoadAndRun(field, holder);
    }
    fuzz::ResetEngineState();
    return 0;
}
