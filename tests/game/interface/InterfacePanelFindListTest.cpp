// The find list on a hand-driven clock: building and rebuilding it, its timed states, the
// cross-out, key-item screens, completion with every answer of the owner, and the sweep.
#include "tests/game/interface/PanelTestEnv.h"

#include "engine/scene/ParticleSystem2d.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

using paneltest::Item;
using paneltest::PanelTest;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

constexpr std::uint32_t kFindListStep = 10;

class FindListTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        ASSERT_TRUE(MakePanel());
        RunUntil(1000, kFindListStep);
        m_panel->Take();
    }

    const PanelFindListEntry& Entry(int i) const { return m_panel->GetFindList().at(static_cast<std::size_t>(i)); }

    // A rebuild of seven places with the given ids ("none" for a filler) and locks.
    void Rebuild(const std::vector<std::u16string>& ids, int locked = -1) {
        m_panel->BackupFindList();
        m_panel->ClearFindList();
        const std::u16string name = u"name";
        for (int i = 0; i < 7; ++i) {
            const std::u16string& id = ids.at(static_cast<std::size_t>(i));
            ASSERT_EQ(m_panel->AddFindListEntry(0, id, -1, &name, id != u"none", i == locked, true, 1, Item(i + 1)), i);
        }
        m_panel->MarkChangedFindListEntries();
    }

    std::vector<int> States() const {
        std::vector<int> states;
        for (const PanelFindListEntry& entry : m_panel->GetFindList())
            states.push_back(entry.state);
        return states;
    }
};

TEST_F(FindListTest, EntriesAreRefusedWithoutNameOrItemOrPlace) {
    const std::u16string name = u"lamp";
    EXPECT_EQ(m_panel->AddFindListEntry(1, u"it1", -1, &name, true, false, true, 1, Item(1)), -1);
    EXPECT_EQ(m_panel->AddFindListEntry(0, u"it1", -1, nullptr, true, false, true, 1, Item(1)), -1);
    EXPECT_EQ(m_panel->AddFindListEntry(0, u"it1", -1, &name, true, false, true, 1, nullptr), -1);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(m_panel->AddFindListEntry(0, u"it", -1, &name, true, false, true, 1, Item(1)), i);
    EXPECT_EQ(Entry(6).placeLeft, 771);
    EXPECT_EQ(Entry(6).placeBottom, 758);
    EXPECT_EQ(Entry(0).lightAlpha, 0.5f);
    EXPECT_EQ(Entry(0).name, u"lamp");

    // An eighth place would read a row past the place table.
    testing::internal::CaptureStderr();
    EXPECT_EQ(m_panel->AddFindListEntry(0, u"it", -1, &name, true, false, true, 1, Item(1)), -1);
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("find list entry 8 refused"));
    EXPECT_EQ(m_panel->GetFindList().size(), 7u);

    // A rebuild stops at the length of the previous copy.
    m_panel->ClearFindList();
    m_panel->AddFindListEntry(0, u"a", -1, &name, true, false, true, 1, Item(1));
    m_panel->AddFindListEntry(0, u"b", -1, &name, true, false, true, 1, Item(2));
    m_panel->BackupFindList();
    m_panel->ClearFindList();
    EXPECT_EQ(m_panel->AddFindListEntry(0, u"a", -1, &name, true, false, true, 1, Item(1)), 0);
    EXPECT_EQ(m_panel->AddFindListEntry(0, u"b", -1, &name, true, false, true, 1, Item(2)), 1);
    EXPECT_EQ(m_panel->AddFindListEntry(0, u"c", -1, &name, true, false, true, 1, Item(3)), -1);
}

