/*
 * Runs the API client against a loopback HTTP server and checks how it reads answers, reports
 * failures and builds its routes. An Outcome hands out a success and an error callback that write
 * into it, and Finish pumps frames until one of them has run. The fixture leads the client to the
 * server through a formatted configuration and its PRODUCTION endpoints. The last test has
 * GetSkuMetadata read from the app's streaming folder instead, by passing true as its last
 * argument.
 */
#include <gmock/gmock.h>

#include <ranges>

#include "co-building/configuration/VarnelConfiguration.h"
#include "co-building/configuration/VarnelEndpoints.h"
#include "co-building/manager/ApiClient.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/text/Format.h"
#include "support/engine/Frames.h"
#include "support/engine/LoopbackServer.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;
using testing::HasSubstr;

/// What one request ended in.
template <class Response>
struct Outcome {
    std::optional<Response> Answer;
    std::optional<std::string> Error;
    bool IsUnanswered = false;
    int Status = 0;
    bool IsNotFound = false;
    // Both callbacks add to the same count, so a success followed by an error shows as 2.
    int Calls = 0;

    // The callbacks hold this object's address, so an Outcome has to stay where it is until its
    // request has ended.
    Action<const Response&> OnSuccess() {
        return [this](const Response& answer) { Answer = answer, ++Calls; };
    }
    ErrorCallback OnError() {
        return [this](const ApiError& error) {
            Error = error.Message, IsUnanswered = error.IsUnanswered, Status = error.Status,
            IsNotFound = error.IsNotFound(), ++Calls;
        };
    }
    bool Ended() const { return Calls > 0; }
};

struct ApiClients : testing::Test {
    ApiClients() {
        // The server's address is known only once it runs, so the document is formatted around it;
        // the doubled braces become single ones.
        const VarnelConfiguration configuration(VarnelConfiguration::Parse(Format(
            R"({{"sembraServices": [{{"environment": "PRODUCTION", "url": "{0}"}}], "sembraSocketServices": []}})",
            Server.Url())));
        Client->SetVarnelEndpoints(Make<VarnelEndpoints>(ServiceBackend::PRODUCTION, configuration));
    }

    // The five further frames give a second callback time to arrive before the count is checked.
    // The ASSERT leaves only this helper, and the calling test goes on.
    template <class Response>
    void Finish(const Outcome<Response>& outcome) {
        ASSERT_TRUE(RunUntil([&] { return outcome.Ended(); }));
        RunFrames(5);
        EXPECT_EQ(outcome.Calls, 1);
    }

    // Declared before the client, so it is there first and is destroyed last.
    LoopbackServer Server;
    Ref<ApiClient> Client = Make<ApiClient>();
};

TEST_F(ApiClients, ReadAnswersInAnyCaseAndReportFailuresOnce) {
    // The keys differ in case from the fields that they fill, and a key without a field is
    // ignored.
    Server.Serve("/api/v1/Sessions/S-1", {.Body = R"({"ID": "S-1", "progressdecimals": 0.25, "other": 1})"});
    Server.Serve("/api/v1/Sessions/S-2", {.Status = 500});
    Server.Serve("/api/v1/Sessions/S-3", {.Body = "<html>Welcome</html>"});
    Server.Serve("/api/v1/Sessions/S-4", {.Body = "[1, 2]"});

    Outcome<SessionResponse> found, failed, notJson, wrongShape;
    // The four requests are under way together, so each answer also has to find its own callbacks.
    Client->GetSessionData("S-1", found.OnSuccess(), found.OnError());
    Client->GetSessionData("S-2", failed.OnSuccess(), failed.OnError());
    Client->GetSessionData("S-3", notJson.OnSuccess(), notJson.OnError());
    Client->GetSessionData("S-4", wrongShape.OnSuccess(), wrongShape.OnError());
    for (const auto* outcome : {&found, &failed, &notJson, &wrongShape}) Finish(*outcome);

    EXPECT_EQ(found.Answer->Id, "S-1");
    EXPECT_FLOAT_EQ(found.Answer->ProgressDecimals, 0.25f);
    EXPECT_TRUE(failed.Error);
    // An answer that says it succeeded but is no such record still ends the request.
    EXPECT_TRUE(notJson.Error);
    EXPECT_FALSE(notJson.Error->empty());
    EXPECT_TRUE(wrongShape.Error);
    // No access token was given to the client, so the header has to be absent and not merely
    // empty.
    EXPECT_FALSE(Server.Requests().front().Headers.Find("Authorization"));
}

