// The action comics' reactors: what each command reads from its parameters, when it reports
// done (with and without "control_next"), and the end state a skip puts its object in.
#include "engine/data/Strings.h"
#include "engine/scene/SceneMath.h"
#include "game/story/ComicsActionReactors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using Action = CComicsScene2::COMICS::SLIDE::ACTION;
using Reactor = Action::IActionReactor;

// A scene of plain objects, updated on a hand clock.
class BareScene : public EAbstractScene {
public:
    void Render(const SpriteHolder&) override {}
    bool Init() override { return true; }
    // The clock stands still between calls, so a test decides exactly which moments the objects
    // see, and an action's progress depends on these values alone.
    void Update(std::uint32_t now) override { UpdateObjects(now); }

    // The scene takes ownership and the returned handle is how reactors and At refer to the
    // object. It is also put on the update list so that the scene's updates drive its fades, moves
    // and turns.
    int Add(PointF position = {}) {
        auto object = std::make_unique<EAniObject>();
        object->SetPositionVector(position);
        const int handle = AddObject(std::move(object), kKindAni);
        AddToUpdateList(handle);
        return handle;
    }
    EAniObject& At(int handle) { return *GetAniObject(handle); }
    // Updates every 20 ms from..to (inclusive).
    void Run(int from, int to) {
        // The end is reached only when the span is a multiple of 20: Run(20, 1000) makes 50
        // updates, the last at 1000.
        for (int t = from; t <= to; t += 20)
            Update(static_cast<std::uint32_t>(t));
    }
};

// The reference points into the reactor that the pointer owns, so that pointer must be a named
// variable that outlives the use of the result.
template <typename T> T& As(const std::unique_ptr<Reactor>& reactor) {
    T* typed = dynamic_cast<T*>(reactor.get());
    EXPECT_NE(typed, nullptr);
    return *typed;
}

TEST(ComicsReactorTest, ParametersAreReadLikeTheirFormats) {
    const float pi = engine::kPi;
    struct FadeRow {
        const char16_t* params;
        int target, time;
        bool controlNext;
    };
    // Both numbers must be readable or neither is taken: "100" leaves target and time at 0, and so
    // does "x 5". A prefix picks the base, so "0x10 010" reads as 16 and 8. The target is kept to
    // one byte, so 300 becomes 300 - 256 = 44. A third word other than "control_next" is ignored.
    for (const FadeRow& row :
         {FadeRow{u"0 2000 control_next", 0, 2000, true}, FadeRow{u"100 300", 100, 300, false},
          FadeRow{u"100 300 other", 100, 300, false}, FadeRow{u"100", 0, 0, false}, FadeRow{u"", 0, 0, false},
          FadeRow{u"0x10 010", 16, 8, false}, FadeRow{u"300 5", 44, 5, false}, FadeRow{u"x 5", 0, 0, false}}) {
        SCOPED_TRACE(reinterpret_cast<const char*>(row.params));
        const auto reactor = Action::CreateReactor(u"alpha_fade", row.params);
        const auto& fade = As<Action::AlphaFadeActionReactor>(reactor);
        EXPECT_EQ(fade.target, row.target);
        EXPECT_EQ(fade.time, row.time);
        EXPECT_EQ(fade.controlNext, row.controlNext);
    }

    struct AlphaRow {
        const char16_t* params;
        int alpha;
    };
    // A single number is read leniently: leading blanks are skipped, reading stops at the first
    // character that is no digit ("-3x" gives -3), and text without a number gives 0. Too large a
    // value stops at the largest int. Unlike the fade's target, it is not wrapped to a byte here.
    for (const AlphaRow& row : {AlphaRow{u"128", 128}, AlphaRow{u"  -3x", -3}, AlphaRow{u"", 0}, AlphaRow{u"abc", 0},
                                AlphaRow{u"99999999999", 2147483647}}) {
        const auto reactor = Action::CreateReactor(u"alpha", row.params);
        EXPECT_EQ(As<Action::AlphaActionReactor>(reactor).alpha, row.alpha);
    }

    // Tabs and line feeds separate the numbers just as blanks do.
    const auto ping = Action::CreateReactor(u"alpha_ping", u"10\t200\n500");
    EXPECT_EQ(As<Action::AlphaPingActionReactor>(ping).first, 10);
    EXPECT_EQ(As<Action::AlphaPingActionReactor>(ping).second, 200);
    EXPECT_EQ(As<Action::AlphaPingActionReactor>(ping).time, 500);
    // Fewer than three numbers: nothing is taken.
    const auto short_ = Action::CreateReactor(u"alpha_ping", u"10 200");
    EXPECT_EQ(As<Action::AlphaPingActionReactor>(short_).first, 0);

    const auto move = Action::CreateReactor(u"move_to", u"100 -50 1000 control_next");
    EXPECT_EQ(As<Action::MoveToActionReactor>(move).offset.x, 100.0f);
    EXPECT_EQ(As<Action::MoveToActionReactor>(move).offset.y, -50.0f);
    EXPECT_EQ(As<Action::MoveToActionReactor>(move).time, 1000);
    EXPECT_TRUE(As<Action::MoveToActionReactor>(move).controlNext);
    // Two of the three numbers are there, yet the offset stays 0: a move is read whole or not at
    // all.
    const auto unread = Action::CreateReactor(u"move_to", u"1 2");
    EXPECT_EQ(As<Action::MoveToActionReactor>(unread).offset.x, 0.0f);

    struct RotateRow {
        const char16_t* params;
        float angle;
        int time;
        bool controlNext;
    };
    // Angles are written in degrees and kept in radians, so 90 becomes pi / 2. A time of -1 sets
    // controlNext even without the word, because a turn without an end could otherwise hold up its
    // slide for good.
    for (const RotateRow& row :
         {RotateRow{u"90 -1", pi / 2.0f, -1, true}, RotateRow{u"90 500", pi / 2.0f, 500, false},
          RotateRow{u"-180 500 control_next", -pi, 500, true}, RotateRow{u"90", 0.0f, 0, false}}) {
        const auto reactor = Action::CreateReactor(u"rotate_to", row.params);
        const auto& rotate = As<Action::RotateToActionReactor>(reactor);
        EXPECT_FLOAT_EQ(rotate.angle, row.angle);
        EXPECT_EQ(rotate.time, row.time);
        EXPECT_EQ(rotate.controlNext, row.controlNext);
    }
}

