// The diary inside the aspect host, the aspects' test level: its stores, tasks and captions come in
// the level's order, its notifications reach the panel as a level bridges them, and while it is
// open it alone is drawn and pressed.
#include "tests/game/interface/DiaryTestEnv.h"
#include "tests/game/support/AspectHostScene.h"

#include <tinyxml.h>

#include <algorithm>

namespace diarytest {
namespace {

using Lines = std::vector<std::string>;

class HostDiaryTest : public DiaryTest {
protected:
    void SetUp() override {
        DiaryTest::SetUp();
        if (HasFatalFailure())
            return;
        OpenDemoPack();
        InitBooks();
        ASSERT_TRUE(testsupport::BootAspectHost(m_host));
    }
    void TearDown() override {
        m_host.reset();
        DiaryTest::TearDown();
    }

    AspectHostScene& Host() { return *m_host; }
    EGameDialogSystem* Level() { return &m_host->GetLevelEventStore(); }
    // Whether the level cue plays; stops it for the next look.
    bool CuePlayed(std::u16string_view name) {
        SoundCueTable& cues = m_host->GetLevelCues();
        const CSfxItem* cue = cues.Cue(cues.FindCue(name));
        const bool playing = cue && cue->IsPlaying();
        cues.Stop(name);
        return playing;
    }
    Lines Take() {
        Lines lines;
        lines.swap(m_host->log);
        return lines;
    }

