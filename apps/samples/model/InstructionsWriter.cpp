/*
 * Writes a model as an instructions file: bricks and bags first, then the steps of each assembly
 * with their views, and the flow if there is one. Assemblies and steps call each other for
 * sub-builds, while the set of bricks standing so far and the current yaw are carried from step to
 * step within one assembly. Both forms of the file come from the same walk through the model, and
 * small helpers choose between numbers and uuids. Views and explosions are numbered by counters as
 * they are written, so a change in the order of writing changes their ids.
 */
#include "samples/model/InstructionsWriter.h"

#include "engine/core/Collections.h"
#include "engine/text/Strings.h"
#include "samples/model/Framing.h"
#include "samples/model/XmlTag.h"
#include "samples/parts/Parts.h"

#include <map>

namespace QudaPlatform::Samples {
namespace {

using IdKind = Model::IdKind;

// Bone numbers stay unique only while a part has at most 32 bones: bone 3 of part number 5 is 5 *
// 32 + 3 = 163, and a bone 32 of it would be taken for bone 0 of part number 6.
constexpr int MOST_BONES = 32;
constexpr float GHOST_OPACITY = 0.3f;
constexpr float ARROW_SWEEP = 150;

// The id 7001 becomes "7001;1".
std::string Identifier(int id) { return fmt::format("{};{}", id, PART_REVISION); }
int BoneNumber(int brick, int part, int bone) { return Model::PartNumber(brick, part) * MOST_BONES + bone; }

/// What the views of one step have to frame.
struct Stage {
    // These are references, so a stage must not outlive the lists it was made from. It is built
    // anew for each view, since the visible bricks grow with each step.
    const BrickList& Visible;
    const BrickList& Added;
    /// All that the assembly will hold when it is finished.
    const BrickList& Whole;
    // The turn of the model in this view, with the assembly's own yaw already taken off.
    float Yaw = 0;
    /// Shown without a margin, as the cover of a path is.
    bool IsEdgeToEdge = false;
    /// The camera follows the whole of what stands, except to look closer at small parts.
    bool IsCloseUpAllowed = false;
};

class InstructionsWriter {
public:
    // The extents are worked out once here, because every view of every step asks for them again.
    // The model is kept by reference and has to outlive the writer.
    InstructionsWriter(const Model& model, FileVersion version)
        : _model(model),
          _version(version),
          _isOld(version.Major == 5),
          _extents(Map(model.Bricks, &PlacedBrick::Extent)) {}

    void Write(XmlTag root) {
        root.Set("versionMajor", _version.Major).Set("versionMinor", _version.Minor).Set("name", _model.Name);
        XmlTag bricks = root.Add("Bricks");
        for (int brick = 0; brick < Count(_model.Bricks); ++brick) WriteBrick(bricks.Add("Brick"), brick);
        WriteBags(root);

        // Old files have no element around the instructions, so these go straight into the root.
        XmlTag instructions = _isOld ? root : root.Add("BuildingInstructions");
        for (const Assembly& assembly : _model.Instructions) {
            XmlTag instruction = instructions.Add("BuildingInstruction").Set("name", assembly.Name);
            instruction.Set("uuid", _model.Id(IdKind::Assembly, assembly.Number));
            WriteAssembly(instruction.Add("Steps"), assembly);
        }
        if (_model.Flow) WriteNode(root.Add("BIGraph"), *_model.Flow);
    }

private:
    /// Old files refer to things by number, but the screens still need their uuids.
    XmlTag Define(XmlTag tag, IdKind kind, int number) const {
        // The kind and number given here must be the ones given to Reference, or the references to
        // this element lead nowhere.
        if (_isOld) tag.Set("refID", number);
        return tag.Set("uuid", _model.Id(kind, number));
    }

    std::string Reference(IdKind kind, int number) const {
        return _isOld ? std::to_string(number) : _model.Id(kind, number);
    }

    void ListBricks(XmlTag tag, const BrickList& bricks) const {
        if (_isOld) {
            // Old files take the bricks 3, 4 and 5 as the single attribute "3,4,5"; new ones get
            // an element for each.
            tag.Set("brickRefs", fmt::format("{}", fmt::join(bricks, ",")));
            return;
        }
        for (const int brick : bricks) tag.Add("Brick").Set("brickRef", Reference(IdKind::Brick, brick));
    }

