#pragma once
// A run of the game for the cross-promotion tests: a real engine with the real settings store and web
// reader in a temporary data folder, the fake Java side, and a loopback server for catalogues and
// banner images.
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/platform_setup.h"
#include "catalogue_server.h"
#include "game/crosspromo/IAS_Manager.h"
#include "game/crosspromo/register_crosspromo.h"
#include "platform/android/fake_java_bridge.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/settings_store.h"
#include "platform/input/input_system.h"
#include "platform/net/net_system.h"

namespace fs = std::filesystem;

inline std::string pngBytes(int w, int h, uint8_t shade) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4, shade);
    std::string out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size);
        },
        &out, w, h, 4, px.data(), w * 4);
    return out;
}

class GameRun {
public:
    GameRun(const fs::path& data, engine::JavaBridge* bridge) {
        host.dataPath = data.string();
        host.launchBrowser = false;
        store = engine::openSqliteSettingsStore((data / "store").string());
        engine.services().set<engine::ApplicationHost>(&host);
        engine.services().set<engine::SettingsStore>(store.get());
        installEngineSystems(engine);
        engine::setJavaBridge(bridge);
        registerCrossPromoTypes(engine::TypeRegistry::global());
    }
    ~GameRun() { engine::setJavaBridge(nullptr); }

    IAS_Manager& addManager(const std::function<void(IAS_Manager&)>& setup) {
        auto* m = engine.createObject("IAS")->addComponent<IAS_Manager>();
        setup(*m);
        return *m;
    }

    // Frames of 1/60 s until `done` holds (false after 10 s of wall time).
    bool runUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine.frame(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.frame(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    engine::ApplicationHost host;
    std::unique_ptr<engine::SettingsStore> store;
    engine::Engine engine;
};

class PromoTest : public ::testing::Test {
public:
    struct Slot {
        std::string slotid;
        std::string game;   // package identifier of the advertised game
        std::string image;  // file under /img/, with an optional "?timestamp"
    };

protected:
    void SetUp() override {
        engine::Log::setEcho(false);
        engine::Log::clear();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The data folder sits alone in a folder of the test's own, so nothing else writes beside it;
        // the process id keeps runs of the same test side by side (other checkouts) apart.
        root = fs::temp_directory_path() / (std::string("emberlift-promo-") + std::to_string(::getpid()) +
                                            "-" + info->test_suite_name() + "-" + info->name());
        data = root / "data";
        cache = data / IAS_Manager::kCacheFolderName;
        fs::remove_all(root);
        fs::create_directories(data);
        for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h"})
            server.put(std::string("/img/") + name + ".png", pngBytes(8, 4, uint8_t(name[0])), "image/png");
    }
    void TearDown() override {
        server.stop();
        fs::remove_all(root);
    }

    // A package identifier becomes its store page; anything with a scheme is taken as it is.
    static std::string adurl(const std::string& game) {
        if (game.find(':') != std::string::npos) return game;
        return "https://play.google.com/store/apps/details?id=" + game;
    }
    // Serves a catalogue at `path` and returns its address.
    std::string serve(const std::vector<Slot>& slots, const std::string& path = "/ad/1.json") {
        nlohmann::json doc;
        doc["slots"] = nlohmann::json::array();
        for (const Slot& s : slots) {
            doc["slots"].push_back(
                {{"slotid", s.slotid},
                 {"adurl", adurl(s.game)},
                 {"imgurl", s.image.find(':') != std::string::npos ? s.image : "/img/" + s.image}});
        }
        server.put(path, doc.dump(), "application/json");
        return startServer() + path;
    }
    std::string startServer() {
        if (port < 0) port = server.start();
        return "http://127.0.0.1:" + std::to_string(port);
    }
    int imageRequests() const {
        int n = 0;
        for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h"})
            n += server.requestCount(std::string("/img/") + name + ".png");
        return n;
    }
    static bool ready(const IAS_Manager& m) { return m.Main_IASReady && m.Backscreen_IASReady; }

    fs::path root, data;
    fs::path cache;  // the banner cache's own folder in the data folder
    CatalogueServer server;
    int port = -1;
    engine::FakeJavaBridge bridge;
};
