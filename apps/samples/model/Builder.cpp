/*
 * Turns plans, written as chains of calls on a Builder, into the bricks, steps and views of a
 * Model. Bricks live in one list of the model and are referred to by index, while an assembly's
 * steps hold those indices. Build runs a plan on a fresh assembly, and Mount calls it again for
 * sub-builds, so assemblies nest as the plans do. Numbers and bags come from counters in the
 * model, which makes the order of calls part of the result. An assembly can be looked up by name
 * only once it has been finished and stored in the model.
 */
#include "samples/model/Builder.h"

#include "engine/core/Collections.h"
#include "samples/model/Explosions.h"
#include "samples/model/Tiling.h"

namespace QudaPlatform::Samples {
namespace {

constexpr int BRICKS_IN_LAID_STEP = 4;
constexpr float STICKER_MARGIN = 0.07f;
constexpr float STICKER_THICKNESS = 0.012f;

Vector3 InCentimetres(Spot spot) { return {spot.x * STUD_PITCH, spot.y * PLATE_HEIGHT, spot.z * STUD_PITCH}; }
// Sides are quarter turns in the order of the enum, so reordering that enum would turn every
// element.
float DegreesOf(Side side) { return 90.0f * int(side); }

/// The bones of a hose that rises from the origin and comes down at `end`, upright at both ends.
std::vector<Pose> ArchedBones(const std::vector<Vector3>& rest, Vector3 end) {
    // Needs at least three bones and an end away from the origin, as the arch lies in the upright
    // plane through both.
    const Vector3 across = end.Normalized();
    const float halfSpan = end.Magnitude() / 2;
    // The first gap between bones holds the stiff fitting plus one ordinary gap: bones at 0, 1.5
    // and 2 give a fitting of 1. The rise then solves length = π (half span + rise) / 2 for the
    // bendable rest. A length of 10 over a half span of 2 rises about 4.4; over a half span of 5
    // it would be 1.4, and the lower limit makes it 2.5.
    const float fitting = rest[1].y - (rest[2].y - rest[1].y);
    // Half an ellipse about as long as the hose.
    const float rise = std::max(2 * (rest.back().y - 2 * fitting) / Math::PI - halfSpan, 0.5f * halfSpan);

    std::vector<Pose> bones;
    for (int i = 0; i < Count(rest); ++i) {
        const float angle = Math::PI * i / (Count(rest) - 1);
        // The end bones sit on the studs themselves. All others are raised by the fitting, out of
        // which the bend begins.
        const float height = i == 0 || i == Count(rest) - 1 ? 0 : fitting + rise * std::sin(angle);
        // The direction of the ellipse at this bone: 0 degrees at the start, 90 at the top, 180 at
        // the end. The sine of a rounded π can fall just below zero, and without the absolute
        // value the last lean would jump to -180.
        const float lean = std::atan2(halfSpan * std::abs(std::sin(angle)), rise * std::cos(angle)) * Math::RAD_TO_DEG;
        bones.push_back({(across * halfSpan * (1 - std::cos(angle))).WithY(height),
                         Quaternion::AngleAxis(lean, Vector3::Cross(Vector3::Up, across))});
    }
    return bones;
}

// Searches depth first, an assembly before what is mounted in it, and returns the first of that
// name. The pointer leads into the model's vectors and lasts only until they change.
const Assembly* FindAssembly(const std::vector<Assembly>& assemblies, std::string_view name) {
    for (const Assembly& assembly : assemblies) {
        if (assembly.Name == name) return &assembly;
        for (const BuildStep& step : assembly.Steps) {
            if (const Assembly* found = FindAssembly(step.Mounted, name)) return found;
        }
    }
    return nullptr;
}

BrickList BricksOf(const Model& model, std::string_view assembly) {
    const Assembly* found = FindAssembly(model.Instructions, assembly);
    if (!found) throw ModelException(fmt::format("{} has built no '{}' yet.", model.Name, assembly));
    return found->Bricks();
}

Assembly Build(Model& model, std::string name, const Plan& plan, const Pose& origin = {}) {
    // Rounded because the angle comes back from a quaternion with small errors.
    const float yaw = Math::Round(origin.Rotation.EulerAngles().y);
    // The number is taken before the plan runs, so an assembly comes before its own steps: if the
    // next number is 5, the assembly is 5 and its first step 6.
    Assembly assembly{.Name = std::move(name), .Number = model.NextNumber++, .Yaw = yaw};
    Builder builder(model, assembly, origin);
    plan(builder);
    return assembly;
}

Assembly BuildPath(Model& model, std::string name, const Plan& plan) {
    const int firstBrick = Count(model.Bricks);
    const int firstBag = ++model.BagCount;
    Assembly path = Build(model, std::move(name), plan);
    const auto isInFirstBag = [&](const PlacedBrick& brick) { return brick.Bag == firstBag; };
    // Gives the bag back if nothing was packed in it, as with a path of loose stickers or brought
    // bricks: a count of 3 goes to 4 and returns to 3. Once the plan has opened a further bag the
    // number stays, since later bricks already carry higher ones.
    if (model.BagCount == firstBag && std::ranges::none_of(std::span(model.Bricks).subspan(firstBrick), isInFirstBag)) {
        --model.BagCount;
    }
    path.IsPath = true;
    return path;
}

} // namespace

// Keeps references to the model and the assembly, so both must outlive the builder and the
// assembly must stay where it is in memory.
Builder::Builder(Model& model, Assembly& assembly, const Pose& origin)
    : _model(model), _assembly(assembly), _origin(origin) {}

Builder& Builder::Step() {
    _assembly.Steps.push_back({.Number = _model.NextNumber++});
    return *this;
}

Builder& Builder::NextBag() {
    ++_model.BagCount;
    return *this;
}

Builder& Builder::Put(Colour colour, const Element& element, Spot spot) {
    // A spot names a corner, but a brick's place is the middle of its underside, about which it
    // also turns. A size of 4 by 2 studs puts that middle 2 studs to the right and 1 to the front.
    const Vector3 middle = InCentimetres(element.Size()).WithY(0) / 2;
    Add({element, colour, PoseAt(spot) * Pose{middle, Yaw(DegreesOf(element.Heading))}});
    return *this;
}

Builder& Builder::Put(Colour colour, const Element& element, std::initializer_list<Spot> spots) {
    // The last spot is the one that a following As names.
    for (const Spot spot : spots) Put(colour, element, spot);
    return *this;
}

Builder& Builder::Attach(Colour colour, const Element& element, const std::string& host, int seat) {
    const DesignPart& part = element.Type->Parts.front();
    const Joint& foot = part.Shape->Feet.at(0);
    // The seat number counts only seats of the same kind as the element's first foot. A number
    // past the last of them throws std::out_of_range.
    const auto seats =
        Filter(_model.SeatsOf(Named(host)), [&](const PlacedJoint& joint) { return joint.Kind == foot.Kind; });
    const Pose twist{{}, Yaw(DegreesOf(element.Heading))};
    // Undoing the foot's own place within the element brings that foot exactly onto the seat,
    // turned by the heading.
    Add({element, colour, seats.at(seat).Place * twist * (part.Offset * foot.Place).Inverse()});
    return *this;
}

Builder& Builder::Connect(Colour colour, Spot from, Spot to) {
    Put(colour, Hose(), from);
    // Put has just added the hose at the end of the list. The reference holds because no brick is
    // added before the bones are set.
    PlacedBrick& hose = _model.Bricks.back();
    hose.Bones = ArchedBones(hose.Parts().front().Shape->Bones, InCentimetres(to - from));
    return *this;
}

Builder& Builder::Stick(Print picture, const std::string& host) {
    // Kept as an index because StuckTo outlives any reference into the list, which may move when
    // the sticker is added.
    const int target = Named(host);
    const PlacedBrick& brick = _model.Bricks[target];
    // The size of the unturned type, since the face is described in the brick's own frame and the
    // brick's place then adds the turn.
    const Vector3 size = InCentimetres(brick.Item.Type->Size);
    const bool isOnTop = brick.Item.Type->Size.y == 1;
    const Pose face = isOnTop ? Pose{{0, size.y + STICKER_THICKNESS, 0}}
                              : Pose{{0, size.y / 2, size.z / 2 + STICKER_THICKNESS}, UpToFront()};
    // The margin is left free on both sides, so 0.14 goes off each dimension.
    const Vector2 area = (isOnTop ? size.XZ() : size.XY()) - Vector2::One * (2 * STICKER_MARGIN);
    Add({.Item = StickerOf(area).Showing(picture).Loose(), .Place = brick.Place * face, .StuckTo = target});
    return *this;
}

// Names belong to this builder alone: a mounted plan neither sees them nor adds to them. Using a
// name again moves it to the newer brick.
Builder& Builder::As(std::string name) {
    _names[std::move(name)] = Count(_model.Bricks) - 1;
    return *this;
}

Builder& Builder::Called(std::string stepName) {
    Current().Name = std::move(stepName);
    return *this;
}

Builder& Builder::Mount(std::string name, const Plan& plan, const std::vector<Placement>& placements) {
    const auto poseOf = [&](const Placement& placement) {
        return PoseAt(placement.Origin) * Pose{{}, Yaw(DegreesOf(placement.Heading))};
    };
    // The plan runs once, at the first placement, and an empty list of placements throws here.
    // Further placements are copies of the bricks, without steps or numbers of their own.
    const Pose first = poseOf(placements.at(0));
    Assembly assembly = Build(_model, std::move(name), plan, first);
    const BrickList bricks = assembly.Bricks();
    for (const Placement& placement : std::span(placements).subspan(1)) {
        // Undoes the first pose and applies the new one. With placements at x = 0 and x = 6 and
        // equal headings, each copy moves 6 studs along the assembly's x axis.
        assembly.Copies.push_back(CopyOf(bricks, poseOf(placement) * first.Inverse()));
    }
    Current().Mounted.push_back(std::move(assembly));
    return *this;
}

Builder& Builder::Bring(std::string_view instruction) {
    Current().Brought.push_back(BricksOf(_model, instruction));
    return *this;
}

Builder& Builder::Lay(Course course, Spot corner, const std::vector<std::string>& rows) {
    // Enters only the steps added since the last Lay. The steps that this call lays are read by
    // the next one.
    for (; _stepsWithKnownStuds < Count(_assembly.Steps); ++_stepsWithKnownStuds) {
        RememberStuds(_assembly.Steps[_stepsWithKnownStuds].AllBricks());
    }
    const auto supportOf = [&](Vector2Int cell) -> std::optional<int> {
        // Looks for a stud in the middle of the cell, at the height of the layer's underside,
        // which is where the brick below has it. A row of the drawing runs along z.
        const Pose stud = PoseAt(corner + Spot{cell.x, 0, cell.y}) * Pose{{STUD_PITCH / 2, 0, STUD_PITCH / 2}};
        const int* brick = Find(_studs, PlacedJoint{JointKind::Stud, stud}.Key());
        return brick ? std::optional(*brick) : std::nullopt;
    };

    const std::vector<LaidPiece> pieces = TileLayer(course, rows, supportOf);
    // Rounded up, so 10 pieces make 3 steps and no pieces make none.
    const int stepCount = (Count(pieces) + BRICKS_IN_LAID_STEP - 1) / BRICKS_IN_LAID_STEP;
    for (int i = 0; i < Count(pieces); ++i) {
        // Spreads the pieces evenly. For 10 pieces in 3 steps the remainders are 0, 3, 6, 9, 2, 5,
        // 8, 1, 4, 7; those below 3 start a step, which gives 4, 3 and 3 pieces instead of 4, 4
        // and 2. The first piece always starts one.
        if (i * stepCount % Count(pieces) < stepCount) Step();
        Put(pieces[i].Paint, pieces[i].Item, corner + Spot{pieces[i].Cell.x, 0, pieces[i].Cell.y});
    }
    return *this;
}

Builder& Builder::Explode() {
    // Works on what the step holds at this moment, so a piece that is put in afterwards is not
    // pulled off.
    Current().Main.Explosions = PullApart(_model, Current().Pieces());
    return *this;
}

Builder& Builder::With(std::string behaviour) {
    Current().Behaviours.push_back(std::move(behaviour));
    return *this;
}

Builder& Builder::SeenFrom(float yawDegrees) {
    Current().Main.Yaw = yawDegrees;
    return *this;
}

Builder& Builder::Orthographic() {
    Current().Main.IsOrthographic = true;
    return *this;
}

Builder& Builder::AlsoShow(Spot shift) {
    View view{.Kind = View::Purpose::Extra};
    if (shift != Spot{}) {
        // The step's bricks go in as a single group, so they move together, and the computed
        // offset gives way to the requested one. That is turned with the assembly, as spots are.
        view.Explosions = PullApart(_model, {Current().AllBricks()});
        view.Explosions.front().Offset = _origin.Rotation * InCentimetres(shift);
        // With arrows it would be a hint, which pictures of the view leave out.
        view.Explosions.front().Arrows.clear();
    }
    Current().OtherViews.push_back(std::move(view));
    return *this;
}

Builder& Builder::AlsoRealSize(float yawDegrees) {
    Current().OtherViews.push_back({.Kind = View::Purpose::RealSize, .Yaw = yawDegrees, .IsOrthographic = true});
    return *this;
}

Builder& Builder::EndOnHigh(std::string_view lifted) {
    View view{.Kind = View::Purpose::EndOnHigh, .Yaw = 0};
    // The name has to be that of an assembly already stored in the model; otherwise BricksOf
    // throws. An empty one lifts nothing.
    if (!lifted.empty()) view.Explosions = PullApart(_model, {BricksOf(_model, lifted)});
    Current().OtherViews.push_back(std::move(view));
    return *this;
}

Builder& Builder::Ghost(const std::string& name) {
    Current().Main.Ghosted.push_back(Named(name));
    return *this;
}

Builder& Builder::ShowMotion(MotionArrow::Shape shape, const std::string& name) {
    constexpr float GAP = 0.5f;
    const Bounds box = _model.Bricks[Named(name)].Extent();
    const Vector3 above = box.Center.WithY(box.Max().y + GAP);
    // Half the box's largest dimension plus the gap, so the arrow reaches beyond the brick. A half
    // of 2 gives 2.5: a straight arrow is then 5 long, with its head 2.5 right of the middle and
    // its tail 2.5 left of it.
    const float radius = box.Extents.MaxComponent() + GAP;
    // A straight arrow has its head at its origin and its tail along -z; the other two sweep about y.
    const Pose place = shape == MotionArrow::Shape::Straight ? Pose{above.WithX(above.x + radius), Yaw(90)}
                       : shape == MotionArrow::Shape::Arc    ? Pose{above, Yaw(180)}
                                                             : Pose{box.Center, UpToFront()};
    Current().Main.Arrows.push_back({shape, place, shape == MotionArrow::Shape::Straight ? 2 * radius : radius});
    return *this;
}

Builder& Builder::CompleteFigure() {
    Current().CompletesFigure = true;
    return *this;
}

// The reference lasts only until the next Step, which may move the steps in memory.
BuildStep& Builder::Current() {
    if (_assembly.Steps.empty()) throw ModelException(fmt::format("'{}' must begin with a step.", _assembly.Name));
    return _assembly.Steps.back();
}

int Builder::Named(const std::string& name) const {
    const int* brick = Find(_names, name);
    if (!brick) throw ModelException(fmt::format("'{}' has no brick named '{}'.", _assembly.Name, name));
    return *brick;
}

Pose Builder::PoseAt(Spot spot) const { return _origin * Pose{InCentimetres(spot)}; }

void Builder::Add(PlacedBrick brick) {
    brick.Bag = brick.Item.IsLoose ? PlacedBrick::LOOSE : _model.BagCount;
    // The index is the length of the list before the brick goes in, so this line must precede the
    // next one. Without a step, Current throws before the model has changed.
    Current().Bricks.push_back(Count(_model.Bricks));
    _model.Bricks.push_back(std::move(brick));
}

void Builder::RememberStuds(const BrickList& bricks) {
    for (const int brick : bricks) {
        for (const PlacedJoint& seat : _model.SeatsOf(brick)) _studs[seat.Key()] = brick;
    }
}

BrickList Builder::CopyOf(const BrickList& bricks, const Pose& move) {
    const int first = Count(_model.Bricks);
    BrickList copies;
    for (const int original : bricks) {
        // A copy by value, because adding to the list may move the original.
        PlacedBrick copy = _model.Bricks[original];
        copy.Place = move * copy.Place;
        // Copies lie in the list in the order of the originals, so a host is found by its
        // position. With bricks 10, 11 and 12 copied to 13 and up, a sticker 12 on brick 10
        // becomes 15 on 13. The host must be among the bricks.
        if (copy.StuckTo) copy.StuckTo = first + IndexOf(bricks, *copy.StuckTo);
        copies.push_back(Count(_model.Bricks));
        _model.Bricks.push_back(std::move(copy));
    }
    return copies;
}

void AddPath(Model& model, std::string name, const Plan& plan) {
    // The first path creates the instruction that holds them all, with the model's name and a
    // single step. It opens no bag, and since its paths lie apart it is not one piece, which also
    // spares it the checks for floating and for hanging together.
    if (model.Instructions.empty()) {
        model.Instructions.push_back(Build(model, model.Name, [](Builder& root) { root.Step().EndOnHigh(); }));
        model.Instructions.front().IsOnePiece = false;
    }
    Assembly path = BuildPath(model, std::move(name), plan);
    model.Instructions.front().Steps.front().Mounted.push_back(std::move(path));
}

void AddAssemblySteps(Model& model, const Plan& plan) {
    // Begins with no names, so bricks named in the paths are unknown here. The builder refers to
    // an element of the list of instructions, so the plan must not add another instruction. A
    // model without paths throws at this line.
    Builder builder(model, model.Instructions.at(0));
    plan(builder);
}

void AddInstruction(Model& model, std::string name, const Plan& plan) {
    model.Instructions.push_back(BuildPath(model, std::move(name), plan));
}

void AddFinale(Model& model, std::string name, const std::vector<std::string>& shown, std::string_view lifted) {
    // Uses Build and not BuildPath, so no bag is opened and the result is not marked as a path.
    // Its step holds the bricks of earlier instructions and adds none to the model.
    Assembly finale = Build(model, std::move(name), [&](Builder& builder) {
        builder.Step();
        for (const std::string& instruction : shown) builder.Bring(instruction);
        builder.EndOnHigh(lifted);
    });
    finale.IsOnePiece = false;
    model.Instructions.push_back(std::move(finale));
}

} // namespace QudaPlatform::Samples
