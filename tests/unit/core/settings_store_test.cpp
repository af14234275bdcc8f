/*
 * Tests the SQLite-backed settings store through real files: what a read gives before and after a
 * write, whether values outlast a closed store and a killed process, and what happens to a file
 * that cannot be read. Each test opens its store in a folder of its own, and a test of persistence
 * opens the same folder a second time so that the value has to come from disk.
 */
#include <gtest/gtest.h>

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

// The process id and the test name together keep parallel runs apart. The folder is removed but
// not created, so opening a store must also make the folders it needs.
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
};

TEST_F(Store, ReadsDefaultsWritesAtOnceAndKeepsKeysApart) {
    auto store = openSqliteSettingsStore((dir / "store").string());
    EXPECT_EQ(store->getInt("Cash", 10), 10);
    // Reading with a default must not store that default.
    EXPECT_FALSE(store->hasKey("Cash"));
    store->setInt("Cash", 35);
    store->setInt("1CarWings", 4);
    store->setInt("11CarWings", 2);
    // The quote would end an SQL string literal if the key were pasted into the statement. Reading
    // the other keys afterwards shows that the table is still there.
    store->setInt("it's; DROP TABLE prefs; --", 7);
    EXPECT_EQ(store->getInt("1CarWings", 0), 4);
    EXPECT_EQ(store->getInt("11CarWings", 0), 2);
    EXPECT_EQ(store->getInt("it's; DROP TABLE prefs; --", 0), 7);
    EXPECT_EQ(store->getInt("cash", 10), 10) << "keys are case-sensitive";
    // Closes the first store, so the next reads cannot be answered from its memory.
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
        // The child never returns from here, so no destructor or exit handler gets a chance to
        // flush the value late.
        for (;;) pause();  // killed while the store is still open
    }
    char done = 0;
    // Blocks until the child's byte arrives, which it sends only after setInt has returned. The
    // kill therefore cannot come before the write.
    ASSERT_EQ(read(pipeFd[0], &done, 1), 1);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Confirms that the child died from the signal and did not end by itself.
    ASSERT_TRUE(WIFSIGNALED(status));
    auto store = openSqliteSettingsStore(folder);
    EXPECT_EQ(store->getInt("Cash", 10), 123);
}

TEST_F(Store, CorruptFileIsKeptAsideAndTheGameStartsOnDefaults) {
    fs::create_directories(dir / "store");
    std::string garbage(4096, '\x5a');
    // One repeated byte gives a file without the SQLite header, so it cannot be opened as a
    // database.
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

}  // namespace
