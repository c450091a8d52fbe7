/*
 * Starts the co-building mode, hands its parts to the experience and answers questions about
 * stored progress. The start-up is a chain of steps in a fixed order: the configuration gives the
 * endpoints, these serve the API client, and the protocol request goes through that client. Each
 * step has a done flag, so a second run of the chain resumes where the first one failed. Answers
 * from the server arrive through callbacks, which are turned into tasks and awaited under one time
 * limit. The exit drops the experience, the themes and the avatars again.
 */
#include "co-building/manager/VarnelManager.h"

#include <charconv>

#include "co-building/configuration/VarnelConfiguration.h"
#include "co-building/configuration/VarnelEndpoints.h"
#include "co-building/manager/ApiClient.h"
#include "co-building/manager/ILocalServerController.h"
#include "co-building/manager/IdentityHandler.h"
#include "co-building/manager/VarnelExperienceFactory.h"
#include "co-building/manager/VarnelSettingsController.h"
#include "co-building/themes/AvatarDataManager.h"
#include "co-building/themes/VarnelFranchiseFactory.h"
#include "content/launch/QudaAppSettings.h"
#include "content/loading/BiLoadManager.h"
#include "content/loading/ConfigurationLoader.h"
#include "content/loading/NetworkUtils.h"
#include "content/loading/PlatformLoadingException.h"
#include "content/materials/MaterialLibraryAsset.h"
#include "content/providers/QudaAssetProvider.h"
#include "engine/async/Wait.h"
#include "engine/core/Log.h"
#include "engine/storage/Folders.h"
#include "engine/storage/Settings.h"
#include "engine/text/DateTime.h"
#include "engine/text/Strings.h"
#include "engine/text/Uri.h"
#include "experience/BaseQudaExperience.h"
#include "framework/logging/TavoLogger.h"
#include "services/settings/Persistence.h"
#include "services/theming/FranchiseManager.h"
#include "ui-kit/themes/ThemeData.h"

namespace QudaPlatform::CoBuilding {
namespace {

// Applies to each request on its own, not to the start-up as a whole.
constexpr auto REQUEST_TIME = 10s;
constexpr auto INIT_FAILED = "Failed to initialize Varnel Experience: ";
constexpr auto NO_CONFIGURATION_VERSION = "Failed to get Configuration Version from server";
constexpr std::string_view TRACKING = "VarnelExperience.TrackingVarnel";

// Accepts a whole non-negative number and nothing else. `from_chars` stops at the first character
// that is no digit, so the end is compared too: "12" gives 12, while "12a", "-1", an empty text
// and a number too large for an int give nothing.
std::optional<int> NumberOf(std::string_view text) {
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || number < 0) return std::nullopt;
    return number;
}

/// The answer, or nothing once the request time has passed. A late answer is dropped; the caller's cancellation
/// ends the wait with it.
template <class T>
Task<std::optional<T>> WithinRequestTime(Task<T> answer, CancellationToken cancellation) {
    const CancellationTokenSource timer = CancellationTokenSource::Linked({cancellation});
    // The answer is task 0 and the delay is task 1, so any other index than 0 means that the time
    // ran out first.
    const int first = co_await WhenAny({Task<>(answer), Delay(REQUEST_TIME, timer.Token())});
    // Ends the delay early, which would otherwise run on for the rest of the request time after a
    // quick answer.
    timer.Cancel();
    if (first != 0) co_return std::nullopt;
    co_return answer.Result();
}

/// A server that answers that the request failed is in error. One that gives no answer at all, as when it has gone
/// while the child leaves the party, is a wait that ended without one: the caller goes on as after its time-out.
void LogFailedRequest(const std::string& what, const ApiError& error) {
    if (error.IsUnanswered)
        Log::Warning(what + error.Message);
    else
        Log::Error(what + error.Message);
}

/// Days, hours and minutes between the two, or "N/A" when either is missing or cannot be read.
std::string DurationOf(const SessionResponse& session) {
    const std::optional<DateTime> start = DateTime::TryParse(session.StartTime);
    const std::optional<DateTime> last = DateTime::TryParse(session.LastGraphUpdateTime);
    if (session.StartTime.empty() || session.LastGraphUpdateTime.empty() || !start || !last) return "N/A";
    const TimeSpan span = *last - *start;
    // Each cast cuts off the remainder, and the next one works on what is left. A span of 26
    // hours, 5 minutes and 40 seconds gives 1 day, then 2 hours, then 5 minutes, written "1d2h5m";
    // the seconds are dropped.
    const auto days = std::chrono::duration_cast<std::chrono::days>(span);
    const auto hours = std::chrono::duration_cast<std::chrono::hours>(span - days);
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(span - days - hours);
    return Format("{0}d{1}h{2}m", days.count(), hours.count(), minutes.count());
}

/// The address with its query replaced; a fragment stays at the end.
std::string WithQuery(std::string_view url, std::string_view query) {
    // `find` gives the largest possible value when the character is absent, which `min` turns into
    // the end of the text.
    const std::size_t fragmentAt = std::min(url.find('#'), url.size());
    // Bounded by the fragment, so that a question mark inside the fragment is not taken for the
    // query. With the query "q=2", "a?x=1#f" becomes "a?q=2#f" and "a#b?c" becomes "a?q=2#b?c".
    const std::size_t queryAt = std::min(url.find('?'), fragmentAt);
    return std::string(url.substr(0, queryAt)) + "?" + std::string(query) + std::string(url.substr(fragmentAt));
}

Task<> LogExitEnd() {
    Log::Info("VarnelManager OnExperienceExitEnd");
    return {};
}

} // namespace

