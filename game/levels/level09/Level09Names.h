/*
 * String constants shared by the scene's code: files to load, screen ids and cue names. A cue name
 * is a key and not a path; the scene's cue table pairs it with a sound file and flags, and playing
 * or stopping the cue uses the same constant. A new cue therefore needs both a constant here and a
 * row in that table.
 */
#pragma once

// The mine's files, screens and cues as its level data and sounds name them.
namespace level09 {

// Loaded first when the scene starts; if that fails, Init returns false before it creates
// anything.
inline constexpr const char16_t* kParamFile = u"levels/level09_init_params.xml";
// This picture and the two overlays below are added in CreateObjects, which keeps what each call
// returns in a member of its own.
inline constexpr const char16_t* kGroupPictureFile = u"levels/level09_shaxta/room02/group_picture.xml";
inline constexpr const char16_t* kLeftOverlayFile = u"levels/level09_shaxta/room02/left_top_for_waterfall.xml";
inline constexpr const char16_t* kDownOverlayFile = u"levels/level09_shaxta/room02/down_top_for_waterfall.xml";

inline constexpr const char16_t* kScrRoom = u"id_room";
inline constexpr const char16_t* kScrRoom2 = u"id_room2";
// On this screen the back button takes the ordinary route even in minigame mode.
inline constexpr const char16_t* kScrKareta = u"id_kareta";

// Shares its sound file with kCueWater but has the kCueEffects flag as well, so the two stay
// separate cues.
inline constexpr const char16_t* kCueAmbient = u"звуки окружения";
inline constexpr const char16_t* kCuePapers = u"бумаги вниз сдвинули";
inline constexpr const char16_t* kCueScissors = u"ножницами режем";
inline constexpr const char16_t* kCueBoomerangHit = u"бумеранг ударяется о ведро";
inline constexpr const char16_t* kCueCrystalOut = u"кристалл выпал из ведра и стунулся о землю";
inline constexpr const char16_t* kCuePickaxe = u"кайло бьет по кристаллу";
inline constexpr const char16_t* kCueRedCrystal = u"красный кристалл падает на ящик";
inline constexpr const char16_t* kCueGreenCrystal = u"зеленый кристалл падает на землю";
inline constexpr const char16_t* kCueCrusher = u"дробилка опускается и дробит";
inline constexpr const char16_t* kCueCrushed = u"раздавила кристалл";
inline constexpr const char16_t* kCueHook = u"крюк цепляет лестницу";
inline constexpr const char16_t* kCueFloorLeverMoved = u"двигаем рычаг на полу";
inline constexpr const char16_t* kCueAxisUpDown = u"ось поднимается и опускается";
inline constexpr const char16_t* kCueAxisDocks = u"ось поднимается и стыкуется";
inline constexpr const char16_t* kCueLiftLever = u"рычаг возле лифта";
inline constexpr const char16_t* kCueLid = u"открывается деревянная крышка";
inline constexpr const char16_t* kCueLiftRises = u"шестеренка, вода, поднимается лифт";
inline constexpr const char16_t* kCueHammer = u"молоток сбивает доски";
inline constexpr const char16_t* kCueBoards = u"применили доски на сломанный лифт";
inline constexpr const char16_t* kCueBrokenLift = u"клик на сломанный лифт";
// A looping cue: the scene stops it when the swarm reports that it has settled or arrived.
inline constexpr const char16_t* kCueBugs = u"жуки полетели на ящик";
inline constexpr const char16_t* kCueBoxFire = u"ящик загорелся";
inline constexpr const char16_t* kCueShards = u"применили осколки на ящик";
inline constexpr const char16_t* kCueLiftArrived = u"приехал лифт";
// Played on each entry to the gear puzzle.
inline constexpr const char16_t* kCueSteps = u"звук шагов";
inline constexpr const char16_t* kCueDockFailed = u"звук неудачной стыковки";
inline constexpr const char16_t* kCueWater = u"начинает литься вода";
inline constexpr const char16_t* kCueWheel = u"крутится большое колесо";
inline constexpr const char16_t* kCueFloorLever = u"рычаг на полу";

} // namespace level09
