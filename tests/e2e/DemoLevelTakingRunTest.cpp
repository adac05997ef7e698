// The demo level built by the real game object from the demo pack, then played through taking,
// finding and using on a hand clock (the level's own frame and input are not used): the ten
// finds with the places past the seventh refilling, the drawn reserve, the lamp given at its
// stage, the chest, the blade and the handle, one sweep and one report that all is collected.
// Two runs on the same seed repeat exactly.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/core/SceneRegistry.h"
#include "engine/data/Random.h"
#include "engine/data/Strings.h"
#include "engine/graphics/TextureManager.h"
#include "engine/scene/ParticleSystem2d.h"
#include "game/GameLayer.h"
#include "tests/e2e/DemoLevelScene.h"
#include "tests/game/support/FrontEndStandIns.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using testsupport::GameHost;

// The demo level, telling what taking and finding report.
class RecordingDemoLevel : public DemoLevelScene {
public:
    void OnScreenItemsCollected(std::u16string screenId) override {
        trace.push_back("screen done " + Utf8FromWide(screenId));
        DemoLevelScene::OnScreenItemsCollected(std::move(screenId));
    }
    void OnAllItemsCollected() override {
        trace.push_back("all collected");
        DemoLevelScene::OnAllItemsCollected();
    }
    void OnCollectAllStart() override {
        trace.push_back("sweep");
        DemoLevelScene::OnCollectAllStart();
    }
    void OnItemCollected(CScreenItem* item, bool rebuild) override {
        trace.push_back("collected " + Utf8FromWide(item->id));
        DemoLevelScene::OnItemCollected(item, rebuild);
    }
    void OnDialogStart(const std::u16string& id) override {
        trace.push_back("dialog " + Utf8FromWide(id));
        DemoLevelScene::OnDialogStart(id);
    }
    // Screen changes are not part of this run: the shelf is looked at directly.
    void Look(const char16_t* id) { m_currentScreen = FindScreen(id, m_rootScreen); }

    std::vector<std::string> trace;
};

class TakingRun {
public:
    explicit TakingRun(GameHost& host) : m_host(host) {}

    bool Start() {
        const bool prepared = testsupport::PrepareDemoLevelStart(
            m_host, kSceneLevel001, std::nullopt,
            [] {
                SceneRegistry::Instance().Register(kSceneLevel001, [](const SceneBuildContext&) {
                    return std::unique_ptr<EAbstractScene>(std::make_unique<RecordingDemoLevel>());
                });
            },
            testsupport::kRunSettingsSystemCursor);
        if (!prepared || !m_host.Start())
            return false;
        m_host.PassToSceneNotingScenes(kSceneLevel001);
        m_level = dynamic_cast<RecordingDemoLevel*>(m_host.Game().GetCurrentScene());
        if (!m_level)
            return false;
        m_now = static_cast<std::uint32_t>(m_level->GetLastUpdate()) + 1000;
        SeedRandom(24);
        return true;
    }

    RecordingDemoLevel& Level() { return *m_level; }

    // One frame of what taking, finding and using need, 20 ms after the last.
    void Frame() {
        m_now += 20;
        RecordingDemoLevel& level = *m_level;
        level.UpdateObjects(m_now);
        for (const std::unique_ptr<CContactObject>& contact : level.GetCurrentScreen()->contactObjects)
            level.UpdateObject(m_now, contact->object);
        level.UpdateTimers(m_now);
        level.UpdateDialog(m_now);
        level.InterfacePanelScene::Update(m_now);
        level.UpdateTakenItems(m_now);
        level.UpdateFoundItems(m_now);
        level.UpdateContactObjectActions(m_now);
        level.UpdateTakeInstructionWait(m_now);
    }
    // Frames until the condition holds (false after ten seconds of game time). A dialogue
    // that starts on the way is ended as a click would.
    template <typename Condition> bool FramesUntil(Condition condition) {
        for (int i = 0; i < 500; ++i) {
            if (m_level->IsDialogRunning())
                m_level->FinishDialog(m_now);
            if (condition())
                return true;
            Frame();
        }
        return false;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    }

