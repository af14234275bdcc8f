/*
 * Runs a frame in two steps. render collects the enabled cameras as sorted views, lets watchers
 * act, refreshes changed renderers, culls blocks, then groups, then single renderers, draws if
 * there is a window and reports visibility changes; endFrame adds the 2-D list and writes a
 * requested screenshot. The watched array and stale list are shared between engines, so each pass
 * picks out its own engine's entries. Bit k of a culling mask means views_[k], so the views must
 * keep their order once culling has begun. Texture records outlive the GL objects, which can then
 * be made again under the same ids.
 */
#include "platform/render/render_system.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/roster.h"
#include "platform/render/window.h"

namespace engine {

void registerRenderTypes(TypeRegistry& registry) {
    registry.component<MeshRenderer>("MeshRenderer");
    registry.component<Camera>("Camera");
    registry.component<RenderSettings>("RenderSettings");
}

struct RenderSystem::View {
    Camera* camera = nullptr;
    ViewSetup setup;
    ViewVolume volume{glm::mat4(1)};
    // Per layer: the squared distance beyond which nothing is drawn, negative for a layer the camera
    // does not draw; worked out once a frame so the loop over every renderer reads a table.
    std::array<float, Camera::kLayers> cullDistanceSq{};
    std::vector<MeshInstance> meshes;
};

RenderSystem::RenderSystem(Engine& engine, Window* window) : engine_(engine), window_(window) {
    // Without a window gl_ stays null, and the GL steps below test for that. It is made before the
    // services are set, so a throw here leaves no pointer to a half-built renderer in them.
    if (window_) gl_ = std::make_unique<gl::GlRenderer>(window_->isGles(), fonts());
    engine_.services().set<Renderer2D>(this);
    engine_.services().set<BillboardRegistry>(this);
}

RenderSystem::~RenderSystem() {
    // Cleared only while it still points here: a renderer registered later keeps its place.
    if (engine_.services().get<Renderer2D>() == this) engine_.services().set<Renderer2D>(nullptr);
    if (engine_.services().get<BillboardRegistry>() == this)
        engine_.services().set<BillboardRegistry>(nullptr);
}

void RenderSystem::rebuildGpuObjects() {
    if (!gl_) return;
    // The old names belong to the lost context; deleting them in the new, empty one does nothing.
    gl_.reset();
    gl_ = std::make_unique<gl::GlRenderer>(window_->isGles(), fonts());
    // Each object comes back under its old id, so ids held by callers stay valid. Render targets
    // return with their size alone, since their pixels are not kept on this side.
    for (const auto& [id, t] : textures_) {
        if (t.renderTarget)
            gl_->createRenderTarget(id, t.size.width, t.size.height);
        else
            gl_->setTexture(id, t.size.width, t.size.height, t.rgba.empty() ? nullptr : t.rgba.data());
    }
    ++contextRebuilds_;
    Log::info("GL context lost: the renderer's GPU objects were rebuilt");
}

FontBank& RenderSystem::fonts() {
    // Loaded on first use: a headless run that never measures text never reads the fonts.
    if (!fonts_) fonts_ = std::make_unique<FontBank>();
    return *fonts_;
}

// Headless, the application host's screen size stands in for the window (1280 x 720 without a host).
int RenderSystem::screenWidth() const {
    if (window_) return window_->drawableWidth();
    auto* host = engine_.services().get<ApplicationHost>();
    return host ? host->screenWidth : 1280;
}

int RenderSystem::screenHeight() const {
    if (window_) return window_->drawableHeight();
    auto* host = engine_.services().get<ApplicationHost>();
    return host ? host->screenHeight : 720;
}

void RenderSystem::collectViews(std::vector<View>& views) {
    size_t used = 0;
    for (Camera* c : Roster<Camera>::items()) {
        // The roster holds cameras of other engines too; those are left to their own renderer.
        if (&c->gameObject().engine() != &engine_ || !c->isActiveAndEnabled()) continue;
        auto target = c->targetTexture ? textures_.find(c->targetTexture) : textures_.end();
        // A camera whose target was destroyed has nowhere to draw and sees nothing.
        if (c->targetTexture && target == textures_.end()) continue;
        if (target != textures_.end()) {
            c->pixelWidth_ = target->second.size.width;
            c->pixelHeight_ = target->second.size.height;
        } else {
            c->pixelWidth_ = screenWidth();
            c->pixelHeight_ = screenHeight();
        }
        ViewSetup setup;
        setup.view = c->viewMatrix();
        setup.projection = c->projectionMatrix();
        setup.position = c->transform().position();
        setup.farPlane = c->farClipPlane;
        setup.target = target != textures_.end() ? c->targetTexture : 0;
        setup.clearWithSky = !c->clearDepthOnly;
        setup.fog = c->fog;
        setup.plainShading = plainShading_;
        // Views are reused from frame to frame so their mesh lists keep their capacity.
        if (used == views.size()) views.emplace_back();
        View& v = views[used++];
        v.camera = c;
        v.setup = setup;
        v.volume = ViewVolume(setup.projection * setup.view);
        for (int layer = 0; layer < Camera::kLayers; ++layer) {
            const float d = c->cullDistance(layer);
            // Squared so that culling needs no square root: a distance of 100 is stored as 10000.
            // A layer outside the mask gets -1, which is below any squared distance.
            v.cullDistanceSq[size_t(layer)] = (uint32_t(c->cullingMask) & (1u << layer)) ? d * d : -1.0f;
        }
        v.meshes.clear();
    }
    views.resize(used);
    // Render targets first so the window's 2-D layer shows this frame's picture in them.
    std::sort(views.begin(), views.end(), [](const View& a, const View& b) {
        // Within the render targets, and then within the window's views, lower depth goes first.
        // order_ settles equal depths, because std::sort does not keep the order of equal
        // elements.
        if ((a.setup.target != 0) != (b.setup.target != 0)) return a.setup.target != 0;
        if (a.camera->depth != b.camera->depth) return a.camera->depth < b.camera->depth;
        return a.camera->order_ < b.camera->order_;
    });
}

void RenderSystem::askWatchers() {
    // By index: a watcher may make or remove others.
    auto& all = Roster<ViewWatcher>::items();
    for (size_t i = 0; i < all.size(); ++i) {
        ViewWatcher* w = all[i];
        if (&w->gameObject().engine() == &engine_ && w->isActiveAndEnabled()) w->beforeCulling(*this);
    }
}

// Tests the box against this frame's views, so the answer means something only after collectViews.
// The reach is the longest of the given layers; with no layers, or none that a view draws, it
// stays -1 and that view is passed over.
bool RenderSystem::maySee(const Aabb& box, uint32_t layers) const {
    for (const View& v : views_) {
        float reachSq = -1;
        // Each step clears the lowest set bit: layers 6 (binary 110) visits layer 1, leaves 4,
        // visits layer 2 and ends at 0.
        for (uint32_t l = layers; l; l &= l - 1)
            reachSq = std::max(reachSq, v.cullDistanceSq[size_t(std::countr_zero(l))]);
        if (reachSq >= 0 && distanceToBoundsSq(v.setup.position, box) <= reachSq && v.volume.intersects(box))
            return true;
    }
    return false;
}

void RenderSystem::setSceneScale(float share) {
    sceneScale_ = std::clamp(share, 0.25f, 1.0f);
}

void RenderSystem::render() {
    stats_ = {};
    // Rounded, and at least one pixel: a 1280 x 720 window at a scale of 0.5 gives 640 x 360.
    stats_.sceneWidth = std::max(1, static_cast<int>(std::lround(float(screenWidth()) * sceneScale_)));
    stats_.sceneHeight = std::max(1, static_cast<int>(std::lround(float(screenHeight()) * sceneScale_)));
    std::vector<View>& views = views_;
    collectViews(views);
    stats_.camerasDrawn = int(views.size());
    // After collectViews, because watchers ask maySee about these views, and before refreshStale,
    // so that renderers they enable or move are culled with fresh bounds in this same frame.
    askWatchers();

    auto& watched = MeshRenderer::watched();
    refreshStale(watched);
    cullGroups(watched, views);
    // An entry moved into a slot by an unwatch below is tested against every view: its group's bounds
    // may not hold it until the next frame.
    bool movedIn = false;
    // The index advances only past entries that stay. When one is dropped, the last entry takes
    // its place and the same index is looked at again; if the dropped entry was itself the last,
    // the shorter array ends the loop.
    for (size_t i = 0; i < watched.size();) {
        if (i % kGroup == 0 && !movedIn) {
            Group& group = groups_[i / kGroup];
            // A group seen last frame but out of view now is not quiet, so its renderers are gone
            // through once more to be turned invisible. The next frame can then skip all eight.
            if (group.quiet && !group.seenBy) {
                i += kGroup;
                continue;
            }
            // Assumed here and taken back below by an entry that is seen, no longer live or of
            // another engine. A moved-in entry at the group's first slot does not come through
            // here, so it cannot undo that.
            group.quiet = true;
        }
        MeshRenderer::Watched& w = watched[i];
        if (w.engine != &engine_) {
            groups_[i / kGroup].quiet = false;
            ++i;
            movedIn = false;
            continue;
        }
        bool seen = false;
        if (w.live) {
            const Group& group = groups_[i / kGroup];
            const uint64_t groupSees = movedIn ? ~uint64_t{0} : group.seenBy;
            const uint64_t inReach = movedIn ? 0 : group.inReach;
            for (size_t k = 0; k < views.size(); ++k) {
                // The wrap keeps the shift valid beyond 64 views. There seenBy is all ones and
                // inReach is 0 for each group, so view 70 reading bit 6 gets the right answer.
                const uint64_t bit = uint64_t{1} << (k & 63);
                if (!(groupSees & bit)) continue;
                View& v = views[k];
                if (!(inReach & bit)) {
                    const float reachSq = v.cullDistanceSq[w.layer];
                    if (reachSq < 0 || distanceToBoundsSq(v.setup.position, w.bounds) > reachSq) continue;
                }
                // Zero planes means the group lies inside all of them, so its renderers need no
                // test. Views from the fifth on have no stored planes and test them all.
                const uint8_t planes =
                    movedIn || k >= kPlaneMaskedViews ? ViewVolume::kAllPlanes : group.planes[k];
                if (planes && !v.volume.intersects(w.bounds, planes)) continue;
                // No early exit: each view that sees the renderer needs it in its own mesh list.
                seen = true;
                ++stats_.renderersDrawn;
                if (gl_) {
                    const MeshRenderer* r = w.renderer;
                    const Color& c = r->color;
                    v.meshes.push_back({r->cachedModel_, {c.r, c.g, c.b, c.a}, r->mesh_, r->surface});
                }
            }
        }
        if (seen) ++stats_.visibleRenderers;
        // The component is written only on a change. An entry no longer live has seen false, so a
        // renderer disabled while visible is still reported invisible before its entry leaves.
        if (seen != w.visible) {
            w.visible = w.renderer->visible_ = seen;
            changed_.push_back(w.renderer);
        }
        if (seen || !w.live) groups_[i / kGroup].quiet = false;
        // Must be set before unwatch, after which w refers to the entry that moved in, or to none.
        movedIn = !w.live;
        if (w.live)
            ++i;
        else
            w.renderer->unwatch();  // the last one moves into this place
    }

    if (gl_) {
        // The first active settings of this engine win and further ones are ignored; with none,
        // the defaults of LightSettings light the scene.
        RenderSettings* settings = nullptr;
        for (RenderSettings* s : Roster<RenderSettings>::items())
            if (&s->gameObject().engine() == &engine_ && s->isActiveAndEnabled()) {
                settings = s;
                break;
            }
        LightSettings light = settings ? settings->toLight() : LightSettings{};
        billboards_.clear();
        for (const BillboardSource* source : billboardSources_) source->collectBillboards(billboards_);
        stats_.billboards = int(billboards_.size());
        // A plain frame draws no scene, so a cheaper preset's smaller scene target is not made for it.
        if (plainFrame_)
            gl_->beginFrame(screenWidth(), screenHeight(), screenWidth(), screenHeight(), light);
        else
            gl_->beginFrame(screenWidth(), screenHeight(), stats_.sceneWidth, stats_.sceneHeight, light);
        auto time = float(Time::time());
        if (!plainFrame_)
            for (const View& v : views) gl_->drawView(v.setup, light, v.meshes, billboards_, time);
        gl_->endScene();
        stats_.drawCalls = gl_->drawCalls();
        // A plain frame also keeps the 2-D list off the screen, as endFrame draws it only when
        // this is set. The plain flag is then cleared, so it covers a single frame.
        overlayPending_ = !plainFrame_;
        plainFrame_ = false;
    }
    // Callbacks run after the loop over the watched entries, so the renderers they enable or
    // disable cannot shift the array under it.
    reportVisibility();
}

void RenderSystem::endFrame() {
    // The 2-D layer goes on last, so a list submitted from any system's render() shows this frame.
    if (gl_ && overlayPending_) {
        gl_->drawOverlay(overlay_);
        stats_.drawCalls = gl_->drawCalls();
        overlayPending_ = false;
    }
    // After the overlay, so the picture includes the 2-D layer. The path is taken out before
    // writing, so a failed screenshot is logged once and not tried again each frame.
    if (!pendingScreenshot_.empty()) {
        std::string path = std::move(pendingScreenshot_);
        pendingScreenshot_.clear();
        saveScreenshot(path);
    }
}

void RenderSystem::refreshStale(std::vector<MeshRenderer::Watched>& watched) {
    // Rounds up: 17 slots make 3 groups. Groups added by growth start out stale, so their boxes
    // are built in this frame's cullGroups.
    groups_.resize((watched.size() + kGroup - 1) / kGroup);
    // Another engine's entries stay listed for its own renderer.
    auto& stale = MeshRenderer::stale();
    size_t kept = 0;
    for (size_t slot : stale) {
        // Passes over slots that the array has shrunk past and slots already done: for a slot
        // listed twice, recache clears the flag the first time.
        if (slot >= watched.size() || !watched[slot].stale) continue;
        MeshRenderer::Watched& w = watched[slot];
        if (w.engine == &engine_) {
            w.renderer->recache(w);
            groups_[slot / kGroup].stale = true;
            groups_[slot / kGroup].quiet = false;
        } else {
            // Packs the kept slots to the front of the list being read; kept never runs ahead of
            // the reading position, so no unread slot is overwritten.
            stale[kept++] = slot;
        }
    }
    stale.resize(kept);
}

void RenderSystem::rebuildGroupBounds(const std::vector<MeshRenderer::Watched>& watched, size_t g) {
    Group& group = groups_[g];
    group.stale = false;
    group.empty = true;
    group.layers = 0;
    for (size_t i = g * kGroup; i < std::min(watched.size(), (g + 1) * kGroup); ++i) {
        const MeshRenderer::Watched& w = watched[i];
        if (w.engine != &engine_) continue;
        // The first entry replaces the box instead of joining it. Otherwise the old box would stay
        // inside the new one and the group could grow but never shrink.
        group.bounds = group.empty ? w.bounds
                                   : Aabb{glm::min(group.bounds.min, w.bounds.min),
                                          glm::max(group.bounds.max, w.bounds.max)};
        group.empty = false;
        group.layers |= 1u << w.layer;
    }
}

// Goes from large boxes to small, a block covering up to 64 slots and a group up to 8, and fills
// seenBy, inReach and planes for the loop in render. It needs the bounds that refreshStale has
// just brought up to date.
void RenderSystem::cullGroups(const std::vector<MeshRenderer::Watched>& watched,
                              const std::vector<View>& views) {
    // The farthest any layer reaches in each view: a box beyond it holds nothing the view draws.
    std::array<float, 64> reachSq;
    for (size_t k = 0; k < views.size() && k < reachSq.size(); ++k)
        reachSq[k] = *std::max_element(views[k].cullDistanceSq.begin(), views[k].cullDistanceSq.end());
    // More views than bits: every view tests every renderer.
    const bool everyView = views.size() > reachSq.size();
    blocks_.resize((groups_.size() + kBlock - 1) / kBlock);
    for (size_t b = 0; b < blocks_.size(); ++b) {
        Block& block = blocks_[b];
        const size_t first = b * kBlock, last = std::min(groups_.size(), first + kBlock);
        for (size_t g = first; g < last; ++g)
            if (groups_[g].stale) {
                rebuildGroupBounds(watched, g);
                block.stale = true;
            }
        if (block.stale) {
            block.stale = false;
            block.empty = true;
            for (size_t g = first; g < last; ++g) {
                const Group& group = groups_[g];
                if (group.empty) continue;
                block.bounds = block.empty ? group.bounds
                                           : Aabb{glm::min(block.bounds.min, group.bounds.min),
                                                  glm::max(block.bounds.max, group.bounds.max)};
                block.empty = false;
            }
        }
        // A box outside a view, or beyond its reach, holds only boxes that are too; a box within the
        // reach of each of its layers, or inside some of a view's planes, holds only boxes that are too.
        uint64_t blockSeen = 0;
        std::array<uint8_t, kPlaneMaskedViews> blockPlanes;
        blockPlanes.fill(ViewVolume::kAllPlanes);
        // Not run with more than 64 views, so k stays within the bits of blockSeen and the entries
        // of reachSq.
        for (size_t k = 0; k < views.size() && !block.empty && !everyView; ++k) {
            const View& v = views[k];
            if (reachSq[k] < 0 || distanceToBoundsSq(v.setup.position, block.bounds) > reachSq[k]) continue;
            const uint8_t planes = v.volume.straddled(block.bounds);
            if (planes == ViewVolume::kOutside) continue;
            blockSeen |= uint64_t{1} << k;
            if (k < kPlaneMaskedViews) blockPlanes[k] = planes;
        }
        for (size_t g = first; g < last; ++g) {
            Group& group = groups_[g];
            // Reset before the test for an empty group, so that no bits of the last frame's views
            // remain in any group.
            group.seenBy = everyView ? ~uint64_t{0} : 0;
            group.inReach = 0;
            group.planes.fill(ViewVolume::kAllPlanes);
            if (group.empty) continue;
            for (uint64_t seen = blockSeen; seen; seen &= seen - 1) {
                const size_t k = size_t(std::countr_zero(seen));
                const View& v = views[k];
                // A negative reach needs no test here: such a view draws no layer and was already
                // left out of blockSeen.
                if (distanceToBoundsSq(v.setup.position, group.bounds) > reachSq[k]) continue;
                const uint8_t asked = k < kPlaneMaskedViews ? blockPlanes[k] : ViewVolume::kAllPlanes;
                // Only planes the block crosses are asked about; the group lies inside the block,
                // and so inside the others.
                const uint8_t planes = v.volume.straddled(group.bounds, asked);
                if (planes == ViewVolume::kOutside) continue;
                group.seenBy |= uint64_t{1} << k;
                if (k < kPlaneMaskedViews) group.planes[k] = planes;
                // The shortest reach among the group's layers decides. With reaches of 100 and 50
                // the farthest point must be within 2500 squared; a layer the view does not draw
                // makes this -1, and the renderers are then tested one by one.
                float shortestSq = reachSq[k];
                for (uint32_t layers = group.layers; layers; layers &= layers - 1)
                    shortestSq = std::min(shortestSq, v.cullDistanceSq[size_t(std::countr_zero(layers))]);
                if (shortestSq >= 0 && farthestInBoundsSq(v.setup.position, group.bounds) <= shortestSq)
                    group.inReach |= uint64_t{1} << k;
            }
        }
    }
}

void RenderSystem::reportVisibility() {
    // A callback may toggle another renderer; its change is reported in the frame it is rendered.
    std::vector<MeshRenderer*> changed;
    // Swapped out first, so the list is empty for the next frame and does not change while
    // callbacks run.
    changed.swap(changed_);
    for (MeshRenderer* r : changed) {
        GameObject& object = r->gameObject();
        bool visible = r->visible_;
        // By index with the size read each time, since a callback may add components to the
        // object. Visibility was read once above, so every component called hears the same answer.
        for (size_t i = 0; i < object.components().size(); ++i) {
            Component* c = object.components()[i].get();
            if (c->destroyRequested()) continue;
            if (visible)
                c->onBecameVisible();
            else
                c->onBecameInvisible();
        }
    }
}

void RenderSystem::submit(const DrawList2D& list) {
    // Replaces the earlier list. Drawing does not clear it here, so a frame without a new submit
    // draws the last one again.
    overlay_ = list;
}

TextureId RenderSystem::createTexture(int width, int height, const uint8_t* rgba) {
    // Ids count up from 1, which leaves 0 to mean no texture, as a camera's targetTexture does for
    // the window.
    TextureId id = nextTexture_++;
    // The record must exist first, because updateTexture ignores ids it does not know.
    textures_[id] = {};
    updateTexture(id, width, height, rgba);
    return id;
}

void RenderSystem::updateTexture(TextureId id, int width, int height, const uint8_t* rgba) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    it->second.size = {width, height};
    // A headless run keeps only the size, enough for textureSize to answer.
    if (!gl_) return;
    gl_->setTexture(id, width, height, rgba);
    // Kept for rebuilding the GL texture after a context loss.
    if (rgba)
        it->second.rgba.assign(rgba, rgba + size_t(width) * height * 4);
    else
        it->second.rgba.clear();
}

