/*
 * Builds the figure's bones and meshes in code and registers the result as the rig template.
 * `BuildRig` starts at the hips and works outwards through legs, spine, arms and head; the helpers
 * create the nodes, and the ones that matter later are stored in `TokkelAnimationComponent`. Body
 * shapes are profiles that `Sculpture` turns round the vertical axis, and the face is a curved
 * grid laid over the head. Clips find the bones by path, such as "Hips/Spine/LeftArm", so renaming
 * or moving a bone here breaks the tracks that name it.
 */
#include "visualizer/figure/FigureAssets.h"

#include "engine/graphics/renderers/Renderer.h"
#include "engine/scene/ObjectTemplate.h"
#include "visualizer/figure/TokkelinAnimationDriver.h"

namespace QudaPlatform {
namespace {

// The rig stands on the origin and looks along +z. Its meshes have the shapes, pivots and names of the figure's parts.

constexpr float LEG_LENGTH = FigureAssets::HIPS.y;
// Both the top of the belt and the foot of the spine, so that hips and torso meet.
constexpr float WAIST = 0.23f;
// Larger than the height of the head's centre, so the head reaches 0.06 below the neck's pivot and
// leaves no gap above the torso.
constexpr float HEAD_RADIUS = 0.72f;
constexpr Vector3 HEAD_CENTER{0, 0.66f, 0};
/// Hips and torso are less deep than wide.
constexpr Vector3 BODY_SCALE{1, 1, 0.68f};

/// Points of (radius, height), from the bottom up. One that comes twice makes an edge.
using Profile = std::vector<Vector2>;

// Adds 13 points, both ends included, between `before` and `after`. At 0 degrees a point lies
// straight outwards from the centre, at 90 straight above it; -90 to 90 round the origin gives a
// whole ball.
Profile WithArc(Profile before, Vector2 center, float radius, float fromDegrees, float toDegrees,
                const Profile& after = {}) {
    constexpr int STEPS = 12;
    for (int step = 0; step <= STEPS; ++step) {
        const float angle = Math::Lerp(fromDegrees, toDegrees, static_cast<float>(step) / STEPS) * Math::DEG_TO_RAD;
        before.push_back(center + Vector2(std::cos(angle), std::sin(angle)) * radius);
    }
    Append(before, after);
    return before;
}

/// Collects turned shapes into one mesh.
class Sculpture {
public:
    // Adds a ring of 28 vertices for each profile point and joins it to the ring below. A repeated
    // point gives two rings in one place that share no vertices, so normals are not smoothed
    // across them and the edge stays sharp. Profiles must run upwards, or the faces would point
    // inwards.
    Sculpture& Turn(const Profile& profile, Vector3 at = {}, Quaternion rotation = {}, Vector3 scale = Vector3::One) {
        constexpr uint32_t SIDES = 28;
        const auto first = static_cast<uint32_t>(_data.Vertices.size());
        for (uint32_t row = 0; row < profile.size(); ++row) {
            for (uint32_t side = 0; side < SIDES; ++side) {
                const Vector3 point =
                    Quaternion::Euler(0, 360.0f * side / SIDES, 0) * Vector3(0, profile[row].y, profile[row].x);
                // Scaled first, along the shape's own axes, then rotated, then moved.
                _data.Vertices.push_back(at + rotation * Vector3::Scale(point, scale));
                const uint32_t here = first + row * SIDES + side;
                // The remainder closes the ring: after side 27 comes side 0.
                const uint32_t next = first + row * SIDES + (side + 1) % SIDES;
                // The first row has no ring below; subtracting there would reach into the shape
                // before or under zero.
                if (row > 0) AddQuad(next, here, here - SIDES, next - SIDES);
            }
        }
        return *this;
    }

    Sculpture& Ball(Vector3 center, float radius) { return Turn(WithArc({}, {}, radius, -90, 90), center); }

