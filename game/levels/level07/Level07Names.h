/*
 * Gives the hut's code one spelling for its screen ids and cue names, so a call such as GoToScreen
 * or Cue takes a constant instead of a repeated literal. The constants are inline, so every source
 * file that includes them shares one definition. They are plain char16_t pointers: comparing two
 * with == compares addresses, and a text comparison needs a string or string_view on one side.
 * Event names such as book1_state are written out where they are used.
 */
#pragma once

#include <string>
#include <vector>

// The names the hut's script uses: screens, cues and the events it reads or writes itself.
namespace level07 {

inline constexpr const char16_t* kScrRoom = u"id_room";
inline constexpr const char16_t* kScrShkaf = u"id_shkaf";
inline constexpr const char16_t* kScrPodval = u"id_podval";
inline constexpr const char16_t* kScrSafe = u"id_safe";

// The frames over the cupboard that collect the papers' group.
inline constexpr const char16_t* kCoPaperFrames = u"prog_ani_00__1";

// The Cyrillic text is the value passed on, not a label, so the file's encoding must be the one
// the compiler reads.
inline constexpr const char16_t* kCueAmbient = u"звуки окружения";
inline constexpr const char16_t* kCueKnightArmOut = u"выдвигаем руку рыцаря";
inline constexpr const char16_t* kCueBasketLid = u"открыли крышку в корзине";
inline constexpr const char16_t* kCueFramesFilled = u"вставили в рамку картинки ученых";
inline constexpr const char16_t* kCueClockMoved = u"отъехали часы";
inline constexpr const char16_t* kCueGloveboxClosed = u"клик на закрытый бардачок";
inline constexpr const char16_t* kCueGloveboxOpened = u"открыли бардачок";
inline constexpr const char16_t* kCueKnightClick = u"клик на доспех рыцаря";
inline constexpr const char16_t* kCueKnightHand = u"применили руку на рыцаря";
inline constexpr const char16_t* kCueKeyboardIn = u"вставили клавиатуру в машинку";
inline constexpr const char16_t* kCueTypewriter = u"машинка печатает шифр";
inline constexpr const char16_t* kCueAcid = u"кислота разъедает ржавчину";
inline constexpr const char16_t* kCueChestOpens = u"открывается сундук";
inline constexpr const char16_t* kCueRise = u"поднимается из подвала";
inline constexpr const char16_t* kCuePages = u"листаем страницы";
inline constexpr const char16_t* kCueRodOnBasket = u"удочку на корзину";
inline constexpr const char16_t* kCueRingsTurn = u"вращаем кольца";
inline constexpr const char16_t* kCueRingRight = u"правильно поставили кольцо";
inline constexpr const char16_t* kCueSluice = u"открывается/закрывается шлюз";
inline constexpr const char16_t* kCueIconPicked = u"выбрали фишку-иконку";
inline constexpr const char16_t* kCueUnlocked = u"механизм разблокировался";
inline constexpr const char16_t* kCueSafeDoor = u"открывается дверь сейфа";
inline constexpr const char16_t* kCueArrowTurns = u"стрелка поворачивается";
// Played for a use of any of the five books, while kCueRightBook needs book 1, 2 or 5 to have just
// come out.
inline constexpr const char16_t* kCueBookOut = u"высовываем книгу";
inline constexpr const char16_t* kCueRightBook = u"когда правильная книга вытащена";
inline constexpr const char16_t* kCueAllBooks = u"все книги правильно вытащены";

// The ten papers of the wardrobe's group, kept off the find list.
std::vector<std::u16string> PaperIds();

} // namespace level07