    void WriteBrick(XmlTag tag, int index) const {
        const PlacedBrick& brick = _model.Bricks[index];
        Define(tag, IdKind::Brick, index).Set("designID", Identifier(brick.Item.Type->Id));
        tag.Set("itemNos", ItemNumberOf(brick.Item, brick.Main));
        // A sticker names its picture on its part instead, by its place on the sheet.
        if (brick.Item.Picture && !brick.StuckTo)
            tag.Set("decorationBriefId", Identifier(DecorationIdOf(*brick.Item.Picture)));
        for (int part = 0; part < Count(brick.Parts()); ++part) WritePart(tag.Add("Part"), index, part);
    }

    void WritePart(XmlTag tag, int brickIndex, int index) const {
        const PlacedBrick& brick = _model.Bricks[brickIndex];
        const DesignPart& part = brick.Parts()[index];
        Define(tag, IdKind::Part, Model::PartNumber(brickIndex, index)).Set("designID", Identifier(part.Shape->Id));
        // ShapeOf returns the part's own shape unless the variant is in use, so comparing
        // addresses is enough to tell whether there is a variant to name.
        if (&brick.ShapeOf(part) != part.Shape) tag.Set("variantID", Identifier(brick.ShapeOf(part).Id));
        if (!brick.Bones.empty()) tag.Set("partType", "Flex");

        const auto material = [&](int slot) {
            return fmt::format("{}:{}", int(brick.ColourIn(slot)), PlasticOf(brick.ColourIn(slot)).Shader);
        };
        tag.Set("materials", Strings::Join(Map(part.ColourSlots, material), ","));
        if (brick.StuckTo) {
            tag.Set("partType", "Sticker").Set("stickerSheetId", Identifier(STICKER_SHEET));
            tag.Set("decoration", fmt::format("{};{}:Shell", StickerNameOf(_model, brickIndex), PART_REVISION));
            // A sticker always refers to the first part of the brick below it, even if that brick
            // has several.
            tag.Add("Sticker").Set("stuckToPartRef", Reference(IdKind::Part, Model::PartNumber(*brick.StuckTo, 0)));
        } else if (brick.Item.Picture && index == 0) {
            // Only the first part of a printed brick carries the decoration, once for each of its
            // print surfaces.
            std::vector<std::string> surfaces = Map(part.Shape->PrintSurfaces, &PrintSurface::Name);
            if (surfaces.empty()) surfaces = {"Paint"};
            const std::string picture = Identifier(DecorationIdOf(*brick.Item.Picture)) + ":";
            // The picture goes before the first surface and, through the separator, before each
            // later one: surfaces A and B with decoration 550103 give "550103;1:A,550103;1:B".
            tag.Set("decoration", picture + Strings::Join(surfaces, "," + picture));
        }

        // A rigid brick has no bones of its own, yet each of its parts is written with one, which
        // holds the pose of the part. Arrows refer to bones, so they need it too.
        for (int bone = 0; bone < std::max(Count(brick.Bones), 1); ++bone) {
            Define(tag.Add("Bone"), IdKind::Bone, BoneNumber(brickIndex, index, bone))
                .SetPose(brick.PoseOf(part, bone));
        }
    }

    void WriteBags(XmlTag root) const {
        // Bag numbers serve as indices and the numbered bags start at 1, so 3 bags need 4 slots. A
        // brick with a bag number above BagCount would be written past the end.
        std::vector<BrickList> bags(_model.BagCount + 1);
        for (int brick = 0; brick < Count(_model.Bricks); ++brick) bags[_model.Bricks[brick].Bag].push_back(brick);

        XmlTag list =
            _isOld ? root.Add("GroupSystems").Add("BrickGroupSystem").Set("name", "BOMBags") : root.Add("Bags");
        for (int bag = 1; bag <= _model.BagCount; ++bag) {
            XmlTag tag = list.Add(_isOld ? "Group" : "NumberedBag").Set("uuid", _model.Id(IdKind::Bag, bag));
            ListBricks(tag.Set("name", bag), bags[bag]);
        }
        // The loose bricks are listed last, and their element is written even when there are none.
        XmlTag loose = list.Add(_isOld ? "Group" : "LooseBag").Set("uuid", _model.Id(IdKind::Bag, PlacedBrick::LOOSE));
        ListBricks(loose.Set("name", "Loose bricks"), bags[PlacedBrick::LOOSE]);
    }

