/*
 * Applies each call to a whole row of items and does the one-time measuring and centring after
 * their first update. Loading replaces placeholder items with real ones, so settings that belong
 * to an item or its object have to be made after it. The group wraps a non-centred array and marks
 * the items themselves as centred, which leaves the centring to each item's own first update.
 */
#include "game/items/AniArray.h"

#include <cstddef>

// A count below zero is taken as 0. The items start as copies of one placeholder without a scene,
// on which drawing and updating do nothing.
AniArray::AniArray(EAbstractScene* scene, int count, bool centred)
    : m_items(static_cast<std::size_t>(count > 0 ? count : 0), AniItem(nullptr, 0, false)), m_scene(scene),
      m_count(count > 0 ? count : 0), m_centred(centred) {}

// Stops at the shortest of the count, the names and the points; with 5 items, 3 names and 4 points
// only the first 3 are loaded. The rest stay placeholders.
bool AniArray::Load(const std::vector<std::u16string>& names, const std::vector<ItemPoint>& points) {
    const std::size_t count = static_cast<std::size_t>(m_count);
    for (std::size_t i = 0; i < count && i < names.size() && i < points.size(); ++i)
        m_items[i] = AniItem(m_scene, names[i], points[i], m_centred);
    return true;
}

void AniArray::Draw(const SpriteHolder& holder) {
    for (AniItem& item : m_items)
        item.Draw(holder);
}

void AniArray::Update(std::uint32_t now) {
    for (AniItem& item : m_items)
        item.Update(now);
    if (m_loadState != kLoadStateFresh)
        return;
    // Done once, after the items have been updated; centring needs the sizes taken here.
    MeasureAll();
    if (m_centred)
        CentreAll();
    m_loadState = kLoadStateMeasured;
}

void AniArray::SetScale(float x, float y) {
    for (AniItem& item : m_items)
        item.SetScale(x, y);
}

void AniArray::StartScaleTween(float x, float y) {
    for (AniItem& item : m_items)
        item.StartScaleTween(x, y);
}

void AniArray::SetAlpha(int alpha) {
    for (AniItem& item : m_items)
        item.SetAlpha(alpha);
}

void AniArray::FadeTo(int alpha) {
    for (AniItem& item : m_items)
        item.FadeTo(alpha);
}

void AniArray::SetOrientation(int mode) {
    for (AniItem& item : m_items)
        item.SetOrientation(mode);
}

void AniArray::SetDuration(int ms) {
    for (AniItem& item : m_items)
        item.SetDuration(ms);
}

void AniArray::MeasureAll() {
    for (AniItem& item : m_items)
        item.MeasureSize();
}

void AniArray::CentreAll() {
    for (AniItem& item : m_items)
        item.CentreOnPoint();
}

AniGroup::AniGroup(EAbstractScene* scene, int count) : m_items(scene, count, false) {}

bool AniGroup::Load(const std::vector<std::u16string>& names, const std::vector<ItemPoint>& points) {
    m_items.Load(names, points);
    for (AniItem& item : m_items.Items()) {
        // Has to follow the load, which builds new items with the array's own flag, false in a
        // group.
        item.SetCentred(true);
        item.SetOrientation(1);
    }
    return true;
}

void AniGroup::Update(std::uint32_t now) {
    m_items.Update(now);
    m_state = kStateRunning;
}

void AniGroup::SetItemRotation(int index, int degrees, int ms, int direction) {
    if (index < 0 || index >= static_cast<int>(m_items.Items().size()))
        return;
    AniItem& item = m_items.Items()[static_cast<std::size_t>(index)];
    // The angle must be stored before the direction, since direction 3 negates the stored one: 90
    // becomes -90. Nothing turns until StartRotations.
    item.SetRotationAngle(degrees);
    item.SetRotationTime(ms);
    item.SetRotationDirection(direction);
}

void AniGroup::StartRotations() {
    for (AniItem& item : m_items.Items())
        item.StartRotation();
}
