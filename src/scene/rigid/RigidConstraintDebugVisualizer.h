#pragma once

#include "engine/gizmos/Gizmos.h"
#include "engine/scene/Component.h"
#include "scene/rigid/RigidConstraintSolver.h"

namespace QudaPlatform::BrickConnectivity {

/// Draws a rigid system's joints as gizmos: gear links, hinge axes and pivots, and the rates of coupled hinges.
class RigidConstraintDebugVisualizer final : public Component, public IGizmoDrawer {
public:
    bool ShowGearConstraints = true;
    bool ShowHingeAxes = true;
    bool ShowHingePivots = true;
    bool ShowHingeCoupling = true;
    /// No drawing reads it.
    bool ShowConstraintRows = true;
    float AxisLength = 0.3f;
    float PivotSphereRadius = 0.2f;
    float GearLineThickness = 6;
    float HingeAxisThickness = 6;
    float CouplingLineThickness = 10;

    void Initialize(std::shared_ptr<const RigidConstraintSolver> solver, std::shared_ptr<const RigidRuntimeMap> rigids,
                    std::shared_ptr<const JointRuntimeNodes> joints);

    void OnDrawGizmos() override;

    /// Five parallel lines, `thickness` hundredths apart.
    static void DrawThickLine(Vector3 from, Vector3 to, float thickness);
    static void DrawArrow(Vector3 origin, Vector3 direction, float arrowheadSize);
    /// `segments` lines, ending where they start.
    static void DrawCircle(Vector3 center, Vector3 normal, float radius, int segments);
    /// Gizmos have no text; the label is made all the same, for a drawer that can show it.
    static void DrawLabel(Vector3 position, const std::string& text, Color color);

private:
    /// A joint's two ends in the world, when both rigids have a transform.
    struct Ends {
        Vector3 PivotA;
        Vector3 PivotB;
        Vector3 AxisA;
        Vector3 AxisB;
    };

    static std::optional<Ends> EndsOf(const JointRuntimeNode& joint);
    void DrawGearConstraints() const;
    void DrawHingeAxes() const;
    void DrawHingePivots() const;
    void DrawHingeCoupling() const;

    std::shared_ptr<const RigidConstraintSolver> _solver;
    std::shared_ptr<const RigidRuntimeMap> _rigids;
    std::shared_ptr<const JointRuntimeNodes> _joints;
};

} // namespace QudaPlatform::BrickConnectivity
