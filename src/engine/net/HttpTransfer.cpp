#include "engine/net/HttpTransfer.h"

#include <curl/curl.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <list>
#include <mutex>
#include <thread>

#include "engine/core/Limits.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/text/Format.h"
#include "engine/text/Strings.h"
#include "engine/text/Uri.h"

namespace Engine {
namespace {

/// A line break would let a value add fields, or a whole request, of its own.
bool IsOneLine(std::string_view text) { return text.find_first_of(std::string_view("\r\n\0", 3)) == text.npos; }

constexpr const char* ABORTED = "Request aborted";
constexpr const char* NO_MEMORY = "There is no memory for the answer's body";

long Milliseconds(Seconds time) { return static_cast<long>(std::ceil(time.count() * 1000)); }

/// Whether the path, its links followed, lies within a folder that the library names itself: a document or an answer
/// from outside that names any other file must not have it read.
bool IsLibraryFile(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path file = std::filesystem::canonical(path, error);
    if (error) return false;
    const std::filesystem::path folders[] = {Folders::Data(), Folders::Persistent(), Folders::TemporaryCache(),
                                             Folders::Streaming(), AssetPath()};
    return std::ranges::any_of(folders, [&](const std::filesystem::path& folder) {
        std::filesystem::path root = std::filesystem::weakly_canonical(folder, error);
        if (error || root.empty()) return false;
        if (!root.has_filename()) root = root.parent_path();
        const auto [end, rest] = std::ranges::mismatch(root, file);
        return end == root.end() && rest != file.end();
    });
}

std::optional<Uri> AddressOf(const std::string& url) {
    if (url.empty() || Strings::Contains(url, "://")) return Uri::TryParse(url);
    std::error_code error;
    return Uri::TryParse(std::filesystem::absolute(url, error).string());
}

/// The room that the bodies of all answers under way take together, so that many hostile answers at once cannot
/// take more than a few can.
class BodyRoom {
public:
    /// False when that much more would not fit. A request whose own ceiling is larger may fill the room that far.
    static bool Take(std::size_t bytes, std::size_t ownCeiling) {
        const std::size_t room = std::max(Limits::LARGEST_BODIES_UNDER_WAY, ownCeiling);
        std::size_t taken = _taken.load();
        do {
            if (bytes > room || taken > room - bytes) return false;
        } while (!_taken.compare_exchange_weak(taken, taken + bytes));
        return true;
    }

    static void Give(std::size_t bytes) { _taken -= bytes; }
    static std::size_t Taken() { return _taken; }

private:
    static inline std::atomic<std::size_t> _taken = 0;
};

/// A body as it arrives. Where the answer gives its length, the body comes in one buffer reserved at that length once,
/// which is handed on as it is. Otherwise a small one comes in a buffer that grows, and a larger one past that in
/// blocks that it maps from the system itself. Growing never copies what came, so a body costs about its own size while
/// it comes, where a buffer grown by half held the old and the new at once; and a refused one gives its blocks back to
/// the system at once, where a heap would keep what it was given for a large body of one thread, and take its pattern
/// as the size to keep heaps of for the whole process.
class ArrivingBody {
public:
    /// Up to this much of a body without a length comes in the buffer: most answers are documents of a few kilobytes.
    static constexpr std::size_t FIRST = 256 * Limits::KIBIBYTE;
    static constexpr std::size_t BLOCK = Limits::MEBIBYTE;

    std::size_t Size() const { return _size; }
    /// Before the first byte: the whole body, of that length, comes in the buffer.
    void Expect(std::size_t length) {
        if (_size > 0) return;
        _firstSize = length;
        _isExpected = true;
    }
    /// What it would hold with that many more bytes.
    std::size_t ReservedFor(std::size_t more) const {
        const std::size_t size = _size + more;
        if (size <= _firstSize) {
            if (_isExpected) return _firstSize;
            if (size <= _first.capacity()) return _first.capacity();
            return std::min(std::max(size, _first.capacity() * 2), _firstSize);
        }
        return _firstSize + (size - _firstSize + BLOCK - 1) / BLOCK * BLOCK;
    }

