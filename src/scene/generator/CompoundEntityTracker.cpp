/*
 * Decides when bundles may be unloaded by keeping one list entry for each registration of a draft.
 * Register and Rebind can put a component on a scene object, and that component's callback leads
 * back to UnloadCompoundEntity. Unloading removes one entry and then frees only the bundles that
 * no remaining entry needs.
 */
#include "scene/generator/CompoundEntityTracker.h"

#include "content/assets/BundleAsset.h"
#include "framework/logging/DivavEVELogCategories.h"
#include "framework/logging/TavoLogger.h"
#include "scene/CompoundEntityInstance.h"
#include "scene/SceneBrick.h"

namespace QudaPlatform {

namespace {

CompoundEntityInstance* AddInstance(CompoundEntity* draft, SceneObject& target, bool unloadRecipes,
                                    bool firstBrickOnly) {
    std::vector<SceneBrick*> bricks = target.GetComponentsInChildren<SceneBrick>();
    // Without the empty check, resize(1) would add a null brick for a target that has none.
    if (firstBrickOnly && !bricks.empty()) bricks.resize(1);

    auto* instance = target.AddComponent<CompoundEntityInstance>();
    instance->Bricks.assign(bricks.begin(), bricks.end());
    instance->Draft = draft;
    instance->UnloadRecipes = unloadRecipes;
    instance->UnloadCompoundEntity = [](CompoundEntity* used, bool withRecipes) {
        CompoundEntityTracker::Instance().UnloadCompoundEntity(used, withRecipes);
    };
    return instance;
}

} // namespace

CompoundEntityTracker& CompoundEntityTracker::Instance() {
    static CompoundEntityTracker tracker;
    return tracker;
}

CompoundEntityInstance* CompoundEntityTracker::Register(CompoundEntity* draft, SceneObject* target, bool unloadRecipes,
                                                        bool registerSingleInstance) {
    // Handles of drafts that are gone compare equal to null and are swept out here, so they don't
    // pile up.
    std::erase(_draftList, nullptr);
    _draftList.emplace_back(draft);
    return target ? AddInstance(draft, *target, unloadRecipes, registerSingleInstance) : nullptr;
}

CompoundEntityInstance* CompoundEntityTracker::Rebind(CompoundEntity* draft, SceneObject* target, bool unloadAssets) {
    return AddInstance(draft, Require(target), unloadAssets, false);
}

bool CompoundEntityTracker::Remove(CompoundEntity* draft) { return RemoveFirst(_draftList, draft); }

void CompoundEntityTracker::UnloadCompoundEntity(CompoundEntity* draft, bool unloadRecipes) {
    if (!draft) return;
    // The draft's own entry must go first, or its bundles would count as needed and stay loaded. A
    // draft registered twice keeps its bundles until the second unload.
    Remove(draft);
    OrderedSet<BundleAsset*> needed;
    for (const Handle<CompoundEntity>& other : _draftList)
        if (other) other->CollectConstituentEntities(needed);

    OrderedSet<BundleAsset*> own;
    draft->CollectConstituentEntities(own);
    // If this draft uses bundles 1 and 2 and another listed draft uses 2, only 1 is unloaded.
    for (BundleAsset* bundle : own)
        if (!needed.contains(bundle)) bundle->UnloadResources();

    // Bundles are skipped here, since unloading them would bypass the check against the other
    // drafts.
    for (const Ref<Entity>& recipe : draft->GetBaseEntities())
        if (unloadRecipes && recipe && !recipe.As<BundleAsset>()) recipe->UnloadResources();
    for (const Ref<Entity>& child : draft->GetDataEntities())
        if (child.As<CompoundEntity>()) child->MarkUnloaded();
    draft->MarkUnloaded();
}

void CompoundEntityTracker::Clear() {
    // The list is emptied before the loop, so no entry counts as needing a bundle and Remove
    // doesn't alter the vector being walked.
    for (const Handle<CompoundEntity>& draft : std::exchange(_draftList, {})) UnloadCompoundEntity(draft, true);
}

void CompoundEntityTracker::PrintTracker() {
    constexpr auto LOG = DivavEVELogCategories::CompoundEntityTracker;
    TavoLogger::LogDebug(LOG, ">> START Printing 'CompoundEntityTracker'");
    for (const Handle<CompoundEntity>& draft : Instance()._draftList)
        if (draft)
            TavoLogger::LogDebug(LOG, "CompoundEntity Type -> {0}   State -> {1}", draft->GetType().Name(),
                                 draft->Status);
    TavoLogger::LogDebug(LOG, "<< END Printing 'CompoundEntityTracker'");
}

} // namespace QudaPlatform
