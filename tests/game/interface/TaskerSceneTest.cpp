// The task list: reading the level's tasks, moving them on by the level's events, what it tells
// its owner, the news the diary opens on, and its saved state.
#include "game/interface/TaskerScene.h"
#include "engine/data/Strings.h"
#include "tests/game/interface/DiaryTestEnv.h"

#include <tinyxml.h>

namespace diarytest {
namespace {

// Records every change event the task list publishes: "<active>|<finished>".
class EventRecorder : public event_system::IEventListener {
public:
    bool OnEvent(void* sender, event_system::CEvent* event) override {
        auto* changed = dynamic_cast<CTaskerSceneEvent*>(event);
        if (!changed || sender == nullptr)
            return false;
        const auto join = [](const std::vector<std::u16string>& texts) {
            std::string joined;
            for (const std::u16string& text : texts)
                joined += (joined.empty() ? "" : ",") + Utf8FromWide(text);
            return joined;
        };
        events.push_back(join(changed->activeTexts) + "|" + join(changed->finishedTexts));
        return true;
    }
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(events);
        return taken;
    }
    std::vector<std::string> events;
};

// Four tasks on the aspect level's events: A is open at once and done at the next check, B
// waits for the talk, C is open until the door opens, D waits for the door.
constexpr std::string_view kTasks = R"(<level><tasker_data font_filename="myriadpro_cond_light_17.xml"><targets>
  <target text="A"><hide_event_list/></target>
  <target text="B">
    <show_event_list><event name="demo_aspects_talked" value="1"/></show_event_list>
    <hide_event_list><event name="demo_aspects_door_open" value="1"/></hide_event_list>
  </target>
  <target text="C"><hide_event_list><event name="demo_aspects_door_open" value="1"/></hide_event_list></target>
  <target text="D"><show_event_list><event name="demo_aspects_door_open" value="1"/></show_event_list></target>
</targets></tasker_data></level>)";

class TaskerSceneTest : public DiaryTest {
protected:
    void SetUp() override {
        DiaryTest::SetUp();
        if (HasFatalFailure())
            return;
        OpenDemoPack();
        m_tasker.Init();
        m_tasker.Subscribe(CTaskerSceneEvent::kCode, &m_recorder);
    }

    std::string Order() const {
        std::string order;
        for (const TaskerTarget& target : m_tasker.GetTargets())
            order += Utf8FromWide(target.text) + std::to_string(target.state) + " ";
        return order;
    }
    void Update() { m_tasker.UpdateTargets(&GlobalStore(), &LevelStore()); }

    CTaskerScene m_tasker;
    EventRecorder m_recorder;
};

TEST_F(TaskerSceneTest, ReadsTheLevelsTasksWrappedAndAppendsOnEveryRead) {
    ASSERT_TRUE(m_tasker.ReadTaskerData(LevelRoot()));
    const std::vector<TaskerTarget>& targets = m_tasker.GetTargets();
    ASSERT_EQ(targets.size(), 3u);
    EXPECT_EQ(targets[0].text, u"Talk to the guide");
    EXPECT_EQ(targets[0].lines, std::vector<std::u16string>{u"Talk to the guide"});
    EXPECT_TRUE(targets[0].showTerms.empty());
    EXPECT_EQ(targets[0].hideTerms, (EventList{{u"demo_aspects_talked", 1, kApplySet, kCompareEqual}}));
    EXPECT_EQ(targets[1].showTerms, (EventList{{u"demo_aspects_talked", 1, kApplySet, kCompareEqual}}));
    // The long task breaks at 220 pixels.
    ASSERT_GT(targets[2].lines.size(), 1u);
    std::u16string joined;
    for (const std::u16string& line : targets[2].lines) {
        EXPECT_LE(m_tasker.GetFont().GetTextWidth(line), CTaskerScene::kWrapWidth);
        joined += (joined.empty() ? u"" : u" ") + line;
    }
    EXPECT_EQ(joined, targets[2].text);
    for (const TaskerTarget& target : targets) {
        EXPECT_EQ(target.state, TaskerTarget::kWaiting);
        EXPECT_FALSE(target.alreadyShown);
    }

    // A second read appends; a level without tasks and a task without text change nothing else.
    ASSERT_TRUE(m_tasker.ReadTaskerData(LevelRoot()));
    EXPECT_EQ(m_tasker.GetTargets().size(), 6u);
    EXPECT_TRUE(m_tasker.ReadTaskerData(Parse("<level/>")));
    EXPECT_TRUE(m_tasker.ReadTaskerData(nullptr));
    ASSERT_TRUE(
        m_tasker.ReadTaskerData(Parse("<level><tasker_data><targets><target/></targets></tasker_data></level>")));
    ASSERT_EQ(m_tasker.GetTargets().size(), 7u);
    EXPECT_TRUE(m_tasker.GetTargets().back().text.empty());
    EXPECT_TRUE(m_tasker.GetTargets().back().lines.empty());
}

