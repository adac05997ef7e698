#pragma once

#include "engine/audio/SoundCueTable.h"
#include "engine/scene/SpriteHolder.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The names and numbers of the hut's return: screens, cues, the postaments, the cache, the hint
// tables and the small rules the script applies, as plain data and functions so that the tables
// can be checked without a scene.
namespace level13 {

inline constexpr const char16_t* kParamFile = u"levels/level13_init_params.xml";

// The level's one stage (its saved "state"), in which the hut is drawn.
inline constexpr int kStageRoom = 0;

inline constexpr std::u16string_view kScrRoom = u"id_room";
inline constexpr std::u16string_view kScrShkaf = u"id_shkaf";
inline constexpr std::u16string_view kScrPodval1 = u"id_podval1";
inline constexpr std::u16string_view kScrPodval2 = u"id_podval2";

inline constexpr const char16_t* kCueBrick = u"поворот кирпича в камине";
inline constexpr const char16_t* kCueMechanism = u"внутренний механизм шкафа";
inline constexpr const char16_t* kCueCupboardSinks = u"шкаф опускается";
inline constexpr const char16_t* kCueCover = u"отодвинули покрывало на диване";
inline constexpr const char16_t* kCueAmbience = u"окружение за окном";
inline constexpr const char16_t* kCueStone = u"отодвинули камень на земле";
inline constexpr const char16_t* kCueAxeTable = u"бьем топором по столешнице";
inline constexpr const char16_t* kCueAxeEarth = u"топором отбиваем кусок земли";
inline constexpr const char16_t* kCueRazor = u"бритвой разрезаем ткань";
inline constexpr const char16_t* kCueStatuettePlaced = u"статуэтку ставим на постамент";
inline constexpr const char16_t* kCueFlashlight = u"применяем рабочим фонариком на темный подвал";
inline constexpr const char16_t* kCueNoGlue = u"статуэтку на постамент без клея";
inline constexpr const char16_t* kCueGlue = u"применяем клей на постамент";
inline constexpr const char16_t* kCueStatuetteSinks = u"статуэтка опускается";
inline constexpr const char16_t* kCueLatch = u"звук защелки";
inline constexpr const char16_t* kCueLid = u"крышка тайника отъехала";
inline constexpr const char16_t* kCueLidEnd = u"крышка тайника отъехала конец";
inline constexpr const char16_t* kCueSteps = u"звук шагов";

// Init registers them in this order; only the window's ambience loops and plays at once.
inline constexpr std::array<SoundCueRow, 18> kCues{{
    {kCueBrick, u"sounds/01/sg_022.ogg", 0},
    {kCueMechanism, u"sounds/01/sg_014.ogg", 0},
    {kCueCupboardSinks, u"sounds/01/sg_012.ogg", 0},
    {kCueCover, u"sounds/01/sg_007.ogg", 0},
    {kCueAmbience, u"sounds/01/s9_008.ogg", kCueEffects | kCueLoop | kCueAutoplay},
    {kCueStone, u"sounds/01/sg_007.ogg", 0},
    {kCueAxeTable, u"sounds/01/sg_020.ogg", 0},
    {kCueAxeEarth, u"sounds/01/s9_002.ogg", 0},
    {kCueRazor, u"sounds/01/sg_031.ogg", 0},
    {kCueStatuettePlaced, u"sounds/01/sg_009.ogg", 0},
    {kCueFlashlight, u"sounds/01/sg_009.ogg", 0},
    {kCueNoGlue, u"sounds/01/sg_003.ogg", 0},
    {kCueGlue, u"sounds/01/sg_009.ogg", 0},
    {kCueStatuetteSinks, u"sounds/01/sg_013.ogg", 0},
    {kCueLatch, u"sounds/01/sg_014.ogg", 0},
    {kCueLid, u"sounds/01/sg_007.ogg", 0},
    {kCueLidEnd, u"sounds/01/sg_020.ogg", 0},
    {kCueSteps, u"sounds/01/sg_015.ogg", 0},
}};

// The ten pieces collected into the glue: kept off the ordinary find list and collected as a group.
std::vector<std::u16string> GluePieceIds();
inline constexpr const char16_t* kItemGlue = u"kit_04__1";
inline constexpr const char16_t* kItemCacheKey = u"kit_03__1";
inline constexpr const char16_t* kItemCellarKey = u"kit_00__2";
inline constexpr const char16_t* kItemFlashlight = u"kit_01__1";
inline constexpr const char16_t* kCellarEntrance = u"cobj_18";

// ---- The cupboard ----
inline constexpr std::uint32_t kCupboardPauseMs = 1500;
inline constexpr std::uint32_t kCupboardSettleMs = 500;
inline constexpr std::uint32_t kMechanismDelayMs = 500;

// A timed step is over once strictly more than its wait has passed (unsigned: a clock that
// went back past the start reads as a long wait).
inline bool WaitOver(std::uint32_t now, std::uint32_t start, std::uint32_t waitMs) {
    return now - start > waitMs;
}

// ---- The postaments ----
struct Postament {
    const char16_t* contact;
    const char16_t* statuette;
    const char16_t* hiddenWhenPlaced;
    const char16_t* shownWhenPlaced;
    int sinkPx;
    const char16_t* stateEvent;
    const char16_t* roomStateEvent;
};
inline constexpr std::array<Postament, 5> kPostaments{{
    {u"cobj_00__1", u"kit_03__3", u"cobj_08", u"cobj_13", 60, u"postament1_state", u"postament1_room_state"},
    {u"cobj_01__1", u"kit_00__1", u"cobj_09", u"cobj_14", 60, u"postament2_state", u"postament2_room_state"},
    {u"cobj_02__1", u"kit_02__3", u"cobj_10", u"cobj_15", 59, u"postament3_state", u"postament3_room_state"},
    {u"cobj_03__1", u"kit_01__3", u"cobj_11", u"cobj_16", 57, u"postament4_state", u"postament4_room_state"},
    {u"cobj_04__1", u"kit_01", u"cobj_12", u"cobj_17", 59, u"postament5_state", u"postament5_room_state"},
}};
inline constexpr int kSinkMs = 1500;
// The postament whose contact object this is; -1 for none.
int PostamentOf(std::u16string_view contact);
// One of the five statuettes.
bool IsStatuette(std::u16string_view item);
// The contact object's end point after moving by (dx, dy) from (x, y), truncated to whole pixels.
PointF MovedWhole(PointF from, int dx, int dy);

// The replies to a statuette on the wrong postament, in turn.
inline constexpr std::array<const char16_t*, 3> kWrongReplies{u"id_dlg_statuetka_ne_tuda", u"id_dlg_statuetka_ne_tuda1",
                                                              u"id_dlg_statuetka_ne_tuda2"};
inline int NextReplyIndex(int count) {
    return count >= 2 ? 0 : count + 1;
}

// ---- The cache ("kryshka_state") ----
inline constexpr int kCacheClosed = 0;
inline constexpr int kCacheWaiting = 100;
inline constexpr int kCacheLastLatch = 95;
inline constexpr int kCacheSliding = 1;
inline constexpr int kCacheOpen = 2;
inline constexpr std::uint32_t kCacheFirstWaitMs = 1000;
inline constexpr std::uint32_t kLatchWaitMs = 500;
inline constexpr int kLidMs = 1500;
inline constexpr int kLidDx = -184;
inline constexpr int kLidDy = 6;
inline constexpr std::array<const char16_t*, 5> kLatches{u"cobj_05__1", u"cobj_06__1", u"cobj_07__1", u"cobj_08__1",
                                                         u"cobj_09__1"};
inline constexpr const char16_t* kLid = u"cobj_10__1";

// ---- Scenery ----
struct Cloud {
    const char16_t* id;
    int y;
    int firstMs;
    int laterMs;
};
// Updated in this order; the window list holds them in the reverse one.
inline constexpr std::array<Cloud, 3> kClouds{{
    {u"cobj_19", 112, 60000, 92000},
    {u"cobj_20", 117, 100000, 108000},
    {u"cobj_21", 159, 70000, 100000},
}};
inline constexpr int kCloudStartX = 653;
inline constexpr int kCloudEndX = 1024;

// A faded screen change asks this twice (at the start and at the end of the fade) and the
// toggle lets only the first call sound; whether that call plays the steps.
bool StepsOnScreenChange(std::u16string_view from, std::u16string_view to);

// ---- Hints ----
// Where a hint leads: a fixed point, the item's inventory place or the point by the back button.
enum class HintTarget { kNone, kPoint, kInventoryToPoint, kBackPoint };
struct HintAnswer {
    int result = 0; // 0 the game scene looks, 1 a refusal dialogue, 2 a hint shown
    int mode = 0;
    HintTarget target = HintTarget::kNone;
    PointF point{};
};
// The find and use hint of an item (null item: empty id never matches).
HintAnswer LevelHintFor(std::u16string_view item, std::u16string_view screen, int takeBadFonarik, int podvalEnter);
// The item-location hint of a find-list entry.
HintAnswer ItemHintFor(std::u16string_view item, std::u16string_view screen, int shkafOpenState);
// The held statuettes hang 20 px to the right of the pointer.
inline constexpr float kHeldStatuetteShift = 20.0f;

} // namespace level13
