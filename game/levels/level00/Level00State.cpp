// The prologue's saved state: the stage as "state", the tutorial as "tutorial_save", then the
// level's fields through the save queue. Each restored value is checked against what the
// prologue's steps reach; a bad one starts again with one warning.
#include "engine/data/Log.h"
#include "game/levels/level00/Level00Paths.h"
#include "game/levels/level00/Level00Scene.h"
#include "game/scene/LevelSaveReader.h"

#include <tinyxml.h>

#include <climits>

bool CLevel00_Raskopki21::SaveLevelState(TiXmlElement* element) {
    if (!element)
        return false;
    element->SetAttribute("state", m_stage);
    std::vector<int> tutorial;
    m_tutorial.SaveState(tutorial);
    element->SetAttribute("tutorial_save", level00::FormatTutorialSave(tutorial).c_str());
    WriteSaveFields(*this, SaveFields());
    return true;
}

bool CLevel00_Raskopki21::LoadLevelState(const TiXmlElement* element) {
    if (!element)
        return false;
    LevelSaveReader read(*this, element, kSaveName);
    read.Attribute("state", m_stage, kRoomStage, kComicsStage, kRoomStage);
    ReturnComicsStageWithoutComics(read, m_stage == kComicsStage, kRoomStage);
    // The comics the save brought back hold the room until they end.
    if (m_stage == kComicsStage)
        SetInteractive(false);
    if (const char* tutorial = element->Attribute("tutorial_save"))
        RestoreTutorial(read, tutorial);
    ReadSaveFields(read, SaveFields());
    // The clip is not saved: a portal saved while it played goes on as if it had ended.
    if (m_portalPhase == kPortalClipStart || m_portalPhase == kPortalClip || m_portalPhase == kPortalClipEnding) {
        engine::LogWarning("prologue save: portal phase %d needs the clip, which is not saved; it counts as played",
                           m_portalPhase);
        m_portalPhase = kPortalClipEnded;
    }
    // A moved backpack leaves nothing to point at on the site.
    if (Event(u"rukzak_state") != 0) {
        if (CGameScreen* room = FindScreen(u"id_room", GetRootScreen()))
            room->hint.extraRegions.clear();
    }
    return true;
}

LevelSaveFields CLevel00_Raskopki21::SaveFields() {
    using Field = LevelSaveField;
    return {
        Field::Int("comics list", m_comicsList, kComicsStart, kComicsTeleport, kComicsStart),
        Field::Int("transmitter flight phase", m_arcPhase, 0, 4, 0),
        Field::OneOf("fade phase", m_fadePhase, {0, kFadeToBlack, kFadeDone}, 0),
        Field::Int("policeman phase", m_copPhase, 0, 3, 0),
        Field::Unchecked(m_spare1),
        Field::Int("transmitter flown", m_transmitterFlown, 0, 1, 0),
        Field::OneOf("portal phase", m_portalPhase,
                     {0, kPortalSparks, kPortalWaitDialogue, kPortalBars, kPortalFlashStart, kPortalFlash,
                      kPortalClipStart, kPortalClip, kPortalClipEnding, kPortalClipEnded, kPortalLeaving},
                     0),
        // Only a change of the tick moves the sparks: any count of ticks will do.
        Field::Int("spark flicker tick", m_flickerTick, 0, INT_MAX, 0),
        Field::OneOf("start marker", m_startMarker,
                     {kMarkerIdle, kMarkerStartDialogue, kMarkerTeleported, kMarkerAfterFadeIn}, kMarkerIdle),
    };
}

// The tutorial's step (-1 before its start, its step count once finished) and its display flag.
void CLevel00_Raskopki21::RestoreTutorial(LevelSaveReader& read, const char* saved) {
    std::vector<int> values = level00::ParseTutorialSave(saved);
    if (values.size() != 2 || values[0] < -1 || values[0] > CTutorialScene::kStepCount || values[1] < 0 ||
        values[1] > 1) {
        read.Reject("\"tutorial_save\" holds no step the tutorial reaches");
        return;
    }
    // The hint's choice that steps 5 and 11 wait in is not saved, and the hint button lies
    // outside their targets: they go on from the step that asks for the hint.
    if (values[0] == kTutorialStepChooseFind || values[0] == kTutorialStepChooseItem)
        --values[0];
    m_tutorial.RestoreState(values);
    // Saved while its question was up, the tutorial the level started asks it again.
    m_askTutorialAgain = values[0] == -1 && Event(u"after_start_comics") >= 3 && Event(u"tutorial_skip") == 0;
    if (m_tutorial.IsActive())
        InterfacePanelScene::SetHintSpeed(kTutorialHintSpeed);
}
