#pragma once
// Reflection of component fields and operations by name. One table per type serves scene loading
// (fields), buttons and delayed calls (operations), instantiation (copying fields and re-pointing
// references) and the automation driver's queries (reading fields).
//
// In this file: the load context and field values; the type tables (TypeDesc, TypeInfo, the
// registry); the codecs of every field type.
//
//   void canvas_handler::describe(TypeInfo<canvas_handler>& t) {
//       t.field("Player_to_creat", &canvas_handler::Player_to_creat);
//       t.field("CountForFuel", &canvas_handler::fuel_, &Fuel::CountForFuel);  // a concern's field
//       t.part(&canvas_handler::garage_);  // Garage::describe names the garage's fields and operations
//   }
#include <fmt/format.h>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace engine {

using Json = nlohmann::json;
struct TypeDesc;

// A scene or template file that cannot be used; the message names the file, object and field.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What loading a field needs from the scene loader. References are resolved after every object of
// the file exists, so the loader queues them.
struct LoadSite {
    std::string file;
    std::string objectPath;
    std::string field;
    [[noreturn]] void fail(const std::string& what) const;
};

struct LoadContext : LoadSite {
    std::function<GameObject*(const std::string& path)> findObject;
    std::function<GameObject*(const std::string& name)> findTemplate;
    std::vector<std::function<void()>> deferred;
};

// Old-to-new pointers of an instantiated tree, for re-pointing references inside the copy.
struct RefRemap {
    std::unordered_map<const Object*, Object*> map;
    template <class T>
    void apply(Ref<T>& ref) const {
        if (T* t = ref.get())
            if (auto it = map.find(static_cast<const Object*>(t)); it != map.end())
                ref = static_cast<T*>(it->second);
    }
};

// A field's current value as the automation driver sees it.
struct FieldValue {
    enum class Kind { None, Bool, Number, String, Vector, Object, Component, Record, List } kind = Kind::None;
    bool boolean = false;
    double number = 0;
    std::string text;
    Vec3 vector{0};
    GameObject* object = nullptr;
    Component* component = nullptr;
    void* record = nullptr;
    const TypeDesc* recordType = nullptr;
    std::vector<FieldValue> list;

    std::string toString() const;
};

struct FieldDesc {
    std::string name;
    // Set for references the component cannot work without: what is missing ("is none", "[2] is
    // none", "is an empty list"), or empty when every reference is set. Checked when a scene loads.
    std::function<std::string(void* self)> missingReference;
    std::function<void(void* self, const Json& value, LoadContext& ctx)> load;
    std::function<void(void* dst, const void* src)> copy;
    std::function<void(void* self, const RefRemap& remap)> remap;
    std::function<FieldValue(void* self)> read;
};

using OpArg = std::variant<std::monostate, bool, int, float, std::string>;
enum class OpArgKind { None, Bool, Int, Float, String };

struct OpDesc {
    std::string name;
    OpArgKind arg = OpArgKind::None;
    std::function<void(void* self, Component* asComponent, const OpArg& arg)> call;
};

struct TypeDesc {
    std::string name;
    std::type_index type = typeid(void);
    std::vector<FieldDesc> fields;
    std::vector<OpDesc> ops;
    uint32_t callbacks = 0;
    std::function<std::unique_ptr<Component>()> create;  // components only
    std::function<void*(Component*)> self;               // component to the address its fields use

    const FieldDesc* field(std::string_view n) const;
    const OpDesc* op(std::string_view n) const;
};

// Converts one JSON value to an operation argument of the given kind; false when it does not fit.
bool opArgFromJson(const Json& value, OpArgKind kind, OpArg& out);
// Calls op on component with arg converted to the op's kind; false (and a log line) when it fails.
bool callOp(Component& component, const OpDesc& op, const OpArg& arg);

template <class M, class = void>
struct FieldCodec;

template <class M>
std::string missingReferenceIn(const M& m) {
    if constexpr (requires { m.get(); }) {
        return m.get() ? "" : "is none";
    } else if constexpr (requires {
                             m.size();
                             m[0].get();
                         }) {
        if (m.empty()) return "is an empty list";
        for (size_t i = 0; i < m.size(); ++i)
            if (!m[i].get()) return fmt::format("[{}] is none", i);
        return "";
    } else {
        return "";  // only references can be missing
    }
}

