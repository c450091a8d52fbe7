/*
 * Checks the content client against a local HTTP server: what each call sends, how answers become
 * records, and which failures surface as which exception. One table test drives 24 calls and
 * compares the raw request target with the expected one; the other tests cover statuses, malformed
 * bodies, downloads, size ceilings, the edge token and cancellation. Calls return asynchronous
 * results that Await resolves or rethrows from, after which the server's request record shows what
 * was really sent. The last tests without the fixture check environment equality and the route
 * strings without any traffic.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <mutex>
#include <sstream>
#include <thread>

#include "content-client/QudaClient.h"
#include "engine/async/Cancellation.h"
#include "engine/core/Limits.h"
#include "engine/json/JsonValue.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/Settings.h"
#include "support/engine/Frames.h"
#include "support/engine/LoopbackServer.h"

namespace QudaApiClient {
namespace {

using namespace Testing;
using namespace std::chrono_literals;
using Engine::HttpRequestException;
using Engine::JsonException;

// Client is built from the server's address, so Server must remain the first member.
struct ContentClient : testing::Test {
    LoopbackServer Server;
    /// The base address's path gives way to the routes, which start at the root.
    QudaClient Client{Server.Url("/ignored/base/"), "Quda Tests"};

    // Requires at least one recorded request, since back() on an empty sequence is undefined. The
    // target is the raw path and query as sent, with escapes still in place.
    std::string LastTarget() const { return Server.Requests().back().Target; }
};

// Each row serves one body, makes one call and checks both the filled record and the target. The
// bodies mix member spellings such as BRICKS, themeid and NAMEBUBBLECOLOR, so matching must ignore
// letter case.
TEST_F(ContentClient, EveryRouteSendsItsPathAndQueryAndFillsItsRecordInAnyLetterCase) {
    // Parsed from mixed case on purpose: the route further down must carry it in lower case
    // throughout.
    const Engine::Guid theme = Engine::Guid::Parse("0A1B2C3D-4E5F-4a6b-8c7d-9e0f1a2b3c4d");
    const struct {
        // The path as the server matches it, already decoded: "team red" here stands against
        // "team%20red" in Target.
        std::string Path;
        // The expected target without the client name, which the loop below adds.
        std::string Target;
        std::string Body;
        // Makes the row's call, awaits it and tells whether the result holds the values from Body.
        // A call that throws ends the whole test, not just its row.
        std::function<bool(const QudaClient&)> Filled;
    } cases[] = {
        {"/api/v1/AssetBundles/specificmanifest",
         "/api/v1/AssetBundles/specificmanifest?ProductNumber=90%2012%2F3&BuildingInstructionId=bi-1&Revision=4&"
         "Platform=Android",
         R"({"generated": "2026-03-04T05:06:07+02:00", "BRICKS": [{"id": "b-1", "platform": {"checksum": "c9"}}]})",
         [](const QudaClient& c) {
             const auto r = Await(c.GetAssetBundleManifestAsync("90 12/3", "bi-1", "4", PlatformRequest::Android));
             // The offset is applied on reading: 05:06:07 at +02:00 is 03:06:07 in UTC. The space
             // and slash in the product number travel as %20 and %2F, so the slash cannot split
             // the value.
             return r->Generated == Engine::DateTime(2026, 3, 4, 3, 6, 7) && r->Bricks.at(0).Platform->Checksum == "c9";
         }},
        {"/api/v1/Avatars", "/api/v1/Avatars", R"([{"themeid": "t1", "avatars": [{"avatarIndex": 7}]}])",
         [](const QudaClient& c) { return Await(c.GetAllAvatarsAsync())->at(0).Avatars.at(0).AvatarIndex == 7; }},
        {"/api/v1/Avatars/team red", "/api/v1/Avatars/team%20red",
         R"([{"name": "Fox", "nameBubblePosition": {"x": 0.5, "Y": -2}, "NAMEBUBBLECOLOR": {"hexa": "#ff0000ff"}}])",
         [](const QudaClient& c) {
             const auto r = Await(c.GetAvatarsByThemeAsync("team red"))->at(0);
             // Comparing floats with == works here because -2 has an exact binary form; a value
             // such as 0.1 would need more care.
             return r.Name == "Fox" && r.NameBubblePosition->Y == -2.0f && r.NameBubbleColor->Hexa == "#ff0000ff";
         }},
        {"/api/v1/Bricks/brick-7", "/api/v1/Bricks/brick-7?Platform=IOS&Revision=2", "brick bytes",
         [](const QudaClient& c) {
             // Binary routes return the raw response instead of a parsed record, so the body is
             // compared as text.
             return Await(c.GetBrickAsync("brick-7", PlatformRequest::IOS, "2")).Text() == "brick bytes";
         }},
        {"/api/v1/BuildingInstructions/exists/900200", "/api/v1/BuildingInstructions/exists/900200",
         R"({"exists": true})",
         [](const QudaClient& c) { return Await(c.CheckBuildingInstructionExistsAsync("900200"))->Exists; }},
        {"/api/v1/BuildingInstructions", "/api/v1/BuildingInstructions?ProductNumber=900200",
         R"({"productNumber": "900200", "suitability": {"from": 6}, "buildingInstructions": [{"id": "a", "cypImageMode": "x"}]})",
         [](const QudaClient& c) {
             const auto r = Await(c.GetBuildingInstructionsAsync("900200"));
             return r->Suitability->From == 6 && r->BuildingInstructions.at(0).CYPImageMode == "x";
         }},
        {"/api/v1/BuildingInstructions/specific",
         "/api/v1/BuildingInstructions/specific?ProductNumber=900200&BuildingInstructionId=a&Revision=",
         R"({"BuildingInstructions": [{"Paths": [{"videoUrl": "v"}]}]})",
         [](const QudaClient& c) {
             return Await(c.GetSpecificBuildingInstructionAsync("900200", "a", ""))
                        ->BuildingInstructions.at(0)
                        .Paths.at(0)
                        .VideoUrl == "v";
         }},
        {"/api/v1/BuildingInstructions/batchspecific",
         "/api/v1/BuildingInstructions/batchspecific?ProductNumber=900200&Instructions=a-1&Instructions=b%26c%3D1",
         R"({"hasDependencyGraph": true})",
         [](const QudaClient& c) {
             // The list becomes one Instructions parameter per entry. The "&" and "=" inside
             // "b&c=1" are escaped as %26 and %3D; unescaped, they would start a parameter of
             // their own.
             return Await(c.GetBatchBuildingInstructionsAsync("900200", {"a-1", "b&c=1"}))->HasDependencyGraph;
         }},
        {"/api/v1/BuildingInstructions/skulist", "/api/v1/BuildingInstructions/skulist", R"(["900200", "900201"])",
         [](const QudaClient& c) { return Await(c.GetSkuListAsync())->size() == 2; }},
        {"/api/v1/BuildingInstructions/enrichment",
         "/api/v1/BuildingInstructions/"
         "enrichment?ProductNumber=900200&BuildingInstructionId=a&Revision=3&Language=fr-CA",
         R"({"configuration": {"disableQudaBagLogic": true, "colorTheme": {"eopOutlineThickness": 1.5}},
             "paths": [{"story": [{"bagNumber": 0, "startStepUuid": "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d",
                                   "augmentations": [{"brickSeperatorButton": {"headline": {"text": "Go"}}}]}]}]})",
         [](const QudaClient& c) {
             const auto r = Await(c.GetEnrichmentAsync("900200", "a", "3", "fr-CA"));
             const auto& story = r->Paths.at(0).Story.at(0);
             // ShouldLoop is absent from the body and so has to be false, while BagNumber is sent
             // as 0 and has to read as 0. BrickSeperatorButton is spelled as in the JSON member it
             // is filled from, so the spelling can't be changed on one side only.
             return r->Configuration->DisableQudaBagLogic && r->Configuration->ColorTheme->EopOutlineThickness == 1.5 &&
                    story.BagNumber == 0 && story.StartStepUuid.has_value() && !story.ShouldLoop &&
                    story.Augmentations.at(0).BrickSeperatorButton->Headline->Text == "Go";
         }},
        {"/api/v1/BuildingInstructions/styledtheme", "/api/v1/BuildingInstructions/styledtheme?ProductNumber=900200",
         R"({"themeName": "Moss", "backgroundTexture": {"wrapMode": "Clamp"}, "progressBarTexture": {"WrapMode": 3}})",
         [](const QudaClient& c) {
             const auto r = Await(c.GetStyledThemeAsync("900200"));
             // The enum is read both from its name, "Clamp", and from its number, 3, with the same
             // result.
             return r->ThemeName == "Moss" && r->BackgroundTexture->WrapMode == Models::TextureWrapMode::Clamp &&
                    r->ProgressBarTexture->WrapMode == Models::TextureWrapMode::Clamp;
         }},
        {"/api/v1/BuildingInstructions/fpenrichment",
         "/api/v1/BuildingInstructions/fpenrichment?ProductNumber=900200&BuildingInstructionId=a&Revision=3",
         R"({"paths": [{"advancedCameraControls": {"customCameras": [{"cameraRotation": {"w": 1}}]}}]})",
         [](const QudaClient& c) {
             return Await(c.GetFpEnrichmentAsync("900200", "a", "3"))
                        ->Paths.at(0)
                        .AdvancedCameraControls->CustomCameras.at(0)
                        .CameraRotation->W == 1.0;
         }},
        {"/api/v1/BuildingInstructions/dependencygraph/900200", "/api/v1/BuildingInstructions/dependencygraph/900200",
         R"("{\"nodes\": []}")",
         [](const QudaClient& c) { return Await(c.GetDependencyGraphAsync(900200)) == R"({"nodes": []})"; }},
        {"/api/v1/BuildingInstructions/generatedimages",
         "/api/v1/BuildingInstructions/generatedimages?productNumber=900200", R"([{"revision": "5"}])",
         [](const QudaClient& c) { return Await(c.GetGeneratedImagesAsync("900200"))->at(0).Revision == "5"; }},
        {"/api/v1/ConflictingElements", "/api/v1/ConflictingElements",
         R"({"conflictingElements": {"configurations": [{"conflicts": [{"bricks": [{"id": "3001"}]}]}]},
             "alignmentElements": {"axels": [{"oneToOne": [{"materialId": "m"}]}]},
             "specialElements": {"specialElementsList": [{"partsIds": ["p"]}]}})",
         [](const QudaClient& c) {
             const auto r = Await(c.GetConflictingElementsAsync());
             // Follows each of the three branches down to its innermost list, so a nested type
             // that isn't filled makes at() throw or the comparison fail.
             return r->ConflictingElements->Configurations.at(0).Conflicts.at(0).Bricks.at(0).Id == "3001" &&
                    r->AlignmentElements->Axels.at(0).OneToOne.at(0).MaterialId == "m" &&
                    r->SpecialElements->SpecialElementsList.at(0).PartsIds.at(0) == "p";
         }},
        {"/api/v1/Decorations/deco 1", "/api/v1/Decorations/deco%201?Platform=WebGL", "deco",
         [](const QudaClient& c) {
             return Await(c.GetDecorationAsync("deco 1", PlatformRequest::WebGL)).Text() == "deco";
         }},
        {"/api/v1/MaterialLibrary", "/api/v1/MaterialLibrary", "materials",
         [](const QudaClient& c) { return Await(c.GetMaterialLibraryAsync()).Text() == "materials"; }},
        {"/api/v1/Misc", "/api/v1/Misc?ProductNumber=900200&ModelId=m%2B1&Revision=2", "misc",
         [](const QudaClient& c) { return Await(c.GetMiscAsync("900200", "m+1", "2")).Text() == "misc"; }},
        {"/api/v1/Recipe/r-9", "/api/v1/Recipe/r-9?Platform=Standalone", "recipe",
         [](const QudaClient& c) {
             return Await(c.GetRecipeAsync("r-9", PlatformRequest::Standalone)).Text() == "recipe";
         }},
        {"/api/v1/Flinder/enrichment",
         "/api/v1/Flinder/enrichment?ProductNumber=900200&BuildingInstructionId=a&Revision=3", "null",
         [](const QudaClient& c) { return !Await(c.GetFlinderEnrichmentAsync("900200", "a", "3")).has_value(); }},
        {"/api/v1/SpecialMaterials", "/api/v1/SpecialMaterials", "special",
         [](const QudaClient& c) { return Await(c.GetSpecialMaterialsAsync()).Text() == "special"; }},
        {"/", "/?api-version=1.0", "up",
         [](const QudaClient& c) { return Await(c.GetStatusAsync("1.0")).Text() == "up"; }},
        {"/api/v1/StickerSheets/s-2", "/api/v1/StickerSheets/s-2?Platform=Generic", "sheet",
         [](const QudaClient& c) {
             return Await(c.GetStickerSheetAsync("s-2", PlatformRequest::Generic, "")).Text() == "sheet";
         }},
        {"/api/v1/ThemeStylings/0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d",
         "/api/v1/ThemeStylings/0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d", "styling",
         [&theme](const QudaClient& c) { return Await(c.GetThemeStylingByIdAsync(theme)).Text() == "styling"; }},
    };
    for (const auto& [path, target, body, filled] : cases) {
        // Each path is served just before its call, so a request sent to a wrong path finds no
        // matching answer.
        Server.Serve(path, {body});
        EXPECT_TRUE(filled(Client)) << target;
        // The client name joins an existing query with "&" and otherwise starts one:
        // "/?api-version=1.0" gains "&client=", while "/api/v1/Avatars" gains "?client=". The
        // space in the name is sent as %20.
        const char* separator = target.find('?') == std::string::npos ? "?" : "&";
        EXPECT_EQ(LastTarget(), target + separator + "client=Quda%20Tests");
    }
    // One request for each of the 24 rows, so no call sends a second one.
    EXPECT_EQ(Server.Requests().size(), 24u);

    // A new name applies to the requests that follow, on the same client. Without an API version
    // the status route has no query of its own, so the name comes after "?".
    Client.SetClientName(std::string(QudaClient::DefaultClientName));
    Await(Client.GetStatusAsync());
    EXPECT_EQ(LastTarget(), "/?client=QudaCoreApiClient");
}

TEST_F(ContentClient, StatusesAndShapesDecideTheResult) {
    Server.Serve("/api/v1/BuildingInstructions/skulist", {.Status = 204});
    // No content is a valid answer without a value, not a failure.
    EXPECT_EQ(Await(Client.GetSkuListAsync()), std::nullopt);
    // A null flag reads as false, and the member the record doesn't know is skipped together with
    // its nested values.
    Server.Serve("/api/v1/BuildingInstructions", {R"({"hasDependencyGraph": null, "unknown": [1, {}]})"});
    const auto product = Await(Client.GetBuildingInstructionsAsync("1"));
    EXPECT_FALSE(product->HasDependencyGraph);
    EXPECT_EQ(product->Suitability, std::nullopt);

    // A null number, flag or date leaves the default, as a missing member does.
    Server.Serve("/api/v1/BuildingInstructions/fpenrichment",
                 {R"({"updated": null, "disableBags": null, "title": "T"})"});
    const auto enrichment = Await(Client.GetFpEnrichmentAsync("1", "a", "1"));
    EXPECT_EQ(enrichment->Updated, Engine::DateTime());
    EXPECT_EQ(enrichment->Title, "T");

    // The first body is valid but comes with 404, so the status is judged before the content. The
    // other three arrive with 200 and fail in parsing: an array in place of an object, a cut-off
    // document, and text where a flag belongs.
    const struct {
        std::string Body;
        int Status;
    } failures[] = {{R"({"exists": true})", 404}, {"[]", 200}, {"{", 200}, {R"({"exists": "yes"})", 200}};
    for (const auto& [body, status] : failures) {
        Server.Serve("/api/v1/BuildingInstructions/exists/1", {body, status});
        // Started outside EXPECT_THROW, so the failure has to come out of the awaited result; an
        // exception from the call itself would end the test.
        const auto checking = Client.CheckBuildingInstructionExistsAsync("1");
        if (status == 404) {
            EXPECT_THROW(Await(checking), HttpRequestException);
        } else {
            EXPECT_THROW(Await(checking), JsonException) << body;
        }
    }
    // This route's answer must be a JSON string whose text is the graph, as in the table above.
    // The graph sent directly as an object is refused.
    Server.Serve("/api/v1/BuildingInstructions/dependencygraph/1", {R"({"nodes": []})"});
    EXPECT_THROW(Await(Client.GetDependencyGraphAsync(1)), JsonException);

    // Caught by hand because the status code is checked too; ADD_FAILURE is reached only if
    // nothing was thrown.
    try {
        Await(Client.GetAvatarsByThemeAsync("missing"));
        ADD_FAILURE();
    } catch (const HttpRequestException& error) {
        EXPECT_EQ(error.StatusCode, 404);
    }
    // Raw routes hand an error status back to the caller, so code using them has to look at
    // StatusCode itself. The avatar call above throws for the same status.
    const HttpResponse raw = Await(Client.GetRecipeAsync("missing", PlatformRequest::Unknown));
    EXPECT_EQ(raw.StatusCode, 404);
    // When no connection is made there is no response to hand back, so a raw route throws as well.
    // The temporary client lives until the full expression ends, which covers the Await.
    EXPECT_THROW(Await(QudaClient("http://127.0.0.1:1", "x").GetMaterialLibraryAsync()), HttpRequestException);
    // The address is parsed in the constructor, so a malformed one fails before any request is
    // attempted.
    EXPECT_THROW(QudaClient("not an address", "x"), Engine::FormatException);

    // Comes last because the fixture's client can't be used for requests afterwards.
    Client.Dispose();
    EXPECT_THROW(Await(Client.GetMaterialLibraryAsync()), Engine::ObjectDisposedException);
}

TEST_F(ContentClient, DownloadsReadWholeFilesAndRefuseAnEmptyAddress) {
    Server.Serve("/files/model.io", {"instructions"});
    // Downloads take a whole address instead of a route. Its own query is kept and the client name
    // is added behind it.
    const auto bytes = Await(Client.DownloadBuildingInstructionAsBytesAsync(Server.Url("/files/model.io?v=2")));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "instructions");
    EXPECT_EQ(LastTarget(), "/files/model.io?v=2&client=Quda%20Tests");
    const auto stream = Await(Client.DownloadBuildingInstructionAsStreamAsync(Server.Url("/files/model.io")));
    std::stringstream copy;
    // Inserting the buffer copies everything up to the end of the stream, so the comparison covers
    // the whole file.
    copy << stream->rdbuf();
    EXPECT_EQ(copy.str(), "instructions");

    // Downloads throw on an error status, unlike the raw routes, because they return only the
    // content and have no place for a status.
    EXPECT_THROW(Await(Client.DownloadBuildingInstructionAsBytesAsync(Server.Url("/files/missing"))),
                 HttpRequestException);
    try {
        Await(Client.DownloadBuildingInstructionAsBytesAsync(""));
        ADD_FAILURE();
    } catch (const Engine::ArgumentNullException& error) {
        // The exception is caught by hand to check that its message names the offending argument.
        EXPECT_THAT(error.Message(), testing::HasSubstr("url"));
    }
    // A file address is turned down as an argument error, so a download can't be used to read from
    // the local disk this way.
    EXPECT_THROW(Await(Client.DownloadBuildingInstructionAsBytesAsync("file:///etc/hostname")),
                 Engine::ArgumentException);
    // The three requests are the two downloads and the missing file; neither refused address
    // reached the server.
    EXPECT_EQ(Server.Requests().size(), 3u);
}

// Covers the three ways a body is read, as a record, as a raw response and as a download. Without
// a ceiling, the endless bodies would keep the calls reading and their buffers growing.
TEST_F(ContentClient, AnswersLargerThanTheirCeilingFailAndNoBodyGrowsWithoutEnd) {
    const std::string endless(64 * 1024, ' ');
    Server.Serve("/api/v1/BuildingInstructions/exists/1", {.Body = endless, .How = LoopbackServer::Delivery::Endless});
    Server.Serve("/api/v1/Recipe/1", {.Body = endless, .How = LoopbackServer::Delivery::Endless});
    Server.Serve("/files/model.io", {.Body = endless, .How = LoopbackServer::Delivery::Endless});
    // One byte over the document limit, to show that bricks are held to a higher ceiling.
    Server.Serve("/api/v1/Bricks/1", {std::string(Engine::Limits::LARGEST_DOCUMENT + 1, 'b')});

    // The body is all blanks, which JSON permits before a value, and the expected error is the
    // HTTP one: the size stops the call, not the parser.
    EXPECT_THROW(Await(Client.CheckBuildingInstructionExistsAsync("1")), HttpRequestException);
    EXPECT_THROW(Await(Client.GetRecipeAsync("1", PlatformRequest::Unknown)), HttpRequestException);
    EXPECT_THROW(Await(Client.DownloadBuildingInstructionAsBytesAsync(Server.Url("/files/model.io"))),
                 HttpRequestException);
    // A bundle may be larger than a document.
    EXPECT_EQ(Await(Client.GetBrickAsync("1", PlatformRequest::Unknown)).Body.size(),
              Engine::Limits::LARGEST_DOCUMENT + 1);
}

TEST_F(ContentClient, OnlyTheContentEnvironmentSendsItsEdgeTokenAndNoTextShowsIt) {
    const std::string token = "edge-7f3a-Quda-token";
    // Both environments are pointed at the local server before any environment object is built, so
    // requests that would go to a remote host arrive here.
    Engine::Settings::Set("contentService.content", Engine::JsonValue(Server.Url()));
    Engine::Settings::Set("contentService.production", Engine::JsonValue(Server.Url()));
    // Starts capturing before the client exists, so that messages from its construction and its
    // requests are included in the check at the end.
    const LogCapture log;
    Server.Serve("/", {"up"});
    Server.Serve("/files/model.io", {"instructions"});

    const QudaEnvironmentContent content(token);
    QudaClient client(content);
    EXPECT_EQ(client.EdgeAuthToken(), token);
    Await(client.GetStatusAsync());
    Await(client.DownloadBuildingInstructionAsBytesAsync(Server.Url("/files/model.io")));
    // The brick isn't served, but a raw route doesn't throw for that, so the request still counts
    // as the third one to inspect.
    Await(client.GetBrickAsync("missing", PlatformRequest::Android));
    // All three kinds of call must carry the token: a plain route, a download by whole address and
    // a request that ends in an error status.
    for (const auto& request : Server.Requests()) EXPECT_EQ(request.Headers.Find("X-TAVO-EdgeAuth"), token);

    // Changing the environment on a live client has to drop the old token too; otherwise the next
    // request would pass it to another environment.
    client.SetEnvironment(std::make_shared<QudaEnvironmentProd>());
    EXPECT_EQ(client.EdgeAuthToken(), "");
    Await(client.GetStatusAsync());
    Await(QudaClient().GetStatusAsync());
    Await(Client.GetStatusAsync());
    const auto requests = Server.Requests();
    // Requests 0 to 2 came from the content environment. Those from index 3 on were sent after the
    // switch, by the switched client and by clients that were given no token.
    for (std::size_t i = 3; i < requests.size(); ++i)
        EXPECT_EQ(requests[i].Headers.Find("X-TAVO-EdgeAuth"), std::nullopt);

    // The text form names the kind and the address but leaves out the token, so an environment can
    // be printed without revealing it.
    EXPECT_EQ(content.ToString(), "QudaEnvironmentContent { BaseUrl = " + Server.Url() + " }");
    EXPECT_EQ(QudaEnvironmentProd().ToString(), "QudaEnvironmentProd { BaseUrl = " + Server.Url() + " }");
    for (const auto& entry : log.Entries) EXPECT_THAT(entry.Message, testing::Not(testing::HasSubstr(token)));
    EXPECT_THROW(QudaEnvironmentContent(""), Engine::ArgumentNullException);
}

// Equality depends on the concrete kind as well as the token, even through the base type. Equal
// objects must also hash alike, or lookups in unordered containers would miss them.
TEST(QudaEnvironment, ComparesByKindAndContent) {
    const QudaEnvironmentContent first("a"), same("a"), other("b");
    const QudaEnvironmentProd production;
    EXPECT_TRUE(first == same);
    EXPECT_EQ(std::hash<QudaEnvironment>()(first), std::hash<QudaEnvironment>()(same));
    EXPECT_FALSE(first == other);
    EXPECT_FALSE(first == production);
    // Clone returns a pointer, so it is dereferenced to compare the objects and not their
    // addresses.
    EXPECT_TRUE(*production.Clone() == production);
    EXPECT_TRUE(*first.Clone() == first);
}

// Route strings are built without a client, so no client name appears in them. An optional part
// that isn't given is left out together with its name, as Revision is for the brick.
TEST(QudaApiRoutes, OptionalPartsAndBaseAddresses) {
    EXPECT_EQ(QudaApiRoutes::Brick("brick-7", PlatformRequest::Android), "/api/v1/Bricks/brick-7?Platform=Android");
    EXPECT_EQ(QudaApiRoutes::Status(), "/");
    EXPECT_EQ(QudaApiRoutes::GeneratedImages(), "/api/v1/BuildingInstructions/generatedimages");
    EXPECT_EQ(QudaApiRoutes::Enrichment("1", "a", "r"), "/api/v1/BuildingInstructions/enrichment?ProductNumber=1&"
                                                        "BuildingInstructionId=a&Revision=r");
    // An empty list still sends the Instructions name, with nothing after it.
    EXPECT_EQ(QudaApiRoutes::BatchBuildingInstructions("1", {}),
              "/api/v1/BuildingInstructions/batchspecific?ProductNumber=1&Instructions=");
    // All trailing slashes are trimmed, and the route's own leading slash joins the parts. The
    // base path /v2 is kept here, whereas the client drops the path of its base address.
    const QudaApiRouteBuilder builder("https://content.example/v2//");
    EXPECT_EQ(builder.Avatars(), "https://content.example/v2/api/v1/Avatars");
    EXPECT_EQ(builder.Status(), "https://content.example/v2/");
}

TEST_F(ContentClient, CancellingAbortsAStalledRequestPromptly) {
    Server.Serve("/api/v1/BuildingInstructions",
                 {.Body = std::string(1000, ' ') + "{}", .How = LoopbackServer::Delivery::Stalled});
    const Engine::CancellationTokenSource source;
    const auto fetching = Client.GetBuildingInstructionsAsync("1", source.Token());
    // Waits until the server has the request, so the cancel interrupts a transfer under way and
    // not a call that was never sent.
    ASSERT_TRUE(RunUntil([&] { return Server.CountOf("/api/v1/BuildingInstructions") == 1; }));
    source.Cancel();
    // At once, not once the stalled answer has given up: no frame runs in between.
    EXPECT_TRUE(fetching.IsCompleted());
    // The query has already ended by now, so the one-second limit only keeps a failing run from
    // hanging.
    EXPECT_THROW(Await(fetching, 1s), Engine::OperationCanceledException);
}

} // namespace
} // namespace QudaApiClient