    // The paper's shown entries.
    std::string Paper() const {
        std::string text;
        for (const PanelFindListEntry& entry : m_level->GetFindList())
            if (entry.shown)
                text += (text.empty() ? "" : " ") + Utf8FromWide(entry.id);
        return text;
    }

    // Clicks the centre of the item's take region; 2 when it was taken.
    int Click(const CScreenItem& item) {
        const LevelRect& region = item.takeRegion;
        return m_level->TryTakeItemAt(region.left + region.width / 2, region.top + region.height / 2);
    }

    // Takes every find of the current screen that stands on the paper, one after the other.
    void TakeFinds(std::vector<std::string>& papers) {
        for (bool more = true; more;) {
            more = false;
            for (const std::unique_ptr<CScreenItem>& item : m_level->GetCurrentScreen()->items) {
                if (item->kind != CScreenItem::kKindObject || item->state != CScreenItem::kStateActive ||
                    !m_level->IsItemOnFindList(item.get()))
                    continue;
                EXPECT_EQ(Click(*item), 2) << Utf8FromWide(item->id);
                CScreenItem* taken = item.get();
                EXPECT_TRUE(FramesUntil([taken] { return taken->state == CScreenItem::kStateCollected; }));
                papers.push_back(Paper());
                more = true;
                break;
            }
        }
    }

    // Where the shared item particle stands, as text.
    std::string Particle() const {
        const ParticleSystem2d* particle = m_level->GetParticleSystem(m_level->GetItemParticlesId());
        char text[64];
        std::snprintf(text, sizeof text, "%.3f,%.3f", particle->GetPosition().x, particle->GetPosition().y);
        return text;
    }

private:
    GameHost& m_host;
    RecordingDemoLevel* m_level = nullptr;
    std::uint32_t m_now = 0;
};

