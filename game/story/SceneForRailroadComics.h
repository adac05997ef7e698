#pragma once

#include "engine/scene/AbstractScene.h"

#include <cstdint>
#include <string_view>

// The animated picture under the comics that ends the railroad level: two slides with drifting
// steam; the first slide pans, and 4500 ms after the first update both turn black and white
// while the steam stops in mid-air. Its owner calls Init before each finish comics and hands it
// to the action player as its sub-scene, which draws and updates it.
//
// Init creates the objects the first time and puts everything back to the start on every call,
// so that a picture shown again pans and turns grey again.
class CSceneForRailroadComics : public EAbstractScene {
public:
    static constexpr std::u16string_view kSlide1File =
        u"levels/level06_railroad/comics/comics_railroad_finish/slide_001.xml";
    static constexpr std::u16string_view kSlide1GreyFile =
        u"levels/level06_railroad/comics/comics_railroad_finish/slide_001_bw.xml";
    static constexpr std::u16string_view kSlide3File =
        u"levels/level06_railroad/comics/comics_railroad_finish/slide_003.xml";
    static constexpr std::u16string_view kSlide3GreyFile =
        u"levels/level06_railroad/comics/comics_railroad_finish/slide_003_bw.xml";
    static constexpr std::u16string_view kSteamFile = u"particles/ps_steam_in_kuznica.xml";
    static constexpr float kSlideRotation = -0.15707964f;
    static constexpr PointF kPanTarget{940.0f, -79.0f};
    static constexpr int kPanMs = 10000;
    static constexpr int kSwitchMs = 4500;
    static constexpr std::uint32_t kGreyFadeMs = 500;
    // The steam is run this far ahead at Init, in steps of kRunAheadStepMs.
    static constexpr std::uint32_t kRunAheadMs = 1000;
    static constexpr std::uint32_t kRunAheadStepMs = 10;

    CSceneForRailroadComics() = default;
    ~CSceneForRailroadComics() override;

    // Always true; a missing object is left out.
    bool Init() override;
    void Render(const SpriteHolder& holder) override;
    void Update(std::uint32_t now) override;

    bool IsSwitched() const { return m_switched; }
    int GetSlide1() const { return m_slide1; }
    int GetSlide1Grey() const { return m_slide1Grey; }
    int GetSlide3() const { return m_slide3; }
    int GetSlide3Grey() const { return m_slide3Grey; }
    int GetSteam() const { return m_steam; }

private:
    void CreateObjects();
    void SetUpSteam();

    bool m_created = false;
    int m_slide1 = -1;
    int m_slide1Grey = -1;
    int m_slide3 = -1;
    int m_slide3Grey = -1;
    int m_steam = -1;
    PointF m_slide1Start;
    bool m_switched = false;
    int m_switchStart = -1;
    int m_steamStart = -1;
};
