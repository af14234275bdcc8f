#pragma once
// The persistent key-value store: text keys, 32-bit integer values. Values are read once, at the
// open, and kept in memory; writes return at once and reach the disk on a thread of their own, in
// order, within moments (later while another program holds the file). Nothing here waits on the disk
// except flush.
#include <chrono>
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
    // Waits at most `limit` until every write so far is on disk; false when they are not (yet). Closing
    // the store flushes too.
    virtual bool flush(std::chrono::milliseconds limit) { return true; }
};

// SQLite in `folder`/settings.sqlite3. A missing folder is created. A store locked by another program is
// waited on for up to busyTimeoutMs at the open; later writes wait in the background as long as it
// takes. A damaged file (or one whose prefs table has other columns or column types) is moved aside
// under a new name (never deleted or replaced), logged, and a fresh store is started. A store that
// stays busy at the open, or cannot be written at all, is left untouched and the settings live in
// memory for this run, so the game still starts.
std::unique_ptr<SettingsStore> openSqliteSettingsStore(const std::string& folder, int busyTimeoutMs = 3000);
// For a data folder that cannot be written: the values of `folder`/settings.sqlite3 as they are (none
// when it is missing or unreadable), changed in memory for this run only; the file is never touched.
std::unique_ptr<SettingsStore> openSettingsSnapshot(const std::string& folder);

// The store as game code reads it; backed by the current engine's SettingsStore service.
class Prefs {
public:
    static int32_t getInt(std::string_view key, int32_t fallback = 0);
    static void setInt(std::string_view key, int32_t value);
    static bool hasKey(std::string_view key);
    static bool flush(std::chrono::milliseconds limit);
};

}  // namespace engine
