/*
 * Lets the path card stand for a whole sub-model by overriding where its state comes from.
 * Progress and completion are worked out from the records of the sub-model's paths, while the lock
 * and animation flags live in the sub-model's own record. The inherited control logic reaches both
 * through virtual calls, and the control here changes only what a tap stores, what enabling shows
 * and how a reset is reported.
 */
#include "single-user/cards/SubModelCardControl.h"

#include "framework/agents/AgentFactory.h"
#include "single-user/tracking/VanillaTrackingEventFactory.h"

namespace QudaPlatform {
namespace {

const AgentKind<ISubModelCardControl, PathCardCreateOptions> KIND([](AgentFactory& factory, auto& request) {
    auto* view = factory.View<PathCardPresentation>(request);
    const auto data = Make<SubModelCardAbstraction>(request.Options);
    return Make<SubModelCardControl>(view, data, request.Parent, factory.AudioManager);
});

} // namespace

SubModelCardAbstraction::SubModelCardAbstraction(const PathCardCreateOptions& options)
    : PathCardAbstraction(options),
      _subModelProgress(options.SkuProgressController->GetSubModelProgress(options.SubModelInfo.Get())) {
    // The getters below use the record without a null check, so a sub-model without one must not
    // get past here.
    Require(_subModelProgress);
}

std::string SubModelCardAbstraction::GetPresentationName() const {
    return "SubmodelElement_" + Options.SubmodelVxId() + "_" + Options.GetSubModelName();
}

float SubModelCardAbstraction::GetProgress() const {
    const auto& paths = _subModelProgress->pathsProgressList;
    float sum = 0;
    for (const PathProgress& path : paths) sum += path->GetPathProgress();
    // Three paths at 1, 0.5 and 0 give 0.5. The check for an empty list avoids a division by zero.
    return paths.empty() ? 0 : sum / Count(paths);
}

bool SubModelCardAbstraction::IsPathCompleted() const {
    return std::ranges::all_of(_subModelProgress->pathsProgressList, &PathProgressSettings::IsCompleted);
}

std::vector<std::string> SubModelCardAbstraction::GetPathNamesWithProgress() const {
    const auto isBegun = [](const PathProgress& path) { return path->GetPathProgress() > 0; };
    return Map(Filter(_subModelProgress->pathsProgressList, isBegun), &PathProgressSettings::pathName);
}

void SubModelCardAbstraction::SaveLock(bool unlocked) {
    // Changed before SaveFlag so that its save stores this too.
    if (!unlocked) _subModelProgress->wasChosen = false;
    SaveFlag(_subModelProgress->unlocked, unlocked);
}

void SubModelCardControl::Construct() {
    PathCardControl::Construct();
    // Replaces the name that the base method has just set.
    Presentation->SetButtonName("SubModelCard " + GetName());
}

void SubModelCardControl::OnEnable() {
    if (IsCompleted()) Presentation->OnEnableCallback();
    Show();
}

void SubModelCardControl::Choose() {
    SendCardClickedNotification();
    Store().SetLastEnteredSubModel(GetSubModel());
    Store().Save();
}

void SubModelCardControl::ResetProgressAndLock() {
    // Must run before the records are cleared, since it picks the paths to report by their
    // progress.
    NotifyProgressReset();
    ClearAndLock();
}

void SubModelCardControl::NotifyProgressReset() {
    const std::vector<std::string> pathNames = Abstraction->GetPathNamesWithProgress();
    if (pathNames.empty()) return;
    const BaseCardCreateOptions& options = Abstraction->Options;
    // One event for each path that was begun, then a single tracking event for the whole
    // sub-model; with no path begun, neither is sent.
    for (const std::string& pathName : pathNames) Raise(PathResetEventArgument(pathName, options.GetSubModelName()));
    Raise(
        VanillaTrackingEventFactory::TrackCustomResetModelProgression(options.SkuInfo->Id, options.GetSubModelName()));
}

} // namespace QudaPlatform