    /// Throws `std::bad_alloc` when there is no memory for the bytes.
    void Append(ByteView bytes) {
        const std::size_t intoFirst = std::min(bytes.size(), _firstSize - std::min(_size, _firstSize));
        if (intoFirst > 0) {
            _first.reserve(ReservedFor(intoFirst));
            _first.insert(_first.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(intoFirst));
            _size += intoFirst;
            bytes = bytes.subspan(intoFirst);
        }
        while (!bytes.empty()) {
            const std::size_t offset = (_size - _firstSize) % BLOCK;
            if (offset == 0) _blocks.push_back(MapBlock());
            const std::size_t piece = std::min(bytes.size(), BLOCK - offset);
            std::ranges::copy(bytes.first(piece), _blocks.back().get() + offset);
            _size += piece;
            bytes = bytes.subspan(piece);
        }
    }

    /// The whole body in one: the buffer itself where there are no blocks, or else a copy, each block given back as
    /// soon as it is copied. Throws `std::bad_alloc` when there is no memory for the copy, and then holds the body
    /// still.
    Bytes Take() {
        if (_blocks.empty()) return std::exchange(*this, {})._first;
        Bytes whole;
        whole.reserve(_size);
        whole.insert(whole.end(), _first.begin(), _first.end());
        _first = Bytes();
        for (auto& block : _blocks) {
            const std::size_t piece = std::min(BLOCK, _size - whole.size());
            whole.insert(whole.end(), block.get(), block.get() + piece);
            block.reset();
        }
        *this = {};
        return whole;
    }

private:
    struct Unmap {
        void operator()(std::uint8_t* block) const { munmap(block, BLOCK); }
    };
    using Block = std::unique_ptr<std::uint8_t, Unmap>;

    static Block MapBlock() {
        void* block = mmap(nullptr, BLOCK, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED) throw std::bad_alloc();
        return Block(static_cast<std::uint8_t*>(block));
    }

    Bytes _first;
    /// The most that `_first` takes before the blocks begin.
    std::size_t _firstSize = FIRST;
    bool _isExpected = false;
    std::vector<Block> _blocks;
    std::size_t _size = 0;
};

/// One request and its curl handle; it belongs to the network thread.
class Exchange {
public:
    Exchange(std::shared_ptr<HttpTransfer> transfer, HttpRequest request, HttpTransfer::Completion completion)
        : _transfer(std::move(transfer)), _request(std::move(request)), _completion(std::move(completion)) {
        if (_request.LargestBody == 0) _request.LargestBody = Limits::LARGEST_BODY;
        if (!_request.SlowAnswerTimeout) _request.SlowAnswerTimeout = Limits::SLOW_ANSWER_TIMEOUT;
    }

    ~Exchange() { BodyRoom::Give(std::exchange(_room, 0)); }

    CURL* Easy() const { return _easy.get(); }
    bool IsAborted() const { return _transfer->IsAborted(); }

