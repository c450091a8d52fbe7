// What a web server answers, status line, header fields and body, read off a socket as every download of the library
// reads it, and its header fields looked up as the loaders look them up.

#include "engine/net/Http.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/RawServer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace std::chrono_literals;
    static Fuzzing::RawServer server(false);
    server.Answer(std::string(Fuzzing::AsText(data, size)));
    const Engine::HttpResponse response = Engine::SendBlocking(
        {.Url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/answer", .Timeout = Engine::Seconds(5s)});
    for (const char* name : {"Content-Type", "Content-Length", "Location", "ETag", "Last-Modified"})
        response.Headers.Find(name);
    response.Text();
    return 0;
}
