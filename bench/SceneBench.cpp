/*
 * Measures what idle scene objects and running tweens cost a frame, with simulated frames run back
 * to back.
 */
#include "Bench.h"
#include "engine/async/FrameLoop.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"

using namespace Engine;

namespace {

void RunFrames(int count) {
    while (count-- > 0) FrameLoop::RunFrame(Seconds(1.0 / 60));
}

double IdleFramesAfterAdding(int objects) {
    struct Passive final : Component {};
    Transform* parent = SceneObject::Create()->GetTransform();
    while (--objects > 0) SceneObject::Create("Idle", parent)->AddComponent<Passive>();
    return Bench::MedianMs([] { RunFrames(2'000); });
}

// The scenes add up: the first 500 objects are still there when 49,500 more join them, which makes
// 50,000. The small scene must therefore be timed first.
const Bench::Figure IDLE{"idle frame, 50,000 scene objects against 500, ratio", Bench::Goal::AtMost, 2, [] {
                             const double few = IdleFramesAfterAdding(500);
                             return IdleFramesAfterAdding(49'500) / few;
                         }};

double AllocationsOfTweens() {
    int updates = 0;
    for (int index = 0; index < 1'000; ++index) {
        const Tween move = Tweens::LocalMove(SceneObject::Create()->GetTransform(), Vector3::One, 0.2f);
        const Tween running = index % 2 == 0 ? move : Tween(Sequence::Create().Append(move));
        // Endless, so that none finishes before the count. A pass of 0.2 s takes 12 frames, so 30
        // frames include turns in both directions.
        running.SetLoops(Tween::ENDLESS, LoopType::Yoyo).OnUpdate([&updates] { ++updates; });
    }
    RunFrames(30);
    // The sum over 30 frames, not an average; with a goal of 0, a single allocation in any of them
    // misses it.
    return static_cast<double>(Bench::CountAllocations([] { RunFrames(30); }));
}

const Bench::Figure TWEENS{"frame with 1,000 running tweens, allocations", Bench::Goal::AtMost, 0, AllocationsOfTweens};

} // namespace
