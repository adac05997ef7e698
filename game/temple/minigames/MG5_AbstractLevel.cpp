/*
 * Runs the board of a minigame in which chips move along linked cells and complete shapes. The
 * loading methods fill chips, cells, markers and shapes, where points come first and cells before
 * their links; Update then performs one state's step per call. Clicks are only recorded and are
 * handled in the input step, which can start a move; after it the board settles, clears finished
 * shapes and refills before input returns. Cells know chips by their index in m_chips, so after a
 * removal the two must be linked anew.
 */
#include "game/temple/minigames/MG5_AbstractLevel.h"

#include "engine/audio/SoundCueTable.h"
#include "engine/data/Log.h"
#include "engine/data/Random.h"
#include "game/temple/minigames/MinigameProtocol.h"

#include <algorithm>

namespace {

// The layers and the paths' rotation when they come in.
constexpr int kLayerTurnDegrees = 360;
constexpr int kTurnOtherWay = 3;
// Half sides of a cell's hit square: larger when the press lands on a chip.
constexpr float kChipHitHalf = 20.0f * 1.25f;
constexpr float kCellHitHalf = 13.0f * 1.5f;
constexpr float kReloadSpeedUp = 1.5f;

bool RectHolds(const platform::gfx::Rect& rect, int x, int y) {
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

} // namespace

MG5_AbstractLevel::MG5_AbstractLevel(EAbstractScene* scene, int)
    : m_scene(scene), m_layers{AniItem(scene, 0, false), AniItem(scene, 0, false), AniItem(scene, 0, false),
                               AniItem(scene, 0, false)} {}

MG5_AbstractLevel::~MG5_AbstractLevel() = default;

// A rotating layer makes its full turn in m_boardDuration, the same time in which LayersAppearStep
// grows it, so that duration must be set before loading.
void MG5_AbstractLevel::LoadLayer(int layer, std::u16string_view name, ItemPoint point, bool rotates) {
    AniItem& item = m_layers[static_cast<std::size_t>(layer)];
    item.Load(name, point);
    if (!rotates)
        return;
    item.SetRotationAngle(kLayerTurnDegrees);
    item.SetRotationTime(static_cast<int>(m_boardDuration));
    item.SetRotationDirection(kTurnOtherWay);
    item.StartRotation();
}

void MG5_AbstractLevel::LoadPathsLayer(std::u16string_view name, ItemPoint point) {
    LoadLayer(kPathsLayer, name, point, true);
}

void MG5_AbstractLevel::LoadFrameLayer(std::u16string_view name, ItemPoint point) {
    LoadLayer(kFrameLayer, name, point, true);
}

void MG5_AbstractLevel::LoadStarsLayer(std::u16string_view name, ItemPoint point) {
    LoadLayer(kStarsLayer, name, point, false);
}

void MG5_AbstractLevel::LoadFieldBackLayer(std::u16string_view name, ItemPoint point) {
    LoadLayer(kFieldBackLayer, name, point, true);
}

// Comes before the chips, ball cells and markers are created, since all three read these points. A
// point's index is its cell's number everywhere.
void MG5_AbstractLevel::SetCells(const std::vector<ItemPoint>& points) {
    m_cellPoints = points;
    m_cellCount = static_cast<int>(points.size());
}

void MG5_AbstractLevel::CreateChips(const std::vector<std::u16string>& names, int kinds) {
    m_chipNames = names;
    // Never more kinds than names, because NewRandomChip uses the drawn kind as an index into
    // m_chipNames.
    m_kinds = std::min(kinds, static_cast<int>(names.size()));
    m_chipCount = 0;
    for (int i = 0; i < m_baseChips; ++i)
        NewRandomChip();
}

void MG5_AbstractLevel::CreateShapes(const std::vector<std::u16string>& names, const std::vector<ItemPoint>& points,
                                     const std::vector<int>& kinds) {
    const std::size_t n = std::min({names.size(), points.size(), kinds.size()});
    m_shapeCount = static_cast<int>(n);
    for (std::size_t i = 0; i < n; ++i) {
        MG5_Shape shape(m_scene, m_shapeDuration);
        shape.AttachChips(&m_chips);
        shape.LoadClosedPicture(names[i], points[i]);
        shape.SetKind(kinds[i]);
        shape.SetIndex(static_cast<int>(i));
        shape.ClosedPicture().SetAlpha(0);
        shape.FadeClosedTo(255);
        m_shapes.push_back(shape);
    }
}

void MG5_AbstractLevel::LoadOpenPictures(const std::vector<std::u16string>& names,
                                         const std::vector<ItemPoint>& points) {
    for (std::size_t i = 0; i < m_shapes.size() && i < names.size() && i < points.size(); ++i) {
        MG5_Shape& shape = m_shapes[i];
        // A shape without pictures is skipped but still uses up its index, so names[i] always
        // belongs to shape i.
        if (!shape.HasPictures())
            continue;
        shape.LoadOpenPicture(names[i], points[i]);
        shape.OpenPicture().SetAlpha(0);
    }
}

// Must follow CreateShapes, which numbers its shapes from 0 and sets m_shapeCount anew; here the
// numbering goes on from the shapes present and the count is raised.
void MG5_AbstractLevel::AddHiddenShapes(int n) {
    for (int i = 0; i < n; ++i) {
        MG5_Shape shape(m_scene, m_shapeDuration);
        shape.AttachChips(&m_chips);
        shape.SetKind(0);
        shape.SetHasPictures(false);
        shape.SetIndex(static_cast<int>(m_shapes.size()));
        m_shapes.push_back(shape);
    }
    m_shapeCount += n;
}

// Links and shapes are given the addresses of these cells. The unique_ptr keeps each address fixed
// while the vector grows, but calling this again destroys the cells, so links and shape cells are
// added afterwards.
void MG5_AbstractLevel::CreateBallCells() {
    m_cells.clear();
    for (int i = 0; i < m_cellCount; ++i)
        m_cells.push_back(std::make_unique<BallCell>(i, m_cellPoints[static_cast<std::size_t>(i)]));
    m_ballCellCount = m_cellCount;
}

void MG5_AbstractLevel::CreateMarkers(std::u16string_view name) {
    for (const ItemPoint point : m_cellPoints) {
        Ball marker(m_scene, m_markerDuration);
        marker.Load(name, point, false);
        m_markers.push_back(marker);
    }
}

// Reads the list in twos: {0, 1, 1, 2} links 0 with 1 and 1 with 2. A last odd number is ignored,
// as is a pair with an invalid cell.
void MG5_AbstractLevel::LinkCells(std::initializer_list<int> pairs) {
    for (auto it = pairs.begin(); it != pairs.end() && it + 1 != pairs.end(); it += 2) {
        if (IsCellIndex(it[0]) && IsCellIndex(it[1]))
            BallCell::Link(GetCell(it[0]), GetCell(it[1]));
    }
}

void MG5_AbstractLevel::AddShapeCells(int shape, std::initializer_list<int> cells) {
    if (shape < 0 || shape >= static_cast<int>(m_shapes.size()))
        return;
    for (const int cell : cells) {
        if (IsCellIndex(cell))
            m_shapes[static_cast<std::size_t>(shape)].AddCell(&GetCell(cell));
    }
}

// Chips are created from the points alone and know their cell; this tells the cells which chip
// they hold, so both must exist by now.
void MG5_AbstractLevel::PlaceInitialChips() {
    for (std::size_t i = 0; i < m_chips.size(); ++i) {
        const int cell = m_chips[i].GetCell();
        if (IsCellIndex(cell))
            GetCell(cell).PutBall(static_cast<int>(i));
    }
}

bool MG5_AbstractLevel::Start() {
    for (AniItem& layer : m_layers) {
        layer.SetScale(0.0f, 0.0f);
        layer.SetOrientation(1);
    }
    for (Ball& marker : m_markers) {
        marker.SetAlpha(0);
        marker.SetDuration(static_cast<int>(m_boardDuration));
        marker.FadeTo(255);
    }
    m_cues = MinigameCueTable(m_scene);
    return true;
}

bool MG5_AbstractLevel::NewRandomChip() {
    const auto taken = [this](ItemPoint point) {
        return std::any_of(m_chips.begin(), m_chips.end(),
                           [point](const Ball& chip) { return PointsEqual(chip.GetPosition(), point); });
    };
    // The loop below draws cells until it hits a free one, so a full board has to be turned away
    // first or it would never end.
    if (m_cellCount <= 0 || m_kinds <= 0 || std::all_of(m_cellPoints.begin(), m_cellPoints.end(), taken)) {
        engine::LogWarning("temple minigame 5: no free cell for a new chip");
        return false;
    }
    Ball chip(m_scene, m_chipDuration);
    int cell = RandomInt() % m_cellCount;
    while (taken(m_cellPoints[static_cast<std::size_t>(cell)]))
        cell = RandomInt() % m_cellCount;
    const int colour = RandomInt() % m_kinds;
    chip.Load(m_chipNames[static_cast<std::size_t>(colour)], m_cellPoints[static_cast<std::size_t>(cell)], false);
    // Kinds count from 1, names from 0; ArrangeChips subtracts the 1 again. The chip's cell is not
    // marked occupied here; PlaceInitialChips or RelinkChips does that later.
    chip.SetKind(colour + 1);
    chip.SetCell(cell);
    m_chips.push_back(chip);
    ++m_chipCount;
    return true;
}

BallCell* MG5_AbstractLevel::CellAt(ItemPoint point) const {
    for (const auto& cell : m_cells) {
        if (PointsEqual(cell->GetPosition(), point))
            return cell.get();
    }
    return nullptr;
}

// Leaves the shortest way in m_path, without the start but with the target, and sets m_noPath when
// there is none. The start cell must be marked free for a complete path, because the walk back
// refuses occupied cells; callers that only read m_noPath need not care.
void MG5_AbstractLevel::FindPath(ItemPoint from, ItemPoint to) {
    m_path.clear();
    m_noPath = false;
    BallCell* start = CellAt(from);
    BallCell* target = CellAt(to);
    if (!start || !target) {
        m_noPath = true;
        return;
    }
    const std::vector<BallCell*>& near = start->GetNeighbours();
    // A direct neighbour is taken without asking whether it is occupied.
    if (std::find(near.begin(), near.end(), target) != near.end()) {
        m_path.push_back(target->GetPosition());
        return;
    }
    for (const auto& cell : m_cells)
        cell->SetDistance(BallCell::kUnreached);
    start->SetDistance(0);
    // Spreads in waves: pass d gives every free, unreached neighbour of a cell at distance d the
    // distance d + 1. A pass that changes nothing means that the wave has died out.
    for (int d = 0;; ++d) {
        bool changed = false;
        for (const auto& cell : m_cells) {
            if (cell->GetDistance() != d)
                continue;
            for (BallCell* next : cell->GetNeighbours()) {
                if (next->GetDistance() == BallCell::kUnreached && !next->IsOccupied()) {
                    next->SetDistance(d + 1);
                    changed = true;
                }
            }
        }
        if (!changed)
            break;
    }
    if (target->GetDistance() == BallCell::kUnreached) {
        m_noPath = true;
        return;
    }
    // Back from the target, always to the first usable neighbour one step nearer the start.
    m_path.push_back(target->GetPosition());
    const BallCell* current = target;
    for (int d = target->GetDistance(); d > 0;) {
        const BallCell* previous = nullptr;
        for (const BallCell* next : current->GetNeighbours()) {
            if (!next->IsOccupied() && next->GetDistance() != BallCell::kUnreached && next->GetDistance() == d - 1) {
                previous = next;
                break;
            }
        }
        if (!previous)
            break;
        current = previous;
        --d;
        m_path.push_back(current->GetPosition());
    }
    // Distances 0, 1, 2, 3 along S, A, B, T build the list T, B, A, S; reversed and without its
    // first entry it is A, B, T. A target equal to the start leaves an empty path.
    std::reverse(m_path.begin(), m_path.end());
    m_path.erase(m_path.begin());
}

// Searches once per marker and so overwrites m_path and m_noPath; a move therefore searches again
// before it starts.
void MG5_AbstractLevel::ShadeCells() {
    if (!IsCellIndex(m_selectedCell))
        return;
    const ItemPoint from = m_cellPoints[static_cast<std::size_t>(m_selectedCell)];
    for (std::size_t i = 0; i < m_markers.size() && i < m_cellPoints.size(); ++i) {
        FindPath(from, m_cellPoints[i]);
        m_markers[i].FadeTo(m_noPath ? kShadedAlpha : 255);
    }
}

// Matches chips to cells by position and refreshes both sides. It only fills cells, so one that
// has lost its chip must be cleared before.
void MG5_AbstractLevel::RelinkChips() {
    for (std::size_t i = 0; i < m_chips.size(); ++i) {
        if (BallCell* cell = CellAt(m_chips[i].GetPosition())) {
            cell->PutBall(static_cast<int>(i));
            m_chips[i].SetCell(cell->GetId());
        }
    }
}

void MG5_AbstractLevel::RemoveClearedChips() {
    m_openCount = 0;
    for (MG5_Shape& shape : m_shapes) {
        if (shape.ClosedPicture().IsInPlace())
            ++m_openCount;
        if (shape.IsActive())
            continue;
        m_shapeCleared = true;
        for (BallCell* cell : shape.GetCells()) {
            if (!cell->IsOccupied())
                continue;
            const int chip = cell->GetBall();
            cell->Clear();
            if (IsChipIndex(chip)) {
                m_chips.erase(m_chips.begin() + chip);
                --m_chipCount;
                // Erasing shifts later chips down: with chips 2 and 5 in the shape, 5 becomes 4
                // once 2 is gone, so the cells must be updated before the next GetBall.
                RelinkChips();
            }
        }
        RelinkChips();
        shape.SetActive(true);
    }
}

// Replaces the whole board. Entries with a bad cell or kind are skipped, and the selection and any
// pending press are dropped because they refer to the old chips.
void MG5_AbstractLevel::ArrangeChips(const std::vector<std::pair<int, int>>& cellKinds) {
    for (const auto& cell : m_cells)
        cell->Clear();
    m_chips.clear();
    for (const auto& [cell, kind] : cellKinds) {
        if (!IsCellIndex(cell) || kind < 1 || kind > static_cast<int>(m_chipNames.size()))
            continue;
        Ball chip(m_scene, m_chipDuration);
        chip.Load(m_chipNames[static_cast<std::size_t>(kind - 1)], m_cellPoints[static_cast<std::size_t>(cell)], true);
        chip.SetKind(kind);
        chip.SetCell(cell);
        m_chips.push_back(chip);
        GetCell(cell).PutBall(static_cast<int>(m_chips.size()) - 1);
    }
    m_chipCount = static_cast<int>(m_chips.size());
    m_selection = kSelectionNone;
    m_clickPending = false;
}

int MG5_AbstractLevel::ChipOnCell(int cell) const {
    for (std::size_t i = 0; i < m_chips.size(); ++i) {
        if (m_chips[i].GetCell() == cell)
            return static_cast<int>(i);
    }
    return -1;
}

bool MG5_AbstractLevel::IsBoardFull() const {
    // The count can also be full while chips settle and a clear may still free cells; waiting for
    // kIdle avoids reporting that.
    return m_chipCount >= m_cellCount && m_state == kIdle;
}

int MG5_AbstractLevel::CountOpenShapes() {
    m_openCount = static_cast<int>(
        std::count_if(m_shapes.begin(), m_shapes.end(), [](const MG5_Shape& shape) { return shape.IsOpen(); }));
    return m_openCount;
}

bool MG5_AbstractLevel::AnyChipBusy() const {
    return std::any_of(m_chips.begin(), m_chips.end(),
                       [](const Ball& chip) { return chip.GetState() != Ball::kStateRest || chip.IsFading(); });
}

bool MG5_AbstractLevel::AnyChipMoving() const {
    return std::any_of(m_chips.begin(), m_chips.end(), [](const Ball& chip) { return chip.IsMoving(); });
}

bool MG5_AbstractLevel::AnyShapePictureFading() const {
    return std::any_of(m_shapes.begin(), m_shapes.end(),
                       [](const MG5_Shape& shape) { return shape.HasPictures() && shape.ClosedPicture().IsFading(); });
}

bool MG5_AbstractLevel::IsAnimating() const {
    if (m_state == kShow || m_state == kLayersAppear || m_state == kChipsAppear)
        return true;
    if (m_layers[kPathsLayer].IsRotating())
        return true;
    return !m_shapes.empty() && m_shapes.front().ClosedPicture().IsFading();
}

void MG5_AbstractLevel::Play(std::u16string_view cue) {
    if (m_cues)
        m_cues->Play(cue);
}

// Back to front: the shapes lie under the paths and the chips over everything else.
void MG5_AbstractLevel::Draw(const SpriteHolder& holder) {
    m_layers[kFieldBackLayer].Draw(holder);
    m_layers[kStarsLayer].Draw(holder);
    for (MG5_Shape& shape : m_shapes)
        shape.Draw(holder);
    m_layers[kPathsLayer].Draw(holder);
    m_layers[kFrameLayer].Draw(holder);
    for (Ball& marker : m_markers)
        marker.Draw(holder);
    for (Ball& chip : m_chips)
        chip.Draw(holder);
}

// Only notes the press for a later input step. Around a cell at x = 100 the square spans 75 to 125
// when the press is over a chip, else 80 to 119; the first cell that fits wins, and -1 marks a
// miss.
int MG5_AbstractLevel::OnClick(int x, int y) {
    m_clickPending = true;
    const bool onChip = std::any_of(m_chips.begin(), m_chips.end(),
                                    [x, y](const Ball& chip) { return RectHolds(chip.GetScreenRect(), x, y); });
    const float r = onChip ? kChipHitHalf : kCellHitHalf;
    m_clickedCell = -1;
    for (int i = 0; i < m_cellCount; ++i) {
        const ItemPoint p = m_cellPoints[static_cast<std::size_t>(i)];
        const platform::gfx::Rect square{
            static_cast<int>(static_cast<float>(p.x) - r), static_cast<int>(static_cast<float>(p.y) - r),
            static_cast<int>(static_cast<float>(p.x) + r), static_cast<int>(static_cast<float>(p.y) + r)};
        if (RectHolds(square, x, y)) {
            m_clickedCell = i;
            break;
        }
    }
    return -1;
}

void MG5_AbstractLevel::OnMouseMove(int x, int y) {
    for (std::size_t i = 0; i < m_markers.size(); ++i) {
        Ball& marker = m_markers[i];
        if (RectHolds(marker.GetScreenRect(), x, y)) {
            // Markers swell only while a chip is selected. HandlePress drops the selection before
            // a move, so this search does not overwrite the m_path that the moving chip follows.
            if (m_selection != kSelectionChip || !IsCellIndex(m_selectedCell))
                continue;
            FindPath(m_cellPoints[static_cast<std::size_t>(m_selectedCell)], marker.GetPosition());
            if (!m_noPath && marker.GetScaleX() == 1.0f)
                marker.StartScaleTween(1.5f, 1.5f);
        } else if (marker.GetScaleX() == 1.5f) {
            marker.StartScaleTween(1.0f, 1.0f);
        }
    }
    for (Ball& chip : m_chips) {
        const bool inside = RectHolds(chip.GetScreenRect(), x, y);
        // The exact comparisons let a tween start only from a resting size; a chip caught in
        // mid-change waits for a later mouse move.
        if (inside && chip.GetScaleX() == 1.0f)
            chip.StartScaleTween(1.25f, 1.25f);
        else if (!inside && chip.GetScaleX() == 1.25f)
            chip.StartScaleTween(1.0f, 1.0f);
    }
}

void MG5_AbstractLevel::UpdateLayers(std::uint32_t now) {
    for (AniItem& layer : m_layers)
        layer.Update(now);
}

void MG5_AbstractLevel::UpdateChips(std::uint32_t now) {
    for (Ball& chip : m_chips)
        chip.Update(now);
}

void MG5_AbstractLevel::UpdateMarkers(std::uint32_t now) {
    for (Ball& marker : m_markers)
        marker.Update(now);
}

void MG5_AbstractLevel::UpdateShapes(std::uint32_t now) {
    for (MG5_Shape& shape : m_shapes)
        shape.Update(now);
}

void MG5_AbstractLevel::UpdateShapePictures(std::uint32_t now) {
    for (MG5_Shape& shape : m_shapes)
        shape.UpdatePictures(now);
}

// Takes the first call as the start and returns true once p is past 1, resetting itself for the
// next use. The p handed out is not clamped: 1016 ms of 1000 give 1.016, and a duration of 0 gives
// 2 at once.
bool MG5_AbstractLevel::StepLayerTween(std::uint32_t now, float& p) {
    const float time = static_cast<float>(now);
    if (m_tweenStart == -1.0f)
        m_tweenStart = time;
    m_progress = m_boardDuration > 0.0f ? (time - m_tweenStart) / m_boardDuration : 2.0f;
    p = m_progress;
    if (m_progress <= 1.0f)
        return false;
    m_tweenStart = -1.0f;
    m_progress = 0.0f;
    return true;
}

void MG5_AbstractLevel::ScaleLayers(float scale) {
    for (AniItem& layer : m_layers)
        layer.SetScale(scale, scale);
}

// One state runs per call. Opening goes from kShow over the layers and chips to settling; play
// then alternates between kIdle and kInput. None of the steps enters kReloadClose, kSolvedClose or
// kSkipClose: each starts a closing sequence that ends in kGone, where nothing runs any more.
void MG5_AbstractLevel::Update(std::uint32_t now) {
    switch (m_state) {
    case kShow:
        m_busy = true;
        UpdateLayers(now);
        ShowStep();
        break;
    case kLayersAppear:
        LayersAppearStep(now);
        break;
    case kChipsAppear:
        ChipsAppearStep(now);
        break;
    case kIdle:
        UpdateChips(now);
        UpdateShapes(now);
        UpdateMarkers(now);
        m_state = kInput;
        break;
    case kInput:
        InputStep(now);
        break;
    case kMove:
        MoveStep(now);
        break;
    case kSettleAndClear:
        SettleStep(now, true);
        break;
    case kSettle:
        SettleStep(now, false);
        break;
    case kRefill:
        RefillStep();
        break;
    case kReloadClose:
        ReloadCloseStep(now);
        break;
    case kReloadChipsGo:
        ChipsGoStep(now, kReloadLayersGo);
        break;
    case kReloadLayersGo:
    case kSkipLayersGo:
        LayersGoStep(now);
        break;
    case kSolvedClose:
        SolvedCloseStep(now);
        break;
    case kSolvedChipsGo:
        SolvedChipsGoStep(now);
        break;
    case kSolvedLayersGo:
        UpdateLayers(now);
        UpdateChips(now);
        UpdateShapes(now);
        UpdateMarkers(now);
        // All layers began to fade together over the same time, so the paths layer stands for the
        // rest.
        if (!m_layers[kPathsLayer].IsFading())
            m_state = kGone;
        break;
    case kSkipClose:
        SkipCloseStep(now);
        break;
    case kSkipChipsGo:
        ChipsGoStep(now, kSkipLayersGo);
        break;
    default:
        break;
    }
}

void MG5_AbstractLevel::ShowStep() {
    m_busy = true;
    Play(u"mg_5_sound_show_field");
    m_state = kLayersAppear;
}

void MG5_AbstractLevel::LayersAppearStep(std::uint32_t now) {
    m_busy = true;
    UpdateLayers(now);
    float p = 0.0f;
    const bool ended = StepLayerTween(now, p);
    ScaleLayers(p);
    if (!ended)
        return;
    UpdateChips(now);
    UpdateMarkers(now);
    for (Ball& marker : m_markers)
        marker.SetDuration(m_markerDuration);
    m_state = kChipsAppear;
}

void MG5_AbstractLevel::ChipsAppearStep(std::uint32_t now) {
    UpdateChips(now);
    UpdateMarkers(now);
    if (AnyChipBusy())
        return;
    m_busy = false;
    // kSettle runs first and hands over to kSettleAndClear, so a shape completed by the opening
    // chips is cleared without a move.
    m_nextState = kSettleAndClear;
    m_state = kSettle;
}

void MG5_AbstractLevel::InputStep(std::uint32_t now) {
    UpdateChips(now);
    UpdateShapes(now);
    UpdateMarkers(now);
    if (m_clickPending) {
        if (m_clickedCell == -1) {
            // The press stays pending: every input step ends here until one lands on a cell.
            m_state = kIdle;
            return;
        }
        HandlePress();
        m_clickPending = false;
    }
    m_state = kIdle;
    StartPendingMove();
}

// With nothing selected, only a chip reacts. With a chip selected, the same chip lets it go,
// another chip takes over the selection, and an empty cell queues a move for StartPendingMove.
void MG5_AbstractLevel::HandlePress() {
    m_clickedChip = ChipOnCell(m_clickedCell);
    if (m_selection != kSelectionChip) {
        if (m_clickedChip == -1)
            return;
        m_chips[static_cast<std::size_t>(m_clickedChip)].SetPulse(true);
        m_selectedCell = m_clickedCell;
        m_selectedChip = m_clickedChip;
        m_selection = kSelectionChip;
        ShadeCells();
        Play(u"mg_5_sound_chip_click");
        return;
    }
    if (!IsChipIndex(m_selectedChip))
        return;
    Ball& selected = m_chips[static_cast<std::size_t>(m_selectedChip)];
    if (m_clickedChip == m_selectedChip) {
        selected.SetPulse(false);
        selected.StartScaleTween(1.0f, 1.0f);
        m_selection = kSelectionCleared;
        for (Ball& marker : m_markers)
            marker.FadeTo(255);
        Play(u"mg_5_sound_chip_click");
        return;
    }
    selected.SetPulse(false);
    selected.StartScaleTween(1.0f, 1.0f);
    if (m_clickedChip == -1) {
        m_targetCell = m_clickedCell;
        m_movingChip = m_selectedChip;
        m_selection = kSelectionCleared;
        m_movePending = 1;
        // The chip's own cell is freed so that FindPath can trace the way back to it;
        // StartPendingMove fills it again when there is no path.
        if (IsCellIndex(m_selectedCell))
            GetCell(m_selectedCell).SetOccupied(false);
        return;
    }
    m_chips[static_cast<std::size_t>(m_clickedChip)].SetPulse(true);
    m_selectedCell = m_clickedCell;
    m_selectedChip = m_clickedChip;
    ShadeCells();
    Play(u"mg_5_sound_chip_click");
}

void MG5_AbstractLevel::StartPendingMove() {
    // The move stays pending over later input steps until every chip is at rest.
    if (m_movePending == 0 || AnyChipBusy() || AnyChipMoving())
        return;
    m_movePending = 0;
    m_chipsToAdd = m_chipsPerMove;
    m_pathStep = 0;
    if (!IsCellIndex(m_selectedCell) || !IsCellIndex(m_targetCell) || !IsChipIndex(m_movingChip))
        return;
    FindPath(m_cellPoints[static_cast<std::size_t>(m_selectedCell)],
             m_cellPoints[static_cast<std::size_t>(m_targetCell)]);
    m_state = kMove;
    // Undoes the press: the chip pulses again, is selected once more and takes its old cell back.
    if (m_noPath) {
        m_chips[static_cast<std::size_t>(m_selectedChip)].SetPulse(true);
        m_selection = kSelectionChip;
        GetCell(m_selectedCell).PutBall(m_movingChip);
        RelinkChips();
        m_noPath = false;
        m_state = kIdle;
        return;
    }
    m_moved = true;
}

// Sends the chip one cell on each time it comes to rest, so a path of three cells takes three
// moves and one more pass to finish. Only then does the target cell receive the chip, and
// RelinkChips corrects the chip's own cell number.
void MG5_AbstractLevel::MoveStep(std::uint32_t now) {
    UpdateChips(now);
    UpdateMarkers(now);
    if (AnyChipMoving())
        return;
    if (!IsChipIndex(m_movingChip) || m_pathStep >= static_cast<int>(m_path.size())) {
        m_pathStep = 0;
        if (IsCellIndex(m_targetCell)) {
            m_markers[static_cast<std::size_t>(m_targetCell)].StartScaleTween(1.0f, 1.0f);
            if (IsChipIndex(m_movingChip))
                GetCell(m_targetCell).PutBall(m_movingChip);
        }
        RelinkChips();
        for (Ball& marker : m_markers)
            marker.FadeTo(255);
        m_nextState = kSettleAndClear;
        m_state = kSettle;
        return;
    }
    m_chips[static_cast<std::size_t>(m_movingChip)].MoveTo(m_path[static_cast<std::size_t>(m_pathStep)]);
    ++m_pathStep;
}

void MG5_AbstractLevel::SettleStep(std::uint32_t now, bool clear) {
    UpdateChips(now);
    if (clear)
        UpdateShapes(now);
    else
        UpdateShapePictures(now);
    if (AnyChipBusy() || AnyChipMoving())
        return;
    if (clear)
        RemoveClearedChips();
    RelinkChips();
    // After AddChips or a move m_nextState is kSettleAndClear: the first settle leads there, the
    // second to kRefill. The links are renewed each time, so the clearing pass starts with cells
    // that know the new chips.
    m_state = m_nextState;
    m_nextState = kRefill;
}

void MG5_AbstractLevel::AddChips(int count) {
    for (int i = 0; i < count; ++i)
        NewRandomChip();
    m_nextState = kSettleAndClear;
    m_state = kSettle;
}

// After a clear the board is only topped up to m_baseChips and the move brings no further chips.
// After a move without a clear, the chips per move are added, or as many as reach m_baseChips if
// the board is below it.
void MG5_AbstractLevel::RefillStep() {
    if (m_shapeCleared) {
        m_shapeCleared = false;
        if (m_noNewChips) {
            m_state = kIdle;
            return;
        }
        if (m_chipCount < m_baseChips)
            AddChips(m_baseChips - m_chipCount);
        else
            m_state = kIdle;
        m_moved = false;
        return;
    }
    if (m_moved) {
        m_moved = false;
        if (m_noNewChips) {
            m_state = kIdle;
            return;
        }
        if (m_chipCount < m_baseChips)
            m_chipsToAdd = m_baseChips - m_chipCount;
        // Never more than the free cells: 18 chips, 3 to add and 20 cells leave 2.
        if (m_chipCount + m_chipsToAdd >= m_cellCount)
            m_chipsToAdd = m_cellCount - m_chipCount;
        AddChips(m_chipsToAdd);
        return;
    }
    m_state = kIdle;
}

void MG5_AbstractLevel::ReloadCloseStep(std::uint32_t now) {
    m_busy = true;
    // A lasting change: 1000 becomes about 667 for this and every later use, among them the
    // layers' shrinking. The step runs once per reload, as it moves the state on at its end.
    m_boardDuration /= kReloadSpeedUp;
    const int ms = static_cast<int>(m_boardDuration);
    UpdateChips(now);
    UpdateShapes(now);
    UpdateMarkers(now);
    for (Ball& chip : m_chips) {
        chip.SetPulse(false);
        chip.SetDuration(ms);
        chip.FadeOut();
    }
    for (MG5_Shape& shape : m_shapes) {
        shape.SetPictureDurations(ms);
        shape.FadeClosedTo(0);
        shape.FadeOpenTo(0);
    }
    for (Ball& marker : m_markers) {
        marker.SetDuration(ms);
        // Only LayersGoStep updates the markers from here on, so they gather at the paths layer
        // while the board shrinks.
        marker.MoveTo(m_layers[kPathsLayer].GetPosition());
    }
    m_state = kReloadChipsGo;
}

void MG5_AbstractLevel::ChipsGoStep(std::uint32_t now, int next) {
    UpdateChips(now);
    UpdateShapes(now);
    if (!AnyChipBusy())
        m_state = next;
}

void MG5_AbstractLevel::LayersGoStep(std::uint32_t now) {
    UpdateMarkers(now);
    float p = 0.0f;
    const bool ended = StepLayerTween(now, p);
    ScaleLayers(1.0f - p);
    if (ended)
        m_state = kGone;
}

void MG5_AbstractLevel::SolvedCloseStep(std::uint32_t now) {
    m_busy = true;
    UpdateChips(now);
    UpdateShapes(now);
    UpdateMarkers(now);
    // Holds the board until the closed pictures have finished fading; the chips go only after
    // that.
    if (AnyShapePictureFading())
        return;
    for (Ball& chip : m_chips) {
        chip.SetDuration(static_cast<int>(m_boardDuration));
        chip.FadeOut();
    }
    m_state = kSolvedChipsGo;
}

void MG5_AbstractLevel::SolvedChipsGoStep(std::uint32_t now) {
    UpdateChips(now);
    // All chips fade over the same time, so the first is enough to watch; with no chips the step
    // goes on at once.
    if (!m_chips.empty() && m_chips.front().IsFading())
        return;
    const int ms = static_cast<int>(m_boardDuration);
    UpdateLayers(now);
    UpdateShapes(now);
    UpdateMarkers(now);
    for (MG5_Shape& shape : m_shapes) {
        shape.FadeClosedTo(0);
        shape.FadeOpenTo(0);
    }
    for (Ball& marker : m_markers) {
        marker.SetDuration(ms);
        marker.FadeOut();
    }
    // A solved board fades at full size, where reload and skip shrink it instead.
    for (AniItem& layer : m_layers)
        layer.FadeOutOver(ms);
    m_state = kSolvedLayersGo;
}

void MG5_AbstractLevel::SkipCloseStep(std::uint32_t now) {
    m_busy = true;
    const int ms = static_cast<int>(m_boardDuration);
    UpdateChips(now);
    UpdateShapes(now);
    UpdateMarkers(now);
    for (Ball& chip : m_chips) {
        chip.SetDuration(ms);
        chip.FadeOut();
    }
    for (MG5_Shape& shape : m_shapes) {
        shape.FadeClosedTo(0);
        shape.FadeOpenTo(0);
    }
    for (Ball& marker : m_markers) {
        // A tenth shorter than the board's time, 900 of 1000, so the markers have arrived before
        // the layers have shrunk to nothing.
        marker.SetDuration(static_cast<int>(m_boardDuration - m_boardDuration / 10.0f));
        marker.MoveTo(m_layers[kPathsLayer].GetPosition());
        marker.FadeOut();
    }
    m_state = kSkipChipsGo;
}
