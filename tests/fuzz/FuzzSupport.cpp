/*
 * Sets up a fuzzing process before its first input and hands the targets their text view and
 * scratch folder. libFuzzer calls the initializer once, which runs Prepare; the folder it picks is
 * kept in a file-wide path that Scratch and the clean-up at exit both read.
 */
#include "fuzz/FuzzSupport.h"

#include "engine/async/Time.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/text/Guid.h"

extern "C" {

// The sanitizer runtime finds this by its exact name. With handle_abort=1, a target's own
// std::abort is reported with a stack too.
[[gnu::visibility("default")]] const char* __asan_default_options() { return "malloc_context_size=12:handle_abort=1"; }

[[gnu::visibility("default")]] const char* __ubsan_default_options() { return "print_stacktrace=1"; }

[[gnu::visibility("default")]] int LLVMFuzzerInitialize(int*, char***) {
    Fuzzing::Prepare();
    return 0;
}
}

namespace Fuzzing {
namespace {

// Most inputs are rejected, and each rejection is logged; printing them all would bury the findings.
void Discard(const Engine::LogEntry&) {}

std::filesystem::path root;

void RemoveRoot() { Engine::Files::DeleteDirectory(root); }

} // namespace

void Prepare() {
    Engine::Time::Simulate();
    Engine::Log::MessageReceived() += Discard;
    root = std::filesystem::temp_directory_path() / ("quda-fuzz-" + Engine::Guid::NewGuid().ToString());
    Engine::Folders::SetRoot(root);
    Engine::Folders::SetStreaming(root / "streaming");
    std::filesystem::create_directories(Scratch());
    // Registered after root was constructed, so it runs before root is destroyed.
    std::atexit(RemoveRoot);
}

std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

const std::filesystem::path& Scratch() {
    // Fixed by the first call, so root must be set by then; earlier, it would stay the relative
    // path "scratch".
    static const std::filesystem::path folder = root / "scratch";
    return folder;
}

} // namespace Fuzzing