std::optional<VarnelVersion> VarnelVersion::TryParse(std::string_view text) {
    const std::vector<std::string> parts = Strings::Split(text, '.');
    if (parts.size() < 2 || parts.size() > 4) return std::nullopt;
    std::vector<int> numbers;
    // One bad part refuses the whole text: "17.0.x" gives nothing rather than 17.0.
    for (const std::string& part : parts) {
        const std::optional<int> number = NumberOf(part);
        if (!number) return std::nullopt;
        numbers.push_back(*number);
    }
    VarnelVersion version{numbers[0], numbers[1]};
    // Build and revision are set only when the text has them, so "17.0" and "17.0.0" stay
    // different values and `ToString` gives each back in its own length.
    if (numbers.size() > 2) version.Build = numbers[2];
    if (numbers.size() > 3) version.Revision = numbers[3];
    return version;
}

VarnelVersion VarnelVersion::Parse(std::string_view text) {
    if (const std::optional<VarnelVersion> version = TryParse(text)) return *version;
    throw FormatException("'" + std::string(text) + "' is no version.");
}

std::string VarnelVersion::ToString() const {
    std::string text = Format("{0}.{1}", Major, Minor);
    if (Build) text += "." + std::to_string(*Build);
    // The revision is only meaningful after a build, since on its own it would be printed in the
    // build's place. `TryParse` keeps to this by setting a revision only together with a build.
    if (Revision) text += "." + std::to_string(*Revision);
    return text;
}

// The base class is initialized first, so it receives the load arguments before they are moved
// into `_loadArgs`.
VarnelManager::VarnelManager(VarnelExperienceLoadArgs args, std::shared_ptr<QudaAppSettings> appSettings,
                             Ref<ILocalServerController> localServerController)
    : BaseQudaManager(args, std::move(appSettings), TargetPipeline::TRP),
      _loadArgs(std::move(args)),
      _localServerController(std::move(localServerController)) {}

