// The rail-switch puzzle: its objects, drawing, steps, clicks and hover, the vagonettes and the
// skip.
#include "engine/data/Random.h"
#include "engine/scene/Button.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level06/Level06Names.h"
#include "game/levels/level06/Level06Scene.h"

#include <algorithm>

using namespace level06;

namespace {

constexpr const char16_t* kPuzzleFolder = u"levels/level06_railroad/minigame_railroad/";
constexpr std::uint32_t kSteamColors[] = {0xFFAAAAAAu, 0xFFF5F5F5u, 0xFFCCCCCCu, 0xFFA4A4A4u,
                                          0xFFB7B7B7u, 0xFFFFFFFFu, 0xFFEEEEEEu, 0xFFE5E5E5u};

std::u16string PuzzleFile(const char16_t* name) {
    return std::u16string(kPuzzleFolder) + name;
}

// A move target packed as the move parameter wants it: x in the low 16 bits, y in the high.
int PackPoint(int x, int y) {
    // The target (1200, 151) becomes 151 * 65536 + 1200 = 9897136. The mask keeps a negative x
    // from spilling into the bits of y.
    return static_cast<int>((static_cast<std::uint32_t>(x) & 0xFFFFu) | (static_cast<std::uint32_t>(y) << 16));
}

} // namespace

// ---- Loading ----

bool Level006Scene_Railroad::LoadRailSwitchPuzzle() {
    // The handles are stored in members for drawing and stepping. Particle systems are looked up
    // again before they are configured, and one that cannot be found is left out without failing
    // the load.
    m_rules = AddAniObject(PuzzleFile(u"rules.xml"));
    const EButton::FocusRect okRect{0, 0, 146, 54};
    m_rulesButton = AddButton(PuzzleFile(u"button_rules_ok.xml"), &okRect, nullptr);
    m_back = AddAniObject(PuzzleFile(u"back.xml"));
    m_railsLight = AddAniObject(PuzzleFile(u"rails_light.xml"));
    m_railFinal = AddAniObject(PuzzleFile(u"rail_final.xml"));
    const char16_t* typeFiles[3] = {u"rail_type0.xml", u"rail_type1.xml", u"rail_type2.xml"};
    // There is one sprite for each piece type, not for each cell; drawing moves the same sprite
    // from cell to cell.
    for (std::size_t i = 0; i < m_typeSprites.size(); ++i)
        m_typeSprites[i] = AddAniObject(PuzzleFile(typeFiles[i]));

    m_burst = AddParticleSystem(u"particles/ps_in_railroad.xml");
    if (ParticleSystem2d* burst = GetParticleSystem(m_burst)) {
        burst->SetRate(200);
        burst->SetColor(0xFFFFFFFFu, true);
        burst->SetUniformScale(1.0f);
        burst->SetSpeedRange(20, 60);
        burst->SetDuration(500);
    }
    m_mechanismParticles = AddParticleSystem(u"particles/ps_button_in_mechanism.xml");
    if (ParticleSystem2d* sparks = GetParticleSystem(m_mechanismParticles)) {
        sparks->SetRate(30);
        sparks->SetColor(0xFFFFFFFFu, true);
        sparks->SetUniformScale(1.0f);
        sparks->SetSpeedRange(20, 60);
        sparks->SetDuration(500);
    }
    m_steam = AddParticleSystem(u"particles/ps_steam_in_kuznica.xml");
    if (ParticleSystem2d* steam = GetParticleSystem(m_steam)) {
        steam->SetPosition(-545.0f, -151.0f);
        steam->SetRate(100);
        steam->SetColor(0xFF222222u, true);
        steam->ClearColors();
        for (const std::uint32_t colour : kSteamColors)
            steam->AddColor(colour);
        steam->SetAlphas(127, 63, 0);
        steam->SetUniformScale(2.5f);
        steam->SetAngleRange(-1.88496f, -1.25664f, false);
        steam->SetSpeedRange(110, 140);
        steam->SetScaleRange(1.2f, 2.7f);
        steam->SetLifeRange(1080, 2000);
        steam->SetDuration(-1);
    }

    for (int i = 0; i < kCellCount; ++i) {
        RailPiece& cell = m_cells[static_cast<std::size_t>(i)];
        const CellSpec& spec = kCellTable[static_cast<std::size_t>(i)];
        cell = RailPiece{};
        // The hit rectangle stays with the cell for good, while the position is where its piece is
        // drawn and travels during a swap.
        cell.rect = CellRect(spec.point);
        cell.position = spec.point;
        cell.type = spec.type;
    }
    for (std::size_t v = 0; v < m_vagonettes.size(); ++v) {
        m_vagonettes[v] = RailVagonette{};
        m_vagonettes[v].object = AddAniObject(PuzzleFile(u"vagonette.xml"));
        m_vagonettes[v].top = kVagonetteStart[v][0];
        m_vagonettes[v].bottom = kVagonetteStart[v][1];
        // Both cells under a vagonette carry its index, so that hover and clicks can tell an
        // occupied cell from a free one.
        m_cells[static_cast<std::size_t>(kVagonetteStart[v][0])].vagonette = static_cast<int>(v);
        m_cells[static_cast<std::size_t>(kVagonetteStart[v][1])].vagonette = static_cast<int>(v);
    }
    // Both vagonettes load from the same file, so the second is moved to its own place before the
    // home positions are read below.
    SetObjectParam(m_vagonettes[1].object, kObjPosition, 711, 270);
    for (std::size_t v = 0; v < m_vagonettes.size(); ++v) {
        const PointF* at = GetObjectPositionPtr(m_vagonettes[v].object);
        // ResetPuzzle puts the vagonettes back to these points.
        m_vagonetteHome[v] = at ? *at : PointF{};
    }

    m_train = AddAniObject(PuzzleFile(u"train.xml"));
    m_trainShadow = AddAniObject(PuzzleFile(u"train_shadow.xml"));
    m_trainBase = AddAniObject(PuzzleFile(u"train_base.xml"));
    for (int& wheel : m_smallWheels)
        wheel = AddAniObject(PuzzleFile(u"train_wheel_small.xml"));
    m_bigWheel = AddAniObject(PuzzleFile(u"train_wheel_big.xml"));
    // Needs the train and its parts to be loaded already, since it positions them through their
    // handles.
    PlaceTrainParts();

    m_straightTrack = AddAniObject(PuzzleFile(u"relsi_horiz.xml"));
    // Stays hidden until TestWin finds the row complete.
    SetObjectParam(m_straightTrack, kObjVisible, 0, 0);
    m_vertTrack = AddAniObject(PuzzleFile(u"relsi_vert.xml"));
    m_pult = AddAniObject(PuzzleFile(u"pult.xml"));
    return true;
}

