#pragma once
// The settings store's writes, made on a thread of their own so no frame waits on the disk or on a
// lock another program holds. Changes are kept in memory until committed: a key written again before
// its write reaches the disk is written once with its latest value, and every batch is one
// transaction, so the file always holds a state the game was in. A busy or failing store delays the
// writes (retried with a growing pause), never drops or reorders them.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SettingsWriter {
public:
    // Takes the open database; closes it when done.
    SettingsWriter(sqlite3* db, std::string path);
    // Writes what is still pending, waiting at most kExitWait for a store another program holds (not
    // at all for one that fails otherwise).
    ~SettingsWriter();
    SettingsWriter(const SettingsWriter&) = delete;
    SettingsWriter& operator=(const SettingsWriter&) = delete;

    void put(std::string_view key, int32_t value);
    // Waits until everything put so far is committed, at most `limit`; false when it is not.
    bool flush(std::chrono::milliseconds limit);

    static constexpr std::chrono::milliseconds kExitWait{10000};

private:
    using Batch = std::map<std::string, int32_t, std::less<>>;
    void run();
    // One transaction; `busy` tells a lock held elsewhere from other failures.
    bool commit(const Batch& batch, std::string& why, bool& busy);

    sqlite3* db_;
    sqlite3_stmt* upsert_ = nullptr;
    const std::string path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable committed_;
    Batch pending_;
    uint64_t queuedCount_ = 0;     // puts so far
    uint64_t committedCount_ = 0;  // of them, on disk
    bool stopping_ = false;
    std::chrono::steady_clock::time_point giveUpAt_;
    std::thread thread_;
};

}  // namespace engine
