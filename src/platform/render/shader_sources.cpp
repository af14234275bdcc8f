/*
 * Holds the GLSL text of the renderer's shaders as raw string bodies and pairs them into
 * ShaderSource records. Some bodies are used whole, while the mesh and round-gauge ones are joined
 * from shared pieces when static objects are initialised. The records keep bare pointers into
 * those joined strings, so each string has to be defined before its record and left unchanged. A
 * body compiles only with glslHeader's text in front of it.
 */
#include "platform/render/shader_sources.h"

#include <string>

namespace engine::gl {

namespace {

// Corners arrive in window pixels with y down and leave in clip space with y up: in a 1280x720
// viewport, (0, 0) becomes (-1, 1) and (1280, 720) becomes (1, -1). The rect, parameters and clip
// are interpolated, so all corners of a shape must carry equal values. The fragment body reads the
// parameters as corner radius, fill method, fill amount and mode, adding 0.5 before truncating so
// a slightly low value still gives the right integer.
const char* canvasVertex = R"(
layout(location = 0) in vec4 aPosUv;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 aRect;
layout(location = 3) in vec4 aParams;
layout(location = 4) in vec4 aClip;
uniform vec2 uViewport;
out vec2 vPos;
out vec2 vUv;
out vec4 vColor;
out vec4 vRect;
out vec4 vParams;
out vec4 vClip;
void main() {
    vPos = aPosUv.xy;
    vUv = aPosUv.zw;
    vColor = aColor;
    vRect = aRect;
    vParams = aParams;
    vClip = aClip;
    gl_Position = vec4(aPosUv.x / uViewport.x * 2.0 - 1.0, 1.0 - aPosUv.y / uViewport.y * 2.0, 0.0, 1.0);
}
)";

// Modes: 0 rectangle, 1 text (atlas coverage in red), 2 image. Rectangles and images share the rounded
// corners and the fill; the fill cuts the shape the way a filled image gauge does. A batch binds one
// texture (white for plain rectangles), so one sample serves text and images alike: a software
// rasteriser runs every branch for every pixel, so each costs whether taken or not. The round gauge's
// cut is the dearest, so only batches holding one compile it in (RADIAL_FILL).
const char* canvasFragment = R"(
in vec2 vPos;
in vec2 vUv;
in vec4 vColor;
in vec4 vRect;
in vec4 vParams;
in vec4 vClip;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    if (vPos.x < vClip.x || vPos.y < vClip.y || vPos.x > vClip.x + vClip.z || vPos.y > vClip.y + vClip.w)
        discard;
    int mode = int(vParams.w + 0.5);
    vec4 texel = texture(uTexture, vUv);
    if (mode == 1) {
        fragColor = vec4(vColor.rgb, vColor.a * texel.r);
        return;
    }
    vec4 color = mode == 2 ? vColor * texel : vColor;
    vec2 halfSize = vRect.zw * 0.5;
    vec2 p = vPos - (vRect.xy + halfSize);
    float radius = min(vParams.x, min(halfSize.x, halfSize.y));
    vec2 q = abs(p) - halfSize + radius;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    float cover = clamp(0.5 - d, 0.0, 1.0);
    int method = int(vParams.y + 0.5);
    float amount = vParams.z;
    if (method == 1) {
        cover *= clamp(amount * vRect.z - (vPos.x - vRect.x) + 0.5, 0.0, 1.0);
    } else if (method == 2) {
        cover *= clamp(amount * vRect.w - (vRect.y + vRect.w - vPos.y) + 0.5, 0.0, 1.0);
    }
#ifdef RADIAL_FILL
    else if (method == 3) {
        // From the bottom, clockwise on screen.
        float turn = atan(-p.x, p.y) / 6.2831853;
        if (turn < 0.0) turn += 1.0;
        // Soft by a pixel along the cut, measured as arc length at this radius.
        if (amount < 1.0) cover *= clamp((amount - turn) * 6.2831853 * length(p) + 0.5, 0.0, 1.0);
    }
#endif
    fragColor = vec4(color.rgb, color.a * cover);
}
)";

// The define has to precede the body for its #ifdef to see it, yet follow the version line, which
// GLSL wants first. Fill method 3 is cut only in this variant; the plain one draws such a shape
// whole. An amount of 0.25 keeps the quarter from the bottom round to the left side.
const std::string canvasRadialFragment = std::string("#define RADIAL_FILL\n") + canvasFragment;

// What both mesh shadings share: the instance's inputs, and the light of the sun and the sky.
const char* meshInstance = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
mat4 instanceModel() {
    return mat4(aModel0, aModel1, aModel2, aModel3);
}
vec3 instanceScale() {
    return vec3(length(aModel0.xyz), length(aModel1.xyz), length(aModel2.xyz));
}
// Dividing by the squared scale is the inverse transpose for rotation times scale.
vec3 worldNormal(mat4 model, vec3 scale) {
    return normalize(mat3(model) * (aNormal / max(scale * scale, vec3(1e-8))));
}
)";

const char* sceneLight = R"(
uniform vec3 uTowardSun;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
// Sky or ground ambient by how the face tilts, the sun on faces turned to it; walls darken slightly
// towards the ground.
vec3 lightAt(vec3 n, float height) {
    vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) +
                 uSunColor * max(dot(n, normalize(uTowardSun)), 0.0);
    if (abs(n.y) < 0.7) light *= mix(0.8, 1.0, clamp(height / 6.0, 0.0, 1.0));
    return light;
}
)";

