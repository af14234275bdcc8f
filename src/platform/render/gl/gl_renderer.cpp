#include "platform/render/gl/gl_renderer.h"

#include <cstring>

namespace engine::gl {

GlRenderer::GlRenderer(bool gles, const FontBank& fonts) : gles_(gles), scene_(gles), canvas_(gles, fonts) {}

GlRenderer::~GlRenderer() {
    for (auto& [id, t] : textures_) deleteTarget(t);
    deleteTarget(sceneTarget_);
}

void GlRenderer::deleteTarget(Texture& t) {
    if (t.texture) glDeleteTextures(1, &t.texture);
    if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = {};
}

void GlRenderer::setTexture(TextureId id, int width, int height, const uint8_t* rgba) {
    fillTexture(textures_[id], width, height, rgba);
}

void GlRenderer::fillTexture(Texture& t, int width, int height, const uint8_t* rgba) {
    if (!t.texture) glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    std::vector<uint8_t> cleared;
    if (!rgba) {
        cleared.assign(size_t(width) * height * 4, 0);
        rgba = cleared.data();
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (t.width == width && t.height == height)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    t.width = width;
    t.height = height;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void GlRenderer::createRenderTarget(TextureId id, int width, int height) {
    makeTarget(textures_[id], width, height);
}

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
    scaled_ = sceneWidth_ < width || sceneHeight_ < height;
    if (scaled_ && (sceneTarget_.width != sceneWidth_ || sceneTarget_.height != sceneHeight_)) {
        deleteTarget(sceneTarget_);
        makeTarget(sceneTarget_, sceneWidth_, sceneHeight_);
    }
    glDepthMask(GL_TRUE);
    glClearColor(light.skyHorizon.r, light.skyHorizon.g, light.skyHorizon.b, 1);
    // A scaled scene is cleared at its own size only: its upscale covers every window pixel, and
    // nothing drawn on the window afterwards reads its depth.
    bindWindowScene();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::endScene() {
    if (!scaled_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneTarget_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, sceneTarget_.width, sceneTarget_.height, 0, 0, width_, height_,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    scaled_ = false;
    bindTarget(0);
}

// Where the window's own cameras draw: the window, or the smaller scene target while it is in use.
void GlRenderer::bindWindowScene() {
    glBindFramebuffer(GL_FRAMEBUFFER, scaled_ ? sceneTarget_.framebuffer : 0);
    glViewport(0, 0, scaled_ ? sceneWidth_ : width_, scaled_ ? sceneHeight_ : height_);
}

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
    drawCalls_ += scene_.draw(view, light, meshes, billboards, time);
    bindTarget(0);
}

void GlRenderer::drawOverlay(const DrawList2D& list) {
    bindTarget(0);
    drawCalls_ += canvas_.draw(list, width_, height_, [this](TextureId id) {
        auto it = textures_.find(id);
        if (it == textures_.end()) return BoundTexture{};
        return BoundTexture{it->second.texture, it->second.framebuffer != 0};
    });
}

std::vector<uint8_t> GlRenderer::readFrame() const {
    std::vector<uint8_t> pixels(size_t(width_) * height_ * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // GL's rows run bottom to top; images run top to bottom.
    size_t stride = size_t(width_) * 4;
    std::vector<uint8_t> row(stride);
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
