/*
 * Puts gather in a map under the mutex. A background thread takes the whole map as one batch,
 * releases the mutex during the transaction, then either publishes how many puts are covered or
 * merges the batch back and pauses. Flush notes the queued count and sleeps until the committed
 * count reaches it. Once started, that thread alone uses the database and its statement until the
 * destructor has joined it.
 */
#include "platform/core/settings_writer.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>

#include "platform/core/log.h"

namespace engine {

namespace {
constexpr std::chrono::milliseconds kFirstRetry{100};
constexpr std::chrono::milliseconds kLongestRetry{2000};
// The writer's own wait for a lock, per attempt; the frame never waits on it.
constexpr int kBusyTimeoutMs = 500;
}  // namespace

SettingsWriter::SettingsWriter(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    sqlite3_prepare_v2(db_,
                       "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                       "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                       -1, &upsert_, nullptr);
    // Started last, because run() may use the statement at once.
    thread_ = std::thread([this] { run(); });
}

SettingsWriter::~SettingsWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        giveUpAt_ = std::chrono::steady_clock::now() + kExitWait;
    }
    wake_.notify_all();
    thread_.join();
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
}

void SettingsWriter::put(std::string_view key, int32_t value) {
    {
        std::lock_guard lock(mutex_);
        auto it = pending_.find(key);
        if (it == pending_.end())
            pending_.emplace(std::string(key), value);
        else
            it->second = value;
        // Counts puts, not keys: three puts over two keys add 3 here but commit as two rows.
        ++queuedCount_;
    }
    wake_.notify_one();
}

bool SettingsWriter::flush(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    // Fixed at entry, so puts made during the wait do not prolong it.
    const uint64_t target = queuedCount_;
    return committed_.wait_for(lock, limit, [&] { return committedCount_ >= target; });
}

void SettingsWriter::run() {
    std::unique_lock lock(mutex_);
    std::chrono::milliseconds retry = kFirstRetry;
    bool failing = false;
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !pending_.empty(); });
        if (pending_.empty()) return;  // stopping with nothing left
        Batch batch = std::move(pending_);
        pending_.clear();
        // Read under the same lock that took the batch, so it covers exactly the puts taken so
        // far, including those merged back after a failure.
        const uint64_t upTo = queuedCount_;
        lock.unlock();
        std::string why;
        bool busy = false;
        const bool ok = commit(batch, why, busy);
        lock.lock();
        if (ok) {
            committedCount_ = upTo;
            committed_.notify_all();
            if (failing) Log::info(fmt::format("settings store {}: saving again", path_));
            failing = false;
            retry = kFirstRetry;
            continue;
        }
        // Values put meanwhile are newer and win; the rest goes back to be written later.
        for (auto& [key, value] : batch) pending_.try_emplace(key, value);
        if (!failing)
            Log::warning(fmt::format("settings store {}: could not save yet ({}); the game keeps its "
                                     "progress and tries again",
                                     path_, why));
        failing = true;
        // At exit only a lock is worth waiting for; a full disk or a file gone read-only will not clear.
        if (stopping_ && (!busy || std::chrono::steady_clock::now() >= giveUpAt_)) {
            std::string keys;
            for (const auto& entry : pending_) keys += (keys.empty() ? "" : ", ") + entry.first;
            Log::error(fmt::format("settings store {}: quitting with unsaved values ({}): {}", path_, why,
                                   keys));
            return;
        }
        // The constant false predicate makes this a full pause that new puts cannot cut short;
        // pauses run 100, 200, 400, 800, 1600, then 2000 ms.
        wake_.wait_for(lock, retry, [&] { return false; });
        retry = std::min(retry * 2, kLongestRetry);
    }
}

bool SettingsWriter::commit(const Batch& batch, std::string& why, bool& busy) {
    auto fail = [&] {
        why = sqlite3_errmsg(db_);
        const int code = sqlite3_errcode(db_);
        busy = code == SQLITE_BUSY || code == SQLITE_LOCKED;
        // Autocommit is off while a transaction is open, as after a busy COMMIT; left open, it
        // would make the next BEGIN fail. The error is read first because ROLLBACK overwrites it.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    if (!upsert_) return fail();
    // IMMEDIATE takes the write lock up front, so a lock held elsewhere shows before any row is
    // written.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    for (const auto& [key, value] : batch) {
        // SQLITE_STATIC makes no copy of the key; the batch keeps it alive through the step.
        sqlite3_bind_text(upsert_, 1, key.data(), int(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, value);
        const int rc = sqlite3_step(upsert_);
        sqlite3_reset(upsert_);
        if (rc != SQLITE_DONE) return fail();
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    return true;
}

}  // namespace engine