// Of the handlers added here only the one for the beginning of the exit changes state; the others
// write to the log.
void VarnelManager::Construct() {
    BaseQudaManager::Construct();
    ExperienceExitBeginEvent += Bind(this, &VarnelManager::OnExperienceExitBegin);
    ExperienceExitEndEvent += [] { return LogExitEnd(); };
    ShowLoadingScreenEvent += [](bool instant, ProgressIndicatorType indicator) {
        Log::Info(Format("VarnelManager OnShowLoadingScreen {{ instant: {0}, progressIndicatorType: {1}}}", instant,
                         EnumName(indicator)));
    };
    HideLoadingScreenEvent +=
        [](bool instant) { Log::Info(Format("VarnelManager OnHideLoadingScreen: {{ instant: {0}}}", instant)); };
    LoadingProgressEvent +=
        [](float progress) { Log::Info(Format("VarnelManager OnLoadingProgress: {{ progress: {0}}}", progress)); };
    LoadingScreenProductIdEvent +=
        [](const std::string& id) { Log::Info("VarnelManager OnLoadingScreenProductId: { productId: " + id + "}"); };
    TrackCustomAction += [](const std::string& name, const JsonValue& arguments) {
        std::vector<std::string> lines;
        // Arguments that are not an object leave the list empty, and the event is still logged
        // under its name.
        if (arguments.IsObject()) {
            for (const JsonMember& argument : arguments.Members())
                lines.push_back(Format("\t{0} : {1}", argument.Key, argument.Value.ToString()));
        }
        TavoLogger::LogDebug(TRACKING, "Received TrackCustomAction: \nEvent : " + name + "\nArguments:\n" +
                                           Strings::Join(lines, "\n"));
    };
}

// Passes on the two managers as they are at the time of the call. They are null before
// `InitVarnelConfiguration` and `InitThemeManager` have made them, and again once the exit has
// begun.
Ref<FranchiseManager> VarnelManager::CreateFranchiseManager() {
    return Make<FranchiseManager>(Make<VarnelFranchiseFactory>(_avatarDataManager, _themeDataManager));
}

// Runs the chain once, and a second time only if the first failure was no cancellation and the
// configuration server can be reached. When the start-up fails, the last exception reaches the
// caller.
Task<> VarnelManager::InitializeManagerAsync(CancellationToken cancellation) {
    Log::Info("ExperienceInitializeAsync started");
    // `Settled` hands the failure over as a value, null on success, so that it can be examined
    // here before it is thrown on.
    const std::exception_ptr first = co_await TryToInitializeManagerAsync(cancellation).Settled();
    if (!first) co_return Log::Info("ExperienceInitializeAsync done");
    // A cancelled first run is passed on at once, without a second run, an error in the log or a
    // recorded start failure.
    if (ExceptionAs<OperationCanceledException>(first)) std::rethrow_exception(first);

    // A server that answers may have failed only for a moment: run the chain again from the step that failed.
    std::exception_ptr last = first;
    // The endpoints are missing as long as the configuration step has not succeeded, so a failure
    // there is not tried again. If the probe finds no connection, `last` still holds the first
    // failure.
    if (_endpoints && co_await NetworkUtils::HasInternetConnection(
                          NetworkUtils::PROBE_TIMEOUT, {}, _endpoints->GetRestAPIEndPoint_Configuration(), true)) {
        last = co_await TryToInitializeManagerAsync(cancellation).Settled();
        if (!last) co_return Log::Info("ExperienceInitializeAsync done");
    }
    Log::Error(INIT_FAILED + MessageOf(last));
    // Once the server's addresses are known, the experience can still start to tell the child that building together
    // failed before it ends, rather than vanish without a word.
    if (_endpoints && !Setup.StartFailure)
        Setup.StartFailure = std::make_exception_ptr(PlatformLoadingException::SkuLoadFailedException());
    std::rethrow_exception(last);
}

// A step sets its flag only once its own result is in place. If the protocol request times out,
// for example, the first four flags are already set, and the next run sends that request again
// without loading the configuration or the themes anew. The order must stay, since each step uses
// what the ones before it have made.
Task<> VarnelManager::TryToInitializeManagerAsync(CancellationToken cancellation) {
    if (!_configurationInitDone) {
        co_await InitVarnelConfiguration(cancellation);
        Log::Info("InitVarnelConfiguration done");
    }
    if (!_endPointsInitDone) {
        // The configuration can be dereferenced here because its step throws rather than finish
        // without one.
        _endpoints = Make<VarnelEndpoints>(_loadArgs.VarnelServiceBackend, *_configuration);
        _endPointsInitDone = true;
        Log::Info("End points initialized.");
    }
    if (!_apiClientInitDone) {
        if (_localServerController) {
            // The simulated server takes the place of the REST client itself, so later requests go
            // to it and it is given no endpoints.
            _apiClient = _localServerController;
        } else {
            const auto client = Make<CoBuilding::ApiClient>();
            client->SetVarnelEndpoints(_endpoints);
            _apiClient = client;
        }
        _apiClientInitDone = true;
        Log::Info("API client initialized.");
    }
    if (!_themeManagerInitDone) co_await InitThemeManager(cancellation);
    if (!_protocolInitDone) co_await InitProtocol(cancellation);
    if (!_vnSettingsControllerInitDone) co_await InitSettingsController(cancellation);
}

