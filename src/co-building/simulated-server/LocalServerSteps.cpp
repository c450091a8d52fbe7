// How the simulated server deals out steps, multi-builds, bags and hand-overs, and what follows a completed step.
#include <algorithm>
#include <ranges>

#include "co-building/protocol/ProtocolJson.h"
#include "co-building/protocol/WebSocketMessageBroadcast.h"
#include "co-building/simulated-server/LocalServer.h"
#include "content/product/SubModelInfo.h"
#include "engine/text/DateTime.h"
#include "framework/logging/TavoLogger.h"
#include "timeline-data/core/CoreTimelineData.h"

namespace QudaPlatform::CoBuilding {

namespace {

constexpr std::string_view LOGGER = "VarnelExperience.LocalServer";
// AreConditionsReached asks for more than this many nested sub-builds, so four are the fewest that
// pass.
constexpr int NESTED_SUB_BUILDS_FOR_TROUBLESHOOTER = 3;
constexpr int DISCONNECTED_BUILDER_INDEX = 5;

using Broadcast = WebSocketMessageBroadcast;

std::string LocalTimeText() { return DateTime::Now().ToString("yyyy-MM-dd HH:mm:ss"); }

// Compares by pointer and gives -1 for a step that is not in the list. ComputeNextStep relies on
// that: -1 + 1 is 0, so a current step from elsewhere leads to the sub-build's first step.
int IndexOf(const std::vector<CoreBiStep*>& steps, const CoreBiStep* step) {
    const auto found = std::ranges::find(steps, step);
    return found == steps.end() ? -1 : static_cast<int>(found - steps.begin());
}

// Passes null through, so that "no sub-build left" becomes "no step left", which the callers take
// as the end of the build.
CoreBiStep* FirstStepOf(const CoreSubBuildInfo* subBuild) { return subBuild ? subBuild->FirstBiStep() : nullptr; }

// Hand-over records need something to name a sub-build by, so the name stands in where the id is
// empty.
std::string IdOrName(const CoreSubBuildInfo& subBuild) { return subBuild.Id.empty() ? subBuild.Name : subBuild.Id; }

} // namespace

// Everything starts as unfinished, and without a sub-model the scheduler gets null. The current
// step, the opened bags and the step history are left as they are.
void LocalServer::CreateAllSubBuilds() {
    _order = SubBuildScheduling::CreateAllSubBuilds(_subModel ? _subModel->BuildingExperience() : nullptr);
    _allSubBuilds = _order.SubBuilds;
    _unfinishedSubBuilds = _allSubBuilds;
    _finishedSubBuilds.clear();
}

std::vector<CoreBiStep*> LocalServer::GetAllSteps() const {
    std::vector<CoreBiStep*> steps;
    for (const CoreSubBuildInfo* subBuild : _allSubBuilds)
        steps.insert(steps.end(), subBuild->Steps.begin(), subBuild->Steps.end());
    return steps;
}

// Looks at the live unfinished list, so what it returns depends on whether the current sub-build
// has already been moved out by AddFinishedSubBuild.
CoreSubBuildInfo* LocalServer::GetUnblockedSubBuild(const CoreSubBuildInfo* current) const {
    return SubBuildScheduling::GetUnblockedSubBuild(_unfinishedSubBuilds, current,
                                                    _switches.UseUnblockedSubBuildsFirst);
}

// The first match in build order wins; null means that no step fits the identifier.
CoreBiStep* LocalServer::GetStep(const StepIdentifier& identifier) const {
    for (const CoreSubBuildInfo* subBuild : _allSubBuilds) {
        for (CoreBiStep* step : subBuild->Steps)
            if (identifier.IsStep(*step)) return step;
    }
    return nullptr;
}

// Decides without changing anything: a forced step comes first, then the next step of the current
// sub-build, then the next copy of a multi-build, then whatever the scheduler finds unblocked.
// Null means that nothing is left. The forced step is not used up here; GenerateAndSendStep clears
// it once it is sent.
CoreBiStep* LocalServer::ComputeNextStep(const CoreSubBuildInfo* currentSubBuild) const {
    if (CoreBiStep* forced = GetStep(_forcedNextStep)) return forced;
    if (!currentSubBuild) return FirstStepOf(GetUnblockedSubBuild(nullptr));
    const int position = IndexOf(currentSubBuild->Steps, _currentStep);
    // In a sub-build of 5 steps, position 3 gives step 4, while position 4 gives 5 < 5 and falls
    // through to the choice of another sub-build. The cast keeps the comparison signed.
    if (position + 1 < static_cast<int>(currentSubBuild->Steps.size())) return currentSubBuild->Steps[position + 1];
    if (_unfinishedSubBuilds.empty()) return nullptr;
    // The current sub-build is done once this step is: it must not keep the one that it is mounted in waiting.
    SubBuildList unfinished = _unfinishedSubBuilds;
    if (IsLastStep(_currentStep)) std::erase(unfinished, currentSubBuild);
    CoreSubBuildInfo* candidate =
        SubBuildScheduling::GetUnblockedSubBuild(unfinished, currentSubBuild, _switches.UseUnblockedSubBuildsFirst);
    if (currentSubBuild->IsMultiBuild()) {
        const SubBuildList copies = SubBuildScheduling::UnfinishedCopies(_unfinishedSubBuilds, *currentSubBuild);
        // The current copy still counts as unfinished here, so more than one means that another
        // copy remains. The copy with the next index is preferred: with 0, 1 and 2 left and 1
        // current, copy 2 follows. With 0 and 2 left and 2 current, there is no copy 3, so the
        // search falls back to one with another id. If neither exists, the scheduler's candidate
        // stands.
        if (copies.size() > 1) {
            const auto next =
                std::ranges::find(copies, currentSubBuild->MultibuildIndex + 1, &CoreSubBuildInfo::MultibuildIndex);
            const auto other = std::ranges::find_if(
                copies, [&](const CoreSubBuildInfo* copy) { return copy->Id != currentSubBuild->Id; });
            if (next != copies.end())
                candidate = *next;
            else if (other != copies.end())
                candidate = *other;
        }
    }
    return FirstStepOf(candidate);
}

// Compares by pointer, so the same step in another copy of a multi-build does not count. A null
// step or one without a parent is never the last.
bool LocalServer::IsLastStep(const CoreBiStep* step) {
    return step && step->ParentSubBuild && step->ParentSubBuild->LastBiStep() == step;
}

// Moves a sub-build from the unfinished to the finished list. Null and repeated calls do nothing,
// which lets ProcessCompleteMultiBuild finish the current copy twice without counting it twice in
// the progress.
void LocalServer::AddFinishedSubBuild(CoreSubBuildInfo* subBuild) {
    if (!subBuild || std::ranges::find(_finishedSubBuilds, subBuild) != _finishedSubBuilds.end()) return;
    _finishedSubBuilds.push_back(subBuild);
    std::erase(_unfinishedSubBuilds, subBuild);
}

void LocalServer::UpdateProgress() {
    const auto finished = static_cast<float>(_finishedSubBuilds.size());
    const auto all = finished + static_cast<float>(_unfinishedSubBuilds.size());
    // Progress counts sub-builds, not steps: 3 finished and 9 unfinished give 3 / 12 * 100 = 25.
    // The test for zero also avoids 0 / 0 when there are no sub-builds at all.
    _progress = finished == 0 ? 0 : finished / all * 100;
    if (_switches.TestAllSubbuildsOnBack || Options.StartState == LocalServerOptions::CompletedState) _progress = 100;
}

// Sets step and sub-build together, because ComputeNextStep looks the one up in the other. Null
// clears both, and the next idle request then counts as a first one.
void LocalServer::MoveTo(CoreBiStep* step) {
    _currentStep = step;
    _currentSubBuild = step ? step->ParentSubBuild : nullptr;
}

// Builds the message for a step that the caller has already made current, and sends it. A null
// step sends nothing and leaves a forced step pending. The order matters: the forced step is read
// for the partial-step test before it is cleared, and the progress is recomputed before it is
// copied into the message.
void LocalServer::GenerateAndSendStep(CoreBiStep* step) {
    if (!step) return;
    auto message = std::make_shared<BuildStep>();
    message->StepId = step->Id;
    message->StepName = step->Name;
    message->MultiBuildIndex = 0;
    message->MultiBuildProgress = std::make_shared<MultiBuildProgress>();
    // Only a step directly in a multi-build gets copy numbers; one in a sub-build nested inside
    // keeps the default progress.
    if (const CoreSubBuildInfo* multiBuild = SubBuildScheduling::FindParentMultiBuild(*step);
        multiBuild && multiBuild == step->ParentSubBuild) {
        // Split multi-builds are announced in twos: five copies with indices 0 to 4 go out as 0,
        // 1, 0, 1, 0 of 2. ProcessCompleteMultiBuild later reads this total to know how many
        // copies one completion covers.
        message->MultiBuildProgress->Total = _switches.SplitMultibuilds ? 2 : multiBuild->Multiplier;
        message->MultiBuildProgress->Current =
            _switches.SplitMultibuilds ? multiBuild->MultibuildIndex % 2 : multiBuild->MultibuildIndex;
    }
    // The list stays null with bags switched off, and is empty when the step needs no new bag. A
    // bag is announced once: if bag 3 was listed for an earlier step, a later step that needs it
    // leaves it out.
    if (_switches.UseBags) {
        message->BagsToOpen = std::make_shared<std::vector<int>>();
        for (const int bag : SubBuildScheduling::FindBagsForStep(*_subModel->BuildingExperience(), *step)) {
            if (std::ranges::find(_openedBags, bag) != _openedBags.end()) continue;
            _openedBags.push_back(bag);
            message->BagsToOpen->push_back(bag);
        }
    }
    // Forcing a step in the middle of a sub-build means that someone else must have built the part
    // before it, so the message gets a hand-over for that part.
    if (step->ParentSubBuild && step->ParentSubBuild->FirstBiStep() != step && !_forcedNextStep.IsEmpty())
        _partialStep = true;
    if (!step->SubBuilds.empty()) {
        _testHandoverCount = 1;
        AddHandoversToStep(*step, *message);
    } else if (_testHandoverCount > 0 || _partialStep) {
        AddHandoversToStep(*step, *message);
    }
    // AddHandoversToStep returns before it clears these when SendHandoverOnMountingStep is off.
    // Clearing them here keeps them from reaching the next step.
    _testHandoverCount = 0;
    _partialStep = false;
    UpdateProgress();
    message->ProgressDecimals = _progress;
    // The whole number is cut off, not rounded: 66.67 is sent as 66, with the exact value in
    // ProgressDecimals.
    message->Progress = static_cast<int>(_progress);
    // Left set, the forced step would be returned by ComputeNextStep after every completion.
    _forcedNextStep.SetEmpty();
    _lastStepMessage = message;
    SendMessage(Broadcast::MessageBuildStep, std::move(message));
}

// Overwrites only the sender's id, state and index, so it has to run after those fields are filled
// in. The install id and the avatar stay those of the original sender.
void LocalServer::CheckForReceiveDisconnected(SubbuildData& record) const {
    if (!_disconnectedSender) return;
    record.FromBuilderId = "broken";
    record.BuilderState = Builder::StateDisconnected;
    record.BuilderIndex = DISCONNECTED_BUILDER_INDEX;
}

// Fills in what the device receives with this step: first the part of its own sub-build built so
// far, for a partial step, then one record for each group of mounted copies, or test hand-overs
// where nothing is mounted. The companion is the usual sender. The receive list is created even
// when it stays empty.
void LocalServer::AddHandoversToStep(CoreBiStep& step, BuildStep& buildStep) {
    std::shared_ptr<Builder> sender = Companion();
    buildStep.Receive = std::make_shared<std::vector<SubbuildData>>();
    if (!_switches.SendHandoverOnMountingStep) return;
    const std::shared_ptr<Builder> me = MyBuilder();
    const std::string receiver = me ? me->Id : "";

    if (_partialStep) {
        _partialStep = false;
        const CoreSubBuildInfo* subBuild = step.ParentSubBuild;
        const int position = subBuild ? IndexOf(subBuild->Steps, &step) : -1;
        // The record names the last step that was built before this one: for a step at position 3
        // it is the step at position 2. A first step has nothing before it and gets no record.
        if (position >= 1) {
            SubbuildData record;
            record.StepId = subBuild->Steps[position - 1]->Id;
            record.SubBuildId = IdOrName(*subBuild);
            record.SubBuildName = subBuild->Name;
            record.SubBuildCount = "1";
            record.FromBuilderId = sender ? sender->Id : "broken";
            record.InstallId = sender ? sender->InstallId : "broken";
            record.BuilderState = Builder::StateConnected;
            record.BuilderIndex = sender ? sender->BuilderIndex : 0;
            record.HandoverTo = receiver;
            CheckForReceiveDisconnected(record);
            buildStep.Receive->push_back(std::move(record));
        }
        // Replaces any list that GenerateAndSendStep filled in, so a partial step arrives with no
        // bags to open.
        buildStep.BagsToOpen = std::make_shared<std::vector<int>>();
    }

    SubBuildList mounted = step.SubBuilds;
    int count = static_cast<int>(mounted.size());
    // Mounted sub-builds take precedence; the test count is used only for a step that mounts
    // nothing.
    if (mounted.empty() && _testHandoverCount > 0) count = _testHandoverCount;
    _testHandoverCount = 0;
    if (count < 1) return;

    // Runs from the end of the mounted list and takes out a whole group of copies each time. With
    // A0, A1 and B mounted, where B matches only itself, the first turn takes B with a count of 1
    // and leaves 2; the second takes A1 with a count of 2 and leaves 0. The device gets two
    // records, not three.
    for (int remaining = count; remaining >= 1;) {
        const CoreSubBuildInfo* handedOver = nullptr;
        int copies = 0;
        int rest = remaining - 1;
        if (!mounted.empty() && remaining <= static_cast<int>(mounted.size())) {
            handedOver = mounted[remaining - 1];
            const auto sameMultiBuild = [&](const CoreSubBuildInfo* other) {
                return SubBuildScheduling::IsSameMultiBuild(*handedOver, *other);
            };
            copies = static_cast<int>(std::ranges::count_if(mounted, sameMultiBuild));
            std::erase_if(mounted, sameMultiBuild);
            rest = remaining - copies;
        }
        if (!handedOver) {
            // A test hand-over: some sub-build still to build stands in.
            if (_unfinishedSubBuilds.empty()) return;
            const int last = static_cast<int>(_unfinishedSubBuilds.size()) - 1;
            // Walks towards the end of the list, stopping one short of the last entry. With 10
            // unfinished and a count of 2, rest is 1 and then 0, which gives indices 7 and 8. The
            // clamp keeps short lists in range: a single unfinished sub-build gives index 0. Such
            // a record carries a count of 0, as no mounted copies were counted.
            handedOver = _unfinishedSubBuilds[std::clamp(last + 1 - rest - 2, 0, last)];
        }
        if (_forceInvalidAvatar) {
            sender = std::make_shared<Builder>();
            sender->Name = "Invalid builder";
            sender->Id = "0000";
            sender->AvatarIndex = -1;
        }
        // Comes after the invalid sender, so the device's own builder wins when both are set; the
        // record still gets the builder index -1 in that case.
        if (_fromSelf) sender = me;

        SubbuildData record;
        const CoreBiStep* lastStep = handedOver->LastBiStep();
        record.StepId = lastStep ? lastStep->Id : "";
        record.SubBuildId = IdOrName(*handedOver);
        record.SubBuildName = handedOver->Name;
        record.SubBuildCount = std::to_string(copies);
        record.FromBuilderId = sender ? sender->Id : "broken";
        record.InstallId = sender ? sender->InstallId : "broken";
        record.BuilderIndex = _forceInvalidAvatar ? -1 : sender ? sender->BuilderIndex : 0;
        record.BuilderState = sender ? Builder::StateConnected : Builder::StateDisconnected;
        record.HandoverTo = receiver;
        record.AvatarIndex = sender ? sender->AvatarIndex : 0;
        // Only one record is given the builder index -1.
        _forceInvalidAvatar = false;
        CheckForReceiveDisconnected(record);
        buildStep.Receive->push_back(std::move(record));
        if (rest < 1) break;
        remaining = rest;
    }
}

// The multi-build progress stays null for steps completed one by one; ProcessCompleteMultiBuild
// passes it for the steps it adds on behalf of whole copies.
void LocalServer::AppendToHistory(const CoreBiStep& step, std::shared_ptr<MultiBuildProgress> progress) {
    HistoricalBuildStep entry;
    entry.StepId = step.Id;
    entry.MultiBuildIndex = step.ParentSubBuild ? step.ParentSubBuild->MultibuildIndex : 0;
    entry.MultiBuildProgress = std::move(progress);
    entry.CompletedAt = LocalTimeText();
    _stepHistory.push_back(std::move(entry));
}

// Credits the device's own builder, in contrast to TestSendCompletedSubBuild, which can credit
// another. Without that builder the sender fields keep their defaults.
void LocalServer::SendSubBuildCompleted(const CoreSubBuildInfo& subBuild, const CoreBiStep& step) {
    auto completed = std::make_shared<SubbuildData>();
    completed->SubBuildId = subBuild.Id;
    completed->StepId = step.Id;
    completed->SubBuildName = subBuild.Name;
    if (const auto me = MyBuilder()) {
        completed->FromBuilderId = me->Id;
        completed->InstallId = me->InstallId;
    }
    SendMessage(Broadcast::MessageSubbuildCompleted, std::move(completed));
}

void LocalServer::SendStartBuildMessage() {
    if (!_session) return;
    // The message shares the session object, so the new state has to be in place before it is
    // sent.
    _session->State = SessionStates::Started;
    auto started = std::make_shared<SimpleSessionStateData>();
    started->Session = _session;
    SendMessage(Broadcast::MessageBuildStarted, std::move(started));
}

void LocalServer::SendFinishedBuildMessage() {
    if (!_session) return;
    _session->State = SessionStates::Completed;
    // The session keeps progress of its own, apart from _progress, and is set to 100 here whatever
    // share of the sub-builds was finished.
    _session->Progress = 100;
    _session->ProgressDecimals = 100;
    auto complete = std::make_shared<SimpleSessionStateData>();
    complete->Session = _session;
    SendMessage(Broadcast::MessageBuildComplete, std::move(complete));
}

void LocalServer::SendNoMoreStepsMessage() {
    auto none = std::make_shared<SimpleSessionStateData>();
    none->Session = _session;
    SendMessage(Broadcast::MessageBuilderNoSteps, std::move(none));
}

// Answers a device that has nothing to do. The first request starts the build; while a step is
// current, further requests get no answer, except for the one that follows a simulated history.
void LocalServer::ProcessIdleBuilder() {
    if (_switches.EnableNoMoreStepsReceiveHandover) return;
    std::string& state = Options.StartState;
    if (!_currentStep) {
        // The first request in this scenario gets "no steps". Since state refers to Options
        // itself, clearing it makes the next request deal out the first step.
        if (state == LocalServerOptions::WaitingState) {
            state.clear();
            return SendNoMoreStepsMessage();
        }
        if (state != LocalServerOptions::CompletedState) {
            if (!Options.StartStepName.empty()) _forcedNextStep.SetStepName(Options.StartStepName, 0);
            MoveTo(ComputeNextStep(nullptr));
            GenerateAndSendStep(_currentStep);
        }
    }
    // SimulateBuilding moves through the steps without sending any, so the device has not seen the
    // current one yet. It is sent here, and clearing the state keeps later idle requests from
    // sending it again.
    if (state == LocalServerOptions::StartWithHistory) {
        _currentSubBuild = _currentStep ? _currentStep->ParentSubBuild : nullptr;
        GenerateAndSendStep(_currentStep);
        state.clear();
    }
}

// Checks the completion against the current step, records it, finishes the sub-build after its
// last step, then sends the next step or the end of the build. A mismatched id is only logged, so
// a late repeat for an earlier step with another id changes nothing.
void LocalServer::ProcessCompleteStep(const ActionStepData& data) {
    // Acts as if the message had been lost on the way: no answer and no change.
    if (_switches.LooseStepCompletePackage) return;
    if (_currentStep && _currentStep->Id != data.StepId) {
        TavoLogger::LogError(LOGGER, "StepId mismatch expected" + _currentStep->Id + " got " + data.StepId);
        return;
    }
    if (_switches.TestStepCompletedBadRequest) {
        TavoLogger::LogError(LOGGER, "TestBadRequest");
        return SendBadRequest("wrong step completed test bad request");
    }
    if (!_currentStep) {
        TavoLogger::LogWarning(LOGGER, "A step was completed before any was given.");
        return;
    }
    // Has to come before AddFinishedSubBuild. With copies 0 and 1 left and 0 just completed,
    // finishing it first would leave a single copy, and the multi-build branch of ComputeNextStep
    // would no longer lead to copy 1.
    CoreBiStep* next = ComputeNextStep(_currentSubBuild);
    AppendToHistory(*_currentStep);
    if (IsLastStep(_currentStep) && _currentSubBuild) {
        AddFinishedSubBuild(_currentSubBuild);
        SendSubBuildCompleted(*_currentSubBuild, *_currentStep);
    }
    // The device is told to wait and the next step is offered to the companion instead. The
    // completed step stays current, so TestSendNoMoreStepsHide can work out the following step
    // from it.
    if (_switches.EnableNoMoreStepsReceiveHandover) {
        SendNoMoreStepsMessage();
        return TestHandoverSend(next ? next->Id : "");
    }
    MoveTo(next);
    if (next)
        GenerateAndSendStep(next);
    else
        SendFinishedBuildMessage();
}

// Completes in one go all the copies that the last step message announced, starting from the
// current one. Unlike ProcessCompleteStep, it answers a mismatch with a bad request. An action
// without multi-build data skips the id check but still needs a current step inside a multi-build.
void LocalServer::ProcessCompleteMultiBuild(const WebSocketAction& action) {
    const auto* record = dynamic_cast<const ActionMultiBuildData*>(action.Data.get());
    const std::string recordId = record ? record->StepId : "";
    if (record && _currentStep && _currentStep->Id != record->StepId) {
        const std::string text = "StepId mismatch expected" + _currentStep->Id + " got " + record->StepId;
        TavoLogger::LogError(LOGGER, text);
        return SendBadRequest(text);
    }
    if (!_currentStep || !SubBuildScheduling::FindParentMultiBuild(*_currentStep)) {
        const std::string text =
            "Current Step is not multibuild " + (_currentStep ? _currentStep->Id : std::string()) + " got " + recordId;
        TavoLogger::LogError(LOGGER, text);
        return SendBadRequest(text);
    }
    CoreSubBuildInfo* current = _currentSubBuild;
    const int total =
        _lastStepMessage && _lastStepMessage->MultiBuildProgress ? _lastStepMessage->MultiBuildProgress->Total : 0;
    if (total > 0 && current) {
        const SubBuildList copies = SubBuildScheduling::UnfinishedCopies(_unfinishedSubBuilds, *current);
        // Goes up from the current index: with a total of 4 and copy 1 current, it finishes copies
        // 1, 2 and 3 and stops at the missing 4. The list of copies was taken before the loop, so
        // finishing them on the way does not disturb the search.
        for (int k = 0; k < total; ++k) {
            const auto copy =
                std::ranges::find(copies, current->MultibuildIndex + k, &CoreSubBuildInfo::MultibuildIndex);
            // A total that reaches past the last copy, as an odd count announced in twos does, ends at that copy.
            if (copy == copies.end()) break;
            for (const CoreBiStep* step : (*copy)->Steps) {
                // The earlier steps of the current copy entered the history when they were
                // completed one by one. The other copies are recorded from their first step.
                if (k == 0 && step->ChronologicalIndex < _currentStep->ChronologicalIndex) continue;
                auto progress = std::make_shared<MultiBuildProgress>();
                progress->Current = k;
                progress->Total = total;
                AppendToHistory(*step, std::move(progress));
            }
            AddFinishedSubBuild(*copy);
        }
    }
    // Chosen after the copies have left the unfinished list, so that none of them can be dealt out
    // again.
    CoreBiStep* next = FirstStepOf(GetUnblockedSubBuild(nullptr));
    if (IsLastStep(_currentStep) && current) {
        AddFinishedSubBuild(current);
        SendSubBuildCompleted(*current, *_currentStep);
    }
    MoveTo(next);
    if (next)
        GenerateAndSendStep(next);
    else
        SendFinishedBuildMessage();
}

// Plays the build forward without messages, in the same order as ProcessCompleteStep: next step,
// history, finished sub-build, move. It ends when the options are met, when no step is left or at
// the stop step, whichever comes first.
void LocalServer::SimulateBuilding(SimulateOptions options) {
    UpdateProgress();
    const CoreSubBuildInfo* target = nullptr;
    for (const CoreSubBuildInfo* subBuild : _unfinishedSubBuilds)
        if (!target || subBuild->Steps.size() > target->Steps.size()) target = subBuild;
    if (!target || target->Steps.size() < 2) return;
    // The second to last step of the longest unfinished sub-build, index 6 of 8 steps, is the
    // limit, so the simulation never runs through that whole sub-build. Among equally long ones
    // the first is taken.
    const CoreBiStep* stop = target->Steps[target->Steps.size() - 2];
    if (!_currentStep) MoveTo(ComputeNextStep(_currentSubBuild));
    if (!_currentStep || _currentStep == stop) return;
    while (!AreConditionsReached(options)) {
        CoreBiStep* next = ComputeNextStep(_currentSubBuild);
        AppendToHistory(*_currentStep);
        if (IsLastStep(_currentStep))
            AddFinishedSubBuild(_currentSubBuild ? _currentSubBuild : _currentStep->ParentSubBuild);
        MoveTo(next);
        UpdateProgress();
        if (!_currentStep || _currentStep == stop) return;
    }
}

bool LocalServer::AreConditionsReached(const SimulateOptions& options) const {
    // Without the troubleshooter condition the progress alone decides. With it, the progress, the
    // button and the number of nested sub-builds must all fit at the same step, so the history can
    // run well past the requested percentage.
    if (!options.IsTroubleshooterActiveOnStep) return _progress >= options.ProgressPercent;
    if (!_currentStep || !_currentStep->ParentSubBuild) return false;
    const auto nested = CoreTimelineDataUtils::GetAllSubBuilds(*_currentStep->ParentSubBuild);
    return _progress >= options.ProgressPercent && ShouldShowTroubleshooterButton() &&
           static_cast<int>(nested.size()) > NESTED_SUB_BUILDS_FOR_TROUBLESHOOTER;
}

// Walks the steps under the current sub-build until it meets the current one. A step met before it
// counts if it mounts sub-builds or is not in the history. With plain steps 1 and 2 both in the
// history and 3 current, the answer is false; if step 1 mounts something, it is true.
bool LocalServer::ShouldShowTroubleshooterButton() const {
    if (!_currentStep || !_currentStep->ParentSubBuild) return false;
    for (const CoreBiStep* step : CoreTimelineDataUtils::GetAllSteps(*_currentStep->ParentSubBuild)) {
        if (!step) continue;
        if (step->Id == _currentStep->Id) return false;
        const bool inHistory = std::ranges::any_of(
            _stepHistory, [&](const HistoricalBuildStep& entry) { return entry.StepId == step->Id; });
        if (!step->SubBuilds.empty() || !inHistory) return true;
    }
    return false;
}

// Tells the device to hand a sub-build to the companion and remembers it until the device
// acknowledges. The choice is random among unfinished sub-builds with no open hand-over, unless a
// step id is given.
void LocalServer::TestHandoverSend(std::string forceHandoverSendStepId) {
    if (_unfinishedSubBuilds.empty()) return;
    const std::shared_ptr<Builder> receiver = Companion();
    if (!receiver) {
        TavoLogger::LogWarning(LOGGER, "No builder to hand a sub-build to.");
        return;
    }
    SubBuildList candidates;
    for (CoreSubBuildInfo* subBuild : _unfinishedSubBuilds) {
        const bool named = std::ranges::any_of(
            _unacknowledgedHandovers, [&](const auto& handover) { return handover->SubBuildId == subBuild->Id; });
        if (!named) candidates.push_back(subBuild);
    }
    const CoreSubBuildInfo* handedOver = nullptr;
    const CoreBiStep* handoverStep = nullptr;
    if (!candidates.empty()) {
        handedOver = candidates[_random.Range(0, static_cast<int>(candidates.size()))];
        handoverStep = handedOver->LastBiStep();
    }
    // A given step replaces the random choice, even if its sub-build has an open hand-over
    // already. It is looked up in copy 0; an id that is not found there leaves the random choice
    // in place.
    if (!forceHandoverSendStepId.empty()) {
        StepIdentifier identifier;
        identifier.SetStepId(forceHandoverSendStepId, 0);
        if (const CoreBiStep* step = GetStep(identifier)) {
            handedOver = step->ParentSubBuild;
            handoverStep = step;
        }
    }
    if (!handedOver) return;
    const auto copies = std::ranges::count_if(_unfinishedSubBuilds, [&](const CoreSubBuildInfo* other) {
        return SubBuildScheduling::IsSameMultiBuild(*handedOver, *other);
    });
    auto record = std::make_shared<SubbuildData>();
    record->StepId = handoverStep ? handoverStep->Id : "";
    record->HandoverTo = receiver->Id;
    record->InstallId = receiver->InstallId;
    record->SubBuildId = handedOver->Id;
    record->SubBuildName = handedOver->Name;
    record->SubBuildCount = std::to_string(copies);
    // Stored before sending, so that the acknowledgement finds it. The list and the message share
    // one record.
    _unacknowledgedHandovers.push_back(record);
    SendMessage(Broadcast::MessageHandoverSubBuild, std::move(record));
}

void LocalServer::ProcessAcknowledgeHandover(const ActionAcknowledgeHandoverData& record) {
    // One sub-build can have several open hand-overs, as forced ones skip the check for that. The
    // search runs backwards so that the newest is acknowledged and the older ones stay open.
    const auto found = std::ranges::find_if(_unacknowledgedHandovers | std::views::reverse, [&](const auto& handover) {
        return handover->SubBuildId == record.SubBuildId;
    });
    if (found == (_unacknowledgedHandovers | std::views::reverse).end()) return;
    // The copy keeps the record alive and reachable after the erase, which invalidates the
    // iterator.
    const std::shared_ptr<SubbuildData> handover = *found;
    std::erase(_unacknowledgedHandovers, handover);
    auto acknowledged = std::make_shared<HandoverAcknowledgedData>();
    acknowledged->SubBuildId = handover->SubBuildId;
    acknowledged->HandedoverToBuilderId = handover->HandoverTo;
    acknowledged->HandedoverToInstallId = handover->InstallId;
    SendMessage(Broadcast::MessageHandoverAcknowledged, std::move(acknowledged));
}

// Test controls that move steps

void LocalServer::TestSendNoMoreStepsHide() {
    MoveTo(ComputeNextStep(_currentSubBuild));
    GenerateAndSendStep(_currentStep);
}

void LocalServer::TestSendFinished() {
    // The switch stays on, so every later UpdateProgress also gives 100 instead of falling back to
    // the real share.
    _switches.TestAllSubbuildsOnBack = true;
    SendFinishedBuildMessage();
}

// Reports a sub-build as done without touching the current step. By default it takes the last
// unfinished one and a builder picked by the session. The sub-build leaves the unfinished list, so
// the next step sent shows the higher progress.
void LocalServer::TestSendCompletedSubBuild(CoreSubBuildInfo* subBuild, std::shared_ptr<Builder> builder) {
    if (!subBuild) {
        if (_unfinishedSubBuilds.empty()) return;
        subBuild = _unfinishedSubBuilds.back();
    }
    if (!builder && _session) builder = _session->GetRandomBuilder(true);
    AddFinishedSubBuild(subBuild);
    auto completed = std::make_shared<SubbuildData>();
    const CoreBiStep* last = subBuild->LastBiStep();
    completed->StepId = last ? last->Id : "";
    completed->BuilderId = builder ? builder->Id : "";
    completed->SubBuildId = subBuild->Id;
    completed->SubBuildName = subBuild->Name;
    SendMessage(Broadcast::MessageSubbuildCompleted, std::move(completed));
}

void LocalServer::SetForceNextStep(std::string stepId, int multiBuildIndex) {
    // Ids are told from names by their hyphens: a UUID has four and is taken as an id, while a
    // text such as "step-12" has one and is taken as a name.
    if (std::ranges::count(stepId, '-') >= 3)
        _forcedNextStep.SetStepId(std::move(stepId), multiBuildIndex);
    else
        _forcedNextStep.SetStepName(std::move(stepId), multiBuildIndex);
}

} // namespace QudaPlatform::CoBuilding
