#pragma once
// What a canvas draws: filled (rounded) rectangles and gauges, texts and textures. Each fills its
// object's laid-out rectangle. Images and raw images with raycastTarget set take pointers where
// they are drawn, so a card over the game keeps presses from reaching the controls behind it.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/image.h"
#include "platform/core/reflection.h"
#include "platform/render/draw2d.h"
#include "platform/ui/localisation.h"

namespace engine {

// A rectangle in a colour, optionally rounded, optionally cut to a fill amount (a bar or a gauge).
// Scene fields: "color", "cornerRadius" (reference pixels), "fillMethod" (0 none, 1 horizontal from
// the left, 2 vertical from the bottom, 3 radial clockwise from the bottom), "fillAmount",
// "raycastTarget".
class UiImage : public Component {
public:
    Color color;
    float cornerRadius = 0;
    FillMethod fillMethod = FillMethod::None;
    bool raycastTarget = true;

    static void describe(TypeInfo<UiImage>& t);

    float fillAmount() const { return fillAmount_; }
    // Every write is clamped to 0..1: gauges stop exactly at the ends.
    void setFillAmount(float amount);

private:
    float fillAmount_ = 1;
};

// A label. Scene fields: "text", "color", "fontSize" (reference pixels per em), "bold",
// "alignment" (0 left, 1 centre, 2 right). Long texts wrap at the rectangle's width; a text too big
// for its rectangle is drawn smaller until it fits (words are never split).
class UiText : public Component {
public:
    Color color;
    float fontSize = 32;
    bool bold = false;
    TextAlign alignment = TextAlign::Center;

    static void describe(TypeInfo<UiText>& t);

    const std::string& text() const { return text_; }
    void setText(std::string text) {  // also the "SetText" operation
        text_ = std::move(text);
        message_.reset();
    }
    // A text put together from pieces: text() reads it in English, and each language puts it
    // together from its own pattern and pieces.
    void setMessage(Message message) {
        text_ = message.english();
        message_ = std::move(message);
    }
    // What the catalogues are asked for: the message last set, or the text as a whole.
    Message message() const {
        return message_ && message_->english() == text_ ? *message_ : Message::text(text_);
    }
    // The size in window pixels it was last drawn at, after the text size and the fit; 0 before.
    float drawnPx() const { return fit_.fitted; }

private:
    friend class UiSystem;
    std::string text_;
    std::optional<Message> message_;
    // The text as drawn: the English above in the language current at that generation.
    struct Shown {
        std::string english, text;
        uint32_t generation = ~0u;
    } shown_;
    // The last size fitting: what it was worked out for, and the answer.
    struct Fit {
        std::string text;
        float px = -1, width = 0, height = 0;
        bool bold = false;
        float fitted = 0;
    } fit_;
};

// A texture drawn over the rectangle, tinted by color: a downloaded banner, the mini-map's view.
// Scene fields: "color", "raycastTarget".
class RawImage : public Component {
public:
    Color color;
    bool raycastTarget = true;

    static void describe(TypeInfo<RawImage>& t);
    ~RawImage() override;

    // Uploads the picture into a texture this image owns (reusing it on later calls).
    void setPixels(const Image& image);
    // Shows a texture someone else owns (a render target); releases an owned one first.
    void setTexture(TextureId id);
    TextureId texture() const { return texture_; }
    int textureWidth() const { return width_; }
    int textureHeight() const { return height_; }

private:
    void releaseOwned();
    TextureId texture_ = 0;
    bool owned_ = false;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
