/*
 * Generates the primitive meshes and looks up their names and bounds. Shape functions work out
 * corner points and hand them to a Builder, which drops empty triangles, turns the others outward
 * and stores the face normal at each corner; finish then measures the bounds. Round shapes differ
 * in the profile and segment count given to lathe. The name and bounds tables are indexed by the
 * enum's value, so they must keep its order and length.
 */
#include "platform/render/mesh.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <array>
#include <cmath>

namespace engine {

namespace {

// Every primitive is convex around `centre`, so a triangle's outward side is known from its centroid.
// Triangles wind so that cross(b - a, c - a) points outward.
struct Builder {
    MeshData mesh;
    glm::vec3 centre{0};

    void tri(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
        glm::vec3 n = glm::cross(b - a, c - a);
        float len = glm::length(n);
        // A triangle without area has no direction, and dividing by its length would fill the
        // normal with NaN.
        if (len < 1e-9f) return;
        n /= len;
        // If the normal points towards the centre, swapping two corners reverses the winding and
        // the normal is negated to match. Callers can therefore pass corners in either direction.
        if (glm::dot(n, (a + b + c) / 3.0f - centre) < 0) {
            std::swap(b, c);
            n = -n;
        }
        mesh.vertices.push_back({a, n});
        mesh.vertices.push_back({b, n});
        mesh.vertices.push_back({c, n});
    }
    // Splits along the a to c diagonal, so the corners must go around the edge in order.
    void quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
        tri(a, b, c);
        tri(a, c, d);
    }
    // Call once, after at least one triangle was kept: front() needs a vertex, and the mesh is
    // moved out.
    MeshData finish() {
        mesh.bounds.min = mesh.bounds.max = mesh.vertices.front().position;
        for (const auto& v : mesh.vertices) {
            mesh.bounds.min = glm::min(mesh.bounds.min, v.position);
            mesh.bounds.max = glm::max(mesh.bounds.max, v.position);
        }
        return std::move(mesh);
    }
};

// Point i of a circle about the y axis, starting at +z and turning towards +x: a quarter of the
// way round is (radius, y, 0).
glm::vec3 ring(float radius, float y, int i, int segments) {
    float a = glm::two_pi<float>() * float(i) / float(segments);
    return {radius * std::sin(a), y, radius * std::cos(a)};
}

MeshData box() {
    Builder b;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-0.5f, 0.5f}) {
            // The other two axes in cyclic order: for y (1) they are z (2) and x (0). Both sides
            // use the same corner order, and Builder flips the side that would face inward.
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            std::array<glm::vec3, 4> corners;
            const float us[4] = {-0.5f, 0.5f, 0.5f, -0.5f}, vs[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
            for (int k = 0; k < 4; ++k) {
                corners[k][axis] = side;
                corners[k][u] = us[k];
                corners[k][v] = vs[k];
            }
            b.quad(corners[0], corners[1], corners[2], corners[3]);
        }
    }
    return b.finish();
}

// A surface of revolution from a profile of (radius, y) points, top to bottom; rings of zero radius
// become fans.
MeshData lathe(const std::vector<std::array<float, 2>>& profile, int segments) {
    Builder b;
    for (int i = 0; i < segments; ++i) {
        for (size_t k = 0; k + 1 < profile.size(); ++k) {
            auto [r0, y0] = profile[k];
            auto [r1, y1] = profile[k + 1];
            // The four corners of one facet between two profile points: a and bb on the upper
            // ring, c and d on the lower.
            glm::vec3 a = ring(r0, y0, i, segments), bb = ring(r0, y0, i + 1, segments);
            glm::vec3 c = ring(r1, y1, i + 1, segments), d = ring(r1, y1, i, segments);
            // At a pole two corners coincide, so one triangle is enough. The test is a threshold
            // because the sine of a float pi is tiny rather than exactly 0.
            if (r0 < 1e-6f)
                b.tri(a, c, d);
            else if (r1 < 1e-6f)
                b.tri(a, bb, c);
            else
                b.quad(a, bb, c, d);
        }
    }
    return b.finish();
}

