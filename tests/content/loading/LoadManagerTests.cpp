/*
 * Tests how the load manager fetches configuration and global data from a sample service, and when
 * it reuses what it already has. Each helper call builds a new manager from the fixture's current
 * options and token service, so a test changes those fields and calls again. Getting the same
 * object back means reuse, and a different one means a fresh load. Requests are recorded by the
 * service, and faults are injected per route, for a limited number of times where Times is given.
 * The last test covers the connection probe and the cleaning of URLs.
 */
#include <gmock/gmock.h>

#include "content/entities/RequestOperatorAsync.h"
#include "content/host-services/IQudaWexaService.h"
#include "content/loading/NetworkUtils.h"
#include "content/providers/QudaAssetProvider.h"
#include "engine/device/Device.h"
#include "support/content/LoadedProduct.h"
#include "support/content/VerboseLog.h"
#include "timeline-data/side-data/ElementsData.h"

namespace {

using namespace QudaPlatform;
using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;

const std::string CONFIGURATION = "/go/313/2/android";

// Completes at once and counts how often keys are asked for. The value "hush" is a marker that a
// later test looks for in the log.
class TokenService final : public Object, public IQudaWexaService {
public:
    Entries GetAuthHeader(const std::string&, const std::optional<std::string>&, ServiceBackend) override { return {}; }
    IQudaWexaService* SetTimeout(int) override { return this; }
    Task<> RetrieveValidKeychain(ServiceBackend, CancellationToken) override {
        ++Retrievals;
        return {};
    }
    std::optional<Entries> GetLoadedKeychainForEnvironment(ServiceBackend) override { return Entries{{"key", "hush"}}; }

    int Retrievals = 0;
};

class LoadManagerTest : public testing::Test {
protected:
    // Loaded data is shared between managers, so it is reset after each test. The destructor body
    // runs before the members go, so the service is still there at that point.
    ~LoadManagerTest() override { BiLoadManager::Initialize(); }

    Ref<ConfigurationAccessor> Configuration() {
        return Await(Make<BiLoadManager>(Options, Tokens)->GetConfigurationAccessor({}));
    }
    Ref<GlobalDataAccessor> GlobalData() {
        return Await(Make<BiLoadManager>(Options, Tokens)->GetGlobalDataAccessor({}));
    }

    VerboseLog Log;
    SampleService Service;
    BiLoadManagerOptions Options;
    // Null until a test sets it, which is itself a case: a manager has to work without a token
    // service.
    Ref<TokenService> Tokens;
};

TEST_F(LoadManagerTest, GlobalDataIsReadAndASecondExperienceRepeatsNoRequest) {
    const Ref<GlobalDataAccessor> first = GlobalData();
    EXPECT_EQ(first->StickerRotations.size(), 1u);
    EXPECT_EQ(first->SkuPerformanceConfig.at(0).GetMinRequiredMemoryInGb(RuntimePlatform::Android), 1);
    EXPECT_EQ(first->NpsConfiguration.value().NpsCompletionCondition, 100);
    EXPECT_TRUE(first->NpsConfiguration->AvailableNpsCard && first->NpsConfiguration->TaknNpsCard);
    EXPECT_EQ(first->AdditionalBrickData->AlignmentElements->Axels.size(), 4u);

    Service.ClearRequests();
    // Neither the other spelling of the locale nor saving to disk counts as a change, so the
    // second experience gets the same object and sends nothing.
    Options.Locale = "EN-US";
    Options.SaveToDisk = true;
    EXPECT_EQ(GlobalData(), first);
    EXPECT_THAT(Service.Targets(), IsEmpty());

    // A new token service causes the configuration to be requested again, while the global data
    // stays the same object. No keys are retrieved, as the default environment does not ask for
    // them.
    Tokens = Make<TokenService>();
    EXPECT_EQ(GlobalData(), first);
    EXPECT_THAT(Service.Targets(), ElementsAre("/go/313", CONFIGURATION));
    EXPECT_EQ(Tokens->Retrievals, 0);

    // Changing this option does lead to new global data. The survey is still present in it,
    // because the document decides that and not the option.
    Options.EnableNPS = false;
    EXPECT_NE(GlobalData(), first);
    EXPECT_TRUE(GlobalData()->NpsConfiguration) << "The document switches the survey.";
}

TEST_F(LoadManagerTest, AFailedReloadNeverPassesTheOldDataOffAsTheNew) {
    const Ref<ConfigurationAccessor> configuration = Configuration();
    const Ref<GlobalDataAccessor> globalData = GlobalData();
    // A locale of a single letter is taken whole as the language. The change makes the loaded data
    // out of date, so the calls below have to load again.
    Options.SetLocale("d");
    EXPECT_EQ(Options.Language, "d");

    // One 500 answer is enough to fail the load. The next call meets a healthy service and must
    // return a new object: falling back to the old one would hide that the reload had failed.
    Service.Inject({.Route = CONFIGURATION, .Status = 500, .Times = 1});
    EXPECT_THROW(Configuration(), RequestOperatorException);
    EXPECT_NE(Configuration(), configuration);

    Service.Inject({.Route = "sticker_rotations", .Status = 500, .Times = 1});
    EXPECT_THROW(GlobalData(), RequestOperatorException);
    EXPECT_NE(GlobalData(), globalData);
}

// Without a token service the load for QA logs the failure and carries on. With one, the keys are
// retrieved once and their arrival is logged, but not their values.
TEST_F(LoadManagerTest, ProtectedEnvironmentsFetchKeysWithoutLoggingThem) {
    Options.ServiceEnvironment = ServiceBackend::QA;
    Configuration();
    EXPECT_TRUE(Log.Has("failed to load wexa tokens for QA"));

    Tokens = Make<TokenService>();
    Configuration();
    EXPECT_EQ(Tokens->Retrievals, 1);
    EXPECT_TRUE(Log.Has("Loaded WEXA keychain :"));
    EXPECT_FALSE(Log.Has("hush"));
}

TEST_F(LoadManagerTest, TheConfigurationDocumentFillsTheEndpoints) {
    // A document whose list of services is empty is refused with an exception.
    Service.Inject({.Route = CONFIGURATION, .Body = R"({"configuration": {"assets": [], "qudaservices": []}})"});
    EXPECT_THROW(Configuration(), FormatException);

    Service.Inject({.Route = CONFIGURATION, .Body = R"({"configuration": {
        "qudaservices": [{"environment": "moon"}, {"environment": "production", "url": "http://first"},
                         {"environment": "PRODUCTION", "url": "http://second"}],
        "stepimagebaseurls": [{"environment": "Production", "url": "http://steps/"}],
        "assets": [{"name": "a", "url": "1"}, {"name": "a", "url": "2"}],
        "customvalues": {"enablenps": "True"}, "abTests": [{"title": "x"}]}})"});
    const Ref<ConfigurationAccessor> configuration = Configuration();
    const QudaEndpoints& endpoints = *configuration->Provider->QudaEndpoints();
    EXPECT_EQ(endpoints.Microservice(), "http://first/api/v1");
    EXPECT_EQ(endpoints.StepImagesBaseUrl(), "http://steps/");
    EXPECT_EQ(endpoints.TryGetEndpoint("a"), "2");
    EXPECT_EQ(configuration->EnableNPS, "True");
    EXPECT_EQ(configuration->AbTestFrameworkConfig.AbTests.at(0).Title, "x");
    EXPECT_THAT(Log.Errors(), ElementsAre("ConfigrationLoader Unknown qudaservices environment type -> moon"));
}

