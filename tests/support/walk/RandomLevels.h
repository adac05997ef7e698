#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <vector>

class GameScene;

// The random player's one table of the demo levels: where a run may start, the seeds CI plays
// at each start, the faults met there, and each level's ways on with the story step that lets
// it take them.
namespace randomplay {

// Where a run starts: a level and the start value it is asked for with (game/levels/README.md).
struct LevelStart {
    const char* what;
    int scene;
    int value;
};

// What a level's story had reached by the last pass it was current.
struct Reached {
    GameScene& level;
    const std::set<std::u16string>& comicsSeen;
    int startValue;

    bool Seen(std::initializer_list<const char16_t*> ids) const;
    int Event(const char16_t* name) const;
    bool PickedUp(const char16_t* id) const;
};

// A scene the level goes on to, and the story step that ends it there.
struct LevelEnding {
    int next;
    const char* step;
    bool (*reached)(const Reached& state);
};

// Which player a fault's seed replays its road with.
enum class PlayerKind {
    // Leaves and continues inside bursts, presses while a level loads.
    kWithLeaves,
    // Presses, drags, Escape and waits only: the player that met the earlier faults.
    kPressesOnly,
};

// A fault met at a start: the seed that met it, or the shortest script found for it
// (tests/e2e/scripts/random_player), or both.
struct FaultRun {
    const char* fault;
    std::uint64_t seed = 0; // 0: no seed
    const char* script = nullptr;
    PlayerKind player = PlayerKind::kWithLeaves;
    // Kept out of the runs until its mend lands (VORREL_RANDOM_KNOWN_FAULTS=1 runs it); the
    // flag goes with the mend, and the row stays as a guard.
    bool awaitsMend = false;
};

struct StartRow {
    int value;
    const char* what;
    // The seeds CI plays here; each answers throughout today.
    std::vector<std::uint64_t> seeds{1};
    std::vector<FaultRun> faults{};
};

struct RandomLevel {
    int scene;
    std::vector<LevelEnding> endings;
    std::vector<StartRow> starts;
    // A warning the level gives by design where a developer start leaves out what comes before
    // it (a part of the line written to stderr); none is a fault.
    const char* startWarning = nullptr;
};

const std::vector<RandomLevel>& RandomLevels();
// Null for a scene the table does not hold.
const RandomLevel* FindRandomLevel(int scene);

// Every start of the table, in its order.
const std::vector<LevelStart>& LevelStarts();
// nullopt for a pair the table does not hold.
std::optional<LevelStart> FindLevelStart(int scene, int value);
// The table's row of the start; null for a pair it does not hold.
const StartRow* FindStartRow(int scene, int value);
// "<scene>:<value>", as VORREL_START takes it.
std::string StartText(const LevelStart& start);

} // namespace randomplay
