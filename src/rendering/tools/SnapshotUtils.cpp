/*
 * Searches the visible bricks under an object in the order the scene lists them and lets the first
 * material with an alpha below OPAQUE_FROM_ALPHA decide the tint; later see-through surfaces have
 * no say.
 */
#include "rendering/tools/SnapshotUtils.h"

#include "content/materials/MaterialExtensions.h"
#include "scene/SceneBrick.h"

namespace QudaPlatform {

Color SnapshotUtils::GetTransparentColor(const SceneObject& brickObject) {
    for (const SceneBrick* brick : brickObject.GetComponentsInChildren<SceneBrick>()) {
        if (!brick->IsVisible()) continue;
        for (const Renderer* renderer : brick->Renderers) {
            if (!renderer || !renderer->SharedMaterial()) continue;
            const Color color = GetMainColor(*renderer->SharedMaterial());
            if (color.a < ScenePartGeometry::OPAQUE_FROM_ALPHA) return color.WithAlpha(0);
        }
    }
    return Color::Clear;
}

} // namespace QudaPlatform
