#pragma once

#include "samples/products/Catalogue.h"

namespace QudaPlatform::Samples {

/// What the service has apart from its products: the configuration and everything that it names.
FileMakers GlobalFiles();
/// The files that say something about every product: which screen it opens in, and how much memory it needs.
FileMakers ProductLists(const std::vector<CatalogueEntry>& catalogue);

} // namespace QudaPlatform::Samples
