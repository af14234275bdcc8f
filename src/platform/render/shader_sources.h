#pragma once
// Every shader the renderer compiles, as GLSL bodies without a version line. The one header that
// differs between desktop GL 3.3 core and GL ES 3.0 is glslHeader's, so a test can check each body
// in both forms without a GL context.
#include <span>

namespace engine::gl {

struct ShaderSource {
    const char* name;
    const char* vertex;
    const char* fragment;
};

extern const ShaderSource kCanvasShader;
extern const ShaderSource kCanvasRadialShader;  // with the round gauge's cut
extern const ShaderSource kMeshShader;
extern const ShaderSource kPlainMeshShader;  // the low preset's cheaper mesh shading
extern const ShaderSource kSkyShader;
extern const ShaderSource kBillboardShader;

std::span<const ShaderSource* const> allShaderSources();

// "#version 300 es" with default precisions, or "#version 330 core".
const char* glslHeader(bool gles);

}  // namespace engine::gl
