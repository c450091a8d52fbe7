/*
 * Draws gear and hinge joints as gizmo lines in world space. OnDrawGizmos runs the passes that are
 * switched on; each walks the joints, gets both ends from EndsOf and skips a joint that has none.
 * DrawThickLine, DrawArrow and DrawCircle use whatever colour Gizmos::SetColor was last given, so
 * a pass must set it before calling them.
 */
#include "scene/rigid/RigidConstraintDebugVisualizer.h"

#include "engine/text/Format.h"

namespace QudaPlatform::BrickConnectivity {
namespace {

constexpr Color YELLOW{1, 235 / 255.0f, 4 / 255.0f, 1};
constexpr Color CYAN{0, 1, 1, 1};
constexpr Color MAGENTA{1, 0, 1, 1};
constexpr Color GREEN{0, 1, 0, 1};

bool IsHinge(const JointRuntimeNode& joint) { return joint.Data->Type == "hinge"; }

/// A unit vector across `direction`: against up, or against right where up is too near.
Vector3 Across(Vector3 direction) {
    Vector3 across = Vector3::Cross(direction, Vector3::Up);
    // Near up the first cross product is almost zero and gives no usable direction. For a unit
    // vector, 0.01 is reached about 5.7 degrees from up or down. Straight up, (0, 1, 0), gives (0,
    // 0, -1).
    if (across.SqrMagnitude() < 0.01f) across = Vector3::Cross(direction, Vector3::Right);
    return across.Normalized();
}

void DrawLine(Vector3 from, Vector3 to, Color color) {
    Gizmos::SetColor(color);
    Gizmos::DrawLine(from, to);
}

// A gear with a radius of 0 is still visible, drawn at 0.2.
float DrawnRadius(float radius) { return radius > 1e-6f ? radius : 0.2f; }

} // namespace

void RigidConstraintDebugVisualizer::Initialize(std::shared_ptr<const RigidConstraintSolver> solver,
                                                std::shared_ptr<const RigidRuntimeMap> rigids,
                                                std::shared_ptr<const JointRuntimeNodes> joints) {
    _solver = std::move(solver);
    _rigids = std::move(rigids);
    _joints = std::move(joints);
}

void RigidConstraintDebugVisualizer::OnDrawGizmos() {
    // Nothing is drawn until Initialize has supplied all three.
    if (!_solver || !_rigids || !_joints) return;
    if (ShowGearConstraints) DrawGearConstraints();
    if (ShowHingeAxes) DrawHingeAxes();
    if (ShowHingePivots) DrawHingePivots();
    if (ShowHingeCoupling) DrawHingeCoupling();
}

std::optional<RigidConstraintDebugVisualizer::Ends>
RigidConstraintDebugVisualizer::EndsOf(const JointRuntimeNode& joint) {
    if (!joint.RigidA || !joint.RigidB) return std::nullopt;
    const Transform* a = joint.RigidA->Transform;
    const Transform* b = joint.RigidB->Transform;
    if (!a || !b) return std::nullopt;
    // Points take the body's full transform but axes only its rotation, so an axis keeps the
    // length it has in the data.
    return Ends{a->TransformPoint(joint.AnchorA.LocalPosition), b->TransformPoint(joint.AnchorB.LocalPosition),
                a->Rotation() * joint.AnchorA.AxisA, b->Rotation() * joint.AnchorB.AxisA};
}

void RigidConstraintDebugVisualizer::DrawGearConstraints() const {
    for (const auto& joint : *_joints) {
        const auto ends = joint->HasGear ? EndsOf(*joint) : std::nullopt;
        // HasGear alone does not prove that gear figures are present, so both levels are checked
        // before they are read below.
        if (!ends || !joint->Data->PhysicsAttribute || !joint->Data->PhysicsAttribute->Gear) continue;
        const RigidData::Gear& gear = *joint->Data->PhysicsAttribute->Gear;
        Gizmos::SetColor(YELLOW);
        DrawThickLine(ends->PivotA, ends->PivotB, GearLineThickness);
        Gizmos::SetColor(CYAN);
        DrawArrow(ends->PivotA, ends->AxisA * AxisLength, 0.05f);
        Gizmos::SetColor(MAGENTA);
        DrawArrow(ends->PivotB, ends->AxisB * AxisLength, 0.05f);
        Gizmos::SetColor({1, 1, 0, 0.3f});
        DrawCircle(ends->PivotA, ends->AxisA, DrawnRadius(gear.GearRadius1), 24);
        DrawCircle(ends->PivotB, ends->AxisB, DrawnRadius(gear.GearRadius2), 24);
        DrawLabel((ends->PivotA + ends->PivotB) * 0.5f, Format("Gear {0:F2}", gear.GearRatio), YELLOW);
    }
}

void RigidConstraintDebugVisualizer::DrawHingeAxes() const {
    for (const auto& joint : *_joints) {
        const auto ends = IsHinge(*joint) ? EndsOf(*joint) : std::nullopt;
        if (!ends) continue;
        // Each axis reaches half of AxisLength to either side of its pivot: a length of 2 and a
        // unit axis give 1 each way.
        const Vector3 halfA = ends->AxisA * AxisLength / 2;
        const Vector3 halfB = ends->AxisB * AxisLength / 2;
        Gizmos::SetColor(GREEN);
        DrawThickLine(ends->PivotA - halfA, ends->PivotA + halfA, HingeAxisThickness);
        Gizmos::SetColor({0, 1, 0.5f, 1});
        DrawThickLine(ends->PivotB - halfB, ends->PivotB + halfB, HingeAxisThickness);
        // 1 means that the axes agree, 0 that they are at right angles and -1 that they point
        // opposite ways; 60 degrees apart gives 0.5.
        const float dot = Vector3::Dot(ends->AxisA.Normalized(), ends->AxisB.Normalized());
        DrawLabel(ends->PivotA, Format("Hinge dot={0:F3}", dot), GREEN);
    }
}

void RigidConstraintDebugVisualizer::DrawHingePivots() const {
    for (const auto& joint : *_joints) {
        const auto ends = IsHinge(*joint) ? EndsOf(*joint) : std::nullopt;
        if (!ends) continue;
        Gizmos::SetColor({1, 0.5f, 0, 1});
        Gizmos::DrawWireSphere(ends->PivotA, PivotSphereRadius);
        Gizmos::SetColor({1, 0.7f, 0, 1});
        Gizmos::DrawWireSphere(ends->PivotB, PivotSphereRadius);
        const float distance = Vector3::Distance(ends->PivotA, ends->PivotB);
        // The colour grades how far apart the two pivots are: 0.005 is green, 0.05 yellow, and 0.1
        // or more red.
        const Color tint = distance < 0.01f ? GREEN : distance < 0.1f ? YELLOW : Color(1, 0, 0, 1);
        DrawLine(ends->PivotA, ends->PivotB, tint);
        DrawLabel(ends->PivotA, Format("d={0:F4}", distance), tint);
    }
}

void RigidConstraintDebugVisualizer::DrawHingeCoupling() const {
    for (const auto& joint : *_joints) {
        // Hinges with a gear are left to DrawGearConstraints, which joins the same two pivots.
        const auto ends = IsHinge(*joint) && !joint->HasGear ? EndsOf(*joint) : std::nullopt;
        if (!ends) continue;
        Gizmos::SetColor({0.8f, 0, 1, 1});
        DrawThickLine(ends->PivotA, ends->PivotB, CouplingLineThickness);
        const auto rateA = _solver->GetAngularVelocity(joint->RigidA->Uuid());
        const auto rateB = _solver->GetAngularVelocity(joint->RigidB->Uuid());
        // Without a rate for both bodies only the connecting line remains.
        if (!rateA || !rateB) continue;
        Gizmos::SetColor(CYAN);
        // For rate 5 the arrow is 0.5 long, and a negative rate turns it against the axis.
        DrawArrow(ends->PivotA, ends->AxisA.Normalized() * *rateA * 0.1f, 0.03f);
        Gizmos::SetColor(MAGENTA);
        DrawArrow(ends->PivotB, ends->AxisB.Normalized() * *rateB * 0.1f, 0.03f);
        DrawLabel(ends->PivotA, Format("Coupled ωA={0:F2} ωB={1:F2}", *rateA, *rateB), CYAN);
    }
}

void RigidConstraintDebugVisualizer::DrawThickLine(Vector3 from, Vector3 to, float thickness) {
    const Vector3 direction = (to - from).Normalized();
    const Vector3 offset1 = Across(direction) * thickness * 0.01f;
    // The cross product is already thickness * 0.01 long, so it is normalised before being scaled
    // again. A thickness of 3 puts four lines around the middle one, each 0.03 away.
    const Vector3 offset2 = Vector3::Cross(direction, offset1).Normalized() * thickness * 0.01f;
    Gizmos::DrawLine(from, to);
    for (const Vector3 offset : {offset1, -offset1, offset2, -offset2}) Gizmos::DrawLine(from + offset, to + offset);
}

void RigidConstraintDebugVisualizer::DrawArrow(Vector3 origin, Vector3 direction, float arrowheadSize) {
    const Vector3 tip = origin + direction;
    Gizmos::DrawLine(origin, tip);
    // A direction shorter than 0.001 gets a line without a head, as there is hardly a direction to
    // align one with.
    if (direction.SqrMagnitude() < 1e-6f) return;
    const Vector3 unit = direction.Normalized();
    const Vector3 right = Across(unit);
    const Vector3 up = Vector3::Cross(right, unit).Normalized();
    const Vector3 base = tip - unit * arrowheadSize;
    // With a size of 0.05 the head starts 0.05 behind the tip, and its four corners lie 0.025 off
    // the shaft.
    for (const Vector3 side : {right, -right, up, -up}) Gizmos::DrawLine(tip, base + side * arrowheadSize / 2);
}

void RigidConstraintDebugVisualizer::DrawCircle(Vector3 center, Vector3 normal, float radius, int segments) {
    const Vector3 tangent = Across(normal);
    const Vector3 bitangent = Vector3::Cross(tangent, normal).Normalized();
    if (segments < 1) return;
    const auto point = [&](int k) {
        const float angle = static_cast<float>(k) / static_cast<float>(segments) * 2 * Math::PI;
        return center + (tangent * std::cos(angle) + bitangent * std::sin(angle)) * radius;
    };
    // With 24 segments each step is 15 degrees. The last ends at point(24), a full turn, which
    // closes the ring.
    for (int k = 1; k <= segments; ++k) Gizmos::DrawLine(point(k - 1), point(k));
}

void RigidConstraintDebugVisualizer::DrawLabel(Vector3 /*position*/, const std::string& /*text*/, Color /*color*/) {}

} // namespace QudaPlatform::BrickConnectivity
