/*
 * Asks a running content service over HTTP and judges it by its answers: status, headers, and
 * bodies decoded as JSON, pictures, sounds, films or bundles. Paths go through Get or GetJson,
 * which put the service's origin in front, while an address read from a document is already whole
 * and goes to Fetch. Tests that publish, inject faults or add routes change a service local to
 * that test. The last tests compare what the service tells in different languages.
 */
#include "engine/bundles/BundleContents.h"
#include "engine/core/Collections.h"
#include "engine/media/MediaDecoder.h"
#include "engine/net/Http.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/storage/Settings.h"
#include "engine/text/Strings.h"
#include "support/samples/SampleService.h"

#include <future>
#include <thread>

using namespace QudaPlatform::Samples;
using namespace Testing;
using namespace std::string_literals;
using testing::HasSubstr;

namespace {

const std::string RECIPE = "/api/v1/buildinginstructions?ProductNumber=" + Sku::CAR;
const std::string BRICK = "/api/v1/bricks/710402?Revision=1&Platform=android";

/// A picture or a film of the service is made as it is asked for, which under the sanitizers on a busy machine can
/// take longer to begin than the client lets a slow answer take.
HttpResponse Fetch(std::string url) { return SendBlocking({.Url = std::move(url), .SlowAnswerTimeout = Seconds(0)}); }

// The target must begin with a slash, as the origin ends without one and the two are simply
// joined.
HttpResponse Get(const ContentService& service, const std::string& target) { return Fetch(service.Origin() + target); }
JsonValue GetJson(const ContentService& service, const std::string& target) {
    return JsonValue::Parse(Get(service, target).Text());
}

/// Fetches every address of the service that a document holds, and those that the answers hold.
void Crawl(const ContentService& service, const JsonValue& json, std::map<std::string, Bytes>& found) {
    for (const JsonValue& item : json.Items()) Crawl(service, item, found);
    for (const JsonMember& member : json.Members()) Crawl(service, member.Value, found);
    const std::string url = json.IsString() ? json.AsString() : "";
    EXPECT_FALSE(url.starts_with(WRITTEN_ORIGIN)) << url;
    // The slash keeps a port from matching a longer one that begins with the same digits, and
    // leaves out the bare origin. A value that is no string has become empty and stops here too.
    // An address ending in /Products still lacks the number that /Products/900913 has.
    if (!url.starts_with(service.Origin() + "/") || url.ends_with("/Products") || found.contains(url)) return;

    const HttpResponse response = Fetch(url);
    EXPECT_EQ(response.StatusCode, 200) << url;
    // Stored before going deeper: a document that leads back to itself is then stopped by the
    // check above, and the recursion ends.
    found[url] = response.Body;
    if (response.Headers.Find("Content-Type") == "application/json")
        Crawl(service, JsonValue::Parse(response.Text()), found);
}

} // namespace

TEST(ContentService, EveryAddressThatItNamesLeadsToAFileOfTheRightKind) {
    const SampleService service;
    EXPECT_EQ(Settings::GetString("origins.live"), service.Origin());
    std::map<std::string, Bytes> found;
    // The starts share one map, so a file that several documents name is fetched once.
    for (const std::string target :
         {"/go/313/2/android", "/api/v1/conflictingelements", "/Themes?culture=en-us", "/Products/900913",
          "/api/v1/buildinginstructions?ProductNumber=900913", "/api/v1/buildinginstructions?ProductNumber=900104"}) {
        Crawl(service, GetJson(service, target), found);
    }

    std::map<std::string, int> kinds;
    for (const auto& [url, file] : found) {
        // Subtracting 3 cannot underflow, because a stored address is longer than the origin and
        // its slash. 900101_Car.xml gives xml; an address that ends in android gives oid, which is
        // counted but matches no kind.
        const std::string kind = url.substr(url.size() - 3);
        ++kinds[kind];
        if (kind == "png") EXPECT_TRUE(ImageCodec::Decode(file)) << url;
        if (kind == "mp3") EXPECT_GT(DecodeSound(file).Seconds(), 5) << url;
        if (kind != "mp4") continue;
        const VideoDecoder film(file);
        EXPECT_TRUE(film.AudioTracks().size() == 2 && film.TextTracks().size() == 2) << url;
    }
    // Without this the loop above would pass on an empty map. Indexing adds a missing kind with
    // the count 0, which then fails.
    for (const char* kind : {"png", "mp3", "mp4", "xml"}) EXPECT_GT(kinds[kind], 0) << kind;
}