    /// The part of the head that a face is printed on.
    Sculpture& Face() {
        // A grid of 11 by 11 vertices. Their indices count from 0 and only they get texture
        // coordinates, so the face needs a `Sculpture` of its own.
        constexpr uint32_t CELLS = 10;
        for (uint32_t here = 0; here < (CELLS + 1) * (CELLS + 1); ++here) {
            const uint32_t column = here % (CELLS + 1), row = here / (CELLS + 1);
            const Vector2 uv = Vector2(static_cast<float>(column), static_cast<float>(row)) / CELLS;
            // Covers 50 degrees to each side: the middle of the texture looks straight ahead, and
            // its lower edge 50 degrees down.
            const Quaternion direction = Quaternion::Euler(50 - 100 * uv.y, 100 * uv.x - 50, 0);
            // Slightly outside the head, or the two surfaces would flicker through each other.
            _data.Vertices.push_back(HEAD_CENTER + direction * Vector3::Forward * (HEAD_RADIUS + 0.008f));
            _data.Uvs[0].emplace_back(uv.x, uv.y, 0, 0);
            // The first column and row only serve as corners. Vertex 12 makes the first cell, from
            // 12, 11, 0 and 1.
            if (uv.x > 0 && uv.y > 0) AddQuad(here, here - 1, here - CELLS - 2, here - CELLS - 1);
        }
        return *this;
    }

    Ref<Mesh> Build() const {
        const auto mesh = Make<Mesh>(_data);
        mesh->RecalculateNormals();
        return mesh;
    }

private:
    void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        // Two triangles along the diagonal from `a` to `c`. The order of the corners decides which
        // side is the front.
        _data.Indices.insert(_data.Indices.end(), {a, b, c, a, c, d});
    }

