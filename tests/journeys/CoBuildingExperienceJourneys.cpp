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

    void Launch(const std::string& product) {
        Play(R"(send OnStartVarnelExperience {"productNumber": ")" + product + R"(", "serviceBackend": "production"})");
    }

    void Exit() {
        Play("send OnRequestExperienceExit\nwait-for OnExperienceExitEnd");
        EXPECT_EQ(Last("OnExitQuda")["experienceType"], "Varnel");
    }

    /// Where each event of that name stands among all the events so far.
    std::vector<std::size_t> PlacesOf(std::string_view name) {
        std::vector<std::size_t> places;
        for (std::size_t place = 0; place < Host().Events().size(); ++place)
            if (Host().Events()[place].Name == name) places.push_back(place);
        return places;
    }

    LoopbackServer Server;
};

// The journey fails on anything left alive after the exit, and on any unexpected error line.

TEST_F(CoBuildingExperience, WithoutAProductOpensTheLauncherAtOnceAndLeavesNothingBehind) {
    Launch("");
    // With no product to load, the launcher asks for a party code.
    Host().WaitForObject("Key1");
    Play("wait-for OnExperienceStart\nwait 1");
    EXPECT_TRUE(Host().Has("PartyCodeInput"));
    EXPECT_FALSE(Host().Has("HostCardButton"));
    EXPECT_EQ(CountOf("OnLoadingProgress"), 0) << "nothing was loaded first";
    EXPECT_EQ(CountOf("OnExperienceStart"), 1);
    Exit();
}

// The server's description of the product tells whether it can be built together. Only the server's own word that it
// does not know the product is a missing set. A refusal, an answer that cannot be taken in (larger than a document may
// be, or no such document at all) and one that does not come within its time are a failed load, and the child is told
// that loading went wrong, not that the set does not exist.
TEST_F(CoBuildingExperience, OnlyTheServersWordThatItHasNoSuchProductCallsTheSetMissing) {
    struct Case {
        std::string Name;
        LoopbackServer::Answer Answer;
        std::string Popup;
    };
    const std::vector<Case> cases = {
        {"unknown", {.Status = 404}, "SkuDoesNotExistPopup"},
        {"refused", {.Status = 500}, "SkuFailedPopup"},
        {"too slow", {.Body = SampleMetadata(Sku::CAR), .How = LoopbackServer::Delivery::Stalled}, "SkuFailedPopup"},
        {"without end", {.Body = SampleMetadata(Sku::CAR), .How = LoopbackServer::Delivery::Endless}, "SkuFailedPopup"},
        {"no such document", {.Body = "<html><body>Welcome</body></html>"}, "SkuFailedPopup"},
    };
    ExpectError("Error getting SKU metadata: ");
    for (const Case& answer : cases) {
        Server.Serve("/api/v1/BuildingInstructions/metadata/" + Sku::CAR, answer.Answer);
        Launch(Sku::CAR);
        Play("wait-for OnLoadingError\nwait 1");
        Picture("product-description-" + answer.Popup);
        EXPECT_EQ(Last("OnLoadingError")["id"].AsString(), answer.Popup) << answer.Name;
        EXPECT_FALSE(Host().Has("HostCardButton")) << answer.Name;
        Play("tap PrimaryButton\nwait-for OnExperienceExitEnd");
    }
    Server.Release();
}

// The server refuses to say which protocol it speaks, or cannot be reached at all: nothing can be built together, and
// the child is told that something went wrong before the experience ends.
TEST_F(CoBuildingExperience, AServerThatCannotSayItsProtocolIsToldAsAFailureBeforeTheExit) {
    for (const char* error : {"Error getting Protocol Version", "Failed to get Protocol Version from server",
                              "Failed to initialize Varnel Experience", "Initialization failed"})
        ExpectError(error);
    Server.Serve("/api/v1/Configuration", {.Status = 500});
    Launch(Sku::CAR);
    Play("wait-for OnLoadingError\nwait 1");
    Picture("protocol-refused");
    EXPECT_EQ(Last("OnLoadingError")["id"].AsString(), "SkuFailedPopup");
    EXPECT_EQ(CountOf("OnExitQuda"), 0) << "the experience ended before the child was told";
    Play("tap PrimaryButton\nwait-for OnExperienceExitEnd");
    EXPECT_EQ(Last("OnExitQuda")["experienceType"], "Varnel");
}

TEST_F(CoBuildingExperience, LoadsTheProductBehindItsLoadingScreenBeforeTheLauncherShows) {
    Launch(Sku::CAR);
    // Looked at every frame: the launcher's first screen comes only once the product has loaded.
    Host().WaitUntil([&] { return Host().Has("HostCardButton"); }, "the launcher");
    const std::vector<std::size_t> progress = PlacesOf("OnLoadingProgress");
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(Last("OnLoadingProgress")["progress"].AsFloat(), 1.0f) << "the launcher showed while the product loaded";
    Play("wait-for OnExperienceStart\nwait 1");
    EXPECT_EQ(PlacesOf("OnLoadingProgress"), progress) << "no loading after the launcher showed";

    // The loading screen stood over the whole load.
    const std::vector<std::size_t> shown = PlacesOf("OnShowLoadingScreen");
    const std::vector<std::size_t> hidden = PlacesOf("OnHideLoadingScreen");
    ASSERT_FALSE(shown.empty() || hidden.empty());
    EXPECT_LT(shown.front(), progress.front());
    EXPECT_GT(hidden.front(), progress.back());
    EXPECT_EQ(CountOf("OnExperienceStart"), 1);
    Exit();
}

} // namespace
} // namespace Testing
