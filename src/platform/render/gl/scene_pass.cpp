#include "platform/render/gl/scene_pass.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstring>

namespace engine::gl {

namespace {

const char* meshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uMeshHalf;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec3 vLocal;
flat out vec3 vLocalNormal;
flat out vec3 vHalf;
flat out vec3 vSeed;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec3 scale = vec3(length(aModel0.xyz), length(aModel1.xyz), length(aModel2.xyz));
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // Dividing by the squared scale is the inverse transpose for rotation times scale.
    vNormal = normalize(mat3(model) * (aNormal / max(scale * scale, vec3(1e-8))));
    vColor = aColor;
    vLocal = aPosition * scale;
    vLocalNormal = aNormal;
    vHalf = uMeshHalf * scale;
    vSeed = floor(aModel3.xyz);
    gl_Position = uViewProjection * world;
}
)";

const char* meshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec3 vLocal;
flat in vec3 vLocalNormal;
flat in vec3 vHalf;
flat in vec3 vSeed;
uniform int uSurface;
uniform int uFacets;
uniform vec3 uTowardSun;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFogColor;
uniform vec3 uCameraPosition;
uniform vec2 uFog;
uniform float uTime;
out vec4 fragColor;

float hash(vec3 p) {
    p = fract(p * 0.1031);
    p += dot(p, p.yzx + 33.33);
    return fract((p.x + p.y) * p.z);
}

// Window rows laid out on the wall from the object's own size, so each wall holds whole windows.
vec3 windows(vec3 base, float distance, out float glow) {
    glow = 0.0;
    if (abs(vLocalNormal.y) > 0.5) return base;
    float u;
    float width;
    float columns;
    if (uFacets > 0) {
        // Round walls: whole windows on each flat facet.
        width = 6.2831853 * vHalf.x;
        u = (atan(vLocal.z, vLocal.x) / 6.2831853 + 0.5) * width;
        columns = float(uFacets) * max(1.0, floor(width / float(uFacets) / 3.0));
    } else if (abs(vLocalNormal.x) > 0.5) {
        width = 2.0 * vHalf.z;
        u = vLocal.z + vHalf.z;
    } else {
        width = 2.0 * vHalf.x;
        u = vLocal.x + vHalf.x;
    }
    float height = 2.0 * vHalf.y;
    float floors = floor(height / 3.2);
    if (floors < 1.0) return base;
    if (uFacets == 0) columns = max(1.0, floor(width / 3.0));
    vec2 cell = vec2(u / (width / columns), (vLocal.y + vHalf.y) / (height / floors));
    vec2 id = floor(cell);
    vec2 f = fract(cell);
    if (f.x < 0.22 || f.x > 0.78 || f.y < 0.3 || f.y > 0.8) return base;
    // Far windows would shimmer: they fade into the wall.
    float fade = 1.0 - smoothstep(180.0, 320.0, distance);
    bool lit = hash(vec3(id, 3.7) + vSeed + vLocalNormal * 17.0) > 0.72;
    glow = lit ? fade : 0.0;
    return mix(base, lit ? vec3(1.0, 0.878, 0.541) : vec3(0.18, 0.251, 0.341), fade);
}

void main() {
    vec3 n = normalize(vNormal);
    float distance = length(vWorld - uCameraPosition);
    vec3 base = vColor.rgb;
    float glow = 0.0;
    if (uSurface == 1) base = windows(base, distance, glow);
    if (uSurface == 2) {
        float ripple = sin(vWorld.x * 0.35 + uTime * 1.3) * sin(vWorld.z * 0.3 - uTime * 1.1) +
                       0.5 * sin((vWorld.x + vWorld.z) * 0.9 + uTime * 2.1);
        base = mix(base, vec3(0.486, 0.776, 0.996), 0.28 + 0.14 * ripple);
    }
    vec3 color = base;
    if (uSurface != 3) {
        vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) +
                     uSunColor * max(dot(n, normalize(uTowardSun)), 0.0);
        // Walls darken slightly towards the ground.
        if (abs(n.y) < 0.7) light *= mix(0.8, 1.0, clamp(vWorld.y / 6.0, 0.0, 1.0));
        color = mix(base * light, base, glow);
    }
    float fog = smoothstep(uFog.x, uFog.y, distance);
    fragColor = vec4(mix(color, uFogColor, fog), vColor.a);
}
)";

