#pragma once
// Internal to the renderer: draws a DrawList2D over whatever is in the framebuffer, batching
// consecutive commands that share a texture into one draw call.
#include <functional>
#include <vector>

#include "platform/render/draw2d.h"
#include "platform/render/font_bank.h"
#include "platform/render/gl/gl_program.h"

namespace engine::gl {

struct BoundTexture {
    GLuint id = 0;
    bool flipY = false;  // render targets are stored bottom row first
};

class Canvas2D {
public:
    Canvas2D(bool gles, const FontBank& fonts);
    ~Canvas2D();
    Canvas2D(const Canvas2D&) = delete;
    Canvas2D& operator=(const Canvas2D&) = delete;

    // Returns the number of draw calls made.
    int draw(const DrawList2D& list, int width, int height,
             const std::function<BoundTexture(TextureId)>& lookupTexture);

private:
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
        float rx, ry, rw, rh;
        float radius, fill, amount, mode;
        float cx, cy, cw, ch;
    };
    void quad(const Draw2D& c, float x0, float y0, float x1, float y1, float s0, float t0, float s1, float t1,
              const Rgba& color, float mode);
    GLuint fontAtlasTexture(int key);  // uploaded again when glyphs joined it

    const FontBank& fonts_;
    Program program_, radialProgram_;
    GLuint vao_ = 0, vbo_ = 0, white_ = 0;
    size_t vboCapacity_ = 0;
    std::vector<GLuint> atlasTextures_;
    std::vector<int> atlasRevisions_;  // of the atlas each texture holds
    std::vector<Vertex> vertices_;
    std::vector<GlyphQuad> glyphs_;
};

}  // namespace engine::gl
