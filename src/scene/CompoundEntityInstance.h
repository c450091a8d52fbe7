#pragma once

#include <vector>

#include "content/entities/CompoundEntity.h"
#include "engine/scene/SceneObject.h"

namespace QudaPlatform {

class SceneBrick;

/// Marks the root of a loaded model or brick, and gives its materials and bundles back when that is destroyed.
class CompoundEntityInstance final : public Component {
public:
    Ref<CompoundEntity> Draft;
    /// Is given the draft and `UnloadRecipes`.
    Action<CompoundEntity*, bool> UnloadCompoundEntity;
    bool UnloadRecipes = true;
    std::vector<Handle<SceneBrick>> Bricks;

    /// Destroys the whole object. Any other way of doing so releases nothing, and is warned of.
    void Destroy(bool unloadAssets);
    void ReleaseMaterials(bool destroyPartsGOs);

private:
    void OnDestroy() override;

    bool _markedForDestroy = false;
};

/// Destroys an object that may hold loaded models, releasing the first of them or all.
void TavoDestroy(SceneObject* target, bool unloadAssets = true, bool destroyAll = false);

} // namespace QudaPlatform
