/*
 * Runs a draft in two phases, each a batch handed to the scheduler: first the base entities, then
 * the data entities that the hooks derive from them. `Process` only starts a phase and returns;
 * the batch callbacks carry the draft on, and every end is reported through `Finish`. `Status`
 * keeps a phase flag beside a failure, which decides where the next run begins.
 */
#include "content/entities/CompoundEntity.h"

#include "content/assets/BundleAsset.h"
#include "content/entities/RequestOperator.h"
#include "content/providers/AssetProvider.h"

namespace QudaPlatform {

namespace {

// Lets the getters return a reference while a phase is not populated.
const EntityList NO_ENTITIES;

} // namespace

CompoundEntity::CompoundEntity(Ref<AssetProvider> provider, bool interruptOnFail)
    : _assetProvider(std::move(provider)), _interruptOnFail(interruptOnFail) {}

float CompoundEntity::Progress() const { return RequestOperator::GetNormalizedEntityProgress(GetDataEntities()); }

Routine CompoundEntity::Process(EntityResultHandler resultCallback) {
    _resultCallback = std::move(resultCallback);
    Failure = nullptr;
    // After a base failure `Init` is set and everything is repeated. After a data failure the
    // status is, for example, `FailedNetwork | Partial`, 16 + 8 = 24, and only the data phase runs
    // again, with the list it already has.
    if (HasFlag(Status, EntityStatus::Init))
        RunBasePhase();
    else if (IsPartial())
        RunDataPhase();
    co_return;
}

void CompoundEntity::RunBasePhase() {
    try {
        PopulateBaseEntities();
    } catch (...) {
        return FailWithCurrentException(EntityStatus::Init);
    }
    Status = EntityStatus::Init | EntityStatus::Progress;
    RequestOperator::Instance().ScheduleMany(_baseEntities, {}, Priority, Bind(this, &CompoundEntity::OnBaseFinished),
                                             _interruptOnFail);
}

void CompoundEntity::OnBaseFinished(EntityStatus status) {
    if (status != EntityStatus::Complete) return Finish(status | EntityStatus::Init);

    Status = EntityStatus::Partial;
    try {
        ReadRecipe();
        PopulateDataEntities();
    } catch (...) {
        // Goes back to `Init` although the base entities have loaded, so the next run reads the
        // recipe again.
        return FailWithCurrentException(EntityStatus::Init);
    }
    RunDataPhase();
}

void CompoundEntity::RunDataPhase() {
    Status = EntityStatus::Partial | EntityStatus::Progress;
    RequestOperator::Instance().ScheduleMany(_dataEntities, {}, Priority, Bind(this, &CompoundEntity::OnDataFinished),
                                             _interruptOnFail);
}

void CompoundEntity::OnDataFinished(EntityStatus status) {
    if (status != EntityStatus::Complete) return Finish(status | EntityStatus::Partial);

    // Set before the hook, which therefore sees a complete draft; if it throws, the status falls
    // back to a failure in the data phase.
    Status = EntityStatus::Complete;
    try {
        OnComplete();
    } catch (...) {
        return FailWithCurrentException(EntityStatus::Partial);
    }
    Finish(EntityStatus::Complete);
}

void CompoundEntity::Finish(EntityStatus status) {
    Status = status;
    // Empties the member before the call, since a callback may schedule the draft again and store
    // a new handler.
    Report(status, std::exchange(_resultCallback, nullptr));
}

// Call it only inside a catch block; elsewhere `std::current_exception` gives null.
void CompoundEntity::FailWithCurrentException(EntityStatus phase) {
    Failure = std::current_exception();
    Finish(EntityStatus::FailedData | phase);
}

void CompoundEntity::UnloadResources() {
    for (const Ref<Entity>& entity : GetAllSubEntities())
        if (entity) entity->UnloadResources();
    MarkUnloaded();
}

const EntityList& CompoundEntity::GetBaseEntities() const { return _baseEntities ? *_baseEntities : NO_ENTITIES; }

const EntityList& CompoundEntity::GetDataEntities() const { return _dataEntities ? *_dataEntities : NO_ENTITIES; }

EntityList CompoundEntity::GetAllSubEntities() const {
    EntityList entities = GetBaseEntities();
    Append(entities, GetDataEntities());
    return entities;
}

BundleAsset* CompoundEntity::GetBundleAssetWithID(std::string_view id) const {
    for (const Ref<Entity>& entity : GetDataEntities()) {
        const auto* draft = entity.As<CompoundEntity>();
        BundleAsset* bundle = draft ? draft->GetBundleAssetWithID(id) : entity.As<BundleAsset>();
        if (bundle && bundle->Args.ID == id) return bundle;
    }
    return nullptr;
}

} // namespace QudaPlatform
