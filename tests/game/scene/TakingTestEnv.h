#pragma once

#include "tests/game/scene/GameSceneTestEnv.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace scenetest {

// A level that writes the hooks of taking, finding and using into a log and gives the stage
// hooks the answers a test sets.
class RecordingLevel : public TestLevel {
public:
    int OnTakenItemFlight(TakenItemEntry* entry) override;
    int OnTakenItemArrived(CScreenItem* item) override;
    int OnTakenItemStored(CScreenItem* item) override;
    void OnItemCollected(CScreenItem* item, bool rebuild) override;
    void OnScreenItemsCollected(std::u16string screenId) override;
    void OnAllItemsCollected() override;
    void AdjustItemFlightTarget(const std::u16string* itemId, PointF& target) override;
    void OnContactObjectUsed(const std::u16string* contactId, bool fromClick) override;
    void OnItemUsed(const std::u16string* contactId, bool fromClick, const EventList* before) override;
    void OnUseNotMatched(const std::u16string* contactId, const std::u16string* itemId) override;
    void OnContactObjectActionDone(const std::u16string* contactId) override;
    bool UpdateContactObjectAction(std::uint32_t now, const std::u16string* contactId) override;
    void OnContactObjectAnimation(const std::u16string* contactId, int animation) override;
    void OnDialogStart(const std::u16string& id) override;
    void OnCollectAllStart() override;
    void OnCollectAllEnd() override;
    bool RestoreCursorAfterAction(const std::u16string*) override { return restoreCursor; }

    void SetTakeSound(int mode) { m_takeSoundMode = mode; }
    void SetGroupFinalItem(std::u16string id) { m_groupFinalItemId = std::move(id); }
    // The lines of the log that start with prefix.
    std::vector<std::string> Logged(const std::string& prefix) const;

    std::vector<std::string> log;
    int flightAnswer = -1;
    int arrivedAnswer = -1;
    int storedAnswer = -1;
    bool releaseHolds = true;
    bool restoreCursor = true;
    // The flight of key items ends where it starts.
    bool flightOnTheSpot = false;
    // Events whose values the use hooks write into the log.
    std::vector<std::u16string> watchedEvents;
    // Run inside the stage hooks ("flight", "arrived", "stored") before they answer.
    std::function<void(const std::string& hook)> duringStageHook;
};

// A level built from the demo game (or from a fixture level file in its place) and driven by
// hand: each Frame runs the parts of the frame that taking, finding and using need.
class TakingTest : public GameSceneTest {
protected:
    // levelXml and eventsXml replace the demo level's files when not empty. The warnings of the
    // build are kept in m_warnings.
    RecordingLevel& Build(const std::string& levelXml = {}, const std::string& eventsXml = {});
    void Frame(std::uint32_t now);
    // Frames every step ms from `from` to `to`, both included.
    void Frames(std::uint32_t from, std::uint32_t to, std::uint32_t step = 10);

    RecordingLevel* m_recording = nullptr;
};

// The text of the demo level's file.
std::string DemoLevelFile();

} // namespace scenetest
