#pragma once

#include "host/driver/Driver.h"

namespace QudaHostApp {

/// What a user does, one command a line; docs/bridge.md lists them. Failures are `HostError`s that name the line.
class Script {
public:
    /// Reads every line, so that a mistake in the last is found before the first runs. A product started `together`
    /// is built through that server; the library's simulated one by default.
    explicit Script(const std::string& text, CoBuildingLaunch together = {.UseLocalServer = true});

    void Run(Driver& driver) const;

private:
    struct Line {
        int Number;
        std::function<void(Driver&)> Run;
    };

    std::vector<Line> _lines;
};

} // namespace QudaHostApp
