/*
 * Turns 2-D commands into one run of triangles and draws it in list order, so later commands cover
 * earlier ones. Drawing first has the font bank pack the letters of every text, then builds quads
 * and batches on the CPU, and only then sets GL state, uploads the vertices once and issues a draw
 * call per batch. Font atlases are mirrored into textures on the way, by key and revision. The
 * font bank is held by reference and must outlive the canvas, and every call needs the GL context
 * current.
 */
#include "platform/render/gl/canvas2d.h"

#include <cstddef>

#include "platform/render/shader_sources.h"

namespace engine::gl {

Canvas2D::Canvas2D(bool gles, const FontBank& fonts)
    : fonts_(fonts), program_(kCanvasShader, gles), radialProgram_(kCanvasRadialShader, gles) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Vertex is read as five groups of four floats, so its field order must match the shader's
    // attribute locations. Group 3 (radius, fill, amount, mode), for example, starts at byte 3 * 4
    // * 4 = 48.
    for (int i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(size_t(i) * 4 * sizeof(float)));
    }
    glBindVertexArray(0);

    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; with only one level the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// Entries still 0, for atlas keys that were never drawn, are ignored by glDeleteTextures.
Canvas2D::~Canvas2D() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteTextures(1, &white_);
    if (!atlasTextures_.empty()) glDeleteTextures(GLsizei(atlasTextures_.size()), atlasTextures_.data());
}

GLuint Canvas2D::fontAtlasTexture(int key) {
    if (key >= int(atlasTextures_.size())) {
        atlasTextures_.resize(size_t(key) + 1, 0);
        atlasRevisions_.resize(size_t(key) + 1, 0);
    }
    GLuint& tex = atlasTextures_[size_t(key)];
    // Asking for the revision alone avoids rasterising pixels that were released after the last
    // upload.
    if (tex && atlasRevisions_[size_t(key)] == fonts_.atlasRevision(key)) return tex;
    const FontAtlas& atlas = fonts_.atlas(key);
    uploadCoverage(tex, atlas.width, atlas.height, atlas.coverage.data());
    atlasRevisions_[size_t(key)] = atlas.revision;
    fonts_.releasePixels(key);
    return tex;
}

// Each vertex repeats its command's rect, fill and clip, so commands that differ in these can
// still share a batch. The mode tells the shader what to draw: 0 plain rectangle, 1 glyph, 2
// image.
void Canvas2D::quad(const Draw2D& c, float x0, float y0, float x1, float y1, float s0, float t0, float s1,
                    float t1, const Rgba& color, float mode) {
    auto vertex = [&](float x, float y, float u, float v) {
        vertices_.push_back(
            {x,        y,        u,        v,        color.r,        color.g,       color.b,      color.a,
             c.rect.x, c.rect.y, c.rect.w, c.rect.h, c.cornerRadius, float(c.fill), c.fillAmount, mode,
             c.clip.x, c.clip.y, c.clip.w, c.clip.h});
    };
    vertex(x0, y0, s0, t0);
    vertex(x1, y0, s1, t0);
    vertex(x1, y1, s1, t1);
    vertex(x0, y0, s0, t0);
    vertex(x1, y1, s1, t1);
    vertex(x0, y1, s0, t1);
}

int Canvas2D::draw(const DrawList2D& list, int width, int height,
                   const std::function<BoundTexture(TextureId)>& lookupTexture) {
    if (list.empty()) return 0;
    struct Batch {
        GLuint texture;
        size_t first, count;
        bool radial;  // holds a round gauge: drawn with the program that can cut one
    };
    std::vector<Batch> batches;
    vertices_.clear();
    bool radial = false;
    // A batch with texture 0 takes the first real texture that follows. For example rectangle,
    // text, rectangle, image gives two batches: the first three commands under the font atlas,
    // then the image. Vertices are only appended, so a batch stays one contiguous range.
    auto addToBatch = [&](GLuint texture, size_t first) {
        size_t count = vertices_.size() - first;
        if (count == 0) return;
        // Plain rectangles sample nothing, so they join whatever batch is open.
        if (!batches.empty() &&
            (texture == 0 || batches.back().texture == texture || batches.back().texture == 0)) {
            if (batches.back().texture == 0) batches.back().texture = texture;
            batches.back().count += count;
            // One round gauge moves its whole batch to the radial program, which therefore has to
            // draw the ordinary commands too.
            batches.back().radial = batches.back().radial || radial;
        } else {
            batches.push_back({texture, first, count, radial});
        }
    };
    // Every text's letters packed first: packing more moves the glyphs of texts already laid out.
    for (const Draw2D& c : list)
        if (c.kind == Draw2D::Kind::Text) fonts_.prepare(c);
    for (const Draw2D& c : list) {
        size_t first = vertices_.size();
        radial = c.fill == FillMethod::Radial360;
        switch (c.kind) {
            case Draw2D::Kind::Rect:
                quad(c, c.rect.x, c.rect.y, c.rect.x + c.rect.w, c.rect.y + c.rect.h, 0, 0, 1, 1, c.color, 0);
                addToBatch(0, first);
                break;
            case Draw2D::Kind::Image: {
                BoundTexture tex = lookupTexture(c.texture);
                if (tex.id == 0) tex.id = white_;
                // For a flipped texture t runs from 1 at the top of the rect to 0 at the bottom.
                float t0 = tex.flipY ? 1.0f : 0.0f;
                quad(c, c.rect.x, c.rect.y, c.rect.x + c.rect.w, c.rect.y + c.rect.h, 0, t0, 1, 1 - t0,
                     c.color, 2);
                addToBatch(tex.id, first);
                break;
            }
            case Draw2D::Kind::Text: {
                glyphs_.clear();
                int key = fonts_.layout(c, glyphs_);
                for (const auto& g : glyphs_)
                    quad(c, g.x0, g.y0, g.x1, g.y1, g.s0, g.t0, g.s1, g.t1, g.color, 1);
                addToBatch(fontAtlasTexture(key), first);
                break;
            }
        }
    }
    // Texts without glyphs add no vertices, so a list of only those leaves before the draw state
    // is touched.
    if (vertices_.empty()) return 0;

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage builds up in the target: 0.5 over 0.5 gives 0.75,
    // where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Uniforms belong to a program, so both need them. The order matters: program_ comes last and
    // stays in use, which is what bound assumes below.
    for (const Program* p : {&radialProgram_, &program_}) {
        p->use();
        glUniform2f(p->uniform("uViewport"), float(width), float(height));
        glUniform1i(p->uniform("uTexture"), 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    uploadStream(vbo_, vboCapacity_, vertices_.data(), vertices_.size() * sizeof(Vertex));
    const Program* bound = &program_;
    for (const Batch& b : batches) {
        const Program* wanted = b.radial ? &radialProgram_ : &program_;
        if (wanted != bound) {
            wanted->use();
            bound = wanted;
        }
        glBindTexture(GL_TEXTURE_2D, b.texture ? b.texture : white_);
        glDrawArrays(GL_TRIANGLES, GLint(b.first), GLsizei(b.count));
    }
    glBindVertexArray(0);
    // Depth testing and face culling stay disabled on return.
    glDisable(GL_BLEND);
    return int(batches.size());
}

}  // namespace engine::gl
