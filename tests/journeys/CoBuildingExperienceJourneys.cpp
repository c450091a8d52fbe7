#include "engine/storage/Settings.h"
#include "support/engine/LoopbackServer.h"
#include "support/host/Journey.h"
#include "support/samples/SampleService.h"

namespace Testing {
namespace {

using namespace Engine;

/// The co-building experience itself, as the host starts it, against a server that only describes its protocol.
struct CoBuildingExperience : Journey {
    CoBuildingExperience() {
        Service.Inject({.Route = "varnel_config", .Status = 500});
        Settings::Set("coBuilding.services.PRODUCTION.rest", Server.Url());
        Server.Serve("/api/v1/Configuration", {.Body = R"({"currentProtocol": {"version": "5.0.0"}})"});
        Server.Serve("/api/v1/BuildingInstructions/metadata/" + Sku::CAR, {.Body = SampleMetadata(Sku::CAR)});
    }

    void StartAndExit(const std::string& product) {
        Play(R"(send OnStartVarnelExperience {"productNumber": ")" + product + R"(", "serviceBackend": "production"})");
        Play("wait-for OnExperienceStart\nwait 1");
        EXPECT_EQ(CountOf("OnExperienceStart"), 1);
        EXPECT_GE(CountOf("OnShowLoadingScreen"), 1);
        EXPECT_GE(CountOf("OnHideLoadingScreen"), 1);
        Play("send OnRequestExperienceExit\nwait-for OnExperienceExitEnd");
        EXPECT_EQ(Last("OnExitQuda")["experienceType"], "Varnel");
    }

    LoopbackServer Server;
};

// The journey fails on anything left alive after the exit, and on any unexpected error line.

TEST_F(CoBuildingExperience, WithoutAProductOpensTheLauncherAtOnceAndLeavesNothingBehind) { StartAndExit(""); }

TEST_F(CoBuildingExperience, LoadsTheProductBehindItsLoadingScreenBeforeTheLauncherShows) {
    StartAndExit(Sku::CAR);
    EXPECT_GE(CountOf("OnLoadingProgress"), 1);
}

} // namespace
} // namespace Testing