Task<> VarnelManager::InitVarnelConfiguration(CancellationToken cancellation) {
    // Cleared first, so that the check below cannot pass on a configuration left by an earlier
    // run.
    _configuration = nullptr;
    const std::string& source = _loadArgs.VarnelConfigSource;
    // The app setting outranks the source named in the load arguments. Any name other than the
    // ones tested here, such as the default "PRODUCTION", leads to the web.
    if (Setup.AppSettings->ConfigsFromResources || source == "RESOURCES") {
        _configuration = VarnelConfiguration::LoadFromResources();
    } else if (source == "STREAMING_ASSETS") {
        _configuration = co_await VarnelConfiguration::LoadFromStreamingAssets(cancellation);
    } else {
        ConfigurationAccessor = co_await Setup.BiLoadManager->GetConfigurationAccessor(cancellation);
        // Without an accessor the configuration stays null, and the check below reports it.
        if (ConfigurationAccessor) {
            const QudaEndpoints* endpoints =
                ConfigurationAccessor->Provider ? ConfigurationAccessor->Provider->QudaEndpoints() : nullptr;
            std::string url = endpoints ? endpoints->VNConfiguration() : std::string();
            // The QA document lies beside the other one, behind a backslash that the service expects.
            if (source == "QA") url = Strings::Replace(url, "varnel_config.json", "qa\\varnel_config.json");
            _configuration = co_await VarnelConfiguration::LoadFromWebQudaConfiguration(
                url, Setup.LoadArgs.QudaWexaService, cancellation);
        }
    }

    // A missing configuration, a missing document and an empty version all end in the same error,
    // since the version is parsed next and the avatar data is filled from the configuration.
    if (!_configuration || !_configuration->JsonConfiguration || _configuration->JsonConfiguration->Version.empty()) {
        Log::Error(NO_CONFIGURATION_VERSION);
        throw Exception(NO_CONFIGURATION_VERSION);
    }
    // Throws when the text is no version, "17" for example, which leaves the step's flag unset.
    _serverConfigVersion = VarnelVersion::Parse(_configuration->JsonConfiguration->Version);
    _avatarDataManager = CoBuilding::AvatarDataManager::LoadFromResources();
    _avatarDataManager->InitFromConfigs(*_configuration);
    Log::Info("[VarnelManager] Data managers initialized.");
    _configurationInitDone = true;
    Log::Info("Loaded VN Configuration, Endpoints configured");
}

Task<> VarnelManager::InitThemeManager(CancellationToken cancellation) {
    const Ref<QudaPlatform::ConfigurationAccessor> accessor =
        co_await Setup.BiLoadManager->GetConfigurationAccessor(cancellation);
    const QudaEndpoints* endpoints = accessor && accessor->Provider ? accessor->Provider->QudaEndpoints() : nullptr;
    // Without an accessor, a provider or its endpoints the address stays empty, and the setting
    // below takes over.
    std::string products = endpoints ? endpoints->OrlapProductsEndpoint() : std::string();
    if (products.empty()) products = Settings::GetString("coBuilding.productsEndpoint");
    // The theme address is derived from the product address: one that ends in "/Products" then
    // ends in "/Themes/?culture=en-us&includeOldThemes=true".
    std::string url = Strings::Replace(products, "Products", "Themes") + "/?culture=en-us&includeOldThemes=true";
    // Streaming assets replace the derived address altogether with a local file.
    if (_loadArgs.ResourcesLoadMethod == LoadMethod::STREAMING_ASSETS)
        url = "file://" + (Folders::Streaming() / "ThemeData" / "Themes.en-us.json").string();

    // Stored before the catalogue is loaded. If loading fails, the flag stays unset and the next
    // run makes a new manager in place of this one.
    _themeDataManager = Make<QudaPlatform::ThemeDataManager>(url);
    co_await NextFrame(cancellation);
    co_await _themeDataManager->LoadAllAsync(cancellation);
    _themeManagerInitDone = true;
}

