/*
 * Steps the items of each stage once per run of that stage and drops those that ask to leave. A
 * stage hooks itself into FrameLoop when its first item arrives and stays hooked. The lists have
 * no lock, so they belong to the thread that runs the frames.
 */
#include "engine/async/PlayerLoop.h"

#include <array>
#include <vector>

#include "engine/core/Log.h"

namespace Engine::PlayerLoop {
namespace {

constexpr int STAGE_COUNT = static_cast<int>(FrameStage::EndOfFrame) + 1;

struct Stage {
    std::vector<std::shared_ptr<IPlayerLoopItem>> Items;
    bool IsHooked = false;
};

std::array<Stage, STAGE_COUNT>& Stages() {
    static std::array<Stage, STAGE_COUNT> stages;
    return stages;
}

void Run(FrameStage stage) {
    auto& items = Stages()[static_cast<int>(stage)].Items;
    // Items that join during the run wait behind the ones that step now.
    const auto stepping = std::exchange(items, {});
    std::vector<std::shared_ptr<IPlayerLoopItem>> staying;
    for (const auto& item : stepping) {
        bool stays = true;
        Guarded([&] { stays = item->MoveNext(); });
        if (stays) staying.push_back(item);
    }
    // If A and B step, B leaves and C joins meanwhile, the list becomes A, C.
    staying.insert(staying.end(), items.begin(), items.end());
    items = std::move(staying);
}

} // namespace

void AddItem(FrameStage stage, std::shared_ptr<IPlayerLoopItem> item) {
    Stage& entry = Stages()[static_cast<int>(stage)];
    entry.Items.push_back(std::move(item));
    // A second hook would step every item of the stage twice.
    if (std::exchange(entry.IsHooked, true)) return;
    FrameLoop::At(stage) += Action<>([stage] { Run(stage); });
}

// Asked during a run of the stage, it counts only the items that have joined since that run began.
int ItemCount(FrameStage stage) { return static_cast<int>(Stages()[static_cast<int>(stage)].Items.size()); }

} // namespace Engine::PlayerLoop
