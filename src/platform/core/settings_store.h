#pragma once
// The persistent key-value store: text keys, 32-bit integer values. Each write is committed at once.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual int32_t getInt(std::string_view key, int32_t fallback) const = 0;
    virtual void setInt(std::string_view key, int32_t value) = 0;
    virtual bool hasKey(std::string_view key) const = 0;
};

// SQLite in `folder`/settings.sqlite3. A missing folder is created. A store locked by another program is
// waited on for up to busyTimeoutMs, at the open and at each read or write. A damaged file (or one whose
// prefs table has another shape) is moved aside under a new name (never deleted or replaced), logged,
// and a fresh store is started. A store that stays busy, or cannot be written at all, is left untouched
// and the settings live in memory for this run, so the game still starts.
std::unique_ptr<SettingsStore> openSqliteSettingsStore(const std::string& folder, int busyTimeoutMs = 3000);

// The store as game code reads it; backed by the current engine's SettingsStore service.
class Prefs {
public:
    static int32_t getInt(std::string_view key, int32_t fallback = 0);
    static void setInt(std::string_view key, int32_t value);
    static bool hasKey(std::string_view key);
};

}  // namespace engine
