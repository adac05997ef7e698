#pragma once

#include "engine/audio/SoundCueTable.h"
#include "engine/scene/AbstractScene.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class TiXmlElement;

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
// that flies in to the pointer, follows it, spins faster and glows brighter as it nears the
// target, and tells its listeners when the pointer rests on the target. A scene of its own, with
// its own objects and cues, held by the game scene, which draws it on one of its layers.
//
// Events: 0 the pointer has rested on the target, 1 it left the target area, 2 the target area
// may report again, 3 the fly-in has ended.
class CGudget : public virtual EAbstractScene {
public:
    static constexpr int kRingCount = 3;
    static constexpr int kPartCount = 11;
    static constexpr std::u16string_view kDischargeCue = u"электрический разряд";
    static constexpr std::u16string_view kAuraCue = u"загорается аура";
    // Asked for while the ring turns; no file is registered under it, so the ring turns in
    // silence.
    static constexpr std::u16string_view kSpinCue = u"вращение кольца";

    static constexpr int kEventOnTarget = 0;
    static constexpr int kEventLeftTarget = 1;
    static constexpr int kEventTargetRearmed = 2;
    static constexpr int kEventFlyInDone = 3;

    // Fade states.
    static constexpr int kShown = 0;
    static constexpr int kFadingIn = 1;
    static constexpr int kFadingOut = 2;
    static constexpr int kHidden = 3;

    // States.
    static constexpr int kFlyingIn = 1;
    static constexpr int kFollowing = 2;

    // Sound flags.
    static constexpr int kSoundSpin = 1;
    static constexpr int kSoundAura = 2;
    static constexpr int kSoundDischarge = 4;

    // Squared distances of the glow: none beyond the outer, full inside the inner.
    static constexpr float kOuterRadius2 = 36100.0f;
    static constexpr float kInnerRadius2 = 19600.0f;
    static constexpr int kFlyInMs = 1000;

    CGudget() = default;
    ~CGudget() override = default;

    // The description of a sprite of a ring: "interface1/gudget/<colour>/" with "cobj_fire.xml"
    // first and "cobj_09.xml" down to "cobj_00.xml" after it. Empty outside the table.
    static std::u16string PartFileName(int ring, int part);
    // 4 within 37 pixels of the target, 3 within 70, 2 within 95, else 1 (squared distance).
    static int BandFor(float distance2);
    // Where the pointer stands between two radii, 0 at the outer to 10 at the centre; -1 outside
    // the ring or for radii in the wrong order.
    static int Closeness(PointF point, PointF target, int outer, int inner);

    // Every ring's parts, colour 0, the two cues. False when a part cannot be made (the rest are
    // made all the same).
    bool Init() override;
    // The current ring, in its drawing order.
    void Render(const SpriteHolder& holder) override;
    void Update(std::uint32_t now) override;
    // type 0 or 1 a plain move, 2 or 3 the lights come on (3 without the inner parts), 4 a move
    // that forgets the band first. The ring follows only once the fly-in has ended.
    void OnMouseMove(int x, int y, int type) override;
    virtual void SetSoundsPaused(bool paused) { m_cues.PauseAll(paused); }

    // With show: visible at once, everything measured afresh and the fly-in begins. Either way
    // the gadget stops taking clicks until a fly-in ends.
    void Start(bool show);
    // Animated: hiding fades the ring and its sounds out; showing (when hidden or fading out)
    // fades the ring in at the pointer. Not animated: only the visible flag.
    void SetShown(bool show, bool animate);
    // What a restored game applies: the ring shown or hidden at once.
    void SetShownAtOnce(bool show);
    // The ring in use: 0 blue, 1 green, 2 red; other values are refused with a warning.
    void SetValue(int color);
    int GetValue() const { return m_color; }
    // Kept for the level; the gadget itself does not read it.
    void SetExtra(int extra) { m_extra = extra; }
    int GetExtra() const { return m_extra; }
    // Null: no target, and the lights go out.
    void SetTarget(const PointF* target);
    // With stop, every sound fades out and none is marked as playing (the menu opened).
    void StopSounds(bool stop);

    // Appends "gudget_info" to the parent.
    bool SaveState(TiXmlElement* parent) const;
    // Reads the parent's "gudget_info"; false, nothing changed, without one.
    bool LoadState(const TiXmlElement* parent);

    // Set once the fly-in has ended; the scene accepts clicks while it is set.
    bool IsEnabled() const { return m_enabled; }
    bool IsVisible() const { return m_visible; }
    // The game scene draws it while it takes clicks or flies in, unless it is fully hidden.
    bool IsDrawn() const { return (m_enabled || m_state == kFlyingIn) && (m_visible || m_fadeState != kHidden); }
    int GetColor() const { return m_color; }
    int GetState() const { return m_state; }
    int GetFadeState() const { return m_fadeState; }
    int GetZone() const { return m_zone; }
    int GetBand() const { return m_band; }
    int GetLevel() const { return m_level; }
    int GetLightFlags() const { return m_lightFlags; }
    int GetSoundFlags() const { return m_soundFlags; }
    bool HasTarget() const { return m_hasTarget; }
    PointF GetTarget() const { return m_target; }
    PointF GetCentre() const { return m_centre; }
    const GudgetRing& GetRing(int ring) const { return m_rings[static_cast<std::size_t>(ring)]; }
    const SoundCueTable& GetCues() const { return m_cues; }

private:
    bool LoadRing(int ring);
    GudgetRing& CurrentRing() { return m_rings[static_cast<std::size_t>(m_color)]; }
    EAniObject* Part(int part);
    // Every part of the current ring at the centre plus its offset and its own position.
    void LayOut();
    void FadePart(int part, int alpha, int durationMs);
    void PulsePart(int part, int durationMs);
    // The ring's fixed changes: 0 the glow parts to an alpha, 1 to 5 the light parts.
    void RunEffect(int effect, int alpha = 0, bool animate = true, int durationMs = 0);
    void ShowRing(bool show, bool animate);
    bool IsRingFading();
    // A new spin period from the ring's present angle; the glow parts to the alpha.
    void RestartSpin(int alpha);
    void UpdateSpin(std::uint32_t now);
    void UpdateSounds(bool turning);
    void Notify(int code);

    SoundCueTable m_cues;
    int m_soundFlags = 0;
    bool m_enabled = false;
    bool m_visible = false;
    int m_fadeState = kShown;
    int m_state = 0;
    int m_zone = 0;
    int m_band = 0;
    int m_level = -1;
    int m_lightFlags = 0;
    std::array<GudgetRing, kRingCount> m_rings;
    int m_color = 0;
    int m_extra = 0;
    float m_spinBase = 0.0f;
    float m_outerRadius2 = kOuterRadius2;
    float m_innerRadius2 = kInnerRadius2;
    int m_timerStart = -1;
    bool m_hasTarget = false;
    PointF m_target;
    int m_dwellStart = -1;
    bool m_targetEventSent = false;
    PointF m_centre;
};
