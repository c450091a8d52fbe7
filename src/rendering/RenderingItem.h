#pragma once

#include "engine/scene/SceneObject.h"

namespace QudaPlatform {

using namespace Engine;

/// Puts its object on the opaque or the transparent layer when it starts.
class RenderingItem final : public Component {
public:
    enum class ItemType { opaque, transparent };

    ItemType itemType = ItemType::opaque;
    bool updateChildren = true;

private:
    void OnFirstFrame() override;
    void CopyFrom(const Component& original, const CopyMap& map) override;
};

/// Keeps its object on one layer, whatever moves it: `currentLayer`, or else the one that it is first seen on.
class RenderingLayerHelper final : public Component {
public:
    int originalLayer = -1;
    int currentLayer = -1;

private:
    void OnUpdate() override;
    void CopyFrom(const Component& original, const CopyMap& map) override;
};

/// Publishes a light direction in view space when it starts.
class DefaultLightSetter final : public Component {
public:
    Vector3 lightRotation{23, 0, 0};

private:
    void OnFirstFrame() override;
    void CopyFrom(const Component& original, const CopyMap& map) override;
};

} // namespace QudaPlatform
