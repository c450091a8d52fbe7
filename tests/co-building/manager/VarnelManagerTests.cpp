/*
 * Starts VarnelManager against a loopback REST server and a sample content service, and judges
 * each start by its log lines, request counts and the manager's getters. The fixture's constructor
 * sets the addresses and a default protocol answer. A test then changes what it needs before it
 * calls Start, which runs frames until the start task has ended. Tests that must look inside the
 * experience hold a Registration of MakeStandIn, which leaves the last experience made in a static
 * for them to read. Exits are gathered by a handler that Start subscribes on each manager.
 */
#include <gmock/gmock.h>

#include "co-building/manager/IdentityHandler.h"
#include "co-building/manager/VarnelExperienceFactory.h"
#include "co-building/manager/VarnelManager.h"
#include "co-building/manager/VarnelSettingsController.h"
#include "co-building/themes/AvatarDataManager.h"
#include "co-building/themes/VarnelFranchiseFactory.h"
#include "content/launch/QudaAppSettings.h"
#include "content/loading/PlatformLoadingException.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Settings.h"
#include "experience/BaseQudaExperience.h"
#include "framework/logging/TavoLogger.h"
#include "support/engine/Frames.h"
#include "support/engine/LoopbackServer.h"
#include "support/samples/SampleService.h"
#include "ui-kit/themes/ThemeData.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

/// Stands in for the co-building experience: it starts at once and keeps what its manager tells it.
struct StandInExperience final : BaseQudaExperience, IVarnelExperience {
    explicit StandInExperience(const VarnelExperienceParts& parts)
        : BaseQudaExperience(parts.Setup), Sku(parts.LoadArgs.SkuId) {}

    // The experience is made inside the manager's start, out of a test's reach, so it is handed
    // over through this static. Each run of MakeStandIn overwrites it.
    static inline Handle<StandInExperience> Latest;
    static inline bool IsThemedForCoBuilding = false;

    std::string GetSku() const override { return Sku; }
    // A tracked exit is counted and still goes on to the base class. An address to open is only
    // recorded: the early return keeps it from the base class, so nothing else acts on it.
    void Notify(EventArgument& event) override {
        if (event.Is<ExitExperienceTrackingEventArgument>()) ++ExitsTracked;
        if (const auto* open = event.As<OpenUrlEventArgument>()) return OpenedUrls.push_back(open->Url);
        BaseQudaExperience::Notify(event);
    }
    Task<> DoStartExperience() override {
        RaiseOnExperienceStartEvent();
        return {};
    }

    /// What the start failed of before the experience was made, for it to tell.
    std::exception_ptr Failure() const { return StartFailure; }

    std::string Sku;
    int ExitsTracked = 0;
    std::vector<std::string> OpenedUrls;
};

// Has the shape that a Registration takes. It reads through parts.Setup.FranchiseManager, so it
// needs the parts of a real start and not default-made ones.
Ref<BaseQudaExperience> MakeStandIn(const VarnelExperienceParts& parts) {
    const auto experience = Make<StandInExperience>(parts);
    // The cast gives null for a factory of another type and for a null pointer, so the flag is
    // true only when the manager handed over the co-building theme factory.
    StandInExperience::IsThemedForCoBuilding =
        dynamic_cast<const VarnelFranchiseFactory*>(parts.Setup.FranchiseManager->Factory.Get()) != nullptr;
    StandInExperience::Latest = experience;
    return experience;
}

constexpr auto PROTOCOL = "/api/v1/Configuration";

struct CoBuildingStarts : testing::Test {
    // Members are built before this body runs, so Rest already has its address. GoogleTest makes a
    // new fixture for each test, so these answers are set afresh each time.
    CoBuildingStarts() {
        PointServicesAt(Rest.Url());
        // The service's own document names another server: that it is not used shows the fallback.
        Content.Inject({.Route = "varnel_config", .Status = 500});
        // The short form is deliberate input: "5.1" has to be read as 5.1.0.
        ServeProtocol("5.1");
    }
    ~CoBuildingStarts() override {
        // Done in the destructor's body, while the servers, the log and Exits still exist. The
        // exit handler writes to Exits through this, so a manager must not outlive them.
        for (const Ref<VarnelManager>& manager : Managers) manager->DestroyImmediate();
    }

