// The sheriff's office's saved state: "state" and "box_state", then the level's values in their
// fixed order through the game scene's save queue. Restored orders and handles are checked
// before the box and the plates use them.
#include "engine/data/Log.h"
#include "engine/data/XmlDocument.h"
#include "engine/scene/AniObject.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level05/Level05Names.h"
#include "game/levels/level05/Level05Scene.h"
#include "game/scene/LevelSaveReader.h"

#include <tinyxml.h>

#include <algorithm>
#include <numeric>

using namespace level05;

bool Level005Scene_Sherif::SaveLevelState(TiXmlElement* element) {
    if (!element)
        return false;
    element->SetAttribute("state", m_stage);
    element->SetAttribute("box_state", m_boxState);
    WriteSavedValues();
    return true;
}

bool Level005Scene_Sherif::LoadLevelState(const TiXmlElement* element) {
    if (!element)
        return false;
    LevelSaveReader read(*this, element, kSaveName);
    if (read.Attribute("state", m_stage, kModeRoom, kModeFinishComics, kModeRoom)) {
        ReturnComicsStageWithoutComics(read, m_stage == kModeStartComics || m_stage == kModeFinishComics, kModeRoom);
        // The ring lock is open from its contact's use until it is left, which the events keep.
        ReturnStageThatDoesNotFit(read, m_stage != kModeLock || Event(kEvRingsMinigameState) == 1,
                                  "the ring lock's mode with the lock shut", kModeRoom);
    }
    // The lock and the box's puzzle the events keep running come back where the block lost their
    // mode: the restored screen's entry and the box's restore below open them again.
    if (m_stage == kModeRoom && Event(kEvRingsMinigameState) == 1)
        m_stage = kModeLock;
    else if (m_stage == kModeRoom && Event(kEvBoxMinigameStarted) == 1)
        m_stage = kModeBox;
    // The level was built with no mode for the save: the mode read gives the room its input back
    // and lays out its panel.
    SetInteractive(m_stage == kModeRoom);
    if (m_stage == kModeRoom)
        SetCursorAnimationEnabled(true);
    ApplyStartMode();
    read.Attribute("box_state", m_boxState, {kBoxGlassOn, kBoxCandles, kBoxCandlesLit, kBoxGlassLit, kBoxPieces},
                   kBoxGlassOn);
    ApplyBoxPicturesFromEvents();
    if (Event(kEvBoxMinigameStarted) == 1) {
        SetEvent(kEvBoxMinigameStarted, 2);
        SetObjectParam(m_boxGlassLight, kObjAlpha, 0, 0);
        ShowPanelWithBack();
        EnterMinigame(true);
        EMinigameHelpScene::StartHintCharge();
        m_boxScreenRequest = 0;
        Say(kDlgBoxHelp, 500);
    } else if (Event(kEvBoxMinigameStarted) == 0) {
        m_candlesLit = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            if (Event(kEvCandle[i]) != 1)
                continue;
            ++m_candlesLit;
            SetObjectParam(m_candleFlames[i], kObjFadeTo, 255, 1000);
            m_candleLit[i] = 1;
            if (ParticleSystem2d* candle = GetParticleSystem(m_candleParticles[i])) {
                candle->SetDuration(-1);
                candle->Start(0);
            }
        }
        SetObjectParam(m_boxFullLight, kObjFadeTo, FullLightAlpha(m_candlesLit), 1000);
    }
    CheckRestoredPlates();
    if (Event(kEvMinigameRychagsMode) == 1)
        SetEvent(kEvMinigameRychagsMode, 333);
    if (Event(kEvRingsMinigameState) == 1)
        SetEvent(kEvRingsMinigameState, 2);
    ReadSavedValues(read);
    if (m_stage == kModeLock)
        GameScene::Update(0);
    return true;
}

void Level005Scene_Sherif::ApplyBoxPicturesFromEvents() {
    if (Event(kEvBoxGlassState) == 1) {
        SetObjectParam(m_boxGlass, kObjAlpha, 0, 0);
        SetObjectParam(m_boxGlassLeft, kObjAlpha, 255, 0);
        SetObjectParam(m_boxGlassLight, kObjAlpha, 0, 0);
    } else if (Event(kEvYaschikState) == 1) {
        SetObjectParam(m_boxGlassLeft, kObjFadeTo, 0, 500);
        SetObjectParam(m_boxGlassAllFired, kObjFadeTo, 255, 500);
    }
}

void Level005Scene_Sherif::WriteSavedValues() {
    WriteSaveFields(*this, SaveFields());
}

