// The diary host: its captions and objects, which tab it opens on, the tab marks, its buttons,
// the task list's reports, opening book pages, drawing and its saved state.
#include "engine/data/Strings.h"
#include "engine/scene/ParticleSystem2d.h"
#include "tests/game/interface/DiaryTestEnv.h"
#include "tests/support/GoldenImage.h"

#include <tinyxml.h>

namespace diarytest {
namespace {

using Lines = std::vector<std::string>;

// The books belong to the game object and not to a diary, so diaries made in one test share them.
// A page opened through one diary is still open for the next, which is why tests that loop over
// cases reset both books first.
class DnevnikSceneTest : public DiaryTest {
protected:
    void SetUp() override {
        DiaryTest::SetUp();
        if (HasFatalFailure())
            return;
        // The pack has to be open before the books are initialised, since their XML is read from
        // it.
        OpenDemoPack();
        InitBooks();
    }

    // A diary made and initialised like a level's, holding both stores.
    std::unique_ptr<TestDiary> MakeDiary(bool withTasks = true) {
        auto diary = std::make_unique<TestDiary>();
        // The stores go in before Init, so the diary holds them from the start and a later SetOpen
        // doesn't replace them. Without tasks the task list stays empty, which suits tests that
        // want no news or that load the tasks from a save.
        diary->SetEventStores(&GlobalStore(), &LevelStore());
        EXPECT_TRUE(diary->Init());
        if (withTasks)
            diary->ReadTaskerData(LevelRoot());
        return diary;
    }
    void Open(TestDiary& diary) { diary.SetOpen(true, &GlobalStore(), &LevelStore(), -1); }
    // Bookmarks pages 0 to 3 open with their first entries unread.
    void UnreadBookmarks(DnevnikScene& diary) {
        GlobalStore().SetEventValue(u"open_bookmarks_state", 1);
        diary.OpenTabPages(kDiaryTabBookmarks, 4, &GlobalStore(), false);
    }
    // History pages 0 to 3 open: the book turns to the first spread, the recipe page stays unread.
    void UnreadHistory(DnevnikScene& diary) {
        GlobalStore().SetEventValue(u"dnevnik_open_recept", 1);
        diary.OpenTabPages(kDiaryTabHistory, 4, &GlobalStore(), false);
    }
    // Hover, press, then updates until the press look has played and the click is served.
    // The object is the diary's, or the shown book's when given.
    void Click(TestDiary& diary, int handle, EAbstractScene* owner = nullptr) {
        // The rectangle may come from the shown book, but the mouse calls go to the diary, so a
        // click on a book's button also tests that the diary passes presses on. The 5 pixel offset
        // moves the point off the object's corner.
        const platform::gfx::Rect rect = (owner ? owner : &diary)->GetAniObject(handle)->GetScreenRect();
        const int x = rect.left + 5;
        const int y = rect.top + 5;
        diary.OnMouseMove(x, y, 0);
        diary.OnLButtonDown(x, y, 0);
        // Ten updates, 100 apart. The clock is a member and carries on from one click to the next,
        // so time never runs backwards for the diary.
        for (int i = 0; i < 10; ++i)
            diary.Update(m_now += 100);
    }
    // Joins the numbers of the lit tabs in rising order. The expected values below follow from
    // history being tab 0, tasks tab 1 and bookmarks tab 2, so "02" means that both books are
    // marked, and an empty string means no mark is lit.
    std::string LitMarks(const DnevnikScene& diary) {
        std::string lit;
        for (int tab = 0; tab < 3; ++tab)
            lit += diary.IsTabMarkLit(tab) ? std::to_string(tab) : "";
        return lit;
    }

    // The notifications other than the task list's reports, which every check sends.
    static Lines WithoutTasks(Lines lines) {
        std::erase_if(lines, [](const std::string& line) { return line.starts_with("tasks"); });
        return lines;
    }

