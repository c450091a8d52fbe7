/*
 * Sculpts the basic elements, from plain bricks to cones and curved walls. The public functions
 * choose a family and a size, and a function that fills in the shell, the solids and the joints
 * goes through Basic, which gives the shape its id and name. Blocks, parts with one side view and
 * round parts have shared helpers, so many functions supply little more than an outline. Sizes are
 * width in studs, height in plates and depth in studs; a part is centred on its footprint, stands
 * on y = 0 and has its front towards positive z.
 */
#include "samples/parts/Sculpting.h"

namespace QudaPlatform::Samples {

using namespace Meshes;

namespace {

// The value leads the id of a shape, and the later ones count up from the first. A family put in
// anywhere but at the end changes the ids of those after it.
enum class Family {
    Brick = 71,
    Plate,
    Tile,
    PrintedBrick,
    PrintedTile,
    Grille,
    TwoToneBrick,
    LargeBrick,
    Slope,
    SteepSlope,
    Overhang,
    Ridge,
    Wedge,
    Bow,
    Arch,
    RoundBrick,
    RoundPlate,
    RoundTile,
    Cone,
    Dome,
    RoundWall,
    FirTier,
};

/// The upright edge at the foot of a slope, which is just high enough to cover a stud.
constexpr float LIP = 0.2f;

// A plate 4 wide and 2 deep gets 72 * 10000 + 4 * 100 + 2 = 720402 and the name "Plate 2x4", depth
// first. Height is not in the id, so within a family it must follow from width and depth, both of
// which must stay below 100.
Element Basic(Family family, std::string_view name, Vector3Int size, const std::function<void(PartShape&)>& sculpt) {
    const int id = int(family) * 10000 + size.x * 100 + size.z;
    return ElementOf(ShapeOf(id, fmt::format("{} {}x{}", name, size.z, size.x), sculpt), size);
}

/// A block that is deeper than it is wide is the wide one, turned.
Element Block(Family family, std::string_view name, Vector3Int size, bool hasStuds) {
    // A 2x4 and a 4x2 thus share one shape and one id. The test is strict, so a square block is
    // not turned and the call recurs once at most.
    if (size.z > size.x) return Block(family, name, {size.z, size.y, size.x}, hasStuds).Facing(Right);
    return Basic(family, name, size, [&](PartShape& part) {
        SculptBlock(part, size);
        if (hasStuds) AddStuds(part, size);
    });
}

/// A part that is one side view, whose x runs to the front, all the way across.
BundleMesh AcrossWidth(const Outline& sideView, int width) {
    // The hollow stays lower than the lip, so that it does not break through a face that slants
    // down to it.
    return Moved(HollowPrism(sideView, 2 * HalfOf(width), LIP - BEVEL), {{}, Yaw(-90)});
}

Element SlopeOf(Family family, std::string_view name, Vector3Int size) {
    return Basic(family, name, size, [&](PartShape& part) {
        const float half = HalfOf(size.z);
        const float height = size.y * PLATE_HEIGHT;
        // The flat top reaches one pitch forward from the back, so only the rear row gets studs.
        // At depth 3 the rows lie at -1, 0 and 1 pitches and the brow near -0.5.
        const float brow = STUD_PITCH - half;
        part.Shell = AcrossWidth({{-half, 0}, {half, 0}, {half, LIP}, {brow, height}, {-half, height}}, size.x);
        // The room taken is the full block, including the space above the slanting face.
        AddBlockRoom(part, size);
        ForEachCell(size.x, size.z, [&](Vector3 cell) {
            if (cell.z < brow) part.AddStud(cell.WithY(height));
        });
    });
}

// `topFromFront` must start above the front foot and end at the back, as it continues an outline
// that has just run along the ground from back to front.
Element SmoothTop(Family family, std::string_view name, Vector3Int size, const Outline& topFromFront) {
    return Basic(family, name, size, [&](PartShape& part) {
        const float half = HalfOf(size.z);
        part.Shell = AcrossWidth(Joined({{{-half, 0}, {half, 0}}, topFromFront}), size.x);
        AddBlockRoom(part, size);
    });
}

bool FitsInCircle(Vector3 cell, int diameter) {
    // The whole stud must lie within the circle, not just its centre; the small margin lets in one
    // that touches the edge.
    return cell.Magnitude() + STUD_RADIUS < diameter * STUD_PITCH / 2 + 0.01f;
}

/// A round part with a hollow underside; `outside` runs from its lower edge up to the axis.
Element Round(Family family, std::string_view name, Vector3Int size, const Outline& outside, bool hasStuds) {
    return Basic(family, name, size, [&](PartShape& part) {
        const float bore = HalfOf(size.x) - 0.13f;
        const float height = size.y * PLATE_HEIGHT;
        // The profile starts on the axis at the ceiling of the hollow, goes out to the bore and
        // down to the rim, where `outside` takes over. The number of sides grows with the
        // diameter: 20 for 1, 44 for 4, and 48 from 5 up.
        part.Shell = Lathe(Joined({{{0, LIP}, {bore, LIP}, {bore, 0}}, outside}), std::min(12 + 8 * size.x, 48));
        ForEachCell(size.x, size.z, [&](Vector3 cell) {
            if (!FitsInCircle(cell, size.x)) return;
            part.AddSocket(cell);
            // One box for each cell that fits, which leaves the corners of the square footprint
            // free.
            part.Solids.emplace_back(cell.WithY(height / 2), Vector3(STUD_PITCH, height, STUD_PITCH));
            if (hasStuds) part.AddStud(cell.WithY(height));
        });
        const bool isPointed = family == Family::Cone || family == Family::Dome || family == Family::FirTier;
        // These families pass no studs of their own, and carry a single one on the axis at the tip
        // instead. Their outlines must therefore end in a flat top wide enough for it.
        if (isPointed) part.AddStud({0, height, 0});
        // Lets it stand on the middle stud of another round part; as the first foot, it is the one that is attached by.
        if (size.x > 1) part.Feet.insert(part.Feet.begin(), Joint{});
    });
}

Element Drum(Family family, std::string_view name, int diameter, int plates, bool hasStuds) {
    const float radius = HalfOf(diameter);
    const float height = plates * PLATE_HEIGHT;
    return Round(family, name, {diameter, plates, diameter}, {{radius, 0}, {radius, height}, {0, height}}, hasStuds);
}

Outline CentredRectangle(float halfWidth, float halfHeight) {
    return {{-halfWidth, -halfHeight}, {halfWidth, -halfHeight}, {halfWidth, halfHeight}, {-halfWidth, halfHeight}};
}

} // namespace

// Visits the centres row by row from the back, measured from the middle: a width of 4 gives -1.5,
// -0.5, 0.5 and 1.5 pitches. A width or depth of 0 visits nothing, which SculptBlock relies on.
void ForEachCell(int width, int depth, const std::function<void(Vector3)>& visit) {
    for (int z = 0; z < depth; ++z) {
        for (int x = 0; x < width; ++x) visit(Vector3(x - (width - 1) / 2.0f, 0, z - (depth - 1) / 2.0f) * STUD_PITCH);
    }
}

void AddBlockRoom(PartShape& part, Vector3Int size) {
    part.AddSolid({-HalfOf(size.x), 0, -HalfOf(size.z)}, {HalfOf(size.x), size.y * PLATE_HEIGHT, HalfOf(size.z)});
    ForEachCell(size.x, size.z, [&](Vector3 cell) { part.AddSocket(cell); });
}

void AddStuds(PartShape& part, Vector3Int size) {
    ForEachCell(size.x, size.z, [&](Vector3 cell) { part.AddStud(cell.WithY(size.y * PLATE_HEIGHT)); });
}

void SculptBlock(PartShape& part, Vector3Int size) {
    const float half = HalfOf(size.x);
    const float height = size.y * PLATE_HEIGHT;
    // The hollow ends ROOF below the top, which leaves that much material under the studs.
    part.Shell =
        HollowPrism({{-half, 0}, {half, 0}, {half, height}, {-half, height}}, 2 * HalfOf(size.z), height - ROOF);
    AddBlockRoom(part, size);

    const std::string kind = size.y == 1 ? "Plate" : "Brick";
    // Pins and tubes sit between the studs, so there is one fewer than cells in each direction. A
    // 4x1 has three pins, a 4x2 three tubes, and a 1x1 has neither.
    if (size.z == 1) {
        ForEachCell(size.x - 1, 1, [&](Vector3 cell) { part.Details.push_back({"Pins", kind + "Pin", cell}); });
    } else {
        ForEachCell(size.x - 1, size.z - 1,
                    [&](Vector3 cell) { part.Details.push_back({"Tubes", kind + "Tube", cell}); });
    }
}

Element Brick(int width, int depth) { return Block(Family::Brick, "Brick", {width, 3, depth}, true); }
Element Plate(int width, int depth) { return Block(Family::Plate, "Plate", {width, 1, depth}, true); }
Element Tile(int width, int depth) { return Block(Family::Tile, "Tile", {width, 1, depth}, false); }

// Goes to Basic and not to Block, which would turn a brick that is deeper than wide and take the
// picture off its front.
Element PrintedBrick(int width, int depth, Print picture) {
    const Vector3Int size{width, 3, depth};
    const auto sculpt = [&](PartShape& part) {
        SculptBlock(part, size);
        AddStuds(part, size);
        // Smaller than the face by the bevel, so that the picture stays on the flat part.
        const BundleMesh face = Sheet(CentredRectangle(HalfOf(width) - BEVEL, BRICK_HEIGHT / 2 - BEVEL));
        part.PrintSurfaces = {{"Face", Moved(face, {{0, BRICK_HEIGHT / 2, HalfOf(depth)}})}};
    };
    return Basic(Family::PrintedBrick, "Printed brick", size, sculpt).Showing(picture);
}

Element PrintedTile(int width, int depth, Print picture) {
    const Vector3Int size{width, 1, depth};
    const auto sculpt = [&](PartShape& part) {
        SculptBlock(part, size);
        const BundleMesh top = Sheet(CentredRectangle(HalfOf(width) - BEVEL, HalfOf(depth) - BEVEL));
        // A sheet is made facing the front; the inverse turn lays it face up on the tile.
        part.PrintSurfaces = {{"Top", Moved(top, {{0, PLATE_HEIGHT, 0}, UpToFront().Inverse()})}};
    };
    return Basic(Family::PrintedTile, "Printed tile", size, sculpt).Showing(picture);
}

Element Grille() {
    constexpr Vector3Int SIZE{2, 1, 1};
    return Basic(Family::Grille, "Grille", SIZE, [&](PartShape& part) {
        SculptBlock(part, SIZE);
        part.IsRibbed = true;
    });
}

Element TwoToneBrick(int width, int depth) {
    const Vector3Int size{width, 3, depth};
    return Basic(Family::TwoToneBrick, "Two-tone brick", size, [&](PartShape& part) {
        const Vector3 half{HalfOf(width), 0, HalfOf(depth)};
        const float split = BRICK_HEIGHT / 2;
        // The studs take the colour of the shell, which is therefore the upper half.
        part.Shell = Box((-half).WithY(split), half.WithY(BRICK_HEIGHT));
        const Outline lower{{-half.x, 0}, {half.x, 0}, {half.x, split}, {-half.x, split}};
        // The hollow lies wholly in the lower half and stops ROOF short of the split, so the upper
        // half stays solid.
        part.ColourSurfaces = {HollowPrism(lower, 2 * half.z, split - ROOF)};
        AddBlockRoom(part, size);
        AddStuds(part, size);
    });
}

Element LargeBrick(int width, int depth) {
    // Width and depth count double studs, so a 2x1 fills 4x2 ordinary cells, and the id holds the
    // doubled size. Six plates make it two bricks high.
    const Vector3Int size{2 * width, 6, 2 * depth};
    return Basic(Family::LargeBrick, "Large brick", size, [&](PartShape& part) {
        SculptBlock(part, size);
        // Drops the tubes that SculptBlock has just added but keeps its sockets, so the brick
        // still has one over each ordinary cell.
        part.Details.clear();
        ForEachCell(width, depth, [&](Vector3 cell) {
            // Doubling a cell's centre gives the middle of a group of 2x2 ordinary studs: for a
            // width of 2, -0.5 and 0.5 become -1 and 1 pitches.
            const Vector3 top = (cell * 2).WithY(2 * BRICK_HEIGHT);
            part.Details.push_back({"Knobs", "DoubleKnob", top});
            part.Seats.push_back({JointKind::Stud, {top}});
            part.AddSocket(cell * 2);
        });
    });
}

Element Slope(int width, int depth) { return SlopeOf(Family::Slope, "Slope", {width, 3, depth}); }
Element SteepSlope(int width) { return SlopeOf(Family::SteepSlope, "Steep slope", {width, 6, 2}); }

Element Overhang(int width) {
    const Vector3Int size{width, 3, 2};
    return Basic(Family::Overhang, "Overhang", size, [&](PartShape& part) {
        const float half = HalfOf(2);
        const float top = BRICK_HEIGHT;
        // The foot covers only the rear half; from there the front slants outwards up to a lip
        // below the top.
        part.Shell = AcrossWidth({{-half, 0}, {0, 0}, {half, top - LIP}, {half, top}, {-half, top}}, width);
        part.AddSolid({-HalfOf(width), 0, -half}, {HalfOf(width), top, 0});
        // The front half takes room only from one plate up, so the lowest plate under the slant
        // stays free. Sockets are likewise only in the rear row, while the studs cover both.
        part.AddSolid({-HalfOf(width), PLATE_HEIGHT, 0}, {HalfOf(width), top, half});
        ForEachCell(width, 1, [&](Vector3 cell) { part.AddSocket(cell.WithZ(-STUD_PITCH / 2)); });
        AddStuds(part, size);
    });
}

Element Ridge(int width) {
    const float half = HalfOf(2);
    return SmoothTop(Family::Ridge, "Ridge", {width, 3, 2}, {{half, LIP}, {0, BRICK_HEIGHT}, {-half, LIP}});
}

Element Wedge(int width) {
    return SmoothTop(Family::Wedge, "Wedge", {width, 2, 1}, {{HalfOf(1), LIP}, {-HalfOf(1), 2 * PLATE_HEIGHT}});
}

Element Bow(int width) {
    Outline curve = Arc({}, 1, 0, 90, 8);
    // Stretches a quarter of a unit circle over the part: its start (1, 0) lands on the front edge
    // at LIP, and its end (0, 1) on the back edge at two plates.
    for (Vector2& point : curve) point = {HalfOf(2) * (2 * point.x - 1), LIP + point.y * (2 * PLATE_HEIGHT - LIP)};
    return SmoothTop(Family::Bow, "Bow", {width, 2, 2}, curve);
}

Element Arch(int width) {
    const Vector3Int size{width, 3, 1};
    return Basic(Family::Arch, "Arch", size, [&](PartShape& part) {
        const float half = HalfOf(width);
        // Half the width of the opening, which leaves a pillar one pitch wide at each end.
        const float span = half - STUD_PITCH;
        Outline vault = Arc({}, 1, 180, 0, 14);
        // The arc runs from left to right to continue the outline. It is lowered by a hair, and
        // the clamp keeps its ends from sinking below the ground.
        for (Vector2& point : vault) point = {point.x * span, std::max(0.0f, point.y * 2 * PLATE_HEIGHT - 1e-4f)};
        const Outline front = Joined({{{-half, 0}}, vault, {{half, 0}, {half, BRICK_HEIGHT}, {-half, BRICK_HEIGHT}}});
        part.Shell = HollowPrism(front, 2 * HalfOf(1), LIP);
        // Above the opening only the top plate takes up room; the pillars get full-height boxes
        // and the only sockets.
        part.AddSolid({-half, 2 * PLATE_HEIGHT, -HalfOf(1)}, {half, BRICK_HEIGHT, HalfOf(1)});
        for (const float x : {-span - STUD_PITCH / 2 - CLEARANCE, span + STUD_PITCH / 2 + CLEARANCE}) {
            part.Solids.emplace_back(Vector3(x, BRICK_HEIGHT / 2, 0), Vector3(STUD_PITCH, BRICK_HEIGHT, STUD_PITCH));
            part.AddSocket({x, 0, 0});
        }
        AddStuds(part, size);
    });
}

Element RoundBrick(int diameter) { return Drum(Family::RoundBrick, "Round brick", diameter, 3, true); }
Element RoundPlate(int diameter) { return Drum(Family::RoundPlate, "Round plate", diameter, 1, true); }
Element RoundTile(int diameter) { return Drum(Family::RoundTile, "Round tile", diameter, 1, false); }

Element Cone(int diameter) {
    // The division is between integers: diameters 1, 2, 3 and 4 give 3, 6, 7 and 9 plates.
    const int plates = diameter == 1 ? 3 : std::max(6, 3 * diameter / 2 + 3);
    const float radius = HalfOf(diameter);
    const float height = plates * PLATE_HEIGHT;
    const Outline outside{{radius, 0}, {radius, LIP}, {0.29f, height}, {0, height}};
    return Round(Family::Cone, "Cone", {diameter, plates, diameter}, outside, false);
}

Element Dome(int diameter) {
    const int plates = diameter + 1;
    const float radius = HalfOf(diameter);
    const float height = plates * PLATE_HEIGHT;
    // The curve stops where a flat top still has room for the stud.
    Outline curve = Arc({}, radius, 0, std::acos(0.3f / radius) * Math::RAD_TO_DEG, 9);
    // Chosen so that the last point lands exactly on the full height. It must be worked out before
    // the loop, which changes that very point. The radius may not be less than 0.3, or the arc
    // cosine above has no value.
    const float stretch = (height - LIP) / curve.back().y;
    for (Vector2& point : curve) point.y = LIP + point.y * stretch;
    return Round(Family::Dome, "Dome", {diameter, plates, diameter}, Joined({{{radius, 0}}, curve, {{0, height}}}),
                 false);
}

Element FirTier(int diameter) {
    const float radius = HalfOf(diameter);
    const float height = 4 * PLATE_HEIGHT;
    // The top keeps 0.45 of the radius, so that the stud has a flat place to stand on.
    const Outline outside{{radius, 0}, {radius, 0.08f}, {radius * 0.45f, height}, {0, height}};
    return Round(Family::FirTier, "Fir tier", {diameter, 4, diameter}, outside, false);
}

Element RoundWall() {
    return Basic(Family::RoundWall, "Round wall", {3, 3, 3}, [](PartShape& part) {
        // The centre of the curve is the rear left corner of the 3x3 footprint, and the wall lies
        // between 2 and 3 pitches from it.
        const Vector3 hub{-1.5f * STUD_PITCH, 0, -1.5f * STUD_PITCH};
        const float outer = 3 * STUD_PITCH - CLEARANCE;
        // The inner arc runs backwards to close the outline. Stopping 0.2 degrees short at either
        // end leaves a gap to the next wall.
        const Outline plan = Joined({Arc({}, outer, 0.2f, 89.8f, 12), Arc({}, 2 * STUD_PITCH, 89.8f, 0.2f, 12)});
        part.Shell = Moved(Prism(plan, BRICK_HEIGHT), {hub.WithY(BRICK_HEIGHT / 2), UpToFront()});
        for (const Vector3 cell : {Vector3(1, 0, -1), Vector3(-1, 0, 1), Vector3(1, 0, 0), Vector3(0, 0, 1)}) {
            const Vector3 place = cell * STUD_PITCH;
            // True for the two cells at the bend, where the wall fills only part of the cell. They
            // get a box from 0.32 to 0.96 and no joints; the two end cells get a full box, a
            // socket and a stud.
            if (cell.x + cell.z > 0) {
                part.Solids.emplace_back(place.WithY(0.64f), Vector3(STUD_PITCH, 0.64f, STUD_PITCH));
                continue;
            }
            part.Solids.emplace_back(place.WithY(BRICK_HEIGHT / 2), Vector3(STUD_PITCH, BRICK_HEIGHT, STUD_PITCH));
            part.AddSocket(place);
            part.AddStud(place.WithY(BRICK_HEIGHT));
        }
    });
}

} // namespace QudaPlatform::Samples
