#pragma once

#include <string>
#include <vector>

namespace Engine {

enum class AddressFamily { IPv4, IPv6 };

/// A unicast address of one of the device's network interfaces.
struct InterfaceAddress {
    std::string Address;
    bool IsLoopback = false;
    /// Wired or wireless, as opposed to a tunnel or a mobile link.
    bool IsEthernet = false;
};

/// The addresses of the interfaces that are up, in the system's order.
std::vector<InterfaceAddress> InterfaceAddresses(AddressFamily family);

} // namespace Engine