// Brings board, vagonettes and selection back to the starting layout without loading anything
// again.
void Level006Scene_Railroad::ResetPuzzle() {
    for (int i = 0; i < kCellCount; ++i) {
        RailPiece& cell = m_cells[static_cast<std::size_t>(i)];
        const CellSpec& spec = kCellTable[static_cast<std::size_t>(i)];
        cell = RailPiece{};
        cell.rect = CellRect(spec.point);
        cell.position = spec.point;
        cell.type = spec.type;
    }
    for (std::size_t v = 0; v < m_vagonettes.size(); ++v) {
        RailVagonette& vagonette = m_vagonettes[v];
        // The fields are set one by one because assigning a fresh RailVagonette would lose the
        // object's handle.
        vagonette.spare = 0;
        vagonette.greyed = true;
        vagonette.top = kVagonetteStart[v][0];
        vagonette.bottom = kVagonetteStart[v][1];
        m_cells[static_cast<std::size_t>(vagonette.top)].vagonette = static_cast<int>(v);
        m_cells[static_cast<std::size_t>(vagonette.bottom)].vagonette = static_cast<int>(v);
        if (EAniObject* object = GetAniObject(vagonette.object)) {
            // The move is stopped before the position is set, so that a vagonette caught halfway
            // does not travel on from its home.
            object->StopMove();
            object->SetPositionVector(m_vagonetteHome[v]);
        }
    }
    m_puzzleState = kPuzzlePlay;
    m_selected = -1;
    m_neighbours = {-1, -1, -1, -1};
    m_pulseStart = -1;
    m_pulse = 1.0f;
    m_swapTarget = -1;
    m_swapSource = -1;
    m_cursorRequest = 0;
    m_autoSolveStep = -1;
    m_autoSolved = false;
}

// A copy of the types, in the plain form the board rules take. It shows the moment of the call:
// during a swap the two pieces still count in their old cells.
std::array<int, kCellCount> Level006Scene_Railroad::GetCellTypes() const {
    std::array<int, kCellCount> types{};
    for (std::size_t i = 0; i < types.size(); ++i)
        types[i] = m_cells[i].type;
    return types;
}

