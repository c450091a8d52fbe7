#pragma once

#include <exception>
#include <vector>

#include "engine/core/Describe.h"
#include "engine/core/Event.h"
#include "engine/core/Flags.h"
#include "engine/core/Object.h"

namespace Engine {
class Routine;
}

namespace QudaPlatform {

using namespace Engine;

enum class EntityStatus {
    None = 0,
    Init = 1,
    Scheduled = 2,
    Progress = 4,
    /// A compound entity whose base phase has succeeded.
    Partial = 8,
    FailedNetwork = 16,
    FailedData = 32,
    Cancelled = 64,
    Complete = 128,
    All = 255,
    /// Becomes `FailedData` before anybody is called back.
    MissingCacheData = 256,
};
QUDA_FLAGS(EntityStatus);
DESCRIBE_FLAGS(EntityStatus, None, Init, Scheduled, Progress, Partial, FailedNetwork, FailedData, Cancelled, Complete,
               All, MissingCacheData)

class Entity;

using EntityResultHandler = Action<EntityStatus, Entity*>;
/// Any slot may be empty.
using EntityList = std::vector<Ref<Entity>>;

/// A unit of loading: it is scheduled, runs as a routine and reports its end once.
class Entity : public Object {
public:
    EntityStatus Status = EntityStatus::Init;
    /// Hears the next end, and is empty again afterwards.
    Event<EntityStatus, Entity*> FinishedCallback;
    /// Its failure does not fail its batch.
    bool Optional = false;
    /// The tier, from 1 (served first) to 3; 0 until it is first scheduled.
    int Priority = 0;
    /// What was thrown, when an exception ended the last run.
    std::exception_ptr Failure;

    virtual float Progress() const = 0;
    virtual Routine Process(EntityResultHandler resultCallback) = 0;
    virtual void UnloadResources() = 0;
    virtual void HandleFailedLoad() {}

    bool IsComplete() const { return Status == EntityStatus::Complete; }
    bool IsInit() const { return Status == EntityStatus::Init; }
    bool IsPartial() const { return HasFlag(Status, EntityStatus::Partial); }
    bool IsFailed() const { return IsFailedNetwork() || IsFailedData(); }
    bool IsFailedData() const { return HasFlag(Status, EntityStatus::FailedData); }
    bool IsFailedNetwork() const { return HasFlag(Status, EntityStatus::FailedNetwork); }
    bool IsScheduled() const { return HasFlag(Status, EntityStatus::Scheduled); }
    bool IsInProgress() const { return HasFlag(Status, EntityStatus::Progress); }
    bool IsCancelled() const { return HasFlag(Status, EntityStatus::Cancelled); }
    bool IsDownloading() const { return IsScheduled() || IsInProgress(); }

    /// Calls `resultCallback`, then `FinishedCallback`. What one of them throws is logged, and the rest still run.
    void Report(EntityStatus status, const EntityResultHandler& resultCallback);
    /// Goes back to `Init`, unless a load is under way: somebody is waiting for that one.
    void MarkUnloaded();
};

/// Each entity once, in the order of first appearance; empty slots collapse into one.
EntityList Distinct(const EntityList& entities);

/// Spans a chain of entity callbacks, so that awaiters resume after its last link and not in the middle of it.
class EntityCallbackScope {
public:
    EntityCallbackScope();
    EntityCallbackScope(const EntityCallbackScope&) = delete;
    ~EntityCallbackScope();

    /// Runs the action when the outermost scope ends; at once outside any.
    static void Defer(Action<> action);
};

} // namespace QudaPlatform
