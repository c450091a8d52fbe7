/*
 * Loads a user's progress in a product, fits it to the product as it is now, answers questions
 * about it and saves it. The fitting happens in Load, where ValidateSkuData adds, resets and
 * removes records, so look-ups rely on Load having run. Save and Delete raise their events after
 * the base class has done its part, and the catalog listens to Deleted to keep its product list in
 * step. SkuProgressHelper reaches the same records by product id alone, through short-lived
 * controllers that build the same key.
 */
#include "single-user/progress/SkuProgressController.h"

#include "content/product/SubModelInfo.h"
#include "single-user/progress/ProgressUtils.h"
#include "timeline-data/flow/GraphNodeExtensions.h"
#include "timeline-data/queries/SubBuildExtensions.h"
#include "timeline-data/side-data/EnrichmentDataModel.h"

namespace QudaPlatform {

template class SettingsController<SkuProgressSettings>;

namespace {

// User u1 and product 42 give SkuProgressController_u1_42. An empty skuId gives the prefix with
// its closing underscore, which GetSkusWithProgress searches by.
std::string KeyOf(const std::string& userId, const std::string& skuId) {
    return Format("{0}_{1}_{2}", SkuProgressController::SettingsKey, userId, skuId);
}

void PrePopulateTotalSteps(const SubmodelProgressSettings& record, const SubModelInfo& subModel) {
    for (const MekLib::SubBuild* path : PathsOf(subModel)) {
        const PathProgress progress = record.GetPath(path);
        // A total of 0 or 1 is taken as not yet counted; a larger one is kept. Every path must
        // have its record by now, as the pointer is not checked.
        if (progress->totalSteps <= 1) progress->totalSteps = Count(GetSubBuildSteps(path));
    }
}

/// Gives every path a record, and resets those whose instructions have changed.
void MatchPaths(SubmodelProgressSettings& record, SubModelInfo& subModel) {
    const std::string dependencyChecksum =
        subModel.HasBIGraph() ? ProgressUtils::GetDepedencyChecksum(subModel.BuildingExperience()->Graph->Dependencies)
                              : "";
    for (const MekLib::SubBuild* path : PathsOf(subModel)) {
        PathProgress progress = record.GetPath(path);
        if (!progress) progress = record.pathsProgressList.emplace_back(PathProgressSettings::For(*path));
        // One that was found by its id follows a renamed path, and so is not taken for stale.
        progress->pathName = path->Name.value_or("");
        const std::string checksum = ProgressUtils::GetPathChecksum(*path, dependencyChecksum);
        // Stores the new checksum and compares the old one in a single step, so the next load of
        // unchanged instructions finds them equal and does not reset again.
        if (std::exchange(progress->checksum, checksum) != checksum) progress->ResetPathProgress();
    }
}

void ValidateSubModelData(SubmodelProgressSettings& record, SubModelInfo& subModel) {
    // MatchPaths comes first: PrePopulateTotalSteps needs a record for each path, and the removal
    // below goes by the names that MatchPaths refreshes.
    MatchPaths(record, subModel);
    PrePopulateTotalSteps(record, subModel);

    const auto enrichment = subModel.EnrichmentData();
    const bool locksProgression = enrichment && enrichment->Configuration && enrichment->Configuration->LockProgression;
    // This only opens paths; one that is already unlocked stays so. With LockProgression set, just
    // the first record is opened here. Without it, or without enrichment data, all are. The front
    // is read inside the loop, so it is not touched when the list is empty.
    for (const PathProgress& path : record.pathsProgressList)
        path->unlocked |= !locksProgression || path == record.pathsProgressList.front();

    const auto names = Map(PathsOf(subModel), [](const MekLib::SubBuild* path) { return path->Name.value_or(""); });
    // Drops records whose name belongs to no path any more. An unnamed path is an empty text on
    // both sides.
    std::erase_if(record.pathsProgressList, [&](const PathProgress& path) { return !Contains(names, path->pathName); });
}

void ValidateSkuData(SkuProgressSettings& progress, SkuInfo& sku) {
    std::vector<SubmodelProgress> current;
    for (SubModelInfo* subModel : sku.SubModels) {
        SubmodelProgress record = progress.GetSubModel(subModel);
        if (!record) record = progress.InitializeSubModelProgress(subModel, sku.DependencyGraph());
        ValidateSubModelData(*record, *subModel);
        record->SetupDependencies(sku.DependencyGraph());
        current.push_back(record);
    }
    // What the loop did not match belongs to no sub-model of the product.
    std::erase_if(progress.submodelsProgressList,
                  [&](const SubmodelProgress& record) { return !Contains(current, record); });
}

} // namespace

SkuProgressController::SkuProgressController(Ref<SkuInfo> sku, std::string userId, Ref<IPersistence> persistence)
    : SettingsController(std::move(persistence), [sku] { return SkuProgressSettings::For(*sku); }),
      _skuInfo(sku),
      _userId(std::move(userId)) {}

std::string SkuProgressController::PersistenceKey() const { return KeyOf(_userId, _skuInfo->Id); }

bool SkuProgressController::Load() {
    SettingsController::Load();
    if (!_skuInfo->SubModels.empty()) {
        // A record that the host handed in may name another product or none; the host files what it is sent by
        // that name, and would keep this product's progress under the other's.
        DataModel().skuId = _skuInfo->Id;
        ValidateSkuData(DataModel(), *_skuInfo);
        // Goes through this class's Save, so listeners to SettingsSaved hear of the load as well.
        Save();
    }
    return true;
}

void SkuProgressController::Save() {
    SettingsController::Save();
    SettingsSaved(DataModel());
}

void SkuProgressController::Delete() {
    SettingsController::Delete();
    Deleted(DataModel().skuId);
}

PathProgress SkuProgressController::GetPathProgress(const SubModelInfo* subModel,
                                                    const MekLib::SubBuild* subBuild) const {
    const SubmodelProgress record = GetSubModelProgress(subModel);
    return record ? record->GetPath(subBuild) : nullptr;
}

std::vector<PathProgress>
SkuProgressController::GetPathProgresses(const SubModelInfo* subModel,
                                         const std::vector<MekLib::SubBuild*>& subBuilds) const {
    return Map(subBuilds, [&](const MekLib::SubBuild* subBuild) { return GetPathProgress(subModel, subBuild); });
}

std::vector<PathProgress> SkuProgressController::PassedOver() const {
    const auto& choices = DataModel().choiceProgressSettings.Choices;
    std::vector<PathProgress> passedOver;
    if (choices.empty()) return passedOver;
    for (SubModelInfo* subModel : _skuInfo->SubModels) {
        const SubmodelProgress record = GetSubModelProgress(subModel);
        const auto instructions = record ? subModel->BuildingExperience() : nullptr;
        if (!instructions) continue;
        for (const MekLib::ChoiceNode* choice : GetAllNodes<MekLib::ChoiceNode>(instructions->Graph)) {
            const auto made =
                std::ranges::find(choices, choice->PersistentId, &ChoiceProgressSettings::Choice::Identifier);
            // A choice not made yet rules nothing out, so the paths of all its options go on
            // counting.
            if (made == choices.end()) continue;
            for (MekLib::BaseNode* option : GetChildren(choice)) {
                // With options A and B, and A recorded as chosen, only the paths under B are
                // collected.
                if (option->PersistentId == made->ChosenOption) continue;
                for (const MekLib::BINode* node : GetAllNodes<MekLib::BINode>(option))
                    if (PathProgress path = node->BI ? record->GetPath(node->BI->RootSubBuild) : nullptr)
                        passedOver.push_back(std::move(path));
            }
        }
    }
    return passedOver;
}

bool SkuProgressController::IsSubModelCompleted(const SubModelInfo* subModel) const {
    const SubmodelProgress record = GetSubModelProgress(subModel);
    return record && record->IsSubmodelCompleted();
}

bool SkuProgressController::AreSubModelsCompleted(const std::vector<Ref<SubModelInfo>>& subModels) const {
    // True for an empty list; one sub-model without a record makes it false.
    return std::ranges::all_of(subModels,
                               [this](const SubModelInfo* subModel) { return IsSubModelCompleted(subModel); });
}

float SkuProgressController::GetTimeSpentInSubModel(const SubModelInfo* subModel) const {
    const SubmodelProgress record = GetSubModelProgress(subModel);
    return record ? record->GetTimeSpentInSubModel() : 0;
}

DateTime SkuProgressController::GetLastActivityInSubModel(const SubModelInfo* subModel) const {
    const SubmodelProgress record = GetSubModelProgress(subModel);
    return record ? record->GetLastActivity() : DateTime::UnixEpoch();
}

void SkuProgressController::SaveCurrentStep(const SubModelInfo* subModel, const MekLib::SubBuild* subBuild,
                                            const TimelineStep* step, int totalSteps) {
    // Checked before the record is touched, so a null step changes and saves nothing.
    if (!step) ThrowNullReference();
    DataModel().SetCurrentStep(subModel, subBuild, *step, totalSteps);
    Save();
}

void SkuProgressController::SaveTimeSpentInPath(const SubModelInfo* subModel, const MekLib::SubBuild* subBuild,
                                                float seconds) {
    DataModel().SetTimeSpentInPath(subModel, subBuild, seconds);
    Save();
}

void SkuProgressController::SetLastEnteredSubModel(const SubModelInfo* subModel) {
    SkuProgressSettings& record = DataModel();
    // The three fields are written together so that they describe one sub-model. The path fields
    // stay as they are, and nothing is stored until a later Save.
    record.lastSubmodelEntered = subModel ? subModel->Name : "";
    record.lastSubmodelEnteredId = subModel ? subModel->VxId : "";
    record.lastSubmodelEnteredRevision = subModel ? subModel->Revision : "";
}

void SkuProgressController::SetLastEnteredPath(const MekLib::SubBuild* subBuild) {
    DataModel().lastPathEntered = subBuild ? subBuild->Name.value_or("") : "";
    DataModel().lastPathEnteredId = subBuild ? subBuild->PersistentId.value_or("") : "";
}

LastEntered SkuProgressController::GetLastEnteredSubModelAndPath() const {
    const SkuProgressSettings& record = DataModel();
    // All five are strings, so the compiler would not notice a swap; the order must be that of
    // LastEntered.
    return {record.lastSubmodelEntered, record.lastSubmodelEnteredId, record.lastSubmodelEnteredRevision,
            record.lastPathEntered, record.lastPathEnteredId};
}

bool SkuProgressController::IsBagOpened(int bagId) const { return Contains(GetOpenedBags(), bagId); }

void SkuProgressController::OpenBag(int bagId) {
    // Opening bag 3 twice leaves a single 3 in the list. The change is not stored until a Save.
    if (!IsBagOpened(bagId)) DataModel().openedBagsList.push_back(bagId);
}

// The persistence is needed twice, for the base and for the member, so it is not moved into the
// first.
SkuProgressCatalog::SkuProgressCatalog(std::string userId, Ref<IPersistence> persistence)
    : SettingsController(persistence), _userId(std::move(userId)), _persistence(persistence) {}

Ref<SkuProgressController> SkuProgressCatalog::GetSkuProgressController(SkuInfo* skuInfo) {
    // A product is listed as soon as its store is asked for, before the store is loaded. The list
    // is saved only when the id is new.
    if (std::vector<std::string>& products = DataModel().SkuProgressKeys; !Contains(products, Require(skuInfo).Id)) {
        products.push_back(skuInfo->Id);
        Save();
    }
    const auto store = Make<SkuProgressController>(skuInfo, _userId, _persistence);
    store->Deleted += Bind(this, &SkuProgressCatalog::DeleteUserProgress);
    return store;
}

void SkuProgressCatalog::DeleteUserProgress(const std::string& skuId) {
    if (RemoveFirst(DataModel().SkuProgressKeys, skuId)) Save();
}

SkuProgressHelper::SkuProgressHelper(std::string userId)
    : _userId(std::move(userId)), _persistence(PersistenceFactory::CreatePlayerPrefsPersistence()) {}

Ref<SkuProgressController> SkuProgressHelper::GetProgressController(const std::string& skuId) const {
    // The id is all that the key needs of a product, so a SkuInfo made from it will do. The
    // controller comes back unloaded.
    return Make<SkuProgressController>(Make<SkuInfo>(skuId), _userId, _persistence);
}

std::vector<std::string> SkuProgressHelper::GetSkusWithProgress() const {
    // Keys are matched with the environment in front. In environment E,
    // E_SkuProgressController_u1_42 yields 42 for user u1, and the closing underscore keeps out
    // the keys of user u12.
    const std::string prefix = _persistence->GetEnvironment() + "_" + KeyOf(_userId, "");
    std::vector<std::string> products;
    for (const std::string& key : _persistence->GetKeys())
        if (key.starts_with(prefix)) products.push_back(key.substr(prefix.size()));
    return products;
}

bool SkuProgressHelper::HasProgress(const std::string& skuId) const { return Contains(GetSkusWithProgress(), skuId); }

std::optional<SkuProgressSettings> SkuProgressHelper::GetProgress(const std::string& skuId) const {
    // Load returns true whatever it finds, so absence has to be settled beforehand.
    if (!HasProgress(skuId)) return std::nullopt;
    const auto store = GetProgressController(skuId);
    store->Load();
    return store->GetCurrentSettings();
}

void SkuProgressHelper::SetProgress(SkuProgressSettings newSettings, const std::string& skuId) const {
    GetProgressController(skuId)->Replace(std::move(newSettings));
}

void SkuProgressHelper::ClearProgress(const std::string& skuId) const {
    if (HasProgress(skuId)) GetProgressController(skuId)->Delete();
}

void SkuProgressHelper::ClearProgressForAll() const {
    // The loop runs over a list of its own, so deleting stored keys on the way does not disturb
    // it.
    for (const std::string& skuId : GetSkusWithProgress()) ClearProgress(skuId);
}

} // namespace QudaPlatform
