#pragma once
// What the renderer system hands its GL back end for one view: plain data, no engine objects, so the
// back end can be driven by tests and benchmarks directly.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <vector>

#include "platform/render/billboard.h"
#include "platform/render/mesh.h"

namespace engine {

// How a mesh's surface is shaded on top of its colour.
enum class Surface : uint8_t {
    Standard,  // sun and ambient light, fog
    Building,  // walls get rows of windows, some lit, laid out from the object's size
    Water,     // gently moving ripples lighter than the colour
    Unlit,     // the colour as is (light bars, lamps); still fogged
};
inline constexpr int surfaceCount = 4;

struct MeshInstance {
    glm::mat4 model{1};
    Rgba color;
    PrimitiveShape shape = PrimitiveShape::Box;
    Surface surface = Surface::Standard;
};

struct LightSettings {
    glm::vec3 towardSun{-0.45f, 0.8f, -0.4f};  // direction from the scene to the sun
    glm::vec3 sunColor{0.62f, 0.58f, 0.5f};
    glm::vec3 ambientSky{0.5f, 0.55f, 0.62f};
    glm::vec3 ambientGround{0.34f, 0.32f, 0.3f};
    glm::vec3 fogColor{0xCF / 255.0f, 0xE8 / 255.0f, 1.0f};
    glm::vec3 skyTop{0x4F / 255.0f, 0xA3 / 255.0f, 0xE3 / 255.0f};
    glm::vec3 skyHorizon{0xCF / 255.0f, 0xE8 / 255.0f, 1.0f};
    // Fog as shares of the camera's far plane, so every camera fades its city out before it ends.
    float fogStart = 0.35f;
    float fogEnd = 1.0f;
};

struct ViewSetup {
    glm::mat4 view{1};
    glm::mat4 projection{1};
    glm::vec3 position{0};
    float farPlane = 1000;
    TextureId target = 0;      // 0 draws to the window
    bool clearWithSky = true;  // otherwise only depth is cleared: an overlay camera
    bool fog = true;
    bool plainShading = false;  // the cheaper mesh shading: no window rows, ripples or fog curve
};

}  // namespace engine
