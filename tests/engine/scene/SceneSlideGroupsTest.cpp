// The two slide groups: objects and outside points sliding 200 pixels down over 800 ms and back.
#include "engine/scene/AbstractScene.h"
#include "engine/scene/MoveObject.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class SlideScene : public EAbstractScene {
public:
    void Render(const SpriteHolder&) override {}
    bool Init() override { return true; }
    void Update(std::uint32_t now) override { UpdateSlideGroups(now); }

    int AddAt(float x, float y) {
        auto object = std::make_unique<EAniObject>();
        object->SetPosition(x, y);
        return AddObject(std::move(object), kKindAni);
    }
    PointF At(int handle) const { return GetAniObject(handle)->GetPosition(); }
};

TEST(SceneSlideGroups, ObjectGoesDownAndBack) {
    SlideScene scene;
    const int h = scene.AddAt(100.0f, 500.0f);
    EXPECT_EQ(scene.GetSlideGroupState(0), -1);
    ASSERT_EQ(scene.AddObjectToSlideGroup(0, h), 0);
    EXPECT_EQ(scene.GetSlideGroupState(0), 0);

    const struct {
        int now;
        const char* action; // "go", "back" or null
        int state;
        float y;
    } steps[] = {
        {0, "back", 0, 500.0f},                                // back from rest: nothing
        {100, "go", 1, 500.0f},                                // the run's start is taken here
        {500, nullptr, 1, 600.0f},  {900, nullptr, 1, 700.0f}, // at the end, not past it
        {901, nullptr, 2, 700.0f},  {1000, "go", 2, 700.0f},   // forward from the end: nothing
        {1100, "back", 3, 700.0f},  {1300, "go", 3, 650.0f},   // forward while returning: nothing
        {1901, nullptr, 0, 500.0f},
    };
    for (const auto& s : steps) {
        if (s.action)
            scene.StartSlideGroup(0, std::string(s.action) == "back");
        scene.Update(static_cast<std::uint32_t>(s.now));
        EXPECT_EQ(scene.GetSlideGroupState(0), s.state) << s.now;
        EXPECT_FLOAT_EQ(scene.At(h).x, 100.0f) << s.now;
        EXPECT_FLOAT_EQ(scene.At(h).y, s.y) << s.now;
    }
}

TEST(SceneSlideGroups, ForwardRunsStartFromTheObjectsPresentPlace) {
    SlideScene scene;
    const int h = scene.AddAt(100.0f, 500.0f);
    scene.AddObjectToSlideGroup(1, h);
    scene.GetAniObject(h)->SetPosition(40.0f, 300.0f);
    scene.StartSlideGroup(1, false);
    scene.Update(0);
    EXPECT_FLOAT_EQ(scene.At(h).x, 40.0f);
    EXPECT_FLOAT_EQ(scene.At(h).y, 300.0f);
    scene.Update(400);
    // Half way to the end point computed when the entry was added.
    EXPECT_FLOAT_EQ(scene.At(h).x, 70.0f);
    EXPECT_FLOAT_EQ(scene.At(h).y, 500.0f);
}

TEST(SceneSlideGroups, PointsAtOnceAndBadArguments) {
    SlideScene scene;
    const int a = scene.AddAt(10.0f, 20.0f);
    const int b = scene.AddAt(30.0f, 40.0f);
    auto point = std::make_shared<PointF>(PointF{5.0f, 6.0f});
    auto dropped = std::make_shared<PointF>(PointF{7.0f, 8.0f});
    EXPECT_EQ(scene.AddObjectToSlideGroup(0, a), 0);
    EXPECT_EQ(scene.AddPointToSlideGroup(0, point), 1);
    EXPECT_EQ(scene.AddPointToSlideGroup(0, dropped), 2);
    EXPECT_EQ(scene.AddObjectToSlideGroup(1, b), 0);

    EXPECT_EQ(scene.AddPointToSlideGroup(0, nullptr), -1);
    EXPECT_EQ(scene.AddPointToSlideGroup(2, point), -1);
    EXPECT_EQ(scene.AddObjectToSlideGroup(-1, a), -1);
    EXPECT_EQ(scene.AddObjectToSlideGroup(0, 99), -1);
    const int mover = scene.AddObject(std::make_unique<EMoveObject>(), EAbstractScene::kKindMove);
    EXPECT_EQ(scene.AddObjectToSlideGroup(0, mover), -1); // only kind-1 objects slide
    EXPECT_EQ(scene.GetSlideGroupState(5), -1);

    // Group 1 is half way down when group 0 is set at once: both land at their ends.
    scene.StartSlideGroup(1, false);
    scene.Update(1000);
    scene.Update(1400);
    dropped.reset(); // its owner let it go: the entry writes nowhere
    scene.SetSlideGroupAtOnce(0, false);
    EXPECT_EQ(scene.GetSlideGroupState(0), 2);
    EXPECT_EQ(scene.GetSlideGroupState(1), 2);
    EXPECT_FLOAT_EQ(scene.At(a).y, 220.0f);
    EXPECT_FLOAT_EQ(point->y, 206.0f);
    EXPECT_FLOAT_EQ(point->x, 5.0f);
    EXPECT_FLOAT_EQ(scene.At(b).y, 240.0f);

    scene.SetSlideGroupAtOnce(0, true);
    EXPECT_EQ(scene.GetSlideGroupState(0), 0);
    EXPECT_FLOAT_EQ(scene.At(a).y, 20.0f);
    EXPECT_FLOAT_EQ(point->y, 6.0f);

    // A removed object's entry moves nothing and breaks nothing.
    scene.RemoveObject(a, true);
    scene.StartSlideGroup(0, false);
    scene.Update(3000);
    scene.Update(3400);
    EXPECT_FLOAT_EQ(point->y, 106.0f);

    scene.ClearSlideGroup(0);
    EXPECT_EQ(scene.GetSlideGroupState(0), -1);
    scene.StartSlideGroup(0, false); // empty: nothing
    scene.ClearSlideGroup(9);
}

} // namespace
