#include <pugixml.hpp>

#include "Bench.h"
#include "LargeInstructions.h"
#include "instructions/BuildingExperienceFactory.h"

namespace {

// The reader keeps nothing from one read to the next, so the two reads of a ratio take turns in one process: measured
// one after the other, each met the machine as it was at its own time, and a neighbour that started or stopped between
// them moved the ratio by half or twice.

void Read(const std::string& xml) { Tavo::MekLib::BuildingExperienceFactory::Create(xml); }

double ReadOverBareParse() {
    const std::string xml = Bench::LargeInstructions(5'000);
    return Bench::MedianRatio([&] { Read(xml); }, [&] { pugi::xml_document().load_buffer(xml.data(), xml.size()); });
}

double GrowthWithFourTimesTheBricks() {
    const std::string large = Bench::LargeInstructions(20'000);
    const std::string small = Bench::LargeInstructions(5'000);
    return Bench::MedianRatio([&] { Read(large); }, [&] { Read(small); });
}

const Bench::Figure READ{"read 5,000 bricks / bare XML parse", Bench::Goal::AtMost, 5, ReadOverBareParse};
const Bench::Figure GROWTH{"read 20,000 bricks / 5,000", Bench::Goal::AtMost, 5, GrowthWithFourTimesTheBricks};

} // namespace
