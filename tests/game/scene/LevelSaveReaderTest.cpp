// A level's checked reads of its own block: each kind of read at the edges of its range, what a
// rejected value leaves behind, the queue running out, and the block's attributes; then the
// level's queue as one table: every kind of row written in its order and read back the same, a
// value that does not fit the rest, and the rows of a part taken only whole.
#include "game/scene/LevelSaveReader.h"
#include "game/scene/LevelSaveFields.h"
#include "tests/game/scene/GameSceneTestEnv.h"

#include <tinyxml.h>

#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace scenetest {
namespace {

using leveltest::Warnings;

// A level with no files: the save queue is all the reader and a table need.
class ReaderLevel : public GameScene {
public:
    bool Init() override { return true; }
};

// One value of each kind a table holds.
struct Values {
    // These starts are what a row leaves in place when its value is not taken, so each one has to
    // be a state the level can begin from. The lists begin at -1 and 0 for the same reason.
    int step = 0;
    int marker = -1;
    bool pending = false;
    int spare = 0;
    float angle = 0.0f;
    std::array<int, 3> cells{-1, -1, -1};
    std::array<std::uint8_t, 2> marks{0, 0};
    std::vector<int> order;
    int partA = 0;
    int partB = 0;

    // The rows write straight into this object's members, and the part's lambdas capture `this`.
    // The object therefore has to stay in place and outlive every table made from it. Writing and
    // reading both go through this one function, which keeps the two orders from drifting apart.
    LevelSaveFields Fields() {
        using Field = LevelSaveField;
        // The order of the rows is the order of the save. Ints, floats and lists go into separate
        // queues, so a row's place counts only among rows of its own queue: step, marker, pending,
        // spare, the -1 and the reserved flag are the first six ints, angle is the one float, and
        // cells, marks and order are the three lists.
        return {
            Field::Int("step", step, 0, 4, 0),
            Field::OneOf("marker", marker, {-1, 0, 666}, -1),
            Field::Bool("pending", pending),
            Field::Unchecked(spare),
            Field::Spare(-1),
            Field::SpareFlag("reserved flag"),
            Field::Float("angle", angle, -7.0f, 7.0f),
            Field::Ints("cells", cells, -1, 8),
            Field::Bools("marks", marks),
            Field::List("order", order, 4, 0, 3),
            Field::Part(
                [this](GameScene& level) {
                    // A part queues its own values, and the table knows nothing of how many there
                    // are. The reads below must take them in this same order, or part b's value
                    // would end up in part a.
                    level.PushSaveInt(partA);
                    level.PushSaveInt(partB);
                },
                [this](LevelSaveReader& read) {
                    read.Int("part a", partA, 0, 9);
                    read.Int("part b", partB, 0, 9);
                }),
        };
    }
};

class LevelSaveReaderTest : public GameSceneTest {
protected:
    // Runs the reads on a queue holding these ints; the warnings they gave.
    template <typename Reads> std::vector<std::string> Read(const std::vector<int>& ints, Reads reads) {
        // Values left over from an earlier case would otherwise be read ahead of these, since the
        // fixture's level is shared by all the cases of a test.
        m_level.ClearSaveQueues();
        for (const int value : ints)
            m_level.PushSaveInt(value);
        return ReadQueued(reads);
    }
    // The same on the queue as it stands.
    template <typename Reads> std::vector<std::string> ReadQueued(Reads reads) {
        // Each run gets a new reader, so a queue that ended in one run does not silence the next.
        // The name given here appears in the warnings as "warning: test level save: ...", which
        // the tests compare word for word.
        return Warnings([&] {
            LevelSaveReader read(m_level, &m_block, "test level");
            reads(read);
        });
    }

