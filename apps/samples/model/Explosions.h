#pragma once

#include "samples/model/Model.h"

namespace QudaPlatform::Samples {

/// Pulls each piece off in the direction of its joints. One that sits on an earlier piece of the list is nested in it.
std::vector<Explosion> PullApart(const Model& model, const std::vector<BrickList>& pieces);

} // namespace QudaPlatform::Samples
