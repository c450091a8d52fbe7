/*
 * Connects the generic manager to the single-user experience. Construction adds log handlers to
 * the events of the base class; later, generating the experience creates it and links its product
 * events to the manager's own, before the base receives it. Clearing the stored preferences is
 * separate from this and needs no instance.
 */
#include "single-user/experience/VanillaManager.h"

#include "content/materials/MaterialLibraryAsset.h"
#include "engine/core/Log.h"
#include "services/settings/Persistence.h"
#include "single-user/experience/VanillaExperience.h"
#include "single-user/experience/VanillaExperienceAppSettings.h"

namespace QudaPlatform {
namespace {

// Logs at once and returns an empty task, because the exit events take handlers that return one.
Task<> LogExitEvent(std::string_view name) {
    Log::Info(Format("VanillaManager {0}", name));
    return {};
}

} // namespace

VanillaManager::VanillaManager(LoadArgs args, std::shared_ptr<VanillaExperienceAppSettings> appSettings)
    : BaseQudaManager(std::move(args), std::move(appSettings), TargetPipeline::TRP) {}

void VanillaManager::Construct() {
    // The base is constructed before handlers are added to its events. The handlers capture
    // nothing, so they do not depend on this object's lifetime.
    BaseQudaManager::Construct();
    ExperienceExitBeginEvent += [] { return LogExitEvent("OnExperienceExitBegin"); };
    ExperienceExitEndEvent += [] { return LogExitEvent("OnExperienceExitEnd"); };
    ShowLoadingScreenEvent += [](bool instant, ProgressIndicatorType indicator) {
        Log::Info("VanillaManager OnShowLoadingScreen { instant: " + ToText(instant) +
                  ", progressIndicatorType: " + EnumName(indicator) + "}");
    };
    HideLoadingScreenEvent +=
        [](bool instant) { Log::Info("VanillaManager OnHideLoadingScreen: { instant: " + ToText(instant) + "}"); };
    LoadingScreenProductIdEvent +=
        [](const std::string& id) { Log::Info("VanillaManager OnLoadingScreenProductId: { productId: " + id + "}"); };
    RaiseLoadingErrorEvent += [](const std::string& title, const std::string& description, const std::string& id) {
        Log::Info("VanillaManager OnLoadingError: { title: " + title + ", description: " + description + ", id: " + id +
                  "}");
    };
}

Task<Ref<BaseQudaExperience>> VanillaManager::GenerateExperienceAsync() {
    const Ref<VanillaExperience> experience = CreateExperience();
    // Raises the manager's event anew each time, so subscribers who join later are reached too.
    // The progress event below is instead handed over as it stands now.
    experience->SkuLoaded += Bind(this, [this](const std::string& skuId) { SkuLoaded(skuId); });
    experience->SkuProgressUpdated += SkuProgressUpdated;
    co_return experience;
}

// The point where a subclass can supply an experience that it has set up differently; the event
// links are still made by the caller.
Ref<VanillaExperience> VanillaManager::CreateExperience() { return Make<VanillaExperience>(Setup); }

void VanillaManager::ClearPlayerPrefs() {
    const Ref<IPersistence> persistence = PersistenceFactory::CreatePlayerPrefsPersistence();
    // Deletion goes by the start of the key, so a setting stored under a new prefix survives until
    // that prefix is added here.
    for (const char* prefix : {"PlatformUserSettings", "VanillaUserSettings", "SkuProgressController",
                               "SmallPartsWarningSettingsController", "TutorialState", "VanillaTesterSettings"})
        persistence->DeleteAllWith(prefix);
}

} // namespace QudaPlatform