    void WriteAssembly(XmlTag tag, const Assembly& assembly) {
        const BrickList whole = assembly.Bricks();
        // A path grows a lot, so the camera follows it; a sub-build is easier to follow under a steady one.
        tag.Set("name", assembly.Name).Set("preferredFitting", assembly.IsPath ? "visible" : "subBuild");
        tag.Set("cameraType", "Standard");
        // The fitting of the assembly as a whole is taken unturned and without explosions; the
        // views of the steps work out their own.
        SetFrame(tag, "visibleFitting", Viewpoint(0, false).FrameAround(BoxesOf(whole, {})));

        BrickList visible;
        float yaw = 0;
        for (int index = 0; index < Count(assembly.Steps); ++index) {
            const BuildStep& step = assembly.Steps[index];
            const BrickList added = step.AllBricks();
            // A yaw given by the step wins over the one found, and either is carried on to the
            // next step. This has to come before the new bricks join the visible ones, as FindYaw
            // takes those for obstacles.
            yaw = step.Main.Yaw ? *step.Main.Yaw : FindYaw(step, visible, yaw, assembly.Yaw);
            // From here on the new bricks count as standing, so the views of this step frame them
            // too.
            Append(visible, added);
            XmlTag stepTag = Define(tag.Add("Step"), IdKind::Step, step.Number);
            const std::string name = step.Name.empty() ? fmt::format("{} {}", assembly.Name, index + 1) : step.Name;
            // Sub-builds are written in here, ahead of this step's own extra views, and therefore
            // take the lower view numbers.
            WriteStep(stepTag.Set("name", name), step);

            // The last step of a path is framed on the whole model whatever its file says.
            const bool isCloseUpAllowed = assembly.IsPath && index + 1 < Count(assembly.Steps);
            // A step seen at 180 in an assembly that is itself turned by 90 is written with a turn
            // of 90.
            WriteView(stepTag, step.Main, {visible, added, whole, yaw - assembly.Yaw, false, isCloseUpAllowed});
            for (const View& view : step.OtherViews) {
                // The kind of the view is the index, so the order must follow that of the enum.
                static constexpr std::array TAGS{"", "ExtraView", "RealSizeView", "EndOnHighView"};
                WriteView(AddView(stepTag, TAGS[int(view.Kind)]), view,
                          {visible, added, whole, view.Yaw.value_or(yaw) - assembly.Yaw});
            }
        }
        if (assembly.IsPath || !assembly.Copies.empty()) {
            // The start image shows the finished assembly, so the whole stands in for the visible
            // and the added bricks as well.
            WriteView(AddView(tag, "StartImageView"), {}, {whole, whole, whole, -assembly.Yaw, true});
        }
    }

    void WriteStep(XmlTag tag, const BuildStep& step) {
        // Pieces brought along are taken before the step's own bricks. Bricks of mounted
        // assemblies are not listed here, since the steps of the sub-build take them, and copies
        // are covered by their own elements.
        BrickList taken;
        for (const BrickList& brought : step.Brought) Append(taken, brought);
        Append(taken, step.Bricks);
        for (const int brick : taken) tag.Add("In").Set("brickRef", Reference(IdKind::Brick, brick));

        for (const Assembly& assembly : step.Mounted) {
            WriteAssembly(Define(tag.Add("SubBuild"), IdKind::Assembly, assembly.Number), assembly);
            for (const BrickList& copy : assembly.Copies) WriteCopy(tag.Add("MultiBuild"), assembly, copy);
        }
        // A step without behaviours gets no empty element.
        if (step.Behaviours.empty()) return;
        XmlTag behaviours = tag.Add("Behaviors");
        for (const std::string& behaviour : step.Behaviours) behaviours.Add(behaviour.c_str());
    }

