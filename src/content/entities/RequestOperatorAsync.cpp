/*
 * Wraps the callbacks of `RequestOperator` in tasks that return the loaded entities or throw. Both
 * loads schedule through `AwaitStatus`, which turns the reported status into a result and a
 * cancelled token into a stop of all downloads. On a failure they search the entities for a stored
 * exception with `FindThrown` and rethrow it. If there is none, they throw a
 * `RequestOperatorException`, whose message `AppendEntity` and `AppendChildren` build by calling
 * each other down the tree.
 */
#include "content/entities/RequestOperatorAsync.h"

#include "content/entities/Asset.h"
#include "content/entities/CompoundEntity.h"
#include "content/entities/RequestOperator.h"
#include "engine/text/Format.h"

namespace QudaPlatform {

namespace {

constexpr int MOST_URGENT_TIER = 1;
constexpr int MAXIMUM_LISTED_ENTITIES = 50;

// Empty slots are dropped as well, so callers may dereference what they get.
EntityList NotComplete(const EntityList& entities) {
    return Filter(entities, [](const Entity* entity) { return entity && !entity->IsComplete(); });
}

void AppendEntity(std::string& text, const Entity& entity, int indent);

/// Only what did not complete, so that the message is the tree of what failed beneath a draft.
void AppendChildren(std::string& text, const EntityList& children, int indent) {
    for (const Ref<Entity>& child : NotComplete(children)) AppendEntity(text, *child, indent);
}

void AppendEntity(std::string& text, const Entity& entity, int indent) {
    // Two spaces per level: an entity of the batch, at indent 1, gets two and its children get
    // four.
    text += Format("\n{0}- {1} status={2} optional={3}", std::string(2 * indent, ' '), entity.GetType().Name(),
                   entity.Status, entity.Optional);
    if (const auto* asset = dynamic_cast<const Asset*>(&entity)) {
        if (!asset->Args.ID.empty()) text += " id=" + asset->Args.ID;
        if (!asset->Args.Revision.empty()) text += " rev=" + asset->Args.Revision;
        if (!asset->Args.FullUrl.empty()) text += " url=" + asset->Args.FullUrl;
    }
    if (const auto* draft = dynamic_cast<const CompoundEntity*>(&entity)) {
        AppendChildren(text, draft->GetBaseEntities(), indent + 1);
        AppendChildren(text, draft->GetDataEntities(), indent + 1);
    }
}

/// The exception that ended the entity, or the first required one below it.
std::exception_ptr FindThrown(const Entity& entity);

std::exception_ptr FindThrown(const EntityList& entities) {
    // Goes depth first in list order. An optional entity is skipped with everything below it,
    // since its failure is not what ended the load.
    for (const Ref<Entity>& entity : NotComplete(entities))
        if (const std::exception_ptr thrown = entity->Optional ? nullptr : FindThrown(*entity)) return thrown;
    return nullptr;
}

std::exception_ptr FindThrown(const Entity& entity) {
    const auto* draft = dynamic_cast<const CompoundEntity*>(&entity);
    // The entity's own failure wins over those below it, and anything but a draft has nothing
    // below to search.
    return entity.Failure || !draft ? entity.Failure : FindThrown(draft->GetAllSubEntities());
}

/// Waits for the status that `schedule` is to report, and stops all downloads when the token is cancelled first.
template <class Schedule>
Task<EntityStatus> AwaitStatus(CancellationToken token, Schedule schedule) {
    const TaskCompletionSource<EntityStatus> done;
    // The result goes through `EntityCallbackScope::Defer`, the scope that `OnUpdate` and the
    // stops open, instead of being set in the callback itself. `TrySetResult` lets a repeated
    // report pass without effect.
    schedule([done](EntityStatus status) { EntityCallbackScope::Defer([=] { done.TrySetResult(status); }); });
    const EntityStatus status =
        co_await WithCancellation(done.GetTask(), token, [] { RequestOperator::Instance().StopDownloads(); });
    // A token cancelled just as a status arrived still counts as cancellation, so the caller does
    // not get the status of downloads it stopped.
    token.ThrowIfCancellationRequested();
    co_return status;
}

} // namespace

RequestOperatorException::RequestOperatorException(EntityList failedEntities)
    : Exception(BuildMessage(failedEntities)), FailedEntities(std::move(failedEntities)) {}

std::string RequestOperatorException::BuildMessage(const EntityList& failedEntities) {
    if (failedEntities.empty()) return "RequestOperatorException: no entities reported.";

    const EntityList missing = NotComplete(failedEntities);
    std::string text = Format(
        "RequestOperatorException: {0} entity(ies) in batch, {1} not complete:", Count(failedEntities), Count(missing));
    // The limit applies to the batch's own entities and not to their children. With 53 missing, 50
    // are listed and the last line says 3 more.
    const int listed = std::min(Count(missing), MAXIMUM_LISTED_ENTITIES);
    for (int index = 0; index < listed; ++index) AppendEntity(text, *missing[index], 1);
    if (listed < Count(missing)) text += Format("\n  ... ({0} more truncated)", Count(missing) - listed);
    return text;
}

Task<Ref<Entity>> RequestOperatorAsync::LoadEntity(Ref<Entity> entity, CancellationToken cancellationToken) {
    const EntityStatus status = co_await AwaitStatus(cancellationToken, [&](auto report) {
        RequestOperator::Instance().ScheduleSingle(
            entity, [report](EntityStatus end, Entity*) { report(end); }, MOST_URGENT_TIER);
    });
    if (status == EntityStatus::Complete) co_return entity;
    // The token was already checked in `AwaitStatus`, so this is a stop that came from elsewhere.
    if (HasFlag(status, EntityStatus::Cancelled)) throw OperationCanceledException();
    if (const std::exception_ptr thrown = FindThrown(*entity)) std::rethrow_exception(thrown);
    throw RequestOperatorException({entity});
}

Task<EntityList> RequestOperatorAsync::LoadEntities(EntityList entities, Progress<> progress,
                                                    CancellationToken cancellationToken) {
    const auto total = static_cast<float>(entities.size());
    const EntityResultHandler countOne = [progress, total, loaded = 0.0f]() mutable { progress(++loaded / total); };
    const EntityStatus status = co_await AwaitStatus(cancellationToken, [&](auto report) {
        RequestOperator::Instance().ScheduleMany(entities, countOne, MOST_URGENT_TIER, report, true);
    });
    if (status == EntityStatus::Complete) co_return entities;
    // A batch that was stopped from elsewhere also gets here, as cancellation has no case of its
    // own in this method.
    if (const std::exception_ptr thrown = FindThrown(entities)) std::rethrow_exception(thrown);
    throw RequestOperatorException(entities);
}

} // namespace QudaPlatform
