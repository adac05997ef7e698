/*
 * Gathers the string keys through which the camp's code reaches its screens, contact objects,
 * items, files and sound cues. The scene and motion code pass these constants to lookups by id, so
 * a value has to match the loaded data character for character. Cue names work differently: the
 * scene's cue table pairs each with a sound file, and later calls play it by the same constant.
 * Being inline constexpr, the pointers can be included by several source files without clashing
 * definitions.
 */
#pragma once

// The names the camp's script uses: screens, contact objects, items, effects' files and cues.
namespace level08 {

inline constexpr const char16_t* kScrRoom = u"id_room";
inline constexpr const char16_t* kScrRaskopki = u"id_raskopki";
inline constexpr const char16_t* kScrIncave = u"id_incave";

// The tent: fire, cauldron, character, dog.
inline constexpr const char16_t* kCoFlame = u"spr_ani_00";
// Both flames are set up alike at the start: visible but at alpha 0, so that raising the alpha is
// what shows them.
inline constexpr const char16_t* kCoFlameDouble = u"spr_ani_00__1_double";
inline constexpr const char16_t* kCoSpirit = u"spr_ani_01";
inline constexpr const char16_t* kCoIm00 = u"im_00";
inline constexpr const char16_t* kCoFirePlace = u"cobj_00";
inline constexpr const char16_t* kCoSkin = u"cobj_01";
inline constexpr const char16_t* kCoChest = u"cobj_02";
inline constexpr const char16_t* kCoDrum = u"cobj_03";
// The suffix is part of the id: cobj_04 is the cauldron, cobj_04__1 the tree and cobj_04__2 the
// hammer. Dropping it would address another object.
inline constexpr const char16_t* kCoCauldron = u"cobj_04";
inline constexpr const char16_t* kCoCauldronFront = u"cobj_04_front";
inline constexpr const char16_t* kCoStand = u"cobj_06";
inline constexpr const char16_t* kCoDigPlace = u"cobj_07";
inline constexpr const char16_t* kCoSpade = u"cobj_08";
inline constexpr const char16_t* kCoBucket = u"cobj_09";
inline constexpr const char16_t* kCoLadle = u"cobj_11";
inline constexpr const char16_t* kCoIndeez = u"cobj_indeez";
inline constexpr const char16_t* kCoDogBad = u"cobj_dog_bad";
inline constexpr const char16_t* kCoDogShadowBad = u"cobj_dog_shadow_bad";
inline constexpr const char16_t* kCoDogGood = u"cobj_dog_good";
inline constexpr const char16_t* kCoDogShadowGood = u"cobj_dog_shadow_good";
inline constexpr const char16_t* kCoTransmitter = u"cobj_transmitter";
inline constexpr const char16_t* kCoHerbGroup = u"prog_ani_00_trava";
inline constexpr const char16_t* kCoPulse = u"prog_ani_02";
// Differs from the herb group's id only by that one's ending, so the whole string has to be
// compared, not a prefix.
inline constexpr const char16_t* kCoSwingBig = u"prog_ani_00";
inline constexpr const char16_t* kCoSwingSmall = u"prog_ani_01";

// The excavation: well, tree, saw, sky props.
inline constexpr const char16_t* kCoSorrelProp = u"cobj_00__1";
inline constexpr const char16_t* kCoWell = u"cobj_02__1";
inline constexpr const char16_t* kCoRisingBucket = u"cobj_03__1";
inline constexpr const char16_t* kCoTree = u"cobj_04__1";
inline constexpr const char16_t* kCoSaw = u"cobj_05__1";
inline constexpr const char16_t* kCoStaplesProp = u"cobj_07__1";
// The sky props are looked up from the root screen, not the current one, so they keep crossing
// whichever screen is shown.
inline constexpr const char16_t* kCoSkyProp1 = u"cobj_09__1";
inline constexpr const char16_t* kCoSkyProp2 = u"cobj_10__1";
inline constexpr const char16_t* kCoWellDrum = u"spr_ani_00__1";

// The cave: cacti, machete, staples, hammer.
inline constexpr const char16_t* kCoCactusLeft = u"cobj_00__2";
inline constexpr const char16_t* kCoMacheteA = u"cobj_01__2";
inline constexpr const char16_t* kCoMacheteB = u"cobj_02__2";
// The single staples that the strikes fade, cobj_07__2 to cobj_11__2, are named in the staples
// step table instead of here.
inline constexpr const char16_t* kCoStaplesPlace = u"cobj_03__2";
inline constexpr const char16_t* kCoHammer = u"cobj_04__2";
inline constexpr const char16_t* kCoCacti = u"cobj_12__2";

inline constexpr const char16_t* kItemSorrel = u"kit_schavel__2";
inline constexpr const char16_t* kItemCup = u"kit_03_cup";
inline constexpr const char16_t* kItemHerbs = u"kit_00_trava";
inline constexpr const char16_t* kItemScheme = u"kit_scheme";
inline constexpr const char16_t* kItemWellLoad = u"kit_01__1";
inline constexpr const char16_t* kItemWellBucket = u"kit_vedro__2";

// Init gives up at once when this file does not load.
inline constexpr const char16_t* kParamFile = u"levels/level08_init_params.xml";
// One file serves both overlays; each is a separate object with its own alpha.
inline constexpr const char16_t* kOverlayFile = u"interface1/black_point.xml";
// The paper lives in another level's folder, so moving or changing that file affects this letter
// too.
inline constexpr const char16_t* kLetterPaperFile = u"levels/level03_bank/room/first_mail.xml";
// Init fails without this font. Its warning spells the file name out again, so a rename has to be
// made in both places.
inline constexpr const char16_t* kLetterFontFile = u"myriadpro_cond_italyc_19_dnevnik.xml";

// The text is the key, Cyrillic included; the file's encoding must survive editing, or the
// literals change.
inline constexpr const char16_t* kCueSpirit = u"дух улетает из костра";
inline constexpr const char16_t* kCueRadio = u"звук рации от самолета";
inline constexpr const char16_t* kCueSkins = u"двишаем шкуры";
inline constexpr const char16_t* kCueDog = u"клик на собаку";
inline constexpr const char16_t* kCueChestClosed = u"клик на закрытый сундук";
inline constexpr const char16_t* kCueSpade = u"лопатой копаем землю";
inline constexpr const char16_t* kCueSaw = u"пилим дерево";
inline constexpr const char16_t* kCueTreeFalls = u"дерево падает";
inline constexpr const char16_t* kCueMachete = u"мачете рубим кактусы";
inline constexpr const char16_t* kCueHammer = u"молотком забиваем скобы";
inline constexpr const char16_t* kCueRope = u"привязали веревку к барабану";
inline constexpr const char16_t* kCueDrumUnwinds = u"барабан колодца раскрутился";
inline constexpr const char16_t* kCueDrumRewinds = u"барабан колодца закручивается обратно";
inline constexpr const char16_t* kCueSplash = u"звук удара ведра о воду";
// Registered as a loop and started once, on the frame the fire begins to grow.
inline constexpr const char16_t* kCueFire = u"загорается хворост в костер";
inline constexpr const char16_t* kCueChestOpens = u"открываем сундук";
inline constexpr const char16_t* kCueCauldronSet = u"установили казан";
inline constexpr const char16_t* kCuePourWater = u"выливаем воду в казан";
inline constexpr const char16_t* kCueThrowIn = u"кидаем в казан траву или щавель";
inline constexpr const char16_t* kCueBucketUsed = u"применили ведро с водой на казан";
inline constexpr const char16_t* kCueBrewReady = u"приготовился отвар";
inline constexpr const char16_t* kCueLadle = u"ковшом зачерпнули отвар";
inline constexpr const char16_t* kCueDogHealed = u"собака выздоровела";
// This cue and the tent's are the two surroundings loops, one for each place.
inline constexpr const char16_t* kCueExcavation = u"окружение на раскопках";
inline constexpr const char16_t* kCueTent = u"окружение в палатке";
inline constexpr const char16_t* kCueWalk = u"переходим по земле в другое место";
inline constexpr const char16_t* kCueLetter = u"появилось письмо";

} // namespace level08
