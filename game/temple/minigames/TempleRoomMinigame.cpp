/*
 * Runs what the room minigames have in common, from the opening to the published result, with the
 * decoration around the board. Update is a state machine: begin, intro, then play, which it leaves
 * to UpdatePuzzle and the other puzzle hooks. A skip takes its own path of fading the pieces and
 * closing the decoration, and both ways end in PublishFinished. One RoomDecoration per room
 * supplies the files, places and colour that RoomDecorationLayers loads.
 */
#include "game/temple/minigames/TempleRoomMinigame.h"

#include "engine/scene/SceneParamCodes.h"
#include "game/temple/minigames/MinigameProtocol.h"

#include <string>

const RoomDecoration kBlueRoomDecoration{u"levels/level10_temple/minigame01/",
                                         0x73001064u,
                                         {476, -15},
                                         {528, 58},
                                         {{{276, 53}, {276, 53}, {276, 48}}},
                                         true,
                                         {287, 58},
                                         {291, 148},
                                         {291, 562},
                                         {u"panel_noise_0", u"panel_noise_1"},
                                         {{{285, 189}, {294, 189}}}};

const RoomDecoration kGreenRoomDecoration{u"levels/level10_temple/minigame02/",
                                          0x46006410u,
                                          {72, 186},
                                          {141, 245},
                                          {{{123, 143}, {125, 26}, {122, 26}}},
                                          true,
                                          {134, 59},
                                          {329, 106},
                                          {329, 606},
                                          {u"panel_noise_1", u"panel_noise_2"},
                                          {{{319, 154}, {328, 154}}}};

// This room has no star light: the flag is false, so Load never reads the {0, 0} after it.
const RoomDecoration kRedRoomDecoration{u"levels/level10_temple/minigame03/",
                                        0x5A641000u,
                                        {494, 490},
                                        {563, 549},
                                        {{{508, 402}, {318, 367}, {342, 371}}},
                                        false,
                                        {0, 0},
                                        {329, 108},
                                        {329, 606},
                                        {u"panel_noise_1", u"panel_noise_2"},
                                        {{{319, 154}, {328, 154}}}};

namespace {

// The folder already ends in a slash, so the blue room's "star" becomes
// levels/level10_temple/minigame01/star.xml.
std::u16string RoomFile(const RoomDecoration& room, std::u16string_view name) {
    std::u16string file(room.folder);
    file += name;
    file += u".xml";
    return file;
}

} // namespace

// The right and bottom edges lie outside, so a point on the border of two adjoining rectangles
// belongs to one of them and an empty rectangle contains nothing.
bool PointInRect(const platform::gfx::Rect& rect, int x, int y) {
    return rect.left <= x && x < rect.right && rect.top <= y && y < rect.bottom;
}

// The search doesn't stop at the first hit: where pieces 1 and 3 overlap, 3 wins. Off all pieces
// the value passed in comes back, so the last hover stays.
int HoveredPiece(const std::vector<platform::gfx::Rect>& pieces, int x, int y, int hovered) {
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (PointInRect(pieces[i], x, y))
            hovered = static_cast<int>(i);
    }
    return hovered;
}

RoomDecorationLayers::RoomDecorationLayers(EAbstractScene* scene)
    : m_scene(scene), m_veil(scene, 0, false), m_star(scene, 0, false), m_rays(scene, 3, kEffectMs),
      m_lines(scene, 2, kEffectMs), m_noise(scene, 2, kEffectMs) {}

void RoomDecorationLayers::Load(const RoomDecoration& room) {
    if (m_veil.Load(u"interface1/white_point.xml", {0, 0})) {
        m_veil.SetScale(1024.0f, 768.0f);
        m_veil.SetColor(room.veilColour, true);
    }
    // The pulse is set through the object's index in the scene, so it waits for a successful load.
    if (m_star.Load(RoomFile(room, u"star"), room.star))
        m_scene->SetObjectParam(m_star.GetObjectIndex(), kObjPulseAlpha, kStarPulse, kStarPulseMs);

    m_rays.SetCentre(room.centre);
    m_rays.Load(
        {RoomFile(room, u"star_light_ray_0"), RoomFile(room, u"star_light_ray_1"), RoomFile(room, u"star_light_ray_2")},
        {room.rays.begin(), room.rays.end()});
    // Added to the rays' own group, the star light is updated and vanishes together with them.
    if (room.hasStarLight)
        m_rays.AddRay(RoomFile(room, u"star_light"), room.starLight);
    m_lines.SetCentre(room.centre);
    m_lines.Load({RoomFile(room, u"panel_line_top"), RoomFile(room, u"panel_line_bottom")},
                 {room.lineTop, room.lineBottom});
    m_noise.SetCentre(room.centre);
    m_noise.Load({RoomFile(room, room.noiseNames[0]), RoomFile(room, room.noiseNames[1])},
                 {room.noise.begin(), room.noise.end()});
}

