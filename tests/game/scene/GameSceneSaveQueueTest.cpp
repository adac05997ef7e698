// The level save queue: what a level pushes comes back in push order through "user_data", and
// the objects a level records come back looking as they did.
#include "engine/scene/AniObject.h"
#include "game/scene/SaveNumbers.h"
#include "tests/game/scene/GameSceneTestEnv.h"

#include <tinyxml.h>

#include <climits>
#include <string>
#include <vector>

namespace scenetest {
namespace {

using leveltest::Warnings;

// A level with no files at all: the queue and the object table are all these tests need.
class QueueLevel : public GameScene {
public:
    bool Init() override { return true; }

    // An object with three animations of two blank frames each, added to the scene.
    int AddTestObject() {
        // The texture is blank, so no image file is needed. AddObject takes over the object and
        // returns its handle; in a fresh level the first one gets 0 and the next 1, which later
        // tests rely on when they write handles into save lines.
        auto object = std::make_unique<EAniObject>();
        const int texture = object->AddTexture(u"blank", EAniObject::kTexModeBlank);
        for (int animation = 0; animation < 3; ++animation) {
            object->AddAnimation();
            object->AddFrame(texture, 0, 0, 1, 1);
            object->AddFrame(texture, 0, 0, 1, 1);
        }
        return AddObject(std::move(object), kKindAni);
    }
};

class GameSceneSaveQueueTest : public GameSceneTest {
protected:
    // "user_data" as the save writes it, read back as the load reads it.
    std::string WriteQueues(QueueLevel& level) {
        // Ints, floats and objects go into one element, which is then printed as text. Passing
        // through text lets the tests cover the number format and the escaping of line breaks as
        // well as the values.
        TiXmlElement user("user_data");
        level.WriteSaveInts(&user, nullptr);
        level.WriteSaveFloats(&user, level.GetSaveFloats());
        level.WriteUserObjects(&user);
        TiXmlPrinter printer;
        user.Accept(&printer);
        return printer.CStr();
    }
    static TiXmlElement ParseUser(const std::string& text) {
        TiXmlDocument document;
        document.Parse(text.c_str());
        const TiXmlElement* root = document.RootElement();
        // The root belongs to the local document, so a copy is returned. Text without a root gives
        // an empty element, which reads as a save with nothing in it.
        return root ? *root : TiXmlElement("user_data");
    }
    static void ReadQueues(QueueLevel& level, const TiXmlElement& user) {
        // Clearing first keeps earlier pushes from standing in front of the loaded values. Ints go
        // straight into the level's queue, but floats are read into a separate vector and have to
        // be pushed one by one, in order, to become available to the pops.
        level.ClearSaveQueues();
        level.ReadSaveInts(&user, nullptr);
        std::vector<float> floats;
        level.ReadSaveFloats(&user, floats);
        for (const float value : floats)
            level.PushSaveFloat(value);
        level.ReadUserObjects(&user);
    }
};

TEST_F(GameSceneSaveQueueTest, IntsAndAListComeBackInPushOrder) {
    QueueLevel saved;
    saved.PushSaveInt(5);
    saved.PushSaveInt(7);
    const int list[] = {1, 0, 1};
    EXPECT_EQ(saved.PushSaveIntArray(list, 3), 1);
    // Pins the written form: a space follows every number, the last one too, single ints share one
    // attribute, and a list gets an element of its own. The float attribute is written even though
    // nothing was pushed.
    EXPECT_EQ(WriteQueues(saved), "<user_data group_int=\"5 7 \" group_float=\"\">\n"
                                  "    <vec_group_int>\n"
                                  "        <group_int group_int=\"1 0 1 \" />\n"
                                  "    </vec_group_int>\n"
                                  "</user_data>\n");

    QueueLevel loaded;
    ReadQueues(loaded, ParseUser(WriteQueues(saved)));
    int first = 0;
    int second = 0;
    std::vector<int> back;
    // Lists have their own queue, so their order relative to single ints is not kept; within each
    // queue the first value pushed is the first popped.
    EXPECT_TRUE(loaded.PopSaveInt(&first));
    EXPECT_TRUE(loaded.PopSaveInt(&second));
    EXPECT_TRUE(loaded.PopSaveIntVector(&back));
    EXPECT_EQ(first, 5);
    EXPECT_EQ(second, 7);
    EXPECT_EQ(back, (std::vector<int>{1, 0, 1}));
}

TEST_F(GameSceneSaveQueueTest, PushesOfEveryKindAndTheirGuards) {
    QueueLevel level;
    const std::vector<int> vector{4, -2};
    const int ints[] = {9, 8};
    const std::uint8_t bytes[] = {0, 3, 1};
    // A list push returns how many lists are queued afterwards. A null source or a count below one
    // adds nothing, so the number stays where it was: 1 after the null and zero-length pushes, and
    // 2 after the one with count -1.
    EXPECT_EQ(level.PushSaveIntVector(&vector), 1);
    EXPECT_EQ(level.PushSaveIntVector(nullptr), 1);
    EXPECT_EQ(level.PushSaveIntArray(nullptr, 2), 1);
    EXPECT_EQ(level.PushSaveIntArray(ints, 0), 1);
    EXPECT_EQ(level.PushSaveIntArray(ints, 2), 2);
    EXPECT_EQ(level.PushSaveBoolArray(bytes, -1), 2);
    EXPECT_EQ(level.PushSaveBoolArray(bytes, 3), 3);
    EXPECT_EQ(level.PushSaveFloat(1.5f), 1);
    // Int and bool arrays share one queue. Bytes are reduced to 0 or 1 on the way in, so 0, 3, 1
    // is stored as 0, 1, 1.
    EXPECT_EQ(level.GetSaveIntVectors(), (std::vector<std::vector<int>>{{4, -2}, {9, 8}, {0, 1, 1}}));

    std::uint8_t flags[3] = {7, 7, 7};
    std::vector<int> out;
    // The two int lists in front have to be popped before the bool array is reached. The flags
    // start at 7, a value the pop cannot produce, so an element it failed to write would show.
    EXPECT_TRUE(level.PopSaveIntVector(&out));
    EXPECT_TRUE(level.PopSaveIntVector(&out));
    EXPECT_TRUE(level.PopSaveBoolArray(flags, 3));
    EXPECT_EQ(std::vector<int>(flags, flags + 3), (std::vector<int>{0, 1, 1}));
    float value = 0.0f;
    EXPECT_TRUE(level.PopSaveFloat(&value));
    EXPECT_EQ(value, 1.5f);
}

TEST_F(GameSceneSaveQueueTest, IntArrayPopTakesWhatFitsAndDropsTheRestOfTheList) {
    QueueLevel level;
    const int list[] = {3, 4, 5};
    level.PushSaveIntArray(list, 3);
    level.PushSaveIntArray(list, 1);
    int out[3] = {-1, -1, -1};
    // The capacity of 2 takes 3 and 4 from a list of three. The 5 is dropped and the third element
    // keeps its -1, so nothing is written past the capacity.
    EXPECT_TRUE(level.PopSaveIntArray(out, 2));
    EXPECT_EQ(std::vector<int>(out, out + 3), (std::vector<int>{3, 4, -1}));
    // The whole first list went; the next pop finds the second.
    EXPECT_TRUE(level.PopSaveIntArray(out, 3));
    EXPECT_EQ(out[0], 3);
    EXPECT_TRUE(level.GetSaveIntVectors().empty());
}

TEST_F(GameSceneSaveQueueTest, EmptyFloatQueueIsAnEmptyAttributeAndReadsBackEmpty) {
    QueueLevel saved;
    const TiXmlElement user = ParseUser(WriteQueues(saved));
    ASSERT_NE(user.Attribute("group_float"), nullptr);
    EXPECT_STREQ(user.Attribute("group_float"), "");
    // No objects recorded: no attribute for them.
    EXPECT_EQ(user.Attribute("user_ani_objects"), nullptr);

    QueueLevel loaded;
    loaded.PushSaveFloat(2.0f);
    // The vector starts with a value in it to show that reading replaces the contents instead of
    // adding to them, even when there is nothing to read.
    std::vector<float> floats{3.0f};
    loaded.ReadSaveFloats(&user, floats);
    EXPECT_TRUE(floats.empty());
}

TEST_F(GameSceneSaveQueueTest, PopsFromEmptyQueuesLeaveTheirTargetsAlone) {
    QueueLevel level;
    int number = 42;
    float real = 4.5f;
    int array[2] = {6, 6};
    std::uint8_t bytes[2] = {6, 6};
    std::vector<int> list{6};
    bool flag = true;
    EXPECT_FALSE(level.PopSaveInt(&number));
    EXPECT_FALSE(level.PopSaveFloat(&real));
    EXPECT_FALSE(level.PopSaveIntArray(array, 2));
    EXPECT_FALSE(level.PopSaveBoolArray(bytes, 2));
    EXPECT_FALSE(level.PopSaveIntVector(&list));
    // The single bool differs from the other pops: on an empty queue it still reports success and
    // sets its target to false, so a caller cannot tell a missing value from a saved false.
    EXPECT_TRUE(level.PopSaveBool(&flag));
    EXPECT_EQ(number, 42);
    EXPECT_EQ(real, 4.5f);
    EXPECT_EQ(array[1], 6);
    EXPECT_EQ(bytes[0], 6);
    EXPECT_EQ(list, std::vector<int>{6});
    EXPECT_FALSE(flag);
    // Null targets and capacities below one are refused with a value queued.
    level.PushSaveInt(1);
    level.PushSaveIntArray(array, 2);
    EXPECT_FALSE(level.PopSaveInt(nullptr));
    EXPECT_FALSE(level.PopSaveIntArray(array, 0));
    EXPECT_FALSE(level.PopSaveIntVector(nullptr));
    // A refused pop must not consume anything, or the values after it would reach the wrong
    // readers.
    EXPECT_EQ(level.GetSaveInts().size(), 1u);
    EXPECT_EQ(level.GetSaveIntVectors().size(), 1u);
}

TEST_F(GameSceneSaveQueueTest, ValuesLongerThanTheLevelLimitAreReadWhole) {
    // Numbers that straddle the 4096th character, and a list far beyond it.
    std::string ints;
    std::vector<int> expected;
    // Each number takes seven digits and a space, so 625 of them reach the 5000 characters, past
    // the limit of 4096.
    for (int i = 0; ints.size() < 5000; ++i) {
        expected.push_back(1234567 + i);
        ints += std::to_string(expected.back()) + " ";
    }
    std::string huge;
    while (huge.size() < 100 * 1024)
        huge += "12345 ";
    TiXmlElement user("user_data");
    user.SetAttribute("group_int", ints);
    TiXmlElement vectors("vec_group_int");
    TiXmlElement entry("group_int");
    entry.SetAttribute("group_int", huge);
    vectors.InsertEndChild(entry);
    user.InsertEndChild(vectors);

    QueueLevel level;
    std::vector<std::string> warnings;
    warnings = Warnings([&] { level.ReadSaveInts(&user, nullptr); });
    EXPECT_EQ(level.GetSaveInts(), expected);
    ASSERT_EQ(level.GetSaveIntVectors().size(), 1u);
    // Each entry is six characters long, so the length divided by six is the number of entries:
    // 102402 characters give 17067.
    EXPECT_EQ(level.GetSaveIntVectors()[0].size(), huge.size() / 6);
    EXPECT_EQ(level.GetSaveIntVectors()[0].back(), 12345);
    // One line for each value beyond the limit.
    EXPECT_EQ(warnings.size(), 2u);
}

TEST_F(GameSceneSaveQueueTest, NumberPiecesReadAsTheConversionsDo) {
    struct Case {
        const char* text;
        std::vector<int> ints;
        bool allNumbers;
    };
    // A piece that is no clean number still yields a value, so the later ones keep their places:
    // 12abc gives 12 and x gives 0, and the result turns false. A number out of range is clamped
    // to the nearest int and still counts as a number.
    const Case cases[] = {
        {"", {}, true},
        {"  -3   +4\t5 ", {-3, 4, 5}, true},
        {"12abc x 7", {12, 0, 7}, false},
        {"99999999999 -99999999999", {INT_MAX, INT_MIN}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<int> values;
        EXPECT_EQ(save_numbers::SplitInts(c.text, values), c.allNumbers);
        EXPECT_EQ(values, c.ints);
    }
    std::vector<float> floats;
    // The pieces nan and inf are read as 0 and make the result false, while the exponent form 2e1
    // is accepted as 20.
    EXPECT_FALSE(save_numbers::SplitFloats("1.500000 -0.250000 nan 2e1 inf", floats));
    EXPECT_EQ(floats, (std::vector<float>{1.5f, -0.25f, 0.0f, 20.0f, 0.0f}));
    EXPECT_EQ(save_numbers::JoinFloats({1.5f, -0.25f, 0.0f}), "1.500000 -0.250000 0.000000 ");
    EXPECT_EQ(save_numbers::FormatFixed(3.14159265), "3.141593");

    // "%i": octal and hexadecimal prefixes, signs, and a stop at the first non-number.
    int scanned[4] = {};
    // The scan takes 010 as octal 8 and 0x1F as 31, and stops at z, so the 3 behind it is not
    // reached. The return value is the count stored, which the capacity limits: five numbers into
    // four places give 4.
    EXPECT_EQ(save_numbers::ScanInts(" 010 0x1F -7 z 3", scanned, 4), 3);
    EXPECT_EQ(std::vector<int>(scanned, scanned + 3), (std::vector<int>{8, 31, -7}));
    EXPECT_EQ(save_numbers::ScanInts("1 2 3 4 5", scanned, 4), 4);
}

TEST_F(GameSceneSaveQueueTest, ObjectsAddedWhileRecordingAreRecordedInCreationOrder) {
    QueueLevel level;
    level.AddTestObject();
    level.SetRecordUserObjects(true);
    const int first = level.AddTestObject();
    const int second = level.AddTestObject();
    level.SetRecordUserObjects(false);
    level.AddTestObject();
    // The object added before recording began has handle 0 and the one added after it ended has 3;
    // neither is in the list. Recording is decided when an object is added, not when the level is
    // saved.
    EXPECT_EQ(level.GetRecordedObjects(), (std::vector<int>{first, second}));

    EAniObject* object = level.GetAniObject(second);
    // The fractions test the conversion to whole pixels, which cuts toward zero: 120.7 is saved as
    // 120 and -30.2 as -30, not -31.
    object->SetPosition(120.7f, -30.2f);
    object->SetHoldLastFrame(true);
    object->PlayAnimation(2, -1);
    object->SetAlpha(128);
    object->SetVisible(false);
    level.GetAniObject(first)->PlayAnimation(0, -1);
    level.GetAniObject(first)->Stop();
    const TiXmlElement user = ParseUser(WriteQueues(level));
    // The nine fields are the handle, animation, hold-last-frame flag, playing flag, x, y, visible
    // flag, alpha and loop count. The reader depends on this order, and each object ends with a
    // line break.
    EXPECT_STREQ(user.Attribute("user_ani_objects"), (std::to_string(first) + " 0 0 0 0 0 1 255 -1 \n" +
                                                      std::to_string(second) + " 2 1 1 120 -30 0 128 -1 \n")
                                                         .c_str());
}

TEST_F(GameSceneSaveQueueTest, RecordedObjectsComeBackAsTheyWere) {
    struct Case {
        const char* what;
        int playing;
        int loops;
        bool playsAfter;
    };
    const Case cases[] = {
        {"playing endlessly", 1, -1, true},
        {"stopped", 0, -1, false},
        // Played once: restored standing, even though it played when saved.
        {"played once", 1, 1, false},
        {"played three times", 1, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QueueLevel level;
        level.SetRecordUserObjects(true);
        // Reading restores the state of an object that is already there and does not create one,
        // so the object has to be added before the line is read.
        const int handle = level.AddTestObject();
        level.SetRecordUserObjects(false);
        // Sets animation 1, holding the last frame, position 40, 50, hidden, and an alpha of 300
        // that does not fit in a byte. Just the playing flag and the loop count vary between the
        // cases.
        const std::string line = std::to_string(handle) + " 1 1 " + std::to_string(c.playing) + " 40 50 0 300 " +
                                 std::to_string(c.loops) + " \n";
        TiXmlElement user("user_data");
        user.SetAttribute("user_ani_objects", line);
        EXPECT_EQ(Warnings([&] { level.ReadUserObjects(&user); }), std::vector<std::string>{});
        const EAniObject* object = level.GetAniObject(handle);
        EXPECT_EQ(object->GetCurrentAnimation(), 1);
        EXPECT_EQ(object->GetLoopCount(), c.loops);
        EXPECT_EQ(object->IsPlaying(), c.playsAfter);
        EXPECT_TRUE(object->GetHoldLastFrame());
        EXPECT_EQ(object->GetPosition().x, 40.0f);
        EXPECT_EQ(object->GetPosition().y, 50.0f);
        EXPECT_FALSE(object->IsVisible());
        // Only the low eight bits of the alpha.
        EXPECT_EQ(object->GetAlpha(), 300 & 0xFF);
    }
}

TEST_F(GameSceneSaveQueueTest, OnlyLinesOfNineNumbersOnExistingObjectsAreUsed) {
    struct Case {
        const char* what;
        std::string line;
        bool applied;
        int warnings;
    };
    // A line with the wrong number of fields is skipped without a word, while an unknown handle is
    // skipped with a warning. An animation the object lacks, 9 where it has three, also warns, but
    // the rest of the line is still applied.
    const Case cases[] = {
        {"nine numbers", "1 1 0 0 7 8 1 255 -1 ", true, 0},
        {"ten numbers", "1 1 0 0 7 8 1 255 -1 5", false, 0},
        {"the handle alone", "1 ", false, 0},
        {"eight numbers", "1 1 0 0 7 8 1 255", false, 0},
        {"no such object", "99 1 0 0 7 8 1 255 -1 ", false, 1},
        {"a negative handle", "-4 1 0 0 7 8 1 255 -1 ", false, 1},
        {"an animation it lacks", "1 9 0 0 7 8 1 255 -1 ", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QueueLevel level;
        level.AddTestObject();
        const int handle = level.AddTestObject();
        // The lines in the table are written for handle 1, so the object that is checked has to
        // have it. Neither object was recorded, which shows that reading does not ask for that.
        ASSERT_EQ(handle, 1);
        TiXmlElement user("user_data");
        user.SetAttribute("user_ani_objects", c.line + "\n");
        EXPECT_EQ(Warnings([&] { level.ReadUserObjects(&user); }).size(), static_cast<std::size_t>(c.warnings));
        // The x of 7 appears in the lines and is not where a new object stands, so it tells
        // whether the line was applied.
        EXPECT_EQ(level.GetAniObject(handle)->GetPosition().x == 7.0f, c.applied);
    }
}

} // namespace
} // namespace scenetest