void Level006Scene_Railroad::PlaceTrainParts() {
    const PointF* at = GetObjectPositionPtr(m_train);
    if (!at)
        return;
    // The train's position is copied once, so all the parts are placed from the same origin. The
    // shadow is not among them, as it has a move of its own.
    const PointF p = *at;
    const auto place = [this](int handle, PointF offset, PointF origin) {
        if (EAniObject* object = GetAniObject(handle))
            object->SetPosition(origin.x + offset.x, origin.y + offset.y);
    };
    place(m_trainBase, kTrainBaseOffset, p);
    for (std::size_t i = 0; i < m_smallWheels.size(); ++i)
        place(m_smallWheels[i], kSmallWheelOffsets[i], p);
    place(m_bigWheel, kBigWheelOffset, p);
}

// ---- Drawing ----

void Level006Scene_Railroad::DrawVagonette(const SpriteHolder& holder, int v) {
    const RailVagonette& vagonette = m_vagonettes[static_cast<std::size_t>(v)];
    // The greyed flag is turned into a colour at drawing time, so hover only has to change the
    // flag.
    SetObjectParam(vagonette.object, kObjColor, vagonette.greyed ? 0xAAAAAA : 0xFFFFFF, 0);
    DrawObject(holder, vagonette.object);
}

void Level006Scene_Railroad::RenderRailSwitchPuzzle(const SpriteHolder& holder) {
    DrawObject(holder, m_back);
    for (int i = 0; i < kCellCount; ++i) {
        RailPiece& cell = m_cells[static_cast<std::size_t>(i)];
        if (cell.type == kNoPiece)
            continue;
        // After a skip the whole board is shown lit, whatever hover has set since.
        if (m_autoSolved)
            cell.unlit = false;
        EAniObject* sprite = cell.type >= 0 && cell.type <= 2
                                 ? GetAniObject(m_typeSprites[static_cast<std::size_t>(cell.type)])
                                 : nullptr;
        if (!sprite)
            continue;
        // The sprite is shared by the cells of its type, so position, colour and animation must be
        // set before each draw or the cell would show what the previous one left.
        sprite->SetPositionVector(cell.position);
        if (i == m_selected) {
            // The pulse becomes an opaque grey: 0.5 gives 127 and the colour 0xFF7F7F7F.
            const std::uint32_t a = static_cast<std::uint32_t>(static_cast<int>(m_pulse * 255.0f)) & 0xFFu;
            sprite->SetColor(0xFF000000u | a << 16 | a << 8 | a, true);
            sprite->PlayAnimation(1, -1);
        } else {
            sprite->SetColor(0xFFFFFFFFu, true);
            sprite->PlayAnimation(cell.unlit ? 0 : 1, -1);
        }
        DrawObject(holder, m_typeSprites[static_cast<std::size_t>(cell.type)]);
    }
    // Drawing runs from back to front: vagonette 1 lies behind the train and the panel, vagonette
    // 0 in front of both.
    DrawVagonette(holder, 1);
    for (const int handle : {m_straightTrack, m_trainShadow, m_trainBase, m_train, m_bigWheel})
        DrawObject(holder, handle);
    for (const int wheel : m_smallWheels)
        DrawObject(holder, wheel);
    DrawObject(holder, m_pult);
    DrawVagonette(holder, 0);
    if (m_puzzleState != kPuzzleTrainGone)
        DrawObject(holder, m_steam);
    DrawObject(holder, m_mechanismParticles);
    DrawObject(holder, m_burst);
    EQelDialogScene::Render(holder);
    EMinigameHelpScene::DrawHelp(holder);
    InterfacePanelScene::RenderScreenFrame(holder);
}

// ---- Steps ----