void RoomDecorationLayers::Draw(const SpriteHolder& holder) {
    m_veil.Draw(holder);
    m_star.Draw(holder);
    m_rays.Draw(holder);
    m_lines.Draw(holder);
    m_noise.Draw(holder);
}

void RoomDecorationLayers::UpdateIntro(std::uint32_t now) {
    m_star.Update(now);
    m_rays.Update(now);
    m_lines.Update(now);
    m_noise.Update(now);
}

// The panel lines are left out, so they stay as the intro left them until DriveVanish moves them
// on.
void RoomDecorationLayers::UpdatePlay(std::uint32_t now) {
    m_star.Update(now);
    m_rays.Update(now);
    m_noise.Update(now);
}

// Asks for the same state on every update of the closing. The star isn't part of it, so the caller
// updates that separately.
void RoomDecorationLayers::DriveVanish(std::uint32_t now) {
    m_rays.SetStateAndUpdate(now, SpringGroup::kStateVanish);
    m_noise.SetStateAndUpdate(now, SpringGroup::kStateVanish);
    m_lines.SetStateAndUpdate(now, SpringGroup::kStateVanish);
}

TempleRoomMinigame::TempleRoomMinigame(const RoomDecoration& room) : m_room(room), m_decoration(this) {}

void TempleRoomMinigame::Render(const SpriteHolder& holder) {
    m_decoration.Draw(holder);
    RenderPuzzle(holder);
}

// Each call runs one state, and a change takes effect on the next call: after a skip, the result
// can go out on the third update at the earliest. Cues are updated first in every state, even
// after the end.
void TempleRoomMinigame::Update(std::uint32_t now) {
    m_cues.Update(now);
    switch (m_state) {
    case kStateBegin:
        // Set before the hook runs, so a state chosen in OnBegin isn't overwritten.
        m_state = kStateIntro;
        PlayCue(BeginCue());
        OnBegin(now);
        break;
    case kStateIntro:
        // The pieces stay hidden through the opening: they are first updated in play.
        if (m_decoration.NoiseAppearing())
            m_decoration.UpdateIntro(now);
        else
            m_state = kStatePlay;
        break;
    case kStateSkip:
        m_decoration.UpdateStar(now);
        UpdatePieces(now);
        // Started once, since the state moves on right away; kStateSkipWait then keeps updating
        // the pieces until the fade is done.
        FadeOutForSkip();
        m_state = kStateSkipWait;
        break;
    case kStateSkipWait:
        UpdatePieces(now);
        if (SkipFadeDone())
            m_state = kStateSkipVanish;
        break;
    case kStateSkipVanish:
        m_decoration.UpdateStar(now);
        m_decoration.DriveVanish(now);
        // The panel lines alone decide when the closing is over; rays and noise aren't waited for.
        if (m_decoration.PanelLines().GetState() == SpringGroup::kStateRest)
            PublishFinished();
        break;
    case kStateReport:
        PublishFinished();
        break;
    case kStateDone:
        break;
    // Play lands here, as does any further state a minigame defines for itself.
    default:
        UpdatePuzzle(now);
        break;
    }
}

// Messages other than the skip are ignored, and the answer is -1 either way.
int TempleRoomMinigame::OnMessage(int code, int) {
    if (code == kMinigameSkip)
        Skip();
    return -1;
}

int TempleRoomMinigame::OnLButtonDown(int x, int y, int keys) {
    EAbstractScene::OnLButtonDown(x, y, keys);
    OnPress(x, y);
    return -1;
}

void TempleRoomMinigame::OnMouseMove(int x, int y, int keys) {
    EAbstractScene::OnMouseMove(x, y, keys);
    OnHover(x, y);
}

// A skip that arrives in kStateBegin bypasses OnBegin, so the skip hooks must work without it.
void TempleRoomMinigame::Skip() {
    // The result goes out once: a finished minigame stays finished.
    if (m_state != kStateDone)
        m_state = kStateSkip;
}

// Uses find rather than operator[], so asking about an unplayed cue gives 0 and adds no entry.
int TempleRoomMinigame::CuePlays(std::u16string_view cue) const {
    const auto found = m_cuePlays.find(cue);
    return found == m_cuePlays.end() ? 0 : found->second;
}

// Counts requests, whether or not a sound is heard; a new cue starts from 0, so its first call
// makes it 1.
void TempleRoomMinigame::PlayCue(std::u16string_view cue) {
    ++m_cuePlays[std::u16string(cue)];
    m_cues.Play(cue);
}

void TempleRoomMinigame::PublishFinished() {
    // Must come before Publish: if a listener answers the event with a skip, Skip already sees
    // kStateDone and does nothing.
    m_state = kStateDone;
    event_system::CEvent finished(kMinigameFinished);
    Publish(static_cast<event_system::CEventPublisher*>(this), &finished);
}

// An item that has no scene is passed over, as there is no object to show or hide.
void TempleRoomMinigame::ShowItem(AniItem& item, bool visible) {
    if (item.GetScene())
        item.GetScene()->SetObjectParam(item.GetObjectIndex(), kObjVisible, visible ? 1 : 0, 0);
}
