/*
 * Keeps each ViewWatcher in its roster from construction until destruction, whether enabled or
 * not.
 */
#include "platform/render/view_watcher.h"

#include "platform/render/roster.h"

namespace engine {

ViewWatcher::ViewWatcher() {
    Roster<ViewWatcher>::add(this);
}

ViewWatcher::~ViewWatcher() {
    Roster<ViewWatcher>::remove(this);
}

}  // namespace engine