    std::unique_ptr<AspectHostScene> m_host;
};

TEST_F(HostDiaryTest, TheDiaryGetsBothStoresTheLevelsTasksAndItsCaptions) {
    EXPECT_EQ(Host().GetGlobalStore(), &GlobalStore());
    EXPECT_EQ(Host().GetLevelStore(), Level());
    EXPECT_EQ(Host().GetTasker().GetTargets().size(), 3u);
    EXPECT_EQ(Host().GetCaption(0).text, u"Tasks");
    EXPECT_EQ(Host().GetHistoryBook(), &Books().GetHistory());
    EXPECT_FALSE(Host().IsDiaryOpen());
}

TEST_F(HostDiaryTest, TheLevelStopsWithoutTheDiarysParameterFile) {
    OpenDemoPackWith({}, {u"data\\scr_eng\\dnevnik_init_params.xml"});
    AspectHostScene host;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(host.Init());
    EXPECT_EQ(WarningLines(testing::internal::GetCapturedStderr()).size(), 1u);
    // The step of the level's set-up that makes the diary.
    EXPECT_EQ(host.GetFailedInitStep(), 15);
}

TEST_F(HostDiaryTest, NewTasksReachTheFadingListOnceWithTheirCue) {
    Host().RefreshTasks(&GlobalStore(), Level());
    EXPECT_EQ(Take(), Lines{"tasks changed"});
    EXPECT_EQ(Host().GetTaskList().GetShownTexts(),
              (std::vector<std::u16string>{u"Talk to the guide",
                                           u"Look around the level for anything the diary should keep"}));
    EXPECT_TRUE(CuePlayed(AspectHostScene::kNewTaskCue));
    // The same tasks again: nothing new for the list, no cue.
    Host().RefreshTasks(&GlobalStore(), Level());
    EXPECT_EQ(Host().GetTaskList().GetShownTexts().size(), 2u);
    EXPECT_FALSE(CuePlayed(AspectHostScene::kNewTaskCue));
    Level()->SetEventValue(u"demo_aspects_talked", 1);
    Host().RefreshTasks(&GlobalStore(), Level());
    EXPECT_EQ(Host().GetTaskList().GetShownTexts().back(), u"Open the door");
    EXPECT_TRUE(CuePlayed(AspectHostScene::kNewTaskCue));
}

TEST_F(HostDiaryTest, UnreadPagesLightThePanelsDiaryButtonUntilTheyAreRead) {
    EXPECT_FALSE(Host().IsDiaryHighlighted());
    GlobalStore().SetEventValue(u"open_bookmarks_state", 1);
    Host().OpenTabPages(kDiaryTabBookmarks, 2, &GlobalStore(), false);
    EXPECT_EQ(Take(), Lines{"unread pages"});
    EXPECT_TRUE(Host().IsDiaryHighlighted());
    EXPECT_TRUE(Host().InterfacePanelScene::IsDiaryHighlighted());

    // Opened on the tasks (news first) the level is locked; the unread book's tab is marked.
    Host().RefreshTasks(&GlobalStore(), Level());
    Host().OnDiaryButton(true);
    EXPECT_TRUE(Host().IsDiaryOpen());
    EXPECT_EQ(Host().GetCurrentTab(), kDiaryTabTasks);
    EXPECT_FALSE(Host().IsInteractive());
    EXPECT_TRUE(Host().IsTabMarkLit(kDiaryTabBookmarks));
    EXPECT_TRUE(CuePlayed(AspectHostScene::kDiaryCue));
    // Closing with the pages still unread keeps the button lit.
    Host().OnDiaryButton(false);
    EXPECT_FALSE(Host().IsDiaryOpen());
    EXPECT_TRUE(Host().IsInteractive());
    EXPECT_TRUE(Host().IsDiaryHighlighted());
    EXPECT_TRUE(CuePlayed(AspectHostScene::kDiaryCue));

    // Read on the bookmarks tab, then closed: the light goes out. A book tab leaves the level free.
    Host().OnDiaryButton(true);
    Host().SelectTab(kDiaryTabBookmarks);
    EXPECT_TRUE(Host().IsInteractive());
    EXPECT_FALSE(Host().HasUnreadPages());
    Host().OnCloseButton();
    EXPECT_FALSE(Host().IsDiaryOpen());
    EXPECT_FALSE(Host().IsDiaryHighlighted());
}

TEST_F(HostDiaryTest, WhileOpenOnlyTheDiaryIsDrawnAndPressed) {
    Host().OnDiaryButton(true);
    Take();
    Host().logFrames = true;
    Host().Update(0);
    const auto frame = Frame([&](const SpriteHolder& holder) { Host().Render(holder); });
    Host().OnLButtonDown(600, 300, 0);
    Host().OnMouseMove(600, 300, 0);
    // The diary's update, then the diary alone drawn; the press reaches neither the panel nor the
    // level.
    EXPECT_EQ(Take(), (Lines{"update diary", "render diary"}));
    // The diary's back covers the level; the panel's screen frame is drawn over it.
    EXPECT_NE(frame.At(512, 740), 0xFF000000u);
    // The dialogue panel gets no press while the diary is open.
    Host().SetDialogMode(0, true);
    ASSERT_TRUE(Host().StartDialog(u"demo_pages", false));
    Host().logFrames = false;
    Take();
    EXPECT_EQ(Host().OnLButtonDown(600, 300, 0), -1);
    EXPECT_TRUE(Host().IsDialogRunning());
}

TEST_F(HostDiaryTest, TheSavedGameHoldsTheDiaryAndTheTaskListsEventReachesIt) {
    Host().RefreshTasks(&GlobalStore(), Level());
    Host().OnDiaryButton(true);
    Host().SelectTab(kDiaryTabHistory);
    TiXmlDocument saved;
    ASSERT_TRUE(Host().SaveGame(saved));
    const TiXmlElement* data = saved.FirstChildElement("root_save_data")->FirstChildElement("game_scene_data");
    ASSERT_NE(data, nullptr);
    Lines children;
    for (const TiXmlElement* child = data->FirstChildElement(); child; child = child->NextSiblingElement())
        children.push_back(child->Value());
    EXPECT_EQ(children, (Lines{"interface_panel_data", "dnevnik_data", "dialog_panel_data", "comics_data"}));

    AspectHostScene restored;
    ASSERT_TRUE(restored.Init());
    ASSERT_TRUE(restored.LoadGame(&saved));
    EXPECT_EQ(restored.GetCurrentTab(), kDiaryTabHistory);
    EXPECT_FALSE(restored.IsDiaryOpen());
    const std::vector<TaskerTarget>& targets = restored.GetTasker().GetTargets();
    EXPECT_EQ(std::count_if(targets.begin(), targets.end(),
                            [](const TaskerTarget& target) { return target.state == TaskerTarget::kActive; }),
              2);

    // The task list's event goes to the diary's handler, which the host's ends with.
    CTaskerSceneEvent event;
    event.activeTexts = {u"Saved task"};
    Take();
    EXPECT_TRUE(Host().OnEvent(static_cast<event_system::CEventPublisher*>(&Host().GetTasker()), &event));
    EXPECT_EQ(Take(), Lines{"tasks changed"});
    EXPECT_EQ(Host().GetTaskList().GetShownTexts().back(), u"Saved task");
}

} // namespace
} // namespace diarytest
