/*
 * Writes small JSON scenes to a temporary folder, loads them through a real engine and checks
 * either the objects that result or the text of the LoadError. A test writes its files, hands
 * their paths to setSceneList and then loads by index into that list, at once or over several
 * frames. Component types must be registered before a file names them: SetUp does it for the
 * probes, and tests with their own types do it first. A load that fails leaves the engine usable,
 * which lets one test run a whole table of bad files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/platform_setup.h"
#include "platform/core/lockstep.h"
#include "platform/core/log.h"
#include "platform/core/scene_build.h"
#include "probe.h"

using namespace engine;
using probe::journal;
using probe::Probe;
namespace fs = std::filesystem;

namespace {

struct Scenes : ::testing::Test {
    Engine engine;
    // Needs engine already built, so it must stay declared after it.
    RenderSystem* renderer = installEngineSystems(engine);
    fs::path dir;
    void SetUp() override {
        probe::registerProbes();
        Log::setEcho(false);
        journal().clear();
        // The process id and the test name keep tests that run at the same time out of each
        // other's files.
        dir = fs::temp_directory_path() / ("scene_test_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string write(const std::string& name, const std::string& text) {
        auto p = dir / name;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the engine reads it.
        std::ofstream(p) << text;
        return p.string();
    }
};

// A refers to B/Inner, which stands later in the file, so its reference can only be resolved once
// all objects exist. A's target is the template itself and not a copy of it.
const char* kTwoProbes = R"({
  "name": "Two",
  "templates": [ {"name": "Coin", "components": [ {"type": "Probe", "fields": {"label": "coin"}} ]} ],
  "objects": [
    {"name": "A", "components": [ {"type": "Probe", "fields": {"label": "a", "peer": {"ref": "B/Inner"},
                                                              "target": {"template": "Coin"}}} ]},
    {"name": "B", "children": [ {"name": "Inner", "position": [1, 2, 3],
        "components": [ {"type": "Probe", "fields": {"label": "b"}} ]} ]}
  ]
})";

TEST_F(Scenes, EveryComponentWakesBeforeAnyStartsAndReferencesResolve) {
    engine.setSceneList({write("two.json", kTwoProbes)});
    engine.loadScene(0);
    engine.frame(1.0 / 60);
    std::vector<std::string> firstFour(journal().begin(), journal().begin() + 4);
    // The labels come from the file and already show in the awake entries, so fields are filled in
    // before a component wakes. The template's "coin" does not appear, as templates stay asleep.
    EXPECT_EQ(firstFour, (std::vector<std::string>{"a:awake", "a:enable", "b:awake", "b:enable"}));
    EXPECT_EQ(journal()[4], "a:start");
    auto* a = engine.find("A")->getComponent<Probe>();
    EXPECT_EQ(a->peer.get(), engine.find("B/Inner")->getComponent<Probe>());
    EXPECT_EQ(a->target.get(), engine.findTemplate("Coin"));
    EXPECT_EQ(engine.activeSceneName(), "Two");
}

TEST_F(Scenes, LoadDropsCallsAndRoutinesExceptThoseOfPersistentObjects) {
    engine.setSceneList({write("two.json", kTwoProbes)});
    engine.loadScene(0);
    auto* keeper = engine.createObject("Keeper")->addComponent<Probe>();
    keeper->label = "keeper";
    engine.dontDestroyOnLoad(&keeper->gameObject());
    auto* a = engine.find("A")->getComponent<Probe>();
    // Both calls are due in one second and no frame runs before the next load, so both are still
    // waiting when the scene is replaced.
    a->invoke("Ping", 1);
    keeper->invoke("Ping", 1);
    engine.loadScene(0);
    journal().clear();
    // 90 frames are 1.5 seconds, well past the second after which both calls were due.
    for (int i = 0; i < 90; ++i) engine.frame(1.0 / 60);
    // The delay lasts across the load: one second at 60 frames a second ends in frame 60.
    EXPECT_EQ(probe::count("keeper:ping@60"), 1);
    EXPECT_EQ(engine.scheduler().pendingCalls(), 0u);
    // The reloaded scene has a probe labelled "a" too, so this also shows that the old call did
    // not pass to the new one. Only the start is compared because the entry ends in a frame
    // number.
    EXPECT_EQ(
        std::count_if(journal().begin(), journal().end(), [](auto& e) { return e.find("a:ping") == 0; }), 0);
    // The roots are A, B and Keeper; Inner is a child and Coin a template, so neither counts.
    EXPECT_EQ(engine.roots().size(), 3u) << "the new scene's two roots and the persistent one";
}

TEST_F(Scenes, AsyncLoadReportsProgressOverSeveralFramesThenSwitches) {
    std::string big = R"({"objects": [)";
    for (int i = 0; i < 40; ++i)
        big += std::string(i ? "," : "") + R"({"name": "o)" + std::to_string(i) + R"("})";
    big += "]}";
    engine.setSceneList({write("a.json", kTwoProbes), write("big.json", big)});
    engine.loadScene(0);
    auto op = engine.loadSceneAsync(1);
    std::vector<float> seen;
    int frames = 0;
    // The limit on frames turns a load that never ends into a failed check instead of a hanging
    // test.
    while (!op->isDone() && frames < 100) {
        // Read before each frame, so the first value is from before any building and the final 1
        // is not in the list.
        seen.push_back(op->progress());
        engine.frame(1.0 / 60);
        ++frames;
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_GE(frames, 5) << "built over several frames";
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.front(), 0.0f);
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    EXPECT_EQ(engine.find("A"), nullptr);
    // The last of the 40 names, o0 to o39, so the file was built to its end.
    EXPECT_NE(engine.find("o39"), nullptr);
}

// The frame whose start asks for the load is drawn without waiting for its files (the loading screen
// shows at once); the next frame takes them whenever they are read, so the load's frames do not depend
// on how busy the machine is.
TEST_F(Scenes, TheFrameThatBeginsAnAsyncLoadDoesNotWaitForItsFiles) {
    struct LoadsOnStart : Component {
        std::shared_ptr<AsyncOperation> op;
        // start runs inside a frame, so this load begins in the middle of one, unlike the loads
        // other tests begin between frames.
        void start() override { op = Engine::current().loadSceneAsync(1); }
    };
    std::string big = R"({"objects": [)";
    for (int i = 0; i < 2000; ++i)
        big += std::string(i ? "," : "") + R"({"name": "o)" + std::to_string(i) + R"(", "position": [1, 2, 3]})";
    big += "]}";
    engine.setSceneList({write("a.json", kTwoProbes), write("big.json", big)});
    engine.loadScene(0);
    auto* loader = engine.find("A")->addComponent<LoadsOnStart>();
    engine.frame(1.0 / 60);
    ASSERT_TRUE(loader->op);
    // start ran in the frame just finished, so op is set, yet none of the 2000 objects has been
    // built.
    EXPECT_EQ(loader->op->progress(), 0.0f) << "nothing built in the frame that began the load";
    engine.frame(1.0 / 60);
    EXPECT_GT(loader->op->progress(), 0.0f) << "the next frame builds";
    for (int frames = 0; !loader->op->isDone() && frames < 20; ++frames) engine.frame(1.0 / 60);
    EXPECT_NE(engine.find("o1999"), nullptr);
}

// A broken file read off the main thread fails in the frame after the load began, as the same file
// loaded at once would; in lockstep (headless) it fails in the call itself.
TEST_F(Scenes, AsyncLoadOfABrokenFileFails) {
    engine.setSceneList({write("a.json", kTwoProbes), write("broken.json", R"({"objects": [)")});
    engine.loadScene(0);
    // The first pass gets the error from the frame after the call, the second from the call
    // itself; both must give the same message.
    for (bool inLockstep : {false, true}) {
        setLockstep(inLockstep);
        std::string error;
        try {
            engine.loadSceneAsync(1);
            // Reached only when the call above returned without throwing, which is right only
            // outside lockstep.
            EXPECT_FALSE(inLockstep) << "in lockstep the call itself fails";
            engine.frame(1.0 / 60);
        } catch (const LoadError& e) {
            error = e.what();
        }
        // The setting is not tied to this engine, so it is put back before the frame below and
        // before other tests.
        setLockstep(false);
        EXPECT_NE(error.find("broken.json: not valid JSON"), std::string::npos) << error;
        EXPECT_NE(engine.find("A"), nullptr) << "the scene running stays";
        engine.frame(1.0 / 60);  // and goes on
    }
}

TEST_F(Scenes, BadFilesNameTheFileObjectAndField) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Each entry pairs a scene with text its error must hold. They cover unknown types, fields and
    // keys, values of the wrong kind, a path that leads nowhere and text that does not parse.
    // 1e400 is too large for a double, so that file is refused as a whole and not by field.
    const Case cases[] = {
        {R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})",
         "unknown component type 'Nope'"},
        {R"({"objects": [{"name": "X", "components": [{"type": "Probe", "fields": {"lable": 1}}]}]})",
         "object 'X', field 'Probe.lable'"},
        {R"({"objects": [{"name": "X", "components": [{"type": "Probe", "fields": {"label": 3}}]}]})",
         "expects a text"},
        {R"({"objects": [{"name": "X", "components": [{"type": "Probe", "fields": {"peer": {"ref": "Y"}}}]}]})",
         "no object at path 'Y'"},
        {R"({"objects": [{"name": "X", "colour": 1}]})", "unknown key 'colour'"},
        {R"({"objects": [)", "not valid JSON"},
        {R"({"objects": [{"name": 5}]})", "\"name\" must be a text"},
        {R"({"objects": [{"name": "X", "position": [1e400, 0, 0]}]})", "not valid JSON"},
        {R"({"objects": [{"name": "X", "components": [{"type": "Probe", "fields": "x"}]}]})",
         "object 'X': Probe: \"fields\" must be an object"},
        {R"({"objects": [{"name": "X", "components": [{"type": "Probe", "enabled": "yes"}]}]})",
         "object 'X': Probe: \"enabled\" must be true or false"},
        {R"({"objects": [{"name": "X", "tag": 7}]})", "object 'X': name, tag, layer or active"},
    };
    for (const auto& c : cases) {
        // Every case overwrites the same file, so the name "bad.json" can be expected in each
        // message.
        std::string file = write("bad.json", c.text);
        engine.setSceneList({file});
        try {
            engine.loadScene(0);
            // ADD_FAILURE notes the failure and goes on, where FAIL would leave the test and skip
            // the remaining cases.
            ADD_FAILURE() << "loaded: " << c.text;
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
        }
    }
}

TEST_F(Scenes, DeepValuesAndFoldersAreLoadErrorsNamingTheFile) {
    // The brackets are balanced, 100000 each way, so the text is well formed and only its depth
    // can be the reason for refusing it.
    const std::string deep =
        R"({"objects": [{"name": "X", "components": [{"type": "Probe", "fields": {"label": )" +
        std::string(100000, '[') + std::string(100000, ']') + "}}]}]}";
    // Besides the deep file, a folder given as a scene and a path where nothing was written must
    // each give their own message.
    const std::pair<std::string, const char*> cases[] = {
        {write("deep.json", deep), "deep.json: values nest deeper than"},
        {dir.string(), "is not a file"},
        {(dir / "missing.json").string(), "missing.json: cannot open the file"},
    };
    for (const auto& [file, expected] : cases) {
        engine.setSceneList({file});
        try {
            engine.loadScene(0);
            ADD_FAILURE() << "loaded " << file;
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
}

// Counts a file controls stay bounded: a file asking for more is refused quickly, naming the file and
// the object, instead of loading for minutes in one frame.
TEST_F(Scenes, FilesAskingForHugeCountsAreRefusedNamingFileAndObject) {
    // Joins n copies of an item with commas between them and none before the first, as a JSON list
    // needs.
    auto repeated = [](const std::string& item, size_t n) {
        std::string out;
        for (size_t i = 0; i < n; ++i) out += (i ? "," : "") + item;
        return out;
    };
    // Lies beside huge.json and adds no objects, so the case that includes it over and over can
    // pass only the limit on includes.
    write("empty.json", R"({"objects": []})");
    // The last two cases go one past their limit. Their messages spell out 100000 and 1000, so a
    // change to kMaxObjects or kMaxIncludes needs the same change in this text.
    const std::pair<std::string, const char*> cases[] = {
        {R"({"objects": [{"name": "Crowd", "components": [)" + repeated(R"({"type": "Probe"})", 200000) + "]}]}",
         "object 'Crowd': 200000 components, more than the 64"},
        {R"({"objects": [)" + repeated(R"({"name": "O"})", SceneBuild::kMaxObjects + 1) + "]}",
         "object 'O': the scene has more than 100000 objects"},
        {R"({"objects": [)" + repeated(R"({"include": "empty.json"})", SceneBuild::kMaxIncludes + 1) + "]}",
         "more than 1000 includes"},
    };
    for (const auto& [text, expected] : cases) {
        engine.setSceneList({write("huge.json", text)});
        try {
            engine.loadScene(0);
            ADD_FAILURE() << "loaded a file asking for: " << expected;
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
            // huge.json must be named even where the limit is reached while including another
            // file.
            EXPECT_NE(std::string(e.what()).find("huge.json"), std::string::npos) << e.what();
        }
    }
}

// A component that cannot work without a panel and at least one truck.
struct NeedsRefs : Component {
    Ref<GameObject> Panel;
    std::vector<Ref<GameObject>> Trucks;
    Ref<GameObject> Optional;
    static void describe(TypeInfo<NeedsRefs>& t) {
        // required applies to the field named just before it. For a list it asks for at least one
        // entry and for no entry that is none.
        t.field("Panel", &NeedsRefs::Panel).required().field("Trucks", &NeedsRefs::Trucks).required();
        t.field("Optional", &NeedsRefs::Optional);
    }
};

TEST_F(Scenes, MissingRequiredReferencesNameTheFileObjectAndField) {
    TypeRegistry::global().component<NeedsRefs>("NeedsRefs");
    // Puts the component on a child, so the message must give the whole path "Hub/N". P is there
    // as an object that fields can refer to.
    auto scene = [&](const std::string& fields) {
        return write("needs.json", R"({"objects": [{"name": "P"}, {"name": "Hub", "children": [{"name": "N",
            "components": [{"type": "NeedsRefs", "fields": )" +
                                       fields + "}]}]}]}");
    };
    // A field left out and a field set to null fail alike. A list fails when it is empty, or when
    // an entry is none, and the message then gives its index, here [0].
    const std::pair<std::string, const char*> cases[] = {
        {R"({"Trucks": [{"ref": "P"}]})", "needs.json, object 'Hub/N', field 'NeedsRefs.Panel': is none"},
        {R"({"Panel": null, "Trucks": [{"ref": "P"}]})", "field 'NeedsRefs.Panel': is none"},
        {R"({"Panel": {"ref": "P"}, "Trucks": [null, {"ref": "P"}]})",
         "field 'NeedsRefs.Trucks': [0] is none"},
        {R"({"Panel": {"ref": "P"}, "Trucks": []})", "field 'NeedsRefs.Trucks': is an empty list"},
    };
    for (const auto& [fields, expected] : cases) {
        engine.setSceneList({scene(fields)});
        try {
            engine.loadScene(0);
            ADD_FAILURE() << "loaded " << fields;
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("cannot work without it"), std::string::npos) << e.what();
        }
    }
    // The same scene with both required fields filled loads although Optional is left out, so the
    // errors above came from the fields and not from the scene around them.
    engine.setSceneList({scene(R"({"Panel": {"ref": "P"}, "Trucks": [{"ref": "P"}]})")});
    engine.loadScene(0);
    EXPECT_NE(engine.find("Hub/N"), nullptr) << "the optional reference may stay none";
}


// A controller whose fuel tank is a part: the tank names its own fields and operations.
struct Tank {
    int level = 3;
    Ref<GameObject> gauge;
    void Fill(int by) { level += by; }
    // Names only level and Fill; gauge is left to the component that holds the tank, which decides
    // whether it is required.
    static void describe(TypeInfo<Tank>& t) { t.field("level", &Tank::level).op("Fill", &Tank::Fill); }
};
struct WithTank : Component {
    int own = 0;
    Tank tank;
    static void describe(TypeInfo<WithTank>& t) {
        // gauge is reached in two steps, from the component to its tank and from the tank to the
        // field, and is registered as a field of WithTank, so errors name it "WithTank.gauge".
        t.field("own", &WithTank::own).field("gauge", &WithTank::tank, &Tank::gauge).required();
        // Takes in the tank's own names without a prefix: a scene file writes "level": 7 directly
        // beside "own".
        t.part(&WithTank::tank);
    }
};

TEST_F(Scenes, PartsOfAComponentLoadReadCopyAndCallUnderTheirOwnNames) {
    TypeRegistry::global().component<WithTank>("WithTank");
    // The template's gauge points into its own tree, so a copy must re-point it; the gauge of C
    // points at the separate object G.
    engine.setSceneList({write("tank.json", R"({
      "templates": [{"name": "Truck", "children": [{"name": "Gauge"}],
                     "components": [{"type": "WithTank", "fields": {"own": 1, "level": 9, "gauge": {"ref": "Truck/Gauge"}}}]}],
      "objects": [{"name": "G"},
                  {"name": "C", "components": [{"type": "WithTank", "fields": {"level": 7, "gauge": {"ref": "G"}}}]}]
    })")});
    engine.loadScene(0);
    auto* c = engine.find("C")->getComponent<WithTank>();
    EXPECT_EQ(c->tank.level, 7);
    EXPECT_EQ(c->tank.gauge.get(), engine.find("G"));

    const TypeDesc* desc = TypeRegistry::global().find("WithTank");
    // self turns the component into the form of object the description reads from; the value comes
    // from the tank inside it.
    EXPECT_EQ(desc->field("level")->read(desc->self(c)).number, 7);
    EXPECT_TRUE(callOp(*c, *desc->op("Fill"), OpArg(int(2))));
    // The call adds 2 to the 7 loaded from the file, so it reached the part held in this
    // component.
    EXPECT_EQ(c->tank.level, 9);

    // A copy keeps the part's values and re-points its references into the copy.
    GameObject* copy = engine.instantiate(*engine.findTemplate("Truck"));
    auto* t = copy->getComponent<WithTank>();
    EXPECT_EQ(t->own, 1);
    EXPECT_EQ(t->tank.level, 9);
    // Stops the test here if the gauge is none, since the next line goes through it.
    ASSERT_NE(t->tank.gauge.get(), nullptr);
    // The gauge's parent is the copy and not the template, so the reference was moved to the
    // copied child.
    EXPECT_EQ(t->tank.gauge->parent(), copy);

    // level is given but gauge is not, so a required field inside a part must be checked like one
    // of the component's own.
    engine.setSceneList({write("notank.json", R"({"objects": [{"name": "C",
        "components": [{"type": "WithTank", "fields": {"level": 7}}]}]})")});
    try {
        engine.loadScene(0);
        ADD_FAILURE() << "loaded without the part's required gauge";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("field 'WithTank.gauge': is none"), std::string::npos) << e.what();
    }
}

}  // namespace