TEST(ContentService, AnswersWhatItDoesNotKnowWith404) {
    const SampleService service;
    EXPECT_EQ(SendBlocking({.Url = service.Url("/go/313"), .Method = "HEAD"}).StatusCode, 200);
    // The targets fail for different reasons: no such route, a missing or unknown product number,
    // a revision that the brick lacks, and a specific request without revision and instruction id.
    for (const std::string target :
         {"/", "/api/v1/nothing", "/api/v1/buildinginstructions", "/api/v1/buildinginstructions?ProductNumber=1",
          "/api/v1/bricks/710402?Revision=2", "/api/v1/buildinginstructions/specific?ProductNumber=900101"}) {
        EXPECT_EQ(Get(service, target).StatusCode, 404) << target;
    }
}

TEST(ContentService, KeepsServingAnEarlierRevisionToThoseWhoAskForIt) {
    SampleService service;
    service.Content().Publish(CarProduct(2));
    const JsonValue current = GetJson(service, RECIPE)["BuildingInstructions"][0];
    EXPECT_EQ(current["Revision"], "2");

    const std::string id = current["Id"].AsString();
    // One route takes the revision as a parameter, the other joins it to the id with an
    // underscore. Both revisions share the id, so the one read from revision 2 also finds revision
    // 1.
    for (const std::string& route : {"specific?ProductNumber=900101&Revision=1&BuildingInstructionId=" + id,
                                     "batchspecific?ProductNumber=900101&Instructions=" + id + "_1"}) {
        const JsonValue earlier = GetJson(service, "/api/v1/buildinginstructions/" + route)["BuildingInstructions"][0];
        EXPECT_EQ(earlier["Revision"], "1");
        EXPECT_LT(Fetch(earlier["Url"].AsString()).Body.size(), Fetch(current["Url"].AsString()).Body.size());
    }
}

TEST(ContentService, PacksSmallAnswersAndSendsLargeOnesAsTheyAre) {
    const SampleService service;
    const HttpResponse recipe = Get(service, RECIPE);
    // The client has already unpacked the body, as Text() parses below, but it leaves the header
    // in place to tell how the answer travelled.
    EXPECT_EQ(recipe.Headers.Find("Content-Encoding"), "br");
    const std::string url = JsonValue::Parse(recipe.Text())["BuildingInstructions"][0]["Url"].AsString();

    const HttpResponse instructions = Fetch(url);
    EXPECT_GT(instructions.Body.size(), 16 * 1024u);
    EXPECT_EQ(instructions.Headers.Find("Content-Encoding"), std::nullopt);
    EXPECT_THAT(instructions.Text(), HasSubstr("</"));
}

TEST(ContentService, FaultsBefallOnlyTheirRouteAndOnlySoOften) {
    SampleService service;
    // Route is matched against a part of the address. The recipe does not contain /bricks/, so it
    // is answered with 200 and uses up neither of the two faults; the third request for the brick
    // succeeds again.
    service.Inject({.Route = "/bricks/", .Status = 503, .Times = 2});
    EXPECT_EQ(Get(service, RECIPE).StatusCode, 200);
    for (const int status : {503, 503, 200}) EXPECT_EQ(Get(service, BRICK).StatusCode, status);

    for (const auto harm : {Fault::Damage::Truncate, Fault::Damage::Corrupt}) {
        service.Inject({.Route = "/bricks/", .Harm = harm});
        const HttpResponse response = Get(service, BRICK);
        // The status still tells of success for both kinds of damage, so only decoding the body
        // reveals it.
        EXPECT_TRUE(response.IsSuccess());
        EXPECT_THROW(BundleContents::Decode(response.Body), BundleException);
    }
    service.Inject({.Route = "/bricks/", .Harm = Fault::Damage::Disconnect});
    EXPECT_EQ(Get(service, BRICK).Result, HttpResult::ConnectionError);
    service.ClearFaults();
    EXPECT_NO_THROW(BundleContents::Decode(Get(service, BRICK).Body));

    // Empties the log, so that the request at index 0 is the POST and not one of those sent above.
    service.ClearRequests();
    SendBlocking({service.Url("/api/v1/Misc/save-misc"), "POST", {{"Accept", "application/json"}}, ToBytes("{}")});
    const LoggedRequest request = service.Requests().at(0);
    // The header was sent as Accept and is found under its name in lower case.
    EXPECT_EQ(std::tie(request.Method, request.Body, request.Headers.at("accept")),
              std::tuple("POST", "{}", "application/json"));
}

