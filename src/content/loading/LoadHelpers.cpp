#include "content/loading/LoadHelpers.h"

#include "content/entities/RequestOperatorAsync.h"
#include "engine/async/Wait.h"
#include "engine/math/Math.h"

namespace QudaPlatform {

Task<> LoadWithProgress(Ref<Entity> draft, Seconds interval, CancellationToken token, Progress<> progress) {
    const Task<> load = RequestOperatorAsync::LoadEntity(draft, token);
    // A failure that is overtaken by a cancellation is of no interest to anybody.
    const Task<std::exception_ptr> outcome = load.Settled();

    for (float reported = 0; !outcome.IsCompleted();) {
        if (const float current = draft->Progress(); !Math::Approximately(current, reported))
            progress(reported = current);
        co_await (interval > Seconds::zero() ? Delay(interval, token) : NextFrame(token));
    }
    load.Result();
}

} // namespace QudaPlatform
