/*
 * Keeps the scene's light, fog and sky as described fields and converts them into the
 * LightSettings that a frame is drawn with. An instance is on the roster from construction to
 * destruction, which is how the render system finds it.
 */
#include "platform/render/render_settings.h"

#include "platform/render/roster.h"

namespace engine {

RenderSettings::RenderSettings() {
    Roster<RenderSettings>::add(this);
}

RenderSettings::~RenderSettings() {
    Roster<RenderSettings>::remove(this);
}

void RenderSettings::describe(TypeInfo<RenderSettings>& t) {
    t.field("TowardSun", &RenderSettings::towardSun);
    t.field("SunColor", &RenderSettings::sunColor);
    t.field("AmbientSky", &RenderSettings::ambientSky);
    t.field("AmbientGround", &RenderSettings::ambientGround);
    t.field("FogColor", &RenderSettings::fogColor);
    t.field("FogStart", &RenderSettings::fogStart);
    t.field("FogEnd", &RenderSettings::fogEnd);
    t.field("SkyTop", &RenderSettings::skyTop);
    t.field("SkyHorizon", &RenderSettings::skyHorizon);
}

LightSettings RenderSettings::toLight() const {
    auto rgb = [](const Color& c) { return glm::vec3(c.r, c.g, c.b); };
    LightSettings l;
    // A direction of nearly zero length cannot be normalized without dividing by almost nothing,
    // so the LightSettings default stays in place. (0, 2, 0) becomes (0, 1, 0).
    l.towardSun = glm::length(towardSun) > 1e-5f ? glm::normalize(towardSun) : l.towardSun;
    l.sunColor = rgb(sunColor);
    l.ambientSky = rgb(ambientSky);
    l.ambientGround = rgb(ambientGround);
    l.fogColor = rgb(fogColor);
    l.fogStart = fogStart;
    l.fogEnd = fogEnd;
    l.skyTop = rgb(skyTop);
    l.skyHorizon = rgb(skyHorizon);
    return l;
}

}  // namespace engine
