// The sheriff's office's saved state: "state" and "box_state", then the level's values in their
// fixed order through the game scene's save queue. Restored orders and handles are checked
// before the box and the plates use them.
#include "engine/data/Log.h"
#include "engine/data/XmlDocument.h"
#include "engine/scene/AniObject.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level05/Level005Scene_Sherif.h"
#include "game/levels/level05/Level05Names.h"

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
    XmlQueryInt(element, "state", m_stage);
    XmlQueryInt(element, "box_state", m_boxState);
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
    ReadSavedValues();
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
    PushSaveInt(m_noPaperDialogIndex);
    PushSaveInt(m_slotRemarkIndex);
    PushSaveInt(m_startDialogState);
    PushSaveInt(m_movePictureDialogState);
    PushSaveInt(m_finishComicsRequest);
    PushSaveInt(m_bucketSplashPlayed ? 1 : 0);
    PushSaveInt(m_hoveredCandle);
    PushSaveBoolArray(m_candleLit.data(), static_cast<int>(m_candleLit.size()));
    PushSaveInt(m_candlesLit);
    PushSaveInt(m_boxScreenRequest);
    PushSaveInt(m_leversStage);
    PushSaveInt(m_boxCursor);
    for (const PaperPiece& piece : m_pieces) {
        PushSaveInt(piece.state);
        PushSaveInt(piece.reserved);
    }
    PushSaveInt(m_piecesAnchored ? 1 : 0);
    PushSaveIntVector(&m_pieceOrder);
    PushSaveInt(m_boxEndState);
    PushSaveInt(m_flickerIndex);
    PushSaveInt(m_flickerPrevIndex);
    PushSaveInt(m_recentLockCount);
    PushSaveIntArray(m_recentLocked.data(), static_cast<int>(m_recentLocked.size()));
    PushSaveInt(m_crowbarPhase);
    PushSaveInt(m_room2CollectCount);
    PushSaveIntVector(&m_plateObjects);
    PushSaveIntVector(&m_plateSlotObjects);
}

void Level005Scene_Sherif::ReadSavedValues() {
    const std::vector<int> builtPlates = m_plateObjects;
    const std::vector<int> builtSlots = m_plateSlotObjects;
    PopSaveInt(&m_noPaperDialogIndex);
    PopSaveInt(&m_slotRemarkIndex);
    PopSaveInt(&m_startDialogState);
    PopSaveInt(&m_movePictureDialogState);
    PopSaveInt(&m_finishComicsRequest);
    PopSaveBool(&m_bucketSplashPlayed);
    PopSaveInt(&m_hoveredCandle);
    PopSaveBoolArray(m_candleLit.data(), static_cast<int>(m_candleLit.size()));
    PopSaveInt(&m_candlesLit);
    PopSaveInt(&m_boxScreenRequest);
    PopSaveInt(&m_leversStage);
    PopSaveInt(&m_boxCursor);
    for (PaperPiece& piece : m_pieces) {
        PopSaveInt(&piece.state);
        PopSaveInt(&piece.reserved);
    }
    PopSaveBool(&m_piecesAnchored);
    PopSaveIntVector(&m_pieceOrder);
    PopSaveInt(&m_boxEndState);
    PopSaveInt(&m_flickerIndex);
    PopSaveInt(&m_flickerPrevIndex);
    PopSaveInt(&m_recentLockCount);
    PopSaveIntArray(m_recentLocked.data(), static_cast<int>(m_recentLocked.size()));
    PopSaveInt(&m_crowbarPhase);
    PopSaveInt(&m_room2CollectCount);
    PopSaveIntVector(&m_plateObjects);
    PopSaveIntVector(&m_plateSlotObjects);

    // The plate lists may name only the plates and slots this level found.
    const auto sameHandles = [](std::vector<int> restored, std::vector<int> built) {
        std::sort(restored.begin(), restored.end());
        std::sort(built.begin(), built.end());
        return restored == built;
    };
    if (!sameHandles(m_plateObjects, builtPlates)) {
        engine::LogWarning(
            "sheriff's office save: the plate list names objects the level lacks; the plates found kept");
        m_plateObjects = builtPlates;
    }
    if (!sameHandles(m_plateSlotObjects, builtSlots)) {
        engine::LogWarning(
            "sheriff's office save: the plate slot list names objects the level lacks; the slots found kept");
        m_plateSlotObjects = builtSlots;
    }
    CheckRestoredBox();
}

// The save keeps the pieces' states, not their places: the places come from the restored
// objects, a carried piece goes home and a snapping one is taken as locked.
void Level005Scene_Sherif::CheckRestoredBox() {
    if (!IsPieceOrder(m_pieceOrder)) {
        engine::LogWarning("sheriff's office save: the box's piece order is not its nine pieces; the order reset");
        m_pieceOrder.resize(static_cast<std::size_t>(kPieceCount));
        std::iota(m_pieceOrder.begin(), m_pieceOrder.end(), 0);
    }
    m_flickerIndex = std::clamp(m_flickerIndex, 0, kFlickerCount - 1);
    m_flickerPrevIndex = std::clamp(m_flickerPrevIndex, 0, kFlickerCount - 1);
    m_noPaperDialogIndex = std::clamp(m_noPaperDialogIndex, 0, 2);
    m_candlesLit = std::clamp(m_candlesLit, 0, 3);
    const bool recentValid = m_recentLockCount >= 0 && m_recentLockCount <= 2 &&
                             std::all_of(m_recentLocked.begin(), m_recentLocked.begin() + m_recentLockCount,
                                         [](int piece) { return piece >= 0 && piece < kPieceCount; });
    if (!recentValid) {
        engine::LogWarning("sheriff's office save: the recently locked pieces are out of range; cleared");
        m_recentLockCount = 0;
        m_recentLocked = {0, 0};
    }
    m_draggedPiece = -1;
    for (int i = 0; i < kPieceCount; ++i) {
        PaperPiece& piece = Piece(i);
        const PieceSpec& spec = kPieces[static_cast<std::size_t>(i)];
        if (piece.state < kPieceLoose || piece.state > kPieceSnapping) {
            engine::LogWarning("sheriff's office save: a box piece has an unknown state; it goes home");
            piece.state = kPieceCarried;
        }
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
