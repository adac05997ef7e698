// The scene base: handle table, list membership of reused handles, list order, input results,
// lists that shrink during a pass, factories and pointer queries.
#include "engine/scene/AbstractScene.h"
#include "engine/graphics/TextureManager.h"
#include "engine/scene/MoveObject.h"
#include "tests/engine/scene/SceneTestEnv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scenetest {
namespace {

// Drives a scene through its public calls and judges it by what the objects in it were told.
// TestScene forwards Render and Update to the base passes and records the handles announced to it,
// while Probe objects write their calls into a log owned by the test, so one comparison shows both
// which objects were reached and in what order. The factory tests stage images and XML first, then
// open the pack, then load objects by name.
class TestScene : public EAbstractScene {
public:
    void Render(const SpriteHolder& holder) override { DrawObjects(holder); }
    bool Init() override { return true; }
    void Update(std::uint32_t now) override { UpdateObjects(now); }
    // The hook is expected for a new table slot but not for a reused one, which is why the reuse
    // test sees {0, 1, 2} after four additions.
    void OnObjectAdded(int handle) override { added.push_back(handle); }

    std::vector<int> added;
};

using Log = std::vector<std::string>;

// Records every call it gets in a shared log; input results are set per object.
class Probe : public EAniObject {
public:
    using Action = void (*)(EAbstractScene&);

    // The log is held by reference and must outlive the probe; the tests declare it before the
    // scene that owns the probes, and locals are destroyed in reverse order. Under kKindAni, type
    // 1 earns an input place and the default 0 does not.
    Probe(std::string name, Log& log, int type = 0) : m_name(std::move(name)), m_log(log), m_type(type) {}

    int GetType() const override { return m_type; }
    void Draw(const SpriteHolder&) override { m_log.push_back("draw " + m_name); }
    void Update(std::uint32_t) override { Run("update"); }
    int OnLButtonDown(int, int, int) override { return Run("down", m_left); }
    int OnLButtonDown2(int, int, int) override { return Run("down2", m_left); }
    int OnLButtonUp(int, int, int) override { return Run("up", m_left); }
    int OnRButtonDown(int, int, int) override { return Run("right", m_right); }
    void OnMouseMove(int, int, int) override { Run("move"); }
    void OnKeyDown(int, int) override { Run("key down"); }
    void OnKeyUp(int, int) override { Run("key up"); }
    void OnChar(int, int) override { Run("char"); }

    // -1 means the probe has no answer; another value, 0 included, counts as a result.
    int m_left = -1;
    int m_right = -1;
    // Done after logging; it may delete this object, so nothing of it is touched afterwards.
    Action m_action = nullptr;
    EAbstractScene* m_scene = nullptr;

private:
    // The action and the scene are copied to locals because the call may destroy this probe. The
    // result arrives by value, read from m_left or m_right before Run was entered, so returning it
    // touches no member either.
    int Run(const char* what, int result = -1) {
        m_log.push_back(std::string(what) + " " + m_name);
        const Action action = m_action;
        EAbstractScene* scene = m_scene;
        if (action && scene)
            action(*scene);
        return result;
    }

