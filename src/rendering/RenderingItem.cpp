/*
 * Holds small components that put objects on layers or publish a light direction. Two of them act
 * once, on their first frame, while `RenderingLayerHelper` sets its layer again in every update.
 */
#include "rendering/RenderingItem.h"

#include "content/configuration/Constants.h"
#include "engine/graphics/Shader.h"
#include "scene/RenderConstants.h"

namespace QudaPlatform {

void RenderingItem::OnFirstFrame() {
    int layer = Layers::DEFAULT;
    if (itemType == ItemType::opaque) layer = RenderConstants::OPAQUE_LAYER;
    if (itemType == ItemType::transparent) layer = RenderConstants::TRANSPARENT_LAYER;
    GetSceneObject()->SetLayer(layer);
    if (updateChildren) GetSceneObject()->SetLayerRecursively(layer);
}

void RenderingItem::CopyFrom(const Component& original, const CopyMap&) {
    // The cast is unchecked, so the original must be of this same type.
    const auto& source = static_cast<const RenderingItem&>(original);
    itemType = source.itemType;
    updateChildren = source.updateChildren;
}

void RenderingLayerHelper::OnUpdate() {
    // A negative number means not chosen yet. The object's layer is recorded before it is set
    // below: with `currentLayer` 5 on an object on layer 2, 2 is remembered and 5 applied.
    if (originalLayer < 0) originalLayer = GetSceneObject()->Layer();
    if (currentLayer < 0) currentLayer = originalLayer;
    GetSceneObject()->SetLayer(currentLayer);
}

void RenderingLayerHelper::CopyFrom(const Component& original, const CopyMap&) {
    const auto& source = static_cast<const RenderingLayerHelper&>(original);
    // A source that has already run hands on its resolved layers, so the copy does not look up its
    // own.
    originalLayer = source.originalLayer;
    currentLayer = source.currentLayer;
}

void DefaultLightSetter::OnFirstFrame() {
    // Turns the forward axis by the angles and writes the result once, so later changes to
    // `lightRotation` are not published.
    Shader::Globals().SetVector(Constants::SHADER_VIEW_SPACE_LIGHT_DIR,
                                Vector4(Quaternion::Euler(lightRotation) * Vector3::Forward));
}

void DefaultLightSetter::CopyFrom(const Component& original, const CopyMap&) {
    lightRotation = static_cast<const DefaultLightSetter&>(original).lightRotation;
}

} // namespace QudaPlatform