void RenderSystem::destroyTexture(TextureId id) {
    // An unknown or already destroyed id ends here. A camera still aimed at a destroyed target is
    // passed over by collectViews.
    if (!textures_.erase(id)) return;
    if (gl_) gl_->destroyTexture(id);
}

TextureId RenderSystem::createRenderTarget(int width, int height) {
    TextureId id = nextTexture_++;
    textures_[id] = {{width, height}, true, {}};
    if (gl_) gl_->createRenderTarget(id, width, height);
    return id;
}

TextureSize RenderSystem::textureSize(TextureId id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? TextureSize{} : it->second.size;
}

TextSize RenderSystem::measureText(std::string_view text, float px, bool bold, float maxWidth) {
    return fonts().measure(text, px, bold, maxWidth);
}

void RenderSystem::addBillboardSource(const BillboardSource* source) {
    // A source added twice is kept once, so its billboards are not drawn double. Only the pointer
    // is held, so a source must be removed before it is destroyed.
    if (std::find(billboardSources_.begin(), billboardSources_.end(), source) == billboardSources_.end())
        billboardSources_.push_back(source);
}

void RenderSystem::removeBillboardSource(const BillboardSource* source) {
    std::erase(billboardSources_, source);
}

Image RenderSystem::captureFrame() const {
    if (!gl_) return {};
    return {window_->drawableWidth(), window_->drawableHeight(), gl_->readFrame()};
}

bool RenderSystem::saveScreenshot(const std::string& path) {
    if (!gl_) {
        Log::error("screenshot " + path + " needs a window: a headless run renders nothing");
        return false;
    }
    std::string error;
    if (!writePng(path, captureFrame(), &error)) {
        Log::error("screenshot failed: " + error);
        return false;
    }
    Log::info("screenshot written: " + path);
    return true;
}

void RenderSystem::requestScreenshot(const std::string& path) {
    // One path is held: a second request before the next endFrame replaces the first.
    pendingScreenshot_ = path;
}

}  // namespace engine
