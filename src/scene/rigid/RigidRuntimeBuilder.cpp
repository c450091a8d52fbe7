/*
 * Converts rigid and joint records into shared runtime nodes in scene coordinates. The rigid nodes
 * come first, because BuildJointRuntimeNodes looks up both ends of a joint among them and shares
 * what it finds. For each joint it then reads the two axes, builds an orthonormal frame per side
 * and works out the gear's speed ratio. The nodes point into the records, which must therefore
 * outlive them.
 */
#include "scene/rigid/RigidRuntimeBuilder.h"

#include "engine/text/Numbers.h"

#include <algorithm>

namespace QudaPlatform::BrickConnectivity::RigidRuntimeBuilder {
namespace {

/// Unit length, or zero for a vector too short to have a direction.
Vector3 Unit(Vector3 vector) { return vector.Normalized(); }

/// The first vector that is long enough of `primary` x `first` and `primary` x `second`.
Vector3 CrossWithEither(Vector3 primary, Vector3 first, Vector3 second) {
    const Vector3 crossed = Vector3::Cross(primary, first);
    return crossed.SqrMagnitude() < 1e-6f ? Vector3::Cross(primary, second) : crossed;
}

const RigidData::Anchor* AnchorFor(const RigidData::Joint& joint, int side) {
    if (!joint.PhysicsAttribute) return nullptr;
    for (const auto& anchor : joint.PhysicsAttribute->Anchors) {
        // The first anchor for the side wins; later ones with the same side are ignored.
        if (anchor.Side == side) return &anchor;
    }
    return nullptr;
}

float GearSpeedRatio(const RigidData::Gear& gear) {
    // Both radii must be positive for either to count, which also keeps the divisor off zero: 8
    // and 24 give 0.333.
    if (gear.GearRadius1 > 1e-6f && gear.GearRadius2 > 1e-6f) return gear.GearRadius1 / gear.GearRadius2;
    if (gear.GearRatio > 1e-6f) return 1 / gear.GearRatio;
    return 1;
}

Vector3 JointAxis(Vector3 raw) {
    const Vector3 axis = MekUtils::MekAxisToVexel(raw);
    return axis.SqrMagnitude() > 1e-6f ? axis / axis.Magnitude() : axis;
}

} // namespace

std::optional<Vector3> TryParseVector(std::string_view text) {
    // Counting the commas first ensures that neither search below fails. In "1,2,3" they sit at 1
    // and 3, so the middle piece starts at 2 and is one character long.
    if (std::ranges::count(text, ',') != 2) return std::nullopt;
    const size_t first = text.find(',');
    const size_t second = text.find(',', first + 1);
    const auto x = Numbers::TryParse<float>(text.substr(0, first));
    const auto y = Numbers::TryParse<float>(text.substr(first + 1, second - first - 1));
    const auto z = Numbers::TryParse<float>(text.substr(second + 1));
    if (!x || !y || !z) return std::nullopt;
    return Vector3(*x, *y, *z);
}

Vector3 ParseAxis(std::string_view primary, std::string_view fallback) {
    if (const auto axis = TryParseVector(primary)) return *axis;
    return TryParseVector(fallback).value_or(Vector3::Zero);
}

JointDof Classify(std::string_view type) {
    if (type == "free") return JointDof::Free;
    if (type == "hinge") return JointDof::Hinge;
    if (type == "cylindrical") return JointDof::Cylindrical;
    return JointDof::Unknown;
}

JointAnchorRuntime BuildAnchorRuntime(const RigidData::Joint& joint, int side, std::string_view aStr,
                                      std::string_view zStr, std::string_view tStr) {
    if (const auto* anchor = AnchorFor(joint, side)) {
        if (!anchor->A.empty()) aStr = anchor->A;
        if (!anchor->Z.empty()) zStr = anchor->Z;
        if (!anchor->T.empty()) tStr = anchor->T;
    }
    const Vector3 a = ParseAxis(aStr, {});
    const Vector3 z = ParseAxis(zStr, {});
    const Vector3 t = TryParseVector(tStr).value_or(Vector3::Zero);

    const Vector3 mirroredA = MekUtils::MekAxisToVexel(a);
    // A zero or malformed axis ends up as the forward axis, so p has unit length from here on,
    // which the projection below relies on.
    const Vector3 p = mirroredA.SqrMagnitude() > 1e-8f ? Unit(mirroredA) : Vector3::Forward;

    Vector3 s = MekUtils::MekAxisToVexel(z);
    // A secondary axis almost parallel to p would leave next to nothing after the projection, so
    // another direction is chosen beforehand.
    if (s.SqrMagnitude() < 1e-8f || std::abs(Vector3::Dot(p, s)) > 0.999f)
        s = CrossWithEither(p, Vector3::Up, Vector3::Right);
    // Removes the part of s that lies along p. With p (0, 0, 1) and s (0, 0.6, 0.8) the dot
    // product is 0.8, which leaves (0, 0.6, 0), or (0, 1, 0) once normalized; y is then (-1, 0,
    // 0).
    s = s - p * Vector3::Dot(p, s);
    // The fallbacks come in the other order here.
    if (s.SqrMagnitude() < 1e-8f) s = CrossWithEither(p, Vector3::Right, Vector3::Up);
    s = Unit(s);

    Vector3 y = Vector3::Cross(p, s);
    if (y.SqrMagnitude() < 1e-8f) {
        y = Unit(CrossWithEither(p, Vector3::Forward, Vector3::Right));
        s = Unit(Vector3::Cross(y, p));
    } else {
        y = Unit(y);
    }
    // The struct takes AxisZ before AxisY, hence s before y. The position is mirrored in x as the
    // axes are: "1,2,3" becomes (-1, 2, 3).
    return {MekUtils::MekAxisToVexel(t), p, s, y};
}

RigidRuntimeMap BuildRigidRuntimeNodes(std::span<const RuntimeRigidData> rigids,
                                       const OrderedMap<std::string, Handle<Transform>>& transformMap) {
    RigidRuntimeMap nodes;
    const auto store = [&](const RigidData::Rigid* rigid, const Handle<Transform>& transform) {
        auto node = std::make_shared<RigidRuntimeNode>(RigidRuntimeNode{rigid, transform});
        nodes.insert_or_assign(rigid->Uuid, std::move(node));
    };
    for (const auto& entry : rigids) {
        const auto* found = Find(transformMap, entry.Rigid->Uuid);
        // A primary without a transform still gets a node, with a null one; BodyOf then returns
        // null for it and for its collapsed rigids.
        const Handle<Transform> transform = found ? *found : nullptr;
        store(entry.Rigid, transform);
        for (const auto* child : entry.ChildRigids) store(child, transform);
    }
    return nodes;
}

JointRuntimeNodes BuildJointRuntimeNodes(std::span<const RigidData::Joint* const> joints,
                                         const RigidRuntimeMap& rigidRuntimeMap) {
    JointRuntimeNodes nodes;
    for (const auto* joint : joints) {
        if (joint->RigidRefs.size() != 2) continue;
        const auto& refA = joint->RigidRefs[0];
        const auto& refB = joint->RigidRefs[1];
        const auto* rigidA = Find(rigidRuntimeMap, refA.RigidUuid);
        const auto* rigidB = Find(rigidRuntimeMap, refB.RigidUuid);
        if (!rigidA || !rigidB) continue;

        auto node = std::make_shared<JointRuntimeNode>();
        node->Data = joint;
        node->RigidA = *rigidA;
        node->RigidB = *rigidB;
        // These axes come from the references alone, whereas the anchors below may take texts from
        // the joint's attribute, so the two can differ. The raw form is kept because
        // RigidConstraintSolver tests and converts it itself.
        node->RawAxisA = ParseAxis(refA.A, refA.Z);
        node->RawAxisB = ParseAxis(refB.A, refB.Z);
        node->AxisA = JointAxis(node->RawAxisA);
        node->AxisB = JointAxis(node->RawAxisB);
        node->AnchorA = BuildAnchorRuntime(*joint, refA.Side, refA.A, refA.Z, refA.T);
        node->AnchorB = BuildAnchorRuntime(*joint, refB.Side, refB.A, refB.Z, refB.T);
        node->Dof = Classify(joint->Type);
        node->HasGear = joint->PhysicsAttribute && joint->PhysicsAttribute->Gear;
        if (node->HasGear) node->GearSpeedRatio = GearSpeedRatio(*joint->PhysicsAttribute->Gear);
        nodes.push_back(std::move(node));
    }
    return nodes;
}

} // namespace QudaPlatform::BrickConnectivity::RigidRuntimeBuilder
