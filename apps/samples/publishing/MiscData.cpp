/*
 * Describes the animations that go with a submodel's building steps, as JSON. `MiscDataOf` goes
 * through the instructions and their paths, and `AddSteps` walks each path's steps, descending
 * into assemblies that a step mounts. `FlyInsOf` and `FigureOf` fill in a step's two kinds of
 * data, and a step that has neither is left out.
 */
#include "samples/publishing/MiscData.h"

#include "engine/core/Collections.h"
#include "samples/parts/Parts.h"

namespace QudaPlatform::Samples {
namespace {

using IdKind = Model::IdKind;

/// Directions are those of the brick's first part, in the scene's mirrored frame.
const char* FlyInDirection(const Model& model, int brick) {
    const Vector3 from = model.FeetOf(brick).front().Local->Place.Up();
    // An axis along y gives Up and one along z gives Forward; everything else ends as Back, also a
    // brick that points down or sideways.
    return from.y > 0.5f ? "Up" : (from.z > 0.5f ? "Forward" : "Back");
}

JsonValue FlyInsOf(const Model& model, const BuildStep& step) {
    JsonValue flyIns = JsonValue::Array();
    // An empty array makes the caller leave the fly-ins out of the step altogether.
    if (!step.Main.Explosions.empty() || !step.OtherViews.empty()) return flyIns;
    for (const int brick : step.Bricks) {
        if (model.Bricks[brick].StuckTo) continue;
        flyIns.Add(JsonValue::Object(
            {{"BrickId", model.Id(IdKind::Brick, brick)}, {"AnimationDirection", FlyInDirection(model, brick)}}));
    }
    return flyIns;
}

/// The figure's own name for the seat, or the id of the accessory that has it.
std::string LocationOf(const Model& model, const PlacedJoint& seat) {
    const PlacedBrick& host = model.Bricks[seat.Brick];
    if (host.Item.Type == FigureHead().Type) return "Head";
    // The hands are told apart by the sign of the part's x offset; exactly 0 counts as right.
    if (host.Item.Type == FigureTorso().Type)
        return host.Parts()[seat.Part].Offset.Position.x > 0 ? "LeftHand" : "RightHand";
    return model.PartId(seat.Brick, seat.Part);
}

JsonValue FigureOf(const Model& model, const BrickList& bricks) {
    const std::array body{FigureLegs().Type, FigureTorso().Type, FigureHead().Type};
    // Seats of the bricks accepted so far, by joint key. An accessory finds its host only if the
    // host came earlier in `bricks`, so the order matters.
    std::map<std::int64_t, PlacedJoint> seats;
    JsonValue ids = JsonValue::Array();
    JsonValue attachments = JsonValue::Array();
    for (const int brick : bricks) {
        if (!Contains(body, model.Bricks[brick].Item.Type)) {
            const PlacedJoint* seat = Find(seats, model.FeetOf(brick).at(0).Key());
            // Not seated on the figure, so it is left out, and its own seats are not recorded; an
            // accessory that stands on it drops out too.
            if (!seat) continue;
            attachments.Add(
                JsonValue::Object({{"PersistentId", model.PartId(brick, 0)}, {"Location", LocationOf(model, *seat)}}));
        }
        ids.Add(model.Id(IdKind::Brick, brick));
        for (const PlacedJoint& seat : model.SeatsOf(brick)) seats[seat.Key()] = seat;
    }
    return JsonValue::Object({{"BrickIds", std::move(ids)},
                              {"AttachmentData", JsonValue::Object({{"Attachments", std::move(attachments)}})}});
}

void AddSteps(const SubModel& subModel, const Assembly& assembly, JsonValue& steps) {
    const Model& model = *subModel.Plan;
    for (const BuildStep& step : assembly.Steps) {
        // Mounted assemblies are built before the step that uses them, so their steps come first.
        for (const Assembly& mounted : step.Mounted) AddSteps(subModel, mounted, steps);
        JsonValue entry = JsonValue::Object({{"id", model.Id(IdKind::Step, step.Number)}});
        if (JsonValue flyIns = FlyInsOf(model, step); subModel.FliesIn && flyIns.Size() > 0)
            entry.Set("brickAnimationData", flyIns);
        // The figure is gathered from the whole assembly, not just from this step's bricks.
        if (step.CompletesFigure)
            entry.Set("tokkelAnimationData", JsonValue::Array({FigureOf(model, assembly.Bricks())}));
        // A size of one means that only the id was set.
        if (entry.Size() > 1) steps.Add(std::move(entry));
    }
}

} // namespace

JsonValue MiscDataOf(const SubModel& subModel) {
    const Model& model = *subModel.Plan;
    JsonValue instructions = JsonValue::Array();
    for (const Assembly& instruction : model.Instructions) {
        JsonValue paths = JsonValue::Array();
        // With a flow, each instruction is its own single path; without one, every instruction
        // lists all of the model's paths.
        for (const Assembly* path : model.Flow ? std::vector{&instruction} : model.Paths()) {
            JsonValue steps = JsonValue::Array();
            AddSteps(subModel, *path, steps);
            paths.Add(JsonValue::Object({{"id", path->Name}, {"steps", std::move(steps)}}));
        }
        // The one instruction of an old file has no id.
        const std::string id = subModel.Version.Major < 8 ? "" : model.Id(IdKind::Assembly, instruction.Number);
        instructions.Add(JsonValue::Object({{"id", id}, {"paths", std::move(paths)}}));
    }
    return JsonValue::Object({{"version", "2"},
                              {"id", subModel.Id()},
                              {"shouldAnimateBricks", subModel.FliesIn},
                              {"buildingInstructions", std::move(instructions)}});
}

} // namespace QudaPlatform::Samples
