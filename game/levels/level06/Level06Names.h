/*
 * Gathers the string keys by which the level's code reaches its objects, items, events, dialogues
 * and sounds, so that a key is spelled in one place. The scene passes these constants to its
 * lookups, and for sounds the cue table at the end ties each cue name to a file and a loop flag. A
 * changed spelling must also be changed in whatever data defines the same id, because the compiler
 * cannot notice a mismatch.
 */
#pragma once

#include "engine/audio/SoundCueTable.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

// The names the railway's script uses: screens, contact objects, items, events, dialogues and
// cues.
namespace level06 {

inline constexpr const char16_t* kCoChest = u"id_co_01";
inline constexpr const char16_t* kCoHorn = u"id_co_02";
inline constexpr const char16_t* kCoBox = u"id_co_04";
// This id begins with the whole of kCoBox's id, so ids must be compared in full and not by prefix.
inline constexpr const char16_t* kCoBoxLid = u"id_co_041";
inline constexpr const char16_t* kCoPadlock = u"id_co_05";
inline constexpr const char16_t* kCoGearSlot = u"id_co_06";
// The wipe fades this half during its first 1500 ms and kCoPuddleRight during the second; both are
// hidden at the end.
inline constexpr const char16_t* kCoPuddleLeft = u"id_co_07";
inline constexpr const char16_t* kCoMop = u"id_co_08";
inline constexpr const char16_t* kCoPuddleRight = u"id_co_09";
inline constexpr const char16_t* kCoConveyor = u"id_co_10";
inline constexpr const char16_t* kCoLever = u"id_co_11";
// Its alpha follows the conveyor's angle, from 0 when raised to 255 when fully lowered.
inline constexpr const char16_t* kCoOreHeap = u"id_co_12";
// The two ore animations differ by a single zero at the end of their ids, which is easy to
// mistype. This one is played once for each of the four pours.
inline constexpr const char16_t* kCoPouringOre = u"id_spr_ani_00";
// Shown once the pour has passed frame 8, and hidden again while the conveyor rises or at the
// latest when it stops.
inline constexpr const char16_t* kCoWagonOre = u"id_spr_ani_000";
inline constexpr const char16_t* kCoHookGroup = u"id_user_co_00";

// The mop action unlocks this item and fades it in while the puddle goes.
inline constexpr const char16_t* kItemKeyOnPuddle = u"id_kit_01";
inline constexpr const char16_t* kItemChestKey = u"id_kit_03";
inline constexpr const char16_t* kItemRag = u"id_kit_04";
inline constexpr const char16_t* kItemMop = u"id_kit_05";
inline constexpr const char16_t* kItemHooks = u"id_kit_06";

// The six hooks the box gives. They are found as group items, their names with the group prefix
// ("mod_it_id_mod_it_00"); the group's end leaves their bare names off the find list.
inline constexpr std::array<std::u16string_view, 6> kHookNames{u"id_mod_it_00", u"id_mod_it_01", u"id_mod_it_02",
                                                               u"id_mod_it_03", u"id_mod_it_04", u"id_mod_it_05"};
// Joined to the first hook name it gives the id shown above; the repeated "mod_it_" is intended.
inline constexpr std::u16string_view kHookGroupPrefix = u"mod_it_";

// The hooks' names, each after prefix.
inline std::vector<std::u16string> HookIds(std::u16string_view prefix) {
    // The list is built anew on each call and belongs to the caller. It keeps the order of
    // kHookNames, and an empty prefix yields the bare names.
    std::vector<std::u16string> ids;
    for (const std::u16string_view name : kHookNames)
        ids.push_back(std::u16string(prefix) + std::u16string(name));
    return ids;
}

inline constexpr const char16_t* kEvStartDialog = u"start_dialog";
inline constexpr const char16_t* kEvTakeAllItems = u"take_all_items";
inline constexpr const char16_t* kEvFinalState = u"final_state";
inline constexpr const char16_t* kEvMinigameSpeech = u"minigame_speech";
inline constexpr const char16_t* kEvSayNotAllDoit = u"say_not_all_doit";
inline constexpr const char16_t* kEvSayNotAllCollect = u"say_not_all_collect";
inline constexpr const char16_t* kEvZep = u"zep_state";
// For the lever action 1 means pull and 2 means return; with another value the action ends at once
// with a warning.
inline constexpr const char16_t* kEvLever = u"rychag_state";
// The conveyor action runs only while this is 1.
inline constexpr const char16_t* kEvMechanism = u"mechanism_state";
inline constexpr const char16_t* kEvBox = u"box_state";
inline constexpr const char16_t* kEvBoxLockClick = u"box_lock_click";
inline constexpr const char16_t* kEvFindHookMode = u"find_kruk_mode";
inline constexpr const char16_t* kEvCollectHooksStart = u"collect_kruks_start";
inline constexpr const char16_t* kEvTakeHooks = u"take_kruks";
inline constexpr const char16_t* kEvTakeRag = u"take_tryapka";
inline constexpr const char16_t* kEvHorn = u"rupor_state";
inline constexpr const char16_t* kEvChest = u"shkatulka_state";
inline constexpr const char16_t* kEvGearIn = u"spin_insert";

inline constexpr const char16_t* kDlgStart = u"id_dlg_start_dialog";
inline constexpr const char16_t* kDlgRules = u"id_dlg_minigame_rules";
inline constexpr const char16_t* kDlgSpeech = u"id_dlg_minigame_speech";
// Said together with kCueBlocked when a pressed vagonette has no cell to go to.
inline constexpr const char16_t* kDlgCannotMove = u"id_dlg_cannot_move_vagonette";
inline constexpr const char16_t* kDlgCannotUseNow = u"id_dlg_cannot_use_now";
inline constexpr const char16_t* kDlgCollectAllDoitAll = u"id_dlg_collect_all_doit_all";
// The second entry is the one said when the lever has turned back, 300 ms after the action ends.
inline constexpr const char16_t* kDlgTrainReady[3] = {u"id_dlg_poezd_gotov", u"id_dlg_poezd_gotov1",
                                                      u"id_dlg_poezd_gotov2"};

inline constexpr const char16_t* kComicsStart = u"id_comics_start";
inline constexpr const char16_t* kComicsFinish = u"id_comics_finish";

// Cue names are keys and need not follow the file names. Several cues share a file, for example
// kCueHooks and kCueGear, so changing the sound of one row leaves the other as it was.
inline constexpr const char16_t* kCueHorn = u"повернули рупор";
inline constexpr const char16_t* kCueBoxDown = u"спустили ящик";
inline constexpr const char16_t* kCueChestClick = u"клик на малый сундук";
inline constexpr const char16_t* kCueChestOpen = u"открыли малый сундук";
inline constexpr const char16_t* kCueMop = u"шваброй вытерли лужу";
inline constexpr const char16_t* kCuePadlock = u"открыли навесной замок";
inline constexpr const char16_t* kCueHooks = u"вставили крюки";
// Uses the same file as kCueConveyorDown, but without the loop flag.
inline constexpr const char16_t* kCueBoxWorks = u"работа внутр. механизма в ящике";
inline constexpr const char16_t* kCueBoxLid = u"открывается крышка на ящике";
inline constexpr const char16_t* kCueGear = u"вставили шестеренку в механизм";
inline constexpr const char16_t* kCueLever = u"двигается рычаг";
// Played for the rise as well as the descent. It is a looping cue, so whoever starts it must also
// stop it.
inline constexpr const char16_t* kCueConveyorDown = u"конвеер опускается";
inline constexpr const char16_t* kCueConveyorHits = u"конвеер бьется о вагон поезда";
// Loops through all the pours and is stopped when the last one ends.
inline constexpr const char16_t* kCueOreLoad = u"загрузка руды в вагон";
inline constexpr const char16_t* kCueRailsSwap = u"рельсы меняются местами";
inline constexpr const char16_t* kCueVagonette = u"едет вагонетка по рельсам";
inline constexpr const char16_t* kCueTrain = u"едет поезд по рельсам";
inline constexpr const char16_t* kCueBlocked = u"клик на заблокированную вагонетку";
inline constexpr const char16_t* kCueTrack = u"собрали рельсы";

// The cues in the order Init registers them.
inline constexpr SoundCueRow kCues[] = {
    {kCueHorn, u"sounds/01/sg_007.ogg", 0},         {kCueBoxDown, u"sounds/01/sg_020.ogg", 0},
    {kCueChestClick, u"sounds/01/sg_008.ogg", 0},   {kCueChestOpen, u"sounds/01/sg_005.ogg", 0},
    {kCueMop, u"sounds/01/s7_000.ogg", 0},          {kCuePadlock, u"sounds/01/s7_001.ogg", 0},
    {kCueHooks, u"sounds/01/sg_009.ogg", 0},        {kCueBoxWorks, u"sounds/01/sg_013.ogg", 0},
    {kCueBoxLid, u"sounds/01/sg_006.ogg", 0},       {kCueGear, u"sounds/01/sg_009.ogg", 0},
    {kCueLever, u"sounds/01/sg_018.ogg", 0},        {kCueConveyorDown, u"sounds/01/sg_013.ogg", kCueLoop},
    {kCueConveyorHits, u"sounds/01/sg_020.ogg", 0}, {kCueOreLoad, u"sounds/01/sg_016.ogg", kCueLoop},
    {kCueRailsSwap, u"sounds/01/sm7_000.ogg", 0},   {kCueVagonette, u"sounds/01/sm7_001.ogg", 0},
    {kCueTrain, u"sounds/01/sm7_002.ogg", 0},       {kCueBlocked, u"sounds/01/sg_006.ogg", 0},
    {kCueTrack, u"sounds/01/si_005.ogg", 0},
};

} // namespace level06