TEST_F(FindListTest, RebuildFadesInOnlyTheNewEntries) {
    Rebuild({u"a", u"b", u"c", u"d", u"e", u"f", u"g"});
    RunUntil(m_now + 600, kFindListStep);
    ASSERT_THAT(States(), ElementsAre(3, 3, 3, 3, 3, 3, 3));

    // One entry replaced: only it fades in; the place backings stay at full alpha.
    Rebuild({u"a", u"b", u"x", u"d", u"e", u"f", u"g"});
    EXPECT_THAT(States(), ElementsAre(3, 3, 4, 3, 3, 3, 3));
    EXPECT_EQ(Entry(2).alpha, 0);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Entry(i).fullAlphaPlace, -1) << i;
    const std::uint32_t start = m_now;
    RunUntil(start + 250, kFindListStep);
    EXPECT_EQ(Entry(2).alpha, 127);
    // A rebuild meanwhile carries the running fade over with its start.
    Rebuild({u"a", u"b", u"x", u"d", u"e", u"f", u"g"});
    EXPECT_THAT(States(), ElementsAre(3, 3, 4, 3, 3, 3, 3));
    RunUntil(start + 500, kFindListStep);
    EXPECT_EQ(Entry(2).state, PanelFindListEntry::kAppearing);
    RunUntil(start + 510, kFindListStep);
    EXPECT_EQ(Entry(2).state, PanelFindListEntry::kNormal);
    EXPECT_EQ(Entry(2).alpha, 255);

    // All seven replaced: every backing fades in with its entry.
    Rebuild({u"h", u"i", u"j", u"k", u"l", u"m", u"n"});
    EXPECT_THAT(States(), ElementsAre(4, 4, 4, 4, 4, 4, 4));
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Entry(i).fullAlphaPlace, 0) << i;
    RunUntil(m_now + 600, kFindListStep);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Entry(i).fullAlphaPlace, -1) << i;

    // A same id with another variant, and an entry not shown, count as new; fading in can be off.
    m_panel->SetFadeInNewEntries(false);
    m_panel->BackupFindList();
    m_panel->ClearFindList();
    const std::u16string name = u"name";
    for (int i = 0; i < 7; ++i) {
        const std::u16string id = std::u16string(1, static_cast<char16_t>(u'h' + i));
        m_panel->AddFindListEntry(0, id, -1, &name, i != 5, false, true, i == 4 ? 2 : 1, Item(i + 1));
    }
    m_panel->MarkChangedFindListEntries();
    EXPECT_THAT(States(), ElementsAre(3, 3, 3, 3, 4, 4, 3));
    m_panel->Update(m_now);
    EXPECT_EQ(Entry(4).state, PanelFindListEntry::kNormal);
    EXPECT_EQ(Entry(4).alpha, 255);

    // Lists of another length are not compared.
    m_panel->BackupFindList();
    m_panel->ClearFindList();
    m_panel->AddFindListEntry(0, u"z", -1, &name, true, false, true, 1, Item(1));
    m_panel->MarkChangedFindListEntries();
    EXPECT_EQ(Entry(0).state, PanelFindListEntry::kNormal);
}

TEST_F(FindListTest, LockFlickersOutOnlyWhileThePaperRestsClosed) {
    const std::vector<std::u16string> ids{u"a", u"b", u"c", u"d", u"none", u"none", u"none"};
    Rebuild(ids, 1);
    RunUntil(m_now + 600, kFindListStep);
    Rebuild(ids);
    ASSERT_EQ(Entry(1).state, PanelFindListEntry::kLockChanged);

    // Open: the change waits.
    m_panel->SetInventoryOpenNow(true);
    RunUntil(m_now + 1000, kFindListStep);
    EXPECT_EQ(Entry(1).state, PanelFindListEntry::kLockChanged);
    EXPECT_EQ(Entry(1).stateStart, -1);

    // Sliding shut: still waiting.
    m_panel->SetInventoryOpen(false, false, true, 0, 1000);
    RunUntil(m_now + 500, kFindListStep);
    EXPECT_EQ(Entry(1).stateStart, -1);
    RunUntil(m_now + 600, kFindListStep);
    ASSERT_FALSE(m_panel->IsInventorySliding());

    // Resting closed: 500 ms from the first update that saw it.
    const std::uint32_t start = static_cast<std::uint32_t>(Entry(1).stateStart);
    EXPECT_EQ(Entry(1).state, PanelFindListEntry::kLockChanged);
    RunUntil(start + 250, 1);
    EXPECT_EQ(Entry(1).lockAlpha, 127);
    RunUntil(start + 501, 1);
    EXPECT_EQ(Entry(1).state, PanelFindListEntry::kNormal);
    EXPECT_EQ(Entry(1).lockAlpha, 255);
}

