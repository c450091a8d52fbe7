#pragma once

#include "framework/agents/EventArgument.h"
#include "services/settings/SettingsController.h"
#include "single-user/progress/SkuProgressSettings.h"

namespace QudaPlatform {

extern template class SettingsController<SkuProgressSettings>;

/// The step view has reached a step that is to be saved.
struct SkuProgressEventArgument : EventArgument {
    SkuProgressEventArgument(TimelineStep* step, int totalSteps) : Step(step), TotalSteps(totalSteps) {}

    TimelineStep* Step;
    int TotalSteps;
};

/// Where the builder last was.
struct LastEntered {
    std::string SubModelName;
    std::string SubModelId;
    std::string SubModelRevision;
    std::string SubBuildName;
    std::string SubBuildId;
};

/// Loads, answers for and saves one user's progress in one product. Only operations that say so save.
/// A look-up that finds no record gives null, zero or false.
class SkuProgressController final : public SettingsController<SkuProgressSettings> {
public:
    static constexpr auto SettingsKey = "SkuProgressController";

    SkuProgressController(Ref<SkuInfo> sku, std::string userId, Ref<IPersistence> persistence);

    /// What the host hears of. Unlike the base's event, `Replace` does not raise it: that record came from the host.
    Event<const SkuProgressSettings&> SettingsSaved;
    Event<const std::string&> Deleted;

    std::string PersistenceKey() const override;
    /// Brings the stored record in line with the product and saves it; for a product without sub-models, only reads.
    bool Load();
    void Save();
    void Delete();
    /// Nothing is moved or reloaded.
    void UpdateUserId(std::string userId) { _userId = std::move(userId); }
    const std::string& GetSkuId() const { return _skuInfo->Id; }

    SubmodelProgress GetSubModelProgress(std::string_view name) const { return DataModel().GetSubModel(name); }
    SubmodelProgress GetSubModelProgress(const SubModelInfo* subModel) const {
        return DataModel().GetSubModel(subModel);
    }
    PathProgress GetPathProgress(const SubModelInfo* subModel, const MekLib::SubBuild* subBuild) const;
    std::vector<PathProgress> GetPathProgresses(const SubModelInfo* subModel,
                                                const std::vector<MekLib::SubBuild*>& subBuilds) const;
    ChoiceProgressSettings& GetChoiceProgress() { return DataModel().choiceProgressSettings; }

    bool IsSubModelCompleted(const SubModelInfo* subModel) const;
    bool AreSubModelsCompleted(const std::vector<Ref<SubModelInfo>>& subModels) const;
    /// An alternative that a recorded story choice passed over counts neither way: it will not be built.
    float GetCompletionPercentage() const { return DataModel().GetMaxSubModelCompletionPercentage(PassedOver()); }
    float GetPathCompletionPercentage() const { return DataModel().GetPathCompletionPercentage(PassedOver()); }
    float GetTimeSpentInSubModel(const SubModelInfo* subModel) const;
    DateTime GetLastActivityInSubModel(const SubModelInfo* subModel) const;

    void SaveCurrentStep(const SubModelInfo* subModel, const MekLib::SubBuild* subBuild, const TimelineStep* step,
                         int totalSteps);
    void SaveTimeSpentInPath(const SubModelInfo* subModel, const MekLib::SubBuild* subBuild, float seconds);

    /// Null clears them.
    void SetLastEnteredSubModel(const SubModelInfo* subModel);
    void SetLastEnteredPath(const MekLib::SubBuild* subBuild);
    LastEntered GetLastEnteredSubModelAndPath() const;

    /// The live list, valid for as long as the store.
    const std::vector<int>& GetOpenedBags() const { return DataModel().openedBagsList; }
    bool IsBagOpened(int bagId) const;
    void OpenBag(int bagId);

    bool IsNpsCompleted() const { return DataModel().npsCompleted; }
    void CompleteNps() { DataModel().npsCompleted = true; }

private:
    /// The records of the paths inside the options that the recorded choices did not take.
    std::vector<PathProgress> PassedOver() const;

    Ref<SkuInfo> _skuInfo;
    std::string _userId;
};

using ISkuProgressController = SkuProgressController;

/// Lists the products in which a user has progress, and makes their stores.
class SkuProgressCatalog final : public SettingsController<SkuProgressList> {
public:
    SkuProgressCatalog(std::string userId, Ref<IPersistence> persistence);

    std::string PersistenceKey() const override { return "VanillaUserSettings_" + _userId; }
    /// A new store, not loaded yet.
    Ref<SkuProgressController> GetSkuProgressController(SkuInfo* skuInfo);
    void DeleteUserProgress(const std::string& skuId);

private:
    std::string _userId;
    Ref<IPersistence> _persistence;
};

/// Reads, replaces and clears a user's stored records for the host, which has no loaded product.
class SkuProgressHelper {
public:
    explicit SkuProgressHelper(std::string userId);

    std::vector<std::string> GetSkusWithProgress() const;
    bool HasProgress(const std::string& skuId) const;
    std::optional<SkuProgressSettings> GetProgress(const std::string& skuId) const;
    /// Stores the record as it is; the next load validates it.
    void SetProgress(SkuProgressSettings newSettings, const std::string& skuId) const;
    void ClearProgress(const std::string& skuId) const;
    void ClearProgressForAll() const;

private:
    Ref<SkuProgressController> GetProgressController(const std::string& skuId) const;

    std::string _userId;
    Ref<IPersistence> _persistence;
};

} // namespace QudaPlatform