    static void PointServicesAt(const std::string& url) {
        // Whichever of these four environments a start picks, its REST calls reach the given
        // address.
        for (const char* environment : {"PRODUCTION", "PROTECTED", "QA", "DEV"})
            Settings::Set(Format("coBuilding.services.{0}.rest", environment), url);
    }
    void ServeProtocol(const std::string& version) {
        Rest.Serve(PROTOCOL, {.Body = R"({"currentProtocol": {"majorVersion": 5, "version": ")" + version + "\"}}"});
    }

    /// Starts a manager and runs until the start has ended, as far as it gets.
    Ref<VarnelManager> Start(VarnelExperienceLoadArgs args = {}) {
        // A test may leave the product out and name only the arguments that it varies.
        if (args.SkuId.empty()) args.SkuId = Sku::CAR;
        const auto settings = std::make_shared<QudaAppSettings>();
        settings->SetDefaultRenderPipelineAsset = false;
        // The name and the version below come back in the survey address, the space in the name
        // escaped as %20.
        settings->AppName = "Quda Host";
        settings->AppVersion = "2.0";
        settings->LogLevel = TavoLogger::LogCategory::Warning;
        TavoLogger::Instance().SetLogLevel(settings->LogLevel);
        const auto manager = Make<VarnelManager>(args, settings, nullptr);
        // Subscribed before the start, so that an exit during the start is recorded too.
        manager->ExperienceExitEndEvent += [this](const ExitExperienceArguments& arguments) {
            Exits.push_back(arguments);
            return Task<>();
        };
        Managers.push_back(manager);
        // Kept in a member so that a test can read the error afterwards. A further Start in the
        // same test replaces it.
        Started = manager->StartExperienceAsync();
        // An EXPECT, because GoogleTest's ASSERT macros return without a value and cannot be used
        // in a function that returns one. A start that fails also counts as completed here.
        EXPECT_TRUE(RunUntil([&] { return Started.IsCompleted(); }));
        return manager;
    }

    SampleService Content;
    LoopbackServer Rest;
    LogCapture Log;
    // One test may start several managers. They are kept here so that the destructor reaches each
    // of them.
    std::vector<Ref<VarnelManager>> Managers;
    std::vector<ExitExperienceArguments> Exits;
    Task<> Started;
};

TEST_F(CoBuildingStarts, FallBackToTheBuiltInConfigurationAndReachTheCoBuildingExperience) {
    const Ref<VarnelManager> manager = Start();
    EXPECT_TRUE(Log.Has("Failed to load Varnel configuration from web"));
    EXPECT_EQ(VarnelManager::CurrentServerConfigVersion(), (VarnelVersion{1, 0, 0}));
    EXPECT_EQ(VarnelManager::CurrentServerProtocolVersion(), (VarnelVersion{5, 1, 0}));
    // A single request shows that a start which succeeds neither probes the server nor tries
    // again.
    EXPECT_EQ(Rest.CountOf(PROTOCOL), 1);
    EXPECT_EQ(Content.CountOf("/Themes"), 1);
    EXPECT_TRUE(Log.Has("Settings controller initialized."));

    EXPECT_FALSE(Started.Error());
    // An exit could follow after the start task has ended, so the empty list means something only
    // after some more time has run.
    RunFor(1s);
    EXPECT_TRUE(Exits.empty());
    EXPECT_FALSE(Log.Has("does not do co-building"));
}

TEST_F(CoBuildingStarts, AskForTheQaDocumentBehindItsBackslash) {
    VarnelExperienceLoadArgs args;
    args.VarnelConfigSource = "QA";
    Start(args);
    const std::vector<std::string> asked = Content.Targets("varnel_config");
    // Stops the test here if there was no request, as the next line reads the first element.
    ASSERT_EQ(asked.size(), 1u);
    // The backslash may arrive as it is or percent-encoded, and either spelling will do. The
    // source "QA" becomes "qa" in the address.
    EXPECT_THAT(asked[0], testing::AnyOf(HasSubstr("qa\\varnel_config.json"), HasSubstr("qa%5Cvarnel_config.json")));
    EXPECT_EQ(VarnelManager::CurrentServerConfigVersion(), (VarnelVersion{1, 0, 0}));
}