// For each command, with and without "control_next": the first Execute, and how long it takes
// to report done while its object runs.
TEST(ComicsReactorTest, DoneAtOnceOrWhenTheObjectHasFinished) {
    struct Row {
        const char16_t* command;
        const char16_t* params;
        bool doneAtOnce;
        int doneAfterMs; // -1: never within the run
    };
    const Row rows[] = {
        {u"alpha", u"100", true, 0},
        {u"alpha_fade", u"0 400", false, 400},
        {u"alpha_fade", u"0 2000 control_next", true, 0},
        {u"alpha_ping", u"10 200 300", true, 0},
        {u"move_to", u"50 0 400", false, 400},
        {u"move_to", u"50 0 400 control_next", true, 0},
        {u"rotate_to", u"90 400", false, 400},
        {u"rotate_to", u"90 400 control_next", true, 0},
        {u"rotate_to", u"90 -1", true, 0},
        {u"whatever", u"", true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Utf8FromWide(row.command) + " " + Utf8FromWide(row.params));
        // A new scene for each row keeps a fade or turn started by one command from running on
        // into the next.
        BareScene scene;
        const int handle = scene.Add();
        scene.Update(0);
        const auto reactor = Action::CreateReactor(row.command, row.params);
        EXPECT_EQ(reactor->Execute(&scene, handle, 0), row.doneAtOnce);
        // Rows expected to be done at once start at 0 and skip the polling loop; the others start
        // at -1, which stays if no poll reports done.
        int doneAt = row.doneAtOnce ? 0 : -1;
        for (int t = 20; t <= 2000 && doneAt == -1; t += 20) {
            // The object is updated before the reactor is asked, so that Execute judges the state
            // reached at t and not that of the step before.
            scene.Update(static_cast<std::uint32_t>(t));
            if (reactor->Execute(&scene, handle, t))
                doneAt = t;
        }
        if (row.doneAfterMs > 0) {
            // Done once the object's run has ended (a fade begins a couple of updates late).
            EXPECT_GE(doneAt, row.doneAfterMs);
            // The upper limit allows four steps of 20 ms: an action of 400 ms must report between
            // 400 and 480. A report before 400 would mean the slide went on while the object was
            // still changing.
            EXPECT_LE(doneAt, row.doneAfterMs + 80);
        } else {
            EXPECT_EQ(doneAt, row.doneAfterMs);
        }
        // Done stays done.
        EXPECT_TRUE(reactor->Execute(&scene, handle, 3000));
    }
}

