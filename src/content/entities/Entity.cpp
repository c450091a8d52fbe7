/*
 * Reports the end of an entity to its listeners, and holds deferred actions back until the
 * outermost callback scope closes. The scope count and the queue are shared by all entities, so
 * nested reports form one chain.
 */
#include "content/entities/Entity.h"

#include "engine/core/Collections.h"
#include "engine/core/Log.h"

namespace QudaPlatform {

namespace {

int openScopes = 0;
std::vector<Action<>> deferredActions;

} // namespace

void Entity::Report(EntityStatus status, const EntityResultHandler& resultCallback) {
    const EntityCallbackScope scope;
    // Taken first, because a callback may schedule the entity again.
    const auto finished = std::exchange(FinishedCallback, decltype(FinishedCallback)());
    const auto call = [&](const EntityResultHandler& handler) { Guarded([&] { handler(status, this); }); };
    call(resultCallback);
    finished.ForEach(call);
}

void Entity::MarkUnloaded() {
    if (!IsDownloading()) Status = EntityStatus::Init;
}

EntityList Distinct(const EntityList& entities) {
    return ToVector(OrderedSet<Ref<Entity>>(entities.begin(), entities.end()));
}

EntityCallbackScope::EntityCallbackScope() { ++openScopes; }

EntityCallbackScope::~EntityCallbackScope() {
    if (--openScopes > 0) return;
    // The queue is emptied before the loop, so an action that defers another does not change the
    // vector being walked.
    for (const Action<>& action : std::exchange(deferredActions, {})) Guarded(action);
}

void EntityCallbackScope::Defer(Action<> action) {
    const EntityCallbackScope scope;
    deferredActions.push_back(std::move(action));
}

} // namespace QudaPlatform
