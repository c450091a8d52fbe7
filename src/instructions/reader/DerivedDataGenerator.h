#pragma once

#include "instructions/BuildingExperienceFactory.h"

/// Fills in what a file leaves implicit, so that every step and view can be read on its own.
namespace Tavo::MekLib::Internal::DerivedDataGenerator {

/// Appends to the chronological lists, so it runs once per experience.
void Finish(BuildingExperience& buildingExperience, ZemoraVersion version, BuildingExperienceFactory::Options options);

} // namespace Tavo::MekLib::Internal::DerivedDataGenerator
