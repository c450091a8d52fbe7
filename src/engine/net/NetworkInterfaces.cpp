/*
 * Walks the list that getifaddrs allocates once for the addresses of interfaces that are up, and
 * again for each address found, to read the interface's hardware type from its link-layer entry.
 */
#include "engine/net/NetworkInterfaces.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netdb.h>
#include <netpacket/packet.h>

#include <memory>

namespace Engine {
namespace {

bool IsOfFamily(const ifaddrs& entry, int family) { return entry.ifa_addr && entry.ifa_addr->sa_family == family; }

// An interface has a separate entry per address, and its hardware type stands in the AF_PACKET
// one; without such an entry the answer is false.
bool IsEthernet(const ifaddrs* all, std::string_view name) {
    for (const ifaddrs* entry = all; entry; entry = entry->ifa_next) {
        if (entry->ifa_name != name || !IsOfFamily(*entry, AF_PACKET)) continue;
        const auto hardware = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr)->sll_hatype;
        return hardware == ARPHRD_ETHER || hardware == ARPHRD_IEEE80211;
    }
    return false;
}

} // namespace

std::vector<InterfaceAddress> InterfaceAddresses(AddressFamily family) {
    ifaddrs* all = nullptr;
    if (getifaddrs(&all) != 0) return {};
    const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> owner(all, freeifaddrs);

    const bool isVersion4 = family == AddressFamily::IPv4;
    std::vector<InterfaceAddress> addresses;
    for (const ifaddrs* entry = all; entry; entry = entry->ifa_next) {
        if (!(entry->ifa_flags & IFF_UP) || !IsOfFamily(*entry, isVersion4 ? AF_INET : AF_INET6)) continue;
        char text[NI_MAXHOST];
        const socklen_t size = isVersion4 ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
        // NI_NUMERICHOST formats the address without a name lookup; a link-local IPv6 address may
        // carry its scope, as in fe80::1%wlan0.
        if (getnameinfo(entry->ifa_addr, size, text, sizeof text, nullptr, 0, NI_NUMERICHOST) != 0) continue;
        addresses.push_back({text, (entry->ifa_flags & IFF_LOOPBACK) != 0, IsEthernet(all, entry->ifa_name)});
    }
    return addresses;
}

} // namespace Engine
