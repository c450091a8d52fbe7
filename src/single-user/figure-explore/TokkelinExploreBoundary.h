#pragma once

#include "engine/graphics/Material.h"
#include "engine/graphics/PropertyId.h"
#include "engine/graphics/renderers/Renderer.h"

namespace QudaPlatform {

using namespace Engine;

/// One side of the box in which the figure explores: a tiled, see-through quad that also stops a flying figure.
class TokkelinExploreBoundary final : public Component {
public:
    /// The template of a side.
    static constexpr auto TEMPLATE = "TokkelinExplore/TokkelinExploreGround";

    /// Places the side in the world; the quad turns by `rotation` inside it, and its tiles repeat `textureScale` times.
    void Setup(Vector3 position, Quaternion rotation, Vector3 size, Vector2 textureScale);

    static void Build(SceneObject& root);

private:
    void OnDestroy() override;

    Handle<Renderer> _renderer;
    /// The renderer's own copy, which goes with it.
    Handle<Material> _material;
    static inline const PropertyId MAIN_TEX{"_MainTex"};
};

} // namespace QudaPlatform
