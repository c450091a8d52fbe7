/*
 * Checks how the configuration document is parsed, how endpoints are chosen from it and where it
 * is loaded from. Text passes through Parse into a VarnelConfiguration, and VarnelEndpoints takes
 * the REST and socket addresses of one environment from that. The later tests load the document
 * from a loopback server or the streaming folder and expect the built-in one when there is none to
 * be had.
 */
#include <gmock/gmock.h>

#include "co-building/configuration/VarnelConfiguration.h"
#include "co-building/configuration/VarnelEndpoints.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/storage/Settings.h"
#include "framework/logging/TavoLogger.h"
#include "support/engine/Frames.h"
#include "support/engine/LoopbackServer.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::HasSubstr;

// The default themes, listed in the order in which the configuration returns them.
const std::string THEME_A = "415888a4-9662-4adc-b0cb-be8e0b367c5d";
const std::string THEME_B = "97233495-c959-4835-baec-6af8610cbbd1";
const std::string THEME_C = "27d4279f-9c31-4be7-a4e7-de30a01d3ea8";

VarnelConfiguration Configuration(std::string_view text) {
    return VarnelConfiguration(VarnelConfiguration::Parse(text));
}

TEST(VarnelConfigurationFile, ListsAddToTheirDefaultsAndAbsentKeysKeepThem) {
    struct Case {
        std::string Text;
        std::vector<std::string> Themes;
    };
    // Keys match in any case. An empty list adds nothing to the defaults and "ours" is appended
    // after them, while an explicit null leaves no themes at all.
    const Case cases[] = {
        {"{}", {THEME_A, THEME_B, THEME_C}},
        {R"({"enabledavatarthemes": []})", {THEME_A, THEME_B, THEME_C}},
        {R"({"EnabledAvatarThemes": ["ours"]})", {THEME_A, THEME_B, THEME_C, "ours"}},
        {R"({"EnabledAvatarThemes": null})", {}},
    };
    for (const Case& example : cases)
        EXPECT_EQ(Configuration(example.Text).GetEnabledAvatarTheme(), example.Themes) << example.Text;

    // The second overlay turns itself off; the first says nothing of "enabled" and so counts as
    // enabled.
    const VarnelConfiguration file = Configuration(
        R"({"VERSION": "2.1", "PhotoMomentOverlays": [{"id": "snow"}, {"id": "sun", "enabled": false}]})");
    EXPECT_EQ(file.JsonConfiguration->Version, "2.1");
    // The document does not mention this flag, so true is its default.
    EXPECT_TRUE(file.IsCoverUrlStepImagesFallbackDisabled());
    EXPECT_THAT(file.GetPhotoMomentOverlayConfigs(),
                ElementsAre(testing::Field(&PhotoMomentOverlayConfig::Enabled, true),
                            testing::Field(&PhotoMomentOverlayConfig::Enabled, false)));
    // The defaults belong to a parsed document. With no document at all the flag is false and the
    // list of themes is empty.
    EXPECT_FALSE(VarnelConfiguration(std::nullopt).IsCoverUrlStepImagesFallbackDisabled());
    EXPECT_THAT(VarnelConfiguration(std::nullopt).GetEnabledAvatarTheme(), ElementsAre());
}

