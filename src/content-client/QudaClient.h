#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content-client/QudaApiRoutes.h"
#include "content-client/QudaEnvironment.h"
#include "content-client/models/AssetBundleManifestResponse.h"
#include "content-client/models/AvatarResponse.h"
#include "content-client/models/ConflictingElementsResponse.h"
#include "content-client/models/FpEnrichmentResponse.h"
#include "content-client/models/MissionsResponse.h"
#include "content-client/models/ProductResponse.h"
#include "content-client/models/ThemeStylingResponse.h"
#include "engine/async/Task.h"
#include "engine/net/Http.h"

namespace QudaApiClient {

using Engine::CancellationToken;
using Engine::HttpResponse;
using Engine::Task;

/// The typed client of the content service: one GET for each route, and the download of instructions files.
///
/// Every failure ends the operation's task: `HttpRequestException` for a refused status or a lost connection,
/// `OperationCanceledException`, `JsonException` for a body of the wrong shape, `ArgumentException` for a bad
/// argument. A typed operation ends with nothing where the service answered 204; a raw one with the response as it
/// came, whatever its status. Requests are tasks on the main thread; a worker awaits one through
/// `AwaitOnMainThread`. The name and the environment may be changed from any thread, for the requests sent after.
/// Copies share one client.
class QudaClient {
public:
    static constexpr std::string_view DefaultClientName = "QudaCoreApiClient";
    static constexpr std::string_view EdgeAuthHeaderName = "X-TAVO-EdgeAuth";

    /// The production service.
    QudaClient();
    /// The environment's service, with its edge token where it has one.
    explicit QudaClient(const QudaEnvironment& environment, std::string clientName = std::string(DefaultClientName));
    /// Any service, without an environment. Throws `FormatException` unless the address is absolute.
    QudaClient(std::string baseUrl, std::string clientName);

    std::string ClientName() const;
    void SetClientName(std::string name);
    /// Null for a client made from an address.
    std::shared_ptr<const QudaEnvironment> Environment() const;
    /// Sends the edge token from now on only if the new one carries it. The base address stays as it was made.
    void SetEnvironment(const std::shared_ptr<const QudaEnvironment>& environment);
    /// That of a content environment, else empty.
    std::string EdgeAuthToken() const;

    template <class T>
    using Typed = Task<std::optional<T>>;
    using Raw = Task<HttpResponse>;

    Typed<Models::AssetBundleManifestResponse>
    GetAssetBundleManifestAsync(std::string productNumber, std::string buildingInstructionId, std::string revision,
                                PlatformRequest platform, CancellationToken token = {}) const;
    Typed<std::vector<Models::AvatarResponse>> GetAllAvatarsAsync(CancellationToken token = {}) const;
    Typed<std::vector<Models::Avatar>> GetAvatarsByThemeAsync(std::string themeId, CancellationToken token = {}) const;
    Raw GetBrickAsync(std::string id, PlatformRequest platform, std::string revision = {},
                      CancellationToken token = {}) const;
    Typed<Models::ExistsResponse> CheckBuildingInstructionExistsAsync(std::string productNumber,
                                                                      CancellationToken token = {}) const;
    Typed<Models::ProductResponse> GetBuildingInstructionsAsync(std::string productNumber,
                                                                CancellationToken token = {}) const;
    Typed<Models::ProductResponse> GetSpecificBuildingInstructionAsync(std::string productNumber,
                                                                       std::string buildingInstructionId,
                                                                       std::string revision,
                                                                       CancellationToken token = {}) const;
    Typed<Models::ProductResponse> GetBatchBuildingInstructionsAsync(std::string productNumber,
                                                                     std::vector<std::string> instructions,
                                                                     CancellationToken token = {}) const;
    Typed<std::vector<std::string>> GetSkuListAsync(CancellationToken token = {}) const;
    Typed<Models::MissionsResponse> GetEnrichmentAsync(std::string productNumber, std::string buildingInstructionId,
                                                       std::string revision, std::string language = {},
                                                       CancellationToken token = {}) const;
    Typed<Models::ThemeStylingResponse> GetStyledThemeAsync(std::string productNumber,
                                                            CancellationToken token = {}) const;
    Typed<Models::FpEnrichmentResponse> GetFpEnrichmentAsync(std::string productNumber,
                                                             std::string buildingInstructionId, std::string revision,
                                                             CancellationToken token = {}) const;
    /// The graph is one JSON string.
    Typed<std::string> GetDependencyGraphAsync(std::int32_t productNumber, CancellationToken token = {}) const;
    Typed<std::vector<Models::BuildingInstructionGeneratedStepImageResponse>>
    GetGeneratedImagesAsync(std::string productNumber = {}, CancellationToken token = {}) const;
    Typed<Models::ConflictingElementsResponse> GetConflictingElementsAsync(CancellationToken token = {}) const;
    Raw GetDecorationAsync(std::string id, PlatformRequest platform, std::string revision = {},
                           CancellationToken token = {}) const;
    Raw GetMaterialLibraryAsync(CancellationToken token = {}) const;
    Raw GetMiscAsync(std::string productNumber, std::string modelId, std::string revision,
                     CancellationToken token = {}) const;
    Raw GetRecipeAsync(std::string id, PlatformRequest platform, CancellationToken token = {}) const;
    /// The enrichment is one JSON string.
    Typed<std::string> GetFlinderEnrichmentAsync(std::string productNumber, std::string buildingInstructionId,
                                                 std::string revision, std::string language = {},
                                                 CancellationToken token = {}) const;
    Raw GetSpecialMaterialsAsync(CancellationToken token = {}) const;
    Raw GetStatusAsync(std::string apiVersion = {}, CancellationToken token = {}) const;
    Raw GetStickerSheetAsync(std::string id, PlatformRequest platform, std::string revision = {},
                             CancellationToken token = {}) const;
    Raw GetThemeStylingByIdAsync(Engine::Guid id, CancellationToken token = {}) const;

    /// The whole file at a full address, in memory, read from its start.
    Task<std::unique_ptr<std::istream>> DownloadBuildingInstructionAsStreamAsync(std::string url,
                                                                                 CancellationToken token = {}) const;
    Task<Engine::Bytes> DownloadBuildingInstructionAsBytesAsync(std::string url, CancellationToken token = {}) const;

    /// Every later operation fails with `ObjectDisposedException`.
    void Dispose() const;

private:
    struct State;

    template <class T>
    static Typed<T> GetAsync(std::shared_ptr<State> state, std::string route, CancellationToken token);
    /// A bundle may be larger than a document.
    static Raw GetRawAsync(std::shared_ptr<State> state, std::string route, CancellationToken token,
                           bool isBundle = false);
    static Task<Engine::Bytes> DownloadAsync(std::shared_ptr<State> state, std::string url, CancellationToken token);

    std::shared_ptr<State> _state;
};

} // namespace QudaApiClient
