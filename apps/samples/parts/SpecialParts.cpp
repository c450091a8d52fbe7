/*
 * Builds the elements that go beyond plain bricks, from window and flower to gear, hose and
 * sticker, out of simple meshes. Where one shape is enough, a function hands an id, a grid size
 * and a sculpting function to `Single`; those with two separately placed shapes call `ElementOf`
 * themselves. A sculpting function fills the part it is given with a mesh, the room it takes and
 * the seats and feet by which it joins others. Grid sizes count studs and plates, while mesh
 * measures are in units of ten millimetres, as `StickerOf` shows.
 */
#include "samples/parts/Sculpting.h"

#include "engine/core/Collections.h"

namespace QudaPlatform::Samples {

using namespace Meshes;

namespace {

constexpr float HOLE_HEIGHT = 0.56f;

Element Single(int id, std::string name, Vector3Int size, const std::function<void(PartShape&)>& sculpt) {
    return ElementOf(ShapeOf(id, std::move(name), sculpt), size);
}

/// A peg on the front or the back of a part, pointing away from it.
Pose PegAt(Vector3 position) { return {position, (position.z < 0 ? Yaw(180) : Quaternion()) * UpToFront()}; }

/// The outer frame of a window or a door, with its studs and sockets.
void SculptFrame(PartShape& part, Vector3Int size, float thickness) {
    // The posts start 0.05 below the top of the sill and end 0.1 below the top of the frame, so
    // that the boxes overlap without a gap. This needs a `thickness` above 0.1, or the posts would
    // stop short of the lintel.
    const float x = HalfOf(size.x);
    const float z = HalfOf(1);
    const float top = size.y * PLATE_HEIGHT;
    part.Shell = Merged({Box({-x, 0, -z}, {x, 0.2f, z}), Box({-x, top - thickness, -z}, {x, top, z}),
                         Box({-x, 0.15f, -z}, {thickness - x, top - 0.1f, z}),
                         Box({x - thickness, 0.15f, -z}, {x, top - 0.1f, z})});
    AddBlockRoom(part, size);
    AddStuds(part, size);
}

void SculptChest(PartShape& part, float lidDegrees) {
    const float half = HalfOf(2);
    const float rim = 2 * PLATE_HEIGHT;
    part.Shell = HollowPrism({{-half, 0}, {half, 0}, {half, rim}, {-half, rim}}, 2 * half, 0.2f);
    Outline vault = Arc({}, half, 0, 180, 10);
    for (Vector2& point : vault) point.y *= 0.75f;
    // The hinge lies on the upper back edge. The lid's own offset of `half` brings it back over
    // the middle of the chest, so that at 0 degrees it closes exactly and at any other angle it
    // swings about that edge.
    const Pose hinge{{0, rim, -half}, Quaternion::AngleAxis(-lidDegrees, {1, 0, 0})};
    const Pose lid = hinge * Pose{{0, 0, half}, Yaw(90)};
    Add(part.Shell, Moved(Prism(vault, 2 * half), lid));

    // The latch is placed in the hinge's space, 2 * `half` in front of it, and so opens with the
    // lid. The spheres added next are not moved by the hinge and stay in the chest.
    BundleMesh gold = Moved(Box({-0.14f, -0.2f, 2 * half - 0.06f}, {0.14f, 0.2f, 2 * half + 0.06f}), hinge);
    ForEachCell(2, 2, [&](Vector3 cell) { Add(gold, Sphere((cell * 0.8f).WithY(rim), 0.3f)); });
    part.ColourSurfaces = {std::move(gold)};
    AddBlockRoom(part, {2, 4, 2});
}

/// A toothed outline with a tooth on each of `teeth` spokes.
Outline Cog(int teeth, float inner, float outer) {
    Outline outline;
    // The gaps between the arcs become the flanks. With 12 teeth the pitch is 30 degrees: the
    // first tip runs from -5.1 to 5.1, the valley from 9.9 to 20.1, and the next tip starts at
    // 24.9.
    const float pitch = 360.0f / teeth;
    for (int i = 0; i < teeth; ++i) {
        Append(outline, Arc({}, outer, (i - 0.17f) * pitch, (i + 0.17f) * pitch, 1));
        Append(outline, Arc({}, inner, (i + 0.33f) * pitch, (i + 0.67f) * pitch, 1));
    }
    return outline;
}

/// Shares each vertex between the two bones, spaced evenly along y, that it lies between.
void SkinAlongY(PartShape& part, int boneCount, float start, float spacing) {
    // Needs at least two bones and a finished shell, because each vertex present now gets exactly
    // one entry of weights.
    for (int i = 0; i < boneCount; ++i) part.Bones.emplace_back(0, i == 0 ? 0 : start + i * spacing, 0);
    // The end bones stand at the outer ends of the fittings, not where the tube begins. For the
    // hose, the last one moves from 6.24 to 6.72, its full height.
    part.Bones.back().y += start;
    for (const Vector3& vertex : part.Shell.Vertices) {
        // With start and spacing both 0.48, a vertex at y = 1.2 gives 1.5 and is shared equally by
        // bones 1 and 2. Clamping ties everything below `start` to the first bone alone, so the
        // fitting stays stiff.
        const float along = Math::Clamp((vertex.y - start) / spacing, 0.0f, boneCount - 1.0f);
        // At the upper end `along` is `boneCount` - 1. Stopping one bone earlier keeps `lower` + 1
        // a valid index, and the share of 1 still gives that last bone the whole weight.
        const auto lower = std::uint16_t(std::min(int(along), boneCount - 2));
        const float share = along - lower;
        part.Shell.SkinWeights.push_back({{lower, std::uint16_t(lower + 1)}, {1 - share, share, 0, 0}});
    }
    // The bones are not turned at rest, so moving back by their position is the whole inverse.
    for (const Vector3& bone : part.Bones) part.Shell.BindPoses.push_back(Matrix4x4::Translate(-bone));
}

} // namespace

Element Window() {
    constexpr Vector3Int SIZE{2, 6, 1};
    const PartShape& frame = ShapeOf(610101, "Window frame", [&](PartShape& part) {
        SculptFrame(part, SIZE, 0.16f);
        // The bars start at z = 0.12, just in front of the pane, which is placed at 0.06 and
        // reaches 0.1.
        Add(part.Shell, Box({-0.05f, 0.15f, 0.12f}, {0.05f, 1.8f, 0.3f}));
        Add(part.Shell, Box({-0.7f, 0.93f, 0.12f}, {0.7f, 1.03f, 0.3f}));
    });
    const PartShape& pane = ShapeOf(
        610102, "Window pane", [](PartShape& part) { part.Shell = Box({-0.63f, 0, -0.04f}, {0.63f, 1.56f, 0.04f}); });
    return ElementOf({610100, SIZE, {{&frame}, {&pane, {{0, 0.2f, 0.06f}}, {1}}}}).With({ClearBlue});
}

Element Door() {
    constexpr Vector3Int SIZE{4, 12, 1};
    const PartShape& frame = ShapeOf(610201, "Door frame", [&](PartShape& part) { SculptFrame(part, SIZE, 0.36f); });
    const PartShape& leaf = ShapeOf(610202, "Door leaf", [](PartShape& part) {
        part.Shell = Merged({Box({-1.22f, 0, -0.08f}, {1.22f, 3.27f, 0.08f}), Sphere({0.95f, 1.55f, 0.17f}, 0.13f)});
        for (const float x : {-0.85f, 0.1f}) {
            // The panels are thicker than the leaf and stand out by 0.06 on both faces, whereas
            // the handle is on the front only.
            for (const float y : {0.35f, 1.8f}) Add(part.Shell, Box({x, y, -0.14f}, {x + 0.7f, y + 1.15f, 0.14f}));
        }
    });
    return ElementOf({610200, SIZE, {{&frame}, {&leaf, {{0, 0.2f, 0.1f}}, {1}}}});
}

Element Fence() {
    return Single(610300, "Fence", {4, 3, 1}, [](PartShape& part) {
        const float x = HalfOf(4);
        const float z = HalfOf(1);
        part.Shell = Merged({Box({-x, 0, -z}, {x, 0.2f, z}), Box({-x, 0.82f, -0.14f}, {x, BRICK_HEIGHT, 0.14f})});
        // Seven pickets, from x = -1.41 to 1.41. Each reaches 0.05 into the base and 0.03 into the
        // rail, so no gap shows at either end.
        for (int i = -3; i <= 3; ++i) Add(part.Shell, Moved(Cylinder(0.08f, 0.15f, 0.85f, 10), {{i * 0.47f, 0, 0}}));
        AddBlockRoom(part, {4, 3, 1});
    });
}

Element Flower() {
    return Single(610400, "Flower", {1, 1, 1}, [](PartShape& part) {
        part.Shell = Cylinder(0.29f, 0, PLATE_HEIGHT);
        for (int i = 0; i < 5; ++i) {
            // Neighbouring petals have their middles about 0.28 apart and are 0.31 wide, so they
            // just overlap into a closed ring.
            const Vector3 place = Yaw(72.0f * i) * Vector3(0, 0.22f, 0.24f);
            Add(part.Shell, Moved(Cylinder(0.155f, 0, 0.09f, 12), {place}));
        }
        AddBlockRoom(part, {1, 1, 1});
        AddStuds(part, {1, 1, 1});
    });
}

Element Mast() {
    return Single(610500, "Mast", {1, 12, 1}, [](PartShape& part) {
        part.Shell =
            Merged({Cylinder(HalfOf(1), 0, PLATE_HEIGHT), Cylinder(0.12f, 0.2f, 3.7f), Sphere({0, 3.68f, 0}, 0.16f)});
        AddBlockRoom(part, {1, 12, 1});
        // A flag with its hole on this peg reaches from 2.2 to 3.45 and so stays below the knob,
        // which begins at 3.52.
        part.AddPeg({{0, 2.2f, 0}});
    });
}

Element FoilFlag(Print picture) {
    const auto sculpt = [](PartShape& part) {
        constexpr float HALF_THICKNESS = 0.03f;
        const Outline cloth{{0.14f, 0}, {2.14f, 0}, {2.14f, 1.25f}, {0.14f, 1.25f}};
        part.Shell = Merged({Prism(cloth, 2 * HALF_THICKNESS), Cylinder(0.17f, 0, 1.25f)});
        // The back sheet is turned to face the other way, which mirrors x about the pole. Adding
        // 2.28 brings it back over the cloth: 0.14 becomes -0.14 and then 2.14.
        part.PrintSurfaces = {{"Foil_Front_1", Moved(Sheet(cloth), {{0, 0, HALF_THICKNESS}})},
                              {"Foil_Back_1", Moved(Sheet(cloth), {{2.28f, 0, -HALF_THICKNESS}, Yaw(180)})}};
        part.IsFoil = true;
        // The solid box starts at 0.4 rather than at the edge of the cloth, which leaves the
        // sleeve free to share its place with the pole.
        part.AddSolid({0.4f, 0, -HALF_THICKNESS}, {2.14f, 1.25f, HALF_THICKNESS});
        part.AddPegHole({});
    };
    return Single(610600, "Foil flag", {3, 4, 1}, sculpt).Showing(picture);
}

Element Ball() {
    return Single(610700, "Ball", {1, 3, 1}, [](PartShape& part) {
        part.Shell = Merged({Cylinder(0.3f, 0, 0.24f), Sphere({0, 0.56f, 0}, HalfOf(1))});
        AddBlockRoom(part, {1, 3, 1});
    });
}

Element Chest() {
    const auto sculpt = [](PartShape& part) {
        SculptChest(part, 0);
        // The open chest is a shape with its own id. It gets no variant itself, so the chain ends
        // there.
        part.Variant = &ShapeOf(610801, "Open chest", [](PartShape& open) { SculptChest(open, 55); });
    };
    return Single(610800, "Chest", {2, 4, 2}, sculpt).With({Gold});
}

Element AxlePlate() {
    constexpr Vector3Int SIZE{2, 1, 4};
    return Single(620100, "Axle plate", SIZE, [&](PartShape& part) {
        SculptBlock(part, SIZE);
        AddStuds(part, SIZE);
        // The front peg comes first and the back one second; the car picks its wheels' places by 0
        // and 1, so keep this order.
        for (const float side : {1, -1}) {
            part.AddPeg(PegAt({0, PLATE_HEIGHT / 2, side * 2 * STUD_PITCH}));
            // Reads the seat that `AddPeg` has just appended, so nothing may add another seat in
            // between. The shaft starts 0.05 inside the plate to leave no gap.
            Add(part.Shell, Moved(Cylinder(0.14f, -0.05f, 0.6f), part.Seats.back().Place));
        }
    });
}

Element Wheel() {
    static constexpr float RADIUS = 1;
    // Hub and tyre are turned on a vertical axis and then tipped to face the front. Raised by the
    // radius, the tyre touches y = 0; moved back by 0.4, its width of 0.04 to 0.76 is centred on
    // the footprint.
    const Pose upright{{0, RADIUS, -0.4f}, UpToFront()};
    const PartShape& hub = ShapeOf(620201, "Wheel hub", [](PartShape& part) {
        // The profile begins at 0.15 from the axis, which leaves an opening for the axle plate's
        // shaft of 0.14, and closes on the axis at 0.72, beyond the shaft's end at 0.6.
        const Outline dish{{0.15f, 0.04f}, {0.6f, 0.04f},  {0.6f, 0.7f},   {0.48f, 0.7f},
                           {0.42f, 0.56f}, {0.24f, 0.56f}, {0.24f, 0.72f}, {0, 0.72f}};
        part.Shell = Lathe(dish);
        part.AddPegHole({});
    });
    const PartShape& tyre = ShapeOf(620202, "Tyre", [](PartShape& part) {
        // The section is left open: its last point, at 0.6, lies behind the rim of the hub, which
        // has the same radius and reaches 0.7.
        const Outline section = Joined({{{0.6f, 0.04f}},
                                        Arc({RADIUS - 0.2f, 0.24f}, 0.2f, -90, 0, 4),
                                        Arc({RADIUS - 0.2f, 0.56f}, 0.2f, 0, 90, 4),
                                        {{0.6f, 0.76f}, {0.6f, 0.6f}}});
        part.Shell = Lathe(section, 32);
        part.AddSolid({-RADIUS, 0.04f, -RADIUS}, {RADIUS, 0.76f, RADIUS});
    });
    return ElementOf({620200, {3, 6, 1}, {{&hub, upright}, {&tyre, upright, {1}}}}).With({TyreBlack});
}

Element SteeringWheel() {
    return Single(620300, "Steering wheel", {2, 4, 1}, [](PartShape& part) {
        SculptBlock(part, {2, 1, 1});
        Add(part.Shell, Box({-0.16f, 0.25f, -0.3f}, {0.16f, 0.95f, 0}));
        const Pose tilted{{0, 0.95f, 0.1f}, Quaternion::AngleAxis(60, {1, 0, 0})};
        // Turning a full circle that lies 0.42 off the axis gives the ring. The cylinder runs 0.25
        // down from it to meet the column, and the spoke ends inside the ring.
        const BundleMesh wheel = Merged({Lathe(Arc({0.42f, 0}, 0.08f, -180, 180, 12)), Cylinder(0.12f, -0.25f, 0.06f),
                                         Box({-0.42f, -0.04f, -0.06f}, {0.42f, 0.04f, 0.06f})});
        Add(part.Shell, Moved(wheel, tilted));
    });
}

Element HoleBrick() {
    constexpr Vector3Int SIZE{2, 3, 1};
    return Single(620400, "Brick with hole", SIZE, [&](PartShape& part) {
        const float x = HalfOf(2);
        const float z = HalfOf(1);
        const Vector2 hole{0, HOLE_HEIGHT};
        // Two halves that overlap, so that their bevels leave no seam.
        const Outline left =
            Joined({{{-x, 0}, {0.06f, 0}}, Arc(hole, 0.25f, 284, 76, 12), {{0.06f, BRICK_HEIGHT}, {-x, BRICK_HEIGHT}}});
        // The arc runs from 284 down to 76 degrees, round the left of the hole, and ends at x =
        // 0.25 * cos 76, about 0.06, where the straight edges stand. With its turned copy, the
        // overlap is a strip 0.12 wide above and below the hole.
        const BundleMesh half = Prism(left, 2 * z);
        part.Shell = Merged({half, Moved(half, {{}, Yaw(180)})});
        AddBlockRoom(part, SIZE);
        AddStuds(part, SIZE);
        part.AddPeg({{0, HOLE_HEIGHT, 0}, UpToFront()});
    });
}

Element Axle(int length) {
    // The length is part of the id, so it has to stay below 100: 620600 belongs to the click pin.
    return Single(620500 + length, fmt::format("Axle {}", length), {1, 2, length}, [length](PartShape& part) {
        constexpr float REACH = 0.235f;
        constexpr float RIB = 0.085f;
        const float half = HalfOf(length);
        Outline cross;
        // Each quarter turn adds two corners of a tip and the inner corner towards the next arm,
        // so four arms make 12 points. The arm (1, 0) gives tips at x = 0.235 and an inner corner
        // at x = 0.085.
        for (Vector2 arm = {1, 0}; Count(cross) < 12; arm = Vector2::Perpendicular(arm)) {
            const Vector2 side = Vector2::Perpendicular(arm) * RIB;
            cross.insert(cross.end(), {arm * REACH - side, arm * REACH + side, arm * RIB + side});
        }
        part.Shell = Prism(cross, 2 * half);
        part.Length = length;
        part.AddPegHole({{}, UpToFront()});
        for (const float side : {1, -1}) {
            part.AddPeg(PegAt({0, 0, side * (half - 0.5f)}));
            // Taken as middle and size, each box runs from 0.4 to `half` - 0.5. The middle of the
            // axle stays free for the part it goes through, and the ends for what sits on the
            // pegs.
            part.Solids.emplace_back(Vector3(0, 0, side * (half - 0.1f) / 2), Vector3(0.4f, 0.4f, half - 0.9f));
        }
    });
}

Element ClickPin() {
    return Single(620600, "Click pin", {1, 2, 2}, [](PartShape& part) {
        // The first section, 0.24 in radius, fits the 0.25 hole of the brick, and the collar of
        // 0.32 stops it there.
        const Outline pin{{0, -0.4f},    {0.24f, -0.4f}, {0.24f, 0.4f}, {0.32f, 0.4f}, {0.32f, 0.5f},
                          {0.16f, 0.5f}, {0.16f, 1},     {0.26f, 1},    {0.26f, 1.2f}, {0, 1.2f}};
        part.Shell = Moved(Lathe(pin), {{}, UpToFront()});
        part.AddPegHole({{}, UpToFront()});
        // Only what stands out of the hole is solid; the plug from -0.4 to 0.4 shares the brick's
        // room.
        part.AddSolid({-0.26f, -0.26f, 0.4f}, {0.26f, 0.26f, 1.2f});
    });
}

Element Gear() {
    return Single(620700, "Gear", {3, 6, 1}, [](PartShape& part) {
        const BundleMesh boss = Moved(Cylinder(0.42f, 0, 0.44f), {{}, UpToFront()});
        part.Shell = Merged({Moved(Prism(Cog(12, 0.8f, 1.04f), 0.3f), {{0, 0, 0.22f}}), boss});
        part.AddPegHole({{}, UpToFront()});
        // The box reaches 0.9 from the axis, between the valleys at 0.8 and the tips at 1.04, so
        // the teeth can reach into those of a neighbour.
        part.AddSolid({-0.9f, -0.9f, 0}, {0.9f, 0.9f, 0.44f});
    });
}

Element Hose() {
    return Single(620800, "Hose", {1, 20, 1}, [](PartShape& part) {
        constexpr int BONES = 13;
        constexpr float FITTING = 0.48f;
        constexpr float SPACING = 0.48f;
        constexpr float TOP = 2 * FITTING + (BONES - 1) * SPACING;
        Outline tube;
        // Two rings of vertices for each bone, 0.24 apart, so that the tube bends smoothly between
        // bones.
        for (int i = 0; i <= 2 * (BONES - 1); ++i) tube.emplace_back(0.17f, FITTING + i * SPACING / 2);
        part.Shell = Merged({Cylinder(0.33f, 0, FITTING), Lathe(tube, 12), Cylinder(0.33f, TOP - FITTING, TOP)});
        SkinAlongY(part, BONES, FITTING, SPACING);
        part.AddSocket({});
        // This foot follows the last bone, which already stands at the upper end, so its own
        // position is zero.
        part.Feet.push_back({JointKind::Stud, {{}, Quaternion::AngleAxis(180, {1, 0, 0})}, BONES - 1});
    });
}

Element LightBrick() {
    constexpr Vector3Int SIZE{4, 4, 2};
    const auto sculpt = [&](PartShape& part) {
        const Vector3 half{HalfOf(4), 0, HalfOf(2)};
        const float split = 2 * PLATE_HEIGHT;
        part.Shell = Box((-half).WithY(split), half.WithY(2 * split));
        const Outline base{{-half.x, 0}, {half.x, 0}, {half.x, split}, {-half.x, split}};
        // The two spheres rise 0.4 into the upper box and are seen through it when the main colour
        // is clear.
        part.ColourSurfaces = {Merged({HollowPrism(base, 2 * half.z, 0.2f), Sphere({-0.8f, split + 0.1f, 0}, 0.3f),
                                       Sphere({0.8f, split + 0.1f, 0}, 0.3f)})};
        AddBlockRoom(part, SIZE);
        AddStuds(part, SIZE);
    };
    return Single(630100, "Light brick", SIZE, sculpt).With({DarkGrey});
}

Element LightTag() {
    const Element tile = PrintedTile(2, 2, Print::Spark);
    // Borrows `tile` by reference, so it has to run before this function returns.
    const auto sculpt = [&](PartShape& part) {
        SculptBlock(part, {2, 1, 2});
        part.PrintSurfaces = tile.Type->Parts.front().Shape->PrintSurfaces;
    };
    return Single(630200, "Light tag", {2, 1, 2}, sculpt).Showing(Print::Spark);
}

Element StickerOf(Vector2 size) {
    const Vector2Int millimetres = Vector2Int::Round(size * 10);
    // The mesh is made from the rounded millimetres, as the id is, so equal ids mean equal shapes:
    // 3.24 by 1.6 becomes 32 by 16 and 9032016. The height must stay below 1000 to keep out of the
    // width's digits.
    return Single(9000000 + millimetres.x * 1000 + millimetres.y, "Sticker", {}, [millimetres](PartShape& part) {
        part.Shell = Moved(Sheet(RoundedRectangle(millimetres.ToVector2() / 10, 0.08f)), {{}, UpToFront().Inverse()});
    });
}

std::string ItemNumberOf(const Element& element, Colour colour) {
    // Adding 1 keeps the first picture apart from no picture at all.
    const int picture = element.Picture ? int(*element.Picture) + 1 : 0;
    // Only the first accent counts. Colour 4 with accent 2 and the first picture gives 4 + 74 +
    // 101, so the number ends in 179.
    const int accent = element.Accents.empty() ? 0 : element.Accents.front();
    // The family and the size stay apart from the rest, which only has to differ between elements of one design.
    return fmt::format("{}{:03}", element.Type->Id, (colour + 37 * accent + 101 * picture) % 1000);
}

} // namespace QudaPlatform::Samples
