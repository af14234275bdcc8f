#pragma once
// The scene's light, fog and sky. One per scene; without one the defaults below apply.
#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "platform/render/frame_data.h"

namespace engine {

inline Color toColor(const glm::vec3& c) {
    return {c.r, c.g, c.b, 1};
}

class RenderSettings : public Component {
public:
    RenderSettings();
    ~RenderSettings() override;
    static void describe(TypeInfo<RenderSettings>& t);

    // Defaults are the art direction's: a warm sun from high front-left, a cool sky, horizon fog.
    Vec3 towardSun = LightSettings{}.towardSun;          // "TowardSun": direction from the scene to the sun
    Color sunColor = toColor(LightSettings{}.sunColor);  // "SunColor"
    Color ambientSky = toColor(LightSettings{}.ambientSky);        // "AmbientSky": on faces looking up
    Color ambientGround = toColor(LightSettings{}.ambientGround);  // "AmbientGround": on faces looking down
    Color fogColor = toColor(LightSettings{}.fogColor);            // "FogColor"
    float fogStart = LightSettings{}.fogStart;       // "FogStart": share of the far plane where fog begins
    float fogEnd = LightSettings{}.fogEnd;           // "FogEnd": share of the far plane where fog is full
    Color skyTop = toColor(LightSettings{}.skyTop);  // "SkyTop"
    Color skyHorizon = toColor(LightSettings{}.skyHorizon);  // "SkyHorizon"

    LightSettings toLight() const;

private:
    friend class RenderSystem;
    template <class>
    friend struct Roster;
    size_t slot_ = 0;
};

}  // namespace engine