void Level006Scene_Railroad::UpdateRailSwitchPuzzle(std::uint32_t now) {
    // Moves the objects first and then acts on the puzzle's state, so that the tests below see
    // this frame's movement and not the last one's.
    EMinigameHelpScene::UpdateHelp(now);
    EQelDialogScene::UpdateDialog(now);
    EAbstractScene::UpdateTimers(now);
    UpdateObject(now, m_rulesButton);
    UpdateObject(now, m_vagonettes[0].object);
    UpdateObject(now, m_vagonettes[1].object);
    UpdateObject(now, m_train);
    UpdateObject(now, m_trainShadow);
    UpdateObject(now, m_bigWheel);
    for (const int wheel : m_smallWheels)
        UpdateObject(now, wheel);
    // Comes after the train's own update; placed earlier, the base and wheels would trail it by a
    // frame.
    PlaceTrainParts();

    if (m_puzzleState != kPuzzleTrainGone) {
        if (EAniObject* steam = GetAniObject(m_steam)) {
            // The steam follows the train until it has gone. After that TrainArrived gives it a
            // fixed place, which this block must not overwrite.
            const PointF* train = GetObjectPositionPtr(m_train);
            const PointF at = train ? PointF{train->x + kSteamOffset.x, train->y + kSteamOffset.y} : kSteamWithoutTrain;
            steam->SetPositionVector(at);
        }
        UpdateObject(now, m_steam);
    }
    if (ParticleSystem2d* burst = GetParticleSystem(m_burst); burst && burst->IsRunning()) {
        // For a non-negative random number x lies in 411 to 987 and y in 287 to 381, so the burst
        // hops about within the middle row.
        const int x = 411 + RandomInt() % 577;
        const int y = 287 + RandomInt() % 95;
        burst->SetPosition(static_cast<float>(x), static_cast<float>(y));
    }
    UpdateObject(now, m_burst);

    switch (m_puzzleState) {
    case kPuzzleVagonetteMoves:
        // Both vagonettes must be at rest before the buttons come back and play goes on.
        if (!IsObjectMoving(m_vagonettes[0].object) && !IsObjectMoving(m_vagonettes[1].object)) {
            EMinigameHelpScene::SetButtonsEnabled(true);
            m_puzzleState = kPuzzlePlay;
            // At the pointer, which may rest on the cell the vagonette left: that cell lights and
            // takes the next press without the pointer having to move first.
            PuzzleHover(m_mouseX, m_mouseY);
        }
        break;
    case kPuzzleTrainRuns:
        if (!IsObjectMoving(m_train))
            TrainArrived();
        break;
    case kPuzzlePlay:
        // The swap is stepped before the win test, so a piece that lands in this frame can
        // complete the row at once.
        StepSwap(now);
        TestWin();
        break;
    case kPuzzleTrackAssembled: {
        // Without its burst the track has nothing to wait for.
        const ParticleSystem2d* burst = GetParticleSystem(m_burst);
        if (!burst || (!burst->IsRunning() && burst->GetLiveCount() == 0))
            StartTrain();
        break;
    }
    default:
        break;
    }

    if (m_selected != -1) {
        if (m_pulseStart == -1) {
            // A click has no time at hand, so it leaves -1 and the pulse's clock starts here on
            // the next step.
            m_pulseStart = static_cast<int>(now);
            m_pulse = 1.0f;
        } else {
            m_pulse = SelectionPulse(static_cast<int>(now) - m_pulseStart);
        }
    }
}

// Moves the two pieces towards each other's cell and exchanges their types at the end. Without a
// swap both indices are -1 and nothing happens.
void Level006Scene_Railroad::StepSwap(std::uint32_t now) {
    for (const int index : {m_swapTarget, m_swapSource}) {
        if (index < 0 || index >= kCellCount)
            continue;
        RailPiece& cell = m_cells[static_cast<std::size_t>(index)];
        if (cell.swapStart == -1) {
            // The first step only notes the time. Both cells get the same start, so they finish in
            // the same frame.
            cell.swapStart = static_cast<int>(now);
            continue;
        }
        const SwapProgress progress = SwapAt(static_cast<int>(now) - cell.swapStart);
        if (progress.done)
            cell.swapRunning = -1;
        // Between y 268 and 155, 150 of 300 ms gives t = 0.5 and y = 211.5. Past the end t is
        // exactly 1, so the piece stands on its target.
        cell.position = {cell.swapFrom.x + (cell.swapTo.x - cell.swapFrom.x) * progress.t,
                         cell.swapFrom.y + (cell.swapTo.y - cell.swapFrom.y) * progress.t};
    }
    if (m_swapTarget < 0 || m_swapSource < 0)
        return;
    RailPiece& target = m_cells[static_cast<std::size_t>(m_swapTarget)];
    RailPiece& source = m_cells[static_cast<std::size_t>(m_swapSource)];
    if (target.swapRunning != -1 || source.swapRunning != -1)
        return;
    // By now each cell's position is the other's grid point. Exchanging types and positions
    // together brings every position back to its own cell and leaves just the types changed,
    // without a visible jump.
    std::swap(target.type, source.type);
    std::swap(target.position, source.position);
    // Clearing both indices opens the board to clicks again.
    m_swapTarget = -1;
    m_swapSource = -1;
}

