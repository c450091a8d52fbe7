/*
 * Gives tests small hand-made bundles and a loopback service to fetch them from. The constructor
 * points a web-loading provider at the server, and serving and counting add the same path prefix,
 * so both take paths like "/bricks/301".
 */
#include "support/content/BundleService.h"

#include "content/assets/BundleManifest.h"

namespace Testing {

using namespace QudaPlatform;

namespace {

const std::string API = "/api/v1";

} // namespace

BundleNode PartModel(std::string name) {
    // The winding agrees with the normals: (0,0,1) × (1,0,0) = (0,1,0), which is up.
    const BundleMesh triangle{
        .Vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, .Normals = std::vector(3, Vector3::Up), .Indices = {0, 1, 2}};
    return {.Name = std::move(name),
            .Children = {{.Name = "Shell", .Mesh = triangle},
                         {.Name = "DecorationSurfaces", .Children = {{.Name = "Top", .Mesh = triangle}}}}};
}

BundleTexture PartPicture(std::string name) {
    // 8 × 8 pixels need 64 colours, each opaque red.
    return {std::move(name), {8, 8, std::vector(64, Color32{255, 0, 0, 255})}};
}

BundleService::BundleService() {
    const auto endpoints = std::make_shared<QudaEndpoints>(ServiceBackend::PRODUCTION);
    // Server is a member, so it exists before this body asks for its address.
    endpoints->AddService(ServiceBackend::PRODUCTION, Server.Url());
    Provider = Make<QudaAssetProvider>(LoadMethod::WEB, LoadMethod::WEB, LoadMethod::WEB, WebBackend::LIVE,
                                       std::make_shared<BundleManifest>(), endpoints, true, nullptr, "en-us", false);
}

void BundleService::ServeBundle(const std::string& path, const BundleContents& contents) {
    Server.Serve(API + path, {std::string(AsText(contents.Encode()))});
}

int BundleService::CountOf(const std::string& path) const { return Server.CountOf(API + path); }

} // namespace Testing