    void WriteCopy(XmlTag tag, const Assembly& master, const BrickList& copy) const {
        tag.Set("name", master.Name).Set("masterSubBuildRef", Reference(IdKind::Assembly, master.Number));
        // Copies are matched to the master by position alone. A copy must therefore list its
        // bricks in the order in which Assembly::Bricks gives them, and may not have more of them
        // than the master.
        const BrickList originals = master.Bricks();
        for (int i = 0; i < Count(copy); ++i) {
            tag.Add("MultiBuildBrick")
                .Set("actualBrickRef", Reference(IdKind::Brick, copy[i]))
                .Set("originalBrickRef", Reference(IdKind::Brick, originals[i]));
        }
    }

    /// Each turn of the model costs the builder their place in it, so the model keeps its side while at least half of a
    /// step can be seen from there, and only then turns to the side that shows the step best. A side that would do as
    /// well is no reason to turn: a model sent round and back on neighbouring steps looks as if it were spinning.
    float FindYaw(const BuildStep& step, const BrickList& visible, float current, float assemblyYaw) const {
        // Steps that mount or bring whole pieces go back to the front, whatever side was shown
        // before.
        if (!step.Mounted.empty() || !step.Brought.empty()) return 0;
        // A brick that is pulled off counts twice, once in its place and once where it is shown.
        // Only what stood before the step can hide it; bricks of the same step do not hide each
        // other.
        const std::vector<Bounds> added = BoxesOf(step.Bricks, step.Main.Explosions);
        const std::vector<Bounds> obstacles = BoxesOf(visible, {});
        const auto hiddenFrom = [&](float yaw) {
            return Viewpoint(yaw - assemblyYaw, false).CountHidden(added, obstacles);
        };
        // With 4 boxes, 2 hidden ones keep the side (4 <= 4) and 3 make it turn (6 > 4). A step
        // without bricks keeps it too, as 0 <= 0.
        if (2 * hiddenFrom(current) <= Count(added)) return current;
        // The first of equally good sides is returned, so the current one stands at the head of
        // the list and the front comes next.
        return std::ranges::min({current, 0.0f, 180.0f, -90.0f, 90.0f}, {}, hiddenFrom);
    }

    XmlTag AddView(XmlTag parent, const char* kind) {
        return parent.Add(kind).Set("uuid", _model.Id(IdKind::View, ++_viewCount)).Set("name", kind);
    }

    void WriteView(XmlTag tag, const View& view, const Stage& stage) {
        // The frames come out in the space of the turned model, so the rotation written below must
        // be the yaw that is used here.
        const Viewpoint viewpoint(stage.Yaw, view.IsOrthographic);
        const auto frameAround = [&](const BrickList& bricks) {
            // A step may add nothing. A frame around no boxes would have infinite corners, so
            // everything visible is framed instead.
            std::vector<Bounds> boxes = BoxesOf(bricks.empty() ? stage.Visible : bricks, view.Explosions);
            for (const MotionArrow& arrow : view.Arrows)
                boxes.emplace_back(arrow.Place.Position, Vector3::One * 2 * arrow.Size);
            return viewpoint.FrameAround(boxes, stage.IsEdgeToEdge);
        };
        const Frame visible = frameAround(stage.Visible);
        tag.Set("cameraType", view.IsOrthographic ? "OrthographicFront" : "Standard");
        tag.Set("cameraFocusPoint", visible.Centre()).Set("cameraDistance", visible.Distance);
        tag.Set("rotation", Vector3(0, stage.Yaw, 0));
        SetFrame(tag, "visibleFitting", visible);
        const Frame added = frameAround(stage.Added);
        SetFrame(tag, "inBricksFitting", added);
        // CloseUp itself declines parts that are large enough to be seen, so the attribute is
        // absent from many steps that allow it.
        if (const auto closeUp = stage.IsCloseUpAllowed ? viewpoint.CloseUp(added, visible) : std::nullopt)
            SetFrame(tag, "rangeFitting", *closeUp);
        // The explosions and arrows of this view are framed along with the finished assembly.
        SetFrame(tag, "subBuildFitting", frameAround(stage.Whole));

        for (const Explosion& explosion : view.Explosions) WriteExplosion(tag, explosion, std::nullopt);
        if (!view.Ghosted.empty()) ListBricks(tag.Add("Ghosted").Set("opacity", GHOST_OPACITY), view.Ghosted);
        if (!view.Arrows.empty()) WriteMotionArrows(tag.Add("FunctionArrows"), view.Arrows);
    }

