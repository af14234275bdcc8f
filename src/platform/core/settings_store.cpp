#include "platform/core/settings_store.h"

#include <fmt/format.h>
#include <sqlite3.h>
#include <cassert>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

class SqliteSettingsStore final : public SettingsStore {
public:
    explicit SqliteSettingsStore(sqlite3* db) : db_(db) {
        sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?1", -1, &select_, nullptr);
        sqlite3_prepare_v2(db_,
                           "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           -1, &upsert_, nullptr);
    }
    ~SqliteSettingsStore() override {
        sqlite3_finalize(select_);
        sqlite3_finalize(upsert_);
        sqlite3_close(db_);
    }

    int32_t getInt(std::string_view key, int32_t fallback) const override {
        int32_t value = fallback;
        sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(select_) == SQLITE_ROW) value = sqlite3_column_int(select_, 0);
        sqlite3_reset(select_);
        return value;
    }

    void setInt(std::string_view key, int32_t value) override {
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(upsert_, 2, value);
        if (sqlite3_step(upsert_) != SQLITE_DONE)
            Log::error(fmt::format("settings store: could not write '{}': {}", key, sqlite3_errmsg(db_)));
        sqlite3_reset(upsert_);
    }

    bool hasKey(std::string_view key) const override {
        sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        bool found = sqlite3_step(select_) == SQLITE_ROW;
        sqlite3_reset(select_);
        return found;
    }

private:
    sqlite3* db_;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

// Opens and checks the database; null (with the reason) when it is unusable.
sqlite3* openChecked(const std::string& path, std::string& why) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        why = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return nullptr;
    }
    // FULL: a write that returned is on disk, even if the process is killed right after.
    const char* setup =
        "PRAGMA synchronous = FULL;"
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);";
    char* err = nullptr;
    if (sqlite3_exec(db, setup, nullptr, nullptr, &err) != SQLITE_OK) {
        why = err ? err : sqlite3_errmsg(db);
        sqlite3_free(err);
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_stmt* check = nullptr;
    std::string result;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW)
        result = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    sqlite3_finalize(check);
    if (result != "ok") {
        why = result.empty() ? sqlite3_errmsg(db) : result;
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

}  // namespace

std::unique_ptr<SettingsStore> openSqliteSettingsStore(const std::string& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::string path = (fs::path(folder) / "settings.sqlite3").string();
    std::string why;
    if (sqlite3* db = openChecked(path, why)) return std::make_unique<SqliteSettingsStore>(db);

    auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::string aside = fmt::format("{}.unreadable-{}", path, stamp);
    fs::rename(path, aside, ec);
    for (const char* suffix : {"-journal", "-wal", "-shm"}) fs::rename(path + suffix, aside + suffix, ec);
    Log::error(
        fmt::format("settings store {} could not be used ({}); kept it as {} and started with defaults", path,
                    why, aside));
    if (sqlite3* db = openChecked(path, why)) return std::make_unique<SqliteSettingsStore>(db);

    Log::error(
        fmt::format("settings store {} cannot be created ({}); settings last only for this run", path, why));
    sqlite3* db = openChecked(":memory:", why);
    return std::make_unique<SqliteSettingsStore>(db);
}

namespace {
SettingsStore& store() {
    auto* s = Engine::current().services().get<SettingsStore>();
    assert(s && "the engine has no settings store");
    return *s;
}
}  // namespace

int32_t Prefs::getInt(std::string_view key, int32_t fallback) {
    return store().getInt(key, fallback);
}
void Prefs::setInt(std::string_view key, int32_t value) {
    store().setInt(key, value);
}
bool Prefs::hasKey(std::string_view key) {
    return store().hasKey(key);
}

}  // namespace engine