const char* skyVertex = R"(
out vec2 vNdc;
void main() {
    // One triangle over the whole screen, at the far plane.
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* skyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 direction = normalize(far.xyz / far.w - uCameraPosition);
    float t = smoothstep(0.0, 0.45, direction.y);
    fragColor = vec4(mix(uSkyHorizon, uSkyTop, t), 1.0);
}
)";

const char* billboardVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec2 uFog;
out vec2 vCorner;
out vec4 vColor;
out float vFog;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    vFog = smoothstep(uFog.x, uFog.y, length(aPosition - uCameraPosition));
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* billboardFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in float vFog;
uniform vec3 uFogColor;
uniform int uAdditive;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float alpha = vColor.a * (1.0 - smoothstep(0.35, 1.0, r));
    if (alpha <= 0.003) discard;
    if (uAdditive == 1)
        fragColor = vec4(vColor.rgb, alpha * (1.0 - vFog));
    else
        fragColor = vec4(mix(vColor.rgb, uFogColor, vFog), alpha);
}
)";

void setLightUniforms(const Program& p, const ViewSetup& view, const LightSettings& light) {
    glUniform3fv(p.uniform("uCameraPosition"), 1, glm::value_ptr(view.position));
    glUniform3fv(p.uniform("uFogColor"), 1, glm::value_ptr(light.fogColor));
    // Without fog the fog range starts beyond anything the camera can see.
    float start = view.fog ? light.fogStart * view.farPlane : 1e30f;
    float end = view.fog ? std::max(light.fogEnd, light.fogStart + 0.001f) * view.farPlane : 2e30f;
    glUniform2f(p.uniform("uFog"), start, end);
}

}  // namespace