void Level005Scene_Sherif::ReadSavedValues(LevelSaveReader& read) {
    const std::vector<int> builtPlates = m_plateObjects;
    const std::vector<int> builtSlots = m_plateSlotObjects;
    ReadSaveFields(read, SaveFields());
    // The plate lists may name only the plates and slots this level found.
    const auto sameHandles = [](std::vector<int> restored, std::vector<int> built) {
        std::sort(restored.begin(), restored.end());
        std::sort(built.begin(), built.end());
        return restored == built;
    };
    if (!sameHandles(m_plateObjects, builtPlates)) {
        read.Reject("the plate list names objects the level lacks");
        m_plateObjects = builtPlates;
    }
    if (!sameHandles(m_plateSlotObjects, builtSlots)) {
        read.Reject("the plate slot list names objects the level lacks");
        m_plateSlotObjects = builtSlots;
    }
    CheckRestoredBox(read);
}

LevelSaveFields Level005Scene_Sherif::SaveFields() {
    using Field = LevelSaveField;
    std::vector<CScreenItem*> items;
    CollectSaveOrderItems(items);
    const int lastObject = GetObjectCount() - 1;
    LevelSaveFields fields{
        Field::Int("no-paper remark", m_noPaperDialogIndex, 0, 2),
        Field::Int("empty-slot remark", m_slotRemarkIndex, 0, 2),
        Field::OneOf("start dialogue state", m_startDialogState, {-1, 0, kStartDialogDue}),
        Field::Int("picture remark state", m_movePictureDialogState, -1, 1),
        Field::Int("finish comics request", m_finishComicsRequest, -1, 0),
        Field::Bool("bucket splash", m_bucketSplashPlayed),
        Field::Int("hovered candle", m_hoveredCandle, -1, 2),
        Field::Bools("lit candles", m_candleLit),
        Field::Int("lit candle count", m_candlesLit, 0, 3),
        Field::Int("box screen request", m_boxScreenRequest, 0, 2),
        Field::Int("levers stage", m_leversStage, 0, 3),
        Field::OneOf("box cursor", m_boxCursor, {-1, 0, 2, 3, 4, 6, 7}),
    };
    for (PaperPiece& piece : m_pieces) {
        fields.push_back(Field::Int("box piece state", piece.state, kPieceLoose, kPieceSnapping));
        fields.push_back(Field::Unchecked(piece.reserved));
    }
    const LevelSaveFields rest{
        Field::Bool("first pieces anchored", m_piecesAnchored),
        Field::List("box piece order", m_pieceOrder, kPieceCount, 0, kPieceCount - 1),
        Field::OneOf("box win sequence", m_boxEndState, {kEndPlaying, kEndSolved, 0, 1, 2, 3, 4, 5}),
        Field::Int("flicker step", m_flickerIndex, 0, kFlickerCount - 1),
        Field::Int("previous flicker step", m_flickerPrevIndex, 0, kFlickerCount - 1),
        Field::Int("recent lock count", m_recentLockCount, 0, 2),
        Field::Part(
            [this](GameScene&) { PushSaveIntArray(m_recentLocked.data(), static_cast<int>(m_recentLocked.size())); },
            [this](LevelSaveReader& read) {
                // The count says how many of the pieces are meant: without them it means none.
                if (!read.Ints("recently locked pieces", m_recentLocked, 0, kPieceCount - 1) && !read.Ended())
                    m_recentLockCount = 0;
            }),
        Field::Int("crowbar phase", m_crowbarPhase, 0, 1),
        Field::Int("room 2 collections", m_room2CollectCount, 0, static_cast<int>(items.size())),
        // The lists hold as many handles as the level found.
        Field::List("plate list", m_plateObjects, m_plateObjects.size(), 0, lastObject),
        Field::List("plate slot list", m_plateSlotObjects, m_plateSlotObjects.size(), 0, lastObject),
    };
    fields.insert(fields.end(), rest.begin(), rest.end());
    return fields;
}

// The save keeps the pieces' states, not their places: the places come from the restored
// objects, a carried piece goes home and a snapping one is taken as locked.
void Level005Scene_Sherif::CheckRestoredBox(LevelSaveReader& read) {
    if (!IsPieceOrder(m_pieceOrder)) {
        read.Reject("the box's piece order is not its nine pieces");
        m_pieceOrder.resize(static_cast<std::size_t>(kPieceCount));
        std::iota(m_pieceOrder.begin(), m_pieceOrder.end(), 0);
    }
    m_draggedPiece = -1;
    for (int i = 0; i < kPieceCount; ++i) {
        PaperPiece& piece = Piece(i);
        const PieceSpec& spec = kPieces[static_cast<std::size_t>(i)];
        switch (piece.state) {
        case kPieceCarried:
            SendPieceHome(piece);
            break;
        case kPieceSnapping:
        case kPieceLocked:
            piece.state = kPieceLocked;
            piece.lockedPosition = spec.final;
            piece.position = spec.final;
            if (EAniObject* glass = GetAniObject(piece.glassObject))
                glass->SetPositionVector(spec.final);
            break;
        case kPieceOnGlass:
            if (const EAniObject* glass = GetAniObject(piece.glassObject))
                piece.position = glass->GetPosition();
            break;
        default:
            if (const EAniObject* loose = GetAniObject(piece.looseObject))
                piece.position = loose->GetPosition();
            break;
        }
    }
}
