// The developer diary: every page opened the way the story opens them, the diary open on the
// bookmarks, and nothing of it left once the scene goes.
#include "game/interface/CheatDnevnikScene.h"
#include "engine/data/Strings.h"
#include "tests/game/interface/DiaryTestEnv.h"

namespace diarytest {
namespace {

using CheatDnevnikSceneTest = DiaryTest;

TEST_F(CheatDnevnikSceneTest, OpensEveryPageAndLeavesNothingBehindWhenItGoes) {
    OpenDemoPack();
    InitBooks();
    CDnevnikTabBookmarkScene& bookmarks = Books().GetBookmarks();
    CDnevnikTabHistoryScene& history = Books().GetHistory();
    auto scene = std::make_unique<CCheatDnevnikScene>();
    ASSERT_TRUE(scene->Init());

    DnevnikScene& diary = scene->GetDiary();
    EXPECT_TRUE(diary.IsDiaryOpen());
    EXPECT_EQ(diary.GetCurrentTab(), kDiaryTabBookmarks);
    EXPECT_EQ(diary.GetLevelStore()->GetEventCount(), 0);
    for (const NamedEvent& event : GlobalStore().GetEvents()) {
        if (event.name != u"main_pers_change_clothes" && event.name != u"return_to_temple_from_indeez2" &&
            event.name != u"showcase_visited") {
            EXPECT_EQ(event.value, 1) << Utf8FromWide(event.name);
        }
    }
    // The last step opens twenty pages; the diary turned to the last spread, so all is read.
    EXPECT_EQ(bookmarks.GetOpened(), 20);
    EXPECT_EQ(bookmarks.GetShowed(), 20);
    EXPECT_EQ(bookmarks.GetCurrentPage(), 18);
    EXPECT_FALSE(bookmarks.HasUnreadItems());
    EXPECT_EQ(history.GetOpened(), 30);
    EXPECT_EQ(history.GetCurrentPage(), 0);
    EXPECT_TRUE(history.HasUnreadItems());
    EXPECT_TRUE(diary.IsTabMarkLit(kDiaryTabHistory));
    EXPECT_NE(Frame([&](const SpriteHolder& holder) { scene->Render(holder); }).At(512, 300), 0xFF000000u);

    // The close button only closes the diary: the scene then shows nothing.
    const platform::gfx::Rect rect = diary.GetAniObject(diary.GetDiaryCloseButton())->GetScreenRect();
    scene->OnMouseMove(rect.left + 5, rect.top + 5, 0);
    scene->OnLButtonDown(rect.left + 5, rect.top + 5, 0);
    for (std::uint32_t now = 100; now <= 1000; now += 100)
        scene->Update(now);
    EXPECT_FALSE(diary.IsDiaryOpen());
    EXPECT_EQ(Frame([&](const SpriteHolder& holder) { scene->Render(holder); }).At(512, 300), 0xFF000000u);

    scene.reset();
    for (const NamedEvent& event : GlobalStore().GetEvents()) {
        if (event.name != u"main_pers_change_clothes") {
            EXPECT_EQ(event.value, 0) << Utf8FromWide(event.name);
        }
    }
    for (CPictureAndTextScene* book :
         {static_cast<CPictureAndTextScene*>(&bookmarks), static_cast<CPictureAndTextScene*>(&history)}) {
        EXPECT_EQ(book->GetOpened(), 0);
        EXPECT_EQ(book->GetCurrentPage(), -1);
        EXPECT_FALSE(book->HasUnreadItems());
    }
}

} // namespace
} // namespace diarytest
