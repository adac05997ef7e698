// The hut's tables and small rules, apart from the scene.
#include "game/levels/level13/Level13Names.h"

#include <initializer_list>

namespace level13 {

namespace {

bool IsOneOf(std::u16string_view id, std::initializer_list<std::u16string_view> ids) {
    for (const std::u16string_view candidate : ids) {
        if (id == candidate)
            return true;
    }
    return false;
}

HintAnswer Refuse() {
    // Result 1 makes the scene say its refusal, so mode, target and point stay unused.
    return {1, 0, HintTarget::kNone, {}};
}
HintAnswer At(int mode, PointF point) {
    return {2, mode, HintTarget::kPoint, point};
}
HintAnswer FromInventoryTo(PointF point) {
    // Carries just the end point; ShowLevelHint puts the item's slot in front of it.
    return {2, 2, HintTarget::kInventoryToPoint, point};
}
HintAnswer ToBack() {
    // The point stays empty because the scene asks for the back button's place when it shows the
    // hint.
    return {2, 6, HintTarget::kBackPoint, {}};
}

} // namespace

std::vector<std::u16string> GluePieceIds() {
    return {u"mod_it_00", u"mod_it_01", u"mod_it_02",    u"mod_it_03",    u"mod_it_04",
            u"mod_it_05", u"mod_it_06", u"mod_it_00__1", u"mod_it_01__1", u"mod_it_02__1"};
}

int PostamentOf(std::u16string_view contact) {
    // The index is the row in kPostaments, which callers use to reach the matching events and
    // statuette.
    for (std::size_t i = 0; i < kPostaments.size(); ++i) {
        if (contact == kPostaments[i].contact)
            return static_cast<int>(i);
    }
    return -1;
}

bool IsStatuette(std::u16string_view item) {
    for (const Postament& postament : kPostaments) {
        if (item == postament.statuette)
            return true;
    }
    return false;
}

PointF MovedWhole(PointF from, int dx, int dy) {
    // Each coordinate is cut to a whole number before the shift is added: (200.9, 50.9) moved by
    // (-184, 6) gives (16, 56).
    return {static_cast<float>(static_cast<int>(from.x) + dx), static_cast<float>(static_cast<int>(from.y) + dy)};
}

bool StepsOnScreenChange(std::u16string_view from, std::u16string_view to) {
    // Entering the room sounds unless it is from the cupboard screen, and entering the second
    // cellar screen sounds unless it is from the first.
    return (to == kScrRoom && from != kScrShkaf) || (to == kScrPodval2 && from != kScrPodval1);
}

HintAnswer LevelHintFor(std::u16string_view item, std::u16string_view screen, int takeBadFonarik, int podvalEnter) {
    // The tests run from top to bottom and the first match wins, so their order is part of the
    // rules. An answer of {} has result 0 and leaves the hint to the scene's base answer.
    if (item.empty())
        return {};
    const bool statuetteOrGlue =
        IsOneOf(item, {u"kit_01__3", u"kit_02__3", u"kit_03__3", u"kit_01", u"kit_00__1", kItemGlue});
    if (item == u"kit_00" && takeBadFonarik == 0)
        return Refuse();
    if (statuetteOrGlue && screen == kScrPodval2)
        return At(6, {198.0f, 104.0f});
    if (statuetteOrGlue && screen == kScrRoom)
        return At(6, {637.0f, 272.0f});
    // The glue is no statuette, so on this screen it passes through the loop and ends without a
    // hint of the level's own.
    if (screen == kScrShkaf) {
        // Each statuette leads to its own postament.
        for (const Postament& postament : kPostaments) {
            if (item != postament.statuette)
                continue;
            // One place per row of kPostaments, in the same order; reordering either table alone
            // would send statuettes to the wrong postament.
            static constexpr PointF kPlaces[] = {
                {332.0f, 410.0f}, {417.0f, 411.0f}, {499.0f, 412.0f}, {584.0f, 411.0f}, {671.0f, 413.0f}};
            // The row number comes from the element's address, which works because the loop takes
            // references into the array. kit_02__3 is row 2 and leads to (499, 412).
            return FromInventoryTo(kPlaces[&postament - kPostaments.data()]);
        }
    }
    if (item == u"kit_00__3" && screen == kScrPodval2)
        return At(6, {198.0f, 104.0f});
    if (item == u"kit_00__3" && screen == kScrShkaf)
        return ToBack();
    // Stands before the screen tests for this item, so below 2 it is refused on every screen.
    if (item == u"kit_02" && podvalEnter < 2)
        return Refuse();
    if (item == u"kit_02" && screen == kScrRoom)
        return At(6, {79.0f, 356.0f});
    if (item == u"kit_02" && screen == kScrShkaf)
        return ToBack();
    return {};
}

HintAnswer ItemHintFor(std::u16string_view item, std::u16string_view screen, int shkafOpenState) {
    if (item.empty())
        return {};
    const bool hiddenInCupboard = IsOneOf(item, {kItemCacheKey, kItemFlashlight, u"kit_00__1"});
    // Until the cupboard's event reaches 6 these three items give the same point on every screen,
    // so this must come before the screen tests.
    if (hiddenInCupboard && shkafOpenState < 6)
        return At(0, {250.0f, 377.0f});
    // With the cupboard open, the room leads to the same point LevelHintFor gives there for the
    // statuettes and the glue.
    if (hiddenInCupboard && screen == kScrRoom)
        return At(6, {637.0f, 272.0f});
    if (item == kItemFlashlight && screen == kScrShkaf)
        return At(0, {404.0f, 577.0f});
    if (item == u"kit_00__1" && screen == kScrShkaf)
        return At(0, {639.0f, 572.0f});
    // Items not listed here fall through to the tests below, none of which accepts this screen,
    // and so get no answer.
    if (screen == kScrPodval2) {
        if (item == u"kit_01__3")
            return At(0, {667.0f, 392.0f});
        if (item == u"kit_02__3")
            return At(0, {468.0f, 605.0f});
        if (item == u"kit_03__3")
            return At(0, {295.0f, 228.0f});
    }
    if (item == u"kit_01" && screen == kScrRoom)
        return At(0, {451.0f, 467.0f});
    if (item == u"kit_01" && screen == kScrShkaf)
        return ToBack();
    if (item == u"kit_02" && screen == kScrRoom)
        return At(0, {810.0f, 415.0f});
    if (item == u"kit_02" && screen == kScrShkaf)
        return ToBack();
    return {};
}

} // namespace level13