// One object and one clock run through the whole test, from 0 to 6300 ms. The steps build on each
// other, so a changed time or position shifts what the later ones expect.
TEST(ComicsReactorTest, ObjectsRunWhatTheActionsAsk) {
    BareScene scene;
    const int object = scene.Add({100.0f, 200.0f});
    scene.Update(0);

    // "control_next" does not cut the fade short: the object fades out over two seconds.
    const auto fade = Action::CreateReactor(u"alpha_fade", u"0 2000 control_next");
    EXPECT_TRUE(fade->Execute(&scene, object, 0));
    scene.Run(20, 1000);
    EXPECT_TRUE(scene.At(object).IsFading());
    // Half of the way from 255 to 0 is about 127; the range of 120 to 140 leaves room for the
    // fade's late start.
    EXPECT_NEAR(scene.At(object).GetAlpha(), 130, 10) << "about half way";
    scene.Run(1020, 2100);
    EXPECT_EQ(scene.At(object).GetAlpha(), 0);

    const auto ping = Action::CreateReactor(u"alpha_ping", u"40 220 300");
    EXPECT_TRUE(ping->Execute(&scene, object, 0));
    // No update lies between Execute and this check, so the first number is set as the alpha by
    // Execute itself.
    EXPECT_EQ(scene.At(object).GetAlpha(), 40);
    scene.Run(2120, 3980);
    EXPECT_TRUE(scene.At(object).IsFading()) << "the pulse goes on";

    const auto spin = Action::CreateReactor(u"rotate_to", u"90 -1");
    EXPECT_TRUE(spin->Execute(&scene, object, 0));
    // The turn counts from this update, not from the one at 3980. Counted from there it would
    // reach 181.8 degrees by 6000, which is outside the tolerance around pi.
    scene.Update(4000);
    scene.Update(6000);
    EXPECT_TRUE(scene.At(object).IsRotating());
    EXPECT_NEAR(scene.At(object).GetRotation(), engine::kPi, 1e-3f) << "90 degrees a second for two seconds";

    const auto move = Action::CreateReactor(u"move_to", u"-30 40 200");
    EXPECT_FALSE(move->Execute(&scene, object, 0));
    scene.Update(6020);
    // This is 280 ms after the first update of a 200 ms move. The exact results, 100 - 30 = 70 and
    // 200 + 40 = 240, show that a late update stops at the target and does not overshoot.
    scene.Update(6300);
    EXPECT_EQ(scene.At(object).GetPosition().x, 70.0f);
    EXPECT_EQ(scene.At(object).GetPosition().y, 240.0f);
}