void Level006Scene_Railroad::CancelSwap() {
    for (const int index : {m_swapTarget, m_swapSource}) {
        if (index < 0 || index >= kCellCount)
            continue;
        RailPiece& cell = m_cells[static_cast<std::size_t>(index)];
        // The types are exchanged only when a swap ends, so putting the positions back is enough
        // to undo one that is under way.
        cell.position = cell.swapFrom;
        cell.swapRunning = -1;
        cell.swapStart = -1;
    }
    m_swapTarget = -1;
    m_swapSource = -1;
}

// Runs on every play step and leaves the play state when the row is complete, so the celebration
// starts once. It is also how a skipped puzzle is finished.
void Level006Scene_Railroad::TestWin() {
    if (!IsTrackComplete(GetCellTypes()))
        return;
    // The selection goes first because hover lights cells differently while a piece is selected.
    m_selected = -1;
    // The point (0, 0) lies outside the board, so this darkens the cells and greys the vagonettes.
    PuzzleHover(0, 0);
    EMinigameHelpScene::ResetHint();
    m_puzzleState = kPuzzleTrackAssembled;
    SetObjectParam(m_straightTrack, kObjVisible, 1, 0);
    // Must follow the hover call, which sets the cursor request itself.
    m_cursorRequest = -1;
    if (ParticleSystem2d* burst = GetParticleSystem(m_burst))
        burst->Start(500);
    Cue(kCueTrack);
    EMinigameHelpScene::SetButtonsEnabled(false);
    SetCursorVisible(false, true);
}

void Level006Scene_Railroad::StartTrain() {
    m_puzzleState = kPuzzleTrainRuns;
    EMinigameHelpScene::SetButtonsEnabled(false);
    if (ParticleSystem2d* steam = GetParticleSystem(m_steam))
        steam->Start(-1);
    Cue(kCueTrain);
    // Train and shadow get the same 15000 ms so that they arrive together; their targets differ by
    // 5 pixels in height.
    SetObjectParam(m_train, kObjMoveTo, PackPoint(static_cast<int>(kTrainTarget.x), static_cast<int>(kTrainTarget.y)),
                   kTrainRunMs);
    SetObjectParam(m_trainShadow, kObjMoveTo,
                   PackPoint(static_cast<int>(kShadowTarget.x), static_cast<int>(kShadowTarget.y)), kTrainRunMs);
    // The wheels turn in place here and are carried along by PlaceTrainParts.
    SetObjectParam(m_bigWheel, kObjPlay, 0, -1);
    for (const int wheel : m_smallWheels)
        SetObjectParam(wheel, kObjPlay, 0, -1);
}

void Level006Scene_Railroad::TrainArrived() {
    m_puzzleState = kPuzzleTrainGone;
    // State and flag are set before EnterAgain, so that what it runs already finds the train gone.
    m_trainGone = true;
    EnterAgain();
    if (ParticleSystem2d* steam = GetParticleSystem(m_steam)) {
        // From here on the step function no longer moves the steam, so this place holds.
        steam->SetPosition(96.0f, 197.0f);
        steam->SetAngleRange(0.0785398f, 0.497419f, false);
        steam->SetSpeedRange(410, 440);
        steam->SetScaleRange(3.5f, 5.7f);
        steam->SetRate(200);
        steam->SetDuration(-1);
        steam->Start(-1);
    }
}

// ---- Input ----

bool Level006Scene_Railroad::HitTestVagonette(int x, int y, int vagonette) const {
    if (vagonette != 0 && vagonette != 1)
        return false;
    const RailVagonette& v = m_vagonettes[static_cast<std::size_t>(vagonette)];
    // An unset or out-of-range cell makes the vagonette unhittable instead of reading outside the
    // array.
    if (v.top < 0 || v.top >= kCellCount || v.bottom < 0 || v.bottom >= kCellCount)
        return false;
    // The rectangle comes from the cells' positions and not from the drawn object, whose own
    // position differs slightly.
    return VagonetteRect(m_cells[static_cast<std::size_t>(v.top)].position,
                         m_cells[static_cast<std::size_t>(v.bottom)].position)
        .Contains(x, y);
}

