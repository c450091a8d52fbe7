/*
 * Takes a loaded model down in the order that its bookkeeping needs: the counts of its materials
 * first, then the draft's assets if asked, then the scene object itself. `TavoDestroy` does this
 * for the models under an object, and `_markedForDestroy` tells `OnDestroy` whether the object
 * went this way.
 */
#include "scene/CompoundEntityInstance.h"

#include "content/assets/AssetCache.h"
#include "content/materials/MaterialExtensions.h"
#include "framework/logging/TavoLogger.h"
#include "scene/SceneBrick.h"

namespace QudaPlatform {

void CompoundEntityInstance::Destroy(bool unloadAssets) {
    if (_markedForDestroy) return;
    // Comes before the unloading and the destruction, since the names to count down are read from
    // the materials that the parts still wear.
    ReleaseMaterials(true);
    if (unloadAssets) UnloadCompoundEntity(Draft, UnloadRecipes);
    _markedForDestroy = true;
    GetSceneObject()->Destroy();
}

void CompoundEntityInstance::ReleaseMaterials(bool destroyPartsGOs) {
    for (SceneBrick* brick : Bricks) {
        if (!brick) continue;
        // The copies of an outlined or glowing brick are not counted; the materials behind them are.
        if (destroyPartsGOs) brick->RestoreMaterials();
        for (const ScenePart* part : brick->Parts) {
            // A part already doomed is passed over, so that one destroyed by an earlier call is
            // not counted down twice.
            if (!part || part->GetSceneObject()->IsDoomed()) continue;
            for (const Renderer* renderer : part->Renderers)
                if (renderer && renderer->SharedMaterial())
                    MaterialReferenceCounter::Decrement(CleanName(*renderer->SharedMaterial()));
            if (destroyPartsGOs) part->GetSceneObject()->Destroy();
        }
    }
    AssetCache::PruneMaterialsCache();
}

void CompoundEntityInstance::OnDestroy() {
    if (!_markedForDestroy)
        TavoLogger::LogWarning(
            DivavEVELogCategories::Model,
            "'{0}' was made by the model loader and must not be destroyed by hand. Use TavoDestroy instead.",
            ObjectName());
}

void TavoDestroy(SceneObject* target, bool unloadAssets, bool destroyAll) {
    if (!target) return;
    std::vector<CompoundEntityInstance*> instances = target->GetComponentsInChildren<CompoundEntityInstance>();
    if (instances.empty())
        TavoLogger::LogInfo(DivavEVELogCategories::Entities,
                            "Did not find any CompoundEntityInstance in gameobject hierarchy -> {0}", target->Name);
    else if (!destroyAll)
        instances.resize(1);
    for (CompoundEntityInstance* instance : instances) instance->Destroy(unloadAssets);
    // The target goes even when no instance was found, or when the instance sat on a child of it.
    target->Destroy();
}

} // namespace QudaPlatform
