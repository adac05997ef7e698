// The in-process minigame host itself: its clock, its input forwarding, its record of published
// events and its frame, on a stand-in scene.
#include "engine/scene/SceneParamCodes.h"
#include "tests/game/temple/support/MinigameHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace templetest {
namespace {

class RecordingHostedScene : public EAbstractScene {
public:
    bool Init() override {
        m_veil = AddAniObject(u"interface1/white_point.xml");
        SetObjectParam(m_veil, kObjPosition, 100, 50);
        SetObjectParamF(m_veil, kObjScale, 20.0f, 10.0f);
        return true;
    }
    void Render(const SpriteHolder& holder) override { DrawObject(holder, m_veil); }
    void Update(std::uint32_t now) override {
        // The time is logged before the count is tested, so the size is already 3 during the third
        // update and both events belong to that frame.
        updates.push_back(now);
        // Two events in one frame, in this order, at the third update.
        if (updates.size() == 3) {
            // The codes go down, 2 then 0, so a host that sorted its results would not match {2,
            // 0}.
            event_system::CEvent closed(2);
            Publish(this, &closed);
            event_system::CEvent finished(0);
            Publish(this, &finished);
        }
    }
    int OnLButtonDown(int x, int y, int) override { return Note('L', x, y); }
    int OnLButtonDown2(int x, int y, int) override { return Note('2', x, y); }
    int OnLButtonUp(int x, int y, int) override { return Note('U', x, y); }
    int OnRButtonDown(int x, int y, int) override { return Note('R', x, y); }
    void OnMouseMove(int x, int y, int) override { Note('M', x, y); }
    // Packs both arguments into one number to show that neither is lost or swapped: code 5 with
    // parameter 1 gives 51, the other way round 15.
    int OnMessage(int code, int parameter) override { return code * 10 + parameter; }

    struct Input {
        char kind;
        int x;
        int y;
        bool operator==(const Input&) const = default;
    };
    std::vector<std::uint32_t> updates;
    std::vector<Input> inputs;

private:
    int Note(char kind, int x, int y) {
        inputs.push_back({kind, x, y});
        return -1;
    }
    int m_veil = -1;
};

TEST(RoomMinigameHost, StepsTheClockForwardsInputAndRecordsEventsInOrder) {
    MinigameHost host(std::make_unique<RecordingHostedScene>());
    ASSERT_TRUE(host.Ready());
    ASSERT_TRUE(host.Init());
    auto& scene = host.As<RecordingHostedScene>();

    host.Pass(30);
    // Frames are 20 ms apart and the first runs at the start time itself, so 30 ms takes two of
    // them.
    EXPECT_EQ(scene.updates, (std::vector<std::uint32_t>{MinigameHost::kStartTime, MinigameHost::kStartTime + 20}));
    EXPECT_TRUE(host.Results().empty());
    host.Step();
    EXPECT_EQ(host.Results(), (std::vector<int>{2, 0}));
    EXPECT_EQ(host.ResultCount(0), 1);
    EXPECT_EQ(host.Now(), MinigameHost::kStartTime + 60);

    // A condition never met gives up once the time is spent; one already met costs no frame.
    EXPECT_FALSE(host.PassUntil([] { return false; }, 100));
    EXPECT_EQ(host.Now(), MinigameHost::kStartTime + 160);
    EXPECT_TRUE(host.PassUntil([] { return true; }, 0));
    EXPECT_EQ(host.Now(), MinigameHost::kStartTime + 160);

    host.Click(5, 6);
    host.SecondPress(7, 8);
    host.Release(9, 10);
    host.RightPress(11, 12);
    using In = RecordingHostedScene::Input;
    // Four calls leave five entries, because Click moves the mouse to the point before it presses
    // there.
    EXPECT_EQ(scene.inputs, (std::vector<In>{{'M', 5, 6}, {'L', 5, 6}, {'2', 7, 8}, {'U', 9, 10}, {'R', 11, 12}}));
    EXPECT_EQ(host.Message(5, 1), 51);
}

TEST(RoomMinigameHost, DrawsTheSceneAloneOnBlack) {
    MinigameHost host(std::make_unique<RecordingHostedScene>());
    ASSERT_TRUE(host.Ready());
    ASSERT_TRUE(host.Init());
    host.Step();
    const platform::gfx::PixelBuffer frame = host.Frame();
    ASSERT_EQ(frame.width, 1024);
    // The white point scaled to 20 x 10 at (100, 50), nothing else.
    EXPECT_EQ(frame.At(100, 50) & 0xFFFFFFu, 0xFFFFFFu);
    // The far edges are exclusive: 20 wide from 100 ends at x 119 and 10 high from 50 ends at y
    // 59. The mask leaves the top byte out of the comparison.
    EXPECT_EQ(frame.At(119, 59) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(frame.At(120, 50) & 0xFFFFFFu, 0u);
    EXPECT_EQ(frame.At(99, 50) & 0xFFFFFFu, 0u);
}

TEST(RoomMinigameHost, HasNoSceneForANumberTheFactoryDoesNotKnow) {
    // The capture must begin before the host is built, since the warning comes from its
    // constructor.
    testing::internal::CaptureStderr();
    MinigameHost host(9);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "warning: temple: there is no minigame 9\n");
    EXPECT_EQ(host.Scene(), nullptr);
    EXPECT_FALSE(host.Init());
    host.Step();
    EXPECT_EQ(host.Press(1, 1), -1);
}

} // namespace
} // namespace templetest
