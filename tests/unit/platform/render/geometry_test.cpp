/*
 * Checks the geometry used for drawing: the triangles and bounds of the primitive shapes, the test
 * of boxes against a camera's view volume, and the bounds of a transformed box with the distance
 * to them. The expected values are worked out by hand from simple shapes and cameras.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/view_volume.h"

namespace engine {
namespace {

TEST(Primitives, TrianglesFaceOutwardAndBoundsMatchTheDocumentedSizes) {
    struct Case {
        PrimitiveShape shape;
        glm::vec3 min, max;
    };
    const Case cases[] = {
        {PrimitiveShape::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveShape::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveShape::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {PrimitiveShape::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {PrimitiveShape::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveShape::Plane, {-5, 0, -5}, {5, 0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(primitiveName(c.shape)));
        MeshData mesh = buildPrimitive(c.shape);
        // The vertices are read as a plain list with three per triangle. The assertion has to come
        // before the loop, which reads i + 1 and i + 2.
        ASSERT_EQ(mesh.vertices.size() % 3, 0u);
        ASSERT_GT(mesh.vertices.size(), 0u);
        // Outward means away from this point. The plane lies at y = 0, so seen from the origin its
        // dot product would be 0 and fail the check; from one unit below it is positive.
        glm::vec3 centre = c.shape == PrimitiveShape::Plane ? glm::vec3(0, -1, 0) : glm::vec3(0);
        for (size_t i = 0; i < mesh.vertices.size(); i += 3) {
            const auto &a = mesh.vertices[i], &b = mesh.vertices[i + 1], &v = mesh.vertices[i + 2];
            glm::vec3 n = glm::normalize(glm::cross(b.position - a.position, v.position - a.position));
            // A dot product of 0.999 allows about 2.6 degrees between the stored normal and the
            // one given by the winding.
            ASSERT_GT(glm::dot(n, a.normal), 0.999f) << "triangle " << i / 3 << " winds against its normal";
            ASSERT_GT(glm::dot(n, (a.position + b.position + v.position) / 3.0f - centre), 0)
                << "triangle " << i / 3 << " faces inward";
        }
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(mesh.bounds.min[k], c.min[k], 0.02f);
            EXPECT_NEAR(mesh.bounds.max[k], c.max[k], 0.02f);
        }
    }
    EXPECT_EQ(primitiveFromName("Capsule"), PrimitiveShape::Capsule);
    // Names are matched with their case, and an unknown one gives no shape.
    EXPECT_EQ(primitiveFromName("capsule"), std::nullopt);
}

TEST(ViewVolumes, BoxesInsideOutsideAndAcrossTheEdges) {
    // The camera stands at the origin and looks along +z, so larger z is farther away.
    glm::mat4 view = glm::lookAtLH(glm::vec3(0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
    glm::mat4 projection = glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 100.0f);
    ViewVolume volume(projection * view);
    auto at = [](glm::vec3 c, float half = 0.5f) { return Aabb{c - half, c + half}; };
    constexpr uint8_t left = 1, right = 2, bottom = 4, top = 8, near = 16, far = 32;
    constexpr uint8_t outside = ViewVolume::kOutside;
    struct Case {
        const char* name;
        Aabb box;
        bool inside;
        uint8_t across;  // the planes it straddles
    };
    // With 60 degrees of vertical view at 16:9, the left edge at z = 10 is at x = -10.26. The box
    // from -11.5 to -8.5 therefore lies across it, and the one around x = -40 is outside.
    const Case cases[] = {
        {"ahead", at({0, 0, 10}), true, 0},
        {"behind", at({0, 0, -10}), false, outside},
        {"far left", at({-40, 0, 10}), false, outside},
        {"straddling the left edge", at({-10, 0, 10}, 1.5f), true, left},
        {"beyond the far plane", at({0, 0, 110}), false, outside},
        {"across the far plane", at({0, 0, 100.2f}), true, far},
        {"around the camera", at({0, 0, 0}, 2), true, left | right | bottom | top | near},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(volume.intersects(c.box), c.inside) << c.name;
        EXPECT_EQ(int(volume.straddled(c.box)), int(c.across)) << c.name;
        // Only the planes it straddles can put a smaller box inside it out of view.
        const Aabb part{c.box.min, glm::mix(c.box.min, c.box.max, 0.3f)};
        if (c.inside) {
            EXPECT_EQ(volume.intersects(part, c.across), volume.intersects(part)) << c.name;
        }
    }
    EXPECT_TRUE(volume.intersects(at({0, 0, -10}), 0)) << "no plane tested, nothing rules it out";
    EXPECT_EQ(int(volume.straddled(at({0, 0, 0}, 2), left | far)), int(left)) << "only the planes asked";
    EXPECT_EQ(int(volume.straddled(at({0, 0, -10}), far)), 0) << "behind, but inside the far plane";
    // The same box as in the check before, but with the near plane asked as well, which it lies
    // wholly behind.
    EXPECT_EQ(int(volume.straddled(at({0, 0, -10}), near | far)), int(outside));
}

TEST(ViewVolumes, WorldBoundsFollowTheTransformAndDistanceIsToTheNearestPoint) {
    // Applied from right to left: scaling gives half sizes of 0.5, 1 and 4, the quarter turn about
    // y swaps x and z, and the move puts the box at x from 6 to 14.
    glm::mat4 model = glm::translate(glm::mat4(1), {10, 0, 0}) *
                      glm::rotate(glm::mat4(1), glm::radians(90.0f), glm::vec3(0, 1, 0)) *
                      glm::scale(glm::mat4(1), {1, 2, 8});
    Aabb world = transformBounds(primitiveBounds(PrimitiveShape::Box), model);
    EXPECT_NEAR(world.min.x, 6, 1e-4f);
    EXPECT_NEAR(world.max.x, 14, 1e-4f);
    EXPECT_NEAR(world.max.y, 1, 1e-4f);
    EXPECT_NEAR(world.max.z, 0.5f, 1e-4f);
    // The result is squared. The nearest point to the origin is x = 6, which gives 36, and a point
    // inside gives 0.
    EXPECT_FLOAT_EQ(distanceToBoundsSq({0, 0, 0}, world), 36);
    EXPECT_FLOAT_EQ(distanceToBoundsSq({10, 0, 0}, world), 0);
    // The point is 3 beyond the box in x and 4 in y, so 9 + 16 = 25.
    EXPECT_NEAR(distanceToBoundsSq({17, 5, 0}, world), 25, 1e-3f);
}

}  // namespace
}  // namespace engine
