/*
 * Queues entities in three tiers and starts them from `OnUpdate`, tier 1 first. Scheduling puts an
 * entity into its tier, where it stays while it runs; `OnEntityComplete` or a stop takes it out.
 * Assets also have their run in `_currentAssetDownloads`, which limits how many go at once, while
 * drafts run without counting. `ScheduleMany` adds a shared tally that turns the ends of its
 * members into one final status. An entity's `Priority` must name the tier it is in, since each
 * removal looks it up there.
 */
#include "content/entities/RequestOperator.h"

#include <algorithm>
#include <memory>

#include "content/entities/Asset.h"
#include "content/entities/CompoundEntity.h"
#include "engine/async/Wait.h"
#include "engine/core/Limits.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "framework/logging/DivavEVELogCategories.h"
#include "framework/logging/TavoLogger.h"

namespace QudaPlatform {

const float RequestOperator::DEFAULT_TIMEOUT_INTERVAL = static_cast<float>(Limits::CONTENT_REQUEST_TIMEOUT.count());

namespace {

constexpr auto LOG = DivavEVELogCategories::RequestOperator;

Handle<RequestOperator> instance;

bool IsAsset(const Entity* entity) { return dynamic_cast<const Asset*>(entity) != nullptr; }

bool IsDraft(const Entity* entity) { return dynamic_cast<const CompoundEntity*>(entity) != nullptr; }

bool Remove(LinkedSet<Ref<Entity>>& tier, const Entity* entity) { return tier.erase(const_cast<Entity*>(entity)); }

// The routine holds its own `Ref`, so the entity lives until the next frame even if its last user
// lets go.
Routine UnloadNextFrame(Ref<Entity> entity) {
    co_await NextFrame();
    entity->UnloadResources();
}

} // namespace

/// The tally of one `ScheduleMany`. Its entities own it through their callbacks, so it does not own them.
struct RequestOperator::Batch {
    std::vector<Handle<Entity>> Entities;
    Action<EntityStatus> FinishAllCallback;
    bool StopAllOnFail = false;
    int Unfinished = 0;
    bool HasCancelled = false;
    EntityStatus FailedStatus = EntityStatus::None;

    void CountOne() {
        --Unfinished;
        CheckAndCompleteAll();
    }

