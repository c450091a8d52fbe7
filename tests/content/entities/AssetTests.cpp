/*
 * Loads JSON, XML, picture and sound assets from a loopback HTTP server and checks the course of a
 * load from address and headers through retries, the disk cache and decoding to unloading. The
 * fixture's Load waits for the load to settle, and the tests then compare the asset's status, the
 * server's request count and the log. Access method, error checker and request listener are
 * reached through static members, so a test sets them before it starts the load that depends on
 * them.
 */
#include <gmock/gmock.h>

#include <thread>
#include <type_traits>

#include "cache/DataDiskCache.h"
#include "content/assets/AudioAsset.h"
#include "content/assets/TextAsset.h"
#include "content/assets/TextureAsset.h"
#include "content/entities/RESTHelper.h"
#include "content/entities/RequestOperatorAsync.h"
#include "engine/async/MainThreadReads.h"
#include "engine/audio/AudioClip.h"
#include "engine/graphics/Texture.h"
#include "engine/json/JsonValue.h"
#include "engine/media/MediaEncoder.h"
#include "engine/xml/Xml.h"
#include "support/content/BundleService.h"
#include "support/content/ContentErrors.h"
#include "support/content/VerboseLog.h"
#include "support/engine/Frames.h"

namespace QudaPlatform {

namespace {

using namespace Testing;
using enum EntityStatus;

const std::string PICTURE(AsText(ImageCodec::EncodePng(PartPicture("").Picture)));

struct AssetTest : testing::Test {
    // A caller's own args replace the default as a whole, so SaveToDisk then has whatever value
    // AssetArgs gives it. FullUrl is overwritten in either case.
    template <class T>
    Ref<T> Load(const std::string& path, AssetArgs args = {.SaveToDisk = true}) {
        args.FullUrl = Server.Url(path);
        const Ref<T> asset = Make<T>(args);
        Await(RequestOperatorAsync::LoadEntity(asset).Settled());
        return asset;
    }

