#pragma once

#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/entities/Entity.h"
#include "engine/async/Routine.h"
#include "engine/core/Collections.h"
#include "engine/core/LinkedSet.h"
#include "engine/scene/Component.h"

namespace QudaPlatform {

/// Starts entities by priority tier, a limited number of assets at a time, and turns their ends into batch results.
class RequestOperator final : public Component {
public:
    static constexpr int NUMBER_OF_QUEUES = 3;
    /// A start is still allowed at this count, so one more can run.
    static constexpr int MAX_SIMULTANEOUS_ASSETS_IN_PROGRESS = 20;
    /// `Limits::CONTENT_REQUEST_TIMEOUT`, in seconds.
    static const float DEFAULT_TIMEOUT_INTERVAL;

    /// The milliseconds of a frame that may go to finishing downloads.
    static inline std::int64_t OnCompleteThrottleLimit = 1000;

    /// It lives in the active scene. When that is unloaded its downloads are stopped, and the next use makes a new one.
    static RequestOperator& Instance();
    static void DestroyInstance();

    void ScheduleSingle(Entity* entity, EntityResultHandler callback, int priority);
    void ScheduleMany(const std::optional<EntityList>& entities, EntityResultHandler eachEntityCallback, int priority,
                      Action<EntityStatus> finishAllCallback, bool stopAllOnFail);
    void SetPriority(Entity* entity, int newPriority);

    /// No tiers means all of them.
    void StopDownloads(std::vector<int> tiers = {});
    void StopAssetsInTier(const EntityList& tierEntries);
    void StopDraftsInTier(const EntityList& tierEntries);
    void StopSingleAsset(Entity* entity);
    /// A running draft ends through its children.
    void StopSingleDraftEntity(Entity* entity, bool stopChildren);

    void OnEntityComplete(EntityStatus status, Entity* entity);

    /// Empty slots count as not started; optional entities count only once complete.
    static float GetNormalizedEntityProgress(const EntityList& entities);

    bool ShouldThrottleCompleted() const;
    /// These keep the callbacks of assets with equal ids from nesting.
    void IncAssetLock(const std::string& argsID);
    void DecAssetLock(const std::string& argsID);
    int GetAssetLock(const std::string& argsID) const;

    /// Unloads the entity a frame from now.
    void DelayUnload(Ref<Entity> entity);
    void PrintTiers() const;

private:
    struct Batch;

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    /// The scheduled and running entities of one tier, in the order of their scheduling. Stopping thousands of
    /// downloads at once removes each of them in constant time.
    using TierSet = LinkedSet<Ref<Entity>>;

    static bool HasTier(int priority) { return priority >= 1 && priority <= NUMBER_OF_QUEUES; }
    TierSet& Tier(int priority);
    EntityList CollectStartable(const TierSet& tier) const;
    void Start(Entity* entity);
    void OnBatchEntityFinished(Batch& batch, EntityStatus status);

    std::array<TierSet, NUMBER_OF_QUEUES> _tieredQueues;
    /// The run of each asset in progress. A stop ends that very run, so it cannot meet a later one.
    std::unordered_map<const Entity*, Routine> _currentAssetDownloads;
    std::unordered_map<std::string, int> _assetLocks;
    double _updateStart = 0;
};

} // namespace QudaPlatform
