#pragma once
// Builds a scene file's objects and templates, a few at a time so that an asynchronous load can
// spread the work over frames. The objects stay inert (no callbacks) until the engine installs them.
//
// File format:
//   { "name": "Gameplay",
//     "templateFiles": ["templates/trucks.json"],      // files holding { "templates": [...] }
//     "templates": [ object, ... ],                     // trees kept out of the scene
//     "objects": [ object, ... ] }
//   object: { "name", "tag", "layer", "active", "position": [x,y,z], "rotation": [x,y,z] (degrees),
//             "scale": [x,y,z], "components": [ {"type": "Name", "enabled": true, "fields": {...}} ],
//             "children": [ object, ... ] }
//   or { "include": "relative/file.json" } to splice in that file's "objects".
//   A reference field is {"ref": "Root/Child"} (a path within the same file's scene objects, or within
//   the templates for a template's own fields) or {"template": "Name"}.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/reflection.h"

namespace engine {

class Engine;

class SceneBuild {
public:
    // Reads and checks the file and its includes; throws LoadError naming the file.
    SceneBuild(Engine& engine, const std::string& file);

    size_t total() const { return pending_.size(); }
    size_t built() const { return next_; }
    bool finished() const { return resolved_; }
    // Builds up to count objects; the call that builds the last one also resolves references.
    void buildSome(size_t count);
    void buildAll() { buildSome(pending_.size()); }

    // What a file may ask for, far beyond any scene of the game's: the engine's lookups of an object's
    // components are linear in their number, so these keep loading and every frame after it in bounds.
    static constexpr size_t kMaxObjects = 100000;
    static constexpr size_t kMaxComponents = 64;  // on one object
    static constexpr size_t kMaxIncludes = 1000;

    std::string name;
    std::vector<std::unique_ptr<GameObject>> roots;
    std::vector<std::unique_ptr<GameObject>> templates;

private:
    struct Node {
        Json json;
        std::string file;
        size_t parent;  // index into pending_, or npos for a root
        bool isTemplate;
        std::string path;
    };
    void collect(const Json& list, const std::string& file, size_t parent, bool isTemplate,
                 const std::string& parentPath, int depth);
    void buildNode(size_t index);
    void checkRequiredReferences() const;
    GameObject* findIn(const std::vector<std::unique_ptr<GameObject>>& list, const std::string& path) const;

    Engine& engine_;
    std::vector<Node> pending_;
    std::vector<GameObject*> objects_;
    size_t next_ = 0;
    size_t includes_ = 0;
    bool resolved_ = false;
    LoadContext sceneCtx_;
    LoadContext templateCtx_;
};

}  // namespace engine
