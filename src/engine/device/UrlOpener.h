#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

/// What hands an address to the system's browser. Hosts and tests put their own in place of the desktop's.
class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    /// Gets a checked http or https address, whole; false when it could not be handed on.
    virtual bool Open(const std::string& url) = 0;
};

/// Opens web pages. Only http and https addresses with a host are opened; they go to the opener as one argument in
/// their escaped form, and never through a shell.
namespace UrlOpener {

/// False for any other address, or when the opener fails.
bool Open(std::string_view url);
/// Null brings back the desktop's opener, which starts xdg-open.
void Use(std::shared_ptr<IUrlOpener> opener);

} // namespace UrlOpener
} // namespace Engine