    // A failure outranks a cancellation, and a cancellation outranks success. One failed and two
    // cancelled members therefore report the failure.
    void CheckAndCompleteAll() const {
        if (Unfinished != 0) return;
        if (FailedStatus != EntityStatus::None) return FinishAllCallback(FailedStatus);
        FinishAllCallback(HasCancelled ? EntityStatus::Cancelled : EntityStatus::Complete);
    }
};

RequestOperator& RequestOperator::Instance() {
    if (!instance) instance = SceneObject::Create("RequestOperator")->AddComponent<RequestOperator>();
    return *instance;
}

void RequestOperator::DestroyInstance() {
    if (instance) instance->GetSceneObject()->DestroyImmediate();
}

void RequestOperator::OnCreate() {
    Asset::DefaultTimeoutInterval = DEFAULT_TIMEOUT_INTERVAL;
    _updateStart = Time::Real();
}

void RequestOperator::OnDestroy() {
    // Cached assets outlive the scheduler, and must not go on believing that they are being loaded.
    if (instance == this) instance = nullptr;
    StopDownloads();
    // The map is emptied before the loop, so nothing that a stop sets off can change what is being
    // iterated.
    for (const auto& [asset, run] : std::exchange(_currentAssetDownloads, {})) run.Stop();
}

RequestOperator::TierSet& RequestOperator::Tier(int priority) {
    // Tiers count from 1 and the array from 0: tier 3 is `_tieredQueues[2]`, while 0 and 4 throw.
    if (!HasTier(priority)) throw KeyNotFoundException(Format("There is no tier {0}.", priority));
    return _tieredQueues[priority - 1];
}

void RequestOperator::SetPriority(Entity* entity, int newPriority) {
    if (!entity) return;
    // The move between tiers comes before `Priority` changes, because the old value is what finds
    // the old tier. Entities that are not downloading are in no tier and only take the new number.
    if (entity->IsDownloading() && entity->Priority != newPriority) {
        Remove(Tier(entity->Priority), entity);
        Tier(newPriority).insert(entity);
    }
    entity->Priority = newPriority;
    if (const auto* draft = dynamic_cast<CompoundEntity*>(entity))
        for (const Ref<Entity>& child : draft->GetAllSubEntities()) SetPriority(child, newPriority);
}

void RequestOperator::ScheduleSingle(Entity* entity, EntityResultHandler callback, int priority) {
    SetPriority(entity, priority);
    // A complete entity is answered inside this call, so callers must expect the callback before
    // `ScheduleSingle` returns.
    if (Require(entity).IsComplete()) return callback(EntityStatus::Complete, entity);

    // Only a fresh start clears the callbacks and the failure of the previous run. An entity
    // already under way keeps its callbacks, and the new one joins them.
    if (!entity->IsDownloading()) {
        Tier(priority).insert(entity);
        entity->FinishedCallback.Clear();
        entity->Failure = nullptr;
        // An asset starts over with a plain status, while a draft keeps its other flags beside
        // `Scheduled`.
        entity->Status = IsAsset(entity) ? EntityStatus::Scheduled : entity->Status | EntityStatus::Scheduled;
    }
    entity->FinishedCallback += callback;
}

void RequestOperator::ScheduleMany(const std::optional<EntityList>& entities, EntityResultHandler eachEntityCallback,
                                   int priority, Action<EntityStatus> finishAllCallback, bool stopAllOnFail) {
    if (!entities) {
        TavoLogger::LogWarning(LOG, "Entity array is null");
        return finishAllCallback(EntityStatus::FailedData);
    }

    // A callback may change the caller's list.
    const EntityList members = *entities;
    // The tally starts at the full list size, so empty slots and repeated entities each have to be
    // counted off once.
    const auto batch = std::make_shared<Batch>(
        Batch{{members.begin(), members.end()}, std::move(finishAllCallback), stopAllOnFail, Count(members)});
    const EntityResultHandler onFinished = Bind(this, [=, this](EntityStatus status, Entity* entity) {
        // The entity's own callback comes before the count, so it has had its turn when the final
        // callback runs.
        Guarded([&] { eachEntityCallback(status, entity); });
        // An optional entity that failed counts as complete and neither fails the batch nor stops
        // the others. One that was cancelled is not excused.
        const bool isExcused = entity->Optional && entity->IsFailed();
        OnBatchEntityFinished(*batch, isExcused ? EntityStatus::Complete : status);
    });

    for (const Ref<Entity>& entity : members) SetPriority(entity, priority);
    // With an empty list the loop below never counts, so this call is what reports `Complete`.
    // With members the tally is not yet zero and nothing happens.
    batch->CheckAndCompleteAll();
    for (const Ref<Entity>& entity : members) {
        if (entity)
            ScheduleSingle(entity, onFinished, priority);
        else
            batch->CountOne();
    }
}

// Counts one member's end. A status that is neither failed, cancelled nor exactly `Complete` is no
// end and is ignored; one with both a failed and the cancelled flag counts as failed.
void RequestOperator::OnBatchEntityFinished(Batch& batch, EntityStatus status) {
    const bool hasFailed = HasAnyFlag(status, EntityStatus::FailedData | EntityStatus::FailedNetwork);
    const bool isCancelled = !hasFailed && HasFlag(status, EntityStatus::Cancelled);
    if (!hasFailed && !isCancelled && status != EntityStatus::Complete) return;

    // The first failure is kept, and it is recorded before `CountOne`, which may already report
    // the batch.
    if (hasFailed && batch.FailedStatus == EntityStatus::None) batch.FailedStatus = status;
    batch.HasCancelled |= isCancelled;
    batch.CountOne();

    if (!hasFailed || !batch.StopAllOnFail) return;
    // The stopped members report `Cancelled` through the same callback and count themselves off.
    // Of three members, one failure leaves two, and their cancellations bring the tally to zero
    // with the failure as the result.
    for (const Handle<Entity>& other : batch.Entities) {
        // Once the batch has reported, a running member belongs to a later request.
        if (batch.Unfinished == 0) return;
        if (IsAsset(other))
            StopSingleAsset(other);
        else if (IsDraft(other))
            StopSingleDraftEntity(other, true);
    }
}

void RequestOperator::OnUpdate() {
    const EntityCallbackScope scope;
    _updateStart = Time::Real();
    for (const TierSet& tier : _tieredQueues) {
        // Works on a collected copy, since starting an entity can change the tier.
        for (const Ref<Entity>& entity : CollectStartable(tier)) {
            // The failure of an earlier one may have stopped it.
            if (entity->IsScheduled()) Start(entity);
        }
        // An asset still waiting or running here holds back all later tiers. Drafts do not, as
        // their children may be in any stage.
        if (std::ranges::any_of(tier, IsAsset)) return;
    }
}

EntityList RequestOperator::CollectStartable(const TierSet& tier) const {
    EntityList startable;
    int assets = Count(_currentAssetDownloads);
    for (const Ref<Entity>& entity : tier) {
        // Assets collected in this pass count along with the running ones: with 19 running, two
        // more are taken, and at 21 the loop ends. Drafts add nothing to the count but are held
        // back too once it is exceeded.
        if (assets > MAX_SIMULTANEOUS_ASSETS_IN_PROGRESS) break;
        if (!entity->IsScheduled()) continue;
        assets += IsAsset(entity);
        startable.push_back(entity);
    }
    return startable;
}

void RequestOperator::Start(Entity* entity) {
    const Routine run = entity->Process(Bind(this, &RequestOperator::OnEntityComplete));
    // The run is stored before it starts, so that an asset finishing at once finds an entry to
    // erase. A draft has none; it loses `Scheduled` instead, which keeps the next frame from
    // starting it again while it stays in its tier.
    if (IsAsset(entity))
        _currentAssetDownloads[entity] = run;
    else
        entity->Status &= ~EntityStatus::Scheduled;
    run.Start();
}

void RequestOperator::OnEntityComplete(EntityStatus, Entity* entity) {
    _currentAssetDownloads.erase(entity);
    if (!Remove(Tier(entity->Priority), entity)) TavoLogger::LogInfo(LOG, "Trying to stop an orphaned entity!");
}

void RequestOperator::StopDownloads(std::vector<int> tiers) {
    const EntityCallbackScope scope;
    if (tiers.empty())
        for (int tier = 1; tier <= NUMBER_OF_QUEUES; ++tier) tiers.push_back(tier);
    // Drops unknown tier numbers, for which `Tier` would throw.
    tiers = Filter(tiers, HasTier);
    // On copies, since stopping removes from the tiers.
    for (const int tier : tiers) StopAssetsInTier(ToVector(Tier(tier)));
    // Only drafts that have not started are cancelled here. Running ones are left to end through
    // their children, whose assets the loop above stopped.
    for (const int tier : tiers) StopDraftsInTier(ToVector(Tier(tier)));
}

void RequestOperator::StopAssetsInTier(const EntityList& tierEntries) {
    for (const Ref<Entity>& asset : Filter(tierEntries, IsAsset)) StopSingleAsset(asset);
}

void RequestOperator::StopDraftsInTier(const EntityList& tierEntries) {
    for (const Ref<Entity>& draft : Filter(tierEntries, IsDraft)) StopSingleDraftEntity(draft, false);
}

void RequestOperator::StopSingleAsset(Entity* entity) {
    if (!HasTier(entity->Priority))
        return TavoLogger::LogWarning(LOG, "Trying to stop a '{0}' asset without a tier", entity->GetType().FullName());
    if (!entity->IsDownloading()) return;

    entity->Status = EntityStatus::Cancelled;
    // An asset that is scheduled but not started has no run, and the extraction is then empty.
    if (const auto run = _currentAssetDownloads.extract(entity)) run.mapped().Stop();
    if (auto* asset = dynamic_cast<Asset*>(entity)) asset->DisposeRequest(true);
    // The run and the place in the tier are gone before the report, so a callback may schedule the
    // same asset again without losing the new entry.
    Remove(Tier(entity->Priority), entity);
    entity->Report(EntityStatus::Cancelled, {});
}

void RequestOperator::StopSingleDraftEntity(Entity* entity, bool stopChildren) {
    if (!HasTier(entity->Priority))
        return TavoLogger::LogWarning(LOG, "Trying to stop a '{0}' DrafEntity without a tier",
                                      entity->GetType().FullName());

    const EntityCallbackScope scope;
    // A running draft is not cancelled itself: its assets are stopped and its nested drafts are
    // walked in the same way. One that is only scheduled is cancelled directly and keeps its other
    // flags.
    if (entity->IsInProgress()) {
        if (!stopChildren) return;
        const EntityList children = dynamic_cast<CompoundEntity&>(*entity).GetAllSubEntities();
        StopAssetsInTier(children);
        for (const Ref<Entity>& child : Filter(children, IsDraft)) StopSingleDraftEntity(child, true);
    } else if (entity->IsScheduled()) {
        entity->Status = (entity->Status & ~EntityStatus::Scheduled) | EntityStatus::Cancelled;
        Remove(Tier(entity->Priority), entity);
        entity->Report(EntityStatus::Cancelled, {});
    }
}

float RequestOperator::GetNormalizedEntityProgress(const EntityList& entities) {
    int count = 0;
    float sum = 0;
    for (const Ref<Entity>& entity : entities) {
        // Progress values of 1.0 and 0.5 and an empty slot give 1.5 / 3 = 0.5. An unfinished
        // optional entity would change neither number, and if nothing counts the result is 0.
        if (entity && entity->Optional && !entity->IsComplete()) continue;
        ++count;
        if (entity) sum += entity->Progress();
    }
    return count == 0 ? 0 : std::clamp(sum / static_cast<float>(count), 0.0f, 1.0f);
}

bool RequestOperator::ShouldThrottleCompleted() const {
    // Measured from the start of the latest update and cut to whole milliseconds: at a limit of
    // 1000, 1000.5 ms does not throttle yet.
    return static_cast<std::int64_t>((Time::Real() - _updateStart) * 1000) > OnCompleteThrottleLimit;
}

void RequestOperator::IncAssetLock(const std::string& argsID) {
    if (!argsID.empty()) ++_assetLocks[argsID];
}

void RequestOperator::DecAssetLock(const std::string& argsID) {
    // Entries go at zero, so the map holds only locked ids. A release without a lock falls to -1
    // and is erased too, leaving no debt for the next lock.
    if (--_assetLocks[argsID] <= 0) _assetLocks.erase(argsID);
}

int RequestOperator::GetAssetLock(const std::string& argsID) const { return ValueOr(_assetLocks, argsID); }

void RequestOperator::DelayUnload(Ref<Entity> entity) { StartRoutine(UnloadNextFrame(std::move(entity))); }

void RequestOperator::PrintTiers() const {
    TavoLogger::LogDebug(LOG, "<< PRINTING OPERATOR TIERS >>");
    TavoLogger::LogDebug(LOG, "Current progress downloads -> {0}", Count(_currentAssetDownloads));
    for (int tier = 1; tier <= NUMBER_OF_QUEUES; ++tier)
        for (const Ref<Entity>& entity : _tieredQueues[tier - 1])
            TavoLogger::LogDebug(LOG, "Tier {0} asset -> {1} Status -> {2}", tier, entity->GetType().FullName(),
                                 entity->Status);
}

} // namespace QudaPlatform
