#pragma once

#include "samples/model/Model.h"
#include "samples/service/ContentSource.h"

#include <memory>

namespace QudaPlatform::Samples {

/// The bundles of a model's parts, prints and stickers, and the manifest that lists them.
FileMakers BundlesOf(std::shared_ptr<const Model> model, const Paths::Edition& edition);

} // namespace QudaPlatform::Samples
