#pragma once
// The 2-D side of the renderer, as the user interface uses it. Reach it through the engine's services:
//
//   auto* r2d = Engine::current().services().get<Renderer2D>();
//   r2d->submit(list);                     // each frame, up to and including the systems' render()
//                                          // hooks: the list is drawn at the end of the frame
//   TextureId t = r2d->createTexture(w, h, rgba);   // RGBA8, top row first
//   TextSize s = r2d->measureText("Play", 32, true);
//
// - submit: the list is drawn over the 3-D view, in order, in window pixels (origin top-left, y down),
//   every frame until the next submit replaces it. Submit an empty list to draw nothing. The list is
//   copied into storage the renderer keeps, so a list submitted every frame allocates nothing.
// - Texts are DejaVu Sans (bold: DejaVu Sans Bold) at fontPx pixels per em, wrapped at the rect's width,
//   centred vertically; rich-text colour tags work ("<color=red>Show: </color> 0", "<color=#FF7A00>").
// - Fill amounts cut rects and images: Horizontal from the left, Vertical from the bottom, Radial360
//   clockwise from the bottom.
// - createRenderTarget gives a texture a camera can draw into (Camera::targetTexture, the mini-map);
//   it is drawn upright like any other texture.
// - Headless runs (null renderer) hand out ids, keep sizes and measure text exactly as the window does.
#include <cstdint>
#include <string_view>

#include "platform/render/draw2d.h"
#include "platform/render/font_bank.h"

namespace engine {

struct TextureSize {
    int width = 0;
    int height = 0;
};

class Renderer2D {
public:
    virtual ~Renderer2D() = default;

    virtual void submit(const DrawList2D& list) = 0;

    virtual TextureId createTexture(int width, int height, const uint8_t* rgba) = 0;
    // May change the size; the id stays.
    virtual void updateTexture(TextureId id, int width, int height, const uint8_t* rgba) = 0;
    virtual void destroyTexture(TextureId id) = 0;
    virtual TextureId createRenderTarget(int width, int height) = 0;
    // Zero size for an unknown id.
    virtual TextureSize textureSize(TextureId id) const = 0;

    // The block the text takes when drawn (see FontBank::measure): widest line, lines times line height.
    virtual TextSize measureText(std::string_view text, float px, bool bold, float maxWidth = 0) = 0;

    // The size of the window's drawable area in pixels (the headless screen size when there is none).
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
};

}  // namespace engine
