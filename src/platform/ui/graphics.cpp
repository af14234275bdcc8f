/*
 * Registers the scene fields and operations of the drawn components and manages the texture behind
 * a RawImage. The owned_ flag tells a texture created here, which must be destroyed here, from a
 * borrowed one, which is only forgotten.
 */
#include "platform/ui/graphics.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/renderer2d.h"

namespace engine {

void UiImage::describe(TypeInfo<UiImage>& t) {
    t.field("color", &UiImage::color);
    t.field("cornerRadius", &UiImage::cornerRadius);
    t.field("fillMethod", &UiImage::fillMethod);
    t.field("raycastTarget", &UiImage::raycastTarget);
    t.op("SetFillAmount", &UiImage::setFillAmount);
}

void UiImage::setFillAmount(float amount) {
    // 1.3 is stored as 1 and -0.2 as 0.
    fillAmount_ = clamp01(amount);
}

void UiText::describe(TypeInfo<UiText>& t) {
    t.field("text", &UiText::text_);
    t.field("color", &UiText::color);
    t.field("fontSize", &UiText::fontSize);
    t.field("bold", &UiText::bold);
    t.field("alignment", &UiText::alignment);
    t.op("SetText", &UiText::setText);
}

void RawImage::describe(TypeInfo<RawImage>& t) {
    t.field("color", &RawImage::color);
    t.field("raycastTarget", &RawImage::raycastTarget);
}

namespace {
Renderer2D* renderer2d() {
    Engine* e = Engine::currentOrNull();
    return e ? e->services().get<Renderer2D>() : nullptr;
}
}  // namespace

RawImage::~RawImage() {
    releaseOwned();
}

void RawImage::releaseOwned() {
    // Both members are cleared even for a borrowed texture, so a second call has nothing to
    // destroy.
    if (owned_ && texture_)
        if (auto* r = renderer2d()) r->destroyTexture(texture_);
    owned_ = false;
    texture_ = 0;
}

void RawImage::setPixels(const Image& image) {
    auto* r = renderer2d();
    if (!r) {
        Log::warning("RawImage.setPixels: no renderer, the picture is not shown");
        return;
    }
    // The renderer gets a bare pointer without a length, so the buffer must match exactly: 2 x 3
    // pixels need 24 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != size_t(image.width) * image.height * 4) {
        Log::warning("RawImage.setPixels on '" + gameObject().path() + "': not a whole RGBA picture");
        return;
    }
    // A borrowed texture is never written to; a new one takes its place.
    if (owned_ && texture_) {
        r->updateTexture(texture_, image.width, image.height, image.rgba.data());
    } else {
        texture_ = r->createTexture(image.width, image.height, image.rgba.data());
        owned_ = true;
    }
    width_ = image.width;
    height_ = image.height;
}

void RawImage::setTexture(TextureId id) {
    // Without this early return, passing the owned texture's own id would destroy it and then go
    // on showing it.
    if (id == texture_) return;
    releaseOwned();
    texture_ = id;
    TextureSize s;
    if (auto* r = renderer2d()) s = r->textureSize(id);
    width_ = s.width;
    height_ = s.height;
}

}  // namespace engine
