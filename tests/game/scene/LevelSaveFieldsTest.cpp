// A level's save queue as one table: every kind of row written in its order and read back the
// same, a value that does not fit the rest, and the rows of a part taken only whole.
#include "game/scene/LevelSaveFields.h"
#include "game/scene/LevelSaveReader.h"
#include "tests/game/scene/GameSceneTestEnv.h"

#include <tinyxml.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace scenetest {
namespace {

using leveltest::Warnings;

// A level with no files: the save queue is all the table needs.
class FieldsLevel : public GameScene {
public:
    bool Init() override { return true; }
};

// One value of each kind a table holds.
struct Values {
    // These starting values differ from the ones the round-trip test saves, so a row that is not
    // read back shows up as a failed comparison.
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

    // The rows refer to this object's members, and the part's functions capture this, so a table
    // must not outlive its Values. Writing and reading use the same table, which is what keeps
    // both sides in the same order.
    LevelSaveFields Fields() {
        using Field = LevelSaveField;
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
                    // The part's writer and reader must handle the same number of values in the
                    // same order. Queued values carry no names, so one too few here would shift
                    // every integer read after it.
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

class LevelSaveFieldsTest : public GameSceneTest {
protected:
    // Reads the level's queues and gives back the warnings. The reader lives inside the captured
    // call, so anything it prints up to its destruction is gathered too.
    template <typename Reads> std::vector<std::string> Read(Reads reads) {
        return Warnings([&] {
            LevelSaveReader read(m_level, &m_block, "test level");
            reads(read);
        });
    }

    FieldsLevel m_level;
    TiXmlElement m_block{"user_data"};
};

// Writes a table from one set of values, checks the raw queues, then reads them into a second set
// that must come out equal.
TEST_F(LevelSaveFieldsTest, ATableWritesItsRowsInOrderAndReadsThemBack) {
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
    // Row by row: step 3, marker 666, pending as 1, the unchecked 12345, the fixed -1, the
    // reserved flag as 0, then the part's 7 and 2. The float and the three lists go to queues of
    // their own and leave no gap here.
    EXPECT_EQ(m_level.GetSaveInts(), (std::vector<int>{3, 666, 1, 12345, -1, 0, 7, 2}));
    EXPECT_EQ(m_level.GetSaveFloats(), std::vector<float>{-2.5f});
    EXPECT_EQ(m_level.GetSaveIntVectors(), (std::vector<std::vector<int>>{{8, -1, 4}, {1, 0}, {3, 0, 1}}));
    // A part counts as none: the level counts its own.
    EXPECT_EQ(CountQueuedInts(fields), 6u);
    EXPECT_EQ(CountQueuedLists(fields), 3u);

    Values restored;
    const std::vector<std::string> warnings = Read([&](LevelSaveReader& read) {
        ReadSaveFields(read, restored.Fields());
        EXPECT_FALSE(read.Ended());
    });
    EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);
    EXPECT_EQ(restored.step, 3);
    EXPECT_EQ(restored.marker, 666);
    EXPECT_TRUE(restored.pending);
    EXPECT_EQ(restored.spare, 12345);
    // An exact comparison works because -2.5 has an exact binary form.
    EXPECT_EQ(restored.angle, -2.5f);
    EXPECT_EQ(restored.cells, saved.cells);
    EXPECT_EQ(restored.marks, saved.marks);
    EXPECT_EQ(restored.order, saved.order);
    EXPECT_EQ(restored.partA, 7);
    EXPECT_EQ(restored.partB, 2);
    // Reading takes the values off the level's queues, so a complete read leaves them empty.
    EXPECT_TRUE(m_level.GetSaveInts().empty());
    EXPECT_TRUE(m_level.GetSaveIntVectors().empty());
}

// Puts the same saved value through two rows that differ in having a reset value. Both variables
// start at 5: a refused value turns the first into -1 and leaves the second at 5.
TEST_F(LevelSaveFieldsTest, AValueThatDoesNotFitTakesTheResetOrKeepsItsStart) {
    // Saved values inside their ranges; odd ones do not fit.
    const auto even = [](int value) { return value % 2 == 0; };
    const struct {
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
        // Pushed twice, once for each of the two rows, as every row takes its own entry from the
        // queue.
        m_level.PushSaveInt(c.saved);
        m_level.PushSaveInt(c.saved);
        int withReset = 5;
        int withoutReset = 5;
        const std::vector<std::string> warnings = Read([&](LevelSaveReader& read) {
            // The reset of -1 lies outside the row's own range and is still stored, so a reset
            // value is not held to the range.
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
    // A set flag is saved as 1, which is odd and so refused by the same fit.
    m_level.PushSaveInt(1);
    // Only the middle entry is odd. The list is still refused whole: the target stays {0, 0, 0}
    // and does not become a mix such as {2, 0, 4}.
    const std::vector<int> cells{2, 3, 4};
    m_level.PushSaveIntVector(&cells);
    bool flag = false;
    std::array<int, 3> kept{0, 0, 0};
    const std::vector<std::string> warnings = Read([&](LevelSaveReader& read) {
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

// Rows tied to one flag with Into clear it when their value is refused, by range or by fit. A
// check row placed among them sees the flag as it stands at that point of the read.
TEST_F(LevelSaveFieldsTest, ThePartsRowsClearItsWholeWhenOneIsNotTaken) {
    // The four saved numbers go to a, b, outside and last, in that order. 99 is refused by its
    // row, but that row is not tied to the flag, so the flag stays set.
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
        // Must start as true, because rows clear the flag and do not set it. With a refused at 7,
        // the accepted b and last do not bring it back.
        bool whole = true;
        bool wholeAtCheck = false;
        // The warnings are dropped here; the flag is what this test looks at.
        Read([&](LevelSaveReader& read) {
            ReadSaveFields(read, LevelSaveFields{
                                     LevelSaveField::Int("a", a, 0, 4).Into(whole),
                                     LevelSaveField::Int("b", b, 0, 4).Fits([](int v) { return v != 3; }).Into(whole),
                                     LevelSaveField::Check([&](LevelSaveReader&) { wholeAtCheck = whole; }),
                                     LevelSaveField::Int("outside", outside, 0, 9),
                                     LevelSaveField::Int("last", last, 0, 4).Into(whole),
                                 });
        });
        // With 7 saved for the last row, the check still sees true and the end gives false, so a
        // check covers just the rows placed before it.
        EXPECT_EQ(wholeAtCheck, c.wholeAtCheck);
        EXPECT_EQ(whole, c.wholeAtEnd);
    }
}

} // namespace
} // namespace scenetest
