#pragma once

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

/// The few steps out of which the tree panel and its entries build themselves.
namespace QudaPlatform::TreeElements {

using namespace Engine;

/// A new active object with a rectangle under `parent`.
inline RectTransform* Element(std::string name, Transform* parent) {
    return static_cast<RectTransform*>(SceneObject::Create<RectTransform>(std::move(name), parent)->GetTransform());
}

/// Anchors, pivot and position at one point, with a fixed size.
inline void Place(RectTransform& rect, Vector2 anchorAndPivot, Vector2 size, Vector2 position = {}) {
    rect.SetAnchorsAndPivot(anchorAndPivot);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
}

/// The element's component, added to it.
template <class T>
T* With(RectTransform* rect) {
    return rect->GetSceneObject()->AddComponent<T>();
}

} // namespace QudaPlatform::TreeElements
