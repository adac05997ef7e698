/*
 * Runs a memory game on a grid of sixteen shuffled tiles. The pointer handlers do not flip tiles
 * themselves: OnHover sets m_hovered, and OnPress turns it into m_first or m_second and leaves a
 * request in m_openRequest. UpdatePuzzle alternates between a play update, which advances the
 * tiles, and Evaluate, which carries out the request and compares two open tiles. When all pairs
 * are found the tiles fade, the final image runs, the decoration fades and the state moves to
 * report. A skip uses the same tile fade.
 */
#include "game/temple/minigames/Minigame01Scene.h"

#include "engine/data/Random.h"

#include <string>
#include <utility>

namespace {

constexpr std::u16string_view kBlueFolder = u"levels/level10_temple/minigame01/";

// Tiles i and i + 8 show the same face; there is no picture 04.
constexpr std::array<std::u16string_view, 8> kFaces{u"button_00", u"button_01", u"button_02", u"button_03",
                                                    u"button_05", u"button_06", u"button_07", u"button_08"};
// Tile i takes cover i % 4, so tiles 1, 5, 9 and 13 share cover 1; partners such as 1 and 9
// therefore have the same cover.
constexpr std::array<std::u16string_view, 4> kCovers{u"hidden_button_image_00", u"hidden_button_image_01",
                                                     u"hidden_button_image_02", u"hidden_button_image_03"};

std::u16string BlueFile(std::u16string_view name) {
    std::u16string file(kBlueFolder);
    file += name;
    file += u".xml";
    return file;
}

} // namespace

CTemple_Minigame01Scene::CTemple_Minigame01Scene()
    : TempleRoomMinigame(kBlueRoomDecoration), m_tiles(kTileCount, PairTile(this)), m_highlight(this, 0, false),
      m_finalImage(this, kFinalImageMs) {}

bool CTemple_Minigame01Scene::Init() {
    m_decoration.Load(m_room);
    LoadTiles();
    // Needs LoadTiles first, since the highlight starts at the place the shuffle gave tile 0.
    m_highlight.Load(BlueFile(u"button_highlight"), Tile(0).GetPlace());
    m_highlight.SetAlpha(0);
    m_highlight.FadeToOver(255, 1000);
    m_finalImage.Load(BlueFile(u"final_image"), {252, 198});
    m_cues.AddCue(u"mg_1_sound_golo", u"sounds/01/sg_030.ogg", 0);
    m_cues.AddCue(u"mg_1_sound_rotate_btn", u"sounds/01/sg_028.ogg", 0);
    m_cues.AddCue(u"mg_1_sound_hide_btn", u"sounds/01/sg_029.ogg", 0);
    return true;
}

void CTemple_Minigame01Scene::LoadTiles() {
    std::vector<ItemPoint> places;
    for (int y : kRows)
        for (int x : kColumns)
            places.push_back({x, y});
    // Fisher-Yates from the back on the shared generator.
    for (int i = kTileCount - 1; i > 0; --i)
        std::swap(places[static_cast<std::size_t>(i)], places[static_cast<std::size_t>(RandomInt() % (i + 1))]);
    for (int i = 0; i < kTileCount; ++i) {
        // A fresh tile replaces the old one, so its phase, flip state and matched flag start over.
        TileAt(i) = PairTile(this);
        TileAt(i).Load(BlueFile(u"button_borders"), BlueFile(kFaces[static_cast<std::size_t>(i % kPairCount)]),
                       BlueFile(kCovers[static_cast<std::size_t>(i % 4)]), places[static_cast<std::size_t>(i)],
                       PairTile::kDurationMs);
    }
    // Partners get equal values: tiles 2 and 10 both get 300. ValuesEqual compares these, not the
    // pictures.
    for (int j = 0; j < kPairCount; ++j) {
        TileAt(j + kPairCount).SetValue((j + 1) * 100);
        TileAt(j).SetValue((j + 1) * 100);
    }
}

int CTemple_Minigame01Scene::OnMessage(int code, int) {
    if (code == kMinigameSkip)
        Skip();
    // The answer of every code is the cue table, which MinigameCueTable hands out typed.
    return 0;
}

int CTemple_Minigame01Scene::OnRButtonDown(int x, int y, int keys) {
    EAbstractScene::OnLButtonDown(x, y, keys);
    Skip();
    return -1;
}

void CTemple_Minigame01Scene::OnHover(int x, int y) {
    if (!PointInRect(kGrid, x, y)) {
        ShowItem(m_highlight, false);
        return;
    }
    ShowItem(m_highlight, true);
    std::vector<platform::gfx::Rect> rects;
    for (const PairTile& tile : m_tiles)
        rects.push_back(tile.GetScreenRect());
    m_hovered = HoveredPiece(rects, x, y, m_hovered);
    if (Tile(m_hovered).IsMatched())
        ShowItem(m_highlight, false);
    else
        m_highlight.SetPosition(Tile(m_hovered).GetPlace());
}