TEST(ContentService, HoldsManyAnswersBackAtOnceUntilItIsToldToGoOn) {
    constexpr int CLIENTS = 25;
    SampleService service;
    service.Inject({.Route = "/go/313", .Hold = true});
    // Declared after the service, so it is destroyed first: a future from std::async waits for its
    // thread, and these threads use the service.
    std::vector<std::future<HttpResponse>> answers;
    // The launch policy matters: a deferred call would not begin before get(), and the loop that
    // waits for 25 open requests would never end.
    for (int i = 0; i < CLIENTS; ++i)
        answers.push_back(std::async(std::launch::async, [&] { return Get(service, "/go/313"); }));
    while (service.OpenRequests() < CLIENTS) std::this_thread::yield();

    // Letting go only once all 25 are open makes the peak below certain; MostOpenRequests still
    // tells it after the answers have gone out.
    service.ClearFaults();
    for (auto& answer : answers) EXPECT_EQ(answer.get().StatusCode, 200);
    EXPECT_EQ(service.MostOpenRequests(), CLIENTS);
}

TEST(ContentService, ServesAWrittenFolderAndNothingOutsideIt) {
    const auto root = Folders::Persistent();
    // Makes the content anew for each folder, so equal files below show that generating it is
    // repeatable.
    const auto write = [&](const char* name) { GeneratedContent({Catalogue().front()}).WriteTo(root / name); };
    write("first");
    write("second");
    for (const auto& file : Files::ListFilesRecursively(root / "first")) {
        EXPECT_TRUE(Files::ReadBytes(file) ==
                    Files::ReadBytes(root / "second" / file.lexically_relative(root / "first")))
            << file;
    }

    Files::WriteText(root / "secret.json", "{}");
    std::filesystem::create_symlink(root / "secret.json", root / "first" / "link.json");
    const ContentService service(std::make_shared<FolderContent>(root / "first"));
    EXPECT_THAT(Get(service, RECIPE).Text(), HasSubstr(service.Origin() + "/files/Skus/900101/900101_Car.xml"));
    // An encoded slash that climbs out, a link that leads out, an absolute path, and a folder in
    // place of a file. The / operator of std::filesystem drops its left side when the right one is
    // absolute, hence the third. The s suffix gives the braced list the single type that it needs.
    for (const std::string& target : {"/files/..%2Fsecret.json"s, "/files/link.json"s,
                                      "/files/" + (root / "secret.json").string(), "/files/Skus"s}) {
        EXPECT_EQ(Get(service, target).StatusCode, 404) << target;
    }

    const int port = std::stoi(Strings::Split(service.Origin(), ':').back());
    EXPECT_EQ(SendBlocking({fmt::format("http://127.0.0.2:{}/go/313", port)}).Result, HttpResult::ConnectionError);
    // The first service still holds the port, so a second one cannot take it.
    EXPECT_THROW(ContentService(std::make_shared<FolderContent>(root), port), IOException);
}