    std::string m_name;
    Log& m_log;
    int m_type;
};

// A removal empties the slot but leaves the handle in the lists, so a list can name a handle with
// no object behind it, and the passes have to skip that entry.
TEST(AbstractScene, ReusedHandlesKeepTheirListPlaces) {
    Log log;
    TestScene scene;
    EXPECT_EQ(scene.AddObject(new Probe("a", log), EAbstractScene::kKindAni), 0);
    EXPECT_EQ(scene.AddObject(new Probe("b", log, 1), EAbstractScene::kKindAni), 1);
    EXPECT_EQ(scene.AddObject(new Probe("c", log, 1), EAbstractScene::kKindAni), 2);
    EXPECT_EQ(scene.GetInputList(), (std::vector<int>{1, 2}));
    scene.AddToDrawList(1);
    scene.AddToDrawList(0);
    scene.AddToUpdateList(1);

    scene.RemoveObject(1, true);
    // Removing an empty slot, a negative handle or 3, the first handle past the three slots, must
    // change nothing.
    scene.RemoveObject(1, true);
    scene.RemoveObject(-1, true);
    scene.RemoveObject(3, true);
    EXPECT_EQ(scene.GetObject(1), nullptr);
    EXPECT_EQ(scene.GetDrawList(), (std::vector<int>{1, 0}));
    scene.Render(SpriteHolder{});
    // The update list holds just handle 1, which is empty now, so this pass logs nothing and the
    // log keeps the single line from Render.
    scene.Update(5);
    EXPECT_EQ(log, (Log{"draw a"}));
    log.clear();

    // The next object takes handle 1 and with it the draw, update and input places.
    EXPECT_EQ(scene.AddObject(new Probe("d", log, 1), EAbstractScene::kKindAni), 1);
    EXPECT_EQ(scene.GetInputList(), (std::vector<int>{1, 2}));
    EXPECT_EQ(scene.added, (std::vector<int>{0, 1, 2}));
    scene.Render(SpriteHolder{});
    scene.Update(6);
    scene.OnLButtonDown(0, 0, 0);
    // Traced through the lists: draw {1, 0} gives d then a, update {1} gives d, input {1, 2} gives
    // d then c.
    EXPECT_EQ(log, (Log{"draw d", "draw a", "update d", "down d", "down c"}));
    EXPECT_EQ(scene.GetLastUpdateTime(), 6u);
    log.clear();

    // An input object reusing a handle that was never in the input list hears nothing.
    scene.RemoveObject(0, true);
    // Probe a had type 0, so handle 0 never got an input place, and taking over the slot with a
    // type 1 object does not create one.
    EXPECT_EQ(scene.AddObject(new Probe("e", log, 1), EAbstractScene::kKindAni), 0);
    scene.OnLButtonDown(0, 0, 0);
    EXPECT_EQ(log, (Log{"down d", "down c"}));
    log.clear();

    // After clearing everything handles start at 0 again and a button is called once per press.
    scene.RemoveAllObjects(true);
    EXPECT_EQ(scene.GetObjectCount(), 0);
    EXPECT_TRUE(scene.GetDrawList().empty());
    EXPECT_EQ(scene.AddObject(new Probe("f", log, 1), EAbstractScene::kKindAni), 0);
    scene.OnLButtonDown(0, 0, 0);
    EXPECT_EQ(log, (Log{"down f"}));
}

TEST(AbstractScene, AddingTheSameObjectAgainAndOtherKinds) {
    Log log;
    TestScene scene;
    EXPECT_EQ(scene.AddObject(static_cast<EAbstractObject*>(nullptr), EAbstractScene::kKindAni), -1);
    auto* button = new Probe("button", log, 1);
    EXPECT_EQ(scene.AddObject(button, EAbstractScene::kKindAni), 0);
    // Adding an owned pointer again returns its existing handle; a second slot would own the
    // object twice and delete it twice.
    EXPECT_EQ(scene.AddObject(button, EAbstractScene::kKindAni), 0);
    // Another kind for an object the table already owns is refused; it stays where it is.
    EXPECT_EQ(scene.AddObject(button, EAbstractScene::kKindMove), -1);
    EXPECT_EQ(scene.GetObjectCount(), 1);
    EXPECT_EQ(scene.GetInputList(), (std::vector<int>{0}));
    EXPECT_EQ(scene.GetAniObject(0), button);

    // A kind-2 object is reached only through GetObject and DrawAnyObject.
    auto* mover = new Probe("mover", log, 1);
    EXPECT_EQ(scene.AddObject(std::unique_ptr<EAbstractObject>(mover), EAbstractScene::kKindMove), 1);
    // The mover is an EAniObject by class, so the null result comes from the kind it was added
    // with and not from its C++ type.
    EXPECT_EQ(scene.GetAniObject(1), nullptr);
    EXPECT_EQ(scene.GetObject(1), mover);
    EXPECT_EQ(scene.GetObject(2), nullptr);
    EXPECT_EQ(scene.GetAniObject(-1), nullptr);
    // Handle 1 is now listed for drawing and updating, yet both the passes and the single-object
    // calls skip it because of its kind, and its type 1 earns it no input place. That leaves the
    // button's press as the one log line.
    scene.AddToDrawList(1);
    scene.AddToUpdateList(1);
    scene.Render(SpriteHolder{});
    scene.Update(1);
    scene.DrawObject(SpriteHolder{}, 1);
    scene.UpdateObject(1, 1);
    scene.OnLButtonDown(0, 0, 0);
    EXPECT_EQ(log, (Log{"down button"}));
    scene.DrawAnyObject(SpriteHolder{}, 1);
    scene.DrawAnyObject(SpriteHolder{}, 7);
    EXPECT_EQ(log.back(), "draw mover");
    mover->MoveTo(1, 1, 10);
    EXPECT_FALSE(scene.IsObjectMoving(1));
    EXPECT_EQ(scene.GetObjectPositionPtr(1), nullptr);
}

TEST(AbstractScene, InputResultRules) {
    // The results are the probes' answers in handle order. The left calls reach all probes and
    // return the last answer other than -1; the right call stops at the first such answer. For
    // {-1, 3, 4} the left result is 4 after three calls and the right result is 3 after two.
    struct Case {
        std::vector<int> results;
        int leftResult;
        int rightResult;
        int rightCalls;
    };
    // The row {0, -1} shows that 0 is a real answer: the right call stops there after one probe,
    // and the later -1 does not replace it on the left.
    const Case cases[] = {
        {{}, -1, -1, 0},       {{-1, -1}, -1, -1, 2}, {{5, -1}, 5, 5, 1}, {{5, 7}, 7, 5, 1},
        {{5, 7, -1}, 7, 5, 1}, {{-1, 3, 4}, 4, 3, 2}, {{0, -1}, 0, 0, 1},
    };
    for (const Case& c : cases) {
        Log log;
        TestScene scene;
        for (std::size_t i = 0; i < c.results.size(); ++i) {
            auto* probe = new Probe(std::to_string(i), log, 1);
            probe->m_left = c.results[i];
            probe->m_right = c.results[i];
            scene.AddObject(probe, EAbstractScene::kKindAni);
        }
        // A plain object (type 0) is not in the input list.
        scene.AddObject(new Probe("plain", log, 0), EAbstractScene::kKindAni);
        // The plain object is left out of n, so if it received input the log would grow past 3 * n
        // or 4 * n lines.
        const int n = static_cast<int>(c.results.size());
        EXPECT_EQ(scene.OnLButtonDown(1, 2, 0), c.leftResult);
        EXPECT_EQ(scene.OnLButtonDown2(1, 2, 0), c.leftResult);
        EXPECT_EQ(scene.OnLButtonUp(1, 2, 0), c.leftResult);
        EXPECT_EQ(static_cast<int>(log.size()), 3 * n);
        log.clear();
        EXPECT_EQ(scene.OnRButtonDown(1, 2, 0), c.rightResult);
        EXPECT_EQ(static_cast<int>(log.size()), c.rightCalls);
        log.clear();
        scene.OnMouseMove(1, 2, 0);
        scene.OnKeyDown(1, 2);
        scene.OnKeyUp(1, 2);
        scene.OnChar(1, 2);
        EXPECT_EQ(static_cast<int>(log.size()), 4 * n);
    }
}

TEST(AbstractScene, ListsThatShrinkDuringAPass) {
    Log log;
    TestScene scene;
    auto* first = new Probe("first", log, 1);
    first->m_scene = &scene;
    scene.AddObject(first, EAbstractScene::kKindAni);
    scene.AddObject(new Probe("second", log, 1), EAbstractScene::kKindAni);
    scene.AddToUpdateList(0);
    scene.AddToUpdateList(1);

    // An update that clears the update list ends the pass there.
    first->m_action = [](EAbstractScene& s) { s.ClearUpdateList(); };
    // The list is {0, 1} when the pass starts. Once handle 0 has cleared it, index 1 no longer
    // exists, so the pass has to check the current length before it goes on.
    scene.Update(1);
    EXPECT_EQ(log, (Log{"update first"}));
    log.clear();

    // An update that lengthens the list does not extend this pass.
    scene.AddToUpdateList(0);
    first->m_action = [](EAbstractScene& s) { s.AddToUpdateList(1); };
    // The list is {0} at the start and {0, 1} after the first step, yet second stays silent. With
    // the case above, this bounds a pass by both its starting length and its current one.
    scene.Update(2);
    EXPECT_EQ(log, (Log{"update first"}));
    log.clear();

    // A press that removes every object (the presser included) stops the walk.
    first->m_left = 9;
    first->m_action = [](EAbstractScene& s) { s.RemoveAllObjects(true); };
    // The presser is already destroyed when its 9 comes back; the value survives because Run holds
    // it as a parameter. Handle 1 had an input place too but must not be visited.
    EXPECT_EQ(scene.OnLButtonDown(0, 0, 0), 9);
    EXPECT_EQ(log, (Log{"down first"}));
    EXPECT_EQ(scene.GetObjectCount(), 0);
}

TEST(AbstractScene, DrawListOrderLaysLaterEntriesOnTop) {
    Log log;
    TestScene scene;
    scene.AddObject(new Probe("a", log), EAbstractScene::kKindAni);
    scene.AddObject(new Probe("b", log), EAbstractScene::kKindAni);
    for (int handle : {1, 0, 1, 5, -1})
        scene.AddToDrawList(handle);
    // Duplicates are kept, so b is drawn beneath a and again above it; 5 and -1 name no object and
    // draw nothing.
    scene.Render(SpriteHolder{});
    EXPECT_EQ(log, (Log{"draw b", "draw a", "draw b"}));
    scene.ClearDrawList();
    log.clear();
    scene.Render(SpriteHolder{});
    EXPECT_TRUE(log.empty());
}

class SceneFactories : public SceneEnvTest {};

TEST_F(SceneFactories, AddAniObjectAndItsVariants) {
    AddImage(u"data\\tex\\a.png", SolidImage(8, 8, 0xFFFF0000u));
    AddImage(u"data\\tex\\b.png", SolidImage(8, 8, 0xFF0000FFu));
    AddText(u"data\\anim\\ok.xml", "<animation_set><animation><frame>a.png</frame></animation>"
                                   "<animation><frame>b.png</frame><frame>a.png</frame></animation></animation_set>");
    // Here a.png can be found and none.png cannot, so the load fails after one texture has already
    // been taken.
    AddText(u"data\\anim\\half.xml",
            "<animation_set><animation><frame>a.png</frame><frame>none.png</frame></animation></animation_set>");
    OpenPack();

    TestScene scene;
    EXPECT_EQ(scene.AddAniObject(u""), -1);
    EXPECT_EQ(scene.AddAniObject(u"missing.xml"), -1);
    // A failed load gives back the textures it took.
    EXPECT_EQ(scene.AddAniObject(u"half.xml"), -1);
    const int a = GlobalTextureManager().FindTexture(u"a.png");
    // The slot number is used again further down: the name still leads to it although the texture
    // has been released.
    EXPECT_EQ(GlobalTextureManager().GetTextureInfo(a).texture, nullptr);
    EXPECT_EQ(scene.GetObjectCount(), 0);

    EXPECT_EQ(scene.AddAniObject(u"ok.xml"), 0);
    EXPECT_FALSE(scene.IsObjectPlaying(0));
    EXPECT_EQ(scene.AddAniObjectAt(u"ok.xml", {5, 6}, 1), 1);
    EXPECT_TRUE(scene.IsObjectPlaying(1));
    EXPECT_EQ(scene.GetAniObject(1)->GetCurrentAnimation(), 1);
    EXPECT_EQ(scene.GetAniObject(1)->GetPosition().x, 5.0f);
    EXPECT_EQ(scene.GetAniObject(1)->GetPosition().y, 6.0f);
    EXPECT_EQ(scene.AddAniObjectAt(u"nothing.xml", {5, 6}, 1), -1);
    // Animation -1 adds the object without starting it, while 0 starts the first animation.
    EXPECT_EQ(scene.AddAniObjectAndPlay(u"ok.xml", -1), 2);
    EXPECT_FALSE(scene.IsObjectPlaying(2));
    EXPECT_EQ(scene.AddAniObjectAndPlay(u"ok.xml", 0), 3);
    EXPECT_TRUE(scene.IsObjectPlaying(3));
    // Four objects were loaded from ok.xml and each names a.png in two frames, so 4 * 2 = 8; the
    // failed half.xml load must not have left a ninth reference.
    EXPECT_EQ(GlobalTextureManager().GetTextureInfo(a).referenceCount, 8);

    // Tweens drive the objects through these addresses.
    *scene.GetObjectAlphaPtr(0) = 0x40;
    EXPECT_EQ(scene.GetAniObject(0)->GetAlpha(), 0x40);
    // The address is that of the live member, so a write shows in the getter with no further call.
    // It must not be used after the object is removed.
    scene.GetObjectPositionPtr(0)->x = 12.0f;
    EXPECT_EQ(scene.GetAniObject(0)->GetPosition().x, 12.0f);
    scene.GetObjectScalePtr(0)->y = 3.0f;
    EXPECT_EQ(scene.GetAniObject(0)->GetScale().y, 3.0f);
    scene.GetObjectAnimOffsetPtr(0)->x = 7.0f;
    EXPECT_EQ(scene.GetAniObject(0)->GetAnimationOffset().x, 7.0f);
    for (int bad : {-1, 4, 100}) {
        EXPECT_EQ(scene.GetObjectAlphaPtr(bad), nullptr);
        EXPECT_EQ(scene.GetObjectPositionPtr(bad), nullptr);
        EXPECT_EQ(scene.GetObjectScalePtr(bad), nullptr);
        EXPECT_EQ(scene.GetObjectAnimOffsetPtr(bad), nullptr);
        EXPECT_FALSE(scene.IsObjectFading(bad));
        EXPECT_FALSE(scene.IsObjectMoving(bad));
        EXPECT_FALSE(scene.IsObjectRotating(bad));
        EXPECT_FALSE(scene.IsObjectPlaying(bad));
    }
    scene.GetAniObject(0)->FadeTo(0, 100);
    scene.GetAniObject(0)->MoveTo(0, 0, 100);
    scene.GetAniObject(0)->RotateTo(1, 100);
    EXPECT_TRUE(scene.IsObjectFading(0));
    EXPECT_TRUE(scene.IsObjectMoving(0));
    EXPECT_TRUE(scene.IsObjectRotating(0));

    // Removing every object releases every texture reference and ends the objects' lives.
    const auto token = scene.GetObject(0)->GetLifetimeToken();
    // Checked before the removal, since a token that was empty from the start would count as
    // expired afterwards too.
    EXPECT_FALSE(token.expired());
    scene.RemoveAllObjects(true);
    EXPECT_TRUE(token.expired());
    EXPECT_EQ(GlobalTextureManager().GetTextureInfo(a).texture, nullptr);

    // Failed loads of the other factories leave no entry behind and report -1, never 0.
    EXPECT_EQ(scene.AddEditField(u"missing.xml"), -1);
    EXPECT_EQ(scene.AddParticleSystem(u"missing.txt"), -1);
    EXPECT_EQ(scene.GetObjectCount(), 0);
}

TEST_F(SceneFactories, ButtonAndMoveObjectFactories) {
    AddImage(u"data\\tex\\a.png", SolidImage(8, 8, 0xFFFF0000u));
    AddText(u"data\\anim\\button.xml",
            R"(<animation_set position_x="3" position_y="4"><animation><frame>a.png</frame></animation>)"
            R"(<button_params><focus_rect offset_x="1" offset_y="2" width="5" height="6"/></button_params>)"
            "</animation_set>");
    AddText(u"data\\anim\\plain.xml", "<animation_set><animation><frame>a.png</frame></animation></animation_set>");
    OpenPack();
    TestScene scene;

    // Without position or focus the description's own stand.
    const int described = scene.AddButton(u"button.xml", nullptr, nullptr);
    ASSERT_EQ(described, 0);
    auto* button = dynamic_cast<EButton*>(scene.GetAniObject(described));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetPosition().x, 3.0f);
    EXPECT_EQ(button->GetFocusRect().width, 5);

