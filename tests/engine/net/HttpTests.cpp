#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <future>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/core/Limits.h"
#include "engine/core/ScopeExit.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpTransfer.h"
#include "engine/net/WebRequest.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/text/Encoding.h"
#include "engine/text/Uri.h"
#include "support/engine/Frames.h"
#include "support/engine/LoopbackServer.h"

namespace Engine {
namespace {

using namespace Testing;
using Delivery = LoopbackServer::Delivery;

struct Http : testing::Test {
    static HttpResponse Fetch(HttpRequest request) { return Await(WebRequest::Fetch(std::move(request))); }

    /// A request that has received half of its answer.
    Ref<WebRequest> StartStalled(Task<>& sending, CancellationToken token = {}) {
        Server.Serve("/slow", {.Body = "12345678", .How = Delivery::Stalled});
        const auto request = Make<WebRequest>(HttpRequest{Server.Url("/slow")});
        sending = request->Send(token);
        EXPECT_TRUE(RunUntil([&] { return request->DownloadProgress() == 0.5f; }));
        return request;
    }

    LoopbackServer Server;
};

TEST_F(Http, SendsMethodsHeadersAndBodies) {
    Server.Serve("/a b", {.Body = "answer", .Status = 201, .Headers = {{"X-Revision", "7"}}});
    for (const auto& [method, body] :
         {std::pair{"GET", ""}, {"HEAD", ""}, {"POST", "data"}, {"POST", ""}, {"DELETE", ""}}) {
        const HttpResponse response =
            Fetch({Server.Url("/a b?x=1"), method, {{"Accept", "application/none"}}, ToBytes(body)});
        EXPECT_EQ(response.Result, HttpResult::Success) << method << response.Error;
        EXPECT_EQ(response.StatusCode, 201);
        EXPECT_EQ(response.Headers.Find("x-revision"), "7");
        EXPECT_EQ(response.Text(), method == std::string("HEAD") ? "" : "answer");
        const auto seen = Server.Requests().back();
        EXPECT_EQ(seen.Method, method);
        EXPECT_EQ(seen.Target, "/a%20b?x=1");
        EXPECT_EQ(seen.Headers.Find("Accept"), "application/none");
        EXPECT_EQ(seen.Body, body);
    }
}

TEST_F(Http, FollowsRedirectsButNeverToFiles) {
    Files::WriteText(Folders::Data() / "secret", "secret");
    Server.Serve("/old", {.Status = 302, .Headers = {{"Location", "/new"}}});
    Server.Serve("/new", {"moved"});
    Server.Serve("/trap",
                 {.Status = 302, .Headers = {{"Location", "file://" + (Folders::Data() / "secret").string()}}});
    EXPECT_EQ(SendBlocking({Server.Url("/old")}).Text(), "moved");
    EXPECT_EQ(SendBlocking({Server.Url("/trap")}).Result, HttpResult::ConnectionError);
}

TEST_F(Http, TellsTheKindsOfFailureApart) {
    Server.Serve("/cut", {.Body = "12345678", .How = Delivery::Cut});
    Server.Serve("/garbled", {.Body = "not packed at all", .Headers = {{"Content-Encoding", "gzip"}}});
    Server.Serve("/slow", {.Body = "12345678", .How = Delivery::Stalled});
    Server.Serve("/loop", {.Status = 302, .Headers = {{"Location", "/loop"}}});
    const std::pair<HttpRequest, HttpResult> cases[] = {
        {{Server.Url("/missing")}, HttpResult::ProtocolError},
        {{Server.Url("/loop")}, HttpResult::ConnectionError},
        {{Server.Url("/cut")}, HttpResult::ConnectionError},
        {{Server.Url("/garbled")}, HttpResult::DataProcessingError},
        {{.Url = Server.Url("/slow"), .Timeout = 50ms}, HttpResult::ConnectionError},
        {{.Url = Server.Url("/missing"), .Headers = {{"A", "b\r\nC: d"}}}, HttpResult::ConnectionError},
        {{"http://127.0.0.1:1/"}, HttpResult::ConnectionError},
        {{"http://"}, HttpResult::ConnectionError},
        {{Folders::Data() / "missing"}, HttpResult::ConnectionError},
    };
    for (const auto& [request, result] : cases) {
        const HttpResponse response = Fetch(request);
        EXPECT_EQ(response.Result, result) << request.Url;
        EXPECT_NE(response.Error, "") << request.Url;
        EXPECT_EQ(response.Text(), "") << request.Url;
    }
}

TEST_F(Http, ReadsFilesByPathAndAddress) {
    const auto file = Folders::Data() / "50% #1.txt";
    Files::WriteText(file, "local");
    for (const std::string& url : {file.string(), Uri::Parse(file.string()).AbsoluteUri() + "?ignored=1"}) {
        const HttpResponse response = Fetch({url});
        EXPECT_EQ(response.Text(), "local") << url;
        EXPECT_EQ(response.StatusCode, 0);
    }
}

TEST_F(Http, ReadsNoFileOutsideTheLibrarysOwnFolders) {
    Files::WriteText(Folders::Streaming() / "shipped.json", "{}");
    Files::WriteText(Folders::Persistent() / "kept.json", "{}");
    std::filesystem::create_symlink("/etc/hostname", Folders::Data() / "link");
    std::string climbing = Folders::Data().string();
    for (int up = 0; up < 20; ++up) climbing += "/..";
    for (const std::filesystem::path& file :
         {Folders::Streaming() / "shipped.json", Folders::Persistent() / "kept.json"})
        EXPECT_EQ(Fetch({Uri::Parse(file.string()).AbsoluteUri()}).Text(), "{}") << file;
    for (const std::string& url :
         std::vector<std::string>{"file:///etc/hostname", "/etc/hostname", (Folders::Data() / "link").string(),
                                  climbing + "/etc/hostname"}) {
        const HttpResponse response = Fetch({url});
        EXPECT_EQ(response.Result, HttpResult::ConnectionError) << url;
        EXPECT_EQ(response.Text(), "") << url;
    }
}

TEST_F(Http, RefusesAnAnswerLargerThanItsCeiling) {
    constexpr std::size_t CEILING = 64 * 1024;
    const std::string whole(CEILING, 'x');
    Server.Serve("/whole", {whole});
    Server.Serve("/announced", {whole + "x"});
    Server.Serve("/endless", {.Body = std::string(1000, 'x'), .How = Delivery::Endless});
    BrotliPacker packer(0);
    for (int piece = 0; piece < 256; ++piece) packer.Add(ToBytes(whole));
    Server.Serve("/bomb", {.Body = std::string(AsText(packer.Finish())), .Headers = {{"Content-Encoding", "br"}}});
    HttpHeaders many;
    for (std::size_t field = 0; field <= Limits::MOST_HEADER_FIELDS; ++field) many.Set(fmt::format("X-{}", field), "1");
    Server.Serve("/many", {.Body = "{}", .Headers = many});
    Server.Serve("/long", {.Body = "{}", .Headers = {{"X-Long", std::string(Limits::LARGEST_HEADERS, 'x')}}});

    EXPECT_EQ(Fetch({.Url = Server.Url("/whole"), .LargestBody = CEILING}).Body.size(), CEILING);
    for (const std::string path : {"/announced", "/endless", "/bomb", "/many", "/long"}) {
        const HttpResponse response = Fetch({.Url = Server.Url(path), .LargestBody = CEILING});
        EXPECT_EQ(response.Result, HttpResult::DataProcessingError) << path;
        EXPECT_THAT(response.Error, testing::HasSubstr("larger")) << path;
        EXPECT_EQ(response.Text(), "") << path;
    }
}

/// A figure of the process's memory, in bytes: by default what it holds resident; "VmHWM:" the most that it has held
/// since the last `ForgetPeakMemory`, "VmSize:" all that it has mapped. Signed, as a difference of two may be below 0.
std::int64_t ProcessMemory(std::string_view field = "VmRSS:") {
    std::ifstream file("/proc/self/status");
    const std::string status((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t at = status.find(field);
    return at == status.npos ? 0 : std::stoll(status.substr(at + field.size())) * 1024;
}

void ForgetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

/// Answers every request on a loopback port with the same block again and again, without a length, until the client
/// goes. It sends from the one block that it holds and takes no memory while it does, so that all that the process
/// holds more while an answer comes is the receiver's.
class EndlessSender {
public:
    EndlessSender() : _block(Limits::MEBIBYTE, 'f') {
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
        socklen_t length = sizeof address;
        if (_listener < 0 || bind(_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            listen(_listener, 4) != 0 || getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("No loopback port is free.");
        _port = ntohs(address.sin_port);
        _thread = std::thread([this] { Serve(); });
    }

    ~EndlessSender() {
        // Ends the wait for the next link.
        shutdown(_listener, SHUT_RDWR);
        _thread.join();
        close(_listener);
    }

    std::string Url() const { return fmt::format("http://127.0.0.1:{}/endless", _port); }

private:
    void Serve() const {
        constexpr std::string_view HEAD = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                                          "Connection: close\r\n\r\n";
        for (int link; (link = accept(_listener, nullptr, nullptr)) >= 0; close(link)) {
            std::array<char, 4096> request{};
            std::size_t received = 0;
            while (received < request.size() &&
                   std::string_view(request.data(), received).find("\r\n\r\n") == std::string_view::npos) {
                const ssize_t piece = recv(link, request.data() + received, request.size() - received, 0);
                if (piece <= 0) break;
                received += static_cast<std::size_t>(piece);
            }
            bool isOpen = send(link, HEAD.data(), HEAD.size(), MSG_NOSIGNAL) > 0;
            while (isOpen) isOpen = send(link, _block.data(), _block.size(), MSG_NOSIGNAL) > 0;
        }
    }

    const std::string _block;
    const int _listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int _port = 0;
    std::thread _thread;
};

// An answer without end costs about its ceiling while it comes, in whichever heap the build has, and gives it all back
// to the system once it is refused: a body grown by half at a time held its last two sizes at once, 213 MiB of a
// ceiling of 128, and the heap kept what it had been given.
TEST(HttpBodies, AnAnswerWithoutEndHoldsItsCeilingAtMostAndGivesItBack) {
    const EndlessSender endless;
    constexpr auto CEILING = static_cast<std::int64_t>(Limits::LARGEST_FILM);
    EXPECT_EQ(SendBlocking({.Url = endless.Url(), .LargestBody = 100'000}).Result, HttpResult::DataProcessingError);
    const std::int64_t before = ProcessMemory();
    ForgetPeakMemory();
    for (int attempt = 0; attempt < 2; ++attempt) {
        const HttpResponse response = SendBlocking({.Url = endless.Url(), .LargestBody = Limits::LARGEST_FILM});
        EXPECT_EQ(response.Result, HttpResult::DataProcessingError);
        EXPECT_GT(ProcessMemory("VmHWM:") - before, CEILING / 2) << "the body was not held while it came";
        EXPECT_LT(ProcessMemory("VmHWM:") - before, CEILING + CEILING / 8) << "while it came";
        EXPECT_LT(ProcessMemory() - before, CEILING / 16) << "once it was refused";
    }
    EXPECT_EQ(HttpTransfer::BodyBytesUnderWay(), 0u);
}

// An answer that gives its length is taken into one buffer of that length, which is handed on as it is: a body that
// came in blocks and was copied whole as it ended took its size twice, on the network thread, and where the second did
// not fit the process ended. Here the process may map a film and half as much again, no more.
TEST(HttpBodies, AnAnswerThatGivesItsLengthTakesItOnce) {
    const auto takes = [] {
        const std::filesystem::path film = Folders::Data() / "film.mp4";
        // The process ends without the suite's clean-up.
        const ScopeExit remove([&film] { std::filesystem::remove(film); });
        {
            const std::string piece(Limits::MEBIBYTE, 'f');
            std::ofstream file(film, std::ios::binary);
            for (std::size_t written = 0; written < Limits::LARGEST_FILM; written += piece.size()) file << piece;
        }
        // The network thread and all that it keeps come first.
        if (SendBlocking({.Url = film.string(), .LargestBody = 1000}).Result != HttpResult::DataProcessingError)
            return false;
        const rlimit bound{.rlim_cur = static_cast<rlim_t>(ProcessMemory("VmSize:")) + Limits::LARGEST_FILM * 3 / 2,
                           .rlim_max = RLIM_INFINITY};
        if (setrlimit(RLIMIT_AS, &bound) != 0) return false;
        const HttpResponse response = SendBlocking({.Url = film.string(), .LargestBody = Limits::LARGEST_FILM});
        std::fprintf(stderr, "result %d %s, %zu bytes\n", static_cast<int>(response.Result), response.Error.c_str(),
                     response.Body.size());
        return response.IsSuccess() && response.Body.size() == Limits::LARGEST_FILM &&
               std::ranges::all_of(response.Body, [](std::uint8_t byte) { return byte == 'f'; });
    };
    // A process of its own, whose bound holds no other test.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(takes() ? 0 : 1), testing::ExitedWithCode(0), "");
}

// Each stalled answer is given up after its own time: one bound at a second ends while an earlier one, bound at far
// more than a test may last, still waits.
TEST_F(Http, GivesUpOnAnAnswerThatHasStoppedComing) {
    Server.Serve("/slow", {.Body = "12345678", .How = Delivery::Stalled});
    const auto patient = Make<WebRequest>(HttpRequest{.Url = Server.Url("/slow"), .SlowAnswerTimeout = 1h});
    patient->Send().Forget();
    ASSERT_TRUE(RunUntil([&] { return patient->DownloadProgress() == 0.5f; }));
    const HttpResponse response = Fetch({.Url = Server.Url("/slow"), .SlowAnswerTimeout = 1s});
    EXPECT_EQ(response.Result, HttpResult::ConnectionError);
    EXPECT_EQ(response.Error, "Request timeout");
    EXPECT_FALSE(patient->IsDone());
}

TEST(HttpHeaders, ReplaceAFieldOfAnyCaseInItsPlaceAndStayQuickWhenThereAreMany) {
    HttpHeaders headers{{"Accept", "a"}, {"X-Id", "1"}};
    headers.Set("accept", "b");
    EXPECT_EQ(headers.Fields(), (std::vector<HttpHeaders::Field>{{"accept", "b"}, {"X-Id", "1"}}));
    EXPECT_EQ(headers.Find("ACCEPT"), "b");
    EXPECT_EQ(headers.Find("X-Other"), std::nullopt);

    // A server may send a million lines, which must cost a million steps and not a million squared: the bench times
    // them. Each name is kept once, where it first came, with its last value.
    constexpr int MANY = 200'000;
    HttpHeaders received;
    for (int line = 0; line < MANY; ++line)
        received.Set(fmt::format("X-{}", line % (MANY / 2)), fmt::format("{}", line));
    ASSERT_EQ(received.Fields().size(), std::size_t{MANY / 2});
    EXPECT_EQ(received.Fields().front(), (HttpHeaders::Field{"X-0", fmt::format("{}", MANY / 2)}));
    EXPECT_EQ(received.Find("x-99999"), fmt::format("{}", MANY - 1));
}

TEST_F(Http, FramesGoOnWhileAnAnswerArrives) {
    Task<> sending;
    const auto request = StartStalled(sending);
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(HttpTransfer::BodyBytesUnderWay(), 8u) << "the length that the answer gave is not its room at once";
    Server.Release();
    Await(sending);
    EXPECT_EQ(request->Response().Text(), "12345678");
}

TEST_F(Http, AbortAndCancellationEndTheRequestAtOnce) {
    Task<> aborted;
    Task<> cancelled;
    const CancellationTokenSource source;
    const auto first = StartStalled(aborted);
    const auto second = StartStalled(cancelled, source.Token());
    first->Abort();
    source.Cancel();
    EXPECT_EQ(aborted.Status(), TaskStatus::Succeeded);
    EXPECT_EQ(cancelled.Status(), TaskStatus::Canceled);
    EXPECT_TRUE(RunUntil([] { return !FrameLoop::HasBackgroundWork(); }));
    RunFrames();
    for (const auto& request : {first, second}) EXPECT_EQ(request->Response().Error, "Request aborted");
}

// Asking for the library's folders creates them: a request given up before the network thread came to it, by a run that
// may be deleting them, must not ask.
TEST(HttpTransfers, ARequestAbortedBeforeItStartsTouchesNoFolder) {
    const std::filesystem::path film = Folders::Data() / "film.mp4";
    Files::WriteText(film, "film");
    const std::filesystem::path gone = Folders::Data() / "gone";
    Folders::SetRoot(gone);
    // The completion of a request that fails at once holds the network thread until the next one has been given up.
    std::promise<void> release;
    HttpTransfer::Start({.Url = "http://127.0.0.1:1/", .Headers = {{"A", "b\r\nC: d"}}},
                        [held = release.get_future().share()](const HttpResponse&) { held.wait(); });
    const auto ended = std::make_shared<std::promise<HttpResponse>>();
    HttpTransfer::Start({film.string()}, [ended](HttpResponse response) {
        ended->set_value(std::move(response));
    })->Abort();
    release.set_value();
    std::future<HttpResponse> response = ended->get_future();
    ASSERT_EQ(response.wait_for(120s), std::future_status::ready);
    EXPECT_EQ(response.get().Error, "Request aborted");
    EXPECT_FALSE(Files::DirectoryExists(gone));
}

TEST_F(Http, AClientResolvesAgainstItsBaseAndSendsItsDefaultHeaders) {
    Server.Serve("/api/items", {"items"});
    const HttpClient client(Server.Url("/deep/base/"));
    client.SetDefaultHeader("X-Key", "one");
    client.SetDefaultHeader("x-key", "two");
    const struct {
        std::string Address;
        std::string Target;
    } cases[] = {
        {"/api/items?a=1", "/api/items?a=1"},
        {"../../api/items", "/api/items"},
        {"items", "/deep/base/items"},
        {Server.Url("/api/items#part"), "/api/items"},
    };
    for (const auto& [address, target] : cases) {
        const HttpResponse response = Await(client.GetAsync(address));
        EXPECT_EQ(Server.Requests().back().Target, target) << address;
        EXPECT_EQ(Server.Requests().back().Headers.Find("X-Key"), "two");
        EXPECT_EQ(response.StatusCode, target == "/deep/base/items" ? 404 : 200) << address;
    }
    client.RemoveDefaultHeader("X-KEY");
    Await(client.GetAsync("/api/items"));
    EXPECT_EQ(Server.Requests().back().Headers.Find("X-Key"), std::nullopt);

    EXPECT_THROW(Await(client.GetAsync("file:///etc/hostname")), ArgumentException);
    EXPECT_THROW(Await(HttpClient().GetAsync("/api/items")), ArgumentException);
    EXPECT_THROW(HttpClient("no address"), FormatException);
    EXPECT_THROW(Await(client.GetAsync("http://127.0.0.1:1/")), HttpRequestException);
    client.Dispose();
    EXPECT_THROW(Await(client.GetAsync("/api/items")), ObjectDisposedException);
    EXPECT_EQ(Server.CountOf("/api/items"), 4);
}

} // namespace
} // namespace Engine
