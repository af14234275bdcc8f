/*
 * Describes the user-interface components to the type registry under the names scenes use. Some
 * types also get scene fields that pass through a setter or into a nested binding instead of a
 * member of their own. Each such field is a set of small closures that cast an untyped object
 * pointer back to the component, so it loads and reads like an ordinary field. Rectangle offsets
 * take one more step: their setter calls are queued while the scene loads and run later.
 */
#include "platform/ui/register_ui.h"

#include "platform/core/reflection.h"
#include "platform/ui/animated_label.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "platform/ui/icons.h"
#include "platform/ui/minimap.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sticks.h"

namespace engine {

namespace {

// A scene field kept through a setter rather than a member. Without a copy function, copies go
// through the members the setter writes.
template <class T>
void addSetterField(TypeDesc& desc, std::string name, std::function<void(T&, const Json&, LoadContext&)> load,
                    std::function<FieldValue(const T&)> read, std::function<void(T&, const T&)> copy = {}) {
    // A name the type already has is left alone, so describing it again adds no second field.
    if (desc.field(name)) return;
    FieldDesc f;
    f.name = std::move(name);
    f.load = [load](void* self, const Json& v, LoadContext& ctx) { load(*static_cast<T*>(self), v, ctx); };
    // Without a copy function this does nothing, so the value must live in members that are copied
    // by fields of their own.
    f.copy = [copy](void* dst, const void* src) {
        if (copy) copy(*static_cast<T*>(dst), *static_cast<const T*>(src));
    };
    f.remap = [](void*, const RefRemap&) {};
    f.read = [read](void* self) { return read(*static_cast<T*>(self)); };
    desc.fields.push_back(std::move(f));
}

// Offsets depend on the pivot, which may come later in the file: apply them once every field is in.
void addOffsetField(TypeDesc& desc, const char* name, void (RectTransform::*set)(const Vec2&),
                    Vec2 (RectTransform::*get)() const) {
    addSetterField<RectTransform>(
        desc, name,
        [set](RectTransform& rt, const Json& v, LoadContext& ctx) {
            Vec2 value;
            FieldCodec<Vec2>::load(value, v, ctx);
            // The value is a local and is captured by copy; the rectangle is captured by reference
            // and must stay in place until the deferred calls run. With position (-40, 40) and
            // size (200, 100), offsetMin is (-240, 40) for pivot (1, 0) but (-140, -10) for the
            // default centre pivot, so the pivot has to be known first.
            ctx.deferred.push_back([&rt, set, value] { (rt.*set)(value); });
        },
        [get](const RectTransform& rt) { return FieldCodec<Vec2>::read((rt.*get)()); });
}

template <class M>
void addFlatBinding(TypeDesc& desc, const char* name, M OpBinding::*member) {
    addSetterField<Button>(
        desc, name,
        [member](Button& b, const Json& v, LoadContext& ctx) {
            // Loads straight into the button's onClick, so the flat name is only a second way to
            // reach that storage.
            FieldCodec<M>::load(b.onClick.*member, v, ctx);
        },
        [member](const Button& b) { return FieldCodec<M>::read(b.onClick.*member); });
}

}  // namespace

void registerUiTypes(TypeRegistry& registry) {
    registry.component<Canvas>("Canvas");
    registry.component<CanvasGroup>("CanvasGroup");
    TypeDesc& rect = registry.component<RectTransform>("RectTransform");
    addOffsetField(rect, "offsetMin", &RectTransform::setOffsetMin, &RectTransform::offsetMin);
    addOffsetField(rect, "offsetMax", &RectTransform::setOffsetMax, &RectTransform::offsetMax);

    TypeDesc& image = registry.component<UiImage>("UiImage");
    // This field brings its own copy function, so a copied image gets its fill through the setter
    // too.
    addSetterField<UiImage>(
        image, "fillAmount",
        [](UiImage& img, const Json& v, LoadContext& ctx) {
            float amount = 1;
            FieldCodec<float>::load(amount, v, ctx);
            img.setFillAmount(amount);
        },
        [](const UiImage& img) { return FieldCodec<float>::read(img.fillAmount()); },
        [](UiImage& dst, const UiImage& src) { dst.setFillAmount(src.fillAmount()); });

    registry.component<UiText>("UiText");
    registry.component<RawImage>("RawImage");
    registry.component<UiIcon>("UiIcon");
    // A button's one binding may also be written flat: "target", "component", "op", "argument".
    TypeDesc& button = registry.component<Button>("Button");
    addFlatBinding(button, "target", &OpBinding::target);
    addFlatBinding(button, "component", &OpBinding::component);
    addFlatBinding(button, "op", &OpBinding::op);
    addFlatBinding(button, "argument", &OpBinding::argument);
    registry.component<PointerTrigger>("PointerTrigger");
    registry.component<AxisButton>("AxisButton");
    registry.component<FocusGroup>("FocusGroup");
    registry.component<Joystick>("Joystick");
    registry.component<TouchPad>("TouchPad");
    registry.component<AnimatedLabel>("AnimatedLabel");
    registry.component<Minimap>("Minimap");
}

}  // namespace engine
