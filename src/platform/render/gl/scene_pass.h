#pragma once
// Internal to the renderer: one camera's 3-D view. Opaque meshes go first, grouped by shape and
// surface so each group is a single instanced draw; the sky fills what they left at the far plane;
// then transparent meshes, then billboards (blended back to front, additive ones after).
#include <array>
#include <vector>

#include "platform/render/frame_data.h"
#include "platform/render/gl/gl_program.h"

namespace engine::gl {

class ScenePass {
public:
    explicit ScenePass(bool gles);
    ~ScenePass();
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;

    // Draws into the currently bound framebuffer and viewport. Returns the number of draw calls.
    int draw(const ViewSetup& view, const LightSettings& light, const std::vector<MeshInstance>& meshes,
             const std::vector<Billboard>& billboards, float time);

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        Aabb bounds;
    };
    struct InstanceData {
        float model[16];
        float color[4];
    };
    struct BillboardVertex {
        float x, y, z, u, v;
        float r, g, b, a;
    };
    int drawMeshGroups(const Program& program, const ViewSetup& view, const LightSettings& light,
                       const std::vector<MeshInstance>& meshes, bool transparent, float time);
    int drawBillboards(const ViewSetup& view, const LightSettings& light,
                       const std::vector<Billboard>& billboards);

    const Program& meshShading(bool plain);

    bool gles_;
    Program meshProgram_, plainMeshProgram_, skyProgram_, billboardProgram_;
    std::array<GpuMesh, primitiveShapeCount> meshes_{};
    GLuint instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;
    GLuint skyVao_ = 0;
    GLuint billboardVao_ = 0, billboardVbo_ = 0;
    size_t billboardCapacity_ = 0;
    std::vector<const MeshInstance*> sorted_;
    std::vector<InstanceData> instances_;
    std::vector<BillboardVertex> billboardVertices_;
    std::vector<std::pair<float, const Billboard*>> billboardOrder_;
};

}  // namespace engine::gl
