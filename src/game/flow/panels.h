#pragma once
// Showing and hiding scene objects the controller's concerns refer to, skipping references a scene
// leaves empty.
#include <string>

#include "platform/core/game_object.h"
#include "platform/ui/graphics.h"

namespace panels {

// A panel counts as shown when it and all its parents are active.
inline bool shown(const engine::Ref<engine::GameObject>& panel) {
    engine::GameObject* p = panel.get();
    return p && p->activeInHierarchy();
}

inline void setActive(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.get()) o->setActive(on);
}

inline void setFill(const engine::Ref<engine::UiImage>& bar, float amount) {
    if (engine::UiImage* b = bar.get()) b->setFillAmount(amount);
}

inline void setText(const engine::Ref<engine::UiText>& label, const std::string& text) {
    if (engine::UiText* t = label.get()) t->setText(text);
}

inline void setMessage(const engine::Ref<engine::UiText>& label, const engine::Message& message) {
    if (engine::UiText* t = label.get()) t->setMessage(message);
}

}  // namespace panels
