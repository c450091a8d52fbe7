#pragma once

#include <string>

#include "content/entities/Entity.h"
#include "engine/async/Task.h"

namespace QudaPlatform {

/// A load did not complete; the message is the tree of what is missing.
class RequestOperatorException : public Exception {
public:
    explicit RequestOperatorException(EntityList failedEntities);

    static std::string BuildMessage(const EntityList& failedEntities);

    /// All that was asked for, finished or not.
    EntityList FailedEntities;
};

/// Loads in the most urgent tier. Cancelling the token stops every download, those of other callers included.
///
/// A failure is the exception that ended a required entity if there is one, and else a `RequestOperatorException`.
namespace RequestOperatorAsync {

/// Ends as cancelled when somebody else stops the entity.
Task<Ref<Entity>> LoadEntity(Ref<Entity> entity, CancellationToken cancellationToken = {});
/// The first required failure stops the rest.
Task<EntityList> LoadEntities(EntityList entities, Progress<> progress = {}, CancellationToken cancellationToken = {});

} // namespace RequestOperatorAsync

/// Abandons the wait when the token is cancelled, after calling `onCancel`. The task itself runs on.
template <class T>
Task<T> WithCancellation(Task<T> task, CancellationToken cancellationToken, Action<> onCancel = {}) {
    if (!task.IsCompleted()) {
        const Task<T> wait = task.WithCancellation(cancellationToken);
        co_await wait.Settled();
        if (!task.IsCompleted()) {
            onCancel();
            throw OperationCanceledException();
        }
    }
    co_return task.Result();
}

} // namespace QudaPlatform