template <class T>
class TypeInfo {
public:
    // locate maps the address the table's fields start from (the component, or the record) to the T
    // being described; empty when that address is the T itself.
    using Locate = std::function<void*(void*)>;
    explicit TypeInfo(TypeDesc& desc, Locate locate = {}) : desc_(desc), locate_(std::move(locate)) {}

    template <class C, class M>
    requires std::is_base_of_v<C, T> TypeInfo& field(std::string name, M C::*member) {
        FieldDesc f;
        f.name = std::move(name);
        f.load = [at = at(), member](void* self, const Json& v, LoadContext& ctx) {
            FieldCodec<M>::load(at(self)->*member, v, ctx);
        };
        f.copy = [at = at(), member](void* dst, const void* src) {
            at(dst)->*member = at(const_cast<void*>(src))->*member;
        };
        f.remap = [at = at(), member](void* self, const RefRemap& r) {
            FieldCodec<M>::remap(at(self)->*member, r);
        };
        f.read = [at = at(), member](void* self) { return FieldCodec<M>::read(at(self)->*member); };
        desc_.fields.push_back(std::move(f));
        lastMissing_ = [at = at(), member](void* self) { return missingReferenceIn(at(self)->*member); };
        return *this;
    }

    // A part of T held in member (a concern of a controller) describes its own fields and operations
    // (P::describe) into T's table, under the part's own names.
    template <class C, class P>
    requires std::is_base_of_v<C, T> TypeInfo& part(P C::*member) {
        auto sub = partInfo(member);
        P::describe(sub);
        return *this;
    }

    // One field or operation of a part, named in T's table.
    template <class C, class P, class M>
    requires std::is_base_of_v<C, T> &&
        (!std::is_function_v<M>)TypeInfo& field(std::string name, P C::*owner, M P::*member) {
        auto sub = partInfo(owner);
        sub.field(std::move(name), member);
        lastMissing_ = std::move(sub.lastMissing_);
        return *this;
    }
    template <class C, class P, class Q, class R, class... A>
    requires std::is_base_of_v<C, T> && std::is_base_of_v<Q, P> &&
        (sizeof...(A) <= 1) TypeInfo& op(std::string name, P C::*owner, R (Q::*method)(A...)) {
        partInfo(owner).op(std::move(name), method);
        return *this;
    }

    // Marks the field added last as a reference (or list of references) the component cannot work
    // without: a scene that leaves it none fails to load, naming the file, object and field.
    TypeInfo& required() {
        desc_.fields.back().missingReference = lastMissing_;
        return *this;
    }

    template <class C, class R, class... A>
    requires std::is_base_of_v<C, T> &&
        (sizeof...(A) <= 1) TypeInfo& op(std::string name, R (C::*method)(A...)) {
        OpDesc o;
        o.name = std::move(name);
        o.arg = argKind<std::decay_t<A>...>();
        o.call = [at = at(), method](void* self, Component* asComponent, const OpArg& arg) {
            T* t = at(self);
            auto run = [&] {
                if constexpr (sizeof...(A) == 0)
                    return (t->*method)();
                else
                    return (t->*method)(
                        std::get<std::tuple_element_t<0, std::tuple<std::decay_t<A>...>>>(arg));
            };
            // An operation that returns a routine starts it on the component, as a button press would.
            if constexpr (std::is_same_v<R, Routine>) {
                if (asComponent) asComponent->startRoutine(run());
            } else {
                run();
            }
        };
        desc_.ops.push_back(std::move(o));
        return *this;
    }

private:
    template <class... A>
    static constexpr OpArgKind argKind() {
        if constexpr (sizeof...(A) == 0)
            return OpArgKind::None;
        else {
            using Arg = std::tuple_element_t<0, std::tuple<A...>>;
            if constexpr (std::is_same_v<Arg, bool>)
                return OpArgKind::Bool;
            else if constexpr (std::is_same_v<Arg, int>)
                return OpArgKind::Int;
            else if constexpr (std::is_same_v<Arg, float>)
                return OpArgKind::Float;
            else {
                static_assert(std::is_same_v<Arg, std::string>, "operations take bool, int, float or string");
                return OpArgKind::String;
            }
        }
    }
    template <class>
    friend class TypeInfo;

    template <class C, class P>
    TypeInfo<P> partInfo(P C::*member) const {
        return TypeInfo<P>(desc_, [at = at(), member](void* self) -> void* { return &(at(self)->*member); });
    }