TEST_F(LoadManagerTest, GlobalDataDoesWithoutWhatIsOptionalAndOfflineWithoutMaterials) {
    // The configuration is fetched before the faults are set up, so they meet just the requests
    // that follow.
    Configuration();
    Service.Inject({.Route = "sku_performance", .Status = 500});
    Service.Inject({.Route = "conflictingelements", .Status = 500});
    // The held route leaves the connection probe without an answer until its 5 seconds are over.
    // The manager then counts as offline and does not ask for the special materials.
    Service.Inject({.Route = "/go/313", .Hold = true});

    const Ref<GlobalDataAccessor> globalData = GlobalData();
    EXPECT_THAT(globalData->SkuPerformanceConfig, IsEmpty());
    EXPECT_EQ(globalData->AdditionalBrickData, nullptr);
    EXPECT_EQ(Service.CountOf("SpecialMaterials"), 0);
    EXPECT_TRUE(Log.Has("HasInternetConnection timed out after 5 seconds!"));
}

TEST_F(LoadManagerTest, TheProbeTakesAnyAnswerForOnlineAndNeverFails) {
    // Nothing is served under this path, but an error answer still proves that there is a
    // connection.
    EXPECT_TRUE(Await(NetworkUtils::HasInternetConnection(60, {}, Service.Url("/nothing"))));
    EXPECT_EQ(Service.Requests().at(0).Method, "HEAD");
    // A refused connection gives false, without an exception and without a warning in the log.
    EXPECT_FALSE(Await(NetworkUtils::HasInternetConnection(60, {}, "http://127.0.0.1:1/")));
    EXPECT_THAT(Log.Warnings(), IsEmpty());

    const CancellationTokenSource source;
    const Task<bool> probe = NetworkUtils::HasInternetConnection(60, source.Token());
    // Cancelling also ends in false instead of an exception, and no task may be left pending
    // afterwards.
    source.Cancel();
    EXPECT_FALSE(Await(probe));
    EXPECT_TRUE(Log.Has("HasInternetConnection canceled!"));
    EXPECT_EQ(PendingTaskCount(), 0);

    // The leading scheme is dropped and slashes become underscores, while the colon and the
    // question mark stay. Long results are cut to 255 characters, as the 300 below show.
    EXPECT_EQ(NetworkUtils::CleanUrl("https://a/b?c=http://d"), "a_b?c=http:__d");
    EXPECT_EQ(NetworkUtils::CleanUrl(std::string(300, 'x')).size(), 255u);
}

} // namespace