TEST_F(CoBuildingStarts, ReadTheShippedThemeCatalogueWhenResourcesComeFromTheStreamingFolder) {
    const VarnelExperienceFactory::Registration standIn(MakeStandIn);
    // The catalogue has to lie in the folder before Start, since the start is what reads it.
    Files::CreateDirectory(Folders::Streaming() / "ThemeData");
    Files::WriteText(Folders::Streaming() / "ThemeData" / "Themes.en-us.json",
                     R"([{"ThemeId": "harbour", "Title": "Harbour"}])");
    VarnelExperienceLoadArgs args;
    args.ResourcesLoadMethod = LoadMethod::STREAMING_ASSETS;
    const Ref<VarnelManager> manager = Start(args);
    // In the default case the same start asks for the themes once. None here shows that the
    // catalogue came from the folder.
    EXPECT_EQ(Content.CountOf("/Themes"), 0);
    ASSERT_TRUE(manager->ThemeDataManager());
    ASSERT_TRUE(manager->ThemeDataManager()->GetThemeById("harbour"));
    EXPECT_EQ(manager->ThemeDataManager()->GetThemeById("harbour")->Title, "Harbour");
}

TEST_F(CoBuildingStarts, RunTheChainOnceMoreFromTheFailedStepWhenTheServerAnswers) {
    int asked = 0;
    // Replaces the fixture's answer: the first request gets a 500 and the later ones a protocol.
    // The text "5.1.x" is read as 5.1.0, so a third part that is no number does not spoil the
    // version.
    Rest.ServeWith(PROTOCOL, [&asked](const LoopbackServer::Request&) {
        return ++asked == 1 ? LoopbackServer::Answer{.Status = 500}
                            : LoopbackServer::Answer{.Body = R"({"currentProtocol": {"version": "5.1.x"}})"};
    });
    Start();
    // The failed request, the probe, and the second try.
    EXPECT_EQ(Rest.CountOf(PROTOCOL), 3);
    // The steps before the failed one are counted once although the protocol was asked for again,
    // so the second run did not begin at the start of the chain.
    EXPECT_EQ(Log.CountOf("InitVarnelConfiguration done"), 1);
    EXPECT_EQ(Log.CountOf("API client initialized."), 1);
    EXPECT_EQ(Content.CountOf("/Themes"), 1);
    EXPECT_TRUE(Log.Has("ExperienceInitializeAsync done"));
    EXPECT_EQ(VarnelManager::CurrentServerProtocolVersion(), (VarnelVersion{5, 1, 0}));
}

// Once the server's addresses are known, the experience still starts, to tell the child that the load failed.
TEST_F(CoBuildingStarts, GiveUpAfterOneRunWhenTheServerCannotBeReachedAndHaveTheExperienceSaySo) {
    const VarnelExperienceFactory::Registration standIn(MakeStandIn);
    // Overwrites the address that the constructor set, and must come before Start.
    PointServicesAt("http://127.0.0.1:1");
    Start();
    // The wait allows for an experience that is made only after the start task has ended.
    ASSERT_TRUE(RunUntil([&] { return StandInExperience::Latest; }));
    const auto* told = ExceptionAs<PlatformLoadingException>(StandInExperience::Latest->Failure());
    ASSERT_TRUE(told);
    EXPECT_EQ(told->PopUpId, "SkuFailedPopup");
    // One line means that the chain was not run a second time, unlike when the server answers the
    // probe.
    EXPECT_EQ(Log.CountOf("API client initialized."), 1);
    // The status list tells how far the chain came. The protocol step failed, so it and the
    // settings controller after it are False, and the steps before them are True.
    EXPECT_TRUE(Log.Has("Failed to initialize Varnel Experience: Failed to get Protocol Version from server\n"
                        "VN Initialization status:\nConfigurationInitDone: True\nEndPointsInitDone: True\n"
                        "ApiClientInitDone: True\nThemeDataManager: True\nProtocolInitDone: False\n"
                        "SettingsControllerInitDone: False"));
}

TEST_F(CoBuildingStarts, ReadTheServersProtocolWithoutComparingIt) {
    // A protocol that the client does not speak is the server's to refuse, with "wrong-client-version".
    const std::pair<std::string, std::optional<VarnelVersion>> cases[] = {
        {"9.2.3.4", VarnelVersion{9, 2, 3, 4}},
        {"5", std::nullopt},
        {"x.1", std::nullopt},
    };
    // An entry without a version must be reported as badly formatted: "5" lacks a second part, and
    // "x.1" does not begin with a number.
    for (const auto& [text, version] : cases) {
        ServeProtocol(text);
        Start();
        if (version)
            EXPECT_EQ(VarnelManager::CurrentServerProtocolVersion(), *version) << text;
        else
            EXPECT_TRUE(Log.Has("Failed to parse Protocol Version (Bad format)\nVN Initialization status:")) << text;
    }
}

