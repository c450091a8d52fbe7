/*
 * Checks how a launch in JSON becomes the load arguments of a co-building experience, without
 * starting one. Launch parses the text and converts the result, and the tests compare single
 * fields: those taken from a key, those left at their defaults, and those that the simulated
 * server overrides.
 */
#include "engine/json/Json.h"
#include "host/VarnelLaunch.h"

#include <gtest/gtest.h>

namespace QudaPlatform {
namespace {

using CoBuilding::VarnelExperienceLoadArgs;

// An exception from parsing or converting passes through to the caller, which the test of the
// unknown backend relies on.
VarnelExperienceLoadArgs Launch(std::string_view json, bool useLocalServer = false) {
    return VarnelLoadArgsFrom(Json::Deserialize<LaunchArgsVarnel>(json), useLocalServer);
}

TEST(VarnelLaunch, EveryKeyLandsInItsLoadArgument) {
    const auto args = Launch(R"({"productNumber": "900101", "sessionId": "S-7", "continue": true,
                                 "resetSession": true, "userId": "5e0f9a3c-2b1d-4c6e-8f7a-9d0b1c2e3f4a",
                                 "locale": "de-de", "serviceBackend": "qa", "exitDelay": 300})");
    // The label names the field in a failure, as the loop reports the same line for all of them.
    // The JSON has no key for the last two, theme and session prefix, so their rows check the
    // defaults.
    struct Case {
        const char* What;
        std::string Actual, Expected;
    };
    for (const auto& [what, actual, expected] : {
             Case{"product", args.SkuId, "900101"},
             Case{"session", args.SessionId, "S-7"},
             Case{"user", args.TavoUserGuid, "5e0f9a3c-2b1d-4c6e-8f7a-9d0b1c2e3f4a"},
             Case{"locale", args.Locale, "de-de"},
             Case{"configuration source", args.VarnelConfigSource, "QA"},
             Case{"theme", args.FranchiseOverride, "None"},
             Case{"session prefix", args.SessionIdPrefix, ""},
         })
        EXPECT_EQ(actual, expected) << what;
    EXPECT_TRUE(args.Continue);
    EXPECT_TRUE(args.ResetSession);
    // The launch chooses only where the configuration comes from.
    EXPECT_EQ(args.VarnelServiceBackend, ServiceBackend::PRODUCTION);
    // No key in the JSON asks for these two either, so they stay off.
    EXPECT_FALSE(args.ShowFullOnboardingFlow);
    EXPECT_FALSE(args.LoadEnrichmentFromResources);
}

TEST(VarnelLaunch, TheUserIsTheNilIdWithoutOneAndOfflineWithTheSimulatedServer) {
    const char* json = R"({"productNumber": "900101", "serviceBackend": "production"})";
    // Without a userId the argument is the nil id and not an empty string.
    EXPECT_EQ(Launch(json).TavoUserGuid, NIL_USER_ID);
    EXPECT_EQ(Launch(json).SessionIdPrefix, "");

    // The simulated server wins over the launch: "someone" is replaced by "offline", and sessions
    // get a prefix. The backend is still taken from the launch, so "dev" becomes "DEV".
    const auto offline = Launch(R"({"userId": "someone", "serviceBackend": "dev"})", true);
    EXPECT_EQ(offline.TavoUserGuid, "offline");
    EXPECT_EQ(offline.SessionIdPrefix, "Builder_VNTest");
    EXPECT_EQ(offline.VarnelConfigSource, "DEV");
}

TEST(VarnelLaunch, FreshArgumentsComeFromProductionAndAnUnknownBackendIsRefused) {
    EXPECT_EQ(VarnelExperienceLoadArgs().VarnelConfigSource, "PRODUCTION");
    // An unknown name is refused with an exception and does not fall back to production, the
    // default checked above.
    EXPECT_THROW(Launch(R"({"serviceBackend": "staging"})"), ArgumentException);
}

} // namespace
} // namespace QudaPlatform
