// An instructions file, read as a product's is: its paths found, and each path and each instruction built into core
// timeline data and the timeline that it plays, in the order of the instructions' dependencies.

#include "content/assets/TextAsset.h"
#include "content/product/SubModelInfo.h"
#include "engine/async/FrameLoop.h"
#include "fuzz/FuzzSupport.h"
#include "instructions/BuildingExperienceFactory.h"
#include "timeline-data/core/CoreDeepTimelineBuilder.h"
#include "timeline-data/core/CoreTimelineDataBuilder.h"
#include "timeline-data/flow/BiDependencyHelper.h"

namespace {

using namespace QudaPlatform;
namespace MekLib = Tavo::MekLib;

/// The factories' own errors are the only ones that may leave them. A sub-model would log any other and go on.
template <class Read>
bool IsReadable(Read read) {
    try {
        read();
        return true;
    } catch (const MekLib::VersionException&) {
    } catch (const Engine::FormatException&) {
    }
    return false;
}

std::vector<MekLib::BuildingInstruction*> InstructionsInOrder(SubModelInfo& subModel) {
    const auto experience = subModel.BuildingExperience();
    if (!subModel.HasBIGraph()) return experience->BuildingInstructions;
    return Map(BiDependencyHelper::GetBuildingInstructionByDependencyInOrder(*experience),
               [](const auto& entry) { return entry.Current; });
}

void Build(MekLib::SubBuild* root, const std::shared_ptr<MekLib::BuildingExperience>& experience) {
    const auto data = CoreTimelineDataBuilder({.SubBuilds = {root}, .BuildingExperience = experience}).CoreTimelineData;
    CoreDeepTimelineBuilder(std::make_shared<CoreInstructionsTimeline>(), data->RootSubBuilds.at(0), data.get(),
                            nullptr, true);
}

/// Each path, as its preview and its building show it, and each instruction whole, as its finished model does.
void BuildPaths(SubModelInfo& subModel) {
    const auto experience = subModel.BuildingExperience();
    for (MekLib::BuildingInstruction* instruction : InstructionsInOrder(subModel)) {
        const std::vector<MekLib::SubBuild*>& paths = ValueOr(subModel.PathsForBIs, instruction);
        for (MekLib::SubBuild* path : paths) Build(path, experience);
        if (!Contains(paths, instruction->RootSubBuild)) Build(instruction->RootSubBuild, experience);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view xml = Fuzzing::AsText(data, size);
    IsReadable([&] { MekLib::ModelFactory::Create(xml); });
    if (!IsReadable([&] { MekLib::BuildingExperienceFactory::Create(xml); })) return 0;

    const auto subModel = Make<SubModelInfo>();
    subModel->Name = "Fuzzed";
    subModel->ZemoraAsset = Make<XmlAsset>(AssetArgs(), std::string(xml));
    try {
        // A product's draft turns the last into a format failure, for which the builder is shown a popup.
        PathParser::PopulatePaths(*subModel);
    } catch (const Engine::NotSupportedException&) {
        return 0;
    }
    BuildPaths(*subModel);
    subModel->Dispose();
    Engine::FrameLoop::RunFrame(std::chrono::milliseconds(16));
    return 0;
}
