// The arguments of either kind of launch, and what a building launch carries inside: the host's progress and the
// previewer's padding, each read as the experience reads them.

#include "engine/async/FrameLoop.h"
#include "engine/json/Json.h"
#include "fuzz/FuzzSupport.h"
#include "host/HostAdapters.h"
#include "host/bridge/Payloads.h"
#include "services/settings/ServiceBackend.h"
#include "single-user/progress/SkuProgressSettings.h"

namespace {

using namespace QudaPlatform;

template <class Launch>
std::optional<Launch> TryRead(std::string_view json) {
    try {
        return Json::Deserialize<std::optional<Launch>>(json);
    } catch (const Engine::JsonException&) {
        return std::nullopt;
    }
}

void ReadInside(const LaunchArgsVanilla& launch) {
    if (!launch.QudaProgress.empty()) {
        try {
            SkuProgressSettings::FromJson(launch.QudaProgress);
        } catch (const Engine::JsonException&) {
        }
    }
    if (launch.LaunchIntoModelPreviewer) RNModelPreviewerPresentation::FromJson(launch.ModelPreviewerPadding);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view json = Fuzzing::AsText(data, size);
    if (const auto launch = TryRead<LaunchArgsVanilla>(json)) ReadInside(*launch);
    if (const auto launch = TryRead<LaunchArgsVarnel>(json))
        Engine::EnumFromName<ServiceBackend>(launch->ServiceBackend, true);
    Engine::FrameLoop::RunFrame(std::chrono::milliseconds(16));
    return 0;
}