    LoopbackServer Server;
    VerboseLog Log;
};

TEST_F(AssetTest, BuildsTheAddressAndTheHeaders) {
    // The three bytes before the braces are a UTF-8 byte order mark, which must not reach
    // JsonText.
    Server.Serve("/a", {"\xEF\xBB\xBF{}"});
    // The slash at the end of the path is dropped, as are the header and the query with empty
    // values. QueriesTuple repeats a key, and both values are sent in order.
    const auto asset = Load<JsonAsset>("/a/", {.SuppressResponseCode = true,
                                               .CustomHeaders = {{"Token", "t"}, {"Empty", ""}},
                                               .Queries = {{"x", "1 &#+%!"}, {"y", ""}},
                                               .QueriesTuple = {{"i", "a"}, {"i", "b"}}});
    EXPECT_EQ(asset->JsonText, "{}");
    const LoopbackServer::Request request = Server.Requests().at(0);
    EXPECT_EQ(request.Target, "/a?suppressResponseCodes=true&x=1%20%26%23%2B%25!&i=a&i=b");
    EXPECT_EQ(request.Headers.Find("Accept"), "application/none");
    EXPECT_EQ(request.Headers.Find("Token"), "t");
    EXPECT_FALSE(request.Headers.Find("Empty"));
    EXPECT_EQ(Make<JsonAsset>(AssetArgs{.Queries = {{"x", "1"}}})->AddQueries("/a?v=2"), "/a?v=2&x=1");
}

TEST_F(AssetTest, RetriesAndFailsByTheKindOfAnswer) {
    // A 404 and an empty 204 are tried three times, a 500 and a 403 once. The 204 counts as bad
    // data rather than a network failure and ends with a timeout of 160 instead of 40; the 404
    // shows that repeated attempts alone do not raise it.
    const struct {
        int Status;
        int Attempts;
        EntityStatus End;
        float Timeout;
    } cases[] = {{404, 3, FailedNetwork, 40},
                 {500, 1, FailedNetwork, 40},
                 {403, 1, FailedNetwork, 40},
                 {204, 3, FailedData, 160}};
    for (const auto& [status, attempts, end, timeout] : cases) {
        const std::string path = "/" + std::to_string(status);
        Server.Serve(path, {.Status = status});
        const auto asset = Load<JsonAsset>(path);
        EXPECT_EQ(Server.CountOf(path), attempts) << status;
        EXPECT_EQ(asset->Status, end) << status;
        EXPECT_EQ(asset->Args.Timeout, timeout) << status;
    }
    EXPECT_TRUE(Asset::AuthRequired);
    EXPECT_EQ(Log.CountOf("Asset Failed: URL-> "), 3);
    EXPECT_EQ(Log.CountOf("There is no such BI on the selected environment"), 1);
}

TEST_F(AssetTest, WhatCannotBeRequestedFailsInsteadOfHanging) {
    // The first address is no URL; the second is sound but asks for authentication, and this test
    // registers no host to answer it.
    for (const AssetArgs& args :
         {AssetArgs{.FullUrl = "no address"}, AssetArgs{.FullUrl = Server.Url(), .AddAuthentication = true}}) {
        const auto asset = Make<TextureAsset>(args);
        EXPECT_THROW(Await(RequestOperatorAsync::LoadEntity(asset)), RequestOperatorException);
        EXPECT_EQ(asset->Status, FailedData);
    }
    EXPECT_TRUE(Server.Requests().empty());
}

TEST_F(AssetTest, TheAccessMethodDecidesWhatIsStoredAndFetched) {
    Server.Serve("/a", {"<a/>"});
    DataAccessMethod& method = DataDiskCache::CachePreferences().DataAccessMethod;
    // The steps build on one another. CacheOnly fails while nothing is stored, and DownloadOnly
    // completes without storing, since PreferCache has to ask again. PreferCache stores its
    // answer, and from then on both DownloadOnly and CacheOnly use that copy, leaving the count at
    // 2.
    const struct {
        DataAccessMethod Method;
        EntityStatus End;
        int Requests;
    } steps[] = {{DataAccessMethod::CacheOnly, FailedData, 0},
                 {DataAccessMethod::DownloadOnly, Complete, 1},
                 {DataAccessMethod::PreferCache, Complete, 2},
                 {DataAccessMethod::DownloadOnly, Complete, 2},
                 {DataAccessMethod::CacheOnly, Complete, 2}};
    for (const auto& step : steps) {
        method = step.Method;
        EXPECT_EQ(Load<XmlAsset>("/a")->Status, step.End);
        EXPECT_EQ(Server.CountOf("/a"), step.Requests);
    }
}

TEST_F(AssetTest, DamagedContentFailsIsNotKeptAndTheNextLoadSucceeds) {
    // Two requests cover four loads. The damaged download is the first. The damaged copy put into
    // the cache by hand then fails without a request and is dropped, so the next load makes the
    // second request, and the last one finds the stored answer.
    const auto check = [&]<class T>(const std::string& path, const std::string& sound, const std::string& damaged) {
        Server.Serve(path, {damaged});
        EXPECT_EQ(Load<T>(path)->Status, FailedData) << path;
        EXPECT_FALSE(DataDiskCache::Instance().Exists(Server.Url(path))) << path;

        Server.Serve(path, {sound});
        DataDiskCache::Instance().SaveRawData(Server.Url(path), AsBytes(damaged));
        EXPECT_EQ(Load<T>(path)->Status, FailedData) << path;
        EXPECT_EQ(Load<T>(path)->Status, Complete) << path;
        EXPECT_EQ(Load<T>(path)->Status, Complete) << path;
        EXPECT_EQ(Server.CountOf(path), 2) << path;
    };
    const Bytes sound = MediaEncoder::EncodeMp3({.Samples = std::vector<float>(8000)});
    check.operator()<JsonAsset>("/json", R"({"a": 1})", R"({"a": )");
    check.operator()<TextureAsset>("/picture", PICTURE, PICTURE.substr(0, 40));
    check.operator()<AudioAsset>("/sound", std::string(AsText(sound)), "no sound");
}

// A large document would hold the frame in which it is read: its reader runs on a worker, and so it does for the copy
// in the disk cache, which the second load finds. None of it is read on the main thread.
TEST_F(AssetTest, ADocumentIsReadOffTheMainThreadWhetherDownloadedOrCached) {
    const auto check = [&]<class T>(const std::string& path, const std::string& body) {
        Server.Serve(path, {body});
        for (const bool isCached : {false, true}) {
            SCOPED_TRACE(path + (isCached ? " cached" : " downloaded"));
            const auto asset = Make<T>(AssetArgs{.FullUrl = Server.Url(path), .SaveToDisk = true});
            std::optional<std::thread::id> readingThread;
            // It reads the text as the library's readers do, so that a reading on the main thread would be counted.
            asset->ReadOnWorker([&readingThread](std::string_view text) {
                readingThread = std::this_thread::get_id();
                if constexpr (std::is_same_v<T, XmlAsset>)
                    Engine::XmlDocument::Parse(text);
                else
                    Engine::JsonValue::Parse(text);
                return std::string(text);
            });
            // The counter keeps running, so its growth during the load is what counts; one reading
            // of the body on the main thread would add at least the body's size.
            const std::uint64_t readBefore = Engine::FrameLoop::BytesReadOnMainThread();
            Await(RequestOperatorAsync::LoadEntity(asset).Settled());
            EXPECT_EQ(asset->Status, Complete);
            EXPECT_EQ(asset->HasCachedData, isCached);
            // If the reader did not run, value_or supplies the main thread's ID and the comparison
            // fails too.
            EXPECT_NE(readingThread.value_or(std::this_thread::get_id()), std::this_thread::get_id());
            EXPECT_LT(Engine::FrameLoop::BytesReadOnMainThread() - readBefore, body.size())
                << "read on the main thread";
            TextAsset& document = *asset;
            const auto read = document.Reading<std::string>();
            EXPECT_TRUE(read && *read == asset->Text());
            // A reading is of the type that its reader makes.
            EXPECT_THROW(document.Reading<std::vector<char>>(), Engine::InvalidOperationException);
            asset->UnloadResources();
            EXPECT_EQ(document.Reading<std::string>(), nullptr) << "the reading outlives its text";
        }
        EXPECT_EQ(Server.CountOf(path), 1);
    };
    // Some thousands of entries: more than what the first load of a process reads of its own.
    std::string entries = "0";
    std::string steps;
    // Together with the first 0 this makes 10,000 numbers, about 30,000 bytes of JSON, and 9,999
    // elements of 7 bytes, about 70,000 bytes of XML.
    for (int entry = 1; entry < 10'000; ++entry) {
        entries += ", 0";
        steps += "<Step/>";
    }
    check.operator()<JsonAsset>("/recipe", R"({"paths": [)" + entries + "]}");
    check.operator()<XmlAsset>("/instructions", "<ZEMORA>" + steps + "</ZEMORA>");
}

// What a reader throws waits for whoever asks for the reading, and a downloaded text that is not XML is not kept.
TEST_F(AssetTest, AnXmlReadersFailureWaitsForTheReadingAndDamagedXmlIsNotKept) {
    Server.Serve("/damaged", {"<ZEMORA><Step></ZEMORA>"});
    const auto asset = Make<XmlAsset>(AssetArgs{.FullUrl = Server.Url("/damaged"), .SaveToDisk = true});
    // Step is not closed, so Parse throws on the worker; the exception is kept and thrown again by
    // Reading, while the load itself ends as Complete.
    asset->ReadOnWorker([](std::string_view text) {
        Engine::XmlDocument::Parse(text);
        return true;
    });
    Await(RequestOperatorAsync::LoadEntity(asset).Settled());
    EXPECT_EQ(asset->Status, Complete) << "the reader of the instructions tells what is wrong with them";
    EXPECT_THROW(asset->Reading<bool>(), Engine::XmlException);
    EXPECT_FALSE(DataDiskCache::Instance().Exists(Server.Url("/damaged")));
    asset->UnloadResources();
    // Unloading discards the kept exception too, so asking again gives null and does not throw.
    EXPECT_EQ(asset->Reading<bool>(), nullptr);
}

TEST_F(AssetTest, AnAnswerPastItsKindsCeilingFailsAsADamagedOneAndIsNotKept) {
    const auto check = [&]<class T>(const std::string& path) {
        // The answer has no end, so the load can finish only by giving up at the ceiling. Unlike
        // damaged content, which is requested once, it is asked for again until the retries are
        // used up.
        Server.Serve(path, {.Body = std::string(256 * 1024, '['), .How = LoopbackServer::Delivery::Endless});
        const auto asset = Load<T>(path);
        EXPECT_EQ(asset->Status, FailedData) << path;
        EXPECT_EQ(Server.CountOf(path), Asset::RetryCount) << path;
        EXPECT_FALSE(DataDiskCache::Instance().Exists(Server.Url(path))) << path;
    };
    check.operator()<JsonAsset>("/recipe");
    check.operator()<XmlAsset>("/instructions");
    check.operator()<TextureAsset>("/picture");
    check.operator()<AudioAsset>("/music");
    // One message for each of the four assets, however many attempts each took.
    EXPECT_EQ(Log.CountOf("is larger than"), 4);
}

TEST_F(AssetTest, PicturesAreCompressedWhereTheyFitAndTheErrorTextureIsNobodys) {
    Server.Serve("/picture", {PICTURE});
    EXPECT_EQ(Load<TextureAsset>("/picture", {.IgnoreCompression = true})->Texture->Format(), TextureFormat::RGBA32);
    const auto picture = Load<TextureAsset>("/picture");
    const Handle<Texture2D> texture = picture->Texture;
    EXPECT_EQ(texture->Format(), TextureFormat::Compressed);
    picture->UnloadResources();
    EXPECT_FALSE(texture);
    // The texture was destroyed above, so it has to come back from the copy that Load stored on
    // disk.
    EXPECT_EQ(picture->GetTextureCheckCache()->Width(), 8);
    // From byte 12 a TGA header gives width 8 and height 8, low byte first, then 24 bits a pixel
    // and a zero descriptor; the last three bytes are the first pixel in blue, green, red order, a
    // pure red.
    EXPECT_THAT(ByteView(picture->EncodeToTGA()).subspan(12, 9), testing::ElementsAre(8, 0, 8, 0, 24, 0, 0, 0, 255));

    const auto missing = Make<TextureAsset>(AssetArgs{.FullUrl = Server.Url("/missing")});
    missing->LoadTextureFromCache(true);
    const Handle<Texture2D> shared = missing->Texture;
    missing->UnloadResources();
    // The error texture is shared, so unloading an asset that shows it must leave it alive for
    // others.
    EXPECT_EQ(shared, DataDiskCache::ErrorTexture());
}

TEST_F(AssetTest, OnlyPicturesOfWholeBlocksAndModestShapeAreCompressed) {
    // Compression needs sides divisible by 4 and a long side less than ten times the short one:
    // 1002 / 4 leaves 2, and 1280 / 128 is exactly 10, while 1276 / 128 is just under it.
    const struct {
        int Width;
        int Height;
        bool IsCompressed;
    } cases[] = {{1000, 500, true}, {1002, 500, false}, {1280, 128, false}, {1276, 128, true}};
    for (const auto& [width, height, isCompressed] : cases) {
        const Bitmap picture{width, height, std::vector<Color32>(std::size_t(width) * height, Color32{9, 9, 9, 255})};
        const std::string path = "/" + std::to_string(width) + "x" + std::to_string(height);
        Server.Serve(path, {std::string(AsText(ImageCodec::EncodePng(picture)))});
        const Texture2D& texture = *Load<TextureAsset>(path)->Texture;
        EXPECT_EQ(texture.Format() == TextureFormat::Compressed, isCompressed) << path;
        EXPECT_EQ(texture.Name, Server.Url(path) + "_");
    }
}

TEST_F(AssetTest, AnEmptyAnswerIsWrongJsonAndAPostKeepsWhatItSent) {
    const auto checker = Make<ContentErrors>();
    Asset::ContentChecker = checker;
    Server.Serve("/empty", {""});
    EXPECT_EQ(Load<JsonAsset>("/empty", {.ID = "doc-4"})->Status, FailedData);
    EXPECT_THAT(checker->MessagesOf(ContentErrorType::WrongAsset), testing::Contains("Wrong JSON data with ID: doc-4"));

    Server.Serve("/upload", {R"({"stored": true})"});
    const auto upload =
        Make<JsonAsset>(AssetArgs{.FullUrl = Server.Url("/upload"), .OperationType = HTTPMethod::POST}, "[1]", false);
    Await(RequestOperatorAsync::LoadEntity(upload));
    EXPECT_EQ(Server.Requests().back().Body, "[1]");
    // JsonText stays what was sent; the server's reply does not replace it.
    EXPECT_EQ(upload->JsonText, "[1]");
    EXPECT_TRUE(Log.Has("Post request completed successfully"));

    upload->UnloadResources();
    EXPECT_TRUE(upload->IsInit() && upload->JsonText.empty());
}

TEST_F(AssetTest, TheHostAnswersAuthenticatedRequests) {
    struct Host final : Object, virtual IRESTRequestListener {
        void SendRESTRequest(const std::string& key, const std::string&, const std::string&,
                             const std::string&) override {
            Key = key;
        }
        std::string Key;
    };
    const auto host = Make<Host>();
    RESTHelper::SetRequestListener(host);
    const auto asset = Make<XmlAsset>(AssetArgs{.FullUrl = Server.Url("/mine"), .AddAuthentication = true});
    const auto load = RequestOperatorAsync::LoadEntity(asset);
    // The host learns the key when the load reaches it, which takes frames; before that Key is
    // empty and no answer could be addressed.
    RunFrames();

    // The answer is split at its first two bars into key, state and content, so the bar inside the
    // XML stays part of it.
    RESTHelper::CompleteRESTRequest(host->Key + "|complete|<a>|</a>");
    Await(load);
    EXPECT_EQ(asset->XmlText, "<a>|</a>");
    // The first answer ended the wait for this key, so a second one finds no asset and is just
    // logged.
    RESTHelper::CompleteRESTRequest(host->Key + "|complete|");
    EXPECT_TRUE(Log.Has("Asset not found in REST Helper"));
}

} // namespace

} // namespace QudaPlatform
