// The camp's saved state: the mode as "state", then fifteen ints through the save queue.
// Each restored value is checked against what the camp's steps reach; a bad one starts its part
// again.
#include "game/levels/level08/Level08Scene.h"
#include "game/scene/LevelSaveReader.h"

#include <tinyxml.h>

using namespace level08;

namespace {

// From the screen entry after the intro comics until the screen is shown.
constexpr int kStartMarkerEntering = 666;

} // namespace

bool CLevel08_Indeez::SaveLevelState(TiXmlElement* element) {
    if (!element)
        return false;
    element->SetAttribute("state", m_stage);
    WriteSaveFields(*this, SaveFields());
    return true;
}

bool CLevel08_Indeez::LoadLevelState(const TiXmlElement* element) {
    if (!element)
        return false;
    LevelSaveReader read(*this, element, kSaveName);
    read.Attribute("state", m_stage, kModeRoom, kModeLetter, kModeRoom);
    ReadSaveFields(read, SaveFields());
    CheckRestoredMode(read);
    return true;
}

LevelSaveFields CLevel08_Indeez::SaveFields() {
    using Field = LevelSaveField;
    // The strikes end at 14 and go on at 21; the last step leaves 22 behind.
    auto staplesStepFits = [](int step) { return step == kStaplesFinalStep || FindStaplesStep(step); };
    return {
        Field::OneOf("start marker", m_startMarker, {-1, 0, kStartMarkerEntering}, -1),
        Field::Int("comics kind", m_comicsKind, 0, 1, 0),
        Field::Int("letter flight step", m_letterFlightStep, 0, 2, 0),
        Field::Int("spade step", m_spadeStep, 0, 4, 0),
        Field::Int("herb drop step", m_herbDropStep, 0, 2, 0),
        Field::Int("fire lit", m_fireLit, 0, 1, 0),
        Field::Int("bucket pour step", m_bucketPourStep, 0, 2, 0),
        Field::Int("ladle step", m_ladleStep, 0, 4, 0),
        Field::Int("sorrel step", m_sorrelStep, 0, 3, 0),
        Field::Int("saw step", m_sawStep, 0, 4, 0),
        Field::Int("cactus step", m_cactusStep, 0, kCactusLastStep, 0),
        Field::Int("staples step", m_staplesStep, 0, kStaplesFinalStep, 0).Fits(staplesStepFits),
        Field::Int("well step", m_wellStep, -2, 5, 0),
        Field::Int("dog phase", m_dogPhase, 0, 4, 0),
        Field::Int("brew steam", m_brewSteamRunning, 0, 1, 0),
    };
}

// A mode that nothing on the screen can end: the comics mode without the comics the save brought
// back, or the letter once the letter's part of the story is over.
void CLevel08_Indeez::CheckRestoredMode(LevelSaveReader& read) {
    if (ReturnComicsStageWithoutComics(read, m_stage == kModeComics, kModeRoom))
        return;
    const bool letterOpen = Event(u"give_detonator") == 4 && Event(u"indeez_gogo_after_state") == 0;
    if (m_stage == kModeLetter && !letterOpen) {
        read.Reject("mode", m_stage);
        m_stage = kModeRoom;
    }
}