Task<> VarnelManager::InitProtocol(CancellationToken cancellation) {
    // Both callbacks hold a copy of this source, so an answer that comes after the time limit,
    // when this method has ended, still has a valid place to go.
    const TaskCompletionSource<std::string> answer;
    _apiClient->GetServerProtocolVersion(
        [answer](const Protocol& protocol) {
            // An answer without a protocol, an error and a time-out all come out as an empty text,
            // which is checked once below.
            answer.TrySetResult(protocol.CurrentProtocol ? protocol.CurrentProtocol->Version : std::string());
        },
        [answer](const ApiError& error) {
            Log::Error("Error getting Protocol Version: " + error.Message);
            answer.TrySetResult(std::string());
        });
    const std::string text = (co_await WithinRequestTime(answer.GetTask(), cancellation)).value_or("");
    if (text.empty()) throw Exception("Failed to get Protocol Version from server\n" + GetInitStatus());

    std::optional<VarnelVersion> version = VarnelVersion::TryParse(text);
    // The protocol version always gets a build, because an absent build is not equal to 0: without
    // this, "5.0" would differ from 5.0.0.
    if (version && !version->Build) version->Build = 0;
    // Text that is no strict version can still be used if its first two parts are numbers.
    // "5.1.0-beta" becomes 5.1.0, and so does "5.1.2.3.4", as the rest is ignored; "5.1-beta"
    // fails on its second part.
    if (!version) {
        const std::vector<std::string> parts = Strings::Split(text, '.');
        const std::optional<int> major = NumberOf(parts[0]);
        const std::optional<int> minor = parts.size() >= 2 ? NumberOf(parts[1]) : std::nullopt;
        if (!major || !minor) throw Exception("Failed to parse Protocol Version (Bad format)\n" + GetInitStatus());
        version = VarnelVersion{*major, *minor, 0};
    }
    _serverProtocolVersion = *version;
    _protocolInitDone = true;
    Log::Info("Protocol initialized initialized.");
}

Task<> VarnelManager::InitSettingsController(CancellationToken cancellation) {
    // When progress is to be ignored, the controller works on a substitute that is not the
    // loader's persistence, so the stored progress is not consulted through it.
    const Ref<IPersistence> persistence =
        _loadArgs.IgnoreProgress ? PersistenceFactory::CreateNoPersistence() : Setup.BiLoadManager->Persistence;
    _settingsController = Make<VarnelSettingsController>(persistence, _loadArgs.TavoUserGuid);
    _settingsController->Load();
    _vnSettingsControllerInitDone = true;
    Log::Info("Settings controller initialized.");
    co_await LoadGenericAccessors(cancellation);
}

// The protocol step adds this text to its exceptions, where the first four flags are set and the
// last two are not.
std::string VarnelManager::GetInitStatus() const {
    return Format("VN Initialization status:\nConfigurationInitDone: {0}\nEndPointsInitDone: {1}\n"
                  "ApiClientInitDone: {2}\nThemeDataManager: {3}\nProtocolInitDone: {4}\n"
                  "SettingsControllerInitDone: {5}",
                  _configurationInitDone, _endPointsInitDone, _apiClientInitDone, _themeManagerInitDone,
                  _protocolInitDone, _vnSettingsControllerInitDone);
}

