// Sections, in order: construction; the frame; lifecycle (update lists, awake, enable, start queue);
// objects (create, templates, instantiate, destroy, find); scenes (loads, the switch, application
// lifecycle).
#include "platform/core/engine.h"

#include <fmt/format.h>
#include <algorithm>
#include <cassert>
#include <stdexcept>

#include "platform/core/lockstep.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/scene_build.h"
#include "platform/core/time.h"

#include <cmath>

namespace engine {

Engine* Engine::current_ = nullptr;

Engine::Engine() : previous_(current_) {
    current_ = this;
}

Engine::~Engine() {
    shutdown();
    current_ = previous_;
}

void Engine::shutdown() {
    // Components may reach the engine and its services from their destroy callbacks, so this runs
    // while the engine is still current and before the services go.
    for (auto& r : roots_) destroyNow(*r);
    roots_.clear();
    templates_.clear();
    asyncRead_.reset();
    asyncBuild_.reset();
    systemsByType_.clear();
    frameSystems_ = {};
    while (!systems_.empty()) systems_.pop_back();  // in reverse order of adding
}

Engine& Engine::current() {
    assert(current_ && "no engine is running");
    return *current_;
}
Engine* Engine::currentOrNull() {
    return current_;
}

void Engine::checkFrameSystems() const {
    const FrameSystems& f = frameSystems_;
    const std::pair<const char*, EngineSystem*> slots[] = {
        {"net", f.net},       {"input", f.input},     {"ads", f.ads}, {"consent", f.consent},
        {"ui", f.ui},         {"physics", f.physics}, {"fx", f.fx},   {"anim", f.anim},
        {"render", f.render}, {"audio", f.audio}};
    std::string missing;
    for (auto& [name, system] : slots)
        if (!system) missing += missing.empty() ? name : fmt::format(", {}", name);
    if (!missing.empty())
        throw std::logic_error(fmt::format(
            "the engine has no {} system: wire it with installEngineSystems (app/platform_setup.h) "
            "before its first frame",
            missing));
}

void Engine::frame(double realDt) {
    if (time_.frameCount == 0) checkFrameSystems();
    const FrameSystems& sys = frameSystems_;
    inFrame_ = true;
    auto& t = time_;
    float unscaled = static_cast<float>(std::min<double>(std::max(realDt, 0.0), Time::kMaxFrame));
    t.frameCount++;
    t.unscaledDeltaTime = unscaled;
    t.unscaledTime += unscaled;
    t.realtime += unscaled;
    t.deltaTime = unscaled * t.timeScale;
    t.time += t.deltaTime;

    sys.net->beginFrame();    // replies that arrived since the last frame resume their waiters
    sys.input->beginFrame();  // keys and touches of this frame, before anything reads them
    // SDK callbacks arrive here, queued, on the main thread; an ad card or the consent form takes the
    // back key before the game sees it.
    sys.ads->beginFrame();
    sys.consent->beginFrame();
    sys.ui->beginFrame();  // pointers reach controls and on-screen sticks feed their axes

    // Fixed steps: as many as the scaled time owes, never more than a capped frame's worth.
    t.fixedAccumulator += t.deltaTime;
    const int maxSteps = static_cast<int>(std::ceil(Time::kMaxFrame / Time::kFixedStep));
    for (int steps = 0; t.fixedAccumulator + 1e-9 >= Time::kFixedStep && steps < maxSteps; ++steps) {
        t.fixedAccumulator -= Time::kFixedStep;
        t.inFixedStep = true;
        runStarts();  // a component made during the last frame starts before its first fixed update
        runList(1);   // fixed updates set forces and velocities for the step
        sys.physics->fixedStep(Time::kFixedStep);  // bodies move; contacts and triggers are delivered
        sys.fx->fixedStep(Time::kFixedStep);       // particles hit the colliders where this step left them
        sys.anim->fixedStep(Time::kFixedStep);     // animators timed by physics follow the step
        t.inFixedStep = false;
    }
    if (t.fixedAccumulator > Time::kFixedStep) t.fixedAccumulator = 0;  // dropped steps are not owed later

    runStarts();
    runList(0);                      // update: the game's logic for this frame
    sys.physics->afterUpdate();      // interpolated bodies are placed between their last two steps
    sys.fx->afterUpdate();           // particles and flares join the renderer's billboards
    sys.anim->afterUpdate();         // clips and animators advance by this frame's time, over what update set
    scheduler_.runDueCalls(t.time);  // delayed calls see this frame's update
    scheduler_.resumeRoutines(t.frameCount, t.time, t.realtime);  // then waits that are over
    runList(2);                                 // late update: cameras follow where everything ended up
    sys.ui->render();                           // the interface's list goes to the renderer before it draws
    sys.render->render();                       // the 3-D view; visibility changes are reported here
    scheduler_.resumeEndOfFrame(t.frameCount);  // routines waiting for the frame to be drawn
    // Destroys come last so that everything earlier in the frame saw the objects it expected.
    processDestroys();
    compactLists();
    if (asyncRead_ && t.frameCount > asyncReadFrame_) takeSceneRead();
    if (asyncBuild_ && !asyncBuild_->finished()) {
        // Spread over several frames so the loading bar moves.
        asyncBuild_->buildSome(std::max<size_t>(1, (asyncBuild_->total() + 7) / 8));
        asyncOp_->progress_ = 0.9f * static_cast<float>(asyncBuild_->built()) /
                              static_cast<float>(std::max<size_t>(1, asyncBuild_->total()));
    }
    switchScene();           // a requested scene replaces this one once the frame is over
    sys.render->endFrame();  // the 2-D overlay and any screenshot, after everything has been drawn
    sys.audio->endFrame();   // the mixer moves on by this frame's real time
    inFrame_ = false;
}

void Engine::runStarts() {
    // A start may queue more components; they start in the same pass.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].get();
        if (!c) continue;
        c->startQueued_ = false;
        if (!c->live_ || c->started_) continue;
        c->started_ = true;
        c->start();
    }
    startQueue_.clear();
}