    static void SetFrame(XmlTag tag, const char* name, const Frame& frame) {
        const auto& [from, to, distance] = frame;
        // The corners are written as six numbers, bottom left first.
        tag.SetList(name, {from.x, from.y, from.z, to.x, to.y, to.z});
    }

    /// The boxes of bricks, and those of all exploded bricks where they are shown.
    std::vector<Bounds> BoxesOf(const BrickList& bricks, const std::vector<Explosion>& explosions,
                                Vector3 offset = {}) const {
        std::vector<Bounds> boxes;
        boxes.reserve(bricks.size());
        // Exploded bricks keep the box at their seat as well, so that a frame holds both ends of
        // their way.
        for (const int brick : bricks) boxes.emplace_back(_extents[brick].Center + offset, _extents[brick].Size());
        for (const Explosion& explosion : explosions) {
            // Offsets add up on the way down: a piece pulled up by 2 in one that is itself pulled
            // up by 2 is shown 4 above its seat. The file, in contrast, gets only each explosion's
            // own offset.
            Append(boxes, BoxesOf(explosion.Bricks, explosion.Nested, offset + explosion.Offset));
        }
        return boxes;
    }

    /// Old files list nested explosions side by side, each naming its parent.
    void WriteExplosion(XmlTag parent, const Explosion& explosion, std::optional<int> parentNumber) {
        // Kept in a local, because the nested explosions move the counter on before their parent
        // is done with its number.
        const int number = ++_explosionCount;
        XmlTag tag = Define(parent.Add("Explode"), IdKind::Explosion, number).Set("name", number);
        tag.Set("explosionPosition", explosion.Offset);
        if (_isOld && parentNumber) tag.Set("parentRef", *parentNumber);
        WriteExplodedParts(tag, explosion.Bricks);

        for (const PlacedJoint& foot : explosion.Arrows) {
            // Tangents are given in the space of the bone, so the direction of the pull is turned
            // back by the bone's rotation.
            const Quaternion toPart =
                _model.Bricks[foot.Brick].PoseOf(PartOf(foot), foot.Local->Bone).Rotation.Inverse();
            // Both tangents point the way that the part goes in.
            const Vector3 tangent = toPart * -explosion.Offset.Normalized();
            XmlTag arrow = tag.Add("Arrow");
            arrow.Set("boneRef", Reference(IdKind::Bone, BoneNumber(foot.Brick, foot.Part, foot.Local->Bone)));
            arrow.Set("position", JointOffsetOf(foot) + foot.Local->Place.Position).Set("headTip", "true");
            arrow.Set("headTangent", tangent).Set("tailTangent", tangent).Set("headOffset", -STUD_HEIGHT);
        }
        // If explosion 1 holds explosion 2, a new file has 2 inside the element of 1, while an old
        // one has it beside 1 with a parentRef of 1.
        for (const Explosion& nested : explosion.Nested) WriteExplosion(_isOld ? parent : tag, nested, number);
    }

    /// An arrow's position includes that of its bone, as seen from the bone before it.
    Vector3 JointOffsetOf(const PlacedJoint& foot) const {
        // The first bone has none before it, and rigid parts have no other.
        if (foot.Local->Bone == 0) return Vector3::Zero;
        const PlacedBrick& brick = _model.Bricks[foot.Brick];
        const Pose before = brick.PoseOf(PartOf(foot), foot.Local->Bone - 1);
        // With the bone before at x = 1 and unturned, and this one at x = 1.8, the offset is 0.8
        // along x.
        return before.Rotation.Inverse() * (brick.PoseOf(PartOf(foot), foot.Local->Bone).Position - before.Position);
    }

    const DesignPart& PartOf(const PlacedJoint& joint) const { return _model.Bricks[joint.Brick].Parts()[joint.Part]; }

