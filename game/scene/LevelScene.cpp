/*
 * Carries out what a level's script asks for: cues, remarks, hints, cursor changes and light
 * sparkles, and puts right a stage the level cannot run. Cue, StopCue, Say and PointHint first
 * tell the service observer, if one is set, and then hand the request on. The stage helpers at the
 * end share m_stage and replace it only when the check they are given fails, with a warning.
 */
#include "game/scene/LevelScene.h"

#include "engine/data/Log.h"
#include "game/interface/HintParticles.h"
#include "game/scene/LevelSaveReader.h"

void CLevelScene::RegisterCues(std::span<const SoundCueRow> cues) {
    for (const SoundCueRow& cue : cues)
        GetLevelCues().AddCue(cue.name, cue.file, cue.flags);
}

void CLevelScene::Cue(std::u16string_view name, std::uint32_t delayMs, bool fade) {
    if (m_serviceObserver)
        m_serviceObserver->OnCuePlayed(name, delayMs);
    GetLevelCues().Play(name, fade, delayMs, -1);
}

void CLevelScene::StopCue(std::u16string_view name, bool fade, int fadeMs) {
    if (m_serviceObserver)
        m_serviceObserver->OnCueStopped(name);
    GetLevelCues().Stop(name, fade, fadeMs);
}

namespace {

// An event's value against the one a use cue's row asks for; the row's kAnyOtherValue takes any
// value but the row's other one.
bool UseCueValueMatches(int value, int wanted, int other) {
    // For a row whose before is kAnyOtherValue and whose now is 2, an event going from 0 to 2
    // matches; one that was already 2 does not, so a repeated use stays silent.
    return wanted == level_family::UseCue::kAnyOtherValue ? value != other : value == wanted;
}

} // namespace

bool CLevelScene::PlayUseCues(std::span<const level_family::UseCue> cues, const std::u16string* contactId,
                              const EventList* before) {
    if (!contactId)
        return false;
    bool played = false;
    // Call this once the use has set its events: the old value comes from the before list, the new
    // one from the live events. The loop does not stop at a match, so one use can play several
    // cues.
    for (const level_family::UseCue& row : cues) {
        if (*contactId != row.contact ||
            !UseCueValueMatches(GetEventListValue(before, row.event), row.before, row.now) ||
            !UseCueValueMatches(Event(row.event), row.now, row.before))
            continue;
        Cue(row.cue, row.delayMs, row.fade);
        played = true;
    }
    return played;
}

void CLevelScene::Say(std::u16string_view dialogId, int delayMs, bool swallowFirstClick) {
    if (m_serviceObserver)
        m_serviceObserver->OnRemark(dialogId, delayMs);
    EQelDialogScene::StartDialog(std::u16string(dialogId), swallowFirstClick, delayMs);
}

void CLevelScene::PointHint(int mode, const std::vector<PointF>& points) {
    if (m_serviceObserver)
        m_serviceObserver->OnPointHint(mode, points);
    GameScene::ShowHint(mode, points, 0);
}

bool CLevelScene::IsCurrentScreen(std::u16string_view screenId) const {
    const std::u16string* current = GetCurrentScreenId();
    // With no current screen the answer is false for any id.
    return current && *current == screenId;
}

void CLevelScene::SetCursorKind(int kind) {
    if (EGame* game = GetGame())
        game->Command(kCmdSetCursorKind, kind);
}

void CLevelScene::SetCursorFps(int fps) {
    if (EGame* game = GetGame())
        game->Command(kCmdSetCursorFps, fps);
}

void CLevelScene::SetPlayerControl(bool on) {
    SetInteractive(on);
    SetCursorVisible(on, true);
}

std::unique_ptr<EHintParticles> level_family::LoadLightSparkles(const char16_t* particleFile,
                                                                std::span<const SparkleRect> rects) {
    auto light = std::make_unique<EHintParticles>();
    if (!light->Load(particleFile))
        return nullptr;
    light->SetRate(20);
    light->SetLifeRange(1000, 1001);
    light->SetSpeedRange(5, 20);
    light->SetColor(0xFFFFFFFFu, true);
    light->SetAlphas(0, 255, 0);
    light->SetUniformScale(0.5f);
    light->SetSpinRange(1.0f, 1.0f);
    // Cleared before the paths are added, as clearing afterwards would take them away again.
    light->ClearCommands();
    for (const SparkleRect& rect : rects)
        light->AddRectPath(rect.x, rect.y, rect.width, rect.height, -1);
    light->StartAt({0.0f, 0.0f});
    return light;
}

bool CLevelScene::ReturnComicsStageWithoutComics(LevelSaveReader& read, bool comicsStage, int roomStage) {
    // Only a comics stage without running comics fails to fit; any other stage passes whether
    // comics play or not.
    return ReturnStageThatDoesNotFit(read, !comicsStage || IsComicsPlaying(), "a comics stage with no comics running",
                                     roomStage);
}

bool CLevelScene::ReturnStageThatDoesNotFit(LevelSaveReader& read, bool fits, const char* what, int roomStage) {
    if (fits)
        return false;
    // The warning has to come before the assignment, since it names the refused stage: with
    // m_stage 4 and roomStage 1 it reports 4, then the level goes on in 1.
    read.Reject(what, m_stage);
    m_stage = roomStage;
    return true;
}

void CLevelScene::MendStartStage(int (*mend)(int value, bool& mended), const char* levelPath, const char* levelName,
                                 const char* insteadPlays) {
    bool mended = false;
    // Kept because m_stage is overwritten by the mended value, while the warning names the
    // original one.
    const int start = m_stage;
    m_stage = mend(start, mended);
    if (mended)
        engine::LogWarning("%s: start value %d is no mode of %s; %s plays", levelPath, start, levelName, insteadPlays);
}
