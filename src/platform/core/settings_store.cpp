#include "platform/core/settings_store.h"

#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>
#include <cassert>
#include <chrono>
#include <map>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSelect = "SELECT value FROM prefs WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";

class SqliteSettingsStore final : public SettingsStore {
public:
    // Takes the database and its two statements, already prepared and checked.
    SqliteSettingsStore(sqlite3* db, sqlite3_stmt* select, sqlite3_stmt* upsert)
        : db_(db), select_(select), upsert_(upsert) {}
    ~SqliteSettingsStore() override {
        sqlite3_finalize(select_);
        sqlite3_finalize(upsert_);
        sqlite3_close(db_);
    }

    // One game owns the data folder, so what this store last read or wrote is what the file holds:
    // reads after the first come from memory (a running mission asks every frame).
    int32_t getInt(std::string_view key, int32_t fallback) const override {
        const Entry entry = lookup(key);
        return entry.holdsInt ? entry.value : fallback;
    }

    void setInt(std::string_view key, int32_t value) override {
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(upsert_, 2, value);
        const bool written = sqlite3_step(upsert_) == SQLITE_DONE;
        if (!written)
            Log::error(fmt::format("settings store: could not write '{}': {}", key, sqlite3_errmsg(db_)));
        sqlite3_reset(upsert_);
        // A failed write leaves the file as it was; the next read asks it again.
        if (written)
            cache_.insert_or_assign(std::string(key), Entry{true, true, value});
        else if (auto it = cache_.find(key); it != cache_.end())
            cache_.erase(it);
    }

    bool hasKey(std::string_view key) const override { return lookup(key).present; }

private:
    struct Entry {
        bool present = false;
        bool holdsInt = false;  // present and a 32-bit whole number
        int32_t value = 0;
    };

    Entry lookup(std::string_view key) const {
        if (auto it = cache_.find(key); it != cache_.end()) return it->second;
        Entry entry;
        sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(select_);
        bool readable = true;
        if (rc == SQLITE_ROW) {
            entry.present = true;
            const int type = sqlite3_column_type(select_, 0);
            const sqlite3_int64 stored = sqlite3_column_int64(select_, 0);
            if (type == SQLITE_INTEGER && stored >= std::numeric_limits<int32_t>::min() &&
                stored <= std::numeric_limits<int32_t>::max()) {
                entry.holdsInt = true;
                entry.value = static_cast<int32_t>(stored);
            } else {
                Log::warning(fmt::format(
                    "settings store: '{}' holds {} ({}), not a 32-bit whole number; reading it as the "
                    "caller's default",
                    key, describe(select_), typeName(type)));
            }
        } else if (rc != SQLITE_DONE) {
            readable = false;
            Log::error(fmt::format("settings store: could not read '{}': {}", key, sqlite3_errmsg(db_)));
        }
        sqlite3_reset(select_);
        // What could not be read is asked again next time instead of being remembered as absent.
        if (readable) cache_.emplace(std::string(key), entry);
        return entry;
    }

    static std::string describe(sqlite3_stmt* row) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        return text ? fmt::format("'{}'", std::string_view(text).substr(0, 40)) : "nothing";
    }
    static const char* typeName(int type) {
        switch (type) {
            case SQLITE_INTEGER:
                return "a whole number";
            case SQLITE_FLOAT:
                return "a fraction";
            case SQLITE_TEXT:
                return "a text";
            case SQLITE_BLOB:
                return "bytes";
            default:
                return "null";
        }
    }

    sqlite3* db_;
    sqlite3_stmt* select_;
    sqlite3_stmt* upsert_;
    mutable std::map<std::string, Entry, std::less<>> cache_;
};

// Why a store could not be opened decides what happens to its file: only a damaged file is set aside;
// one that is merely locked or cannot be written (a full disk) is left as it is.
enum class Failure { None, Busy, Damaged, Other };

Failure classify(int code) {
    switch (code & 0xff) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE:
            return Failure::None;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Failure::Busy;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:  // a schema the store does not know: a "prefs" table of another shape
            return Failure::Damaged;
        default:
            return Failure::Other;
    }
}

