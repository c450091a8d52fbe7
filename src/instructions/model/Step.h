#pragma once

#include <optional>
#include <vector>

#include "engine/core/Collections.h"
#include "instructions/model/View.h"

namespace Tavo::MekLib {

/// A brick that a step brings in.
struct InBrick {
    OptionalText Name;
    /// Null when the file's reference names no brick.
    MekLib::Brick* Brick = nullptr;
    std::vector<Behavior> Behaviors;
};

/// One repetition of a master sub-build, built with other bricks.
struct MultiBuild {
    /// The step that declares it, which need not be the one that mounts the master.
    Step* Parent = nullptr;
    OptionalText Name;
    std::vector<Brick*> Bricks;
    /// From each brick of this copy to the master's brick that it repeats.
    Engine::OrderedMap<Brick*, Brick*> BrickMap;
    SubBuild* Master = nullptr;
};

/// One building step.
struct Step {
    OptionalText Name;
    SubBuild* Parent = nullptr;
    std::vector<InBrick> InBricks;
    std::vector<ExtraView*> ExtraViews;
    std::vector<RealSizeView*> RealSizeViews;
    std::vector<EndOnHighView*> EndOnHighViews;
    /// The sub-builds mounted in this step.
    std::vector<SubBuild*> SubBuilds;
    std::vector<MultiBuild*> MultiBuilds;
    std::vector<Behavior> Behaviors;
    MekLib::View* View = nullptr;
    /// The position in the instruction's `ChronologicalSteps`.
    int ChronologicalIndex = 0;
    /// The position in `Parent->Steps`.
    int LocalIndex = 0;
    Arrow::VisualDesign ArrowDesign;
    std::optional<int> FunctionArrowColorId;
    std::optional<PreferredFitting> InternalPreferredFitting;

    bool DontShootInEye() const { return HasBehavior(Behaviors, "dontShootInTheEye"); }
    bool RightVsWrong() const { return HasBehavior(Behaviors, "rightVsWrong"); }
    bool Customization() const { return HasBehavior(Behaviors, "basicCustomization"); }

    /// Throws an `InvalidOperationException` for a step without a view; a read step always has one.
    MekLib::View& MainView() const;

    // The main view's members, to read or to assign.
    auto& PersistentId() const { return MainView().PersistentId; }
    auto& Explosions() const { return MainView().Explosions; }
    auto& Camera() const { return MainView().Camera; }
    auto& BICamera() const { return MainView().BICamera; }
    auto& ModelTransformation() const { return MainView().ModelTransformation; }
    auto& Orientation() const { return MainView().Orientation; }
    auto& OrientationReference() const { return MainView().OrientationReference; }
    auto& LocalOrientation() const { return MainView().LocalOrientation; }
    auto& LocalOrientationReference() const { return MainView().LocalOrientationReference; }
    auto& InBricksCameraFitting() const { return MainView().InBricksCameraFitting; }
    auto& VisibleElementsCameraFitting() const { return MainView().VisibleElementsCameraFitting; }
    auto& SubBuildElementsCameraFitting() const { return MainView().SubBuildElementsCameraFitting; }
    Box CameraRangeFitting() const { return MainView().CameraRangeFitting(); }
};

/// The sequence of steps that builds one assembly.
struct SubBuild {
    /// The step that mounts it; null for a root.
    Step* Parent = nullptr;
    OptionalText Name;
    OptionalText PersistentId;
    std::vector<Behavior> Behaviors;
    std::vector<Step*> Steps;
    /// Its steps and those of everything mounted in them, in building order.
    std::vector<Step*> ChronologicalSteps;
    std::vector<CameraFittingRange> CameraFittingRanges;
    std::vector<StartImageView*> StartImageViews;
    Box VisibleElementsCameraFitting;
    Internal::BICamera BICamera;
    BIOrientation Orientation;
    BIOrientationReference OrientationReference;
    Arrow::VisualDesign ArrowDesign;
    /// The multi-builds that repeat this sub-build.
    std::vector<MultiBuild*> MultiBuilds;
    std::optional<int> FunctionArrowColorId;
    std::optional<PreferredFitting> InternalPreferredFitting;

    /// How many of this sub-build the model holds.
    int Multiplier() const { return static_cast<int>(MultiBuilds.size()) + 1; }
};

} // namespace Tavo::MekLib
