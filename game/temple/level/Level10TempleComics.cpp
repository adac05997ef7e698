#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/core/ProfilesData.h"
#include "engine/data/Log.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/scene/ScreenItem.h"
#include "game/temple/level/Level10Temple.h"

#include <string_view>

namespace {

// Set for the trip to level 11; put back when the trip cannot start.
struct TripEvent {
    const char16_t* name;
    bool gameWide;
    int value;
};
constexpr TripEvent kTripEvents[] = {{u"return_to_temple_from_indeez2", true, 1},
                                     {u"room5_opened", false, 1},
                                     {u"find_father", false, 2},
                                     {u"indeez_return_key", true, 1}};

} // namespace

std::u16string CLevel10_Temple::SideSaveName(const std::u16string& profileFile) {
    return CProfilesData::TempleSideSaveName(profileFile);
}

bool CLevel10_Temple::WriteSideSave(const std::u16string& fileName) {
    return SaveGame(&fileName, 0);
}

// Step 12 of a screen entry: the comics that a command or the red room's first entry asks for.
void CLevel10_Temple::RunComicsEntrySteps(const std::u16string& screen) {
    if (m_screenEntryCommand == kEntryKeyItemArrived) {
        if (CScreenItem* key = FindItemById(u"kit_01__3", 1, false))
            key->state = CScreenItem::kStateCollected;
        m_stage = kModeComics;
        m_comicsState = 1;
        ComicsScene::PlayComicsByValue(u"id_comics_treu", false);
        m_screenEntryCommand = -1;
    }
    if (screen == u"id_room4" && Event(u"room3_comics") == 0) {
        SetEvent(u"room3_comics", 1);
        ComicsScene::PlayComicsByValue(u"id_comics_start_room3", false);
        m_stage = kModeComics;
        m_comicsState = 0;
        StopCue(u"зеленая комната - гул от рабочего лифта", true);
    }
    if (m_comicsState == 0 && m_screenEntryCommand == 0) {
        m_stage = kModeRoom;
        m_screenEntryCommand = -1;
    } else if (m_comicsState == 1 && m_screenEntryCommand == 1) {
        EndTempleLevel();
    } else if (m_comicsState == 2 && m_screenEntryCommand == 2) {
        m_stage = kModeRoom;
        m_screenEntryCommand = 3;
        EnableChangeScreenArrow();
    }
}

// The temple is left for level 11 only when its side save is on disk: otherwise the player would
// come back to nothing. A refused trip leaves the room playable and is tried at the next entry.
bool CLevel10_Temple::EndTempleLevel() {
    EGame* game = GetGame();
    const ProfileRecord* profile = game ? game->GetCurrentProfile() : nullptr;
    const std::u16string sideSave = profile ? SideSaveName(profile->file) : std::u16string();
    auto refuse = [this](const char* why) {
        engine::LogWarning("temple: %s; the trip to level 11 waits for the next screen entry", why);
        m_stage = kModeRoom;
        m_comicsState = 1;
        return false;
    };
    if (!game || sideSave.empty())
        return refuse("no current profile to write the side save for");

    m_stage = kModeComics;
    m_comicsState = 2;
    SetAlpha(GetContactObjectAniId(u"cobj_14__3", GetCurrentScreen()), 0);
    BeginScreenKeyItems(u"id_room4", false);
    int before[std::size(kTripEvents)];
    for (std::size_t i = 0; i < std::size(kTripEvents); ++i) {
        const TripEvent& event = kTripEvents[i];
        before[i] = event.gameWide ? GameEvent(event.name) : Event(event.name);
        if (event.gameWide)
            SetGameEvent(event.name, event.value);
        else
            SetEvent(event.name, event.value);
    }
    DnevnikScene::OpenTabPages(2, 20, &game->GetDialogSystem(), false);
    DnevnikScene::OpenTabPages(0, 28, &game->GetDialogSystem(), false);
    if (!WriteSideSave(sideSave)) {
        for (std::size_t i = 0; i < std::size(kTripEvents); ++i) {
            if (kTripEvents[i].gameWide)
                SetGameEvent(kTripEvents[i].name, before[i]);
            else
                SetEvent(kTripEvents[i].name, before[i]);
        }
        return refuse("the side save could not be written");
    }
    game->Command(kCmdSetSceneParameter, 0);
    game->Command(kCmdGoToScene, kSceneLevel11IndiansReturn);
    return true;
}

// At the fade-in after the return: the red crystals are collected into the gadget.
void CLevel10_Temple::StartRedRoomCollection() {
    SetEvent(u"start_collect_gudget_in_red_room", 1);
    m_screenEntryCommand = -1;
    StartGroupTask();
    Cue(u"загорается аура");
}
