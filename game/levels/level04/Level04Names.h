/*
 * Gives one spelling to the text identifiers that the smithy's code passes to the engine. Init
 * looks up contact objects and starts comics by these strings, drawing compares the current screen
 * with the room names, and SmithyCues binds each sound cue to its file. A literal typed again
 * elsewhere would still compile when misspelt and then match nothing, so use the constant. The
 * constants are inline, so sources that include them share one definition.
 */
#pragma once

// The names the smithy's script uses: screens, contact objects, items, dialogues and cues.
namespace level04 {

inline constexpr const char16_t* kRoom1 = u"id_room1";
inline constexpr const char16_t* kRoom2 = u"id_room2";

inline constexpr const char16_t* kCoRychagi = u"id_co_rychagi";
// Init looks this object up on the root screen and shifts the regions of its first use by -1000 on
// both axes.
inline constexpr const char16_t* kCoRychagiHidden = u"id_co_rychagi_ccccc";
inline constexpr const char16_t* kCoShestDown = u"id_co_shest_down";
inline constexpr const char16_t* kCoXlebniza = u"id_co_xlebniza";
inline constexpr const char16_t* kCoDetail = u"id_co_detail";
inline constexpr const char16_t* kCoForm = u"id_co_form";
// The mould's steam is drawn straight after this object, so it lies over it and under whatever the
// screen draws next.
inline constexpr const char16_t* kCoFormSteamAfter = u"id_co_form_distortion2";
// Init hides the animation object behind this contact object once the room's objects have been
// created.
inline constexpr const char16_t* kCoMould = u"cobj_00";

inline constexpr const char16_t* kItemPodkova = u"id_podkova_from_kuz";
inline constexpr const char16_t* kItemForm = u"id_ki_form";
inline constexpr const char16_t* kItemTongsAndForm = u"id_ki_kleschi_and_form";
inline constexpr const char16_t* kItemKeys = u"id_ki_keys";

inline constexpr const char16_t* kDlgIntro = u"id_dlg_intro";
inline constexpr const char16_t* kDlgRules = u"id_dlg_rychag_rules";
inline constexpr const char16_t* kDlgOpenKrichka = u"id_dlg_open_krichka_chipci";
inline constexpr const char16_t* kDlgCannotUseNow = u"id_dlg_cannot_use_now";
inline constexpr const char16_t* kDlgCantGetItem = u"id_dlg_cant_get_this_item";
inline constexpr const char16_t* kDlgCollectPlanks = u"id_collect_all_planki";

// The opening plays as a two-part list: this one first, then the cut below.
inline constexpr const char16_t* kComicsStart = u"id_comics_start";
inline constexpr const char16_t* kComicsStartCut = u"kuzna_2_narezka";
inline constexpr const char16_t* kComicsFinish = u"id_comics_finish";

// The cue texts are keys, not file names, so cues can share one recording: steam, press steam,
// poured metal and cooled form all play sg_017.ogg, yet of these only the steam loops.
inline constexpr const char16_t* kCueTakeHorseshoe = u"берем подкову";
inline constexpr const char16_t* kCueSteam = u"звук пара";
inline constexpr const char16_t* kCueSteps = u"шаги героини";
inline constexpr const char16_t* kCuePadlock = u"клик на закрытый навесной замок";
inline constexpr const char16_t* kCueMechanismRoom = u"работающий механизм";
inline constexpr const char16_t* kCuePressSteam = u"пар пресса при опускании поршня";
inline constexpr const char16_t* kCuePressHit = u"удар о форму после опускания поршня";
inline constexpr const char16_t* kCueFormOut = u"выезжает форма на конвейере";
inline constexpr const char16_t* kCueBreadBin = u"открывается хлебница";
inline constexpr const char16_t* kCuePlanks = u"планки на лестницу";
inline constexpr const char16_t* kCueShelfOpen = u"открыли дверцы стилажа";
inline constexpr const char16_t* kCueTrough = u"плескание воды в корыте";
inline constexpr const char16_t* kCueChestClosed = u"клик на закрытый сундук";
inline constexpr const char16_t* kCueChestOpens = u"сундук открывается";
inline constexpr const char16_t* kCueWheel = u"колесо на ось";
inline constexpr const char16_t* kCueBelt = u"ремень на колесо";
inline constexpr const char16_t* kCueFormPlaced = u"установили форму на место";
inline constexpr const char16_t* kCueMechanismStart = u"запуск механизма";
inline constexpr const char16_t* kCueBellows = u"звук работы мехов";
inline constexpr const char16_t* kCueFurnace = u"звук жара в печи";
inline constexpr const char16_t* kCueLadle = u"опускаем ковш";
inline constexpr const char16_t* kCueOre = u"руду в печь";
inline constexpr const char16_t* kCueMetalPoured = u"металл залился в форму";
inline constexpr const char16_t* kCueFormCooled = u"форма охладилась в корыте с водой";
inline constexpr const char16_t* kCueLeverMove = u"звук движения рычага";
inline constexpr const char16_t* kCueLeverRight = u"рычаг правильно поставили";
inline constexpr const char16_t* kCueBoardMechanism = u"звук работы механизма";

} // namespace level04