    // From the table's address to the T described.
    auto at() const {
        return [locate = locate_](void* self) { return static_cast<T*>(locate ? locate(self) : self); };
    }

    TypeDesc& desc_;
    Locate locate_;
    std::function<std::string(void*)> lastMissing_;
};

// Record structs (settings blocks inside a component) describe themselves like components do.
template <class S>
const TypeDesc& recordDesc() {
    static const TypeDesc desc = [] {
        TypeDesc d;
        d.type = typeid(S);
        TypeInfo<S> info(d);
        S::describe(info);
        return d;
    }();
    return desc;
}

class TypeRegistry {
public:
    static TypeRegistry& global();

    template <class T>
    TypeDesc& component(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "only components are registered by name");
        if (auto* existing = find(typeid(T))) return *existing;
        auto desc = std::make_unique<TypeDesc>();
        desc->name = std::move(name);
        desc->type = typeid(T);
        desc->callbacks = callbacksOverriddenBy<T>();
        desc->create = [] { return std::make_unique<T>(); };
        desc->self = [](Component* c) -> void* { return static_cast<T*>(c); };
        if constexpr (requires(TypeInfo<T> & t) { T::describe(t); }) {
            TypeInfo<T> info(*desc);
            T::describe(info);
        }
        return add(std::move(desc));
    }

    const TypeDesc* find(std::string_view name) const;
    TypeDesc* find(const std::type_info& type) const;

private:
    TypeDesc& add(std::unique_ptr<TypeDesc> desc);
    std::vector<std::unique_ptr<TypeDesc>> types_;
    std::unordered_map<std::string, TypeDesc*> byName_;
    std::unordered_map<std::type_index, TypeDesc*> byType_;
};

// Codecs: how each field type loads from JSON, re-points and reads back.

Vec3 jsonToVec3(const Json& v, LoadContext& ctx);

template <class M>
struct FieldCodecBase {
    static void remap(M&, const RefRemap&) {}
};

template <>
struct FieldCodec<bool> : FieldCodecBase<bool> {
    static void load(bool& m, const Json& v, LoadContext& ctx) {
        if (v.is_boolean())
            m = v.get<bool>();
        else if (v.is_number_integer())
            m = v.get<int>() != 0;
        else
            ctx.fail("expects true or false");
    }
    static FieldValue read(const bool& m) {
        FieldValue f;
        f.kind = FieldValue::Kind::Bool;
        f.boolean = m;
        return f;
    }
};

