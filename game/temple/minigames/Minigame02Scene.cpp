/*
 * Runs a swap puzzle whose pieces start scrambled over their home places. Two presses choose
 * m_first and m_second and set m_swapRequest to 2; the next evaluate state calls Swap, which moves
 * both pieces and counts those that reach home. SettlePlaced waits for the slide to end and
 * crossfades a placed piece into its open picture; a placed piece can no longer be picked. Once
 * all are placed, UpdatePuzzle passes through a wait, the final picture's fade-in, a hold and its
 * move to the room's centre before reporting.
 */
#include "game/temple/minigames/Minigame02Scene.h"

#include "engine/scene/AniObject.h"
#include "engine/scene/SceneParamCodes.h"

#include <cstdio>
#include <string>

namespace {

constexpr std::u16string_view kGreenFolder = u"levels/level10_temple/minigame02/";

std::u16string GreenFile(std::u16string_view name) {
    std::u16string file(kGreenFolder);
    file += name;
    file += u".xml";
    return file;
}

// "002_23" for piece 0 up to "017_08" for piece 15.
std::u16string GreenPieceName(int piece) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d_%02d", piece + 2, 23 - piece);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

} // namespace

CTemple_Minigame02Scene::CTemple_Minigame02Scene()
    : TempleRoomMinigame(kGreenRoomDecoration), m_pieces(kPieceCount, AniItem(this, 0, false)),
      m_openPieces(kPieceCount, AniItem(this, kSwapMs, false)), m_highlight(this, 0, false),
      m_selectionFrame(this, 0, false), m_finalPicture(this, 1000, true) {}

std::array<int, CTemple_Minigame02Scene::kPieceCount> CTemple_Minigame02Scene::StartLayout() {
    // From the home table at every build: a scene built again starts as scrambled as the first.
    std::array<int, kPieceCount> layout{};
    for (int i = 0; i < kPieceCount; ++i)
        layout[static_cast<std::size_t>(i)] = i;
    // layout[i] is the home place on which piece i starts. If the chain held (0, 5) and then (5,
    // 9), piece 0 would start on place 5, piece 5 on 9 and piece 9 on 0. Swaps keep the table a
    // permutation, so no two pieces share a place.
    for (const auto& [a, b] : kScrambleChain)
        std::swap(layout[static_cast<std::size_t>(a)], layout[static_cast<std::size_t>(b)]);
    return layout;
}

bool CTemple_Minigame02Scene::Init() {
    m_decoration.Load(m_room);
    LoadPieces();
    m_highlight.Load(GreenFile(u"button_highlight"), {649, 489});
    m_highlight.SetAlpha(0);
    m_highlight.FadeToOver(255, 1000);
    m_selectionFrame.Load(GreenFile(u"button_highlight"), {316, 154});
    m_selectionFrame.SetAlpha(255);
    ShowItem(m_selectionFrame, false);
    if (m_finalPicture.Load(GreenFile(u"final_picture"), {332, 170})) {
        m_finalPicture.SetOrientation(EAniObject::kOrientCentre);
        m_finalPicture.SetAlpha(0);
    }
    m_cues.AddCue(u"mg_2_sound_golo", u"sounds/01/sg_030.ogg", 0);
    m_cues.AddCue(u"mg_2_sound_item_placed", u"sounds/01/sm13_1_000.ogg", 0);
    m_cues.AddCue(u"mg_2_sound_item_moved", u"sounds/01/sm13_1_001.ogg", 0);
    return true;
}

void CTemple_Minigame02Scene::LoadPieces() {
    const std::array<int, kPieceCount> layout = StartLayout();
    for (int i = 0; i < kPieceCount; ++i) {
        const ItemPoint start = kHomePlaces[static_cast<std::size_t>(layout[static_cast<std::size_t>(i)])];
        const std::u16string name = GreenPieceName(i);
        Piece(i).Load(GreenFile(name), start);
        Piece(i).SetAlpha(0);
        Piece(i).FadeToOver(255, 2000);
        // The open picture waits invisibly on the same place and moves along in Swap, so the later
        // crossfade needs no placing.
        OpenPiece(i).Load(GreenFile(u"open_" + name), start);
        OpenPiece(i).SetAlpha(0);
    }
    // A piece that the scramble leaves at home is placed from the start. It must be counted here,
    // because it cannot be picked later and m_placedCount would never reach kPieceCount.
    for (int i = 0; i < kPieceCount; ++i) {
        if (!PointsEqual(Piece(i).GetPosition(), kHomePlaces[static_cast<std::size_t>(i)]))
            continue;
        ++m_placedCount;
        Piece(i).SetInPlace(true);
        Piece(i).FadeOut();
        OpenPiece(i).FadeIn();
    }
}