TEST_F(FindListTest, EntriesThatFinishTogetherAreReportedOnce) {
    m_panel->FillFindList(3);
    EXPECT_EQ(m_panel->MarkFindListShown(), 7);
    const std::uint32_t start = m_now;
    RunUntil(start + 500, kFindListStep);
    EXPECT_EQ(Entry(0).alpha, 0);
    EXPECT_THAT(m_panel->Take(), IsEmpty());
    RunUntil(start + 510, kFindListStep);
    // The four fillers of the short list count with the three finds: seven were marked.
    EXPECT_THAT(m_panel->Take(), ElementsAre("notify 7"));
    EXPECT_EQ(m_panel->CountVisibleFindListEntries(), 0);
    RunUntil(start + 2000, kFindListStep);
    EXPECT_THAT(m_panel->Take(), IsEmpty());

    // A rebuild while the paper clears keeps every marked place clearing, a hidden one too, so
    // all of them are reported.
    Rebuild({u"a", u"b", u"c", u"d", u"e", u"f", u"g"});
    RunUntil(m_now + 600, kFindListStep);
    m_panel->Take();
    EXPECT_EQ(m_panel->MarkFindListShown(), 7);
    m_panel->BackupFindList();
    m_panel->ClearFindList();
    const std::u16string hidden = u"name";
    for (int i = 0; i < 7; ++i) {
        const std::u16string id(1, static_cast<char16_t>(u'a' + i));
        m_panel->AddFindListEntry(0, id, -1, &hidden, i < 3, false, true, 1, Item(i + 1));
    }
    m_panel->MarkChangedFindListEntries();
    RunUntil(m_now + 600, kFindListStep);
    EXPECT_THAT(m_panel->Take(), ElementsAre("notify 7"));

    // Taken: fading ones are reported, one without the fade goes at once and silently.
    const std::u16string name = u"name";
    m_panel->ClearFindList();
    m_panel->AddFindListEntry(0, u"a", -1, &name, true, false, true, 1, Item(1));
    m_panel->AddFindListEntry(0, u"b", -1, &name, true, false, false, 1, Item(2));
    m_panel->AddFindListEntry(0, u"b", -1, &name, true, false, true, 1, Item(3));
    EXPECT_TRUE(m_panel->TakeFindListEntry(u"b"));
    EXPECT_FALSE(Entry(1).shown);
    EXPECT_EQ(Entry(2).state, PanelFindListEntry::kTaken);
    EXPECT_TRUE(Entry(0).shown);
    RunUntil(m_now + 600, kFindListStep);
    EXPECT_THAT(m_panel->Take(), ElementsAre("notify 1"));

    EXPECT_TRUE(m_panel->SetFindListEntryAlpha(u"a", 80));
    EXPECT_EQ(Entry(0).alpha, 80);
    EXPECT_FALSE(m_panel->SetFindListEntryAlpha(u"zz", 80));
}

TEST_F(FindListTest, KeyItemScreensCentreShortLists) {
    const struct {
        int shown;
        bool forceSingle;
        float x;
    } cases[] = {{1, false, 228.0f}, {2, false, 190.0f}, {6, false, 38.0f}, {7, false, 0.0f}, {4, true, 228.0f}};
    for (const auto& c : cases) {
        const std::u16string screen = u"cellar" + std::u16string(1, static_cast<char16_t>(u'0' + c.shown));
        m_panel->FillFindList(c.shown);
        m_panel->BeginScreenKeyItems(screen, c.forceSingle);
        EXPECT_EQ(m_panel->GetKeyItemsOffset().x, c.x) << c.shown;
        EXPECT_EQ(m_panel->GetKeyItemsOffset().y, 0.0f);
        const ScreenKeyItemsState& state = m_panel->GetKeyItemScreens().at(screen);
        EXPECT_FALSE(state.startRemembering);
        EXPECT_TRUE(state.remembering);
    }

    // Nobody asks: no offset is computed.
    PointF out{5.0f, 5.0f};
    EXPECT_FALSE(m_panel->ComputeKeyItemsOffset(out, false));
    EXPECT_EQ(out.x, 5.0f);

    // A screen remembers its offset; an unknown one is added with none.
    m_panel->ApplyScreenKeyItemsOffset(u"attic");
    EXPECT_EQ(m_panel->GetKeyItemsOffset().x, 0.0f);
    EXPECT_EQ(m_panel->GetKeyItemScreens().count(u"attic"), 1u);
    m_panel->ApplyScreenKeyItemsOffset(u"cellar1");
    EXPECT_EQ(m_panel->GetKeyItemsOffset().x, 228.0f);

    // The slot positions follow the offset while the paper is up.
    int x = 0;
    int y = 0;
    m_panel->GetSlotPositionInt(3, true, 0, x, y);
    EXPECT_EQ(x, 314 + 35 + 228);
    m_panel->SetInventoryOpenNow(true);
    m_panel->GetSlotPositionInt(3, true, 0, x, y);
    EXPECT_EQ(x, 314 + 35);

    // Drawing computes the offset of a screen marked since.
    m_panel->SetInventoryOpenNow(false);
    m_panel->FillFindList(2);
    m_panel->MarkScreenKeyItems(u"hall");
    Frame([&](const SpriteHolder& holder) { m_panel->Render(holder); });
    EXPECT_EQ(m_panel->GetKeyItemsOffset().x, 190.0f);
}

