/*
 * Turns a scene file into game objects in two stages, so that the building can be spread over
 * several calls. The constructor reads the JSON, follows template files and includes, and flattens
 * everything into a list of pending nodes in which a parent comes before its children. Each call
 * of buildSome then makes objects from the next nodes and, after the last one, runs the deferred
 * work and checks required references. Templates and scene objects share the node list but have
 * separate load contexts and root lists. Bad input ends in an error that names the file and, where
 * known, the object and field.
 */
#include "platform/core/scene_build.h"

#include <fmt/format.h>
#include <filesystem>

#include "platform/core/asset_reader.h"
#include "platform/core/engine.h"
#include "platform/core/json_limits.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// Deep enough for objects nested to the loader's limit with their fields; a value nested deeper is
// refused before anything walks it recursively.
constexpr int kMaxJsonDepth = 256;

// A folder, an unreadable file, too deep nesting and bad JSON each become a LoadError naming the
// file. The depth is checked on the raw text, before the parser sees it.
Json readJsonFile(const std::string& file) {
    // Files packed in an Android package are not on the file system, so only a folder is refused here.
    std::error_code ec;
    // With the error code overload a failed lookup counts as not a folder instead of throwing, so
    // a packed file still gets to readAsset.
    if (fs::is_directory(file, ec)) throw LoadError(fmt::format("{}: is not a file", file));
    const auto text = readAsset(file);
    if (!text) throw LoadError(fmt::format("{}: cannot open the file", file));
    if (jsonNestsDeeperThan(*text, kMaxJsonDepth))
        throw LoadError(fmt::format("{}: values nest deeper than {} levels", file, kMaxJsonDepth));
    try {
        return Json::parse(*text);
    } catch (const Json::exception& e) {
        throw LoadError(fmt::format("{}: not valid JSON ({})", file, e.what()));
    }
}

// Paths are relative to the file that names them, not to the working folder: "../shared/a.json"
// named in "scenes/level.json" gives "shared/a.json".
std::string relativeTo(const std::string& file, const std::string& target) {
    return (fs::path(file).parent_path() / target).lexically_normal().string();
}

void loadPose(GameObject& go, const Json& j, LoadContext& ctx) {
    // The field is set before the conversion so that an error can name it, and cleared so that
    // later errors don't. The key must exist, because operator[] on a const Json does not handle a
    // missing one; hence the contains checks below.
    auto vec = [&](const char* key) {
        ctx.field = key;
        Vec3 v = jsonToVec3(j[key], ctx);
        ctx.field.clear();
        return v;
    };
    if (j.contains("position")) go.transform().setLocalPosition(vec("position"));
    if (j.contains("rotation")) go.transform().setLocalEulerAngles(vec("rotation"));
    if (j.contains("scale")) go.transform().setLocalScale(vec("scale"));
}

const std::array<std::string_view, 9> kObjectKeys = {"name",     "tag",   "layer",      "active",  "position",
                                                     "rotation", "scale", "components", "children"};
}  // namespace

SceneBuild::SceneBuild(Engine& engine, const std::string& file) : engine_(engine) {
    Json doc = readJsonFile(file);
    if (!doc.is_object()) throw LoadError(fmt::format("{}: a scene file holds one JSON object", file));
    if (doc.contains("name") && !doc["name"].is_string())
        throw LoadError(fmt::format("{}: the scene's \"name\" must be a text", file));
    // Without a name the file's stem is used: "scenes/level1.json" gives "level1".
    name = doc.value("name", fs::path(file).stem().string());
    if (doc.contains("templateFiles")) {
        if (!doc["templateFiles"].is_array())
            throw LoadError(fmt::format("{}: templateFiles lists file names", file));
        // Template files are collected before the scene's own templates, and findTemplate returns
        // the first match, so on a duplicate name the one from a template file wins.
        for (auto& t : doc["templateFiles"]) {
            if (!t.is_string()) throw LoadError(fmt::format("{}: templateFiles lists file names", file));
            std::string tf = relativeTo(file, t.get<std::string>());
            Json tdoc = readJsonFile(tf);
            if (!tdoc.contains("templates"))
                throw LoadError(fmt::format("{}: has no \"templates\" list", tf));
            collect(tdoc["templates"], tf, std::string::npos, true, "", 0);
        }
    }
    if (doc.contains("templates")) collect(doc["templates"], file, std::string::npos, true, "", 0);
    if (doc.contains("objects")) collect(doc["objects"], file, std::string::npos, false, "", 0);

    // The lookups capture this, so the SceneBuild must stay at its address while they can be
    // called. They search the lists as they are at the time of the call, and during building these
    // hold only the roots made so far.
    auto setUp = [&](LoadContext& ctx, bool forTemplates) {
        ctx.findTemplate = [this](const std::string& n) -> GameObject* {
            for (auto& t : templates)
                if (t->name() == n) return t.get();
            return nullptr;
        };
        ctx.findObject = [this, forTemplates](const std::string& path) {
            return findIn(forTemplates ? templates : roots, path);
        };
    };
    setUp(sceneCtx_, false);
    setUp(templateCtx_, true);
}

