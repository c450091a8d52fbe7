#pragma once

#include "samples/model/Model.h"

namespace QudaPlatform::Samples {

/// Builds the model in thought, step by step, and says what would go wrong with real bricks: pieces that intersect,
/// that float, that would have to be slid in between studs, or that do not hang together in the end.
std::vector<std::string> FindBuildingFaults(const Model& model);

} // namespace QudaPlatform::Samples
