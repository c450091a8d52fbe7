#include "scene/SceneBrick.h"
#include "scene/connectivity/PlanarField.h"

namespace QudaPlatform {
namespace {

/// Within a hundredth of facing the same way.
bool FacesAlike(const Transform& field, const Transform& detail) {
    return 1 - Vector3::Dot(field.Up(), detail.Up()) < 0.01f;
}

/// A stud or tube goes on the layer of the kind of the field that it belongs to.
void PutOnLayerOf(const ConnectionField& field, Component& detail) {
    const char* name = field.Kind != FieldKind::connector ? BrickUtility::ConnectivityReceptorLayerName
                                                          : BrickUtility::ConnectivityConnectorLayerName;
    if (const int layer = BrickUtility::LayerOf(name); layer >= 0) detail.GetSceneObject()->SetLayer(layer);
}

} // namespace

void SceneBrick::MatchConnectionWithKnob(PlanarFeature& connection, const std::vector<Handle<Knob>>& knobs) {
    ConnectionField& field = Require(connection.Connection::Field());
    const Vector3 position = connection.GetPosition();
    for (Knob* knob : knobs) {
        if (!knob || (knob->GetTransform()->Position() - position).SqrMagnitude() > 0.01f * 0.01f) continue;
        if (!FacesAlike(*field.GetTransform(), *knob->GetTransform())) continue;
        connection.Knob = knob;
        knob->ConnectionIndex = connection.Index;
        knob->Field = connection.Field();
        PutOnLayerOf(field, *knob);
        return;
    }
}

void SceneBrick::MatchConnectionWithTubes(PlanarFeature& connection, const std::vector<Handle<Tube>>& tubes) {
    if (!connection.IsRelevantForTube()) return;
    ConnectionField& field = Require(connection.Connection::Field());
    const Vector3 position = connection.GetPosition();
    for (Tube* tube : tubes) {
        if (connection.Tubes.size() >= 4) return;
        if (!tube) continue;
        // A tube stands between the points that it holds, so its box reaches out towards them.
        Bounds reach = tube->Bounds;
        reach.Extents += Vector3{0.4f, 0, 0.4f};
        if (reach.SqrDistance(tube->GetTransform()->InverseTransformPoint(position)) > 0.0001f) continue;
        if (!FacesAlike(*field.GetTransform(), *tube->GetTransform())) continue;
        connection.Tubes.emplace_back(tube);
        tube->Connections.push_back(connection.Index);
        tube->Field = connection.Field();
        PutOnLayerOf(field, *tube);
    }
}

} // namespace QudaPlatform
