// Progress while another program holds the store, on the real gameplay scene: the game plays on
// without waiting for the file, and every coin reaches the disk once the lock goes.
#include <algorithm>
#include <chrono>
#include <thread>

#include "lock_holder.h"
#include "game/flow/canvas_handler.h"
#include "platform/core/settings_store.h"
#include "platform/ui/graphics.h"
#include "scene_fixture.h"

using namespace engine;

namespace {

struct StoredProgress : game_test::GameplayScene {
    canvas_handler* ch() const { return canvas_handler::instance.get(); }
    int32_t storedCash() const { return openSqliteSettingsStore(dataDir + "/store")->getInt("Cash", -1); }
};

TEST_F(StoredProgress, ALockHeldFiveSecondsMidPlayLosesNoCoinAndStallsNoFrame) {
    ch()->coins().UpdateCash(990);  // 1,000 coins
    ch()->screens().Play();
    seconds(2.1);
    for (int i = 0; i < 500 && storedCash() != 1000; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(storedCash(), 1000) << "the coins are on disk before the lock";
    using Clock = std::chrono::steady_clock;
    double worstMs = 0;
    int pickUps = 0;
    {
        LockHolder other(dataDir + "/store/settings.sqlite3", 5000);
        for (int frame = 0; other.holding(); ++frame) {
            const auto start = Clock::now();
            if (frame % 10 == 0 && pickUps < 12) {
                ch()->coins().UpdateCash(1);
                ++pickUps;
            }
            frames(1);
            worstMs = std::max(worstMs, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        EXPECT_EQ(ch()->coins().CashTextGamePlay->text(), "1012");
    }
    EXPECT_EQ(pickUps, 12);
    // The worst frame is about 10 ms here (the figure is recorded); the bound leaves room for a busy
    // machine and is still far below the seconds a frame waiting on the lock takes.
    RecordProperty("worstFrameMs", std::to_string(worstMs));
    EXPECT_LT(worstMs, 500) << "a frame waited on the store";
    quit();  // a clean exit writes what is pending
    EXPECT_EQ(storedCash(), 1012);
}

}  // namespace
