/*
 * Starts the co-building experience through its manager and checks what stands after the start:
 * its screens and their order, the launcher's options, the stored session, the quality tier and
 * the identity, as well as starts that fail or are left early. Begin makes the manager and sets
 * the start going, Start also waits for its outcome, and End tears it down so that a test can go
 * through several cases. Content serves the products, while Rest stands in for the co-building
 * server with fixed answers. The handlers that Begin adds count finished loadings and exits, and
 * the tests poll those counts.
 */
#include "agents/popups/IPopupManagerControl.h"
#include "co-building/experience/VarnelExperience.h"
#include "co-building/launcher/ILauncherControl.h"
#include "co-building/launcher/LauncherAbstraction.h"
#include "co-building/launcher/LauncherPresentation.h"
#include "co-building/loading/SkuOptionsService.h"
#include "co-building/loading/VarnelSkuDataLoader.h"
#include "co-building/manager/IdentityHandler.h"
#include "co-building/manager/VarnelManager.h"
#include "co-building/manager/VarnelSettingsController.h"
#include "co-building/photo/model-menu/IModelMenuControl.h"
#include "co-building/photo/snackbar/ISnackbarControl.h"
#include "co-building/photo/snackbar/SnackbarPresentation.h"
#include "co-building/step-views/IVarnelLoadingScreenControl.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "co-building/vocabulary/VarnelExperienceEvents.h"
#include "co-building/vocabulary/VarnelTrackingEvents.h"
#include "content/launch/QudaAppSettings.h"
#include "content/product/SkuInfo.h"
#include "content/quality/QualityManager.h"
#include "engine/json/JsonValue.h"
#include "engine/storage/Settings.h"
#include "engine/text/Format.h"
#include "samples/products/Catalogue.h"
#include "services/events/PlatformDebugRequests.h"
#include "services/theming/FranchiseManager.h"
#include "services/tracking/TrackingContext.h"
#include "support/co-building/ExperienceKeeper.h"
#include "support/engine/Frames.h"
#include "support/engine/LoopbackServer.h"
#include "support/samples/SampleService.h"

#include <gmock/gmock.h>

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;

/// A co-building start as the host makes it, against the sample content and a server that describes its protocol.
struct VarnelExperienceTest : testing::Test {
    VarnelExperienceTest() {
        // Both backends lead to the same local server, so a test may choose either one without
        // further setup.
        for (const char* backend : {"PRODUCTION", "PROTECTED"})
            Settings::Set(Format("coBuilding.services.{0}.rest", backend), Rest.Url());
        Content.Inject({.Route = "varnel_config", .Status = 500});
        Rest.Serve("/api/v1/Configuration", {.Body = R"({"currentProtocol": {"version": "5.0.0"}})"});
        // Only these two products have metadata on the server; a test that needs another has to
        // serve it first.
        for (const std::string& product : {Sku::CAR, Sku::CO_BUILDING})
            Rest.Serve("/api/v1/BuildingInstructions/metadata/" + product, {.Body = SampleMetadata(product)});
    }
    ~VarnelExperienceTest() override {
        // There is no manager after End, nor in a test that fails before Begin.
        if (Manager) Manager->DestroyImmediate();
    }

    /// Runs until the launcher has shown, or the start has failed.
    void Start(VarnelExperienceLoadArgs args, SrpGraphicsTierOverride tier = SrpGraphicsTierOverride::Default) {
        Begin(std::move(args), tier);
        // A logged error ends the wait as well, so a failed start shows at once and not only when
        // the time runs out. The tests therefore check Experience or the launcher after this call.
        ASSERT_TRUE(RunUntil([&] { return FirstLoadingsDone > 0 || Log.Errors().size() > 0; }));
    }

