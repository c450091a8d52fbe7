#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/async/Time.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/text/Guid.h"

extern "C" {

[[gnu::visibility("default")]] const char* __asan_default_options() {
    return "malloc_context_size=12:quarantine_size_mb=64:handle_abort=1";
}

[[gnu::visibility("default")]] const char* __ubsan_default_options() { return "print_stacktrace=1"; }

[[gnu::visibility("default")]] const char* __lsan_default_options() { return "print_suppressions=0"; }

/// Drivers and font caches keep memory until the process ends.
[[gnu::visibility("default")]] const char* __lsan_default_suppressions() {
    return "leak:_dri.so\nleak:libEGL_mesa\nleak:libLLVM\nleak:libfontconfig\n";
}
}

int main(int argumentCount, char** arguments) {
    testing::InitGoogleMock(&argumentCount, arguments);
    Engine::Time::Simulate();

    const auto root = std::filesystem::temp_directory_path() / ("quda-test-" + Engine::Guid::NewGuid().ToString());
    Engine::Folders::SetRoot(root);
    Engine::Folders::SetStreaming(root / "streaming");
    Engine::Folders::SetDesktop(root / "desktop");
    const int result = RUN_ALL_TESTS();
    Engine::Files::DeleteDirectory(root);
    return result;
}
