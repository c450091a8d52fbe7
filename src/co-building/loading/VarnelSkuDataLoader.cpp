/*
 * Loads a product in two stages and holds the result. `LoadSkuInfo` comes first: it checks the
 * device, fetches the server's metadata, loads the product in the revisions that the server names,
 * and picks the theme and the pictures. `LoadAllSubModelData` needs that product and adds the
 * sub-builds and a timeline for each sub-model. Both hand failures to a callback after dropping
 * what was half loaded, and share one cancellation source that is replaced once cancelled. A
 * change of product id drops the loaded data, so both stages must run again.
 */
#include "co-building/loading/VarnelSkuDataLoader.h"

#include <algorithm>

#include "co-building/configuration/VarnelConfiguration.h"
#include "co-building/loading/SkuImageGenerator.h"
#include "co-building/loading/VarnelLoadUtils.h"
#include "co-building/themes/AvatarDataManager.h"
#include "co-building/themes/VarnelFranchiseFactory.h"
#include "content/assets/AssetSizeMonitor.h"
#include "content/assets/TextAsset.h"
#include "content/assets/TextureAsset.h"
#include "content/device/QudaCompatibility.h"
#include "content/entities/RequestOperatorAsync.h"
#include "content/launch/QudaAppSettings.h"
#include "content/loading/PlatformLoadingException.h"
#include "content/loading/SkuLoader.h"
#include "content/loading/SubBuildLoader.h"
#include "content/product/SkuInfo.h"
#include "content/product/SubModelInfo.h"
#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/device/Screen.h"
#include "engine/storage/Settings.h"
#include "engine/text/Strings.h"
#include "framework/logging/TavoLogger.h"
#include "instructions/ZemoraVersion.h"
#include "services/theming/FranchiseManager.h"
#include "timeline-data/side-data/EnrichmentDataModel.h"
#include "timeline-data/side-data/MiscData.h"
#include "timeline/TimelineContext.h"
#include "timeline/TimelineFactory.h"

namespace QudaPlatform::CoBuilding {
namespace {

constexpr std::string_view LOADERS = "QudaPlatform.Loaders";
constexpr std::string_view SKU_DATA_NOT_LOADED = "Sku data not loaded";

/// The failures that a load reports through its callback; anything else is a fault of the loader's own.
bool IsHandledFailure(const std::exception_ptr& failure) {
    // A cancellation is not among them: both loads test for it first and log it as a warning. The
    // caller's callback gets the failure in either case; this only decides whether it is also
    // logged as an exception.
    return ExceptionAs<PlatformLoadingException>(failure) || ExceptionAs<RequestOperatorException>(failure) ||
           ExceptionAs<MekLib::VersionException>(failure) || ExceptionAs<FormatException>(failure);
}

/// Both give their share, so that the caller sees one bar over the product and its pictures.
struct SharedProgress {
    Progress<> Caller;
    float Product = 0;
    float Covers = 0;