void Level006Scene_Railroad::TryMoveVagonette(int vagonette) {
    const RailVagonette& v = m_vagonettes[static_cast<std::size_t>(vagonette)];
    // The target follows from the piece types alone; a blocked vagonette answers with speech and a
    // cue, and the puzzle's state stays as it was.
    const int target = VagonetteTarget(GetCellTypes(), vagonette, v.top, v.bottom);
    if (target == -1) {
        Say(kDlgCannotMove);
        Cue(kCueBlocked);
        return;
    }
    MoveVagonette(vagonette, target);
}

void Level006Scene_Railroad::MoveVagonette(int vagonette, int cell) {
    RailVagonette& v = m_vagonettes[static_cast<std::size_t>(vagonette)];
    // The target may be the new top or the new bottom cell. From 10 and 14, a target of 6 gives
    // the pair 6 and 10.
    const int top = NewTopCell(cell, v.bottom);
    // The lower half must fit on the board as well, so a top cell in the last row is refused
    // before anything has changed.
    if (top < 0 || top + kColumns >= kCellCount)
        return;
    const PointF topPoint = m_cells[static_cast<std::size_t>(top)].position;
    if (const PointF* at = GetObjectPositionPtr(v.object)) {
        // The time is taken from where the object really stands: from y 270 to 155 is 115 pixels,
        // or 1150 ms.
        const int ms = VagonetteMoveMs(at->y, topPoint.y);
        // The object keeps its own x, which is not the cell's: vagonette 1 starts at 711 over a
        // column at 698.
        SetObjectParam(v.object, kObjMoveTo, PackPoint(static_cast<int>(at->x), static_cast<int>(topPoint.y)), ms);
    }
    // The old marks are cleared before the new ones are set because the pairs can overlap. Going
    // from 10 and 14 to 6 and 10, the reverse order would wipe the new mark on 10.
    m_cells[static_cast<std::size_t>(v.top)].vagonette = -1;
    m_cells[static_cast<std::size_t>(v.bottom)].vagonette = -1;
    v.top = top;
    v.bottom = top + kColumns;
    m_cells[static_cast<std::size_t>(v.top)].vagonette = vagonette;
    m_cells[static_cast<std::size_t>(v.bottom)].vagonette = vagonette;
    // The cells already show the vagonette as arrived; this state holds back swaps and the win
    // test until the object has caught up.
    m_puzzleState = kPuzzleVagonetteMoves;
    m_cursorRequest = -1;
    EMinigameHelpScene::SetButtonsEnabled(false);
    Cue(kCueVagonette);
}

int Level006Scene_Railroad::PuzzleClick(int x, int y, int) {
    // The board waits while two pieces change places, so that no swap is cut short.
    if (m_swapTarget != -1 || m_swapSource != -1)
        return -1;
    // Vagonettes take a press only while no piece is selected, and they come before the cells they
    // stand on.
    if (m_selected == -1) {
        for (int v = 0; v < 2; ++v) {
            if (HitTestVagonette(x, y, v)) {
                TryMoveVagonette(v);
                return 0;
            }
        }
    }
    for (int i = 0; i < kCellCount; ++i) {
        RailPiece& cell = m_cells[static_cast<std::size_t>(i)];
        // The rectangles do not overlap, so at most one cell gets past this test for a press.
        if (!cell.rect.Contains(x, y))
            continue;
        if (cell.sprite != -1 && m_selected == -1) {
            // An unlit cell cannot be selected. Hover lights the cell under the pointer
            // beforehand.
            if (cell.unlit)
                continue;
            m_selected = i;
            m_pulseStart = -1;
            m_pulse = 1.0f;
            // The others go dark, and from now on hover lights a neighbour of the selected cell
            // but no other.
            for (int j = 0; j < kCellCount; ++j) {
                if (j != i)
                    m_cells[static_cast<std::size_t>(j)].unlit = true;
            }
            m_neighbours = Neighbours(i);
        } else if (m_selected != -1 && cell.vagonette == -1) {
            // The second press either swaps or lets go. The selected cell is not its own
            // neighbour, so pressing it again just drops the selection. A press on a vagonette's
            // cell reaches neither branch and the selection stays.
            const bool neighbour = std::find(m_neighbours.begin(), m_neighbours.end(), i) != m_neighbours.end();
            if (neighbour) {
                Cue(kCueRailsSwap);
                m_swapTarget = i;
                m_swapSource = m_selected;
                RailPiece& source = m_cells[static_cast<std::size_t>(m_selected)];
                for (RailPiece* piece : {&cell, &source}) {
                    // Marks the piece as moving, while the start time of -1 lets StepSwap begin
                    // the clock on its next step.
                    piece->swapRunning = 0;
                    piece->swapStart = -1;
                }
                // The starting points are kept apart from the positions, which change on the way;
                // CancelSwap needs them to go back.
                cell.swapFrom = cell.position;
                cell.swapTo = source.position;
                source.swapFrom = source.position;
                source.swapTo = cell.position;
            }
            // Cleared before the hover call, so that the cell under the pointer is lit by the
            // rules for an empty selection.
            m_selected = -1;
            PuzzleHover(x, y);
        }
    }
    return -1;
}

