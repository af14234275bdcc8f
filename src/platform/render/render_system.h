#pragma once
// The renderer as an engine system. In render() it draws every enabled camera (render targets first,
// then the window, each in ascending depth) with the billboards of the registered sources, then reports
// visibility changes; in endFrame() it draws the 2-D list over the top. Without a window it is the null
// renderer of headless runs: the same cameras, bounds and visibility reports, no GL.
//
// The app:
//   auto window = Window::create(options, &error);          // platform/render/window.h
//   auto* renderer = engine.addSystem(std::make_unique<RenderSystem>(engine, window.get()));
//   each frame: feed SDL events to window->handleWindowEvent(e); engine.frame(dt);
//               renderer->saveScreenshot(path) here when asked (the frame is still in the back buffer);
//               window->swap();
//   headless: std::make_unique<RenderSystem>(engine, nullptr)
// The automation's `screenshot FILE` can also call requestScreenshot(FILE) at any time: the next
// rendered frame is written.
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/billboard.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer2d.h"
#include "platform/render/screenshot.h"
#include "platform/render/view_watcher.h"

namespace engine {

class Window;
class MeshRenderer;
class Camera;
class RenderSettings;
class TypeRegistry;
namespace gl {
class GlRenderer;
}

struct RenderStats {
    int drawCalls = 0;  // GL draw calls of the last frame (0 headless)
    int camerasDrawn = 0;
    int renderersDrawn = 0;    // renderer draws summed over cameras
    int visibleRenderers = 0;  // renderers seen by at least one camera
    int billboards = 0;
    int sceneWidth = 0;  // pixels the window's 3-D views were drawn at (the UI is at the window's)
    int sceneHeight = 0;
};

// Registers MeshRenderer, Camera and RenderSettings by those names.
void registerRenderTypes(TypeRegistry& registry);

class RenderSystem : public EngineSystem, public Renderer2D, public BillboardRegistry, ViewTest {
public:
    // Registers itself in the engine's services as Renderer2D and BillboardRegistry. A null window makes
    // the null renderer. Throws std::runtime_error when the shaders or the fonts cannot be set up.
    RenderSystem(Engine& engine, Window* window);
    ~RenderSystem() override;

    void render() override;
    void endFrame() override;

    // Renderer2D
    void submit(const DrawList2D& list) override;
    TextureId createTexture(int width, int height, const uint8_t* rgba) override;
    void updateTexture(TextureId id, int width, int height, const uint8_t* rgba) override;
    void destroyTexture(TextureId id) override;
    TextureId createRenderTarget(int width, int height) override;
    TextureSize textureSize(TextureId id) const override;
    TextSize measureText(std::string_view text, float px, bool bold, float maxWidth = 0) override;
    int screenWidth() const override;
    int screenHeight() const override;

    // BillboardRegistry
    void addBillboardSource(const BillboardSource* source) override;
    void removeBillboardSource(const BillboardSource* source) override;

    bool headless() const { return gl_ == nullptr; }
    // The share of the window's width and height the 3-D scene is drawn at before it is stretched
    // over the window (1 = full resolution); the 2-D layer always draws at full resolution. Clamped
    // to 0.25..1.
    void setSceneScale(float share);
    float sceneScale() const { return sceneScale_; }
    // Cheaper mesh shading for slow machines: light per corner, walls without window rows, still
    // water, a straight fog ramp. Off by default.
    void setPlainShading(bool on) { plainShading_ = on; }
    bool plainShading() const { return plainShading_; }
    const RenderStats& stats() const { return stats_; }
    // The next frame drawn shows the clear colour alone: a window's first picture, up before the
    // first views and interface that frame would draw. Visibility is worked out as usual.
    void startWithPlainFrame() { plainFrame_ = true; }

    // The frame just rendered, read from the back buffer: call after engine.frame() and before the swap.
    // Empty when headless.
    Image captureFrame() const;
    // captureFrame written as PNG; false with a log line naming the file on failure.
    bool saveScreenshot(const std::string& path);
    // Writes the next rendered frame to path (logged either way).
    void requestScreenshot(const std::string& path);

    // After the GL context was lost and a new one made current (Android, coming back from the
    // background): makes the shaders, buffers, textures and render targets again in the new context.
    void rebuildGpuObjects();
    int contextRebuilds() const { return contextRebuilds_; }

private:
    struct View;
    FontBank& fonts();
    void collectViews(std::vector<View>& views);
    void askWatchers();
    bool maySee(const Aabb& box, uint32_t layers) const override;
    void refreshStale(std::vector<MeshRenderer::Watched>& watched);
    void rebuildGroupBounds(const std::vector<MeshRenderer::Watched>& watched, size_t g);
    void cullGroups(const std::vector<MeshRenderer::Watched>& watched, const std::vector<View>& views);
    void reportVisibility();

    Engine& engine_;
    Window* window_;
    std::unique_ptr<FontBank> fonts_;
    std::unique_ptr<gl::GlRenderer> gl_;
    std::vector<View> views_;
    DrawList2D overlay_;
    std::vector<const BillboardSource*> billboardSources_;
    std::vector<Billboard> billboards_;
    struct TextureRecord {
        TextureSize size;
        bool renderTarget = false;
        std::vector<uint8_t> rgba;  // empty: cleared, or a render target
    };
    std::unordered_map<TextureId, TextureRecord> textures_;
    TextureId nextTexture_ = 1;
    std::vector<MeshRenderer*> changed_;
    // Runs of kGroup watched slots, culled as one box first: renderers are made a building or a truck
    // at a time, so neighbouring slots stand close together and most runs a view cannot see are
    // passed over whole. A group's box is made again only when one of its renderers went stale.
    static constexpr size_t kGroup = 8;
    static constexpr size_t kPlaneMaskedViews = 4;
    struct Group {
        Aabb bounds;
        bool empty = true;  // none of this engine's renderers
        bool stale = true;
        uint32_t layers = 0;   // a bit for each layer its renderers are on
        uint64_t seenBy = 0;   // bit k: the box is in reach and in view of views_[k] this frame
        uint64_t inReach = 0;  // bit k: all of it is within the reach of each of its layers there
        // For the first views, the planes of views_[k] the box reaches across: its renderers are
        // inside the others and are tested against these alone.
        std::array<uint8_t, kPlaneMaskedViews> planes{};
        // Last frame left each of its renderers live, unseen and of this engine, and none went stale
        // since: while no view sees the box there is nothing to do for them, so the loop skips it.
        bool quiet = false;
    };
    std::vector<Group> groups_;
    // Runs of kBlock groups, culled as one box before their groups are: a group is tested only against
    // the views that may see its block and, for the first views, only the planes the block crosses.
    static constexpr size_t kBlock = 8;
    struct Block {
        Aabb bounds;
        bool empty = true;
        bool stale = true;  // a group's box in it was made again
    };
    std::vector<Block> blocks_;
    bool overlayPending_ = false;
    bool plainFrame_ = false;
    std::string pendingScreenshot_;
    RenderStats stats_;
    float sceneScale_ = 1;
    bool plainShading_ = false;
    int contextRebuilds_ = 0;
};

}  // namespace engine