    void WriteExplodedParts(XmlTag tag, const BrickList& bricks) const {
        std::vector<std::string> references;
        for (const int index : bricks) {
            const PlacedBrick& brick = _model.Bricks[index];
            for (int part = 0; part < Count(brick.Parts()); ++part) {
                // References are gathered for both forms: new files use each at once, old ones get
                // them joined at the end.
                references.push_back(Reference(IdKind::Part, Model::PartNumber(index, part)));
                if (!_isOld) tag.Add("Part").Set("partRef", references.back());
                // A part with two shapes is shown in the other one while it is handled on its own.
                const PartShape& shape = *brick.Parts()[part].Shape;
                // Only a brick that comes off alone changes its shape; in a larger piece it stays
                // as it is built in.
                if (!shape.Variant || bricks.size() > 1) continue;
                // The other shape is the plain one for a brick that uses the variant, and the
                // variant for one that does not.
                const int other = brick.Item.UsesVariant ? shape.Id : shape.Variant->Id;
                tag.Add("PartVariant").Set("partRef", references.back()).Set("variantID", Identifier(other));
            }
        }
        if (_isOld) tag.Add("Parts").Set("partRefs", Strings::Join(references, ","));
    }

    static void WriteMotionArrows(XmlTag list, const std::vector<MotionArrow>& arrows) {
        // Indexed by the kind of arrow, in the order of the enum.
        static constexpr std::array TAGS{"StraightArrow", "ArcArrow", "BarrelArrow"};
        for (const MotionArrow& arrow : arrows) {
            XmlTag tag = list.Add(TAGS[int(arrow.Kind)]).SetPose(arrow.Place).Set("widthScale", 0.7f);
            // Size is the length of a straight arrow and the radius of a curved one.
            if (arrow.Kind == MotionArrow::Shape::Straight) {
                tag.Set("length", arrow.Size);
            } else {
                tag.Set("radius", arrow.Size).Set("sweepAngle", ARROW_SWEEP);
            }
        }
    }

    // Groups and choices write their children and dependencies and stop there; only a node for an
    // instruction goes on to refer to one.
    void WriteNode(XmlTag parent, const FlowNode& node) const {
        static constexpr std::array TAGS{"BINode", "GraphNode", "ChoiceNode"};
        XmlTag tag = parent.Add(TAGS[int(node.Kind)]).Set("uuid", _model.NodeId(node.Name)).Set("name", node.Name);
        for (const FlowNode& child : node.Children) WriteNode(tag, child);
        for (const auto& [before, after] : node.Dependencies) {
            // Dependencies name their nodes, and the ids are derived from those names, so a name
            // must be spelt exactly as in its node.
            tag.Add("Dependency")
                .Set("predecessorRef", _model.NodeId(before))
                .Set("successorRef", _model.NodeId(after));
        }
        if (node.Kind != FlowNode::Role::Instruction) return;

        // The node is tied to its instruction by name alone, and the first instruction of that
        // name is taken.
        const auto instruction = std::ranges::find(_model.Instructions, node.Name, &Assembly::Name);
        if (instruction == _model.Instructions.end())
            throw ModelException("The flow names no instruction: " + node.Name);
        tag.Set("buildingInstructionRef", _model.Id(IdKind::Assembly, instruction->Number));
        // Pieces are counted over all steps of the path, so two steps that bring one piece each
        // are enough.
        std::size_t brought = 0;
        for (const BuildStep& step : instruction->Steps) brought += step.Brought.size();
        if (instruction->IsPath && brought > 1) tag.Add("Behaviors").Add("assembly");
    }

    const Model& _model;
    FileVersion _version;
    bool _isOld;
    /// By brick.
    std::vector<Bounds> _extents;
    // Raised before use, so the first view is number 1. It runs on through all assemblies of the
    // file, which keeps the uuids of views apart.
    int _viewCount = 0;
    int _explosionCount = 0;
};

} // namespace

// Print number 3 has the decoration 550103.
int DecorationIdOf(Print print) { return 550100 + int(print); }

// The brick must have a picture, as must every sticker of the model. Stickers with the same
// picture share one name, since the set holds each picture once; the first is "7001_1".
std::string StickerNameOf(const Model& model, int brick) {
    const Print picture = *model.Bricks[brick].Item.Picture;
    OrderedSet<Print> pictures;
    for (const int sticker : model.Stickers()) pictures.insert(*model.Bricks[sticker].Item.Picture);
    return fmt::format("{}_{}", STICKER_SHEET, IndexOf(pictures, picture) + 1);
}

std::string WriteInstructions(const Model& model, FileVersion version) {
    // A new writer for each call starts the counters afresh, so the same model and version give
    // the same ids again.
    return WriteXml("ZEMORA", [&](XmlTag root) { InstructionsWriter(model, version).Write(root); });
}

} // namespace QudaPlatform::Samples
