#pragma once

#include "samples/model/Model.h"
#include "samples/parts/Parts.h"

#include <map>
#include <unordered_map>

namespace QudaPlatform::Samples {

/// Where the left, bottom, back corner of something goes: studs to the right, plates up, studs to the front.
using Spot = Vector3Int;

/// Where a sub-build goes: it turns about its own origin, which then moves to the spot.
struct Placement {
    Spot Origin;
    Side Heading = Front;
};

/// What a drawn layer is laid with.
enum class Course { Bricks, SmallBricks, Plates, Tiles };

class Builder;
using Plan = std::function<void(Builder&)>;

/// The language that models are written in. `Step` begins a step, and what is chained to it belongs to that step:
///
///     b.Step().Put(Red, Brick(2, 4), {0, 0, 0}).As("base");
///     b.Step().Put(Blue, Slope(2).Facing(Left), {{0, 3, 0}, {0, 3, 2}}).Explode();
class Builder {
public:
    Builder(Model& model, Assembly& assembly, const Pose& origin = {});

    Builder& Step();
    /// What follows is packed in the next numbered bag.
    Builder& NextBag();

    Builder& Put(Colour colour, const Element& element, Spot spot);
    Builder& Put(Colour colour, const Element& element, std::initializer_list<Spot> spots);
    /// Puts the element on one of the seats of a named brick, counting those of the kind that it fits.
    Builder& Attach(Colour colour, const Element& element, const std::string& host, int seat = 0);
    /// Arches a hose from one stud to another at the same height.
    Builder& Connect(Colour colour, Spot from, Spot to);
    /// Covers the front of a named brick with a sticker, or the top of one that is only a plate high.
    Builder& Stick(Print picture, const std::string& host);
    /// Names the brick that was added last.
    Builder& As(std::string name);
    /// Names the step, which is otherwise called by its assembly and its number.
    Builder& Called(std::string stepName);
    /// Builds something apart, once for every placement, and mounts all of them in this step.
    Builder& Mount(std::string name, const Plan& plan, const std::vector<Placement>& placements = {{}});
    /// Takes up what an earlier instruction has built.
    Builder& Bring(std::string_view instruction);

    /// Lays a layer in as many steps of its own as it takes. The rows run from back to front; each letter is a stud's
    /// place in one of the colours that `ColourOfLetter` knows, and a dot is none.
    Builder& Lay(Course course, Spot corner, const std::vector<std::string>& rows);

    /// Shows what the step adds pulled off the model, with arrows.
    Builder& Explode();
    Builder& With(std::string behaviour);
    Builder& SeenFrom(float yawDegrees);
    Builder& Orthographic();
    /// Adds a view in which what the step adds is moved by so much.
    Builder& AlsoShow(Spot shift = {});
    Builder& AlsoRealSize(float yawDegrees);
    /// Adds a view of the finished model, perhaps with a sub-build of that name lifted off.
    Builder& EndOnHigh(std::string_view lifted = {});
    Builder& Ghost(const std::string& name);
    /// Shows how a named brick moves: it slides to the right, turns on the spot or rolls about z.
    Builder& ShowMotion(MotionArrow::Shape shape, const std::string& name);
    Builder& CompleteFigure();

private:
    BuildStep& Current();
    int Named(const std::string& name) const;
    Pose PoseAt(Spot spot) const;
    void Add(PlacedBrick brick);
    void RememberStuds(const BrickList& bricks);
    BrickList CopyOf(const BrickList& bricks, const Pose& move);

    Model& _model;
    Assembly& _assembly;
    Pose _origin;
    std::map<std::string, int> _names;
    /// Which brick has a stud at each joint key, as far as `Lay` has needed to know.
    std::unordered_map<std::int64_t, int> _studs;
    int _stepsWithKnownStuds = 0;
};

/// Adds a path to a model without a flow, whose first step presents all its paths together. Each opens a new bag.
void AddPath(Model& model, std::string name, const Plan& plan);
/// Adds steps after the paths of a model without a flow, in which the builder puts them together.
void AddAssemblySteps(Model& model, const Plan& plan);
/// Adds an instruction to a model with a flow.
void AddInstruction(Model& model, std::string name, const Plan& plan);
/// Adds an instruction whose only step shows earlier ones side by side as the finished model.
void AddFinale(Model& model, std::string name, const std::vector<std::string>& shown, std::string_view lifted = {});

} // namespace QudaPlatform::Samples
