/*
 * Walks the interface list from getifaddrs() and stops at the first match; a failed query counts
 * as not reachable.
 */
#include "platform/net/reachability.h"

#include <ifaddrs.h>
#include <net/if.h>

namespace engine {

NetworkReachability probeNetworkReachability() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
        const unsigned flags = i->ifa_flags;
        // An entry can lack an address, so ifa_addr is tested too.
        up = i->ifa_addr && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up ? NetworkReachability::ViaLocalArea : NetworkReachability::NotReachable;
}

}  // namespace engine
