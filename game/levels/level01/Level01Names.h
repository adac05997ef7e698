/*
 * Gathers the UTF-16 ids by which the level's code addresses screens, contact objects, items and
 * sound cues. They are matched as text against ids handed in by the engine, so a changed letter
 * breaks the match without a compile error. Compare them with a std::u16string, since == between
 * two of these pointers compares addresses.
 */
#pragma once

// The names the bar's script uses: screens, contact objects, items and cues.
namespace level01 {

// OnScreenEntered picks the view from these ids: hall, machine or recipe.
inline constexpr const char16_t* kScrHall = u"id_scr_hall";
inline constexpr const char16_t* kScrApparat = u"id_scr_apparat";
inline constexpr const char16_t* kScrRecept = u"id_scr_recept";

inline constexpr const char16_t* kCoFridge = u"id_co_xolodilnik";
inline constexpr const char16_t* kCoNorka = u"id_co_norka";
inline constexpr const char16_t* kCoShkaf = u"id_co_shkaf";
inline constexpr const char16_t* kCoRecept = u"id_co_recept";
inline constexpr const char16_t* kCoJacon = u"id_co_jacon";
inline constexpr const char16_t* kCoOnOff = u"id_co_onoff";
// In UpdateBarrels the lemon drives the left barrel and the orange the right one.
inline constexpr const char16_t* kCoLemon = u"id_co_lemon";
inline constexpr const char16_t* kCoOrange = u"id_co_orange";
inline constexpr const char16_t* kCoBrendy = u"id_co_brendy";
inline constexpr const char16_t* kCoJin = u"id_co_jin";
inline constexpr const char16_t* kCoGrenadine = u"id_co_grenadine";
// SkipMinigame sends its commands to this key; KeyNumber recognises the five keys by their common
// prefix instead.
inline constexpr const char16_t* kCoButton5 = u"id_co_button5";
inline constexpr const char16_t* kCoResultCoctail = u"id_co_result_coctail";

inline constexpr const char16_t* kItemCxema1 = u"id_cxema1";
inline constexpr const char16_t* kItemCxema2 = u"id_cxema2";
inline constexpr const char16_t* kItemKey2 = u"id_key2";
inline constexpr const char16_t* kItemNedoCoctail = u"id_nedo_coctail";
inline constexpr const char16_t* kItemTubeKey = u"id_tube_key";
inline constexpr const char16_t* kItemKuhDoska = u"id_kuh_doska_and_knife";
inline constexpr const char16_t* kItemBeerCups = u"id_beer_cups";
inline constexpr const char16_t* kItemBeerCupsFound = u"mod_it_id_beer_cups";

// A cue name is tied to its sound file in kCueFiles, and Cue and StopCue then take the same name.
inline constexpr const char16_t* kCueFridgeOpen = u"открываем холодильник";
inline constexpr const char16_t* kCueSwitch = u"переключатель в баре";
// The one looping cue in kCueFiles, so it has to be stopped explicitly.
inline constexpr const char16_t* kCueRunning = u"работа бара";
inline constexpr const char16_t* kCueBarrel = u"открываем бочонок";
inline constexpr const char16_t* kCueBottle = u"бутылки на свои места";
inline constexpr const char16_t* kCueFridgeClosed = u"закрыта дверца холодильника";
inline constexpr const char16_t* kCueKey = u"клавиша в механизме бара";
inline constexpr const char16_t* kCuePour = u"льется жидкость";
inline constexpr const char16_t* kCueCocktailOut = u"выезжает готовый коктейль";
inline constexpr const char16_t* kCueKeysRise = u"клавиши бара активировались";
inline constexpr const char16_t* kCueSteps = u"шаги героини";
inline constexpr const char16_t* kCueHookStick = u"палкой с крюком достаем ключ";

} // namespace level01