void CTemple_Minigame01Scene::OnPress(int x, int y) {
    if (!PointInRect(kGrid, x, y))
        return;
    // The busy flag of a flipped tile outlasts the flip by one tile update, so no press gets in
    // before Evaluate has compared the pair.
    if (Tile(m_first).IsBusy() || Tile(m_second).IsBusy() || Tile(m_hovered).IsMatched())
        return;
    if (m_clickPhase != 2) {
        m_clickPhase = 2;
        m_first = m_hovered;
        m_openRequest = 1;
        TileAt(m_first).SetHighlightable(false);
    } else if (m_hovered != m_first) {
        // Only a different tile gets here: the first one compared with itself would match.
        m_clickPhase = 1;
        m_second = m_hovered;
        m_openRequest = 2;
    }
}

void CTemple_Minigame01Scene::UpdatePieces(std::uint32_t now) {
    for (PairTile& tile : m_tiles)
        tile.Update(now);
}

void CTemple_Minigame01Scene::UpdatePuzzle(std::uint32_t now) {
    switch (m_state) {
    case kStatePlay:
        UpdatePlay(now);
        break;
    case kStateEvaluate:
        Evaluate();
        m_state = kStatePlay;
        break;
    case kStateVanish:
        m_decoration.UpdatePlay(now);
        for (AniItem& line : m_decoration.PanelLines().Items())
            line.Update(now);
        // The first noise item stands for the decoration, as FadeOutDecoration gives every item
        // the same 1000 ms.
        if (!m_decoration.PanelNoise().Items()[0].IsFading())
            m_state = kStateReport;
        break;
    default:
        break;
    }
}

void CTemple_Minigame01Scene::UpdatePlay(std::uint32_t now) {
    m_decoration.UpdatePlay(now);
    m_highlight.Update(now);
    UpdatePieces(now);
    // Until the puzzle is solved every play update hands over to Evaluate. Afterwards the state
    // stays here while the tiles fade, and only then does the final image begin to update.
    if (!m_solved) {
        m_state = kStateEvaluate;
        return;
    }
    if (Tile(0).Frame().IsFading())
        return;
    m_finalImage.Update(now);
    if (m_finalImage.GetState() == FinalImage::kStateFly) {
        m_state = kStateVanish;
        FadeOutDecoration();
        PlayCue(u"mg_1_sound_golo");
    }
}

void CTemple_Minigame01Scene::FadeOutDecoration() {
    for (auto* group : std::initializer_list<AniArray*>{&m_decoration.Rays(), &m_decoration.PanelLines(),
                                                        &m_decoration.PanelNoise()}) {
        for (AniItem& item : group->Items()) {
            item.SetDuration(1000);
            item.FadeOut();
        }
    }
}

void CTemple_Minigame01Scene::Evaluate() {
    // Tested before the comparison below, so the eighth pair is counted in one call and the puzzle
    // declared solved in the next.
    if (m_pairsFound == kPairCount) {
        m_solved = true;
        FadeOutTiles();
    }
    if (m_openRequest == 1) {
        TileAt(m_first).SetFlipState(PairTile::kFlipOpen);
        m_openRequest = 0;
        PlayCue(u"mg_1_sound_rotate_btn");
    } else if (m_openRequest == 2) {
        TileAt(m_second).SetFlipState(PairTile::kFlipOpen);
        m_openRequest = 0;
        PlayCue(u"mg_1_sound_rotate_btn");
        m_comparePhase = 2;
    }
    // The second tile was set to kFlipOpen above, so idle here means that its opening has ended.
    // Values 300 and 300 make a pair; 300 and 600 send both tiles to the closing wait. Phase 1
    // then keeps the same two from being compared again.
    if (m_comparePhase == 2 && Tile(m_second).GetFlipState() == PairTile::kFlipIdle) {
        if (PairTile::ValuesEqual(Tile(m_first), Tile(m_second))) {
            for (int index : {m_first, m_second}) {
                TileAt(index).SetMatched(true);
                TileAt(index).FadeOut(kMatchFadeMs);
            }
            ++m_pairsFound;
            ShowItem(m_highlight, false);
            PlayCue(u"mg_1_sound_hide_btn");
        } else {
            TileAt(m_first).SetFlipState(PairTile::kFlipCloseWait);
            TileAt(m_second).SetFlipState(PairTile::kFlipCloseWait);
            TileAt(m_first).SetHighlightable(true);
        }
        m_comparePhase = 1;
    }
}

void CTemple_Minigame01Scene::FadeOutTiles() {
    m_highlight.FadeToOver(0, 1000);
    for (PairTile& tile : m_tiles)
        tile.FadeOut(0);
}

void CTemple_Minigame01Scene::FadeOutForSkip() {
    FadeOutTiles();
}

// Tile 0 can speak for all sixteen, as FadeOutTiles starts every fade in one call with the same
// duration.
bool CTemple_Minigame01Scene::SkipFadeDone() const {
    return !Tile(0).Frame().IsFading();
}

void CTemple_Minigame01Scene::RenderPuzzle(const SpriteHolder& holder) {
    // The highlight is held back while either chosen tile flips, and over a first tile that is
    // already open, which OnPress made non-highlightable.
    m_highlightAllowed = !Tile(m_first).IsBusy() && !Tile(m_second).IsBusy() && Tile(m_hovered).IsHighlightable();
    if (m_highlightAllowed)
        m_highlight.Draw(holder);
    for (PairTile& tile : m_tiles)
        tile.Draw(holder);
    m_finalImage.Draw(holder);
}
