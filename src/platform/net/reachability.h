#pragma once
#include "platform/core/application.h"

namespace engine {

// What the desktop can tell: some network interface other than loopback is up and has an address.
NetworkReachability probeNetworkReachability();

}  // namespace engine
