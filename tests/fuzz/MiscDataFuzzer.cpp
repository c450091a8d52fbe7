// A sub-model's misc data, in either of its layouts, read as the sub-model reads it on first use, walked as the
// step views and the editors walk it, and written back as the authoring tools save it.

#include "engine/json/JsonValue.h"
#include "fuzz/FuzzSupport.h"
#include "timeline-data/side-data/MiscData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace QudaPlatform;
    std::shared_ptr<MiscDataSubmodel> misc;
    try {
        misc = MiscDataSubmodel::FromJson(Fuzzing::AsText(data, size), [] { return std::string("bi-1"); });
    } catch (const Engine::JsonException&) {
        return 0;
    }
    if (!misc) return 0;
    misc->GetMiscDataForBuildingInstruction("bi-1");
    misc->AllSteps();
    MiscDataSubmodel::FromJson(misc->ToString(), [] { return std::string("bi-1"); });
    return 0;
}
