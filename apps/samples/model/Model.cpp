/*
 * Works out what the model's data implies: where joints and boxes lie, which bricks a step or an
 * assembly holds, and the ids of the file. Lists of bricks are gathered by recursion, from
 * assembly to step to piece and on into mounted assemblies. Nothing is cached, so each call walks
 * the data again.
 */
#include "samples/model/Model.h"

#include "engine/core/Collections.h"

namespace QudaPlatform::Samples {
namespace {

constexpr float HOSE_RADIUS = 0.35f;

// The member pointer selects seats or feet. Each result points to its joint in the part's shape,
// which must outlive it.
std::vector<PlacedJoint> JointsOf(const Model& model, int index, std::vector<Joint> PartShape::* list) {
    const PlacedBrick& brick = model.Bricks[index];
    std::vector<PlacedJoint> joints;
    for (int part = 0; part < Count(brick.Parts()); ++part) {
        const DesignPart& designPart = brick.Parts()[part];
        // Joints come from the plain shape even if the brick uses the variant.
        for (const Joint& joint : designPart.Shape->*list) {
            joints.push_back({joint.Kind, brick.PoseOf(designPart, joint.Bone) * joint.Place, index, part, &joint});
        }
    }
    return joints;
}

} // namespace

const PartShape& PlacedBrick::ShapeOf(const DesignPart& part) const {
    return Item.UsesVariant && part.Shape->Variant ? *part.Shape->Variant : *part.Shape;
}

Pose PlacedBrick::PoseOf(const DesignPart& part, int bone) const {
    // In a brick with bones, the pose of the bone takes the place of the part's offset.
    return Place * (Bones.empty() ? part.Offset : Bones[bone]);
}

Bounds PlacedBrick::Extent() const {
    if (!Bones.empty()) {
        Bounds extent = Bounds::FromPoints(Map(Bones, [&](const Pose& bone) { return Place * bone.Position; }));
        // The points lie along the middle of the hose, so the box has to grow by its thickness.
        extent.Expand(2 * HOSE_RADIUS);
        return extent;
    }
    Bounds extent = PoseOf(Parts().front()) * ShapeOf(Parts().front()).Extent;
    for (const DesignPart& part : std::span(Parts()).subspan(1))
        extent.Encapsulate(PoseOf(part) * ShapeOf(part).Extent);
    return extent;
}

std::int64_t PlacedJoint::Key() const {
    // Joints on the grid lie in the middle of these cells, far from where rounding could go either way.
    constexpr float CELL = 0.04f;
    // A foot and a seat match if their cells and kinds agree; direction is not compared. Position
    // (0.8, 0.96, 0) gives 20.13, 24.13 and 0.13, so the cells 20, 24 and 0.
    const Vector3Int cell = Vector3Int::Round(Place.Position / CELL + Vector3::One * 0.13f);
    // Cells of y and z must stay within 50,000 either way, or different places could share a key.
    return ((cell.x * std::int64_t{100'000} + cell.y) * 100'000 + cell.z) * 2 + int(Kind);
}

std::vector<BrickList> BuildStep::Pieces() const {
    std::vector<BrickList> pieces = Brought;
    for (const int brick : Bricks) pieces.push_back({brick});
    for (const Assembly& assembly : Mounted) {
        // The master goes before its copies, and each is a piece of its own.
        pieces.push_back(assembly.Bricks());
        Append(pieces, assembly.Copies);
    }
    return pieces;
}

BrickList BuildStep::AllBricks() const {
    BrickList bricks;
    for (const BrickList& piece : Pieces()) Append(bricks, piece);
    return bricks;
}

BrickList Assembly::Bricks() const {
    BrickList bricks;
    for (const BuildStep& step : Steps) Append(bricks, step.AllBricks());
    return bricks;
}

const BuildStep& Assembly::FirstStep(int from) const {
    const BuildStep& step = Steps.at(from);
    // The start index applies to this assembly only; a mounted one is entered at its default first
    // step.
    return step.Mounted.empty() ? step : step.Mounted.front().FirstStep();
}

FlowNode FlowNode::Group(const char* name, std::vector<FlowNode> children, Order order) {
    FlowNode group = Choice(name, std::move(children));
    group.Kind = Role::Group;
    group.Dependencies = std::move(order);
    return group;
}

FlowNode FlowNode::Choice(const char* name, std::vector<FlowNode> options) {
    FlowNode choice(name);
    choice.Kind = Role::Choice;
    choice.Children = std::move(options);
    return choice;
}

std::string Model::Id(IdKind kind, int number) const {
    // Built from seed, kind and number alone, so ids are the same on every run.
    return fmt::format("{:08x}-{:04x}-4a00-9b00-{:012x}", Seed, 0xC0 + int(kind), unsigned(number));
}

std::string Model::NodeId(std::string_view name) const {
    std::uint64_t hash = 0;
    // The remainder keeps the hash within an int, as Id requires. "ab" gives 97 * 131 + 98 =
    // 12805.
    for (const char letter : name) hash = (hash * 131 + letter) % 2'147'483'647;
    return Id(IdKind::Node, int(hash));
}

std::vector<const Assembly*> Model::Paths() const {
    std::vector<const Assembly*> paths;
    // Without a flow, the paths are what the very first step mounts. Both branches refer to lists
    // in the model; a copy here would leave the returned pointers dangling.
    for (const Assembly& assembly : Flow ? Instructions : Instructions.at(0).Steps.at(0).Mounted) {
        if (assembly.IsPath) paths.push_back(&assembly);
    }
    return paths;
}

const Assembly& Model::Path(std::string_view name) const {
    for (const Assembly* path : Paths()) {
        if (path->Name == name) return *path;
    }
    throw ModelException(fmt::format("{} has no path '{}'.", Name, name));
}

// The last instruction is taken to end in the finished model.
BrickList Model::FinishedBricks() const { return Instructions.back().Bricks(); }

BrickList Model::Stickers() const {
    BrickList stickers;
    for (int brick = 0; brick < Count(Bricks); ++brick) {
        if (Bricks[brick].StuckTo) stickers.push_back(brick);
    }
    return stickers;
}

std::vector<PlacedJoint> Model::SeatsOf(int brick) const { return JointsOf(*this, brick, &PartShape::Seats); }
std::vector<PlacedJoint> Model::FeetOf(int brick) const { return JointsOf(*this, brick, &PartShape::Feet); }

Bounds Model::ExtentOf(const BrickList& bricks) const {
    // Starts from a real box, so the origin is not drawn in; an empty list throws.
    Bounds extent = Bricks.at(bricks.at(0)).Extent();
    for (const int brick : bricks) extent.Encapsulate(Bricks[brick].Extent());
    return extent;
}

} // namespace QudaPlatform::Samples