void CTemple_Minigame02Scene::Update(std::uint32_t now) {
    m_highlightAllowed = !SwapRunning();
    TempleRoomMinigame::Update(now);
}

void CTemple_Minigame02Scene::OnBegin(std::uint32_t now) {
    m_finalPicture.Update(now);
}

bool CTemple_Minigame02Scene::SwapRunning() const {
    return m_pieces[static_cast<std::size_t>(m_first)].IsMoving() ||
           m_pieces[static_cast<std::size_t>(m_second)].IsMoving();
}

// The rectangles are built from where the pieces are now and in piece order, so the result is a
// piece number, not a place on the grid.
int CTemple_Minigame02Scene::PieceUnder(int x, int y) const {
    std::vector<platform::gfx::Rect> rects;
    for (const AniItem& piece : m_pieces)
        rects.push_back(piece.GetScreenRect());
    return HoveredPiece(rects, x, y, m_hovered);
}

void CTemple_Minigame02Scene::OnHover(int x, int y) {
    if (!PointInRect(kGrid, x, y)) {
        ShowItem(m_highlight, false);
        return;
    }
    m_hovered = PieceUnder(x, y);
    ShowItem(m_highlight, !Piece(m_hovered).IsInPlace());
    m_highlight.SetPosition(Piece(m_hovered).GetPosition());
}

// In m_clickPhase 0 and 1 the next press picks the first piece, in 2 it picks the second or
// cancels the first. No press is taken while a swap slides, so m_first and m_second keep naming
// the moving pieces.
void CTemple_Minigame02Scene::OnPress(int x, int y) {
    if (SwapRunning() || !PointInRect(kGrid, x, y))
        return;
    m_hovered = PieceUnder(x, y);
    // Goes on to the first pick below, so this same press already counts.
    if (m_clickPhase == 0) {
        m_clickPhase = 1;
        m_swapRequest = 1;
    }
    AniItem& piece = Piece(m_hovered);
    if (m_clickPhase == 1) {
        if (piece.IsInPlace())
            return;
        m_first = m_hovered;
        m_clickPhase = 2;
        m_swapRequest = 1;
        SetObjectParam(piece.GetObjectIndex(), kObjPulseAlpha, kPulse, kPulseMs);
        m_selectionFrame.SetPosition(piece.GetPosition());
        SetObjectParam(m_selectionFrame.GetObjectIndex(), kObjPulseAlpha, kPulse, kPulseMs);
        ShowItem(m_selectionFrame, true);
    } else if (m_hovered == m_first) {
        if (EAniObject* object = piece.GetAniObject())
            object->StopFade();
        piece.FadeToOver(255, kPulseMs);
        m_clickPhase = 0;
        ShowItem(m_selectionFrame, false);
    } else {
        if (piece.IsInPlace())
            return;
        m_second = m_hovered;
        m_clickPhase = 1;
        m_swapRequest = 2;
        // The pulse has to stop here; afterwards Swap brings the alpha back to 255, or
        // SettlePlaced fades the piece out if it has come home.
        if (EAniObject* object = Piece(m_first).GetAniObject())
            object->StopFade();
        ShowItem(m_selectionFrame, false);
    }
}

void CTemple_Minigame02Scene::UpdatePieces(std::uint32_t now) {
    m_highlight.Update(now);
    m_selectionFrame.Update(now);
    for (AniItem& piece : m_pieces)
        piece.Update(now);
    for (AniItem& piece : m_openPieces)
        piece.Update(now);
}

// Returns true when there is nothing left to wait for. Swap sets the flag and it is cleared here,
// so the crossfade and the cue run once per placement, after the slide.
bool CTemple_Minigame02Scene::SettlePlaced(int piece, bool& placed) {
    if (!placed)
        return true;
    if (Piece(piece).IsMoving())
        return false;
    Piece(piece).SetDuration(kSwapMs);
    Piece(piece).FadeOut();
    OpenPiece(piece).FadeIn();
    placed = false;
    PlayCue(u"mg_2_sound_item_placed");
    return true;
}

void CTemple_Minigame02Scene::UpdatePlay(std::uint32_t now) {
    m_decoration.UpdatePlay(now);
    UpdatePieces(now);
    // A false result keeps the state at play, so neither another swap nor the ending begins while
    // a placed piece is still sliding.
    if (!SettlePlaced(m_first, m_firstPlaced) || !SettlePlaced(m_second, m_secondPlaced))
        return;
    if (!m_solved)
        m_state = kStateEvaluate;
    else if (!SwapRunning())
        m_state = kStateFinalFade;
}