// Walks the list depth first and appends one node per object; npos as parent marks a root. The
// index of a parent is therefore always smaller than those of its children, which buildNode relies
// on.
void SceneBuild::collect(const Json& list, const std::string& file, size_t parent, bool isTemplate,
                         const std::string& parentPath, int depth) {
    // Both child lists and includes add a level, so a file that includes itself ends here.
    if (depth > 64)
        throw LoadError(fmt::format("{}: objects nest deeper than 64 levels (an include cycle?)", file));
    if (!list.is_array())
        throw LoadError(fmt::format("{}: expected a list of objects under '{}'", file, parentPath));
    for (auto& j : list) {
        if (!j.is_object())
            throw LoadError(
                fmt::format("{}: an object entry under '{}' is not a JSON object", file, parentPath));
        if (j.contains("include")) {
            if (!j["include"].is_string())
                throw LoadError(fmt::format("{}: include needs a file name", file));
            // The depth limit alone does not bound the work: in a chain of 20 files that each
            // include the next one twice, about a million reads would stay within 64 levels.
            if (++includes_ > kMaxIncludes)
                throw LoadError(fmt::format("{}: more than {} includes in one scene", file, kMaxIncludes));
            std::string inc = relativeTo(file, j["include"].get<std::string>());
            Json idoc = readJsonFile(inc);
            if (!idoc.contains("objects")) throw LoadError(fmt::format("{}: has no \"objects\" list", inc));
            // Included objects take the place of the entry, under the same parent and path, but
            // their own relative names start from the included file.
            collect(idoc["objects"], inc, parent, isTemplate, parentPath, depth + 1);
            continue;
        }
        if (j.contains("name") && !j["name"].is_string())
            throw LoadError(fmt::format("{}, an object under '{}': \"name\" must be a text, not {}", file,
                                        parentPath.empty() ? "the root" : parentPath, j["name"].dump()));
        std::string objName = j.value("name", "GameObject");
        std::string path = parentPath.empty() ? objName : fmt::format("{}/{}", parentPath, objName);
        // Refusing unknown keys makes a misspelt "positon" an error instead of an object silently
        // left at its default place.
        for (auto& item : j.items())
            if (std::find(kObjectKeys.begin(), kObjectKeys.end(), std::string_view(item.key())) ==
                kObjectKeys.end())
                throw LoadError(fmt::format("{}, object '{}': unknown key '{}'", file, path, item.key()));
        // Checked before the append, so the list never exceeds the limit. Template objects count
        // too.
        if (pending_.size() >= kMaxObjects)
            throw LoadError(fmt::format("{}, object '{}': the scene has more than {} objects", file, path, kMaxObjects));
        if (auto components = j.find("components");
            components != j.end() && components->is_array() && components->size() > kMaxComponents)
            throw LoadError(fmt::format("{}, object '{}': {} components, more than the {} an object may have", file,
                                        path, components->size(), kMaxComponents));
        size_t index = pending_.size();
        // The object without its children: they become nodes of their own, and copying them here too
        // would copy every subtree once for each object above it.
        Json own = Json::object();
        for (auto& item : j.items())
            if (item.key() != "children") own[item.key()] = item.value();
        pending_.push_back(Node{std::move(own), file, parent, isTemplate, path});
        // The reference j points into the parsed document, not into pending_, so it stays valid
        // while the recursion grows that list.
        if (j.contains("children")) collect(j["children"], file, index, isTemplate, path, depth + 1);
    }
}

// Call repeatedly until all is resolved. With 250 nodes and a count of 100, the calls build 100,
// 100 and 50, and the third also does the final steps. A scene without nodes is resolved by the
// first call.
void SceneBuild::buildSome(size_t count) {
    for (size_t n = 0; n < count && next_ < pending_.size(); ++n) {
        buildNode(next_);
        // Freed as it goes: a whole scene's document freed at once would stall the frame that switches.
        pending_[next_++].json = Json();
    }
    if (next_ == pending_.size() && !resolved_) {
        // Deferred work waits until all nodes are built, so it can find objects that come later in
        // the file. The reference check must follow it, and resolved_ is set last, so it stays
        // false if a step throws.
        for (auto& d : templateCtx_.deferred) d();
        for (auto& d : sceneCtx_.deferred) d();
        templateCtx_.deferred.clear();
        sceneCtx_.deferred.clear();
        checkRequiredReferences();
        resolved_ = true;
    }
}

