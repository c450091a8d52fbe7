#pragma once

#include <optional>
#include <string_view>

#include "content/entities/Entity.h"
#include "engine/core/Collections.h"

namespace QudaPlatform {

class AssetProvider;
class BundleAsset;

/// A draft: it loads its base entities, reads them, and then loads the data entities that they describe.
///
/// What a hook throws ends the draft with `FailedData`, and is what an awaiter gets.
class CompoundEntity : public Entity {
public:
    /// With `interruptOnFail`, the first required failure stops the rest of its phase.
    CompoundEntity(Ref<AssetProvider> provider, bool interruptOnFail);

    /// That of the data entities.
    float Progress() const override;
    Routine Process(EntityResultHandler resultCallback) override;
    /// Other drafts may hold the same entities, and lose their content too.
    void UnloadResources() override;

    /// Both are empty until their phase is populated.
    const EntityList& GetBaseEntities() const;
    const EntityList& GetDataEntities() const;
    EntityList GetAllSubEntities() const;
    /// Searches the data entities, depth first.
    BundleAsset* GetBundleAssetWithID(std::string_view id) const;

    /// Adds every `T` that can be reached from this draft.
    template <class T>
    void CollectConstituentEntities(OrderedSet<T*>& destination) const {
        CollectAssets(GetBaseEntities(), destination);
        CollectAssets(GetDataEntities(), destination);
    }

    template <class T>
    static void CollectAssets(const EntityList& entityList, OrderedSet<T*>& destination) {
        for (const Ref<Entity>& entity : entityList) {
            if (T* match = entity.As<T>())
                destination.insert(match);
            else if (const auto* draft = entity.As<CompoundEntity>())
                draft->CollectConstituentEntities(destination);
        }
    }

protected:
    /// A phase whose list is left unset fails; an empty list completes at once.
    virtual void PopulateBaseEntities() = 0;
    virtual void ReadRecipe() = 0;
    virtual void PopulateDataEntities() = 0;
    virtual void OnComplete() {}

    std::optional<EntityList> _baseEntities;
    std::optional<EntityList> _dataEntities;
    Ref<AssetProvider> _assetProvider;

private:
    void RunBasePhase();
    void OnBaseFinished(EntityStatus status);
    void RunDataPhase();
    void OnDataFinished(EntityStatus status);
    void Finish(EntityStatus status);
    void FailWithCurrentException(EntityStatus phase);

    bool _interruptOnFail;
    EntityResultHandler _resultCallback;
};

} // namespace QudaPlatform
