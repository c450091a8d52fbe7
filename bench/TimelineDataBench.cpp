/*
 * Measures the time and the heap memory that the core timeline of a generated model of 5,000
 * bricks takes. Both measurements create the configuration first, so the instructions themselves
 * are not counted.
 */
#include <malloc.h>

#include "Bench.h"
#include "LargeInstructions.h"
#include "instructions/BuildingExperienceFactory.h"
#include "timeline-data/core/CoreTimelineDataBuilder.h"

namespace {

using namespace QudaPlatform;

CoreTimelineBuilderConfiguration LargeModel() {
    const auto experience = MekLib::BuildingExperienceFactory::Create(Bench::LargeInstructions(5'000));
    return {.SubBuilds = {experience->BuildingInstructions.front()->RootSubBuild}, .BuildingExperience = experience};
}

// Large allocations are mapped outside the arenas and appear only in hblkhd, so both counts are
// needed.
double HeapMegabytes() {
    const auto heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd) / 1e6;
}

double BuildMs() {
    const auto configuration = LargeModel();
    // The builder is a temporary that dies within the statement, so its destruction is timed too.
    return Bench::MedianMs([&] { CoreTimelineDataBuilder{configuration}; });
}

double BuildMegabytes() {
    const auto configuration = LargeModel();
    const double before = HeapMegabytes();
    // It needs a name: the builder has to be alive at the second reading.
    const CoreTimelineDataBuilder builder(configuration);
    return HeapMegabytes() - before;
}

const Bench::Figure TIME{"core timeline of 5,000 bricks, ms", Bench::Goal::AtMost, 250, BuildMs};
const Bench::Figure MEMORY{"core timeline of 5,000 bricks, MB", Bench::Goal::AtMost, 150, BuildMegabytes};

} // namespace