// A server that answers with a failure is told apart from one that gives no answer, as when it has gone.
TEST_F(ApiClients, TellAFailedAnswerFromNoAnswer) {
    Server.Serve("/api/v1/Sessions/S-1", {.Status = 404});
    // The route has a valid body, but the cut delivery has to count as no answer, with status 0.
    Server.Serve("/api/v1/Sessions/S-2", {.Body = R"({"ID": "S-2"})", .How = LoopbackServer::Delivery::Cut});
    // Started only to obtain an address. It is written into the configuration before the server
    // goes, so the second client asks where nothing listens any more.
    auto gone = std::make_optional<LoopbackServer>();
    const VarnelConfiguration configuration(VarnelConfiguration::Parse(
        Format(R"({{"sembraServices": [{{"environment": "PRODUCTION", "url": "{0}"}}], "sembraSocketServices": []}})",
               gone->Url())));
    gone.reset();
    const Ref<ApiClient> lost = Make<ApiClient>();
    lost->SetVarnelEndpoints(Make<VarnelEndpoints>(ServiceBackend::PRODUCTION, configuration));

    Outcome<SessionResponse> refused, cut, unreachable;
    Client->GetSessionData("S-1", refused.OnSuccess(), refused.OnError());
    Client->GetSessionData("S-2", cut.OnSuccess(), cut.OnError());
    lost->GetSessionData("S-3", unreachable.OnSuccess(), unreachable.OnError());
    for (const auto* outcome : {&refused, &cut, &unreachable}) Finish(*outcome);

    EXPECT_TRUE(refused.Error);
    EXPECT_FALSE(refused.IsUnanswered);
    EXPECT_EQ(refused.Status, 404);
    EXPECT_TRUE(cut.Error);
    EXPECT_TRUE(cut.IsUnanswered);
    EXPECT_EQ(cut.Status, 0);
    EXPECT_TRUE(unreachable.Error);
    EXPECT_TRUE(unreachable.IsUnanswered);
}

TEST_F(ApiClients, EscapeIdsSoThatEachStaysOneSegmentOfItsRoute) {
    // An id of nothing but two dots is escaped because it would otherwise name the parent folder.
    // In "../Configuration" escaping the slash is enough, as the dots then no longer stand alone.
    // The underscore is escaped too, and "é" gives one escape for each of its two UTF-8 bytes.
    const std::pair<std::string, std::string> cases[] = {
        {"VNTest-900101:7.a", "VNTest-900101:7.a"}, {"Builder_1", "Builder%5F1"},
        {"../Configuration", "..%2FConfiguration"}, {"..", "%2E%2E"},
        {"a b?c#d&e", "a%20b%3Fc%23d%26e"},         {"é", "%C3%A9"},
    };
    for (const auto& [id, segment] : cases) EXPECT_EQ(ApiClient::EscapePathSegment(id), segment) << id;

    Outcome<SkuMetadataResponse> metadata;
    // Only the target of the request matters here, so no answer is served and the outcome's
    // content is not looked at.
    Client->GetSkuMetadata("90/01", metadata.OnSuccess(), metadata.OnError());
    Finish(metadata);
    EXPECT_EQ(Server.Requests().back().Target, "/api/v1/BuildingInstructions/metadata/90%2F01");
    Outcome<Protocol> protocol;
    Client->GetServerProtocolVersion(protocol.OnSuccess(), protocol.OnError());
    Finish(protocol);
    EXPECT_EQ(Server.Requests().back().Target, "/api/v1/Configuration");
}

TEST_F(ApiClients, ReadShippedMetadataOnlyFromTheProductsOwnFolder) {
    // The id goes into both the folder and the file name. With "../900101" the path is
    // Skus/../900101/VnMetadata.../900101.json, which lies outside Skus.
    const auto fileOf = [](const std::string& id) {
        return Folders::Streaming() / "Skus" / id / ("VnMetadata." + id + ".json");
    };
    const std::string description =
        R"({"productNumber": "900101", "supported": true, "subModels": [{"id": "m1", "maxBuilders": 4}]})";
    Files::WriteText(fileOf("900101"), description);
    Outcome<SkuMetadataResponse> shipped;
    // The server has no such route, so this answer can only come from the file.
    Client->GetSkuMetadata("900101", shipped.OnSuccess(), shipped.OnError(), true);
    Finish(shipped);
    ASSERT_TRUE(shipped.Answer);
    EXPECT_TRUE(shipped.Answer->Supported);
    EXPECT_EQ(shipped.Answer->SubModels.at(0).MaxBuilders, 4);

    // The app's own files are its word on the products that it holds: one that it does not ship (the first), or an id
    // that names none, is no product to build, as the server's 404 says, even with a description where it would lead.
    const char* const refusedIds[] = {"900102", "..", ".", "../900101", "900101/..", "a\\b", ""};
    // Skips "900102", which has to be refused because its file is missing. The other ids get a
    // file where their path leads, so a missing file cannot be what refuses them.
    for (const std::string id : refusedIds | std::views::drop(1)) Files::WriteText(fileOf(id), description);
    for (const char* id : refusedIds) {
        Outcome<SkuMetadataResponse> refused;
        Client->GetSkuMetadata(id, refused.OnSuccess(), refused.OnError(), true);
        Finish(refused);
        EXPECT_EQ(refused.Calls, 1) << id;
        // Fatal because the message of the next check reads the error's text.
        ASSERT_TRUE(refused.Error) << id;
        EXPECT_TRUE(refused.IsNotFound) << id << ": " << *refused.Error;
    }
}

} // namespace
} // namespace QudaPlatform::CoBuilding