TEST_F(CoBuildingStarts, KeepInstallIdAndSessionsAcrossRestartsAndAnswerProgress) {
    Rest.Serve("/api/v1/Sessions/S-1", {.Body = R"({"id": "S-1", "progressDecimals": 0.5})"});
    Rest.Serve("/api/v1/Sessions/S-2", {.Status = 500});
    const std::string installId = NoTavoIdIdentityHandler("Builder").GetInstallId();
    // The inner braces fill the part of the arguments that holds the user's id. Start adds the
    // product, since SkuId is left empty.
    Start({{.TavoUserGuid = "user-7"}})->SettingsController()->AddSession(Sku::CAR, "S-1");

    // Comes between the two starts, so that the second one works from reloaded preferences.
    Preferences::Reload();
    const Ref<VarnelManager> restarted = Start({{.TavoUserGuid = "user-7"}});
    EXPECT_EQ(restarted->GetCurrentSessionId(), "S-1");
    EXPECT_EQ(NoTavoIdIdentityHandler("Builder").GetInstallId(), installId);
    EXPECT_FLOAT_EQ(Await(restarted->GetProgress(Sku::CAR, {})), 0.5f);
    // No session was added for this product, so there is nothing to ask the server about and the
    // answer is -1. A failed request gives -1 as well, but leaves an error in the log.
    EXPECT_EQ(Await(restarted->GetProgress(Sku::LIGHTHOUSE, {})), -1);
    EXPECT_EQ(Await(restarted->GetProgressForSession("S-2", {})), -1);
    EXPECT_TRUE(Log.Has("Error getting Progress for session S-2: "));
    // Sessions belong to a user: the one stored for user-7 is not found for user-8.
    EXPECT_EQ(Start({{.TavoUserGuid = "user-8"}})->GetCurrentSessionId(), "");
}

// A server that answers with a failure is in error; one that gives no answer, as when it has gone while the child
// leaves the party, only ends the wait as a time-out would.
TEST_F(CoBuildingStarts, TellNoAnswerFromAFailedOneWhenAskingForProgress) {
    Rest.Serve("/api/v1/Sessions/S-1", {.Status = 404});
    Rest.Serve("/api/v1/Sessions/S-2", {.Body = R"({"id": "S-2"})", .How = LoopbackServer::Delivery::Cut});
    const Ref<VarnelManager> manager = Start({{.TavoUserGuid = "user-7"}});

    EXPECT_EQ(Await(manager->GetProgressForSession("S-1", {})), -1);
    EXPECT_EQ(Await(manager->GetProgressForSession("S-2", {})), -1);
    // The colon closes the id, so that "S-1" does not match a longer id that begins with it.
    const auto about = [](std::string_view session) { return HasSubstr("for session " + std::string(session) + ": "); };
    // ElementsAre allows no second error, so neither the cut answer nor the failed configuration
    // at the start may be logged as one. Contains, below, lets other warnings stand beside the one
    // for S-2.
    EXPECT_THAT(Log.Errors(), ElementsAre(about("S-1")));
    EXPECT_THAT(Log.Warnings(), Contains(about("S-2")));
}