TEST_F(TaskerSceneTest, ChecksMoveTasksOnReorderTheNewOnesAndReportWhileAnyIsActive) {
    ASSERT_TRUE(m_tasker.ReadTaskerData(Parse(kTasks)));
    struct Step {
        const char* what;
        const char16_t* event;
        int value;
        std::string order;
        std::vector<std::string> events;
    };
    const Step steps[] = {
        // A and C open; a task opened in a check is not checked for its end in the same one.
        {"first check", nullptr, 0, "B0 D0 A1 C1 ", {"A,C|"}},
        {"A's empty end holds now", nullptr, 0, "B0 D0 A2 C1 ", {"C|A"}},
        // Every check with an active task reports, also when nothing changed.
        {"nothing changes", nullptr, 0, "B0 D0 A2 C1 ", {"C|A"}},
        {"the talk opens B, which goes last", u"demo_aspects_talked", 1, "D0 A2 C1 B1 ", {"B,C|A"}},
        // D opens in the check that ends B and C.
        {"the door", u"demo_aspects_door_open", 1, "A2 C2 B2 D1 ", {"D|A,C,B"}},
        {"D's empty end holds: nothing open, nothing reported", nullptr, 0, "A2 C2 B2 D2 ", {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.event)
            LevelStore().SetEventValue(step.event, step.value);
        Update();
        EXPECT_EQ(Order(), step.order);
        EXPECT_EQ(m_recorder.Take(), step.events);
    }
}

TEST_F(TaskerSceneTest, NothingMovesWithoutBothStores) {
    ASSERT_TRUE(m_tasker.ReadTaskerData(Parse(kTasks)));
    m_tasker.UpdateTargets(nullptr, &LevelStore());
    m_tasker.UpdateTargets(&GlobalStore(), nullptr);
    m_tasker.SetShown(true, &GlobalStore(), nullptr);
    EXPECT_EQ(Order(), "A0 B0 C0 D0 ");
    EXPECT_FALSE(m_tasker.IsShown());
    EXPECT_TRUE(m_recorder.Take().empty());
}

TEST_F(TaskerSceneTest, ShowingThePageClearsTheNewsUntilTheNextChange) {
    ASSERT_TRUE(m_tasker.ReadTaskerData(Parse(kTasks)));
    EXPECT_FALSE(m_tasker.HasNews());
    Update();
    EXPECT_TRUE(m_tasker.HasNews());
    // Showing checks again (A ends) and then counts everything open or done as seen.
    m_tasker.SetShown(true, &GlobalStore(), &LevelStore());
    EXPECT_TRUE(m_tasker.IsShown());
    EXPECT_EQ(Order(), "B0 D0 A2 C1 ");
    EXPECT_FALSE(m_tasker.HasNews());
    for (const TaskerTarget& target : m_tasker.GetTargets())
        EXPECT_EQ(target.alreadyShown, target.state != TaskerTarget::kWaiting);
    // A task that ends is news again; hiding the page does not count as seeing it.
    LevelStore().SetEventValue(u"demo_aspects_door_open", 1);
    m_tasker.SetShown(false, &GlobalStore(), &LevelStore());
    EXPECT_FALSE(m_tasker.IsShown());
    EXPECT_TRUE(m_tasker.HasNews());
}

// A task that ends while nothing else changes is news too: the diary opens on the tasks and
// lights their mark.
TEST_F(TaskerSceneTest, ATaskThatEndsAloneIsNews) {
    ASSERT_TRUE(m_tasker.ReadTaskerData(Parse(kTasks)));
    // A and C open and are seen on the page.
    m_tasker.SetShown(true, &GlobalStore(), &LevelStore());
    EXPECT_EQ(Order(), "B0 D0 A1 C1 ");
    EXPECT_FALSE(m_tasker.HasNews());
    // A's empty end holds at the next check; nothing opens.
    m_tasker.SetShown(false, &GlobalStore(), &LevelStore());
    EXPECT_EQ(Order(), "B0 D0 A2 C1 ");
    EXPECT_TRUE(m_tasker.HasNews()) << "a finished task does not count as news";
}

TEST_F(TaskerSceneTest, SavedStateHoldsEveryTaskWithItsTermsAndReplacesTheLevelsTasks) {
    ASSERT_TRUE(m_tasker.ReadTaskerData(Parse(
        R"(<level><tasker_data font_filename="myriadpro_cond_light_17.xml"><targets>
             <target text="id_demo_task_talk"><hide_event_list><event name="demo_aspects_talked" value="1"/></hide_event_list></target>
             <target text="id_demo_task_door"><show_event_list>
               <event name="demo_aspects_door_open" value="1" equal_param="not_equal"/></show_event_list>
               <hide_event_list><event name="demo_aspects_talked" value="1"/></hide_event_list></target>
           </targets></tasker_data></level>)")));
    Update();
    m_tasker.SetShown(true, &GlobalStore(), &LevelStore());
    TiXmlElement parent("game_scene_data");
    ASSERT_TRUE(m_tasker.SaveState(&parent));
    const std::string saved = Print(parent);
    EXPECT_EQ(saved,
              "<game_scene_data><tasker_data>"
              "<target state=\"1\" already_showed=\"1\" text=\"Talk to the guide\">"
              "<strings><string text=\"Talk to the guide\" /></strings><show_events />"
              "<hide_events><event name=\"demo_aspects_talked\" value=\"1\" /></hide_events></target>"
              "<target state=\"1\" already_showed=\"1\" text=\"Open the door\">"
              "<strings><string text=\"Open the door\" /></strings>"
              "<show_events><event name=\"demo_aspects_door_open\" value=\"1\" equal_param=\"not_equal\" />"
              "</show_events><hide_events><event name=\"demo_aspects_talked\" value=\"1\" /></hide_events></target>"
              "</tasker_data></game_scene_data>");
    EXPECT_FALSE(m_tasker.SaveState(nullptr));

    // The saved tasks replace those a level file gave, terms included.
    CTaskerScene restored;
    ASSERT_TRUE(restored.ReadTaskerData(LevelRoot()));
    ASSERT_TRUE(restored.LoadState(Parse(saved)));
    ASSERT_EQ(restored.GetTargets().size(), 2u);
    TiXmlElement again("game_scene_data");
    ASSERT_TRUE(restored.SaveState(&again));
    EXPECT_EQ(Print(again), saved);
    EXPECT_FALSE(restored.HasNews());
    EXPECT_FALSE(restored.LoadState(Parse("<game_scene_data/>")));
    EXPECT_FALSE(restored.LoadState(nullptr));
    EXPECT_EQ(restored.GetTargets().size(), 2u);
}

TEST_F(TaskerSceneTest, SavedStatesOutsideTheThreeReadAsWaitingWithAWarning) {
    struct Case {
        const char* state;
        int read;
        bool warns;
    };
    for (const Case& c : {Case{"0", 0, false}, Case{"2", 2, false}, Case{"3", 0, true}, Case{"-1", 0, true},
                          Case{"", 0, false}, Case{"x", 0, false}}) {
        SCOPED_TRACE(c.state);
        const std::string state = *c.state ? std::string(" state=\"") + c.state + "\"" : "";
        testing::internal::CaptureStderr();
        ASSERT_TRUE(m_tasker.LoadState(Parse("<d><tasker_data><target" + state +
                                             " text=\"T\"><strings><string/><string text=\"L\"/></strings>"
                                             "</target></tasker_data></d>")));
        const std::vector<std::string> warnings = WarningLines(testing::internal::GetCapturedStderr());
        ASSERT_EQ(m_tasker.GetTargets().size(), 1u);
        EXPECT_EQ(m_tasker.GetTargets()[0].state, c.read);
        // A string without text adds no line.
        EXPECT_EQ(m_tasker.GetTargets()[0].lines, std::vector<std::u16string>{u"L"});
        EXPECT_EQ(warnings.size(), c.warns ? 1u : 0u);
    }
}

} // namespace
} // namespace diarytest
