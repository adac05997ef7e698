#pragma once

#include "engine/audio/SoundCueTable.h"
#include "engine/scene/AbstractScene.h"
#include "game/items/AniItem.h"
#include "game/items/EffectGroups.h"
#include "game/items/ItemTween.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Where a room's decoration lies: the veil's tint, the pulsing star and the rays, panel lines and
// noise that spring out of one centre when the minigame opens.
struct RoomDecoration {
    std::u16string_view folder;
    std::uint32_t veilColour = 0;
    ItemPoint star;
    ItemPoint centre;
    std::array<ItemPoint, 3> rays;
    bool hasStarLight = false;
    ItemPoint starLight;
    ItemPoint lineTop;
    ItemPoint lineBottom;
    std::array<std::u16string_view, 2> noiseNames;
    std::array<ItemPoint, 2> noise;
};

extern const RoomDecoration kBlueRoomDecoration;
extern const RoomDecoration kGreenRoomDecoration;
extern const RoomDecoration kRedRoomDecoration;

// Half-open, as the engine's buttons test their rectangles.
bool PointInRect(const platform::gfx::Rect& rect, int x, int y);

// The hover rule of the room grids: every piece whose rectangle holds the pointer becomes the
// hovered one, so the last in index order wins; in a gap the hovered piece stays what it was.
int HoveredPiece(const std::vector<platform::gfx::Rect>& pieces, int x, int y, int hovered);

// The layers drawn under a room's puzzle, loaded from the room's folder.
class RoomDecorationLayers {
public:
    static constexpr std::uint32_t kStarPulse = 0x80FF;
    static constexpr int kStarPulseMs = 1000;
    static constexpr int kEffectMs = 1000;

    explicit RoomDecorationLayers(EAbstractScene* scene);

    void Load(const RoomDecoration& room);
    void Draw(const SpriteHolder& holder);

    void UpdateStar(std::uint32_t now) { m_star.Update(now); }
    // Star, rays, lines and noise: the opening.
    void UpdateIntro(std::uint32_t now);
    // Star, rays and noise: while the puzzle is played.
    void UpdatePlay(std::uint32_t now);
    // Rays, noise and lines shrinking into the centre.
    void DriveVanish(std::uint32_t now);
    bool NoiseAppearing() const { return m_noise.IsBusy(); }

    AniItem& Veil() { return m_veil; }
    AniItem& Star() { return m_star; }
    StarRays& Rays() { return m_rays; }
    Lines& PanelLines() { return m_lines; }
    Noise& PanelNoise() { return m_noise; }

private:
    EAbstractScene* m_scene = nullptr;
    AniItem m_veil;
    AniItem m_star;
    StarRays m_rays;
    Lines m_lines;
    Noise m_noise;
};

// What the blue, green and red room minigames share: the state machine's frame, the skip path,
// the report of the result and the cue table.
class TempleRoomMinigame : public EAbstractScene {
public:
    enum State : int {
        kStateBegin = 0,
        kStateIntro = 1,
        kStatePlay = 33,
        kStateFinalFade = 34,
        kStateFinalSettle = 35,
        kStateSkip = 37,
        kStateSkipWait = 38,
        kStateSkipVanish = 39,
        kStateEvaluate = 71,
        kStateVanish = 78,
        kStateFinalShow = 79,
        kStateFinalHold = 81,
        kStateReport = 84,
        kStateDone = 85,
    };

    explicit TempleRoomMinigame(const RoomDecoration& room);

    void Render(const SpriteHolder& holder) override;
    void Update(std::uint32_t now) override;
    // The skip: code 0 leads to the skip path; nothing else is known here.
    int OnMessage(int code, int parameter) override;
    int OnLButtonDown(int x, int y, int keys) override;
    void OnMouseMove(int x, int y, int keys) override;

    int GetState() const { return m_state; }
    // How often the scene asked a cue to play.
    int CuePlays(std::u16string_view cue) const;
    SoundCueTable& Cues() { return m_cues; }
    RoomDecorationLayers& Decoration() { return m_decoration; }

protected:
    // One frame of the puzzle's own states; the frame runs begin, intro, skip and report.
    virtual void UpdatePuzzle(std::uint32_t now) = 0;
    virtual void RenderPuzzle(const SpriteHolder& holder) = 0;
    virtual void OnPress(int x, int y) = 0;
    virtual void OnHover(int x, int y) = 0;
    // The room's first frame, after its cue.
    virtual void OnBegin(std::uint32_t) {}
    virtual void UpdatePieces(std::uint32_t now) = 0;
    // Fades the highlight and every piece out for the skip.
    virtual void FadeOutForSkip() = 0;
    // True once the first piece has stopped fading.
    virtual bool SkipFadeDone() const = 0;
    virtual std::u16string_view BeginCue() const = 0;

    void Skip();
    void PlayCue(std::u16string_view cue);
    void PublishFinished();
    static void ShowItem(AniItem& item, bool visible);

    const RoomDecoration& m_room;
    RoomDecorationLayers m_decoration;
    SoundCueTable m_cues;
    int m_state = kStateBegin;

private:
    std::map<std::u16string, int, std::less<>> m_cuePlays;
};