TEST_F(CoBuildingStarts, BuildTheSurveyAddressWithEscapedValuesForTheCardAndTheExit) {
    const VarnelExperienceFactory::Registration standIn(MakeStandIn);
    // The values hold a space, "&", "=" and "#", which would break the address if they went in
    // unescaped: "m 1&x=2" must become m%201%26x%3D2. From 1 March 10:00:00 to 2 March 12:03:30 is
    // 1 day, 2 hours, 3 minutes and 30 seconds, written as 1d2h3m with the seconds dropped.
    Rest.Serve("/api/v1/Sessions/S-1",
               {.Body = R"({"subModelId": "m 1&x=2", "revision": "3", "state": "Build#ing", "progress": 40,)"
                        R"( "startTime": "2026-03-01T10:00:00Z", "lastGraphUpdateTime": "2026-03-02T12:03:30Z",)"
                        R"( "algorithmVersion": "v2"})"});
    Rest.Serve("/api/v1/Sessions/S-2", {.Body = R"({"startTime": "yesterday", "lastGraphUpdateTime": "today"})"});
    const Ref<VarnelManager> manager = Start();
    ASSERT_TRUE(StandInExperience::Latest);
    EXPECT_TRUE(StandInExperience::IsThemedForCoBuilding);
    EXPECT_TRUE(manager->AvatarDataManager());
    // Before a session is added there is no survey address at all, not even a bare one.
    EXPECT_FALSE(Await(manager->GetNpsUrl()));

    manager->SettingsController()->AddSession(Sku::CAR, "S-1");
    const std::string url = Await(manager->GetNpsUrl()).value();
    EXPECT_EQ(url, "https://example.org/survey?tavoproduct&drommar=1&parentApp=Quda%20Host&appVersion=2.0&sku=900101"
                   "&lang=en&builderexperience=Varnel&subModelId=m%201%26x%3D2&revision=3&state=Build%23ing"
                   "&progress=40&duration=1d2h3m&algorithmVersion=v2");
    manager->RaiseOnNpsCardClickedEvent({});
    ASSERT_TRUE(RunUntil([&] { return !StandInExperience::Latest->OpenedUrls.empty(); }));
    EXPECT_EQ(StandInExperience::Latest->OpenedUrls[0], url);

    // The session added last for a product is the one that counts, so the address is now built
    // from S-2. Its times cannot be read as dates, and the duration becomes "N/A", escaped as
    // N%2FA.
    manager->SettingsController()->AddSession(Sku::CAR, "S-2");
    EXPECT_THAT(Await(manager->GetNpsUrl()).value(), HasSubstr("&duration=N%2FA&"));

    manager->RequestExperienceExit();
    // The exit carries the survey address, built from the same session as the card's.
    ASSERT_TRUE(RunUntil([&] { return Exits.size() == 1; }));
    EXPECT_EQ(Exits[0].Sku, Sku::CAR);
    EXPECT_THAT(Exits[0].NpsUrl, HasSubstr("&duration=N%2FA&"));
}

TEST_F(CoBuildingStarts, GiveTheirDefaultsWhenTheServerKeepsItsAnswerBeyondTenSeconds) {
    const VarnelExperienceFactory::Registration standIn(MakeStandIn);
    Rest.Serve("/api/v1/Sessions/S-9",
               {.Body = R"({"id": "S-9", "progressDecimals": 0.9})", .How = LoopbackServer::Delivery::Stalled});
    const Ref<VarnelManager> manager = Start();
    manager->SettingsController()->AddSession(Sku::CAR, "S-9");

    // Both requests are under way before any time runs, so they wait side by side and one stretch
    // of ten seconds covers them.
    const Task<float> progress = manager->GetProgress(Sku::CAR, {});
    const Task<std::optional<std::string>> survey = manager->GetNpsUrl();
    // Just short of the limit: the request must still be waiting, which rules out that it failed
    // early.
    RunFor(9.5s);
    EXPECT_FALSE(progress.IsCompleted());
    EXPECT_EQ(Await(progress), -1);
    // With a session whose data does not come, the bare address is given without its parameters,
    // whereas without a session there is none.
    EXPECT_EQ(Await(survey), "https://example.org/survey");
    Rest.Release();
}

TEST(ExperienceMakers, StandInWhileTheyAreRegisteredAndGiveTheOneBeforeBackWhenTheyEnd) {
    std::vector<std::string> made;
    // The name is copied into the maker, but the list is held by reference, so it is declared
    // before the registrations that use it. The makers return an empty Ref, as only the order of
    // the calls matters.
    const auto maker = [&made](std::string name) {
        return [&made, name](const VarnelExperienceParts&) {
            made.push_back(name);
            return Ref<BaseQudaExperience>();
        };
    };
    const VarnelExperienceParts parts;
    const VarnelExperienceFactory::Registration outer(maker("outer"));
    {
        // Takes the place of the outer maker until this block ends. The outer one then serves the
        // second Create, hence "inner" before "outer".
        const VarnelExperienceFactory::Registration inner(maker("inner"));
        VarnelExperienceFactory::Create(parts);
    }
    VarnelExperienceFactory::Create(parts);
    EXPECT_THAT(made, testing::ElementsAre("inner", "outer"));
}

} // namespace
} // namespace QudaPlatform::CoBuilding
