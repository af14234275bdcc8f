/*
 * Passes reads and writes to the platform's preferences by name; the range is checked on reading
 * only, so write stores any value as given.
 */
#include "game/hub/StoredKeys.h"

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/core/settings_store.h"

int32_t StoredKey::read() const {
    int32_t value = engine::Prefs::getInt(name_, fallback_);
    // Both bounds are allowed: with a range of 5..20, 5 and 20 are returned and 21 gives the
    // default.
    if (value >= lowest_ && value <= highest_) return value;
    engine::Log::warning(fmt::format("Stored '{}' = {} is outside {}..{}; using the default {}", name_, value,
                                     lowest_, highest_, fallback_));
    return fallback_;
}

bool StoredKey::stored() const {
    return engine::Prefs::hasKey(name_);
}

void StoredKey::write(int32_t value) const {
    engine::Prefs::setInt(name_, value);
}
