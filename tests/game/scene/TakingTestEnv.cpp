/*
 * Records what a level does while items are taken, found and used, and drives that level by hand.
 * Build sets up a recording level from the demo data or from replacement files, Frame and Frames
 * then advance it with times the test chooses, and the overridden hooks append one text line for
 * each event to a shared log. Tests read the log back through Logged. Build has to run first,
 * because Frame works through the pointer it stores.
 */
#include "tests/game/scene/TakingTestEnv.h"

#include "engine/core/GameCodes.h"
#include "engine/data/Strings.h"

namespace scenetest {

namespace {

// Null ids get a visible text, so a log line can tell them apart from empty ones.
std::string Id(const std::u16string* id) {
    return id ? Utf8FromWide(*id) : std::string("(null)");
}

} // namespace

// The three stage hooks log first, then run the test's callback, and read the answer last, so the
// callback can still change what is returned. They do not call the base level.
int RecordingLevel::OnTakenItemFlight(TakenItemEntry* entry) {
    log.push_back("flight " + Utf8FromWide(entry->item->id));
    if (duringStageHook)
        duringStageHook("flight");
    return flightAnswer;
}

int RecordingLevel::OnTakenItemArrived(CScreenItem* item) {
    log.push_back("arrived " + Utf8FromWide(item->id));
    if (duringStageHook)
        duringStageHook("arrived");
    return arrivedAnswer;
}

int RecordingLevel::OnTakenItemStored(CScreenItem* item) {
    log.push_back("stored " + Utf8FromWide(item->id));
    if (duringStageHook)
        duringStageHook("stored");
    return storedAnswer;
}

// Logged before the base call, so that lines written by hooks the base triggers come after this
// one.
void RecordingLevel::OnItemCollected(CScreenItem* item, bool rebuild) {
    log.push_back("collected " + Utf8FromWide(item->id) + (rebuild ? " rebuild" : ""));
    TestLevel::OnItemCollected(item, rebuild);
}

void RecordingLevel::OnScreenItemsCollected(std::u16string screenId) {
    log.push_back("screen done " + Utf8FromWide(screenId));
}

void RecordingLevel::OnAllItemsCollected() {
    log.push_back("all collected");
    TestLevel::OnAllItemsCollected();
}

// The target is replaced before the base call, which can still adjust it.
void RecordingLevel::AdjustItemFlightTarget(const std::u16string* itemId, PointF& target) {
    if (flightOnTheSpot)
        target = kScreenCentre;
    TestLevel::AdjustItemFlightTarget(itemId, target);
}

// The line is built before the base runs, so watched events show their values on entry, as in
// "used door click with key gate=1".
void RecordingLevel::OnContactObjectUsed(const std::u16string* contactId, bool fromClick) {
    std::string line = "used " + Id(contactId) + (fromClick ? " click" : "") + " with " + Utf8FromWide(GetUsedItemId());
    for (const std::u16string& name : watchedEvents)
        line += " " + Utf8FromWide(name) + "=" + std::to_string(GetEventStore().GetEventValue(name));
    log.push_back(line);
    TestLevel::OnContactObjectUsed(contactId, fromClick);
}

// Each watched event shows its current value and the one from the list passed in, as in "gate=1
// was 0".
void RecordingLevel::OnItemUsed(const std::u16string* contactId, bool fromClick, const EventList* before) {
    std::string line =
        "item used " + Id(contactId) + (fromClick ? " click" : "") + " with " + Utf8FromWide(GetUsedItemId());
    for (const std::u16string& name : watchedEvents)
        line += " " + Utf8FromWide(name) + "=" + std::to_string(GetEventStore().GetEventValue(name)) + " was " +
                std::to_string(GetEventListValue(before, name));
    log.push_back(line);
    TestLevel::OnItemUsed(contactId, fromClick, before);
}

void RecordingLevel::OnUseNotMatched(const std::u16string* contactId, const std::u16string* itemId) {
    log.push_back("not matched " + Id(contactId) + " " + Id(itemId));
}

void RecordingLevel::OnContactObjectActionDone(const std::u16string* contactId) {
    log.push_back("action done " + Id(contactId));
}

bool RecordingLevel::UpdateContactObjectAction(std::uint32_t, const std::u16string*) {
    return releaseHolds;
}

void RecordingLevel::OnContactObjectAnimation(const std::u16string* contactId, int animation) {
    log.push_back("animation " + Id(contactId) + " " + std::to_string(animation));
}

void RecordingLevel::OnDialogStart(const std::u16string& id) {
    log.push_back("dialog " + Utf8FromWide(id));
    TestLevel::OnDialogStart(id);
}

void RecordingLevel::OnCollectAllStart() {
    log.push_back("sweep start");
    TestLevel::OnCollectAllStart();
}

void RecordingLevel::OnCollectAllEnd() {
    log.push_back("sweep end");
    TestLevel::OnCollectAllEnd();
}

// Matches only at the start of a line, so "used" does not pick up lines that begin with "item
// used". Log order is kept.
std::vector<std::string> RecordingLevel::Logged(const std::string& prefix) const {
    std::vector<std::string> lines;
    for (const std::string& line : log) {
        if (line.starts_with(prefix))
            lines.push_back(line);
    }
    return lines;
}

std::string DemoLevelFile() {
    return GameSceneTest::DemoEntry(u"data\\scr_eng\\levels\\demo01.xml");
}

RecordingLevel& TakingTest::Build(const std::string& levelXml, const std::string& eventsXml) {
    std::vector<std::pair<std::u16string, std::string>> replaced;
    if (!levelXml.empty())
        replaced.emplace_back(u"data\\scr_eng\\levels\\demo01.xml", levelXml);
    if (!eventsXml.empty())
        replaced.emplace_back(u"data\\scr_eng\\levels\\demo01_events.xml", eventsXml);
    if (!replaced.empty())
        UsePackFromDemo([](const std::u16string&) { return true; }, replaced);
    auto level = std::make_unique<RecordingLevel>();
    // The raw pointer is taken before ownership moves to m_level and is valid only as long as that
    // level lives.
    m_recording = level.get();
    bool built = false;
    m_warnings = leveltest::Warnings([&] {
        // Sent ahead of Init and inside the same capture, so m_warnings covers both calls.
        level->OnMessage(kMsgApplySaveFollows, 0);
        built = level->Init();
    });
    // A failed build is reported but does not stop here, so the caller still gets the level.
    EXPECT_TRUE(built) << (m_warnings.empty() ? "" : m_warnings.front());
    m_level = std::move(level);
    return *m_recording;
}

void TakingTest::Frame(std::uint32_t now) {
    RecordingLevel& level = *m_recording;
    level.UpdateObjects(now);
    // The frame updates the current screen's contact objects itself.
    if (CGameScreen* screen = level.GetCurrentScreen()) {
        for (const std::unique_ptr<CContactObject>& contact : screen->contactObjects)
            level.UpdateObject(now, contact->object);
    }
    level.UpdateTimers(now);
    level.UpdateDialog(now);
    // The qualified name calls this class's own Update and bypasses an override in the level.
    level.InterfacePanelScene::Update(now);
    level.UpdateTakenItems(now);
    level.UpdateFoundItems(now);
    level.UpdateContactObjectActions(now);
}

// step must be above zero or the loop never ends. The end time is hit only when step divides the
// span: 0 to 25 by 10 runs 0, 10 and 20.
void TakingTest::Frames(std::uint32_t from, std::uint32_t to, std::uint32_t step) {
    for (std::uint32_t now = from; now <= to; now += step)
        Frame(now);
}

} // namespace scenetest