    MeshData _data;
};

Transform* AddNode(Transform* parent, std::string name, Vector3 position = {}) {
    Transform* node = SceneObject::Create(std::move(name), parent)->GetTransform();
    node->SetLocalPosition(position);
    return node;
}

void AddSurface(Transform* parent, std::string name, const Sculpture& shape) {
    MeshRenderer::AddTo(*AddNode(parent, std::move(name))->GetSceneObject(), shape.Build(), nullptr);
}

Transform* AddMesh(Transform* bone, const Sculpture& shell) {
    // The bone "LeftLeg" gets "LeftLegMesh", with the renderer on a child called "Shell".
    Transform* mesh = AddNode(bone, bone->ObjectName() + "Mesh");
    AddSurface(mesh, "Shell", shell);
    return mesh;
}

Transform* AddHandMesh(Transform* hand) {
    Transform* node = AddNode(hand, hand->ObjectName() + "Mesh");
    auto* renderer = node->GetSceneObject()->AddComponent<SkinnedMeshRenderer>();
    renderer->SharedMesh = Sculpture().Ball({0, 0, 0.08f}, 0.26f).Build();
    MeshData& data = renderer->SharedMesh->Edit();
    // Ties the vertices fully to the one bone. The bind pose is the identity because the ball is
    // modelled in the hand's own space.
    data.BoneWeights.assign(data.Vertices.size(), {.Weights = {1}});
    data.BindPoses = {Matrix4x4::Identity};
    renderer->Bones = {hand};
    return node;
}

/// The leg's mesh, and its foot. Left is +1.
std::pair<Transform*, Transform*> AddLeg(Transform* hips, const std::string& name, float side) {
    Transform* leg = AddNode(hips, name + "Leg", {side * 0.4f, 0, 0});
    // A flat sole with a sharp rim, then a foot that narrows from 0.38 to about 0.29, the width of
    // the leg above it.
    const Profile profile = WithArc({{0, 0}, {0.38f, 0}, {0.38f, 0}}, {0, 0.14f}, 0.38f, 0, 40,
                                    {{0.29f, 0.39f}, {0.29f, LEG_LENGTH}, {0, LEG_LENGTH}});
    // The pivot is at the hip, so the shape is moved down by the leg's length to stand on the
    // ground.
    const Vector3 sole{0, -LEG_LENGTH, 0};
    return {AddMesh(leg, Sculpture().Turn(profile, sole).Ball(sole + Vector3(0, 0.2f, 0.24f), 0.2f)),
            AddNode(leg, name + "FootAttachments", sole)};
}

/// The arm's mesh, and its hand.
std::pair<Transform*, Transform*> AddArm(Transform* spine, const std::string& name, float side) {
    Transform* arm = AddNode(spine, name + "Arm", {side * 0.66f, 0.86f, 0});
    // Normalised first, so that the hand is 0.75 from the shoulder, which is also the length of
    // the tube below.
    const Vector3 reach = Vector3(side * 0.5f, -0.55f, 0.67f).Normalized() * 0.75f;
    // The tube is modelled upright and has to be tipped into the arm's direction.
    const Quaternion along = Quaternion::FromToRotation(Vector3::Up, reach);
    return {AddMesh(arm, Sculpture().Ball({}, 0.25f).Turn({{0.21f, 0}, {0.21f, 0.75f}}, {}, along)),
            AddNode(arm, name + "Hand", reach)};
}

void AddHead(TokkelAnimationComponent& rig, Transform* spine) {
    // A sibling of the neck at the same place, so clips that turn the neck do not move it.
    rig.NeckAttachments = AddNode(spine, "NeckAttachments", FigureAssets::NECK);
    rig.Neck = AddNode(spine, "Neck", FigureAssets::NECK);
    rig.Head = AddNode(rig.Neck, "Head");
    rig.HeadAttachments = AddNode(rig.Head, "HeadAttachments");
    const Vector3 ear{HEAD_RADIUS, 0, 0};
    rig.HeadMesh = AddMesh(
        rig.Head,
        Sculpture().Ball(HEAD_CENTER, HEAD_RADIUS).Ball(HEAD_CENTER + ear, 0.14f).Ball(HEAD_CENTER - ear, 0.14f));
    AddSurface(AddNode(rig.HeadMesh, "DecorationSurfaces"), "Face", Sculpture().Face());
}

void AddUpperBody(TokkelAnimationComponent& rig, Transform* hips) {
    Transform* spine = AddNode(hips, "Spine", {0, WAIST, 0});
    rig.Torso = AddNode(spine, "Torso", {0, 0.8f, 0});
    // Straight up to 0.65, then rounded inwards to a flat top at 1.2, the height of the neck.
    const Profile barrel = WithArc({{0, 0}, {0.75f, 0}, {0.75f, 0}}, {0.2f, 0.65f}, 0.55f, 0, 90, {{0, 1.2f}});
    rig.TorsoMesh = AddMesh(spine, Sculpture().Turn(barrel, {}, {}, BODY_SCALE));
    // The torso's front is at 0.75 * 0.68 = 0.51, so the two balls stand out by 0.06.
    AddSurface(AddNode(rig.TorsoMesh, "ColourChangeSurfaces"), "Exp_ColorChange_1",
               Sculpture().Ball({0, 0.25f, 0.48f}, 0.09f).Ball({0, 0.6f, 0.48f}, 0.09f));
    std::tie(rig.LeftArmMesh, rig.LeftHand) = AddArm(spine, "Left", 1);
    std::tie(rig.RightArmMesh, rig.RightHand) = AddArm(spine, "Right", -1);
    // Needs the hand that `AddArm` has just stored.
    rig.LeftHandMesh = AddHandMesh(rig.LeftHand);
    rig.RightHandMesh = AddHandMesh(rig.RightHand);
    AddHead(rig, spine);
}

void BuildRig(SceneObject& root) {
    auto& rig = *root.AddComponent<TokkelAnimationComponent>();
    // Beside the hips and not below them, so it keeps the rest position while clips move the hips.
    rig.HipOffset = AddNode(root.GetTransform(), "HipOffset", FigureAssets::HIPS);
    Transform* hips = AddNode(root.GetTransform(), "Hips", FigureAssets::HIPS);
    const Profile belt = WithArc({{0, -0.25f}}, {0.5f, 0}, 0.25f, -90, 0, {{0.75f, WAIST}, {0.75f, WAIST}, {0, WAIST}});
    rig.HipMesh = AddMesh(hips, Sculpture().Turn(belt, {}, {}, BODY_SCALE));
    std::tie(rig.LeftLegMesh, rig.LeftFootAttachments) = AddLeg(hips, "Left", 1);
    std::tie(rig.RightLegMesh, rig.RightFootAttachments) = AddLeg(hips, "Right", -1);
    AddUpperBody(rig, hips);
    // Sits on the root because the paths in the clips begin at its child "Hips".
    rig.Animator = root.AddComponent<Animator>();
    rig.Animator->SetController(FigureAssets::CreateController());
}

const RegisteredTemplate RIG{FigureAssets::RIG, BuildRig, TypeOf<TokkelAnimationComponent>()};

} // namespace
} // namespace QudaPlatform