TEST(VarnelConfigurationFile, EndpointsTakeTheFirstEntryOfEachKnownSpelling) {
    LogCapture log;
    const VarnelConfiguration file = Configuration(R"({
        "sembraServices": [{"environment": "Production", "url": "http://odd"},
                           {"environment": "qa", "url": "http://first"}, {"environment": "QA", "url": "http://second"},
                           {"environment": "PRODUCTION", "url": "http://live"}],
        "sembraSocketServices": [{"environment": "production", "url": "ws://live/socket"}]})");
    VarnelEndpoints endpoints(ServiceBackend::QA, file);
    EXPECT_EQ(endpoints.GetRestAPIEndPoint_Configuration(), "http://first/api/v1/Configuration");
    EXPECT_EQ(endpoints.GetRestAPIEndPoint_SkuMetadata(), "http://first/api/v1/BuildingInstructions/metadata");
    // The document has no socket entry for QA, which gives an empty address and no exception.
    EXPECT_EQ(endpoints.GetWebSocketEndPoint(), "");
    // The change takes effect on the same object, for the REST and the socket address alike.
    endpoints.SetServiceEnvironment(ServiceBackend::PRODUCTION);
    EXPECT_EQ(endpoints.GetRestAPIEndPoint_Sessions(), "http://live/api/v1/Sessions");
    EXPECT_EQ(endpoints.GetWebSocketEndPoint(), "ws://live/socket");
    endpoints.SetServiceEnvironment(ServiceBackend::DEV);
    // DEV has no entry, so its base is empty, without even the "/api/v1" part, and only the last
    // piece of the route is left.
    EXPECT_EQ(endpoints.GetRestAPIEndPoint_Sessions(), "/Sessions");
    // Counted after two changes of environment: the entry is reported once, not again with each
    // change.
    EXPECT_EQ(log.CountOf("VarnelEndpoints Unknown AddService backend environment: Production"), 1);

    // A list may be empty but not absent: here "sembraSocketServices" is missing altogether.
    EXPECT_THROW(VarnelEndpoints(ServiceBackend::QA, Configuration(R"({"sembraServices": []})")), FormatException);
}

TEST(VarnelConfigurationFile, AWebDocumentThatCannotBeHadGivesWayToTheBuiltInOne) {
    LoopbackServer server;
    // Set before the loads, because the built-in document takes its QA address from this setting.
    Settings::Set("coBuilding.services.QA.rest", server.Url());
    server.Serve("/varnel_config.json", {.Body = R"({"version": "3.0", "sembraServices": [], )"
                                                 R"("sembraSocketServices": []})"});
    server.Serve("/broken.json", {.Body = "{ not json"});
    TavoLogger::Instance().SetLogLevel(TavoLogger::LogCategory::Warning);
    LogCapture log;

    const Ref<VarnelConfiguration> web =
        Await(VarnelConfiguration::LoadFromWebQudaConfiguration(server.Url("/varnel_config.json"), nullptr, {}));
    EXPECT_EQ(web->JsonConfiguration->Version, "3.0");

    // The first address answers with a failure, and the empty one stands for no endpoint at all.
    for (const std::string& url : {server.Url("/missing.json"), std::string()}) {
        const Ref<VarnelConfiguration> builtIn =
            Await(VarnelConfiguration::LoadFromWebQudaConfiguration(url, nullptr, {}));
        EXPECT_EQ(builtIn->JsonConfiguration->Version, "1.0.0") << url;
        // The built-in document finds the server where the settings say it is.
        EXPECT_EQ(VarnelEndpoints(ServiceBackend::QA, *builtIn).GetRestAPIEndPoint_Configuration(),
                  server.Url("/api/v1/Configuration"));
    }
    // Both rounds log the failed load, while only the one with the empty address also logs that no
    // endpoint was found, hence 2 and 1.
    EXPECT_EQ(log.CountOf("Failed to load Varnel configuration from web"), 2);
    EXPECT_EQ(log.CountOf("No VNConfiguration endpoint found, loading from resources"), 1);

    // A document that arrives but cannot be parsed is an error and does not give way to the
    // built-in one.
    EXPECT_THROW(Await(VarnelConfiguration::LoadFromWebQudaConfiguration(server.Url("/broken.json"), nullptr, {})),
                 JsonException);
}

TEST(VarnelConfigurationFile, AShippedDocumentIsReadFromTheStreamingFolder) {
    // Relies on the streaming folder holding no document yet, so the built-in version is returned.
    EXPECT_EQ(Await(VarnelConfiguration::LoadFromStreamingAssets({}))->JsonConfiguration->Version, "1.0.0");
    Files::CreateDirectory(Folders::Streaming() / "Text");
    Files::WriteText(Folders::Streaming() / VarnelConfiguration::STREAMING_PATH, R"({"version": "4.2"})");
    // The second load finds the new file, so the first result was not kept for later calls.
    EXPECT_EQ(Await(VarnelConfiguration::LoadFromStreamingAssets({}))->JsonConfiguration->Version, "4.2");
}

} // namespace
} // namespace QudaPlatform::CoBuilding
