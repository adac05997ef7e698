// The office's hints: for an empty hand or an inventory item, the first rule whose terms hold
// and whose screen it names shows its hint; a rule that names another screen passes on.
#include "game/levels/level05/Level05Names.h"
#include "game/levels/level05/Level05Scene.h"
#include "game/scene/ScreenItem.h"

using namespace level05;

namespace {

// Its x doubles as the "still looking" mark in the matches rule's candle search, so no entry of
// kCandlePoints may have an x of -100.
constexpr PointF kNoCandle{-100.0f, -100.0f};

// The link that leads into the screen, searched from the given link down.
const CSubScreen* FindLinkTo(const CSubScreen* link, const CGameScreen* target) {
    if (!link || !link->GetScreen())
        return nullptr;
    // Depth first: this link is tested before those below it, and the first match wins. A null
    // target never matches, because the link's screen was found non-null above.
    if (link->GetScreen() == target)
        return link;
    for (const std::unique_ptr<CSubScreen>& below : link->GetScreen()->subScreens) {
        if (const CSubScreen* found = FindLinkTo(below.get(), target))
            return found;
    }
    return nullptr;
}

} // namespace

PointF Level005Scene_Sherif::WayToRoom2() {
    const CSubScreen* link = FindLinkTo(GetRootLink(), FindScreen(kScrRoom2, GetRootScreen()));
    return link ? link->hintEnterPosition : PointF{};
}

// Looks up the link that leads into the current screen's parent. With no current screen, or no
// link found, the point is PointF{}, as in WayToRoom2.
PointF Level005Scene_Sherif::WayBack() {
    const CGameScreen* current = GetCurrentScreen();
    const CSubScreen* link = current ? FindLinkTo(GetRootLink(), current->parentScreen) : nullptr;
    return link ? link->hintEnterPosition : PointF{};
}

// A null item, or one without an inventory slot, leaves the point at 512, 384; otherwise
// GetSlotPositionInt overwrites both numbers.
PointF Level005Scene_Sherif::ItemPlace(const CScreenItem* item) {
    const int slot =
        item ? InterfacePanelScene::FindItemSlot(const_cast<CScreenItem*>(item), kListInventory, true) : -1;
    int x = 512;
    int y = 384;
    if (slot != -1)
        InterfacePanelScene::GetSlotPositionInt(kListInventory, true, slot, x, y);
    return {static_cast<float>(x), static_cast<float>(y)};
}

