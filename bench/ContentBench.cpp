/*
 * Measures how bricks load, how fast they become scene objects and how fast a full download queue
 * is dropped. Each function sets up its own product or assets and returns one number, which its
 * figure holds against an upper limit. For the request count the order of calls matters, because
 * the first load is what warms the cache for the second.
 */
#include "Bench.h"
#include "SampleProduct.h"
#include "content/assets/TextAsset.h"
#include "content/entities/RequestOperator.h"
#include "scene/SceneBrickFactory.h"

namespace QudaPlatform {

namespace {

double WarmLoadMs() {
    Bench::SampleProduct lighthouse(Samples::Sku::LIGHTHOUSE);
    // No load precedes these, so the first may be the one that fills the cache; one slow run among
    // five does not move the median.
    return Bench::MedianMs([&] { lighthouse.LoadBricks(); }, 5);
}

double WarmRequests() {
    Bench::SampleProduct lighthouse(Samples::Sku::LIGHTHOUSE);
    lighthouse.LoadBricks();
    // The counter runs on from the first load, so the difference is what the second load fetched:
    // 40 before and 40 after give 0, the most that the figure allows.
    const int coldRequests = lighthouse.RequestCount();
    lighthouse.LoadBricks();
    return lighthouse.RequestCount() - coldRequests;
}

double LongestFrameMs() {
    Bench::SampleProduct lighthouse(Samples::Sku::LIGHTHOUSE);
    // Clears what the product's set-up recorded, so that only frames of the two loads count, the
    // first as well as the repeated one.
    lighthouse.LongestFrame = {};
    lighthouse.LoadBricks();
    lighthouse.LoadBricks();
    return lighthouse.LongestFrame.count();
}

double CreateSceneBricksMs() {
    Bench::SampleProduct castle(Samples::Sku::CASTLE);
    const auto accessors = castle.LoadBricks();
    const auto create = [&] {
        Transform* root = SceneObject::Create("Bricks")->GetTransform();
        for (const auto& [brick, draft] : accessors.front()->SubBuildDraft->BricksMap)
            SceneBrickFactory::CreateBrick(draft, brick, root, "Brick");
    };
    return Bench::MedianMs(create, 3);
}

/// What a flood of requests leaves for an exit to stop: thousands scheduled, none started.
double StopManyDownloadsMs() {
    constexpr int MANY = 20'000;
    EntityList assets;
    // The assets are made outside the clock, which leaves scheduling and stopping as the timed
    // work.
    for (int index = 0; index < MANY; ++index)
        assets.push_back(Make<JsonAsset>(AssetArgs{.FullUrl = "http://127.0.0.1:9/never"}));
    const auto stop = [&] {
        for (const Ref<Entity>& asset : assets) RequestOperator::Instance().ScheduleSingle(asset, {}, 1);
        RequestOperator::Instance().StopDownloads();
    };
    return Bench::MedianMs(stop, 3);
}

const Bench::Figure CREATE_BRICKS{"create 5,000 scene bricks, ms", Bench::Goal::AtMost, 1000, CreateSceneBricksMs};
const Bench::Figure WARM_LOAD{"load the lighthouse's bricks with a warm cache, ms", Bench::Goal::AtMost, 1000,
                              WarmLoadMs};
const Bench::Figure WARM_REQUESTS{"bundles fetched with a warm cache", Bench::Goal::AtMost, 0, WarmRequests};
const Bench::Figure LONGEST_FRAME{"longest frame while bricks load, ms", Bench::Goal::AtMost, 50, LongestFrameMs};
const Bench::Figure STOP_DOWNLOADS{"schedule and stop 20,000 downloads, ms", Bench::Goal::AtMost, 100,
                                   StopManyDownloadsMs};

} // namespace

} // namespace QudaPlatform
