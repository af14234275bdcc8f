#pragma once
// Internal to the renderer: the GL back end. It owns GL textures and render targets under the ids the
// renderer system hands out, draws camera views and the 2-D overlay, and reads frames back.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/frame_data.h"
#include "platform/render/gl/canvas2d.h"
#include "platform/render/gl/scene_pass.h"

namespace engine::gl {

class GlRenderer {
public:
    GlRenderer(bool gles, const FontBank& fonts);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Pixels are RGBA8, top row first; null leaves the texture cleared.
    void setTexture(TextureId id, int width, int height, const uint8_t* rgba);
    void createRenderTarget(TextureId id, int width, int height);
    void destroyTexture(TextureId id);

    // Starts a frame: clears where the window's 3-D views go and resets the draw call count. A scene
    // size below the window's draws those views into a target of that size (the window itself is not
    // cleared), which endScene stretches over the whole window before the 2-D layer goes on at full
    // size. From the third frame on, it also warms up one more state (see warmUpNext).
    void beginFrame(int width, int height, int sceneWidth, int sceneHeight, const LightSettings& light);
    void endScene();
    void drawView(const ViewSetup& view, const LightSettings& light, const std::vector<MeshInstance>& meshes,
                  const std::vector<Billboard>& billboards, float time);
    void drawOverlay(const DrawList2D& list);
    int drawCalls() const { return drawCalls_; }

    // The window's framebuffer as RGBA8, top row first.
    std::vector<uint8_t> readFrame() const;

private:
    struct Texture {
        GLuint texture = 0;
        GLuint framebuffer = 0;
        GLuint depth = 0;
        int width = 0, height = 0;
    };
    void bindTarget(TextureId target);
    void bindWindowScene();
    void fillTexture(Texture& t, int width, int height, const uint8_t* rgba);
    void makeTarget(Texture& t, int width, int height);
    void deleteTarget(Texture& t);
    // A program meets the driver's compiler at its first draw in each state and target format
    // (llvmpipe: milliseconds each). Each call draws the next of the game's states under an empty
    // scissor box, which changes no pixel, so no frame of play pays for them. The loading screen's
    // own are done as the renderer is made, the rest one a frame from the third frame on.
    void warmUpNext();
    void warmUp(int step);
    void dropScratch();

    struct Scratch {  // what warm-up draws with: the formats the game's own textures and targets have
        Texture target, image, coverage;
    };

    bool gles_;
    ScenePass scene_;
    Canvas2D canvas_;
    std::unordered_map<TextureId, Texture> textures_;
    Texture sceneTarget_;
    bool scaled_ = false;  // the window's views go to sceneTarget_ until endScene
    int width_ = 0, height_ = 0;
    int sceneWidth_ = 0, sceneHeight_ = 0;
    int drawCalls_ = 0;
    int warmStep_ = 0;
    int framesBegun_ = 0;
    bool plainShading_ = false;  // the last view's mesh shading
    std::unique_ptr<Scratch> scratch_;
};

}  // namespace engine::gl