ScenePass::ScenePass(bool gles)
    : meshProgram_("mesh", meshVertex, meshFragment, gles),
      skyProgram_("sky", skyVertex, skyFragment, gles),
      billboardProgram_("billboard", billboardVertex, billboardFragment, gles) {
    glGenBuffers(1, &instanceVbo_);
    for (int s = 0; s < primitiveShapeCount; ++s) {
        MeshData data = buildPrimitive(PrimitiveShape(s));
        // Shared corners of a flat face are drawn once: llvmpipe shades vertices on the calling thread,
        // and indexed draws let it reuse them.
        std::vector<MeshVertex> unique;
        std::vector<uint16_t> indices;
        for (const MeshVertex& v : data.vertices) {
            auto same = [&](const MeshVertex& u) { return u.position == v.position && u.normal == v.normal; };
            auto it = std::find_if(unique.begin(), unique.end(), same);
            indices.push_back(uint16_t(it - unique.begin()));
            if (it == unique.end()) unique.push_back(v);
        }
        GpuMesh& m = meshes_[s];
        m.indexCount = GLsizei(indices.size());
        m.bounds = data.bounds;
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(unique.size() * sizeof(MeshVertex)), unique.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        for (int i = 2; i <= 6; ++i) {
            glEnableVertexAttribArray(i);
            glVertexAttribDivisor(i, 1);
        }
    }
    glGenVertexArrays(1, &skyVao_);

    glGenVertexArrays(1, &billboardVao_);
    glGenBuffers(1, &billboardVbo_);
    glBindVertexArray(billboardVao_);
    glBindBuffer(GL_ARRAY_BUFFER, billboardVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BillboardVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(BillboardVertex),
                          reinterpret_cast<void*>(offsetof(BillboardVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(BillboardVertex),
                          reinterpret_cast<void*>(offsetof(BillboardVertex, r)));
    glBindVertexArray(0);
}

ScenePass::~ScenePass() {
    for (auto& m : meshes_) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteVertexArrays(1, &m.vao);
    }
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteBuffers(1, &billboardVbo_);
    glDeleteVertexArrays(1, &billboardVao_);
}

int ScenePass::draw(const ViewSetup& view, const LightSettings& light,
                    const std::vector<MeshInstance>& meshes, const std::vector<Billboard>& billboards,
                    float time) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClearDepthf(1.0f);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Our world is left-handed and so is GL's clip space, so outward faces (wound counter-clockwise
    // about their normal) appear clockwise on screen.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    int calls = drawMeshGroups(view, light, meshes, false, time);

    if (view.clearWithSky) {
        // After the opaque meshes, so the sky shades only the pixels nothing covers.
        skyProgram_.use();
        glm::mat4 inverse = glm::inverse(view.projection * view.view);
        glUniformMatrix4fv(skyProgram_.uniform("uInverseViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(inverse));
        glUniform3fv(skyProgram_.uniform("uCameraPosition"), 1, glm::value_ptr(view.position));
        glUniform3fv(skyProgram_.uniform("uSkyTop"), 1, glm::value_ptr(light.skyTop));
        glUniform3fv(skyProgram_.uniform("uSkyHorizon"), 1, glm::value_ptr(light.skyHorizon));
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(skyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glEnable(GL_CULL_FACE);
        ++calls;
    }

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    calls += drawMeshGroups(view, light, meshes, true, time);
    calls += drawBillboards(view, light, billboards);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    return calls;
}

int ScenePass::drawMeshGroups(const ViewSetup& view, const LightSettings& light,
                              const std::vector<MeshInstance>& meshes, bool transparent, float time) {
    sorted_.clear();
    for (const auto& m : meshes)
        if ((m.color.a < 0.999f) == transparent) sorted_.push_back(&m);
    if (sorted_.empty()) return 0;
    auto key = [](const MeshInstance* m) { return int(m->shape) * surfaceCount + int(m->surface); };
    std::stable_sort(sorted_.begin(), sorted_.end(),
                     [&](const MeshInstance* a, const MeshInstance* b) { return key(a) < key(b); });

    instances_.resize(sorted_.size());
    for (size_t i = 0; i < sorted_.size(); ++i) {
        std::memcpy(instances_[i].model, glm::value_ptr(sorted_[i]->model), sizeof(instances_[i].model));
        const Rgba& c = sorted_[i]->color;
        instances_[i].color[0] = c.r;
        instances_[i].color[1] = c.g;
        instances_[i].color[2] = c.b;
        instances_[i].color[3] = c.a;
    }
    uploadStream(instanceVbo_, instanceCapacity_, instances_.data(),
                 instances_.size() * sizeof(InstanceData));

    meshProgram_.use();
    glm::mat4 viewProjection = view.projection * view.view;
    glUniformMatrix4fv(meshProgram_.uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(meshProgram_.uniform("uTowardSun"), 1, glm::value_ptr(light.towardSun));
    glUniform3fv(meshProgram_.uniform("uSunColor"), 1, glm::value_ptr(light.sunColor));
    glUniform3fv(meshProgram_.uniform("uAmbientSky"), 1, glm::value_ptr(light.ambientSky));
    glUniform3fv(meshProgram_.uniform("uAmbientGround"), 1, glm::value_ptr(light.ambientGround));
    glUniform1f(meshProgram_.uniform("uTime"), time);
    setLightUniforms(meshProgram_, view, light);
    GLint surfaceLoc = meshProgram_.uniform("uSurface"), facetsLoc = meshProgram_.uniform("uFacets");
    GLint halfLoc = meshProgram_.uniform("uMeshHalf");

    int calls = 0;
    for (size_t begin = 0; begin < sorted_.size();) {
        size_t end = begin;
        while (end < sorted_.size() && key(sorted_[end]) == key(sorted_[begin])) ++end;
        const MeshInstance& first = *sorted_[begin];
        const GpuMesh& mesh = meshes_[int(first.shape)];
        glBindVertexArray(mesh.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        // No base instance in GL 3.3 / ES 3.0: point the instance attributes at this group instead.
        size_t offset = begin * sizeof(InstanceData);
        for (int column = 0; column < 4; ++column)
            glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                  reinterpret_cast<void*>(offset + size_t(column) * 4 * sizeof(float)));
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<void*>(offset + offsetof(InstanceData, color)));
        glUniform1i(surfaceLoc, int(first.surface));
        glUniform1i(facetsLoc, roundSegments(first.shape));
        glm::vec3 half = (mesh.bounds.max - mesh.bounds.min) * 0.5f;
        glUniform3fv(halfLoc, 1, glm::value_ptr(half));
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                GLsizei(end - begin));
        ++calls;
        begin = end;
    }
    return calls;
}

int ScenePass::drawBillboards(const ViewSetup& view, const LightSettings& light,
                              const std::vector<Billboard>& billboards) {
    if (billboards.empty()) return 0;
    // Blended ones back to front, then the additive ones (order does not matter for those).
    glm::vec3 forward(view.view[0][2], view.view[1][2], view.view[2][2]);
    billboardOrder_.clear();
    for (const auto& b : billboards) {
        float depth = glm::dot(glm::vec3(b.x, b.y, b.z) - view.position, forward);
        billboardOrder_.push_back({b.additive ? -1e30f : depth, &b});
    }
    std::sort(billboardOrder_.begin(), billboardOrder_.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });

    glm::vec3 right(view.view[0][0], view.view[1][0], view.view[2][0]);
    glm::vec3 up(view.view[0][1], view.view[1][1], view.view[2][1]);
    billboardVertices_.clear();
    size_t additiveStart = 0;
    for (const auto& [depth, b] : billboardOrder_) {
        if (!b->additive) additiveStart = billboardVertices_.size() + 6;
        glm::vec3 c(b->x, b->y, b->z);
        glm::vec3 r = right * (b->size * 0.5f), u = up * (b->size * 0.5f);
        auto vertex = [&](glm::vec3 p, float cu, float cv) {
            billboardVertices_.push_back(
                {p.x, p.y, p.z, cu, cv, b->color.r, b->color.g, b->color.b, b->color.a});
        };
        vertex(c - r - u, -1, -1);
        vertex(c + r - u, 1, -1);
        vertex(c + r + u, 1, 1);
        vertex(c - r - u, -1, -1);
        vertex(c + r + u, 1, 1);
        vertex(c - r + u, -1, 1);
    }

    glBindVertexArray(billboardVao_);
    uploadStream(billboardVbo_, billboardCapacity_, billboardVertices_.data(),
                 billboardVertices_.size() * sizeof(BillboardVertex));

    billboardProgram_.use();
    glm::mat4 viewProjection = view.projection * view.view;
    glUniformMatrix4fv(billboardProgram_.uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    setLightUniforms(billboardProgram_, view, light);
    GLint additiveLoc = billboardProgram_.uniform("uAdditive");
    glDisable(GL_CULL_FACE);
    int calls = 0;
    if (additiveStart > 0) {
        glUniform1i(additiveLoc, 0);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(additiveStart));
        ++calls;
    }
    if (additiveStart < billboardVertices_.size()) {
        glUniform1i(additiveLoc, 1);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        glDrawArrays(GL_TRIANGLES, GLint(additiveStart), GLsizei(billboardVertices_.size() - additiveStart));
        ++calls;
    }
    glEnable(GL_CULL_FACE);
    return calls;
}

}  // namespace engine::gl
