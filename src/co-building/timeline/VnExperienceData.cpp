/*
 * Answers questions about a co-building step from two sources: the server step that it holds and
 * the timeline step that it is linked to. Bags and hand-overs come from the server step, the
 * source id and the parent from the link. Multi-build progress is looked for in the server step
 * first and then along the links, and the other multi-build getters build on that result. Absent
 * data gives an empty list, an empty string, null or nullopt instead of an error.
 */
#include "co-building/timeline/VnExperienceData.h"

#include <algorithm>

#include "timeline/data/BiStep.h"
#include "timeline/data/SubBuildInfo.h"

namespace QudaPlatform::CoBuilding {

std::vector<SubbuildData> HandoverBuildStepData::Receive() const {
    if (!_buildStep || !_buildStep->Receive) return {};
    return *_buildStep->Receive;
}

void HandoverBuildStepData::Clear() {
    if (_buildStep && _buildStep->Receive) _buildStep->Receive->clear();
}

VnExperienceData::VnExperienceData(std::shared_ptr<BuildStep> buildStep, TimelineStep* sourceLinkedStep)
    : _sourceLinkedStep(sourceLinkedStep) {
    // Goes through the setter so that the hand-over helper exists from the start; its getter
    // dereferences it unchecked.
    SetBuildStep(std::move(buildStep));
}

void VnExperienceData::SetBuildStep(std::shared_ptr<BuildStep> buildStep) {
    _buildStep = std::move(buildStep);
    // The helper keeps its own pointer to the server step, so a new step needs a new helper.
    // References taken from GetHandoverBuildStepData before this call dangle after it.
    _handoverBuildStepData = std::make_unique<HandoverBuildStepData>(_buildStep);
}

std::vector<int> VnExperienceData::BagsToOpen() const {
    if (!_buildStep || !_buildStep->BagsToOpen) return {};
    return *_buildStep->BagsToOpen;
}

std::string VnExperienceData::SourceStepId() const {
    const TimelineStep* step = _sourceLinkedStep.Get();
    return step ? step->Id() : "";
}

ISubBuildInfo* VnExperienceData::Parent() const {
    const auto* step = dynamic_cast<const BiStep*>(_sourceLinkedStep.Get());
    return step ? step->ParentSubBuild.Get() : nullptr;
}

std::shared_ptr<MultiBuildProgress> VnExperienceData::GetMultiBuildProgress() const {
    const VnExperienceData* data = this;
    while (true) {
        if (data->_buildStep && data->_buildStep->MultiBuildProgress) return data->_buildStep->MultiBuildProgress;
        const TimelineStep* linked = data->_sourceLinkedStep.Get();
        if (!linked) return nullptr;
        const auto* next = dynamic_cast<const VnExperienceData*>(linked->ExperienceData.get());
        // A step that links back to itself ends the walk.
        if (!next || next == data || next == this) return nullptr;
        data = next;
    }
}

bool VnExperienceData::HasMultBuildProgress() const {
    const std::shared_ptr<MultiBuildProgress> progress = GetMultiBuildProgress();
    return progress && progress->Total > 0;
}

ISubBuildInfo* VnExperienceData::FindParentMultiBuild() const {
    // The sub-build that the progress names for the widget wins; without one, the linked step is
    // asked for its own.
    if (const std::shared_ptr<MultiBuildProgress> progress = GetMultiBuildProgress())
        if (ISubBuildInfo* widget = progress->SubBuildInfoForMultiBuildWidget.Get()) return widget;
    if (const auto* step = dynamic_cast<const ZemoraStep*>(_sourceLinkedStep.Get()))
        return step->FindParentMultiBuild();
    return nullptr;
}

std::optional<MultiBuildStepData> VnExperienceData::GetMultiBuildData() const {
    const std::shared_ptr<MultiBuildProgress> progress = GetMultiBuildProgress();
    if (!progress || progress->Total < 1) return std::nullopt;
    // The server counts the copies that the model holds; the screens draw one picture of each, so a count beyond
    // the model's own is not believed.
    ISubBuildInfo* multiBuild = FindParentMultiBuild();
    // A Total of 5 on a sub-build with a Multiplier of 3 gives 3 copies; when no multi-build is
    // found, the 5 stands.
    const int copies = multiBuild ? std::min(progress->Total, multiBuild->Multiplier()) : progress->Total;
    return MultiBuildStepData{
        .MultiBuildParent = multiBuild, .Multiplier = copies, .MultiBuildIndex = progress->Current};
}

} // namespace QudaPlatform::CoBuilding