struct Opened {
    std::unique_ptr<SettingsStore> store;
    Failure failure = Failure::None;
    std::string why;
};

Opened openChecked(const std::string& path, int busyTimeoutMs) {
    Opened out;
    sqlite3* db = nullptr;
    auto fail = [&](int code, std::string why) {
        out.failure = classify(code) == Failure::None ? Failure::Other : classify(code);
        out.why = std::move(why);
        sqlite3_close_v2(db);
        return std::move(out);
    };
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc, db ? sqlite3_errmsg(db) : "out of memory");
    // Another program (or a backup tool) holding the file for a moment is waited for, not mistaken for
    // damage.
    sqlite3_busy_timeout(db, busyTimeoutMs);
    // FULL: a write that returned is on disk, even if the process is killed right after.
    const char* setup =
        "PRAGMA synchronous = FULL;"
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);";
    char* err = nullptr;
    rc = sqlite3_exec(db, setup, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        std::string why = err ? err : sqlite3_errmsg(db);
        sqlite3_free(err);
        return fail(sqlite3_extended_errcode(db), why);
    }
    sqlite3_stmt* check = nullptr;
    std::string result;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check);
    if (rc == SQLITE_ROW) result = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return fail(rc, sqlite3_errmsg(db));
    if (result != "ok") return fail(SQLITE_CORRUPT, result);
    // Preparing the statements checks the table's shape: a "prefs" of other columns fails here.
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    if (sqlite3_prepare_v2(db, kSelect, -1, &select, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, kUpsert, -1, &upsert, nullptr) != SQLITE_OK) {
        std::string why = fmt::format("the prefs table has another shape ({})", sqlite3_errmsg(db));
        sqlite3_finalize(select);
        return fail(SQLITE_ERROR, why);
    }
    out.store = std::make_unique<SqliteSettingsStore>(db, select, upsert);
    return out;
}

// Moves the damaged file to a name no earlier set-aside file has; never replaces one. Empty when it
// could not be moved.
std::string setAside(const std::string& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return {};
    const auto now = std::chrono::system_clock::now();
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    for (int n = 0; n < 1000; ++n) {
        std::string aside = n == 0 ? fmt::format("{}.unreadable-{}", path, stamp)
                                   : fmt::format("{}.unreadable-{}-{}", path, stamp, n);
        // link() refuses an existing name, where rename() would silently replace it.
        if (::link(path.c_str(), aside.c_str()) != 0) {
            if (errno == EEXIST) continue;
            return {};
        }
        ::unlink(path.c_str());
        for (const char* suffix : {"-journal", "-wal", "-shm"}) fs::rename(path + suffix, aside + suffix, ec);
        return aside;
    }
    return {};
}

std::unique_ptr<SettingsStore> inMemory() {
    return openChecked(":memory:", 0).store;
}

}  // namespace

std::unique_ptr<SettingsStore> openSqliteSettingsStore(const std::string& folder, int busyTimeoutMs) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string path = (fs::path(folder) / "settings.sqlite3").string();
    Opened opened = openChecked(path, busyTimeoutMs);
    if (opened.store) return std::move(opened.store);

    if (opened.failure == Failure::Busy) {
        Log::error(
            fmt::format("settings store {} is busy: another program holds it ({}); it is left as it "
                        "is and settings last only for this run",
                        path, opened.why));
        return inMemory();
    }
    if (opened.failure == Failure::Damaged) {
        const std::string aside = setAside(path);
        if (aside.empty()) {
            Log::error(
                fmt::format("settings store {} is damaged ({}) and could not be moved aside; "
                            "settings last only for this run",
                            path, opened.why));
            return inMemory();
        }
        Log::error(
            fmt::format("settings store {} could not be used ({}); kept it as {} and started with "
                        "defaults",
                        path, opened.why, aside));
        Opened fresh = openChecked(path, busyTimeoutMs);
        if (fresh.store) return std::move(fresh.store);
        opened = std::move(fresh);
    }
    Log::error(fmt::format("settings store {} cannot be used ({}); settings last only for this run", path,
                           opened.why));
    return inMemory();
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
