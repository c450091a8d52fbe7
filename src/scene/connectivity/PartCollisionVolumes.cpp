/*
 * Builds a part's collision volumes from its primitive description and tests whether the part
 * would collide if its brick stood at a given pose. CreateCollisionVolumes makes one child object
 * for each box, sphere or tube under a "CollisionPart" object and then registers their colliders
 * in one Colliders group. IsColliding goes through such a group, moves each collider's pose by
 * calculation alone and asks the physics engine what the slightly shrunken shape overlaps. Both
 * halves depend on the volumes being boxes and spheres at unit scale, since the test passes over
 * other collider types.
 */
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/text/Format.h"
#include "framework/helpers/FileHelpers.h"
#include "framework/logging/DivavEVELogCategories.h"
#include "framework/logging/TavoLogger.h"
#include "scene/ScenePart.h"
#include "scene/connectivity/BrickUtility.h"
#include "scene/connectivity/Colliders.h"
#include "scene/connectivity/MathUtils.h"
#include "scene/connectivity/PrimitiveXml.h"

namespace QudaPlatform {
namespace {

using namespace PrimitiveXml;

// The volumes carry their real sizes at unit scale, because the collision test reads sizes without scale.
void AddBox(SceneObject& object, Vector3 center, Vector3 size) {
    // Each call adds a further collider to the object, which is how a tube gets its four walls on
    // a single object.
    auto* box = object.AddComponent<BoxCollider>();
    box->Center = center;
    box->Size = size;
}

/// The volumes' own colliders, in the order they were made.
void Register(Colliders& group, SceneObject& object) {
    // The pose handed over is that of the volume's object. A box's own Center is not part of it,
    // so the four walls of a tube are registered with the same pose.
    for (Collider* collider : object.GetComponents<Collider>())
        group.AddCollider(false, -1, collider, object.GetTransform()->LocalPosition(),
                          object.GetTransform()->LocalRotation());
}

} // namespace

// Gives null only for an empty description. One without collision sections still gets its
// "CollisionPart" object, with an empty group.
Colliders* ScenePartGeometry::CreateCollisionVolumes(Transform& target, const std::string& metaXml,
                                                     float /*tolerance*/) {
    if (metaXml.empty()) {
        TavoLogger::LogInfo(DivavEVELogCategories::Model, "Meta XML not found for part ID '{0}'", target.ObjectName());
        return nullptr;
    }
    SceneObject* collisionPart = SceneObject::Create("CollisionPart", &target);
    collisionPart->GetTransform()->ResetLocalPose();
    auto* group = collisionPart->AddComponent<Colliders>();

    const XmlDocument document = GetXmlDocument(metaXml);
    // The root's children by name rather than by path, for which the XML library would read the text a second time.
    const XmlElement root = document.Root().Name() == "TAVOPrimitive" ? document.Root() : XmlElement();
    Transform& parent = *collisionPart->GetTransform();
    if (const XmlElement collision = root.Child("Collision")) {
        // Counts every child node, also those that are neither box nor sphere, so the number in a
        // name is the node's place in the section: Box, Sphere, Box become BoxCollider0,
        // SphereCollider1 and BoxCollider2. Tubes have a count of their own.
        int counter = -1;
        for (const XmlElement& node : collision.ChildNodes()) {
            ++counter;
            if (node.Name() == "Box") ConstructBoxCollider(node, parent, counter);
            if (node.Name() == "Sphere") ConstructSphereCollider(node, parent, counter);
        }
    }
    if (const XmlElement collisionAdd = root.Child("CollisionAdd")) {
        int counter = 0;
        for (const XmlElement& tube : collisionAdd.Children("Tube")) ConstructBooleanCollider(tube, parent, counter++);
    }
    // Runs last because Register copies each volume's local pose, which has to be final by then.
    for (Transform* volume : parent.Children()) Register(*group, *volume->GetSceneObject());
    return group;
}

void ScenePartGeometry::ConstructBoxCollider(const XmlElement& node, Transform& collisionParent, int counter) {
    // The file holds half sizes while a box collider takes full edge lengths: an sX of 0.4 becomes
    // 0.8.
    const Vector3 size{2 * Decimal(node, "sX"), 2 * Decimal(node, "sY"), 2 * Decimal(node, "sZ")};
    const Vector3 axis{Decimal(node, "ax"), Decimal(node, "ay"), Decimal(node, "az")};
    // Mirrored by way of its Euler angles, plus a half turn: the same box, which primitive files are made for.
    const Vector3 euler = Quaternion::AngleAxis(Decimal(node, "angle"), axis).EulerAngles();
    SceneObject* object = SceneObject::Create("BoxCollider" + std::to_string(counter), &collisionParent);
    // With an angle of 0 the Euler angles are all 0 and the box gets (0, -180, 0), a half turn
    // about y that maps it onto itself.
    object->GetTransform()->SetLocalPositionAndRotation(PrimitiveXml::Position(node),
                                                        Quaternion::Euler(-euler.x, -180 - euler.y, euler.z));
    AddBox(*object, Vector3::Zero, size);
}

void ScenePartGeometry::ConstructSphereCollider(const XmlElement& node, Transform& collisionParent, int counter) {
    SceneObject* object = SceneObject::Create("SphereCollider" + std::to_string(counter), &collisionParent);
    object->GetTransform()->SetLocalPosition(PrimitiveXml::Position(node));
    object->AddComponent<SphereCollider>()->Radius = Decimal(node, "radius");
}

// Approximates a hollow tube by four boxes around its z axis, so that something can still stand in
// the hole. `length` is half the tube's length, hence the doubling.
void ScenePartGeometry::ConstructBooleanCollider(const XmlElement& tubeNode, Transform& collisionParent, int counter) {
    const float outer = Decimal(tubeNode, "outerRadius");
    const float inner = Decimal(tubeNode, "innerRadius");
    const float length = Decimal(tubeNode, "length");
    const Vector3 axis{-Decimal(tubeNode, "ax"), Decimal(tubeNode, "ay"), Decimal(tubeNode, "az")};
    SceneObject* object = SceneObject::Create("BoolTubeCollider_" + std::to_string(counter), &collisionParent);
    // The tube turns by +angle about the mirrored axis, unlike the connection fields; primitive files rely on it.
    object->GetTransform()->SetLocalPositionAndRotation(PrimitiveXml::Position(tubeNode),
                                                        Quaternion::AngleAxis(Decimal(tubeNode, "angle"), axis));
    // With outer 0.4 and inner 0.2 the wall is 0.2 thick and its middle lies at 0.3, so each box
    // reaches from 0.2 to 0.4. The boxes are 0.4 wide and leave a square hole of that width, with
    // the four outer corners open.
    const float wall = outer - inner;
    const float middle = inner + wall / 2;
    AddBox(*object, {middle, 0, 0}, {wall, 2 * inner, 2 * length});
    AddBox(*object, {-middle, 0, 0}, {wall, 2 * inner, 2 * length});
    AddBox(*object, {0, middle, 0}, {2 * inner, wall, 2 * length});
    AddBox(*object, {0, -middle, 0}, {2 * inner, wall, 2 * length});
}

// Tests the part as if its brick stood at `brickLocalToWorld`, without moving any object.
// `colliders` receives what was met and `hits` how many entries were written. With `earlyOut` the
// first collision returns true at once, with `hits` still 0 and the output untouched.
bool ScenePart::IsColliding(const ScenePart& part, const Matrix4x4& brickLocalToWorld, std::span<Collider*> colliders,
                            int& hits, const SceneBrickSet* ignoredBricks, bool earlyOut) {
    hits = 0;
    const QudaPlatform::Colliders* group = part.Colliders;
    if (!group) return false;
    const Transform& partTransform = *part.GetTransform();
    const Matrix4x4 partMatrix =
        brickLocalToWorld *
        Matrix4x4::TRS(partTransform.LocalPosition(), partTransform.LocalRotation(), partTransform.LocalScale());
    // Takes the part's present world pose out of the collider's, so that only the collider's place
    // on the part remains. If the part is now at x 2, its collider at x 3 and the tested pose puts
    // the part at x 10, the collider is tested at x 11.
    const Matrix4x4 intoPart = partTransform.WorldToLocalMatrix();
    const QueryFilter filter{BrickUtility::IgnoreMask() & AdditionalIgnoreMask, false};

    // A set, because one collider may overlap several volumes of the part and must be reported
    // once.
    OrderedSet<Collider*> found;
    bool colliding = false;
    // Every query writes into this one shared buffer, so `met` holds only until the next volume is
    // tested and has to be copied into `found` before that.
    const std::span<Collider*> buffer = BrickUtility::ColliderBuffer();
    for (Collider* collider : group->AllColliders) {
        if (!collider) continue;
        // Where the collider sits on the part, through every object between them.
        const Matrix4x4 colliderMatrix = partMatrix * intoPart * collider->GetTransform()->LocalToWorldMatrix();
        const Vector3 center = colliderMatrix.MultiplyPoint(collider->Center);
        CollisionShape volume;
        // Each half size and radius is reduced by CollisionEpsilon, so that neighbours which
        // merely touch do not count as colliding.
        if (const auto* box = dynamic_cast<const BoxCollider*>(collider))
            volume = CollisionShape::Box(center, box->Size * 0.5f - Vector3::One * CollisionEpsilon,
                                         MathUtils::MatrixToQuaternion(colliderMatrix));
        else if (const auto* sphere = dynamic_cast<const SphereCollider*>(collider))
            volume = CollisionShape::Sphere(center, sphere->Radius - CollisionEpsilon);
        else
            continue;

        const std::span<Collider*> met =
            BrickUtility::InCreationOrder(buffer, Physics::Overlap(volume, buffer, filter));
        for (const Collider* hit : met) {
            const ScenePart* other = hit->GetComponentInParent<ScenePart>(true);
            // Colliders that belong to no part, or to the tested part itself, do not make a
            // collision.
            if (!other || other == &part) continue;
            if (ignoredBricks && ignoredBricks->contains(Handle<SceneBrick>(other->Brick()))) continue;
            if (earlyOut) return true;
            colliding = true;
            // One foreign collider settles the matter for this volume. Everything the volume met
            // is then added, including colliders that the checks above passed over.
            found.insert(met.begin(), met.end());
            break;
        }
    }

    for (Collider* collider : found) {
        // With 5 colliders found and room for 3, three are written, the warning names both numbers
        // and the result is still true.
        if (hits == static_cast<int>(colliders.size())) {
            Log::Warning(
                Format("Collider buffer is too small for output collisions. Required size {0}. Buffer size {1}",
                       found.size(), colliders.size()));
            break;
        }
        colliders[hits++] = collider;
    }
    return colliding;
}

} // namespace QudaPlatform
