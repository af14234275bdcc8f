#include "platform/core/settings_store.h"

#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>
#include <algorithm>
#include <cassert>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <limits>
#include <map>
#include <system_error>
#include <vector>

#include <fmt/ranges.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/settings_writer.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The store's values live in memory from the open on: reads never touch the disk, and writes go to
// the writer's thread (none for a store that lasts only this run).
class CachedSettingsStore final : public SettingsStore {
public:
    using Values = std::map<std::string, int32_t, std::less<>>;
    CachedSettingsStore(Values values, std::unique_ptr<SettingsWriter> writer)
        : values_(std::move(values)), writer_(std::move(writer)) {}

    int32_t getInt(std::string_view key, int32_t fallback) const override {
        auto it = values_.find(key);
        return it == values_.end() ? fallback : it->second;
    }

    void setInt(std::string_view key, int32_t value) override {
        auto it = values_.find(key);
        if (it != values_.end() && it->second == value) return;
        if (it == values_.end())
            values_.emplace(std::string(key), value);
        else
            it->second = value;
        if (writer_) writer_->put(key, value);
    }

    bool hasKey(std::string_view key) const override { return values_.find(key) != values_.end(); }

    bool flush(std::chrono::milliseconds limit) override { return !writer_ || writer_->flush(limit); }

private:
    Values values_;
    std::unique_ptr<SettingsWriter> writer_;
};

const char* typeName(int type) {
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

// Every row as a value; a row that is not a 32-bit whole number is logged and left out, so it reads as
// the caller's default (and the next write replaces it).
bool readAll(sqlite3* db, CachedSettingsStore::Values& values) {
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &rows, nullptr) != SQLITE_OK) return false;
    int rc;
    while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
        if (!keyText) continue;
        const std::string key = keyText;
        const int type = sqlite3_column_type(rows, 1);
        const sqlite3_int64 stored = sqlite3_column_int64(rows, 1);
        if (type == SQLITE_INTEGER && stored >= std::numeric_limits<int32_t>::min() &&
            stored <= std::numeric_limits<int32_t>::max()) {
            values[key] = static_cast<int32_t>(stored);
            continue;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows, 1));
        Log::warning(fmt::format(
            "settings store: '{}' holds {} ({}), not a 32-bit whole number; it reads as its default", key,
            text ? fmt::format("'{}'", std::string_view(text).substr(0, 40)) : "nothing", typeName(type)));
    }
    sqlite3_finalize(rows);
    return rc == SQLITE_DONE;
}

// The prefs table must be exactly (key TEXT, value INTEGER): a table of other columns or column types
// would read its values as defaults and have them written over.
bool shapeSound(sqlite3* db, std::string& shape) {
    sqlite3_stmt* columns = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &columns, nullptr) != SQLITE_OK) return false;
    std::vector<std::string> found;
    while (sqlite3_step(columns) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(columns, 1));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(columns, 2));
        std::string column = fmt::format("{} {}", name ? name : "", type ? type : "");
        std::transform(column.begin(), column.end(), column.begin(), [](unsigned char c) { return std::tolower(c); });
        found.push_back(std::move(column));
    }
    sqlite3_finalize(columns);
    shape = fmt::format("{}", fmt::join(found, ", "));
    return found == std::vector<std::string>{"key text", "value integer"};
}

// Why a store could not be opened decides what happens to its file: only a damaged file is set aside;
// one that is merely locked or cannot be written (a full disk) is left as it is.
enum class Failure { None, Busy, Damaged, Other };

Failure classify(int code) {
    // The low byte of an extended code is its primary code: 517, a kind of busy, gives 5, which is
    // SQLITE_BUSY.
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
    sqlite3* db = nullptr;  // set when the file is sound; its values are read
    CachedSettingsStore::Values values;
    Failure failure = Failure::None;
    std::string why;
};

enum class Access { ReadWrite, ReadOnly };