void Engine::runList(int list) {
    auto& l = lists_[list];
    size_t count = l.size();  // components added during the walk wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        Component* c = l[i];
        if (!c || !c->started_) continue;
        switch (list) {
            case 0:
                c->update();
                break;
            case 1:
                c->fixedUpdate();
                break;
            default:
                c->lateUpdate();
                break;
        }
    }
}

void Engine::addToList(Component& c, int list) {
    c.listSlot_[list] = static_cast<int>(lists_[list].size());
    lists_[list].push_back(&c);
}

void Engine::removeFromList(Component& c, int list) {
    if (c.listSlot_[list] < 0) return;
    lists_[list][static_cast<size_t>(c.listSlot_[list])] = nullptr;
    c.listSlot_[list] = -1;
    listsDirty_ = true;
}

void Engine::compactLists() {
    if (!listsDirty_) return;
    for (int list = 0; list < 3; ++list) {
        auto& l = lists_[list];
        std::erase(l, nullptr);
        for (size_t i = 0; i < l.size(); ++i) l[i]->listSlot_[list] = static_cast<int>(i);
    }
    listsDirty_ = false;
}

void Engine::refresh(Component& c) {
    GameObject& go = *c.object_;
    bool want = c.enabled_ && c.awoken_ && !go.template_ && !c.destroyRequested_ && go.activeInHierarchy();
    if (want == c.live_) return;
    c.live_ = want;
    static constexpr uint32_t kBits[3] = {Component::kUpdate, Component::kFixedUpdate,
                                          Component::kLateUpdate};
    for (int list = 0; list < 3; ++list) {
        if (!(c.callbacks_ & kBits[list])) continue;
        if (want)
            addToList(c, list);
        else
            removeFromList(c, list);
    }
    if (want) {
        c.onEnable();
        if (!c.started_ && !c.startQueued_ && c.live_) {
            c.startQueued_ = true;
            startQueue_.emplace_back(&c);
        }
    } else {
        c.onDisable();
    }
}