    // Given ones replace them after the load.
    const EButton::FocusRect focus{10, 20, 30, 40};
    const PointF position{100.0f, 200.0f};
    // The focus rectangle comes before the position in the argument list; both are pointers, and
    // null means not given.
    const int placed = scene.AddButton(u"button.xml", &focus, &position);
    ASSERT_EQ(placed, 1);
    button = dynamic_cast<EButton*>(scene.GetAniObject(placed));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetPosition().x, 100.0f);
    EXPECT_EQ(button->GetPosition().y, 200.0f);
    const EButton::FocusRect applied = button->GetFocusRect();
    EXPECT_EQ((std::vector<int>{applied.offsetX, applied.offsetY, applied.width, applied.height}),
              (std::vector<int>{10, 20, 30, 40}));
    EXPECT_EQ(scene.GetInputList(), (std::vector<int>{0, 1})) << "buttons take input";

    // A move object is kind 2: out of reach of the kind-1 operations, never in the input list.
    EXPECT_EQ(scene.AddMoveObject(u""), -1);
    const int mover = scene.AddMoveObject(u"plain.xml");
    ASSERT_EQ(mover, 2);
    EXPECT_NE(dynamic_cast<EMoveObject*>(scene.GetObject(mover)), nullptr);
    EXPECT_EQ(scene.GetAniObject(mover), nullptr);
    EXPECT_EQ(scene.GetObjectPositionPtr(mover), nullptr);
    EXPECT_EQ(scene.GetInputList(), (std::vector<int>{0, 1}));

    // Failed loads leave no entry.
    EXPECT_EQ(scene.AddButton(u"missing.xml", &focus, &position), -1);
    EXPECT_EQ(scene.AddMoveObject(u"missing.xml"), -1);
    EXPECT_EQ(scene.GetObjectCount(), 3);
    EXPECT_EQ(scene.GetInputList().size(), 2u);
}