Opened openChecked(const std::string& path, int busyTimeoutMs, Access access = Access::ReadWrite) {
    Opened out;
    sqlite3* db = nullptr;
    auto fail = [&](int code, std::string why) {
        out.failure = classify(code) == Failure::None ? Failure::Other : classify(code);
        out.why = std::move(why);
        sqlite3_close_v2(db);
        return std::move(out);
    };
    // Never through a link: the store writes only its own file (SQLite opens its journals the same way).
    const int flags = SQLITE_OPEN_NOFOLLOW |
                      (access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) return fail(rc, db ? sqlite3_errmsg(db) : "out of memory");
    // Another program (or a backup tool) holding the file for a moment is waited for, not mistaken for
    // damage.
    sqlite3_busy_timeout(db, busyTimeoutMs);
    // FULL: a batch the writer committed is on disk, even if the process is killed right after.
    const char* setup =
        access == Access::ReadOnly
            ? ""
            : "PRAGMA synchronous = FULL;"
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
    std::string shape;
    if (!shapeSound(db, shape)) return fail(SQLITE_ERROR, fmt::format("the prefs table has another shape ({})", shape));
    if (!readAll(db, out.values)) return fail(sqlite3_extended_errcode(db), sqlite3_errmsg(db));
    out.db = db;
    return out;
}

// Moves the damaged file to a name no earlier set-aside file has; never replaces one. Empty when it
// could not be moved.
std::string setAside(const std::string& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return {};
    const auto now = std::chrono::system_clock::now();
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    // The time is in whole seconds, so two files set aside within one second clash. With stamp 500
    // the names tried end in ".unreadable-500", then ".unreadable-500-1", and so on; any error
    // other than a taken name gives up.
    for (int n = 0; n < 1000; ++n) {
        std::string aside = n == 0 ? fmt::format("{}.unreadable-{}", path, stamp)
                                   : fmt::format("{}.unreadable-{}-{}", path, stamp, n);
        // link() refuses an existing name, where rename() would silently replace it.
        if (::link(path.c_str(), aside.c_str()) != 0) {
            if (errno == EEXIST) continue;
            return {};
        }
        ::unlink(path.c_str());
        // SQLite finds these companions by name, so one left behind could be applied to the new
        // database created at the old path. Those that do not exist are skipped through ec.
        for (const char* suffix : {"-journal", "-wal", "-shm"}) fs::rename(path + suffix, aside + suffix, ec);
        return aside;
    }
    return {};
}

std::unique_ptr<SettingsStore> inMemory(CachedSettingsStore::Values values = {}) {
    return std::make_unique<CachedSettingsStore>(std::move(values), nullptr);
}

std::unique_ptr<SettingsStore> writable(Opened& opened, const std::string& path) {
    return std::make_unique<CachedSettingsStore>(std::move(opened.values),
                                                 std::make_unique<SettingsWriter>(opened.db, path));
}

}  // namespace

std::unique_ptr<SettingsStore> openSqliteSettingsStore(const std::string& folder, int busyTimeoutMs) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string path = (fs::path(folder) / "settings.sqlite3").string();
    if (fs::is_symlink(folder, ec)) {
        Log::error(fmt::format("settings store folder {} is a link, not the game's own folder; settings last "
                               "only for this run",
                               folder));
        return inMemory();
    }
    Opened opened = openChecked(path, busyTimeoutMs);
    if (opened.db) return writable(opened, path);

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
        if (fresh.db) return writable(fresh, path);
        opened = std::move(fresh);
    }
    Log::error(fmt::format("settings store {} cannot be used ({}); settings last only for this run", path,
                           opened.why));
    return inMemory();
}

std::unique_ptr<SettingsStore> openSettingsSnapshot(const std::string& folder) {
    const std::string path = (fs::path(folder) / "settings.sqlite3").string();
    std::error_code ec;
    if (!fs::exists(path, ec)) return inMemory();
    Opened opened = openChecked(path, 0, Access::ReadOnly);
    if (!opened.db) {
        Log::warning(fmt::format("settings store {} cannot be read ({}); starting with defaults", path, opened.why));
        return inMemory();
    }
    sqlite3_close(opened.db);
    return inMemory(std::move(opened.values));
}

namespace {
// The store must be registered before the first Prefs call. The assert vanishes in builds with
// NDEBUG, and a null pointer would then be dereferenced.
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
bool Prefs::flush(std::chrono::milliseconds limit) {
    return store().flush(limit);
}

}  // namespace engine