    // The reader draws on two sources: the queued values come from this level, the attributes from
    // the block below. Filling one does nothing for reads of the other.
    ReaderLevel m_level;
    TiXmlElement m_block{"user_data"};
};

TEST_F(LevelSaveReaderTest, AnIntIsTakenInsideItsRangeOnly) {
    // The range under test is -1 to 3 with both ends included, so -2 and 4 are the nearest values
    // outside it. The two int limits show that far values are refused rather than wrapped into the
    // range.
    const struct {
        int saved;
        bool taken;
    } cases[] = {{-2, false}, {-1, true}, {0, true}, {3, true}, {4, false}, {INT_MIN, false}, {INT_MAX, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        // Both start at 7, which is outside the range, so a value that was kept cannot be confused
        // with one that was read or with the reset of -1.
        int kept = 7;
        int reset = 7;
        bool keptTaken = false;
        bool resetTaken = false;
        // The value is queued twice because each read uses one up, even when it refuses it. A
        // saved 4 leaves `kept` at 7, sets `reset` to -1 and gives two warnings.
        const std::vector<std::string> warnings = Read({c.saved, c.saved}, [&](LevelSaveReader& read) {
            keptTaken = read.Int("lid stage", kept, -1, 3);
            resetTaken = read.Int("lid stage", reset, -1, 3, -1);
        });
        EXPECT_EQ(keptTaken, c.taken);
        EXPECT_EQ(resetTaken, c.taken);
        EXPECT_EQ(kept, c.taken ? c.saved : 7);
        EXPECT_EQ(reset, c.taken ? c.saved : -1);
        // This has to stop the test on a mismatch, because the lines below index into the
        // warnings.
        ASSERT_EQ(warnings.size(), c.taken ? 0u : 2u);
        if (!c.taken) {
            EXPECT_EQ(warnings[0], "warning: test level save: lid stage " + std::to_string(c.saved) +
                                       " is outside -1 to 3; it starts again");
        }
    }
}

TEST_F(LevelSaveReaderTest, FlagsAndListedValuesTakeNothingElse) {
    // The flag takes 0 and 1, the listed value -1, 1 and 666. So 0 passes only as a flag, -1 and
    // 666 only as listed values, 1 as both and 2 as neither. A listed value is matched one by one:
    // 0 lies between -1 and 1 and is still refused.
    const struct {
        int saved;
        bool flagTaken;
        bool listedTaken;
    } cases[] = {{0, true, false},   {1, true, true},         {2, false, false},      {-1, false, true},
                 {666, false, true}, {INT_MAX, false, false}, {INT_MIN, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        bool flag = true;
        int listed = 5;
        int listedReset = 5;
        const std::vector<std::string> warnings = Read({c.saved, c.saved, c.saved}, [&](LevelSaveReader& read) {
            EXPECT_EQ(read.Bool("pending", flag), c.flagTaken);
            EXPECT_EQ(read.OneOf("follow-up", listed, {-1, 1, 666}), c.listedTaken);
            EXPECT_EQ(read.OneOf("follow-up", listedReset, {-1, 1, 666}, -1), c.listedTaken);
        });
        // The flag starts as true, so a refused value leaves it true, and only a saved 0 turns it
        // false.
        EXPECT_EQ(flag, c.flagTaken ? c.saved != 0 : true);
        EXPECT_EQ(listed, c.listedTaken ? c.saved : 5);
        EXPECT_EQ(listedReset, c.listedTaken ? c.saved : -1);
        // One read takes the flag and two take the listed value, hence one warning against two. A
        // saved 2 fails all three and gives three warnings; a saved 0 gives two.
        EXPECT_EQ(warnings.size(), (c.flagTaken ? 0u : 1u) + (c.listedTaken ? 0u : 2u));
    }
}

TEST_F(LevelSaveReaderTest, AListIsTakenWholeOrNotAtAll) {
    // Into a fixed array of three, entries 0 to 4.
    const struct {
        // Only entries that have a place in the array are checked: in {1, 2, 3, 9} the 9 is above
        // the top of 4 but falls past the third place, so the list is still taken. In {0, 4, -1}
        // the last entry does have a place, and its refusal keeps the 0 and 4 out as well.
        const char* what;
        std::vector<int> saved;
        std::array<int, 3> expected;
    } arrays[] = {
        {"inside", {0, 4, 2}, {0, 4, 2}},
        {"a short list fills the front", {4}, {4, 8, 8}},
        {"a longer list gives its front", {1, 2, 3, 9}, {1, 2, 3}},
        {"one entry past the top", {0, 5, 2}, {8, 8, 8}},
        {"one entry below", {0, 4, -1}, {8, 8, 8}},
    };
    for (const auto& c : arrays) {
        SCOPED_TRACE(c.what);
        std::array<int, 3> values{8, 8, 8};
        // The filler 8 is outside 0 to 4, so finding it in the first place means that nothing was
        // written. A new row whose list is taken must therefore have at least one entry.
        const bool taken = c.expected[0] != 8;
        const std::vector<std::string> warnings = Read({}, [&](LevelSaveReader& read) {
            // The list is queued inside the callback because Read empties the queues before it
            // calls it; anything queued earlier would be gone.
            m_level.PushSaveIntVector(&c.saved);
            EXPECT_EQ(read.Ints("fill", values, 0, 4), taken);
        });
        EXPECT_EQ(values, c.expected);
        EXPECT_EQ(warnings.size(), taken ? 0u : 1u);
    }
    // A list of its own length, at most three entries of 0 to 4; flags 0 or 1.
    const struct {
        // The same list goes to both readers, which differ in two ways. {0, 2, 1} is good as a
        // list of 0 to 4, but 2 is no flag. {1, 0, 1, 0} is too long for a list of at most three,
        // while the flags take its first three entries and ignore the fourth.
        std::vector<int> saved;
        bool listTaken;
        bool flagsTaken;
    } lists[] = {
        {{}, true, true},       {{0, 1, 0}, true, true}, {{0, 2, 1}, true, false}, {{1, 0, 1, 0}, false, true},
        {{0, 5}, false, false}, {{-1}, false, false},
    };
    for (const auto& c : lists) {
        SCOPED_TRACE(::testing::PrintToString(c.saved));
        // The start of 7 is outside 0 to 4, so a refused list shows as {7}. A saved empty list is
        // taken, and it empties the vector instead of leaving the 7.
        std::vector<int> list{7};
        std::array<std::uint8_t, 3> flags{1, 1, 1};
        const std::vector<std::string> warnings = Read({}, [&](LevelSaveReader& read) {
            m_level.PushSaveIntVector(&c.saved);
            m_level.PushSaveIntVector(&c.saved);
            EXPECT_EQ(read.List("order", list, 3, 0, 4), c.listTaken);
            EXPECT_EQ(read.Bools("marks", flags), c.flagsTaken);
        });
        EXPECT_EQ(list, c.listTaken ? c.saved : std::vector<int>{7});
        // The comparison reads three saved entries by index, so a taken list with fewer than three
        // must not get here.
        if (c.flagsTaken && c.saved.size() >= 3) {
            EXPECT_EQ(flags, (std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(c.saved[0]),
                                                          static_cast<std::uint8_t>(c.saved[1]),
                                                          static_cast<std::uint8_t>(c.saved[2])}));
        } else if (!c.flagsTaken) {
            EXPECT_EQ(flags, (std::array<std::uint8_t, 3>{1, 1, 1}));
        }
        EXPECT_EQ(warnings.size(), (c.listTaken ? 0u : 1u) + (c.flagsTaken ? 0u : 1u));
    }
}

TEST_F(LevelSaveReaderTest, AQueueThatRunsOutSaysSoOnceAndLeavesTheRest) {
    int first = 0;
    int second = 5;
    bool flag = true;
    std::array<int, 2> pair{3, 3};
    int spare = 4;
    const std::vector<std::string> warnings = Read({2}, [&](LevelSaveReader& read) {
        EXPECT_TRUE(read.Int("first step", first, 0, 3));
        // Taking the last queued value is not yet the end. The reader counts as ended only once a
        // read has found nothing, as the second step does below.
        EXPECT_FALSE(read.Ended());
        EXPECT_FALSE(read.Int("second step", second, 0, 9, 0));
        EXPECT_TRUE(read.Ended());
        // Once the queue has ended, later reads return false without a warning of their own, and
        // even the unchecked read leaves its variable alone.
        EXPECT_FALSE(read.Bool("pending", flag));
        EXPECT_FALSE(read.Ints("pair", pair, 0, 3));
        read.Unchecked(spare);
    });
    EXPECT_EQ(first, 2);
    // The reset is for a value the level cannot take, not for one the file lacks.
    EXPECT_EQ(second, 5);
    EXPECT_TRUE(flag);
    EXPECT_EQ(pair, (std::array<int, 2>{3, 3}));
    EXPECT_EQ(spare, 4);
    // The single warning names the first value that was missing, not the ones after it.
    EXPECT_EQ(warnings, std::vector<std::string>{
                            "warning: test level save: the saved values end before the second step; the rest keep "
                            "their start"});
}

// The ints run out first: the floats and lists behind them belong to values after the missing
// ones, so they are not taken either.
TEST_F(LevelSaveReaderTest, AQueueThatRunsOutLeavesTheFloatsAndListsBehindIt) {
    m_level.ClearSaveQueues();
    // There is one int for two int reads, while the float and list queues hold enough for every
    // read that follows. These are queued by hand and read with ReadQueued, because Read would
    // clear them first.
    m_level.PushSaveInt(2);
    m_level.PushSaveFloat(1.5f);
    // {1, 1} would pass all three list reads below and differs from each of their starts. If one
    // of them stays unchanged, it is the ended queue that stopped it and not a bad entry.
    const std::vector<int> ones{1, 1};
    for (int list = 0; list < 3; ++list)
        m_level.PushSaveIntVector(&ones);
    int second = 5;
    float angle = 0.25f;
    std::array<int, 2> pair{3, 3};
    std::array<std::uint8_t, 2> marks{0, 0};
    std::vector<int> order{0};
    const std::vector<std::string> warnings = ReadQueued([&](LevelSaveReader& read) {
        int first = 0;
        EXPECT_TRUE(read.Int("first step", first, 0, 3));
        EXPECT_FALSE(read.Int("second step", second, 0, 9));
        EXPECT_FALSE(read.Float("angle", angle, 0.0f, 6.0f));
        EXPECT_FALSE(read.Ints("pair", pair, 0, 3));
        EXPECT_FALSE(read.Bools("marks", marks));
        EXPECT_FALSE(read.List("order", order, 4, 0, 3));
    });
    EXPECT_EQ(second, 5);
    EXPECT_EQ(angle, 0.25f);
    EXPECT_EQ(pair, (std::array<int, 2>{3, 3}));
    EXPECT_EQ(marks, (std::array<std::uint8_t, 2>{0, 0}));
    EXPECT_EQ(order, std::vector<int>{0});
    EXPECT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);
}

TEST_F(LevelSaveReaderTest, AnAttributeIsTakenInsideItsRangeAndResetOtherwise) {
    // In the expected column 9 is the start, left alone when the attribute is absent, and 1 is the
    // reset, used when the text is out of range or no number. An absent attribute gives no
    // warning.
    const struct {
        const char* saved; // null: absent
        int expected;
        std::size_t warnings;
    } cases[] = {
        {nullptr, 9, 0}, {"0", 0, 0}, {"5", 5, 0}, {"6", 1, 1}, {"-1", 1, 1}, {"2147483647", 1, 1}, {"up", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved ? c.saved : "absent");
        // A new element drops the attributes of the previous case, which the absent case depends
        // on.
        m_block = TiXmlElement("user_data");
        if (c.saved) {
            m_block.SetAttribute("state", c.saved);
            m_block.SetAttribute("box_state", c.saved);
        }
        int stage = 9;
        int box = 9;
        const std::vector<std::string> warnings = Read({}, [&](LevelSaveReader& read) {
            read.Attribute("state", stage, 0, 5, 1);
            // The same values listed, less 1 to 4.
            read.Attribute("box_state", box, {0, 5}, 1);
        });
        EXPECT_EQ(stage, c.expected);
        EXPECT_EQ(box, c.expected);
        // The value is read twice, once against a range and once against a list, so each refusal
        // is reported twice.
        EXPECT_EQ(warnings.size(), 2 * c.warnings);
    }
    m_block = TiXmlElement("user_data");
    // 3 would pass a range of 0 to 5 but is not in the list {0, 5}, so the read returns false,
    // sets the box to the reset of 1 and words its warning differently from a range.
    m_block.SetAttribute("box_state", "3");
    int box = 0;
    EXPECT_EQ(Read({},
                   [&](LevelSaveReader& read) {
                       EXPECT_FALSE(read.Attribute("box_state", box, {0, 5}, 1));
                   }),
              std::vector<std::string>{"warning: test level save: box_state 3 is not one the level takes; it starts "
                                       "again"});
    EXPECT_EQ(box, 1);
}

TEST_F(LevelSaveReaderTest, FloatsAreTakenInsideTheirRange) {
    const struct {
        // -0.5, 6.25 and 6.5 have exact float forms, so the check at the upper edge does not hang
        // on rounding. 3.0e9 is larger than any int.
        float saved;
        bool taken;
    } cases[] = {{-0.5f, false}, {0.0f, true}, {6.25f, true}, {6.5f, false}, {3.0e9f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        float angle = 1.0f;
        const std::vector<std::string> warnings = Read({}, [&](LevelSaveReader& read) {
            m_level.PushSaveFloat(c.saved);
            EXPECT_EQ(read.Float("ring angle", angle, 0.0f, 6.25f), c.taken);
        });
        EXPECT_EQ(angle, c.taken ? c.saved : 1.0f);
        EXPECT_EQ(warnings.size(), c.taken ? 0u : 1u);
    }
}

// A rejection says what does not fit and what the level does about it: the part starts again
// unless the level says otherwise.
TEST_F(LevelSaveReaderTest, ARejectionSaysWhatDoesNotFitAndWhatTheLevelDoes) {
    // Each row gives the call and the warning without its prefix, which the reader adds. A name
    // with a number gets the "does not fit the rest" wording, while a whole sentence is used as it
    // stands; the optional last text replaces "it starts again".
    const struct {
        const char* what;
        std::function<void(LevelSaveReader&)> reject;
        const char* warning;
    } rows[] = {
        {"a value", [](LevelSaveReader& read) { read.Reject("lid stage", 5); },
         "lid stage 5 does not fit the rest; it starts again"},
        {"the level's words", [](LevelSaveReader& read) { read.Reject("the lid is off its hinge"); },
         "the lid is off its hinge; it starts again"},
        {"the level's words and remedy",
         [](LevelSaveReader& read) { read.Reject("the lid is off its hinge", "it shuts"); },
         "the lid is off its hinge; it shuts"},
        {"against the events",
         [](LevelSaveReader& read) { read.RejectAgainstEvents("\"lid_state\" 0 where the lid is open"); },
         "\"lid_state\" 0 where the lid is open; it starts again"},
        {"against the events, with a remedy",
         [](LevelSaveReader& read) {
             read.RejectAgainstEvents("\"lid_state\" 0 where the lid is open", "the lid is taken as open");
         },
         "\"lid_state\" 0 where the lid is open; the lid is taken as open"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(Read({}, row.reject),
                  std::vector<std::string>{std::string("warning: test level save: ") + row.warning});
    }
}

TEST_F(LevelSaveReaderTest, ATableWritesItsRowsInOrderAndReadsThemBack) {
    // Every member is given something other than its start, so a row that is not read back shows
    // up as a difference below.
    Values saved;
    saved.step = 3;
    saved.marker = 666;
    saved.pending = true;
    saved.spare = 12345;
    saved.angle = -2.5f;
    saved.cells = {8, -1, 4};
    saved.marks = {1, 0};
    saved.order = {3, 0, 1};
    saved.partA = 7;
    saved.partB = 2;
    m_level.ClearSaveQueues();
    const LevelSaveFields fields = saved.Fields();
    WriteSaveFields(m_level, fields);
    // In row order: step 3, marker 666, pending as 1, the unchecked 12345, the spare -1, the
    // reserved flag as 0, then the part's 7 and 2. That makes eight ints in the queue, while the
    // count below gives six because the part's two are left out.
    EXPECT_EQ(m_level.GetSaveInts(), (std::vector<int>{3, 666, 1, 12345, -1, 0, 7, 2}));
    EXPECT_EQ(m_level.GetSaveFloats(), std::vector<float>{-2.5f});
    EXPECT_EQ(m_level.GetSaveIntVectors(), (std::vector<std::vector<int>>{{8, -1, 4}, {1, 0}, {3, 0, 1}}));
    // A part counts as none: the level counts its own.
    EXPECT_EQ(CountQueuedInts(fields), 6u);
    EXPECT_EQ(CountQueuedLists(fields), 3u);

    // The second object begins from the starts and reads what the first one queued. The queues
    // must not be cleared in between.
    Values restored;
    const std::vector<std::string> warnings = ReadQueued([&](LevelSaveReader& read) {
        ReadSaveFields(read, restored.Fields());
        EXPECT_FALSE(read.Ended());
    });
    EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);
    EXPECT_EQ(restored.step, 3);
    EXPECT_EQ(restored.marker, 666);
    EXPECT_TRUE(restored.pending);
    EXPECT_EQ(restored.spare, 12345);
    EXPECT_EQ(restored.angle, -2.5f);
    EXPECT_EQ(restored.cells, saved.cells);
    EXPECT_EQ(restored.marks, saved.marks);
    EXPECT_EQ(restored.order, saved.order);
    EXPECT_EQ(restored.partA, 7);
    EXPECT_EQ(restored.partB, 2);
    // Reading uses the queue up. An empty one shows that the spare -1 and the reserved flag were
    // taken off too, though they have no variable to go to.
    EXPECT_TRUE(m_level.GetSaveInts().empty());
    EXPECT_TRUE(m_level.GetSaveIntVectors().empty());
}

TEST_F(LevelSaveReaderTest, AValueThatDoesNotFitTakesTheResetOrKeepsItsStart) {
    // Saved values inside their ranges; odd ones do not fit.
    const auto even = [](int value) { return value % 2 == 0; };
    const struct {
        // Both variables start at 5, outside 0 to 4. A saved 3 is in range but odd, so the row
        // with a reset goes to -1 and the row without one keeps its 5. A saved 9 is odd as well,
        // yet each row warns once, about the range.
        int saved;
        int withReset;
        int withoutReset;
        bool flag;
        std::vector<std::string> warnings;
    } cases[] = {
        {2, 2, 2, false, {}},
        {3,
         -1,
         5,
         false,
         {"warning: test level save: with reset 3 does not fit the rest; it starts again",
          "warning: test level save: without reset 3 does not fit the rest; it starts again"}},
        // Outside the range the fit is not asked.
        {9,
         -1,
         5,
         false,
         {"warning: test level save: with reset 9 is outside 0 to 4; it starts again",
          "warning: test level save: without reset 9 is outside 0 to 4; it starts again"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        m_level.ClearSaveQueues();
        m_level.PushSaveInt(c.saved);
        m_level.PushSaveInt(c.saved);
        int withReset = 5;
        int withoutReset = 5;
        const std::vector<std::string> warnings = ReadQueued([&](LevelSaveReader& read) {
            ReadSaveFields(read, LevelSaveFields{
                                     LevelSaveField::Int("with reset", withReset, 0, 4, -1).Fits(even),
                                     LevelSaveField::Int("without reset", withoutReset, 0, 4).Fits(even),
                                 });
        });
        EXPECT_EQ(withReset, c.withReset);
        EXPECT_EQ(withoutReset, c.withoutReset);
        EXPECT_EQ(warnings, c.warnings);
    }

    // A set flag that does not fit is cleared; a list keeps all it had when one entry does not fit.
    m_level.ClearSaveQueues();
    m_level.PushSaveInt(1);
    // The 2 comes before the odd 3 and fits, but it must not reach the array either: entries are
    // written only after all of them have passed. The warning names the 3 that failed.
    const std::vector<int> cells{2, 3, 4};
    m_level.PushSaveIntVector(&cells);
    bool flag = false;
    std::array<int, 3> kept{0, 0, 0};
    const std::vector<std::string> warnings = ReadQueued([&](LevelSaveReader& read) {
        ReadSaveFields(read, LevelSaveFields{
                                 LevelSaveField::Bool("launch pending", flag).Fits(even),
                                 LevelSaveField::Ints("sprites", kept, 0, 4).Fits(even),
                             });
    });
    EXPECT_FALSE(flag);
    EXPECT_EQ(kept, (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "warning: test level save: launch pending 1 does not fit the rest; it starts again",
                            "warning: test level save: sprites 3 does not fit the rest; it starts again"}));
}

TEST_F(LevelSaveReaderTest, ThePartsRowsClearItsWholeWhenOneIsNotTaken) {
    // `whole` is looked at twice, by the check in the middle of the table and after the last row.
    // With {1, 2, 9, 7} the check still sees it true, because the 7 that clears it is read later.
    // The 99 belongs to a row without Into, so its refusal does not touch the part.
    const struct {
        const char* what;
        std::vector<int> saved;
        bool wholeAtCheck;
        bool wholeAtEnd;
    } cases[] = {
        {"every row taken", {1, 2, 9, 4}, true, true},
        {"the first outside", {7, 2, 9, 4}, false, false},
        {"one refused by its fit", {1, 3, 9, 4}, false, false},
        {"a row outside the part", {1, 2, 99, 4}, true, true},
        {"a part's row after the check", {1, 2, 9, 7}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_level.ClearSaveQueues();
        for (const int value : c.saved)
            m_level.PushSaveInt(value);
        int a = 0;
        int b = 0;
        int outside = 0;
        int last = 0;
        // The flag has to start as true, since the rows only ever clear it. In the case {7, 2, 9,
        // 4} the good rows after the 7 do not set it again.
        bool whole = true;
        bool wholeAtCheck = false;
        ReadQueued([&](LevelSaveReader& read) {
            // Rows run strictly in order, so a check sees only what the rows above it have done.
            // It has to stand after every row it relies on.
            ReadSaveFields(read, LevelSaveFields{
                                     LevelSaveField::Int("a", a, 0, 4).Into(whole),
                                     LevelSaveField::Int("b", b, 0, 4).Fits([](int v) { return v != 3; }).Into(whole),
                                     LevelSaveField::Check([&](LevelSaveReader&) { wholeAtCheck = whole; }),
                                     LevelSaveField::Int("outside", outside, 0, 9),
                                     LevelSaveField::Int("last", last, 0, 4).Into(whole),
                                 });
        });
        EXPECT_EQ(wholeAtCheck, c.wholeAtCheck);
        EXPECT_EQ(whole, c.wholeAtEnd);
    }
}

} // namespace
} // namespace scenetest