void Engine::wakeTree(GameObject& go) {
    if (!go.activeInHierarchy() || go.template_) return;
    go.wasActiveInHierarchy_ = true;
    // Indexes, not iterators: an awake may add components or children.
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        if (!c.awoken_ && !c.destroyRequested_) {
            c.awoken_ = true;
            c.awake();
        }
        refresh(c);
    }
    for (size_t i = 0; i < go.children_.size(); ++i) wakeTree(*go.children_[i]);
}

void Engine::refreshTree(GameObject& go) {
    bool active = go.activeInHierarchy();
    if (active) {
        wakeTree(go);
        return;
    }
    if (!go.wasActiveInHierarchy_) return;
    go.wasActiveInHierarchy_ = false;
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        refresh(c);
        // Deactivation ends routines for good; delayed calls by name carry on.
        scheduler_.stopAll(c);
    }
    for (size_t i = 0; i < go.children_.size(); ++i) refreshTree(*go.children_[i]);
}

void Engine::objectActivationChanged(GameObject& go) {
    ++hierarchyVersion_;
    refreshTree(go);
}
void Engine::componentEnabledChanged(Component& c) {
    ++hierarchyVersion_;
    refresh(c);
}

void Engine::componentAttached(Component& c) {
    ++hierarchyVersion_;
    GameObject& go = *c.object_;
    if (go.template_ || !go.activeInHierarchy()) return;
    c.awoken_ = true;
    c.awake();
    refresh(c);
}

GameObject* Engine::createObject(std::string name, GameObject* parent) {
    ++hierarchyVersion_;
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* go = owned.get();
    if (parent) {
        go->parent_ = parent;
        go->template_ = parent->template_;
        parent->children_.push_back(std::move(owned));
    } else {
        roots_.push_back(std::move(owned));
    }
    if (!go->template_) wakeTree(*go);
    return go;
}

GameObject* Engine::createTemplate(std::string name) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    owned->template_ = true;
    templates_.push_back(std::move(owned));
    return templates_.back().get();
}

GameObject* Engine::findTemplate(std::string_view name) const {
    for (auto& t : templates_)
        if (t->name() == name) return t.get();
    return nullptr;
}

void Engine::cloneTree(GameObject& src, GameObject& copy, RefRemap& remap,
                       std::vector<std::pair<Component*, Component*>>& pairs) {
    copy.tag_ = src.tag_;
    copy.layer_ = src.layer_;
    copy.activeSelf_ = src.activeSelf_;
    copy.transform_.setLocalPosition(src.transform_.localPosition());
    copy.transform_.setLocalRotation(src.transform_.localRotation());
    copy.transform_.setLocalScale(src.transform_.localScale());
    remap.map[&src] = &copy;
    for (auto& c : src.components_) {
        if (c->destroyRequested_) continue;
        if (!c->type_) {
            Log::error(fmt::format("instantiate: a component on '{}' has no registered type and is left out",
                                   src.path()));
            continue;
        }
        Component* cc = copy.attach(c->type_->create(), c->type_, c->callbacks_);
        cc->enabled_ = c->enabled_;
        for (auto& f : c->type_->fields) f.copy(c->type_->self(cc), c->type_->self(c.get()));
        remap.map[c.get()] = cc;
        pairs.emplace_back(c.get(), cc);
    }
    for (auto& ch : src.children_) {
        if (ch->destroyRequested_) continue;
        auto owned = std::make_unique<GameObject>(*this, ch->name_);
        owned->template_ = true;
        owned->parent_ = &copy;
        GameObject* cc = owned.get();
        copy.children_.push_back(std::move(owned));
        cloneTree(*ch, *cc, remap, pairs);
    }
}

GameObject* Engine::instantiate(GameObject& original, GameObject* parent) {
    return instantiateAt(original, parent, nullptr, nullptr);
}