// Finish puts the object where the action would leave it, at once.
TEST(ComicsReactorTest, FinishJumpsToTheEndState) {
    BareScene scene;
    const int object = scene.Add({100.0f, 200.0f});
    scene.Update(0);

    const auto fade = Action::CreateReactor(u"alpha_fade", u"60 1000");
    EXPECT_FALSE(fade->Execute(&scene, object, 0));
    scene.Update(20);
    // At this point the 1000 ms fade is still under way, so Finish has to stop it as well as set
    // the final alpha.
    scene.Update(300);
    EXPECT_TRUE(fade->Finish(&scene, object));
    EXPECT_FALSE(scene.At(object).IsFading());
    EXPECT_EQ(scene.At(object).GetAlpha(), 60);
    // Phase 2 is the finished state, in which Execute reports done without starting the fade
    // again.
    EXPECT_EQ(As<Action::AlphaFadeActionReactor>(fade).phase, 2);
    EXPECT_TRUE(fade->Execute(&scene, object, 400));

    // A move that has not begun lands its offset away from where the object stands now; one
    // that has begun lands its offset away from where it began.
    const auto early = Action::CreateReactor(u"move_to", u"10 -20 500");
    EXPECT_TRUE(early->Finish(&scene, object));
    EXPECT_EQ(scene.At(object).GetPosition().x, 110.0f);
    EXPECT_EQ(scene.At(object).GetPosition().y, 180.0f);
    const auto started = Action::CreateReactor(u"move_to", u"10 -20 500");
    // Execute notes the starting point (110, 180). By 500 the object is part of the way, but
    // Finish still lands on (120, 160) because the offset is added to that start and not to the
    // current position.
    started->Execute(&scene, object, 0);
    scene.Update(320);
    scene.Update(500);
    EXPECT_TRUE(started->Finish(&scene, object));
    EXPECT_FALSE(scene.At(object).IsMoving());
    EXPECT_EQ(scene.At(object).GetPosition().x, 120.0f);
    EXPECT_EQ(scene.At(object).GetPosition().y, 160.0f);

    const auto rotate = Action::CreateReactor(u"rotate_to", u"-90 800");
    EXPECT_TRUE(rotate->Finish(&scene, object));
    EXPECT_FLOAT_EQ(scene.At(object).GetRotation(), -engine::kPi / 2.0f);

    const auto alpha = Action::CreateReactor(u"alpha", u"33");
    EXPECT_TRUE(alpha->Finish(&scene, object));
    EXPECT_EQ(scene.At(object).GetAlpha(), 33);
    // A pulse has no end state, so finishing one leaves the alpha at 33 and takes neither 1 nor 2.
    EXPECT_TRUE(Action::CreateReactor(u"alpha_ping", u"1 2 3")->Finish(&scene, object));
    EXPECT_EQ(scene.At(object).GetAlpha(), 33);
}

// Without its object an action that waits for it never reports done (its slide waits for a
// skip); one with "control_next" still does. Without a scene nothing runs.
TEST(ComicsReactorTest, MissingObjectOrScene) {
    BareScene scene;
    struct Row {
        const char16_t* command;
        const char16_t* numbers;
    };
    // The numbers are just enough for each command to be read in full; with fewer, the
    // "control_next" added below would not count.
    for (const Row& row : {Row{u"alpha_fade", u"1 2"}, Row{u"move_to", u"1 2 3"}, Row{u"rotate_to", u"1 2"}}) {
        const auto waiting = Action::CreateReactor(row.command, row.numbers);
        const auto controlled = Action::CreateReactor(row.command, std::u16string(row.numbers) + u" control_next");
        for (int t = 0; t < 200; t += 20) {
            // Handle 7 was never added and -1 stands for no object; both are treated as a missing
            // object.
            EXPECT_FALSE(waiting->Execute(&scene, 7, t));
            EXPECT_TRUE(controlled->Execute(&scene, -1, t));
        }
        EXPECT_TRUE(waiting->Finish(&scene, 7));
        // A finished action is done from then on.
        EXPECT_TRUE(waiting->Execute(&scene, 7, 300));
    }
    // The missing scene outweighs everything else: even "alpha", which is otherwise done at once,
    // and commands with "control_next" report false.
    for (const char16_t* command : {u"alpha", u"alpha_fade", u"alpha_ping", u"move_to", u"rotate_to"})
        EXPECT_FALSE(Action::CreateReactor(command, u"1 2 control_next")->Execute(nullptr, 0, 0));
    EXPECT_TRUE(Action::CreateReactor(u"", u"")->Execute(nullptr, 0, 0));
}

// A replay starts the actions over.
TEST(ComicsReactorTest, ResetStartsOver) {
    BareScene scene;
    const int object = scene.Add();
    scene.Update(0);
    const auto fade = Action::CreateReactor(u"alpha_fade", u"0 100");
    fade->Execute(&scene, object, 0);
    fade->Finish(&scene, object);
    fade->Reset();
    // Reset touches the reactor and not the object, which Finish left at alpha 0. Setting 255 by
    // hand gives the new fade a distance to cover.
    scene.At(object).SetAlpha(255);
    // Without the Reset this would return true at once, as for any finished action.
    EXPECT_FALSE(fade->Execute(&scene, object, 0));
    EXPECT_TRUE(scene.At(object).IsFading());
}

} // namespace
