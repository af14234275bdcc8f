// What the web reader and the catalogue rules cost the main thread: the per-frame poll with nothing
// and with slow downloads pending, and reading, grouping and picking a large catalogue.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <map>
#include <thread>

#include "catalogue_server.h"
#include "game/crosspromo/catalogue.h"
#include "platform/net/web_reader.h"

using namespace engine;

static void BM_PollIdle(benchmark::State& state) {
    WebReader reader;
    for (auto _ : state) reader.poll();
}
BENCHMARK(BM_PollIdle);

static void BM_PollWithSlowDownloads(benchmark::State& state) {
    CatalogueServer server;
    server.http().Get("/slow", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        res.set_content("late", "text/plain");
    });
    server.start();
    WebReader reader;
    std::vector<WebRequestPtr> pending;
    for (int i = 0; i < state.range(0); ++i) pending.push_back(reader.get(server.url("/slow")));
    for (int i = 0; i < 20; ++i) reader.poll();  // connected and waiting for the answer
    for (auto _ : state) reader.poll();
    // The handles go first, then one more poll gives the reader a turn without them, and only then
    // does the server stop.
    pending.clear();
    reader.poll();
    server.stop();
}
// The iteration count is fixed so that the loop can end before the two-second answers arrive: 2000
// polls fit as long as one averages under about 1 ms.
BENCHMARK(BM_PollWithSlowDownloads)->Arg(1)->Arg(4)->Iterations(2000);

static std::string bigCatalogue(int screens, int perScreen) {
    std::string doc = R"({"slots":[)";
    // Screens run from the highest down. With s = 5 and e = 3 the entry gets slot id em5d and a
    // package ending in g5_3; the letters reach z at e = 25, so perScreen should not exceed 26.
    for (int s = screens; s >= 1; --s)
        for (int e = 0; e < perScreen; ++e)
            doc += fmt::format(
                R"({}{{"slotid":"em{}{}","adurl":"https://play.google.com/store/apps/details?id=com.quillmoor.g{}_{}","imgurl":"banners/g{}_{}.png?{}"}})",
                doc.back() == '[' ? "" : ",", s, char('a' + e), s, e, s, e, e);
    return doc + "]}";
}

static void BM_CatalogueReadGroupAndPick(benchmark::State& state) {
    const std::string doc = bigCatalogue(9, int(state.range(0)));
    // The second package is in the catalogue only in the larger run: with 2 entries per screen e
    // stops at 1.
    const std::vector<std::string> installed = {"com.quillmoor.g1_0", "com.quillmoor.g5_3"};
    std::map<int, int> stored;
    // A screen not stored yet reads as 0 through operator[], and since the map outlives the loop
    // each iteration goes on from any picks saved before it.
    const crosspromo::RotationStore rotation{[&](int s) { return stored[s]; },
                                             [&](int s, int p) { stored[s] = p; }};
    for (auto _ : state) {
        std::string error;
        auto entries = crosspromo::parseCatalogue(doc, "http://127.0.0.1:8642/ad/1.json", error);
        std::reverse(entries->begin(), entries->end());
        const auto grouping =
            crosspromo::groupMainEntries(*entries, "com.Quillmoor.Pellworth", installed, {});
        benchmark::DoNotOptimize(
            crosspromo::selectMainBanners(*entries, grouping, {true, true, true, true, true}, rotation));
    }
    // Items are catalogue entries, 9 screens times the argument: 18 or 234 an iteration. The 9 has
    // to match the call to bigCatalogue.
    state.SetItemsProcessed(state.iterations() * 9 * state.range(0));
}
BENCHMARK(BM_CatalogueReadGroupAndPick)->Arg(2)->Arg(26);

BENCHMARK_MAIN();
