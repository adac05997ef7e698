#pragma once

#include "game/items/AniItem.h"
#include "game/items/Ball.h"
#include "game/temple/minigames/MG5_BallCell.h"
#include "game/temple/minigames/MG5_Shape.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class SoundCueTable;

// One board of the last temple minigame: cells joined by paths, coloured chips that the player
// sends along free paths, and shapes that open when filled with their colour. The host configures
// it, updates and draws it every frame, forwards presses and moves, and reads its state; the
// board itself publishes nothing.
class MG5_AbstractLevel {
public:
    enum State : int {
        kShow = 0,
        kLayersAppear = 31,
        kChipsAppear = 32,
        kIdle = 33,
        kMove = 36,
        kReloadClose = 40,
        kReloadChipsGo = 41,
        kReloadLayersGo = 42,
        kSolvedClose = 45,
        kSolvedChipsGo = 49,
        kSolvedLayersGo = 50,
        kSkipClose = 53,
        kSkipChipsGo = 54,
        kSkipLayersGo = 55,
        kInput = 71,
        kSettleAndClear = 72,
        kSettle = 73,
        kRefill = 74,
        kGone = 86,
    };
    enum Layer : int { kPathsLayer = 0, kFrameLayer = 1, kStarsLayer = 2, kFieldBackLayer = 3 };
    static constexpr int kLayerCount = 4;
    static constexpr int kPictureShapes = 4;
    static constexpr int kSelectionNone = 0;
    static constexpr int kSelectionCleared = 1;
    static constexpr int kSelectionChip = 2;
    static constexpr int kShadedAlpha = 160;

    MG5_AbstractLevel(EAbstractScene* scene, int unused);
    virtual ~MG5_AbstractLevel();
    MG5_AbstractLevel(const MG5_AbstractLevel&) = delete;
    MG5_AbstractLevel& operator=(const MG5_AbstractLevel&) = delete;

    virtual bool Start();
    virtual void Draw(const SpriteHolder& holder);
    virtual void Update(std::uint32_t now);
    virtual int OnClick(int x, int y);
    virtual int OnLButtonUp() { return -1; }
    virtual void OnMouseMove(int x, int y);
    virtual bool SpareHook() { return true; }
    // The board's paths and shape cells; then the initial chips are put on their cells.
    virtual void BuildLayout() = 0;

    // Set-up, in the order the host calls them.
    void SetDuration(int ms) { m_boardDuration = static_cast<float>(ms); }
    void SetBaseChips(int n) { m_baseChips = n; }
    void SetKindCount(int n) { m_kinds = n; }
    void SetChipsPerMove(int n) { m_chipsPerMove = n; }
    void LoadPathsLayer(std::u16string_view name, ItemPoint point);
    void LoadFrameLayer(std::u16string_view name, ItemPoint point);
    void LoadStarsLayer(std::u16string_view name, ItemPoint point);
    void LoadFieldBackLayer(std::u16string_view name, ItemPoint point);
    void SetChipDuration(int ms) { m_chipDuration = ms; }
    void SetCells(const std::vector<ItemPoint>& points);
    void CreateChips(const std::vector<std::u16string>& names, int kinds);
    void SetShapeDuration(int ms) { m_shapeDuration = ms; }
    void CreateShapes(const std::vector<std::u16string>& names, const std::vector<ItemPoint>& points,
                      const std::vector<int>& kinds);
    void LoadOpenPictures(const std::vector<std::u16string>& names, const std::vector<ItemPoint>& points);
    void AddHiddenShapes(int n);
    void CreateBallCells();
    void SetMarkerDuration(int ms) { m_markerDuration = ms; }
    void CreateMarkers(std::u16string_view name);

    // Appends one chip of a random colour on a random free cell, growing in; on a board with no
    // free cell it adds nothing, warns and returns false.
    bool NewRandomChip();
    // The cells the chip visits from one cell point to another (the start left out), or no path.
    void FindPath(ItemPoint from, ItemPoint to);
    void ShadeCells();
    void RelinkChips();
    void RemoveClearedChips();

    void SetState(int state) { m_state = state; }
    int GetState() const { return m_state; }
    bool IsBoardFull() const;
    int GetOpenCount() const { return m_openCount; }
    int CountOpenShapes();
    bool IsBusy() const { return m_busy; }
    void SetBusy(bool busy) { m_busy = busy; }
    void SetNoNewChips(bool noNewChips) { m_noNewChips = noNewChips; }
    bool AnyChipBusy() const;
    bool AnyChipMoving() const;
    bool AnyShapePictureFading() const;
    bool IsAnimating() const;
    std::vector<Ball>& GetChips() { return m_chips; }
    const std::vector<Ball>& GetChips() const { return m_chips; }
    std::vector<MG5_Shape>& GetShapes() { return m_shapes; }
    const std::vector<MG5_Shape>& GetShapes() const { return m_shapes; }

