// An instructions file, read as a product's is, and each of its instructions built into core timeline data and
// the timeline of every path.

#include "fuzz/FuzzSupport.h"
#include "instructions/BuildingExperienceFactory.h"
#include "instructions/model/BuildingExperience.h"
#include "timeline-data/core/CoreDeepTimelineBuilder.h"
#include "timeline-data/core/CoreTimelineDataBuilder.h"

namespace {

using namespace QudaPlatform;
namespace MekLib = Tavo::MekLib;

std::shared_ptr<MekLib::BuildingExperience> TryRead(std::string_view xml) {
    try {
        return MekLib::BuildingExperienceFactory::Create(xml);
    } catch (const MekLib::VersionException&) {
    } catch (const Engine::FormatException&) {
    }
    return nullptr;
}

void BuildTimelines(const std::shared_ptr<MekLib::BuildingExperience>& experience) {
    for (MekLib::BuildingInstruction* instruction : experience->BuildingInstructions) {
        if (!instruction->RootSubBuild) continue;
        const auto data =
            CoreTimelineDataBuilder({.SubBuilds = {instruction->RootSubBuild}, .BuildingExperience = experience})
                .CoreTimelineData;
        for (CoreSubBuildInfo* root : data->RootSubBuilds)
            CoreDeepTimelineBuilder(std::make_shared<CoreInstructionsTimeline>(), root, data.get(), nullptr, true);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view xml = Fuzzing::AsText(data, size);
    if (const auto experience = TryRead(xml)) BuildTimelines(experience);
    try {
        MekLib::ModelFactory::Create(xml);
    } catch (const MekLib::VersionException&) {
    } catch (const Engine::FormatException&) {
    }
    return 0;
}
