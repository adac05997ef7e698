#pragma once

#include <string>
#include <vector>

class CScreenItem;

// One entry of the find list as the game scene builds it: places 0 to 6 are on the paper,
// later records wait for a place.
struct FindListRecord {
    std::u16string name; // the item's title
    int count = 1;
    bool enabled = true;
    bool locked = false;
    // Always one item, owned by its screen.
    std::vector<CScreenItem*> items;

    CScreenItem* Item() const { return items.empty() ? nullptr : items.front(); }
};

// A swap of two find-list places; replayed so that the order stays from one rebuild to the next.
struct FindListSwap {
    int first = 0;
    int second = 0;
    bool operator==(const FindListSwap&) const = default;
};
