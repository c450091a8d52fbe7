#pragma once

#include "scene/RenderConstants.h"
#include "scene/SceneBrick.h"

namespace QudaPlatform {

inline namespace SceneBrickExtensions {

bool IsGlowInTheDark(const SceneBrick* sceneBrick);
/// Equal for bricks that look the same. It is not for storing.
int GetGroupKey(const SceneBrick& brick);
/// Compares what the key is made of, since keys can collide.
bool HaveSameLook(const SceneBrick& a, const SceneBrick& b);

} // namespace SceneBrickExtensions

/// On the object and every active object under it.
void SetRenderingLayer(SceneObject* gameObject, const RenderingLayer& layer);

/// The equality and the hash of scene bricks by persistent id. A missing brick equals nothing, not even itself.
struct SceneBrickEqualityComparer {
    bool operator()(const SceneBrick* a, const SceneBrick* b) const;
    std::size_t operator()(const SceneBrick* brick) const;
};

/// The same for parts; one without an id equals only itself.
struct ScenePartEqualityComparer {
    bool operator()(const ScenePart* a, const ScenePart* b) const;
    std::size_t operator()(const ScenePart* part) const;
};

} // namespace QudaPlatform
