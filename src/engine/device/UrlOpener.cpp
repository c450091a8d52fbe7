/*
 * Passes web addresses to a replaceable opener, by default one that starts a desktop program.
 * UrlOpener::Open parses and filters the address, then calls the opener that is current at that
 * moment. Use may swap it from another thread, as both take the same lock.
 */
#include "engine/device/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/text/Uri.h"

extern char** environ;

namespace Engine {
namespace {

/// Starts xdg-open with the address as its only argument, and reaps it when it ends.
class DesktopOpener final : public IUrlOpener {
public:
    bool Open(const std::string& url) override {
        std::string program = "xdg-open";
        // The argument array needs writable strings, hence the copies. The child gets its own, so
        // these may end with the call.
        std::string argument = url;
        char* arguments[] = {program.data(), argument.data(), nullptr};
        pid_t child = 0;
        if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ) != 0) return false;
        // Waiting blocks until the child ends, so a detached thread does it; unreaped, the child
        // would stay a zombie. True therefore means started, not that a page appeared.
        std::thread([child] {
            int status = 0;
            waitpid(child, &status, 0);
        }).detach();
        return true;
    }
};

struct Chosen {
    std::mutex Lock;
    std::shared_ptr<IUrlOpener> Opener = std::make_shared<DesktopOpener>();
};

Chosen& TheChoice() {
    // Never destroyed, so it can still be used while other statics are torn down.
    static auto* const chosen = new Chosen;
    return *chosen;
}

} // namespace

bool UrlOpener::Open(std::string_view url) {
    const auto address = Uri::TryParse(url);
    if (!address || (address->Scheme != "http" && address->Scheme != "https") || address->Host.empty()) {
        Log::Warning("Only web addresses are opened, not '" + std::string(url) + "'.");
        return false;
    }
    std::shared_ptr<IUrlOpener> opener;
    {
        const std::lock_guard lock(TheChoice().Lock);
        // The copy keeps the opener alive if Use replaces it meanwhile, and lets it run without
        // holding the lock.
        opener = TheChoice().Opener;
    }
    return opener->Open(address->AbsoluteUri());
}

void UrlOpener::Use(std::shared_ptr<IUrlOpener> opener) {
    const std::lock_guard lock(TheChoice().Lock);
    TheChoice().Opener = opener ? std::move(opener) : std::make_shared<DesktopOpener>();
}

} // namespace Engine
