#pragma once
// The engine: owns the scene's objects, templates, time, the scheduler, systems and services, and
// runs the frame in the order written out in Engine::frame: web replies, input, the ad and consent
// SDKs' callbacks, pointers; fixed steps
// (starts, fixed updates, physics and its callbacks, particles, physics-timed animation); starts;
// update; poses between steps and animation; due calls; routines; late update; the user interface
// and rendering; end-of-frame routines; deferred destroys; a requested scene switch; the overlay and
// sound. The systems it calls are the ones given to setFrameSystems, each by its job: a frame without
// all of them is an error.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/background_task.h"
#include "platform/core/engine_system.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/scheduler.h"
#include "platform/core/services.h"

namespace engine {

class SceneBuild;
struct RefRemap;

// A scene that is being built over several frames; it reaches progress 1 when it replaces the
// current scene.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }

private:
    friend class Engine;
    float progress_ = 0;
    bool done_ = false;
};

struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    double realtime = 0;
    float timeScale = 1;
    double fixedAccumulator = 0;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
};

// The systems the frame calls, by job. The program, the tests and the benchmarks fill them all with
// one wiring function (installEngineSystems in app/platform_setup.h).
struct FrameSystems {
    EngineSystem* net = nullptr;
    EngineSystem* input = nullptr;
    EngineSystem* ads = nullptr;      // the ad SDK
    EngineSystem* consent = nullptr;  // the consent SDK
    EngineSystem* ui = nullptr;
    EngineSystem* physics = nullptr;
    EngineSystem* fx = nullptr;
    EngineSystem* anim = nullptr;
    EngineSystem* render = nullptr;
    EngineSystem* audio = nullptr;
};

class Engine {
public:
    Engine();
    ~Engine();
    // Destroys every object (with its callbacks) and every system; the owner of the services the
    // components use calls it before those services go.
    void shutdown();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine the running code belongs to (the most recently created one).
    static Engine& current();
    static Engine* currentOrNull();

    template <class T>
    T* addSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        systemsByType_[typeid(T)] = raw;
        systems_.push_back(std::move(system));
        return raw;
    }
    template <class T>
    T* system() const {
        auto it = systemsByType_.find(typeid(T));
        return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
    }
    Services& services() { return services_; }
    // The systems the frame calls; every one must be there before the first frame.
    void setFrameSystems(const FrameSystems& systems) { frameSystems_ = systems; }
    const FrameSystems& frameSystems() const { return frameSystems_; }

    // One frame of realDt seconds of real time. Throws std::logic_error, naming what is missing, when
    // a system of the frame was never given.
    void frame(double realDt);
    TimeState& timeState() { return time_; }
    Scheduler& scheduler() { return scheduler_; }
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Objects.
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    // Deep copy of original (a template or a live object) with every reflected field; references
    // inside the copied tree point to the copies. Active copies wake inside this call.
    GameObject* instantiate(GameObject& original, const Vec3& position, const Quat& rotation,
                            GameObject* parent = nullptr);
    GameObject* instantiate(GameObject& original, GameObject* parent = nullptr);
    void destroy(GameObject* object);
    void destroy(Component* component);
    void dontDestroyOnLoad(GameObject* object);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // "Root/Child" from the scene roots; the first match of each segment.
    GameObject* find(std::string_view path) const;
    std::vector<GameObject*> findWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (auto& r : roots_)
            if (T* t = r->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& r : roots_) r->getComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    GameObject* findTemplate(std::string_view name) const;
    // Adds a template tree built in code (tests, generators); it is never awake or updated.
    GameObject* createTemplate(std::string name);

    // Scenes: index to JSON file.
    void setSceneList(std::vector<std::string> files) { sceneFiles_ = std::move(files); }
    const std::vector<std::string>& sceneList() const { return sceneFiles_; }
    // Replaces the scene at the end of the current frame (at once when called between frames).
    void loadScene(int index);
    std::shared_ptr<AsyncOperation> loadSceneAsync(int index);
    int activeSceneIndex() const { return activeScene_; }
    const std::string& activeSceneName() const { return activeSceneName_; }

    // The application's lifecycle, forwarded to every live component.
    void sendApplicationPause(bool paused);
    void sendApplicationFocus(bool focused);

    // Internal: lifecycle plumbing for GameObject and Component.
    void objectActivationChanged(GameObject& object);
    void componentEnabledChanged(Component& component);
    void componentAttached(Component& component);
    bool inFrame() const { return inFrame_; }
    // Changes whenever an object or component comes or goes, moves in the hierarchy, or is switched
    // on or off: caches of the scene's structure (the UI's layout) compare it to know they are stale.
    uint64_t hierarchyVersion() const { return hierarchyVersion_; }

private:
    friend class SceneBuild;
    friend class GameObject;
    void refresh(Component& c);
    void wakeTree(GameObject& object);
    void refreshTree(GameObject& object);
    void addToList(Component& c, int list);
    void removeFromList(Component& c, int list);
    void compactLists();
    void runStarts();
    void runList(int list);
    void processDestroys();
    void checkFrameSystems() const;
    void destroyNow(GameObject& object);
    void destroyComponentNow(Component& component);
    void switchScene();
    void installBuild(SceneBuild& build);
    void clearScene();
    GameObject* instantiateAt(GameObject& original, GameObject* parent, const Vec3* position,
                              const Quat* rotation);
    std::vector<Ref<Component>> liveComponents() const;
    void cloneTree(GameObject& source, GameObject& copy, RefRemap& remap,
                   std::vector<std::pair<Component*, Component*>>& pairs);

    static Engine* current_;
    Engine* previous_ = nullptr;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unordered_map<std::type_index, EngineSystem*> systemsByType_;
    FrameSystems frameSystems_;
    Services services_;
    TimeState time_;
    Scheduler scheduler_;
    bool quitRequested_ = false;
    bool inFrame_ = false;
    uint64_t hierarchyVersion_ = 0;

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<std::unique_ptr<GameObject>> templates_;
    std::vector<Component*> lists_[3];
    bool listsDirty_ = false;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;

    std::vector<std::string> sceneFiles_;
    int activeScene_ = -1;
    std::string activeSceneName_;
    int pendingScene_ = -1;
    int asyncIndex_ = -1;
    // An asynchronous load reads and parses its files on another thread while the frame that asked for
    // it is drawn, then builds on this one from the next frame on.
    struct SceneRead {
        std::unique_ptr<SceneBuild> build;
        std::string error;  // the LoadError's message when the files could not be read
    };
    std::shared_ptr<BackgroundTask<SceneRead>> asyncRead_;
    uint64_t asyncReadFrame_ = 0;  // the frame that began it, which does not wait for it
    void takeSceneRead();
    std::unique_ptr<SceneBuild> asyncBuild_;
    std::shared_ptr<AsyncOperation> asyncOp_;
};

}  // namespace engine
