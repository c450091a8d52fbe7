/*
 * Answers questions about single steps, sub-builds and step lists without changing them.
 * GetParentSubBuild is the hub: the filtering of a list by sub-build, the test for the last step,
 * the troubleshooter's choice and the current step's parent all go through it, so they agree on
 * where a media or closing step belongs. Many functions accept a null step and answer with null,
 * false or 0 instead of failing.
 */
#include "co-building/timeline/TimelineStepExtensions.h"

#include <fmt/format.h>

#include "cache/DataDiskCache.h"
#include "co-building/protocol/BuildStep.h"
#include "co-building/timeline/VarnelInstructionsTimeline.h"
#include "co-building/timeline/VnExperienceData.h"
#include "content/product/SubModelInfo.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "timeline/data/SubBuildInfo.h"

namespace QudaPlatform::CoBuilding {

namespace TimelineStepExtensions {

namespace {
constexpr int SMALLEST_STEP_COUNT = 3;
constexpr int SMALLEST_BRICK_COUNT = 6;
} // namespace

VnExperienceData* GetVnExperienceData(const TimelineStep* step) {
    return step ? dynamic_cast<VnExperienceData*>(step->ExperienceData.get()) : nullptr;
}

ISubBuildInfo* GetParentSubBuild(const TimelineStep* step) {
    ISubBuildInfo* parent = nullptr;
    // The two sources do not back each other up: a brick step whose own parent is null gives null,
    // even if it carries co-building data with a parent.
    if (const auto* biStep = step ? step->As<BiStep>() : nullptr)
        parent = biStep->ParentSubBuild.Get();
    else if (const VnExperienceData* data = GetVnExperienceData(step))
        parent = data->Parent();
    if (!parent) Log::Warning("Parent not found for step " + (step ? step->Name() : std::string()));
    return parent;
}

std::string GetId(const TimelineStep& step) {
    // Media and closing steps report the id of the step they accompany, so this id is not unique
    // within a timeline.
    if (const VnExperienceData* data = GetVnExperienceData(&step)) return data->SourceStepId();
    return step.Id();
}

bool IsLastZemoraInSubBuild(const TimelineStep* step) {
    const auto* zemora = step ? step->As<ZemoraStep>() : nullptr;
    const ISubBuildInfo* parent = zemora ? zemora->ParentSubBuild.Get() : nullptr;
    // Compares the objects, not their ids, so another copy with the same id does not count.
    return parent && parent->LastBiStep() == zemora;
}

TimelineSteps GetSteps(const ISubBuildInfo* parent, const TimelineSteps& timelineSteps) {
    TimelineSteps steps;
    // A null `parent` selects the steps that have no sub-build. Each of those also logs the
    // warning of GetParentSubBuild.
    for (const Ref<TimelineStep>& step : timelineSteps)
        if (GetParentSubBuild(step) == parent) steps.push_back(step);
    return steps;
}

bool IsLastInParentSubBuild(const TimelineStep* step, const TimelineSteps& timelineSteps) {
    // "Last" is meant within the given list, not within the whole sub-build. In the list a, b, c,
    // where a and c belong to P and b to Q, c is the last of P although P may have further steps
    // to come. A step that is not in the list gives false.
    const TimelineSteps steps = GetSteps(GetParentSubBuild(step), timelineSteps);
    return !steps.empty() && steps.back().Get() == step;
}

int GetFirstAncestorMultiBuildIndex(const TimelineStep* step) {
    const ISubBuildInfo* multiBuild = step ? step->FindParentMultiBuild() : nullptr;
    return multiBuild ? multiBuild->MultibuildIndex() : 0;
}

std::string GetFormattedStepName(const TimelineStep& step) {
    // Both indices count from 0 and are shown from 1. A step that is no brick step has no second
    // number: at index 2 it reads "3 / " and the name.
    std::string text = std::to_string(step.IndexInCurrentTimeline() + 1);
    if (const auto* biStep = step.As<BiStep>()) text += fmt::format("/ {}", biStep->ChronologicalIndex() + 1);
    return text + " / " + step.Name();
}

ISubBuildInfo* SelectTroubleshooterSubBuildParentContext(const TimelineStep* currentLastStep) {
    ISubBuildInfo* parent = GetParentSubBuild(currentLastStep);
    if (!parent) return nullptr;
    // One reason is enough: 2 steps with 40 bricks are too small, and so are 5 steps with 5
    // bricks. With 3 steps and 6 bricks the sub-build itself is shown, unless the step is its
    // first.
    const bool tooSmall = int(parent->Steps.size()) < SMALLEST_STEP_COUNT ||
                          int(parent->GetSceneBricks().size()) < SMALLEST_BRICK_COUNT ||
                          parent->FirstBiStep() == currentLastStep;
    if (!tooSmall) return parent;
    // A root sub-build is built into nothing: it stays the one to show.
    const ZemoraStep* parentStep = parent->ParentStep.Get();
    // Goes up one level only, and the outer sub-build is not measured in turn.
    return parentStep && parentStep->ParentSubBuild ? parentStep->ParentSubBuild.Get() : parent;
}

} // namespace TimelineStepExtensions

namespace InstructionsTimelineExtensions {

ISubBuildInfo* GetCurrentStepParent(const VarnelInstructionsTimeline& timeline) {
    const TimelineStep* step = timeline.GetCurrentStep();
    return step ? TimelineStepExtensions::GetParentSubBuild(step) : nullptr;
}

bool HasRootSubBuildAncestorWithEOAHView(const ISubBuildInfo* subBuild) {
    const ZemoraStep* parentStep = subBuild ? subBuild->ParentStep.Get() : nullptr;
    const ISubBuildInfo* root = parentStep ? parentStep->ParentSubBuild.Get() : nullptr;
    // Only the direct parent is looked at: a sub-build nested two levels below the root gives
    // false.
    return root && root->IsRootSubBuild() && !parentStep->EndOnHighViews.empty();
}

} // namespace InstructionsTimelineExtensions

namespace SubModelInfoExtensions {

bool HasValidCoverInCache(const SubModelInfo& subModelInfo) {
    const std::string& cover = subModelInfo.CoverUrl;
    if (cover.empty() || cover.find("placeholder.png") != std::string::npos) return false;
    return DataDiskCache::Instance().Exists(cover);
}

} // namespace SubModelInfoExtensions

namespace BuildStepExtensions {

bool IsSameBuildStep(const BuildStep* a, const BuildStep* b) {
    if (!a || !b) return !a && !b;
    // The id alone is not enough, as the copies of a multi-build share their step ids.
    return a->StepId == b->StepId && a->MultiBuildIndex == b->MultiBuildIndex;
}

} // namespace BuildStepExtensions

namespace BrickExtensions {

// Returns a reference into the step, so it must not be used after the step is gone.
const SceneBrickSet& GetSpecificMultibuildBricks(const BiStep& step) {
    return step.ActualBricksInMultiBuilds.empty() ? step.Bricks : step.ActualBricksInMultiBuilds;
}

SceneBrickSet GetAllBricks(const TimelineSteps& timelineSteps) {
    SceneBrickSet bricks;
    for (const Ref<TimelineStep>& step : timelineSteps)
        if (const auto* zemora = step->As<ZemoraStep>()) bricks.insert(zemora->Bricks.begin(), zemora->Bricks.end());
    return bricks;
}

SceneBrickSet GetSpecificSceneBricks(const ISubBuildInfo& subBuild) {
    SceneBrickSet bricks;
    for (const Ref<ZemoraStep>& step : subBuild.Steps) {
        // Unlike GetAllBricks, which takes each step's Bricks, this prefers the bricks of the
        // step's own copy.
        const SceneBrickSet& own = GetSpecificMultibuildBricks(*step);
        bricks.insert(own.begin(), own.end());
    }
    return bricks;
}

} // namespace BrickExtensions

} // namespace QudaPlatform::CoBuilding

namespace QudaPlatform::CoBuilding::TransformExtensions {

Engine::Vector3 GetActualCenter(const Engine::Transform& transform) {
    const auto* rect = dynamic_cast<const Engine::RectTransform*>(&transform);
    if (!rect) return transform.Position();
    const Engine::Rect& area = rect->GetRect();
    const Engine::Vector2 pivot = rect->Pivot();
    // Moves from the pivot to the middle. A rectangle of 200 by 100 with its pivot at (0, 1) gives
    // an offset of (100, -50); a pivot of (0.5, 0.5) gives none.
    return transform.Position() + Engine::Vector3(area.width * (0.5f - pivot.x), area.height * (0.5f - pivot.y), 0);
}

} // namespace QudaPlatform::CoBuilding::TransformExtensions
