// A product's enrichment: its story items, choices and augmentations, read and written back as a log shows them.

#include "engine/core/Exception.h"
#include "fuzz/FuzzSupport.h"
#include "timeline-data/side-data/EnrichmentDataModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace QudaPlatform;
    try {
        if (const auto enrichment = EnrichmentDataModel::FromJson(Fuzzing::AsText(data, size)))
            EnrichmentDataModel::FromJson(enrichment->ToString());
    } catch (const Engine::FormatException&) {
    }
    return 0;
}