    // Returns while the start is still running. Tests that step in during the start, or whose
    // start brings no launcher, use this and wait for a sign of their own.
    void Begin(VarnelExperienceLoadArgs args, SrpGraphicsTierOverride tier = SrpGraphicsTierOverride::Default) {
        const auto settings = std::make_shared<QudaAppSettings>();
        settings->SetDefaultRenderPipelineAsset = false;
        settings->SrpGraphicsTierOverride = tier;
        Manager = Make<VarnelManager>(args, settings, nullptr);
        Manager->ExperienceFirstLoadingDoneEvent += [this] { ++FirstLoadingsDone; };
        // An empty function is not added. A test has to set TrackEvents before it calls Begin or
        // Start, as later changes do not reach the manager.
        if (TrackEvents) Manager->TrackEvent += TrackEvents;
        Manager->ExperienceExitEndEvent += [this](const ExitExperienceArguments&) {
            ++Exits;
            return Task<>();
        };
        Manager->StartExperienceAsync().Forget();
    }

    /// Tears the start down at once, so that the next case of a test starts afresh.
    void End() {
        Manager->DestroyImmediate();
        Manager = nullptr;
        // Without this the next Start would find its condition met by the previous start and
        // return at once. Exits is not reset, so waiting for Exits == 1 works for one exit in a
        // test.
        FirstLoadingsDone = 0;
        RunFrames(2);
    }

    // Tests poll this from the moment that Begin returns, when there may be no experience yet;
    // that counts as no popup.
    bool HasPopup() const {
        return Experience && DebugRequestResult<bool>::In(Experience->HandleDebugRequest(DebugRequestHasActivePopup()));
    }

    // Arguments that differ from the defaults only in the product. An empty text starts without a
    // product.
    static VarnelExperienceLoadArgs Product(const std::string& product) {
        VarnelExperienceLoadArgs args;
        args.SkuId = product;
        return args;
    }

    // Fills Experience whenever a manager makes its experience, so the handle follows from one
    // start to the next within a test.
    const VarnelExperienceFactory::Registration Keeper = KeepExperienceIn(Experience);
    SampleService Content;
    LoopbackServer Rest;
    LogCapture Log;
    Ref<VarnelManager> Manager;
    Handle<VarnelExperience> Experience;
    int FirstLoadingsDone = 0;
    int Exits = 0;
    std::function<void(const TrackingEvent&)> TrackEvents;
};

// A higher number lies further in front.
int SortOrderOf(const IControl* control) { return control->GetUIPresentationSortOrder()->GetSortOrder(); }

TEST_F(VarnelExperienceTest, BuildsItsPartsInTheirPlacesAndOpensTheLauncherOnceTheProductIsKnown) {
    Start(Product(Sku::CAR));
    ASSERT_TRUE(Experience);
    EXPECT_EQ(FirstLoadingsDone, 1);
    const VarnelExperience& experience = *Experience;
    ASSERT_TRUE(experience.Connection() && experience.Reconnects() && experience.LoadUtils());
    ASSERT_NE(experience.Launcher(), nullptr);
    EXPECT_EQ(experience.SkuDataLoader()->GetSkuInfo()->Id, Sku::CAR);
    EXPECT_EQ(experience.GetSku(), Sku::CAR);

    // The popups on top, the loading screen just below them and the launcher just below that.
    const int loadingScreen = SortOrderOf(experience.VarnelLoadingScreen());
    EXPECT_GT(SortOrderOf(experience.Snackbar()), loadingScreen);
    EXPECT_LT(SortOrderOf(experience.Launcher()), loadingScreen);

    // Every screen is coloured by a co-building theme with its avatars.
    const auto* theme =
        dynamic_cast<VarnelFranchiseData*>(experience.SkuDataLoader()->GetFranchiseManager()->CurrentFranchiseData());
    ASSERT_NE(theme, nullptr);
    EXPECT_NE(theme->GetAvatarsData(), nullptr);
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
}

