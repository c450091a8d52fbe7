#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content-client/QudaClient.h"
#include "engine/core/Collections.h"

namespace QudaApiClient {

/// One product of a many-products query.
struct ProductQueryResult {
    std::string ProductNumber;
    /// None on failure, and where the service answered 204.
    std::optional<Models::ProductResponse> Response;
    bool Success = false;
    /// Empty on success.
    std::string ErrorMessage;
};

/// One building instruction's enrichment.
struct EnrichmentQueryResult {
    std::string ProductNumber;
    std::string BuildingInstructionId;
    std::string Revision;
    Models::BuildingInstructionResponse BuildingInstruction;
    std::optional<Models::MissionsResponse> Enrichment;
    bool Success = false;
    std::string ErrorMessage;
};

/// One building instruction's asset-bundle manifest.
struct AssetBundleQueryResult {
    std::string ProductNumber;
    std::string BuildingInstructionId;
    std::string Revision;
    Models::BuildingInstructionResponse BuildingInstruction;
    std::optional<Models::AssetBundleManifestResponse> Manifest;
    bool Success = false;
    std::string ErrorMessage;
};

/// By product number, in the order in which the fetches ended.
using ProductQueryResults = Engine::OrderedMap<std::string, ProductQueryResult>;
/// Called on worker threads with (completed, total), once for each finished fetch; two calls may overlap.
using QueryProgress = std::function<void(std::int32_t completed, std::int32_t total)>;

/// Queries over many requests, in which a failed item becomes a failure record and the rest go on. Only the first
/// request (the product list, or the one product) ends a query with its error.
namespace QudaClientExtensions {

/// Every product that the service lists; see `GetProductsWithInstructionsAsync`.
Task<ProductQueryResults> GetAllProductsWithInstructionsAsync(QudaClient client, int maxConcurrency = 10,
                                                              QueryProgress progress = {},
                                                              CancellationToken token = {});

/// Fetches the products on worker threads, starting them in order with at most `maxConcurrency` in flight. A
/// product listed twice keeps the record stored last. Throws `ArgumentOutOfRangeException` for a `maxConcurrency`
/// below 1, before any request. A cancellation while it waits for a slot ends it as cancelled (the fetches under way
/// run on, unreported); once every fetch has begun, a cancellation only fails those that are interrupted.
Task<ProductQueryResults> GetProductsWithInstructionsAsync(QudaClient client, std::vector<std::string> productNumbers,
                                                           int maxConcurrency = 10, QueryProgress progress = {},
                                                           CancellationToken token = {});

/// The enrichment of each of the product's building instructions, one request at a time; an instruction without an
/// id or revision is skipped.
Task<std::vector<EnrichmentQueryResult>> GetProductWithEnrichmentsAsync(QudaClient client, std::string productNumber,
                                                                        std::string language = {},
                                                                        CancellationToken token = {});

/// The same for the asset-bundle manifests of one platform.
Task<std::vector<AssetBundleQueryResult>> GetProductWithAssetBundlesAsync(QudaClient client, std::string productNumber,
                                                                          PlatformRequest platform,
                                                                          CancellationToken token = {});

} // namespace QudaClientExtensions
} // namespace QudaApiClient
