#pragma once
// What a control calls: an operation of a component on a scene object, with at most one argument.
// Resolved by name through the component's reflected operations when the control fires.
//
//   "onClick": {"target": {"ref": "Canvas"}, "component": "canvas_handler", "op": "ControlsSetting",
//               "argument": true}
//
// "component": "GameObject" with "op": "SetActive" and a true/false argument shows or hides the target.
#include <string>

#include "platform/core/reflection.h"

namespace engine {

// A field holding any JSON value as written in the scene (an operation's argument).
template <>
struct FieldCodec<Json> : FieldCodecBase<Json> {
    static void load(Json& m, const Json& v, LoadContext&) { m = v; }
    static FieldValue read(const Json& m) {
        FieldValue f;
        if (m.is_null()) return f;
        f.kind = FieldValue::Kind::String;
        f.text = m.is_string() ? m.get<std::string>() : m.dump();
        return f;
    }
};

struct OpBinding {
    Ref<GameObject> target;
    std::string component;  // the registered type name, "GameObject" for SetActive
    std::string op;
    Json argument;  // null: none

    static void describe(TypeInfo<OpBinding>& t);

    bool empty() const { return op.empty(); }
    // Calls the operation; false with the reason in error (and nothing called) when it cannot.
    bool call(std::string* error = nullptr) const;
    // Checks that the binding resolves, without calling it.
    bool check(std::string* error) const;

private:
    bool resolve(Component** component, const OpDesc** op, OpArg* arg, std::string* error) const;
};

}  // namespace engine
