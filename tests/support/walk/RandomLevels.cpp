/*
 * Keeps the random player's knowledge of the levels as one constant table and answers lookups in
 * it. The table is built on the first call that needs it and then shared, so the rows and pointers
 * handed out stay valid until the program's statics are destroyed. Searches go by scene first and
 * by start value second, because start values repeat from level to level. Each way on carries a
 * small predicate that reads a Reached, whose methods ask the comics seen so far or the live
 * level. A new level or start needs only a row here; the flat list of starts and the lookups
 * follow from it.
 */
#include "tests/support/walk/RandomLevels.h"

#include "engine/core/GameCodes.h"
#include "game/scene/GameScene.h"

namespace randomplay {
namespace {

// Faults met and mended earlier, each by the player with presses only.
constexpr const char* kHintCheckedInTheSweep =
    "the hint's choice checked while the collect-all sweep locked the panel (the checker's fault)";
constexpr const char* kEarlyCacheKey = "level 13's key taken before the lid slid";
// Five rows share this text: the lock room replays the script without a seed, while the door lock,
// the bank's start comics, the temple's last minigame and its fifth room each hold seed 3.
constexpr const char* kMenuOverOpeningDiary = "Escape just after the diary button: the menu over the opening diary";
constexpr const char* kDiaryHeldAtDiaryStart = "the hut's diary start: the diary opened by its button never closed";
constexpr const char* kBackPressedTwice = "the temple's green room: the back button pressed twice after the skip";
constexpr const char* kDiaryOverFinishComics = "the last minigame: the diary over the finish comics";
// Met by the player that leaves and continues, and mended.
constexpr const char* kSafeSavedAfterItsLatches = "the bank's safe saved after its latches, refused on Continue";
constexpr const char* kHerbsAfterALineElsewhere =
    "the camp: the keeper's line ending at the dig never started the herbs' collection";
constexpr const char* kRingTurnedAcrossTheLeftSide =
    "the hut's ring lock: a ring freed a turn on across the left side, its save refused on Continue";
// Met by the player that leaves and continues, and mended with the rule of where a press goes and
// the Back button hidden where it cannot leave.
constexpr const char* kBackOverTheMinigame =
    "the temple's minigames: Back over the open minigame changes the room under it; the save is refused";
constexpr const char* kSafeBackAfterItsLine =
    "the bank's safe: a press ending its help line, then Back: the room under the safe's mode; the save is refused";
constexpr const char* kDiaryOverTheContinuedRingLock =
    "the hut continued at its ring lock without its panels: the diary opened there does not close";
// Met at two starts with the same seed, 40: the bank's dynamite and the temple's green minigame.
// Only the bank's row names a script.
constexpr const char* kSidePanelAfterADroppedLine =
    "a minigame continued: its help line dropped by the side panel's DIARY leaves that button dead";
constexpr const char* kMenuAsAComicsEnds =
    "the temple: Escape as a comics ends opens the menu in its hand-over; the save is refused";
constexpr const char* kDiaryOverTheFirstLine =
    "the lock room after its start comics: the diary opened over the first line does not close";
// Met by the player that leaves and continues, and mended: the fifth room's opening, which the
// menu may open over, goes on from its save; the minigame panel asked to hide while it slid in
// stayed and let the menu open over the blue room's beam; the starts past the first room leave
// the ring there no more.
constexpr const char* kMenuOverTheHiddenPointer =
    "the temple: the menu opened over a cut-scene with the pointer hidden; the save is mended on Continue";
// Two rows of the blue start carry this one fault, with seeds 1 and 10, since one start can hold a
// fault more than once when different roads lead to it.
constexpr const char* kRingAgainAtTheBlueStart =
    "the temple's blue minigame start: the ring taken again starts a collection the save then loses";

// The player is part of what a seed means. With leaves, PlayRandomly draws extra random numbers,
// for presses during the load and for whether and where a burst leaves, so the same seed gives
// different presses. These rows must stay with presses only or their seeds lose the road to the
// fault. A seed of 0 means that only the script stands for the fault.
FaultRun Earlier(const char* fault, std::uint64_t seed, const char* script = nullptr) {
    return {.fault = fault, .seed = seed, .script = script, .player = PlayerKind::kPressesOnly};
}

// Leaves the player at its default, the one that leaves and continues, which is the player these
// seeds were found with. Table rows written out with .fault, .seed and .script get the same
// defaults, so both spellings mean the same.
FaultRun Mended(const char* fault, std::uint64_t seed, const char* script = nullptr) {
    return {.fault = fault, .seed = seed, .script = script};
}

// Start values are the numbers a level is asked for, not positions: the bar has only -1, the hut
// begins at 1 and the temple jumps from 7 to 666. A row without .seeds gets the header's default,
// seed 1; naming .seeds replaces it, so the temple's blue start lists 3 alone. Designated fields
// must keep the order of their declaration, .seeds before .faults. The predicates are plain
// function pointers, so their lambdas can capture nothing and must take all they need from the
// Reached.
std::vector<RandomLevel> BuildTable() {
    return {
        {kSceneLevel00Excavation,
         {{kSceneLevel002, "the teleport comics", [](const Reached& s) { return s.Seen({u"id_comics_teleport"}); }}},
         {{.value = 0, .what = "the dig site's room and tutorial"},
          {.value = 1, .what = "the dig site's start comics"}}},
        {kSceneLevel001,
         {{kSceneLevel003, "the farewell comics",
           [](const Reached& s) {
               return s.Seen({u"id_comics_finish", u"id_comics_finish_only_bye", u"id_comics_finish_without_bye"});
           }}},
         {{.value = -1, .what = "the bar's start comics"}}},
        {kSceneLevel002,
         {{kSceneLevel001, "every find taken and the door's lock open",
           [](const Reached& s) {
               return s.Event(u"key_steam_to_door_zamok") == 2 && s.Event(u"take_all_items_and_objects") == 1;
           }}},
         {{.value = 0, .what = "the lock room's opening", .faults = {Earlier(kHintCheckedInTheSweep, 1)}},
          {.value = 1,
           .what = "the lock room",
           .faults = {Earlier(kMenuOverOpeningDiary, 0, "menu_over_the_opening_diary.txt")}},
          {.value = 2, .what = "the lock room's door lock", .faults = {Earlier(kMenuOverOpeningDiary, 3)}},
          {.value = 3,
           .what = "the lock room's start comics",
           .faults = {Earlier(kHintCheckedInTheSweep, 1),
                      Mended(kDiaryOverTheFirstLine, 7, "diary_over_the_first_line.txt")}}}},
        {kSceneLevel003,
         {{kSceneLevel004Smithy, "the end comics", [](const Reached& s) { return s.Seen({u"id_comics_bank_end"}); }}},
         {{.value = 0,
           .what = "the bank's dynamite",
           .faults = {Mended(kSidePanelAfterADroppedLine, 40, "side_panel_after_the_timers_line.txt")}},
          {.value = 1, .what = "the bank"},
          {.value = 2,
           .what = "the bank's safe",
           .faults = {{.fault = kSafeSavedAfterItsLatches, .seed = 3, .script = "safe_saved_after_its_latches.txt"},
                      Mended(kSafeBackAfterItsLine, 6, "safe_back_after_its_line.txt")}},
          {.value = 3, .what = "the bank's start comics", .faults = {Earlier(kMenuOverOpeningDiary, 3)}},
          {.value = 4, .what = "the bank's entry comics"},
          {.value = 5, .what = "the bank's farewell comics"}}},
        {kSceneLevel004Smithy,
         {{kSceneLevel005Sheriff, "the finish comics", [](const Reached& s) { return s.Seen({u"id_comics_finish"}); }}},
         {{.value = 0, .what = "the smithy's forge"},
          {.value = 1, .what = "the smithy's lever board"},
          {.value = 2, .what = "the smithy's start comics"},
          {.value = 3, .what = "the smithy's finish comics"},
          {.value = 4, .what = "the smithy's second room"}}},
        {kSceneLevel005Sheriff,
         {{kSceneLevel006Railroad, "the finish comics",
           [](const Reached& s) { return s.Seen({u"id_comics_finish"}); }}},
         {{.value = 0, .what = "the sheriff's office"},
          {.value = 1, .what = "the sheriff's candle box"},
          {.value = 2, .what = "the sheriff's start comics"},
          {.value = 3, .what = "the sheriff's ring lock"},
          {.value = 4, .what = "the sheriff's finish comics"}}},
        {kSceneLevel006Railroad,
         {{kSceneLevel07Hut, "the finish comics", [](const Reached& s) { return s.Seen({u"id_comics_finish"}); }}},
         {{.value = 0, .what = "the railway's yard"},
          {.value = 1, .what = "the rail puzzle"},
          {.value = 2, .what = "the railway's start comics"},
          {.value = 3, .what = "the railway's finish comics"}}},
        {kSceneLevel07Hut,
         {{kSceneLevel08Indians, "the chest open and the diary read",
           [](const Reached& s) { return s.Event(u"sunduk_state") == 2 && s.Event(u"see_dnevnik") != 0; }}},
         {{.value = 1,
           .what = "the hut",
           .faults = {Mended(kDiaryOverTheContinuedRingLock, 17, "diary_over_the_continued_ring_lock.txt")}},
          {.value = 2,
           .what = "the hut's ring lock",
           .faults =
               {{.fault = kRingTurnedAcrossTheLeftSide, .seed = 17, .script = "ring_turned_across_the_left_side.txt"}}},
          // The fault's script replays in the hut's own run.
          {.value = 3, .what = "the hut's diary", .faults = {Earlier(kDiaryHeldAtDiaryStart, 2)}}}},
        {kSceneLevel08Indians,
         {{kSceneLevel13HutReturn, "the detonator given",
           [](const Reached& s) { return s.Event(u"give_detonator") == 4; }}},
         {{.value = 0,
           .what = "the camp",
           .faults =
               {{.fault = kHerbsAfterALineElsewhere, .seed = 13, .script = "herbs_after_the_line_at_the_dig.txt"}}},
          {.value = 1, .what = "the camp's start comics", .faults = {Earlier(kHintCheckedInTheSweep, 3)}},
          {.value = 2, .what = "the camp's letter", .faults = {Earlier(kHintCheckedInTheSweep, 3)}}}},
        {kSceneLevel09Mine,
         {{kSceneLevel10Temple, "the finish comics", [](const Reached& s) { return s.Seen({u"id_comics_finish"}); }}},
         {{.value = 0, .what = "the mine"},
          {.value = 1, .what = "the mine's start comics"},
          {.value = 2, .what = "the gear puzzle"}}},
        {kSceneLevel10Temple,
         {{kSceneLevel11IndiansReturn, "the key item's comics",
           [](const Reached& s) { return s.Seen({u"id_comics_treu"}); }},
          {kSceneMainMenu, "the finish comics and the closing title",
           [](const Reached& s) { return s.Seen({u"id_comics_finish"}) || s.startValue == 7; }}},
         {{.value = 0,
           .what = "the temple's first room",
           // Its script went through the menu the mend no longer opens in that hand-over; the
           // temple's early-press program run holds the case.
           .faults = {Mended(kMenuAsAComicsEnds, 29)}},
          {.value = 1, .what = "the temple's start comics", .faults = {Mended(kMenuAsAComicsEnds, 29)}},
          {.value = 2,
           .what = "the temple's blue minigame",
           .seeds = {3},
           // Their scripts went through the ring and the menu that the mends no longer offer there;
           // the seeds hold the cases.
           .faults = {Mended(kRingAgainAtTheBlueStart, 1), Mended(kRingAgainAtTheBlueStart, 10),
                      Mended(kMenuOverTheHiddenPointer, 2)}},
          {.value = 3,
           .what = "the temple's green minigame",
           .seeds = {2},
           .faults = {Earlier(kBackPressedTwice, 2, "back_pressed_twice_after_the_green_skip.txt"),
                      Mended(kBackOverTheMinigame, 1, "back_over_the_green_minigame.txt"),
                      Mended(kBackOverTheMinigame, 3), Mended(kSidePanelAfterADroppedLine, 40)}},
          {.value = 4,
           .what = "the temple's red minigame",
           .seeds = {2},
           .faults = {Mended(kBackOverTheMinigame, 1, "back_over_the_green_minigame.txt"),
                      Mended(kBackOverTheMinigame, 3)}},
          {.value = 5,
           .what = "the temple's spiders' room",
           .seeds = {2},
           .faults = {Mended(kBackOverTheMinigame, 1), Mended(kBackOverTheMinigame, 3)}},
          {.value = 6,
           .what = "the temple's last minigame",
           .seeds = {2},
           .faults = {Earlier(kMenuOverOpeningDiary, 3),
                      Earlier(kDiaryOverFinishComics, 1, "diary_over_the_finish_comics.txt"),
                      Mended(kBackOverTheMinigame, 1, "back_over_the_last_minigame.txt")}},
          {.value = 7, .what = "the temple's closing title"},
          {.value = 666,
           .what = "the temple's fifth room",
           .faults = {Earlier(kMenuOverOpeningDiary, 3),
                      Mended(kMenuOverTheHiddenPointer, 7, "menu_over_the_fifth_rooms_skip.txt")}}}},
        // Started here, the camp has no side save of the temple to go back to.
        {kSceneLevel11IndiansReturn,
         {{kSceneLevel10Temple, "the crystals' group item taken",
           [](const Reached& s) { return s.PickedUp(u"kit_group"); }}},
         {{.value = 0, .what = "the camp again"}, {.value = 1, .what = "the camp again's start comics"}},
         "the temple's side save could not be read"},
        {kSceneLevel12BarReturn,
         {{kSceneLevel09Mine, "the key taken or the finish comics",
           [](const Reached& s) { return s.Seen({u"id_comics_finish"}) || s.PickedUp(u"kit_00__1"); }}},
         {{.value = 0, .what = "the bar again"}, {.value = 1, .what = "the bar again's finish comics"}}},
        {kSceneLevel13HutReturn,
         {{kSceneLevel12BarReturn, "every statuette down and the cache open",
           [](const Reached& s) { return s.Event(u"kryshka_state") == 2; }}},
         {{.value = 0,
           .what = "the hut again",
           .faults = {Earlier(kEarlyCacheKey, 1, "early_cache_key.txt"), Earlier(kEarlyCacheKey, 4)}}}},
    };
}

} // namespace

// One id out of the list is enough. The bar's way on passes three finish comics and holds as soon
// as one of them was seen. An empty list gives false.
bool Reached::Seen(std::initializer_list<const char16_t*> ids) const {
    // The set holds std::u16string, so each lookup builds a string from the pointer; an id must
    // therefore be a real zero-terminated text, not null.
    for (const char16_t* id : ids)
        if (comicsSeen.count(id) != 0)
            return true;
    return false;
}

// Reads the level's event store at the moment of the call, so the level behind the reference must
// still be alive. The predicates compare exact stages: the lock room's way on needs 2 for the
// door's lock and 1 for the finds, and a lock at 1 does not count.
int Reached::Event(const char16_t* name) const {
    return level.GetEventStore().GetEventValue(name);
}

// Asks the level itself about the item, unlike Seen, which looks in the set of comics gathered
// outside the level.
bool Reached::PickedUp(const char16_t* id) const {
    return level.IsItemPickedUp(id);
}

const std::vector<RandomLevel>& RandomLevels() {
    // A local static is built once, at the first call, even with several threads. Code that runs
    // while other files' globals are being set up can therefore use the table already.
    static const std::vector<RandomLevel> levels = BuildTable();
    return levels;
}

const RandomLevel* FindRandomLevel(int scene) {
    // Bound by reference on purpose: the address returned is that of the table's own row, where a
    // copy would be gone on return.
    for (const RandomLevel& level : RandomLevels())
        if (level.scene == scene)
            return &level;
    // Callers must expect null; the run's warning check, for one, tests the row before it reads
    // startWarning.
    return nullptr;
}

// Flattens the table level by level, so the order follows the rows: entries 0 and 1 are the dig
// site's, 2 is the bar's, 3 to 6 the lock room's. A row put in earlier shifts the positions of
// those after it.
const std::vector<LevelStart>& LevelStarts() {
    static const std::vector<LevelStart> starts = [] {
        std::vector<LevelStart> all;
        for (const RandomLevel& level : RandomLevels())
            for (const StartRow& row : level.starts)
                all.push_back({row.what, level.scene, row.value});
        return all;
    }();
    return starts;
}

// The row does not know its scene, so the scene comes from the argument. The temple with 666 gives
// "the temple's fifth room"; the temple with 8 gives nothing.
std::optional<LevelStart> FindLevelStart(int scene, int value) {
    if (const StartRow* row = FindStartRow(scene, value))
        return LevelStart{row->what, scene, value};
    // An empty optional is needed because no start value is free to mean "none": both 0 and -1 are
    // real starts.
    return std::nullopt;
}

// The pointer leads into the shared table, so callers may keep it but not free it.
const StartRow* FindStartRow(int scene, int value) {
    if (const RandomLevel* level = FindRandomLevel(scene))
        for (const StartRow& row : level->starts)
            if (row.value == value)
                return &row;
    // Reached both for a scene outside the table and for a known scene without that value, such as
    // the hut with 0; the caller cannot tell the two apart.
    return nullptr;
}

std::string StartText(const LevelStart& start) {
    // The sign is kept, so scene 7 with value -1 becomes "7:-1". The run's header writes this text
    // into the command that replays the script, so its form must stay what VORREL_START takes.
    return std::to_string(start.scene) + ":" + std::to_string(start.value);
}

} // namespace randomplay
