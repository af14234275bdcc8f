/*
 * Builds shader programs from GLSL sources and moves vertex and font data to the GL. A Program
 * owns one GL program id, where 0 means none, and moving it hands that id over. The two upload
 * functions keep their state with the caller, through the capacity and texture references, and
 * leave the object they filled bound.
 */
#include "platform/render/gl/gl_program.h"

#include <stdexcept>
#include <utility>

namespace engine::gl {

namespace {

GLuint compile(const char* name, GLenum stage, const char* body, bool gles) {
    // The header comes first because GLSL wants its version line ahead of other code.
    const char* sources[] = {glslHeader(gles), body};
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(std::string("shader '") + name + "' (" +
                                 (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 ") does not compile: " + log);
    }
    return shader;
}

}  // namespace

Program::Program(const ShaderSource& source, bool gles) {
    GLuint vs = compile(source.name, GL_VERTEX_SHADER, source.vertex, gles);
    GLuint fs = compile(source.name, GL_FRAGMENT_SHADER, source.fragment, gles);
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only marked for deletion here; the GL frees them along with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        // The destructor does not run when a constructor throws, so the program is deleted here.
        glDeleteProgram(id_);
        id_ = 0;
        throw std::runtime_error(std::string("shader '") + source.name + "' does not link: " + log);
    }
}

Program::~Program() {
    if (id_) glDeleteProgram(id_);
}

Program::Program(Program&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

Program& Program::operator=(Program&& other) noexcept {
    // Without this check, self-assignment would delete the program and keep its dead id.
    if (this != &other) {
        if (id_) glDeleteProgram(id_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void uploadStream(GLuint vbo, size_t& capacity, const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // Doubling spares a reallocation for each small growth: 800 bytes into an empty buffer
    // reserves 1600, so 1200 later fits. The buffer keeps its name, so vertex arrays that refer to
    // it stay valid.
    if (bytes > capacity) {
        capacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), data);
}

void uploadCoverage(GLuint& texture, int width, int height, const uint8_t* coverage) {
    if (!texture) {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are tightly packed. With the default alignment of 4, a row 510 pixels wide would be
    // read as 512 bytes and the image would skew. The default is put back afterwards for other
    // uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, coverage);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

}  // namespace engine::gl
