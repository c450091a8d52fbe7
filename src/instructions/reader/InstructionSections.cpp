/*
 * Builds the instructions: each has a root sub-build whose steps hold bricks, further sub-builds
 * and multi-builds, so ReadSubuild, ReadSteps and ReadSubBuilds recurse into one another. Features
 * of the context decide what is read and from which element. Nested sub-builds and steps are
 * registered in the LoadMap before their contents are read. A multi-build's master and the steps
 * and bricks of a visibility range are queued in PostLoadActions instead, which have to run once
 * the elements they name are registered.
 */
#include "instructions/reader/Sections.h"

#include "engine/core/Limits.h"

namespace Tavo::MekLib::Internal::Loader {

using namespace GenericParser;
using Engine::FormatException;
using XmlExtensions::SelectRequiredNode;

namespace {

void ReadSubuild(const ReadContext& context, XmlElement node, SubBuild& target);

Arrow::VisualDesign ReadExplosionArrowDesign(const ReadContext& context, XmlElement node) {
    return ReadArrowDesign(context, node, "explosionArrowColor", "explosionArrowStyle");
}

/// What a step or a sub-build passes down to everything inside it, beside its arrow design.
void ReadViewDefaults(const ReadContext& context, XmlElement node, auto& target) {
    if (context.Has(Feature::FUNCTION_ARROWS))
        target.FunctionArrowColorId = ReadOptionalInt(node, "functionArrowColor");
    if (context.Has(Feature::PREFERRED_FITTINGS))
        target.InternalPreferredFitting = ReadOptionalPreferredFitting(node, "preferredFitting");
}

/// What a step reads of each of its bricks.
constexpr std::array<std::string_view, 2> IN_ATTRIBUTES{"name", "brickRef"};

// Works in two passes: the first reads names and behaviors and gathers the brick keys, the second
// looks up all keys in one call and hands out the results by index. The lists therefore have to
// keep the same length and order.
std::vector<InBrick> ReadInBricks(const ReadContext& context, XmlElement stepNode) {
    const auto nodes = stepNode.Children("In");
    // Checked before anything is reserved, so that an oversized step costs no memory for its
    // lists. Exactly MOST_STEP_BRICKS bricks still pass.
    if (nodes.size() > Engine::Limits::MOST_STEP_BRICKS)
        throw FormatException(fmt::format("A step brings {} bricks, more than the {} that are read.", nodes.size(),
                                          Engine::Limits::MOST_STEP_BRICKS));
    std::vector<InBrick> inBricks;
    inBricks.reserve(nodes.size());
    std::vector<Key> keys;
    keys.reserve(nodes.size());
    for (const XmlElement node : nodes) {
        const KnownAttributes<IN_ATTRIBUTES> attributes(node);
        OptionalText name(attributes[0]);
        keys.push_back(context.ReadKey(attributes[1]));
        inBricks.push_back({.Name = std::move(name), .Behaviors = ReadBehaviors(node)});
    }
    std::vector<Brick*> bricks(keys.size());
    context.DereferenceBricks(keys, bricks);
    for (std::size_t index = 0; index < bricks.size(); ++index) inBricks[index].Brick = bricks[index];
    return inBricks;
}

void ReadSubBuilds(const ReadContext& context, XmlElement stepNode, Step& parent) {
    for (const XmlElement node : stepNode.Children("SubBuild")) {
        SubBuild& subBuild = *parent.SubBuilds.emplace_back(context.Loaded.AddSubBuild(context.ReadOwnKey(node)));
        subBuild.Parent = &parent;
        ReadSubuild(context, node, subBuild);
    }
}

// Adds one pair to the map, keyed by the actual brick. Several actual bricks may share an
// original, but an actual brick given twice throws, so Bricks lists the keys of BrickMap once
// each, in file order.
void ReadMultiBuildBrick(const ReadContext& context, XmlElement node, MultiBuild& multiBuild) {
    Brick* actual = context.DereferenceBrick(context.ReadKey(node, "actualBrickRef"));
    if (!actual) throw FormatException("Invalid multibuild - no actual brick specified");
    Brick* original = context.DereferenceBrick(context.ReadKey(node, "originalBrickRef"));
    if (!original) throw FormatException("Invalid multibuild - no original brick specified");
    if (!multiBuild.BrickMap.emplace(actual, original).second)
        throw Engine::ArgumentException("Invalid multibuild - an actual brick is specified twice");
    multiBuild.Bricks.push_back(actual);
}

void ReadMultiBuilds(const ReadContext& context, XmlElement stepNode, Step& parent) {
    for (const XmlElement node : stepNode.Children("MultiBuild")) {
        MultiBuild* multiBuild = parent.MultiBuilds.emplace_back(context.Objects.New<MultiBuild>());
        multiBuild->Name = ReadString(node, "name");
        multiBuild->Parent = &parent;
        for (const XmlElement brick : node.Children("MultiBuildBrick"))
            ReadMultiBuildBrick(context, brick, *multiBuild);

        const Key master = context.ReadKey(node, "masterSubBuildRef");
        // Checked now, because GetSubBuild gives null for a blank key and the action below
        // dereferences the result.
        if (master.IsBlank()) throw FormatException("Invalid multibuild - no master specified");
        // The master may come later in the file than the multi-build. The context is captured by
        // value, as the caller's may be gone when the action runs. A uuid key is just a view, so
        // its characters have to live until then.
        context.PostLoadActions.push_back([context, multiBuild, master] {
            multiBuild->Master = context.Loaded.GetSubBuild(master);
            multiBuild->Master->MultiBuilds.push_back(multiBuild);
        });
    }
}

// The step is registered, indexed and linked to its sub-build first, because the readers of its
// views and sub-builds are handed the step itself.
void ReadSteps(const ReadContext& context, XmlElement parentNode, SubBuild& parent) {
    for (const XmlElement node : parentNode.Children("Step")) {
        Step& step = *context.Loaded.AddStep(context.ReadOwnKey(node));
        // Taken before the step is appended, so the first step of a sub-build has index 0 and the
        // third has 2.
        step.LocalIndex = static_cast<int>(parent.Steps.size());
        parent.Steps.push_back(&step);
        step.Name = ReadString(node, "name");
        step.Parent = &parent;
        step.InBricks = ReadInBricks(context, node);
        ReadSubBuilds(context, node, step);
        ReadMultiBuilds(context, node, step);
        step.ExtraViews = ReadExtraViews(context, node, step);
        step.RealSizeViews = ReadRealSizeViews(context, node, step);
        step.EndOnHighViews = ReadEndOnHighViews(context, node, step);
        step.Behaviors = ReadBehaviors(node);
        step.ArrowDesign = ReadExplosionArrowDesign(context, node);
        step.View = ReadView(context, node, &step, &step);
        ReadViewDefaults(context, node, step);
    }
}

void ReadSubBuildAttributes(const ReadContext& context, XmlElement node, SubBuild& target) {
    target.Name = ReadString(node, "name");
    target.ArrowDesign = ReadExplosionArrowDesign(context, node);
    const Placement attributes(node);
    target.BICamera = ReadBICamera(context, attributes, BICamera::Type::Standard);
    target.VisibleElementsCameraFitting = ReadBox(attributes[PlacementAttribute::VISIBLE_FITTING]);
    target.OrientationReference = ReadBIOrientationReference(context, attributes, false);
    target.Orientation = ReadBIOrientation(attributes, false).value();
}

void ReadSubuild(const ReadContext& context, XmlElement node, SubBuild& target) {
    ReadSubBuildAttributes(context, node, target);
    target.Behaviors = ReadBehaviors(node);
    ReadSteps(context, node, target);
    // A uuid key has already become the id in AddSubBuild. A number sets no id there, so files
    // that refer by number give it in this attribute.
    if (!context.Has(Feature::UUID_REFERENCES)) target.PersistentId = ReadString(node, "uuid");
    target.StartImageViews = ReadStartImageViews(context, node, target);
    ReadViewDefaults(context, node, target);
    for (const XmlElement range : node.Children("CameraFittingRange"))
        target.CameraFittingRanges.push_back(ReadCameraFittingRange(range));
}

// With ROOT_ON_STEPS the Steps element is required and describes the root in full. Otherwise the
// attributes stand on the instruction and ReadSubuild is passed by, so the root gets no behaviors,
// start images, view defaults or fitting ranges.
void ReadRootSubBuild(const ReadContext& context, XmlElement biNode, SubBuild& root) {
    if (context.Has(Feature::ROOT_ON_STEPS)) return ReadSubuild(context, SelectRequiredNode(biNode, "Steps"), root);
    ReadSubBuildAttributes(context, biNode, root);
    ReadSteps(context, biNode.Child("Steps"), root);
}

void ReadBIVisibilityRanges(const ReadContext& context, XmlElement biNode, BuildingInstruction& instruction) {
    if (!context.Has(Feature::VISIBILITY_RANGES)) return;
    std::vector<VisibilityRange>& ranges = instruction.VisibilityRanges;
    for (const XmlElement node : biNode.Child("VisibilityRanges").Children("VisibilityRange")) {
        VisibilityRange& range = ranges.emplace_back();
        range.Name = ReadString(node, "name");
        range.State = ParseEnum<VisibilityRange::VisibilityState>(node.Attribute("visibilityState").value_or(""));
        // Captures the index and not the range, since a later emplace_back may move the elements:
        // with three ranges the actions hold 0, 1 and 2. The vector itself stays in its
        // instruction. The copied context brings this instruction's BiBrickMap along for
        // ReadBrickList.
        context.PostLoadActions.push_back([context, node, &ranges, index = ranges.size() - 1] {
            ranges[index].StartStep = context.Loaded.GetStep(context.ReadKey(node, "startStepRef"));
            ranges[index].EndStep = context.Loaded.GetStep(context.ReadKey(node, "endStepRef"));
            ranges[index].Bricks = context.ReadBrickList(node);
        });
    }
}

// Takes the context by value, so that the brick map set here holds for this instruction and not
// for the next.
BuildingInstruction* ReadBuildingInstruction(ReadContext context, XmlElement biNode) {
    BuildingInstruction& instruction = *context.Loaded.AddBuildingInstruction(ReadUuidReference(biNode, "uuid"));
    instruction.Name = ReadString(biNode, "name");
    instruction.Metas = ReadMetas(biNode);
    instruction.Behaviors = ReadBehaviors(biNode);
    if (context.Has(Feature::OVERRIDES)) {
        // Made before the overrides and steps are read, which get this same context. Post-load
        // actions capture copies of it that share the map, so it outlives this call.
        context.BiBrickMap = std::make_shared<BrickMap>();
        ReadOverrides(context, biNode, instruction);
    }
    ReadRootSubBuild(context, biNode, *instruction.RootSubBuild);
    // Comes after ReadRootSubBuild, which may have set an id from the Steps element that this one
    // replaces.
    instruction.RootSubBuild->PersistentId = instruction.PersistentId;
    ReadBIVisibilityRanges(context, biNode, instruction);
    return &instruction;
}

BuildingInstruction* ReadSoleInstruction(const ReadContext& context, XmlElement root) {
    const XmlElement biNode = SelectRequiredNode(root, "BuildingInstruction");
    // Version 7 alone names and describes its instruction on the root.
    const XmlElement described = context.Version.Major == 7 ? root : biNode;
    // Created without a key and not registered, so GetBuildingInstruction does not find it.
    BuildingInstruction& instruction = *context.Objects.New<BuildingInstruction>();
    instruction.Name = ReadString(described, "name");
    instruction.Metas = ReadMetas(described);
    instruction.Behaviors = ReadBehaviors(biNode);
    ReadRootSubBuild(context, biNode, *instruction.RootSubBuild);
    ReadBIVisibilityRanges(context, biNode, instruction);
    return &instruction;
}

} // namespace

std::vector<BuildingInstruction*> ReadBuildingInstructions(const ReadContext& context, XmlElement root) {
    if (!context.Has(Feature::INSTRUCTION_LIST)) return {ReadSoleInstruction(context, root)};
    std::vector<BuildingInstruction*> instructions;
    for (const XmlElement node : SelectRequiredNode(root, "BuildingInstructions").Children("BuildingInstruction"))
        instructions.push_back(ReadBuildingInstruction(context, node));
    if (instructions.empty()) XmlExtensions::ThrowRequiredTagNotFound("BuildingInstruction");
    return instructions;
}

} // namespace Tavo::MekLib::Internal::Loader
