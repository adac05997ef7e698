#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace walk {
class Walker;
}

// A level's group collection saved while it runs, then continued as saved and with its group
// block damaged: removed, naming an object, an item or a final item the level does not have, and
// with a state no collection has. The continue as saved says nothing, each damaged one says so
// once; every one lets the player finish the collection. Then the collection saved in the second
// it leaves, and continued: the leave ends, and the level plays on as after a leave in play.
namespace grouprows {

struct GroupLevel {
    // Names the level in the failures.
    std::string name;
    int sceneId = 0;
    int startValue = 0;
    // The scene the level hands over to: a stand-in takes the request.
    int nextSceneId = 0;
    // From the level's start into its collection, as the story gets there; the helper then waits
    // until the collection takes presses and leaves the level through the in-game menu.
    std::function<bool(walk::Walker&)> arrive;
    // The collection taken to its end as a player would, from a continue that shows it again.
    std::function<bool(walk::Walker&)> finish;
    // Before the start: files the level needs beside the profile (the temple's side save).
    std::function<void(const std::string& userFolder)> prepare;
    // Whether the collection leaves before the level ends, so that a save can fall in its leave.
    bool leaves = true;
};

// The failures, one line each; empty when every row holds.
std::vector<std::string> RunGroupRows(const GroupLevel& level);

// A running group block put into a save the level made where its events say no collection runs:
// its items, its final item and its state.
struct ForeignBlock {
    const char* what;
    std::vector<std::string> items;
    std::string finalItem;
    int state = 0;
};

// The level saved once arrive has brought it to where it takes presses, then continued with each
// block put in: each continue says once that it is not restored, and finish plays the level on to
// its end. The failures, one line each.
std::vector<std::string> RunForeignBlockRows(const GroupLevel& level, std::span<const ForeignBlock> blocks);

// What the level says of its collection in the first frame of its start (the random player's
// first start of the scene); the failure when the level does not start.
std::optional<int> GroupTaskAtTheStart(int sceneId, std::string& failure);

// Every group item still to be found on the current screen pressed where it lies, then on until
// done holds; a collection already over is only waited on.
bool TakeGroupItems(walk::Walker& walker, const std::function<bool()>& done, const std::string& what);

// Group items hidden until the gadget finds them: for each, the pointer rests where the gadget
// points until the item shows, then presses it; on until every one is taken.
bool TakeWithTheGadget(walk::Walker& walker, const std::vector<std::u16string>& ids);

} // namespace grouprows