TEST(ContentService, TakesItsOwnPicturesAndFilmsFromAFolderButMakesThoseThatATestPuts) {
    const auto folder = Folders::Persistent() / "media";
    GeneratedContent({Catalogue().front()}).WriteMediaTo(folder);
    std::vector<std::string> pictures;
    std::vector<std::string> films;
    for (const auto& file : Files::ListFilesRecursively(folder)) {
        const std::string path = file.lexically_relative(folder).generic_string();
        ASSERT_TRUE(path.ends_with(".png") || path.ends_with(".mp4")) << path;
        (path.ends_with(".png") ? pictures : films).push_back(path);
    }
    ASSERT_GE(pictures.size(), 2u);
    ASSERT_FALSE(films.empty());

    // Marked, so that what comes from the folder shows.
    Files::WriteText(folder / pictures[0], "taken");
    Files::WriteText(folder / films[0], "taken");
    // Read from content that knows nothing of the folder, so it gives the bytes to expect once the
    // folder's copy is deleted.
    const Bytes made = Require(GeneratedContent({Catalogue().front()}).Read(pictures[1]));
    Files::Delete(folder / pictures[1]);
    GeneratedContent content({Catalogue().front()});
    content.TakeMediaFrom(folder);
    // This film now exists both in the folder and as put, and the put one must win. For a file
    // that is not put, the folder comes first and making it is the last resort.
    content.Put(films[0], ToBytes("put"));

    EXPECT_EQ(AsText(Require(content.Read(pictures[0]))), "taken");
    EXPECT_TRUE(Require(content.Read(pictures[1])) == made) << "a file that the folder lacks is made";
    EXPECT_EQ(AsText(Require(content.Read(films[0]))), "put");
}

TEST(ContentService, AnswersTheRoutesAddedToItAndNamesTheirAddressesInItsDocuments) {
    SampleService service;
    service.AddRoutes([](std::string_view path) -> std::optional<Answer> {
        if (path == "/api/v1/Configuration")
            return Answer{R"({"currentProtocol":{"version":"5.0.0"}})", "application/json"};
        return std::nullopt;
    });
    // The written address is swapped in the documents that are served. Nothing connects to the new
    // one here; it is only compared as text.
    service.Replace(std::string(WRITTEN_CO_BUILDING_URL), "ws://127.0.0.1:1/co-building");
    EXPECT_EQ(GetJson(service, "/api/v1/Configuration")["currentProtocol"]["version"].AsString(), "5.0.0");
    EXPECT_EQ(Get(service, RECIPE).StatusCode, 200) << "the content's own routes still answer";
    const JsonValue configuration = GetJson(service, "/files/Text/varnel_config.json");
    EXPECT_EQ(configuration["sembraServices"][0]["url"].AsString(), service.Origin());
    EXPECT_EQ(configuration["sembraSocketServices"][0]["url"].AsString(), "ws://127.0.0.1:1/co-building");
}

namespace {

/// The texts of a story document, or of one part of it.
std::vector<std::string> WordsIn(const JsonValue& json) {
    std::vector<std::string> words;
    // A Text that is itself an object is entered by the loop over the members. A Text string is
    // visited there again but holds no Text of its own, so it counts once: a Headline whose Text
    // is "Der Hafen" gives one entry.
    if (const JsonValue* text = json.Find("Text"); text && text->IsString() && !text->AsString().empty())
        words.push_back(text->AsString());
    for (const JsonValue& item : json.Items()) Append(words, WordsIn(item));
    for (const JsonMember& member : json.Members()) Append(words, WordsIn(member.Value));
    return words;
}

/// What the story items of an enrichment show, without the titles of its paths.
std::vector<JsonValue> StoryItemsOf(const JsonValue& enrichment) {
    std::vector<JsonValue> items;
    // The items of the paths come first, so those of PrependStoryItems do not stand at the front
    // of the result.
    for (const JsonValue& path : enrichment["Paths"].Items()) Append(items, path["Story"].Items());
    for (const char* key : {"PrependStoryItems", "AppendStoryItems"})
        if (const JsonValue* more = enrichment.Find(key)) Append(items, more->Items());
    return items;
}

} // namespace