TEST_F(VarnelExperienceTest, AnyAgentReachesTheSnackbarAndTheSurveyThroughTheExperience) {
    Start(Product(Sku::CAR));
    ASSERT_TRUE(Experience);
    SnackbarShowEvent message("Photo saved");
    Experience->Notify(message);
    // The control is known only by its interface; the cast to its presentation lets the test read
    // what is on show.
    auto* bar = dynamic_cast<SnackbarPresentation*>(Experience->Snackbar()->GetUIPresentationSortOrder());
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsMessageShowing());
    EXPECT_EQ(bar->ShownIcon()->Name, "icon_success") << "unless an icon is named";

    std::vector<bool> answers;
    // This handler says yes at once. The manager's answer to the same click is no, so the one
    // callback is run twice, first with false and then with true.
    Experience->NpsCardClicked += [](Action<bool> callback) { callback(true); };
    NpsCardClickedEventArgument survey;
    survey.Callback = [&](bool opened) { answers.push_back(opened); };
    Experience->Notify(survey);
    // The manager is asked as well, and has no survey to open here.
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

TEST_F(VarnelExperienceTest, TheExperienceContextCarriesThePackageVersionAlsoOnceRenamed) {
    const std::string version = VarnelPackagesInfo::GetVarnelPackageVersion();
    // Makes sure that the version is a real one; with an empty or default one, the matches below
    // would prove little.
    ASSERT_FALSE(version.empty() || version == "0.0.0") << "the build writes a version of its own";
    std::vector<TrackingEvent> tracked;
    // The experience takes the host's handlers with it when it is made.
    TrackEvents = [&](const TrackingEvent& event) { tracked.push_back(event); };
    Start(Product(""));
    ASSERT_TRUE(Experience);
    // Sends any tracked event and gives the contexts of the latest one. With nothing tracked it
    // gives an empty text, so the match fails instead of reading the back of an empty list.
    const auto contextOfNextEvent = [&] {
        DuzeButtonClickedTrackingEventArgument pressed;
        Experience->Notify(pressed);
        return tracked.empty() ? std::string() : tracked.back().ContextsJson();
    };

    // The raw text ends with the opening quote of the version's value, and the closing quote is
    // added after it. For version 1.0.0 the sought part ends in "version":"1.0.0", so a longer
    // version that merely begins alike does not match.
    const std::string launcher = R"("name":"Varnel - Launcher","version":")" + version + '"';
    EXPECT_THAT(contextOfNextEvent(), testing::HasSubstr(launcher));
    Experience->UpdateExperienceContext("Varnel DUZE");
    const std::string renamed = R"("name":"Varnel DUZE","version":")" + version + '"';
    EXPECT_THAT(contextOfNextEvent(), testing::HasSubstr(renamed));
}

TEST_F(VarnelExperienceTest, TheLauncherRendersCoversOnlyWhereNoPictureOfTheSubModelIsCached) {
    // The harbour again, but the buoy's served cover is a placeholder picture, which is cached like any other.
    const std::string twins = "900961";
    const Samples::Product harbour = Samples::CoBuildingProduct();
    // A copy, so the renaming leaves the harbour's own plan, and with it the other product,
    // untouched.
    Samples::Model buoy = *harbour.SubModels[1].Plan;
    buoy.Name = "placeholder";
    Samples::Product placeholder = Samples::ProductOf(twins, "Harbour Twins", {*harbour.SubModels[0].Plan, buoy});
    JsonValue subModels = JsonValue::Array();
    // The server has to name the same sub-models as the published product, so the list is taken
    // from the product itself, and before the product is moved into the content service.
    for (const Samples::SubModel& subModel : placeholder.SubModels)
        subModels.Add(JsonValue::Object({{"id", subModel.Id()}, {"revision", "1"}}));
    Rest.Serve("/api/v1/BuildingInstructions/metadata/" + twins,
               {.Body = JsonValue::Object({{"productNumber", twins}, {"subModels", std::move(subModels)}}).ToString()});
    Content.Content().Publish(std::move(placeholder));

    // The two products differ in the buoy's cover alone: the harbour has real pictures for both
    // sub-models, the twins have a placeholder for one, and that one is enough to switch the
    // rendering on.
    for (const auto& [product, rendersCovers] : {std::pair{Sku::CO_BUILDING, false}, std::pair{twins, true}}) {
        Start(Product(product));
        ASSERT_TRUE(Experience && Experience->Launcher()) << product;
        const auto* launcher =
            dynamic_cast<Control<LauncherPresentation, LauncherAbstraction>*>(Experience->Launcher());
        ASSERT_NE(launcher, nullptr);
        EXPECT_EQ(launcher->Abstraction->ShouldGenerateCovers, rendersCovers) << product;
        End();
    }
}