GameObject* Engine::instantiate(GameObject& original, const Vec3& position, const Quat& rotation,
                                GameObject* parent) {
    return instantiateAt(original, parent, &position, &rotation);
}

GameObject* Engine::instantiateAt(GameObject& original, GameObject* parent, const Vec3* position,
                                  const Quat* rotation) {
    ++hierarchyVersion_;
    auto owned = std::make_unique<GameObject>(*this, original.name_);
    GameObject* copy = owned.get();
    copy->template_ = true;  // inert while its fields are copied
    RefRemap remap;
    std::vector<std::pair<Component*, Component*>> pairs;
    cloneTree(original, *copy, remap, pairs);
    for (auto& [from, to] : pairs)
        for (auto& f : to->type_->fields) f.remap(to->type_->self(to), remap);
    if (parent) {
        copy->parent_ = parent;
        parent->children_.push_back(std::move(owned));
    } else {
        roots_.push_back(std::move(owned));
    }
    // Placed before it wakes, so that awake sees the final pose.
    if (position) copy->transform_.setPosition(*position);
    if (rotation) copy->transform_.setRotation(*rotation);
    bool live = parent ? !parent->template_ : true;
    std::vector<GameObject*> stack{copy};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->template_ = !live;
        for (auto& ch : g->children_) stack.push_back(ch.get());
    }
    if (live) wakeTree(*copy);
    return copy;
}

void Engine::destroy(GameObject* object) {
    if (!object || object->destroyRequested_) return;
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->destroyRequested_ = true;
        for (auto& ch : g->children_) stack.push_back(ch.get());
    }
    destroyQueue_.emplace_back(object);
}

void Engine::destroy(Component* component) {
    if (!component || component->destroyRequested_) return;
    component->destroyRequested_ = true;
    componentDestroyQueue_.emplace_back(component);
}

void Engine::dontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->parent_) {
        Log::warning(fmt::format("'{}' cannot persist on its own: only root objects survive scene loads",
                                 object->path()));
        return;
    }
    object->persistent_ = true;
}

GameObject* Engine::find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& r : roots_)
        if (r->name() == first)
            return slash == std::string_view::npos ? r.get() : r->findChild(path.substr(slash + 1));
    return nullptr;
}

std::vector<GameObject*> Engine::findWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    std::vector<GameObject*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (!g->activeInHierarchy()) continue;
        if (g->tag_ == tag) out.push_back(g);
        for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it) stack.push_back(it->get());
    }
    return out;
}

void Engine::destroyComponentNow(Component& c) {
    if (c.live_) {
        c.live_ = false;
        for (int list = 0; list < 3; ++list) removeFromList(c, list);
        c.onDisable();
    }
    if (c.awoken_) c.onDestroy();
    scheduler_.stopAll(c);
    scheduler_.cancel(c, {});
}

void Engine::destroyNow(GameObject& go) {
    go.destroyRequested_ = true;
    for (auto& ch : go.children_) destroyNow(*ch);
    for (auto& c : go.components_) {
        c->destroyRequested_ = true;
        destroyComponentNow(*c);
    }
}

void Engine::processDestroys() {
    // A destroy callback may request more destroys; they go in the same pass.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        ++hierarchyVersion_;
        auto components = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& ref : components) {
            Component* c = ref.get();
            if (!c) continue;
            destroyComponentNow(*c);
            auto& list = c->object_->components_;
            std::erase_if(list, [c](auto& p) { return p.get() == c; });
        }
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& ref : objects) {
            GameObject* g = ref.get();
            if (!g) continue;
            destroyNow(*g);
            auto& list = g->parent_ ? g->parent_->children_ : (g->template_ ? templates_ : roots_);
            std::erase_if(list, [g](auto& p) { return p.get() == g; });
        }
    }
}

void Engine::loadScene(int index) {
    if (index < 0 || static_cast<size_t>(index) >= sceneFiles_.size())
        throw LoadError(
            fmt::format("scene index {} is not in the scene list ({} scenes)", index, sceneFiles_.size()));
    pendingScene_ = index;
    if (!inFrame_) switchScene();
}

