/*
 * Builds a debug box from sphere and cylinder objects and fits it to a given Fitting.
 * BuildFitting, registered under TEMPLATE_PATH, assembles two corner markers, a centre, and twelve
 * edges that are children of that centre. SetFitting then moves, stretches and colours these
 * parts, and may be called again with another box. The shapes start without a material, so
 * EnsureMaterial has to run before they are coloured; both OnEnable and SetFitting call it.
 */
#include "rendering/cameras/FittingController.h"

#include "engine/graphics/Material.h"
#include "engine/graphics/Primitives.h"
#include "engine/graphics/renderers/Renderer.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Transform.h"
#include "rendering/cameras/StepCameraData.h"
#include "scene/RenderConstants.h"

namespace QudaPlatform {

namespace {

Transform* AddShape(std::string name, PrimitiveType shape, Transform* parent) {
    SceneObject* object = SceneObject::Create(std::move(name), parent);
    MeshRenderer::AddTo(*object, Primitives::SharedMesh(shape), nullptr)->CastShadows = false;
    return object->GetTransform();
}

void BuildFitting(SceneObject& root) {
    auto* controller = root.AddComponent<FittingController>();
    controller->baseMaterial = Make<Material>("TRP/Unlit/Color");
    controller->minPoint = AddShape("Min", PrimitiveType::Sphere, root.GetTransform());
    controller->maxPoint = AddShape("Max", PrimitiveType::Sphere, root.GetTransform());
    controller->center = SceneObject::Create("Center", root.GetTransform())->GetTransform();

    const Vector3 axes[] = {Vector3::Right, Vector3::Up, Vector3::Forward};
    for (int axis = 0; axis < 3; ++axis) {
        // The four sign pairs pick the four parallel edges of one axis. For the X axis, side (-1,
        // 1) gives offsetMode (0, -1, 1), which has no part along the edge itself.
        for (const Vector2 side : {Vector2(-1, -1), Vector2(-1, 1), Vector2(1, -1), Vector2(1, 1)}) {
            Transform* edge = AddShape("Edge", PrimitiveType::Cylinder, controller->center);
            edge->SetLocalRotation(Quaternion::FromToRotation(Vector3::Up, axes[axis]));
            controller->edges.push_back(
                {edge, axes[axis], axes[(axis + 1) % 3] * side.x + axes[(axis + 2) % 3] * side.y});
        }
    }
}

const RegisteredTemplate TEMPLATE{FittingController::TEMPLATE_PATH, BuildFitting, TypeOf<FittingController>()};

} // namespace

void FittingController::EnsureMaterial() {
    if (actualMaterial) return;
    // Each controller colours its own clone, so several boxes can differ in colour while
    // baseMaterial stays unchanged.
    actualMaterial = baseMaterial->Clone();
    actualMaterial->Name = "FittingMaterial";
    actualMaterial->SetMainColor(Color::Red);

    const auto paint = [this](const Transform* shape) {
        shape->RequireComponent<Renderer>()->SetSharedMaterial(actualMaterial);
    };
    paint(minPoint);
    paint(maxPoint);
    for (const EdgeData& edge : edges) paint(edge.t);
}

void FittingController::SetFitting(const Fitting& fitting, Color color) {
    EnsureMaterial();
    center->SetPositionAndRotation(fitting.Center(), fitting.GetRotation());
    ShowCenter();

    for (const EdgeData& edge : edges) {
        // Positions are local to the centre, which already carries the box's rotation. With size
        // (4, 2, 6), the X edge with offsetMode (0, -1, 1) lands at (0, -1, 3) and gets a Y scale
        // of 2.
        edge.t->SetLocalPosition(Vector3::Scale(fitting.size, edge.offsetMode) / 2);
        edge.t->SetLocalScale({edgeThickness, Vector3::Dot(fitting.size, edge.scaleMode) / 2, edgeThickness});
    }
    for (const auto& [marker, point] : {std::pair(minPoint, fitting.min), std::pair(maxPoint, fitting.max)}) {
        marker->SetPosition(point);
        marker->SetLocalScale(Vector3::One * edgeThickness * 2);
    }

    actualMaterial->SetMainColor(color);
    GetSceneObject()->SetLayer(RenderConstants::OPAQUE_LAYER);
    // This comes after ShowCenter, so that the marker created there on the first call is moved to
    // the layer too.
    for (const Renderer* renderer : GetComponentsInChildren<Renderer>(true))
        renderer->GetSceneObject()->SetLayer(RenderConstants::OPAQUE_LAYER);
}

void FittingController::ShowCenter() {
    const auto* marker = minPoint->GetComponent<MeshFilter>();
    if (!marker || !marker->SharedMesh) return;
    if (!_centerVisual) {
        SceneObject* visual = SceneObject::Create("CenterVisual", center);
        MeshRenderer::AddTo(*visual, marker->SharedMesh, actualMaterial)->CastShadows = false;
        _centerVisual = visual->GetTransform();
    }
    _centerVisual->SetLocalScale(Vector3::One * edgeThickness * 3);
}

} // namespace QudaPlatform