// Builds one object and hands it to its parent or root list. The code relies on ctx.fail not
// returning; type, for instance, is dereferenced right after its null check. Until the hand-over
// the object belongs to a local unique_ptr, so an exception frees it half built.
void SceneBuild::buildNode(size_t index) {
    const Node& node = pending_[index];
    const Json& j = node.json;
    LoadContext& ctx = node.isTemplate ? templateCtx_ : sceneCtx_;
    ctx.file = node.file;
    ctx.objectPath = node.path;
    ctx.field.clear();

    auto owned = std::make_unique<GameObject>(engine_, j.value("name", "GameObject"));
    GameObject* go = owned.get();
    go->template_ = true;  // inert until installed
    // Json's value throws when a key is present with an unsuitable type; the catch adds the file
    // and object to the message.
    try {
        go->setTag(j.value("tag", "Untagged"));
        go->setLayer(j.value("layer", 0));
        go->activeSelf_ = j.value("active", true);
    } catch (const Json::exception& e) {
        ctx.fail(fmt::format("name, tag, layer or active has the wrong type ({})", e.what()));
    }
    loadPose(*go, j, ctx);
    if (j.contains("components")) {
        if (!j["components"].is_array()) ctx.fail("components must be a list");
        for (auto& cj : j["components"]) {
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                ctx.fail("each component needs a \"type\"");
            std::string typeName = cj["type"].get<std::string>();
            const TypeDesc* type = TypeRegistry::global().find(typeName);
            if (!type) ctx.fail(fmt::format("unknown component type '{}'", typeName));
            Component* c = go->addComponent(*type);
            if (cj.contains("enabled") && !cj["enabled"].is_boolean())
                ctx.fail(fmt::format("{}: \"enabled\" must be true or false", typeName));
            c->enabled_ = cj.value("enabled", true);
            if (cj.contains("fields")) {
                if (!cj["fields"].is_object())
                    ctx.fail(
                        fmt::format("{}: \"fields\" must be an object of field names and values", typeName));
                for (auto& [key, value] : cj["fields"].items()) {
                    const FieldDesc* f = type->field(key);
                    // Set before the null check so that an unknown field is also named in the
                    // error.
                    ctx.field = fmt::format("{}.{}", typeName, key);
                    if (!f) ctx.fail(fmt::format("{} has no field '{}'", typeName, key));
                    f->load(type->self(c), value, ctx);
                }
                ctx.field.clear();
            }
        }
    }
    // One entry per node, in the same order, so objects_[i] belongs to pending_[i]. These are
    // plain pointers; the root lists and the parents' children own the objects.
    objects_.push_back(go);
    if (node.parent == std::string::npos) {
        (node.isTemplate ? templates : roots).push_back(std::move(owned));
    } else {
        // Already built, since a parent's index is lower than this node's.
        GameObject* parent = objects_[node.parent];
        go->parent_ = parent;
        parent->children_.push_back(std::move(owned));
    }
}

void SceneBuild::checkRequiredReferences() const {
    for (size_t i = 0; i < objects_.size(); ++i) {
        for (const auto& c : objects_[i]->components()) {
            const TypeDesc* type = c->type();
            for (const FieldDesc& f : type->fields) {
                // Fields without this check are optional; an empty result from it means nothing is
                // missing.
                if (!f.missingReference) continue;
                const std::string missing = f.missingReference(type->self(c.get()));
                if (missing.empty()) continue;
                // buildSome frees only the JSON of a node, so its file and path are still there
                // for the message.
                LoadSite site{pending_[i].file, pending_[i].path, fmt::format("{}.{}", type->name, f.name)};
                site.fail(fmt::format("{}, but {} cannot work without it", missing, type->name));
            }
        }
    }
}

// For "Car/Door/Handle" it looks for a root named "Car" and asks that one for "Door/Handle". The
// first root with the name decides: a second "Car" is not searched, even if only that one has the
// child.
GameObject* SceneBuild::findIn(const std::vector<std::unique_ptr<GameObject>>& list,
                               const std::string& path) const {
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (auto& r : list)
        if (r->name() == first)
            return slash == std::string::npos ? r.get() : r->findChild(path.substr(slash + 1));
    return nullptr;
}

}  // namespace engine