// Works out the lighting of the whole board for one pointer position. It is also called without
// pointer movement, after a selection ends or a vagonette stops, because the same point can then
// light something else.
void Level006Scene_Railroad::PuzzleHover(int x, int y) {
    bool vagonetteLit = false;
    // With a piece selected the vagonettes stay grey, as they cannot be pressed then.
    if (m_selected == -1) {
        for (int v = 0; v < 2; ++v) {
            if (HitTestVagonette(x, y, v)) {
                m_vagonettes[static_cast<std::size_t>(v)].greyed = false;
                vagonetteLit = true;
                break;
            }
        }
    }
    for (int i = 0; i < kCellCount; ++i) {
        RailPiece& cell = m_cells[static_cast<std::size_t>(i)];
        const bool inside = cell.rect.Contains(x, y);
        RailVagonette* standing = cell.vagonette == 0 || cell.vagonette == 1
                                      ? &m_vagonettes[static_cast<std::size_t>(cell.vagonette)]
                                      : nullptr;
        if (inside && m_selected == -1) {
            if (!standing) {
                cell.unlit = false;
            } else {
                standing->greyed = false;
                // A vagonette also lights through either of its cells, and the flag keeps the grey
                // branch below from undoing that at its other cell.
                vagonetteLit = true;
            }
        } else if (inside && !standing) {
            // With a piece selected, the cell under the pointer lights only if the piece could be
            // swapped into it.
            cell.unlit = std::find(m_neighbours.begin(), m_neighbours.end(), i) == m_neighbours.end();
        } else if (!standing) {
            cell.unlit = true;
        } else if (!vagonetteLit) {
            standing->greyed = true;
        }
    }
    // Callers that want another cursor must set their request after this.
    m_cursorRequest = vagonetteLit ? 2 : 0;
}

void Level006Scene_Railroad::PuzzleRightPress(int x, int y) {
    // Drops the selection without a swap. The hover call then renews the lighting, which was set
    // for the selected piece. A swap already started runs on.
    m_selected = -1;
    PuzzleHover(x, y);
}

// ---- The minigame panel ----

int Level006Scene_Railroad::SkipMinigame(float) {
    if (m_autoSolveStep != -1)
        return 0;
    // A swap ending after the row is laid would put its other piece into the row.
    CancelSwap();
    // The vagonettes fade out within 300 ms so that they do not stand on the finished track.
    for (const RailVagonette& v : m_vagonettes)
        SetObjectParam(v.object, kObjFadeTo, 0, 300);
    // The empty cell may have been walked into the row: it takes a straight piece too, or the
    // row would never be complete and the puzzle would wait with its buttons off for ever.
    for (const int i : kTrackRow) {
        RailPiece& cell = m_cells[static_cast<std::size_t>(i)];
        // The win is not declared here: the next play step finds the row complete through TestWin
        // and goes on as after a solved puzzle. If a vagonette is still moving, that waits until
        // it stops.
        cell.type = kStraightPiece;
        cell.unlit = false;
        SetObjectParam(cell.sprite, kObjFadeTo, 255, 500);
    }
    // Tells drawing to show all pieces lit.
    m_autoSolved = true;
    EMinigameHelpScene::SetButtonsEnabled(false);
    return 0;
}

void Level006Scene_Railroad::ShowMinigameHelp() {
    // The rules are not started over a dialogue that is still running.
    if (!EQelDialogScene::IsDialogRunning())
        Say(kDlgRules);
}
