#pragma once

// The names the camp's second visit uses: files, screens, objects, items, events and cues.
namespace level11 {

inline constexpr const char16_t* kParamFile = u"levels/level11_init_params.xml";
inline constexpr const char16_t* kGroupPictureFile = u"levels/level11_indeez_return/group_picture.xml";
inline constexpr const char16_t* kSparksFile = u"particles/ps_electric_small.xml";

inline constexpr const char16_t* kScrRoom = u"id_room";
inline constexpr const char16_t* kScrDig = u"id_raskopki";
inline constexpr const char16_t* kScrCave = u"id_incave";

inline constexpr const char16_t* kCoIndeez = u"cobj_indeez";
inline constexpr const char16_t* kCoCloud1 = u"cobj_09__1";
inline constexpr const char16_t* kCoCloud2 = u"cobj_10__1";
inline constexpr const char16_t* kCoSwing1 = u"cobj_00";
inline constexpr const char16_t* kCoSwing2 = u"cobj_01";
inline constexpr const char16_t* kCoFlame = u"spr_ani_00";
inline constexpr const char16_t* kCoFlameDouble = u"spr_ani_00__1_double";
inline constexpr const char16_t* kCoTransmitter = u"cobj_transmitter";

inline constexpr const char16_t* kItemFinal = u"kit_group";

inline constexpr const char16_t* kEvFindCrystals = u"find_crystals";
inline constexpr const char16_t* kEvFirstDialog = u"first_dialog";
inline constexpr const char16_t* kEvCaveCount = u"incave_items_collect";
inline constexpr const char16_t* kEvCaveLocked = u"incave_locked";
inline constexpr const char16_t* kEvCollectAll = u"collect_all";
inline constexpr const char16_t* kGameEvReturn = u"return_to_temple_from_indeez2";

inline constexpr const char16_t* kDlgStart = u"id_dlg_start";
inline constexpr const char16_t* kDlgTakeAllRoom = u"id_dlg_take_all_in_current_screen";
inline constexpr const char16_t* kDlgTakeAllDig = u"id_dlg_take_all_in_current_screen1";
inline constexpr const char16_t* kComicsStart = u"id_comics_start";

inline constexpr const char16_t* kCueRadio = u"звук рации от самолета";
inline constexpr const char16_t* kCueDig = u"окружение на раскопках";
inline constexpr const char16_t* kCueTent = u"окружение в палатке";
inline constexpr const char16_t* kCueAura = u"загорается аура";
inline constexpr const char16_t* kCueWalk = u"звук шагов";

// The stages of the level (its saved "state").
inline constexpr int kStagePlay = 0;
inline constexpr int kStageComics = 1;

// The return state: -1 while the crystals are searched, 0 once the final item is collected.
inline constexpr int kReturnNone = -1;
inline constexpr int kReturnDue = 0;

// The cave's count at which group mode pauses and the next dialogue end leaves the cave.
inline constexpr int kCaveCountDone = 2;
// The take-all count that holds the final item back until a dialogue ends.
inline constexpr int kCollectAllHold = 2;

} // namespace level11
