#pragma once
// Internal to the renderer. GLSL is written once; only the version header differs between desktop GL
// and GL ES, so the Android build runs the very shaders tested here.
#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/render/shader_sources.h"

namespace engine::gl {

class Program {
public:
    Program() = default;
    // Throws std::runtime_error with the compiler's log, naming the shader.
    Program(const ShaderSource& source, bool gles);
    ~Program();
    Program(Program&& other) noexcept;
    Program& operator=(Program&& other) noexcept;

    void use() const { glUseProgram(id_); }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    GLuint id() const { return id_; }

private:
    GLuint id_ = 0;
};

// Binds vbo and writes bytes of data at its start, growing the buffer (to twice what is needed) when
// it is too small; capacity is the buffer's current size, kept by the caller.
void uploadStream(GLuint vbo, size_t& capacity, const void* data, size_t bytes);

// Fills texture with one byte a pixel (a font atlas's coverage), making it first when it is 0: linear,
// clamped at the edges, rows of any length.
void uploadCoverage(GLuint& texture, int width, int height, const uint8_t* coverage);

}  // namespace engine::gl
