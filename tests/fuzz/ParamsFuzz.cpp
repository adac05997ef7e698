// Parameter files (object > object_params > param), read by the particle emitter, whose
// parameters name the sprite it loads, and by a loader that looks at every entry's element.
#include "engine/data/ObjectParamsLoader.h"
#include "engine/scene/ParticleSystem2d.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTarget.h"

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>

namespace {

class ElementWalker : public ObjectParamsLoader {
public:
    void OnParamElement(const std::string&, const std::string&, const std::string&,
                        const TiXmlElement& element) override {
        for (const TiXmlAttribute* a = element.FirstAttribute(); a; a = a->Next())
            m_total += a->ValueStr().size();
    }

private:
    std::size_t m_total = 0;
};

} // namespace

VORREL_FUZZ_TARGET(params) {
    const SpriteHolder holder = fuzz::Holder();
    fuzz::OpenPack({{u"data\\anim\\fuzz.xml", fuzz::AsText(data, size)}});
    {
        ParticleSystem2d particles;
        if (particles.Load(u"fuzz.xml")) {
            particles.Start(0);
            for (std::uint32_t now : {0u, 50u, 500u})
                particles.Update(now);
            particles.Draw(holder);
        }
        ElementWalker walker;
        walker.ParseParams(u"fuzz.xml");
    }
    fuzz::ResetEngineState();
    return 0;
}