void CTemple_Minigame02Scene::Swap() {
    // Both places are read before either is stored; otherwise the second piece would be sent to
    // the place it already has.
    const ItemPoint firstPlace = Piece(m_first).GetPosition();
    const ItemPoint secondPlace = Piece(m_second).GetPosition();
    for (auto [piece, place] : {std::pair{m_first, secondPlace}, {m_second, firstPlace}}) {
        Piece(piece).StorePosition(place);
        Piece(piece).MoveObjectTo(place, kSwapMs);
        OpenPiece(piece).StorePosition(place);
        OpenPiece(piece).MoveObjectTo(place, kSwapMs);
    }
    PlayCue(u"mg_2_sound_item_moved");
    for (auto [piece, placed] : {std::pair{m_first, &m_firstPlaced}, {m_second, &m_secondPlaced}}) {
        // The stored position is already the target, so coming home is known while the slide is
        // only starting. With piece 3 on place 7 and piece 7 on place 3, one swap adds 2 to
        // m_placedCount.
        if (PointsEqual(Piece(piece).GetPosition(), kHomePlaces[static_cast<std::size_t>(piece)])) {
            ShowItem(m_highlight, false);
            ++m_placedCount;
            Piece(piece).SetInPlace(true);
            *placed = true;
        } else {
            Piece(piece).FadeToOver(255, 1000);
        }
    }
    // Taken back from 2, so the next evaluate state does not swap the same pair again.
    m_swapRequest = 1;
    if (m_placedCount == kPieceCount)
        m_solved = true;
}

void CTemple_Minigame02Scene::FadeOutPieces() {
    m_highlight.FadeToOver(0, 500);
    m_selectionFrame.FadeToOver(0, 500);
    for (AniItem& piece : m_pieces)
        piece.FadeToOver(0, 1000);
    for (AniItem& piece : m_openPieces) {
        piece.SetDuration(1000);
        piece.FadeOut();
    }
}

void CTemple_Minigame02Scene::UpdatePuzzle(std::uint32_t now) {
    switch (m_state) {
    case kStatePlay:
        UpdatePlay(now);
        break;
    case kStateEvaluate:
        if (m_swapRequest == 2)
            Swap();
        m_state = kStatePlay;
        break;
    case kStateFinalFade:
        m_decoration.UpdatePlay(now);
        UpdatePieces(now);
        if (Piece(m_hovered).IsFading())
            break;
        // The same m_wait times this pause and the later hold, hence the Reset after each end.
        m_wait.Step(now);
        if (!m_wait.Ended())
            break;
        m_wait.Reset();
        FadeOutPieces();
        m_finalPicture.FadeIn();
        m_state = kStateFinalShow;
        break;
    case kStateFinalShow:
        m_decoration.UpdatePlay(now);
        m_finalPicture.Update(now);
        UpdatePieces(now);
        if (!m_finalPicture.IsFading())
            m_state = kStateFinalHold;
        break;
    case kStateFinalHold:
        m_decoration.UpdatePlay(now);
        m_wait.Step(now);
        if (!m_wait.Ended())
            break;
        m_wait.Reset();
        m_finalPicture.MoveTo(m_room.centre);
        m_finalPicture.StartScaleTween(0.0f, 0.0f);
        PlayCue(u"mg_2_sound_golo");
        m_state = kStateVanish;
        break;
    case kStateVanish:
        m_decoration.UpdateStar(now);
        m_decoration.DriveVanish(now);
        UpdatePieces(now);
        m_finalPicture.Update(now);
        if (!m_finalPicture.IsMoving())
            m_state = kStateReport;
        break;
    default:
        break;
    }
}

void CTemple_Minigame02Scene::FadeOutForSkip() {
    FadeOutPieces();
}

// Piece 0 stands for the rest: FadeOutPieces gives every piece the same 1000 ms in one call.
bool CTemple_Minigame02Scene::SkipFadeDone() const {
    return !m_pieces[0].IsFading();
}

void CTemple_Minigame02Scene::RenderPuzzle(const SpriteHolder& holder) {
    // Both markers would stay at a fixed place while the pieces slide away, so they are left out
    // until the swap ends.
    if (m_highlightAllowed) {
        m_highlight.Draw(holder);
        m_selectionFrame.Draw(holder);
    }
    for (int i = 0; i < kPieceCount; ++i) {
        Piece(i).Draw(holder);
        OpenPiece(i).Draw(holder);
    }
    m_finalPicture.Draw(holder);
}
