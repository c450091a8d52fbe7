/*
 * Turns the instructions of a sub-model and the saved progress into lists of bricks. Build gathers
 * the paths and copies their progress on the calling thread, then BuildTimeline derives the steps
 * on a worker. FinishedModel works in two stages: Of picks the root, step and view from the
 * instructions, and VisibleBricks finds that step again in newly built timeline data. The match is
 * by pointer, so VisibleBricks needs the same BuildingExperience that Of read.
 */
#include "single-user/previewer/PreviewTimeline.h"

#include "engine/async/Workers.h"
#include "instructions/model/BuildingExperience.h"
#include "single-user/progress/SkuProgressController.h"
#include "timeline-data/core/CoreDeepTimelineBuilder.h"
#include "timeline-data/core/CoreTimelineDataBuilder.h"
#include "timeline-data/flow/Archetypes.h"
#include "timeline-data/flow/BiDependencyHelper.h"
#include "timeline-data/flow/BiFlowHelper.h"
#include "timeline-data/flow/GraphNodeExtensions.h"

namespace QudaPlatform {
namespace {

using Instructions = std::shared_ptr<MekLib::BuildingExperience>;

struct PathToPreview {
    MekLib::SubBuild* Path;
    PathProgressSettings Progress;
};

// The data is built for a single root, which is why BuildTimeline can take the first entry of
// RootSubBuilds.
auto CoreDataOf(MekLib::SubBuild* root, const Instructions& instructions) {
    return CoreTimelineDataBuilder({.SubBuilds = {root}, .BuildingExperience = instructions}).CoreTimelineData;
}

// The saved step counts as the next to build, so its index is the number of steps before it: with
// steps A, B, C and C saved, the result is 2. Full progress must be tested first, or a path
// finished at C would also give 2 and not 3. The id is tried before the name, and a path whose
// saved step is not found counts as unbuilt.
int BuiltStepCount(const std::vector<const CoreBiStep*>& steps, const PathProgressSettings& progress) {
    if (!progress.started) return 0;
    if (progress.GetPathProgress() > 0.9999999f) return Count(steps);
    for (const auto& [saved, member] :
         {std::pair(progress.savedStepUuid, &CoreBiStep::Id), {progress.savedStepName, &CoreBiStep::Name}})
        if (const int index = IndexOf(Map(steps, member), saved); index >= 0 && !saved.empty()) return index;
    return 0;
}

PreviewTimeline BuildTimeline(const std::vector<PathToPreview>& paths, const Instructions& instructions) {
    std::vector<BrickList> built, unbuilt;
    for (const auto& [path, progress] : paths) {
        const auto data = CoreDataOf(path, instructions);
        const auto timeline = std::make_shared<CoreInstructionsTimeline>();
        const CoreDeepTimelineBuilder builder(timeline, data->RootSubBuilds.at(0), data.get(), nullptr, true);
        std::vector<const CoreBiStep*> steps;
        // Entries of other kinds are left out before counting, so the indexes refer to building
        // steps alone.
        for (const CoreTimelineStep* step : builder.Timeline->Timeline)
            if (const auto* biStep = dynamic_cast<const CoreBiStep*>(step)) steps.push_back(biStep);

        const int builtCount = BuiltStepCount(steps, progress);
        for (int index = 0; index < Count(steps); ++index) {
            // Built steps of every path go ahead of all unbuilt ones, and each group keeps the
            // order of the paths. If path A has one of three steps built and path B both of its
            // two, the result is A1, B1, B2, A2, A3 with 3 completed.
            BrickList& bricks = (index < builtCount ? built : unbuilt).emplace_back(ToVector(steps[index]->Bricks));
            Append(bricks, steps[index]->BricksInMultiBuilds);
        }
    }
    // Counted before the unbuilt steps are appended, as afterwards the list holds both.
    const int completed = Count(built);
    Append(built, unbuilt);
    return {std::move(built), completed};
}

std::vector<MekLib::BuildingInstruction*> InstructionsInOrder(SubModelInfo& subModel) {
    const Instructions instructions = subModel.BuildingExperience();
    if (!subModel.HasBIGraph()) return instructions->BuildingInstructions;
    return Map(BiDependencyHelper::GetBuildingInstructionByDependencyInOrder(*instructions),
               [](const auto& entry) { return entry.Current; });
}

/// A graph that ends in a choice between finished models shows, until the choice is made, the model that every
/// choice builds on, as its hub does.
const MekLib::BINode* BaseModelBeforeTheChoice(SubModelInfo& subModel) {
    const BiFlowHelper flow(subModel.BuildingExperience());
    const auto* shape = flow.ArchetypeAs<MixedProgressionWithSingleChoiceGroupArchetype>();
    return shape ? shape->BaseModelEoahNode : nullptr;
}

} // namespace

Task<PreviewTimeline> PreviewTimeline::Build(SubModelInfo& subModel, const SkuProgressController* progress) {
    std::vector<PathToPreview> paths;
    for (MekLib::BuildingInstruction* instruction : InstructionsInOrder(subModel)) {
        for (MekLib::SubBuild* path : ValueOr(subModel.PathsForBIs, instruction)) {
            // Without a controller, or without a record for the path, default settings stand in.
            const PathProgress record = progress ? progress->GetPathProgress(&subModel, path) : nullptr;
            paths.push_back({path, record ? *record : PathProgressSettings{}});
        }
    }
    // The paths are raw pointers, so the shared pointer to the instructions is captured with them
    // and keeps that object alive while the worker runs.
    return RunOnWorker(
        [paths, instructions = subModel.BuildingExperience()] { return BuildTimeline(paths, instructions); });
}

FinishedModel FinishedModel::Of(SubModelInfo& subModel) {
    if (subModel.HasBIGraph()) {
        const MekLib::BINode* finale = subModel.GetEOAHBINode();
        if (!finale) finale = BaseModelBeforeTheChoice(subModel);
        if (!finale || !finale->BI)
            throw InvalidOperationException("The instruction graph does not end in a finished model.");
        MekLib::Step* step = GetEOAHStep(finale);
        return {finale->BI->RootSubBuild, step, step->EndOnHighViews.back()->View};
    }
    MekLib::SubBuild* root = Require(subModel.FirstBuildingInstruction()).RootSubBuild;
    if (root->Steps.empty() || root->Steps.front()->EndOnHighViews.empty())
        throw InvalidOperationException("The instructions do not show the finished model.");
    return {root, root->Steps.front(), root->Steps.front()->EndOnHighViews.back()->View};
}

Task<BrickList> FinishedModel::VisibleBricks(Instructions instructions) const {
    // Copies the model, so the task does not depend on the lifetime of the object it was called
    // on.
    return RunOnWorker([model = *this, instructions] {
        const auto data = CoreDataOf(model.Root, instructions);
        for (const CoreBiStep* step : data->Steps)
            if (step->BiStep == model.Step && !step->EndOnHighViews.empty())
                return step->EndOnHighViews.back()->ActiveBricks.ToVector();
        throw InvalidOperationException("The step that shows the finished model is not in its timeline.");
    });
}

} // namespace QudaPlatform