Task<Ref<BaseQudaExperience>> VarnelManager::GenerateExperienceAsync() {
    _identityHandler = _loadArgs.IdentityHandler;
    // This default handler also sets `DisableTavoId`, so a start without an identity connects
    // without an account's token.
    if (!_identityHandler) _identityHandler = Make<NoTavoIdIdentityHandler>("Builder");
    co_await _identityHandler->Initialize();
    // Changed before `Setup` is handed to the maker below, so the experience is created with the
    // tutorial off.
    Setup.AppSettings->OnboardingTutorialEnabled = false;

    const Ref<BaseQudaExperience> experience = VarnelExperienceFactory::Create({
        .Setup = Setup,
        .LoadArgs = _loadArgs,
        .GlobalDataAccessor = GlobalDataAccessor,
        .ConfigurationAccessor = ConfigurationAccessor,
        .LocalServerController = _localServerController,
        .Endpoints = _endpoints,
        .ApiClient = _apiClient,
        .IdentityHandler = _identityHandler,
        .SettingsController = _settingsController,
        .Configuration = _configuration,
    });
    // The experience is known here only by its base class, which says nothing of the co-building
    // events, so the second interface has to be looked up at run time. A null experience fails
    // this test as well.
    auto* varnel = dynamic_cast<IVarnelExperience*>(experience.Get());
    if (!varnel) throw InvalidOperationException("The co-building experience tells its manager nothing.");
    varnel->ExperienceSessionJoinedEvent += Bind(this, &VarnelManager::OnSessionJoined);
    varnel->ExperienceFirstLoadingDoneEvent += Bind(this, &VarnelManager::OnFirstLoadingDone);
    varnel->NpsCardClicked += Bind(this, &VarnelManager::RaiseOnNpsCardClickedEvent);
    // Kept only after the check and the subscriptions, so an experience that was refused is never
    // stored.
    _varnelExperience = experience;
    co_return experience;
}

// Null before an experience is stored and after the exit has begun, so callers must test the
// result each time.
IVarnelExperience* VarnelManager::Experience() const {
    return dynamic_cast<IVarnelExperience*>(_varnelExperience.Get());
}

void VarnelManager::OnSessionJoined(const std::string& productId, const std::string& sessionId) {
    ExperienceSessionJoinedEvent(productId, sessionId);
}

Task<ExitExperienceArguments> VarnelManager::GenerateExitExperienceArguments() {
    ExitExperienceArguments arguments;
    if (IVarnelExperience* experience = Experience()) {
        // The tracking event goes out before the survey address is awaited, which can take the
        // full request time.
        _varnelExperience->Raise(ExitExperienceTrackingEventArgument{});
        arguments.Sku = experience->GetSku();
    }
    arguments.NpsUrl = (co_await GetNpsUrl()).value_or("");
    co_return arguments;
}

Task<std::optional<std::string>> VarnelManager::GetNpsUrl() {
    // Without an experience the product id is empty, and the session is looked up under that empty
    // id.
    const std::string productId = Experience() ? Experience()->GetSku() : std::string();
    const std::string base =
        ConfigurationAccessor && ConfigurationAccessor->Provider ? ConfigurationAccessor->Provider->NpsUrl : "";
    const std::string sessionId = _settingsController ? _settingsController->GetSessionId(productId) : "";
    if (sessionId.empty() || base.empty()) co_return std::nullopt;
    if (!_apiClient) co_return base;

    const TaskCompletionSource<std::optional<SessionResponse>> answer;
    // Success and failure both complete the source, so the wait below ends as soon as either
    // callback comes.
    _apiClient->GetSessionData(
        sessionId, [answer](const SessionResponse& session) { answer.TrySetResult(std::optional(session)); },
        [answer](const ApiError& error) {
            LogFailedRequest("Error getting session data: ", error);
            answer.TrySetResult(std::optional<SessionResponse>());
        });
    // The outer optional is empty after a time-out and the inner one after an error. `value_or`
    // folds the two into one, so both lead to the bare address.
    const std::optional<SessionResponse> session =
        (co_await WithinRequestTime(answer.GetTask(), {})).value_or(std::nullopt);
    if (!session) co_return base;

    // The service reads the first key as it stands.
    const std::pair<std::string, std::string> pairs[] = {
        {"tavoproduct&drommar", "1"},
        {"parentApp", Setup.AppSettings->AppName},
        {"appVersion", Setup.AppSettings->AppVersion},
        {"sku", productId},
        {"lang", _loadArgs.GetLanguage()},
        {"builderexperience", "Varnel"},
        {"subModelId", session->SubModelId},
        {"revision", session->Revision},
        {"state", session->State},
        {"progress", std::to_string(session->Progress)},
        {"duration", DurationOf(*session)},
        {"algorithmVersion", session->AlgorithmVersion},
    };
    std::vector<std::string> query;
    // Only the values are escaped. An "&" in a value therefore cannot split the query, while the
    // keys are written exactly as listed.
    for (const auto& [key, value] : pairs) query.push_back(key + "=" + Uri::EscapeDataString(value));
    // Any query that the base address already has is replaced, not extended.
    co_return WithQuery(base, Strings::Join(query, "&"));
}

