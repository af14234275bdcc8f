// The game's scenes with a reference its components cannot work without taken out: the load fails,
// naming the file, the object and the field, instead of the game crashing when it first uses it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/platform_setup.h"
#include "platform/core/log.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Calls edit on the fields of every component that has `field`.
void forFieldsWith(Json& objects, const std::string& field, const std::function<void(Json&)>& edit) {
    for (Json& object : objects) {
        if (object.contains("components"))
            for (Json& component : object["components"])
                if (component.contains("fields") && component["fields"].contains(field))
                    edit(component["fields"]);
        if (object.contains("children")) forFieldsWith(object["children"], field, edit);
    }
}

// Other files named by the scene are made absolute, so the edited copy can live elsewhere.
void anchorFileNames(Json& value, const fs::path& folder) {
    if (value.is_object()) {
        for (auto& [key, item] : value.items()) {
            if ((key == "include" || key == "templateFiles") && item.is_string())
                item = (folder / item.get<std::string>()).string();
            else if (key == "templateFiles" && item.is_array())
                for (Json& f : item) f = (folder / f.get<std::string>()).string();
            else
                anchorFileNames(item, folder);
        }
    } else if (value.is_array()) {
        for (Json& item : value) anchorFileNames(item, folder);
    }
}

struct SceneRequirements : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        Log::setEcho(false);
        dir = fs::temp_directory_path() / ("emberlift_requirements_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The load error of the scene with the edit applied to the component holding `field`.
    std::string loadError(const std::string& scene, const std::string& field,
                          const std::function<void(Json&)>& edit) {
        const fs::path original = fs::path(EMBERLIFT_ASSETS_DIR) / "scenes" / scene;
        Json doc = Json::parse(std::ifstream(original));
        anchorFileNames(doc, original.parent_path());
        int edited = 0;
        forFieldsWith(doc["objects"], field, [&](Json& fields) {
            edit(fields);
            ++edited;
        });
        EXPECT_EQ(edited, 1) << field;
        const fs::path copy = dir / scene;
        std::ofstream(copy) << doc.dump();
        Engine engine;
        Options o;
        o.headless = true;
        o.dataDir = (dir / "data").string();
        PlatformSetup platform(engine, o, EMBERLIFT_ASSETS_DIR, nullptr);
        engine.setSceneList({copy.string()});
        try {
            engine.loadScene(0);
        } catch (const LoadError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(SceneRequirements, AMissingReferenceTheGameReliesOnIsALoadErrorNamingIt) {
    struct Case {
        const char* scene;
        const char* field;
        std::function<void(Json&)> edit;
        const char* expected;
    };
    const Case cases[] = {
        {"start.json", "LoadingPanel", [](Json& f) { f["LoadingPanel"] = nullptr; },
         "field 'StartScene.LoadingPanel': is none"},
        {"start.json", "FillImg", [](Json& f) { f.erase("FillImg"); }, "field 'StartScene.FillImg': is none"},
        {"gameplay.json", "Player_to_creat", [](Json& f) { f["Player_to_creat"][0] = nullptr; },
         ".Player_to_creat': [0] is none"},
    };
    for (const Case& c : cases) {
        const std::string error = loadError(c.scene, c.field, c.edit);
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.field << ": " << error;
        EXPECT_NE(error.find(std::string(c.scene) + ", object '"), std::string::npos) << error;
    }
}

}  // namespace
