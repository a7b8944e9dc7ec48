/*
 * Walks the system's interface list and stops at the first non-loopback interface that is up,
 * running and has an IPv4 or IPv6 address.
 */
#include "platform/web/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace eng {

bool networkReachable() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return false;
    }
    bool reachable = false;
    for (const ifaddrs* i = list; i != nullptr && !reachable; i = i->ifa_next) {
        // An interface may be listed with a null ifa_addr, so that test must precede the sa_family
        // read.
        if (i->ifa_addr == nullptr || (i->ifa_flags & IFF_UP) == 0 ||
            (i->ifa_flags & IFF_RUNNING) == 0 || (i->ifa_flags & IFF_LOOPBACK) != 0) {
            continue;
        }
        const int family = i->ifa_addr->sa_family;
        reachable = family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return reachable;
}

} // namespace eng