TEST_F(VarnelExperienceTest, HostingThatRendersCoversLoadsEverySubModelBeforeItAsksForTheSession) {
    Start(Product(Sku::CO_BUILDING));
    ASSERT_TRUE(Experience && Experience->Launcher());
    auto* launcher = dynamic_cast<Control<LauncherPresentation, LauncherAbstraction>*>(Experience->Launcher());
    ASSERT_NE(launcher, nullptr);
    LauncherAbstraction& abstraction = *launcher->Abstraction;
    const VarnelSkuDataLoader& loader = *Experience->SkuDataLoader();
    // A sub-model counts as loaded once it has a timeline. More than one is asked for, since with
    // a single sub-model "every" would say no more than that the current one is loaded.
    const auto everySubModelLoaded = [&] {
        const auto subModels = loader.GetAllSubModels();
        return subModels && subModels->size() > 1 && std::ranges::all_of(*subModels, [&](const auto& subModel) {
                   const std::shared_ptr<SubModelData> data = loader.GetSubModelData(subModel->VxId);
                   return data && data->TimelineContext != nullptr;
               });
    };
    ASSERT_FALSE(everySubModelLoaded()) << "only the product is loaded while the launcher shows";

    // Set by hand, because this product has its covers cached and the launcher would leave the
    // option off.
    abstraction.ShouldGenerateCovers = true;
    bool failed = false;
    abstraction.HostSession(abstraction.Sku(), [&] { failed = true; }, {});
    // A reported failure ends the wait too; the two checks below then tell which it was.
    EXPECT_TRUE(RunUntil([&] { return everySubModelLoaded() || failed; }));
    EXPECT_TRUE(everySubModelLoaded());
    EXPECT_FALSE(failed);
}

TEST_F(VarnelExperienceTest, HostingWhoseSubModelLoadIsCutShortIsNoFailureToHost) {
    // Going back cancels the load and leaves the launcher where it is; the exit cancels it and disposes the launcher.
    for (const bool exits : {false, true}) {
        Start(Product(Sku::CO_BUILDING));
        ASSERT_TRUE(Experience && Experience->Launcher()) << exits;
        auto* launcher = dynamic_cast<Control<LauncherPresentation, LauncherAbstraction>*>(Experience->Launcher());
        ASSERT_NE(launcher, nullptr);
        // Holds the brick requests, so the load cannot finish before it is cut short.
        Content.Inject({.Route = "/bricks/", .Hold = true});
        // The brick requests so far, those of an earlier case included; one more shows that this
        // load has begun to ask.
        const int asked = Content.CountOf("/bricks/");
        launcher->Abstraction->ShouldGenerateCovers = true;
        bool failed = false;
        bool joined = false;
        launcher->Abstraction->HostSession(
            launcher->Abstraction->Sku(), [&] { failed = true; }, [&] { joined = true; });
        ASSERT_TRUE(RunUntil([&] { return Content.CountOf("/bricks/") > asked; })) << exits;
        // Emptied so that the cancel message and the errors looked for below belong to this case
        // and to what follows the cut.
        Log.Entries.clear();
        if (exits) {
            Manager->RequestExperienceExit();
            ASSERT_TRUE(RunUntil([&] { return Exits == 1; }));
        } else {
            Experience->SkuDataLoader()->CancelLoad();
            // The cancelled load gets two frames to unwind before its requests are let go.
            RunFrames(2);
        }
        Content.ClearFaults();
        // ClearFaults took this fault of the constructor away with the others, and the next start
        // needs it again.
        Content.Inject({.Route = "varnel_config", .Status = 500});
        // Gives a callback that comes late the time to show itself; without the wait, failed and
        // joined would be false simply because nothing had run yet.
        RunFor(1s);
        EXPECT_TRUE(Log.Has("SubModel load cancelled")) << exits;
        EXPECT_FALSE(failed) << exits;
        EXPECT_FALSE(joined) << exits;
        EXPECT_THAT(Log.Errors(), testing::IsEmpty()) << exits;
        End();
    }
}