// Gives rings + 1 points from top to bottom, as lathe expects. The upper half runs from the pole
// to the equator, the lower from the equator to the pole; with radius 0.5 and centre 0 the upper
// starts at (0, 0.5) and ends near (0.5, 0).
std::vector<std::array<float, 2>> hemisphereProfile(float radius, float yCentre, int rings, bool top) {
    std::vector<std::array<float, 2>> points;
    for (int k = 0; k <= rings; ++k) {
        float t = float(k) / float(rings);
        float polar = top ? t * glm::half_pi<float>() : glm::half_pi<float>() + t * glm::half_pi<float>();
        points.push_back({radius * std::sin(polar), yCentre + radius * std::cos(polar)});
    }
    return points;
}

}  // namespace

// The mesh builder and the facet uniform in the scene pass both take their count from here, which
// keeps them in step.
int roundSegments(PrimitiveShape shape) {
    switch (shape) {
        case PrimitiveShape::Box:
        case PrimitiveShape::Plane:
            return 0;
        case PrimitiveShape::Cylinder:
            return 20;
        default:
            return 16;
    }
}

MeshData buildPrimitive(PrimitiveShape shape) {
    switch (shape) {
        case PrimitiveShape::Box:
            return box();
        case PrimitiveShape::Cylinder:
            return lathe({{0, 1}, {0.5f, 1}, {0.5f, -1}, {0, -1}}, roundSegments(shape));
        case PrimitiveShape::Sphere: {
            auto profile = hemisphereProfile(0.5f, 0, 5, true);
            auto lower = hemisphereProfile(0.5f, 0, 5, false);
            // The lower half's first point repeats the equator and is skipped: 6 + 5 points make
            // 10 bands.
            profile.insert(profile.end(), lower.begin() + 1, lower.end());
            return lathe(profile, roundSegments(shape));
        }
        case PrimitiveShape::Capsule: {
            auto profile = hemisphereProfile(0.5f, 0.5f, 4, true);
            auto lower = hemisphereProfile(0.5f, -0.5f, 4, false);
            // Both equators are kept here, as they lie at y = 0.5 and y = -0.5; the band between
            // them is the capsule's straight side.
            profile.insert(profile.end(), lower.begin(), lower.end());
            return lathe(profile, roundSegments(shape));
        }
        case PrimitiveShape::Cone:
            return lathe({{0, 0.5f}, {0.5f, -0.5f}, {0, -0.5f}}, roundSegments(shape));
        case PrimitiveShape::Plane: {
            Builder b;
            // The centre is moved below the plane so that up counts as outward. These corners
            // first give a downward normal, which Builder flips; with the centre at the origin the
            // dot product would be 0 and the plane would face down.
            b.centre = {0, -1, 0};
            b.quad({-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5});
            return b.finish();
        }
    }
    // Reached just for a value outside the enum, which gets a box.
    return box();
}

const Aabb& primitiveBounds(PrimitiveShape shape) {
    // Filled on the first call by building each mesh once and keeping its bounds. Initialisation
    // of a local static is thread-safe, and the returned reference stays valid until the program
    // exits.
    static const std::array<Aabb, primitiveShapeCount> bounds = [] {
        std::array<Aabb, primitiveShapeCount> b;
        for (int i = 0; i < primitiveShapeCount; ++i) b[i] = buildPrimitive(PrimitiveShape(i)).bounds;
        return b;
    }();
    return bounds[int(shape)];
}

namespace {
constexpr std::array<std::string_view, primitiveShapeCount> shapeNames = {"Box",  "Cylinder", "Sphere",
                                                                          "Cone", "Plane",    "Capsule"};
}

// Matching is exact, case included: "Box" is found, "box" gives nullopt.
std::optional<PrimitiveShape> primitiveFromName(std::string_view name) {
    for (int i = 0; i < primitiveShapeCount; ++i)
        if (shapeNames[i] == name) return PrimitiveShape(i);
    return std::nullopt;
}

std::string_view primitiveName(PrimitiveShape shape) {
    return shapeNames[int(shape)];
}

}  // namespace engine