    // The mean of both shares: a finished product (1) with no pictures yet (0) shows as 0.5.
    void Report() const { Caller((Product + Covers) * 0.5f); }
};

} // namespace

// The flag is read from `_parts` because the parameter has been moved from by then, so `_parts`
// must be declared ahead of `_fromStreamingAssets`.
VarnelSkuDataLoader::VarnelSkuDataLoader(VarnelSkuDataLoaderParts parts)
    : _parts(std::move(parts)),
      _fromStreamingAssets(_parts.LoadArgs.ResourcesLoadMethod == LoadMethod::STREAMING_ASSETS) {}

void VarnelSkuDataLoader::Construct() {
    _skuImageGenerator = Make<SkuImageGenerator>(this);
    _parts.SkuOptionsService->OnSkuDataChanged += Bind(this, &VarnelSkuDataLoader::OnSkuDataChanged);
    // No product is loaded yet, so this picks the override or the default theme; `LoadProduct`
    // chooses again once the product's own theme is known. A factory of the wrong type makes it
    // throw here, before any load.
    SelectFranchise();
}

// Null until a product is loaded, and again while `LoadProduct` replaces one, so callers must
// check it each time.
SkuInfo* VarnelSkuDataLoader::GetSkuInfo() const { return _skuAssetAccessor ? _skuAssetAccessor->SkuInfo : nullptr; }

// No value means that no product is loaded, which differs from a loaded product with an empty
// list.
std::optional<std::vector<Ref<SubModelInfo>>> VarnelSkuDataLoader::GetAllSubModels() const {
    if (const SkuInfo* sku = GetSkuInfo()) return sku->SubModels;
    return std::nullopt;
}

SubModelInfo* VarnelSkuDataLoader::GetSubModelInfo(const std::string& subModelVxId) const {
    const SkuInfo* sku = GetSkuInfo();
    if (!sku) return nullptr;
    // The id must match in case too, unlike the comparisons with the server's records.
    const auto found = std::ranges::find(sku->SubModels, subModelVxId, &SubModelInfo::VxId);
    return found == sku->SubModels.end() ? nullptr : found->Get();
}

IApiClient* VarnelSkuDataLoader::GetApiClient() const { return _parts.LoadUtils->GetApiClient(); }

// Reaches the loads that hold a token of the present source. If nothing runs, the source stays
// cancelled until the next load replaces it.
void VarnelSkuDataLoader::CancelLoad() { _cancellationTokenSource.Cancel(); }

Task<bool> VarnelSkuDataLoader::IsDeviceCompatible() {
    const QudaCompatibility compatibility =
        co_await QudaInterface::GetQudaCompatibility(_parts.LoadArgs, _parts.AppSettings);
    // The id is read after the wait, so the answer is for the product that is current at that
    // moment.
    co_return compatibility.IsSkuCompatible(GetCurrentSkuData().SkuId);
}

Task<> VarnelSkuDataLoader::LoadSkuInfo(Ref<SubscribableProgress<float>> progress, Action<> onComplete,
                                        FailureCallback onLoadFailed) {
    // A loaded product is reported as complete at once, without progress and without asking the
    // server again.
    if (_skuAssetAccessor) {
        if (onComplete) onComplete();
        co_return;
    }
    // A cancel while nothing ran, or one that only the box image saw, must not fail this load at once.
    if (_cancellationTokenSource.Token().IsCancellationRequested())
        _cancellationTokenSource = CancellationTokenSource();

    const Task<bool> compatible = IsDeviceCompatible();
    // `Settled` hands over the failure instead of throwing it, so a failed check ends in the same
    // handling as a failed load. `Result` may be read only once there is no failure.
    std::exception_ptr failure = co_await compatible.Settled();
    if (!failure && !compatible.Result()) {
        // Nothing has been loaded at this point, so this exit needs no clean-up.
        if (onLoadFailed) onLoadFailed(std::make_exception_ptr(DeviceNotCompatibleException()));
        co_return;
    }
    if (!failure) {
        _isLoadingSkuInfo = true;
        AssetArgs::CurrentSkuId = GetCurrentSkuData().SkuId;
        // Both reporters share this object, each writing its own share and then reporting the
        // mean. The shared pointer keeps it alive for as long as either of them is held.
        auto shared = std::make_shared<SharedProgress>(SharedProgress{progress ? progress->Reporter() : Progress<>()});
        const Progress<> productProgress([shared](float value) {
            shared->Product = value;
            shared->Report();
        });
        const Progress<> coverProgress([shared](float value) {
            shared->Covers = value;
            shared->Report();
        });
        failure = co_await LoadProduct(productProgress, coverProgress).Settled();
        // Reached after success and failure alike, since the settled load does not throw; the flag
        // cannot stay set after an error.
        _isLoadingSkuInfo = false;
    }
    if (failure) {
        if (ExceptionAs<OperationCanceledException>(failure)) {
            TavoLogger::LogWarning(LOADERS, "Global data load cancelled");
            OnOperationCancelledException();
        } else if (!IsHandledFailure(failure)) {
            Log::Exception(failure);
        }
        // Nothing half-loaded may pass for the product at the next call.
        CleanUpCurrentSkuData();
        // The records go too, because `UpdateSubModelRecords` may already have filled them from
        // the product that is now dropped.
        CleanupCurrentSubModelData();
        if (onLoadFailed) onLoadFailed(failure);
        co_return;
    }
    // Comes after the flag is cleared and before the caller's callback. The early return for a
    // product that is already loaded does not get here.
    SkuInfoLoaded();
    if (onComplete) onComplete();
}

// Loads the product once without a filter to learn its revisions, and a second time only if the
// server names others. The steps after that need the final product, so their order matters.
Task<> VarnelSkuDataLoader::LoadProduct(Progress<> productProgress, Progress<> coverProgress) {
    if (_skuLoader) std::exchange(_skuLoader, nullptr)->Dispose();
    // The product is reached through the accessor, so it must be disposed before the accessor is
    // let go.
    if (SkuInfo* sku = GetSkuInfo()) sku->Dispose();
    _skuAssetAccessor = nullptr;
    _skuMetadataResponse.reset();

    const std::string skuId = GetCurrentSkuData().SkuId;
    _skuMetadataResponse =
        co_await _parts.LoadUtils->GetSkuMetaData(skuId, _cancellationTokenSource.Token(), _fromStreamingAssets);
    _skuAssetAccessor = co_await LoadWithFilter({}, productProgress);

    // This test follows the load, so a failure of the load itself is reported ahead of a product
    // that the server does not list.
    if (!_skuMetadataResponse || _skuMetadataResponse->SubModels.empty())
        throw PlatformLoadingException::SkuDoesNotExistException();

    const auto filter = ComputeSubModelsFilterRevisions(*_skuAssetAccessor->SkuInfo, &*_skuMetadataResponse);
    if (!filter) {
        Log::Info("Revisions are the same on backend and quda for " + skuId +
                  ", no need to load specific submodel revisions");
    } else {
        // The first loader and its product are given up before the second load starts, and
        // `GetSkuInfo` returns null until that one is done.
        std::exchange(_skuLoader, nullptr)->Dispose();
        _skuAssetAccessor = nullptr;
        _skuAssetAccessor = co_await LoadWithFilter(*filter, productProgress);
    }

    // Throws when no sub-model is left, before the theme or the records are touched.
    ComputeValidSubModels();
    SelectFranchise();
    // Runs before the covers are saved, because it may clear the cover addresses that are only
    // step pictures.
    UpdateSubModelRecords();

    // The picture steps below report into the same half of the bar, one after the other.
    co_await _skuAssetAccessor->SaveAllSubModelCovers(_cancellationTokenSource.Token(), coverProgress);
    co_await _skuAssetAccessor->SaveAdditionalTextures(_cancellationTokenSource.Token(), coverProgress);
    // `SelectFranchise` has made the override's theme the current one by now, so its textures are
    // the ones fetched.
    if (HasOverride())
        co_await _skuAssetAccessor->DownloadFranchiseDataTextures(_parts.FranchiseManager->CurrentFranchiseData(),
                                                                  _cancellationTokenSource.Token(), coverProgress);
    co_await LoadBoxImage(_cancellationTokenSource.Token());
}

Task<Ref<SkuAssetAccessor>> VarnelSkuDataLoader::LoadWithFilter(std::vector<std::pair<std::string, std::string>> filter,
                                                                Progress<> progress) {
    // The loader is kept as a member so that the clean-up methods can dispose it.
    _skuLoader = GenerateSkuLoader(std::move(filter));
    co_return co_await _skuLoader->Load(_cancellationTokenSource.Token(), progress);
}

// The filter holds pairs of sub-model id and revision. The loader gets the token of the present
// source, so a source that replaces it later does not cancel this loader.
Ref<SkuLoader> VarnelSkuDataLoader::GenerateSkuLoader(std::vector<std::pair<std::string, std::string>> filter) const {
    SkuLoaderOptions options;
    options.SkuId = GetCurrentSkuData().SkuId;
    options.SubModelsFilter = std::move(filter);
    options.Locale = _parts.LoadArgs.Locale;
    options.EnableConflictingElements = _parts.AppSettings->EnableConflictingElements;
    options.DisableBags = _parts.AppSettings->DisableBags;
    return Make<SkuLoader>(options, _parts.GlobalData, _parts.FranchiseManager->Factory,
                           _cancellationTokenSource.Token());
}

Task<> VarnelSkuDataLoader::LoadBoxImage(CancellationToken token) {
    const Task<Ref<TextureAsset>> image = _skuAssetAccessor->GetBoxImage(token, Screen::Width() / 2);
    // Any failure, a cancel included, is only logged, so the product still counts as loaded
    // without its box image. A cancel seen only here leaves the source cancelled, which the next
    // load puts right at its start.
    if (const std::exception_ptr failure = co_await image.Settled()) {
        Log::Warning("Failed to load box image: " + MessageOf(failure));
        co_return;
    }
    _boxImage = image.Result();
}

std::optional<std::vector<std::pair<std::string, std::string>>>
VarnelSkuDataLoader::ComputeSubModelsFilterRevisions(const SkuInfo& skuInfo, const SkuMetadataResponse* metadata) {
    // Stays true for a product without sub-models and when there is no metadata; both give no
    // filter and so no second load.
    bool revisionsAgree = true;
    std::vector<std::pair<std::string, std::string>> filter;
    for (const Ref<SubModelInfo>& subModel : skuInfo.SubModels) {
        if (!metadata) {
            filter.emplace_back(subModel->VxId, subModel->Revision);
            continue;
        }
        // There may be several records for one sub-model, with ids that differ only in case. The
        // pointers stay valid because the metadata is not changed here.
        std::vector<const SubModelMetadataResponse*> records;
        for (const SubModelMetadataResponse& record : metadata->SubModels)
            if (Strings::EqualsIgnoreCase(record.Id, subModel->VxId)) records.push_back(&record);
        std::ranges::stable_sort(records, std::ranges::greater{}, &SubModelMetadataResponse::Revision);
        // The order is descending, so an empty revision at the front means that no record has one.
        if (records.empty() || records.front()->Revision.empty()) {
            Log::Warning("Sku " + skuInfo.Id + " SubModel " + subModel->VxId + " no revision in metadata");
            // The sub-model keeps its own revision and does not count as a difference, but it is
            // still listed. If S1 is at A with C on the server, and S2 is at B without a record,
            // the filter is S1 at C and S2 at B.
            filter.emplace_back(subModel->VxId, subModel->Revision);
            continue;
        }
        filter.emplace_back(records.front()->Id, records.front()->Revision);
        // One difference is enough to return the whole filter, including the sub-models that
        // agree.
        if (records.front()->Revision != subModel->Revision) revisionsAgree = false;
    }
    if (revisionsAgree) return std::nullopt;
    return filter;
}

void VarnelSkuDataLoader::ComputeValidSubModels() {
    _validSubModels.clear();
    const std::vector<Ref<SubModelInfo>>& local = _skuAssetAccessor->SkuInfo->SubModels;
    // Walking the server's list gives the server's order: entries b, x, a against local sub-models
    // A, B give B, A.
    for (const SubModelMetadataResponse& entry : _skuMetadataResponse->SubModels) {
        if (entry.Id.empty()) continue;
        const auto found = std::ranges::find_if(local, [&entry](const Ref<SubModelInfo>& subModel) {
            return Strings::EqualsIgnoreCase(subModel->VxId, entry.Id);
        });
        if (found != local.end()) _validSubModels.push_back(*found);
    }
    // A product of which the server lists no sub-model is treated like one that does not exist.
    if (_validSubModels.empty()) {
        TavoLogger::LogWarning(LOADERS, "No valid submodels found for SKU " + GetCurrentSkuData().SkuId);
        throw PlatformLoadingException::SkuDoesNotExistException();
    }
}

// A new record has no `SubModelInfo`, and `GetSubModelData` passes over such records. The caller
// must set it before the next look-up, or another record would be added for the same sub-model.
std::shared_ptr<SubModelData> VarnelSkuDataLoader::FindOrAddRecord(const Ref<SubModelInfo>& subModel) {
    std::shared_ptr<SubModelData> record = GetSubModelData(subModel->VxId);
    if (!record) record = _subModelData.emplace_back(std::make_shared<SubModelData>());
    return record;
}

void VarnelSkuDataLoader::UpdateSubModelRecords() {
    const bool dropStepImageCovers =
        _parts.Configuration && _parts.Configuration->IsCoverUrlStepImagesFallbackDisabled();
    // This covers all the product's sub-models, not just the valid ones; one that the server does
    // not list gets the default metadata.
    for (const Ref<SubModelInfo>& subModel : _skuAssetAccessor->SkuInfo->SubModels) {
        const std::shared_ptr<SubModelData> record = FindOrAddRecord(subModel);
        record->SubModelInfo = subModel;
        record->SubModelMetadataResponse = SkuMetadataResponseExtensions::GetSubModelMetadataOrReturnDefault(
            _skuMetadataResponse ? &*_skuMetadataResponse : nullptr, subModel->VxId);
        record->SubModelMetadataResponse.Id = subModel->VxId;
        // The server's own record names the sub-model as the product does, so that later look-ups agree.
        for (SubModelMetadataResponse& entry : _skuMetadataResponse->SubModels)
            if (Strings::EqualsIgnoreCase(entry.Id, subModel->VxId)) entry.Id = subModel->VxId;
        // A step picture is no cover; the cover renderer makes a proper one.
        if (dropStepImageCovers && subModel->CoverUrl.find("/stepimage/") != std::string::npos)
            subModel->CoverUrl.clear();
    }
}

// The word "none", in any case, counts as no override, just like an empty setting.
bool VarnelSkuDataLoader::HasOverride() const {
    const std::string& franchise = _parts.LoadArgs.FranchiseOverride;
    return !franchise.empty() && !Strings::EqualsIgnoreCase(franchise, "none");
}

// The theme comes from the override if there is one, else from the first sub-model's own theme,
// else from the factory's default.
void VarnelSkuDataLoader::SelectFranchise() {
    const auto* factory = dynamic_cast<const VarnelFranchiseFactory*>(_parts.FranchiseManager->Factory.Get());
    if (!factory)
        throw InvalidOperationException(
            "VarnelSkuDataLoader requires IFranchiseManager.Factory to be an IVarnelFranchiseFactory.");

    const SkuInfo* sku = GetSkuInfo();
    const JsonAsset* styledTheme =
        sku && !sku->SubModels.empty() ? sku->SubModels.front()->StyledThemeAsset.Get() : nullptr;

    Ref<VarnelFranchiseData> theme;
    if (HasOverride()) {
        theme = factory->FromResourcesVarnel(_parts.LoadArgs.FranchiseOverride);
    } else if (styledTheme && styledTheme->Status == EntityStatus::Complete) {
        std::optional<std::string> themeId;
        // `sku` cannot be null here, because `styledTheme` is set only when there is a product.
        if (sku->Id == Settings::GetString("coBuilding.seasonalThemeProduct"))
            themeId = AvatarDataManager::SeasonalThemeId;
        theme = factory->FromJson(styledTheme->JsonText, themeId);
    } else {
        theme = factory->DefaultVarnel();
    }
    _parts.FranchiseManager->SetFranchiseData(theme);
    // The default is set as well, so that the manager's default is this theme and not that of an
    // earlier product.
    _parts.FranchiseManager->SetDefaultFranchiseData(theme);
}

std::shared_ptr<SubModelData> VarnelSkuDataLoader::GetSubModelData(const std::string& subModelVxId) const {
    const auto found =
        std::ranges::find_if(_subModelData, [&subModelVxId](const std::shared_ptr<SubModelData>& record) {
            return record->SubModelInfo && record->SubModelInfo->VxId == subModelVxId;
        });
    return found == _subModelData.end() ? nullptr : *found;
}

std::shared_ptr<SubModelData> VarnelSkuDataLoader::GetCurrentSubModelData() const {
    // Null while the current sub-model has no record, as before the first load or after a
    // clean-up.
    return GetSubModelData(GetCurrentSkuData().SubModelVxId);
}

TimelineContext* VarnelSkuDataLoader::GetTimelineContext(const std::string& vxId) const {
    const std::shared_ptr<SubModelData> record = GetSubModelData(vxId);
    // Null has two causes: there is no record, or its timeline has not been built, as after
    // `LoadSkuInfo` alone.
    return record ? record->TimelineContext.Get() : nullptr;
}

Task<> VarnelSkuDataLoader::LoadAllSubModelData(Ref<SubscribableProgress<float>> progress, Action<> onComplete,
                                                FailureCallback onLoadFailed) {
    // Without a product the call fails through the callback and leaves the state as it is.
    if (!_skuAssetAccessor) {
        if (onLoadFailed)
            onLoadFailed(std::make_exception_ptr(PlatformLoadingException(std::string(SKU_DATA_NOT_LOADED))));
        co_return;
    }
    // `LoadSkuInfo` leaves records without a timeline, so the mere presence of records proves
    // nothing. One timeline is enough, because a failed load clears all the records.
    if (std::ranges::any_of(_subModelData, [](const auto& record) { return record->TimelineContext != nullptr; })) {
        if (onComplete) onComplete();
        co_return;
    }
    if (_cancellationTokenSource.Token().IsCancellationRequested())
        _cancellationTokenSource = CancellationTokenSource();
    UnloadSubModelDataTimelineData();
    _isLoadingSubModels = true;
    AssetSizeMonitor::Reset();
    const std::exception_ptr failure = co_await LoadSubModels(progress ? progress->Reporter() : Progress<>()).Settled();
    _isLoadingSubModels = false;
    if (failure) {
        if (ExceptionAs<OperationCanceledException>(failure)) {
            TavoLogger::LogWarning(LOADERS, "SubModel load cancelled");
            OnOperationCancelledException();
        } else if (!IsHandledFailure(failure)) {
            Log::Exception(failure);
        }
        // Half-loaded records would pass for loaded ones at the next call.
        CleanupCurrentSubModelData();
        // The product itself stays loaded, so a retry needs only this method and not
        // `LoadSkuInfo`.
        if (onLoadFailed) onLoadFailed(failure);
        co_return;
    }
    if (onComplete) onComplete();
}

Task<> VarnelSkuDataLoader::LoadSubModels(Progress<> progress) {
    // This reference keeps the product and the list being walked alive if a clean-up clears the
    // member during a wait.
    const Ref<SkuAssetAccessor> product = _skuAssetAccessor;
    for (const Ref<SubModelInfo>& subModel : product->SkuInfo->SubModels) {
        // The records of `LoadSkuInfo` are gone after a failed attempt, so each one is found or
        // made anew, and its metadata filled again.
        const std::shared_ptr<SubModelData> record = FindOrAddRecord(subModel);
        record->SubModelMetadataResponse = SkuMetadataResponseExtensions::GetSubModelMetadataOrReturnDefault(
            _skuMetadataResponse ? &*_skuMetadataResponse : nullptr, subModel->VxId);
        // Must be set before `LoadTimelineContext`, which takes the sub-model from the record.
        record->SubModelInfo = subModel;

        const Ref<SubBuildLoader> loader = product->GetSubBuildLoader(subModel.Get());
        for (MekLib::BuildingInstruction* instruction : Require(subModel->BuildingExperience()).BuildingInstructions)
            record->SubBuildAssetsAccessors.push_back(
                co_await loader->LoadSubBuild(instruction->RootSubBuild, _cancellationTokenSource.Token(), progress));

        // Comes after the loop because the timeline is built from the accessors collected there.
        co_await LoadTimelineContext(record, Vector4{});

        const std::shared_ptr<EnrichmentDataModel> enrichment = subModel->EnrichmentData();
        // Themes are applied as the loop goes, so with several coloured sub-models the last one's
        // is applied last.
        if (enrichment && enrichment->Configuration && enrichment->Configuration->ColorTheme)
            _parts.FranchiseManager->ApplyFranchiseData(Make<FranchiseData>(*enrichment->Configuration->ColorTheme));
    }
}

// The record is taken by value so that it outlives the wait even if the list of records is cleared
// meanwhile.
Task<> VarnelSkuDataLoader::LoadTimelineContext(std::shared_ptr<SubModelData> subModelData,
                                                Vector4 cameraProcessorPadding) {
    const Ref<SubModelInfo> subModel = subModelData->SubModelInfo;
    const Task<std::vector<BrickInfo>> looseBricks =
        _skuAssetAccessor->GetLooseBricks(subModel, _cancellationTokenSource.Token());
    if (const std::exception_ptr failure = co_await looseBricks.Settled()) {
        if (ExceptionAs<OperationCanceledException>(failure)) {
            TavoLogger::LogWarning(LOADERS, "LoadTimelineContext cancelled");
            OnOperationCancelledException();
        }
        // The failure goes on to `LoadAllSubModelData`, which cleans up and calls the caller back.
        std::rethrow_exception(failure);
    }
    const std::shared_ptr<MekLib::BuildingExperience> experience = subModel->BuildingExperience();
    const std::shared_ptr<MiscDataSubmodel> miscData = subModel->MiscData();
    std::shared_ptr<MiscDataBuildingInstruction> miscEntry;
    // Only the first building instruction's entry is used; without one the timeline gets a null
    // entry.
    if (miscData && experience && !experience->BuildingInstructions.empty())
        miscEntry = miscData->GetMiscDataForBuildingInstruction(experience->BuildingInstructions.front()->PersistentId);
    subModelData->TimelineContext = TimelineFactory::CreateTimelineContext(
        subModelData->SubBuildAssetsAccessors, _parts.GlobalData->AdditionalBrickData, miscEntry, experience,
        std::make_shared<RigidSystems>(subModel->RigidSystems), cameraProcessorPadding, subModel->EnrichmentData(),
        looseBricks.Result(), _skuAssetAccessor->SkuInfo->IsFourPlus);
    // A brick that cannot be built leaves no context; the sub-model then cannot be played.
    if (!subModelData->TimelineContext) throw PlatformLoadingException::SkuLoadFailedException();
}

void VarnelSkuDataLoader::OnSkuDataChanged(const SkuData& previous, const SkuData& next) {
    // Another sub-model or revision of the same product keeps the loaded data;
    // `GetCurrentSubModelData` then simply looks for a different record.
    if (previous.SkuId == next.SkuId) return;
    CleanUpCurrentSkuData();
    CleanupCurrentSubModelData();
}

void VarnelSkuDataLoader::OnOperationCancelledException() {
    // The cancelled source stays with the loads that saw it; the next ones get a live one.
    _cancellationTokenSource = CancellationTokenSource();
}

// Each step allows for nothing being loaded, so this may run before the first load or halfway
// through a failed one. Sub-model records are left to `CleanupCurrentSubModelData`.
void VarnelSkuDataLoader::CleanUpCurrentSkuData() {
    _validSubModels.clear();
    if (SkuInfo* sku = GetSkuInfo()) sku->Dispose();
    _skuAssetAccessor = nullptr;
    if (const Ref<SkuLoader> loader = std::exchange(_skuLoader, nullptr)) loader->Dispose();
    _skuMetadataResponse.reset();
    if (_boxImage) _boxImage->UnloadResources();
}

// Releases what the records hold but keeps the records and their timeline pointers. A record
// treated this way would still look loaded to `LoadAllSubModelData` if it had a timeline.
void VarnelSkuDataLoader::UnloadSubModelDataTimelineData() {
    for (const std::shared_ptr<SubModelData>& record : _subModelData) {
        for (const Ref<SubBuildAssetsAccessor>& accessor : record->SubBuildAssetsAccessors)
            if (accessor && accessor->SubBuildDraft) accessor->SubBuildDraft->UnloadResources();
        if (record->TimelineContext) record->TimelineContext->Cleanup();
    }
}

void VarnelSkuDataLoader::CleanupCurrentSubModelData() {
    // Must come before the list is cleared, since the resources are reached through its records.
    UnloadSubModelDataTimelineData();
    _subModelData.clear();
}

void VarnelSkuDataLoader::Dispose() {
    // Cancelling first lets running loads see the signal before their data is released.
    _cancellationTokenSource.Cancel();
    if (_skuImageGenerator) _skuImageGenerator->CleanUp();
    CleanUpCurrentSkuData();
    CleanupCurrentSubModelData();
}

} // namespace QudaPlatform::CoBuilding