// vLocal and vHalf are multiplied by the scale but not rotated, so window rows are measured in
// world units along the object's own axes. The seed is the instance's position rounded down: it
// varies the lit windows between objects and stays steady while the object keeps within the same
// whole unit. The flat outputs must be declared flat in the fragment body too.
const char* meshVertexMain = R"(
uniform vec3 uMeshHalf;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec3 vLocal;
flat out vec3 vLocalNormal;
flat out vec3 vHalf;
flat out vec3 vSeed;
void main() {
    mat4 model = instanceModel();
    vec3 scale = instanceScale();
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = worldNormal(model, scale);
    vColor = aColor;
    vLocal = aPosition * scale;
    vLocalNormal = aNormal;
    vHalf = uMeshHalf * scale;
    vSeed = floor(aModel3.xyz);
    gl_Position = uViewProjection * world;
}
)";

// uSurface picks the look: 1 adds windows, 2 ripples, 3 skips the lighting, and other values are
// simply lit. A flat wall 10 wide and 7 high gets floor(10 / 3) = 3 columns and floor(7 / 3.2) = 2
// floors, with cells stretched to fill it; below 3.2 high there are none. Glow mixes lit panes
// back to their unshaded colour, so they stay bright on dark walls. The ripple lies within
// -1.5..1.5, which keeps the water's blend between 0.07 and 0.49. Fog comes last, so it covers
// glowing panes as well.
const char* meshFragmentMain = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec3 vLocal;
flat in vec3 vLocalNormal;
flat in vec3 vHalf;
flat in vec3 vSeed;
uniform int uSurface;
uniform int uFacets;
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
    if (uSurface != 3) color = mix(base * lightAt(n, vWorld.y), base, glow);
    float fog = smoothstep(uFog.x, uFog.y, distance);
    fragColor = vec4(mix(color, uFogColor, fog), vColor.a);
}
)";

// The low preset's mesh shading: light worked out per corner (exact for flat faces under a sun and
// sky light), walls without window rows, still water, and fog a straight ramp, so each pixel costs
// little more than its fog.
const char* plainMeshVertexMain = R"(
uniform int uSurface;
out vec3 vWorld;
out vec4 vColor;
void main() {
    mat4 model = instanceModel();
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vec3 base = aColor.rgb;
    if (uSurface == 2) base = mix(base, vec3(0.486, 0.776, 0.996), 0.28);
    if (uSurface != 3) base *= lightAt(worldNormal(model, instanceScale()), world.y);
    vColor = vec4(base, aColor.a);
    gl_Position = uViewProjection * world;
}
)";

// Fog is a straight ramp: with uFog at (100, 300), a distance of 200 gives 0.5. The two ends must
// differ, as their difference is the divisor. Distance is taken per pixel because it does not vary
// linearly across a large triangle.
const char* plainMeshFragment = R"(
in vec3 vWorld;
in vec4 vColor;
uniform vec3 uFogColor;
uniform vec3 uCameraPosition;
uniform vec2 uFog;
out vec4 fragColor;
void main() {
    float fog = clamp((length(vWorld - uCameraPosition) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    fragColor = vec4(mix(vColor.rgb, uFogColor, fog), vColor.a);
}
)";

// Needs no vertex buffer, just a draw of three vertices: ids 0, 1 and 2 give (-1, -1), (3, -1) and
// (-1, 3), which cover the screen's -1..1 square. With z equal to w the depth is 1, so a strict
// less-than test against a depth buffer cleared to 1 would reject it.
const char* skyVertex = R"(
out vec2 vNdc;
void main() {
    // One triangle over the whole screen, at the far plane.
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Carries the pixel's far-plane point back to world space; the division by w must come before the
// camera position is subtracted. Directions level with or below the horizon get the horizon
// colour, and the top colour is reached at a y of 0.45, about 27 degrees up.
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

// aPosition is already the corner's world position: nothing here spreads the quad or turns it to
// the camera, so the caller must do so. aCorner only shapes the soft disc.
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

// Opacity is full out to 0.35 from the centre and gone at 1, which rounds off the quad. Additive
// billboards fade out in fog instead of turning to its colour, since adding the fog colour would
// brighten the picture. uAdditive therefore has to agree with the blend function in use.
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

// The shared piece comes first because GLSL needs a function declared before it is called.
const std::string meshVertex = std::string(meshInstance) + meshVertexMain;
const std::string meshFragment = std::string(sceneLight) + meshFragmentMain;
// Lighting joins the vertex stage here, unlike the full mesh shader, so its uniforms belong to
// that stage.
const std::string plainMeshVertex = std::string(meshInstance) + sceneLight + plainMeshVertexMain;

// Only addresses are stored, so the list may precede the records' definitions. A new shader must
// be added here to appear in allShaderSources.
const ShaderSource* const shaders[] = {&kCanvasShader,    &kCanvasRadialShader, &kMeshShader,
                                       &kPlainMeshShader, &kSkyShader,          &kBillboardShader};

}  // namespace

// The header's extern declarations give these const records external linkage.
const ShaderSource kCanvasShader{"canvas2d", canvasVertex, canvasFragment};
const ShaderSource kCanvasRadialShader{"canvas2d_radial", canvasVertex, canvasRadialFragment.c_str()};
const ShaderSource kMeshShader{"mesh", meshVertex.c_str(), meshFragment.c_str()};
const ShaderSource kPlainMeshShader{"mesh_plain", plainMeshVertex.c_str(), plainMeshFragment};
const ShaderSource kSkyShader{"sky", skyVertex, skyFragment};
const ShaderSource kBillboardShader{"billboard", billboardVertex, billboardFragment};

// The span views a static array, so callers own nothing and may keep it.
std::span<const ShaderSource* const> allShaderSources() {
    return shaders;
}

// The ES form sets a float precision because ES fragment shaders have no default one. The closing
// newline keeps a body's leading #define on its own line.
const char* glslHeader(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

}  // namespace engine::gl
