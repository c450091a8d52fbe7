/*
 * Runs the product queries against a local HTTP server and checks how they spread, order, report
 * and cancel their requests. Each test sets the server's answers per path, starts a query through
 * the fixture's client, drives it with Await, then compares the returned records with what the
 * server saw. Server handlers and progress callbacks share local variables with the test body by
 * reference, guarded by a mutex or an atomic where the fetches overlap or end on another thread.
 * The cancellation tests first wait until the server has counted the expected requests, so that
 * the cancel lands at a known stage.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <numeric>

#include "content-client/QudaClientExtensions.h"
#include "engine/async/Cancellation.h"
#include "engine/net/HttpClient.h"
#include "engine/text/Format.h"
#include "engine/text/Uri.h"
#include "support/engine/Frames.h"
#include "support/engine/LoopbackServer.h"

namespace QudaApiClient::QudaClientExtensions {
namespace {

using namespace Testing;
using namespace std::chrono_literals;

constexpr std::string_view PRODUCTS = "/api/v1/BuildingInstructions";

// Server has to stay declared before Client: members are built in that order, and Client's
// initialiser reads the server's address. Client is also destroyed first, while the server still
// exists.
struct ProductQueries : testing::Test {
    LoopbackServer Server;
    QudaClient Client{Server.Url(), "tests"};

    // Target holds just the path and query, so a made-up host is put in front to give the parser a
    // whole address. A missing key comes back as an empty string, the same as a key with no value.
    static std::string QueryValue(const LoopbackServer::Request& request, std::string_view key) {
        return Engine::Uri::Parse("http://host" + request.Target).QueryValue(key).value_or("");
    }

    // Compares the whole path, so requests to routes below it, such as the product list, are left
    // out. The products keep the order of the server's record.
    std::vector<std::string> RequestedProducts() const {
        std::vector<std::string> products;
        for (const auto& request : Server.Requests())
            if (request.Path == PRODUCTS) products.push_back(QueryValue(request, "ProductNumber"));
        return products;
    }
};

TEST_F(ProductQueries, ManyProductsOverlapWithinTheLimitAndReportEachOnce) {
    constexpr int COUNT = 50, CONCURRENCY = 5;
    // The service holds each answer until as many requests are under way as the limit allows, or as are left: a
    // client that kept fewer under way would leave it waiting, and one that sent more would pass the most seen.
    std::mutex serving;
    // The condition variable and the counters below are shared by all runs of the handler and
    // change only while `serving` is held.
    std::condition_variable changed;
    int inFlight = 0, answered = 0, most = 0;
    bool starved = false;
    Server.ServeWith(std::string(PRODUCTS), [&](const LoopbackServer::Request& request) -> LoopbackServer::Answer {
        {
            std::unique_lock guard(serving);
            // The request counts itself before it waits, so the fifth arrival makes inFlight 5 and
            // lets the waiting ones go. `most` keeps the highest value seen.
            most = std::max(most, ++inFlight);
            changed.notify_all();
            // COUNT - answered still includes the requests under way. With 10 answered the target
            // is min(5, 40) = 5; with 47 answered it is min(5, 3) = 3, so the last three don't
            // wait for requests that will not come. Once `starved` is set, later requests pass
            // straight through instead of each waiting 30 seconds.
            const auto full = [&] { return starved || inFlight >= std::min(CONCURRENCY, COUNT - answered); };
            // Only a client that never sends enough makes this wait run out.
            if (!changed.wait_for(guard, 30s, full)) starved = true;
            --inFlight;
            ++answered;
            // Needed at the tail, where no new arrival wakes the others. With five left, one
            // leaving makes inFlight 4 and the target min(5, 4) = 4, which the remaining four
            // notice only if they are woken.
            changed.notify_all();
        }
        const std::string product = QueryValue(request, "ProductNumber");
        // One product fails so that the test can show a failure staying in its own record while
        // the other 49 succeed.
        if (product == "p-13") return {.Status = 404};
        // The doubled braces are escapes for Format, so p-7 yields {"productNumber": "p-7"}.
        return {Engine::Format(R"({{"productNumber": "{0}"}})", product)};
    });
    std::vector<std::string> products;
    for (int i = 0; i < COUNT; ++i) products.push_back(Engine::Format("p-{0}", i));
    // Overlapping fetches may report at the same time, so the callback takes this lock before it
    // touches the vector.
    std::mutex lock;
    std::vector<int> reports;
    const auto report = [&](std::int32_t completed, std::int32_t total) {
        const std::scoped_lock guard(lock);
        reports.push_back(completed);
        EXPECT_EQ(total, COUNT);
    };

    const ProductQueryResults results = Await(GetProductsWithInstructionsAsync(Client, products, CONCURRENCY, report));

    EXPECT_FALSE(starved) << "fewer requests were under way than the limit allows";
    EXPECT_EQ(most, CONCURRENCY);
    ASSERT_EQ(results.size(), std::size_t(COUNT));
    for (const auto& [product, result] : results) {
        EXPECT_EQ(result.ProductNumber, product);
        EXPECT_EQ(result.Success, product != "p-13") << product;
        // The service echoes the product it was asked for, so this catches an answer filed under
        // another product's key.
        if (result.Success) EXPECT_EQ(Engine::Require(result.Response).ProductNumber, product);
    }
    EXPECT_EQ(results.at("p-13").Response, std::nullopt);
    EXPECT_THAT(results.at("p-13").ErrorMessage, testing::HasSubstr("404"));
    // Reports may arrive in any order. Sorted, they must be exactly 1 to 50, so a repeated or
    // skipped count fails the comparison.
    std::ranges::sort(reports);
    std::vector<int> expected(COUNT);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(reports, expected);
}

TEST_F(ProductQueries, OneAtATimeGoesInOrderAndKeepsTheLastOfARepeatedProduct) {
    Server.ServeWith(std::string(PRODUCTS), [](const LoopbackServer::Request& request) -> LoopbackServer::Answer {
        // A 204 counts as a success without a response, unlike the 404 in the test above.
        if (request.Target.find("ProductNumber=b") != std::string::npos) return {.Status = 204};
        return {R"({"hasDependencyGraph": true})"};
    });
    std::vector<std::pair<int, int>> reports;
    const auto results = Await(
        GetProductsWithInstructionsAsync(Client, {"a", "b", "a", "A"}, 1, [&](std::int32_t done, std::int32_t total) {
            reports.emplace_back(done, total);
        }));
    // The repeated product is fetched again, not skipped: four entries make four requests and four
    // reports.
    EXPECT_EQ(RequestedProducts(), (std::vector<std::string>{"a", "b", "a", "A"}));
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));
    // The results are keyed by product and the key respects letter case: "a", "b" and "A" remain,
    // with both fetches of "a" sharing one entry.
    EXPECT_EQ(results.size(), 3u);
    EXPECT_TRUE(results.at("b").Success);
    EXPECT_EQ(results.at("b").Response, std::nullopt);
    EXPECT_TRUE(results.at("a").Response->HasDependencyGraph);
}

// Takes the list route through no content, two products and a server error: an empty result, two
// entries and an exception for the whole query.
TEST_F(ProductQueries, TheProductListDecidesWhatIsFetched) {
    Server.Serve("/api/v1/BuildingInstructions/skulist", {.Status = 204});
    int reports = 0;
    EXPECT_TRUE(Await(GetAllProductsWithInstructionsAsync(Client, 10, [&](auto, auto) { ++reports; })).empty());
    Server.Serve("/api/v1/BuildingInstructions/skulist", {R"(["x", "y"])"});
    Server.Serve(std::string(PRODUCTS), {"{}"});
    EXPECT_EQ(Await(GetAllProductsWithInstructionsAsync(Client)).size(), 2u);
    // Only the first call was given the callback, so this shows that an empty list reports no
    // progress.
    EXPECT_EQ(reports, 0);
    Server.Serve("/api/v1/BuildingInstructions/skulist", {.Status = 500});
    EXPECT_THROW(Await(GetAllProductsWithInstructionsAsync(Client)), Engine::HttpRequestException);

    // The count is taken before the calls with a limit below 1, to show that they fail without
    // sending anything.
    const auto before = Server.Requests().size();
    for (const int concurrency : {0, -1})
        EXPECT_THROW(Await(GetProductsWithInstructionsAsync(Client, {"x"}, concurrency)),
                     Engine::ArgumentOutOfRangeException);
    EXPECT_EQ(Server.Requests().size(), before);
}

TEST_F(ProductQueries, CancellingWhileWaitingForASlotEndsTheQueryAndLeavesTheFetchesRunning) {
    // Leading blanks are allowed in JSON, so the body would parse if it arrived whole; the stalled
    // delivery keeps the fetch under way until the test acts.
    Server.Serve(std::string(PRODUCTS),
                 {.Body = std::string(100, ' ') + "{}", .How = LoopbackServer::Delivery::Stalled});
    const Engine::CancellationTokenSource source;
    std::atomic<int> reports = 0;
    const auto query =
        GetProductsWithInstructionsAsync(Client, {"a", "b", "c"}, 1, [&](auto, auto) { ++reports; }, source.Token());
    // With a limit of 1, the first request holds the only slot and "b" and "c" are still queued.
    // Cancelling before this point would test a different case.
    ASSERT_TRUE(RunUntil([&] { return Server.CountOf(std::string(PRODUCTS)) == 1; }));
    source.Cancel();
    // Has to be checked before Await, which could itself give the query time to finish.
    EXPECT_TRUE(query.IsCompleted()) << "the query waits for no fetch to end";
    EXPECT_THROW(Await(query, 1s), Engine::OperationCanceledException);
    Server.Release();
    // The interrupted fetch ends on its worker after the query, unreported.
    EXPECT_FALSE(RunUntil([&] { return reports > 0; }, 2s));
    // Still one request: freeing the slot after the cancel did not start "b" or "c".
    EXPECT_EQ(Server.CountOf(std::string(PRODUCTS)), 1);
}

// Two products with a limit of 2 leave nothing queued for a slot, so the cancel doesn't throw from
// the query; it turns each fetch into a failed record.
TEST_F(ProductQueries, CancellingOnceEveryFetchHasBegunFailsOnlyThoseInterrupted) {
    Server.Serve(std::string(PRODUCTS),
                 {.Body = std::string(100, ' ') + "{}", .How = LoopbackServer::Delivery::Stalled});
    const Engine::CancellationTokenSource source;
    std::atomic<int> reports = 0;
    const auto query =
        GetProductsWithInstructionsAsync(Client, {"a", "b"}, 2, [&](auto, auto) { ++reports; }, source.Token());
    ASSERT_TRUE(RunUntil([&] { return Server.CountOf(std::string(PRODUCTS)) == 2; }));
    source.Cancel();
    // Each interrupted fetch ends on the network's thread, however busy the machine.
    const ProductQueryResults results = Await(query);
    ASSERT_EQ(results.size(), 2u);
    for (const auto& [product, result] : results) {
        EXPECT_FALSE(result.Success) << product;
        EXPECT_NE(result.ErrorMessage, "") << product;
    }
    // Interrupted fetches still count towards progress here, because the query itself runs to its
    // end.
    EXPECT_EQ(reports, 2);
}

TEST_F(ProductQueries, EachInstructionGetsItsEnrichmentOrAFailureRecord) {
    // Five instructions are listed, but "b" and the one without an id get no record. That leaves
    // a, c and d, in the order listed.
    Server.Serve(std::string(PRODUCTS), {R"({"buildingInstructions": [{"id": "a", "revision": "1"},
        {"id": "b", "revision": ""}, {"revision": "4"}, {"id": "c", "revision": "2"}, {"id": "d", "revision": "3"}]})"});
    Server.ServeWith("/api/v1/BuildingInstructions/enrichment",
                     [](const LoopbackServer::Request& request) -> LoopbackServer::Answer {
                         if (QueryValue(request, "BuildingInstructionId") == "c") return {.Status = 404};
                         return {R"({"configuration": {"lockProgression": true}})"};
                     });
    Server.Serve("/api/v1/AssetBundles/specificmanifest", {R"({"bricks": [{"id": "3001"}]})"});

    const auto enrichments = Await(GetProductWithEnrichmentsAsync(Client, "900200", "de"));
    ASSERT_EQ(enrichments.size(), 3u);
    const struct {
        const char* Id;
        bool Success;
    } expected[] = {{"a", true}, {"c", false}, {"d", true}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(enrichments[i].ProductNumber, "900200");
        EXPECT_EQ(enrichments[i].BuildingInstructionId, expected[i].Id);
        EXPECT_EQ(enrichments[i].BuildingInstruction.Id, expected[i].Id);
        EXPECT_EQ(enrichments[i].Success, expected[i].Success);
        // Enrichment and error message exclude each other: a record has the first when it
        // succeeded and the second when it failed.
        EXPECT_EQ(enrichments[i].Enrichment.has_value(), expected[i].Success);
        EXPECT_EQ(enrichments[i].ErrorMessage.empty(), expected[i].Success);
    }
    EXPECT_TRUE(enrichments[2].Enrichment->Configuration->LockProgression);
    // The last request belongs to "d", the last instruction fetched, and carries the revision
    // taken from the product's own answer.
    EXPECT_EQ(Server.Requests().back().Target,
              "/api/v1/BuildingInstructions/enrichment?ProductNumber=900200&BuildingInstructionId=d&Revision=3&"
              "Language=de&client=tests");

    const auto bundles = Await(GetProductWithAssetBundlesAsync(Client, "900200", PlatformRequest::Android));
    // The manifest route answers every instruction alike, so "c" succeeds here, and the same two
    // instructions are left out as before.
    ASSERT_EQ(bundles.size(), 3u);
    EXPECT_EQ(bundles[1].Revision, "2");
    EXPECT_EQ(bundles[1].Manifest->Bricks.at(0).Id, "3001");

    // A product without instructions gives an empty list, whereas a failing product request, next,
    // throws: there is no instruction to hang a failure record on.
    Server.Serve(std::string(PRODUCTS), {"{}"});
    EXPECT_TRUE(Await(GetProductWithEnrichmentsAsync(Client, "900200")).empty());
    Server.Serve(std::string(PRODUCTS), {.Status = 404});
    EXPECT_THROW(Await(GetProductWithAssetBundlesAsync(Client, "900200", PlatformRequest::IOS)),
                 Engine::HttpRequestException);
}

} // namespace
} // namespace QudaApiClient::QudaClientExtensions