// The whole run; what it reports, for the comparison of two runs.
std::vector<std::string> PlayTheDemoLevel() {
    GameHost host;
    TakingRun run(host);
    ::testing::internal::CaptureStderr();
    const bool started = run.Start();
    if (!started) {
        ::testing::internal::GetCapturedStderr();
        ADD_FAILURE() << "the demo level did not become current";
        return {};
    }
    RecordingDemoLevel& level = run.Level();
    std::vector<std::string> papers;
    const auto reported = [&level](const std::string& prefix) {
        std::vector<std::string> lines;
        for (const std::string& line : level.trace)
            if (line.starts_with(prefix))
                lines.push_back(line);
        return lines;
    };
    using Lines = std::vector<std::string>;

    // Seven finds on the paper; the others wait, the held back coin among them at first.
    EXPECT_EQ(run.Paper(), "obj_vase obj_book obj_clock obj_apple obj_cup obj_hat obj_shoe");
    // The level's own reset of the list at Init (keeping the yard's nuggets off it) holds the
    // coin back from the records until it is drawn.
    EXPECT_EQ(level.GetFindRecords().size(), 10u);
    EXPECT_EQ(level.GetScreenStage(), 0);
    run.TakeFinds(papers);
    // Each collected find's place was refilled from the waiting ones while there were any.
    EXPECT_EQ(papers.at(0), "obj_globe obj_book obj_clock obj_apple obj_cup obj_hat obj_shoe");
    EXPECT_EQ(papers.at(1), "obj_globe obj_bottle obj_clock obj_apple obj_cup obj_hat obj_shoe");
    EXPECT_EQ(papers.at(2), "obj_globe obj_bottle obj_ring obj_apple obj_cup obj_hat obj_shoe");
    EXPECT_EQ(papers.back(), "obj_bottle obj_ring");
    level.Look(u"id_shelf");
    run.TakeFinds(papers);
    EXPECT_EQ(level.GetCollectedItemCount(), 10);
    // The ten finds done, the coin is drawn and leads.
    EXPECT_TRUE(level.IsReserveDrawn());
    EXPECT_EQ(run.Paper(), "obj_coin");
    level.Look(u"id_room");
    run.TakeFinds(papers);
    papers.push_back(run.Particle());

    // The coin done: the lamp comes at its level stage, the key items follow, no sweep yet.
    CScreenItem* lamp = level.FindItem(u"kit_lamp", 1, false);
    const TakenItemEntry* lampEntry = level.FindTakenEntry(lamp);
    EXPECT_NE(lampEntry, nullptr);
    EXPECT_EQ(lampEntry ? lampEntry->stage : -1, TakenItemEntry::kStageLevelFlight);
    EXPECT_EQ(level.GetScreenStage(), 1);
    EXPECT_EQ(reported("screen done"), Lines{"screen done unknown"});
    EXPECT_EQ(reported("sweep"), Lines{});
    const SoundCueTable& cues = level.GetLevelCues();
    EXPECT_TRUE(cues.Cue(cues.FindCue(GameScene::kCueKeyItemMain))->IsPlaying());
    EXPECT_EQ(level.GetTakeSoundMode(), 0);
    EXPECT_FALSE(level.IsAllItemsCollected());

    // The lamp says its line at the centre and completes the collect screen in the inventory.
    EXPECT_TRUE(run.FramesUntil([&] { return lamp->state == CScreenItem::kStateCollected; }));
    EXPECT_EQ(reported("dialog"), Lines{"dialog demo01_lamp_line"});
    EXPECT_EQ(level.GetItemAtSlot(InterfacePanelScene::kListInventory, 0), lamp);
    EXPECT_EQ(reported("sweep"), Lines{"sweep"});
    EXPECT_TRUE(run.FramesUntil([&] { return !level.IsCollectAllRunning(); }));
    papers.push_back(run.Paper());
    // Since the coin was drawn an enabled record is brought to the front: the handle leads.
    EXPECT_EQ(run.Paper(), "kit_handle kit_blade");
    EXPECT_EQ(reported("all collected"), Lines{});

    // The chest opens with the empty hand; the blade under its lid is free then.
    CContactObject* chest = level.FindContactObject(u"cobj_chest", nullptr);
    level.RunUseChain(600, 550, level.GetCurrentScreen(), u"none", {}, GameScene::kUseClick, nullptr, nullptr);
    EXPECT_EQ(chest->actionState, CContactObject::kActionDelayedAnimation);
    EXPECT_TRUE(
        run.FramesUntil([&] { return chest->actionState == CContactObject::kActionIdle && !chest->animationStarted; }));
    EXPECT_EQ(level.GetEventStore().GetEventValue(u"chest_open"), 1);
    CScreenItem* blade = level.FindItem(u"kit_blade", 1, false);
    EXPECT_EQ(run.Click(*blade), 2);
    EXPECT_TRUE(run.FramesUntil([&] { return blade->state == CScreenItem::kStateCollected; }));
    papers.push_back(run.Paper());
    EXPECT_EQ(run.Paper(), "kit_handle");

    // The handle on the shelf is the last: one sweep, then the level is told once.
    level.Look(u"id_shelf");
    CScreenItem* handle = level.FindItem(u"kit_handle", 1, false);
    EXPECT_EQ(run.Click(*handle), 2);
    EXPECT_TRUE(run.FramesUntil([&] { return handle->state == CScreenItem::kStateCollected; }));
    EXPECT_EQ(reported("sweep"), (Lines{"sweep", "sweep"}));
    EXPECT_TRUE(level.IsAllItemsCollected());
    EXPECT_TRUE(run.FramesUntil([&] { return !level.IsCollectAllRunning(); }));
    run.Frames(100);
    EXPECT_EQ(reported("all collected"), Lines{"all collected"});
    EXPECT_EQ(reported("screen done"), Lines{"screen done unknown"});
    EXPECT_EQ(level.GetItemCount(InterfacePanelScene::kListInventory), 3);
    EXPECT_TRUE(level.IsInventoryOpen());
    EXPECT_EQ(level.GetCollectedKeyItemCount(), 3);
    papers.push_back(run.Particle());

    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    std::vector<std::string> report = level.trace;
    report.insert(report.end(), papers.begin(), papers.end());
    EXPECT_EQ(host.Shutdown(), 0);
    return report;
}

TEST(DemoLevelTakingRun, FindsReserveLampKeyItemsOneSweepAndTheLevelToldOnce) {
    const std::vector<std::string> first = PlayTheDemoLevel();
    ASSERT_FALSE(first.empty());
    // The same seed, the same run.
    EXPECT_EQ(PlayTheDemoLevel(), first);
}

} // namespace
