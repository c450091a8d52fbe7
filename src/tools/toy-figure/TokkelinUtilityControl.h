#pragma once

#include <functional>

#include "engine/async/Task.h"
#include "framework/agents/Control.h"
#include "timeline-data/side-data/MiscData.h"
#include "timeline/TimelineTypes.h"
#include "tools/toy-figure/TokkelinUtilityPresentation.h"

namespace QudaPlatform {

class IExplosionsManager;
class IStepVisualizerControl;
class SkuInfo;
class TimelineContext;

/// What a host hands the utility when it creates it over a step view.
struct CreateTokkelUtilityArgs {
    std::function<TimelineStep*()> CurrentStepProvider;
    Handle<IStepVisualizerControl> StepVisualizerControl;
    Handle<IExplosionsManager> ExplosionsManager;
    Ref<TimelineContext> TimelineContext;
    Ref<QudaPlatform::SkuInfo> SkuInfo;
    /// The open path's name, under which the step's misc data is kept.
    std::string TimelineName;
};

/// The scene and product that the utility works on.
struct TokkelinUtilityAbstraction final : Abstraction {
    explicit TokkelinUtilityAbstraction(const CreateTokkelUtilityArgs& args)
        : CurrentStep(args.CurrentStepProvider),
          StepVisualizer(args.StepVisualizerControl),
          ExplosionsManager(args.ExplosionsManager),
          TimelineContext(args.TimelineContext),
          SkuInfo(args.SkuInfo),
          TimelineName(args.TimelineName) {}

    std::function<TimelineStep*()> CurrentStep;
    Handle<IStepVisualizerControl> StepVisualizer;
    Handle<IExplosionsManager> ExplosionsManager;
    Ref<QudaPlatform::TimelineContext> TimelineContext;
    Ref<QudaPlatform::SkuInfo> SkuInfo;
    std::string TimelineName;
};

/// Finds by collider overlap what a toy figure on the current step wears and holds, stores it as the step's figure
/// record and writes every sub-model's misc data to the desktop for the author.
class TokkelinUtilityControl final : public Control<TokkelinUtilityPresentation, TokkelinUtilityAbstraction> {
public:
    using Control::Control;

    static constexpr std::string_view FOLDER_NAME = "GeneratedMiscData";

    /// Ends once the record is made and the files are written; the scene is restored whatever happens.
    Task<> GenerateTokkelinMiscData();
    void DeleteMiscDataOnStep();
    /// One file per sub-model; a sub-model without misc data gets the literal null.
    void SaveMiscData(const SkuInfo& product) const;
    /// The step's entry in its sub-model's misc data, made where missing. Throws when no sub-model holds the step.
    void EnsureMiscData(BiStep& step) const;
    /// What each accessory part of the active bricks hangs from, by what its largest box collider overlaps.
    AttachmentData ComputeAcyclicAttachmentsWithPhysics(const SceneBrickList& activeBricks) const;
    static void DebugDrawOverlap(Vector3 centre, Vector3 halfExtents, Quaternion rotation);

private:
    void Construct() override;
    void Generate(BiStep& step, const SceneBrickList& activeBricks);
};

} // namespace QudaPlatform
