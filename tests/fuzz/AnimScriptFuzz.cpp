// Animation scripts, the text form of a description: the input is one script, loaded twice
// through an animation list as content does, then played and drawn a little.
#include "engine/scene/AniObject.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTarget.h"

#include <cstddef>
#include <cstdint>

VORREL_FUZZ_TARGET(anim_script) {
    const SpriteHolder holder = fuzz::Holder();
    fuzz::OpenPack({{u"data\\anio\\fuzz.txt", "AddAnimation fuzz.txt\r\nAddAnimation fuzz.txt\r\n"},
                    {u"data\\anim\\fuzz.txt", fuzz::AsText(data, size)}});
    {
        EAniObject sprite;
        if (sprite.Load(u"fuzz.txt")) {
            for (std::uint32_t now : {0u, 40u, 1000u, 100000u}) {
                sprite.PlayAnimation(static_cast<int>(now % 2), -1);
                sprite.Update(now);
                sprite.Draw(holder);
            }
        }
    }
    fuzz::ResetEngineState();
    return 0;
}
