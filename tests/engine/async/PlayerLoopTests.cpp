#include <gmock/gmock.h>

#include "engine/async/PlayerLoop.h"
#include "support/engine/Frames.h"

namespace Engine {
namespace {

/// Counts its steps and stays for a given number of them; it can throw, or bring in another item.
class Counting final : public IPlayerLoopItem {
public:
    explicit Counting(int stays) : _stays(stays) {}

    bool MoveNext() override {
        ++Steps;
        if (Joiner) PlayerLoop::AddItem(FrameStage::Update, std::exchange(Joiner, nullptr));
        if (Throws) throw std::runtime_error("A faulty step");
        return Steps < _stays;
    }

    int Steps = 0;
    bool Throws = false;
    std::shared_ptr<IPlayerLoopItem> Joiner;

private:
    int _stays;
};

TEST(PlayerLoop, StepsItemsAtTheirStageUntilTheyAskToLeave) {
    Testing::LogCapture log;
    auto twice = std::make_shared<Counting>(2);
    auto faulty = std::make_shared<Counting>(100);
    faulty->Throws = true;
    auto late = std::make_shared<Counting>(100);
    twice->Joiner = late;
    PlayerLoop::AddItem(FrameStage::Update, twice);
    PlayerLoop::AddItem(FrameStage::Update, faulty);
    EXPECT_EQ(PlayerLoop::ItemCount(FrameStage::Update), 2);

    Testing::RunFrames(1);
    // The item that joined during the stage waits for the next frame.
    EXPECT_EQ(late->Steps, 0);
    EXPECT_EQ(log.Errors().size(), 1u);

    Testing::RunFrames(3);
    EXPECT_EQ(twice->Steps, 2);
    EXPECT_EQ(faulty->Steps, 4);
    EXPECT_EQ(late->Steps, 3);
    EXPECT_EQ(PlayerLoop::ItemCount(FrameStage::Update), 2);

    // Both leave at their next step, so that they do not step on in the tests after this one.
    faulty->Throws = false;
    faulty->Steps = late->Steps = 100;
    Testing::RunFrames(1);
    EXPECT_EQ(PlayerLoop::ItemCount(FrameStage::Update), 0);
}

} // namespace
} // namespace Engine
