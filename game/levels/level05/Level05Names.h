/*
 * Gives the level's text keys one constant each, so a mistyped constant stops the build where a
 * mistyped text would not. The prefix tells the group, such as kScr for screens or kEv for events.
 * Apart from three arrays, they are all plain char16_t pointers, so the compiler cannot notice a
 * key from the wrong group, such as kEvStartDialog in place of kDlgStart. Comparing two of these
 * pointers compares addresses, not texts.
 */
#pragma once

// The names the sheriff's office uses: screens, contact objects, items, dialogues, events and
// cues.
namespace level05 {

inline constexpr const char16_t* kScrRoom = u"id_room";
inline constexpr const char16_t* kScrRoom2 = u"id_room2";
inline constexpr const char16_t* kScrSafe = u"id_safe";
inline constexpr const char16_t* kScrRychags = u"id_rychags";
// A real text, neither null nor empty, so a check for it has to compare the characters.
inline constexpr const char16_t* kScrNone = u"none";

inline constexpr const char16_t* kCoSherif = u"id_co_sherif";
inline constexpr const char16_t* kCoCherpak = u"id_co_cherpak";
inline constexpr const char16_t* kCoWaterSmall = u"id_co_water_small";
inline constexpr const char16_t* kCoWaterRings = u"id_co_water_rings";
inline constexpr const char16_t* kCoBox = u"id_co_05";
// Begins with the whole of kCoBox, so the two can be told apart only by comparing full texts, not
// by prefix.
inline constexpr const char16_t* kCoBoxGlass = u"id_co_05_glass";
inline constexpr const char16_t* kCoSafeLock = u"id_co_06";
inline constexpr const char16_t* kCoDoor = u"id_co_door";
inline constexpr const char16_t* kCo0104 = u"id_co_01_04";
inline constexpr const char16_t* kCo0103 = u"id_co_01_03";
inline constexpr const char16_t* kCo0102 = u"id_co_01_02";
inline constexpr const char16_t* kCoPicture = u"id_co_04";
// The digits do not follow the order of declaration, and this id is also the beginning of
// kCoBucket and of the three kCo010 ids.
inline constexpr const char16_t* kCoPictureDirt = u"id_co_01";
inline constexpr const char16_t* kCoBoards = u"id_co_03";
inline constexpr const char16_t* kCoBucket = u"id_co_01_01";

inline constexpr const char16_t* kItemMatches = u"id_kit_01_02";
inline constexpr const char16_t* kItemPapers = u"id_kit_04";
// The text has "start" where the constant has Star. A match goes by the text, so its spelling must
// stay the same wherever this key is used.
inline constexpr const char16_t* kItemStar = u"id_kit_start_sherif";

inline constexpr const char16_t* kComicsStart = u"id_comics_start";
inline constexpr const char16_t* kComicsFinish = u"id_comics_finish";

inline constexpr const char16_t* kDlgMovePicture = u"id_dlg_move_picture";
inline constexpr const char16_t* kDlgDropGlass = u"id_dlg_drop_glass";
// Valid indices are 0 to 2. The first text has no number and the others end in 1 and 2, so
// appending the index would not give the first one.
inline constexpr const char16_t* kDlgNoPaper[3] = {u"id_dlg_yaschik_so_svechami_bez_bumagi",
                                                   u"id_dlg_yaschik_so_svechami_bez_bumagi1",
                                                   u"id_dlg_yaschik_so_svechami_bez_bumagi2"};
// Numbered like kDlgNoPaper, whose texts also begin with this array's first entry.
inline constexpr const char16_t* kDlgBoxNoItem[3] = {u"id_dlg_yaschik", u"id_dlg_yaschik1", u"id_dlg_yaschik2"};
inline constexpr const char16_t* kDlgShifrCompleted = u"id_dlg_paper_shifr_completed";
inline constexpr const char16_t* kDlgBoxHelp = u"id_dlg_game_box_help";
inline constexpr const char16_t* kDlgUnlockInstr = u"id_dlg_game_unlock_instr";
inline constexpr const char16_t* kDlgStart = u"id_dlg_start_dialog";
inline constexpr const char16_t* kDlgSafeIsOpen = u"id_dlg_safe_is_open";
inline constexpr const char16_t* kDlgFinal = u"id_dlg_sherif_final_dialog";

inline constexpr const char16_t* kTitleGlass = u"id_title_glass";
inline constexpr const char16_t* kTitleCandle = u"id_title_candle";

// Events of the level store.
inline constexpr const char16_t* kEvBoxGlassState = u"box_glass_state";
inline constexpr const char16_t* kEvClickToCandle = u"click_to_candle";
// The index counts from 0 but the text from 1: kEvCandle[0] is candle1.
inline constexpr const char16_t* kEvCandle[3] = {u"candle1", u"candle2", u"candle3"};
inline constexpr const char16_t* kEvYaschikState = u"yaschik_state";
inline constexpr const char16_t* kEvClickGlassFired = u"click_glass_in_fired_candles";
inline constexpr const char16_t* kEvBoxMinigameStarted = u"box_minigame_started";
inline constexpr const char16_t* kEvGameYaschik = u"game_yaschik";
inline constexpr const char16_t* kEvMoveRychagToPaz = u"move_rychag_to_paz";
inline constexpr const char16_t* kEvGameBoxInBoxNow = u"game_box_in_box_now";
inline constexpr const char16_t* kEvRingsMinigameState = u"rings_minigame_state";
inline constexpr const char16_t* kEvSafeUnlock = u"safe_unlock";
inline constexpr const char16_t* kEvAyDaDocSay = u"ay_da_doc_say";
inline constexpr const char16_t* kEvGameInstrSay = u"game_instr_say";
inline constexpr const char16_t* kEvSayMovePicture = u"say_move_picture";
inline constexpr const char16_t* kEvStartDialog = u"start_dialog";
inline constexpr const char16_t* kEvTakeAllItems = u"take_all_items";
inline constexpr const char16_t* kEvFinalState = u"final_state";
inline constexpr const char16_t* kEvShowTaskUserScheme = u"show_task_user_scheme";
inline constexpr const char16_t* kEvSherifState = u"sherif_state";
inline constexpr const char16_t* kEvStartSherifTake = u"start_sherif_take";
// Distinct from kEvMoveRychagToPaz, which has the same words in another order.
inline constexpr const char16_t* kEvRychagMove = u"rychag_move";
inline constexpr const char16_t* kEvMinigameRychagsMode = u"minigame_rychags_mode";
inline constexpr const char16_t* kEvTakedTabloid = u"taked_tabloid";
inline constexpr const char16_t* kEvPictureState = u"picture_state";
inline constexpr const char16_t* kEvDoskaOpen = u"doska_open";
// Game-wide events.
inline constexpr const char16_t* kEvKuznicaPodkova = u"kuznica_podkova2_take";
// Spelled with "richagi", unlike the "rychag" of the level's own events, so a text search for one
// form misses the other.
inline constexpr const char16_t* kEvSherifRichagi = u"sherif_richagi";

// Cues.
inline constexpr const char16_t* kCueSteps = u"шаги героини";
// The cue texts are Cyrillic, so the compiler must read this file in the encoding it is saved in;
// otherwise a key can change without a build error.
inline constexpr const char16_t* kCueGlassOff = u"убрали стекло";
inline constexpr const char16_t* kCueDrip = u"капают капли";
inline constexpr const char16_t* kCueLightCandle = u"зажигаем свечу";
inline constexpr const char16_t* kCueStreet = u"слышно улицу";
inline constexpr const char16_t* kCuePaperOnGlass = u"применили бумажки на стекло";
inline constexpr const char16_t* kCueSchemeShown = u"проявилась схема";
inline constexpr const char16_t* kCueRightFit = u"правильное совмещение";
// The text means a click on the candles; lighting one has its own cue, kCueLightCandle.
inline constexpr const char16_t* kCueCandleClick = u"клик на свечи";
inline constexpr const char16_t* kCueSafeOpened = u"открылась дверца сейфа";
inline constexpr const char16_t* kCueClosedCupboard = u"закрытая дверца шкафа";
// Means a click on the old boards, while kCueCrowbar is for the crowbar at work on them.
inline constexpr const char16_t* kCueOldBoards = u"клик на ветхие доски";
inline constexpr const char16_t* kCueBucketClick = u"клик на ведро с водой";
inline constexpr const char16_t* kCueWetBrush = u"мокрой щеткой трем картину";
inline constexpr const char16_t* kCueCrowbar = u"ломиком ветхие доски";
// Means wetting the brush. Rubbing the picture with it is kCueWetBrush, and a click on the bucket
// is kCueBucketClick.
inline constexpr const char16_t* kCueDipBrush = u"мочим щетку";
inline constexpr const char16_t* kCueOpenCupboard = u"открываем дверцу шкафа";
inline constexpr const char16_t* kCueCuckooIn = u"кукушку в часы";
inline constexpr const char16_t* kCueCuckooSings = u"кукушка закуковала";
inline constexpr const char16_t* kCuePictureMoved = u"отъехала картина";
inline constexpr const char16_t* kCueGrilleDown = u"решетка клетки опускается";
inline constexpr const char16_t* kCueLeverDown = u"опускается рычаг";
inline constexpr const char16_t* kCueLeverInPlace = u"вставили рычаг на место";
// Speaks of one red holder sliding away; kCueHoldersOff is for three holders.
inline constexpr const char16_t* kCueRedHolder = u"отъезжает красный держатель";
inline constexpr const char16_t* kCueLockHitsLever = u"удар блокировки о рычаг";
inline constexpr const char16_t* kCueTakePlate = u"берем плашку с символом";
inline constexpr const char16_t* kCueLayPlate = u"кладем плашку в паз";
// Names a plate put in its right place, where kCueLayPlate only says that a plate is laid in the
// slot.
inline constexpr const char16_t* kCueRightPlate = u"вставили плашку на правильное место";
inline constexpr const char16_t* kCueHoldersOff = u"отъехали 3 держателя";
// Means the lever's movement in general; going down and being put in place are kCueLeverDown and
// kCueLeverInPlace.
inline constexpr const char16_t* kCueLeverMoves = u"движение рычага";

// Lock cues.
inline constexpr const char16_t* kCueLatchOpens = u"защелка открывается";
inline constexpr const char16_t* kCueRingTurns = u"крутим кольцо";
// Says that all the latches are open, while kCueLatchOpens speaks of a single latch opening.
inline constexpr const char16_t* kCueAllLatches = u"все защелки открыты";

} // namespace level05