TEST_F(SceneFactories, DrawListOrderOnScreen) {
    AddImage(u"data\\tex\\a.png", SolidImage(8, 8, 0xFFFF0000u));
    AddImage(u"data\\tex\\b.png", SolidImage(8, 8, 0xFF0000FFu));
    AddText(u"data\\anim\\a.xml", "<animation_set><animation><frame>a.png</frame></animation></animation_set>");
    AddText(
        u"data\\anim\\b.xml",
        R"(<animation_set position_x="4" position_y="4"><animation><frame>b.png</frame></animation></animation_set>)");
    OpenPack();
    TestScene scene;
    const int a = scene.AddAniObject(u"a.xml");
    const int b = scene.AddAniObject(u"b.xml");
    scene.AddToDrawList(b);
    // Object a covers pixels 0 to 7 and b, placed at (4, 4), covers 4 to 11 in both directions.
    // The later list entry a wins the overlap at (5, 5) although its handle is lower; (10, 10)
    // belongs to b alone and (1, 1) to a alone.
    scene.AddToDrawList(a);
    const auto frame = Render([&](const SpriteHolder& h) { scene.Render(h); }, Holder());
    EXPECT_EQ(frame.At(5, 5), 0xFFFF0000u);
    EXPECT_EQ(frame.At(10, 10), 0xFF0000FFu);
    EXPECT_EQ(frame.At(1, 1), 0xFFFF0000u);
}

} // namespace
} // namespace scenetest
