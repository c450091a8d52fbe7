#pragma once

#include <vector>

#include "content/entities/CompoundEntity.h"

namespace Engine {
class SceneObject;
}

namespace QudaPlatform {

class CompoundEntityInstance;

/// Knows which drafts scene objects use, so that a bundle is unloaded only when no other draft needs it.
class CompoundEntityTracker {
public:
    static CompoundEntityTracker& Instance();

    /// Lists the draft once more. A target gets a component that covers its first scene brick, or all of them.
    CompoundEntityInstance* Register(CompoundEntity* draft, SceneObject* target = nullptr, bool unloadRecipes = false,
                                     bool registerSingleInstance = false);
    /// Gives the target its component without listing the draft again.
    CompoundEntityInstance* Rebind(CompoundEntity* draft, SceneObject* target, bool unloadAssets);
    bool Remove(CompoundEntity* draft);
    void UnloadCompoundEntity(CompoundEntity* draft, bool unloadRecipes);
    void Clear();
    static void PrintTracker();

private:
    /// Whoever uses a draft owns it; one that is gone needs no bundles.
    std::vector<Handle<CompoundEntity>> _draftList;
};

} // namespace QudaPlatform
