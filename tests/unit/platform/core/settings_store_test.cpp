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

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct Store : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        dir = fs::temp_directory_path() / ("store_test_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string folder() const { return (dir / "store").string(); }
    std::string file() const { return (dir / "store" / "settings.sqlite3").string(); }
    int setAsideCount() const {
        int n = 0;
        for (auto& e : fs::directory_iterator(dir / "store"))
            if (e.path().filename().string().find("unreadable") != std::string::npos) ++n;
        return n;
    }
    // Runs SQL on the store file directly, as another program would.
    void exec(const std::string& sql) const {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
};

// Another process that holds an exclusive lock on the store for `holdMs`, then lets go.
struct LockHolder {
    pid_t pid = -1;
    LockHolder(const std::string& file, int holdMs) {
        int ready[2];
        if (pipe(ready) != 0) return;
        pid = fork();
        if (pid == 0) {
            sqlite3* db = nullptr;
            sqlite3_open(file.c_str(), &db);
            sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
            char one = 1;
            (void)!write(ready[1], &one, 1);
            usleep(holdMs * 1000);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            _exit(0);
        }
        char one = 0;
        (void)!read(ready[0], &one, 1);
        close(ready[0]);
        close(ready[1]);
    }
    ~LockHolder() {
        if (pid > 0) waitpid(pid, nullptr, 0);
    }
};

TEST_F(Store, ReadsDefaultsWritesAtOnceAndKeepsKeysApart) {
    auto store = openSqliteSettingsStore((dir / "store").string());
    EXPECT_EQ(store->getInt("Cash", 10), 10);
    EXPECT_FALSE(store->hasKey("Cash"));
    store->setInt("Cash", 35);
    store->setInt("1CarWings", 4);
    store->setInt("11CarWings", 2);
    store->setInt("it's; DROP TABLE prefs; --", 7);
    EXPECT_EQ(store->getInt("1CarWings", 0), 4);
    EXPECT_EQ(store->getInt("11CarWings", 0), 2);
    EXPECT_EQ(store->getInt("it's; DROP TABLE prefs; --", 0), 7);
    EXPECT_EQ(store->getInt("cash", 10), 10) << "keys are case-sensitive";
    store.reset();
    auto again = openSqliteSettingsStore((dir / "store").string());
    EXPECT_EQ(again->getInt("Cash", 10), 35);
    EXPECT_EQ(again->getInt("it's; DROP TABLE prefs; --", 0), 7);
}

TEST_F(Store, AWriteThatReturnedSurvivesSigkill) {
    std::string folder = (dir / "store").string();
    int pipeFd[2];
    ASSERT_EQ(pipe(pipeFd), 0);
    pid_t child = fork();
    if (child == 0) {
        auto store = openSqliteSettingsStore(folder);
        store->setInt("Cash", 123);
        char done = 1;
        (void)!write(pipeFd[1], &done, 1);
        for (;;) pause();  // killed while the store is still open
    }
    char done = 0;
    ASSERT_EQ(read(pipeFd[0], &done, 1), 1);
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
    openSqliteSettingsStore(folder())->setInt("Cash", 500);
    {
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
    fs::create_directories(dir / "store");
    exec("CREATE TABLE prefs(name TEXT, amount REAL)");
    auto store = openSqliteSettingsStore(folder());
    EXPECT_TRUE(Log::contains("another shape"));
    EXPECT_EQ(setAsideCount(), 1);
    store->setInt("Cash", 12);
    EXPECT_FALSE(Log::contains("could not write"));
    EXPECT_EQ(store->getInt("Cash", 10), 12);
}

TEST_F(Store, SetAsideFilesMadeInOneSecondAreAllKept) {
    fs::create_directories(dir / "store");
    for (int i = 0; i < 3; ++i) {
        std::ofstream(file(), std::ios::binary) << std::string(2048, char('a' + i));
        openSqliteSettingsStore(folder());
    }
    EXPECT_EQ(setAsideCount(), 3);
}

TEST_F(Store, AStoreThatCannotBeWrittenLeavesNoSetAsideFiles) {
    pid_t child = fork();
    if (child == 0) {
        // A full disk: every write to a file fails.
        signal(SIGXFSZ, SIG_IGN);
        rlimit none{0, 0};
        setrlimit(RLIMIT_FSIZE, &none);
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
    openSqliteSettingsStore(folder())->setInt("Seed", 1);
    exec(
        "INSERT INTO prefs VALUES('Big', 4294967296), ('Small', -2147483649), ('Text', 'lots'), "
        "('Fraction', 2.5), ('Max', 2147483647)");
    auto store = openSqliteSettingsStore(folder());
    for (const char* key : {"Big", "Small", "Text", "Fraction"}) {
        Log::clear();
        EXPECT_EQ(store->getInt(key, 10), 10) << key;
        EXPECT_TRUE(Log::contains(std::string("'") + key + "' holds")) << key;
    }
    EXPECT_EQ(store->getInt("Max", 10), 2147483647);
}

}  // namespace
