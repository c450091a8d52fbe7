/*
 * Runs a sprite sequence effect with three frames and checks which sprite its image shows, whether
 * it still plays and how often it reported completion. The fixture builds the effect idle, and
 * each test starts or steps it.
 */
#include "co-building/ui/SpriteSequenceUIEffect.h"
#include "engine/ui/ViewBuilder.h"
#include "engine/ui/sprites/SpriteBuilder.h"
#include "support/engine/Frames.h"

#include <gtest/gtest.h>

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;

struct SpriteSequence : testing::Test {
    SpriteSequence() {
        // Circles of radius 1, 2 and 3 give three separate sprites, so comparing pointers tells
        // which frame is shown.
        for (int i = 0; i < 3; ++i) Frames.push_back(SpriteBuilder(4, 4).Fill(Shape::Circle({2, 2}, 1.0f + i)).Build());
        Effect = Ui::Picture("Effect")
                     .With([&](SpriteSequenceUIEffect& effect) {
                         effect.sprites = Frames;
                         // Nothing may play before the test says so, or the first frame could
                         // already be gone.
                         effect.playOnAwake = false;
                     })
                     .Build<SpriteSequenceUIEffect>();
        Effect->OnAnimationComplete += [this] { ++Completions; };
    }
    ~SpriteSequence() override { Effect->GetSceneObject()->Destroy(); }

    const Sprite* Shown() const { return Effect->image->GetSprite(); }

    std::vector<Ref<Sprite>> Frames;
    Handle<SpriteSequenceUIEffect> Effect;
    int Completions = 0;
};

TEST_F(SpriteSequence, ASingleRunStopsOnTheLastFrameAndLoopsAgainAfterwards) {
    EXPECT_EQ(Shown(), Frames[0].Get());
    Effect->PlayOnce();
    RunFor(1s);
    EXPECT_FALSE(Effect->IsPlaying());
    EXPECT_EQ(Effect->CurrentFrame(), 2);
    EXPECT_EQ(Shown(), Frames[2].Get());
    EXPECT_EQ(Completions, 1);
    EXPECT_TRUE(Effect->Loop()) << "as it was before the run";

    // The effect rests on its last frame after the single run, so it is put back before the
    // looping one. That run raises no completion, which is why the count stays at 1.
    Effect->Reset();
    Effect->Play();
    RunFor(1s);
    EXPECT_TRUE(Effect->IsPlaying()) << "a looping run goes on";
    EXPECT_EQ(Completions, 1);
}

TEST_F(SpriteSequence, FramesAreClampedAndAnEmptyEffectDoesNotPlay) {
    Effect->SetFrame(-3);
    EXPECT_EQ(Shown(), Frames[0].Get());
    Effect->SetFrame(99);
    EXPECT_EQ(Shown(), Frames[2].Get());
    LogCapture log;
    // Without sprites there is no frame to show, so Play has to decline with a log line.
    Effect->sprites.clear();
    Effect->Play();
    EXPECT_FALSE(Effect->IsPlaying());
    EXPECT_TRUE(log.Has("No sprites assigned"));
}

} // namespace
} // namespace QudaPlatform::CoBuilding
