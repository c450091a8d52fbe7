#pragma once

#include "engine/graphics/Mesh.h"
#include "engine/scene/Component.h"

namespace QudaPlatform {
using namespace Engine;

/// Cuts the mesh of its object into triangles small enough to bend, without cracks and without moving its surface.
class TesselationController final : public Component {
public:
    /// Longer edges are split; 0 or less splits nothing.
    float maxLength = 0.1f;
    /// Logs every polygon on the way.
    bool debugMode = false;

    void Tesselate();
    /// Shows the mesh that the last `Tesselate` replaced.
    void Restore();
    bool HasBackup() const { return _previousMesh != nullptr; }

private:
    Ref<Mesh> _previousMesh;
};

} // namespace QudaPlatform