TEST_F(VarnelExperienceTest, TheLoadedSubModelAnswersTheBuilderCountsAtOnceWithoutAskingTheServer) {
    Start(Product(Sku::CO_BUILDING));
    ASSERT_TRUE(Experience && Experience->Launcher());
    auto* launcher = dynamic_cast<Control<LauncherPresentation, LauncherAbstraction>*>(Experience->Launcher());
    ASSERT_NE(launcher, nullptr);
    const VarnelSkuDataLoader& loader = *Experience->SkuDataLoader();
    const auto subModels = loader.GetAllSubModels();
    ASSERT_TRUE(subModels && !subModels->empty());
    const SkuData product = loader.GetCurrentSkuData();
    // Chooses the first sub-model, which makes it the loader's current one; the launcher reads its
    // counts from there.
    Experience->SkuOptions()->SetSkuData(product.SkuId, subModels->front()->VxId, product.Revision);
    const std::shared_ptr<SubModelData> current = loader.GetCurrentSubModelData();
    ASSERT_NE(current, nullptr);
    // Numbers planted in the loaded data. An answer of 7 and 9 can only come from here, not from a
    // request to the server.
    current->SubModelMetadataResponse.RecommendedBuilders = 7;
    current->SubModelMetadataResponse.MaxBuilders = 9;
    std::optional<std::pair<int, int>> answer;
    bool failed = false;
    launcher->Abstraction->GetRecommendedAndMaxBuilders([&](int recommended, int max) { answer = {recommended, max}; },
                                                        [&] { failed = true; });
    // No frame has run since the call, so the callback must have been run inside it.
    EXPECT_EQ(answer, std::optional(std::pair(7, 9))) << "answered before returning";
    // An answer that a server request brought later would overwrite the planted numbers within
    // this time.
    RunFor(0.5s);
    EXPECT_EQ(answer, std::optional(std::pair(7, 9))) << "and only once";
    EXPECT_FALSE(failed);
}

TEST_F(VarnelExperienceTest, ALaunchedSessionIsStoredForItsProductAndForgottenAgainOnAReset) {
    struct Case {
        std::string Product, Session;
        bool Reset;
        std::string Stored;
    };
    // The server holds each party that a launch names; of one that it does not, the first screen forgets the id.
    for (const char* session : {"S-3", "S-4", "S-5"})
        Rest.Serve(std::string("/api/v1/Sessions/") + session, {.Body = Format(R"({{"id": "{0}"}})", session)});
    // The first case stores the id and the second shows that a reset wins over the id given with
    // the same launch. The third has no product to store the id for, so nothing may turn up under
    // the car.
    for (const auto& [product, session, reset, stored] : {
             Case{Sku::CAR, "S-3", false, "S-3"},
             Case{Sku::CAR, "S-4", true, ""},
             Case{"", "S-5", false, ""},
         }) {
        VarnelExperienceLoadArgs args = Product(product);
        args.SessionId = session;
        args.ResetSession = reset;
        Start(args);
        // Asks for the car in every case, also in the one that was launched without a product.
        EXPECT_EQ(Manager->SettingsController()->GetSessionId(Sku::CAR), stored) << session;
        End();
    }
}

