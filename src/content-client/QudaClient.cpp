#include "content-client/QudaClient.h"

#include <mutex>
#include <sstream>

#include "engine/core/Limits.h"
#include "engine/json/Json.h"
#include "engine/net/HttpClient.h"
#include "engine/text/Format.h"
#include "engine/text/Uri.h"

namespace QudaApiClient {

struct QudaClient::State {
    State(Engine::HttpClient http, std::string clientName) : Http(std::move(http)), ClientName(std::move(clientName)) {}

    Engine::HttpClient Http;
    mutable std::mutex Lock;
    std::string ClientName;
    std::shared_ptr<const QudaEnvironment> Environment;

    /// Every address carries the client's name, whether or not it has a query already.
    std::string AppendClientParam(std::string_view url) const {
        const std::scoped_lock lock(Lock);
        return Engine::Format("{0}{1}client={2}", url, url.find('?') == std::string_view::npos ? "?" : "&",
                              Engine::Uri::EscapeDataString(ClientName));
    }
};

namespace {

void RequireSuccess(const HttpResponse& response) {
    if (response.StatusCode < 200 || response.StatusCode > 299)
        throw Engine::HttpRequestException(
            Engine::Format("Response status code does not indicate success: {0}.", response.StatusCode),
            response.StatusCode);
}

} // namespace

QudaClient::QudaClient() : QudaClient(QudaEnvironmentProd()) {}

QudaClient::QudaClient(const QudaEnvironment& environment, std::string clientName)
    : _state(std::make_shared<State>(Engine::HttpClient(environment.BaseUrl()), std::move(clientName))) {
    SetEnvironment(environment.Clone());
}

QudaClient::QudaClient(std::string baseUrl, std::string clientName)
    : _state(std::make_shared<State>(Engine::HttpClient(std::move(baseUrl)), std::move(clientName))) {}

std::string QudaClient::ClientName() const {
    const std::scoped_lock lock(_state->Lock);
    return _state->ClientName;
}

void QudaClient::SetClientName(std::string name) {
    const std::scoped_lock lock(_state->Lock);
    _state->ClientName = std::move(name);
}

std::shared_ptr<const QudaEnvironment> QudaClient::Environment() const {
    const std::scoped_lock lock(_state->Lock);
    return _state->Environment;
}

void QudaClient::SetEnvironment(const std::shared_ptr<const QudaEnvironment>& environment) {
    const std::scoped_lock lock(_state->Lock);
    _state->Environment = environment;
    _state->Http.RemoveDefaultHeader(EdgeAuthHeaderName);
    // Downloads too: the host of the files may sit behind the same edge.
    if (const auto content = std::dynamic_pointer_cast<const QudaEnvironmentContent>(environment))
        _state->Http.SetDefaultHeader(std::string(EdgeAuthHeaderName), content->Token());
}

std::string QudaClient::EdgeAuthToken() const {
    const auto content = std::dynamic_pointer_cast<const QudaEnvironmentContent>(Environment());
    return content ? content->Token() : std::string();
}

template <class T>
QudaClient::Typed<T> QudaClient::GetAsync(std::shared_ptr<State> state, std::string route, CancellationToken token) {
    const HttpResponse response =
        co_await state->Http.GetAsync(state->AppendClientParam(route), token, Engine::Limits::LARGEST_REST_ANSWER);
    if (response.StatusCode == 204) co_return std::nullopt;
    RequireSuccess(response);
    // A null member leaves its default, as a missing one does; members are matched exactly, then in any case.
    co_return Engine::Json::Deserialize<std::optional<T>>(response.Text(), {.IgnoreNulls = true});
}

QudaClient::Raw QudaClient::GetRawAsync(std::shared_ptr<State> state, std::string route, CancellationToken token,
                                        bool isBundle) {
    const std::size_t largest = isBundle ? Engine::Limits::LargestBundle() : Engine::Limits::LARGEST_DOCUMENT;
    co_return co_await state->Http.GetAsync(state->AppendClientParam(route), token, largest);
}

Task<Engine::Bytes> QudaClient::DownloadAsync(std::shared_ptr<State> state, std::string url, CancellationToken token) {
    if (url.empty()) throw Engine::ArgumentNullException("Value cannot be null or empty. (Parameter 'url')");
    HttpResponse response =
        co_await state->Http.GetAsync(state->AppendClientParam(url), token, Engine::Limits::LARGEST_DOCUMENT);
    RequireSuccess(response);
    co_return std::move(response.Body);
}

Task<std::unique_ptr<std::istream>>
QudaClient::DownloadBuildingInstructionAsStreamAsync(std::string url, CancellationToken token) const {
    const Engine::Bytes bytes = co_await DownloadAsync(_state, std::move(url), std::move(token));
    co_return std::make_unique<std::istringstream>(std::string(bytes.begin(), bytes.end()));
}

Task<Engine::Bytes> QudaClient::DownloadBuildingInstructionAsBytesAsync(std::string url,
                                                                        CancellationToken token) const {
    return DownloadAsync(_state, std::move(url), std::move(token));
}

void QudaClient::Dispose() const { _state->Http.Dispose(); }

// The routes, in the order of the service's documentation.

auto QudaClient::GetAssetBundleManifestAsync(std::string productNumber, std::string buildingInstructionId,
                                             std::string revision, PlatformRequest platform,
                                             CancellationToken token) const
    -> Typed<Models::AssetBundleManifestResponse> {
    return GetAsync<Models::AssetBundleManifestResponse>(
        _state, QudaApiRoutes::AssetBundleManifest(productNumber, buildingInstructionId, revision, platform), token);
}

auto QudaClient::GetAllAvatarsAsync(CancellationToken token) const -> Typed<std::vector<Models::AvatarResponse>> {
    return GetAsync<std::vector<Models::AvatarResponse>>(_state, QudaApiRoutes::Avatars(), token);
}

auto QudaClient::GetAvatarsByThemeAsync(std::string themeId, CancellationToken token) const
    -> Typed<std::vector<Models::Avatar>> {
    return GetAsync<std::vector<Models::Avatar>>(_state, QudaApiRoutes::AvatarsByTheme(themeId), token);
}

auto QudaClient::GetBrickAsync(std::string id, PlatformRequest platform, std::string revision,
                               CancellationToken token) const -> Raw {
    return GetRawAsync(_state, QudaApiRoutes::Brick(id, platform, revision), token, true);
}

auto QudaClient::CheckBuildingInstructionExistsAsync(std::string productNumber, CancellationToken token) const
    -> Typed<Models::ExistsResponse> {
    return GetAsync<Models::ExistsResponse>(_state, QudaApiRoutes::BuildingInstructionExists(productNumber), token);
}

auto QudaClient::GetBuildingInstructionsAsync(std::string productNumber, CancellationToken token) const
    -> Typed<Models::ProductResponse> {
    return GetAsync<Models::ProductResponse>(_state, QudaApiRoutes::BuildingInstructions(productNumber), token);
}

auto QudaClient::GetSpecificBuildingInstructionAsync(std::string productNumber, std::string buildingInstructionId,
                                                     std::string revision, CancellationToken token) const
    -> Typed<Models::ProductResponse> {
    return GetAsync<Models::ProductResponse>(
        _state, QudaApiRoutes::SpecificBuildingInstruction(productNumber, buildingInstructionId, revision), token);
}

auto QudaClient::GetBatchBuildingInstructionsAsync(std::string productNumber, std::vector<std::string> instructions,
                                                   CancellationToken token) const -> Typed<Models::ProductResponse> {
    return GetAsync<Models::ProductResponse>(
        _state, QudaApiRoutes::BatchBuildingInstructions(productNumber, instructions), token);
}

auto QudaClient::GetSkuListAsync(CancellationToken token) const -> Typed<std::vector<std::string>> {
    return GetAsync<std::vector<std::string>>(_state, QudaApiRoutes::SkuList(), token);
}

auto QudaClient::GetEnrichmentAsync(std::string productNumber, std::string buildingInstructionId, std::string revision,
                                    std::string language, CancellationToken token) const
    -> Typed<Models::MissionsResponse> {
    return GetAsync<Models::MissionsResponse>(
        _state, QudaApiRoutes::Enrichment(productNumber, buildingInstructionId, revision, language), token);
}

auto QudaClient::GetStyledThemeAsync(std::string productNumber, CancellationToken token) const
    -> Typed<Models::ThemeStylingResponse> {
    return GetAsync<Models::ThemeStylingResponse>(_state, QudaApiRoutes::StyledTheme(productNumber), token);
}

auto QudaClient::GetFpEnrichmentAsync(std::string productNumber, std::string buildingInstructionId,
                                      std::string revision, CancellationToken token) const
    -> Typed<Models::FpEnrichmentResponse> {
    return GetAsync<Models::FpEnrichmentResponse>(
        _state, QudaApiRoutes::FpEnrichment(productNumber, buildingInstructionId, revision), token);
}

auto QudaClient::GetDependencyGraphAsync(std::int32_t productNumber, CancellationToken token) const
    -> Typed<std::string> {
    return GetAsync<std::string>(_state, QudaApiRoutes::DependencyGraph(productNumber), token);
}

auto QudaClient::GetGeneratedImagesAsync(std::string productNumber, CancellationToken token) const
    -> Typed<std::vector<Models::BuildingInstructionGeneratedStepImageResponse>> {
    return GetAsync<std::vector<Models::BuildingInstructionGeneratedStepImageResponse>>(
        _state, QudaApiRoutes::GeneratedImages(productNumber), token);
}

auto QudaClient::GetConflictingElementsAsync(CancellationToken token) const
    -> Typed<Models::ConflictingElementsResponse> {
    return GetAsync<Models::ConflictingElementsResponse>(_state, QudaApiRoutes::ConflictingElements(), token);
}

auto QudaClient::GetDecorationAsync(std::string id, PlatformRequest platform, std::string revision,
                                    CancellationToken token) const -> Raw {
    return GetRawAsync(_state, QudaApiRoutes::Decoration(id, platform, revision), token, true);
}

auto QudaClient::GetMaterialLibraryAsync(CancellationToken token) const -> Raw {
    return GetRawAsync(_state, QudaApiRoutes::MaterialLibrary(), token);
}

auto QudaClient::GetMiscAsync(std::string productNumber, std::string modelId, std::string revision,
                              CancellationToken token) const -> Raw {
    return GetRawAsync(_state, QudaApiRoutes::Misc(productNumber, modelId, revision), token);
}

auto QudaClient::GetRecipeAsync(std::string id, PlatformRequest platform, CancellationToken token) const -> Raw {
    return GetRawAsync(_state, QudaApiRoutes::Recipe(id, platform), token);
}

auto QudaClient::GetFlinderEnrichmentAsync(std::string productNumber, std::string buildingInstructionId,
                                           std::string revision, std::string language, CancellationToken token) const
    -> Typed<std::string> {
    return GetAsync<std::string>(
        _state, QudaApiRoutes::FlinderEnrichment(productNumber, buildingInstructionId, revision, language), token);
}

auto QudaClient::GetSpecialMaterialsAsync(CancellationToken token) const -> Raw {
    return GetRawAsync(_state, QudaApiRoutes::SpecialMaterials(), token);
}

auto QudaClient::GetStatusAsync(std::string apiVersion, CancellationToken token) const -> Raw {
    return GetRawAsync(_state, QudaApiRoutes::Status(apiVersion), token);
}

auto QudaClient::GetStickerSheetAsync(std::string id, PlatformRequest platform, std::string revision,
                                      CancellationToken token) const -> Raw {
    return GetRawAsync(_state, QudaApiRoutes::StickerSheet(id, platform, revision), token, true);
}

auto QudaClient::GetThemeStylingByIdAsync(Engine::Guid id, CancellationToken token) const -> Raw {
    return GetRawAsync(_state, QudaApiRoutes::ThemeStylingById(id), token);
}

} // namespace QudaApiClient