    /// Gives the reason why the request cannot be sent, if there is one.
    std::optional<std::string> Prepare() {
        const auto address = AddressOf(_request.Url);
        if (!address) return "Malformed URL";
        if (address->IsFile() && !Files::Exists(address->LocalPath())) return "File not found";
        if (address->IsFile() && !IsLibraryFile(address->LocalPath())) return "Not a file of the library's own";
        if (!IsOneLine(_request.Method) || !SetHeaders()) return "Invalid request header";

        Set(CURLOPT_URL, address->AbsoluteUri().c_str());
        Set(CURLOPT_PROTOCOLS_STR, address->IsFile() ? "file" : "http,https");
        Set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        Set(CURLOPT_FOLLOWLOCATION, 1L);
        Set(CURLOPT_MAXREDIRS, Limits::MOST_REDIRECTS);
        Set(CURLOPT_ACCEPT_ENCODING, "");
        Set(CURLOPT_NOSIGNAL, 1L);
        Set(CURLOPT_TIMEOUT_MS, Milliseconds(_request.Timeout));
        // Only a size that the answer announces, and which a HEAD does not fetch; the body is counted as it arrives.
        if (_request.Method != "HEAD") Set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(_request.LargestBody));
        if (const Seconds slow = *_request.SlowAnswerTimeout; slow > Seconds(0)) {
            Set(CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(Limits::SLOWEST_BYTES_PER_SECOND));
            Set(CURLOPT_LOW_SPEED_TIME, std::max(1L, std::lround(slow.count())));
        }
        if (address->Host == "localhost" || address->Host == "127.0.0.1") Set(CURLOPT_NOPROXY, "*");
        Set(CURLOPT_WRITEFUNCTION, &OnBody);
        Set(CURLOPT_WRITEDATA, this);
        Set(CURLOPT_HEADERFUNCTION, &OnHeader);
        Set(CURLOPT_HEADERDATA, this);
        Set(CURLOPT_XFERINFOFUNCTION, &OnProgress);
        Set(CURLOPT_XFERINFODATA, this);
        Set(CURLOPT_NOPROGRESS, 0L);
        SetMethod();
        return std::nullopt;
    }

    void Finish(CURLcode code) {
        long status = 0;
        curl_easy_getinfo(Easy(), CURLINFO_RESPONSE_CODE, &status);
        _response.StatusCode = static_cast<int>(status);
        if (_excess)
            Fail(*_excess, HttpResult::DataProcessingError);
        else if (code == CURLE_FILESIZE_EXCEEDED)
            Fail(TooLarge("body"), HttpResult::DataProcessingError);
        else if (code == CURLE_OPERATION_TIMEDOUT)
            Fail("Request timeout");
        else if (code == CURLE_BAD_CONTENT_ENCODING)
            Fail(curl_easy_strerror(code), HttpResult::DataProcessingError);
        else if (code != CURLE_OK)
            Fail(curl_easy_strerror(code));
        else if (status >= 400)
            Complete(HttpResult::ProtocolError, _statusLine);
        else
            Complete(HttpResult::Success, {});
    }

    void Fail(std::string error, HttpResult result = HttpResult::ConnectionError) {
        // Half a body must not be taken for content, nor kept: a refused one may be as large as its ceiling, and its
        // room counts as free from now on.
        _body = {};
        Complete(result, std::move(error));
    }

private:
    void Set(CURLoption option, auto value) { curl_easy_setopt(Easy(), option, value); }

    void AddHeaderLine(const std::string& line) { _headers.reset(curl_slist_append(_headers.release(), line.c_str())); }

    bool SetHeaders() {
        for (const auto& [name, value] : _request.Headers.Fields()) {
            if (!IsOneLine(name) || !IsOneLine(value)) return false;
            AddHeaderLine(value.empty() ? fmt::format("{};", name) : fmt::format("{}: {}", name, value));
        }
        if (HasBody() && !_request.Headers.Find("Content-Type"))
            AddHeaderLine("Content-Type: application/octet-stream");
        AddHeaderLine("Expect:");
        Set(CURLOPT_HTTPHEADER, _headers.get());
        return true;
    }

    bool HasBody() const { return _request.Method == "POST" || !_request.Body.empty(); }

    void SetMethod() {
        if (HasBody()) {
            Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(_request.Body.size()));
            Set(CURLOPT_POSTFIELDS, _request.Body.empty() ? "" : AsText(_request.Body).data());
        }
        if (_request.Method == "HEAD")
            Set(CURLOPT_NOBODY, 1L);
        else if (_request.Method != (HasBody() ? "POST" : "GET"))
            Set(CURLOPT_CUSTOMREQUEST, _request.Method.c_str());
    }

    void Complete(HttpResult result, std::string error) {
        // The body is the receiver's from now on.
        try {
            _response.Body = _body.Take();
        } catch (const std::bad_alloc&) {
            _body = {};
            result = HttpResult::DataProcessingError;
            error = NO_MEMORY;
        }
        BodyRoom::Give(std::exchange(_room, 0));
        _response.Result = result;
        _response.Error = std::move(error);
        _completion(std::move(_response));
    }