// The tier is set beforehand to a value that neither start asks for: Default has to leave Medium
// as it is, and Low has to replace it.
TEST_F(VarnelExperienceTest, TheGraphicsTierOverrideOfTheAppSettingsDecidesTheQualityTier) {
    QualityManager::OverrideQualityTier = SrpGraphicsTier::Medium;
    Start(Product(""), SrpGraphicsTierOverride::Default);
    EXPECT_EQ(QualityManager::OverrideQualityTier, SrpGraphicsTier::Medium);
    End();
    Start(Product(""), SrpGraphicsTierOverride::Low);
    EXPECT_EQ(QualityManager::OverrideQualityTier, SrpGraphicsTier::Low);
}

TEST_F(VarnelExperienceTest, AProductThatCannotBeLoadedShowsItsPopupInsteadOfTheLauncherAndLeavesFromThere) {
    // Begin, not Start: this start does not finish its first loading, and the popup is the sign to
    // wait for.
    Begin(Product("999999"));
    ASSERT_TRUE(RunUntil([&] { return HasPopup(); }));
    EXPECT_EQ(Experience->Launcher(), nullptr);
    EXPECT_EQ(FirstLoadingsDone, 0);

    // There is no launcher to return to, so the popup's button leaves the experience altogether.
    Experience->HandleDebugRequest(DebugRequestPrimaryPopupAction());
    EXPECT_TRUE(RunUntil([&] { return Exits == 1; }));
}

TEST_F(VarnelExperienceTest, AnExitWhileTheBoxImageLoadsEndsTheStartWithoutALauncher) {
    // Holds the box image, so the exit arrives while the start waits for it.
    Content.Inject({.Route = "Box.png", .Hold = true});
    Begin(Product(Sku::CO_BUILDING));
    ASSERT_TRUE(RunUntil([&] { return Content.CountOf("Box.png") > 0; }));
    Manager->RequestExperienceExit();
    ASSERT_TRUE(RunUntil([&] { return Exits == 1; }));
    Content.ClearFaults();
    // An exit in mid-start must not be reported to the host as a finished loading.
    EXPECT_EQ(FirstLoadingsDone, 0);
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
}

TEST_F(VarnelExperienceTest, TheProtectedBackendUsesTheBackendKeyAndFallsBackToTheAccountWithoutOne) {
    struct Case {
        const char* Key;
        bool UsesKey;
    };
    for (const auto [key, usesKey] : {Case{"k-7f3a", true}, Case{"", false}}) {
        Settings::Set("coBuilding.backendKey", key);
        // The test keeps its own reference to the identity that it hands over, so it can read the
        // flags that the start has set on it.
        const auto identity = Make<ManualIdentityHandler>("", "b-1", "Builder", false, "");
        VarnelExperienceLoadArgs args = Product("");
        args.VarnelServiceBackend = ServiceBackend::PROTECTED;
        args.IdentityHandler = identity;
        // The warning of one case must not be found in the next. With the key it has to be absent,
        // without one it has to be there, and the start succeeds either way.
        Log.Entries.clear();
        Begin(args);
        ASSERT_TRUE(RunUntil([&] { return FirstLoadingsDone > 0; })) << key;
        EXPECT_EQ(identity->UseApiBackendKey, usesKey) << key;
        EXPECT_EQ(identity->DisableTavoId, usesKey) << key;
        EXPECT_EQ(Log.Has("needs a backend API key"), !usesKey) << key;
        End();
    }
}

TEST_F(VarnelExperienceTest, DisposingTwiceTearsDownOnce) {
    Start(Product(""));
    ASSERT_TRUE(Experience);
    // Holds the experience itself, so that it outlives its first Dispose and can be asked again.
    // The fixture's destructor then destroys the manager of an experience that is already
    // disposed, which has to work too.
    const Ref<VarnelExperience> experience = Experience.Get();
    experience->Dispose();
    EXPECT_TRUE(experience->IsDisposed());
    experience->Dispose();
    EXPECT_TRUE(experience->IsDisposed());
}

} // namespace
} // namespace QudaPlatform::CoBuilding
