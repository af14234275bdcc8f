/*
 * Keeps GL textures and render targets in one map by id and runs each frame through them. A frame
 * goes beginFrame, drawView for each camera, endScene, then drawOverlay; scaled_ is the switch
 * they share, deciding whether the window's views land in the window or in the smaller
 * sceneTarget_. The 3-D work goes to ScenePass and the 2-D work to Canvas2D, whose draw counts add
 * up in drawCalls_. Alongside, the warm-up steps through its states on scratch objects, starting
 * in the constructor and going on inside beginFrame. Every call that touches GL needs the context
 * current, the destructor included.
 */
#include "platform/render/gl/gl_renderer.h"

#include <cstring>

namespace engine::gl {

namespace {
// The warm-up's steps: the loading screen's (sky, then the 2-D layer) first, then the play's.
enum WarmStep { kWarmSky, kWarmCanvas, kWarmLoadingScreen, kWarmOpaque = kWarmLoadingScreen, kWarmTransparent,
                // kWarmLoadingScreen is a boundary that shares the value 2 with kWarmOpaque: the
                // constructor runs steps 0 and 1, and beginFrame then runs 2 to 7, one a frame,
                // which takes the third to the eighth frame.
                kWarmBillboards, kWarmTargetOpaque, kWarmTargetBlended, kWarmUpscale, kWarmSteps };
// These ids are resolved only by the lookup inside warmUp, never through textures_, so they cannot
// clash with the ids of real textures.
constexpr TextureId kWarmImage = 1, kWarmCoverage = 2;
}  // namespace

GlRenderer::GlRenderer(bool gles, const FontBank& fonts) : gles_(gles), scene_(gles), canvas_(gles, fonts) {
    while (warmStep_ < kWarmLoadingScreen) warmUpNext();
}

// The map, the scene target and the scratch hold bare GL names, so each is deleted by hand. The
// scratch is still there if the renderer goes before the warm-up has ended.
GlRenderer::~GlRenderer() {
    for (auto& [id, t] : textures_) deleteTarget(t);
    deleteTarget(sceneTarget_);
    dropScratch();
}

// Resetting the pointer frees only the struct, so the GL objects have to be deleted first. Does
// nothing when there is no scratch.
void GlRenderer::dropScratch() {
    if (!scratch_) return;
    deleteTarget(scratch_->target);
    deleteTarget(scratch_->image);
    deleteTarget(scratch_->coverage);
    scratch_.reset();
}

void GlRenderer::warmUpNext() {
    if (warmStep_ >= kWarmSteps) return;
    // The scratch is made at the first step and lives across frames until the last one.
    if (!scratch_) {
        scratch_ = std::make_unique<Scratch>();
        makeTarget(scratch_->target, 4, 4);
        fillTexture(scratch_->image, 4, 4, nullptr);  // an icon's or a picture's RGBA
        // A font atlas's one channel, its rows cut to the glyphs (not a power of two).
        const uint8_t coverage[12] = {};
        uploadCoverage(scratch_->coverage.texture, 4, 3, coverage);
    }
    glEnable(GL_SCISSOR_TEST);
    // Clears, draws and blits all obey the scissor box, so with zero width and height none of them
    // writes a pixel.
    glScissor(0, 0, 0, 0);
    warmUp(warmStep_++);
    glDisable(GL_SCISSOR_TEST);
    // The step, and makeTarget as well, leave another framebuffer bound. beginFrame has already
    // bound the frame's own, so it is bound again here along with its viewport.
    bindWindowScene();
    if (warmStep_ == kWarmSteps) dropScratch();
}

void GlRenderer::warmUp(int step) {
    ViewSetup view;
    view.projection = glm::mat4(1);
    view.clearWithSky = false;
    // The mesh shading in use: only that one is kept (see ScenePass), the other made on first use.
    view.plainShading = plainShading_;
    const LightSettings light;
    std::vector<MeshInstance> meshes;
    std::vector<Billboard> billboards;
    // An alpha of 0.5 is under the 0.999 limit in ScenePass::drawMeshGroups, which sends this
    // instance to the blended pass.
    const MeshInstance opaque{}, transparent{glm::mat4(1), Rgba{1, 1, 1, 0.5f}};
    switch (step) {
        case kWarmSky:
            view.clearWithSky = true;
            break;
        case kWarmCanvas: {
            // Plain rectangles, a round gauge, then a picture and a text's atlas: separate batches.
            Draw2D rect, gauge, image, coverage;
            gauge.fill = FillMethod::Radial360;
            image.kind = coverage.kind = Draw2D::Kind::Image;
            image.texture = kWarmImage;
            coverage.texture = kWarmCoverage;
            auto lookup = [this](TextureId id) {
                return BoundTexture{id == kWarmImage ? scratch_->image.texture : scratch_->coverage.texture};
            };
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            for (const DrawList2D& list : {DrawList2D{rect}, DrawList2D{gauge}, DrawList2D{image, coverage}})
                canvas_.draw(list, 8, 8, lookup);
            // Returns rather than breaks, as the code after the switch would draw a 3-D view too.
            return;
        }
        case kWarmOpaque:
            meshes = {opaque};
            break;
        case kWarmTransparent:
            meshes = {transparent};
            break;
        case kWarmBillboards:
            billboards = {Billboard{}, Billboard{}};
            // The second billboard is additive so that drawBillboards also issues its additive
            // draw, which has its own blend function.
            billboards[1].additive = true;
            break;
        case kWarmTargetOpaque:
        case kWarmTargetBlended:
            // Cameras that draw into a texture, and the smaller scene of the cheaper presets.
            glBindFramebuffer(GL_FRAMEBUFFER, scratch_->target.framebuffer);
            // Two steps do for a texture target what four do for the window: sky with opaque
            // meshes, then transparent meshes with billboards.
            if (step == kWarmTargetOpaque) {
                view.clearWithSky = true;
                meshes = {opaque};
            } else {
                meshes = {transparent};
                billboards = {Billboard{}, Billboard{}};
                billboards[1].additive = true;
            }
            scene_.draw(view, light, meshes, billboards, 0);
            return;
        case kWarmUpscale:
            // The same kind of blit as in endScene: colour only, linear, and enlarging (4x4 to
            // 8x8).
            glBindFramebuffer(GL_READ_FRAMEBUFFER, scratch_->target.framebuffer);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, 4, 4, 0, 0, 8, 8, GL_COLOR_BUFFER_BIT, GL_LINEAR);
            return;
        default:
            return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    scene_.draw(view, light, meshes, billboards, 0);
}

// Works for plain textures too, since names that are zero are skipped. The reset at the end
// matters: fillTexture reuses a nonzero name and trusts the stored size, so stale values would
// make it write to a deleted texture.
void GlRenderer::deleteTarget(Texture& t) {
    if (t.texture) glDeleteTextures(1, &t.texture);
    if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = {};
}

// A new id gets its entry here; a known id has its texture refilled under the same GL name.
void GlRenderer::setTexture(TextureId id, int width, int height, const uint8_t* rgba) {
    fillTexture(textures_[id], width, height, rgba);
}

void GlRenderer::fillTexture(Texture& t, int width, int height, const uint8_t* rgba) {
    if (!t.texture) glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    std::vector<uint8_t> cleared;
    if (!rgba) {
        // GL leaves the contents undefined when given no pixels, so zeros are uploaded instead.
        // Widening to size_t first keeps the product from overflowing int.
        cleared.assign(size_t(width) * height * 4, 0);
        rgba = cleared.data();
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The same size is overwritten in place and any other gets new storage. A fresh entry is 0x0,
    // so a first 4x4 fill takes the second branch.
    if (t.width == width && t.height == height)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    t.width = width;
    t.height = height;
    // There are no mipmaps, and GL's default minifying filter needs them: without this the texture
    // would be incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void GlRenderer::createRenderTarget(TextureId id, int width, int height) {
    makeTarget(textures_[id], width, height);
}

// The colour texture gets its storage first, then is attached together with a depth buffer of the
// same size. Ends with the window's framebuffer bound, whatever was bound before, so callers bind
// what they need next.
void GlRenderer::makeTarget(Texture& t, int width, int height) {
    fillTexture(t, width, height, nullptr);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::destroyTexture(TextureId id) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    deleteTarget(it->second);
    textures_.erase(it);
}

void GlRenderer::beginFrame(int width, int height, int sceneWidth, int sceneHeight,
                            const LightSettings& light) {
    width_ = width;
    height_ = height;
    drawCalls_ = 0;
    sceneWidth_ = sceneWidth;
    sceneHeight_ = sceneHeight;
    // One smaller side is enough: 960x540 in a 1280x720 window is scaled, while equal sizes draw
    // straight to the window.
    scaled_ = sceneWidth_ < width || sceneHeight_ < height;
    if (scaled_ && (sceneTarget_.width != sceneWidth_ || sceneTarget_.height != sceneHeight_)) {
        // makeTarget generates a new framebuffer and depth buffer each time, so the old ones go
        // first. While the size stays the same, the target is reused from frame to frame.
        deleteTarget(sceneTarget_);
        makeTarget(sceneTarget_, sceneWidth_, sceneHeight_);
    }
    // glClear obeys the depth mask; with it off, the depth buffer would keep its old values.
    glDepthMask(GL_TRUE);
    glClearColor(light.skyHorizon.r, light.skyHorizon.g, light.skyHorizon.b, 1);
    // A scaled scene is cleared at its own size only: its upscale covers every window pixel, and
    // nothing drawn on the window afterwards reads its depth.
    bindWindowScene();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Not in the window's first two frames: its first picture, then the loading screen's first, which
    // also takes the scene read that the first began.
    if (framesBegun_ >= 2) warmUpNext();
    ++framesBegun_;
}

void GlRenderer::endScene() {
    if (!scaled_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneTarget_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, sceneTarget_.width, sceneTarget_.height, 0, 0, width_, height_,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    // Must come before bindTarget, which through bindWindowScene reads this flag to choose the
    // window and its full-size viewport. It also makes a second endScene in the same frame do
    // nothing.
    scaled_ = false;
    bindTarget(0);
}

// Where the window's own cameras draw: the window, or the smaller scene target while it is in use.
void GlRenderer::bindWindowScene() {
    glBindFramebuffer(GL_FRAMEBUFFER, scaled_ ? sceneTarget_.framebuffer : 0);
    glViewport(0, 0, scaled_ ? sceneWidth_ : width_, scaled_ ? sceneHeight_ : height_);
}

// Target 0, an unknown id and a texture without a framebuffer all fall back to where the window's
// views go.
void GlRenderer::bindTarget(TextureId target) {
    auto it = target ? textures_.find(target) : textures_.end();
    if (it != textures_.end() && it->second.framebuffer) {
        glBindFramebuffer(GL_FRAMEBUFFER, it->second.framebuffer);
        glViewport(0, 0, it->second.width, it->second.height);
    } else {
        bindWindowScene();
    }
}

void GlRenderer::drawView(const ViewSetup& view, const LightSettings& light,
                          const std::vector<MeshInstance>& meshes, const std::vector<Billboard>& billboards,
                          float time) {
    bindTarget(view.target);
    // Remembered for the warm-up, so the steps still to come use the mesh program this view uses
    // and do not make ScenePass switch.
    plainShading_ = view.plainShading;
    drawCalls_ += scene_.draw(view, light, meshes, billboards, time);
    bindTarget(0);
}

// Belongs after endScene: until then bindTarget(0) still chooses the smaller scene target in a
// scaled frame, while the canvas is given the window's size.
void GlRenderer::drawOverlay(const DrawList2D& list) {
    bindTarget(0);
    drawCalls_ += canvas_.draw(list, width_, height_, [this](TextureId id) {
        auto it = textures_.find(id);
        if (it == textures_.end()) return BoundTexture{};
        return BoundTexture{it->second.texture, it->second.framebuffer != 0};
    });
}

// Reads the window's back buffer, so it has to run after endScene and before the buffers are
// swapped, when their contents become undefined. Leaves the window's framebuffer bound.
std::vector<uint8_t> GlRenderer::readFrame() const {
    std::vector<uint8_t> pixels(size_t(width_) * height_ * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // GL's rows run bottom to top; images run top to bottom.
    size_t stride = size_t(width_) * 4;
    std::vector<uint8_t> row(stride);
    // Swaps rows from the outside in. With a height of 5, rows 0 and 4 swap, then 1 and 3, and the
    // middle row 2 stays.
    for (int y = 0; y < height_ / 2; ++y) {
        uint8_t* a = pixels.data() + size_t(y) * stride;
        uint8_t* b = pixels.data() + size_t(height_ - 1 - y) * stride;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
    return pixels;
}

}  // namespace engine::gl