    // What the host's tests and drivers read to play the board by its rules.
    int GetCellCount() const { return m_cellCount; }
    BallCell& GetCell(int index) { return *m_cells[static_cast<std::size_t>(index)]; }
    const BallCell& GetCell(int index) const { return *m_cells[static_cast<std::size_t>(index)]; }
    // The chip standing on a cell by the chips' own cell numbers, or -1.
    int ChipOnCell(int cell) const;
    const std::vector<ItemPoint>& GetPath() const { return m_path; }
    bool HasNoPath() const { return m_noPath; }
    int GetSelection() const { return m_selection; }
    int GetSelectedChip() const { return m_selectedChip; }
    int GetSelectedCell() const { return m_selectedCell; }
    int GetClickedCell() const { return m_clickedCell; }
    bool IsClickPending() const { return m_clickPending; }
    int GetPathStep() const { return m_pathStep; }
    int GetNextState() const { return m_nextState; }
    float GetBoardDuration() const { return m_boardDuration; }
    int GetBaseChips() const { return m_baseChips; }
    std::vector<Ball>& GetMarkers() { return m_markers; }
    AniItem& GetLayer(int layer) { return m_layers[static_cast<std::size_t>(layer)]; }
    // Lays out a known board: the chips of the given (cell, kind) pairs, shown at once and linked
    // to their cells, instead of the ones there were. Cells or kinds out of range are skipped.
    void ArrangeChips(const std::vector<std::pair<int, int>>& cellKinds);

protected:
    std::vector<std::unique_ptr<BallCell>>& Cells() { return m_cells; }
    // Joins the cells pair by pair: {a0, b0, a1, b1, ...}.
    void LinkCells(std::initializer_list<int> pairs);
    // Adds the cells to shape `shape`.
    void AddShapeCells(int shape, std::initializer_list<int> cells);
    // The initial chips onto their cells.
    void PlaceInitialChips();

private:
    void LoadLayer(int layer, std::u16string_view name, ItemPoint point, bool rotates);
    void UpdateLayers(std::uint32_t now);
    void UpdateChips(std::uint32_t now);
    void UpdateMarkers(std::uint32_t now);
    void UpdateShapes(std::uint32_t now);
    void UpdateShapePictures(std::uint32_t now);
    // p of the board's layer tween; true past its end (the tween then resets).
    bool StepLayerTween(std::uint32_t now, float& p);
    void ScaleLayers(float scale);
    BallCell* CellAt(ItemPoint point) const;
    bool IsChipIndex(int index) const { return index >= 0 && index < static_cast<int>(m_chips.size()); }
    bool IsCellIndex(int index) const { return index >= 0 && index < m_cellCount; }
    void Play(std::u16string_view cue);

    void ShowStep();
    void LayersAppearStep(std::uint32_t now);
    void ChipsAppearStep(std::uint32_t now);
    void InputStep(std::uint32_t now);
    void HandlePress();
    void StartPendingMove();
    void MoveStep(std::uint32_t now);
    void SettleStep(std::uint32_t now, bool clear);
    void RefillStep();
    void AddChips(int count);
    void ReloadCloseStep(std::uint32_t now);
    void SolvedCloseStep(std::uint32_t now);
    void SolvedChipsGoStep(std::uint32_t now);
    void SkipCloseStep(std::uint32_t now);
    void ChipsGoStep(std::uint32_t now, int next);
    void LayersGoStep(std::uint32_t now);

    EAbstractScene* m_scene = nullptr;
    std::array<AniItem, kLayerCount> m_layers;
    int m_kinds = 0;
    int m_chipDuration = -1;
    std::vector<std::u16string> m_chipNames;
    int m_chipCount = 0;
    std::vector<Ball> m_chips;
    int m_cellCount = 0;
    std::vector<ItemPoint> m_cellPoints;
    int m_shapeCount = 0;
    std::vector<MG5_Shape> m_shapes;
    int m_shapeDuration = 0;
    int m_openCount = 0;
    int m_ballCellCount = 0;
    std::vector<std::unique_ptr<BallCell>> m_cells;
    std::vector<Ball> m_markers;
    int m_markerDuration = 0;
    int m_state = kShow;
    int m_nextState = 0;
    int m_selection = kSelectionNone;
    int m_baseChips = 0;
    int m_chipsPerMove = 0;
    bool m_clickPending = false;
    int m_movingChip = -1;
    int m_chipsToAdd = 0;
    int m_clickedCell = -1;
    int m_clickedChip = -1;
    int m_selectedChip = -1;
    int m_selectedCell = -1;
    int m_targetCell = -1;
    int m_movePending = 0;
    float m_tweenStart = -1.0f;
    float m_progress = 0.0f;
    float m_boardDuration = 0.0f;
    bool m_shapeCleared = false;
    bool m_moved = false;
    std::vector<ItemPoint> m_path;
    bool m_noPath = false;
    bool m_noNewChips = false;
    bool m_busy = true;
    SoundCueTable* m_cues = nullptr;
    // Steps the moving chip has taken; each board keeps its own and every move starts it again,
    // so a board closed mid-move cannot leave the next move part-way along its path.
    int m_pathStep = 0;
};
