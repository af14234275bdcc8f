#include "game/hub/StoredKeys.h"

#include "platform/core/settings_store.h"

int32_t StoredKey::read() const {
    return engine::Prefs::getInt(name_, fallback_);
}

void StoredKey::write(int32_t value) const {
    engine::Prefs::setInt(name_, value);
}
