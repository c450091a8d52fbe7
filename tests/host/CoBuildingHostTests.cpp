#include "co-building/manager/ILocalServerController.h"
#include "co-building/manager/VarnelExperienceFactory.h"
#include "experience/BaseQudaExperience.h"
#include "support/host/Journey.h"

namespace Testing {
namespace {

using namespace Engine;
using namespace QudaPlatform;
using QudaHostApp::CoBuildingLaunch;

TEST(HostPartyCode, IsReadFromTheLogLineOfTheServersMessageOnly) {
    // A code is found only in a log event whose text is the server's JSON message of type
    // sessionpincode with a string value. Each row after the first breaks one of these conditions:
    // the word is in another field, the text is not such a message, the value is a number, or the
    // event is not a log line.
    const struct {
        BridgeEvent Event;
        std::optional<std::string> Code;
    } cases[] = {
        {{"OnVexelLog", R"({"MessageType":"sessionpincode","Message":{"Pincode":{"Value":"204816"}}})", "", 1},
         "204816"},
        {{"OnVexelLog", R"({"MessageType":"buildstep","Message":{"StepName":"sessionpincode"}})", "", 1}, {}},
        {{"OnVexelLog", R"(SendWebSocketMessage {"action":"getpincode"} sessionpincode)", "", 1}, {}},
        {{"OnVexelLog", R"({"MessageType":"sessionpincode","Message":{"Pincode":{"Value":7}}})", "", 1}, {}},
        {{"OnTrackingEvent", R"({"MessageType":"sessionpincode","Message":{"Pincode":{"Value":"1"}}})", "", 0}, {}},
    };
    for (const auto& [event, code] : cases) EXPECT_EQ(QudaHostApp::PartyCodeIn(event), code) << event.Text;
}

/// Notes the load arguments that a co-building start gives it, and starts at once.
struct NotingExperience final : BaseQudaExperience, CoBuilding::IVarnelExperience {
    explicit NotingExperience(const CoBuilding::VarnelExperienceParts& parts) : BaseQudaExperience(parts.Setup) {
        Given = parts.LoadArgs;
    }

    // Static because the factory makes the experience out of the test's reach. It keeps its value
    // between tests, so the test empties it at the end.
    static inline CoBuilding::VarnelExperienceLoadArgs Given;

    std::string GetSku() const override { return Given.SkuId; }
    // Reports the start and the end of loading within the call, so the host can finish starting
    // without any content.
    Task<> DoStartExperience() override {
        RaiseOnExperienceStartEvent();
        ExperienceFirstLoadingDoneEvent();
        return {};
    }
};

struct HostBuildingTogether : Journey {
    // As a member it is in place before the test body calls Start, which is when the factory needs
    // it.
    const CoBuilding::VarnelExperienceFactory::Registration Screens{
        [](const CoBuilding::VarnelExperienceParts& parts) -> Ref<BaseQudaExperience> {
            return Make<NotingExperience>(parts);
        }};
};

TEST_F(HostBuildingTogether, StartsTheCoBuildingExperienceWithItsLaunch) {
    Start({.Product = Sku::CO_BUILDING,
           .Continue = true,
           .Together = CoBuildingLaunch{
               .SessionId = "S-9", .UseLocalServer = true, .ServiceBackend = "qa", .ResetSession = true}});
    const CoBuilding::VarnelExperienceLoadArgs& given = NotingExperience::Given;
    EXPECT_EQ(given.SkuId, Sku::CO_BUILDING);
    EXPECT_EQ(given.SessionId, "S-9");
    EXPECT_TRUE(given.Continue);
    EXPECT_TRUE(given.ResetSession);
    // The launch's lower-case "qa" arrives as the upper-case name of the configuration source.
    EXPECT_EQ(given.VarnelConfigSource, "QA");
    EXPECT_EQ(given.TavoUserGuid, "offline") << "the simulated server's user";

    // Waits for the end of the exit, so that the exit event has been sent when its fields are
    // read.
    Play("send OnRequestExperienceExit\nwait-for OnExperienceExitEnd");
    EXPECT_EQ(Last("OnExitQuda")["experienceType"], "Varnel");
    NotingExperience::Given = {};
}

} // namespace
} // namespace Testing
