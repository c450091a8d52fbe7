/*
 * Sculpts the toy figure and its torch, mostly from spun outlines, cylinders and spheres, and
 * returns them as elements. The pieces stack through pegs: the hip's peg takes the body's hole,
 * the neck takes the head, the head takes the cap, and a hand takes the torch. As those holes lie
 * at the part's origin, a peg's position is also where the next part's origin goes.
 */
#include "samples/parts/Sculpting.h"

// Every part of the figure has its origin where it would turn, so that an animated rig can take its place. The figure
// looks along +z, and its left is +x.

namespace QudaPlatform::Samples {

using namespace Meshes;

namespace {

constexpr float HIP_HEIGHT = 1.05f;
// Together with HIP_HEIGHT this makes 1.28, exactly the four plates that FigureLegs gives as its
// height.
constexpr float WAIST_ABOVE_HIP = 0.23f;
constexpr float TORSO_HEIGHT = 1.2f;
constexpr float HEAD_RADIUS = 0.72f;
constexpr float HEAD_CENTRE = 0.66f;
constexpr float ARM_LENGTH = 0.75f;

const PartShape& Leg(int id, std::string name) {
    return ShapeOf(id, std::move(name), [](PartShape& part) {
        const float sole = -HIP_HEIGHT;
        // The arc ends at 45 degrees, where the boot still has a radius of about 0.27 and is open.
        // The leg's cylinder, 0.29 in radius, covers that opening.
        const Outline boot = Joined({{{0, sole}, {0.38f, sole}}, Arc({0, sole + 0.14f}, 0.38f, 0, 45, 3)});
        part.Shell = Merged({Lathe(boot), Cylinder(0.29f, sole + 0.2f, 0), Sphere({0, sole + 0.2f, 0.24f}, 0.2f)});
        // Ends at -0.2, where the hip's box begins, so that the two meet without overlapping once
        // both stand at HIP_HEIGHT.
        part.AddSolid({-0.38f, sole, -0.38f}, {0.38f, -0.2f, 0.38f});
        part.AddSocket({0, sole, 0});
    });
}

/// From the shoulder to the wrist of the arm on that side: outwards, down and forwards.
Vector3 ArmReach(float side) { return Vector3(side * 0.5f, -0.55f, 0.67f).Normalized() * ARM_LENGTH; }

const PartShape& Arm(int id, std::string name, float side) {
    return ShapeOf(id, std::move(name), [side](PartShape& part) {
        // Tilts the upright cylinder so that its far end lies at ArmReach, which is where
        // FigureTorso puts the hand.
        const Pose along{{}, Quaternion::FromToRotation(Vector3::Up, ArmReach(side))};
        part.Shell = Merged({Sphere({}, 0.25f), Moved(Cylinder(0.21f, 0, ARM_LENGTH), along)});
    });
}

} // namespace

Element FigureLegs() {
    const PartShape& hip = ShapeOf(640101, "Figure hip", [](PartShape& part) {
        const Outline belt =
            Joined({{{0, -0.25f}}, Arc({0.5f, 0}, 0.25f, -90, 0, 4), {{0.75f, WAIST_ABOVE_HIP}, {0, WAIST_ABOVE_HIP}}});
        part.Shell = Scaled(Lathe(belt), {1, 1, 0.68f});
        part.AddSolid({-0.75f, -0.2f, -0.4f}, {0.75f, WAIST_ABOVE_HIP, 0.4f});
        part.AddPeg({{0, WAIST_ABOVE_HIP, 0}});
    });
    return ElementOf({640100,
                      {2, 4, 1},
                      {{&hip, {{0, HIP_HEIGHT, 0}}},
                       {&Leg(640102, "Figure left leg"), {{STUD_PITCH / 2, HIP_HEIGHT, 0}}},
                       {&Leg(640103, "Figure right leg"), {{-STUD_PITCH / 2, HIP_HEIGHT, 0}}}}});
}

Element FigureTorso() {
    const PartShape& body = ShapeOf(640201, "Figure body", [](PartShape& part) {
        const Outline barrel =
            Joined({{{0, 0}, {0.75f, 0}}, Arc({0.2f, TORSO_HEIGHT - 0.55f}, 0.55f, 0, 90, 6), {{0, TORSO_HEIGHT}}});
        part.Shell = Scaled(Lathe(barrel), {1, 1, 0.68f});
        // The body's front is at z = 0.75 * 0.68 = 0.51, so buttons centred at 0.48 stand out by
        // 0.06.
        part.ColourSurfaces = {Merged({Sphere({0, 0.25f, 0.48f}, 0.09f), Sphere({0, 0.6f, 0.48f}, 0.09f)})};
        part.AddSolid({-0.75f, 0, -0.4f}, {0.75f, TORSO_HEIGHT, 0.4f});
        part.AddPegHole({});
        part.AddPeg({{0, TORSO_HEIGHT, 0}});
    });
    const PartShape& hand = ShapeOf(640204, "Figure hand", [](PartShape& part) {
        part.Shell = Sphere({0, 0, 0.08f}, 0.26f);
        part.AddPeg({{0, 0, 0.12f}});
    });
    const Vector3 left{0.66f, 0.86f, 0};
    const Vector3 right = left.WithX(-left.x);
    // The slots count the main colour as 0. The hands take 1 and the buttons 2, so the accents
    // below make them Peach and White; a caller's own With replaces both.
    const Design torso{640200,
                       {2, 4, 1},
                       {{&body, {}, {0, 2}},
                        {&Arm(640202, "Figure left arm", 1), {left}},
                        {&Arm(640203, "Figure right arm", -1), {right}},
                        {&hand, {left + ArmReach(1)}, {1}},
                        {&hand, {right + ArmReach(-1)}, {1}}}};
    return ElementOf(torso).With({Peach, White});
}

Element FigureHead() {
    const PartShape& head = ShapeOf(640300, "Figure head", [](PartShape& part) {
        const Vector3 centre{0, HEAD_CENTRE, 0};
        part.Shell = Sphere(centre, HEAD_RADIUS);
        for (const float side : {-1, 1}) Add(part.Shell, Sphere(centre.WithX(side * HEAD_RADIUS), 0.14f));
        // Slightly larger than the head, so that the picture lies in front of the shell and not in
        // the same surface.
        part.PrintSurfaces = {{"Face", Moved(SpherePatch(HEAD_RADIUS + 0.004f, 50), {centre})}};
        part.AddSolid({-0.5f, 0, -0.5f}, {0.5f, HEAD_CENTRE + 0.3f, 0.5f});
        part.AddPegHole({});
        // The cap's origin comes to y = 0.66 + 0.34 = 1, just above the solid box, which ends at
        // 0.96. The head's sphere is about 0.63 in radius there, so it fits inside the crown of
        // 0.7.
        part.AddPeg({centre + Vector3(0, 0.34f, 0)});
    });
    return ElementOf(head, {2, 4, 2}).Showing(Print::Face);
}

Element FigureCap() {
    const PartShape& cap = ShapeOf(640400, "Figure cap", [](PartShape& part) {
        const BundleMesh crown = Lathe(Joined({{{0, 0}}, Arc({}, 0.7f, 0, 90, 6)}));
        part.Shell = Merged({Scaled(crown, {1, 0.8f, 1}), Moved(Cylinder(0.56f, 0, 0.08f, 24), {{0, 0, 0.45f}}),
                             Sphere({0, 0.56f, 0}, 0.1f)});
        part.AddSolid({-0.5f, 0, -0.5f}, {0.5f, 0.56f, 0.5f});
        part.AddPegHole({});
    });
    return ElementOf(cap, {2, 2, 2});
}

Element Torch() {
    const PartShape& torch = ShapeOf(640500, "Torch", [](PartShape& part) {
        part.Shell = Lathe({{0, -0.5f}, {0.12f, -0.5f}, {0.12f, 0.35f}, {0.3f, 0.62f}, {0.3f, 0.74f}, {0, 0.74f}});
        part.AddPegHole({});
        part.AddStud({0, 0.74f, 0});
    });
    return ElementOf(torch, {1, 4, 1});
}

} // namespace QudaPlatform::Samples
