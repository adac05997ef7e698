#pragma once

#include "engine/audio/SoundCueTable.h"
#include "engine/scene/AbstractScene.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// One sprite of a gadget ring: its object and the position its description gives it.
struct GudgetRingPart {
    int object = -1;
    PointF ownPosition;
};

struct GudgetRing {
    std::array<GudgetRingPart, 11> parts;
    float rotation = 0.0f;
};

// The hot-and-cold finder of group collection: a ring of eleven sprites in one of three colours
// that follows the pointer and glows as it nears the target. A scene of its own, with its own
// objects and cues, held by the game scene.
class CGudget : public virtual EAbstractScene {
public:
    static constexpr int kRingCount = 3;
    static constexpr int kPartCount = 11;
    static constexpr std::u16string_view kDischargeCue = u"электрический разряд";
    static constexpr std::u16string_view kAuraCue = u"загорается аура";

    CGudget() = default;
    ~CGudget() override = default;

    // The description of a part: "interface1/gudget/<colour>/" with "cobj_fire.xml" for part 0
    // and "cobj_09.xml" down to "cobj_00.xml" for parts 1 to 10. Empty outside the table.
    static std::u16string PartFileName(int ring, int part);

    // Every ring's parts, colour 0, the two cues. False when a part cannot be made (the rest are
    // made all the same).
    bool Init() override;
    void Render(const SpriteHolder& holder) override;
    void Update(std::uint32_t now) override;
    virtual void SetSoundsPaused(bool paused) { m_cues.PauseAll(paused); }

    // Set once the fly-in has ended; the scene accepts clicks while it is set.
    bool IsEnabled() const { return m_enabled; }
    int GetColor() const { return m_color; }
    const GudgetRing& GetRing(int ring) const { return m_rings[static_cast<std::size_t>(ring)]; }
    const SoundCueTable& GetCues() const { return m_cues; }

private:
    bool LoadRing(int ring);

    SoundCueTable m_cues;
    bool m_enabled = false;
    std::array<GudgetRing, kRingCount> m_rings;
    int m_color = 0;
};
