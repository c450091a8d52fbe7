// The exporter's settings, from a file that an automation tool left in the settings folder, and the option words of
// its command line: read, and summed up as a run summarises them.

#include "engine/json/Json.h"
#include "fuzz/FuzzSupport.h"
#include "tools/exporter/ScreenshotControllerParameters.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using QudaPlatform::ScreenshotControllerParameters;
    const std::string_view text = Fuzzing::AsText(data, size);
    std::optional<ScreenshotControllerParameters> parameters;
    try {
        parameters = Engine::Json::Deserialize<ScreenshotControllerParameters>(text);
    } catch (const Engine::JsonException&) {
    }
    ScreenshotControllerParameters words;
    words.LoadAdditionalParameters(std::string(text));
    words.GetOutputString();
    if (parameters) {
        parameters->GetOutputString();
        parameters->IsSame(words);
        Engine::Json::Serialize(*parameters);
    }
    return 0;
}
