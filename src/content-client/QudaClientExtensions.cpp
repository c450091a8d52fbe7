#include "content-client/QudaClientExtensions.h"

#include <atomic>
#include <mutex>

#include "engine/async/Semaphore.h"
#include "engine/async/Workers.h"
#include "engine/core/Exception.h"
#include "engine/core/ScopeExit.h"

namespace QudaApiClient::QudaClientExtensions {
namespace {

/// What one many-products query shares with its fetches; it lives as long as any of them runs.
struct ProductsRun {
    QudaClient Client;
    CancellationToken Token;
    Engine::AsyncSemaphore Limiter;
    QueryProgress Progress;
    std::int32_t Total = 0;
    std::mutex Lock;
    ProductQueryResults Results;
    std::atomic<std::int32_t> Completed = 0;
    /// Set once the query has ended without its results, so that late fetches stop reporting.
    std::atomic<bool> Abandoned = false;
};

/// Runs on a worker thread, which waits for the request on the main thread.
void FetchProduct(const std::shared_ptr<ProductsRun>& run, const std::string& productNumber) {
    ProductQueryResult result{.ProductNumber = productNumber};
    try {
        result.Response = Engine::AwaitOnMainThread(
            [&] { return run->Client.GetBuildingInstructionsAsync(productNumber, run->Token); });
        result.Success = true;
    } catch (...) {
        result.ErrorMessage = Engine::MessageOf(std::current_exception());
    }
    {
        const std::scoped_lock lock(run->Lock);
        run->Results.insert_or_assign(productNumber, std::move(result));
    }
    run->Limiter.Release();
    const std::int32_t completed = ++run->Completed;
    if (run->Progress && !run->Abandoned) run->Progress(completed, run->Total);
}

/// The one request that the per-instruction queries cannot do without.
Task<std::vector<Models::BuildingInstructionResponse>> InstructionsOf(QudaClient client, std::string productNumber,
                                                                      CancellationToken token) {
    const std::optional<Models::ProductResponse> product =
        co_await client.GetBuildingInstructionsAsync(productNumber, token);
    co_return product ? product->BuildingInstructions : std::vector<Models::BuildingInstructionResponse>();
}

} // namespace

Task<ProductQueryResults> GetAllProductsWithInstructionsAsync(QudaClient client, int maxConcurrency,
                                                              QueryProgress progress, CancellationToken token) {
    std::optional<std::vector<std::string>> products = co_await client.GetSkuListAsync(token);
    co_return co_await GetProductsWithInstructionsAsync(client,
                                                        products ? std::move(*products) : std::vector<std::string>(),
                                                        maxConcurrency, std::move(progress), token);
}

Task<ProductQueryResults> GetProductsWithInstructionsAsync(QudaClient client, std::vector<std::string> productNumbers,
                                                           int maxConcurrency, QueryProgress progress,
                                                           CancellationToken token) {
    // No slot at all would wait for ever.
    if (maxConcurrency < 1)
        throw Engine::ArgumentOutOfRangeException("maxConcurrency must be at least 1. (Parameter 'maxConcurrency')");
    const auto run =
        std::make_shared<ProductsRun>(client, token, Engine::AsyncSemaphore(maxConcurrency), std::move(progress),
                                      static_cast<std::int32_t>(productNumbers.size()));
    const Engine::ScopeExit abandon([&run] { run->Abandoned = true; });

    std::vector<Task<>> fetches;
    fetches.reserve(productNumbers.size());
    for (std::string& productNumber : productNumbers) {
        co_await run->Limiter.WaitAsync(token);
        fetches.push_back(Engine::RunOnThread(
            [run, productNumber = std::move(productNumber)] { FetchProduct(run, productNumber); }, token));
    }
    for (const Task<>& fetch : fetches) co_await fetch;

    const std::scoped_lock lock(run->Lock);
    co_return std::move(run->Results);
}

Task<std::vector<EnrichmentQueryResult>> GetProductWithEnrichmentsAsync(QudaClient client, std::string productNumber,
                                                                        std::string language, CancellationToken token) {
    std::vector<EnrichmentQueryResult> results;
    for (const Models::BuildingInstructionResponse& instruction :
         co_await InstructionsOf(client, productNumber, token)) {
        if (instruction.Id.empty() || instruction.Revision.empty()) continue;
        EnrichmentQueryResult& result = results.emplace_back(EnrichmentQueryResult{
            .ProductNumber = productNumber,
            .BuildingInstructionId = instruction.Id,
            .Revision = instruction.Revision,
            .BuildingInstruction = instruction,
        });
        try {
            result.Enrichment = co_await client.GetEnrichmentAsync(productNumber, instruction.Id, instruction.Revision,
                                                                   language, token);
            result.Success = true;
        } catch (...) {
            result.ErrorMessage = Engine::MessageOf(std::current_exception());
        }
    }
    co_return results;
}

Task<std::vector<AssetBundleQueryResult>> GetProductWithAssetBundlesAsync(QudaClient client, std::string productNumber,
                                                                          PlatformRequest platform,
                                                                          CancellationToken token) {
    std::vector<AssetBundleQueryResult> results;
    for (const Models::BuildingInstructionResponse& instruction :
         co_await InstructionsOf(client, productNumber, token)) {
        if (instruction.Id.empty() || instruction.Revision.empty()) continue;
        AssetBundleQueryResult& result = results.emplace_back(AssetBundleQueryResult{
            .ProductNumber = productNumber,
            .BuildingInstructionId = instruction.Id,
            .Revision = instruction.Revision,
            .BuildingInstruction = instruction,
        });
        try {
            result.Manifest = co_await client.GetAssetBundleManifestAsync(productNumber, instruction.Id,
                                                                          instruction.Revision, platform, token);
            result.Success = true;
        } catch (...) {
            result.ErrorMessage = Engine::MessageOf(std::current_exception());
        }
    }
    co_return results;
}

} // namespace QudaApiClient::QudaClientExtensions
