#pragma once

#include "samples/parts/Design.h"

#include <string>
#include <vector>

namespace QudaPlatform::Samples {

/// Positions in a model's list of bricks.
using BrickList = std::vector<int>;

/// An element in its place in the finished model.
struct PlacedBrick {
    static constexpr int LOOSE = 0;

    Element Item;
    Colour Main = White;
    Pose Place;
    int Bag = LOOSE;
    /// For a flexible part, its bones in the space of the brick.
    std::vector<Pose> Bones;
    /// For a sticker, the brick that it is on.
    std::optional<int> StuckTo;

    const std::vector<DesignPart>& Parts() const { return Item.Type->Parts; }
    const PartShape& ShapeOf(const DesignPart& part) const;
    Colour ColourIn(int slot) const { return slot == 0 ? Main : Item.Accents.at(slot - 1); }
    Pose PoseOf(const DesignPart& part, int bone = 0) const;
    Bounds Extent() const;
};

/// A joint in the space of the model.
struct PlacedJoint {
    JointKind Kind = JointKind::Stud;
    Pose Place;
    int Brick = 0;
    int Part = 0;
    /// As its part has it.
    const Joint* Local = nullptr;

    /// The same for any two joints that meet.
    std::int64_t Key() const;
};

/// Bricks that a view shows moved away from their place, with arrows that lead back to it.
struct Explosion {
    Vector3 Offset;
    BrickList Bricks;
    std::vector<PlacedJoint> Arrows;
    /// These move with it, and then on by their own offset.
    std::vector<Explosion> Nested;
};

/// An arrow that shows how something on the model moves.
struct MotionArrow {
    enum class Shape { Straight, Arc, Barrel };

    Shape Kind = Shape::Straight;
    Pose Place;
    /// The length of a straight arrow, the radius of the others.
    float Size = 0;
};

struct View {
    enum class Purpose { Main, Extra, RealSize, EndOnHigh };

    Purpose Kind = Purpose::Main;
    /// How far the model is turned, in degrees. Without it, a side is found from which the new bricks show.
    std::optional<float> Yaw;
    bool IsOrthographic = false;
    std::vector<Explosion> Explosions;
    std::vector<MotionArrow> Arrows;
    BrickList Ghosted;
};

struct Assembly;

struct BuildStep {
    /// Unique in the model.
    int Number = 0;
    /// Empty for the assembly's name and the step's number.
    std::string Name;
    BrickList Bricks;
    /// Whole assemblies of earlier instructions that the step takes up.
    std::vector<BrickList> Brought;
    std::vector<Assembly> Mounted;
    std::vector<std::string> Behaviours;
    View Main;
    std::vector<View> OtherViews;
    /// Whether it completes the toy figure, which then comes to life with what it wears and holds.
    bool CompletesFigure = false;

    /// What it adds, as the pieces that the builder has in hand: single bricks and whole assemblies.
    std::vector<BrickList> Pieces() const;
    BrickList AllBricks() const;
};

/// A run of steps that builds one thing: a path, a sub-build within one, or the root that presents the paths.
struct Assembly {
    std::string Name;
    int Number = 0;
    std::vector<BuildStep> Steps;
    /// For each further time that it is built, the brick that stands for each of `Bricks()`.
    std::vector<BrickList> Copies;
    /// How far it is turned in the model, in degrees, from the way in which it is built.
    float Yaw = 0;
    bool IsPath = false;
    /// Whether its pieces must hang together in the end; those of a scene stand side by side.
    bool IsOnePiece = true;

    BrickList Bricks() const;
    /// The first step in the order of building, which may lie in a sub-build.
    const BuildStep& FirstStep(int from = 0) const;
};

/// A node of the graph that says in which order a model's instructions may be built.
struct FlowNode {
    enum class Role { Instruction, Group, Choice };
    using Order = std::vector<std::pair<std::string, std::string>>;

    /// The instruction of that name.
    FlowNode(const char* name) : Name(name) {}
    /// In each pair of `order`, the first child comes before the second.
    static FlowNode Group(const char* name, std::vector<FlowNode> children, Order order);
    static FlowNode Choice(const char* name, std::vector<FlowNode> options);

    std::string Name;
    Role Kind = Role::Instruction;
    std::vector<FlowNode> Children;
    Order Dependencies;
};

/// Everything that goes into one instructions file.
struct Model {
    /// What an id names; one number may serve for each.
    enum class IdKind { Model, Brick, Part, Bone, Assembly, Step, View, Explosion, Bag, Node };

    Model(std::string name, int seed) : Name(std::move(name)), Seed(seed) {}

    std::string Name;
    /// Keeps the ids of different models apart.
    int Seed = 0;
    std::vector<PlacedBrick> Bricks;
    std::vector<Assembly> Instructions;
    std::optional<FlowNode> Flow;
    int BagCount = 0;
    int NextNumber = 1;

    std::string Id(IdKind kind, int number = 0) const;
    std::string PartId(int brick, int part) const { return Id(IdKind::Part, PartNumber(brick, part)); }
    std::string NodeId(std::string_view name) const;
    static int PartNumber(int brick, int part) { return brick * 8 + part; }

    /// What the builder chooses from: the instructions of a model with a flow, else what its first step mounts.
    std::vector<const Assembly*> Paths() const;
    const Assembly& Path(std::string_view name) const;
    /// The bricks of the last view that shows a finished model.
    BrickList FinishedBricks() const;
    /// The stickers, in the order of their numbers on the sheet.
    BrickList Stickers() const;

    std::vector<PlacedJoint> SeatsOf(int brick) const;
    std::vector<PlacedJoint> FeetOf(int brick) const;
    Bounds ExtentOf(const BrickList& bricks) const;
};

/// The description of a model cannot be built with real bricks.
struct ModelException : Exception {
    using Exception::Exception;
};

} // namespace QudaPlatform::Samples
