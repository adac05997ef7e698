#include "game/scene/Gudget.h"

namespace {

constexpr std::u16string_view kRingFolders[CGudget::kRingCount] = {
    u"interface1/gudget/blue/", u"interface1/gudget/green/", u"interface1/gudget/red/"};

} // namespace

std::u16string CGudget::PartFileName(int ring, int part) {
    if (ring < 0 || ring >= kRingCount || part < 0 || part >= kPartCount)
        return {};
    std::u16string name(kRingFolders[ring]);
    if (part == 0)
        return name + u"cobj_fire.xml";
    const int number = kPartCount - 1 - part;
    name += u"cobj_0";
    name += static_cast<char16_t>(u'0' + number);
    return name + u".xml";
}

bool CGudget::Init() {
    bool complete = true;
    for (int ring = 0; ring < kRingCount; ++ring)
        complete = LoadRing(ring) && complete;
    m_color = 0;
    m_cues.AddCue(kDischargeCue, u"sounds/01/sg_026.ogg", kCueEffects);
    m_cues.AddCue(kAuraCue, u"sounds/01/s13_000.ogg", 0);
    return complete;
}

bool CGudget::LoadRing(int ring) {
    bool complete = true;
    GudgetRing& target = m_rings[static_cast<std::size_t>(ring)];
    for (int part = 0; part < kPartCount; ++part) {
        GudgetRingPart& record = target.parts[static_cast<std::size_t>(part)];
        record.object = AddAniObject(PartFileName(ring, part));
        EAniObject* object = GetAniObject(record.object);
        if (!object) {
            complete = false;
            continue;
        }
        record.ownPosition = object->GetPosition();
        if (part == 1 || part == 2 || part == 4 || part == 7 || part == 8)
            object->SetOrientation(1);
        if (part == 0) {
            SetObjectParam(record.object, kObjPivotOffset, 126, 150);
            SetObjectParam(record.object, kObjPlay, 0, -1);
        }
        if (part == 0 || part == 5)
            object->SetAlpha(0);
    }
    return complete;
}

void CGudget::Render(const SpriteHolder&) {}

void CGudget::Update(std::uint32_t) {}
