// The co-building configuration document, from the content service or the app's files: read, and asked what the
// start-up chain and the screens ask of it.

#include "co-building/configuration/VarnelConfiguration.h"
#include "co-building/configuration/VarnelEndpoints.h"
#include "engine/async/FrameLoop.h"
#include "engine/json/JsonValue.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace QudaPlatform::CoBuilding;
    std::optional<VarnelJsonConfiguration> document;
    try {
        document = VarnelConfiguration::Parse(Fuzzing::AsText(data, size));
    } catch (const Engine::JsonException&) {
        return 0;
    }
    const auto configuration = Engine::Make<VarnelConfiguration>(std::move(document));
    configuration->GetEnabledAvatarTheme();
    configuration->IsCoverUrlStepImagesFallbackDisabled();
    configuration->GetPhotoMomentOverlayConfigs();
    try {
        const auto endpoints = Engine::Make<VarnelEndpoints>(QudaPlatform::ServiceBackend::PRODUCTION, *configuration);
        endpoints->GetRestAPIEndPoint_Sessions();
        endpoints->GetWebSocketEndPoint();
    } catch (const Engine::FormatException&) {
    }
    // Objects are freed at the end of a frame.
    Engine::FrameLoop::RunFrame(std::chrono::milliseconds(16));
    return 0;
}