// Starts the work and returns without waiting for it, so the tap is not held up by the session
// request. The callback is moved into the coroutine, which keeps it alive until then.
void VarnelManager::RaiseOnNpsCardClickedEvent(Action<bool> callback) { OpenSurvey(std::move(callback)).Forget(); }

Task<> VarnelManager::OpenSurvey(Action<bool> callback) {
    const std::optional<std::string> url = co_await GetNpsUrl();
    // Tested after the wait, because the exit may have dropped the experience in the meantime;
    // nothing is raised then. A missing address is passed on as an empty one, together with the
    // callback.
    if (_varnelExperience) _varnelExperience->Raise(OpenUrlEventArgument(url.value_or(""), true, callback));
}

// The id is taken by value here and in the method below, because a coroutine can outlive its
// caller's string once it is suspended.
Task<float> VarnelManager::GetProgress(std::string productId, CancellationToken cancellation) {
    const std::string sessionId = _settingsController ? _settingsController->GetSessionId(productId) : "";
    if (sessionId.empty()) co_return -1;
    co_return co_await GetProgressForSession(sessionId, cancellation);
}

Task<float> VarnelManager::GetProgressForSession(std::string sessionId, CancellationToken cancellation) {
    if (!_apiClient) co_return -1;
    const TaskCompletionSource<float> answer;
    _apiClient->GetSessionData(
        sessionId, [answer](const SessionResponse& session) { answer.TrySetResult(session.ProgressDecimals); },
        [answer, sessionId](const ApiError& error) {
            LogFailedRequest("Error getting Progress for session " + sessionId + ": ", error);
            answer.TrySetResult(-1.0f);
        });
    // The error callback has already answered -1, so the fallback here covers only the time-out.
    co_return (co_await WithinRequestTime(answer.GetTask(), cancellation)).value_or(-1);
}

std::optional<std::string> VarnelManager::GetCurrentSessionId() const {
    if (!_settingsController) return std::nullopt;
    // Can be an empty text even when the settings exist, which the other methods here treat as no
    // stored session.
    return _settingsController->GetSessionId(_loadArgs.SkuId);
}

Task<> VarnelManager::OnExperienceExitBegin(ExitExperienceArguments) {
    Log::Info("VarnelManager OnExperienceExitBegin");
    // From here on `Experience()` gives null, and a survey still waiting for its address raises
    // nothing.
    _varnelExperience = nullptr;
    // The member is emptied before the catalogue is cleared, so the getter no longer gives out a
    // manager that is being emptied.
    if (const Ref<QudaPlatform::ThemeDataManager> themes = std::exchange(_themeDataManager, nullptr)) {
        themes->ClearAll();
        // Goes with the dropped manager: were the flag left set, another run of the chain would
        // skip the themes and leave the manager null.
        _themeManagerInitDone = false;
    }
    if (_avatarDataManager) _avatarDataManager->ClearAllCachedData();
    if (const Ref<FranchiseManager> franchise = std::exchange(Setup.FranchiseManager, nullptr)) franchise->Dispose();
    _avatarDataManager = nullptr;
    co_return;
}

DebugAnswer VarnelManager::OnHandleDebugRequest(const DebugRequest& request) {
    // The cast gives null both without a simulated server and for one that takes no debug
    // requests, and the base class answers in either case.
    if (auto* server = dynamic_cast<IDebugRequestHandler*>(_localServerController.Get())) {
        // An answer that tests false means the server did not handle the request, which then goes
        // on to the base class.
        if (DebugAnswer answer = server->HandleDebugRequest(request)) return answer;
    }
    return BaseQudaManager::OnHandleDebugRequest(request);
}

} // namespace QudaPlatform::CoBuilding
