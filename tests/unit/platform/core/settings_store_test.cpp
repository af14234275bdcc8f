/*
 * Tests the SQLite settings store on real files in a temporary folder: what it reads and writes,
 * and what it does when its file is corrupt, locked, of the wrong shape, behind a link or
 * impossible to write. The usual path is to prepare the file, open the store, use it, close it,
 * and open it again to see what reached the disk. Closing matters because writes may be delayed
 * and the close waits for them; a store used as a temporary is closed at the end of its statement.
 * Cases that need a kill or a process-wide limit run in a forked child.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "platform/core/settings_store.h"
#include "lock_holder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct Store : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        // Process id and test name keep runs side by side out of each other's folder; anything
        // left by an earlier process with the same id is removed below.
        dir = fs::temp_directory_path() / ("store_test_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string folder() const { return (dir / "store").string(); }
    std::string file() const { return (dir / "store" / "settings.sqlite3").string(); }
    // Counts the files the store has moved out of the way, recognised by "unreadable" in their
    // names. The store folder must exist, since the iterator throws otherwise.
    int setAsideCount() const {
        int n = 0;
        for (auto& e : fs::directory_iterator(dir / "store"))
            if (e.path().filename().string().find("unreadable") != std::string::npos) ++n;
        return n;
    }
    // Runs SQL on the store file directly, as another program would.
    void exec(const std::string& sql) const {
        // A failed ASSERT ends only exec, not the calling test. SQLite creates a missing file but
        // not a missing folder, so the folder has to be there first.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
};

TEST_F(Store, ReadsDefaultsWritesAtOnceAndKeepsKeysApart) {
    auto store = openSqliteSettingsStore((dir / "store").string());
    EXPECT_EQ(store->getInt("Cash", 10), 10);
    // Asking for a missing key hands back the default without storing it.
    EXPECT_FALSE(store->hasKey("Cash"));
    store->setInt("Cash", 35);
    store->setInt("1CarWings", 4);
    store->setInt("11CarWings", 2);
    store->setInt("it's; DROP TABLE prefs; --", 7);
    EXPECT_EQ(store->getInt("1CarWings", 0), 4);
    EXPECT_EQ(store->getInt("11CarWings", 0), 2);
    EXPECT_EQ(store->getInt("it's; DROP TABLE prefs; --", 0), 7);
    EXPECT_EQ(store->getInt("cash", 10), 10) << "keys are case-sensitive";
    // Closed before the second open, so the values below come from the file and not from this
    // store's memory.
    store.reset();
    auto again = openSqliteSettingsStore((dir / "store").string());
    EXPECT_EQ(again->getInt("Cash", 10), 35);
    EXPECT_EQ(again->getInt("it's; DROP TABLE prefs; --", 0), 7);
}

TEST_F(Store, AFlushedWriteSurvivesSigkill) {
    std::string folder = (dir / "store").string();
    int pipeFd[2];
    // Made before the fork, so that both processes hold the same pipe.
    ASSERT_EQ(pipe(pipeFd), 0);
    pid_t child = fork();
    if (child == 0) {
        auto store = openSqliteSettingsStore(folder);
        store->setInt("Cash", 123);
        // The byte is sent after flush has reported the write as done, so the parent cannot kill
        // too early. _exit leaves without running the exit handlers the child inherited from the
        // test program.
        if (!store->flush(std::chrono::seconds(5))) _exit(3);
        char done = 1;
        (void)!write(pipeFd[1], &done, 1);
        for (;;) pause();  // killed while the store is still open
    }
    char done = 0;
    ASSERT_EQ(read(pipeFd[0], &done, 1), 1);
    // SIGKILL cannot be caught, so the child's store gets no chance to close or save anything
    // more; 123 must already be in the file.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    auto store = openSqliteSettingsStore(folder);
    EXPECT_EQ(store->getInt("Cash", 10), 123);
}

TEST_F(Store, CorruptFileIsKeptAsideAndTheGameStartsOnDefaults) {
    fs::create_directories(dir / "store");
    std::string garbage(4096, '\x5a');
    // The temporary stream is closed at the end of the statement, so all 4096 bytes are in the
    // file before the store opens it.
    std::ofstream(dir / "store" / "settings.sqlite3", std::ios::binary) << garbage;
    auto store = openSqliteSettingsStore((dir / "store").string());
    EXPECT_EQ(store->getInt("Cash", 10), 10);
    store->setInt("Cash", 11);
    EXPECT_EQ(store->getInt("Cash", 10), 11);
    EXPECT_TRUE(Log::contains("could not be used"));
    int kept = 0;
    for (auto& e : fs::directory_iterator(dir / "store"))
        if (e.path().filename().string().find("unreadable") != std::string::npos) {
            ++kept;
            EXPECT_EQ(fs::file_size(e.path()), garbage.size()) << "the old file is kept as it was";
        }
    EXPECT_EQ(kept, 1);
}

TEST_F(Store, ALockHeldForAMomentIsWaitedForAndTheStoreIsKept) {
    // The temporary store is closed, with its write on disk, before the lock is taken.
    openSqliteSettingsStore(folder())->setInt("Cash", 500);
    {
        // The hold of 300 is far shorter than the 3000 the store may wait, so opening succeeds
        // with the real value. The store is declared after the lock holder and is therefore closed
        // first, with 501 saved.
        LockHolder other(file(), 300);
        auto store = openSqliteSettingsStore(folder(), 3000);
        EXPECT_EQ(store->getInt("Cash", 10), 500);
        store->setInt("Cash", 501);
    }
    EXPECT_EQ(setAsideCount(), 0);
    EXPECT_EQ(openSqliteSettingsStore(folder())->getInt("Cash", 10), 501);
}

TEST_F(Store, AStoreThatStaysBusyIsLeftAloneNotSetAside) {
    openSqliteSettingsStore(folder())->setInt("Cash", 500);
    {
        // Here the limit of 100 runs out long before the hold of 1500 ends, so the store starts
        // without the file. Busy is not corrupt: a healthy file must not be moved aside because
        // another program is using it.
        LockHolder other(file(), 1500);
        auto store = openSqliteSettingsStore(folder(), 100);
        EXPECT_TRUE(Log::contains("is busy"));
        EXPECT_FALSE(Log::contains("kept it as"));
        store->setInt("Cash", 7);  // this run only: the real balance must not be overwritten by defaults
    }
    EXPECT_EQ(setAsideCount(), 0);
    EXPECT_EQ(openSqliteSettingsStore(folder())->getInt("Cash", 10), 500);
}

TEST_F(Store, APrefsTableOfAnotherShapeIsKeptAsideAndWritesWork) {
    // Other columns, and the right columns of the wrong types (whose values would read as defaults
    // and be written over at start).
    for (const char* table : {"prefs(name TEXT, amount REAL)",
                              "prefs(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)",
                              "prefs(key BLOB PRIMARY KEY NOT NULL, value INTEGER NOT NULL)"}) {
        // Each shape starts from an empty folder and log, so a file or message left by the one
        // before cannot satisfy the checks.
        fs::remove_all(dir);
        fs::create_directories(dir / "store");
        Log::clear();
        exec(std::string("CREATE TABLE ") + table);
        exec("INSERT INTO prefs VALUES('Cash', '1234')");
        auto store = openSqliteSettingsStore(folder());
        EXPECT_TRUE(Log::contains("another shape")) << table;
        EXPECT_EQ(setAsideCount(), 1) << table;
        EXPECT_EQ(store->getInt("Cash", 10), 10) << table;
        store->setInt("Cash", 12);
        EXPECT_TRUE(store->flush(std::chrono::seconds(5))) << table;
        store.reset();
        // The store must accept the table it made itself; a shape check that was too strict would
        // set its own file aside at the next start.
        EXPECT_EQ(openSqliteSettingsStore(folder())->getInt("Cash", 10), 12) << table;
        EXPECT_EQ(setAsideCount(), 1) << table << ": the fresh store is sound";
        for (auto& e : fs::directory_iterator(dir / "store")) {
            if (e.path().filename().string().find("unreadable") == std::string::npos) continue;
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(e.path().c_str(), &db), SQLITE_OK);
            sqlite3_stmt* row = nullptr;
            // Column 1 is the value in all three shapes, whatever its name, and SQLite converts
            // the stored real, text or integer to 1234 on reading.
            sqlite3_prepare_v2(db, "SELECT * FROM prefs", -1, &row, nullptr);
            ASSERT_EQ(sqlite3_step(row), SQLITE_ROW) << table;
            EXPECT_EQ(sqlite3_column_int(row, 1), 1234) << table << ": the set-aside file keeps the old value";
            sqlite3_finalize(row);
            sqlite3_close(db);
        }
    }
}

// A link in the store's place, or as its folder, is never written through: the file it points to keeps
// its values, and the game plays on in memory.
TEST_F(Store, AStoreBehindALinkIsNeverWrittenThrough) {
    const fs::path elsewhere = dir / "elsewhere";
    {
        auto theirs = openSqliteSettingsStore(elsewhere.string());
        theirs->setInt("Cash", 7);
    }
    for (const auto& [link, target] : {std::pair{dir / "store" / "settings.sqlite3", elsewhere / "settings.sqlite3"},
                                       std::pair{dir / "store", elsewhere}}) {
        // remove_all deletes a link and not what it points to, so the seeded file outlives each
        // round. The first round links only the database file, the second the whole folder.
        fs::remove_all(dir / "store");
        fs::create_directories(link.parent_path());
        fs::create_symlink(target, link);
        auto store = openSqliteSettingsStore(folder());
        // The default and not 7: the linked file is not read either.
        EXPECT_EQ(store->getInt("Cash", 10), 10) << link;
        store->setInt("Cash", 500);
        EXPECT_EQ(store->getInt("Cash", 10), 500) << link;
        store.reset();
        EXPECT_EQ(openSqliteSettingsStore(elsewhere.string())->getInt("Cash", 10), 7) << link;
        EXPECT_TRUE(fs::is_symlink(link)) << "left as it is";
    }
}

// Writes made while another program holds the file return at once, are all kept, reach the disk in
// order once the lock goes, and closing the store waits for them.
TEST_F(Store, WritesWhileLockedAreDelayedNeverLostAndClosingFlushesThem) {
    {
        auto seed = openSqliteSettingsStore(folder());
        seed->setInt("Cash", 1000);
    }
    // Opened before the lock is taken, so the store already knows 1000 and only the later writes
    // meet the lock.
    auto store = openSqliteSettingsStore(folder(), 3000);
    LockHolder other(file(), 1500);
    for (int coin = 1; coin <= 12; ++coin) {
        // Every round reads back what the last one wrote, though none of it is on disk yet: 1000
        // becomes 1012. A read that fell back to the default 10 would show as a far lower sum.
        store->setInt("Cash", store->getInt("Cash", 10) + 1);
        store->setInt("Pickups", coin);
    }
    store->setInt("Reward", 5);
    EXPECT_TRUE(other.holding()) << "the writes did not wait for the lock";
    EXPECT_EQ(store->getInt("Cash", 10), 1012);
    EXPECT_FALSE(store->flush(std::chrono::milliseconds(50))) << "nothing can be on disk while locked";
    // The file still holds the state before the lock: nothing was written over it with a default.
    store.reset();
    // The close returned after the lock had gone, as its limit of 3000 outlasts the hold of 1500.
    EXPECT_FALSE(other.holding());
    auto again = openSqliteSettingsStore(folder());
    EXPECT_EQ(again->getInt("Cash", 10), 1012);
    EXPECT_EQ(again->getInt("Pickups", 0), 12);
    EXPECT_EQ(again->getInt("Reward", 0), 5);
    EXPECT_TRUE(Log::contains("could not save yet"));
    EXPECT_EQ(setAsideCount(), 0);
}

TEST_F(Store, SetAsideFilesMadeInOneSecondAreAllKept) {
    fs::create_directories(dir / "store");
    for (int i = 0; i < 3; ++i) {
        // The stream truncates whatever file the round before left here and fills it with new
        // garbage, so each round needs a set-aside name of its own. A clash would replace an
        // earlier file and lower the count.
        std::ofstream(file(), std::ios::binary) << std::string(2048, char('a' + i));
        openSqliteSettingsStore(folder());
    }
    EXPECT_EQ(setAsideCount(), 3);
}

TEST_F(Store, AStoreThatCannotBeWrittenLeavesNoSetAsideFiles) {
    // Done in a child because the limit holds for the whole process, and a lowered hard limit
    // cannot be raised again without privileges. With SIGXFSZ ignored, a write past the limit
    // returns an error instead of ending the process.
    pid_t child = fork();
    if (child == 0) {
        // A full disk: every write to a file fails.
        signal(SIGXFSZ, SIG_IGN);
        rlimit none{0, 0};
        setrlimit(RLIMIT_FSIZE, &none);
        // The second round opens over whatever the first left in the folder. Values must still
        // work in memory, or the exit code is 3. The log is checked in here, with exit code 4,
        // because the parent's copy sees none of the child's messages.
        for (int i = 0; i < 2; ++i) {
            auto store = openSqliteSettingsStore(folder());
            store->setInt("Cash", 20);
            if (store->getInt("Cash", 10) != 20) _exit(3);
        }
        _exit(Log::contains("kept it as") ? 4 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(setAsideCount(), 0);
}

TEST_F(Store, StoredValuesThatAreNot32BitWholeNumbersReadAsTheDefault) {
    // Opening and writing once creates the table that exec inserts into.
    openSqliteSettingsStore(folder())->setInt("Seed", 1);
    // SQLite column types do not force the type of a value, so such rows can exist. Simply read as
    // 32 bits they would look plausible: 4294967296 would become 0, -2147483649 would become
    // 2147483647 and 2.5 would become 2. Max holds the largest value that fits and must come
    // through unchanged.
    exec(
        "INSERT INTO prefs VALUES('Big', 4294967296), ('Small', -2147483649), ('Text', 'lots'), "
        "('Fraction', 2.5), ('Max', 2147483647)");
    auto store = openSqliteSettingsStore(folder());
    for (const char* key : {"Big", "Small", "Text", "Fraction"}) {
        EXPECT_EQ(store->getInt(key, 10), 10) << key;
        EXPECT_TRUE(Log::contains(std::string("'") + key + "' holds")) << key;
    }
    EXPECT_EQ(store->getInt("Max", 10), 2147483647);
}

}  // namespace