TEST_F(FindListTest, CompletionFollowsTheOwnersAnswer) {
    const struct {
        int answer;
        bool inventoryOpen;
        std::vector<std::string> log;
        bool sweep;
        float paperY;     // 150 ms in
        int halfwayAlpha; // of the text 500 ms in: 480 ms of its fade, which starts on its third update
        int fontAlpha;
        int paperAnimation;
    } cases[] = {
        {-1, true, {"all taken unknown 0", "collect all start", "cue slide", "after all taken"}, true, 711, 97, 204, 1},
        {2, true, {"all taken unknown 2"}, false, 760, 97, 204, 1},
        {3, false, {"all taken unknown 3"}, false, 662, 0, 0, 1},
        {4, false, {"all taken unknown 4"}, false, 662, 97, 204, 0},
        {1, false, {"all taken unknown 1", "collect all start"}, true, 662, 0, 0, 1},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(MakePanel());
        m_panel->allTakenAnswer = c.answer;
        m_panel->FillFindList(0);
        m_panel->SetInventoryOpenNow(c.inventoryOpen);
        RunUntil(m_now + 100, kFindListStep);
        m_panel->Take();
        const std::uint32_t start = m_now;
        EXPECT_TRUE(m_panel->CheckFindListComplete()) << c.answer;
        EXPECT_THAT(m_panel->Take(), ElementsAreArray(c.log)) << c.answer;
        EXPECT_EQ(m_panel->IsCollectAllRunning(), c.sweep) << c.answer;
        // A first completion closes an open inventory; the paper then flashes.
        EXPECT_EQ(m_panel->IsInventoryOpen(), c.answer == -1 ? false : c.inventoryOpen) << c.answer;
        EXPECT_EQ(m_panel->Object("paper")->GetCurrentAnimation(), c.paperAnimation) << c.answer;
        // A first completion closes the paper in 300 ms.
        RunUntil(start + 150, kFindListStep);
        EXPECT_FLOAT_EQ(m_panel->Position("paper").y, c.paperY) << c.answer;
        RunUntil(start + 500, kFindListStep);
        EXPECT_EQ(m_panel->AllTakenFont().GetAlpha(), c.halfwayAlpha) << c.answer;
        RunUntil(m_now + 1100, kFindListStep);
        EXPECT_EQ(m_panel->AllTakenFont().GetAlpha(), c.fontAlpha) << c.answer;
    }

    // The default answer: the first completion of a screen, then already complete.
    ASSERT_TRUE(MakePanel());
    m_panel->FillFindList(0);
    EXPECT_TRUE(m_panel->CheckFindListComplete());
    EXPECT_TRUE(m_panel->CheckFindListComplete());
    EXPECT_THAT(m_panel->Take(),
                ElementsAre("all taken unknown 0", "collect all start", "after all taken", "all taken unknown 2"));

    // Text at full alpha with nothing shown: nothing to do. Any shown entry hides the text.
    m_panel->AllTakenFont().SetAlpha(255);
    EXPECT_FALSE(m_panel->CheckFindListComplete());
    EXPECT_THAT(m_panel->Take(), IsEmpty());
    m_panel->FillFindList(1);
    EXPECT_FALSE(m_panel->CheckFindListComplete());
    EXPECT_EQ(m_panel->AllTakenFont().GetAlpha(), 0);
    EXPECT_THAT(m_panel->Take(), IsEmpty());
}