    /// Gives the body its whole room and buffer before its first byte where the answer tells its length, which a
    /// content encoding would not be. Where the room is short, the body takes it as it comes, as one without a length.
    void ExpectAnnouncedLength() {
        curl_off_t length = -1;
        curl_easy_getinfo(Easy(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        if (length <= 0 || static_cast<std::uint64_t>(length) > _request.LargestBody ||
            _response.Headers.Find("Content-Encoding"))
            return;
        const auto expected = static_cast<std::size_t>(length);
        if (expected > _room && !BodyRoom::Take(expected - _room, _request.LargestBody)) return;
        _room = std::max(_room, expected);
        _body.Expect(expected);
    }

    std::string TooLarge(std::string_view part) const {
        return Format("The answer's {0} is larger than {1} bytes", part, _request.LargestBody);
    }

    /// A count other than the size given makes curl end the transfer.
    static constexpr std::size_t REFUSED = 0;

    static std::size_t OnBody(const char* data, std::size_t, std::size_t size, Exchange* exchange) {
        ArrivingBody& body = exchange->_body;
        const std::size_t ceiling = exchange->_request.LargestBody;
        if (size > ceiling - body.Size()) {
            exchange->_excess = exchange->TooLarge("body");
            return REFUSED;
        }
        if (body.Size() == 0) exchange->ExpectAnnouncedLength();
        // Only into room that is free, and never counted past the ceiling.
        const std::size_t room = std::min(body.ReservedFor(size), ceiling);
        if (room > exchange->_room) {
            if (!BodyRoom::Take(room - exchange->_room, ceiling)) {
                exchange->_excess = Format("The answers under way are larger than {0} bytes together",
                                           Limits::LARGEST_BODIES_UNDER_WAY);
                return REFUSED;
            }
            exchange->_room = room;
        }
        try {
            body.Append(AsBytes({data, size}));
        } catch (const std::bad_alloc&) {
            exchange->_excess = NO_MEMORY;
            return REFUSED;
        }
        return size;
    }

    static std::size_t OnHeader(const char* data, std::size_t, std::size_t size, Exchange* exchange) {
        const std::string_view line = Strings::TrimView({data, size});
        if (line.starts_with("HTTP/")) {
            // Each answer of a chain of redirects has headers of its own.
            exchange->_statusLine = line;
            exchange->_response.Headers = {};
            exchange->_headerBytes = 0;
            exchange->_headerFields = 0;
            return size;
        }
        const std::size_t colon = line.find(':');
        exchange->_headerBytes += size;
        exchange->_headerFields += colon != line.npos;
        if (exchange->_headerFields > Limits::MOST_HEADER_FIELDS || exchange->_headerBytes > Limits::LARGEST_HEADERS) {
            exchange->_excess = Format("The answer's header is larger than {0} bytes or {1} fields",
                                       Limits::LARGEST_HEADERS, Limits::MOST_HEADER_FIELDS);
            return REFUSED;
        }
        if (colon != line.npos)
            exchange->_response.Headers.Set(std::string(line.substr(0, colon)), Strings::Trim(line.substr(colon + 1)));
        return size;
    }

    static int OnProgress(Exchange* exchange, curl_off_t toReceive, curl_off_t received, curl_off_t toSend,
                          curl_off_t sent) {
        if (toReceive > 0) exchange->_transfer->DownloadProgress = static_cast<float>(received) / toReceive;
        if (toSend > 0) exchange->_transfer->UploadProgress = static_cast<float>(sent) / toSend;
        return 0;
    }

    std::shared_ptr<HttpTransfer> _transfer;
    HttpRequest _request;
    HttpTransfer::Completion _completion;
    HttpResponse _response;
    ArrivingBody _body;
    std::string _statusLine;
    std::size_t _headerBytes = 0;
    std::size_t _headerFields = 0;
    /// Why the answer was refused for its size.
    std::optional<std::string> _excess;
    /// What the body has taken of the `BodyRoom`.
    std::size_t _room = 0;
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> _headers{nullptr, curl_slist_free_all};
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> _easy{curl_easy_init(), curl_easy_cleanup};
};

/// Runs every request of the process, side by side, over shared connections.
class NetworkThread {
public:
    static NetworkThread& Instance() {
        static NetworkThread instance;
        return instance;
    }

    void Add(std::shared_ptr<HttpTransfer> transfer, HttpRequest request, HttpTransfer::Completion completion) {
        {
            const std::lock_guard lock(_lock);
            if (!_isStopping) {
                _waiting.emplace_back(std::move(transfer), std::move(request), std::move(completion));
                Wake();
                return;
            }
        }
        completion({.Result = HttpResult::ConnectionError, .Error = ABORTED});
    }

    void Wake() { curl_multi_wakeup(_multi); }

    /// Returns once the thread has ended; what was under way is dropped without its completion.
    void Stop() {
        {
            const std::lock_guard lock(_lock);
            if (_isStopping) return;
            _isStopping = true;
        }
        Wake();
        _thread.join();
        for (const Exchange& exchange : _running) curl_multi_remove_handle(_multi, exchange.Easy());
        _running.clear();
        _waiting.clear();
    }

private:
    NetworkThread() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        _multi = curl_multi_init();
        _thread = std::thread(&NetworkThread::Run, this);
    }

    ~NetworkThread() {
        Stop();
        curl_multi_cleanup(_multi);
    }

    void Run() {
        constexpr int LONGEST_SLEEP_MS = 60'000;
        while (!_isStopping) {
            StartWaiting();
            DropAborted();
            int active = 0;
            curl_multi_perform(_multi, &active);
            FinishDone();
            curl_multi_poll(_multi, nullptr, 0, LONGEST_SLEEP_MS, nullptr);
        }
    }

    std::list<Exchange> TakeWaiting() {
        const std::lock_guard lock(_lock);
        return std::exchange(_waiting, {});
    }

    void StartWaiting() {
        std::list<Exchange> arrived = TakeWaiting();
        arrived.remove_if([&](Exchange& exchange) {
            // An aborted request is not prepared: that reads the file system, and asking for the library's folders
            // creates them, where whoever gave the request up may be deleting them.
            const std::optional<std::string> obstacle = exchange.IsAborted() ? ABORTED : exchange.Prepare();
            if (obstacle)
                exchange.Fail(*obstacle);
            else
                curl_multi_add_handle(_multi, exchange.Easy());
            return obstacle.has_value();
        });
        _running.splice(_running.end(), arrived);
    }

    void DropAborted() {
        _running.remove_if([&](Exchange& exchange) {
            if (!exchange.IsAborted()) return false;
            curl_multi_remove_handle(_multi, exchange.Easy());
            exchange.Fail(ABORTED);
            return true;
        });
    }

    void FinishDone() {
        int remaining = 0;
        while (const CURLMsg* message = curl_multi_info_read(_multi, &remaining)) {
            const auto exchange = std::ranges::find(_running, message->easy_handle, &Exchange::Easy);
            const CURLcode code = message->data.result;
            curl_multi_remove_handle(_multi, exchange->Easy());
            exchange->Finish(code);
            _running.erase(exchange);
        }
    }

    CURLM* _multi = nullptr;
    std::mutex _lock;
    std::list<Exchange> _waiting;
    std::list<Exchange> _running;
    std::atomic<bool> _isStopping = false;
    std::thread _thread;
};

} // namespace

std::shared_ptr<HttpTransfer> HttpTransfer::Start(HttpRequest request, Completion completion) {
    auto transfer = std::make_shared<HttpTransfer>();
    NetworkThread::Instance().Add(transfer, std::move(request), std::move(completion));
    return transfer;
}

std::size_t HttpTransfer::BodyBytesUnderWay() { return BodyRoom::Taken(); }

void HttpTransfer::StopAll() { NetworkThread::Instance().Stop(); }

void HttpTransfer::Abort() {
    _isAborted = true;
    NetworkThread::Instance().Wake();
}

} // namespace Engine
