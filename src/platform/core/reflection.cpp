/*
 * Serves the name tables at run time: finding types, fields and operations, turning JSON into
 * values, calling operations and printing field values. An operation argument passes through two
 * steps: opArgFromJson reads it strictly from JSON, then callOp fits it to the kind the operation
 * declares before calling. Errors go two ways: loading throws a LoadError through LoadSite::fail,
 * while an argument that does not fit is logged and reported as false.
 */
#include "platform/core/reflection.h"

#include <fmt/format.h>

#include "platform/core/log.h"

namespace engine {

// Leaves out the parts that are empty, so the message may read "a.json, object 'Door', field
// 'speed': expects a number" or just "a.json: ...". It never returns, so callers go on without an
// else branch.
void LoadSite::fail(const std::string& what) const {
    std::string where = file;
    if (!objectPath.empty()) where += fmt::format(", object '{}'", objectPath);
    if (!field.empty()) where += fmt::format(", field '{}'", field);
    throw LoadError(fmt::format("{}: {}", where, what));
}

// Scans in the order of registration, so the first of two equal names wins. The pointer leads into
// the vector and holds only until another field is added.
const FieldDesc* TypeDesc::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OpDesc* TypeDesc::op(std::string_view n) const {
    for (auto& o : ops)
        if (o.name == n) return &o;
    return nullptr;
}

// Built on first use, so a registration made during static initialisation finds it ready.
TypeRegistry& TypeRegistry::global() {
    static TypeRegistry r;
    return r;
}

const TypeDesc* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

TypeDesc* TypeRegistry::find(const std::type_info& type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// Takes the reference before the pointer is moved away. The description itself stays put on the
// heap, so the raw pointers in both maps survive growth of types_.
TypeDesc& TypeRegistry::add(std::unique_ptr<TypeDesc> desc) {
    TypeDesc& d = *desc;
    byName_[d.name] = &d;
    byType_[d.type] = &d;
    types_.push_back(std::move(desc));
    return d;
}

// Accepts no conversion except that a whole number fits Float: 2 gives 2.0f, but 2.0 is refused
// for Int. For None only null fits.
bool opArgFromJson(const Json& v, OpArgKind kind, OpArg& out) {
    switch (kind) {
        case OpArgKind::None:
            out = std::monostate{};
            return v.is_null();
        case OpArgKind::Bool:
            if (!v.is_boolean()) return false;
            out = v.get<bool>();
            return true;
        case OpArgKind::Int:
            if (!v.is_number_integer()) return false;
            out = v.get<int>();
            return true;
        case OpArgKind::Float:
            if (!v.is_number()) return false;
            out = v.get<float>();
            return true;
        case OpArgKind::String:
            if (!v.is_string()) return false;
            out = v.get<std::string>();
            return true;
    }
    return false;
}

namespace {
// Looser than opArgFromJson: bool and int convert both ways and int widens to float, so 3 becomes
// true for a Bool operation. A float is never cut to an int, strings fit only strings, and None
// drops whatever was passed. On success out holds exactly the alternative the operation's std::get
// asks for; another one would throw.
bool convertArg(const OpArg& in, OpArgKind kind, OpArg& out) {
    switch (kind) {
        case OpArgKind::None:
            out = std::monostate{};
            return true;
        case OpArgKind::Bool:
            if (auto* b = std::get_if<bool>(&in)) return out = *b, true;
            if (auto* i = std::get_if<int>(&in)) return out = (*i != 0), true;
            return false;
        case OpArgKind::Int:
            if (auto* i = std::get_if<int>(&in)) return out = *i, true;
            if (auto* b = std::get_if<bool>(&in)) return out = static_cast<int>(*b), true;
            return false;
        case OpArgKind::Float:
            if (auto* f = std::get_if<float>(&in)) return out = *f, true;
            if (auto* i = std::get_if<int>(&in)) return out = static_cast<float>(*i), true;
            return false;
        case OpArgKind::String:
            if (auto* s = std::get_if<std::string>(&in)) return out = *s, true;
            return false;
    }
    return false;
}
}  // namespace

bool callOp(Component& component, const OpDesc& op, const OpArg& arg) {
    OpArg converted;
    if (!convertArg(arg, op.arg, converted)) {
        Log::error(fmt::format("{}.{} on '{}': the argument does not fit", component.typeName(), op.name,
                               component.gameObject().path()));
        return false;
    }
    // Member pointers are applied to the address from self, which casts to the concrete type first
    // and need not equal &component. The component goes along as well so that an operation
    // returning a routine can start it there.
    op.call(component.type()->self(&component), &component, converted);
    return true;
}

std::string FieldValue::toString() const {
    switch (kind) {
        case Kind::None:
            return "None";
        case Kind::Bool:
            return boolean ? "True" : "False";
        case Kind::Number: {
            // Whole values print without a fraction: 3.0 gives "3", 0.5 gives "0.5".
            if (number == static_cast<double>(static_cast<long long>(number)))
                return fmt::format("{}", static_cast<long long>(number));
            return fmt::format("{:.6g}", number);
        }
        case Kind::String:
            return text;
        case Kind::Vector:
            return fmt::format("({:.3f}, {:.3f}, {:.3f})", vector.x, vector.y, vector.z);
        case Kind::Object:
            return object ? object->path() : "None";
        case Kind::Component:
            return component ? component->typeName() + "@" + component->gameObject().path() : "None";
        case Kind::Record:
            return "{record}";
        case Kind::List: {
            std::string s = "[";
            // Elements print by their own kind, so an opaque red colour, read as four numbers,
            // gives "[1, 0, 0, 1]".
            for (size_t i = 0; i < list.size(); ++i) s += (i ? ", " : "") + list[i].toString();
            return s + "]";
        }
    }
    return {};
}

Vec3 jsonToVec3(const Json& v, LoadContext& ctx) {
    // The size is tested before the elements, since indexing a const array past its end is
    // undefined.
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        ctx.fail("expects [x, y, z]");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// Three components leave alpha at 1, so [1, 0, 0] is opaque red. Numbers are taken as they are,
// without clamping to 0..1.
void FieldCodec<Color>::load(Color& m, const Json& v, LoadContext& ctx) {
    if (v.is_string()) {
        if (!Color::parseHex(v.get<std::string>(), m))
            ctx.fail("expects a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return;
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4))
        ctx.fail("expects a colour \"#RRGGBB\" or [r, g, b, a]");
    for (auto& c : v)
        if (!c.is_number()) ctx.fail("expects colour components as numbers 0..1");
    m = Color{v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
              v.size() == 4 ? v[3].get<float>() : 1.0f};
}

// Runs from the deferred queue, when ctx may already name another object or field, so errors go
// through the site copied at load time. The caller must have checked that v holds "template" or
// "ref"; with both, the template wins. The result is never null.
GameObject* resolveRefObject(const Json& v, const LoadSite& site, const LoadContext& ctx) {
    if (v.contains("template")) {
        if (!v["template"].is_string()) site.fail("a template reference needs a name");
        std::string name = v["template"].get<std::string>();
        GameObject* t = ctx.findTemplate(name);
        if (!t) site.fail(fmt::format("no template named '{}'", name));
        return t;
    }
    if (!v["ref"].is_string()) site.fail("a reference needs an object path");
    std::string path = v["ref"].get<std::string>();
    GameObject* go = ctx.findObject(path);
    if (!go) site.fail(fmt::format("no object at path '{}'", path));
    return go;
}

}  // namespace engine
