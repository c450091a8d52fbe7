#include <pugixml.hpp>

#include "Bench.h"
#include "LargeInstructions.h"
#include "instructions/BuildingExperienceFactory.h"

namespace {

double ReadMs(const std::string& xml) {
    return Bench::MedianMs([&] { Tavo::MekLib::BuildingExperienceFactory::Create(xml); });
}

double BareParseMs(const std::string& xml) {
    return Bench::MedianMs([&] { pugi::xml_document().load_buffer(xml.data(), xml.size()); });
}

double ReadOverBareParse() {
    const std::string xml = Bench::LargeInstructions(5'000);
    return ReadMs(xml) / BareParseMs(xml);
}

double GrowthWithFourTimesTheBricks() {
    return ReadMs(Bench::LargeInstructions(20'000)) / ReadMs(Bench::LargeInstructions(5'000));
}

const Bench::Figure READ{"read 5,000 bricks / bare XML parse", Bench::Goal::AtMost, 5, ReadOverBareParse};
const Bench::Figure GROWTH{"read 20,000 bricks / 5,000", Bench::Goal::AtMost, 5, GrowthWithFourTimesTheBricks};

} // namespace
