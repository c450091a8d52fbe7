// Stored progress, or the progress that a host hands back: read, summed up as the hub and path chooser do, and sent
// back to the host, which must be able to hand it over again.

#include "engine/json/JsonValue.h"
#include "fuzz/FuzzSupport.h"
#include "single-user/progress/SkuProgressSettings.h"

namespace {

using namespace QudaPlatform;

void Summarize(const SkuProgressSettings& progress) {
    for (const SubmodelProgress& subModel : progress.submodelsProgressList) {
        subModel->HasInCompletePaths();
        subModel->GetProgress();
        subModel->GetLastActivity();
        subModel->GetTimeSpentInSubModel();
        subModel->IsSubmodelCompleted();
        for (const PathProgress& path : subModel->pathsProgressList) {
            if (!path) continue;
            path->GetPathProgress();
            path->IsCompleted();
            path->ShouldBeTrackedAsCompleted();
        }
    }
    progress.GetSubModel(progress.lastSubmodelEntered);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SkuProgressSettings progress;
    try {
        progress = SkuProgressSettings::FromJson(Fuzzing::AsText(data, size));
    } catch (const Engine::JsonException&) {
        return 0;
    }
    Summarize(progress);
    Summarize(SkuProgressSettings::FromJson(progress.ToHostJson()));
    return 0;
}