    std::uint32_t m_now = 0;
};

TEST_F(DnevnikSceneTest, InitReadsTheCaptionsAndMakesTheFrameClosed) {
    auto diary = MakeDiary();
    struct Caption {
        const char16_t* text;
        float y;
    };
    // In caption index order, which isn't tab order: index 2 is set by "history_title" and index 3
    // by "bookmarks_title", as the OnTextParam calls further down show.
    const Caption captions[] = {{u"Tasks", 57}, {u"Close", 676}, {u"History", 59}, {u"Notes", 53}};
    for (int i = 0; i < DnevnikScene::kCaptionCount; ++i) {
        SCOPED_TRACE(i);
        const DiaryCaption& caption = diary->GetCaption(i);
        EXPECT_EQ(caption.text, captions[i].text);
        EXPECT_FLOAT_EQ(caption.y, captions[i].y);
        EXPECT_GT(const_cast<EFont&>(caption.font).GetGlyphCount(), 0);
        EXPECT_EQ(caption.font.GetColor(), 0xCC000000u);
    }
    EXPECT_FALSE(diary->IsDiaryOpen());
    EXPECT_EQ(diary->GetCurrentTab(), kDiaryTabTasks);
    // The diary points at the game's own books and makes none for itself.
    EXPECT_EQ(diary->GetHistoryBook(), &Books().GetHistory());
    EXPECT_EQ(diary->GetBookmarksBook(), &Books().GetBookmarks());
    EXPECT_NE(diary->GetDiaryBack(), -1);
    for (int tab = 0; tab < 3; ++tab) {
        ASSERT_NE(diary->GetParticleSystem(diary->GetTabMark(tab)), nullptr);
        EXPECT_FALSE(diary->IsTabMarkLit(tab));
        // Closed, the buttons take no presses meant for the level.
        EXPECT_FALSE(diary->GetAniObject(diary->GetTabButton(tab))->IsVisible());
    }
    EXPECT_NE(diary->GetTasker().GetPaper(), -1);
    // Nothing unread: no notification.
    EXPECT_EQ(diary->Take(), Lines{});

    // Names the diary does not know change no caption; a font name past its bound reads no numbers.
    diary->OnTextParam("bookmarks", "dnevnik_caption.xml 5 6", "id_dnevnik_close");
    EXPECT_EQ(diary->GetCaption(3).text, u"Notes");
    // The title is known, so the text still changes from "Notes" to "Close". The position doesn't
    // become 7 and 8 but falls to 0 and 0, replacing the 53 read at Init.
    diary->OnTextParam("bookmarks_title", std::string(5000, 'a') + " 7 8", "id_dnevnik_close");
    EXPECT_EQ(diary->GetCaption(3).text, u"Close");
    EXPECT_FLOAT_EQ(diary->GetCaption(3).x, 0.0f);
    EXPECT_FLOAT_EQ(diary->GetCaption(3).y, 0.0f);
    // The same form of parameter with a font name that fits: the numbers after the name are read
    // as x and y.
    diary->OnTextParam("history_title", "dnevnik_caption.xml 11 12", "id_dnevnik_close");
    EXPECT_FLOAT_EQ(diary->GetCaption(2).x, 11.0f);
    EXPECT_FLOAT_EQ(diary->GetCaption(2).y, 12.0f);
}

TEST_F(DnevnikSceneTest, UnreadPagesAtInitAreReported) {
    // This diary is gone at the end of the statement, but the pages it opened stay unread in the
    // shared book, and the second diary finds them in its Init. The exact comparison below also
    // shows that reading the tasks sends no report by itself.
    UnreadBookmarks(*MakeDiary());
    auto diary = MakeDiary();
    EXPECT_EQ(diary->Take(), Lines{"unread"});
}

TEST_F(DnevnikSceneTest, WithoutItsParameterFileTheDiaryMakesNothing) {
    // Replaces the pack that SetUp opened. The books were initialised from the earlier one, so the
    // missing parameter file is the only thing that can stop this Init.
    OpenDemoPackWith({}, {u"data\\scr_eng\\dnevnik_init_params.xml"});
    TestDiary diary;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(diary.Init());
    const Lines warnings = WarningLines(testing::internal::GetCapturedStderr());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("dnevnik_init_params.xml"), std::string::npos);
    EXPECT_EQ(diary.GetObjectCount(), 0);
    EXPECT_EQ(diary.GetTasker().GetPaper(), -1);
}

TEST_F(DnevnikSceneTest, OpensOnTheTasksWithNewsElseOnTheUnreadBook) {
    struct Case {
        const char* what;
        bool news, bookmarks, history;
        int savedTab;
        int tab;
        Lines lines;
    };
    // The lock line depends on the tab the diary opens on: "lock 1" for the tasks and "lock 0" for
    // either book. A saved tab of -1 means that no state is loaded.
    const Case cases[] = {
        {"news beats unread books", true, true, true, -1, kDiaryTabTasks, {"lock 1"}},
        {"bookmarks before history", false, true, true, -1, kDiaryTabBookmarks, {"lock 0"}},
        {"history", false, false, true, -1, kDiaryTabHistory, {"lock 0"}},
        {"nothing new: the tab stays", false, false, false, -1, kDiaryTabTasks, {"lock 1"}},
        {"nothing new: the loaded tab stays", false, false, false, kDiaryTabBookmarks, kDiaryTabBookmarks, {"lock 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the pages are reset. Events set by an earlier case stay in the global store, but
        // with no page open they leave nothing unread.
        Books().ResetPages(IDiaryBooks::Book::Bookmarks);
        Books().ResetPages(IDiaryBooks::Book::History);
        auto diary = MakeDiary(c.news);
        // News comes from refreshing a list that has just read its tasks. In the other cases no
        // tasks were read, so opening the diary finds nothing new in them.
        if (c.news)
            diary->RefreshTasks(&GlobalStore(), &LevelStore());
        if (c.bookmarks)
            UnreadBookmarks(*diary);
        if (c.history)
            UnreadHistory(*diary);
        if (c.savedTab != -1) {
            ASSERT_TRUE(
                diary->LoadState(Parse("<d><dnevnik_data current_tab=\"" + std::to_string(c.savedTab) + "\"/></d>")));
        }
        // Drops what the preparation sent, such as "unread", so that only the notifications of the
        // opening are compared.
        diary->Take();
        Open(*diary);
        EXPECT_TRUE(diary->IsDiaryOpen());
        EXPECT_EQ(diary->GetCurrentTab(), c.tab);
        EXPECT_EQ(diary->GetTasker().IsShown(), c.tab == kDiaryTabTasks);
        EXPECT_EQ(WithoutTasks(diary->Take()), c.lines);
        for (int tab = 0; tab < 3; ++tab)
            EXPECT_EQ(dynamic_cast<EButton*>(diary->GetAniObject(diary->GetTabButton(tab)))->IsEnabled(), tab != c.tab);
    }
}

TEST_F(DnevnikSceneTest, OpeningTwiceOrWithoutAStoreDoesNothingAndHeldStoresStay) {
    // Made without MakeDiary, so it holds no stores and the first successful opening has to supply
    // them. It has read no tasks either, so the exact lists below contain no task reports.
    TestDiary diary;
    ASSERT_TRUE(diary.Init());
    // One store is missing in each call. Neither opens the diary, and the store that was given
    // isn't kept, as the null global store shows.
    diary.SetOpen(true, nullptr, &LevelStore(), -1);
    diary.SetOpen(true, &GlobalStore(), nullptr, -1);
    EXPECT_FALSE(diary.IsDiaryOpen());
    EXPECT_EQ(diary.GetGlobalStore(), nullptr);
    // The first opening hands the stores over; a later one keeps them.
    EGameDialogSystem other;
    diary.SetOpen(true, &GlobalStore(), &LevelStore(), -1);
    // The diary is already open, so this call sends nothing: the list below has one "lock 1" and
    // not two.
    diary.SetOpen(true, &GlobalStore(), &LevelStore(), 500);
    EXPECT_EQ(diary.Take(), Lines{"lock 1"});
    diary.SetOpen(false, &other, &other, 500);
    EXPECT_FALSE(diary.IsDiaryOpen());
    // Closing and opening again with a different store still works, giving "lock 0" and then "lock
    // 1", but the stores from the first opening remain.
    diary.SetOpen(true, &other, &other, -1);
    EXPECT_EQ(diary.GetGlobalStore(), &GlobalStore());
    EXPECT_EQ(diary.GetLevelStore(), &LevelStore());
    EXPECT_EQ(diary.Take(), (Lines{"lock 0", "lock 1"}));
}

TEST_F(DnevnikSceneTest, TheMarksLightTheOtherTabsThatHoldSomethingNew) {
    struct Case {
        const char* what;
        int tab;
        bool highlighted;
        std::string lit;
    };
    const Case cases[] = {
        // The task tab: with the diary button lit, the unread books; otherwise the history book
        // (the tasks were just seen).
        {"tasks, button lit", kDiaryTabTasks, true, "02"},
        {"tasks", kDiaryTabTasks, false, "0"},
        {"history", kDiaryTabHistory, false, "12"},
        {"bookmarks", kDiaryTabBookmarks, true, "01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Books().ResetPages(IDiaryBooks::Book::Bookmarks);
        Books().ResetPages(IDiaryBooks::Book::History);
        auto diary = MakeDiary();
        // Set before SelectTab, because the marks for the task tab depend on it: with the same
        // unread books the result is "02" when lit and "0" when not.
        diary->highlighted = c.highlighted;
        diary->RefreshTasks(&GlobalStore(), &LevelStore());
        UnreadBookmarks(*diary);
        UnreadHistory(*diary);
        diary->SelectTab(c.tab);
        EXPECT_EQ(LitMarks(*diary), c.lit);
    }
    // A lit mark sparkles over its tab's place.
    auto diary = MakeDiary();
    // The books aren't reset here on purpose: the history pages left unread by the last case are
    // what lights the mark checked below.
    diary->highlighted = true;
    diary->SelectTab(kDiaryTabTasks);
    ParticleSystem2d* history = diary->GetParticleSystem(diary->GetTabMark(kDiaryTabHistory));
    ASSERT_TRUE(history->IsRunning());
    EXPECT_FLOAT_EQ(history->GetPosition().x, 176.0f);
    EXPECT_FLOAT_EQ(history->GetPosition().y, 51.0f);
}

TEST_F(DnevnikSceneTest, TheButtonsSwitchTabsAndCloseTheDiary) {
    auto diary = MakeDiary();
    diary->RefreshTasks(&GlobalStore(), &LevelStore());
    UnreadBookmarks(*diary);
    Open(*diary);
    diary->Update(m_now);
    ASSERT_EQ(diary->GetCurrentTab(), kDiaryTabTasks);
    diary->Take();

    // The pages were opened without being shown, so the book had no current page yet. Choosing its
    // tab turns it to page 0.
    Click(*diary, diary->GetTabButton(kDiaryTabBookmarks));
    EXPECT_EQ(diary->GetCurrentTab(), kDiaryTabBookmarks);
    EXPECT_EQ(diary->GetShownBook(), &Books().GetBookmarks());
    EXPECT_EQ(Books().GetBookmarks().GetCurrentPage(), 0);
    // The current tab's button is off.
    Click(*diary, diary->GetTabButton(kDiaryTabBookmarks));
    // One "lock 0" for two clicks: the first switched the tab, and the second met a disabled
    // button and sent nothing.
    EXPECT_EQ(WithoutTasks(diary->Take()), (Lines{"lock 0"}));
    // A press reaches the shown book: its next arrow turns the spread.
    Click(*diary, Books().GetBookmarks().GetNextButton(), &Books().GetBookmarks());
    // A spread is two pages, so the arrow goes from page 0 to page 2.
    EXPECT_EQ(Books().GetBookmarks().GetCurrentPage(), 2);

    Click(*diary, diary->GetDiaryCloseButton());
    EXPECT_FALSE(diary->IsDiaryOpen());
    EXPECT_EQ(diary->GetShownBook(), nullptr);
    // The lock notice comes before the close notice, and the order is part of the check.
    EXPECT_EQ(WithoutTasks(diary->Take()), (Lines{"lock 0", "close"}));
    EXPECT_FALSE(diary->GetAniObject(diary->GetDiaryCloseButton())->IsVisible());
    // Closed, nothing updates.
    Click(*diary, diary->GetTabButton(kDiaryTabHistory));
    // The diary keeps its last tab while closed, so this would read as history if the click had
    // got through.
    EXPECT_EQ(diary->GetCurrentTab(), kDiaryTabBookmarks);
}

TEST_F(DnevnikSceneTest, TheTaskListsReportsReachTheOwner) {
    auto diary = MakeDiary();
    diary->RefreshTasks(&GlobalStore(), &LevelStore());
    // This event finishes the talking task and makes the door task active. The second report
    // therefore moves "Talk to the guide" behind the bar, while the look-around task stays active
    // in both.
    LevelStore().SetEventValue(u"demo_aspects_talked", 1);
    diary->RefreshTasks(&GlobalStore(), &LevelStore());
    EXPECT_EQ(
        diary->Take(),
        (Lines{"tasks Talk to the guide,Look around the level for anything the diary should keep|",
               "tasks Open the door,Look around the level for anything the diary should keep|Talk to the guide"}));
    CTaskerSceneEvent event;
    event.activeTexts = {u"x"};
    // The diary takes an event only if it is a task event and comes from its own task list. The
    // three refusals each break one condition: a foreign publisher, a null event, and an event of
    // the base type. None of them adds a line, as the final Take shows.
    EXPECT_FALSE(diary->OnEvent(static_cast<event_system::CEventPublisher*>(&Books().GetHistory()), &event));
    EXPECT_FALSE(diary->OnEvent(&diary->GetTasker(), nullptr));
    event_system::CEvent other(0);
    EXPECT_FALSE(diary->OnEvent(static_cast<event_system::CEventPublisher*>(&diary->GetTasker()), &other));
    EXPECT_TRUE(diary->OnEvent(static_cast<event_system::CEventPublisher*>(&diary->GetTasker()), &event));
    EXPECT_EQ(diary->Take(), Lines{"tasks x|"});
}

TEST_F(DnevnikSceneTest, OpeningPagesTurnsTheHistoryBookAlwaysAndReportsUnreadPages) {
    struct Case {
        const char* what;
        int tab;
        bool show;
        int historyPage, bookmarksPage;
        Lines lines;
    };
    // The pages expected are the books' current pages, with -1 for a book not turned. History goes
    // to page 0 even when asked not to show, while bookmarks do so only when shown. The task tab
    // and the unknown tab 7 leave both books as they were and report nothing.
    const Case cases[] = {
        {"history, asked not to show", kDiaryTabHistory, false, 0, -1, {"unread"}},
        {"bookmarks, not shown", kDiaryTabBookmarks, false, -1, -1, {"unread"}},
        {"bookmarks, shown", kDiaryTabBookmarks, true, -1, 0, {"unread"}},
        {"the task tab has no pages", kDiaryTabTasks, true, -1, -1, {}},
        {"no such tab", 7, true, -1, -1, {}},
    };
    // Set once for the whole loop, since resetting the pages doesn't touch the store.
    GlobalStore().SetEventValue(u"open_bookmarks_state", 1);
    GlobalStore().SetEventValue(u"dnevnik_open_recept", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Books().ResetPages(IDiaryBooks::Book::Bookmarks);
        Books().ResetPages(IDiaryBooks::Book::History);
        auto diary = MakeDiary();
        diary->OpenTabPages(c.tab, 4, &GlobalStore(), c.show);
        EXPECT_EQ(Books().GetHistory().GetCurrentPage(), c.historyPage);
        EXPECT_EQ(Books().GetBookmarks().GetCurrentPage(), c.bookmarksPage);
        EXPECT_EQ(diary->Take(), c.lines);
        // The notification and the query have to agree: a report is expected exactly where unread
        // pages remain.
        EXPECT_EQ(diary->HasUnreadPages(), !c.lines.empty());
    }
}

TEST_F(DnevnikSceneTest, DrawsNothingClosedAndTheActiveTasksOnTheTaskPage) {
    auto diary = MakeDiary();
    const auto blank = Frame([&](const SpriteHolder& holder) { diary->Render(holder); });
    // The middle of the frame stays black and the overlay hook isn't called, so a closed diary
    // draws nothing of its own or its owner's.
    EXPECT_EQ(blank.At(512, 384), 0xFF000000u);
    EXPECT_EQ(diary->overlays, 0);

    // "Talk" ends, "Open the door" opens: the finished task takes no room.
    diary->RefreshTasks(&GlobalStore(), &LevelStore());
    LevelStore().SetEventValue(u"demo_aspects_talked", 1);
    diary->RefreshTasks(&GlobalStore(), &LevelStore());
    Open(*diary);
    diary->Update(m_now);
    testsupport::ExpectMatchesGolden(Frame([&](const SpriteHolder& holder) { diary->Render(holder); }),
                                     "diary_task_page");
    EXPECT_EQ(diary->overlays, 1);
}

TEST_F(DnevnikSceneTest, SavedStateHoldsTheTabTheBookmarksThenTheHistoryAndTheTasks) {
    auto diary = MakeDiary();
    diary->RefreshTasks(&GlobalStore(), &LevelStore());
    UnreadBookmarks(*diary);
    UnreadHistory(*diary);
    Open(*diary);
    // Moves off the task tab that the news opened, so the saved tab number can't pass by being the
    // default.
    diary->SelectTab(kDiaryTabBookmarks);
    TiXmlElement parent("game_scene_data");
    ASSERT_TRUE(diary->SaveState(&parent));
    EXPECT_FALSE(diary->SaveState(nullptr));
    const TiXmlElement* data = parent.FirstChildElement("dnevnik_data");
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(data->Attribute("current_tab"), "2");
    std::vector<std::string> children;
    for (const TiXmlElement* child = data->FirstChildElement(); child; child = child->NextSiblingElement())
        children.push_back(child->Value());
    // Both books are saved under the same tag, so only their order tells them apart when loading:
    // bookmarks first, history second.
    EXPECT_EQ(children, (Lines{"tag_data", "tag_data", "tasker_data"}));
    const TiXmlElement* first = data->FirstChildElement("tag_data");
    TiXmlElement bookmarks("x");
    TiXmlElement history("x");
    Books().GetBookmarks().SaveState(&bookmarks);
    Books().GetHistory().SaveState(&history);
    // Each book's own save serves as the expected text, so swapped books would show up here even
    // though the tag names are equal.
    EXPECT_EQ(Print(*first), Print(*bookmarks.FirstChildElement()));
    EXPECT_EQ(Print(*first->NextSiblingElement("tag_data")), Print(*history.FirstChildElement()));
    const std::string saved = Print(parent);

    // Loading restores both books and the tasks but opens nothing.
    Books().ResetPages(IDiaryBooks::Book::Bookmarks);
    Books().ResetPages(IDiaryBooks::Book::History);
    // Made without the level's tasks, so the three targets counted below can only have come from
    // the save.
    auto restored = MakeDiary(false);
    ASSERT_TRUE(restored->LoadState(Parse(saved)));
    EXPECT_FALSE(restored->IsDiaryOpen());
    EXPECT_EQ(restored->GetCurrentTab(), kDiaryTabBookmarks);
    TiXmlElement again("game_scene_data");
    ASSERT_TRUE(restored->SaveState(&again));
    // Saving the restored diary has to give the same text again, which covers the tab, both books
    // and the tasks in one comparison.
    EXPECT_EQ(Print(again), saved);
    EXPECT_EQ(restored->GetTasker().GetTargets().size(), 3u);
    // A parent without "dnevnik_data" is refused in the same way as a null one.
    EXPECT_FALSE(restored->LoadState(Parse("<game_scene_data/>")));
    EXPECT_FALSE(restored->LoadState(nullptr));
}

TEST_F(DnevnikSceneTest, ASaveWithOneBookLeavesTheHistoryAloneAndABadTabReadsAsTasks) {
    auto diary = MakeDiary();
    UnreadHistory(*diary);
    const int historyOpened = Books().GetHistory().GetOpened();
    testing::internal::CaptureStderr();
    // The single "tag_data" is read as the bookmarks, which take 6 opened pages and current page 2
    // from it. With no second one the history keeps its count. Tab 7 doesn't exist, so the load
    // still succeeds but falls back to the tasks and gives one warning.
    ASSERT_TRUE(
        diary->LoadState(Parse("<d><dnevnik_data current_tab=\"7\"><tag_data opened_page=\"6\" current_page=\"2\">"
                               "<opened_pages/></tag_data></dnevnik_data></d>")));
    const Lines warnings = WarningLines(testing::internal::GetCapturedStderr());
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(diary->GetCurrentTab(), kDiaryTabTasks);
    EXPECT_EQ(Books().GetBookmarks().GetOpened(), 6);
    EXPECT_EQ(Books().GetBookmarks().GetCurrentPage(), 2);
    EXPECT_EQ(Books().GetHistory().GetOpened(), historyOpened);
    // Without "tasker_data" the level's tasks stay.
    EXPECT_EQ(diary->GetTasker().GetTargets().size(), 3u);
}

} // namespace
} // namespace diarytest
