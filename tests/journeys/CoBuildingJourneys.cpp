/*
 * Launches co-building through the host's own start message, with a small experience registered in
 * place of the real screens, and checks what reaches the host and the experience. One fixture
 * answers the service from a loopback server and follows a session's progress from the server's
 * answer to the host's events and exit report. The other starts with the simulated server and
 * looks at the load arguments and API client that the start-up chain built. Both experiences add
 * their session themselves, so no screen has to be tapped.
 */
#include "co-building/manager/ILocalServerController.h"
#include "co-building/manager/VarnelExperienceFactory.h"
#include "co-building/manager/VarnelSettingsController.h"
#include "engine/storage/Settings.h"
#include "experience/BaseQudaExperience.h"
#include "support/engine/LoopbackServer.h"
#include "support/host/Journey.h"

namespace Testing {
namespace {

using namespace Engine;
using namespace QudaPlatform;
using testing::HasSubstr;

/// Stands in for the co-building screens: it joins a session as soon as it starts.
struct JoiningExperience final : BaseQudaExperience, CoBuilding::IVarnelExperience {
    explicit JoiningExperience(const CoBuilding::VarnelExperienceParts& parts)
        : BaseQudaExperience(parts.Setup), _sku(parts.LoadArgs.SkuId), _settings(parts.SettingsController) {}

    std::string GetSku() const override { return _sku; }
    Task<> DoStartExperience() override {
        RaiseOnExperienceStartEvent();
        _settings->AddSession(_sku, "S-1");
        ExperienceFirstLoadingDoneEvent();
        ExperienceSessionJoinedEvent(_sku, "S-1");
        return {};
    }

private:
    std::string _sku;
    Ref<CoBuilding::VarnelSettingsController> _settings;
};

struct CoBuilding : Journey {
    CoBuilding() {
        // The service's own document names another server; the built-in one takes the settings'.
        Service.Inject({.Route = "varnel_config", .Status = 500});
        // The journey launches with the "production" backend, so the address goes under the
        // PRODUCTION key. Members are built before this body runs, so the server already has its
        // address here.
        Settings::Set("coBuilding.services.PRODUCTION.rest", Server.Url());
        Server.Serve("/api/v1/Configuration", {.Body = R"({"currentProtocol": {"version": "5.0.0"}})"});
        // The two progress values differ in scale, which shows which one is reported: the host is
        // expected to hear 0.4, not 40.
        Server.Serve("/api/v1/Sessions/S-1", {.Body = R"({"id": "S-1", "progress": 40, "progressDecimals": 0.4})"});
    }

    const QudaPlatform::CoBuilding::VarnelExperienceFactory::Registration Screens{
        [](const QudaPlatform::CoBuilding::VarnelExperienceParts& parts) -> Ref<BaseQudaExperience> {
            return Make<JoiningExperience>(parts);
        }};
    LoopbackServer Server;
};

TEST_F(CoBuilding, TheHostHearsTheSessionsProgressEveryMinuteAndAtTheExit) {
    Play(R"(send OnStartVarnelExperience {"productNumber": "900101", "serviceBackend": "production"})");
    // Fifty stops short of the minute, so the count below must still be zero; the open-ended wait
    // after it covers the rest.
    Play("wait-for OnExperienceStart\nwait 50");
    EXPECT_EQ(CountOf("OnVNSkuProgressUpdated"), 0);
    // The minute's question for the progress is answered as soon as a busy machine lets the server answer it.
    Host().WaitFor("OnVNSkuProgressUpdated");
    // The whole text is compared, so the order of the keys and the way 0.4 is written count too.
    EXPECT_EQ(Last("OnVNSkuProgressUpdated").ToString(), R"({"vnProgress":0.4,"skuId":"900101","sessionId":"S-1"})");

    Play("send OnRequestExperienceExit\nwait-for OnExperienceExitEnd");
    const JsonValue report = Last("OnExitQuda");
    EXPECT_EQ(report["experienceType"], "Varnel");
    EXPECT_EQ(report["sessionId"], "S-1");
    EXPECT_FLOAT_EQ(report["vnProgress"].AsFloat(), 0.4f);
    EXPECT_THAT(report["npsUrl"].AsString(), HasSubstr("?tavoproduct&drommar=1&"));
    EXPECT_THAT(report["npsUrl"].AsString(), HasSubstr("&sku=900101&"));
}

/// What the start-up chain handed to the experience.
struct Handed {
    QudaPlatform::CoBuilding::VarnelExperienceLoadArgs LoadArgs;
    // Borrowed, not owned: look at it only while the experience is still running.
    const QudaPlatform::CoBuilding::IApiClient* ApiClient = nullptr;
};

/// Notes what it is handed, and joins a session at once.
struct OfflineExperience final : BaseQudaExperience, QudaPlatform::CoBuilding::IVarnelExperience {
    explicit OfflineExperience(const QudaPlatform::CoBuilding::VarnelExperienceParts& parts)
        : BaseQudaExperience(parts.Setup), _settings(parts.SettingsController) {
        Given = {parts.LoadArgs, parts.ApiClient.Get()};
    }

    // Static because the factory creates the experience and the test holds no pointer to it.
    static inline Handed Given;

    std::string GetSku() const override { return Given.LoadArgs.SkuId; }
    Task<> DoStartExperience() override {
        _settings->AddSession(Given.LoadArgs.SkuId, "offline-1");
        RaiseOnExperienceStartEvent();
        ExperienceFirstLoadingDoneEvent();
        return {};
    }

private:
    Ref<QudaPlatform::CoBuilding::VarnelSettingsController> _settings;
};

struct OfflineCoBuilding : Journey {
    const QudaPlatform::CoBuilding::VarnelExperienceFactory::Registration Screens{
        [](const QudaPlatform::CoBuilding::VarnelExperienceParts& parts) -> Ref<BaseQudaExperience> {
            return Make<OfflineExperience>(parts);
        }};
};

TEST_F(OfflineCoBuilding, TheSimulatedServerAnswersForTheBackend) {
    Play(R"(send OnStartVarnelExperience {"productNumber": "900101", "userId": "someone", "serviceBackend": "dev",)"
         R"( "useLocalServer": true})");
    Play("wait-for OnExperienceStart");
    const Handed& given = OfflineExperience::Given;
    // The launch names the user "someone", yet with the local server the experience is handed
    // "offline".
    EXPECT_EQ(given.LoadArgs.TavoUserGuid, "offline");
    EXPECT_EQ(given.LoadArgs.SessionIdPrefix, "Builder_VNTest");
    EXPECT_EQ(given.LoadArgs.VarnelConfigSource, "DEV");
    // The cast gives null unless the client's object also implements the local server's interface,
    // so this tells the simulated server from a real client.
    EXPECT_TRUE(dynamic_cast<const QudaPlatform::CoBuilding::ILocalServerController*>(given.ApiClient));

    Play("send OnRequestExperienceExit\nwait-for OnExperienceExitEnd");
    EXPECT_EQ(Last("OnExitQuda")["experienceType"], "Varnel");
    // The static outlives the test, so it is emptied to keep these arguments and the old pointer
    // from reaching a later one. The reference above names the same object and reads as empty from
    // here on.
    OfflineExperience::Given = {};
}

} // namespace
} // namespace Testing