template <class N>
struct FieldCodec<N, std::enable_if_t<std::is_arithmetic_v<N> && !std::is_same_v<N, bool>>>
    : FieldCodecBase<N> {
    static void load(N& m, const Json& v, LoadContext& ctx) {
        if (!v.is_number()) ctx.fail("expects a number");
        if constexpr (std::is_integral_v<N>) {
            if (!v.is_number_integer()) ctx.fail("expects a whole number");
            m = v.get<N>();
        } else {
            m = v.get<N>();
        }
    }
    static FieldValue read(const N& m) {
        FieldValue f;
        f.kind = FieldValue::Kind::Number;
        f.number = static_cast<double>(m);
        return f;
    }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> : FieldCodecBase<E> {
    static void load(E& m, const Json& v, LoadContext& ctx) {
        if (!v.is_number_integer()) ctx.fail("expects a whole number (an enumeration value)");
        m = static_cast<E>(v.get<int>());
    }
    static FieldValue read(const E& m) { return FieldCodec<int>::read(static_cast<int>(m)); }
};

template <>
struct FieldCodec<std::string> : FieldCodecBase<std::string> {
    static void load(std::string& m, const Json& v, LoadContext& ctx) {
        if (!v.is_string()) ctx.fail("expects a text");
        m = v.get<std::string>();
    }
    static FieldValue read(const std::string& m) {
        FieldValue f;
        f.kind = FieldValue::Kind::String;
        f.text = m;
        return f;
    }
};

template <>
struct FieldCodec<Vec3> : FieldCodecBase<Vec3> {
    static void load(Vec3& m, const Json& v, LoadContext& ctx) { m = jsonToVec3(v, ctx); }
    static FieldValue read(const Vec3& m) {
        FieldValue f;
        f.kind = FieldValue::Kind::Vector;
        f.vector = m;
        return f;
    }
};

template <>
struct FieldCodec<Vec2> : FieldCodecBase<Vec2> {
    static void load(Vec2& m, const Json& v, LoadContext& ctx) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            ctx.fail("expects [x, y]");
        m = Vec2(v[0].get<float>(), v[1].get<float>());
    }
    static FieldValue read(const Vec2& m) { return FieldCodec<Vec3>::read(Vec3(m, 0)); }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quat> : FieldCodecBase<Quat> {
    static void load(Quat& m, const Json& v, LoadContext& ctx) { m = eulerToQuat(jsonToVec3(v, ctx)); }
    static FieldValue read(const Quat& m) { return FieldCodec<Vec3>::read(quatToEuler(m)); }
};

template <>
struct FieldCodec<Color> : FieldCodecBase<Color> {
    static void load(Color& m, const Json& v, LoadContext& ctx);
    static FieldValue read(const Color& m) {
        FieldValue f;
        f.kind = FieldValue::Kind::List;
        for (float c : {m.r, m.g, m.b, m.a}) f.list.push_back(FieldCodec<float>::read(c));
        return f;
    }
};

GameObject* resolveRefObject(const Json& v, const LoadSite& site, const LoadContext& ctx);

template <class T>
struct FieldCodec<Ref<T>> {
    static void load(Ref<T>& m, const Json& v, LoadContext& ctx) {
        if (v.is_null()) {
            m = nullptr;
            return;
        }
        if (!v.is_object() || (!v.contains("ref") && !v.contains("template")))
            ctx.fail("expects {\"ref\": \"Object/Path\"}, {\"template\": \"Name\"} or null");
        // Resolved once every object of the file exists.
        ctx.deferred.push_back([&m, v, site = static_cast<const LoadSite&>(ctx), &ctx] {
            GameObject* go = resolveRefObject(v, site, ctx);
            if constexpr (std::is_same_v<T, GameObject>) {
                m = go;
            } else {
                T* t = go->getComponent<T>();
                if (!t)
                    site.fail("refers to '" + go->path() + "', which has no component of the field's type");
                m = t;
            }
        });
    }
    static void remap(Ref<T>& m, const RefRemap& r) { r.apply(m); }
    static FieldValue read(const Ref<T>& m) {
        FieldValue f;
        if (T* t = m.get()) {
            if constexpr (std::is_same_v<T, GameObject>) {
                f.kind = FieldValue::Kind::Object;
                f.object = t;
            } else {
                f.kind = FieldValue::Kind::Component;
                f.component = t;
            }
        }
        return f;
    }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    static void load(std::vector<E>& m, const Json& v, LoadContext& ctx) {
        if (!v.is_array()) ctx.fail("expects a list");
        // Sized first: deferred reference fix-ups keep the addresses of the elements.
        m.assign(v.size(), E{});
        for (size_t i = 0; i < v.size(); ++i) FieldCodec<E>::load(m[i], v[i], ctx);
    }
    static void remap(std::vector<E>& m, const RefRemap& r) {
        for (auto& e : m) FieldCodec<E>::remap(e, r);
    }
    static FieldValue read(const std::vector<E>& m) {
        FieldValue f;
        f.kind = FieldValue::Kind::List;
        for (const auto& e : m) f.list.push_back(FieldCodec<E>::read(e));
        return f;
    }
};

template <class S>
    struct FieldCodec < S,
    std::enable_if_t < std::is_class_v<S>&& requires(TypeInfo<S>& t) {
    S::describe(t);
} && !std::is_base_of_v < Component,
    S >>> {static void load(S & m, const Json& v, LoadContext& ctx){
              if (!v.is_object()) ctx.fail("expects a record {\"field\": value, ...}");
const TypeDesc& d = recordDesc<S>();
std::string outer = ctx.field;
for (auto& [key, value] : v.items()) {
    const FieldDesc* f = d.field(key);
    ctx.field = fmt::format("{}.{}", outer, key);
    if (!f) ctx.fail("unknown field");
    f->load(&m, value, ctx);
}
ctx.field = outer;
}  // namespace engine
static void remap(S& m, const RefRemap& r) {
    for (auto& f : recordDesc<S>().fields) f.remap(&m, r);
}
static FieldValue read(const S& m) {
    FieldValue f;
    f.kind = FieldValue::Kind::Record;
    f.record = const_cast<S*>(&m);
    f.recordType = &recordDesc<S>();
    return f;
}
}
;

}  // namespace engine
