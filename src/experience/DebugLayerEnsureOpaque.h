#pragma once

#include "engine/scene/SceneObject.h"
#include "scene/RenderConstants.h"

namespace QudaPlatform {

/// Keeps its object on the opaque layer, whoever moves it.
class DebugLayerEnsureOpaque final : public Component {
protected:
    void OnUpdate() override { GetSceneObject()->SetLayer(RenderConstants::OPAQUE_LAYER); }
};

} // namespace QudaPlatform