// The all-taken text stands centred on x 578, 44 pixels below the paper's top.
TEST_F(FindListTest, AllTakenTextIsCentredBelowThePapersTop) {
    m_panel->FillFindList(0);
    m_panel->AllTakenFont().SetAlpha(255);
    const auto render = [&](const SpriteHolder& holder) { m_panel->Render(holder); };
    const platform::gfx::PixelBuffer drawn = Frame(render);
    m_panel->SetAllTakenTextEnabled(false);
    const platform::gfx::PixelBuffer without = Frame(render);
    const platform::gfx::PixelBuffer placed = Frame([&](const SpriteHolder& holder) {
        render(holder);
        EFont& font = m_panel->AllTakenFont();
        const std::u16string& text = m_panel->AllTakenText();
        font.DrawTextAt(holder, text, 578.0f - font.MeasureText(text) / 2.0f, 662.0f + 44.0f, 0);
    });
    EXPECT_TRUE(drawn.pixels != without.pixels);
    EXPECT_TRUE(drawn.pixels == placed.pixels);
}

TEST_F(FindListTest, SweepEmitsForASecondAndEndsAfterOneAndAHalf) {
    m_panel->StartCollectAllEffect(true);
    EXPECT_THAT(m_panel->Take(), ElementsAre("collect all start"));
    ParticleSystem2d* sweep = m_panel->GetParticleSystem(m_panel->Handle("sweep"));
    EAniObject* emitter = m_panel->Object("sweep");
    const std::uint32_t start = m_now;
    bool left = false;
    bool right = false;
    while (m_now <= start + 1000) {
        m_panel->Update(m_now);
        // From the middle of the row outwards, somewhere down the row.
        const float t = static_cast<float>(m_now - start) / 1000.0f;
        const PointF p = emitter->GetPosition();
        EXPECT_NEAR(std::fabs(p.x - 582.5f), 264.5f * t, 0.01f) << m_now - start;
        EXPECT_GE(p.y, 685.0f);
        EXPECT_LT(p.y, 756.0f);
        left = left || p.x < 582.0f;
        right = right || p.x > 583.0f;
        m_now += kFindListStep;
    }
    EXPECT_TRUE(left);
    EXPECT_TRUE(right);
    EXPECT_TRUE(sweep->IsRunning());
    RunUntil(start + 1010, kFindListStep);
    EXPECT_FALSE(sweep->IsRunning());
    EXPECT_GT(sweep->GetLiveCount(), 0);
    RunUntil(start + 1500, kFindListStep);
    EXPECT_TRUE(m_panel->IsCollectAllRunning());
    EXPECT_THAT(m_panel->Take(), IsEmpty());
    RunUntil(start + 1510, kFindListStep);
    EXPECT_FALSE(m_panel->IsCollectAllRunning());
    EXPECT_THAT(m_panel->Take(), ElementsAre("collect all end"));
    // The last sparkles go on ageing.
    RunUntil(start + 5000, kFindListStep);
    EXPECT_EQ(sweep->GetLiveCount(), 0);

    // Stopping kills the sparkles at once.
    m_panel->StartCollectAllEffect(false);
    RunUntil(m_now + 300, kFindListStep);
    m_panel->StopCollectAllEffect();
    EXPECT_EQ(sweep->GetLiveCount(), 0);
    EXPECT_FALSE(m_panel->IsCollectAllRunning());
    EXPECT_THAT(m_panel->Take(), ElementsAre("collect all start", "collect all end"));
}

TEST_F(FindListTest, CrossOutFindsTheEntryByName) {
    m_panel->FillFindList(3);
    ParticleSystem2d* emitter = m_panel->GetParticleSystem(m_panel->Handle("cross-out"));
    EXPECT_FALSE(m_panel->StartCrossOut(u"name2", 0));
    // The id is not the name.
    EXPECT_FALSE(m_panel->StartCrossOut(u"it2", 400));
    EXPECT_EQ(m_panel->GetCrossOutPlace(), -1);
    EXPECT_FALSE(emitter->IsRunning());

    EXPECT_TRUE(m_panel->StartCrossOut(u"name2", 400));
    EXPECT_EQ(m_panel->GetCrossOutPlace(), 1);
    EXPECT_TRUE(emitter->IsRunning());
    EXPECT_EQ(emitter->GetPosition().x, -300.0f);
    RunUntil(m_now + 200, kFindListStep);

    // A name on no entry starts nothing and leaves the running cross-out as it was.
    EXPECT_FALSE(m_panel->StartCrossOut(u"nobody", 400));
    EXPECT_EQ(m_panel->GetCrossOutPlace(), 1);
    RunUntil(m_now + 210, kFindListStep);
    EXPECT_FALSE(m_panel->IsTimerRunning(m_panel->CrossOutTimer()));

    m_panel->StopCrossOut();
    EXPECT_EQ(m_panel->GetCrossOutPlace(), -1);
    EXPECT_FALSE(emitter->IsRunning());
    EXPECT_EQ(m_panel->Object("cross-out line")->GetScale().x, 0.0f);
    EXPECT_EQ(m_panel->Object("cross-out back light")->GetScale().y, 1.0f);
}

