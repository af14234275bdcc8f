/*
 * Turns one view's lists of meshes and billboards into a few GL draws. The constructor uploads
 * each primitive shape once; draw then sets the depth, culling and blend state, calls
 * drawMeshGroups for the opaque instances and again for the transparent ones, and ends with
 * drawBillboards. The member vectors are scratch space kept to save allocations: they hold
 * pointers into the caller's lists and mean nothing once the call is over. The helpers rely on
 * state that draw has set, and put back the culling they change.
 */
#include "platform/render/gl/scene_pass.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstring>

#include "platform/render/shader_sources.h"

namespace engine::gl {

namespace {

// The mesh and billboard programs share this. glUniform writes to the program in use, so the
// caller must have called use() on p.
void setLightUniforms(const Program& p, const ViewSetup& view, const LightSettings& light) {
    glUniform3fv(p.uniform("uCameraPosition"), 1, glm::value_ptr(view.position));
    glUniform3fv(p.uniform("uFogColor"), 1, glm::value_ptr(light.fogColor));
    // Without fog the fog range starts beyond anything the camera can see.
    float start = view.fog ? light.fogStart * view.farPlane : 1e30f;
    // Fog distances are fractions of the far plane. The end is kept just past the start so that
    // the range is never empty: with both at 0.5 and a far plane of 200, it runs from 100 to
    // 100.2.
    float end = view.fog ? std::max(light.fogEnd, light.fogStart + 0.001f) * view.farPlane : 2e30f;
    glUniform2f(p.uniform("uFog"), start, end);
}

// A particle close to the eye fades out over about its own size, so a smoke puff the camera flies
// through thins away instead of filling the screen as a flat disc cut by the near plane.
float nearFade(float depth, float size) {
    // Invisible up to a depth of 0.2 sizes, and full from size + 0.5 on. For size 1 that is 0.2 to
    // 1.5, and a depth of 0.85 gives t = 0.5. The added 0.5 keeps the divisor above zero for a
    // particle of size zero, and the clamp hides those behind the eye.
    float t = glm::clamp((depth - 0.2f * size) / (0.8f * size + 0.5f), 0.0f, 1.0f);
    // Smoothstep: the slope is zero at both ends, so the fade starts and stops without a visible
    // jump.
    return t * t * (3 - 2 * t);
}

}  // namespace

// The plain mesh program stays empty here; meshShading builds it when a view first asks for it.
ScenePass::ScenePass(bool gles)
    : gles_(gles),
      meshProgram_(kMeshShader, gles),
      skyProgram_(kSkyShader, gles),
      billboardProgram_(kBillboardShader, gles) {
    glGenBuffers(1, &instanceVbo_);
    for (int s = 0; s < primitiveShapeCount; ++s) {
        MeshData data = buildPrimitive(PrimitiveShape(s));
        // Shared corners of a flat face are drawn once: llvmpipe shades vertices on the calling thread,
        // and indexed draws let it reuse them.
        std::vector<MeshVertex> unique;
        // 16-bit indices, matching GL_UNSIGNED_SHORT in the draw, limit a shape to 65536 distinct
        // vertices.
        std::vector<uint16_t> indices;
        for (const MeshVertex& v : data.vertices) {
            // The normal has to match too, so corners where two faces meet stay separate and keep
            // hard edges. A flat face of two triangles goes from 6 vertices to 4.
            auto same = [&](const MeshVertex& u) { return u.position == v.position && u.normal == v.normal; };
            auto it = std::find_if(unique.begin(), unique.end(), same);
            // When nothing matches, the distance to the end equals the current count, which is the
            // index the new vertex is about to get: with 3 stored, it is 3. This has to come
            // before the push_back, which can invalidate the iterator.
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
        // The vertex array records its index buffer, so it must be bound first; drawing later
        // needs only the vertex array.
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
        // Attributes 2 to 5 are the model matrix's columns and 6 is the colour. A divisor of 1
        // advances them once per instance instead of once per vertex. Their pointers are set in
        // drawMeshGroups, since they change with each group.
        for (int i = 2; i <= 6; ++i) {
            glEnableVertexAttribArray(i);
            glVertexAttribDivisor(i, 1);
        }
    }
    // The sky's three vertices read no attributes, but a core profile still refuses to draw
    // without a vertex array bound.
    glGenVertexArrays(1, &skyVao_);

    glGenVertexArrays(1, &billboardVao_);
    glGenBuffers(1, &billboardVbo_);
    // Matches BillboardVertex: position, then the corner's place in the quad, then the colour with
    // its alpha already faded.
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
    // Unbound so that a later index buffer binding cannot change this vertex array.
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

// Each program holds megabytes of a software driver's memory, so only the mesh shading in use is
// kept: the full one from the start, the plain one from the first view the low preset draws.
const Program& ScenePass::meshShading(bool plain) {
    Program& wanted = plain ? plainMeshProgram_ : meshProgram_;
    // An empty Program has id 0. Dropping the other one returns it to that state, so changing back
    // builds it again; views that alternate between the two would pay for a build at every change.
    if (!wanted.id()) {
        wanted = Program(plain ? kPlainMeshShader : kMeshShader, gles_);
        (plain ? meshProgram_ : plainMeshProgram_) = Program();
    }
    return wanted;
}

int ScenePass::draw(const ViewSetup& view, const LightSettings& light,
                    const std::vector<MeshInstance>& meshes, const std::vector<Billboard>& billboards,
                    float time) {
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal, not less: the sky lies at the far plane, where its depth equals the cleared
    // 1.0, and a strict test would reject it.
    glDepthFunc(GL_LEQUAL);
    // Must precede the clear, which obeys the mask. Only depth is cleared here, so a view draws
    // over the colours already in the framebuffer.
    glDepthMask(GL_TRUE);
    glClearDepthf(1.0f);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Our world is left-handed and so is GL's clip space, so outward faces (wound counter-clockwise
    // about their normal) appear clockwise on screen.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    // Fetched once for both mesh passes; the reference holds as long as no other shading is asked
    // for.
    const Program& meshProgram = meshShading(view.plainShading);
    int calls = drawMeshGroups(meshProgram, view, light, meshes, false, time);

    if (view.clearWithSky) {
        // After the opaque meshes, so the sky shades only the pixels nothing covers.
        skyProgram_.use();
        glm::mat4 inverse = glm::inverse(view.projection * view.view);
        glUniformMatrix4fv(skyProgram_.uniform("uInverseViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(inverse));
        glUniform3fv(skyProgram_.uniform("uCameraPosition"), 1, glm::value_ptr(view.position));
        glUniform3fv(skyProgram_.uniform("uSkyTop"), 1, glm::value_ptr(light.skyTop));
        glUniform3fv(skyProgram_.uniform("uSkyHorizon"), 1, glm::value_ptr(light.skyHorizon));
        // The sky leaves the depth buffer as the meshes made it, and with culling off its single
        // triangle may wind either way.
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(skyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glEnable(GL_CULL_FACE);
        ++calls;
    }

    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up properly: 0.5 drawn over an alpha of 0
    // leaves 0.5, where the colour factors would leave 0.25, and over 1 it stays 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // See-through surfaces are still tested against the opaque ones but write no depth, so one
    // does not cut out another drawn behind it later.
    glDepthMask(GL_FALSE);
    calls += drawMeshGroups(meshProgram, view, light, meshes, true, time);
    calls += drawBillboards(view, light, billboards);
    // Restored for the next clear, which would otherwise leave the depth buffer untouched.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    return calls;
}

// Draws either the opaque or the transparent instances, with one instanced call for each shape and
// surface present, and returns the number of calls. Transparent ones are grouped in the same way,
// not sorted by depth.
int ScenePass::drawMeshGroups(const Program& program, const ViewSetup& view, const LightSettings& light,
                              const std::vector<MeshInstance>& meshes, bool transparent, float time) {
    sorted_.clear();
    // The two passes use opposite outcomes of one test, so each instance is drawn in exactly one
    // of them. An alpha of 0.9995 still counts as opaque.
    for (const auto& m : meshes)
        if ((m.color.a < 0.999f) == transparent) sorted_.push_back(&m);
    if (sorted_.empty()) return 0;
    // One number per pair of shape and surface. If surfaceCount were 8, shape 2 with surface 3
    // would give 19, and no other pair would.
    auto key = [](const MeshInstance* m) { return int(m->shape) * surfaceCount + int(m->surface); };
    // Stable, so instances of one group keep the caller's order, and blended ones do not change
    // places between frames.
    std::stable_sort(sorted_.begin(), sorted_.end(),
                     [&](const MeshInstance* a, const MeshInstance* b) { return key(a) < key(b); });

    instances_.resize(sorted_.size());
    // Copied in sorted order, which makes each group one unbroken range of the buffer, so a single
    // upload serves them all.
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

    program.use();
    glm::mat4 viewProjection = view.projection * view.view;
    glUniformMatrix4fv(program.uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(program.uniform("uTowardSun"), 1, glm::value_ptr(light.towardSun));
    glUniform3fv(program.uniform("uSunColor"), 1, glm::value_ptr(light.sunColor));
    glUniform3fv(program.uniform("uAmbientSky"), 1, glm::value_ptr(light.ambientSky));
    glUniform3fv(program.uniform("uAmbientGround"), 1, glm::value_ptr(light.ambientGround));
    glUniform1f(program.uniform("uTime"), time);
    setLightUniforms(program, view, light);
    GLint surfaceLoc = program.uniform("uSurface"), facetsLoc = program.uniform("uFacets");
    GLint halfLoc = program.uniform("uMeshHalf");

    int calls = 0;
    // Each round takes the longest run of equal keys: keys 4, 4, 7 give the ranges 0 to 2 and 2 to
    // 3, so two draws.
    for (size_t begin = 0; begin < sorted_.size();) {
        size_t end = begin;
        while (end < sorted_.size() && key(sorted_[end]) == key(sorted_[begin])) ++end;
        const MeshInstance& first = *sorted_[begin];
        const GpuMesh& mesh = meshes_[int(first.shape)];
        glBindVertexArray(mesh.vao);
        // glVertexAttribPointer records the buffer bound at that moment, so the instance buffer
        // has to be bound before the pointers below are set.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        // No base instance in GL 3.3 / ES 3.0: point the instance attributes at this group instead.
        size_t offset = begin * sizeof(InstanceData);
        // A mat4 attribute takes four slots of one column each. An InstanceData is 80 bytes, so
        // for a group that begins at instance 2, column 0 is at byte 160, column 3 at 208 and the
        // colour at 224.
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
        // Depth is the distance along the view direction and the sort is descending, so -1e30 puts
        // additive ones last: depths 5 and 12 with one additive come out as 12, 5, additive.
        billboardOrder_.push_back({b.additive ? -1e30f : depth, &b});
    }
    std::sort(billboardOrder_.begin(), billboardOrder_.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });

    // The rows of the view's rotation are the camera's axes in world space, and glm indexes by
    // column first, hence the fixed second index. Quads built on right and up face the camera.
    glm::vec3 right(view.view[0][0], view.view[1][0], view.view[2][0]);
    glm::vec3 up(view.view[0][1], view.view[1][1], view.view[2][1]);
    billboardVertices_.clear();
    size_t additiveStart = 0;
    for (const auto& entry : billboardOrder_) {
        const auto* b = entry.second;  // not a structured binding: clang 14 cannot capture one
        // Blended entries come first, so the last of them leaves this at the number of blended
        // vertices. Two blended and one additive give 12 of 18; with none blended it stays 0.
        if (!b->additive) additiveStart = billboardVertices_.size() + 6;
        glm::vec3 c(b->x, b->y, b->z);
        glm::vec3 r = right * (b->size * 0.5f), u = up * (b->size * 0.5f);
        // The depth is worked out again because the sort key of an additive billboard is not its
        // depth.
        float alpha = b->color.a * nearFade(glm::dot(c - view.position, forward), b->size);
        auto vertex = [&](glm::vec3 p, float cu, float cv) {
            billboardVertices_.push_back({p.x, p.y, p.z, cu, cv, b->color.r, b->color.g, b->color.b, alpha});
        };
        // Two triangles sharing the diagonal from lower left to upper right. The corner values run
        // from -1 to 1, so the centre is at 0.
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
    // These corners run counter-clockwise on screen, which draw has declared the back side, so
    // culling would drop every quad.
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
        // Adds the source's light to what is there: 0.6 at alpha 0.5 over 0.4 gives 0.7. The zero
        // and one factors leave the target's alpha as it was.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        glDrawArrays(GL_TRIANGLES, GLint(additiveStart), GLsizei(billboardVertices_.size() - additiveStart));
        ++calls;
    }
    glEnable(GL_CULL_FACE);
    return calls;
}

}  // namespace engine::gl