std::shared_ptr<AsyncOperation> Engine::loadSceneAsync(int index) {
    if (index < 0 || static_cast<size_t>(index) >= sceneFiles_.size())
        throw LoadError(
            fmt::format("scene index {} is not in the scene list ({} scenes)", index, sceneFiles_.size()));
    asyncBuild_.reset();
    asyncRead_ = BackgroundTask<SceneRead>::start([this, file = sceneFiles_[static_cast<size_t>(index)]] {
        SceneRead read;
        try {
            read.build = std::make_unique<SceneBuild>(*this, file);
        } catch (const LoadError& e) {
            read.error = e.what();
        }
        return read;
    });
    asyncReadFrame_ = time_.frameCount;
    asyncOp_ = std::make_shared<AsyncOperation>();
    asyncIndex_ = index;
    // In lockstep the files are read already, and a broken one fails here as it would at once.
    if (lockstep()) takeSceneRead();
    return asyncOp_;
}

void Engine::takeSceneRead() {
    // Waits for what is left of the reading, so a load takes the same frames however busy the machine.
    asyncRead_->wait();
    SceneRead read = std::move(asyncRead_->result());
    asyncRead_.reset();
    if (!read.build) throw LoadError(read.error);
    asyncBuild_ = std::move(read.build);
}

void Engine::clearScene() {
    ++hierarchyVersion_;
    std::vector<GameObject*> doomed;
    for (auto& r : roots_)
        if (!r->persistent_) doomed.push_back(r.get());
    for (GameObject* g : doomed) destroyNow(*g);
    std::erase_if(roots_, [](auto& r) { return !r->persistent_; });
    templates_.clear();
    startQueue_.clear();
    compactLists();
    // Held pointers on the scene's controls let go.
    if (frameSystems_.ui) frameSystems_.ui->onSceneUnloaded();
}

void Engine::installBuild(SceneBuild& build) {
    ++hierarchyVersion_;
    for (auto& t : build.templates) templates_.push_back(std::move(t));
    std::vector<GameObject*> fresh;
    for (auto& r : build.roots) {
        fresh.push_back(r.get());
        roots_.push_back(std::move(r));
    }
    for (GameObject* r : fresh) {
        std::vector<GameObject*> stack{r};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            g->template_ = false;
            for (auto& ch : g->children_) stack.push_back(ch.get());
        }
    }
    activeSceneName_ = build.name;
    // Every object of the load wakes before any of them starts: starts are queued.
    for (GameObject* r : fresh) wakeTree(*r);
}

void Engine::switchScene() {
    if (pendingScene_ >= 0) {
        int index = pendingScene_;
        pendingScene_ = -1;
        SceneBuild build(*this, sceneFiles_[static_cast<size_t>(index)]);
        build.buildAll();
        clearScene();
        activeScene_ = index;
        installBuild(build);
        // A pending asynchronous load is superseded by the immediate one.
        asyncRead_.reset();
        asyncBuild_.reset();
        return;
    }
    if (asyncBuild_ && asyncBuild_->finished()) {
        auto build = std::move(asyncBuild_);
        clearScene();
        activeScene_ = asyncIndex_;
        installBuild(*build);
        asyncOp_->progress_ = 1;
        asyncOp_->done_ = true;
    }
}

void Engine::sendApplicationPause(bool paused) {
    for (auto& ref : liveComponents())
        if (Component* c = ref.get(); c && c->live_) c->onApplicationPause(paused);
}

void Engine::sendApplicationFocus(bool focused) {
    for (auto& ref : liveComponents())
        if (Component* c = ref.get(); c && c->live_) c->onApplicationFocus(focused);
}

std::vector<Ref<Component>> Engine::liveComponents() const {
    std::vector<Component*> all;
    for (auto& r : roots_) r->getComponentsInChildren<Component>(all);
    return {all.begin(), all.end()};
}

}  // namespace engine
