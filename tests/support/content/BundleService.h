#pragma once

#include <string>
#include <vector>

#include "content/providers/QudaAssetProvider.h"
#include "engine/bundles/BundleContents.h"
#include "support/engine/LoopbackServer.h"

namespace Testing {

/// An object whose children "Shell" and "DecorationSurfaces/Top" each hold a triangle that faces up from the origin.
Engine::BundleNode PartModel(std::string name);
/// A red picture, 8 pixels square.
Engine::BundleTexture PartPicture(std::string name);

/// A bare content service for hand-made bundles and documents, with a provider that asks it.
struct BundleService {
    BundleService();

    /// The path is below the service's root: "/bricks/301".
    void ServeBundle(const std::string& path, const Engine::BundleContents& contents);
    int CountOf(const std::string& path) const;

    LoopbackServer Server;
    Engine::Ref<QudaPlatform::QudaAssetProvider> Provider;
};

} // namespace Testing
