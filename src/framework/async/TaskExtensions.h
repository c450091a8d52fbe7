#pragma once

#include "engine/async/Task.h"

namespace QudaPlatform {

using namespace Engine;

/// Turns the end of a task into one of two callbacks. Neither runs when the token was cancelled first.
template <class T>
void ResultWithCallback(Task<T> task, std::type_identity_t<Action<T>> onComplete, Action<std::exception_ptr> onFail,
                        CancellationToken token = {}) {
    task.OnCompleted([=] {
        if (token.IsCancellationRequested()) return;
        if (const std::exception_ptr error = task.Error())
            onFail(error);
        else
            onComplete(task.Result());
    });
}

/// A progress whose reports reach any number of subscribers.
template <class T = float>
class SubscribableProgress final : public Object {
public:
    Event<T> OnReport;

    void Report(T currentProgress) { OnReport(currentProgress); }
    void ClearSubscribers() { OnReport.Clear(); }
    /// What to hand to the task that reports.
    Progress<T> Reporter() { return Bind(this, &SubscribableProgress::Report); }
};

} // namespace QudaPlatform