// The base runs first on every call, and its result is returned when no rule below answers. A rule
// that points returns 2, the spoken refusal returns 1. Order matters, since an earlier rule hides
// a later one that also fits.
int Level005Scene_Sherif::ShowLevelHint(CScreenItem* item) {
    const int fallback = GameScene::ShowLevelHint(item);
    const std::u16string none(kScrNone);
    // A named string, so that id can stay a reference for an empty hand too.
    const std::u16string& id = item ? item->id : none;
    const bool empty = item == nullptr;
    const bool room = IsCurrentScreen(kScrRoom);
    const bool room2 = IsCurrentScreen(kScrRoom2);
    const bool safe = IsCurrentScreen(kScrSafe);
    const bool levers = IsCurrentScreen(kScrRychags);
    const bool talking = EQelDialogScene::IsDialogRunning();
    const PointF back = InterfacePanelScene::GetBackButtonHintPoint();
    const auto hint = [this](int kind, std::vector<PointF> points) {
        PointHint(kind, points);
        return 2;
    };

    // In the room stage this leads an empty hand towards the levers while picture_move is 0. On
    // the safe screen it names no point and the later rules get their turn.
    if (empty && Event(kEvGameYaschik) >= 2 && Event(u"picture_move") == 0 && m_stage == kModeRoom) {
        if (room)
            return hint(6, {WayToRoom2()});
        if (room2)
            return hint(6, {{188.0f, 399.0f}});
        if (levers)
            return hint(0, {{526.0f, 441.0f}});
    }
    // Tested before any screen, so with the state at 0 the papers get the refusal everywhere and
    // never reach their pointing rule, which needs state 1.
    if (id == kItemPapers && Event(kEvYaschikState) == 0) {
        Say(u"id_dlg_cannot_use_now", -1, true);
        return 1;
    }
    if (id == u"id_kit_rychag") {
        if (room)
            return hint(6, {WayToRoom2()});
        if (room2)
            return hint(6, {{188.0f, 399.0f}});
    }
    // Leads outward from the levers: back button, then the way back from room2, then the spot in
    // the room itself.
    if (id == u"id_kit_01") {
        if (levers)
            return hint(6, {back});
        if (room2)
            return hint(6, {WayBack()});
        if (room)
            return hint(0, {{231.0f, 193.0f}});
    }
    if (id == u"id_kit_00") {
        if (levers)
            return hint(6, {back});
        if (room)
            return hint(6, {WayToRoom2()});
    }
    // Answers on every screen, so no empty-hand rule below is reached in the box stage.
    if (empty && m_stage == kModeBox)
        return hint(6, {back});
    if (empty && Event(kEvSafeUnlock) == 2 && Event(kEvRychagMove) == 0) {
        if (room2)
            return hint(6, {WayBack()});
        if (room)
            return hint(6, {{216.0f, 284.0f}});
        if (safe)
            return hint(0, {{491.0f, 185.0f}});
    }
    // For an item in hand the list holds two points: first the item's inventory slot, then where
    // to go or use it.
    if (id == kItemStar) {
        if (safe)
            return hint(7, {ItemPlace(item), back});
        if (room2)
            return hint(7, {ItemPlace(item), WayBack()});
        if (room)
            return hint(2, {ItemPlace(item), {526.0f, 374.0f}});
    }
    if (id == kItemPapers && !talking && Event(kEvYaschikState) == 1) {
        if (room2)
            return hint(7, {ItemPlace(item), WayBack()});
        // The second point follows the stage: 611, 350 inside the box, 284, 501 otherwise.
        if (room)
            return hint(2, {ItemPlace(item), m_stage == kModeBox ? PointF{611.0f, 350.0f} : PointF{284.0f, 501.0f}});
    }
    if (id == kItemMatches && !talking) {
        if (room2)
            return hint(7, {ItemPlace(item), WayBack()});
        if (room && m_stage == kModeRoom)
            return hint(2, {ItemPlace(item), {284.0f, 501.0f}});
        if (room && m_stage == kModeBox && m_boxState == kBoxGlassOn)
            return hint(2, {ItemPlace(item), {537.0f, 354.0f}});
        if (room && m_stage == kModeBox && m_boxState == kBoxCandles) {
            PointF candle = kNoCandle;
            // Takes the first unlit candle: with only m_candleLit[0] set, i = 0 is passed over, i
            // = 1 gives kCandlePoints[1], and the changed x ends the loop.
            for (std::size_t i = 0; i < 3 && candle.x == kNoCandle.x; ++i) {
                if (!m_candleLit[i])
                    candle = kCandlePoints[i];
            }
            return hint(2, {ItemPlace(item), candle});
        }
    }
    if (empty && Event(kEvYaschikState) == 2 && m_stage == kModeRoom) {
        if (room2)
            return hint(6, {WayBack()});
        if (room)
            return hint(0, {{284.0f, 501.0f}});
    }
    // Takes over from the first rule once picture_move has left 0, and lasts until the safe event
    // reads 2.
    if (empty && m_stage == kModeRoom && Event(kEvGameYaschik) >= 2 && Event(u"picture_move") != 0 &&
        Event(kEvSafeUnlock) != 2) {
        if (room2)
            return hint(6, {WayBack()});
        if (room)
            return hint(0, {{216.0f, 284.0f}});
    }
    // Unlike the rules above, this one and the next do not look at the hand, so they also serve
    // items that found no rule of their own.
    if (m_stage == kModeRoom && Event(kEvSafeUnlock) >= 2 && Event(kEvRychagMove) == 0) {
        if (room2)
            return hint(6, {WayBack()});
        if (room)
            return hint(6, {{216.0f, 284.0f}});
        if (safe)
            return hint(0, {{487.0f, 185.0f}});
    }
    // Reached on room2 or in the room once kEvRychagMove is no longer 0; until then the rule above
    // answers there.
    if (m_stage == kModeRoom && Event(kEvSafeUnlock) >= 2 && Event(kEvStartSherifTake) == 0) {
        if (room2)
            return hint(6, {WayBack()});
        if (room)
            return hint(6, {{216.0f, 284.0f}});
    }
    return fallback;
}

int Level005Scene_Sherif::ShowLevelItemHint(CScreenItem* item) {
    const int fallback = GameScene::ShowLevelItemHint(item);
    // In the box stage any item is answered with the back button, before the star's own rules are
    // tried.
    if (m_stage == kModeBox && item) {
        PointHint(6, {InterfacePanelScene::GetBackButtonHintPoint()});
        return 2;
    }
    if (item && item->id == kItemStar) {
        if (IsCurrentScreen(kScrSafe)) {
            PointHint(6, {{609.0f, 461.0f}});
            return 2;
        }
        if (IsCurrentScreen(kScrRoom2)) {
            PointHint(6, {WayBack()});
            return 2;
        }
        if (IsCurrentScreen(kScrRoom)) {
            PointHint(6, {{216.0f, 284.0f}});
            return 2;
        }
        if (IsCurrentScreen(kScrRychags)) {
            PointHint(0, {{216.0f, 284.0f}});
            return 2;
        }
    }
    return fallback;
}