TEST_F(FindListTest, HoverLightsTheEntryUnderThePointerWhileChoosing) {
    m_panel->FillFindList(3);
    m_panel->findHintAnswer = 2;
    const auto [hintX, hintY] = m_panel->Centre("word hint");
    m_panel->Click(hintX, hintY);
    RunUntil(m_now + 300, kFindListStep);
    ASSERT_TRUE(m_panel->IsWordHintChoosing());
    m_panel->Take();

    m_panel->Move(350, 722);
    const std::uint32_t start = m_now;
    RunUntil(start, kFindListStep);
    EXPECT_EQ(Entry(0).state, PanelFindListEntry::kLightFadingIn);
    EXPECT_EQ(m_panel->HoveredPlace(), 0);
    EXPECT_THAT(m_panel->Take(), ElementsAre("cue hover"));
    // The hovered place is -1 again once the light runs: that change plays the cue too.
    RunUntil(start + 10, kFindListStep);
    EXPECT_EQ(m_panel->HoveredPlace(), -1);
    EXPECT_THAT(m_panel->Take(), ElementsAre("cue hover"));
    // The light's 50 ms begin at the update after the one that lit it.
    RunUntil(start + 60, kFindListStep);
    EXPECT_EQ(Entry(0).state, PanelFindListEntry::kLightFadingIn);
    EXPECT_FLOAT_EQ(Entry(0).lightAlpha, 1.0f);
    RunUntil(start + 70, kFindListStep);
    EXPECT_EQ(Entry(0).state, PanelFindListEntry::kLightPulsing);
    EXPECT_THAT(m_panel->Take(), IsEmpty());
    const std::uint32_t pulse = m_now;
    RunUntil(pulse + 500, kFindListStep);
    EXPECT_NEAR(Entry(0).lightAlpha, 0.0f, 1e-3f);
    RunUntil(pulse + 1000, kFindListStep);
    EXPECT_NEAR(Entry(0).lightAlpha, 1.0f, 1e-3f);

    // Empty places and fillers do not light; leaving puts the light out over 50 ms.
    m_panel->Move(808, 722);
    RunUntil(m_now + 10, kFindListStep);
    EXPECT_EQ(Entry(0).state, PanelFindListEntry::kLightFadingOut);
    EXPECT_EQ(Entry(6).state, PanelFindListEntry::kNormal);
    RunUntil(m_now + 60, kFindListStep);
    EXPECT_EQ(Entry(0).state, PanelFindListEntry::kNormal);

    // Outside the choice nothing lights.
    m_panel->Click(hintX, hintY);
    RunUntil(m_now + 300, kFindListStep);
    ASSERT_FALSE(m_panel->IsWordHintChoosing());
    m_panel->Move(425, 722);
    RunUntil(m_now + 100, kFindListStep);
    EXPECT_EQ(Entry(1).state, PanelFindListEntry::kNormal);
}

TEST_F(FindListTest, DrawingBorrowsThePictureAndGivesItBack) {
    const int picture = m_panel->AddAniObject(u"demo_items/lamp.xml");
    ASSERT_NE(picture, -1);
    EAniObject* object = m_panel->GetAniObject(picture);
    object->SetPosition(100.0f, 120.0f);
    object->PlayAnimation(1, -1);
    object->SetColor(0x80FF0000u, true);
    object->SetUniformScale(2.0f);
    object->SetRotation(0.5f);
    object->SetOrientation(EAniObject::kOrientCentre);
    object->SetVisible(false);
    m_panel->FillFindList(1, {picture});
    Frame([&](const SpriteHolder& holder) { m_panel->Render(holder); });
    EXPECT_EQ(object->GetPosition().x, 100.0f);
    EXPECT_EQ(object->GetPosition().y, 120.0f);
    EXPECT_EQ(object->GetCurrentAnimation(), 1);
    EXPECT_EQ(object->GetColor(), 0x80FF0000u);
    EXPECT_EQ(object->GetScale().x, 2.0f);
    EXPECT_EQ(object->GetRotation(), 0.5f);
    EXPECT_EQ(object->GetOrientation(), EAniObject::kOrientCentre);
    EXPECT_FALSE(object->IsVisible());
}

} // namespace
