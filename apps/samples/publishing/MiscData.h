#pragma once

#include "samples/publishing/Product.h"

namespace QudaPlatform::Samples {

/// Which bricks fly in from where, and what the toy figure wears and holds when it comes to life.
JsonValue MiscDataOf(const SubModel& subModel);

} // namespace QudaPlatform::Samples
