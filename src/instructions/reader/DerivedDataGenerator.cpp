/*
 * Works out what the file leaves implicit once an experience has been read. For each instruction,
 * Finish can expand multi-builds into copies, then passes arrow designs, colours and fitting
 * choices down the tree of sub-builds and steps. A last walk in building order numbers the steps
 * and gives each view its camera, orientation and model transformation. That walk reads the
 * defaults set before it, and a view reads the results of the view it inherits from, so the order
 * of the passes and of the walk matters. For older versions, bags are then built from a brick
 * group system.
 */
#include "instructions/reader/DerivedDataGenerator.h"

#include <algorithm>
#include <utility>

#include "engine/text/Numbers.h"
#include "instructions/model/BuildingExperience.h"
#include "instructions/model/DeepClone.h"
#include "instructions/model/RowMatrix.h"
#include "instructions/reader/Features.h"

namespace Tavo::MekLib::Internal::DerivedDataGenerator {
namespace {

constexpr Arrow::VisualDesign DEFAULT_ARROW_DESIGN{.ColorId = 1, .Style = 1};
constexpr int DEFAULT_FUNCTION_ARROW_COLOR = 1;
constexpr float STANDARD_FIELD_OF_VIEW = 25.36f;

void ExpandMultiBuilds(SubBuild& subBuild, Arena& arena) {
    for (Step* step : subBuild.Steps) {
        // Innermost first, so that every copy contains the expanded form.
        for (SubBuild* mounted : step->SubBuilds) ExpandMultiBuilds(*mounted, arena);
        // The list is emptied and refilled, so the loop runs over the old list while the new one
        // grows. A master with multiplier 3 followed by another sub-build becomes master, copy,
        // copy, other.
        for (SubBuild* master : std::exchange(step->SubBuilds, {})) {
            const int multiplier = master->Multiplier();
            // Cleared after the multiplier is read and before cloning, so that neither the master
            // nor its copies still carry the multi-builds that have just been expanded.
            master->MultiBuilds.clear();
            step->SubBuilds.push_back(master);
            for (int copy = 1; copy < multiplier; ++copy)
                step->SubBuilds.push_back(ObjectExtensions::DeepClone(master, arena));
        }
    }
}

// Arrow designs, function-arrow colours and fitting choices pass down the tree, never from step to step.

void ApplyArrows(const Arrow::VisualDesign& defaults, SubBuild& subBuild) {
    // The sub-build's own design is completed before its steps take from it, so the nearest
    // setting wins.
    subBuild.ArrowDesign.ApplyDefaults(defaults);
    for (Step* step : subBuild.Steps) {
        step->ArrowDesign.ApplyDefaults(subBuild.ArrowDesign);
        for (SubBuild* mounted : step->SubBuilds) ApplyArrows(step->ArrowDesign, *mounted);
    }
}

// If the root has no colour it gets 1. A step with colour 5 keeps it and passes 5 to the
// sub-builds mounted there, while the next step without a colour gets 1 again.
void ApplyFunctionArrows(int colorId, SubBuild& subBuild) {
    if (!subBuild.FunctionArrowColorId) subBuild.FunctionArrowColorId = colorId;
    for (Step* step : subBuild.Steps) {
        if (!step->FunctionArrowColorId) step->FunctionArrowColorId = subBuild.FunctionArrowColorId;
        for (SubBuild* mounted : step->SubBuilds) ApplyFunctionArrows(*step->FunctionArrowColorId, *mounted);
    }
}

Box ChooseFitting(const View& view, PreferredFitting choice) {
    // A range given for the view itself overrides the choice. A missing range reads as the zero
    // box and so falls through.
    if (!view.CameraRangeFitting().IsZero()) return view.CameraRangeFitting();
    if (choice == PreferredFitting::inBrick) return view.InBricksCameraFitting;
    return choice == PreferredFitting::visible ? view.VisibleElementsCameraFitting : view.SubBuildElementsCameraFitting;
}

template <class Wrapper>
void FitVisibleElements(const std::vector<Wrapper*>& wrappers) {
    for (Wrapper* wrapper : wrappers) wrapper->View->PreferredFitting = wrapper->View->VisibleElementsCameraFitting;
}

// The choice applies to main views only; start images and the other views of a step fit their
// visible elements. The second parameter is the choice in force at the step where this sub-build
// is mounted.
void GeneratePreferredFitting(SubBuild& subBuild, PreferredFitting latestSetPreferredFitting) {
    FitVisibleElements(subBuild.StartImageViews);
    const PreferredFitting inForce = subBuild.InternalPreferredFitting.value_or(latestSetPreferredFitting);
    for (Step* step : subBuild.Steps) {
        const PreferredFitting choice = step->InternalPreferredFitting.value_or(inForce);
        step->View->PreferredFitting = ChooseFitting(*step->View, choice);
        FitVisibleElements(step->ExtraViews);
        FitVisibleElements(step->RealSizeViews);
        FitVisibleElements(step->EndOnHighViews);
        for (SubBuild* mounted : step->SubBuilds) GeneratePreferredFitting(*mounted, choice);
    }
}

/// The view to inherit from; null for the first step's main view, which inherits from its sub-build.
const View* SourceOf(const View& view) {
    // A side view takes from its step's main view, and a main view from the step before it in the
    // same sub-build: the step with LocalIndex 3 takes from Steps[2]. A start image belongs to the
    // last step, so it inherits from the finished sub-build.
    const Step& step = *view.Step;
    if (!view.IsMainView()) return step.View;
    return step.LocalIndex > 0 ? step.Parent->Steps[step.LocalIndex - 1]->View : nullptr;
}

void GenerateCamera(View& view, Arena& arena) {
    BICamera& camera = view.BICamera;
    if (!camera.CustomCamera && camera.CameraType == BICamera::Type::Inherited) {
        // The focus point, distance and scale are always the view's own.
        const View* source = SourceOf(view);
        const BICamera& inherited = source ? source->BICamera : view.Step->Parent->BICamera;
        // The inherited values are written back into the view's own BICamera. The next view
        // therefore finds them resolved and needs to look only one view back, provided that views
        // are handled in order.
        camera.CustomCamera = inherited.CustomCamera;
        camera.CameraType = inherited.CameraType;
    }
    // A custom camera is shared by the views that inherit it, so a change made through one view
    // shows in the others.
    view.Camera = camera.CustomCamera;
    if (view.Camera) return;

    view.Camera = arena.New<CameraInfo>();
    view.Camera->Name = "standard camera";
    view.Camera->HorizontalFieldOfView = STANDARD_FIELD_OF_VIEW;
    view.Camera->Distance = camera.CameraDistance;
    view.Camera->Orthographic = camera.CameraType == BICamera::Type::OrthographicFront;
    view.Camera->Transformation = camera.ToTransform();
    view.Camera->ScaleFactor = camera.ScaleFactor;
}

void GenerateOrientation(View& view) {
    const View* source = SourceOf(view);
    // A local orientation replaces the inherited one as a whole; pivot, rotation and translation
    // are not merged.
    view.Orientation = view.LocalOrientation.value_or(source ? source->Orientation : view.Step->Parent->Orientation);
}

void GenerateOrientationReference(View& view) {
    const BIOrientationReference& local = view.LocalOrientationReference;
    const View* source = SourceOf(view);
    // Inherit set to false with no bone is a choice too: it ends the reference for this view and
    // for those that inherit from it.
    if (local.ReferenceBone || !local.Inherit)
        view.OrientationReference = local;
    else
        view.OrientationReference = source ? source->OrientationReference : view.Step->Parent->OrientationReference;
}

// Searches depth first and returns the first explode that lists a part with this bone. Bones are
// compared by address, so a clone does not match.
const Explode* GetContainingExplode(const Bone* bone, const std::vector<Explode*>& explosions) {
    for (const Explode* explode : explosions) {
        for (const ExplodedPart& exploded : explode->ExplodedParts)
            if (std::ranges::count(exploded.Part->Bones(), bone) > 0) return explode;
        if (const Explode* nested = GetContainingExplode(bone, explode->Explosions)) return nested;
    }
    return nullptr;
}

// Both matrices must start as the identity. The outermost explode is applied first and each inner
// one is multiplied in on the left, so a child C in a parent P gives C * P.
void ExplodeWorldSpace(const Explode& explode, RowMatrix& rig, RowMatrix& exploded) {
    if (explode.Parent) ExplodeWorldSpace(*explode.Parent, rig, exploded);
    rig = RowMatrix::From(explode.RigTransformation) * rig;
    exploded = RowMatrix::From(explode.ExplodedTransformation) * exploded;
}

/// Where the bone is once the view's explosions have moved it.
RowMatrix BonePose(const Bone& bone, const View& view) {
    const RowMatrix pose = RowMatrix::From(bone.Transformation);
    const Explode* explode = GetContainingExplode(&bone, view.Explosions);
    if (!explode) return pose;
    RowMatrix rig = RowMatrix::Identity();
    RowMatrix exploded = RowMatrix::Identity();
    ExplodeWorldSpace(*explode, rig, exploded);
    // Takes the bone out of the explode's resting frame and puts it into the exploded one. With
    // shifts along x alone, a bone at 12, a rig at 10 and an exploded position of 15 give 12 - 10
    // + 15 = 17.
    return pose * rig.Inverse() * exploded;
}

RowMatrix Moved(RowMatrix matrix, const Vector3& offset) {
    matrix.SetTranslation(matrix.Translation() + offset);
    return matrix;
}

RowMatrix RelativeToBone(const RowMatrix& orientation, const Bone& bone, const View& view, ZemoraVersion version) {
    const RowMatrix pose = BonePose(bone, view);
    const RowMatrix inverse = pose.Inverse();
    // The bracket comes to a plain shift by the bone's position, as pose and inverse cancel out.
    // The whole thus brings the bone to the origin, applies the orientation there and moves the
    // result to where the bone was.
    if (version >= Feature::TURN_ABOUT_BONE) return inverse * orientation * (pose * Moved(inverse, pose.Translation()));
    // The shift uses the bone's position at rest, while the inverse comes from its exploded pose.
    if (version >= Feature::BONE_POSITION_KEPT) return orientation * Moved(inverse, bone.Transformation.Position.Value);
    return orientation * inverse;
}

void GenerateModelTransformation(View& view, ZemoraVersion version) {
    const auto& [pivot, angles, translation] = view.Orientation;
    RowMatrix orientation = RowMatrix::FromAngles(angles);
    // Chosen so that the pivot lands on itself plus the translation. With the pivot at x = 10, a
    // half turn about y and no translation, the shift is 0 + 10 + 10 = 20: the pivot goes to -10 +
    // 20 = 10, and a point at 12 goes to 8.
    orientation.SetTranslation(translation - orientation.Rotate(pivot) + pivot);
    const Bone* bone = view.OrientationReference.ReferenceBone;
    view.ModelTransformation = Transformation(bone ? RelativeToBone(orientation, *bone, view, version) : orientation);
}

void GenerateArrows(const std::vector<Explode*>& explosions, const Arrow::VisualDesign& design) {
    for (Explode* explode : explosions) {
        for (ExplodedPart& exploded : explode->ExplodedParts)
            for (Arrow& arrow : exploded.Arrows) arrow.LocalDesign.ApplyDefaults(design);
        GenerateArrows(explode->Explosions, design);
    }
}

void GenerateFunctionArrowsCommon(const View& view, FunctionArrow& arrow) {
    // The step's colour has been filled in by ApplyFunctionArrows, which must have run before.
    if (!arrow.InternalColorId) arrow.InternalColorId = view.Step->FunctionArrowColorId;
}

void GenerateFunctionArrows(View& view) {
    for (FunctionArrow& arrow : view.StraightFunctionArrows) GenerateFunctionArrowsCommon(view, arrow);
    for (FunctionArrow& arrow : view.ArcFunctionArrows) GenerateFunctionArrowsCommon(view, arrow);
    for (FunctionArrow& arrow : view.BarrelFunctionArrows) GenerateFunctionArrowsCommon(view, arrow);
}

void GenerateView(View& view, ZemoraVersion version, Arena& arena) {
    GenerateCamera(view, arena);
    GenerateOrientation(view);
    GenerateOrientationReference(view);
    // Needs the orientation and its reference from the two calls above.
    GenerateModelTransformation(view, version);
    GenerateArrows(view.Explosions, view.Step->ArrowDesign);
    GenerateFunctionArrows(view);
}

// Building order also reaches every view after the one that it inherits from.
void GenerateChronologicalSteps(BuildingInstruction& instruction, SubBuild& subBuild, ZemoraVersion version,
                                Arena& arena) {
    const auto generateViews = [&](const auto& wrappers) {
        for (const auto* wrapper : wrappers) GenerateView(*wrapper->View, version, arena);
    };
    std::vector<Step*>& steps = instruction.ChronologicalSteps;
    // An index and not an iterator, because the list grows below and may move its elements.
    const auto first = std::ssize(steps);
    for (Step* step : subBuild.Steps) {
        // What a step mounts is built before the step. If S2 mounts a sub-build with steps A and
        // B, the order is S1, A, B, S2; the sub-build's own list is A, B and the root's has all
        // four.
        for (SubBuild* mounted : step->SubBuilds) GenerateChronologicalSteps(instruction, *mounted, version, arena);
        step->ChronologicalIndex = static_cast<int>(steps.size());
        steps.push_back(step);
        // The main view comes before the step's other views, which inherit from it.
        GenerateView(*step->View, version, arena);
        generateViews(step->ExtraViews);
        generateViews(step->EndOnHighViews);
        generateViews(step->RealSizeViews);
    }
    // Start images inherit from the last step's main view, so they have to wait for the loop to
    // end.
    generateViews(subBuild.StartImageViews);
    subBuild.ChronologicalSteps.assign(steps.begin() + first, steps.end());
}

std::optional<std::uint32_t> NumberOf(const BrickGroup& group) {
    return Engine::Numbers::TryParse<std::uint32_t>(group.Name.value_or(""));
}

void GenerateBags(BuildingExperience& experience) {
    const auto system =
        std::ranges::find(experience.BrickGroupsSystems, OptionalText("BOMBags"), &BrickGroupSystem::Name);
    if (system == experience.BrickGroupsSystems.end()) return;
    // Moved out first, as erasing the system would destroy its groups.
    const std::vector<BrickGroup> groups = std::move(system->Groups);
    experience.BrickGroupsSystems.erase(system);

    BagStructure& bags = experience.Bags;
    // The first group alone decides how bags are numbered. The names "3", "1", "x" give 3, 1 and
    // 1, sorted to "1", "x", "3", with equal numbers kept in file order. Otherwise bags are
    // counted from 1 in file order, and loose bricks take no number.
    const bool namesAreNumbers = !groups.empty() && NumberOf(groups.front());
    std::uint32_t number = 0;
    for (const BrickGroup& group : groups) {
        if (group.Name == "Loose bricks") {
            bags.Loose.Bricks.insert(bags.Loose.Bricks.end(), group.Bricks.begin(), group.Bricks.end());
            continue;
        }
        number = namesAreNumbers ? NumberOf(group).value_or(1) : number + 1;
        bags.Numbered.push_back({std::string(), Bag::BagCategory::numbered, number, group.Name, group.Bricks});
    }
    if (namesAreNumbers) std::ranges::stable_sort(bags.Numbered, {}, &Bag::Number);
}

} // namespace

// Meant to run once per experience: a second run would append the steps to ChronologicalSteps
// again.
void Finish(BuildingExperience& buildingExperience, ZemoraVersion version, BuildingExperienceFactory::Options options) {
    constexpr auto DUPLICATE = static_cast<int>(BuildingExperienceFactory::Options::DuplicateMultibuildMaster);
    for (BuildingInstruction* instruction : buildingExperience.BuildingInstructions) {
        SubBuild& root = *instruction->RootSubBuild;
        // Expansion comes first, so that the copies go through the passes below and get defaults,
        // indices and views of their own.
        if (static_cast<int>(options) & DUPLICATE) ExpandMultiBuilds(root, buildingExperience.Objects);
        ApplyArrows(DEFAULT_ARROW_DESIGN, root);
        ApplyFunctionArrows(DEFAULT_FUNCTION_ARROW_COLOR, root);
        GeneratePreferredFitting(root, PreferredFitting::subBuild);
        GenerateChronologicalSteps(*instruction, root, version, buildingExperience.Objects);
    }
    if (version < Feature::BAGS) GenerateBags(buildingExperience);
}

} // namespace Tavo::MekLib::Internal::DerivedDataGenerator
