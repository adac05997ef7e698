/*
 * Gives the level's code one shared spelling for the ids and cue texts it hands to the engine, so
 * that a call that starts something and the call that stops it name the same thing. The constants
 * are plain pointers to UTF-16 literals: comparing two of them with == compares addresses, not
 * text.
 */
#pragma once

// The names the bank's script uses: screens, contact objects, items and cues.
namespace level03 {

inline constexpr const char16_t* kScrRoom = u"id_room";
inline constexpr const char16_t* kScrSafe = u"id_safe";
// The scene goes here when the safe board is solved, and again after the latches if the note has
// not been shown yet.
inline constexpr const char16_t* kScrShkaf = u"id_shkaf";

inline constexpr const char16_t* kCoTablePanel = u"id_co_table_panel";
inline constexpr const char16_t* kCoPackage = u"id_co_package";
inline constexpr const char16_t* kCoShkafRuchka = u"id_co_shkaf_ruchka";
inline constexpr const char16_t* kCoShkafDverka = u"id_co_shkaf_dverka";
inline constexpr const char16_t* kCoVaza = u"id_co_vaza";
inline constexpr const char16_t* kCoHat = u"id_co_hat";
inline constexpr const char16_t* kCoSunduk = u"id_co_sunduk";
inline constexpr const char16_t* kCoTableInsideBox = u"id_co_table_inside_box";
inline constexpr const char16_t* kCoSafeNote = u"id_co_safe_note";
inline constexpr const char16_t* kCoRoomShkafDoor = u"id_co_room_shkaf_door";
inline constexpr const char16_t* kCoTumbaDown = u"id_co_tumba_down";

inline constexpr const char16_t* kItemPaper = u"id_paper";
inline constexpr const char16_t* kItemKnife = u"id_knife";
inline constexpr const char16_t* kItemKey2 = u"id_key2";
inline constexpr const char16_t* kItemOtvertka = u"id_otvertka";
// This item and the two after it are unlocked together when the safe board is solved.
inline constexpr const char16_t* kItemKeyInSafe = u"id_key_in_safe";
inline constexpr const char16_t* kItemMuz = u"id_muz";
inline constexpr const char16_t* kItemTrubka = u"id_trubka";

// The cue texts are whole Russian phrases, spaces included, and are passed on unchanged, so treat
// them as keys rather than as wording to polish.
inline constexpr const char16_t* kCueTick1 = u"тикание бомбы1";
inline constexpr const char16_t* kCueTick2 = u"тикание бомбы2";
inline constexpr const char16_t* kCueWireCut = u"разрыв проводка";
inline constexpr const char16_t* kCueHat = u"сдвинули шляпу";
inline constexpr const char16_t* kCueVase = u"разбилась ваза";
inline constexpr const char16_t* kCuePliers = u"щипцами крышку";
inline constexpr const char16_t* kCueKnife = u"ножом посылку";
inline constexpr const char16_t* kCueScrews = u"отверткой шурупы";
inline constexpr const char16_t* kCueHanger = u"вешалка опускается вниз";
inline constexpr const char16_t* kCueChest = u"сундучок ключом";
inline constexpr const char16_t* kCueTableBox = u"дверцу тайника в столе";
inline constexpr const char16_t* kCueStreet = u"слышно улицу";
inline constexpr const char16_t* kCueLetter = u"показали письмо";
inline constexpr const char16_t* kCueNeedItem = u"клик на объект, куда надо применить предмет";
inline constexpr const char16_t* kCueSteps = u"звук шагов";
inline constexpr const char16_t* kCueStorage = u"открываем камеру хранения";
inline constexpr const char16_t* kCueChipTurn = u"кнопка - поворот фишки";
// Starts as the key begins to fade in and is stopped once the fade is over.
inline constexpr const char16_t* kCueFlowerKey = u"ключ-цветок вставляется";
// Played at latch steps 0 to 4; step 5 switches to the side locks' cue, which step 6 or later
// stops.
inline constexpr const char16_t* kCueLatches = u"звук защелок от цветка";
inline constexpr const char16_t* kCueSideLocks = u"боковые замки на сейфе открываются";
inline constexpr const char16_t* kCueSafeSlide = u"крышка сейфа разъезжается";
inline constexpr const char16_t* kCueSafeTop = u"верхняя крышка сейфа открывается (там где клевер)";
// Registered by the game scene itself.
inline constexpr const char16_t* kCuePaper = u"когда берем что-то бумажное";

} // namespace level03