// A full enrichment is asked for in no language, so what its stories say is said by the subtitles of their films; a
// story enrichment is asked for in the user's language and says it in its own words.
TEST(ContentService, TellsAGermanUserEveryStoryInGerman) {
    const SampleService service;
    for (const std::string& product :
         {Sku::LIGHTHOUSE, Sku::WORKSHOP, Sku::ANIMALS, Sku::ANIMALS_IN_HUB, Sku::FUNFAIR}) {
        const JsonValue recipe = GetJson(service, "/api/v1/buildinginstructions?ProductNumber=" + product);
        for (const JsonValue& entry : recipe["BuildingInstructions"].Items()) {
            const std::string model = product + " " + entry["Name"].AsString();
            const bool isFull = entry["HasEnrichment"].AsString() == "true";
            const std::string story = fmt::format(
                "/api/v1/buildinginstructions/enrichment?ProductNumber={}&BuildingInstructionId={}&Revision={}",
                product, entry["Id"].AsString(), entry["Revision"].AsString());
            // A full enrichment is fetched from one address whatever the language, so german and
            // english then hold the same document. That is why words are compared only for a story
            // enrichment.
            const auto told = [&](const char* language) {
                return isFull ? JsonValue::Parse(Fetch(entry["EnrichmentUrl"].AsString()).Text())
                              : GetJson(service, story + "&Language=" + language);
            };
            const JsonValue german = told("de-de");
            const std::vector<std::string> english = WordsIn(told("en-us"));
            for (const JsonValue& item : StoryItemsOf(german)) {
                if (isFull) EXPECT_THAT(WordsIn(item), testing::IsEmpty()) << model;
                if (item["Type"].AsString() != "Video") continue;
                const VideoDecoder film(Fetch(item["Url"].AsString()).Body);
                std::map<std::string, std::vector<std::string>> subtitles;
                // Keyed by language, so two tracks in the same language would leave one entry and
                // fail the count of 2.
                for (size_t track = 0; track < film.TextTracks().size(); ++track)
                    subtitles[film.TextTracks()[track].Language] = Map(film.ReadSubtitles(track), &SubtitleCue::Text);
                EXPECT_EQ(subtitles.size(), 2u) << model;
                for (const std::string& line : subtitles["deu"])
                    EXPECT_THAT(subtitles["eng"], testing::Not(testing::Contains(line))) << model;
            }
            if (isFull) continue;
            for (const std::string& word : WordsIn(german))
                EXPECT_THAT(english, testing::Not(testing::Contains(word))) << model << " shows " << word;
        }
    }
}

TEST(ContentService, TellsAStoryInTheLanguageAskedForAndInEnglishWhenItHasNoWordsForIt) {
    const SampleService service;
    const JsonValue lighthouse =
        GetJson(service, "/api/v1/buildinginstructions?ProductNumber=" + Sku::LIGHTHOUSE)["BuildingInstructions"][0];
    const std::string story = "/api/v1/buildinginstructions/enrichment?ProductNumber=" + Sku::LIGHTHOUSE +
                              "&BuildingInstructionId=" + lighthouse["Id"].AsString() + "&Revision=1";
    // de-AT shows that the region does not matter, fr-fr that a language without words falls back
    // to English. A missing parameter does the same, and so does ../.., which must not be taken
    // for a path.
    for (const auto& [language, headline] :
         std::vector<std::pair<std::string, std::string>>{{"&Language=de-de", "Der Hafen"},
                                                          {"&Language=de-AT", "Der Hafen"},
                                                          {"&Language=en-us", "The harbour"},
                                                          {"&Language=fr-fr", "The harbour"},
                                                          {"&Language=../..", "The harbour"},
                                                          {"", "The harbour"}}) {
        EXPECT_EQ(GetJson(service, story + language)["Paths"][0]["Headline"]["Text"], headline) << language;
    }

    // The survey card's words are painted, so a language has a card of its own.
    const JsonValue configuration = GetJson(service, "/go/313/2/android")["configuration"];
    std::map<std::string, std::string> pictures;
    for (const JsonValue& asset : configuration["assets"].Items())
        pictures[asset["name"].AsString()] = asset["url"].AsString();
    // Indexing a missing name would add an empty address and fetch that, so the test stops here
    // instead.
    ASSERT_TRUE(pictures.contains("npscard_available_de"));
    const HttpResponse german = Fetch(pictures["npscard_available_de"]);
    EXPECT_EQ(german.StatusCode, 200);
    EXPECT_NE(german.Body, Fetch(pictures["npscard_available_default"]).Body);
}
