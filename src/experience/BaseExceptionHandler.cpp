/*
 * Turns an exception from loading an experience into a log line, a popup and a call to
 * `onLoadFailed`. Failed requests are sorted by their entities into no internet, unknown product
 * or general failure; a few other exception types map straight to a popup. Both paths end in
 * `ShowPopUp`, which reports the popup's texts to the host and waits until it is closed before it
 * runs the callback. An exception of another type goes to `OnException` alone, and a request
 * without a failed entity is merely logged: neither shows a popup nor runs the callback.
 */
#include "experience/BaseExceptionHandler.h"

#include "agents/popups/IPopupManagerControl.h"
#include "content/assets/AssetCache.h"
#include "content/drafts/SkuDraft.h"
#include "content/entities/Asset.h"
#include "content/entities/RequestOperatorAsync.h"
#include "content/loading/NetworkUtils.h"
#include "content/loading/PlatformLoadingException.h"
#include "framework/logging/QudaPlatformLogCategories.h"
#include "framework/logging/TavoLogger.h"
#include "instructions/BuildingExperienceFactory.h"
#include "services/localization/LocalizationService.h"

namespace QudaPlatform {
namespace {

constexpr auto UPDATE_APP_POPUP = "UpdateAppPopup";
constexpr auto FAILED_POPUP = "SkuFailedPopup";
constexpr auto NO_INTERNET_POPUP = "SkuFailedNoInternetPopup";

void Warn(const std::string& line) { TavoLogger::LogWarning(QudaPlatformLogCategories::Loaders, line); }

std::optional<std::string> PopupFor(const std::exception_ptr& exception) {
    if (ExceptionAs<Tavo::MekLib::VersionException>(exception)) return UPDATE_APP_POPUP;
    if (ExceptionAs<FormatException>(exception)) return FAILED_POPUP;
    if (const auto* named = ExceptionAs<PlatformLoadingException>(exception)) return named->PopUpId;
    return std::nullopt;
}

// HTTP errors start here: 404 and 503 count as answers with an error, 200 or an unset 0 does not.
constexpr int FIRST_ERROR_STATUS = 400;
constexpr int NOT_FOUND = 404;

/// The failed download under the entity that the service answered with an error status: the network was there.
const Asset* AnsweredFailure(const Ref<Entity>& entity) {
    if (const auto* asset = entity.As<Asset>()) return asset->ResponseCode >= FIRST_ERROR_STATUS ? asset : nullptr;
    const auto* draft = entity.As<CompoundEntity>();
    if (!draft) return nullptr;
    // Searches depth first and follows the first failed part alone: if that one yields no error
    // status, later failed parts are not looked at.
    for (const Ref<Entity>& part : draft->GetAllSubEntities())
        if (part && part->IsFailed()) return AnsweredFailure(part);
    return nullptr;
}

/// The service does not know the product when its recipe, the first thing that a product's draft loads, is not found.
bool IsUnknownProduct(const Ref<Entity>& entity) {
    const auto* product = entity.As<SkuDraft>();
    // Anything but a `SkuDraft` gets an empty list and so ends as false. The reference keeps the
    // temporary list alive to the end of the function.
    const EntityList& first = product ? product->GetBaseEntities() : EntityList{};
    const Asset* recipe = first.empty() ? nullptr : first.front().As<Asset>();
    return recipe && recipe->IsFailed() && recipe->ResponseCode == NOT_FOUND;
}

void LogFatalFailure(const Ref<Entity>& entity, bool noInternet) {
    const Asset* asset = entity.As<Asset>();
    std::string line = Format("Start experience failed: {0} {1} failedNetwork {2} url:{3}", EnumName(entity->Status),
                              entity->GetType().Name(), noInternet, asset ? asset->Args.FullUrl : "");
    if (asset && !asset->DebugCallStack.empty()) line += "\n callstack:" + asset->DebugCallStack;
    Warn(line);
}

} // namespace

Task<> BaseExceptionHandler::ProcessLoadException(std::exception_ptr exception, Action<> onLoadFailed) {
    OnException(exception);
    if (const auto* request = ExceptionAs<RequestOperatorException>(exception)) {
        co_await ProcessFailedRequest(*request, onLoadFailed);
    } else if (const std::optional<std::string> popup = PopupFor(exception)) {
        Warn("Start experience failed: " + MessageOf(exception));
        co_await ShowPopUp(*popup, onLoadFailed);
    }
}

// Takes the exception by value, so that the coroutine owns a copy: `entities` and `fatal` point
// into it and are used again after the awaits.
Task<> BaseExceptionHandler::ProcessFailedRequest(RequestOperatorException exception, Action<> onLoadFailed) {
    const EntityList& entities = exception.FailedEntities;
    const auto fatal =
        std::ranges::find_if(entities, [](const Ref<Entity>& entity) { return entity && entity->IsFailed(); });
    // No entity has failed for good, so the load goes on without the assets listed here.
    if (fatal == entities.end()) {
        for (const Ref<Entity>& entity : entities)
            if (const Asset* asset = entity.As<Asset>()) Warn("Optional Asset Load Failed: " + asset->Args.FullUrl);
    } else {
        // An error status is an answer, so only the probe can say that the device is offline.
        const bool wasAnswered = AnsweredFailure(*fatal);
        // A network failure without an answer settles the matter and skips the probe. With a 404,
        // `wasAnswered` is true, so the probe runs; if it finds a connection, `noInternet` is
        // false and the 404 can still count as an unknown product.
        const bool noInternet = ((*fatal)->IsFailedNetwork() && !wasAnswered) ||
                                !co_await NetworkUtils::HasInternetConnection(NetworkUtils::PROBE_TIMEOUT, {});
        LogFatalFailure(*fatal, noInternet);
        const bool isUnknown = !noInternet && IsUnknownProduct(*fatal);
        co_await ShowPopUp(noInternet  ? NO_INTERNET_POPUP
                           : isUnknown ? PlatformLoadingException::SkuDoesNotExistException().PopUpId
                                       : FAILED_POPUP,
                           onLoadFailed);
    }
    // Runs after both branches, and after a fatal failure not before the popup is closed and the
    // callback has returned. The clearing itself is not awaited.
    AssetCache::ClearCache(true).Forget();
}

Task<> BaseExceptionHandler::ShowPopUp(std::string popupName, Action<> onLoadFailed, std::string description) {
    // Without a popup manager nothing is shown or reported, and the callback runs at once.
    if (PopUpManagerControl) {
        const TaskCompletionSource<> closed;
        PopupArguments popup;
        popup.PopupName = popupName;
        // Closing the popup completes the task awaited below, which is what resumes this
        // coroutine.
        popup.OnClose = closed.Completer();
        if (!description.empty()) popup.CustomPopupData = CustomPopupData{.Description = std::move(description)};
        PopUpManagerControl->ShowPopup(popup);
        // Must follow `ShowPopup`, because the report reads the popup's entry back from the
        // manager by name.
        ReportToHost(popupName);
        co_await closed.GetTask();
    }
    onLoadFailed();
}

void BaseExceptionHandler::ReportToHost(const std::string& popupName) {
    const PopupEntry queued = PopUpManagerControl->GetPopupArgumentsAndData(popupName);
    if (!queued) return;
    // A term equal to `CUSTOM` means that the text was supplied literally; any other term is a key
    // to look up in the localization.
    const auto textOf = [&](const std::string& term, const std::string& custom) {
        return term == PopupData::CUSTOM ? custom : LocalizationService->GetString(term);
    };
    RaiseLoadingErrorEvent(textOf(queued->Data.TitleTerm, queued->Data.TitleCustomText),
                           textOf(queued->Data.DescriptionTerm, queued->Data.DescriptionCustomText), popupName);
}

} // namespace QudaPlatform
