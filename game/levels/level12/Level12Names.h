#pragma once

// The names the bar's second visit uses: files, screens, objects, events and cues.
namespace level12 {

inline constexpr const char16_t* kParamFile = u"levels/level12_init_params.xml";

inline constexpr const char16_t* kScrRoom = u"id_room";
inline constexpr const char16_t* kScrRoom2 = u"id_room2";

inline constexpr const char16_t* kCoFanCover = u"im_00__1_1";
inline constexpr const char16_t* kItemFanShelf = u"it_04__1";
inline constexpr const char16_t* kItemKey = u"kit_00__1";

inline constexpr const char16_t* kEvFirstDialog = u"first_dialog";
inline constexpr const char16_t* kEvMedallionPart = u"find_medalion_part2";
inline constexpr const char16_t* kEvTakenCount = u"count_taked_items";
inline constexpr const char16_t* kGameEvDiaryMedallion = u"dnevnik_medalion1";

inline constexpr const char16_t* kDlgStart = u"id_dlg_start";
inline constexpr const char16_t* kComicsFinish = u"id_comics_finish";

inline constexpr const char16_t* kCueBar = u"работа бара";
inline constexpr const char16_t* kCueWalk = u"звук шагов";

inline constexpr const char16_t* kSparklesFile = u"particles/light_myxec.xml";
// Taken from the first visit's folders, written as the level names it.
inline constexpr const char16_t* kRoomPictureFile = u"levels\\level12_bar_return\\room01_2\\im_00_1.xml";

// The stages of the level (its saved "state").
inline constexpr int kStagePlay = 0;
inline constexpr int kStageComics = 1;

// Exit states: none, the finish comics ended, the key arrived.
inline constexpr int kExitNone = -1;
inline constexpr int kExitComicsEnded = 0;
inline constexpr int kExitKeyArrived = 1;

// The flicker periods (ms per radian) of the two lamp groups.
inline constexpr int kFlickerPeriod = 1200;
// The fans turn 2 radians every 3000 ms, without a pause.

} // namespace level12
