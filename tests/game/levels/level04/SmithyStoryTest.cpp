// The smithy's script on the real game: the arrival, the board from the room, the sounds of
// uses and walks, the forge chain, the plank group's two hooks, the dialogue ends, the hints
// and the horseshoe ending up to the request for the sheriff's office.
#include "engine/core/InputState.h"
#include "engine/scene/Button.h"
#include "engine/scene/ParticleSystem2d.h"
#include "game/levels/level04/Level04Names.h"
#include "tests/game/levels/level04/SmithyTestEnv.h"

#include "engine/data/EventList.h"
#include "engine/data/Strings.h"

#include <algorithm>
#include <memory>

namespace level04test {
namespace {

using Scene = Level004Scene_Kuznica;
using namespace level04;

class SmithyStory : public SmithyTest {
protected:
    void SetUp() override {
        SmithyTest::SetUp();
        BuildInTheRoom();
    }
    void Use(const char16_t* id) {
        const std::u16string contact = id;
        Level().OnContactObjectUsed(&contact, true);
    }
};

TEST_F(SmithyTest, ArrivalFromTheStartComics) {
    ASSERT_TRUE(Build(false, Scene::kModeStartComics));
    Level().OnComicsEnd();
    EXPECT_EQ(Level().GetIntroMarker(), 1);
    ASSERT_TRUE(PassUntil([&] { return Level().GetIntroMarker() == Scene::kIntroEntered; }, 1500));
    EXPECT_EQ(Level().GetMode(), Scene::kModeRoom);
    ASSERT_TRUE(PassUntil([&] { return Level().GetIntroMarker() == 0; }, 1500));
    EXPECT_TRUE(Said(kDlgIntro));
    EXPECT_EQ(Event(u"take_all_items"), 1);
    EXPECT_EQ(*Level().GetCurrentScreenId(), u"id_room1");
}

// Where the room's decorations and emitters stand from the build.
TEST_F(SmithyStory, DecorationsAndEmittersStandInTheirPlaces) {
    const auto at = [&](int handle) { return Level().GetAniObject(handle)->GetPosition(); };
    EXPECT_EQ(at(Level().GetCandleLight(0)).x, 120.0f);
    EXPECT_EQ(at(Level().GetCandleLight(0)).y, 264.0f);
    EXPECT_EQ(at(Level().GetCandleLight(1)).x, 360.0f);
    EXPECT_EQ(at(Level().GetCandleLight(1)).y, 363.0f);
    EXPECT_FLOAT_EQ(Level().GetAniObject(Level().GetCandleLight(1))->GetScale().x, 0.45f);
    EXPECT_FLOAT_EQ(Level().GetAniObject(Level().GetCandleLight(0))->GetScale().x, 1.0f);
    for (int ray = 1; ray < 3; ++ray) {
        EXPECT_EQ(Level().GetAniObject(Level().GetSunray(ray))->GetPivotOffset().x, 471.0f) << ray;
        EXPECT_EQ(Level().GetAniObject(Level().GetSunray(ray))->GetPivotOffset().y, -25.0f) << ray;
    }
    EXPECT_EQ(at(Level().GetMouldSteam()).x, 892.0f);
    EXPECT_EQ(at(Level().GetMouldSteam()).y, 461.0f);
    EXPECT_EQ(at(Level().GetSteamJet()).x, 545.0f);
    EXPECT_EQ(at(Level().GetSteamJet()).y, 151.0f);
}

TEST_F(SmithyTest, StartInTheWorkshop) {
    ASSERT_TRUE(Build(false, Scene::kModeStartInRoom2));
    EXPECT_EQ(Level().GetMode(), Scene::kModeRoom);
    ASSERT_NE(Level().GetCurrentScreenId(), nullptr);
    EXPECT_EQ(*Level().GetCurrentScreenId(), u"id_room2");
}

// The rules come with the first opening only; leaving and the next opening swap the machine's
// two sounds.
TEST_F(SmithyStory, OpeningAndLeavingTheBoard) {
    Use(kCoRychagi);
    EXPECT_EQ(Level().GetMode(), Scene::kModeBoard);
    EXPECT_TRUE(Level().IsMinigameMode());
    EXPECT_FALSE(Level().IsInteractive());
    EXPECT_EQ(Event(u"first_show_rules"), 1);
    EXPECT_EQ(Event(u"ingame_now"), 1);
    EXPECT_TRUE(Said(kDlgRules));
    EXPECT_EQ(CountCue(kCueBoardMechanism), 1);
    // The in-game menu and with it the timed save stay allowed on the board without a remark.
    PassFor(100);
    Level().CancelDialog();
    EXPECT_TRUE(Level().CanOpenInGameMenu(false));
    Level().OnBackButton(0);
    EXPECT_EQ(Level().GetMode(), Scene::kModeRoom);
    EXPECT_FALSE(Level().IsMinigameMode());
    EXPECT_EQ(Event(u"ingame_now"), 0);
    EXPECT_FALSE(Level().CanOpenInGameMenu(false));
    Services().Clear();
    Use(kCoRychagi);
    EXPECT_FALSE(Said(kDlgRules));
}

// A use's event change answers with its cues; the snapshot's "before" must match as well as
// the value now.
TEST_F(SmithyStory, UseSoundsFollowTheEventChange) {
    const struct {
        const char16_t* contact;
        const char16_t* event;
        int before, after;
        std::vector<std::u16string> cues;
    } cases[] = {
        {u"id_co_xlebniza", u"xlebniza_state", 0, 1, {kCueBreadBin}},
        {u"id_co_xlebniza", u"xlebniza_state", 1, 1, {}},
        {u"id_co_lestniza", u"lestniza_state", 1, 2, {kCuePlanks}},
        {u"id_co_lestniza", u"lestniza_state", -1, 2, {kCuePlanks}},
        {u"id_co_lestniza", u"lestniza_state", 2, 2, {}},
        {u"id_co_stelazh", u"stelazh_state", 0, 2, {kCueShelfOpen}},
        {u"id_co_stelazh", u"stelazh_state", 0, 1, {}},
        {u"id_co_sunduk", u"sunduk_state", 0, 1, {kCueChestOpens}},
        {u"id_co_os", u"os_state", 0, 1, {kCueWheel}},
        {u"id_co_os", u"os_state", 1, 2, {kCueBelt}},
        {u"id_co_meha1", u"meha1_state", 0, 1, {kCueMechanismStart, kCueBellows}},
        {u"id_co_zhelob_down", u"zhelob_state", 0, 1, {kCueLadle, kCueOre}},
        {u"id_co_ferrum", u"ferrum_state", 0, 1, {kCueMetalPoured}},
        {u"id_co_korito", u"korito_state", 0, 1, {kCueFormCooled}},
        {u"id_co_form", u"form_state", 0, 1, {kCueFormPlaced}},
        {u"id_co_form", u"korito_state", 0, 1, {}},
    };
    for (const auto& c : cases) {
        Services().Clear();
        SetEvent(c.event, c.after);
        EventList before;
        if (c.before != -1)
            before.push_back({c.event, c.before});
        else
            before.push_back({u"other_event", 0});
        const std::u16string contact = c.contact;
        Level().OnItemUsed(&contact, true, &before);
        EXPECT_EQ(Services().Cues(), c.cues) << c.before << "->" << c.after;
        SetEvent(c.event, 0);
    }
    // An empty snapshot plays nothing.
    Services().Clear();
    const EventList none;
    const std::u16string bin = u"id_co_xlebniza";
    SetEvent(u"xlebniza_state", 1);
    Level().OnItemUsed(&bin, true, &none);
    EXPECT_TRUE(Services().Cues().empty());
}

// Clicks on contact objects: sounds of closed things, locks while scripted actions run, the
// ladder reminder and the axle's click.
TEST_F(SmithyStory, ClicksOnContactObjects) {
    const struct {
        const char16_t* contact;
        std::vector<std::pair<const char16_t*, int>> events;
        std::vector<std::u16string> cues;
        bool locks;
        const char16_t* changed;
        int changedTo;
    } cases[] = {
        {u"id_co_stelazh", {}, {kCuePadlock}, false, nullptr, 0},
        {u"id_co_stelazh", {{u"stelazh_state", 1}}, {}, false, nullptr, 0},
        {u"id_co_sunduk", {}, {kCueChestClosed}, false, nullptr, 0},
        {u"id_co_korito", {}, {kCueTrough, kCueTrough}, false, nullptr, 0},
        {u"id_co_rychag2", {{u"rychag2_state", 1}}, {}, true, nullptr, 0},
        {u"id_co_rychag2", {}, {}, false, nullptr, 0},
        {u"id_co_zhelob", {}, {}, true, nullptr, 0},
        {u"id_co_zhelob_down", {{u"zhelob_state", 1}}, {}, true, nullptr, 0},
        {u"id_co_lestniza", {{u"lestniza_state", 2}}, {}, true, nullptr, 0},
        {u"id_co_ferrum", {{u"ferrum_state", 1}}, {}, true, nullptr, 0},
        {u"id_co_os", {{u"collect_planki_all", 1}}, {}, false, u"click_to_os", 1},
        {u"id_co_os", {{u"main_pers_dialog_state", 1}}, {}, false, u"lestniza_state", 666},
        {u"id_co_lestniza", {{u"main_pers_dialog_state", 1}}, {}, false, u"lestniza_state", 666},
    };
    for (const auto& c : cases) {
        Services().Clear();
        Level().SetInteractive(true);
        for (const auto& [name, value] : c.events)
            SetEvent(name, value);
        Use(c.contact);
        EXPECT_EQ(Services().Cues(), c.cues);
        EXPECT_EQ(Level().IsInteractive(), !c.locks);
        if (c.changed) {
            EXPECT_EQ(Event(c.changed), c.changedTo);
        }
        for (const auto& [name, value] : c.events)
            SetEvent(name, 0);
        SetEvent(u"lestniza_state", 0);
        SetEvent(u"click_to_os", 0);
    }
    Services().Clear();
    Use(u"id_co_krychka_chipci");
    EXPECT_TRUE(Said(kDlgOpenKrichka));
    // The trough's splash comes again 700 ms after the first.
    Use(u"id_co_korito");
    Level().GetLevelCues().Stop(kCueTrough);
    const std::uint32_t clicked = m_now;
    ASSERT_TRUE(PassUntil([&] { return CuePlaying(kCueTrough); }, 2000));
    EXPECT_EQ(m_now - clicked, 740u);
}

// Walking between the rooms: footsteps only with the 500 ms change; the forge's sounds stop in
// the workshop and come back in the forge.
TEST_F(SmithyStory, WalkingBetweenTheRooms) {
    const std::u16string room1 = kRoom1;
    const std::u16string room2 = kRoom2;
    SetEvent(u"meha1_state", 1);
    SetEvent(u"form_is_ready", 1);
    Level().OnScreenChange(&room1, &room2, 1000);
    EXPECT_TRUE(Services().Cues().empty());
    Level().OnScreenChange(&room1, &room2, 500);
    EXPECT_EQ(Services().Cues(), std::vector<std::u16string>{kCueSteps});
    Services().Clear();
    Level().OnScreenChange(&room2, &room1, 500);
    EXPECT_EQ(Services().Cues(),
              (std::vector<std::u16string>{kCueSteps, kCueBellows, kCueMechanismStart, kCueFurnace}));
}

// A screen entered under the open diary (the lever board's result, the diary opened from its
// side panel) leaves the diary's buttons to the pointer: a press on its close button on its way
// closes it.
TEST_F(SmithyStory, AScreenEnteredUnderTheOpenDiaryLeavesItsCloseButtonToThePress) {
    const std::u16string room2 = kRoom2;
    Level().OnDiaryButton(true);
    ASSERT_TRUE(Level().IsDiaryOpen());
    auto* close = dynamic_cast<EButton*>(Level().GetAniObject(Level().GetDiaryCloseButton()));
    ASSERT_NE(close, nullptr);
    const platform::gfx::Rect area = close->GetScreenRect();
    const int x = (area.left + area.right) / 2;
    const int y = (area.top + area.bottom) / 2;
    GlobalInputState().OnMouseMove(x, y);
    Level().OnMouseMove(x, y, 0);
    Level().OnLButtonDown(x, y, 1);
    Level().OnLButtonUp(x, y, 0);
    Level().OnScreenEntered(&room2);
    EXPECT_TRUE(PassUntil([&] { return !Level().IsDiaryOpen(); }, 1000));
    GlobalInputState().Clear();
}

// The forge: the ore in the chute with the first lever down fires the furnace up (the glow
// ramps onto the hot table); the poured metal brings the mould, and the first animation after
// it has arrived says so.
TEST_F(SmithyStory, ForgeChain) {
    const std::u16string kamni = u"id_co_zhelob_kamni";
    const std::u16string ferrum = u"id_co_ferrum";
    SetEvent(u"rychag1_state", 2);
    Level().OnContactObjectAnimation(&kamni, 1);
    EXPECT_TRUE(Level().IsFiredUp());
    EXPECT_EQ(CountCue(kCueFurnace), 1);
    // The demo forge has no form of its own: a stand-in with the mould's picture takes its place.
    const CContactObject* mouldContact = Level().FindContactObject(kCoMould, nullptr);
    ASSERT_NE(mouldContact, nullptr);
    auto stand = std::make_unique<CContactObject>();
    stand->id = kCoForm;
    stand->object = Level().AddAniObject(mouldContact->fileName);
    const int formObject = stand->object;
    Level().AddToUpdateList(formObject);
    Level().GetCurrentScreen()->contactObjects.push_back(std::move(stand));
    SetEvent(u"ferrum_state", 2);
    Level().OnContactObjectAnimation(&ferrum, 0);
    ParticleSystem2d* steam = Level().GetParticleSystem(Level().GetMouldSteam());
    ASSERT_NE(steam, nullptr);
    EXPECT_TRUE(steam->IsRunning());
    // The mould still moves: the next animation after its arrival completes the check.
    EXPECT_EQ(Event(u"form_is_ready"), 1);
    EXPECT_FALSE(Said(kDlgOpenKrichka));
    // The mould and the form move for 500 ms; the mould ends at (866, 461), its alpha pulsing
    // between 127 and 255.
    EAniObject* mould = Level().GetAniObject(Level().FindObjectByName(kCoMould, nullptr));
    ASSERT_NE(mould, nullptr);
    const EAniObject* form = Level().GetAniObject(formObject);
    ASSERT_NE(form, nullptr);
    PassFor(480);
    EXPECT_TRUE(mould->IsMoving());
    EXPECT_TRUE(form->IsMoving());
    PassFor(60);
    EXPECT_FALSE(mould->IsMoving());
    EXPECT_FALSE(form->IsMoving());
    int lowest = 255;
    int highest = 0;
    for (int frame = 0; frame < 120; ++frame) {
        Pass();
        lowest = std::min<int>(lowest, mould->GetAlpha());
        highest = std::max<int>(highest, mould->GetAlpha());
    }
    EXPECT_EQ(lowest, 127);
    EXPECT_EQ(highest, 255);
    EXPECT_EQ(mould->GetPosition().x, 866.0f);
    EXPECT_EQ(mould->GetPosition().y, 461.0f);
    // The form goes to (871, 463) alongside.
    EXPECT_EQ(form->GetPosition().x, 871.0f);
    EXPECT_EQ(form->GetPosition().y, 463.0f);
    Level().OnContactObjectAnimation(&kamni, 0);
    EXPECT_EQ(Event(u"form_is_ready"), 2);
    EXPECT_TRUE(Said(kDlgOpenKrichka));
}

// After 100 ms the glow steps on; fired up, its brightness ramps from 40 % to 100 % of the
// hot table over 2000 ms.
TEST_F(SmithyStory, GlowStepsAndRamps) {
    EAniObject* glow = Level().GetAniObject(Level().GetGlowObject());
    ASSERT_NE(glow, nullptr);
    // A stale step ends at the first call; the second starts a fresh one.
    std::uint32_t t = 100000;
    Level().UpdateFireGlow(t);
    Level().UpdateFireGlow(t);
    const int index = Level().GetGlowIndex();
    Level().UpdateFireGlow(t + 100);
    EXPECT_EQ(Level().GetGlowIndex(), index);
    Level().UpdateFireGlow(t + 101);
    EXPECT_EQ(Level().GetGlowIndex(), NextGlowIndex(false, index));
    EXPECT_EQ(Level().GetGlowPreviousIndex(), index);

    const std::u16string kamni = u"id_co_zhelob_kamni";
    SetEvent(u"rychag1_state", 2);
    Level().OnContactObjectAnimation(&kamni, 1);
    t = 200000;
    Level().UpdateFireGlow(t); // the ramp starts; a fresh step
    Level().UpdateFireGlow(t + 50);
    EXPECT_EQ(glow->GetAlpha(),
              GlowAlpha(GlowValue(true, Level().GetGlowPreviousIndex(), Level().GetGlowIndex(), 0.5f, 0.025f)));
    Level().UpdateFireGlow(t + 2000); // steps on
    Level().UpdateFireGlow(t + 2000); // the next step starts
    Level().UpdateFireGlow(t + 2050);
    EXPECT_EQ(glow->GetAlpha(),
              GlowAlpha(GlowValue(true, Level().GetGlowPreviousIndex(), Level().GetGlowIndex(), 0.5f, 1.0f)));
}

// The plank group: the finish is refused on every call, the planks' remark comes with the
// first only; the group's end sets "collect_planki_all" and lifts the filter.
TEST_F(SmithyStory, PlankGroupHooks) {
    ASSERT_TRUE(Level().StartGroupMode({u"obj_plank1", u"obj_plank2"}, -1, u"obj_tongs", false));
    EXPECT_FALSE(Level().CanFinishGroupMode());
    EXPECT_EQ(Level().GetGroupDialogueMarker(), 1);
    EXPECT_TRUE(Said(kDlgCollectPlanks));
    Services().Clear();
    EXPECT_FALSE(Level().CanFinishGroupMode());
    EXPECT_FALSE(Said(kDlgCollectPlanks));
    // The remark's end moves the marker on and does nothing else.
    SetEvent(u"main_pers_dialog_state", 0);
    Level().OnDialogEnd(0);
    EXPECT_EQ(Level().GetGroupDialogueMarker(), 2);
    EXPECT_EQ(Event(u"main_pers_dialog_state"), 0);
    Level().EndGroupMode(true);
    EXPECT_EQ(Event(u"collect_planki_all"), 1);
    EXPECT_TRUE(Level().GetFindFilter().empty());
}

// Dialogue ends in the room: the first sets "main_pers_dialog_state"; a due ladder reminder
// turns into the collect-all sweep; the wheel's hint makes the reminder due.
TEST_F(SmithyStory, DialogueEndsInTheRoom) {
    Level().OnDialogEnd(0);
    EXPECT_EQ(Event(u"main_pers_dialog_state"), 1);
    SetEvent(u"lestniza_state", Scene::kLadderReminderDue);
    Level().OnDialogEnd(0);
    EXPECT_EQ(Event(u"lestniza_state"), 1);
    SetEvent(u"keys_take_lestniza_none", 1);
    Level().OnDialogEnd(0);
    EXPECT_EQ(Event(u"lestniza_state"), 1); // made due and turned into the sweep at once
    SetEvent(u"collect_planki_all", 1);
    SetEvent(u"lestniza_state", 0);
    Level().OnDialogEnd(0);
    EXPECT_EQ(Event(u"lestniza_state"), 0);
    // A remark about the wrong ladder makes the reminder due.
    SetEvent(u"lestniza_state", 0);
    Level().OnDialogStart(u"id_dlg_lestniza_wrong");
    EXPECT_EQ(Event(u"lestniza_state"), Scene::kLadderReminderDue);
}

TEST_F(SmithyStory, LevelHints) {
    // (screen, item, asked on the paper, events, result, mode, point, remark).
    const struct {
        const char16_t* screen;
        const char16_t* item;
        bool onPaper;
        std::vector<std::pair<const char16_t*, int>> events;
        int result;
        int mode;
        PointF point;
        const char16_t* remark;
    } cases[] = {
        {kRoom2, nullptr, false, {}, 2, 0, {474.0f, 435.0f}, nullptr},
        {kRoom1, nullptr, false, {}, 0, -1, {}, nullptr},
        {kRoom1, nullptr, false, {{u"meha1_state", 1}, {u"form_state", 1}}, 2, 0, {626.0f, 378.0f}, nullptr},
        {kRoom1, nullptr, false, {{u"meha1_state", 1}, {u"form_state", 1}, {u"zhelob_state", 2}}, 0, -1, {}, nullptr},
        {kRoom2,
         nullptr,
         false,
         {{u"detail_state", 1}, {u"meha1_state", 1}, {u"form_state", 1}},
         2,
         6,
         {503.0f, 26.0f},
         nullptr},
        {kRoom2, u"id_ki_koleso", false, {}, 2, 6, {46.0f, 339.0f}, nullptr},
        {kRoom1, u"id_ki_koleso", false, {{u"lestniza_state", 1}}, 2, 0, {356.0f, 197.0f}, u"id_dlg_os_lestniza"},
        {kRoom1, u"id_ki_koleso", false, {{u"lestniza_state", 2}}, 2, 0, {356.0f, 197.0f}, nullptr},
        {kRoom1, u"id_ki_remen", false, {}, 1, -1, {}, kDlgCannotUseNow},
        {kRoom1, u"id_ki_kleschi", false, {{u"ferrum_state", 1}}, 1, -1, {}, kDlgCannotUseNow},
        {kRoom1, u"id_ki_kleschi", false, {{u"ferrum_state", 2}}, 0, -1, {}, nullptr},
        {kRoom1, kItemForm, true, {{u"detail_state", 1}}, 1, -1, {}, kDlgCantGetItem},
        {kRoom1, kItemForm, true, {{u"detail_state", 2}}, 0, -1, {}, nullptr},
        {kRoom1, kItemKeys, true, {{u"lestniza_state", 1}}, 1, -1, {}, kDlgCantGetItem},
        {kRoom2, kItemKeys, true, {{u"lestniza_state", 2}}, 2, 6, {46.0f, 339.0f}, nullptr},
    };
    for (const auto& c : cases) {
        const std::string name = c.item ? Utf8FromWide(c.item) : std::string("nothing");
        const std::u16string screen = c.screen;
        Level().ChangeScreen(&screen, -1, nullptr, false, false);
        ASSERT_EQ(*Level().GetCurrentScreenId(), screen);
        for (const auto& [event, value] : c.events)
            SetEvent(event, value);
        // The demo smithy has none of these items: the hooks read only the id.
        CScreenItem standIn;
        standIn.id = c.item ? c.item : u"";
        CScreenItem* item = c.item ? &standIn : nullptr;
        Services().Clear();
        EXPECT_EQ(c.onPaper ? Level().ShowLevelItemHint(item) : Level().ShowLevelHint(item), c.result) << name;
        if (c.mode != -1) {
            EXPECT_EQ(Services().LastHintMode(), c.mode) << name;
            ASSERT_EQ(Services().LastHintPoints().size(), 1u) << name;
            EXPECT_FLOAT_EQ(Services().LastHintPoints()[0].x, c.point.x) << name;
            EXPECT_FLOAT_EQ(Services().LastHintPoints()[0].y, c.point.y) << name;
        }
        EXPECT_EQ(Services().Remarks(),
                  c.remark ? std::vector<std::u16string>{c.remark} : std::vector<std::u16string>{})
            << name;
        for (const auto& [event, value] : c.events)
            SetEvent(event, 0);
        Level().StopHint(true);
        Level().CancelDialog();
    }
}

// The finished detail waits more than 1000 ms before the bread bin opens by itself.
TEST_F(SmithyStory, TheBreadBinOpensASecondAfterTheDetail) {
    SetEvent(u"detail_state", 2);
    const std::u16string detail = kCoDetail;
    Level().OnContactObjectActionDone(&detail);
    ASSERT_EQ(Level().GetBreadBinWait(), 0);
    Level().UpdateBreadBin(m_now);
    Level().UpdateBreadBin(m_now + 1000);
    EXPECT_EQ(Level().GetBreadBinWait(), 0);
    Level().UpdateBreadBin(m_now + 1001);
    EXPECT_EQ(Level().GetBreadBinWait(), 1);
}

// The finished ladder lights its steps: 2000 ms of sparkles, 200 a second, about (295, 263,
// 48 x 285); then 2000 ms, 100 a second, about its top (323, 150, 60 x 95); each place is
// left + rand % width, top + rand % height with the first value for y.
TEST_F(SmithyStory, TheFinishedLadderLightsItsStepsThenItsTop) {
    SetEvent(u"lestniza_state", 2);
    const std::u16string ladder = u"id_co_lestniza";
    Level().OnContactObjectActionDone(&ladder);
    ASSERT_EQ(Level().GetFocusStage(), 1);
    ParticleSystem2d* sparkles = Level().GetParticleSystem(Level().GetFocusSparkles());
    ASSERT_NE(sparkles, nullptr);
    const struct {
        int stage, rate, left, top, width, height;
    } stages[] = {{1, 200, 295, 263, 48, 285}, {2, 100, 323, 150, 60, 95}};
    for (const auto& stage : stages) {
        ASSERT_TRUE(PassUntil([&] { return Level().GetFocusStage() == stage.stage; }, 3000));
        EXPECT_EQ(sparkles->GetRate(), stage.rate) << stage.stage;
        EXPECT_EQ(sparkles->GetDuration(), 2000) << stage.stage;
        ASSERT_TRUE(sparkles->IsRunning());
        for (const unsigned seed : {5u, 91u}) {
            SeedRandom(seed);
            const int y = RandomInt();
            const int x = RandomInt();
            SeedRandom(seed);
            Level().UpdateFocusStages();
            EXPECT_EQ(sparkles->GetPosition().x, static_cast<float>(stage.left + x % stage.width)) << stage.stage;
            EXPECT_EQ(sparkles->GetPosition().y, static_cast<float>(stage.top + y % stage.height)) << stage.stage;
        }
    }
    ASSERT_TRUE(PassUntil([&] { return Level().GetFocusStage() == 3; }, 3000));
    EXPECT_TRUE(Level().IsInteractive());
}

// Delayed starts, each counted from the update after the request: the arrival's remark 600 ms,
// the ore 1500 ms after the ladle.
TEST_F(SmithyTest, DelayedRemarkAndCue) {
    ASSERT_TRUE(Build(false, Level004Scene_Kuznica::kModeRoom));
    Pass();
    EXPECT_EQ(Event(u"start_dialog"), 1);
    EXPECT_FALSE(Level().IsDialogRunning());
    const std::uint32_t asked = m_now;
    ASSERT_TRUE(PassUntil([&] { return Level().IsDialogRunning(); }, 2000));
    EXPECT_EQ(m_now - asked, 620u);
    Level().CancelDialog();

    SetEvent(u"zhelob_state", 1);
    EventList before;
    before.push_back({u"zhelob_state", 0});
    const std::u16string chute = u"id_co_zhelob_down";
    Level().OnItemUsed(&chute, true, &before);
    EXPECT_TRUE(CuePlaying(kCueLadle));
    EXPECT_FALSE(CuePlaying(kCueOre));
    const std::uint32_t poured = m_now;
    ASSERT_TRUE(PassUntil([&] { return CuePlaying(kCueOre); }, 3000));
    EXPECT_EQ(m_now - poured, 1540u);
}

// The quench steam holds the bread bin's action until it blows; when it is gone the horseshoe
// is taken, its arrival enters the room again into the finish comics, whose end asks for the
// sheriff's office with start value 2.
TEST_F(SmithyStory, HorseshoeEndingAsksForTheSheriff) {
    const std::u16string bin = kCoXlebniza;
    EXPECT_FALSE(Level().UpdateContactObjectAction(m_now, &bin));
    EXPECT_EQ(Level().GetHorseshoeStage(), 0);
    // The quench's steam: 1500 ms from (733, 582), 30 a second.
    const ParticleSystem2d* quench = Level().GetParticleSystem(Level().GetSteamJet());
    ASSERT_NE(quench, nullptr);
    EXPECT_EQ(quench->GetPosition().x, 733.0f);
    EXPECT_EQ(quench->GetPosition().y, 582.0f);
    EXPECT_EQ(quench->GetDuration(), 1500);
    EXPECT_EQ(quench->GetRate(), 30);
    EXPECT_FALSE(Level().IsInteractive());
    EXPECT_TRUE(Level().UpdateContactObjectAction(m_now, &bin));
    const std::u16string room2 = kRoom2;
    Level().ChangeScreen(&room2, -1, nullptr, false, false);
    SetEvent(u"detail_state", 3);
    if (CScreenItem* horseshoe = Level().FindItem(kItemPodkova, -1, false))
        horseshoe->state = CScreenItem::kStateActive;
    ASSERT_TRUE(PassUntil([&] { return Level().GetHorseshoeStage() == 2; }, 5000));
    EXPECT_EQ(CountCue(kCueTakeHorseshoe), 1);
    ASSERT_TRUE(PassUntil([&] { return Level().GetMode() == Scene::kModeFinishComics; }, 8000));
    EXPECT_TRUE(Level().IsComicsPlaying());
    EXPECT_EQ(Level().GetHandOverMarker(), -1);
    Level().OnComicsEnd();
    EXPECT_EQ(m_host.Game().GetTargetSceneId(), kSceneLevel005Sheriff);
    EXPECT_EQ(m_host.Game().Command(kCmdGetSceneParameter, 0), 2);
}

} // namespace
} // namespace level04test
